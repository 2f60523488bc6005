// Started by the desktop note application the program registers no hot keys.
#include <QApplication>
#include <QStandardPaths>
#include <QtTest>
#include <QX11Info>

#include <X11/keysym.h>

#include "app/appsettings.h"
#include "app/asession.h"
#include "canvas/wscreenshot.h"
#include "mainwindow/mainwindow.h"

#include "capturefixture.h"

class TestLaunchedByApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QX11Info::isPlatformX11(), "needs the xcb platform");
        // A skip inside initTestCase leaves out the test functions of this class too, not just the
        // setup.
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        AppSettings::instance()->setCheckUpdates(false);
        // Set before the window is built, so that MainWindow is constructed with the launch state
        // already in place.
        ASession::setLaunchedByApp();
        main = new MainWindow;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanupTestCase() { main->hide(); }

    void hotKeysAreNotRegistered()
    {
        // Both combinations must be free in X first. Then they are pressed for real, which has to
        // have no effect: no capture starts and the window stays visible.
        QVERIFY(comboIsFree(XK_5));
        QVERIFY(comboIsFree(XK_6));
        QVERIFY(xdotool(QStringLiteral("key ctrl+shift+5 key ctrl+shift+6")));
        QTest::qWait(700);   // longer than the capture's delay
        QVERIFY(main->isVisible());
        QVERIFY(!WScreenshot::captureInProgress());
    }

private:
    MainWindow *main = nullptr;
};

QTEST_MAIN(TestLaunchedByApp)
#include "tst_canvas_launchedbyapp.moc"

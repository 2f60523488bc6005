// Without X11 the capture says so in the activity log and takes what Qt
// grabs of the whole desktop; a platform that gives no picture makes no
// document.
#include <QApplication>
#include <QFile>
#include <QtTest>

#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/wscreenshot.h"
#include "capturereports.h"
#include "document/dfiledocument.h"

// Receives the documents and owns them until the end of the run. The layout call has nothing to do
// here, but it must exist to be called by name.
class FakeMain : public QWidget
{
    Q_OBJECT
public:
    QList<DFileDocument *> docs;
    FakeMain() { takeCapturesInto(this); }
    ~FakeMain() override { qDeleteAll(docs); }
public slots:
    void onShowCanvas(DFileDocument *doc) { docs.append(doc); }
    Q_INVOKABLE void enterNormalLayout() {}
};

class TestCaptureOffscreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(ensureDataFolder());
        WScreenshot::setCaptureDelay(10);
        main.resize(200, 100);
        // Shown first, because the tests read hidden and then visible again as the start and end
        // of a capture.
        main.show();
        setProgramWindow(&main);
    }

    void noSnappingWithoutX11()
    {
        // Without X11 the answer is an empty rectangle, meaning no window.
        QCOMPARE(WScreenshot::windowRectAt(QPoint(50, 50), nullptr), QRect());
        QVERIFY(log().contains("Window snapping needs X11"));
    }

    void regionCaptureWithoutPicture()
    {
        WScreenshot::startCropCapture();
        // Checked without waiting: the window hides within the call itself, while its return comes
        // later and is polled for.
        QVERIFY(!main.isVisible());
        QTRY_VERIFY(main.isVisible());
        QVERIFY(!WScreenshot::instance()->isShowing());
        QVERIFY(!WScreenshot::instance()->isVisible());
        QVERIFY(!WScreenshot::captureInProgress());
        QVERIFY(main.docs.isEmpty());
        QVERIFY(log().contains("Screen capture without X11: offscreen"));
        QVERIFY(log().contains("Screen capture failed"));
    }

    void fullCaptureWithoutPicture()
    {
        WScreenshot::startFullCapture();
        QVERIFY(!main.isVisible());
        QTRY_VERIFY(main.isVisible());
        QVERIFY(!WScreenshot::captureInProgress());
        QVERIFY(main.docs.isEmpty());
    }

private:
    // Reads the whole file on each call. If it cannot be opened the result is empty, so the
    // contains() checks fail.
    static QByteArray log()
    {
        QFile f(logFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    FakeMain main;
};

QTEST_MAIN(TestCaptureOffscreen)
#include "tst_canvas_capture_offscreen.moc"

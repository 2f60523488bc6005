#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/appsettings.h"
#include "app/asession.h"
#include "canvas/bxcanvas.h"
#include "../support/sessionfixture.h"
#include "panels/vbottommenubar.h"


class TestBottomBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveRequest_data();
    void saveRequest();
    void secondClickWhileUploading();
    void shareRequest_data();
    void shareRequest();
    void requestEnd_data();
    void requestEnd();
    void changeDuringUploadIsReplayed();
    void saveButtonLife();
    void newDocumentResets();
    void shareButtonVisibility_data();
    void shareButtonVisibility();
    void zoomButtons_data();
    void zoomButtons();
    void newDocumentMenuPlacement();
    void desktopApplicationForm();

private:
};

void TestBottomBar::init()
{
    ASession::resetForTesting();
    freshSession();
    qRegisterMetaType<ETask>();
    qRegisterMetaType<EShareMethod>();
}

void TestBottomBar::saveRequest_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("adds");
    QTest::addColumn<int>("updates");
    QTest::addColumn<int>("logins");
    // Logged out, the button asks the canvas page to save as the menu does;
    // the page logs in with a kept password or opens the login dialog.
    QTest::newRow("logged out") << false << false << 1 << 0 << 0;
    QTest::newRow("new note") << true << false << 1 << 0 << 0;
    QTest::newRow("saved note") << true << true << 0 << 1 << 0;
}

void TestBottomBar::saveRequest()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, saved);
    VBottomMenuBar bar;
    bar.onNewDocument();
    if (saved)
        bar.onNoteCreated();
    setLoggedIn(loggedIn);
    QSignalSpy adds(&bar, &VBottomMenuBar::addToJandroveFile);
    QSignalSpy updates(&bar, &VBottomMenuBar::updateJandroveFile);
    QSignalSpy logins(&bar, QOverload<ETask>::of(&VBottomMenuBar::showLoginDialog));
    QSignalSpy shareLogins(&bar, QOverload<ETask, EShareMethod>::of(&VBottomMenuBar::showLoginDialog));
    bar.saveButton()->click();
    QTEST(adds.count(), "adds");
    QTEST(updates.count(), "updates");
    QTEST(logins.count(), "logins");
    QCOMPARE(shareLogins.count(), 0);
    if (loggedIn) {
        QVERIFY(!bar.shareButton()->isEnabled());
    } else {
        QVERIFY(!bar.saveButton()->isChecked());
        QVERIFY(bar.saveButton()->isEnabled());
        QVERIFY(bar.shareButton()->isEnabled());
    }
    QVERIFY(!bar.isSharing());
}

void TestBottomBar::secondClickWhileUploading()
{
    VBottomMenuBar bar;
    bar.onNewDocument();
    setLoggedIn(true);
    QSignalSpy adds(&bar, &VBottomMenuBar::addToJandroveFile);
    connect(&bar, &VBottomMenuBar::addToJandroveFile, &bar, &VBottomMenuBar::onUploading);
    bar.saveButton()->click();
    bar.saveButton()->click();
    bar.saveButton()->click();
    QCOMPARE(adds.count(), 1);
}

void TestBottomBar::shareRequest_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("method");
    QTest::newRow("facebook, new") << true << false << 0 << 1;
    QTest::newRow("twitter, saved") << true << true << 1 << 2;
    QTest::newRow("linkedin, logged out") << false << false << 2 << 3;
    QTest::newRow("copy url, logged out") << false << true << 3 << 0;
}

void TestBottomBar::shareRequest()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, saved);
    QFETCH(int, entry);
    QFETCH(int, method);
    VBottomMenuBar bar;
    bar.onNewDocument();
    if (saved)
        bar.onNoteCreated();
    setLoggedIn(loggedIn);
    QSignalSpy adds(&bar, &VBottomMenuBar::addToJandroveFileAndShare);
    QSignalSpy updates(&bar, &VBottomMenuBar::updateJandroveFileAndShare);
    QSignalSpy logins(&bar, QOverload<ETask, EShareMethod>::of(&VBottomMenuBar::showLoginDialog));
    bar.shareMenu()->actions().at(entry)->trigger();
    QVERIFY(bar.isSharing());
    if (!loggedIn) {
        QCOMPARE(logins.count(), 1);
        QCOMPARE(logins.first().at(0).value<ETask>(), taskShare);
        QCOMPARE(int(logins.first().at(1).value<EShareMethod>()), method);
        QVERIFY(!bar.shareButton()->isChecked());
        QCOMPARE(adds.count() + updates.count(), 0);
        return;
    }
    QSignalSpy &sent = saved ? updates : adds;
    QCOMPARE(adds.count() + updates.count(), 1);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(int(sent.first().first().value<EShareMethod>()), method);
    QVERIFY(!bar.saveButton()->isEnabled());
}

void TestBottomBar::requestEnd_data()
{
    QTest::addColumn<bool>("isShare");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<bool>("saveChecked");
    QTest::addColumn<bool>("shareEnabled");
    QTest::addColumn<bool>("shareChecked");
    QTest::addColumn<QString>("saveText");
    QTest::newRow("saved") << false << true << false << false << true << false << "Saved to Jandrove";
    QTest::newRow("shared") << true << true << false << true << true << false << "Saved to Jandrove";
    QTest::newRow("save failed") << false << false << true << false << true << false
                                 << "Save to Jandrove";
    QTest::newRow("share failed") << true << false << true << true << true << false
                                  << "Save to Jandrove";
}

void TestBottomBar::requestEnd()
{
    QFETCH(bool, isShare);
    QFETCH(bool, success);
    VBottomMenuBar bar;
    bar.onNewDocument();
    setLoggedIn(true);
    if (isShare)
        bar.shareMenu()->actions().at(1)->trigger();
    else
        bar.saveButton()->click();
    bar.onUploading();
    bar.saveButton()->setChecked(true);
    bar.onSavingFinished(isShare, success);
    QVERIFY(!bar.isUploading());
    QTEST(bar.saveButton()->isEnabled(), "saveEnabled");
    QTEST(bar.saveButton()->isChecked(), "saveChecked");
    QTEST(bar.shareButton()->isEnabled(), "shareEnabled");
    QTEST(bar.shareButton()->isChecked(), "shareChecked");
    QTEST(bar.saveButton()->text(), "saveText");
    QVERIFY(!bar.saveButton()->isDown());
}

void TestBottomBar::changeDuringUploadIsReplayed()
{
    VBottomMenuBar bar;
    bar.onNewDocument();
    setLoggedIn(true);
    bar.saveButton()->click();
    bar.onUploading();
    bar.onDocIsDirty();
    QVERIFY(bar.isDirtyWhileBusy());
    bar.onNoteCreated();
    bar.onSavingFinished(false, true);
    QVERIFY(!bar.isDirtyWhileBusy());
    QCOMPARE(bar.saveButton()->text(), QStringLiteral("Update in Jandrove"));
    QVERIFY(bar.saveButton()->isEnabled());
}

void TestBottomBar::saveButtonLife()
{
    VBottomMenuBar bar;
    setLoggedIn(true);
    bar.onNewDocument();
    QCOMPARE(bar.saveButton()->text(), QStringLiteral("Save to Jandrove"));
    bar.onDocIsDirty();
    QCOMPARE(bar.saveButton()->text(), QStringLiteral("Save to Jandrove"));
    bar.saveButton()->click();
    bar.onUploading();
    bar.onNoteCreated();
    bar.onSavingFinished(false, true);
    QCOMPARE(bar.saveButton()->text(), QStringLiteral("Saved to Jandrove"));
    QVERIFY(!bar.saveButton()->isEnabled());
    bar.onDocIsDirty();
    QCOMPARE(bar.saveButton()->text(), QStringLiteral("Update in Jandrove"));
    QVERIFY(bar.saveButton()->isEnabled());
    QSignalSpy updates(&bar, &VBottomMenuBar::updateJandroveFile);
    bar.saveButton()->click();
    QCOMPARE(updates.count(), 1);
}

void TestBottomBar::newDocumentResets()
{
    VBottomMenuBar bar;
    setLoggedIn(true);
    bar.onNewDocument();
    bar.saveButton()->click();
    bar.onUploading();
    bar.onNoteCreated();
    bar.onNewDocument();
    QVERIFY(!bar.isSaved());
    QVERIFY(!bar.isUploading());
    QCOMPARE(bar.saveButton()->text(), QStringLiteral("Save to Jandrove"));
    QVERIFY(bar.saveButton()->isEnabled());
    QVERIFY(!bar.saveButton()->isChecked());
    QVERIFY(bar.shareButton()->isEnabled());
}

void TestBottomBar::shareButtonVisibility_data()
{
    QTest::addColumn<bool>("launched");
    QTest::addColumn<bool>("kovastin");
    QTest::addColumn<bool>("shown");
    QTest::newRow("normal") << false << false << true;
    QTest::newRow("china edition") << false << true << false;
    QTest::newRow("desktop application") << true << false << false;
}

void TestBottomBar::shareButtonVisibility()
{
    QFETCH(bool, launched);
    QFETCH(bool, kovastin);
    QFETCH(bool, shown);
    if (launched)
        ASession::setLaunchedByApp();
    ALogin::setPreferKovastin(kovastin);
    VBottomMenuBar bar;
    bar.show();
    QVERIFY(!bar.shareButton()->isVisible());
    bar.enableShareButton();
    QCOMPARE(bar.shareButton()->isVisible(), shown);
    QCOMPARE(bar.shareButton()->objectName(),
             launched ? QStringLiteral("shareButtonWhite") : QStringLiteral("shareButtonBlack"));
}

void TestBottomBar::zoomButtons_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("inEnabled");
    QTest::addColumn<bool>("outEnabled");
    QTest::newRow("0") << 0 << true << false;
    QTest::newRow("3") << 3 << true << true;
    QTest::newRow("15") << 15 << false << true;
}

void TestBottomBar::zoomButtons()
{
    QFETCH(int, step);
    AppSettings::resetForTesting();
    VBottomMenuBar bar;
    QVERIFY(bar.zoomInButton()->isEnabled());
    QVERIFY(bar.zoomOutButton()->isEnabled());
    BxCanvas view;
    // Wired as the window wires them.
    QObject::connect(&view, &BxCanvas::zoomStepShown, &bar, &VBottomMenuBar::showZoomStep);
    view.doZoomToNumber(step);
    QTEST(bar.zoomInButton()->isEnabled(), "inEnabled");
    QTEST(bar.zoomOutButton()->isEnabled(), "outEnabled");
    view.resetZoom();
    QVERIFY(bar.zoomInButton()->isEnabled());
    QVERIFY(bar.zoomOutButton()->isEnabled());
}

void TestBottomBar::newDocumentMenuPlacement()
{
    VBottomMenuBar bar;
    bar.resize(900, 40);
    bar.show();
    QTest::qWait(10);
    QPushButton *snap = bar.screenSnapButton();
    QMenu *menu = bar.newDocumentMenu();
    QCOMPARE(menu->actions().size(), 5);
    QVERIFY(!bar.clipboardEntry()->isEnabled());
    bar.onClipboard(true);
    QVERIFY(bar.clipboardEntry()->isEnabled());
    menu->popup(QPoint(500, 300));
    QCOMPARE(menu->pos(), snap->mapToGlobal(QPoint(-10, snap->height() - 1)));
    menu->hide();
    // The snap group stays in the middle of the bar.
    bar.resize(1000, 40);
    bar.centerChild();
    QCOMPARE(bar.snapGroup()->x(), 1000 / 2 - bar.snapGroup()->width() / 2);
}

void TestBottomBar::desktopApplicationForm()
{
    ASession::setLaunchedByApp();
    VBottomMenuBar bar;
    QVERIFY(!bar.saveButton());
    QVERIFY(!bar.snapGroup());
    QVERIFY(!bar.clipboardEntry());
    QVERIFY(bar.saveBackButton());
    QCOMPARE(bar.saveBackButton()->text(), QStringLiteral("Save back to Jandrove"));
    QCOMPARE(bar.editingLabel()->text(), QStringLiteral("(Editing from Jandrove)"));
    QSignalSpy sync(&bar, &VBottomMenuBar::syncNoteToJandrove);
    bar.saveBackButton()->click();
    QCOMPARE(sync.count(), 1);
    bar.setSaveShareEnabled(false);
    bar.onClipboard(true);
    bar.onDocIsDirty();
    QVERIFY(bar.isDirtyWhileBusy());
    QVERIFY(bar.saveBackButton()->isEnabled());
}

QTEST_MAIN(TestBottomBar)
#include "tst_mainwindow_bottombar.moc"

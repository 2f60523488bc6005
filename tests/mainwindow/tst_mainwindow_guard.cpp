/*
 * Drives the main window through closing, replacing and saving, and checks what becomes of the
 * document, the save callout and the application. Each case starts from freshWindow() and then
 * calls the window's slots directly, in the order in which a running program would reach them. A
 * box that may open is answered by a BoxAnswer created before the call that opens it, because that
 * call does not return until the box is gone. The slots run in the order of their declaration and
 * share the AppSettings object and the application's quit state, so moving a case can change the
 * result of another.
 */
#include <QtTest>

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QStackedWidget>
#include <QVariantAnimation>

#include "../canvas/outputfixture.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/actcreate.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "chrome/v9image.h"
#include "mainwindow/vsavenotice.h"
#include "mainwindow/vtopwindowframe.h"
#include "mwfixture.h"
#include "panels/vbottommenubar.h"
#include "service/session/nnote.h"

namespace {

// The pixmap is filled because a new QPixmap has undefined content. In this file each result goes
// straight to onShowCanvas(), so no case deletes it by hand.
DFileDocument *pictureDocument(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::darkRed);
    return new DFileDocument(p);
}

// Runs `action` inside an event loop and tells whether the application was
// told to quit within the time.
bool quitsWithin(const std::function<void()> &action, int ms)
{
    // A quit request ends exec() while timedOut is still false. If none comes, the second timer
    // sets the flag and ends the loop itself, so the flag tells the two endings apart.
    QEventLoop loop;
    bool timedOut = false;
    // The action is queued, not called here, because a quit request reaches just the loops that
    // are already running. Called before exec(), it would not end this loop in the normal way.
    QTimer::singleShot(0, action);
    // The loop is the timer's context object, so when the action ends the loop early the pending
    // timer dies with it. Without the context the lambda could later write to locals that no
    // longer exist.
    QTimer::singleShot(ms, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

} // namespace

// There is no init() or cleanup() slot, so whatever a case needs in the settings it has to set
// itself after making its window.
class TestGuard : public QObject
{
    Q_OBJECT

private slots:
    void guard_data();
    void guard();
    void guardedCommand_data();
    void guardedCommand();
    // Before the closing cases: once the application was told to quit, no
    // modal box opens any more in this process.
    void unreadablePictureAsksNothing();
    void failedAutosaveIsToldInTheWindow();
    void closeOnWaitPage();
    void closeHidesOrQuits_data();
    void closeHidesOrQuits();
    void calloutTexts_data();
    void calloutTexts();
    void calloutPlacement_data();
    void calloutPlacement();
    void calloutTimesOut();
    void calloutLoaderTurns();
    void calloutClosesLater();
    void closeSlotOnHiddenCallout();
    void lateResultForReplacedDocument();
    void replacedDocumentGoesWhenNothingWaits_data();
    void replacedDocumentGoesWhenNothingWaits();
    void nothingSignalsIntoAWindowBeingDestroyed();
};

void TestGuard::guard_data()
{
    // An empty button name means that no box is expected in the clean row, and that the box is
    // dismissed without a choice in the escape row.
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("passes");
    QTest::newRow("clean: no prompt") << false << QString() << true;
    QTest::newRow("discard") << true << "Discard" << true;
    QTest::newRow("cancel") << true << "Cancel" << false;
    QTest::newRow("escape") << true << QString() << false;
}

void TestGuard::guard()
{
    QFETCH(bool, dirty);
    QFETCH(QString, button);
    QFETCH(bool, passes);
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(200, 100));
    DBrovix *doc = w->canvas()->shownDocument();
    // Both states are set explicitly, so a row does not depend on what onShowCanvas() leaves in
    // the flag.
    if (dirty)
        doc->markDirty();
    else
        doc->markSaved();
    BoxAnswer answer(button);
    QCOMPARE(w->checkForNewChanges(false), passes);
    // A prompt on a clean document fails here just as a missing prompt on a dirty one does.
    QCOMPARE(answer.seen(), dirty);
    if (dirty)
        QCOMPARE(answer.text(), QStringLiteral("All changes to this document will be lost. Would you "
                                               "like to discard changes?"));
    // The changes survive only when the guard refuses. Cancel gives true && !false, so still
    // dirty; discard gives true && !true, so clean; the clean row is false from the start.
    QCOMPARE(doc->dirty, dirty && !passes);
    // The guard stops the autosave while it asks, and whatever the answer
    // it runs again afterwards.
    if (dirty)
        QVERIFY(w->canvas()->autosave()->isActive());
}

void TestGuard::guardedCommand_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("discard") << "Discard" << true;
    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("closed") << QString() << false;
}

void TestGuard::guardedCommand()
{
    QFETCH(QString, button);
    QFETCH(bool, replaced);
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(200, 100));
    DBrovix *doc = w->canvas()->shownDocument();
    doc->markDirty();
    BoxAnswer answer(button);
    // Any guarded command would do; this one needs no file or clipboard. The guard's refusal has
    // to stop the command, not merely return false.
    w->onNewBlank();
    QVERIFY(answer.seen());
    // Just the pointer values are compared, as the discarded document may be on its way out by
    // now.
    QCOMPARE(w->canvas()->shownDocument() != doc, replaced);
}

void TestGuard::closeOnWaitPage()
{
    auto w = freshWindow();
    w->show();
    w->pages()->setCurrentIndex(0);
    // With this setting a close from the canvas page quits, as the unchecked row of
    // closeHidesOrQuits() shows. So it is the wait page alone that makes the close do nothing
    // here.
    AppSettings::instance()->setKeepBrovixInBackground(0);
    QVERIFY(!quitsWithin([&] { w->onClose(); }, 200));
    // The window has to stay visible too, which rules out that the close hid it instead of
    // quitting.
    QVERIFY(w->isVisible());
}

void TestGuard::closeHidesOrQuits_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<bool>("quits");
    // The hiding row has to come before the quitting one. Once the application was told to quit, a
    // new event loop returns at once, and quitsWithin() would report true for the hiding row as
    // well.
    QTest::newRow("checked: hide") << 2 << false;
    QTest::newRow("unchecked: quit") << 0 << true;
}

void TestGuard::closeHidesOrQuits()
{
    QFETCH(int, keep);
    QFETCH(bool, quits);
    auto w = freshWindow();
    w->show();
    AppSettings::instance()->setKeepBrovixInBackground(keep);
    QCOMPARE(quitsWithin([&] { w->onClose(); }, 300), quits);
    // Visibility is checked just for the hiding row; for the quitting row the end of the loop is
    // the whole result.
    if (!quits)
        QVERIFY(w->isHidden());
}

void TestGuard::calloutTexts_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("busy");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<bool>("saveEnabledAfter");
    // Method -1 is the plain save; 0 to 3 are the ways to share, and 0 is the one compared with
    // shareCopyUrl below.
    QTest::newRow("save") << -1 << "Saving to Jandrove..." << "Saved!" << "Saving Failed!" << false;
    // This is the one row that leaves the save entry enabled after a success, since a copied link
    // does not use up the command.
    QTest::newRow("copy url") << 0 << "Copying URL..." << "URL Copied!" << "Sharing Failed!" << true;
    QTest::newRow("facebook") << 1 << "Sharing on Facebook..." << "Shared!" << "Sharing Failed!"
                              << false;
    QTest::newRow("twitter") << 2 << "Sharing on Twitter..." << "Shared!" << "Sharing Failed!"
                             << false;
    QTest::newRow("linkedin") << 3 << "Sharing on LinkedIn..." << "Shared!" << "Sharing Failed!"
                              << false;
}

void TestGuard::calloutTexts()
{
    QFETCH(int, method);
    QFETCH(QString, busy);
    QFETCH(QString, done);
    QFETCH(QString, failed);
    QFETCH(bool, saveEnabledAfter);
    // Each outcome gets its own window, because the callout and the bottom bar keep the state of
    // the last request.
    for (bool success : {true, false}) {
        auto w = freshWindow();
        w->show();
        // Enabled first, so that the check after showSavingCallout() shows that the callout
        // disabled it.
        w->saveAction->setEnabled(true);
        w->showSavingCallout(method);
        QCOMPARE(w->savingCalloutText()->text(), busy);
        QVERIFY(w->savingCallout()->isVisible());
        QVERIFY(!w->saveAction->isEnabled());
        QVERIFY(!w->titleBar()->logoutAction()->isEnabled());
        QVERIFY(w->bottomMenuBar()->isUploading());
        // Leaving the copy-URL case as it was means enabled again here.
        w->saveAction->setEnabled(true);
        // For the copy-URL method a success takes two steps: this call leaves the busy text, and
        // onNoteShared(log_ok) then brings "URL Copied!". A failure is final at once for every
        // method.
        w->updateSavingCallout(success);
        if (success && method == shareCopyUrl) {
            // The note is stored; the link is copied only once the share says so.
            QCOMPARE(w->savingCalloutText()->text(), busy);
            w->onNoteShared(log_ok);
        }
        QCOMPARE(w->savingCalloutText()->text(), success ? done : failed);
        // A failure leaves the entry enabled so that the user can try again. After a success the
        // entry was enabled two steps earlier, so a false here means that the success itself
        // disabled it.
        QCOMPARE(w->saveAction->isEnabled(), success ? saveEnabledAfter : true);
        QCOMPARE(w->bottomMenuBar()->isSaved(), success);
        // The closing slots are called directly to avoid the delay; calloutClosesLater() covers
        // the closing that comes by itself.
        success ? w->closeSavingCalloutWithSuccess() : w->closeSavingCalloutWithFailure();
        QVERIFY(!w->savingCallout()->isVisible());
        QVERIFY(w->titleBar()->logoutAction()->isEnabled());
        QVERIFY(!w->bottomMenuBar()->isUploading());
    }
}

void TestGuard::calloutPlacement_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("base");
    QTest::newRow("save") << -1 << 200;
    QTest::newRow("share") << 2 << 285;
}

void TestGuard::calloutPlacement()
{
    QFETCH(int, method);
    QFETCH(int, base);
    auto w = freshWindow();
    w->show();
    w->resize(1000, 700);
    w->showSavingCallout(method);
    V9Image *frame = w->savingCallout();
    QVERIFY(frame->width() >= 170);
    QCOMPARE(frame->y(), 90);
    // The frame starts base pixels from the right edge, or further left if it is wider than that.
    // At width 1000 a save gives 1000 - 200 = 800, but a frame 230 wide gives 1000 - 230 = 770 and
    // so still ends at the window's edge.
    QCOMPARE(frame->x(), qMin(w->width() - base, w->width() - frame->width()));
    // The outcome's frame is placed by the same rule, and so is every
    // resize of the window.
    w->updateSavingCallout(false);
    // Fetched again, so that the check holds whether or not the outcome is shown in another frame.
    frame = w->savingCallout();
    QCOMPARE(frame->x(), qMin(w->width() - base, w->width() - frame->width()));
    w->resize(1100, 700);
    // No slot is called between the resize and this check, so the window has to move the frame in
    // its own resize handling. For a save with a narrow frame x goes from 800 to 900.
    QCOMPARE(frame->x(), qMin(1100 - base, 1100 - frame->width()));
}

void TestGuard::calloutTimesOut()
{
    auto w = freshWindow();
    w->show();
    w->showSavingCallout(-1);
    // Called directly; replacedDocumentGoesWhenNothingWaits() reaches the same text through the
    // timer.
    w->onSharingTimedOut();
    QCOMPARE(w->savingCalloutText()->text(), QStringLiteral("Connection timed out"));
    // A failed or timed-out save can be tried again at once.
    QVERIFY(w->saveAction->isEnabled());
    // A late answer still shows its outcome.
    w->updateSavingCallout(true);
    QCOMPARE(w->savingCalloutText()->text(), QStringLiteral("Saved!"));
}

void TestGuard::calloutLoaderTurns()
{
    auto w = freshWindow();
    w->show();
    w->showSavingCallout(-1);
    // The animation is found by its object name and is a child of the label it paints, which is
    // how the label is reached below. Renaming it or giving it another parent breaks this case.
    auto *spin = w->savingCallout()->findChild<QVariantAnimation *>(QStringLiteral("calloutLoader"));
    QVERIFY(spin);
    QCOMPARE(spin->state(), QAbstractAnimation::Running);
    auto *icon = qobject_cast<QLabel *>(spin->parent());
    QVERIFY(icon && !icon->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(icon->size(), QSize(18, 18));
    // The picture turns: a later frame differs from the first.
    const QImage first = icon->pixmap(Qt::ReturnByValue).toImage();
    // Running alone does not prove that anything is repainted, so the pictures are compared until
    // one differs.
    QTRY_VERIFY_WITH_TIMEOUT(icon->pixmap(Qt::ReturnByValue).toImage() != first, 2000);
    const QString artifacts = qEnvironmentVariable("BROVIX_ARTIFACTS");
    if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
        w->grab().save(artifacts + QStringLiteral("/mainwindow_callout.png"));
    // The outcome replaces the loader with its icon.
    w->updateSavingCallout(true);
    // No events are processed between the outcome and this line, so the animation has to be gone
    // at once and not by a deferred deletion.
    QVERIFY(!w->savingCallout()->findChild<QVariantAnimation *>(QStringLiteral("calloutLoader")));
    // The label was fetched before the outcome and is used again here, so it has to be kept while
    // its picture is exchanged.
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
}

void TestGuard::calloutClosesLater()
{
    auto w = freshWindow();
    w->show();
    w->showSavingCallout(2);
    w->updateSavingCallout(false);
    QVERIFY(w->savingCallout()->isVisible());
    // No closing slot is called: the callout has to close by itself within 4 seconds, and that
    // closing has to enable sharing and logout again.
    QTRY_VERIFY_WITH_TIMEOUT(!w->savingCallout()->isVisible(), 4000);
    QVERIFY(w->bottomMenuBar()->shareButton()->isEnabled());
    QVERIFY(w->titleBar()->logoutAction()->isEnabled());
}

void TestGuard::closeSlotOnHiddenCallout()
{
    auto w = freshWindow();
    w->show();
    w->showSavingCallout(-1);
    // With the frame already hidden the closing slot takes a shorter path: it gives logout back
    // but leaves the bottom bar alone.
    w->savingCallout()->hide();
    w->bottomMenuBar()->onUploading();
    w->closeSavingCalloutWithSuccess();
    QVERIFY(w->titleBar()->logoutAction()->isEnabled());
    // The bar is not told: the request is still marked as running.
    QVERIFY(w->bottomMenuBar()->isUploading());
}

void TestGuard::lateResultForReplacedDocument()
{
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(100, 100));
    // A QPointer turns null when its object is deleted, which lets the case watch the document's
    // lifetime without owning it.
    QPointer<DBrovix> first = w->canvas()->shownDocument();
    w->showSavingCallout(-1);
    w->onShowCanvas(pictureDocument(120, 90));
    // The first document waits for its answer.
    QVERIFY(first);
    // A success for the shown document would disable this entry, as the save row of
    // calloutTexts_data() expects. Enabling it first makes a result that lands on the wrong
    // document visible.
    w->saveAction->setEnabled(true);
    w->updateSavingCallout(true);
    QVERIFY(!w->bottomMenuBar()->isSaved());
    QVERIFY(w->saveAction->isEnabled());
    w->closeSavingCalloutWithSuccess();
    QCOMPARE(w->bottomMenuBar()->saveButton()->text(), QStringLiteral("Save to Jandrove"));
    // Nothing waits on it any longer.
    QTRY_VERIFY(first.isNull());
}

void TestGuard::replacedDocumentGoesWhenNothingWaits_data()
{
    // In all four rows waits equals saveStarted && !answeredBefore. The time-out column has no
    // influence on it.
    QTest::addColumn<bool>("saveStarted");
    QTest::addColumn<bool>("answeredBefore");
    QTest::addColumn<bool>("timedOutBefore");
    QTest::addColumn<bool>("waits");
    QTest::newRow("no save") << false << false << false << false;
    QTest::newRow("save answered") << true << true << false << false;
    QTest::newRow("save running") << true << false << false << true;
    // The time-out only stops the waiting callout; the answer still comes.
    QTest::newRow("save timed out") << true << false << true << true;
}

void TestGuard::replacedDocumentGoesWhenNothingWaits()
{
    QFETCH(bool, saveStarted);
    QFETCH(bool, answeredBefore);
    QFETCH(bool, timedOutBefore);
    QFETCH(bool, waits);
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(100, 100));
    QPointer<DBrovix> first = w->canvas()->shownDocument();
    if (saveStarted)
        w->showSavingCallout(-1);
    if (answeredBefore)
        w->updateSavingCallout(false);
    if (timedOutBefore) {
        // Let the callout's own time-out fire rather than waiting for it;
        // it comes only after the call's own deadline.
        QTimer *timeout = nullptr;
        // The timer has no name to search for, so it is picked as the window's own active timer
        // with an interval above the request's deadline. Another long timer that is a direct child
        // of the window would make this choice ambiguous.
        for (QTimer *t : w->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (t->isActive() && t->interval() > NNote::requestTimeout())
                timeout = t;
        }
        QVERIFY(timeout);
        // Starting it again with 1 ms keeps its connections, so the normal time-out path runs. It
        // has to be inactive afterwards, which shows that it fires once.
        timeout->start(1);
        QTRY_COMPARE(w->savingCalloutText()->text(), QStringLiteral("Connection timed out"));
        QVERIFY(!timeout->isActive());
    }
    w->onShowCanvas(pictureDocument(120, 90));
    DBrovix *second = w->canvas()->shownDocument();
    QVERIFY(second && second != first);
    if (!waits) {
        QTRY_VERIFY(first.isNull());
        return;
    }
    // processEvents() alone does not deliver deferred deletions, so they are sent explicitly. A
    // document already marked for deletion would be gone after these two lines, which gives the
    // check below its force.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(first);
    // The late answer belongs to the replaced document, not to the shown one.
    w->updateSavingCallout(true);
    QVERIFY(!w->bottomMenuBar()->isSaved());
    // The late answer was the last thing that held the first document, so it may go now, while the
    // shown one stays in place.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(w->canvas()->shownDocument(), second);
}

// A file that names a picture but holds none asks nothing: the changes stay,
// and so does their autosaved file.
void TestGuard::unreadablePictureAsksNothing()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        // The inner block closes the file, so its bytes are on disk before onOpen() reads it.
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes begin with the PNG signature, so neither the name nor the start of the file
        // gives it away. It takes an attempt to decode the picture to find out.
        f.write("\x89PNG\r\n\x1a\n and then nothing");
    }
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(200, 100));
    DBrovix *doc = w->canvas()->shownDocument();
    doc->markDirty();
    w->canvas()->updateAutosave();
    QVERIFY(doc->hasFilePath());
    const QString autosaved = doc->fileDocument->path();
    QVERIFY(QFileInfo::exists(autosaved));
    // Marked again, so that the document has changes to lose whatever updateAutosave() left in the
    // flag.
    doc->markDirty();

    {
        // If a box did open, this would press Discard, so the mistake shows up in seen() and in
        // the lost document instead of as a hanging test.
        BoxAnswer answer(QStringLiteral("Discard"));
        w->onOpen(broken);
        QTest::qWait(100);
        QVERIFY(!answer.seen());
    }
    QCOMPARE(w->canvas()->shownDocument(), doc);
    QVERIFY(doc->dirty);
    QVERIFY(QFileInfo::exists(autosaved));

    // A good picture still asks, and then replaces the document.
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QVERIFY(twoColourPicture(QSize(40, 30)).save(good));
    BoxAnswer again(QStringLiteral("Discard"));
    w->onOpen(good);
    QVERIFY(again.seen());
    QVERIFY(w->canvas()->shownDocument() != doc);
}

// A full disk is told once in the window, not at every retry, and the
// window says so again when a write works.
void TestGuard::failedAutosaveIsToldInTheWindow()
{
    // Files left by earlier cases are removed, so that the autosave starts from an empty folder.
    QDir(dataFolderPath()).removeRecursively();
    ensureDataFolder();
    auto w = freshWindow();
    w->show();
    // isVisible() is true for a label only if its window is shown as well, so the checks on the
    // notice need the window up.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->onShowCanvas(pictureDocument(300, 200));
    WCanvas *page = w->canvas();
    VSaveNotice *notice = w->saveNoticeLabel();
    QVERIFY(notice && notice->isHidden());
    QSignalSpy failed(page, &WCanvas::autosaveFailed);
    QSignalSpy recovered(page, &WCanvas::autosaveRecovered);

    page->shownDocument()->markDirty();
    {
        // The limit makes the write fail in place of a full disk. It ends with this block, so the
        // next updateAutosave() after it can succeed.
        FileSizeLimit limit(256);
        page->updateAutosave();
        QVERIFY(notice->isVisible());
        const QString told = notice->text();
        QVERIFY2(told.contains(QStringLiteral("could not be saved")), qPrintable(told));
        // Hidden by hand, so that a repeated notice would show up as the label becoming visible
        // again.
        notice->hide();
        page->updateAutosave();
        page->updateAutosave();
        QVERIFY(notice->isHidden());
        QCOMPARE(failed.count(), 1);
    }
    // The failed attempts must not mark the document as saved, or the next autosave would have no
    // reason to write it.
    QVERIFY(!page->shownDocument()->saved);

    page->updateAutosave();
    QVERIFY(page->shownDocument()->saved);
    QCOMPARE(recovered.count(), 1);
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("saved to disk again")), qPrintable(notice->text()));
    QVERIFY(w->rect().contains(notice->geometry()));
    // Later saves that work say nothing more.
    page->shownDocument()->markDirty();
    page->updateAutosave();
    QCOMPARE(recovered.count(), 1);
    QCOMPARE(failed.count(), 1);
}

// The canvas page and its undo stack go after the window's own destructor
// has run; nothing of theirs may then reach the window's signals or slots.
void TestGuard::nothingSignalsIntoAWindowBeingDestroyed()
{
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(200, 100));
    BxCanvas *view = w->canvas()->canvasView();
    // An action over an empty list is enough to make undo available, so the undo stack has
    // something to report when it is torn down.
    view->pushAction(new ActCreate(QList<DElement *>()));
    QVERIFY(view->canUndo());
    bool dying = false;
    int reachedWhileDying = 0;
    QObject observer;
    // A widget emits destroyed() after the destructors of its derived classes and before its
    // children are deleted. The flag therefore turns true just before the canvas page goes.
    connect(w.get(), &QObject::destroyed, &observer, [&] { dying = true; });
    // Adding the flag counts 0 before destroyed() and 1 after it, so signals during the window's
    // normal life do not count.
    connect(w.get(), &MainWindow::enableUndo, &observer, [&] { reachedWhileDying += dying; });
    connect(w.get(), &MainWindow::enableRedo, &observer, [&] { reachedWhileDying += dying; });
    w.reset();
    QVERIFY(dying);
    QCOMPARE(reachedWhileDying, 0);
}

QTEST_MAIN(TestGuard)
#include "tst_mainwindow_guard.moc"

/*
 * Drives the main window through its slots, actions and synthetic mouse, key and drop events, then
 * compares the document, title, bars and undo stack with what the step should have left. A test
 * gets its window from freshWindow, opens pictures generated into one shared temporary folder, and
 * calls markSaved before a step that must not raise the change guard's box. Document states are
 * compared as lists of text lines, so undo, redo, a refused command and a reopened file can be
 * held against an earlier state. Beside the tests run a message handler and a modal watchdog; both
 * add to one list of complaints, and cleanup fails the test if that list is not empty. One test
 * works differently: it starts the built program as a separate process and reads its output.
 */
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>

#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/tools/itool.h"
#include "canvas/wcanvas.h"
#include "canvas/wscreenshot.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/dfiledocument.h"
#include "chrome/wintro.h"
#include "mwfixture.h"
#include "panels/vbottommenubar.h"
#include "panels/vcanvastopbar.h"
#include "panels/vcropresizebar.h"
#include "panels/vzoomcontrols.h"

// The main window driven the way a user drives it: pictures opened one after
// another by every route, drawing, undo and redo, zoom, the bottom bar, the
// maximised layout, every menu entry in every state, and the change guard.
namespace {

// Qt warnings that point at a fault in the program rather than at the test
// machine.
QStringList &badWarnings()
{
    // A function-local static exists from the first call on, so the message handler can use it at
    // whatever moment Qt first reports something. Callers get a reference: they append to, read
    // and clear the same list.
    static QStringList list;
    return list;
}

// Holds the handler that was in place before initTestCase installed watchMessages. Messages are
// passed on to it, otherwise they would no longer reach the test log.
QtMessageHandler s_previousHandler = nullptr;

// Notes a suspicious message and then hands it on unchanged. It does not fail the test itself,
// because a message can arrive deep inside Qt code; the list is judged later by cleanup or by a
// test that looks at it.
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Debug and info messages are not searched, even when their text holds one of the patterns.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        // These are plain substrings compared without regard to case, so "null" also catches
        // "nullptr" and "isNull". A new entry should be specific enough not to match harmless
        // warnings of the platform.
        static const char *const patterns[] = {"null", "out of range", "ASSERT", "QObject::",
                                               "QGraphicsScene", "QPainter::", "invalid",
                                               "already been deleted", "dangling"};
        for (const char *p : patterns) {
            if (text.contains(QLatin1String(p), Qt::CaseInsensitive)) {
                badWarnings() << text;
                // One message is noted once, even if several patterns fit: "QObject::connect:
                // invalid nullptr parameter" matches three of them but adds one entry.
                break;
            }
        }
    }
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

QImage colourPicture(int w, int h, QRgb colour)
{
    // The pixels of a new QImage are uninitialised, so the fill is needed. Format_RGB32 has no
    // transparency, which makes the picture opaque whatever alpha the colour carries.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Everything that tells one document state from another: the kind and
// place of each element, in order.
QStringList fingerprint(const DBrovix *doc)
{
    // No document gives an empty list, while a document without elements still gives its bounds
    // line, so the two cases compare as different.
    QStringList out;
    if (!doc)
        return out;
    // The bounds come first in the list and the elements follow. cropUndoRedo relies on this order
    // when it compares just the first two entries.
    out << QStringLiteral("bounds %1,%2 %3x%4")
               .arg(doc->bounds.x())
               .arg(doc->bounds.y())
               .arg(doc->bounds.width())
               .arg(doc->bounds.height());
    // Kind and bounding rectangle are recorded, not colour, text or pixels. Positions are rounded
    // to one decimal, so 10.04 and 10.0 both read "10.0" and tiny rounding differences do not
    // count. Two elements that swap places in the list do give a different result.
    for (const DElement *e : doc->elements) {
        const QRectF r = e->boundingRect();
        out << QStringLiteral("%1 %2,%3 %4x%5")
                   .arg(e->kind)
                   .arg(r.x(), 0, 'f', 1)
                   .arg(r.y(), 0, 'f', 1)
                   .arg(r.width(), 0, 'f', 1)
                   .arg(r.height(), 0, 'f', 1);
    }
    return out;
}

void flushDeletes()
{
    // Objects given to deleteLater go away on a DeferredDelete event, which processEvents does not
    // deliver when no event loop is running. The events are therefore sent by type, and a second
    // time because handling the other events may have scheduled more deletions. Tests that check a
    // QPointer for null depend on this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A drag of the current tool over the view, in scene coordinates.
void drag(MainWindow *w, const QPointF &from, const QPointF &to)
{
    // Mouse events of a graphics view are received by its viewport, not by the view widget itself,
    // so the events go there.
    BxCanvas *view = w->canvas()->canvasView();
    QWidget *port = view->viewport();
    // The mapping uses the current zoom and scroll position, so callers can keep to scene
    // coordinates. The result is in whole pixels: at 25 % one pixel covers four scene units.
    const QPoint a = view->mapFromScene(from);
    const QPoint b = view->mapFromScene(to);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
    // The event is built by hand so that it carries the left button as held down, which is what
    // makes the move part of a drag. The changed button is NoButton, as a move presses or releases
    // nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(b), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, b);
}

// Runs the action inside the application's own loop and tells whether the
// application was told to quit within the time. The application loop also
// forgets the quit afterwards, so later modal boxes still wait.
bool quitsWithin(const std::function<void()> &action, int ms)
{
    bool timedOut = false;
    // The action is queued, not called, because quit has no effect before exec has started. The
    // zero timer fires as soon as the loop below is running.
    QTimer::singleShot(0, qApp, action);
    QTimer timeout;
    timeout.setSingleShot(true);
    // The timer also ends the loop, so the call returns even when the action does not quit. The
    // flag is what tells the two endings apart, and capturing it by reference works because the
    // timer dies with this function.
    QObject::connect(&timeout, &QTimer::timeout, qApp, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    timeout.start(ms);
    QCoreApplication::exec();
    return !timedOut;
}

} // namespace

// QtTest calls the private slots as tests in the order declared, and a slot ending in _data fills
// the table of rows for its partner. The helpers stand under plain private so that they are not
// run as tests.
class TestWorkflows : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before the tests, while init and cleanup run around each row of a
    // data table, so rows do not share a watchdog, a clipboard picture or noted warnings.
    void initTestCase();
    void init();
    void cleanup();

    void openOneAfterAnother_data();
    void openOneAfterAnother();
    void openDuringCropMode_data();
    void openDuringCropMode();
    void undoRedoEverything();
    void guardOnReplace_data();
    void guardOnReplace();
    void randomSession();
    void everyEntryInEveryState_data();
    void everyEntryInEveryState();
    void maximiseRestoreKeepsGeometry();
    void zoomToTheEnds();
    void editCommandsUndoRedo();
    void shortcutsReachCommands_data();
    void shortcutsReachCommands();
    void cropUndoRedo();
    void hideAndShowKeepsWork_data();
    void hideAndShowKeepsWork();
    void renameThenReplace();
    void launchedSaveBackAndReopen_data();
    void launchedSaveBackAndReopen();
    void introRunsThroughOpenedPictures();
    void fullCaptureReplacesDocument();
    void commandsWhileTyping_data();
    void commandsWhileTyping();
    void openUnreadableKeepsDocument_data();
    void openUnreadableKeepsDocument();
    void closeWindow_data();
    void closeWindow();
    void firstDocumentFromCommandLine_data();
    void firstDocumentFromCommandLine();
    void programStartsWithBadPath_data();
    void programStartsWithBadPath();

private:
    // The folder lasts for the whole run, and files written by one test are still there for the
    // next. A name that stands for an absent file, such as gone.png or missing.png, must therefore
    // not be written by another test.
    QTemporaryDir dir;
    QString writePicture(const QString &name, int w, int h, QRgb colour);
    // Opens a picture by the route named: "menu" (open with a file), "paste"
    // (a picture on the clipboard, then Ctrl+V) or "drop" (a local file
    // dropped on the canvas page).
    void openBy(MainWindow *w, const QString &route, const QString &path);
    // A failed check inside this helper or openBy returns from the helper alone. A caller that
    // goes on working afterwards has to ask QTest::currentTestFailed and return itself.
    void checkMenus(MainWindow *w, const QString &where);
};

// The suffix of the name decides the file format, and a file of the same name is replaced. The
// full path is returned, ready for onOpen or a drop.
QString TestWorkflows::writePicture(const QString &name, int w, int h, QRgb colour)
{
    const QString path = dir.filePath(name);
    colourPicture(w, h, colour).save(path);
    return path;
}

void TestWorkflows::openBy(MainWindow *w, const QString &route, const QString &path)
{
    if (route == QLatin1String("menu")) {
        w->onOpen(path);
    } else if (route == QLatin1String("paste")) {
        // The picture is read back from the file, so this route gets the same image as the others.
        // The events are processed before the trigger because pasteAction follows the clipboard,
        // and an action that is still off would ignore the trigger.
        QApplication::clipboard()->setImage(QImage(path));
        QCoreApplication::processEvents();
        w->pasteAction->trigger();
    } else {
        // The drag events only point to the mime data, so it has to outlive both of them and any
        // work the drop has queued. This function owns it and deletes it at the end.
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        WCanvas *page = w->canvas();
        const QPoint at = page->rect().center();
        // A drop is delivered only to a widget that accepted the drag entering it, so the enter
        // event comes first and its acceptance is checked.
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &drop);
        QVERIFY(drop.isAccepted());
        // The second round handles events that were posted while the first one ran.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        delete mime;
    }
}

// The enable rules of the menus, as a menu about to show sees them.
void TestWorkflows::checkMenus(MainWindow *w, const QString &where)
{
    // The menu is not really opened, so its signal is sent by hand. Whatever is connected to it
    // can bring the entries up to date before they are read.
    emit w->editMenu->aboutToShow();
    const char *ctx = qPrintable(where);
    BxCanvas *view = w->canvas()->canvasView();
    // isHidden tells whether the bar itself was hidden. isVisible would also be false when just
    // the window around it is hidden.
    const bool bar = !w->bottomMenuBar()->isHidden();
    // Undo, redo and saving as an image refer to the canvas page, index 1. On the other page these
    // rules are not checked.
    if (w->currentPageIndex() == 1) {
        // The menu entries need both a shown bar and something to undo, while the bar's own
        // buttons further down follow the undo stack alone. With one rectangle drawn in crop mode
        // the bar is hidden: undoAction must be off, yet undoButton still counts as enabled.
        QVERIFY2(w->undoAction->isEnabled() == (bar && view->canUndo()), ctx);
        QVERIFY2(w->redoAction->isEnabled() == (bar && view->canRedo()), ctx);
        QVERIFY2(w->saveAsImageAction->isEnabled() == bar, ctx);
        QVERIFY2(w->bottomMenuBar()->undoButton()->isEnabled() == view->canUndo(), ctx);
        QVERIFY2(w->bottomMenuBar()->redoButton()->isEnabled() == view->canRedo(), ctx);
    }
    // Both marks may be off, as at 150 %, but they exclude each other.
    QVERIFY2(!(w->zoomToFitAction->isChecked() && w->zoom100Action->isChecked()), ctx);
    if (w->currentPageIndex() == 1) {
        // The bar's zoom buttons stop only at the ends of the zoom steps.
        const int z = w->canvas()->zoomIndex();
        // By the formula in zoomToTheEnds, index times 25 plus 25, index 15 is 400 % and index 0
        // is 25 %. The 15 written here has to agree with BxCanvas::zoomStepCount - 1 if the steps
        // change.
        QVERIFY2(w->bottomMenuBar()->zoomInButton()->isEnabled() == (z != 15), ctx);
        QVERIFY2(w->bottomMenuBar()->zoomOutButton()->isEnabled() == (z != 0), ctx);
    }
    // The rule looks at the clipboard's image alone. It is also checked after elements were copied
    // with onCopy, so a copy that leaves no image there must find pasteAction off.
    const bool clip = !QApplication::clipboard()->image().isNull();
    QVERIFY2(w->pasteAction->isEnabled() == clip, ctx);
}

void TestWorkflows::initTestCase()
{
    // When initTestCase fails, QtTest runs none of the test functions, so a folder that could not
    // be created stops everything here rather than in each test.
    QVERIFY(dir.isValid());
    s_previousHandler = qInstallMessageHandler(watchMessages);
    // As after a real start the activity log exists, so "Activity Log..."
    // opens its window rather than the unreadable-log warning.
    QVERIFY(ensureDataFolder());
    writeLog(QStringLiteral("workflow session"));
}

void TestWorkflows::init()
{
    // A message box that no step answers would wait for a person: it is
    // closed and counted as a fault.
    auto *watchdog = new QTimer(this);
    // The name is how cleanup finds the timer again among the children of this object.
    watchdog->setObjectName(QStringLiteral("modalWatchdog"));
    connect(watchdog, &QTimer::timeout, this, [] {
        // Both variables are static so that they last from one tick to the next. The QPointer
        // turns null when its box is destroyed, so a new box at the same address is not taken for
        // the old one.
        static QPointer<QWidget> seen;
        static int ticks = 0;
        QWidget *modal = QApplication::activeModalWidget();
        // No box, or another box than at the last tick, starts the count afresh. A test may thus
        // show many boxes one after another, as long as none of them stays open.
        if (!modal || modal != seen) {
            seen = modal;
            ticks = 0;
            return;
        }
        // The same box must be seen on 40 further ticks of 100 ms, about four seconds. This works
        // while a box blocks the test, because the box's own event loop keeps the timer running.
        if (++ticks < 40)
            return;
        // The text goes straight into the list and does not pass the patterns of watchMessages.
        // cleanup then fails the test with the class name of the box.
        badWarnings() << QStringLiteral("invalid: an unanswered modal %1").arg(
            QString::fromLatin1(modal->metaObject()->className()));
        modal->close();
        // A message box without an escape button ignores close, so reject is called as well to
        // make its exec return and let the test go on.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    watchdog->start(100);
    // Warnings raised between two tests do not count against the next one. The clipboard and the
    // session values live outside the window, so a new window alone would not undo what the last
    // test put there.
    badWarnings().clear();
    QApplication::clipboard()->clear();
    ASession::resetForTesting();
}

void TestWorkflows::cleanup()
{
    // The watchdog goes first, so it does not tick on into the events processed below. Deleting it
    // also removes it from the children before init adds the next one.
    delete findChild<QTimer *>(QStringLiteral("modalWatchdog"));
    // Pending deletions are carried out before the list is read, because destroying widgets and
    // documents can itself raise warnings that belong to this test.
    flushDeletes();
    // The list is copied and cleared before the check, since a failing QVERIFY2 leaves the
    // function at once.
    const QStringList bad = badWarnings();
    badWarnings().clear();
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String("\n"))));
}

void TestWorkflows::openOneAfterAnother_data()
{
    QTest::addColumn<QStringList>("routes");
    QTest::newRow("menu x3") << QStringList{"menu", "menu", "menu"};
    QTest::newRow("paste x3") << QStringList{"paste", "paste", "paste"};
    QTest::newRow("drop x3") << QStringList{"drop", "drop", "drop"};
    // The mixed row passes from menu to paste, paste to drop and drop to menu, so each route also
    // follows a different one.
    QTest::newRow("mixed") << QStringList{"menu", "paste", "drop", "menu", "paste", "drop"};
}

void TestWorkflows::openOneAfterAnother()
{
    QFETCH(QStringList, routes);
    auto w = freshWindow();
    w->show();
    // A QPointer turns null when its object is destroyed. These lists therefore show whether
    // replaced documents are really gone, without keeping them alive.
    QList<QPointer<DBrovix>> earlier;
    QList<QPointer<DFileDocument>> earlierFiles;
    // The document the window starts with is noted too, so the first opened picture must also free
    // what it replaces.
    earlier << w->canvas()->shownDocument();
    earlierFiles << DFileDocument::currentFileDocument();
    for (int i = 0; i < routes.size(); ++i) {
        const QString step = QStringLiteral("step %1 (%2)").arg(i).arg(routes[i]);
        // Each step has its own size, from 120x90 at step 0 to 320x140 at step 5. The later check
        // of the bounds thus proves that this step's picture is shown and not an earlier one.
        const QSize size(120 + 40 * i, 90 + 10 * i);
        const QString path = writePicture(QStringLiteral("pic%1.png").arg(i), size.width(),
                                          size.height(), qRgb(10 * i, 200, 30));
        openBy(w.get(), routes[i], path);
        if (QTest::currentTestFailed())
            return;
        DBrovix *doc = w->canvas()->shownDocument();
        QVERIFY2(doc, qPrintable(step));
        // Destroyed entries are null by now, so a new document that happens to reuse an old
        // address is not mistaken for an earlier one.
        QVERIFY2(!earlier.contains(doc), qPrintable(step));
        QCOMPARE(w->currentPageIndex(), 1);
        // The page, the current file document and the view each refer to a document. All three
        // must have moved on together, or drawing and saving would act on different documents.
        QCOMPARE(DFileDocument::currentFileDocument()->document(), doc);
        QCOMPARE(w->canvas()->canvasView()->currentDocumentOfView(), doc);
        QCOMPARE(doc->bounds.size().toSize(), size);
        // A pasted picture has no file name and gets a fixed title; the other two routes take the
        // file name without its suffix, pic0.png giving "pic0".
        const QString title = routes[i] == QLatin1String("paste")
                                  ? QStringLiteral("Untitled Clipping")
                                  : QStringLiteral("pic%1").arg(i);
        QCOMPARE(doc->title(), title);
        // The space after the title makes the comparison end at a whole name: "pic1" would
        // otherwise also fit a title such as "pic10".
        QVERIFY2(w->windowTitle().startsWith(QStringLiteral("Brovix - ") + title + ' '),
                 qPrintable(step + ": " + w->windowTitle()));
        QVERIFY2(!w->canvas()->canvasView()->canUndo(), qPrintable(step));
        // A picture document starts dirty: it is not stored anywhere yet.
        QVERIFY2(doc->dirty, qPrintable(step));
        QVERIFY2(w->pixelateAction->isEnabled(), qPrintable(step));
        checkMenus(w.get(), step);
        if (QTest::currentTestFailed())
            return;
        // A mark on each picture, so that the next one replaces real work.
        w->onToolsRectangle();
        // The corners lie inside the smallest picture of the series, 120x90, so the same drag
        // works at each step.
        drag(w.get(), QPointF(10, 10), QPointF(60, 50));
        QVERIFY2(w->canvas()->canvasView()->canUndo(), qPrintable(step));
        // The mark made the document dirty again. Without markSaved the next open would stop at
        // the guard's box, which nothing here answers.
        doc->markSaved();
        flushDeletes();
        for (int k = 0; k < earlier.size(); ++k)
            QVERIFY2(!earlier[k], qPrintable(step + QStringLiteral(": document %1 kept").arg(k)));
        // Unlike the documents, a file document may be used again for the next picture. An earlier
        // one may therefore live on, but just as the current one.
        for (int k = 0; k < earlierFiles.size(); ++k)
            QVERIFY2(!earlierFiles[k] || earlierFiles[k] == DFileDocument::currentFileDocument(),
                     qPrintable(step + QStringLiteral(": file document %1 kept").arg(k)));
        // The current document is added after the checks, because it is still in use and would
        // fail them. It is expected to be gone at the next step.
        earlier << doc;
        earlierFiles << DFileDocument::currentFileDocument();
    }
}

void TestWorkflows::openDuringCropMode_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("menu") << "menu";
    QTest::newRow("paste") << "paste";
    QTest::newRow("drop") << "drop";
    QTest::newRow("blank") << "blank";
}

void TestWorkflows::openDuringCropMode()
{
    QFETCH(QString, route);
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("first.png", 300, 200, qRgb(200, 0, 0)));
    // The opened picture counts as dirty, and this test is about crop mode, so the guard is kept
    // out of the way.
    w->canvas()->shownDocument()->markSaved();
    w->onToolsCropResize();
    QVERIFY(w->bottomMenuBar()->isHidden());
    QVERIFY(w->canvas()->cropBar()->isVisible());
    if (route == QLatin1String("blank"))
        w->onNewBlank();
    else
        openBy(w.get(), route, writePicture("second.png", 240, 160, qRgb(0, 0, 200)));
    // The first picture is 300 wide and the second 240. Any width other than 300 shows that a new
    // document has arrived, which also covers the blank one without naming its size.
    QVERIFY(w->canvas()->shownDocument()->bounds.width() != 300);
    // The new document is not in crop mode: the bars and entries are back.
    QVERIFY(!w->bottomMenuBar()->isHidden());
    QVERIFY(!w->canvas()->cropBar()->isVisible());
    // The entry may be off only when there is nothing to undo. A disabled entry with a filled undo
    // stack would mean that crop mode still holds it back.
    QVERIFY(w->undoAction->isEnabled() || !w->canvas()->canvasView()->canUndo());
    QVERIFY(w->zoomInAction->isEnabled());
    QVERIFY(w->zoomToMenu->menuAction()->isEnabled());
    checkMenus(w.get(), route);
}

void TestWorkflows::undoRedoEverything()
{
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("marks.png", 400, 300, qRgb(240, 240, 240)));
    DBrovix *doc = w->canvas()->shownDocument();
    BxCanvas *view = w->canvas()->canvasView();
    const QStringList start = fingerprint(doc);
    using Tool = void (MainWindow::*)();
    // Pointers to the slots let one loop use the tools in turn. Each of them must leave at least
    // one action on the undo stack after a single drag.
    const Tool tools[] = {&MainWindow::onToolsRectangle, &MainWindow::onToolsEllipse,
                          &MainWindow::onToolsLine, &MainWindow::onToolsArrow,
                          &MainWindow::onToolsRoundedRectangle, &MainWindow::onToolsMarker,
                          &MainWindow::onToolsHighlighter, &MainWindow::onToolsPixellate};
    int i = 0;
    for (Tool t : tools) {
        (w.get()->*t)();
        // The drags shift by 30 across and 20 down, so no two marks have the same place. The last
        // one, i = 7, runs from 230,160 to 330,230 and still lies inside the 400x300 picture.
        drag(w.get(), QPointF(20 + 30 * i, 20 + 20 * i), QPointF(120 + 30 * i, 90 + 20 * i));
        ++i;
    }
    const QStringList end = fingerprint(doc);
    // The real count is taken from the stack because a tool may push more than one action for a
    // drag. The loops below use it, so they reach exactly the beginning and the end.
    const int actions = view->undoStackOfView()->undoCount();
    QVERIFY2(actions >= int(std::size(tools)), qPrintable(QString::number(actions)));
    QVERIFY(doc->dirty);
    checkMenus(w.get(), "after drawing");

    // An action that is off ignores its trigger. Going through undoAction therefore also tests
    // that the entry stays enabled until the last step has been undone.
    for (int k = 0; k < actions; ++k)
        w->undoAction->trigger();
    QCOMPARE(fingerprint(doc), start);
    QVERIFY(!view->canUndo());
    checkMenus(w.get(), "after undo of everything");
    for (int k = 0; k < actions; ++k)
        w->redoAction->trigger();
    QCOMPARE(fingerprint(doc), end);
    QVERIFY(!view->canRedo());
    checkMenus(w.get(), "after redo of everything");
    // More undos than there are actions do nothing harmful.
    for (int k = 0; k < actions + 3; ++k)
        w->onUndo();
    QCOMPARE(fingerprint(doc), start);
    // The slots are called directly in these longer loops, since undoAction or redoAction would be
    // off for the extra calls. With eight actions that makes eleven calls, three of them with
    // nothing left to do.
    for (int k = 0; k < actions + 3; ++k)
        w->onRedo();
    QCOMPARE(fingerprint(doc), end);
    doc->markSaved();
}

void TestWorkflows::guardOnReplace_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    // Four commands with three answers each give twelve rows. Discard alone lets the new document
    // in.
    for (const char *command : {"open", "paste", "blank", "drop"}) {
        QTest::addRow("%s discard", command) << command << "Discard" << true;
        QTest::addRow("%s cancel", command) << command << "Cancel" << false;
        QTest::addRow("%s escape", command) << command << "" << false;
    }
}

void TestWorkflows::guardOnReplace()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("work.png", 300, 200, qRgb(0, 120, 0)));
    w->onToolsRectangle();
    drag(w.get(), QPointF(10, 10), QPointF(100, 80));
    DBrovix *doc = w->canvas()->shownDocument();
    // Without unsaved changes no box would appear, and the checks on the box below would mean
    // nothing.
    QVERIFY(doc->dirty);
    const QStringList work = fingerprint(doc);
    const QString title = w->windowTitle();
    const QString next = writePicture("next.png", 200, 150, qRgb(0, 0, 120));
    // The picture is put on the clipboard before the title and document are compared later, and
    // its change is handled by the event round that follows, so pasteAction is on when triggered.
    if (command == QLatin1String("paste"))
        QApplication::clipboard()->setImage(QImage(next));
    QCoreApplication::processEvents();

    // The command does not return while its modal box is open, so the answer has to be prepared
    // before the command is called.
    BoxAnswer box(answer);
    if (command == QLatin1String("open"))
        w->onOpen(next);
    else if (command == QLatin1String("paste"))
        w->pasteAction->trigger();
    else if (command == QLatin1String("blank"))
        w->onNewBlank();
    else
        openBy(w.get(), QStringLiteral("drop"), next);
    QVERIFY(box.seen());
    // When the document was replaced, the old pointer is compared by address and not followed, as
    // the object may already be gone.
    QCOMPARE(w->canvas()->shownDocument() != doc, replaced);
    // A refusal must leave everything as it was: the elements, the dirty mark, the title, the undo
    // stack and the running autosave.
    if (!replaced) {
        QCOMPARE(fingerprint(doc), work);
        QVERIFY(doc->dirty);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->canvas()->canvasView()->canUndo());
        QVERIFY(w->canvas()->autosave()->isActive());
        // The document is marked as saved so that the second drop is not asked about and can go
        // through.
        doc->markSaved();
        // The refused command leaves nothing in the way of the next one.
        if (command == QLatin1String("drop")) {
            openBy(w.get(), command, next);
            QVERIFY(w->canvas()->shownDocument() != doc);
        }
    } else {
        QVERIFY(!w->canvas()->canvasView()->canUndo());
    }
    checkMenus(w.get(), command);
    w->canvas()->shownDocument()->markSaved();
}

// A long random session of the commands a user reaches; every step keeps the
// invariants. The seed is fixed; the failing step is printed.
void TestWorkflows::randomSession()
{
    // The same seed gives the same series of numbers, so a failure can be run again. Adding or
    // removing a rng call shifts all the steps after it.
    const quint32 seed = 20261230;
    QRandomGenerator rng(seed);
    auto w = freshWindow();
    w->show();
    QStringList pictures;
    for (int i = 0; i < 4; ++i)
        pictures << writePicture(QStringLiteral("r%1.png").arg(i), 150 + 60 * i, 100 + 50 * i,
                                 qRgb(50 * i, 90, 200 - 40 * i));
    QStringList history;
    for (int step = 0; step < 160; ++step) {
        const int op = int(rng.bounded(14));
        QString what;
        DBrovix *doc = w->canvas()->shownDocument();
        // Operations 0 to 2 replace the document and would bring up the guard's box.
        if (doc && doc->dirty && (op <= 2))
            doc->markSaved();   // nothing asks: the guard has its own test
        switch (op) {
        case 0: what = "open"; w->onOpen(pictures[int(rng.bounded(4))]); break;
        case 1:
            what = "paste";
            QApplication::clipboard()->setImage(QImage(pictures[int(rng.bounded(4))]));
            QCoreApplication::processEvents();
            w->onPaste();
            break;
        case 2: what = "blank"; w->onNewBlank(); break;
        case 3:
        // Drawing has two of the fourteen numbers, so it comes up twice as often as another
        // command and gives undo and redo something to work on.
        case 4: {
            what = "draw";
            w->onToolsRectangle();
            // The start is at most 99,79 and the size at most 79x59, so a drag can end as far out
            // as 178,138. That is beyond the edge of the smallest picture, 150x100, which is a
            // case a user can cause too.
            const QPointF a(rng.bounded(100), rng.bounded(80));
            drag(w.get(), a, a + QPointF(20 + rng.bounded(60), 20 + rng.bounded(40)));
            break;
        }
        case 5: what = "undo"; w->onUndo(); break;
        case 6: what = "redo"; w->onRedo(); break;
        // The zoom commands go through their actions. One that is off at the end of the steps or
        // during crop ignores the trigger, so the step is allowed in every state.
        case 7: what = "zoom in"; w->zoomInAction->trigger(); break;
        case 8: what = "zoom out"; w->zoomOutAction->trigger(); break;
        case 9: what = "fit"; w->zoomToFitAction->trigger(); break;
        case 10: what = "100"; w->zoom100Action->trigger(); break;
        case 11: what = "crop"; w->onToolsCropResize(); break;
        case 12: what = "arrow"; w->onToolsArrow(); break;
        case 13:
            what = "maximise";
            if (w->isMaximizedLayout())
                w->enterNormalLayout();
            else
                w->enterMaximizedLayout();
            break;
        }
        history << what;
        // The message names the last eight operations at most. qMax keeps the start at 0 while
        // fewer than eight have been done.
        const QString where = QStringLiteral("seed %1 step %2 (%3); history: %4")
                                  .arg(seed)
                                  .arg(step)
                                  .arg(what)
                                  .arg(history.mid(qMax(0, history.size() - 8)).join(", "));
        DBrovix *now = w->canvas()->shownDocument();
        QVERIFY2(now, qPrintable(where));
        QVERIFY2(DFileDocument::currentFileDocument()->document() == now, qPrintable(where));
        QVERIFY2(w->canvas()->canvasView()->currentDocumentOfView() == now, qPrintable(where));
        const int z = w->canvas()->zoomIndex();
        QVERIFY2(z >= 0 && z < BxCanvas::zoomStepCount, qPrintable(where));
        QVERIFY2(w->windowTitle().startsWith(QStringLiteral("Brovix - ")), qPrintable(where));
        checkMenus(w.get(), where);
        if (QTest::currentTestFailed())
            return;
        // The list is read after each step and not just in cleanup, so the message names the step
        // that raised the warning.
        QVERIFY2(badWarnings().isEmpty(),
                 qPrintable(where + "\n" + badWarnings().join(QLatin1String("\n"))));
    }
    if (DBrovix *doc = w->canvas()->shownDocument())
        doc->markSaved();
}

void TestWorkflows::everyEntryInEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("no document") << "none";
    QTest::newRow("blank") << "blank";
    QTest::newRow("picture with marks") << "marks";
    QTest::newRow("during crop") << "crop";
}

void TestWorkflows::everyEntryInEveryState()
{
    QFETCH(QString, state);
    auto w = freshWindow();
    w->show();
    if (state == QLatin1String("none")) {
        // Page 0 is the page without the canvas, which stands here for a window with no document
        // to work on.
        w->switchToPage(0);
    } else if (state != QLatin1String("blank")) {
        w->onOpen(writePicture("entries.png", 320, 240, qRgb(100, 100, 0)));
        w->onToolsEllipse();
        drag(w.get(), QPointF(30, 30), QPointF(120, 100));
        if (state == QLatin1String("crop"))
            w->onToolsCropResize();
    }
    // With a picture on the clipboard the paste entry is on, so its command really runs in the
    // loop below.
    QApplication::clipboard()->setImage(colourPicture(50, 40, qRgb(1, 2, 3)));
    QCoreApplication::processEvents();

    // Entries that open a modal file, print or settings dialog, quit, or
    // hide the window for a capture are left out: they wait for a person.
    const QSet<QString> skipped = {"Open...", "Screen Snap", "Fullscreen", "&Save as image...",
                                   "&Print...", "&Quit", "Preferences", "Save to Jandrove",
                                   "&Check for updates"};
    // The texts in the skip list must match the entries letter for letter, ampersands and dots
    // included. An entry that is renamed there is no longer skipped.
    QList<QAction *> all;
    for (QMenu *menu : {w->appMenu, w->newMenu, w->editMenu, w->viewMenu, w->zoomToMenu,
                        w->toolsMenu, w->helpMenu}) {
        // An entry that opens a submenu is not a command itself. The contents of such menus are
        // reached by listing newMenu and zoomToMenu on their own.
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && !a->menu() && !skipped.contains(a->text()))
                all << a;
    }
    // Guards against a loop that tests nothing: with empty menus the checks below would pass
    // without a single command having run.
    QVERIFY(all.size() > 25);
    // The entries run one after another in the same window. The first one meets the named state
    // exactly, and the later ones meet whatever their predecessors left.
    for (QAction *a : all) {
        // The document is fetched anew each time, because the entry before may have replaced it,
        // and is marked as saved so that no guard box blocks the loop.
        DBrovix *doc = w->canvas()->shownDocument();
        if (doc)
            doc->markSaved();
        // The enable states are refreshed first. An entry that is off then does nothing when
        // triggered, just as it would for a user.
        for (QMenu *menu : {w->appMenu, w->editMenu, w->viewMenu, w->toolsMenu, w->helpMenu})
            emit menu->aboutToShow();
        a->trigger();
        QCoreApplication::processEvents();
        const QString where = state + ": " + a->text();
        QVERIFY2(badWarnings().isEmpty(),
                 qPrintable(where + "\n" + badWarnings().join(QLatin1String("\n"))));
        if (w->currentPageIndex() == 1) {
            DBrovix *now = w->canvas()->shownDocument();
            QVERIFY2(now && DFileDocument::currentFileDocument()->document() == now,
                     qPrintable(where));
        }
        checkMenus(w.get(), where);
        if (QTest::currentTestFailed())
            return;
    }
    if (DBrovix *doc = w->canvas()->shownDocument())
        doc->markSaved();
}

void TestWorkflows::maximiseRestoreKeepsGeometry()
{
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("max.png", 500, 300, qRgb(9, 9, 9)));
    const QRect normal = w->geometry();
    // Three rounds show a drift that a single one could miss: a margin added or lost at each
    // change would add up.
    for (int round = 0; round < 3; ++round) {
        w->enterMaximizedLayout();
        QVERIFY(w->isMaximizedLayout());
        w->enterNormalLayout();
        QVERIFY(!w->isMaximizedLayout());
        QCOMPARE(w->geometry(), normal);
    }
    // A document opened while maximised comes back to the normal layout,
    // unless the view fits documents to the window (then nothing moves).
    w->zoom100Action->trigger();
    w->enterMaximizedLayout();
    w->canvas()->shownDocument()->markSaved();
    w->onOpen(writePicture("max2.png", 400, 260, qRgb(9, 9, 90)));
    QVERIFY(!w->isMaximizedLayout());
    // The margins around the content belong to the normal layout, so they must have come back
    // together with the window's size.
    QCOMPARE(w->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
    w->canvas()->shownDocument()->markSaved();
    // This time no zoom command is given between the last open and maximising. The next picture
    // must leave the window maximised, with the very same geometry.
    w->enterMaximizedLayout();
    const QRect maximised = w->geometry();
    w->onOpen(writePicture("max3.png", 300, 260, qRgb(9, 90, 90)));
    QVERIFY(w->isMaximizedLayout());
    QCOMPARE(w->geometry(), maximised);
    w->canvas()->shownDocument()->markSaved();
}

void TestWorkflows::zoomToTheEnds()
{
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("zoom.png", 300, 200, qRgb(0, 0, 0)));
    auto *percent = w->canvas()->zoomOverlay()->findChild<QLabel *>(QStringLiteral("zoomLabel"));
    QVERIFY(percent);
    // Twenty triggers are more than the way from any index to the last one, so the extra ones also
    // test that the zoom stays at its end.
    for (int i = 0; i < 20; ++i) {
        w->zoomInAction->trigger();
        checkMenus(w.get(), QStringLiteral("zoom in %1").arg(i));
        // The overlay tells the step just reached.
        QVERIFY(w->canvas()->zoomOverlay()->isVisible());
        // The text follows from the index: 3 gives 100 %, 5 gives 150 % and 15 gives 400 %.
        QCOMPARE(percent->text(),
                 QStringLiteral("%1%").arg(w->canvas()->zoomIndex() * 25 + 25));
    }
    QCOMPARE(w->canvas()->zoomIndex(), BxCanvas::zoomStepCount - 1);
    for (int i = 0; i < 20; ++i) {
        w->zoomOutAction->trigger();
        checkMenus(w.get(), QStringLiteral("zoom out %1").arg(i));
        QCOMPARE(percent->text(),
                 QStringLiteral("%1%").arg(w->canvas()->zoomIndex() * 25 + 25));
    }
    QCOMPARE(w->canvas()->zoomIndex(), 0);
    w->zoomToFitAction->trigger();
    checkMenus(w.get(), "fit");
    w->zoom150Action->trigger();
    emit w->viewMenu->aboutToShow();
    QVERIFY(w->zoom150Action->isChecked());
    QVERIFY(!w->zoomToFitAction->isChecked());
    // The next document starts at 100 %.
    w->canvas()->shownDocument()->markSaved();
    // Zooming out first makes the zoom differ from what the last command set, so the next document
    // does not simply inherit a fitting state.
    w->zoomOutAction->trigger();
    w->onOpen(writePicture("zoom2.png", 200, 100, qRgb(0, 0, 9)));
    checkMenus(w.get(), "next document");
    w->canvas()->shownDocument()->markSaved();
}

void TestWorkflows::editCommandsUndoRedo()
{
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("edit.png", 400, 300, qRgb(200, 200, 200)));
    DBrovix *doc = w->canvas()->shownDocument();
    BxCanvas *view = w->canvas()->canvasView();
    const QStringList start = fingerprint(doc);
    w->onToolsRectangle();
    drag(w.get(), QPointF(20, 20), QPointF(100, 80));
    w->onToolsEllipse();
    drag(w.get(), QPointF(150, 120), QPointF(250, 200));
    const QStringList drawn = fingerprint(doc);

    struct Step
    {
        const char *name;
        void (MainWindow::*command)();
        // The change is counted over the whole document. Starting with two marks, the steps give
        // 2, 4 after paste, 0 after cut, 4 after paste, 0 after delete and 4 after the last paste;
        // the picture's own element is not selected and stays throughout.
        int elementChange;   // elements gained (+) or lost (-)
    };
    const Step steps[] = {
        {"select all", &MainWindow::onSelectAll, 0}, {"copy", &MainWindow::onCopy, 0},
        {"paste", &MainWindow::onPaste, 2},          {"select all", &MainWindow::onSelectAll, 0},
        {"cut", &MainWindow::onCut, -4},             {"paste", &MainWindow::onPaste, 4},
        {"select all", &MainWindow::onSelectAll, 0}, {"delete", &MainWindow::onDelete, -4},
        {"paste", &MainWindow::onPaste, 4},
    };
    for (const Step &step : steps) {
        const int before = doc->elements.size();
        // The menu's signal is sent before each command, as it would be if the user had opened the
        // menu to reach it.
        emit w->editMenu->aboutToShow();
        (w.get()->*step.command)();
        QCoreApplication::processEvents();
        QVERIFY2(doc->elements.size() == before + step.elementChange,
                 qPrintable(QStringLiteral("%1: %2 -> %3")
                                .arg(step.name)
                                .arg(before)
                                .arg(doc->elements.size())));
        QCOMPARE(w->canvas()->shownDocument(), doc);
        checkMenus(w.get(), step.name);
        if (QTest::currentTestFailed())
            return;
    }
    // The deleteAction follows the selection.
    w->onSelectAll();
    QVERIFY(w->deleteAction->isEnabled());

    // The state after the last step is kept, so that redoing everything can be compared with it.
    const QStringList end = fingerprint(doc);
    const int actions = view->undoStackOfView()->undoCount();
    for (int k = 0; k < actions; ++k)
        w->onUndo();
    QCOMPARE(fingerprint(doc), start);
    for (int k = 0; k < actions; ++k)
        w->onRedo();
    QCOMPARE(fingerprint(doc), end);
    // Each of the two drags is one action and they lie at the bottom of the stack. Undoing all but
    // two actions must therefore leave exactly the two drawn marks.
    for (int k = 0; k < actions - 2; ++k)
        w->onUndo();
    QCOMPARE(fingerprint(doc), drawn);
    doc->markSaved();
}

void TestWorkflows::shortcutsReachCommands_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("effect");
    QTest::newRow("undo") << "Ctrl+Z" << "undo";
    QTest::newRow("redo") << "Ctrl+Y" << "redo";
    QTest::newRow("select all, delete") << "Ctrl+A,Del" << "delete";
    QTest::newRow("zoom in") << "Ctrl+=" << "zoom in";
    QTest::newRow("zoom out") << "Ctrl+-" << "zoom out";
    // Zooming out first gives the second shortcut something to do: the index goes from 3 to 2 and
    // must return to 3.
    QTest::newRow("100") << "Ctrl+-,Ctrl+1" << "100";
    QTest::newRow("blank") << "Ctrl+Shift+B" << "blank";
    QTest::newRow("rectangle tool") << "Ctrl+Alt+R" << "rectangle";
    QTest::newRow("crop tool") << "Ctrl+Alt+K" << "crop";
}

// The shortcuts of the menu entries, typed on the window as a user does.
void TestWorkflows::shortcutsReachCommands()
{
    QFETCH(QString, keys);
    QFETCH(QString, effect);
    auto w = freshWindow();
    w->show();
    // Shortcuts are matched for the active window, so typing before the window is active would
    // reach nothing.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->onOpen(writePicture("keys.png", 300, 200, qRgb(30, 30, 30)));
    w->onToolsRectangle();
    drag(w.get(), QPointF(20, 20), QPointF(100, 80));
    // Another tool is chosen after drawing, so that the rectangle row has to bring about a real
    // change of tool.
    w->onToolsArrow();
    DBrovix *doc = w->canvas()->shownDocument();
    BxCanvas *view = w->canvas()->canvasView();
    // Redo needs an undone action, and the blank command would otherwise ask about the drawn
    // rectangle.
    if (effect == QLatin1String("redo"))
        w->onUndo();
    if (effect == QLatin1String("blank"))
        doc->markSaved();
    // Counts are taken after the preparations. In the redo row the rectangle is already undone
    // here, so the command has to add one element.
    const int elements = doc->elements.size();
    const int zoom = w->canvas()->zoomIndex();
    // A comma separates key presses that are typed one after another, each as a shortcut of its
    // own, as in selecting all and then deleting.
    for (const QString &key : keys.split(QLatin1Char(','))) {
        const QKeySequence seq(key);
        QTest::keySequence(w->canvas()->canvasView()->viewport(), seq);
        QCoreApplication::processEvents();
    }
    if (effect == QLatin1String("undo")) {
        QCOMPARE(doc->elements.size(), elements - 1);
    } else if (effect == QLatin1String("redo")) {
        QCOMPARE(doc->elements.size(), elements + 1);
    } else if (effect == QLatin1String("delete")) {
        QCOMPARE(doc->elements.size(), elements - 1);
    } else if (effect == QLatin1String("zoom in")) {
        QCOMPARE(w->canvas()->zoomIndex(), zoom + 1);
    } else if (effect == QLatin1String("zoom out")) {
        QCOMPARE(w->canvas()->zoomIndex(), zoom - 1);
    } else if (effect == QLatin1String("100")) {
        // Index 3 is the 100 % step, as 3 times 25 plus 25 is 100.
        QCOMPARE(w->canvas()->zoomIndex(), 3);
    } else if (effect == QLatin1String("blank")) {
        QVERIFY(w->canvas()->shownDocument() != doc);
        QVERIFY(DFileDocument::currentFileDocument()->isNew());
    } else if (effect == QLatin1String("rectangle")) {
        // QCOMPARE compares two C strings by their text, not by their addresses. The class name
        // tells which tool object the view now uses.
        QCOMPARE(view->tool()->metaObject()->className(), "TRect");
    } else if (effect == QLatin1String("crop")) {
        QVERIFY(w->canvas()->cropBar()->isVisible());
        QVERIFY(w->bottomMenuBar()->isHidden());
    }
    checkMenus(w.get(), keys);
    if (DBrovix *now = w->canvas()->shownDocument())
        now->markSaved();
}

void TestWorkflows::cropUndoRedo()
{
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("crop.png", 400, 300, qRgb(50, 50, 50)));
    w->onToolsRectangle();
    drag(w.get(), QPointF(20, 20), QPointF(200, 150));
    DBrovix *doc = w->canvas()->shownDocument();
    BxCanvas *view = w->canvas()->canvasView();
    const QStringList start = fingerprint(doc);
    const int before = view->undoStackOfView()->undoCount();
    w->onToolsCropResize();
    QVERIFY(view->cropOverlay());
    // The crop is applied with the overlay as it first appears. It must be recorded as exactly one
    // action, so that a single undo takes it back.
    view->doCrop();
    QCOMPARE(view->undoStackOfView()->undoCount(), before + 1);
    const QStringList cropped = fingerprint(doc);
    // Undo and redo are the bar's and the tool panel's while cropping: the
    // menu entries are off.
    checkMenus(w.get(), "cropping");
    // Choosing another tool ends crop mode. The menu entries are then on again, which the triggers
    // below depend on.
    w->onToolsArrow();
    checkMenus(w.get(), "after cropping");
    w->undoAction->trigger();
    QCOMPARE(fingerprint(doc), start);
    w->redoAction->trigger();
    QCOMPARE(fingerprint(doc), cropped);
    // The loop runs once more than before, for the crop itself. With one rectangle drawn that
    // makes two undos.
    for (int i = 0; i <= before; ++i)
        w->undoAction->trigger();
    // start was taken with the rectangle in place, which is gone now. Just the bounds and the
    // first element, the picture's own, can still be equal.
    QCOMPARE(fingerprint(doc).mid(0, 2), start.mid(0, 2));
    QVERIFY(!view->canUndo());
    doc->markSaved();
}

void TestWorkflows::hideAndShowKeepsWork_data()
{
    QTest::addColumn<bool>("cropping");
    QTest::addColumn<bool>("fitToWindow");
    QTest::addColumn<bool>("blank");
    // Two kinds of document with four combinations of cropping and fitting give eight rows.
    for (bool blank : {false, true}) {
        const char *kind = blank ? "blank, " : "picture, ";
        QTest::addRow("%sdrawing", kind) << false << false << blank;
        QTest::addRow("%sdrawing, fit", kind) << false << true << blank;
        QTest::addRow("%scropping", kind) << true << false << blank;
        QTest::addRow("%scropping, fit", kind) << true << true << blank;
    }
}

// The title bar's close hides the window (the program stays in the
// background); showing it again brings back the same work.
void TestWorkflows::hideAndShowKeepsWork()
{
    QFETCH(bool, cropping);
    QFETCH(bool, fitToWindow);
    QFETCH(bool, blank);
    auto w = freshWindow();
    w->show();
    if (!blank)
        w->onOpen(writePicture("hide.png", 360, 240, qRgb(90, 0, 90)));
    w->onToolsRectangle();
    drag(w.get(), QPointF(10, 10), QPointF(120, 90));
    drag(w.get(), QPointF(150, 100), QPointF(220, 160));
    // After two drags and one undo there is something both to undo and to redo, so the checks
    // below can see whether hiding loses either side of the history.
    w->onUndo();
    AppSettings::instance()->setFitToWindow(fitToWindow);
    if (cropping)
        w->onToolsCropResize();
    DBrovix *doc = w->canvas()->shownDocument();
    BxCanvas *view = w->canvas()->canvasView();
    const QStringList work = fingerprint(doc);
    const QString title = w->windowTitle();
    // onClose hides the window and keeps the document, unlike close, which closeWindow shows to
    // end with no document.
    w->onClose();
    QVERIFY(!w->isVisible());
    w->show();
    QCoreApplication::processEvents();
    QCOMPARE(w->canvas()->shownDocument(), doc);
    QCOMPARE(view->currentDocumentOfView(), doc);
    QCOMPARE(fingerprint(doc), work);
    QCOMPARE(w->windowTitle(), title);
    QVERIFY(view->canUndo());
    QVERIFY(view->canRedo());
    checkMenus(w.get(), "shown again");
    // The crop overlay and its bar go together.
    QCOMPARE(bool(view->cropOverlay()), w->canvas()->cropBar()->isVisible());
    // Exactly one of the two bars is shown, whether the window was cropping or not.
    QCOMPARE(w->bottomMenuBar()->isHidden(), w->canvas()->cropBar()->isVisible());
    // Both ways end at the same count. While cropping, the crop takes the place of the redoable
    // mark, so onRedo finds nothing and the two undos take back the crop and the first mark.
    // Without an overlay nothing is cropped, onRedo restores the second mark and the undos remove
    // both.
    view->doCrop();
    w->onRedo();
    w->onUndo();
    w->onUndo();
    // With the marks undone a picture document still holds one element of its own, while a blank
    // one holds none.
    QCOMPARE(doc->elements.size(), blank ? 0 : 1);
    doc->markSaved();
}

void TestWorkflows::renameThenReplace()
{
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("named.png", 300, 200, qRgb(1, 1, 1)));
    DBrovix *doc = w->canvas()->shownDocument();
    doc->markSaved();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *editor = w->canvas()->canvasTopBar()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("named"));
    // The whole text is selected so that typing replaces the old name and does not add to it.
    editor->setFocus();
    editor->selectAll();
    // The blanks around the name are typed on purpose: the title must come out trimmed, as "Trip
    // notes".
    QTest::keyClicks(editor, QStringLiteral("  Trip notes "));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(doc->title(), QStringLiteral("Trip notes"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix - Trip notes"));
    QVERIFY(doc->dirty);
    // Renaming is a change the guard protects.
    BoxAnswer keep(QStringLiteral("Cancel"));
    w->onOpen(writePicture("other.png", 200, 200, qRgb(2, 2, 2)));
    QVERIFY(keep.seen());
    QCOMPARE(w->canvas()->shownDocument(), doc);
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix - Trip notes"));
    BoxAnswer drop(QStringLiteral("Discard"));
    // The file was already written for the refused attempt, so its path is enough here.
    w->onOpen(dir.filePath("other.png"));
    QVERIFY(drop.seen());
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Brovix - other ")));
    QCOMPARE(w->canvas()->shownDocument()->title(), QStringLiteral("other"));
    // The same line edit must follow the new document. Otherwise it would still show the name
    // typed for the old one.
    QCOMPARE(editor->text(), QStringLiteral("other"));
    w->canvas()->shownDocument()->markSaved();
}

void TestWorkflows::launchedSaveBackAndReopen_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << "handed.png";
    QTest::newRow("jpeg") << "handed.jpg";
}

// Started by the desktop note application in rich mode: the edits are
// written back over the given file, and a second start shows them again.
void TestWorkflows::launchedSaveBackAndReopen()
{
    QFETCH(QString, file);
    const QString path = dir.filePath(file);
    QVERIFY(colourPicture(320, 240, qRgb(10, 120, 200)).save(path));
    // The session values are set by this function, which freshWindow is given on both starts, so
    // the second window begins under the same conditions as the first.
    const auto launched = [&] {
        ASession::setLaunchedByApp();
        ASession::setRichMode(1);
        ASession::setFileToOpen(path);
        AppSettings::instance()->setLaunchFromJDBefore(true);
    };
    QStringList saved;
    {
        // The inner block ends the first window's life before the second one starts, so the second
        // can know the marks from the file alone.
        auto w = freshWindow(launched);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
        DBrovix *doc = w->canvas()->shownDocument();
        QVERIFY(doc);
        QCOMPARE(doc->bounds.size().toSize(), QSize(320, 240));
        w->onToolsRectangle();
        drag(w.get(), QPointF(20, 20), QPointF(140, 100));
        w->onToolsEllipse();
        drag(w.get(), QPointF(160, 120), QPointF(300, 220));
        // An undo and a redo come before saving, so the saved state is one the history has been
        // moved through.
        w->onUndo();
        w->onRedo();
        QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
        saved = fingerprint(doc);
        // Saving in this mode ends the program. The command therefore has to run inside an
        // application loop, where quitting can be noticed, and it has two seconds to do so.
        QVERIFY(quitsWithin([&] { w->saveAction->trigger(); }, 2000));
        QVERIFY(!doc->dirty);
    }
    flushDeletes();
    auto again = freshWindow(launched);
    again->show();
    DBrovix *doc = again->canvas()->shownDocument();
    QVERIFY(doc);
    // The fingerprint holds the kind and place of each element, so the marks must come back as
    // elements and not merely as painted pixels. Pixels are not compared, so the losses of the
    // jpeg format do not matter.
    QCOMPARE(fingerprint(doc), saved);
    QVERIFY(!again->canvas()->canvasView()->canUndo());
    doc->markSaved();
}

// On first use the intro lies over the first documents: the next opened
// picture moves it to its second slide, the one after ends it.
void TestWorkflows::introRunsThroughOpenedPictures()
{
    auto w = freshWindow([] { AppSettings::instance()->setDoIntro(true); });
    w->show();
    QVERIFY(w->isIntroPending());
    emit w->appMenu->aboutToShow();
    QVERIFY(!w->saveAction->isEnabled());
    QVERIFY(!w->undoAction->isEnabled());

    w->onOpen(writePicture("intro1.png", 300, 200, qRgb(5, 5, 5)));
    QVERIFY(w->isIntroPending());
    QVERIFY(w->canvas()->introSlide() && w->canvas()->introSlide()->isVisible());
    w->onToolsRectangle();
    // There is now something to undo, yet undoAction and saveAction must stay off while the intro
    // is pending. checkMenus expects the usual rules, so it is not called before the intro is
    // over.
    drag(w.get(), QPointF(10, 10), QPointF(80, 80));
    emit w->editMenu->aboutToShow();
    QVERIFY(!w->undoAction->isEnabled());
    QVERIFY(!w->saveAction->isEnabled());
    w->canvas()->shownDocument()->markSaved();

    w->onOpen(writePicture("intro2.png", 260, 180, qRgb(6, 6, 6)));
    // Objects waiting for their deletion are removed first, so that the check for the slide sees
    // the final state.
    flushDeletes();
    QVERIFY(!w->isIntroPending());
    QVERIFY(!w->canvas()->introSlide());
    // The setting is off after the intro has ended, so it does not come up again at the next
    // start.
    QVERIFY(!AppSettings::instance()->doIntro());
    emit w->appMenu->aboutToShow();
    QVERIFY(w->saveAction->isEnabled());
    QVERIFY(w->bottomMenuBar()->saveButton()->isEnabled());
    checkMenus(w.get(), "intro done");
    w->canvas()->shownDocument()->markSaved();
}

void TestWorkflows::fullCaptureReplacesDocument()
{
    auto w = freshWindow();
    w->show();
    // The window is registered globally, outside this test. It must be taken back at the end,
    // because the window is destroyed when the test returns.
    setProgramWindow(w.get());
    WScreenshot::setCaptureDelay(50);
    w->onOpen(writePicture("before.png", 300, 200, qRgb(250, 0, 0)));
    // The pointer turns null once the old document is destroyed, which is checked below after the
    // capture.
    QPointer<DBrovix> before = w->canvas()->shownDocument();
    before->markSaved();
    // The capture starts from the maximised layout so that the return to the normal one can be
    // seen afterwards.
    w->enterMaximizedLayout();
    // Two quick presses make one capture.
    w->onNewScreencapFull();
    w->onNewScreencapFull();
    // The capture runs later, from the event loop, so the macro keeps processing events until the
    // document changes or three seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(w->canvas()->shownDocument() != before.data(), 3000);
    QTRY_VERIFY(!WScreenshot::captureInProgress());
    // The extra time gives a second capture, had the second press started one, the chance to show
    // itself before the checks.
    QTest::qWait(200);
    flushDeletes();
    QVERIFY(!before);
    DBrovix *shot = w->canvas()->shownDocument();
    QCOMPARE(shot->title(), QStringLiteral("Fullscreen"));
    QCOMPARE(shot->bounds.size().toSize(), WScreenshot::virtualDesktopRect().size());
    QVERIFY(w->isVisible());
    QVERIFY(!w->isMaximizedLayout());
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Brovix - Fullscreen ")));
    checkMenus(w.get(), "after capture");
    shot->markSaved();
    setProgramWindow(nullptr);
}

void TestWorkflows::commandsWhileTyping_data()
{
    QTest::addColumn<QString>("command");
    // Fourteen commands, each with a fresh window and a text that is still being typed.
    for (const char *c : {"open", "paste", "blank", "undo", "redo", "zoom in", "fit", "crop",
                          "select all", "delete", "copy", "cut", "hide and show", "close"})
        QTest::newRow(c) << c;
}

// A text being typed on the canvas when the user reaches for a command.
void TestWorkflows::commandsWhileTyping()
{
    QFETCH(QString, command);
    auto w = freshWindow();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->onOpen(writePicture("typing.png", 400, 300, qRgb(220, 220, 220)));
    DBrovix *doc = w->canvas()->shownDocument();
    w->onToolsRectangle();
    drag(w.get(), QPointF(200, 150), QPointF(300, 250));
    // The rectangle is undone before typing starts, so there is a redoable action that the text
    // and the command have to cope with.
    w->onUndo();
    w->onToolsText();
    BxCanvas *view = w->canvas()->canvasView();
    const QPoint at = view->mapFromScene(QPointF(60, 60));
    // With the text tool a click starts the typing. The position is mapped from the scene so that
    // it lands on the picture at any zoom.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QTest::keyClicks(view->viewport(), QStringLiteral("Hello"));
    QCoreApplication::processEvents();
    // The text is being edited: its item has the keyboard focus.
    QVERIFY(view->graphicsScene()->focusItem());
    const QString next = writePicture("typing2.png", 200, 100, qRgb(20, 20, 20));

    // The answer stands ready for the commands that ask about the unsaved text. Others raise no
    // box, so whether it was seen is not checked.
    BoxAnswer discard(QStringLiteral("Discard"));
    if (command == QLatin1String("open")) {
        w->onOpen(next);
    } else if (command == QLatin1String("paste")) {
        QApplication::clipboard()->setImage(QImage(next));
        QCoreApplication::processEvents();
        w->onPaste();
    } else if (command == QLatin1String("blank")) {
        w->onNewBlank();
    } else if (command == QLatin1String("undo")) {
        w->onUndo();
        w->onUndo();
    } else if (command == QLatin1String("redo")) {
        w->onRedo();
    } else if (command == QLatin1String("zoom in")) {
        w->zoomInAction->trigger();
    } else if (command == QLatin1String("fit")) {
        w->zoomToFitAction->trigger();
    } else if (command == QLatin1String("crop")) {
        w->onToolsCropResize();
        view->doCrop();
    } else if (command == QLatin1String("select all")) {
        w->onSelectAll();
    } else if (command == QLatin1String("delete")) {
        w->onSelectAll();
        w->onDelete();
    } else if (command == QLatin1String("copy")) {
        w->onSelectAll();
        w->onCopy();
        w->onPaste();
    } else if (command == QLatin1String("cut")) {
        w->onSelectAll();
        w->onCut();
        w->onPaste();
    } else if (command == QLatin1String("hide and show")) {
        w->onClose();
        w->show();
    } else {
        w->close();
    }
    QCoreApplication::processEvents();
    flushDeletes();
    // After closing there may be no document left, and then nothing remains to be checked beyond
    // the absence of warnings.
    if (w->currentPageIndex() == 1 && w->canvas()->shownDocument()) {
        DBrovix *now = w->canvas()->shownDocument();
        QCOMPARE(view->currentDocumentOfView(), now);
        // Whatever was typed and drawn can be undone back to the picture.
        const int actions = view->undoStackOfView()->undoCount();
        for (int k = 0; k < actions; ++k)
            w->onUndo();
        // doc is used only after the comparison has shown that it is still the document on the
        // page. One element is then left, the picture's own.
        if (now == doc)
            QCOMPARE(doc->elements.size(), 1);
        for (int k = 0; k < actions; ++k)
            w->onRedo();
        // The menu rules are checked for a window the user can see, so a closed one is left out.
        if (w->isVisible())
            checkMenus(w.get(), command);
        now->markSaved();
    }
}

void TestWorkflows::openUnreadableKeepsDocument_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("file");
    // Two routes with four files each give eight rows. Of the four, gone.png is the one that is
    // not created.
    for (const char *route : {"menu", "drop"}) {
        QTest::addRow("%s damaged", route) << route << "broken.png";
        QTest::addRow("%s missing", route) << route << "gone.png";
        QTest::addRow("%s text", route) << route << "words.txt";
        QTest::addRow("%s folder", route) << route << "dir.jpg";
    }
}

void TestWorkflows::openUnreadableKeepsDocument()
{
    QFETCH(QString, route);
    QFETCH(QString, file);
    {
        // The block closes both files at its end, so their contents are written out before the
        // window reads them.
        QFile broken(dir.filePath("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file begins like a PNG and then breaks off, so the name and the first bytes look
        // right while the picture cannot be decoded.
        broken.write("\x89PNG\r\n\x1a\n and then nothing");
        QFile words(dir.filePath("words.txt"));
        QVERIFY(words.open(QIODevice::WriteOnly));
        words.write("words");
    }
    // A folder with a picture's suffix tests that the name alone is not taken for a file.
    QDir(dir.path()).mkpath("dir.jpg");
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("kept.png", 250, 150, qRgb(3, 30, 3)));
    DBrovix *doc = w->canvas()->shownDocument();
    doc->markSaved();
    const QStringList before = fingerprint(doc);
    const QString title = w->windowTitle();
    const QString path = dir.filePath(file);
    if (route == QLatin1String("menu")) {
        w->onOpen(path);
    } else {
        // A drop of a name that is no picture is refused at the door.
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(w->canvas(), &enter);
        // As in a real drag, the drop follows only if the enter was accepted. A refusal at the
        // door and a failed open are both allowed here, as long as the document stays.
        if (enter.isAccepted()) {
            QDropEvent drop(QPoint(50, 50), Qt::CopyAction, mime, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(w->canvas(), &drop);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        delete mime;
        // The overlay shown during a drag must be gone in both cases, or it would cover the
        // canvas.
        QVERIFY(!w->canvas()->dropOverlay());
    }
    QCOMPARE(w->canvas()->shownDocument(), doc);
    QCOMPARE(fingerprint(doc), before);
    QCOMPARE(w->windowTitle(), title);
    checkMenus(w.get(), route + " " + file);
    // The next good picture still opens.
    openBy(w.get(), route, writePicture("good2.png", 120, 80, qRgb(3, 3, 30)));
    QVERIFY(w->canvas()->shownDocument() != doc);
    w->canvas()->shownDocument()->markSaved();
}

void TestWorkflows::closeWindow_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("clean") << false << "" << true;
    QTest::newRow("changes, discard") << true << "Discard" << true;
    QTest::newRow("changes, cancel") << true << "Cancel" << false;
    QTest::newRow("changes, escape") << true << "" << false;
}

void TestWorkflows::closeWindow()
{
    QFETCH(bool, dirty);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    auto w = freshWindow();
    w->show();
    w->onOpen(writePicture("close.png", 300, 200, qRgb(0, 60, 0)));
    DBrovix *doc = w->canvas()->shownDocument();
    // An opened picture is dirty from the start, so even the clean row needs this call.
    doc->markSaved();
    if (dirty) {
        w->onToolsRectangle();
        drag(w.get(), QPointF(10, 10), QPointF(90, 90));
    }
    const QStringList work = fingerprint(doc);
    const QString title = w->windowTitle();
    // Without changes no answer is prepared. If a box came up all the same, the watchdog would
    // close it and report it.
    QScopedPointer<BoxAnswer> box(dirty ? new BoxAnswer(answer) : nullptr);
    // QWidget::close returns false when the window refuses to close, so the result can be compared
    // directly with the expectation.
    const bool closed = w->close();
    QCoreApplication::processEvents();
    if (box)
        QVERIFY(box->seen());
    QCOMPARE(closed, closes);
    QCOMPARE(w->isVisible(), !closes);
    if (closes) {
        // Closing lets go of the document: the title falls back to the bare program name and the
        // autosave stops. A refused close must keep all three.
        QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
        QVERIFY(!w->canvas()->shownDocument());
        QVERIFY(!w->canvas()->autosave()->isActive());
    } else {
        QCOMPARE(w->canvas()->shownDocument(), doc);
        QCOMPARE(fingerprint(doc), work);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->canvas()->autosave()->isActive());
        doc->markSaved();
    }
}

void TestWorkflows::firstDocumentFromCommandLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("launched");
    // Six files in two modes give twelve rows.
    for (bool launched : {false, true}) {
        const char *mode = launched ? "launched, " : "";
        QTest::addRow("%sgood picture", mode) << "good.png" << true << launched;
        QTest::addRow("%smissing", mode) << "missing.png" << false << launched;
        QTest::addRow("%sdamaged", mode) << "damaged.png" << false << launched;
        QTest::addRow("%stext named png", mode) << "text.png" << false << launched;
        QTest::addRow("%sempty file", mode) << "empty.jpg" << false << launched;
        QTest::addRow("%sfolder", mode) << "folder.png" << false << launched;
    }
}

void TestWorkflows::firstDocumentFromCommandLine()
{
    QFETCH(QString, file);
    QFETCH(bool, picture);
    QFETCH(bool, launched);
    writePicture("good.png", 210, 130, qRgb(0, 200, 0));
    {
        QFile good(dir.filePath("good.png"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QFile damaged(dir.filePath("damaged.png"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The first 40 bytes of the good picture make a file that starts correctly and is cut
        // short. The good file is therefore written first, in every row.
        damaged.write(good.read(40));
    }
    {
        QFile text(dir.filePath("text.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture at all\n");
        QFile empty(dir.filePath("empty.jpg"));
        // Opening for writing and closing again leaves an existing file of zero length.
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkpath("folder.png");
    const QString path = dir.filePath(file);
    // A file handed over that is there but gives nothing whole is named to
    // the user, who learns that saving back will not touch it.
    const bool told = launched && !picture && file != QLatin1String("missing.png");
    // The message comes up while the window is being made, so the answer has to be in place before
    // freshWindow is called. For an absent file no message is expected.
    QScopedPointer<BoxAnswer> box(told ? new BoxAnswer(QStringLiteral("OK")) : nullptr);
    auto w = freshWindow([&] {
        ASession::setFileToOpen(path);
        if (launched) {
            ASession::setLaunchedByApp();
            AppSettings::instance()->setLaunchFromJDBefore(true);
        }
    });
    w->show();
    DBrovix *doc = w->canvas()->shownDocument();
    QVERIFY(doc);
    QCOMPARE(w->currentPageIndex(), 1);
    if (picture) {
        QCOMPARE(doc->bounds.size().toSize(), QSize(210, 130));
        // The file name becomes the title when the program was started with a plain path; for a
        // launched start the title is not checked.
        if (!launched)
            QCOMPARE(doc->title(), QStringLiteral("good"));
        QVERIFY(doc->hasBackground());
    } else if (launched) {
        // The file handed over gives nothing to show; the page still has a
        // document of a size one can work on.
        QVERIFY2(doc->bounds.width() >= 1 && doc->bounds.height() >= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(doc->bounds.width()).arg(doc->bounds.height())));
        QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
        if (told) {
            QVERIFY(box->seen());
            QVERIFY2(box->text().contains(QStringLiteral("Saving back will leave the file as it is.")),
                     qPrintable(box->text()));
        }
    } else {
        // Nothing readable: the user gets a blank document to work on.
        QVERIFY(DFileDocument::currentFileDocument()->isNew());
        // The blank document needs a useful size, not just a valid one. The launched case above
        // asks for no more than one pixel each way.
        QVERIFY(doc->bounds.width() > 100 && doc->bounds.height() > 100);
        QCOMPARE(w->windowTitle(), QStringLiteral("Brovix - New Brovix"));
    }
    checkMenus(w.get(), file);
}

void TestWorkflows::programStartsWithBadPath_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << "nowhere/missing.png";
    QTest::newRow("damaged") << "damaged.png";
    QTest::newRow("not an image name") << "notes.txt";
}

// The real program, started with a path that gives no picture, stays up.
void TestWorkflows::programStartsWithBadPath()
{
    QFETCH(QString, file);
    // The folder of the built program comes from the environment. If the variable is not set, the
    // path does not point into the build and the test is normally skipped below.
    const QString program = qEnvironmentVariable("BROVIX_BINARY_DIR") + QStringLiteral("/brovix");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built beside the test");
    {
        QFile damaged(dir.filePath("damaged.png"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x89PNG\r\n\x1a\n garbage");
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("hello");
    }
    QProcess brovix;
    // Both output channels are read as one, because Qt writes its warnings to the error channel.
    brovix.setProcessChannelMode(QProcess::MergedChannels);
    brovix.start(program, {dir.filePath(file)});
    QVERIFY(brovix.waitForStarted(5000));
    // The wait gives the program time to read the path and to fail, if it is going to. It also
    // keeps the event loop running, so the process state and the output are up to date afterwards.
    QTest::qWait(1500);
    // Output, state and exit code are taken before the kill. Afterwards the program would count as
    // ended in any case.
    const QByteArray out = brovix.readAll();
    const bool running = brovix.state() == QProcess::Running;
    const int code = brovix.exitCode();
    brovix.kill();
    // The process is waited for so that it has ended before the QProcess object is destroyed.
    brovix.waitForFinished(5000);
    // The exit code means something only when the program has stopped by itself, and the message
    // is printed in just that case.
    QVERIFY2(running, qPrintable(QStringLiteral("exited with %1:\n").arg(code) + out));
    // This list is shorter than the one in watchMessages and the search heeds upper and lower
    // case, since it runs over the whole output and not over single warnings.
    for (const char *bad : {"null", "out of range", "ASSERT", "QObject::"})
        QVERIFY2(!out.contains(bad), out.constData());
}

// Creates the application object and runs the tests. The moc file is included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestWorkflows)
#include "tst_mainwindow_workflows.moc"

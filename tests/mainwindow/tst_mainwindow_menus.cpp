/*
 * Checks the main window's menus, its pages, its size and title rules, and the account button.
 * Entries are looked up by their visible texts and then triggered, or the window's slots are
 * called directly, and the result is read from the canvas, the settings or the current file
 * document. Several rules concern the moment a menu is about to open, so those cases call
 * onPrepareMenus() or prepareZoom() themselves before they look at the entries. The clipboard, the
 * settings, the session and the token store belong to the whole process, so cases prepare them
 * before the window starts or put them back afterwards.
 */
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QLayout>
#include <QStackedWidget>

#include "app/uiutils.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "chrome/iwidget.h"
#include "chrome/ncframelesshelper.h"
#include "mainwindow/vtopwindowframe.h"
#include "mainwindow/wdragbrovix.h"
#include "mwfixture.h"
#include "panels/titlelineedit.h"
#include "panels/vbottommenubar.h"
#include "panels/vcanvastopbar.h"
#include "platform/tokenstore.h"
#include "../support/modalcloser.h"
#include <QPushButton>

namespace {

// Walks down one menu level for each part of the path. Texts have to match exactly, mnemonic
// ampersands included, and the first entry that fits wins. The path must not be empty, since its
// first part is read without a check.
QAction *findEntry(QMenu *menu, const QStringList &path)
{
    for (QAction *action : menu->actions()) {
        if (action->text() != path.first())
            continue;
        if (path.size() == 1)
            return action;
        if (action->menu())
            return findEntry(action->menu(), path.mid(1));
    }
    return nullptr;
}

// The first part names the top menu and the rest leads through it. For "&View|Zoom To|150%" the
// view menu is searched for "Zoom To", and its submenu for "150%". An unknown top menu gives null,
// like an unknown entry.
QAction *entry(MainWindow *w, const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('|'));
    const QMap<QString, QMenu *> menus = {{"&Brovix", w->appMenu}, {"&Edit", w->editMenu},
                                          {"&View", w->viewMenu}, {"&Tools", w->toolsMenu},
                                          {"&Help", w->helpMenu}};
    QMenu *top = menus.value(parts.first());
    return top ? findEntry(top, parts.mid(1)) : nullptr;
}

QStringList entryTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QPixmap picture(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::darkCyan);
    return p;
}

// Records the page hooks with the stack index at the time of each call.
class RecordingPage : public IWidget
{
public:
    // Neither pointer is owned, and the hooks write through both, so the log and the stack have to
    // be alive whenever a hook runs.
    RecordingPage(const QString &name, QStringList *log, QStackedWidget **stack)
        : m_name(name), m_log(log), m_stack(stack) {}
    void pageShown() override { note("shown"); }
    void pageActivated(int index) override { note(QStringLiteral("activated%1").arg(index)); }
    void pageLeft() override { note("left"); }
    void pageHidden() override { note("hidden"); }

private:
    // Reading the index at this moment is what shows whether a hook ran before or after the
    // switch, as in "a left @0".
    void note(const QString &what)
    {
        *m_log << QStringLiteral("%1 %2 @%3").arg(m_name, what).arg((*m_stack)->currentIndex());
    }
    QString m_name;
    QStringList *m_log;
    QStackedWidget **m_stack;
};

} // namespace

// Each case makes its own window, so changes to the entries do not carry over from one case to the
// next.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void launchedFirstMenu();
    void zoomEntriesReachCanvas_data();
    void zoomEntriesReachCanvas();
    void zoomFitAndHundredExclusive();
    void newBlankEntry();
    void enableRulesOnCanvas();
    void enableRulesWithoutBottomBar();
    void enableRulesOnWaitPage();
    void saveEntryFollowsDocument();
    void toggleBottomBar();
    void clipboardEnablesPaste();
    void pasteOpensClipboardPicture();
    void openFile_data();
    void openFile();
    void pageSwitchOrder();
    void canvasPageTakesTheKeysWhenShown();
    void titleRules();
    void fitKeepsGeometryWithFitToWindow();
    void fitLargeDocument();
    void fitSmallDocument();
    void blankDocumentTakesPageSize();
    void dragShowKeepsGeometry();
    void maximizedLayoutToggle();
    void versionAndPages();
    void firstDocument_data();
    void firstDocument();
    void accountButton_data();
    void accountButton();
    void accountClicks();
};

void TestMenus::entries_data()
{
    // The enabled column is the state a window has right after its start with a blank document;
    // entries() does not prepare the menus first.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("snap") << "&Brovix|New|Screen Snap" << "Ctrl+Shift+5" << true;
    QTest::newRow("full") << "&Brovix|New|Fullscreen" << "Ctrl+Shift+6" << true;
    QTest::newRow("blank") << "&Brovix|New|Blank" << "Ctrl+Shift+B" << true;
    // There is no picture on the clipboard at the start, so this entry and Paste are disabled;
    // clipboardEnablesPaste() covers the change.
    QTest::newRow("clipboard") << "&Brovix|New|Clipboard" << "Ctrl+Shift+C" << false;
    QTest::newRow("open") << "&Brovix|Open..." << "Ctrl+O" << true;
    QTest::newRow("save") << "&Brovix|Save to Jandrove" << "Ctrl+S" << true;
    QTest::newRow("save image") << "&Brovix|&Save as image..." << "Ctrl+Shift+S" << true;
    QTest::newRow("print") << "&Brovix|&Print..." << "Ctrl+P" << true;
    QTest::newRow("quit") << "&Brovix|&Quit" << "Alt+F4" << true;
    // The first document has nothing to undo or redo yet.
    QTest::newRow("undo") << "&Edit|&Undo" << "Ctrl+Z" << false;
    QTest::newRow("redo") << "&Edit|Redo" << "Ctrl+Y" << false;
    QTest::newRow("cut") << "&Edit|Cu&t" << "Ctrl+X" << true;
    QTest::newRow("copy") << "&Edit|&Copy" << "Ctrl+C" << true;
    QTest::newRow("paste") << "&Edit|&Paste" << "Ctrl+V" << false;
    QTest::newRow("delete") << "&Edit|Delete" << "Del" << false;
    QTest::newRow("select all") << "&Edit|Select &All" << "Ctrl+A" << true;
    // An empty text means that the entry has no shortcut, and a shortcut added by mistake fails
    // the row as well.
    QTest::newRow("preferences") << "&Edit|Preferences" << "" << true;
    QTest::newRow("zoom out") << "&View|Zoom Out" << "Ctrl+-" << true;
    QTest::newRow("fit") << "&View|Zoom To|Zoom to Fit" << "Ctrl+0" << true;
    QTest::newRow("150") << "&View|Zoom To|150%" << "" << true;
    QTest::newRow("100") << "&View|Zoom To|100%" << "Ctrl+1" << true;
    QTest::newRow("25") << "&View|Zoom To|25%" << "" << true;
    QTest::newRow("arrow") << "&Tools|Arrow" << "Ctrl+Alt+A" << true;
    QTest::newRow("text") << "&Tools|Text" << "Ctrl+Alt+T" << true;
    QTest::newRow("rect") << "&Tools|Rectangle" << "Ctrl+Alt+R" << true;
    QTest::newRow("rrect") << "&Tools|Rounded Rectangle" << "Ctrl+Alt+U" << true;
    QTest::newRow("ellipse") << "&Tools|Ellipse" << "Ctrl+Alt+O" << true;
    QTest::newRow("line") << "&Tools|Line" << "Ctrl+Alt+L" << true;
    QTest::newRow("marker") << "&Tools|Marker" << "Ctrl+Alt+M" << true;
    QTest::newRow("highlighter") << "&Tools|Highlighter" << "Ctrl+Alt+H" << true;
    QTest::newRow("pixelate") << "&Tools|Pixelate" << "Ctrl+Alt+P" << false;
    QTest::newRow("crop") << "&Tools|Crop/Resize" << "Ctrl+Alt+K" << true;
    QTest::newRow("tips") << "&Help|Show tips" << "" << true;
    QTest::newRow("updates") << "&Help|&Check for updates" << "" << true;
    QTest::newRow("log") << "&Help|Activity &Log..." << "" << true;
    QTest::newRow("about") << "&Help|&About Brovix..." << "" << true;
}

void TestMenus::entries()
{
    QFETCH(QString, path);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    auto w = freshWindow();
    QAction *action = entry(w.get(), path);
    QVERIFY2(action, qPrintable(path));
    // The portable form gives the same key names on each platform and in each language, so the
    // texts in the table can be fixed.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    // Pixelate starts disabled because the first document is blank.
    QCOMPARE(action->isEnabled(), enabled);
}

void TestMenus::launchedFirstMenu()
{
    auto w = freshWindow([] { ASession::setLaunchedByApp(); });
    // The whole menu is compared, with its separators and the trailing blanks of the first text,
    // so an added or moved entry fails here.
    QCOMPARE(entryTexts(w->appMenu),
             QStringList({"Save back to Jandrove     ", "&Save as image...", "-", "&Print...", "-",
                          "&Quit"}));
    QCOMPARE(w->saveAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+U")));
    // When launched by the other application these pointers stay null, so code that touches them
    // has to check first.
    QVERIFY(!w->newMenu);
    QVERIFY(!w->newClipboardAction);
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
    QVERIFY(w->titleBar()->userInfoArea()->isHidden());
}

void TestMenus::zoomEntriesReachCanvas_data()
{
    QTest::addColumn<QString>("path");
    // The step is an index into the zoom steps in rising order, from 0 for 25% to 5 for 150%.
    QTest::addColumn<int>("step");
    QTest::newRow("150") << "&View|Zoom To|150%" << 5;
    QTest::newRow("125") << "&View|Zoom To|125%" << 4;
    QTest::newRow("100") << "&View|Zoom To|100%" << 3;
    QTest::newRow("75") << "&View|Zoom To|75%" << 2;
    QTest::newRow("50") << "&View|Zoom To|50%" << 1;
    QTest::newRow("25") << "&View|Zoom To|25%" << 0;
}

void TestMenus::zoomEntriesReachCanvas()
{
    QFETCH(QString, path);
    QFETCH(int, step);
    auto w = freshWindow();
    // Turned on first, so that the check below shows that choosing a fixed step turns it off.
    AppSettings::instance()->setFitToWindow(true);
    entry(w.get(), path)->trigger();
    QCOMPARE(w->canvas()->zoomIndex(), step);
    QVERIFY(!AppSettings::instance()->fitToWindow());
    // The menu shows the step it is at.
    w->zoomToFitAction->setChecked(true);
    w->prepareZoom();
    QVERIFY(entry(w.get(), path)->isChecked());
    QVERIFY(!w->zoomToFitAction->isChecked());
}

void TestMenus::zoomFitAndHundredExclusive()
{
    auto w = freshWindow();
    QVERIFY(w->zoom100Action->isChecked());
    w->zoomToFitAction->trigger();
    QVERIFY(w->zoomToFitAction->isChecked());
    QVERIFY(!w->zoom100Action->isChecked());
    QVERIFY(AppSettings::instance()->fitToWindow());
    w->zoom100Action->trigger();
    QVERIFY(!w->zoomToFitAction->isChecked());

    // The stored setting alone does not check Zoom to Fit, because the mark follows the zoom the
    // canvas really has.
    auto fit = freshWindow([] { AppSettings::instance()->setFitToWindow(true); });
    // The first document is shown at 100 %.
    QVERIFY(fit->zoom100Action->isChecked());
}

void TestMenus::newBlankEntry()
{
    auto w = freshWindow();
    DFileDocument *before = DFileDocument::currentFileDocument();
    // The blank first document has no changes, so the command replaces it without asking and needs
    // no BoxAnswer.
    QVERIFY(before && before->isNew());
    entry(w.get(), "&Brovix|New|Blank")->trigger();
    DFileDocument *after = DFileDocument::currentFileDocument();
    QVERIFY(after && after != before && after->isNew());
    QCOMPARE(w->currentPageIndex(), 1);
}

void TestMenus::enableRulesOnCanvas()
{
    auto w = freshWindow();
    // Each entry is first put into the opposite of the expected state, so that a preparation that
    // does nothing cannot pass.
    w->undoAction->setEnabled(true);
    w->redoAction->setEnabled(true);
    w->saveAsImageAction->setEnabled(false);
    w->onPrepareMenus();
    // An empty undo stack shows Undo and Redo disabled.
    QVERIFY(!w->undoAction->isEnabled());
    QVERIFY(!w->redoAction->isEnabled());
    QVERIFY(w->saveAsImageAction->isEnabled());
    QVERIFY(w->showTipsAction->isEnabled());
    QVERIFY(w->cropResizeAction->isEnabled());
    QVERIFY(w->editMenu->isEnabled());
}

void TestMenus::enableRulesWithoutBottomBar()
{
    auto w = freshWindow();
    // Without the bottom bar the preparation disables these entries even though the canvas page is
    // shown.
    w->onToggleBottomBar(false);
    w->onPrepareMenus();
    for (QAction *a : {w->saveAction, w->saveAsImageAction, w->showTipsAction,
                       w->cropResizeAction, w->undoAction, w->redoAction})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    w->onToggleBottomBar(true);
    w->onPrepareMenus();
    QVERIFY(w->saveAsImageAction->isEnabled());
    // Nothing here gives the save entry back.
    QVERIFY(!w->saveAction->isEnabled());
}

void TestMenus::enableRulesOnWaitPage()
{
    auto w = freshWindow();
    // Index 0 is the wait page and 1 the canvas. Setting the stack directly skips the hooks that
    // switchToPage() runs, so just the preparation is tested.
    w->pages()->setCurrentIndex(0);
    w->onPrepareMenus();
    QVERIFY(!w->saveAction->isEnabled());
    QVERIFY(!w->saveAsImageAction->isEnabled());
    // Commands that need the canvas do nothing here.
    QVERIFY(!w->onExport());
}

void TestMenus::saveEntryFollowsDocument()
{
    auto w = freshWindow();
    w->saveAction->setEnabled(false);
    DBrovix *doc = w->canvas()->shownDocument();
    QVERIFY(doc);
    // The entry was disabled by hand above, so it is the change of the document that enables it,
    // without any menu being prepared.
    doc->markDirty();
    QVERIFY(w->saveAction->isEnabled());
    w->saveAction->setEnabled(false);
    BoxAnswer discard(QStringLiteral("Discard"));
    w->onNewBlank();
    QVERIFY(discard.seen());
    // The replacement enables the entry too, even though the new document is blank and unchanged.
    QVERIFY(w->saveAction->isEnabled());
}

void TestMenus::toggleBottomBar()
{
    auto w = freshWindow();
    w->show();
    w->onToggleBottomBar(false);
    QVERIFY(w->bottomMenuBar()->isHidden());
    QVERIFY(w->dragOutLabel()->isHidden());
    // The submenu is disabled through its menu action, while the actions inside keep their own
    // state. That is why the 150% action is still enabled below.
    for (QAction *a : {w->zoomToMenu->menuAction(), w->undoAction, w->redoAction,
                       w->zoomInAction, w->zoomOutAction, w->zoomToFitAction, w->zoom100Action})
        QVERIFY(!a->isEnabled());
    QVERIFY(w->zoom150Action->isEnabled());
    w->onToggleBottomBar(true);
    QVERIFY(!w->bottomMenuBar()->isHidden());
    QVERIFY(w->zoomInAction->isEnabled());
}

void TestMenus::clipboardEnablesPaste()
{
    auto w = freshWindow();
    QApplication::clipboard()->setPixmap(picture(40, 30));
    // The change of the clipboard may arrive through the event loop, so it is awaited. One change
    // has to switch all three places, the two menu entries and the one in the bottom bar.
    QTRY_VERIFY(w->pasteAction->isEnabled());
    QVERIFY(w->newClipboardAction->isEnabled());
    QVERIFY(w->bottomMenuBar()->clipboardEntry()->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("words"));
    QTRY_VERIFY(!w->pasteAction->isEnabled());
    QVERIFY(!w->newClipboardAction->isEnabled());
    QVERIFY(!w->bottomMenuBar()->clipboardEntry()->isEnabled());
}

void TestMenus::pasteOpensClipboardPicture()
{
    auto w = freshWindow();
    QApplication::clipboard()->setPixmap(picture(64, 48));
    // The wait makes sure that the window has noticed the picture before the slot is called.
    QTRY_VERIFY(w->pasteAction->isEnabled());
    w->onPaste();
    DBrovix *doc = w->canvas()->shownDocument();
    QVERIFY(doc);
    QCOMPARE(doc->title(), QStringLiteral("Untitled Clipping"));
    QCOMPARE(doc->bounds.size(), QSizeF(64, 48));
    // This entry starts disabled with the blank document and is enabled once a picture is shown.
    QVERIFY(w->pixelateAction->isEnabled());
    // The clipboard is shared by the whole process, so a picture left on it would enable Paste for
    // the cases that follow.
    QApplication::clipboard()->clear();
}

void TestMenus::openFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("opens");
    QTest::newRow("capital TIFF") << "shot.TIFF" << true << true;
    QTest::newRow("png") << "shot.png" << true << true;
    // The file holds a valid picture under a text file's name, so a refusal can come just from the
    // name.
    QTest::newRow("text file") << "notes.txt" << true << false;
    QTest::newRow("missing") << "gone.png" << false << false;
    // The write column is false because openFile() fills this file with plain words itself; with
    // the name above it is the missing file that must not open.
    QTest::newRow("not a picture") << "broken.jpg" << false << false;
}

void TestMenus::openFile()
{
    QFETCH(QString, name);
    QFETCH(bool, write);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (write) {
        // With no format given, save() picks one from the file suffix, so shot.TIFF is a TIFF
        // file. The suffix txt names no picture format, so PNG is forced there.
        const QString format = name.endsWith(".txt") ? QStringLiteral("png") : QString();
        QVERIFY(picture(120, 80).save(path, format.isEmpty() ? nullptr : "PNG"));
    } else if (name == "broken.jpg") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    auto w = freshWindow();
    DBrovix *before = w->canvas()->shownDocument();
    w->onOpen(path);
    DBrovix *after = w->canvas()->shownDocument();
    // A file that cannot be opened has to leave the shown document in place and not replace it
    // with an empty one.
    QCOMPARE(after != before, opens);
    if (opens) {
        QCOMPARE(after->title(), QFileInfo(name).completeBaseName());
        QCOMPARE(after->bounds.size(), QSizeF(120, 80));
        // The document takes the title and size of the picture but does not adopt its path, so the
        // opened file does not count as the document's own.
        QVERIFY(DFileDocument::currentFileDocument()->path().isEmpty());
    }
}

void TestMenus::pageSwitchOrder()
{
    auto w = freshWindow();
    QStringList log;
    QStackedWidget *stack = w->pages();
    auto *a = new RecordingPage("a", &log, &stack);
    auto *b = new RecordingPage("b", &log, &stack);
    // Fresh pages in both places of the stack, leaving the canvas aside.
    QWidget *oldWait = stack->widget(0);
    QWidget *oldCanvas = stack->widget(1);
    stack->setCurrentIndex(0);
    // The stack goes from wait, canvas to wait, then wait, b, then a, wait, b and at last a, b.
    // Removing a page does not delete it, so both old pages are still there afterwards.
    stack->removeWidget(oldCanvas);
    stack->insertWidget(1, b);
    stack->insertWidget(0, a);
    stack->removeWidget(oldWait);
    // Inserting and removing pages can move the current index, so it is set again, and the log is
    // cleared of anything recorded on the way.
    stack->setCurrentIndex(0);
    log.clear();

    w->switchToPage(0);
    QVERIFY(log.isEmpty());
    w->switchToPage(1);
    // Leaving the old page and showing the new one come before the index changes, hiding and
    // activating come after it. A page can rely on this when it reads the current index in a hook.
    QCOMPARE(log, QStringList({"a left @0", "b shown @0", "a hidden @1", "b activated1 @1"}));
    log.clear();
    // An index outside the stack is ignored without calling a hook, and so is a switch to the page
    // already shown.
    w->switchToPage(7);
    QVERIFY(log.isEmpty());
    stack->insertWidget(1, oldCanvas);
    // The canvas page is back in the stack, but the old wait page is not used any more and is
    // deleted here.
    delete oldWait;
}

// Coming back to the canvas page, the keys go to the page and not to the
// control that had them last (the title editor here).
void TestMenus::canvasPageTakesTheKeysWhenShown()
{
    auto w = freshWindow();
    w->show();
    // A widget gets the keyboard focus only in an active window, so the case waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    BxCanvas *view = w->canvas()->canvasView();
    QTRY_VERIFY(view->hasFocus());
    TitleLineEdit *title = w->canvas()->canvasTopBar()->titleEditor();
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    // The round trip over the wait page takes place while the title editor holds the focus, which
    // is the state that must not come back.
    w->switchToPage(0);
    w->switchToPage(1);
    QTRY_VERIFY(view->hasFocus());
    QVERIFY(!title->hasFocus());
}

void TestMenus::titleRules()
{
    auto w = freshWindow();
    auto *filedoc = new DFileDocument(picture(100, 100));
    filedoc->document()->setTitle(QStringLiteral("Shot"));
    w->onShowCanvas(filedoc);
    const QString first = w->windowTitle();
    // The rest of the title depends on the time of the run, so the case checks the start and that
    // something follows it.
    QVERIFY(first.startsWith(QStringLiteral("Brovix - Shot ")));
    QVERIFY(first.size() > QStringLiteral("Brovix - Shot ").size());
    // The same file document again keeps the title without the date.
    w->onShowCanvas(filedoc);
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix - Shot"));

    auto *untitled = new DFileDocument(picture(100, 100));
    untitled->document()->setTitle(QString());
    w->onShowCanvas(untitled);
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Brovix - Untitled Note ")));

    // Renaming marks the document and changes the title at once.
    w->canvas()->onEditName(QStringLiteral("Renamed"));
    // Renaming also drops the date that the untitled document had in its title.
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix - Renamed"));
    QVERIFY(w->canvas()->isDirty());
}

void TestMenus::fitKeepsGeometryWithFitToWindow()
{
    auto w = freshWindow();
    w->setGeometry(10, 20, 900, 700);
    const QRect before = w->geometry();
    // Turned on after the geometry is set and before a picture is shown, since it is the showing
    // that would change the window's size.
    AppSettings::instance()->setFitToWindow(true);
    w->onShowCanvas(new DFileDocument(picture(3000, 2000)));
    QCOMPARE(w->geometry(), before);
    // Showing a picture fits it to the window, which keeps the setting on.
    QVERIFY(AppSettings::instance()->fitToWindow());
    // A small picture follows the large one, so the window must neither grow nor shrink to its
    // document.
    w->onShowCanvas(new DFileDocument(picture(50, 50)));
    QCOMPARE(w->geometry(), before);
}

void TestMenus::fitLargeDocument()
{
    auto w = freshWindow();
    w->onShowCanvas(new DFileDocument(picture(4000, 3000)));
    const QRect avail = availableGeometryOf(w.get());
    QCOMPARE(w->width(), avail.width());
    QCOMPARE(w->x(), avail.x());
    QCOMPARE(w->y(), avail.y());
    // The drag label needs room below the window, and 4 pixels of overlap are allowed. With 1040
    // available pixels and a label 40 high this gives 1040 - 40 + 4 = 1004, and the minimum height
    // wins if the screen is too small.
    const int expected = avail.height() - w->dragOutLabel()->height() + 4;
    QCOMPARE(w->height(), qMax(w->minimumHeight(), expected));
}

void TestMenus::fitSmallDocument()
{
    auto w = freshWindow();
    w->onShowCanvas(new DFileDocument(picture(100, 80)));
    const QRect avail = availableGeometryOf(w.get());
    // The picture is far smaller than the window may be, so the minimum size of 800 x 600 takes
    // over.
    QVERIFY(w->width() >= 800);
    QVERIFY(w->height() >= 600);
    QCOMPARE(w->x(), avail.x() + avail.width() / 2 - w->width() / 2);
    // The window is centred together with the label below it. With 1040 available pixels, a window
    // 600 high and a label 40 high, y is 520 - 320 = 200, not the 220 of the window alone.
    QCOMPARE(w->y(),
             avail.y() + avail.height() / 2 - (w->height() + w->dragOutLabel()->height()) / 2);
}

void TestMenus::blankDocumentTakesPageSize()
{
    auto w = freshWindow();
    w->show();
    // The layout needs a moment after show(), and the new document takes its size from the page as
    // it is then.
    QTest::qWait(20);
    w->onNewBlank();
    const QRect cr = w->canvas()->contentsRect();
    DBrovix *doc = w->canvas()->shownDocument();
    // A margin is taken off the page on each axis, so a page of 800 x 600 gives a document of 742
    // x 512.
    QCOMPARE(doc->bounds.size(), QSizeF(cr.width() - 58, cr.height() - 88));
}

void TestMenus::dragShowKeepsGeometry()
{
    auto w = freshWindow();
    w->onShowCanvas(new DFileDocument(picture(300, 200)));
    w->show();
    // The geometry is set after the document is shown, since showing one resizes and moves the
    // window.
    w->setGeometry(30, 40, 1000, 700);
    const QRect before = w->geometry();
    w->dragHide();
    QVERIFY(w->isHidden());
    w->dragShow();
    QVERIFY(w->isVisible());
    QCOMPARE(w->geometry(), before);
}

void TestMenus::maximizedLayoutToggle()
{
    auto w = freshWindow();
    w->show();
    w->setGeometry(30, 40, 900, 650);
    const QRect normal = w->geometry();
    w->titleBar()->toggleWindowSize();
    QVERIFY(w->isMaximizedLayout());
    QVERIFY(!w->frameless()->isResizable());
    // The frame margin of 4 pixels on each side is there for resizing by the border. It shrinks to
    // the bottom edge here, where resizing is switched off, and comes back with the normal layout.
    QCOMPARE(w->layout()->contentsMargins(), QMargins(0, 0, 0, 4));
    // A double click on the bar does the same as the button.
    QTest::mouseDClick(w->titleBar(), Qt::LeftButton);
    QVERIFY(!w->isMaximizedLayout());
    QVERIFY(w->frameless()->isResizable());
    QCOMPARE(w->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
    // The geometry from before the change has to be restored exactly, not just the size.
    QCOMPARE(w->geometry(), normal);
}

void TestMenus::versionAndPages()
{
    // The number is fixed here, so a new version has to change this line as well.
    QCOMPARE(MainWindow::versionString(), QStringLiteral("2.3.2.176"));
    auto w = freshWindow();
    QCOMPARE(MainWindow::instance(), w.get());
    QCOMPARE(w->currentPageIndex(), 1);
    QCOMPARE(VBottomMenuBar::instance(), w->bottomMenuBar());
    QCOMPARE(w->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    QCOMPARE(w->minimumSize(), QSize(800, 600));
    QCOMPARE(WCanvas::currentDocument(), w->canvas()->shownDocument());
    // The canvas page still holds its document, but with the wait page in front there is no
    // current one.
    w->pages()->setCurrentIndex(0);
    QCOMPARE(WCanvas::currentDocument(), nullptr);
}

void TestMenus::firstDocument_data()
{
    QTest::addColumn<bool>("doIntro");
    QTest::addColumn<bool>("lastDoc");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("introPending");
    QTest::addColumn<bool>("blank");
    QTest::newRow("first use") << true << false << false << true << true;
    // Having a last document suppresses the intro but does not open that document, so the window
    // still starts blank.
    QTest::newRow("last document suppresses the intro") << true << true << false << false << true;
    QTest::newRow("file named") << false << false << true << false << false;
    // The two values are independent: the named file is shown, and the intro lies over it.
    QTest::newRow("file named, first use") << true << false << true << true << false;
}

void TestMenus::firstDocument()
{
    QFETCH(bool, doIntro);
    QFETCH(bool, lastDoc);
    QFETCH(bool, file);
    QFETCH(bool, introPending);
    QFETCH(bool, blank);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start picture.png"));
    QVERIFY(picture(90, 70).save(path));
    // One existing picture serves as the last document and as the file to open, so the rows differ
    // just in the way it is handed over.
    auto w = freshWindow([&] {
        AppSettings::instance()->setDoIntro(doIntro);
        if (lastDoc)
            AppSettings::instance()->setLastDoc(path);
        if (file)
            ASession::setFileToOpen(path);
    });
    QCOMPARE(w->isIntroPending(), introPending);
    // Just the last document turns the setting off during the start. The first row gives true &&
    // !false, so it stays on; the second gives true && !true, so it is off.
    QCOMPARE(AppSettings::instance()->doIntro(), doIntro && !lastDoc);
    // While the intro is pending the menus offer no save.
    w->onPrepareMenus();
    QCOMPARE(w->saveAction->isEnabled(), !introPending);
    QCOMPARE(w->showTipsAction->isEnabled(), !introPending);
    DFileDocument *shown = DFileDocument::currentFileDocument();
    QVERIFY(shown);
    QCOMPARE(shown->isNew(), blank);
    if (file) {
        QCOMPARE(w->canvas()->shownDocument()->title(), QStringLiteral("start picture"));
        QVERIFY(shown->path().isEmpty());
    }
    // The last document itself is not reopened.
    QCOMPARE(w->currentPageIndex(), 1);
}

void TestMenus::accountButton_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("premium");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::newRow("signed out") << false << false << "Sign In" << "signed_out_icon_36x36";
    QTest::newRow("free") << true << false << "ann" << "toolbar_icon_user_free_off_36x36";
    QTest::newRow("premium") << true << true << "ann" << "toolbar_icon_user_premium_off_36x36";
}

void TestMenus::accountButton()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, premium);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    // Logged in at start means a session kept from the last run.
    auto w = freshWindow([&] {
        // The in-memory store keeps the token out of the system's own store. It is set before the
        // window starts, because the session is read then, and the last line of the case takes it
        // out again.
        TokenStore::setInstance(new MemoryTokenStore);
        AppSettings *settings = AppSettings::instance();
        // The name is set in the signed-out row as well, and the button must still read "Sign In",
        // so a stored name alone does not count as a session.
        settings->setUsername(QStringLiteral("ann"));
        settings->setPremium(premium);
        if (loggedIn) {
            settings->setLongAuthToken(QStringLiteral("S=s1:U=1:H=kept"));
            settings->setNoteUrl(QStringLiteral("https://www.jandrove.com/shard/s1/notestore"));
        }
    });
    QCOMPARE(ALogin::isLoggedIn(), loggedIn);
    QPushButton *button = w->titleBar()->userButton();
    QCOMPARE(button->text(), text + VTopWindowFrame::blankString());
    QVERIFY(button->styleSheet().contains(icon));
    // The coordinator's statuses: a failed login changes nothing; a good one
    // shows the account. While logged in the failure has its error dialog.
    {
        // The error dialog is modal and would block the emit, so the closer has to exist before
        // it. It also records what it closed, and in the signed-out row that has to be nothing.
        ModalCloser closer;
        emit ALogin::instance()->didLogin(log_invalid_auth);
        QCOMPARE(closer.seen, loggedIn ? QStringList{QStringLiteral("VErrorDialog: Incorrect username or password.")}
                                       : QStringList());
    }
    QCOMPARE(button->text(), text + VTopWindowFrame::blankString());
    // This matters for the signed-out row, whose button has to change to the account name; for the
    // other rows the text stays the same.
    setLoggedIn(true);
    QCOMPARE(button->text(), QStringLiteral("ann") + VTopWindowFrame::blankString());
    TokenStore::setInstance(nullptr);
}

void TestMenus::accountClicks()
{
    auto w = freshWindow();
    VTopWindowFrame *bar = w->titleBar();
    QSignalSpy logins(bar, &VTopWindowFrame::showLoginDialog);
    {
        // The click opens the login dialog and returns after it is closed, so the closer is
        // created first.
        ModalCloser closer;
        bar->userButton()->click();
        QCOMPARE(closer.seen, QStringList{QStringLiteral("VLoginDialog")});
    }
    QCOMPARE(logins.count(), 1);
    QCOMPARE(logins.first().first().value<ETask>(), taskLogIn);

    setLoggedIn(true);
    QStringList entries;
    // The account menu blocks inside click(), so its entries are read and the menu is closed from
    // a timer. Started after the click, the timer would come too late.
    QTimer::singleShot(50, [&] {
        for (QAction *a : bar->accountMenu()->actions())
            entries << a->text();
        bar->accountMenu()->close();
    });
    bar->userButton()->click();
    // Still one, so a logged-in user gets the menu and not another login dialog.
    QCOMPARE(logins.count(), 1);
    QCOMPARE(entries, QStringList({"Logout"}));

    DFileDocument *before = DFileDocument::currentFileDocument();
    // Logging out has to clear the session, the user name and the button together, and all of it
    // has to be done when trigger() returns.
    bar->logoutAction()->trigger();
    QVERIFY(!ALogin::isLoggedIn());
    QVERIFY(ALogin::username().isEmpty());
    QCOMPARE(bar->userButton()->text(), QStringLiteral("Sign In") + VTopWindowFrame::blankString());
    QVERIFY(bar->userButton()->styleSheet().contains("signed_out_icon_36x36"));
    // Logging out also asks for a new blank document.
    QVERIFY(DFileDocument::currentFileDocument() != before);
}

QTEST_MAIN(TestMenus)
#include "tst_mainwindow_menus.moc"

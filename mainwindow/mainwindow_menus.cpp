// The window's menus, its hot keys, and the commands they give the canvas page.
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <typeinfo>

#include "app/appsettings.h"
#include "app/asession.h"
#include "canvas/tools/tarrow.h"
#include "canvas/tools/tcrop.h"
#include "canvas/tools/tpen.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/tshapes.h"
#include "canvas/tools/ttext.h"
#include "canvas/wcanvas.h"
#include "dialogs/updatehelper.h"
#include "dialogs/vpreferencesdialog.h"
#include "dialogs/wabout.h"
#include "dialogs/wlogwindow.h"
#include "mainwindow/vtopwindowframe.h"
#include "mainwindow/wdragbrovix.h"
#include "canvas/palette/ipicker.h"
#include "panels/vbottommenubar.h"
#include "canvas/palette/vmarkerpicker.h"
#include "canvas/palette/vpainttools.h"
#include "canvas/palette/vshapepicker.h"
#include "platform/qxtglobalshortcut.h"

namespace {

// A tool of a picker by its exact class.
template <typename T>
ITool *pickerTool(IPicker *picker)
{
    // A missing picker gives no tool, which selectCanvasTool then ignores.
    if (!picker)
        return nullptr;
    for (ITool *tool : picker->tools()) {
        // typeid matches the exact class, where dynamic_cast would also accept a subclass. The
        // null test comes first because typeid on a dereferenced null pointer throws
        // std::bad_typeid.
        if (tool && typeid(*tool) == typeid(T))
            return tool;
    }
    return nullptr;
}

} // namespace

// Builds the menu bar, hands it to the title frame and fills the action members that later methods
// switch on and off. canvasPage and updateHelper must exist by now, because some actions are
// connected straight to them.
void MainWindow::createMenus()
{
    const bool launched = ASession::isLaunchedByApp();
    auto *bar = new QMenuBar(this);
    // Keeps the bar a widget inside the window, also on platforms with a system-wide menu bar, so
    // that the title frame can hold it.
    bar->setNativeMenuBar(false);
    titleFrame = new VTopWindowFrame(bar);
    connect(titleFrame, &VTopWindowFrame::showLoginDialog, canvasPage,
            QOverload<ETask>::of(&WCanvas::showLoginDialog));
    titleFrame->setParent(this);

    // Returns the menu it was given, so the call can wrap the one that creates it. The shared
    // object name lets one style sheet rule address all these menus.
    auto makeMenu = [](QMenu *menu, int minimumWidth) {
        menu->setObjectName(QStringLiteral("brovixMenu"));
        menu->setMinimumWidth(minimumWidth);
        return menu;
    };

    appMenu = makeMenu(bar->addMenu(tr("&Brovix")), 200);
    // Both branches set saveAction, since onShowCanvas and onPrepareMenus use it without a check.
    // newMenu and newClipboardAction are made in this branch only, so code that touches them must
    // allow for a launched run.
    if (!launched) {
        setupGlobalShortcuts();
        newMenu = makeMenu(appMenu->addMenu(tr("New")), 200);
        newMenu->addAction(tr("Screen Snap"), this, &MainWindow::onNewScreencapCrop,
                           QKeySequence(QStringLiteral("Ctrl+Shift+5")));
        newMenu->addAction(tr("Fullscreen"), this, &MainWindow::onNewScreencapFull,
                           QKeySequence(QStringLiteral("Ctrl+Shift+6")));
        newMenu->addAction(tr("Blank"), this, &MainWindow::onNewBlank,
                           QKeySequence(QStringLiteral("Ctrl+Shift+B")));
        newClipboardAction = newMenu->addAction(tr("Clipboard"), this, &MainWindow::onNewClipBoard,
                                                QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        // Starts disabled like Paste; onEnablePaste switches the two together once the clipboard
        // holds an image.
        newClipboardAction->setEnabled(false);
        appMenu->addAction(tr("Open..."), this, &MainWindow::onNewFile, QKeySequence::Open);
        appMenu->addSeparator();
        saveAction = appMenu->addAction(tr("Save to Jandrove"), this, &MainWindow::onSave,
                                        QKeySequence(QStringLiteral("Ctrl+S")));
    } else {
        saveAction = appMenu->addAction(tr("Save back to Jandrove") + QStringLiteral("     "),
                                        canvasPage, &WCanvas::onSaveToJandrove,
                                        QKeySequence(QStringLiteral("Ctrl+Shift+U")));
    }
    saveAsImageAction = appMenu->addAction(tr("&Save as image..."), this, &MainWindow::onExport,
                                           QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    appMenu->addSeparator();
    printAction = appMenu->addAction(tr("&Print..."), this, &MainWindow::onPrintPreview,
                                     QKeySequence(QStringLiteral("Ctrl+P")));
    appMenu->addSeparator();
    appMenu->addAction(tr("&Quit"), this, &MainWindow::onQuit,
                       QKeySequence(QStringLiteral("Alt+F4")));

    editMenu = makeMenu(bar->addMenu(tr("&Edit")), 160);
    undoAction = editMenu->addAction(
        QIcon(QStringLiteral(":/images/canvas_tools_undo_button_icon~ipad.png")), tr("&Undo"), this,
        &MainWindow::onUndo, QKeySequence(QStringLiteral("Ctrl+Z")));
    redoAction = editMenu->addAction(
        QIcon(QStringLiteral(":/images/canvas_tools_redo_button_icon~ipad.png")), tr("Redo"), this,
        &MainWindow::onRedo, QKeySequence(QStringLiteral("Ctrl+Y")));
    editMenu->addSeparator();
    editMenu->addAction(tr("Cu&t"), this, &MainWindow::onCut, QKeySequence(QStringLiteral("Ctrl+X")));
    editMenu->addAction(tr("&Copy"), this, &MainWindow::onCopy,
                        QKeySequence(QStringLiteral("Ctrl+C")));
    // The enabled state also gates onNewClipBoard, which returns at once while this action is off.
    pasteAction = editMenu->addAction(tr("&Paste"), this, &MainWindow::onPaste,
                                      QKeySequence(QStringLiteral("Ctrl+V")));
    pasteAction->setEnabled(false);
    deleteAction = editMenu->addAction(tr("Delete"), this, &MainWindow::onDelete,
                                       QKeySequence(Qt::Key_Delete));
    // Off until the canvas page reports, through WindowCanvasHost::deleteEnabled, that there is
    // something to delete.
    deleteAction->setEnabled(false);
    editMenu->addSeparator();
    editMenu->addAction(tr("Select &All"), this, &MainWindow::onSelectAll,
                        QKeySequence(QStringLiteral("Ctrl+A")));
    editMenu->addSeparator();
    editMenu->addAction(tr("Preferences"), this, &MainWindow::onPreferences);

    viewMenu = makeMenu(bar->addMenu(tr("&View")), 160);
    zoomInAction = viewMenu->addAction(tr("Zoom In"));
    // Ctrl+= lets the key zoom in without Shift on layouts where plus and equals share one.
    zoomInAction->setShortcuts({QKeySequence(QKeySequence::ZoomIn),
                                QKeySequence(QStringLiteral("Ctrl+="))});
    connect(zoomInAction, &QAction::triggered, canvasPage, &WCanvas::onZoomIn);
    zoomOutAction = viewMenu->addAction(tr("Zoom Out"));
    zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOutAction, &QAction::triggered, canvasPage, &WCanvas::onZoomOut);

    zoomToMenu = makeMenu(viewMenu->addMenu(tr("Zoom To")), 160);
    zoomGroup = new QActionGroup(this);
    zoomGroup->setExclusive(true);
    // Makes one checkable entry of the exclusive group and ties it to a slot of the canvas page.
    // The connection is to triggered, which setChecked does not emit, so code that only ticks an
    // entry, as below and in onShowCanvas, leaves the page's zoom alone.
    auto zoomEntry = [this](const QString &text, void (WCanvas::*slot)(), const QKeySequence &key) {
        QAction *action = zoomToMenu->addAction(text);
        action->setCheckable(true);
        action->setShortcut(key);
        zoomGroup->addAction(action);
        connect(action, &QAction::triggered, canvasPage, slot);
        return action;
    };
    zoomToFitAction = zoomEntry(tr("Zoom to Fit"), &WCanvas::onFitToWindow,
                                QKeySequence(QStringLiteral("Ctrl+0")));
    zoom150Action = zoomEntry(tr("150%"), &WCanvas::onZoom150, QKeySequence());
    zoom125Action = zoomEntry(tr("125%"), &WCanvas::onZoom125, QKeySequence());
    zoom100Action = zoomEntry(tr("100%"), &WCanvas::onZoom100,
                              QKeySequence(QStringLiteral("Ctrl+1")));
    zoom75Action = zoomEntry(tr("75%"), &WCanvas::onZoom75, QKeySequence());
    zoom50Action = zoomEntry(tr("50%"), &WCanvas::onZoom50, QKeySequence());
    zoom25Action = zoomEntry(tr("25%"), &WCanvas::onZoom25, QKeySequence());
    if (AppSettings::instance()->fitToWindow())
        zoomToFitAction->setChecked(true);
    else
        zoom100Action->setChecked(true);

    toolsMenu = makeMenu(bar->addMenu(tr("&Tools")), 240);
    toolsMenu->addAction(tr("Arrow"), this, &MainWindow::onToolsArrow,
                         QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    toolsMenu->addAction(tr("Text"), this, &MainWindow::onToolsText,
                         QKeySequence(QStringLiteral("Ctrl+Alt+T")));
    toolsMenu->addAction(tr("Rectangle"), this, &MainWindow::onToolsRectangle,
                         QKeySequence(QStringLiteral("Ctrl+Alt+R")));
    toolsMenu->addAction(tr("Rounded Rectangle"), this, &MainWindow::onToolsRoundedRectangle,
                         QKeySequence(QStringLiteral("Ctrl+Alt+U")));
    toolsMenu->addAction(tr("Ellipse"), this, &MainWindow::onToolsEllipse,
                         QKeySequence(QStringLiteral("Ctrl+Alt+O")));
    toolsMenu->addAction(tr("Line"), this, &MainWindow::onToolsLine,
                         QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    toolsMenu->addAction(tr("Marker"), this, &MainWindow::onToolsMarker,
                         QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    toolsMenu->addAction(tr("Highlighter"), this, &MainWindow::onToolsHighlighter,
                         QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    // onShowCanvas sets this for the document shown: enabled only when it has a background.
    pixelateAction = toolsMenu->addAction(tr("Pixelate"), this, &MainWindow::onToolsPixellate,
                                          QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    cropResizeAction = toolsMenu->addAction(tr("Crop/Resize"), this, &MainWindow::onToolsCropResize,
                                            QKeySequence(QStringLiteral("Ctrl+Alt+K")));

    helpMenu = makeMenu(bar->addMenu(tr("&Help")), 160);
    showTipsAction = helpMenu->addAction(tr("Show tips"), canvasPage, &WCanvas::showCoachTips);
    helpMenu->addSeparator();
    helpMenu->addAction(tr("&Check for updates"), updateHelper, &UpdateHelper::manualCheckUpdate);
    helpMenu->addAction(tr("Activity &Log..."), this, &MainWindow::onLogfile);
    helpMenu->addAction(tr("&About Brovix..."), this, &MainWindow::onAbout);

    // Each top-level menu brings the actions up to date just before it opens. The New and Zoom To
    // submenus need no connection, being opened from a menu that has one.
    for (QMenu *menu : {appMenu, editMenu, viewMenu, toolsMenu, helpMenu})
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::onPrepareMenus);
}

// Registers system-wide keys, which also work while another program has the focus. createMenus
// calls this only when the program was not launched by the other app. A press during a running
// capture has no effect, because checkForNewChanges(const char *) drops it.
void MainWindow::setupGlobalShortcuts()
{
    auto *crop = new QxtGlobalShortcut(this);
    crop->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
    connect(crop, &QxtGlobalShortcut::activated, this, &MainWindow::onNewScreencapCrop);
    auto *full = new QxtGlobalShortcut(this);
    full->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+6")));
    connect(full, &QxtGlobalShortcut::activated, this, &MainWindow::onNewScreencapFull);
}

// Commands on the canvas page.

void MainWindow::onSave()
{
    // Page 1 is the canvas page. Shortcuts can fire whatever page is shown, so the commands below
    // make this same test before they touch the canvas.
    if (currentPageIndex() == 1)
        canvasPage->onAddToJandrove();
}

bool MainWindow::onExport()
{
    // False also stands for "no canvas shown"; otherwise the answer is the page's own.
    if (currentPageIndex() != 1)
        return false;
    return canvasPage->onExport();
}

void MainWindow::onPrintPreview()
{
    if (currentPageIndex() == 1)
        canvasPage->onPrintPreview();
}

void MainWindow::onUndo()
{
    if (currentPageIndex() == 1)
        canvasPage->onUndo();
}

void MainWindow::onRedo()
{
    if (currentPageIndex() == 1)
        canvasPage->onRedo();
}

void MainWindow::onCut()
{
    if (currentPageIndex() == 1)
        canvasPage->onCut();
}

void MainWindow::onCopy()
{
    if (currentPageIndex() == 1)
        canvasPage->onCopy();
}

void MainWindow::onSelectAll()
{
    if (currentPageIndex() == 1)
        canvasPage->onSelectAll();
}

void MainWindow::onDelete()
{
    if (currentPageIndex() == 1)
        canvasPage->onDeleteSelection();
}

void MainWindow::onPaste()
{
    // Brovix data goes into the shown document, or nowhere when the canvas page is not up.
    // Anything else is taken as a new document: an image copied in another program replaces the
    // current one, after the question about unsaved changes, instead of being added to it.
    if (clipboardHasBrovixData()) {
        if (currentPageIndex() == 1)
            canvasPage->onPaste();
    } else {
        onNewClipBoard();
    }
}

// Accepts null, so the callers can pass on the result of pickerTool unchecked.
void MainWindow::selectCanvasTool(ITool *tool)
{
    if (tool)
        canvasPage->onToolSelect(tool);
}

void MainWindow::onToolsArrow()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(canvasPage->paintToolsPanel()->arrowTool());
}

void MainWindow::onToolsText()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(canvasPage->paintToolsPanel()->textTool());
}

void MainWindow::onToolsRectangle()
{
    // The shape tools have no accessor of their own on the panel, so they are looked up by class
    // in the picker.
    if (currentPageIndex() == 1)
        selectCanvasTool(pickerTool<TRect>(canvasPage->paintToolsPanel()->shapePicker()));
}

void MainWindow::onToolsRoundedRectangle()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(pickerTool<TRRect>(canvasPage->paintToolsPanel()->shapePicker()));
}

void MainWindow::onToolsEllipse()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(
            pickerTool<TEllipse>(canvasPage->paintToolsPanel()->shapePicker()));
}

void MainWindow::onToolsLine()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(pickerTool<TLine>(canvasPage->paintToolsPanel()->shapePicker()));
}

void MainWindow::onToolsMarker()
{
    // Marker and highlighter come from the marker picker, told apart by the classes TPen and
    // THiliter.
    if (currentPageIndex() == 1)
        selectCanvasTool(pickerTool<TPen>(canvasPage->paintToolsPanel()->markerPicker()));
}

void MainWindow::onToolsHighlighter()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(
            pickerTool<THiliter>(canvasPage->paintToolsPanel()->markerPicker()));
}

void MainWindow::onToolsPixellate()
{
    if (currentPageIndex() == 1)
        selectCanvasTool(canvasPage->paintToolsPanel()->pixellateTool());
}

void MainWindow::onToolsCropResize()
{
    if (currentPageIndex() != 1)
        return;
    // Unlike the other tool commands, this one also runs a command of the page once the tool is
    // selected.
    selectCanvasTool(canvasPage->paintToolsPanel()->cropTool());
    canvasPage->onCropResize();
}

void MainWindow::onPreferences()
{
    // exec blocks until the dialog is closed, so it can live on the stack.
    VPreferencesDialog dialog(this);
    dialog.exec();
}

void MainWindow::onAbout()
{
    (new WAbout(this))->show();
}

void MainWindow::onLogfile()
{
    showLogWindow(this);
}

void MainWindow::onLogout()
{
    titleFrame->onLogout();
}

// Recomputes the action states in two passes: first by the shown page, then by conditions that
// override it. The order matters, as the second pass must be able to take back what the first has
// enabled.
void MainWindow::onPrepareMenus()
{
    const int page = currentPageIndex();
    if (page == 1) {
        bool canUndo = false;
        bool canRedo = false;
        canvasPage->undoRedoState(canUndo, canRedo);
        editMenu->setEnabled(true);
        viewMenu->setEnabled(true);
        toolsMenu->setEnabled(true);
        prepareZoom();
        undoAction->setEnabled(canUndo);
        redoAction->setEnabled(canRedo);
        saveAsImageAction->setEnabled(true);
        showTipsAction->setEnabled(true);
        cropResizeAction->setEnabled(true);
    } else if (page == 0) {
        // Nothing here turns saveAction on again; onShowCanvas does that when it shows a document.
        saveAction->setEnabled(false);
        saveAsImageAction->setEnabled(false);
    }
    // A hidden bottom bar or a pending intro locks these commands. With canUndo true on page 1,
    // Undo is enabled above and disabled again here. isHidden looks at the bar's own state, so a
    // bar out of sight only because the window is hidden does not count.
    if (bottomBar->isHidden() || introPending) {
        for (QAction *action : {saveAction, saveAsImageAction, showTipsAction, cropResizeAction,
                                undoAction, redoAction})
            action->setEnabled(false);
    }
}

// Ticks the entry that matches the page's zoom step, counted from 0 for 25% to 5 for 150%.
void MainWindow::prepareZoom()
{
    // Without a page the step is -1, which matches no entry and clears all six.
    const int step = canvasPage ? canvasPage->zoomIndex() : -1;
    QAction *byStep[] = {zoom25Action, zoom50Action, zoom75Action,
                         zoom100Action, zoom125Action, zoom150Action};
    // Step 3, for example, ticks 100%, and the exclusive group then unticks Zoom to Fit. With a
    // step outside 0 to 5, the tick on Zoom to Fit is left as it was.
    for (int i = 0; i < 6; ++i)
        byStep[i]->setChecked(step == i);
}

void MainWindow::onDeleteEnable(bool enable)
{
    deleteAction->setEnabled(enable);
}

void MainWindow::onEnablePaste(bool value)
{
    bottomBar->onClipboard(value);
    pasteAction->setEnabled(value);
    // A launched run has no Clipboard entry in a New menu, so only the bottom bar and Paste follow
    // the clipboard.
    if (ASession::isLaunchedByApp())
        return;
    if (newClipboardAction)
        newClipboardAction->setEnabled(value);
}

void MainWindow::onClipboardDataChanged()
{
    // Only an image counts: copying plain text disables Paste and also clears what the canvas page
    // kept for pasting.
    if (clipboard->image(QClipboard::Clipboard).isNull()) {
        canvasPage->clearClipboard();
        onEnablePaste(false);
    } else {
        onEnablePaste(true);
    }
}

// Reached from the canvas page through WindowCanvasHost::setBottomBarShown. The drag label and the
// zoom commands follow the bar.
void MainWindow::onToggleBottomBar(bool on)
{
    bottomBar->setVisible(on);
    if (dragLabel)
        dragLabel->setVisible(on);
    // Disabling the menuAction greys out the whole Zoom To submenu.
    for (QAction *action : {zoomToMenu->menuAction(), zoomInAction, zoomOutAction,
                            zoomToFitAction, zoom100Action})
        action->setEnabled(on);
    // Must come after setVisible above, because it reads whether the bar is hidden.
    followUndoStack();
}

// Sets Undo and Redo by the same rule as onPrepareMenus, but without waiting for a menu to open.
// Ctrl+Z works with no menu open, and a disabled action does not answer its shortcut, so a stale
// state would block it or let it through wrongly.
void MainWindow::followUndoStack()
{
    bool canUndo = false;
    bool canRedo = false;
    if (currentPageIndex() == 1)
        canvasPage->undoRedoState(canUndo, canRedo);
    // Off the canvas page both flags stay false. On it, with something to undo but an intro
    // pending, allowed is false and Undo stays off.
    const bool allowed = !bottomBar->isHidden() && !introPending;
    undoAction->setEnabled(allowed && canUndo);
    redoAction->setEnabled(allowed && canRedo);
}

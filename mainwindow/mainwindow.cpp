#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVariantAnimation>
#include <typeinfo>

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/tools/tarrow.h"
#include "canvas/tools/tcrop.h"
#include "canvas/tools/tpen.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/tshapes.h"
#include "canvas/tools/ttext.h"
#include "canvas/wcanvas.h"
#include "canvas/wscreenshot.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "dialogs/updatehelper.h"
#include "dialogs/vpreferencesdialog.h"
#include "dialogs/wabout.h"
#include "dialogs/wlogwindow.h"
#include "document/dhost.h"
#include "mainwindow/atrayicon.h"
#include "mainwindow/ncframelesshelper.h"
#include "mainwindow/ui_mainwindow.h"
#include "mainwindow/v9image.h"
#include "mainwindow/vmessagebox.h"
#include "mainwindow/vtopwindowframe.h"
#include "mainwindow/wdragbrovix.h"
#include "mainwindow/wwait.h"
#include "panels/vbottommenubar.h"
#include "panels/vmarkerpicker.h"
#include "panels/vpainttools.h"
#include "panels/vshapepicker.h"
#include "platform/qxtglobalshortcut.h"
#include "service/session/servicehost.h"

namespace {

MainWindow *s_instance = nullptr;

const char *const kCalloutPicture = ":/assets/save_to_jandrove_callout.png";

// What the document asks of the window: version, view size, messages and
// the saving callout; the service session's part comes with the base.
class WindowDocumentHost : public ServiceDocumentHost
{
public:
    explicit WindowDocumentHost(MainWindow *window)
        : m_window(window)
    {
    }

    QString versionString() const override { return MainWindow::versionString(); }
    QSizeF canvasSize() const override { return m_window->canvasRect(); }
    void showMessage(const QString &text) override { VMessageBox::showMessage(text, m_window); }
    void showSavingCallout(int shareMethod) override { m_window->showSavingCallout(shareMethod); }
    void updateSavingCallout(bool success) override { m_window->updateSavingCallout(success); }

private:
    MainWindow *m_window;
};

WindowDocumentHost *s_host = nullptr;

// A tool of a picker by its exact class.
template <typename T>
ITool *pickerTool(IPicker *picker)
{
    if (!picker)
        return nullptr;
    for (ITool *tool : picker->tools()) {
        if (tool && typeid(*tool) == typeid(T))
            return tool;
    }
    return nullptr;
}

int barHeight(const QWidget *bar)
{
    if (!bar)
        return 0;
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

} // namespace

MainWindow *MainWindow::instance()
{
    return s_instance;
}

QString MainWindow::versionString()
{
    return QStringLiteral("%1.%2.%3.%4").arg(2).arg(3).arg(2).arg(176);
}

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_MainWindow)
{
    s_instance = this;
    setWindowFlags(Qt::FramelessWindowHint);
    setMinimumSize(800, 600);
    setObjectName(QStringLiteral("mainDropShadow"));
    setStyleSheet(QStringLiteral(
        "QWidget#mainDropShadow { background-color: QLinearGradient(x1: 0, y1: 0, x2: 1, y2: 1, "
        "stop: 0 rgba(225,225,225,255), stop: 1 rgba(150,150,150,255)) }"));

    framelessHelper = new NcFramelessHelper;
    framelessHelper->watchWidget(this);
    framelessHelper->setResizable(true);

    dragLabel = new WDragBrovix;
    connect(dragLabel, &WDragBrovix::dragStarting, this, &MainWindow::dragHide);
    connect(dragLabel, &WDragBrovix::dragEnding, this, &MainWindow::dragShow);

    // One update checker for the run, checking at once when allowed.
    updateHelper = new UpdateHelper;
    connect(updateHelper, &UpdateHelper::onQuit, this, &MainWindow::onQuit);
    updateHelper->checkUpdate();

    setWindowIcon(QIcon(QStringLiteral(":/assets/icon_48x48.png")));
    setWindowTitle(tr("Brovix"));

    s_host = new WindowDocumentHost(this);
    DocumentHost::install(s_host);

    ui->setupUi(this);
    setGeometry(centeredPrimaryRect(75));
    startSession();

    createPages();

    connect(dragLabel, &WDragBrovix::dragEnding, canvasPage, &WCanvas::hideIntroSlide);
    connect(canvasPage, &WCanvas::documentSizeModified, dragLabel,
            &WDragBrovix::updateDocumentDimensions);

    if (!ASession::isLaunchedByApp() && QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon = new ATrayIcon;

    clipboard = QApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &MainWindow::onClipboardDataChanged);
    onClipboardDataChanged();

    showFirstDocument();
    connectSession();
}

MainWindow::~MainWindow()
{
    // Hidden first, so that the frameless helper's restore shows nothing.
    hide();
    delete framelessHelper;
    framelessHelper = nullptr;
    if (calloutTimer)
        calloutTimer->stop();
    if (DocumentHost::instance() == s_host)
        DocumentHost::install(nullptr);
    delete s_host;
    s_host = nullptr;
    // The canvas page lets its document go before the window's parts do.
    if (canvasPage && pageStack && pageStack->currentWidget() == canvasPage)
        canvasPage->pageLeft();
    delete dragLabel;
    dragLabel = nullptr;
    delete updateHelper;
    updateHelper = nullptr;
    delete ui;
    if (trayIcon) {
        trayIcon->close();
        delete trayIcon;
        trayIcon = nullptr;
    }
    for (const QPointer<DBrovix> &doc : qAsConst(retiredDocuments))
        delete doc.data();
    retiredDocuments.clear();
    if (VBottomMenuBar::instance() == bottomBar)
        VBottomMenuBar::setInstance(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void MainWindow::createPages()
{
    auto *layout = new QVBoxLayout(ui->centralWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    pageStack = new QStackedWidget;
    waitPage = new WWait(this);
    pageStack->addWidget(waitPage);
    canvasPage = new WCanvas;
    pageStack->addWidget(canvasPage);

    bottomBar = new VBottomMenuBar(this);
    connect(bottomBar, &VBottomMenuBar::addToJandroveFile, canvasPage, &WCanvas::onAddToJandrove);
    connect(bottomBar, &VBottomMenuBar::updateJandroveFile, canvasPage,
            &WCanvas::onUpdateToJandrove);
    connect(bottomBar, &VBottomMenuBar::addToJandroveFileAndShare, canvasPage,
            &WCanvas::tryCreateAndShare);
    connect(bottomBar, &VBottomMenuBar::updateJandroveFileAndShare, canvasPage,
            &WCanvas::tryUpdateAndShare);
    connect(bottomBar, QOverload<ETask>::of(&VBottomMenuBar::showLoginDialog), canvasPage,
            QOverload<ETask>::of(&WCanvas::showLoginDialog));
    connect(bottomBar, QOverload<ETask, EShareMethod>::of(&VBottomMenuBar::showLoginDialog),
            canvasPage, QOverload<ETask, EShareMethod>::of(&WCanvas::showLoginDialog));
    connect(bottomBar, &VBottomMenuBar::syncNoteToJandrove, canvasPage, &WCanvas::onSaveToJandrove);
    connect(bottomBar, &VBottomMenuBar::generateJDEXForSharing, canvasPage,
            &WCanvas::generateJDEXForSharing);
    connect(bottomBar, &VBottomMenuBar::zoomIn, canvasPage, &WCanvas::onZoomIn);
    connect(bottomBar, &VBottomMenuBar::zoomOut, canvasPage, &WCanvas::onZoomOut);
    VBottomMenuBar::setInstance(bottomBar);
    bottomBar->show();

    createMenus();

    ui->verticalLayout->insertWidget(0, titleFrame);
    ui->verticalLayout->insertWidget(2, pageStack);
    ui->verticalLayout->insertWidget(1, bottomBar);

    connect(this, &MainWindow::enableRedo, bottomBar, &VBottomMenuBar::onEnableRedo);
    connect(this, &MainWindow::enableUndo, bottomBar, &VBottomMenuBar::onEnableUndo);
}

void MainWindow::createMenus()
{
    const bool launched = ASession::isLaunchedByApp();
    auto *bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    titleFrame = new VTopWindowFrame(bar);
    connect(titleFrame, &VTopWindowFrame::showLoginDialog, canvasPage,
            QOverload<ETask>::of(&WCanvas::showLoginDialog));
    titleFrame->setParent(this);

    auto makeMenu = [](QMenu *menu, int minimumWidth) {
        menu->setObjectName(QStringLiteral("brovixMenu"));
        menu->setMinimumWidth(minimumWidth);
        return menu;
    };

    appMenu = makeMenu(bar->addMenu(tr("&Brovix")), 200);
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
    pasteAction = editMenu->addAction(tr("&Paste"), this, &MainWindow::onPaste,
                                      QKeySequence(QStringLiteral("Ctrl+V")));
    pasteAction->setEnabled(false);
    deleteAction = editMenu->addAction(tr("Delete"), this, &MainWindow::onDelete,
                                       QKeySequence(Qt::Key_Delete));
    deleteAction->setEnabled(false);
    editMenu->addSeparator();
    editMenu->addAction(tr("Select &All"), this, &MainWindow::onSelectAll,
                        QKeySequence(QStringLiteral("Ctrl+A")));
    editMenu->addSeparator();
    editMenu->addAction(tr("Preferences"), this, &MainWindow::onPreferences);

    viewMenu = makeMenu(bar->addMenu(tr("&View")), 160);
    zoomInAction = viewMenu->addAction(tr("Zoom In"));
    zoomInAction->setShortcuts({QKeySequence(QKeySequence::ZoomIn),
                                QKeySequence(QStringLiteral("Ctrl+="))});
    connect(zoomInAction, &QAction::triggered, canvasPage, &WCanvas::onZoomIn);
    zoomOutAction = viewMenu->addAction(tr("Zoom Out"));
    zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOutAction, &QAction::triggered, canvasPage, &WCanvas::onZoomOut);

    zoomToMenu = makeMenu(viewMenu->addMenu(tr("Zoom To")), 160);
    zoomGroup = new QActionGroup(this);
    zoomGroup->setExclusive(true);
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

    for (QMenu *menu : {appMenu, editMenu, viewMenu, toolsMenu, helpMenu})
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::onPrepareMenus);
}

void MainWindow::setupGlobalShortcuts()
{
    auto *crop = new QxtGlobalShortcut(this);
    crop->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
    connect(crop, &QxtGlobalShortcut::activated, this, &MainWindow::onNewScreencapCrop);
    auto *full = new QxtGlobalShortcut(this);
    full->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+6")));
    connect(full, &QxtGlobalShortcut::activated, this, &MainWindow::onNewScreencapFull);
}

void MainWindow::showFirstDocument()
{
    const bool launched = ASession::isLaunchedByApp();
    const QString file = ASession::fileToOpen();
    AppSettings *settings = AppSettings::instance();
    DFileDocument *first = nullptr;

    if (launched && !file.isEmpty() && QFileInfo::exists(file)) {
        first = new DFileDocument(file, 0);
        DFileDocument::setCurrentFileDocument(first);
        if (!settings->launchFromJDBefore()) {
            introPending = true;
            canvasPage->prepareIntroSlide(2);
            settings->setLaunchFromJDBefore(true);
        }
    } else {
        if (file.isEmpty()) {
            if (!settings->lastDoc().isEmpty())
                settings->setDoIntro(false);
        } else if (QFileInfo::exists(file)) {
            // A file that holds no readable picture is ignored like a missing
            // one, so that the user does not start on an empty document.
            QPixmap picture = DFileDocument::openImageFile(file);
            if (!picture.isNull()) {
                limitPixmapToDesktop(picture);
                first = new DFileDocument(picture);
                first->document()->setTitle(DFileDocument::titleFromPath(file));
                DFileDocument::setCurrentFileDocument(first);
            }
        }
        if (!launched && settings->doIntro()) {
            canvasPage->prepareIntroSlide(1);
            bottomBar->setSaveShareEnabled(false);
        }
    }

    if (first)
        onShowCanvas(first);
    else
        onNewBlank();

    if (!launched && settings->doIntro())
        introPending = true;
}

int MainWindow::currentPageIndex() const
{
    return pageStack ? pageStack->currentIndex() : -1;
}

QSizeF MainWindow::canvasRect() const
{
    return canvasPage ? canvasPage->viewSize() : QSizeF();
}

void MainWindow::switchToPage(int index)
{
    if (!pageStack || index == pageStack->currentIndex() || index < 0 || index > 1)
        return;
    auto *oldPage = qobject_cast<IWidget *>(pageStack->currentWidget());
    auto *nextPage = qobject_cast<IWidget *>(pageStack->widget(index));
    if (oldPage == canvasPage)
        dragLabel->canvasWasHidden();
    if (oldPage)
        oldPage->pageLeft();
    if (nextPage)
        nextPage->pageShown();
    pageStack->setCurrentIndex(index);
    if (oldPage)
        oldPage->pageHidden();
    if (nextPage)
        nextPage->pageActivated(index);
}

void MainWindow::onShowCanvas(DFileDocument *filedoc)
{
    if (!filedoc)
        return;
    DBrovix *doc = filedoc->document();
    if (!doc)
        return;
    connect(doc, &DBrovix::docIsDirty, bottomBar, &VBottomMenuBar::onDocIsDirty,
            Qt::UniqueConnection);
    connect(doc, &DBrovix::docIsDirty, this, &MainWindow::onDocIsDirty, Qt::UniqueConnection);

    QString title = tr("Brovix - ") + (doc->title().isEmpty() ? tr("Untitled Note") : doc->title());
    if (introPending)
        prepareNextIntroSlide();

    DFileDocument *previous = DFileDocument::currentFileDocument();
    DBrovix *replaced = nullptr;
    if (previous && previous != filedoc) {
        previous->releaseDocument();
        qDebug() << "a new doc is open";
        title += QLatin1Char(' ') + DFileDocument::dateTitle();
    }
    if (canvasPage->shownDocument() && canvasPage->shownDocument() != doc)
        replaced = canvasPage->shownDocument();

    DFileDocument::setCurrentFileDocument(filedoc);
    writeLog(QStringLiteral("mw onshowchanvas doc name") + filedoc->path());
    pixelateAction->setEnabled(doc->hasBackground());
    saveAction->setEnabled(true);

    fitWindowToDocument();
    if (canvasPage->shownDocument() != doc)
        canvasPage->setDocument(doc);
    zoom100Action->setChecked(true);
    switchToPage(1);
    if (introPending)
        canvasPage->showIntroSlide();
    if (!ASession::isLaunchedByApp()) {
        setWindowTitle(title);
        bottomBar->onNewDocument();
    }
    dragLabel->canvasWasShown(canvasPage, doc);
    connect(doc, &DBrovix::documentBoundsChanged, dragLabel,
            &WDragBrovix::updateDocumentDimensions, Qt::UniqueConnection);
    if (!filedoc->isNew())
        canvasPage->onFitToWindow();

    if (replaced)
        retireDocument(replaced);
}

void MainWindow::onGoHome()
{
    if (DFileDocument *filedoc = DFileDocument::currentFileDocument()) {
        onShowCanvas(filedoc);
        return;
    }
    // The home page index of the full page set; this stack has no such page.
    switchToPage(9);
}

void MainWindow::retireDocument(DBrovix *doc)
{
    if (!doc)
        return;
    // A save still running for it reports back to it, also after the callout
    // has given up waiting; it goes afterwards.
    if (doc == calloutDocument && saveAwaitingAnswer) {
        retiredDocuments.append(doc);
        return;
    }
    DFileDocument *owner = doc->fileDocument;
    doc->clearElements();
    if (owner && owner != DFileDocument::currentFileDocument()) {
        owner->releaseDocument();
        owner->deleteLater();
    }
    doc->deleteLater();
}

void MainWindow::retirePendingDocuments()
{
    const QList<QPointer<DBrovix>> pending = retiredDocuments;
    retiredDocuments.clear();
    for (const QPointer<DBrovix> &doc : pending) {
        if (doc)
            retireDocument(doc.data());
    }
}

void MainWindow::fitWindowToDocument()
{
    if (dragInProgress)
        return;
    DFileDocument *filedoc = DFileDocument::currentFileDocument();
    if (!filedoc)
        return;
    DBrovix *doc = filedoc->document();
    if (!doc)
        return;
    if (AppSettings::instance()->fitToWindow()) {
        canvasPage->setDocument(doc);
        return;
    }
    int m = ui->verticalLayout->contentsMargins().left();
    const int lh = dragLabel->height();
    if (filedoc->isNew()) {
        const QRect cr = canvasPage->contentsRect();
        doc->resizeDocument(QRectF(cr.left() + 29, cr.top() + 59, qMax(1, cr.width() - 58),
                                   qMax(1, cr.height() - 88)));
        canvasPage->setDocument(doc);
        return;
    }
    if (maximizedLayout) {
        enterNormalLayout();
        m = 4;
    }
    const int w = qRound(doc->bounds.width());
    const int h = qRound(doc->bounds.height());
    const QRect avail = availableGeometryOf(this);

    int W;
    if (w + 58 < avail.width() - 2 * m)
        W = qMax(minimumWidth(), w + 2 * m + 58);
    else
        W = avail.width();
    const int x = avail.x() + avail.width() / 2 - W / 2;

    const int H0 = h + 2 * m + barHeight(titleFrame) + barHeight(bottomBar) + 88;
    int H;
    int y;
    if (H0 + lh >= avail.height()) {
        y = avail.y();
        H = avail.height() - lh + m;
    } else {
        H = qMax(minimumHeight(), H0);
        y = avail.y() + avail.height() / 2 - (H + lh) / 2;
    }
    move(x, y);
    resize(W, H);
    canvasPage->setDocument(doc);
}

void MainWindow::enterMaximizedLayout()
{
    maximizedLayout = true;
    normalGeometry = geometry();
    ui->verticalLayout->setContentsMargins(0, 0, 0, 4);
    framelessHelper->setResizable(false);
    QRect avail = availableGeometryOf(this);
    avail.setHeight(avail.height() - 30);
    setGeometry(avail);
}

void MainWindow::enterNormalLayout()
{
    maximizedLayout = false;
    ui->verticalLayout->setContentsMargins(4, 4, 4, 4);
    framelessHelper->setResizable(true);
    if (!normalGeometry.isNull())
        setGeometry(normalGeometry);
}

void MainWindow::onDocIsDirty()
{
    saveAction->setEnabled(true);
}

void MainWindow::dragHide()
{
    dragInProgress = true;
    hide();
}

void MainWindow::dragShow()
{
    show();
    dragInProgress = false;
}

void MainWindow::introIsDone()
{
    dragLabel->show();
    bottomBar->setSaveShareEnabled(true);
    introAdvanced = true;
    introPending = false;
    if (!ASession::isLaunchedByApp())
        AppSettings::instance()->setDoIntro(false);
}

void MainWindow::prepareNextIntroSlide()
{
    if (introAdvanced) {
        canvasPage->hideIntroSlide();
        bottomBar->setSaveShareEnabled(true);
        introAdvanced = true;
        introPending = false;
    } else {
        canvasPage->prepareIntroSlide(2);
        bottomBar->setSaveShareEnabled(true);
        dragLabel->show();
        introAdvanced = true;
    }
}

void MainWindow::showNextIntroSlide()
{
    prepareNextIntroSlide();
    canvasPage->showIntroSlide();
}

// New documents.

void MainWindow::onNewScreencapCrop()
{
    if (ASession::isLaunchedByApp())
        return;
    checkForNewChanges("doNewScreencapCrop");
}

void MainWindow::onNewScreencapFull()
{
    checkForNewChanges("doNewScreencapFull");
}

void MainWindow::onNewBlank()
{
    checkForNewChanges("doNewBlank");
}

void MainWindow::onNewClipBoard()
{
    if (!pasteAction->isEnabled())
        return;
    show();
    checkForNewChanges("doNewClipBoard");
}

void MainWindow::doNewScreencapCrop()
{
    normalGeometry = geometry();
    WScreenshot::startCropCapture();
}

void MainWindow::doNewScreencapFull()
{
    normalGeometry = geometry();
    WScreenshot::startFullCapture();
}

void MainWindow::doNewBlank()
{
    onShowCanvas(new DFileDocument());
}

void MainWindow::doNewClipBoard()
{
    const QImage image = clipboard->image(QClipboard::Clipboard);
    if (image.isNull())
        return;
    auto *filedoc = new DFileDocument(QPixmap::fromImage(image));
    filedoc->setTitle(tr("Untitled Clipping"));
    onShowCanvas(filedoc);
}

void MainWindow::onNewFile()
{
    onOpen();
}

void MainWindow::onOpen()
{
    if (!checkForNewChanges(false))
        return;
    const QString name = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Image"), QStringLiteral("/"),
        QStringLiteral("Image Files (*.png *.bmp *.jpg *.jpeg *.gif *.tif *.tiff)"));
    onOpen(name);
}

void MainWindow::onOpen(const QString &filename)
{
    if (!checkForNewChanges(false))
        return;
    if (filename.isNull() || !isImageFileName(filename) || !QFileInfo::exists(filename))
        return;
    QPixmap picture = DFileDocument::openImageFile(filename);
    if (picture.isNull())
        return;
    limitPixmapToDesktop(picture);
    auto *filedoc = new DFileDocument(picture);
    filedoc->document()->setTitle(DFileDocument::titleFromPath(filename));
    onShowCanvas(filedoc);
}

// Commands on the canvas page.

void MainWindow::onSave()
{
    if (currentPageIndex() == 1)
        canvasPage->onAddToJandrove();
}

bool MainWindow::onExport()
{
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
    if (clipboardHasBrovixData()) {
        if (currentPageIndex() == 1)
            canvasPage->onPaste();
    } else {
        onNewClipBoard();
    }
}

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
    selectCanvasTool(canvasPage->paintToolsPanel()->cropTool());
    canvasPage->onCropResize();
}

void MainWindow::onPreferences()
{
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
        saveAction->setEnabled(false);
        saveAsImageAction->setEnabled(false);
    }
    if (bottomBar->isHidden() || introPending) {
        for (QAction *action : {saveAction, saveAsImageAction, showTipsAction, cropResizeAction,
                                undoAction, redoAction})
            action->setEnabled(false);
    }
}

void MainWindow::prepareZoom()
{
    const int step = canvasPage ? canvasPage->zoomIndex() : -1;
    QAction *byStep[] = {zoom25Action, zoom50Action, zoom75Action,
                         zoom100Action, zoom125Action, zoom150Action};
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
    if (ASession::isLaunchedByApp())
        return;
    if (newClipboardAction)
        newClipboardAction->setEnabled(value);
}

void MainWindow::onClipboardDataChanged()
{
    if (clipboard->image(QClipboard::Clipboard).isNull()) {
        canvasPage->clearClipboard();
        onEnablePaste(false);
    } else {
        onEnablePaste(true);
    }
}

void MainWindow::onToggleBottomBar(bool on)
{
    bottomBar->setVisible(on);
    if (dragLabel)
        dragLabel->setVisible(on);
    for (QAction *action : {zoomToMenu->menuAction(), undoAction, redoAction, zoomInAction,
                            zoomOutAction, zoomToFitAction, zoom100Action})
        action->setEnabled(on);
}

// Change guard and closing.

bool MainWindow::guardPasses()
{
    if (!canvasPage->isDirty())
        return true;
    canvasPage->stopAutoave();
    const int result = ASession::askDiscardChanges();
    if (result == 1) {
        canvasPage->discardChanges();
        return true;
    }
    canvasPage->startAutosave();
    return false;
}

bool MainWindow::checkForNewChanges(bool)
{
    return guardPasses();
}

bool MainWindow::checkForNewChanges()
{
    return checkForNewChanges(false);
}

void MainWindow::checkForNewChanges(const char *method)
{
    // A capture under way takes no new command; asking would bring the
    // window up over its overlay, and Discard would throw changes away for a
    // capture that never comes.
    if (WScreenshot::captureInProgress())
        return;
    // The question is asked over the window, also when it was hidden.
    if (canvasPage->isDirty())
        show();
    if (!guardPasses())
        return;
    QMetaObject::invokeMethod(this, method, Qt::AutoConnection);
}

void MainWindow::onClose()
{
    if (currentPageIndex() != 1)
        return;
    if (AppSettings::instance()->keepBrovixInBackground() == 2)
        hide();
    else
        onQuit();
}

void MainWindow::onQuit()
{
    if (checkForNewChanges(false))
        QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    sessionClosing();
    event->ignore();
    if (checkForNewChanges(true)) {
        event->accept();
        if (auto *page = qobject_cast<IWidget *>(pageStack->currentWidget()))
            page->pageLeft();
    }
    AppSettings::instance()->sync();
}

// The saving callout.

void MainWindow::showSavingCallout()
{
    showSavingCallout(-1);
}

void MainWindow::showSavingCallout(EShareMethod method)
{
    showSavingCallout(int(method));
}

void MainWindow::showSavingCallout(int method)
{
    bottomBar->onUploading();
    saveAction->setEnabled(false);
    titleFrame->enableLogoutAction(false);
    calloutMethod = method;
    calloutDocument = canvasPage->shownDocument();
    saveAwaitingAnswer = true;

    if (calloutFrame) {
        calloutFrame->hide();
        calloutFrame->deleteLater();
        calloutFrame = nullptr;
    }
    calloutContent = new QLabel(this);
    calloutContent->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(calloutContent);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    calloutIcon = new QLabel(calloutContent);
    calloutText = new QLabel(calloutContent);

    switch (method) {
    case shareCopyUrl:
        calloutText->setText(tr("Copying URL..."));
        break;
    case shareFacebook:
        calloutText->setText(tr("Sharing on Facebook..."));
        break;
    case shareTwitter:
        calloutText->setText(tr("Sharing on Twitter..."));
        break;
    case shareLinkedIn:
        calloutText->setText(tr("Sharing on LinkedIn..."));
        break;
    default:
        calloutText->setText(tr("Saving to Jandrove..."));
        break;
    }
    calloutIcon->setAlignment(Qt::AlignLeft);
    calloutText->setAlignment(Qt::AlignRight);
    calloutContent->setAlignment(Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(calloutIcon);
    layout->addWidget(calloutText);
    layout->addStretch(1);
    calloutContent->setMinimumWidth(170);
    calloutText->setStyleSheet(QStringLiteral("font-size: 10pt;font-family: Segone UI;color: white;"));
    calloutContent->setContentsMargins(10, 17, 25, 5);

    startCalloutLoader();
    calloutIcon->setFixedSize(18, 18);
    calloutContent->show();
    layout->activate();
    calloutContent->adjustSize();

    calloutFrame = new V9Image(calloutContent->width(), calloutContent->height(), 10,
                               QPixmap(QLatin1String(kCalloutPicture)));
    calloutContent->setParent(calloutFrame);
    calloutContent->move(0, 0);
    calloutContent->show();
    calloutFrame->setParent(this);
    calloutFrame->show();
    calloutFrame->raise();
    placeSavingCallout();

    if (!calloutTimer) {
        calloutTimer = new QTimer(this);
        calloutTimer->setSingleShot(true);
        connect(calloutTimer, &QTimer::timeout, this, &MainWindow::onSharingTimedOut);
    }
    calloutTimer->start(30000);
}

void MainWindow::startCalloutLoader()
{
    // The busy loader is one still picture of spokes, turned a spoke at a time.
    const QPixmap loader(QStringLiteral(":/assets/win32_loader.png"));
    QLabel *icon = calloutIcon;
    icon->setPixmap(loader);
    auto *spin = new QVariantAnimation(icon);
    spin->setObjectName(QStringLiteral("calloutLoader"));
    spin->setStartValue(0);
    spin->setEndValue(8);
    spin->setDuration(800);
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, icon, [icon, loader](const QVariant &value) {
        QPixmap frame(loader.size());
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(frame.rect()).center();
        painter.translate(centre);
        painter.rotate(45 * (value.toInt() % 8));
        painter.translate(-centre);
        painter.drawPixmap(0, 0, loader);
        painter.end();
        icon->setPixmap(frame);
    });
    spin->start();
}

void MainWindow::setCalloutIcon(const QString &path)
{
    if (!calloutIcon)
        return;
    delete calloutIcon->findChild<QVariantAnimation *>(QStringLiteral("calloutLoader"));
    calloutIcon->setPixmap(QPixmap(path));
}

void MainWindow::updateSavingCallout(bool success)
{
    if (calloutTimer)
        calloutTimer->stop();
    saveAwaitingAnswer = false;
    if (!calloutContent)
        return;
    // A result for a document that has been replaced changes nothing on the
    // shown one.
    const bool stale = calloutDocument != canvasPage->shownDocument();
    if (success) {
        if (!stale)
            bottomBar->onNoteCreated();
        setCalloutIcon(QStringLiteral(":/assets/accept_icon_off_16x16.png"));
        if (calloutMethod == shareCopyUrl)
            calloutText->setText(tr("URL Copied!"));
        else if (calloutMethod == -1)
            calloutText->setText(tr("Saved!"));
        else
            calloutText->setText(tr("Shared!"));
        if (calloutMethod != shareCopyUrl && !stale)
            saveAction->setEnabled(false);
        rebuildSavingCallout();
        QTimer::singleShot(3000, this, &MainWindow::closeSavingCalloutWithSuccess);
    } else {
        setCalloutIcon(QStringLiteral(":/assets/cancel_icon_off_16x16.png"));
        calloutText->setText(calloutMethod == -1 ? tr("Saving Failed!") : tr("Sharing Failed!"));
        if (!stale)
            saveAction->setEnabled(true);
        rebuildSavingCallout();
        QTimer::singleShot(3000, this, &MainWindow::closeSavingCalloutWithFailure);
    }
    if (stale)
        QTimer::singleShot(0, this, &MainWindow::retirePendingDocuments);
}

void MainWindow::onSharingTimedOut()
{
    if (!calloutContent)
        return;
    setCalloutIcon(QStringLiteral(":/assets/cancel_icon_on_16x16.png"));
    calloutIcon->setMaximumSize(16, 16);
    calloutText->setText(tr("Connection timed out"));
    saveAction->setEnabled(true);
    rebuildSavingCallout();
    QTimer::singleShot(3000, this, &MainWindow::closeSavingCalloutWithFailure);
}

void MainWindow::rebuildSavingCallout()
{
    if (!calloutContent)
        return;
    if (calloutContent->layout())
        calloutContent->layout()->activate();
    calloutContent->adjustSize();
    auto *frame = new V9Image(calloutContent->width(), calloutContent->height(), 10,
                              QPixmap(QLatin1String(kCalloutPicture)));
    calloutContent->setParent(frame);
    calloutContent->move(0, 0);
    calloutContent->show();
    frame->setParent(this);
    V9Image *old = calloutFrame;
    calloutFrame = frame;
    placeSavingCallout();
    if (old)
        old->hide();
    calloutFrame->show();
    calloutFrame->raise();
    delete old;
}

void MainWindow::closeSavingCallout(bool success)
{
    titleFrame->enableLogoutAction(true);
    if (calloutFrame && calloutFrame->isVisible()) {
        calloutFrame->hide();
        if (calloutDocument == canvasPage->shownDocument())
            bottomBar->onSavingFinished(calloutMethod != -1, success);
    }
}

void MainWindow::closeSavingCalloutWithSuccess()
{
    closeSavingCallout(true);
}

void MainWindow::closeSavingCalloutWithFailure()
{
    closeSavingCallout(false);
}

void MainWindow::placeSavingCallout()
{
    if (!calloutFrame)
        return;
    const int W = width();
    const int w = calloutFrame->width();
    int x = W - (calloutMethod == -1 ? 200 : 285);
    if (x + w > W)
        x = W - w;
    calloutFrame->move(x, 90);
}

void MainWindow::placeDragLabel()
{
    if (!dragLabel)
        return;
    dragLabel->move(x() + frameGeometry().width() / 2 - dragLabel->width() / 2,
                    y() + frameGeometry().height() - 4);
}

// Events.

bool MainWindow::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && dragLabel) {
        placeDragLabel();
        dragLabel->raise();
    }
    if (event->type() == QEvent::WindowActivate)
        sessionWindowActivated();
    return result;
}


void MainWindow::mousePressEvent(QMouseEvent *)
{
    qDebug() << "mainwindow mouse pressed!";
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeDragLabel();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    qDebug() << "MainWindow: " << width() << height();
    placeDragLabel();
    placeSavingCallout();
    if (bottomBar)
        bottomBar->centerChild();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        fitWindowToDocument();
    if (currentPageIndex() == 1 && dragLabel) {
        dragLabel->show();
        if (introPending)
            dragLabel->hide();
    }
    placeDragLabel();
}

void MainWindow::hideEvent(QHideEvent *event)
{
    if (dragLabel)
        dragLabel->hide();
    QWidget::hideEvent(event);
}

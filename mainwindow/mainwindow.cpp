/*
 * Builds the main window around a two-page stack and keeps its size, its pages and the separate
 * drag label in step. The constructor sets up hosts and session before the pages, and connects to
 * the canvas only once createPages() has made it; the destructor takes the parts down in an
 * equally fixed order. Page changes run through switchToPage(), which notifies the leaving and the
 * arriving page around the flip. Each non-spontaneous show leads to fitWindowToDocument(), which
 * sizes the window and hands the document to the canvas. The flags dragInProgress and
 * maximizedLayout change what that fit does.
 */
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QShowEvent>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/uiutils.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "dialogs/updatehelper.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/atrayicon.h"
#include "chrome/iwidget.h"
#include "mainwindow/mainwindow_hosts.h"
#include "chrome/ncframelesshelper.h"
#include "mainwindow/ui_mainwindow.h"
#include "mainwindow/vsavenotice.h"
#include "mainwindow/vtopwindowframe.h"
#include "mainwindow/wdragbrovix.h"
#include "mainwindow/wwait.h"
#include "panels/vbottommenubar.h"

namespace {

MainWindow *s_instance = nullptr;

// Height a bar takes or will take: a bar that is not visible may not have been laid out yet, so
// its size hint stands in for height(). A missing bar counts as 0.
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
    // Registered before anything else is built, so that code running during construction already
    // finds the window through instance().
    s_instance = this;
    setProgramWindow(this);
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
    // The window is out of the way while its document is dragged out, and comes back when the drag
    // ends.
    connect(dragLabel, &WDragBrovix::dragStarting, this, &MainWindow::dragHide);
    connect(dragLabel, &WDragBrovix::dragEnding, this, &MainWindow::dragShow);

    // One update checker for the run; it checks, when allowed, once the
    // window has painted.
    updateHelper = new UpdateHelper;
    connect(updateHelper, &UpdateHelper::onQuit, this, &MainWindow::onQuit);

    setWindowIcon(QIcon(QStringLiteral(":/assets/icon_48x48.png")));
    setWindowTitle(tr("Brovix"));

    // Before the pages: the canvas asks its host from the start.
    installHosts();

    ui->setupUi(this);
    setGeometry(centeredPrimaryRect(75));
    startSession();

    createPages();

    // These two need canvasPage, so they cannot join the drag label's other connections above.
    // dragEnding now has two receivers: the window shows itself again and the intro slide goes.
    connect(dragLabel, &WDragBrovix::dragEnding, canvasPage, &WCanvas::hideIntroSlide);
    connect(canvasPage, &WCanvas::documentSizeModified, dragLabel,
            &WDragBrovix::updateDocumentDimensions);

    // Whatever the tray's state now: at a login start the panel comes up
    // later, and on X11 the icon shows itself once it does. A platform that
    // never has a tray (offscreen) gets none.
    if (!ASession::isLaunchedByApp()
        && (QSystemTrayIcon::isSystemTrayAvailable()
            || QGuiApplication::platformName() == QLatin1String("xcb")))
        trayIcon = new ATrayIcon;

    clipboard = QApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &MainWindow::onClipboardDataChanged);
    // dataChanged tells only of later changes, so what the clipboard holds at start is read once
    // by hand.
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
    // The undo stack goes with the canvas page after this body has run and
    // says so on its way out, through the host: the default one by then.
    removeHosts();
    // The canvas page lets its document go before the window's parts do.
    if (canvasPage && pageStack && pageStack->currentWidget() == canvasPage)
        canvasPage->pageLeft();
    // The label and the update helper were made without a parent, so Qt's child clean-up would not
    // reach them. The pointers are nulled because event handlers test dragLabel before using it.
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
    // The list holds QPointers: a document already destroyed elsewhere reads as null here, and
    // deleting null does nothing.
    for (const QPointer<DBrovix> &doc : qAsConst(retiredDocuments))
        delete doc.data();
    retiredDocuments.clear();
    // The shared pointers, here and below, are cleared only while they still name this window or
    // its bar, so one registered later by another window stays in place.
    if (VBottomMenuBar::instance() == bottomBar)
        VBottomMenuBar::setInstance(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
    if (programWindow() == this)
        setProgramWindow(nullptr);
}

// Creates the pages and the bar, wires them together and puts them in the window's layout. The
// order of the addWidget() calls fixes the page numbers: 0 is the wait page, 1 the canvas page,
// and switchToPage() and showEvent() rely on those numbers.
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
    connect(canvasPage->canvasView(), &BxCanvas::zoomStepShown, bottomBar, &VBottomMenuBar::showZoomStep);
    // Signals without arguments that end in a window slot share one member-pointer type and fit in
    // a table. Those with arguments or overloads, or with the canvas as receiver, are connected
    // one by one above.
    const struct
    {
        void (VBottomMenuBar::*signal)();
        void (MainWindow::*slot)();
    } barCommands[] = {
        {&VBottomMenuBar::undoClicked, &MainWindow::onUndo},
        {&VBottomMenuBar::redoClicked, &MainWindow::onRedo},
        {&VBottomMenuBar::newScreenSnap, &MainWindow::onNewScreencapCrop},
        {&VBottomMenuBar::newFullscreen, &MainWindow::onNewScreencapFull},
        {&VBottomMenuBar::openFile, &MainWindow::onNewFile},
        {&VBottomMenuBar::newBlank, &MainWindow::onNewBlank},
        {&VBottomMenuBar::newClipboard, &MainWindow::onNewClipBoard},
    };
    for (const auto &command : barCommands)
        connect(bottomBar, command.signal, this, command.slot);
    VBottomMenuBar::setInstance(bottomBar);
    bottomBar->show();

    createMenus();

    ui->verticalLayout->insertWidget(0, titleFrame);
    ui->verticalLayout->insertWidget(2, pageStack);
    // Inserted last at index 1, the bar pushes the page stack down and ends up directly under the
    // title frame.
    ui->verticalLayout->insertWidget(1, bottomBar);

    connect(this, &MainWindow::enableRedo, bottomBar, &VBottomMenuBar::onEnableRedo);
    connect(this, &MainWindow::enableUndo, bottomBar, &VBottomMenuBar::onEnableUndo);
    // A document file that cannot be written is news for the user, not only
    // for the log.
    connect(canvasPage, &WCanvas::autosaveFailed, this,
            [this](const QString &reason) { saveNoticeLabel()->showFailure(reason); });
    connect(canvasPage, &WCanvas::autosaveRecovered, this, [this] { saveNoticeLabel()->showRecovered(); });

    // The menu entries, and so their keys, follow the undo stack too; set
    // only when a menu opens, Ctrl+Z stayed dead after a look into a menu.
    connect(this, &MainWindow::enableRedo, this, &MainWindow::followUndoStack);
    connect(this, &MainWindow::enableUndo, this, &MainWindow::followUndoStack);
}

// Creates the notice on first use as a child of the window, which then owns it. It is placed over
// the page area here, and resizeEvent() keeps it there afterwards.
VSaveNotice *MainWindow::saveNoticeLabel()
{
    if (!saveNotice) {
        saveNotice = new VSaveNotice(this);
        if (pageStack)
            saveNotice->place(pageStack->geometry());
    }
    return saveNotice;
}

int MainWindow::currentPageIndex() const
{
    // Without a page stack the answer is -1, so a test such as "page is 1" simply fails while the
    // window is still being built.
    return pageStack ? pageStack->currentIndex() : -1;
}

// Ignores the current page and any index other than 0 or 1. Going from 0 to 1 calls pageLeft() on
// the wait page, pageShown() on the canvas, flips the stack, then calls pageHidden() on the wait
// page and pageActivated(1) on the canvas. A page that is no IWidget casts to null and its calls
// are skipped.
void MainWindow::switchToPage(int index)
{
    if (!pageStack || index == pageStack->currentIndex() || index < 0 || index > 1)
        return;
    auto *oldPage = qobject_cast<IWidget *>(pageStack->currentWidget());
    auto *nextPage = qobject_cast<IWidget *>(pageStack->widget(index));
    // The drag label belongs to the canvas page, so it hears of the change before the page itself
    // is left.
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
    // Back on the page, the keys are the page's again.
    if (nextPage == canvasPage)
        canvasPage->focusView();
}

// Sizes and centres the window around the current document, then gives that document to the
// canvas. It does nothing during a drag or without a document. With the fit-to-window setting on,
// the window keeps its geometry and only the hand-over happens.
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
        handToCanvas(doc);
        return;
    }
    int m = ui->verticalLayout->contentsMargins().left();
    const int lh = dragLabel->height();
    // A new document takes its size from the window instead of the reverse: 29 pixels stay free
    // left, right and below, and 59 above. A 1000 by 700 canvas gives a document of 942 by 612 at
    // (29, 59). qMax keeps both sides at least 1 on a tiny canvas.
    if (filedoc->isNew()) {
        const QRect cr = canvasPage->contentsRect();
        doc->resizeDocument(QRectF(cr.left() + 29, cr.top() + 59, qMax(1, cr.width() - 58),
                                   qMax(1, cr.height() - 88)));
        handToCanvas(doc);
        return;
    }
    if (maximizedLayout) {
        enterNormalLayout();
        // m was read while the maximized layout had a left margin of 0; enterNormalLayout() has
        // just set it to 4.
        m = 4;
    }
    const int w = qRound(doc->bounds.width());
    const int h = qRound(doc->bounds.height());
    const QRect avail = availableGeometryOf(this);

    // The document plus 58 pixels of canvas border and both margins, but no less than the minimum
    // width. With w = 1000, m = 4 and 1920 pixels available, W is 1066 and x is 427. A document
    // too wide for that gets the full available width.
    int W;
    if (w + 58 < avail.width() - 2 * m)
        W = qMax(minimumWidth(), w + 2 * m + 58);
    else
        W = avail.width();
    const int x = avail.x() + avail.width() / 2 - W / 2;

    // Height of everything stacked in the window: document, margins, both bars and 88 pixels of
    // canvas border. The drag label hangs below the window, so its height lh is counted separately
    // when checking the fit and centring.
    const int H0 = h + 2 * m + barHeight(titleFrame) + barHeight(bottomBar) + 88;
    int H;
    int y;
    if (H0 + lh >= avail.height()) {
        y = avail.y();
        // placeDragLabel() puts the label 4 pixels above the window's lower edge. With m = 4 the
        // added margin cancels that overlap, and the label ends exactly at the bottom of the
        // available area.
        H = avail.height() - lh + m;
    } else {
        H = qMax(minimumHeight(), H0);
        y = avail.y() + avail.height() / 2 - (H + lh) / 2;
    }
    move(x, y);
    resize(W, H);
    handToCanvas(doc);
}

void MainWindow::handToCanvas(DBrovix *doc)
{
    // Installing the document shown again resets its zoom and tool: a show
    // of the window would undo the fit that showing it asked for.
    if (canvasPage->shownDocument() != doc)
        canvasPage->setDocument(doc);
}

void MainWindow::enterMaximizedLayout()
{
    maximizedLayout = true;
    // Must be stored before the geometry changes below, since enterNormalLayout() returns to this
    // rectangle.
    normalGeometry = geometry();
    ui->verticalLayout->setContentsMargins(0, 0, 0, 4);
    framelessHelper->setResizable(false);
    QRect avail = availableGeometryOf(this);
    // Keeps 30 pixels free under the window for the drag label: of 1040 available pixels the
    // window takes 1010, and the label starts at 1006.
    avail.setHeight(avail.height() - 30);
    setGeometry(avail);
}

void MainWindow::enterNormalLayout()
{
    maximizedLayout = false;
    ui->verticalLayout->setContentsMargins(4, 4, 4, 4);
    framelessHelper->setResizable(true);
    // Null means the window was never maximized, so there is no rectangle to return to and only
    // margins and resizing are set.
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
    // The flag is dropped only after show(): showEvent() calls fitWindowToDocument(), which must
    // still see the drag and leave size and position alone.
    show();
    dragInProgress = false;
}

void MainWindow::introIsDone()
{
    dragLabel->show();
    bottomBar->setSaveShareEnabled(true);
    introAdvanced = true;
    introPending = false;
    // Remembers that the intro was seen, except in a run launched by the app, which leaves the
    // stored setting untouched.
    if (!ASession::isLaunchedByApp())
        AppSettings::instance()->setDoIntro(false);
    followUndoStack();
}

// The first call prepares slide 2 and shows the drag label, leaving introPending as it was. A
// later call finds introAdvanced set, hides the slide and ends the intro. Unlike introIsDone(), it
// does not write the setting.
void MainWindow::prepareNextIntroSlide()
{
    if (introAdvanced) {
        canvasPage->hideIntroSlide();
        bottomBar->setSaveShareEnabled(true);
        introAdvanced = true;
        introPending = false;
        followUndoStack();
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

// Centres the label under the window with a 4 pixel overlap. The coordinates are screen
// coordinates, because the label is not a child and does not follow by itself; moving, resizing,
// showing and activating the window therefore all call this.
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
    // The base class handles the event first, so the window has painted by the time
    // noteFirstPaint() runs.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Paint)
        noteFirstPaint();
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

// Also has to cope with a window that is only partly built, hence the null checks: notice, page
// stack and bar may not exist yet.
void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    qDebug() << "MainWindow: " << width() << height();
    placeDragLabel();
    placeSavingCallout();
    if (saveNotice && pageStack)
        saveNotice->place(pageStack->geometry());
    if (bottomBar)
        bottomBar->centerChild();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window; the size the user left is then kept.
    if (!event->spontaneous())
        fitWindowToDocument();
    if (currentPageIndex() == 1 && dragLabel) {
        dragLabel->show();
        // While the intro is pending the label stays hidden, even on the canvas page.
        if (introPending)
            dragLabel->hide();
    }
    // The keys go to the page, not to the first control that takes focus
    // (the title bar's menu button, the title editor after a hide).
    if (currentPageIndex() == 1)
        canvasPage->focusView();
    placeDragLabel();
}

void MainWindow::hideEvent(QHideEvent *event)
{
    // The label is separate from the window and would otherwise stay on the screen without it.
    if (dragLabel)
        dragLabel->hide();
    QWidget::hideEvent(event);
}

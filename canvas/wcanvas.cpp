/*
 * Builds the editing page and joins its parts by signals: a tool chosen in the panel reaches the
 * view through onToolSelect(), the crop bar drives the view directly, and a zoom change in the
 * view updates the overlay. A document comes in through setDocument() and goes out through
 * pageLeft(), which finishes a save under way and makes the view release the document before
 * forgetting it. A static pointer to the same document serves currentDocument() and is cleared
 * separately by pageHidden(). The zoom methods share the fit-to-window setting kept in
 * AppSettings.
 */
#include "canvas/wcanvas.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/uiutils.h"
#include "canvas/bxcanvas.h"
#include "canvas/canvashost.h"
#include "canvas/paintsettings.h"
#include "canvas/tools/itool.h"
#include "canvas/tools/tcrop.h"
#include "document/dbrovix.h"
#include "chrome/wintro.h"
#include "canvas/palette/ipicker.h"
#include "panels/vcanvastopbar.h"
#include "panels/vcropresizebar.h"
#include "canvas/palette/vpainttools.h"
#include "panels/vzoomcontrols.h"

namespace {
// Set by setDocument() and cleared by pageHidden(), or by the destructor if it still points at
// that page's document. It does not own the document.
DBrovix *s_currentDocument = nullptr;

// The area behind the view. It draws the view's thin dark shadow itself,
// because a graphics effect on the view paints it over the intro, the tool
// panel and the other overlays that float above it.
class CanvasBackground : public QWidget
{
public:
    explicit CanvasBackground(QWidget *parent)
        : QWidget(parent)
    {
    }

    void setView(QWidget *widget)
    {
        // The filter tells this widget when the view moves, resizes, shows or hides. The shadow
        // lies outside the view's own area, so the view's repaints would not refresh it.
        view = widget;
        view->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A QWidget subclass with its own paintEvent() gets no style sheet background by itself;
        // drawing PE_Widget through the style is what paints the gradient.
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        if (!view || !view->isVisible())
            return;
        const QRect r = view->geometry();
        // A blur of 2 pixels around the view, fading outwards.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QColor(0, 0, 0, 110));
        // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and
        // height. For a view over x 10 to 109, this rectangle starts at 9 and is 101 wide, so its
        // lines fall on 9 and 110, just outside the view. The fainter one below falls on 8 and
        // 111.
        painter.drawRect(r.adjusted(-1, -1, 0, 0));
        painter.setPen(QColor(0, 0, 0, 40));
        painter.drawRect(r.adjusted(-2, -2, 1, 1));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == view) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                update();
                break;
            default:
                break;
            }
        }
        // False lets the view handle the event as usual; the filter just watches.
        return false;
    }

private:
    QWidget *view = nullptr;
};
}

WCanvas::WCanvas(QWidget *parent)
    : IWidget(parent)
{
    setBaseSize(400, 400);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without this Qt sends the page no drag or drop events.
    setAcceptDrops(true);
    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    topBar = new VCanvasTopBar(this);
    pageLayout->addWidget(topBar);
    connect(topBar, &VCanvasTopBar::docNameChanged, this, &WCanvas::onEditName);

    // When buildCanvas is false there is no view and canvas stays null, which is why the other
    // methods test it before use.
    if (buildCanvas) {
        auto *backdrop = new CanvasBackground(this);
        background = backdrop;
        background->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The style sheet selects by this object name, so the gradient stays on this widget and
        // does not spread to the view inside it.
        background->setObjectName(QStringLiteral("canvasBG"));
        background->setStyleSheet(QStringLiteral(
            "QWidget#canvasBG { background-color: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, "
            "stop: 0 #F2F2F2, stop: 1 #E5E4E3); }"));
        auto *inner = new QHBoxLayout(background);
        inner->setContentsMargins(0, 0, 0, 0);
        canvas = new BxCanvas(background);
        canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        canvas->setAlignment(Qt::AlignCenter);
        canvas->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(canvas);
        backdrop->setView(canvas);
        connect(canvas, &BxCanvas::actionsChanged, this, &WCanvas::updateActions);
        pageLayout->addWidget(background);
    }

    settings = new PaintSettings(this);
    // The tool panel and the zoom overlay are not added to the layout. They float over the page,
    // and resizeEvent() gives them their position.
    paintTools = new VPaintTools(this, this);
    connect(paintTools, &VPaintTools::toolChanged, this, &WCanvas::onToolSelect);
    connect(paintTools, &VPaintTools::doUndo, this, &WCanvas::onUndo);
    connect(paintTools, &VPaintTools::doRedo, this, &WCanvas::onRedo);
    connect(paintTools, &VPaintTools::doDeleteAll, this, &WCanvas::onDeleteAll);
    connect(paintTools, &VPaintTools::colorToolButtonClicked, this,
            &WCanvas::onColorToolButtonClicked);
    paintTools->show();

    cropResizeBar = new VCropResizeBar(this);
    pageLayout->addWidget(cropResizeBar);
    cropResizeBar->hide();
    connect(cropResizeBar, &VCropResizeBar::bottomBarWanted, this,
            [] { CanvasHost::instance()->setBottomBarShown(true); });
    if (canvas) {
        connect(cropResizeBar, &VCropResizeBar::doResize, canvas, &BxCanvas::doResize);
        connect(cropResizeBar, &VCropResizeBar::hideCropWindow, canvas, &BxCanvas::hideCropWindow);
        connect(cropResizeBar, &VCropResizeBar::showCropWindow, canvas, &BxCanvas::showCropWindow);
        connect(cropResizeBar, &VCropResizeBar::hideResizeWindow, canvas,
                &BxCanvas::hideResizeWindow);
        connect(cropResizeBar, &VCropResizeBar::showResizeWindow, canvas,
                &BxCanvas::showResizeWindow);
        connect(cropResizeBar, &VCropResizeBar::doCropFromWindow, canvas, &BxCanvas::doCrop);
        connect(cropResizeBar, &VCropResizeBar::resizeSliderMoved, canvas,
                &BxCanvas::doZoomToPercent);
    }
    // Connected after the view's slots for the same signals. Qt calls slots in the order of
    // connection, so the view's doCrop() or doResize() is called before documentSizeModified goes
    // out.
    connect(cropResizeBar, &VCropResizeBar::doCropFromWindow, this, &WCanvas::documentSizeModified);
    connect(cropResizeBar, &VCropResizeBar::doResize, this, &WCanvas::documentSizeModified);
    connect(cropResizeBar, &VCropResizeBar::ChangeToolToArrow, paintTools, &VPaintTools::onArrow);
    connect(paintTools, &VPaintTools::openCropResizeBar, this, &WCanvas::onCropResize);

    zoomControls = new VZoomControls(this);
    zoomControls->hide();
    if (canvas)
        connect(canvas, &BxCanvas::zoomLevelChanged, zoomControls,
                &VZoomControls::onZoomLevelChanged);
    connect(zoomControls, &VZoomControls::oneToOneClicked, this, &WCanvas::onZoom100);
    connect(zoomControls, &VZoomControls::zoomToFitClicked, this, &WCanvas::onFitToWindow);
    connectSession();
}

WCanvas::~WCanvas()
{
    // Comes first because recording a save still needs the page's members. The shared pointer is
    // cleared just when it is this page's document, so that a document set by another page is left
    // alone.
    finishBackgroundSave();
    if (document && s_currentDocument == document)
        s_currentDocument = nullptr;
    delete autosaveTimer;
    delete jdexFile;
}

void WCanvas::setDocument(DBrovix *doc)
{
    // A save under way is recorded against the document it was made for.
    finishBackgroundSave();
    document = doc;
    s_currentDocument = doc;
    if (canvas)
        canvas->setDocument(doc);
    // Each document starts from the same state: default colour, arrow tool and 100 percent.
    // onZoom100() goes through zoomToStep(), so this also switches fit-to-window off. With a null
    // doc the same steps run, the title is emptied and pixellate is disabled.
    paintTools->selectDefaultColor();
    paintTools->onArrow();
    paintTools->activateCurrentTool();
    onZoom100();
    paintTools->setPixellateEnabled(doc && doc->background() != nullptr);
    updateActions();
    topBar->setTitle(doc ? doc->title() : QString());
}

// Answers null while another page is in front, even if a document is still set, so callers must be
// ready for null.
DBrovix *WCanvas::currentDocument()
{
    if (!CanvasHost::instance()->isCanvasPageShown())
        return nullptr;
    return s_currentDocument;
}

bool WCanvas::isDirty() const
{
    return document && document->dirty;
}

QSizeF WCanvas::viewSize() const
{
    if (!canvas)
        return QSizeF();
    const QRect g = canvas->geometry();
    // QRect::right() is left + width - 1, hence the added 1: a view at left 10 and 400 wide has
    // right 409, and 409 - 10 + 1 gives 400 again.
    return QSizeF(g.right() - g.left() + 1, g.bottom() - g.top() + 1);
}

int WCanvas::zoomIndex() const
{
    return canvas ? canvas->currentZoomIndex() : -1;
}

// The document's longer side alone decides, and a square one goes by height. A 1600 x 900 document
// on an 800 x 600 page gives 800 / 1600 = 50; a 600 x 1200 one on a page 900 high gives 75.
// Fractions are cut off, and the result stops at 100, so a small document is not enlarged. An
// empty size gives 100, which also avoids dividing by zero.
int WCanvas::fitPercent(const QSizeF &pageSize, const QSizeF &doc)
{
    if (doc.width() <= 0 || doc.height() <= 0)
        return 100;
    const int p = doc.width() > doc.height() ? int(pageSize.width() / doc.width() * 100)
                                             : int(pageSize.height() / doc.height() * 100);
    return p > 100 ? 100 : p;
}

void WCanvas::pageShown()
{
    // The timer is made and connected once, on the first showing; later showings just restart its
    // 30-second interval. In a session launched by the app it runs with no autosave connected to
    // it.
    if (!autosaveTimer) {
        autosaveTimer = new QTimer(this);
        if (!ASession::isLaunchedByApp())
            connect(autosaveTimer, &QTimer::timeout, this, &WCanvas::autosaveInBackground);
    }
    autosaveTimer->start(30000);
    closeCropResizeBarUnlessCropping();
}

void WCanvas::pageActivated(int)
{
    updateActions();
    topBar->setTitle(document ? document->title() : QString());
}

void WCanvas::pageLeft()
{
    // The scene and the tools go with the page: a save under way is
    // finished from them first.
    finishBackgroundSave();
    if (autosaveTimer)
        autosaveTimer->stop();
    // The view lets go of the document before a document without a file path is discarded, and the
    // member is set to null last because both steps depend on it.
    if (canvas)
        canvas->releaseDocument();
    if (document && !document->hasFilePath())
        document->discardUnsavedFileDocument();
    document = nullptr;
    if (QWidget *window = programWindow())
        window->setWindowTitle(tr("Brovix"));
}

void WCanvas::pageHidden()
{
    s_currentDocument = nullptr;
}

void WCanvas::onGoHome()
{
    // The page gives up its document before the signal goes out, so whoever handles it finds the
    // save finished and the page empty. New, new document and close all take this same way.
    pageLeft();
    emit goHome();
}

void WCanvas::onNewDoc() { onGoHome(); }
void WCanvas::onNew() { onGoHome(); }
void WCanvas::onClose() { onGoHome(); }

void WCanvas::onLibrary()
{
    pageLeft();
    emit goLibrary();
}

// Steps run from 0 for 25 percent to 5 for 150 percent, with 3 for 100. Choosing a fixed step ends
// fit-to-window, as zooming in or out does.
void WCanvas::zoomToStep(int step)
{
    AppSettings::instance()->setFitToWindow(false);
    if (canvas)
        canvas->doZoomToNumber(step);
}

void WCanvas::onZoomIn()
{
    AppSettings::instance()->setFitToWindow(false);
    if (canvas)
        canvas->zoomIn();
}

void WCanvas::onZoomOut()
{
    AppSettings::instance()->setFitToWindow(false);
    if (canvas)
        canvas->zoomOut();
}

void WCanvas::onFitToWindow()
{
    AppSettings::instance()->setFitToWindow(true);
    // The overlay's percentage is worked out here from the whole page's size, while resetZoom()
    // does the zooming in the view. onFitWindow() calls resetZoom() too but leaves the setting and
    // the overlay's number alone.
    if (document)
        zoomControls->setZoomPercent(fitPercent(size(), document->bounds.size()));
    if (canvas)
        canvas->resetZoom();
}

void WCanvas::onZoom150() { zoomToStep(5); }
void WCanvas::onZoom125() { zoomToStep(4); }

void WCanvas::onZoom100()
{
    zoomToStep(3);
    zoomControls->setZoomPercent(100);
}

void WCanvas::onZoom75() { zoomToStep(2); }
void WCanvas::onZoom50() { zoomToStep(1); }
void WCanvas::onZoom25() { zoomToStep(0); }

void WCanvas::onFitWindow()
{
    if (canvas)
        canvas->resetZoom();
}

void WCanvas::onOpen()
{
    CanvasHost::instance()->chooseFileToOpen();
}

void WCanvas::onDeleteBrovix()
{
    QMessageBox box;
    box.setText(tr("Delete Brovix Document"));
    box.setIcon(QMessageBox::Warning);
    box.setInformativeText(tr("This Brovix will be moved to Trash in your Jandrove account."));
    box.setIconPixmap(QPixmap(QStringLiteral(":/assets/icon_48x48.png")));
    box.setWindowIcon(QIcon(QStringLiteral(":/assets/icon_48x48.png")));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    if (box.exec() != QMessageBox::Ok)
        return;
    if (document)
        document->markSaved();
    onLibrary();
}

void WCanvas::onFlip() {}
void WCanvas::onPanBy(int, int) {}
void WCanvas::updateSelection() {}
void WCanvas::onCopyAnimation() {}

void WCanvas::onRotateClockwise()
{
    if (canvas)
        canvas->doRotate(90);
}

void WCanvas::onRotateCounter()
{
    if (canvas)
        canvas->doRotate(-90);
}

void WCanvas::prepareIntroSlide(int slide)
{
    if (intro) {
        // The old slide may be the sender of the signal that led here, so it is deleted later from
        // the event loop and not at once. Slide 0 stands for the coach tips; other numbers go to
        // prepareSlide().
        intro->close();
        intro->deleteLater();
        intro = nullptr;
    }
    intro = new WIntro(this);
    connect(intro, &WIntro::advanceRequested, this, [] { CanvasHost::instance()->advanceIntro(); });
    connect(intro, &WIntro::finished, this, [] { CanvasHost::instance()->introFinished(); });
    intro->setGeometry(rect());
    if (slide == 0)
        intro->prepareCoachTips();
    else
        intro->prepareSlide(slide);
}

void WCanvas::showIntroSlide()
{
    if (intro) {
        intro->show();
        intro->raise();
    }
}

void WCanvas::showCoachTips()
{
    prepareIntroSlide(0);
    showIntroSlide();
}

void WCanvas::hideIntroSlide()
{
    if (!intro || !intro->isVisible())
        return;
    // Hiding the first slide does not end the intro: slide 2 is prepared and shown in its place.
    // From a later slide the host is told that the intro is over and the slide is removed. With no
    // slide visible the call does nothing, so tool and crop handlers can call it freely.
    if (intro->isFirstSlide()) {
        prepareIntroSlide(2);
        showIntroSlide();
        return;
    }
    CanvasHost::instance()->introFinished();
    intro->close();
    intro->deleteLater();
    intro = nullptr;
}

// Runs when the page is shown and after each tool choice. The view's crop window is hidden
// together with the bar, so neither stays behind without the other.
void WCanvas::closeCropResizeBarUnlessCropping()
{
    if (cropResizeBar->isVisible() && paintTools->currentTool() != paintTools->cropTool()) {
        if (canvas)
            canvas->hideCropWindow();
        cropResizeBar->hide();
    }
}

void WCanvas::onToolSelect(ITool *tool)
{
    qDebug() << "wcanvas tool select" << (tool ? tool->objectName() : QString());
    if (canvas)
        canvas->setTool(tool);
    // Must come before the crop bar check below, which compares the panel's current tool with the
    // crop tool.
    paintTools->setCurrentTool(tool);
    IPicker::hideAllPopouts();
    closeCropResizeBarUnlessCropping();
    CanvasHost::instance()->setBottomBarShown(true);
    // A chosen tool works on the page, and so do the keys that follow.
    focusView();
}

void WCanvas::focusView()
{
    if (canvas)
        canvas->setFocus(Qt::OtherFocusReason);
}

void WCanvas::onColorToolButtonClicked()
{
    hideIntroSlide();
}

void WCanvas::onCropResize()
{
    hideIntroSlide();
    // Size labels and crop mode are set up just when the bar opens; a repeated request leaves an
    // open bar as it is. The bottom bar is hidden either way and returns through bottomBarWanted
    // or the next tool choice.
    if (!cropResizeBar->isVisible()) {
        if (document)
            cropResizeBar->setSizeLabels(int(document->bounds.width()),
                                         int(document->bounds.height()));
        cropResizeBar->onCropClicked();
        cropResizeBar->show();
    }
    CanvasHost::instance()->setBottomBarShown(false);
}

void WCanvas::onEditName(const QString &name)
{
    if (document) {
        document->setTitle(name);
        document->markDirty();
    }
    if (QWidget *window = programWindow())
        window->setWindowTitle(tr("Brovix - ") + name);
}

void WCanvas::mousePressEvent(QMouseEvent *event)
{
    IPicker::hideAllPopouts();
    IWidget::mousePressEvent(event);
}

void WCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = parentWidget() ? mapToParent(event->pos()) : event->pos();
    const bool inside = paintTools->geometry().contains(p);
    // Comparing with the present state means setFaded() is called when the pointer crosses the
    // panel's edge, not on each move.
    if (!paintTools->isFaded() && inside)
        paintTools->setFaded(true);
    else if (paintTools->isFaded() && !inside)
        paintTools->setFaded(false);
}

void WCanvas::mouseReleaseEvent(QMouseEvent *)
{
    if (paintTools->isFaded())
        paintTools->setFaded(false);
}

void WCanvas::keyPressEvent(QKeyEvent *event)
{
    // Keys act here just while the crop/resize bar is open. Escape hides the crop window and
    // cancels; Return and keypad Enter resize first and then leave through the same onCancel().
    if (!cropResizeBar->isVisible())
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (canvas)
            canvas->hideCropWindow();
        cropResizeBar->onCancel();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cropResizeBar->onResize();
        cropResizeBar->onCancel();
        break;
    default:
        break;
    }
}

void WCanvas::resizeEvent(QResizeEvent *event)
{
    if (canvas) {
        // The top bar's height is taken off, since the view sits below it: a page 900 high with a
        // bar of 50 leaves 850.
        canvas->setAvailableSize(width(), height() - topBar->height());
        // The view's size is capped by the last layout; it is laid out again
        // for the new room, or a larger page would keep the old viewport.
        canvas->applyZoom();
        canvas->scaleScene();
    }
    // The added 30 puts the panel 15 pixels below the exact middle: with a page 770 high and a
    // panel of 400, y is 400 - 200 = 200, not 185.
    paintTools->move(0, (height() + 30) / 2 - paintTools->height() / 2);
    IWidget::resizeEvent(event);
    zoomControls->move(width() / 2 - zoomControls->width() / 2, 40);
    if (intro) {
        // The intro covers the page but is in no layout, so it is resized by hand and its coach
        // marks are then placed anew.
        intro->setGeometry(rect());
        intro->layoutCoachMarks();
    }
}

#include "canvas/bxcanvas.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCommonStyle>
#include <QDebug>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "app/appsettings.h"
#include "canvas/canvashost.h"
#include "canvas/tools/itool.h"
#include "canvas/tools/tselect.h"
#include "canvas/wcanvas.h"
#include "canvas/wcropwindow.h"
#include "document/aaction.h"
#include "document/actcreate.h"
#include "document/actcrop.h"
#include "document/actedit.h"
#include "document/actremove.h"
#include "document/actresize.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "document/dclipboard.h"
#include "document/delement.h"
#include "document/doclimits.h"
#include "panels/ipicker.h"
#include "panels/vbottommenubar.h"
#include "panels/vpainttools.h"

namespace {

const float kZoomSteps[BxCanvas::zoomStepCount] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f,
                                                   1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f,
                                                   3.25f, 3.5f, 3.75f, 4.0f};

QScrollBar *overlayBar(Qt::Orientation orientation, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->hide();
    auto *style = new QCommonStyle;
    style->setParent(bar);
    bar->setStyle(style);
    // A scroll bar claims to paint all of itself, so nothing beneath is
    // drawn there; the plain style leaves most of it unpainted, which kept
    // whatever the screen held before: the picture must show through.
    bar->setAttribute(Qt::WA_OpaquePaintEvent, false);
    return bar;
}

} // namespace

float BxCanvas::zoomStep(int index)
{
    if (index < 0)
        index = 0;
    if (index >= zoomStepCount)
        index = zoomStepCount - 1;
    return kZoomSteps[index];
}

BxCanvas::BxCanvas(QWidget *parent)
    : QGraphicsView(parent)
{
    page = parent ? parent->parentWidget() : nullptr;
    undoStack = new AUndoStack;
    clipboard = new DClipboard;
    connect(undoStack, &AUndoStack::undoEnabled, this,
            [](bool enabled) { CanvasHost::instance()->undoEnabled(enabled); });
    connect(undoStack, &AUndoStack::redoEnabled, this,
            [](bool enabled) { CanvasHost::instance()->redoEnabled(enabled); });
    setRenderHint(QPainter::Antialiasing);
    setAlignment(Qt::Alignment());
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    verticalBar = overlayBar(Qt::Vertical, this);
    horizontalBar = overlayBar(Qt::Horizontal, this);
    connect(verticalBar, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, verticalBar, &QScrollBar::setValue);
    connect(horizontalBar, &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, horizontalBar, &QScrollBar::setValue);
}

BxCanvas::~BxCanvas()
{
    delete selectTool;
    selectTool = nullptr;
    takeItemsOutOfScene();
    delete clipboard;
    delete undoStack;
    delete cropWindow;
    delete cursor;
    delete pressEvent;
    delete verticalBar;
    delete horizontalBar;
}

WCanvas *BxCanvas::canvasPage() const
{
    return qobject_cast<WCanvas *>(page);
}

VPaintTools *BxCanvas::paintTools() const
{
    WCanvas *p = canvasPage();
    return p ? p->paintToolsPanel() : nullptr;
}

void BxCanvas::takeItemsOutOfScene()
{
    if (!scene)
        return;
    // The items belong to the elements; the scene must not delete them.
    if (document) {
        for (DElement *element : qAsConst(document->elements))
            element->removeFromScene(scene);
    }
}

void BxCanvas::setDocument(DBrovix *doc)
{
    if (doc != document)
        undoStack->clear();
    delete cropWindow;
    cropWindow = nullptr;

    // The selection tool's items live in the old scene; it goes first.
    delete selectTool;
    selectTool = nullptr;
    QGraphicsScene *oldScene = scene;
    if (oldScene) {
        takeItemsOutOfScene();
        if (doc != document && doc) {
            for (DElement *element : qAsConst(doc->elements))
                element->removeFromScene(oldScene);
        }
    }
    document = doc;
    scene = new QGraphicsScene(this);
    setScene(scene);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    delete oldScene;

    if (document) {
        for (DElement *element : qAsConst(document->elements))
            element->addToScene(scene);
    }

    // The view's shadow is painted by the page's background: a widget effect
    // here would paint the view over the overlays floating above it.
    VPaintTools *panel = paintTools();
    selectTool = new TSelect(panel, scene, document);
    connect(selectTool, &TSelect::selectionChanged, this, &BxCanvas::onSelectionChanged);
    if (panel)
        connect(panel, &VPaintTools::toolColorWasChanged, this, &BxCanvas::updateCursor,
                Qt::UniqueConnection);

    verticalBar->raise();
    horizontalBar->raise();
}

void BxCanvas::releaseDocument()
{
    delete selectTool;
    selectTool = nullptr;
    takeItemsOutOfScene();
    setScene(nullptr);
    delete scene;
    scene = nullptr;
    delete cropWindow;
    cropWindow = nullptr;
}

void BxCanvas::setTool(ITool *tool)
{
    if (tool == currentTool)
        return;
    if (scene)
        scene->clearFocus();
    currentTool = tool;
    updateCursor();
}

void BxCanvas::setAvailableSize(int width, int height)
{
    availableWidth = width;
    availableHeight = height;
}

bool BxCanvas::hasSelection() const
{
    return selectTool && selectTool->hasSelection();
}

void BxCanvas::selectAll()
{
    if (selectTool)
        selectTool->selectAll();
}

bool BxCanvas::canUndo() const
{
    return undoStack->canUndo();
}

bool BxCanvas::canRedo() const
{
    return undoStack->canRedo();
}

void BxCanvas::recordOpenEdits()
{
    if (!selectTool)
        return;
    selectTool->recordOpenEdits();
    pushAction(selectTool->takePendingAction());
}

void BxCanvas::undo()
{
    recordOpenEdits();
    if (selectTool)
        selectTool->deselectAll();
    undoStack->undo(document, scene);
    scaleScene();
}

void BxCanvas::redo()
{
    recordOpenEdits();
    if (selectTool)
        selectTool->deselectAll();
    undoStack->redo(document, scene);
    scaleScene();
}

void BxCanvas::deleteAll()
{
    if (selectTool)
        selectTool->deselectAll();
    if (document) {
        if (scene) {
            for (DElement *element : qAsConst(document->elements))
                element->removeFromScene(scene);
        }
        document->clearElements();
    }
    undoStack->clear();
}

void BxCanvas::copySelection()
{
    if (!hasSelection())
        return;
    clipboard->clear();
    for (DElement *element : selectTool->selectedElements())
        clipboard->copy(element);
}

void BxCanvas::cutSelection()
{
    if (!hasSelection() || !document)
        return;
    clipboard->clear();
    const QList<DElement *> elements = selectTool->selectedElements();
    undoStack->push(new ActRemove(elements));
    selectTool->deselectAll();
    for (DElement *element : elements) {
        element->removeFromScene(scene);
        document->removeElement(element);
        clipboard->copy(element);
    }
}

void BxCanvas::paste()
{
    if (clipboard->isEmpty() || !document)
        return;
    const QList<DElement *> clones = clipboard->paste();
    undoStack->push(new ActCreate(clones));
    for (DElement *element : clones) {
        document->addElement(element);
        element->addToScene(scene);
    }
}

QPixmap BxCanvas::renderImage()
{
    if (!document || !scene)
        return QPixmap();
    const QRectF bounds = document->bounds;
    // Bounds no picture can have give none, not an overflow or gigabytes.
    const QSize size = renderSizeFor(bounds);
    if (size.isEmpty())
        return QPixmap();
    const int w = size.width();
    const int h = size.height();
    QPixmap picture(w, h);
    picture.fill(Qt::white);
    bool bandHidden = false;
    bool frameHidden = false;
    if (selectTool && selectTool->rubberBandVisible()) {
        selectTool->hideRubberBand();
        bandHidden = true;
    }
    if (selectTool && selectTool->frameVisible()) {
        selectTool->hideFrame();
        frameHidden = true;
    }
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        scene->render(&painter, QRectF(0, 0, w, h), bounds, Qt::KeepAspectRatio);
    }
    if (bandHidden)
        selectTool->showRubberBand();
    if (frameHidden) {
        selectTool->buildFrame();
        selectTool->showFrameItems();
    }
    return picture;
}

QPixmap BxCanvas::renderSelection()
{
    if (!hasSelection())
        return QPixmap();
    const QRectF rect = selectTool->selectionRect();
    const int w = int(rect.width());
    const int h = int(rect.height());
    if (w <= 0 || h <= 0)
        return QPixmap();
    QPixmap picture(w, h);
    picture.fill(Qt::white);
    QGraphicsScene temp;
    temp.setSceneRect(rect);
    QList<DElement *> clones;
    for (DElement *element : selectTool->selectedElements()) {
        DElement *copy = element->clone();
        if (!copy)
            continue;
        copy->addToScene(&temp);
        clones.append(copy);
    }
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        temp.render(&painter, QRectF(0, 0, w, h), rect, Qt::KeepAspectRatio);
    }
    for (DElement *copy : qAsConst(clones)) {
        copy->removeFromScene(&temp);
        delete copy;
    }
    return picture;
}

void BxCanvas::applyZoom()
{
    float fitFactor = 1.0f;
    if (document && AppSettings::instance()->fitToWindow()) {
        const float w = float(document->bounds.width());
        const float h = float(document->bounds.height());
        if (w > 0 && h > 0 && (w > float(availableWidth) || h > float(availableHeight))) {
            fitFactor = std::min(float(availableWidth) / w, float(availableHeight) / h);
            qDebug() << "adjusttozoomfactor fit to window scaling";
        }
    }
    const float newScale = float(fitFactor * kZoomSteps[zoomIndex] * percent * 0.9999);
    if (newScale == scale)
        return;
    scale = newScale;
    setTransform(QTransform::fromScale(scale, scale));
}

void BxCanvas::doZoomToNumber(int index)
{
    if (index < 0)
        index = 0;
    if (index >= zoomStepCount)
        index = zoomStepCount - 1;
    zoomIndex = index;
    if (VBottomMenuBar *bar = VBottomMenuBar::instance()) {
        if (index == 0)
            bar->disableZoomOutButton();
        else if (index == zoomStepCount - 1)
            bar->disableZoomInButton();
        else
            bar->resetZoomButtons();
    }
    percent = 1.0f;
    applyZoom();
    scaleScene();
}

void BxCanvas::zoomIn()
{
    if (zoomIndex >= zoomStepCount - 1)
        return;
    doZoomToNumber(zoomIndex + 1);
    emit zoomLevelChanged(zoomIndex);
}

void BxCanvas::zoomOut()
{
    if (zoomIndex <= 0)
        return;
    doZoomToNumber(zoomIndex - 1);
    emit zoomLevelChanged(zoomIndex);
}

void BxCanvas::resetZoom()
{
    zoomIndex = 3;
    scale = 1.0f;
    percent = 1.0f;
    if (VBottomMenuBar *bar = VBottomMenuBar::instance())
        bar->resetZoomButtons();
    // The stored scale was set to 1.0 above; make sure the transform follows.
    setTransform(QTransform());
    applyZoom();
    scaleScene();
}

void BxCanvas::doZoomToPercent(float factor)
{
    AppSettings::instance()->setFitToWindow(false);
    zoomIndex = 3;
    percent = factor;
    applyZoom();
    scaleScene();
}

void BxCanvas::scaleScene()
{
    if (!document)
        return;
    // The scene rectangle stays the document's own: a crop leaves its origin
    // where the crop began, and the zoom is the view's transform, so neither
    // a (0, 0) origin nor a scaled size would show the picture that is there.
    const QRectF bounds = document->bounds;
    const double width = bounds.width();
    const double height = bounds.height();
    setSceneRect(bounds);
    const double sw = scale * width;
    const double sh = scale * height;
    if (sw <= availableWidth && sh <= availableHeight) {
        verticalBar->hide();
        horizontalBar->hide();
        qDebug() << "one to one scale";
        // Rounded, not truncated: the zoom's 0.9999 would otherwise take a
        // pixel off each side and squeeze the picture into it.
        setMaximumSize(qRound(sw), qRound(sh));
        setViewportMargins(0, 0, 0, 0);
        fitSceneToViewport();
    } else if (AppSettings::instance()->fitToWindow()) {
        if (height > 0 && sw / sh > double(availableWidth) / availableHeight)
            setMaximumSize(availableWidth, int(availableWidth / width * height));
        else
            setMaximumSize(int(width * availableHeight / height), availableHeight);
    } else {
        setMaximumSize(availableWidth, availableHeight);
        int mx = 0;
        int my = 0;
        if (sw < availableWidth) {
            horizontalBar->hide();
            mx = int((availableWidth - sw) * 0.5);
        } else {
            horizontalBar->show();
        }
        if (availableHeight > sh) {
            verticalBar->hide();
            const int r = resizeWindowShown ? 20 : 0;
            my = int((availableHeight - sh - r) * 0.5);
        } else {
            verticalBar->show();
        }
        setViewportMargins(mx, my, mx, my);
    }
    verticalBar->setRange(verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
    verticalBar->setPageStep(verticalScrollBar()->pageStep());
    horizontalBar->setRange(horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum());
    horizontalBar->setPageStep(horizontalScrollBar()->pageStep());
}

void BxCanvas::fitSceneToViewport()
{
    // QGraphicsView::fitInView keeps a 2-pixel margin, which would show a
    // picture that fits at about 99 % instead of its true size.
    const QRectF target = viewport()->rect();
    const QRectF source = sceneRect();
    if (target.isEmpty() || source.isEmpty())
        return;
    setTransform(QTransform::fromScale(target.width() / source.width(),
                                       target.height() / source.height()));
    centerOn(source.center());
}

void BxCanvas::doPan(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(scale * dx));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - int(scale * dy));
}

void BxCanvas::doCrop()
{
    if (!cropWindow || !document)
        return;
    const QRect viewRect = cropWindow->cropRect().toRect();
    const QRectF sceneRect = QRectF(mapToScene(viewRect).boundingRect().toRect());
    AAction *action = document->newCropAction(sceneRect);
    if (!action)
        return;
    action->redo(document, scene);
    scaleScene();
    undoStack->push(action);
    document->markDirty();
    emit actionsChanged();
}

void BxCanvas::doResize(QRect rect)
{
    if (!document)
        return;
    AAction *action = document->newResizeAction(QRectF(rect));
    if (!action)
        return;
    action->redo(document, scene);
    undoStack->push(action);
    document->markDirty();
    resetZoom();
    scaleScene();
    emit actionsChanged();
}

void BxCanvas::doFlip() {}
void BxCanvas::doRotate(int) {}

void BxCanvas::renderToPrinter(QPrinter *printer)
{
    if (!printer || !document)
        return;
    const QRect pageRect = printer->pageLayout().paintRectPixels(printer->resolution());
    const int pw = pageRect.width();
    const int ph = pageRect.height();
    const int dw = qRound(document->bounds.width());
    const int dh = qRound(document->bounds.height());
    if (dw <= 0 || dh <= 0 || pw <= 0 || ph <= 0)
        return;
    int tw = pw;
    int th = ph;
    if (printFill) {
        printZoom = std::max(double(pw) / dw, double(ph) / dh);
    } else {
        if (printFit) {
            printZoom = std::min(double(pw) / dw, double(ph) / dh);
            tw = int(printZoom * dw);
            th = int(printZoom * dh);
        } else {
            tw = printZoom * dw >= pw ? pw : int(printZoom * dw);
            th = printZoom * dh >= ph ? ph : int(printZoom * dh);
        }
        if (tw == pw && th == ph) {
            printZoom = std::max(double(pw) / dw, double(ph) / dh);
            printFill = true;
            emit printMaxZoomReached();
        }
    }
    const QPixmap picture = renderImage();
    QPainter painter(printer);
    painter.drawPixmap(QRect(int((pw - tw) * 0.5), int((ph - th) * 0.5), tw, th), picture);
}

void BxCanvas::doFit()
{
    printFill = false;
    printFit = true;
}

void BxCanvas::doStretch()
{
    printFill = true;
    printFit = false;
}

void BxCanvas::setPrintZoom(qreal zoom)
{
    printZoom = zoom;
    printFit = false;
}

void BxCanvas::printZoomIn()
{
    printFit = false;
    if (!printFill)
        printZoom *= 1.2;
}

void BxCanvas::printZoomOut()
{
    printFit = false;
    printFill = false;
    if (printZoom > 0.75)
        printZoom /= 1.2;
    else
        emit printMinZoomReached();
}

void BxCanvas::showCropWindow()
{
    if (!document)
        return;
    if (!cropWindow) {
        cropWindow = new WCropWindow(this, scene);
        cropWindow->setMinimumSize(int(document->bounds.width()), int(document->bounds.height()));
    }
    AppSettings *settings = AppSettings::instance();
    savedFitToWindow = settings->fitToWindow();
    settings->setFitToWindow(true);
    doZoomToNumber(3);
    cropWindow->show();
    cropWindow->resetCropRect();
    if (selectTool)
        selectTool->deselectAll();
}

void BxCanvas::hideCropWindow()
{
    delete cropWindow;
    cropWindow = nullptr;
    AppSettings::instance()->setFitToWindow(savedFitToWindow);
    doZoomToNumber(3);
}

void BxCanvas::showResizeWindow()
{
    resizeWindowShown = true;
}

void BxCanvas::hideResizeWindow()
{
    resizeWindowShown = false;
}

void BxCanvas::deleteElement(DElement *ele)
{
    if (!ele || !document)
        return;
    qDebug() << "bxcanvas deleteelement hit";
    undoStack->push(new ActRemove(ele));
    if (scene)
        ele->removeFromScene(scene);
    document->removeElement(ele);
}

void BxCanvas::deleteSelectedElements()
{
    if (!selectTool || !selectTool->frameVisible() || !selectTool->hasSelection())
        return;
    undoStack->push(new ActRemove(selectTool->selectedElements()));
    selectTool->deleteSelected();
    emit actionsChanged();
}

void BxCanvas::onSelectionChanged()
{
    const bool selected = hasSelection();
    CanvasHost::instance()->deleteEnabled(selected);
    emit selectionChanged(selected);
}

void BxCanvas::updateCursor()
{
    if (!currentTool)
        return;
    VPaintTools *panel = paintTools();
    const QString name = currentTool->name();
    const QString contrast = panel ? panel->cursorContrastName() : QStringLiteral("black");
    const QColor color = panel ? panel->currentColor() : QColor(Qt::black);
    if (name == QLatin1String("crop"))
        return;
    delete cursor;
    cursor = nullptr;
    QPixmap picture;
    if (name == QLatin1String("pixelate")) {
        picture = QPixmap(QStringLiteral(":/assets/cursor_") + name + QStringLiteral("_black.png"));
    } else if (name.startsWith(QLatin1String("stamp"))) {
        const QString path = QStringLiteral(":/assets/cursor_") + name + QStringLiteral(".png");
        qDebug() << "setting stamp cursor to " << path;
        picture = QPixmap(path);
    } else {
        picture = QPixmap(QStringLiteral(":/assets/cursor_") + name + QStringLiteral("_mask.png"));
        const QPixmap outline(QStringLiteral(":/assets/cursor_") + name + QStringLiteral("_outline_")
                              + contrast + QStringLiteral(".png"));
        if (!picture.isNull()) {
            const QBitmap mask = picture.createMaskFromColor(Qt::white, Qt::MaskOutColor);
            QPainter painter(&picture);
            painter.setPen(color);
            painter.drawPixmap(0, 0, mask);
            painter.drawPixmap(0, 0, outline);
        }
    }
    if (picture.isNull())
        return;
    cursor = new QCursor(picture, 8, 35);
    viewport()->setCursor(*cursor);
}

QMouseEvent *BxCanvas::toScene(const QMouseEvent *event, QEvent::Type type) const
{
    const QPointF p = mapToScene(event->pos());
    const QPointF rounded(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
    return new QMouseEvent(type, rounded, rounded, event->screenPos(), event->button(),
                           event->buttons(), event->modifiers());
}

void BxCanvas::beginDrawing(const QMouseEvent *sceneEvent)
{
    drawing = true;
    if (!selectTool)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, sceneEvent->localPos(),
                        sceneEvent->windowPos(), sceneEvent->screenPos(), sceneEvent->button(),
                        sceneEvent->buttons(), sceneEvent->modifiers());
    selectTool->mouseReleasePrivate(&release, currentTool);
    if (selectTool->hasSelection())
        selectTool->deselectAll();
}

void BxCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectTool) {
        drawing = false;
        delete pressEvent;
        pressEvent = toScene(event, QEvent::MouseButtonPress);
        if (selectTool->mousePressPrivate(pressEvent, currentTool)) {
            beginDrawing(pressEvent);
            if (currentTool)
                currentTool->mousePress(pressEvent);
        }
    }
    IPicker::hideAllPopouts();
    event->accept();
}

void BxCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (selectTool) {
        QScopedPointer<QMouseEvent> move(toScene(event, QEvent::MouseMove));
        if (drawing) {
            if (currentTool)
                currentTool->mouseMove(move.data());
        } else if (selectTool->mouseMovePrivate(move.data(), currentTool)) {
            beginDrawing(move.data());
            if (currentTool) {
                const QPointF at = pressEvent ? pressEvent->localPos() : move->localPos();
                QMouseEvent press(QEvent::MouseButtonPress, at, at, move->screenPos(),
                                  move->button(), move->buttons(), move->modifiers());
                currentTool->mousePress(&press);
                currentTool->mouseMove(move.data());
            }
        }
    }
    event->ignore();
}

void BxCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectTool) {
        QScopedPointer<QMouseEvent> release(toScene(event, QEvent::MouseButtonRelease));
        AAction *action = nullptr;
        if (drawing) {
            DElement *element = currentTool ? currentTool->mouseRelease(release.data()) : nullptr;
            if (element && document) {
                document->addElement(element);
                action = new ActCreate(element);
            } else if (currentTool) {
                action = currentTool->takePendingAction();
            }
            drawing = false;
        } else {
            selectTool->mouseReleasePrivate(release.data(), currentTool);
            action = selectTool->takePendingAction();
            updateCursor();
        }
        if (action)
            pushAction(action);
        delete pressEvent;
        pressEvent = nullptr;
    }
    event->ignore();
}

void BxCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectTool) {
        QScopedPointer<QMouseEvent> click(toScene(event, QEvent::MouseButtonDblClick));
        selectTool->mouseDoubleClickPrivate(click.data(), currentTool);
    }
    event->ignore();
}

void BxCanvas::pushAction(AAction *action)
{
    if (!action)
        return;
    if (document)
        document->markDirty();
    undoStack->push(action);
    emit actionsChanged();
}

void BxCanvas::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    QGraphicsView::keyPressEvent(event);
    if (!selectTool)
        return;
    if (!selectTool->isEditingStampLabel() && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        deleteSelectedElements();
    if (selectTool)
        selectTool->refreshFrame();
}

void BxCanvas::inputMethodEvent(QInputMethodEvent *event)
{
    QGraphicsView::inputMethodEvent(event);
    if (selectTool && selectTool->isEditingStampLabel())
        selectTool->refreshFrame();
}

void BxCanvas::focusInEvent(QFocusEvent *event) { QGraphicsView::focusInEvent(event); }
void BxCanvas::focusOutEvent(QFocusEvent *event) { QGraphicsView::focusOutEvent(event); }

void BxCanvas::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (cropWindow) {
        QResizeEvent resize(sceneRect().size().toSize(), cropWindow->size());
        QCoreApplication::sendEvent(cropWindow, &resize);
    }
    applyZoom();
    scaleScene();
    verticalBar->setGeometry(width() - 18, 0, 18, height());
    horizontalBar->setGeometry(0, height() - 18, width(), 18);
}

void BxCanvas::dragEnterEvent(QDragEnterEvent *event) { event->ignore(); }
void BxCanvas::dragMoveEvent(QDragMoveEvent *event) { event->ignore(); }
void BxCanvas::dragLeaveEvent(QDragLeaveEvent *event) { event->ignore(); }
void BxCanvas::dropEvent(QDropEvent *event) { event->ignore(); }
void BxCanvas::scrollContentsBy(int dx, int dy) { QGraphicsView::scrollContentsBy(dx, dy); }

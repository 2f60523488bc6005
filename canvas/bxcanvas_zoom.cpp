// The view's zoom, the scene's scale and fit in the view, and the crop and
// resize windows that zoom it for their work.
#include "canvas/bxcanvas.h"

#include <QCoreApplication>
#include <QDebug>
#include <QResizeEvent>
#include <QScrollBar>

#include "app/appsettings.h"
#include "canvas/tools/tselect.h"
#include "canvas/wcropwindow.h"
#include "document/aaction.h"
#include "document/actcrop.h"
#include "document/actresize.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"

namespace {

// Combines a fit factor, a zoom step and a free percentage into the view's scale, then sizes the
// widget, its margins and the overlay bars around the scaled document. applyZoom stores the scale
// and scaleScene reads it, so they run in that order. The crop window borrows the fit setting and
// the zoom while it is open, and crop and resize apply their action before pushing it on the undo
// stack.
const float kZoomSteps[BxCanvas::zoomStepCount] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f,
                                                   1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f,
                                                   3.25f, 3.5f, 3.75f, 4.0f};

} // namespace

// Indexes outside the table give its ends: -1 yields 0.25 and 20 yields 4.0.
float BxCanvas::zoomStep(int index)
{
    if (index < 0)
        index = 0;
    if (index >= zoomStepCount)
        index = zoomStepCount - 1;
    return kZoomSteps[index];
}

void BxCanvas::applyZoom()
{
    float fitFactor = 1.0f;
    if (document && AppSettings::instance()->fitToWindow()) {
        const float w = float(document->bounds.width());
        const float h = float(document->bounds.height());
        // Fitting only shrinks; a document within the available area keeps factor 1. One of 1600 x
        // 800 in 800 x 600 gets min(0.5, 0.75) = 0.5, which at step 3 makes a scale of 0.49995.
        if (w > 0 && h > 0 && (w > float(availableWidth) || h > float(availableHeight))) {
            fitFactor = std::min(float(availableWidth) / w, float(availableHeight) / h);
            qDebug() << "adjusttozoomfactor fit to window scaling";
        }
    }
    const float newScale = float(fitFactor * kZoomSteps[zoomIndex] * percent * 0.9999);
    // An unchanged scale leaves the transform alone, which is why resetZoom sets the transform
    // itself.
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
    emit zoomStepShown(index, zoomStepCount);
    // A numbered step replaces an earlier free percentage instead of multiplying with it.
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

// Fit to window stays as it is, so a large document can still end below 100 %.
void BxCanvas::resetZoom()
{
    zoomIndex = 3;
    scale = 1.0f;
    percent = 1.0f;
    emit zoomStepShown(zoomIndex, zoomStepCount);
    // The stored scale was set to 1.0 above; make sure the transform follows.
    setTransform(QTransform());
    applyZoom();
    scaleScene();
}

void BxCanvas::doZoomToPercent(float factor)
{
    // With fitting left on, its factor would multiply the requested one. Step 3 is 1.0, so a
    // factor of 1.5 gives a scale of 1.49985.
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
        // Margins left by an earlier, larger zoom would shrink the viewport, so they go before the
        // picture is fitted to it.
        setViewportMargins(0, 0, 0, 0);
        fitSceneToViewport();
    } else if (AppSettings::instance()->fitToWindow()) {
        // Keeps the document's proportions by limiting the side that runs out first: 1600 x 800 in
        // 800 x 600 is relatively wider, so the maximum becomes 800 x 400.
        if (height > 0 && sw / sh > double(availableWidth) / availableHeight)
            setMaximumSize(availableWidth, int(availableWidth / width * height));
        else
            setMaximumSize(int(width * availableHeight / height), availableHeight);
    } else {
        // The view takes the whole area, and a side that fits is centred by margins. A scaled size
        // of 1000 x 400 in 800 x 600 shows the horizontal bar and puts 100 pixels above and below,
        // or 90 while the resize window is shown.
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
    // The overlay bars copy the view's own bars, whose ranges depend on the sizes and margins set
    // above, so this comes last.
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
    // Replaces the transform from applyZoom, while the scale field keeps its value for doPan and
    // scaleScene.
    setTransform(QTransform::fromScale(target.width() / source.width(),
                                       target.height() / source.height()));
    centerOn(source.center());
}

// The distances are in scene units and the scale turns them into pixels. A positive dx moves the
// picture to the right; at scale 0.5 a dx of 3 scrolls by 1, as the fraction is cut off.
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
    // The crop rectangle is read as view pixels and mapped through the current transform, then
    // rounded to whole scene units.
    const QRectF sceneRect = QRectF(mapToScene(viewRect).boundingRect().toRect());
    AAction *action = document->newCropAction(sceneRect);
    if (!action)
        return;
    // The crop has to be applied before scaleScene, which reads the document's bounds.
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

void BxCanvas::showCropWindow()
{
    if (!document)
        return;
    if (!cropWindow) {
        cropWindow = new WCropWindow(this, scene);
        cropWindow->setMinimumSize(int(document->bounds.width()), int(document->bounds.height()));
    }
    AppSettings *settings = AppSettings::instance();
    // hideCropWindow puts this setting back, so each show needs its matching hide.
    savedFitToWindow = settings->fitToWindow();
    settings->setFitToWindow(true);
    // Step 3 with fitting on brings the whole document into view for cropping.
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
    // Restored before the zoom call, because applyZoom reads the setting.
    AppSettings::instance()->setFitToWindow(savedFitToWindow);
    doZoomToNumber(3);
}

void BxCanvas::showResizeWindow()
{
    // Only the flag changes here; the next scaleScene uses it for the vertical margin.
    resizeWindowShown = true;
}

void BxCanvas::hideResizeWindow()
{
    resizeWindowShown = false;
}

void BxCanvas::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (cropWindow) {
        // Tells the crop window the scene's size without changing its geometry. sendEvent returns
        // only after delivery, so the event can live on the stack.
        QResizeEvent resize(sceneRect().size().toSize(), cropWindow->size());
        QCoreApplication::sendEvent(cropWindow, &resize);
    }
    // The new viewport size changes fit, margins and scroll ranges, so these are worked out again.
    // Setting the maximum size in scaleScene may resize the view and lead back here; repeated
    // limits change nothing, which ends the round.
    applyZoom();
    scaleScene();
    verticalBar->setGeometry(width() - 18, 0, 18, height());
    horizontalBar->setGeometry(0, height() - 18, width(), 18);
}

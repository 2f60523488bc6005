// The document and the selection as pictures, for export, copy and print,
// and the print zoom.
#include "canvas/bxcanvas.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "canvas/tools/tselect.h"
#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/doclimits.h"

// Renders the scene, or clones of the selected elements, onto white pixmaps, and places the full
// picture centred on a printed page. The print slots only change printFill, printFit and
// printZoom; renderToPrinter reads them, testing printFill first, and writes back the zoom it
// arrived at.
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
    // The rubber band and the selection frame must not end up in the picture. What was visible is
    // remembered, so that only that comes back afterwards.
    if (selectTool && selectTool->rubberBandVisible()) {
        selectTool->hideRubberBand();
        bandHidden = true;
    }
    if (selectTool && selectTool->frameVisible()) {
        selectTool->hideFrame();
        frameHidden = true;
    }
    {
        // The inner block ends the painter before the pixmap is returned.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the bounds' own origin to pixel (0, 0), so a document that begins at (40, 30)
        // leaves no empty strip.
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
    // The sizes are truncated, so a selection 0.8 wide counts as 0 and gives a null picture.
    if (w <= 0 || h <= 0)
        return QPixmap();
    QPixmap picture(w, h);
    picture.fill(Qt::white);
    // Clones in a scene of their own keep unselected elements out of the picture and leave the
    // originals where they are.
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
    // A QGraphicsScene deletes the items it still holds when it is destroyed, so the clones are
    // taken out and deleted before temp goes.
    for (DElement *copy : qAsConst(clones)) {
        copy->removeFromScene(&temp);
        delete copy;
    }
    return picture;
}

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
        // Fill covers the whole page. For a 1000 x 1000 document on a 2000 x 3000 page the zoom
        // becomes 3, from which printZoomOut steps down to 2.5.
        printZoom = std::max(double(pw) / dw, double(ph) / dh);
    } else {
        if (printFit) {
            // Fit takes the smaller ratio: the same document gets zoom 2 and a 2000 x 2000 target,
            // placed 500 pixels down.
            printZoom = std::min(double(pw) / dw, double(ph) / dh);
            tw = int(printZoom * dw);
            th = int(printZoom * dh);
        } else {
            tw = printZoom * dw >= pw ? pw : int(printZoom * dw);
            th = printZoom * dh >= ph ? ph : int(printZoom * dh);
        }
        // Once both sides reach the page the mode turns to fill, which stops printZoomIn from
        // growing the zoom further.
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

// Leaves fill and fit, then steps down while the zoom is above 0.75. From 2.0 six calls lead to
// about 0.67; the seventh only emits the signal.
void BxCanvas::printZoomOut()
{
    printFit = false;
    printFill = false;
    if (printZoom > 0.75)
        printZoom /= 1.2;
    else
        emit printMinZoomReached();
}

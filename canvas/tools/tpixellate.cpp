/*
 * Pixellates a dragged rectangle of the background picture. Moves show the rectangle as a rubber
 * band in the scene; the release swaps the background and leaves an undo action pending, since no
 * element results.
 */
#include "canvas/tools/tpixellate.h"

#include "app/uiutils.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "document/limage.h"

#include <QBrush>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPen>

TPixellate::TPixellate(VPaintTools *panel)
    : ITool(panel, QStringLiteral("pixellate_tool"), nullptr, false)
{
    setName(QStringLiteral("pixelate"));
}

TPixellate::~TPixellate()
{
    delete rubberBand;
}

void TPixellate::mousePress(QMouseEvent *event)
{
    pressPoint = event->localPos();
    dragging = false;
    // Clears a band left by a gesture that got no release; deleting an item also takes it out of
    // its scene.
    delete rubberBand;
    rubberBand = nullptr;
}

void TPixellate::mouseMove(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    if (!dragging) {
        const QPointF d = p - pressPoint;
        if (d.x() * d.x() + d.y() * d.y() <= 25.0)
            return;
        dragging = true;
        rubberBand = new QGraphicsPathItem;
        // A width of 0 makes a cosmetic pen, one pixel wide at any zoom.
        rubberBand->setPen(QPen(Qt::white, 0));
        rubberBand->setBrush(QBrush(QColor(0, 0, 0, 64)));
        if (scene())
            scene()->addItem(rubberBand);
    }
    currentPoint = p;
    QPainterPath path(pressPoint);
    path.addRect(normalizedRectF(pressPoint, currentPoint));
    if (rubberBand)
        rubberBand->setPath(path);
}

DElement *TPixellate::mouseRelease(QMouseEvent *)
{
    if (!dragging)
        return nullptr;
    DBrovix *doc = document();
    LImage *image = doc ? doc->background() : nullptr;
    if (image) {
        const QRectF r = normalizedRectF(pressPoint, currentPoint);
        const QPixmap pixellated = image->pixellateRect(r);
        auto *action = new ActEdit(image);
        // The old picture is copied into the action before setBackgroundPixmap replaces it, so
        // undo has both states.
        action->setPixmap(image->pixmap.copy(), pixellated);
        setPendingAction(action);
        doc->setBackgroundPixmap(pixellated);
    }
    delete rubberBand;
    rubberBand = nullptr;
    // Null tells the caller that no element was made; the change waits in the pending action
    // instead.
    return nullptr;
}

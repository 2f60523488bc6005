/*
 * Draws an arrow by dragging and shows the real element as its own preview. Each move past the
 * threshold throws the last arrow away and builds a new one from the press point to the pointer.
 * The release hands the latest one to the caller, so this tool deletes only arrows that were not
 * handed over.
 */
#include "canvas/tools/tarrow.h"

#include "document/dbrovix.h"
#include "elements/larrow.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>

TArrow::TArrow(VPaintTools *panel)
    : ITool(panel, QStringLiteral("arrow_tool"), nullptr, false)
{
    setName(QStringLiteral("arrow"));
}

TArrow::~TArrow()
{
    // An arrow still being drawn was never handed over.
    if (arrow) {
        if (arrowItem && arrowItem->scene())
            arrowItem->scene()->removeItem(arrowItem);
        delete arrow;
    }
}

void TArrow::mousePress(QMouseEvent *event)
{
    pressPoint = event->localPos();
    dragging = false;
}

void TArrow::mouseMove(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    if (!dragging) {
        if (float((p - pressPoint).manhattanLength()) < 5.0f)
            return;
        dragging = true;
        endPoint = p;
    }
    // At the press point itself there is no direction to extend a line in, so the last end point
    // stays.
    if ((p - pressPoint).manhattanLength() != 0.0)
        endPoint = minimumLengthEnd(pressPoint, p);

    if (arrow) {
        if (arrowItem && arrowItem->scene())
            arrowItem->scene()->removeItem(arrowItem);
        delete arrow;
        arrow = nullptr;
        arrowItem = nullptr;
    }
    const int size = int(currentScaleFactor() * arrowSize(thicknessClass()));
    arrow = new LArrow(pressPoint, endPoint, size, color());
    const QList<QGraphicsItem *> items = arrow->items();
    arrowItem = items.isEmpty() ? nullptr : items.first();
    if (arrowItem && scene())
        scene()->addItem(arrowItem);
}

DElement *TArrow::mouseRelease(QMouseEvent *)
{
    LArrow *made = arrow;
    // Forgetting both pointers passes ownership on; the next move or the destructor would
    // otherwise delete the caller's arrow.
    arrow = nullptr;
    arrowItem = nullptr;
    return made;
}

void TArrow::onToolThicknessChanged()
{
    if (arrow)
        arrow->setThickness(thicknessClass());
}

/*
 * Gathers the cubic curves of a stroke in progress and paints them back piecemeal. Each added
 * curve starts where the last one ended, carries its own padded bounds and asks for a repaint of
 * just those. Painting compares the same bounds with the exposed rectangle, so its cost follows
 * the area repainted and not the whole length of the stroke.
 */
#include "canvas/tools/livestroke.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {
// Scene units the item's area reaches past the stroke when it grows.
const qreal kAreaMargin = 1024;
}

LiveStrokeItem::LiveStrokeItem(const QPointF &start, const QPen &pen_) : pen(pen_), last(start)
{
    // Without this flag exposedRect is the whole bounding rectangle, and each repaint would stroke
    // every curve again.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    setAcceptedMouseButtons(Qt::NoButton);
    area = QRectF(start, start).adjusted(-kAreaMargin, -kAreaMargin, kAreaMargin, kAreaMargin);
}

void LiveStrokeItem::addCurve(const QPointF &c1, const QPointF &c2, const QPointF &end)
{
    Curve curve{last, c1, c2, end, QRectF()};
    // A cubic lies within its control points' hull; one pixel more for the
    // antialiased edge.
    const qreal grow = pen.widthF() / 2 + 1;
    const qreal left = qMin(qMin(last.x(), c1.x()), qMin(c2.x(), end.x()));
    const qreal right = qMax(qMax(last.x(), c1.x()), qMax(c2.x(), end.x()));
    const qreal top = qMin(qMin(last.y(), c1.y()), qMin(c2.y(), end.y()));
    const qreal bottom = qMax(qMax(last.y(), c1.y()), qMax(c2.y(), end.y()));
    curve.reach = QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-grow, -grow, grow, grow);
    curves.append(curve);
    last = end;
    if (!area.contains(curve.reach)) {
        // The scene must hear of new bounds before area changes, or its item index goes stale.
        prepareGeometryChange();
        area = area.united(curve.reach.adjusted(-kAreaMargin, -kAreaMargin, kAreaMargin, kAreaMargin));
    }
    update(curve.reach);
}

QRectF LiveStrokeItem::boundingRect() const
{
    return area;
}

QPainterPath LiveStrokeItem::shape() const
{
    return QPainterPath();
}

void LiveStrokeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF exposed = option->exposedRect;
    QPainterPath part;
    int next = -1;
    for (int i = 0; i < curves.size(); ++i) {
        const Curve &c = curves.at(i);
        if (!c.reach.intersects(exposed))
            continue;
        // A subpath starts only after a gap: with curves 2, 3 and 7 exposed, moveTo runs for 2 and
        // 7, while 3 joins on to 2.
        if (i != next)
            part.moveTo(c.from);
        part.cubicTo(c.c1, c.c2, c.to);
        next = i + 1;
    }
    if (part.isEmpty())
        return;
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(part);
}

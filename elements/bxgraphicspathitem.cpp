#include "elements/bxgraphicspathitem.h"

#include <QPainterPathStroker>
#include <QPen>

BxGraphicsPathItem::BxGraphicsPathItem()
    : QGraphicsPathItem(nullptr)
{
}

int BxGraphicsPathItem::hitWidth() const
{
    return qMax(int(pen().widthF()), 16);
}

QRectF BxGraphicsPathItem::boundingRect() const
{
    const int grow = hitWidth() / 2;
    return QGraphicsPathItem::boundingRect().adjusted(-grow, -grow, grow, grow);
}

bool BxGraphicsPathItem::contains(const QPointF& point) const
{
    const QPen p = pen();
    QPainterPathStroker stroker;
    stroker.setWidth(hitWidth());
    stroker.setCapStyle(p.capStyle());
    stroker.setJoinStyle(p.joinStyle());
    stroker.setMiterLimit(p.miterLimit());
    return stroker.createStroke(path()).contains(point);
}

#pragma once

#include <QGraphicsPathItem>

// Path item of the outlined shapes and pen strokes. Hits are taken along the
// outline only, over a band at least as wide as the thickest pen.
class BxGraphicsPathItem : public QGraphicsPathItem
{
public:
    BxGraphicsPathItem();

    QRectF boundingRect() const override;
    bool contains(const QPointF& point) const override;

    // The larger of the pen's integer width and 16.
    int hitWidth() const;
};

#pragma once

#include "document/delement.h"

#include <QPainterPath>

class QGraphicsPathItem;

// Straight arrow from a round tail (start) to a tip (end), one filled outline
// with a drop shadow; lineWidth is the arrow size.
class LArrow : public DElement
{
    Q_OBJECT
public:
    LArrow(const QPointF& start, const QPointF& end, double size, const QColor& color);
    ~LArrow() override;

    static QPainterPath outlinePath(const QPointF& start, const QPointF& end, double size);

    void write(QVariantList& layer) override;
    QRectF boundingRect() const override;
    bool ownsItem(QGraphicsItem* item) const override;
    QList<QGraphicsItem*> items() const override;
    DElement* clone() const override;
    void handlePoints(QList<QPointF>& points) const override;
    void translate(const QPointF& offset) override;
    void scale(float sx, float sy) override;
    void rotateBy(double degrees) override;
    void scaleAboutCenter(float sx, float sy) override;
    void setColor(const QColor& color) override;
    void setThickness(int thicknessClass) override;
    bool canMoveHandle(int handle, const QPointF& offset) override;
    void moveHandle(int handle, const QPointF& offset) override;
    void rebuildGeometry() override;

    QGraphicsPathItem* item() const { return outlineItem; }

    QPointF start;
    QPointF end;

private:
    QGraphicsPathItem* outlineItem = nullptr;
};

int arrowSize(int thicknessClass);
int arrowSizeClass(double size);
// The eleven outline points; all at the start for an arrow shorter than 0.01.
QList<QPointF> arrowOutlinePoints(const QPointF& start, const QPointF& end, double size);

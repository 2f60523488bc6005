#pragma once

#include "document/delement.h"

#include <QPointF>
#include <QString>
#include <QVariantMap>

class BxGraphicsPathItem;
class QGraphicsPathItem;

// Forms of LShape; the element kind follows from the form.
enum ShapeKind {
    skRectangle = 0,
    skRoundedRectangle = 1,
    skLine = 2,
    skEllipse = 3,
    skPolygon = 5
};

// Outlined shape: rectangle, rounded rectangle, ellipse or line.
class LShape : public DElement
{
    Q_OBJECT
public:
    LShape(int shapeKind, double lineWidth, const QColor& strokeColor, const QColor& fillColor);
    ~LShape() override;

    // Factories of the document reader; null when the node gives no shape.
    static LShape* fromFirstVertex(const QList<QPointF>& vertices, double lineWidth,
                                   const QColor& strokeColor, const QColor& fillColor);
    static LShape* fromRectVertices(const QList<QPointF>& vertices, double lineWidth,
                                    const QColor& strokeColor, const QColor& fillColor);
    static LShape* fromRoundedRectVertices(const QList<QPointF>& vertices, double lineWidth,
                                           const QColor& strokeColor, const QColor& fillColor);
    static LShape* fromEllipseDom(const QVariantMap& node, double lineWidth,
                                  const QColor& strokeColor, const QColor& fillColor);
    static LShape* fromLineDom(const QVariantMap& node, double lineWidth, const QColor& strokeColor);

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

    BxGraphicsPathItem* item() const { return pathItem; }

    QPointF firstPoint;
    QPointF secondPoint;
    QString pathText;
    int shapeKind;

private:
    static LShape* fromRectKind(int shapeKind, const QList<QPointF>& vertices, double lineWidth,
                                const QColor& strokeColor, const QColor& fillColor);

    BxGraphicsPathItem* pathItem;
};

int elementKindForShape(int shapeKind);
// Width of a shape outline for a thickness class, before the scale factor.
double shapeLineWidth(int thicknessClass);
// Class of a shape outline width at the current scale factor.
int shapeWidthClass(double lineWidth);
// Corner radius of a rounded rectangle of this size.
double roundedCornerRadius(double width, double height);

// Sets path, pen and brush of a shape item from a shape or a pen stroke.
void updateShapeItem(QGraphicsPathItem* item, DElement* element);

#pragma once

#include "document/delement.h"
#include "document/pathdata.h"

#include <QPainterPath>

class BxGraphicsPathItem;

// Freehand stroke of the marker pen or the highlighter; a stroke whose colour
// is not fully opaque is a highlighter stroke.
class LPen : public DElement
{
    Q_OBJECT
public:
    // controlPoints: a start point followed by (control, control, end) triples.
    LPen(const QList<QPointF>& controlPoints, double lineWidth, const QColor& strokeColor,
         const QColor& fillColor, int thicknessClass);
    ~LPen() override;

    static LPen* fromSvgPath(const QString& pathText, double lineWidth, const QColor& strokeColor,
                             const QColor& fillColor);
    // The same from path text already parsed.
    static LPen* fromPathData(const PathData& data, double lineWidth, const QColor& strokeColor,
                              const QColor& fillColor);

    void setPoints(const QList<QPointF>& controlPoints);
    bool isHighlighter() const;

    void write(QVariantList& layer) override;
    QRectF boundingRect() const override;
    bool ownsItem(QGraphicsItem* item) const override;
    QList<QGraphicsItem*> items() const override;
    DElement* clone() const override;
    void translate(const QPointF& offset) override;
    void scale(float sx, float sy) override;
    void rotateBy(double degrees) override;
    void scaleAboutCenter(float sx, float sy) override;
    void setColor(const QColor& color) override;
    void setThickness(int thicknessClass) override;
    void fitToDocument(const QRectF& oldRect, const QRectF& newRect) override;
    void rebuildGeometry() override;

    BxGraphicsPathItem* item() const { return pathItem; }

    PathData pathData;
    QPainterPath path;

private:
    LPen(const PathData& data, double lineWidth, const QColor& strokeColor, const QColor& fillColor);
    void initItem();

    BxGraphicsPathItem* pathItem = nullptr;
};

double penLineWidth(int thicknessClass);
double highlighterLineWidth(int thicknessClass);
// Class of a stroke width as it is (not divided by the scale factor).
int penWidthClass(double lineWidth, bool highlighter);

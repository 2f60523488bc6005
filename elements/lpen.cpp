/*
 * Keeps a freehand stroke in three forms: parsed path data, a QPainterPath made from it, and a
 * scene item that shows it. A change of shape goes into pathData first, path is made again from
 * that, and rebuildGeometry then hands path, colours and width to the item; the three agree only
 * if that order is kept. The constructors create the item but leave it without a path until
 * rebuildGeometry runs. A translucent stroke colour selects the wider width table and, at
 * construction, the higher stacking level.
 */
#include "elements/lpen.h"

#include "document/dbrovix.h"
#include "document/domvalues.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/lshape.h"

#include <QDebug>
#include <cmath>

namespace {

// All three points of a command are tested whatever its kind, so slots a command does not use must
// be finite too.
bool finiteData(const PathData& data)
{
    for (const PathCommand& c : data) {
        for (const QPointF& p : { c.p1, c.p2, c.p3 })
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return false;
    }
    return true;
}

// An invalid colour counts as opaque, while an alpha of 254 is already translucent.
bool colourIsTranslucent(const QColor& c)
{
    return c.isValid() && c.alpha() != 255;
}

} // namespace

double penLineWidth(int thicknessClass)
{
    switch (thicknessClass) {
    case 0: return 4;
    case 1: return 6;
    case 2: return 8;
    case 3: return 12;
    case 4: return 16;
    default: return 4;
    }
}

double highlighterLineWidth(int thicknessClass)
{
    switch (thicknessClass) {
    case 0: return 8;
    case 1: return 12;
    case 2: return 16;
    case 3: return 24;
    case 4: return 32;
    default: return 8;
    }
}

// The limits lie halfway between neighbouring widths of the two tables above, so a width that is
// slightly off still finds its class: 8.9 is class 2 for a pen but class 0 for a highlighter.
int penWidthClass(double w, bool highlighter)
{
    if (highlighter) {
        if (w < 10) return 0;
        if (w < 14) return 1;
        if (w < 20) return 2;
        if (w < 28) return 3;
        return 4;
    }
    if (w < 5) return 0;
    if (w < 7) return 1;
    if (w < 10) return 2;
    if (w < 14) return 3;
    return 4;
}

LPen::LPen(const QList<QPointF>& controlPoints, double lineWidth_, const QColor& strokeColor_,
           const QColor& fillColor_, int thicknessClass_)
    : DElement(ekPen, lineWidth_, strokeColor_, fillColor_)
{
    QString text;
    writePointsPath(text, controlPoints);
    pathData = parsePathData(text);
    path = pathDataToPath(pathData);
    initItem();
    thicknessClass = thicknessClass_;
}

LPen::LPen(const PathData& data, double lineWidth_, const QColor& strokeColor_, const QColor& fillColor_)
    : DElement(ekPen, lineWidth_, strokeColor_, fillColor_)
    , pathData(data)
{
    path = pathDataToPath(pathData);
    initItem();
    thicknessClass = penWidthClass(lineWidth, isHighlighter());
}

LPen::~LPen()
{
    // The element owns its item, so pointers handed out by items() and item() are dead after this.
    delete pathItem;
}

void LPen::initItem()
{
    pathItem = new BxGraphicsPathItem;
    // The colour test works here because the base constructor has already stored strokeColor.
    pathItem->setZValue(isHighlighter() ? 2 : 1);
}

LPen* LPen::fromSvgPath(const QString& pathText, double lineWidth, const QColor& strokeColor,
                        const QColor& fillColor)
{
    return fromPathData(parsePathData(pathText), lineWidth, strokeColor, fillColor);
}

LPen* LPen::fromPathData(const PathData& data, double lineWidth, const QColor& strokeColor,
                         const QColor& fillColor)
{
    qDebug() << "LPen colors" << strokeColor << fillColor;
    return new LPen(data, lineWidth, strokeColor, fillColor);
}

bool LPen::isHighlighter() const
{
    return colourIsTranslucent(strokeColor);
}

void LPen::setPoints(const QList<QPointF>& controlPoints)
{
    pathData = pathDataFromPoints(controlPoints);
    path = pathDataToPath(pathData);
    rebuildGeometry();
}

void LPen::write(QVariantList& layer)
{
    if (!finiteData(pathData) || !std::isfinite(lineWidth)) {
        qWarning() << "LPen with non-finite geometry not written";
        return;
    }
    QVariantMap node;
    node.insert(QStringLiteral("type"), QStringLiteral("Vector"));
    node.insert(QStringLiteral("path"), pathDataToString(pathData));
    node.insert(QStringLiteral("lineWidth"), lineWidth);
    if (strokeColor.isValid())
        putDomColor(node, QStringLiteral("strokeColor"), strokeColor);
    if (fillColor.isValid())
        putDomColor(node, QStringLiteral("fillColor"), fillColor);
    layer.append(node);
}

QRectF LPen::boundingRect() const
{
    // Taken from the item, so a change to pathData shows in the bounds only after rebuildGeometry.
    return pathItem->sceneBoundingRect();
}

bool LPen::ownsItem(QGraphicsItem* item) const
{
    return item && item == pathItem;
}

QList<QGraphicsItem*> LPen::items() const
{
    return { pathItem };
}

DElement* LPen::clone() const
{
    // The class is derived again from the width, and the new item is empty until the rebuild
    // below.
    LPen* copy = new LPen(pathData, lineWidth, strokeColor, fillColor);
    copy->rebuildGeometry();
    return copy;
}

void LPen::translate(const QPointF& offset)
{
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    translatePathData(pathData, offset);
    path = pathDataToPath(pathData);
    rebuildGeometry();
}

void LPen::scale(float sx, float)
{
    // Only the first factor is used, so a stroke scales evenly. The line width stays as it is,
    // unlike in fitToDocument.
    if (!std::isfinite(sx))
        return;
    scalePathData(pathData, sx);
    path = pathDataToPath(pathData);
    rebuildGeometry();
}

void LPen::rotateBy(double)
{
    // Strokes keep their shape: the rotation is accepted and has no effect.
    rotatePathData(pathData);
    path = pathDataToPath(pathData);
    rebuildGeometry();
}

void LPen::scaleAboutCenter(float sx, float sy)
{
    scale(sx, sy);
}

void LPen::setColor(const QColor& color)
{
    // pickedColor tells which of the two colours the user's choice stands for: if it equals the
    // stroke colour, the stroke follows the new choice, otherwise the fill does. The other colour,
    // if valid, becomes the contrast.
    if (pickedColor == strokeColor) {
        strokeColor = color;
        if (fillColor.isValid())
            fillColor = contrastingColor(color);
    } else {
        fillColor = color;
        if (strokeColor.isValid())
            strokeColor = contrastingColor(color);
    }
    pickedColor = color;
    rebuildGeometry();
}

void LPen::setThickness(int thicknessClass_)
{
    thicknessClass = thicknessClass_;
    const double base = isHighlighter() ? highlighterLineWidth(thicknessClass_) : penLineWidth(thicknessClass_);
    lineWidth = base * currentScaleFactor();
    rebuildGeometry();
}

void LPen::fitToDocument(const QRectF& oldRect, const QRectF& newRect)
{
    // Only the widths count: going from 100 to 200 gives r = 2, and a line width of 4 becomes 8.
    // An old width of zero gives an infinite or NaN ratio, caught before anything is changed.
    const double r = newRect.width() / oldRect.width();
    if (!std::isfinite(r))
        return;
    translatePathData(pathData, -oldRect.topLeft());
    scalePathData(pathData, r);
    translatePathData(pathData, newRect.topLeft());
    lineWidth *= r;
    path = pathDataToPath(pathData);
    rebuildGeometry();
}

void LPen::rebuildGeometry()
{
    updateShapeItem(pathItem, this);
}

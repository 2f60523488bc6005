/*
 * Builds, edits and saves outlined shapes that are described by two opposite points, and draws
 * both these shapes and pen strokes into scene items. The factories check the document data, set
 * the points and then call rebuildGeometry, which passes the element to updateShapeItem; the
 * editing methods end in the same call, since the item does not follow the fields by itself.
 * Writing works from the fields and not from the item, and stores most forms twice, as an SVG path
 * and as a typed extension. The two points may lie in any order, so code that needs a proper
 * rectangle normalizes them first.
 */
#include "elements/lshape.h"

#include "app/uiutils.h"
#include "document/dbrovix.h"
#include "document/doclimits.h"
#include "document/domvalues.h"
#include "document/pathdata.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/lpen.h"

#include <QBrush>
#include <QDebug>
#include <QPen>
#include <cmath>

namespace {

// Whole pen width of a line width; widths read from a file can be anything.
int wholeWidth(double w)
{
    // Bounded before the cast, because converting a double beyond the int range is undefined. The
    // fraction is cut off, so 4.9 becomes 4. The caller sorts out NaN beforehand.
    return int(qBound(0.0, w, 1.0e6));
}

bool finiteFactors(float sx, float sy)
{
    return std::isfinite(sx) && std::isfinite(sy);
}

} // namespace

int elementKindForShape(int shapeKind)
{
    // The kinds are mapped one by one because ShapeKind has a gap: 4 is not a form and ends as
    // ekUnknownShape, like other unlisted numbers.
    switch (shapeKind) {
    case skRectangle: return ekRectangle;
    case skRoundedRectangle: return ekRoundedRectangle;
    case skLine: return ekLine;
    case skEllipse: return ekEllipse;
    case skPolygon: return ekPolygon;
    default: return ekUnknownShape;
    }
}

double shapeLineWidth(int thicknessClass)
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

int shapeWidthClass(double lineWidth)
{
    // Undoes the factor applied by setThickness: class 1 at a scale factor of 1.5 is stored as 9,
    // and 9 / 1.5 = 6 is class 1 again.
    const double v = lineWidth / currentScaleFactor();
    if (v < 6) return 0;
    if (v < 8) return 1;
    if (v < 11) return 2;
    if (v < 15) return 3;
    return 4;
}

double roundedCornerRadius(double width, double height)
{
    const double m = qMin(width, height);
    // A quarter of the shorter side, held at 20 from a side of 80 on, where both rules meet: 40 x
    // 100 gives 10.
    return m < 80 ? m * 0.25 : 20.0;
}

void updateShapeItem(QGraphicsPathItem* item, DElement* element)
{
    if (!item || !element)
        return;
    QPen pen(element->strokeColor);
    pen.setWidth(std::isfinite(element->lineWidth) ? wholeWidth(element->lineWidth) : 0);
    const QBrush brush(element->fillColor);
    QPainterPath path;

    bool round = true;
    // The kind is asked first because a pen stroke brings its own finished path, while a shape's
    // path is built here from its two points.
    if (element->kind == ekPen) {
        if (LPen* stroke = qobject_cast<LPen*>(element))
            path = stroke->path;
    } else if (LShape* shape = qobject_cast<LShape*>(element)) {
        const QPointF& a = shape->firstPoint;
        const QPointF& b = shape->secondPoint;
        switch (element->kind) {
        case ekLine:
            path.moveTo(a);
            path.lineTo(b);
            break;
        case ekRectangle:
            path.addRect(QRectF(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()));
            break;
        case ekRoundedRectangle: {
            // The size is reduced to whole numbers before the radius is derived, so 100 x 50 gives
            // a radius of 12.5.
            const QRectF r = normalizedRectF(a, b);
            const int w = truncToInt(r.width());
            const int h = truncToInt(r.height());
            const double radius = roundedCornerRadius(w, h);
            path.addRoundedRect(QRectF(r.x(), r.y(), w, h), radius, radius, Qt::AbsoluteSize);
            break;
        }
        case ekEllipse:
            path.addEllipse(normalizedRectF(a, b));
            break;
        // Other kinds end with an empty path and keep the default cap and join of QPen.
        default:
            round = false;
            break;
        }
    } else {
        round = false;
    }
    if (round) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }

    item->setPath(path);
    // Without a stroke colour the pen built above is dropped for a transparent one, which hides
    // the outline.
    if (element->strokeColor.isValid())
        item->setPen(pen);
    else
        item->setPen(QPen(QColor(Qt::transparent)));
    // An invalid fill leaves the item's current brush in place.
    if (element->fillColor.isValid())
        item->setBrush(brush);
}

LShape::LShape(int shapeKind_, double lineWidth_, const QColor& strokeColor_, const QColor& fillColor_)
    : DElement(elementKindForShape(shapeKind_), lineWidth_, strokeColor_, fillColor_)
    , shapeKind(shapeKind_)
    , pathItem(new BxGraphicsPathItem)
{
    // The class follows from the width and the scale factor in force now. The points are still at
    // the origin and the item is empty, so whoever calls the constructor sets the points and then
    // calls rebuildGeometry.
    thicknessClass = shapeWidthClass(lineWidth);
    pathItem->setZValue(1);
}

LShape::~LShape()
{
    delete pathItem;
}

LShape* LShape::fromFirstVertex(const QList<QPointF>& vertices, double lineWidth,
                                const QColor& strokeColor, const QColor& fillColor)
{
    if (vertices.isEmpty())
        return nullptr;
    LShape* shape = new LShape(skRectangle, lineWidth, strokeColor, fillColor);
    // Both points start on the same vertex, giving a rectangle without extent; further vertices
    // are ignored.
    shape->firstPoint = vertices.first();
    shape->secondPoint = vertices.first();
    shape->rebuildGeometry();
    return shape;
}

LShape* LShape::fromRectKind(int kind, const QList<QPointF>& vertices, double lineWidth,
                             const QColor& strokeColor, const QColor& fillColor)
{
    if (vertices.size() < 3)
        return nullptr;
    // Vertices 0 and 2 are opposite corners in the order that write() uses, and two opposite
    // corners are enough for a rectangle parallel to the axes. The other vertices are not looked
    // at.
    const QPointF a = vertices.at(0);
    const QPointF b = vertices.at(2);
    // Refused only when the corners coincide in both directions; a rectangle that is flat in just
    // one is accepted.
    if (qAbs(a.x() - b.x()) <= 1e-12 && qAbs(a.y() - b.y()) <= 1e-12)
        return nullptr;
    LShape* shape = new LShape(kind, lineWidth, strokeColor, fillColor);
    shape->firstPoint = a;
    shape->secondPoint = b;
    shape->rebuildGeometry();
    return shape;
}

LShape* LShape::fromRectVertices(const QList<QPointF>& vertices, double lineWidth,
                                 const QColor& strokeColor, const QColor& fillColor)
{
    return fromRectKind(skRectangle, vertices, lineWidth, strokeColor, fillColor);
}

LShape* LShape::fromRoundedRectVertices(const QList<QPointF>& vertices, double lineWidth,
                                        const QColor& strokeColor, const QColor& fillColor)
{
    return fromRectKind(skRoundedRectangle, vertices, lineWidth, strokeColor, fillColor);
}

LShape* LShape::fromEllipseDom(const QVariantMap& node, double lineWidth,
                               const QColor& strokeColor, const QColor& fillColor)
{
    QVariantMap centreMap;
    QPointF centre;
    if (!readDomMap(node, QStringLiteral("center"), centreMap) || !readPointFromMap(centreMap, centre))
        return nullptr;
    const double rx = readDomDoubleOr(node, QStringLiteral("xradius"), 10.0);
    // The x radius stands in for a y radius that the node does not give, which makes a circle.
    double ry = rx;
    readDomDouble(node, QStringLiteral("yradius"), ry);
    if (!isPlausiblePoint(centre) || !isPlausibleLength(rx) || !isPlausibleLength(ry))
        return nullptr;
    LShape* shape = new LShape(skEllipse, lineWidth, strokeColor, fillColor);
    // The ellipse is kept as its enclosing box: centre (50, 40) with radii 20 and 10 becomes (30,
    // 30) and (70, 50).
    shape->firstPoint = centre - QPointF(rx, ry);
    shape->secondPoint = centre + QPointF(rx, ry);
    shape->rebuildGeometry();
    return shape;
}

LShape* LShape::fromLineDom(const QVariantMap& node, double lineWidth, const QColor& strokeColor)
{
    QVariantMap startMap, endMap;
    QPointF start, end;
    if (!readDomMap(node, QStringLiteral("startPoint"), startMap) || !readPointFromMap(startMap, start))
        return nullptr;
    if (!readDomMap(node, QStringLiteral("endPoint"), endMap) || !readPointFromMap(endMap, end))
        return nullptr;
    if (!isPlausiblePoint(start) || !isPlausiblePoint(end))
        return nullptr;
    // A line gets an invalid fill colour, and setColor with a valid stroke leaves an invalid fill
    // alone.
    LShape* shape = new LShape(skLine, lineWidth, strokeColor, QColor());
    shape->firstPoint = start;
    shape->secondPoint = end;
    shape->rebuildGeometry();
    return shape;
}

void LShape::write(QVariantList& layer)
{
    // Tested before a node exists, so a shape with infinite or NaN values leaves the layer as it
    // was.
    if (!finitePoint(firstPoint) || !finitePoint(secondPoint) || !std::isfinite(lineWidth)) {
        qWarning() << "LShape with non-finite geometry not written";
        return;
    }
    QVariantMap node;
    node.insert(QStringLiteral("type"), QStringLiteral("Vector"));
    node.insert(QStringLiteral("lineWidth"), lineWidth);
    if (strokeColor.isValid())
        putDomColor(node, QStringLiteral("strokeColor"), strokeColor);
    if (fillColor.isValid())
        putDomColor(node, QStringLiteral("fillColor"), fillColor);

    QString path;
    QVariantMap extension;
    switch (shapeKind) {
    case skLine:
        writeSvgMove(path, firstPoint);
        writeSvgLine(path, secondPoint);
        extension.insert(QStringLiteral("type"), QStringLiteral("Line"));
        putDomPoint(extension, QStringLiteral("startPoint"), firstPoint);
        putDomPoint(extension, QStringLiteral("endPoint"), secondPoint);
        break;
    case skEllipse: {
        // The reverse of fromEllipseDom: corners (30, 30) and (70, 50) give centre (50, 40) and
        // radii 20 and 10.
        const QPointF centre = (firstPoint + secondPoint) / 2;
        const double rx = (secondPoint.x() - firstPoint.x()) / 2;
        const double ry = (secondPoint.y() - firstPoint.y()) / 2;
        writeEllipsePath(path, centre, rx, ry);
        extension.insert(QStringLiteral("type"), QStringLiteral("Ellipse"));
        putDomPoint(extension, QStringLiteral("center"), centre);
        extension.insert(QStringLiteral("xradius"), rx);
        extension.insert(QStringLiteral("yradius"), ry);
        break;
    }
    case skRectangle:
    case skRoundedRectangle: {
        const QRectF r = normalizedRectF(firstPoint, secondPoint);
        const double left = std::trunc(float(r.x()));
        const double top = std::trunc(float(r.y()));
        // The far edges are cut after position and size are added, not each by itself: x = 10.6
        // with width 40.6 ends at 51, while 10 + 40 would give 50. Truncation goes towards zero,
        // so -3.7 becomes -3.
        const double right = std::trunc(float(r.x()) + float(r.width()));
        const double bottom = std::trunc(float(r.y()) + float(r.height()));
        QVariantList vertices;
        // Clockwise on screen from the top left, so that entries 0 and 2 are the opposite corners
        // fromRectKind reads.
        vertices << makeDomPoint(QPointF(left, top)) << makeDomPoint(QPointF(right, top))
                 << makeDomPoint(QPointF(right, bottom)) << makeDomPoint(QPointF(left, bottom));
        QVariantMap inner;
        inner.insert(QStringLiteral("type"), QStringLiteral("Rectangle"));
        if (shapeKind == skRoundedRectangle) {
            // Uses the exact side lengths, not the cut corners, and qAbs because the points may be
            // in any order.
            const double radius = roundedCornerRadius(qAbs(secondPoint.x() - firstPoint.x()),
                                                      qAbs(secondPoint.y() - firstPoint.y()));
            inner.insert(QStringLiteral("cornerRadius"), radius);
            writeRoundedRectPath(path, left, top, right, bottom, radius);
        } else {
            writeSvgMove(path, QPointF(left, top));
            writeSvgLine(path, QPointF(right, top));
            writeSvgLine(path, QPointF(right, bottom));
            writeSvgLine(path, QPointF(left, bottom));
            writeSvgLine(path, QPointF(left, top));
            writeSvgClose(path);
        }
        // The outer extension describes a general polygon with its corners; the inner one, under
        // the same key, says that it is a rectangle and may carry the corner radius.
        extension.insert(QStringLiteral("type"), QStringLiteral("Polygon"));
        extension.insert(QStringLiteral("vertices"), vertices);
        extension.insert(QStringLiteral("extension"), inner);
        break;
    }
    case skPolygon:
        // A polygon has no extension: its stored path text is written as it is, and the early
        // return skips the shared inserts below.
        node.insert(QStringLiteral("path"), pathText);
        layer.append(node);
        return;
    default:
        qDebug() << "ERROR!!! attempt to add an unknown shape type to a vlist";
        return;
    }
    node.insert(QStringLiteral("path"), path);
    node.insert(QStringLiteral("extension"), extension);
    layer.append(node);
}

QRectF LShape::boundingRect() const
{
    // Fixed margins that do not depend on the line width: (0, 0) to (100, 50) gives (-8, -8) to
    // (110, 60).
    return normalizedRectF(firstPoint, secondPoint).adjusted(-8, -8, 10, 10);
}

bool LShape::ownsItem(QGraphicsItem* item) const
{
    return item && item == pathItem;
}

QList<QGraphicsItem*> LShape::items() const
{
    return { pathItem };
}

DElement* LShape::clone() const
{
    LShape* copy = new LShape(shapeKind, lineWidth, strokeColor, fillColor);
    // The constructor does not know the points or the path text, so they are copied before the
    // rebuild draws them.
    copy->firstPoint = firstPoint;
    copy->secondPoint = secondPoint;
    copy->pathText = pathText;
    copy->rebuildGeometry();
    return copy;
}

void LShape::handlePoints(QList<QPointF>& points) const
{
    // The position in the list is the handle number that movedPoints expects: 0 and 1 are the
    // stored points, 2 and 3 the mixed corners. A line has just the first two.
    points.append(firstPoint);
    points.append(secondPoint);
    if (shapeKind == skRectangle || shapeKind == skRoundedRectangle || shapeKind == skEllipse) {
        points.append(QPointF(firstPoint.x(), secondPoint.y()));
        points.append(QPointF(secondPoint.x(), firstPoint.y()));
    }
}

void LShape::translate(const QPointF& offset)
{
    if (!finitePoint(offset))
        return;
    firstPoint += offset;
    secondPoint += offset;
    rebuildGeometry();
}

void LShape::scale(float sx, float sy)
{
    if (!finiteFactors(sx, sy))
        return;
    // Scales about the origin, so the shape moves as well as grows. The line width is left alone.
    firstPoint = QPointF(firstPoint.x() * sx, firstPoint.y() * sy);
    secondPoint = QPointF(secondPoint.x() * sx, secondPoint.y() * sy);
    rebuildGeometry();
}

void LShape::rotateBy(double)
{
    qDebug() << "LShape has not implemented rotateBy...";
    rebuildGeometry();
}

void LShape::scaleAboutCenter(float sx, float sy)
{
    if (!finiteFactors(sx, sy))
        return;
    scalePointsAboutCenter(sx, sy, firstPoint, secondPoint);
    rebuildGeometry();
}

void LShape::setColor(const QColor& color)
{
    if (color == pickedColor)
        return;
    pickedColor = color;
    // The stroke has priority: it takes the picked colour and an existing fill turns to the
    // contrast. Only a shape without a stroke colour passes the choice to its fill.
    if (strokeColor.isValid()) {
        strokeColor = color;
        if (fillColor.isValid())
            fillColor = contrastingColor(color);
    } else {
        fillColor = color;
    }
    rebuildGeometry();
}

void LShape::setThickness(int thicknessClass_)
{
    thicknessClass = thicknessClass_;
    // Class 3 at a scale factor of 2 gives 24, which shapeWidthClass turns back into 3.
    lineWidth = shapeLineWidth(thicknessClass_) * currentScaleFactor();
    rebuildGeometry();
}

namespace {

// The corner opposite the dragged handle stays put. With a = (0, 0) and b = (100, 50), moving
// handle 2 at (0, 50) by (5, 10) gives a = (5, 0) and b = (100, 60), and the corner (100, 0) is
// unchanged. The default branch serves handle 3 and also numbers outside the range.
void movedPoints(int handle, const QPointF& d, QPointF& a, QPointF& b)
{
    switch (handle) {
    case 0: a += d; break;
    case 1: b += d; break;
    case 2: a.rx() += d.x(); b.ry() += d.y(); break;
    default: b.rx() += d.x(); a.ry() += d.y(); break;
    }
}

} // namespace

bool LShape::canMoveHandle(int handle, const QPointF& offset)
{
    // Tries the move on copies, so asking changes nothing.
    QPointF a = firstPoint, b = secondPoint;
    movedPoints(handle, offset, a, b);
    const double w = qAbs(b.x() - a.x());
    const double h = qAbs(b.y() - a.y());
    if (shapeKind == skLine)
        return w * w + h * h >= 400;
    return w >= 20 && h >= 20;
}

void LShape::moveHandle(int handle, const QPointF& offset)
{
    if (!finitePoint(offset))
        return;
    // Applies the offset without a size test, so the minimum holds only if canMoveHandle was asked
    // first.
    movedPoints(handle, offset, firstPoint, secondPoint);
    rebuildGeometry();
}

void LShape::rebuildGeometry()
{
    // Reads the current points, colours and width, so it has to come after the fields are set.
    updateShapeItem(pathItem, this);
}

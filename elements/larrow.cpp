/*
 * Builds a straight arrow as one filled path, keeps it in a single graphics item and writes it to
 * a document layer. The shape follows from start, end and lineWidth alone: methods that move or
 * resize the arrow change those values, then call rebuildGeometry to compute the path again. The
 * same eleven outline points feed both the path on screen and the written node, while the round
 * tail is added only on screen. A cached effect on the item supplies the shadow.
 */
#include "elements/larrow.h"

#include "app/uiutils.h"
#include "document/dbrovix.h"
#include "document/domvalues.h"
#include "document/pathdata.h"
#include "elements/cachedlook.h"

#include <QBrush>
#include <QDataStream>
#include <QDebug>
#include <QGraphicsPathItem>
#include <QPen>
#include <cmath>

namespace {

const double kMinLength = 0.01;

} // namespace

int arrowSize(int thicknessClass)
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

// Undoes arrowSize once the scale factor is divided out. The limits lie midway between
// neighbouring sizes: at a factor of 1.5, a size of 24 gives 16, which is class 2.
int arrowSizeClass(double size)
{
    const double v = size / currentScaleFactor();
    // Clamped before the cast, since converting an out-of-range double to int is undefined. The
    // cast drops the fraction, so 10.9 still counts as 10.
    const int n = std::isfinite(v) ? int(qBound(-1.0e6, v, 1.0e6)) : 0;
    if (n <= 10) return 0;
    if (n <= 14) return 1;
    if (n <= 20) return 2;
    if (n <= 28) return 3;
    return 4;
}

QList<QPointF> arrowOutlinePoints(const QPointF& s, const QPointF& e, double size)
{
    const double L = vectorLength(e - s);
    // Negated so that a NaN length, which fails every comparison, is caught too.
    if (!(L >= kMinLength) || !std::isfinite(L) || !std::isfinite(size)) {
        // No direction to build on: a degenerate outline at the tail keeps
        // every written coordinate finite.
        QList<QPointF> points;
        for (int i = 0; i < 11; ++i)
            points.append(s);
        return points;
    }
    // Half the width of the head, capped at a fifth of the length so that a short arrow still has
    // a shaft. With size 8, a length of 100 keeps w = 8 and F = 86.1; a length of 20 gives w = 4
    // and F = 13.1.
    const float w = float(5 * size > L ? L / 5 : size);
    const QPointF u = (e - s) / L;
    // For an arrow pointing right this points up the screen. The outline runs along that side to
    // the tip, the sixth point, and returns along the other side in mirrored order.
    const QPointF n(u.y(), -u.x());
    const float F = float(L - 2 * w * 0.866f);
    const float G = F + 0.268f * w;
    const double r = w / 12.0;
    auto P = [&](double a, double b) { return s + u * a + n * b; };
    return { P(0, r),
             P(F / 2.0, w / 4.0),
             P(3.0 * F / 4.0, 0.333 * w),
             P(G, w / 2.0),
             P(F, w),
             P(L, 0),
             P(F, -double(w)),
             P(G, -w / 2.0),
             P(3.0 * F / 4.0, -0.333 * w),
             P(F / 2.0, -w / 4.0),
             P(0, -r) };
}

QPainterPath LArrow::outlinePath(const QPointF& s, const QPointF& e, double size)
{
    QPainterPath path;
    path.moveTo(s);
    const double L = vectorLength(e - s);
    // Leaves a lone moveTo, which boundingRect recognises by its element count.
    if (!(L >= kMinLength) || !std::isfinite(L) || !std::isfinite(size))
        return path;
    const QList<QPointF> p = arrowOutlinePoints(s, e, size);
    path = QPainterPath();
    path.moveTo(p[0]);
    path.cubicTo(p[1], p[2], p[3]);
    path.lineTo(p[4]);
    path.lineTo(p[5]);
    path.lineTo(p[6]);
    path.lineTo(p[7]);
    path.cubicTo(p[8], p[9], p[10]);

    // Must match the w of arrowOutlinePoints, float rounding included, or the tail's arc would not
    // meet the first and last points.
    const double w = 5 * size > L ? L / 5 : size;
    const double r = float(w) / 12.0;
    const double dx = p[10].x() - p[0].x();
    const double dy = p[10].y() - p[0].y();
    double h;
    if (dx * dx >= 0.00001) {
        // The sign of dy is turned because y grows downwards while arcTo counts angles
        // counterclockwise. atan covers only half a circle, so a negative dx adds the other half.
        h = std::atan(-dy / dx) * 180.0 / 3.141592653;
        if (dx < 0)
            h += 180;
    } else {
        h = dy > 0 ? 270 : 90;
    }
    // Sweeps clockwise from p[10] behind the tail to p[0]. Pointing right, dx is 0 and dy
    // positive, so h is 270: the arc starts at the bottom, passes the left and ends at the top.
    path.arcTo(QRectF(s.x() - r, s.y() - r, 2 * r, 2 * r), h, -180);
    path.closeSubpath();
    return path;
}

LArrow::LArrow(const QPointF& start_, const QPointF& end_, double size, const QColor& color)
    : DElement(ekArrow, size, QColor(), color)
    , start(start_)
    , end(end_)
{
    pickedColor = color;
    thicknessClass = arrowSizeClass(size);
    // Creates the item, which other methods use without a null check.
    rebuildGeometry();
}

LArrow::~LArrow()
{
    delete outlineItem;
}

void LArrow::write(QVariantList& layer)
{
    if (!finitePoint(start) || !finitePoint(end) || !std::isfinite(lineWidth)) {
        qWarning() << "LArrow with non-finite geometry not written";
        return;
    }
    QVariantMap node;
    node.insert(QStringLiteral("type"), QStringLiteral("Vector"));
    QString path;
    writeArrowPath(path, arrowOutlinePoints(start, end, lineWidth));
    node.insert(QStringLiteral("path"), path);
    if (fillColor.isValid())
        putDomColor(node, QStringLiteral("fillColor"), fillColor);

    QVariantMap extension;
    extension.insert(QStringLiteral("type"), QStringLiteral("Arrow"));
    putDomPoint(extension, QStringLiteral("startPoint"), start);
    putDomPoint(extension, QStringLiteral("endPoint"), end);
    extension.insert(QStringLiteral("toolArrowSize"), lineWidth);
    node.insert(QStringLiteral("extension"), extension);

    QVariantMap style;
    // These values are independent of the effect set in rebuildGeometry; changing one leaves the
    // other as it was.
    style.insert(QStringLiteral("shadowOpacity"), 0.4);
    style.insert(QStringLiteral("shadowRadius"), 3);
    putDomSize(style, QStringLiteral("shadowOffset"), QSizeF(0, 1));
    putDomColor(style, QStringLiteral("shadowColor"), QColor(0, 0, 0, 255));
    node.insert(QStringLiteral("style"), style);
    layer.append(node);
}

QRectF LArrow::boundingRect() const
{
    if (outlineItem->path().elementCount() <= 1)
        return QRectF(start, QSizeF(0, 0));
    return outlineItem->sceneBoundingRect();
}

bool LArrow::ownsItem(QGraphicsItem* item) const
{
    return item && item == outlineItem;
}

QList<QGraphicsItem*> LArrow::items() const
{
    return { outlineItem };
}

DElement* LArrow::clone() const
{
    return new LArrow(start, end, lineWidth, fillColor);
}

void LArrow::handlePoints(QList<QPointF>& points) const
{
    points.append(start);
    points.append(end);
}

void LArrow::translate(const QPointF& offset)
{
    if (!finitePoint(offset))
        return;
    start += offset;
    end += offset;
    rebuildGeometry();
}

void LArrow::scale(float sx, float sy)
{
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    // Scales about the coordinate origin. lineWidth stays, so the head keeps its size unless the
    // length cap applies.
    start = QPointF(start.x() * sx, start.y() * sy);
    end = QPointF(end.x() * sx, end.y() * sy);
    rebuildGeometry();
}

void LArrow::rotateBy(double)
{
    qWarning() << "LArrow has not implemented rotateBy...";
    rebuildGeometry();
}

void LArrow::scaleAboutCenter(float sx, float sy)
{
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    scalePointsAboutCenter(sx, sy, start, end);
    rebuildGeometry();
}

void LArrow::setColor(const QColor& color)
{
    pickedColor = color;
    fillColor = color;
    // The path is unchanged, but the brush is part of the effect's look, so the cached picture is
    // made anew.
    outlineItem->setBrush(QBrush(color));
}

void LArrow::setThickness(int thicknessClass_)
{
    thicknessClass = thicknessClass_;
    // Not truncated here, unlike the size the arrow tool starts with.
    lineWidth = currentScaleFactor() * arrowSize(thicknessClass_);
    rebuildGeometry();
}

bool LArrow::canMoveHandle(int handle, const QPointF& offset)
{
    const QPointF candidate = handle == 0 ? (start + offset) - end : (end + offset) - start;
    // The ends must stay more than 20 apart, horizontal plus vertical: (12, 8) is refused, (12, 9)
    // allowed. moveHandle does not repeat this test.
    return qAbs(candidate.x()) + qAbs(candidate.y()) > 20;
}

void LArrow::moveHandle(int handle, const QPointF& offset)
{
    if (!finitePoint(offset))
        return;
    if (handle == 0)
        start += offset;
    else
        end += offset;
    rebuildGeometry();
}

void LArrow::rebuildGeometry()
{
    if (!outlineItem) {
        outlineItem = new QGraphicsPathItem(nullptr);
        // The lambda holds a bare pointer; the item owns the effect, so the pointer lasts as long
        // as the lambda needs it.
        QGraphicsPathItem* item = outlineItem;
        // Filled and shadowed once, and again only when the arrow changes.
        auto *look = new CachedLookEffect(item, { 4, QPointF(0, 2), QColor(0, 0, 0, 160) }, [item] {
            QByteArray look;
            QDataStream out(&look, QIODevice::WriteOnly);
            out << item->path() << item->pen() << item->brush();
            return look;
        });
        // Painting a path uses no fonts and needs nothing readied first, so no callback is passed.
        look->allowOtherThreads();
        outlineItem->setGraphicsEffect(look);
        // No outline: a pen, even a clear one, has the item stroke its path
        // to find its bounds.
        outlineItem->setPen(Qt::NoPen);
        outlineItem->setZValue(1);
    }
    outlineItem->setBrush(QBrush(fillColor));
    outlineItem->setPath(outlinePath(start, end, lineWidth));
}

/*
 * Checks geometry against the document limits and the decoder's pixel limit. isPlausibleLength is
 * the base: isPlausiblePoint applies it to both coordinates, renderSizeFor adds the pixel count,
 * and isUsableFrame lets the empty frame through as well. strokeInk and oversizedMarkComplaint
 * measure what drawing costs, the latter through a running total that the caller owns.
 */
#include "document/doclimits.h"

#include "document/delement.h"
#include "document/imagedecode.h"

#include <QPainterPath>

#include <cmath>

bool isPlausibleLength(double value)
{
    return std::isfinite(value) && std::fabs(value) <= DocumentLimits::maxCoordinate;
}

bool isPlausiblePoint(const QPointF& point)
{
    return isPlausibleLength(point.x()) && isPlausibleLength(point.y());
}

QSize renderSizeFor(const QRectF& bounds)
{
    if (!isPlausiblePoint(bounds.topLeft()) || !isPlausibleLength(bounds.width())
        || !isPlausibleLength(bounds.height()))
        return QSize();
    // Fractions are cut before the test: 100.9 by 50.2 gives 100 by 50, and a width of 0.9 gives
    // the empty size. The product is taken in double, so it cannot overflow an int.
    const double w = std::trunc(bounds.width());
    const double h = std::trunc(bounds.height());
    if (w < 1 || h < 1 || w * h > double(maxDecodedPixels()))
        return QSize();
    return QSize(int(w), int(h));
}

bool isUsableFrame(const QRectF& frame)
{
    // Tested first because renderSizeFor refuses 0 by 0.
    if (frame.width() == 0 && frame.height() == 0)
        return isPlausiblePoint(frame.topLeft());
    return !renderSizeFor(frame).isEmpty();
}

double strokeInk(const QPainterPath& path, double lineWidth)
{
    double length = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move draws nothing, so the gap between subpaths adds no length. A move to (0,0) and a
        // line to (3,4) at width 2 give 5 * 2 = 10.
        if (e.isMoveTo())
            continue;
        const QPainterPath::Element from = path.elementAt(i - 1);
        length += std::hypot(e.x - from.x, e.y - from.y);
    }
    return length * std::fabs(lineWidth);
}

const char* oversizedMarkComplaint(const DElement* element, double& shadowedArea)
{
    const double most = double(maxDecodedPixels());
    const QRectF r = element->boundingRect();
    const double area = std::fabs(r.width() * r.height());
    // The finite test is needed because NaN > most is false.
    if (!std::isfinite(area) || area > most)
        return "a mark is larger than any picture may be";
    // A shadow is drawn through a picture of the mark's whole extent.
    if (element->kind == ekArrow || element->kind == ekText || element->kind == ekStamp)
        shadowedArea += area;
    // The total carries over from mark to mark, so the caller starts it at 0 once for each
    // document.
    if (shadowedArea > 4 * most)
        return "the marks together are larger than a document may draw";
    return nullptr;
}

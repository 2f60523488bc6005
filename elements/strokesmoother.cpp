/*
 * Smooths a freehand polyline. Points lying close together are thinned out, and the rest are
 * averaged with their neighbours, except where the stroke turns sharply. Such corners split the
 * list into runs, and smoothRun never moves the ends of a run, so corners and stroke ends stay
 * where they were drawn. smooth() keeps the corner indices it found in a member and fitAtCorners()
 * reads them, so it does nothing until smooth() has found a corner. Lists of fewer than four
 * points skip all this and go through straightSegments.
 */
#include "elements/strokesmoother.h"

#include "app/uiutils.h"

#include <QtMath>
#include <cmath>

namespace {

const float kThird = 0.33333f;
const double kTangentReach = 10.0;

// Segment k runs from point k - 1 to point k, so the first valid k is 1; an index outside the list
// gives a zero vector.
QPointF segmentVector(const QList<QPointF>& points, int k)
{
    if (k < 1 || k >= points.size())
        return QPointF(0, 0);
    return points.at(k) - points.at(k - 1);
}

} // namespace

StrokeSmoother::StrokeSmoother() = default;

// Two points get controls at about one and two thirds of the way: 0 to 90 gives 30 and 60. Three
// points use one control twice, double the middle less the mean of the ends: (0,0), (10,10),
// (20,0) gives (10,20). Other counts come back unchanged.
QList<QPointF> StrokeSmoother::straightSegments(const QList<QPointF>& points)
{
    if (points.size() == 2) {
        const QPointF a = points.at(0);
        const QPointF d = points.at(1) - a;
        return { a, a + d * kThird, a + d * (2 * kThird), points.at(1) };
    }
    if (points.size() == 3) {
        const QPointF c = points.at(1) * 2 - (points.at(0) + points.at(2)) * 0.5;
        return { points.at(0), c, c, points.at(2) };
    }
    return points;
}

QRectF StrokeSmoother::pointsBoundingBox(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return QRectF();
    qreal minX = points.first().x(), maxX = minX;
    qreal minY = points.first().y(), maxY = minY;
    for (const QPointF& p : points) {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
        minY = qMin(minY, p.y());
        maxY = qMax(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// The tolerance comes from the shorter side of the box, so a perfectly level or upright stroke has
// tolerance 0 and keeps all its points.
QList<QPointF> StrokeSmoother::thinByDistance(const QList<QPointF>& points, const QRectF& box)
{
    if (points.size() < 2)
        return points;
    // The factor is single precision, the product is not: a 100-unit side
    // gives a tolerance just under 1.
    const double tolerance = qMin(box.width(), box.height()) * double(0.01f);
    QList<QPointF> out;
    out.reserve(points.size());
    // Distance is measured from the last point kept, not from the previous point, so slow movement
    // still adds up: with a tolerance of 1 and steps of 0.4, the third step is kept.
    QPointF reference = points.first();
    out.append(reference);
    for (int i = 1; i < points.size() - 1; ++i) {
        const QPointF& p = points.at(i);
        if ((p - reference).manhattanLength() >= tolerance) {
            out.append(p);
            reference = p;
        }
    }
    // The end point is kept however near it lies, so thinning never shortens the stroke.
    out.append(points.last());
    return out;
}

// Walks back from point i. The length adds up along the path, not across it, so segments of 4, 4
// and 4 units stop at the third with 12. On false the tangent is left untouched.
bool StrokeSmoother::tangentBefore(const QList<QPointF>& points, int i, QPointF& tangent)
{
    if (i < 1 || i >= points.size())
        return false;
    int k = i;
    QPointF sum = segmentVector(points, k);
    double length = vectorLength(sum);
    while (length < kTangentReach) {
        if (k <= 1)
            return false;
        --k;
        const QPointF s = segmentVector(points, k);
        sum += s;
        length += vectorLength(s);
    }
    tangent = sum;
    return true;
}

bool StrokeSmoother::tangentAfter(const QList<QPointF>& points, int i, QPointF& tangent)
{
    if (i < 0 || i + 1 >= points.size())
        return false;
    int k = i + 1;
    QPointF sum = segmentVector(points, k);
    double length = vectorLength(sum);
    while (length < kTangentReach) {
        if (k + 1 >= points.size())
            return false;
        ++k;
        const QPointF s = segmentVector(points, k);
        sum += s;
        length += vectorLength(s);
    }
    tangent = sum;
    return true;
}

// Neighbouring points that turn by more than 90 degrees form one region, which yields only its
// sharpest point. Points without a usable tangent neither extend nor close a region.
QList<int> StrokeSmoother::findCorners(const QList<QPointF>& points)
{
    QList<int> found;
    const int n = points.size();
    bool inRegion = false;
    int bestIndex = -1;
    double bestAngle = 0;
    for (int i = 1; i <= n - 2; ++i) {
        QPointF b, f;
        if (!tangentBefore(points, i, b) || !tangentAfter(points, i, f))
            continue;
        const double norms = vectorLength(f) * vectorLength(b);
        // A stroke that doubles back on itself can sum to a zero vector: such a
        // point has no direction and must not feed a NaN into the angle.
        if (!(norms > 0))
            continue;
        // Rounding can push the quotient slightly past 1, where acos would return NaN.
        const double cosine = qBound(-1.0, QPointF::dotProduct(b, f) / norms, 1.0);
        const double angle = std::acos(cosine) / M_PI * 180.0;
        // A right angle is not yet a corner: (10,0) followed by (0,10) gives exactly 90.
        if (angle > 90.0) {
            if (!inRegion || angle > bestAngle) {
                bestIndex = i;
                bestAngle = angle;
            }
            inRegion = true;
        } else if (inRegion) {
            found.append(bestIndex);
            inRegion = false;
            bestIndex = -1;
        }
    }
    return found;
}

// Each pass weights a point one half and its neighbours one quarter each. Heights 0, 0, 8, 0, 0
// become 0, 2, 4, 2, 0 and then 0, 2, 3, 2, 0. Runs of fewer than four points are left alone.
void StrokeSmoother::smoothRun(QList<QPointF>& points, int from, int to)
{
    if (from < 0 || to >= points.size() || to - from < 3)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        // Reads come from a copy, so a point already moved in this pass does not affect the next
        // one.
        const QList<QPointF> old = points.mid(from, to - from + 1);
        for (int i = from + 1; i < to; ++i) {
            const int j = i - from;
            points[i] = old.at(j + 1) * 0.25 + old.at(j) * 0.5 + old.at(j - 1) * 0.25;
        }
    }
}

QList<QPointF> StrokeSmoother::smoothSimple(const QList<QPointF>& points) const
{
    if (points.size() < 4)
        return straightSegments(points);
    return thinByDistance(points, pointsBoundingBox(points));
}

QList<QPointF> StrokeSmoother::smooth(const QList<QPointF>& points)
{
    if (points.size() < 4)
        return straightSegments(points);
    const int last = points.size() - 1;
    QList<QPointF> out = points;
    corners = findCorners(points);
    if (corners.isEmpty()) {
        smoothRun(out, 0, last);
        return out;
    }
    // The last index closes the final run and stays in the member, so cornerIndices() reports it
    // too.
    corners.append(last);
    int previous = 0;
    for (int c : qAsConst(corners)) {
        smoothRun(out, previous, c);
        previous = c;
    }
    return out;
}

// The list may be shorter than the one smooth() saw. With stored indices 40 and 90 and 60 points,
// the runs are 0 to 40, 40 to 59 and an empty one, which smoothRun ignores.
QList<QPointF> StrokeSmoother::fitAtCorners(const QList<QPointF>& points)
{
    if (corners.isEmpty())
        return points;
    QList<QPointF> out = points;
    const int last = points.size() - 1;
    corners.append(last);
    int previous = 0;
    for (int c : qAsConst(corners)) {
        // Indices come from an earlier smooth(); never trust them past the list.
        const int to = qMin(c, last);
        smoothRun(out, previous, to);
        previous = to;
    }
    return out;
}

#ifndef BROVIX_ELEMENTS_STROKESMOOTHER_H
#define BROVIX_ELEMENTS_STROKESMOOTHER_H

#include <QList>
#include <QPointF>
#include <QRectF>

// Turns the raw points of a finished freehand gesture into the control points
// of a pen stroke: a start point followed by (control, control, end) triples.
// One smoother serves one stroke: smoothSimple, then smooth, then fitAtCorners.
class StrokeSmoother
{
public:
    StrokeSmoother();

    QList<QPointF> smoothSimple(const QList<QPointF>& points) const;
    QList<QPointF> smooth(const QList<QPointF>& points);
    QList<QPointF> fitAtCorners(const QList<QPointF>& points);

    const QList<int>& cornerIndices() const { return corners; }

    static QList<QPointF> straightSegments(const QList<QPointF>& points);
    static QRectF pointsBoundingBox(const QList<QPointF>& points);
    static QList<QPointF> thinByDistance(const QList<QPointF>& points, const QRectF& box);
    static QList<int> findCorners(const QList<QPointF>& points);
    static void smoothRun(QList<QPointF>& points, int from, int to);

    // Sum of the segments leading into (before) or out of (after) point i over
    // at least 10 units of stroke length; false when the stroke is too short.
    static bool tangentBefore(const QList<QPointF>& points, int i, QPointF& tangent);
    static bool tangentAfter(const QList<QPointF>& points, int i, QPointF& tangent);

private:
    QList<int> corners;
};

#endif

/*
 * Checks how a pen stroke is thinned, smoothed and fitted at its corners. The single steps are fed
 * small point lists worked out by hand, and the pipeline test then runs smoothSimple, smooth and
 * fitAtCorners in that order on one StrokeSmoother. The order matters because the object carries
 * its corner indices from one step to the next. Through the whole chain the first and last point
 * of the stroke must stay exactly where they were and no coordinate may become infinite or NaN.
 */
#include <QtTest>

#include "elements/strokesmoother.h"

#include <cmath>

using Points = QList<QPointF>;
// QTest::addColumn and QFETCH work on metatypes, which is what lets a whole point list be one test
// column.
Q_DECLARE_METATYPE(Points)

namespace {

// The list a pen tool builds: start, then (1/3, 2/3, position) per move.
Points toolPoints(const Points& positions)
{
    Points out;
    if (positions.isEmpty())
        return out;
    out.append(positions.first());
    for (int i = 1; i < positions.size(); ++i) {
        const QPointF a = positions.at(i - 1), b = positions.at(i);
        // Each move adds three points, so n positions give 3n - 2 entries; a single move gives 4.
        out << a + (b - a) * 0.333 << a + (b - a) * 0.667 << b;
    }
    return out;
}

// Returns steps + 1 points, both ends included. steps must be above 0, or the division yields NaN.
Points line(QPointF from, QPointF to, int steps)
{
    Points out;
    for (int i = 0; i <= steps; ++i)
        out.append(from + (to - from) * (double(i) / steps));
    return out;
}

bool allFinite(const Points& pts)
{
    for (const QPointF& p : pts)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    return true;
}

} // namespace

class TestSmoother : public QObject
{
    Q_OBJECT
private slots:
    void straightSegments_data();
    void straightSegments();
    void thinning_data();
    void thinning();
    void smoothRunMovesOnlyInterior();
    void corners_data();
    void corners();
    void pipeline_data();
    void pipeline();
    void fitAtCornersWithoutSmoothKeepsList();
};

// The result is laid out as start, two controls, end. For (0, 0), (5, 10), (10, 0) both controls
// are (10 - 5, 20 - 0) = (5, 20); for two points they sit near the thirds of the line.
void TestSmoother::straightSegments_data()
{
    QTest::addColumn<Points>("input");
    QTest::addColumn<Points>("expected");
    QTest::newRow("empty") << Points() << Points();
    QTest::newRow("single") << Points{ { 4, 5 } } << Points{ { 4, 5 } };
    QTest::newRow("two") << Points{ { 0, 0 }, { 3, 0 } }
                         << Points{ { 0, 0 }, { 3 * 0.33333f, 0 }, { 3 * 2 * 0.33333f, 0 }, { 3, 0 } };
    // Both controls at 2 p1 - (p0 + p2) / 2.
    QTest::newRow("three") << Points{ { 0, 0 }, { 5, 10 }, { 10, 0 } }
                           << Points{ { 0, 0 }, { 5, 20 }, { 5, 20 }, { 10, 0 } };
}

void TestSmoother::straightSegments()
{
    QFETCH(Points, input);
    QFETCH(Points, expected);
    const Points out = StrokeSmoother::straightSegments(input);
    QCOMPARE(out.size(), expected.size());
    for (int i = 0; i < out.size(); ++i) {
        // The controls come from the rounded factor 0.33333f, so an absolute tolerance is used;
        // the index is printed to show which point is off.
        QVERIFY2(qAbs(out[i].x() - expected[i].x()) < 1e-5, qPrintable(QString::number(i)));
        QVERIFY(qAbs(out[i].y() - expected[i].y()) < 1e-5);
    }
}

void TestSmoother::thinning_data()
{
    QTest::addColumn<Points>("input");
    QTest::addColumn<int>("expectedCount");
    // Box 200 x 100: tolerance just under 1.
    const QPointF a(0, 0), far(200, 100);
    // 0.6 + 0.3 = 0.9 is below the tolerance, so the second point goes and 3 remain; in the next
    // row 0.6 + 0.5 = 1.1 is kept.
    QTest::newRow("manhattan 0.9 dropped") << Points{ a, { 0.6, 0.3 }, { 50, 50 }, far } << 3;
    QTest::newRow("manhattan 1.1 kept") << Points{ a, { 0.6, 0.5 }, { 50, 50 }, far } << 4;
    // The tolerance is 100 times the single-precision 0.01, not a rounded 1.
    QTest::newRow("manhattan just under 1 kept") << Points{ a, { 0.5, 0.49999999 }, { 50, 50 }, far } << 4;
    QTest::newRow("flat box keeps all") << Points{ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } } << 4;
    // Four equal starts shrink to one and the double (50, 50) to one, which leaves 3 with the end
    // point.
    QTest::newRow("repeated points") << Points{ a, a, a, a, { 50, 50 }, { 50, 50 }, far } << 3;
}

void TestSmoother::thinning()
{
    QFETCH(Points, input);
    QFETCH(int, expectedCount);
    StrokeSmoother s;
    const Points out = s.smoothSimple(input);
    // The size is compared first: QCOMPARE leaves the function on a mismatch, so an empty result
    // never reaches first().
    QCOMPARE(out.size(), expectedCount);
    QCOMPARE(out.first(), input.first());
    QCOMPARE(out.last(), input.last());
}

void TestSmoother::smoothRunMovesOnlyInterior()
{
    Points pts{ { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } };
    const Points before = pts;
    // The list is changed in place and both indices are inclusive; the points at 0 and 3 act as
    // fixed anchors.
    StrokeSmoother::smoothRun(pts, 0, 3);
    QCOMPARE(pts[0], before[0]);
    QCOMPARE(pts[3], before[3]);
    QVERIFY(pts[1] != before[1]);
    QVERIFY(pts[2] != before[2]);

    Points three{ { 0, 0 }, { 0, 10 }, { 10, 10 } };
    const Points three0 = three;
    // A run of three points is left alone although it has one interior point.
    StrokeSmoother::smoothRun(three, 0, 2);
    QCOMPARE(three, three0);
}

void TestSmoother::corners_data()
{
    QTest::addColumn<Points>("input");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("straight") << line({ 0, 0 }, { 100, 0 }, 50) << QList<int>();

    // Out 50 units to the right, sharp turn straight down, then on.
    Points turn = line({ 0, 0 }, { 50, 0 }, 25);
    // line() includes both ends, so the shared turning point would be listed twice without this.
    turn.removeLast();
    turn += line({ 50, 0 }, { 50, 50 }, 25);
    QTest::newRow("right angle is no corner") << turn << QList<int>();

    // Reversal: out and back along a shallow V (angle well above 90).
    Points reversal = line({ 0, 0 }, { 50, 0 }, 25);
    reversal.removeLast();
    reversal += line({ 50, 0 }, { 0, 10 }, 25);
    // The way out keeps indices 0 to 24 after its last point is removed, so the tip (50, 0), where
    // the way back starts, is index 25.
    QTest::newRow("reversal") << reversal << QList<int>{ 25 };

    // The same reversal too close to the end: no valid tangent after it.
    Points late = line({ 0, 0 }, { 50, 0 }, 25);
    late.removeLast();
    late += line({ 50, 0 }, { 45, 1 }, 3);
    QTest::newRow("reversal near end") << late << QList<int>();

    // Out and exactly back: the summed tangents cancel, never a NaN.
    Points back = line({ 0, 0 }, { 20, 0 }, 4);
    back.removeLast();
    back += line({ 20, 0 }, { 0, 0 }, 4);
    back.removeLast();
    back += line({ 0, 0 }, { 20, 0 }, 4);
    QTest::newRow("exact back and forth") << back << QList<int>();
}

void TestSmoother::corners()
{
    QFETCH(Points, input);
    QFETCH(QList<int>, expected);
    const QList<int> found = StrokeSmoother::findCorners(input);
    // The empty list in this row is not a claim that there are no corners. It is not compared; the
    // row only requires interior indices.
    if (QByteArray(QTest::currentDataTag()) == "exact back and forth") {
        // Whatever is found must be in range; the point is that nothing blows up.
        for (int c : found)
            QVERIFY(c > 0 && c < input.size() - 1);
        return;
    }
    QCOMPARE(found, expected);
}

void TestSmoother::pipeline_data()
{
    QTest::addColumn<Points>("input");
    QTest::addColumn<int>("minCount");

    QTest::newRow("empty") << Points() << 0;
    QTest::newRow("single point") << Points{ { 7, 7 } } << 1;
    QTest::newRow("one move") << toolPoints({ { 0, 0 }, { 30, 0 } }) << 4;
    // Four equal positions become ten equal points, and the stroke must still come out with at
    // least two.
    QTest::newRow("repeated points") << toolPoints({ { 5, 5 }, { 5, 5 }, { 5, 5 }, { 5, 5 } }) << 2;
    QTest::newRow("zigzag") << toolPoints({ { 0, 0 }, { 40, 0 }, { 0, 5 }, { 40, 10 }, { 0, 15 } }) << 4;

    Points spiral;
    for (int i = 0; i < 20000; ++i) {
        const double t = i * 0.01;
        spiral.append(QPointF(500 + t * 20 * std::cos(t), 500 + t * 20 * std::sin(t)));
    }
    // 20000 positions become 59998 input points, so steps that are slow or recurse deeply on long
    // strokes show up here.
    QTest::newRow("very long stroke") << toolPoints(spiral) << 100;
}

void TestSmoother::pipeline()
{
    QFETCH(Points, input);
    QFETCH(int, minCount);
    // One object is used for all three steps, because fitAtCorners relies on what smooth() stored
    // in it.
    StrokeSmoother s;
    const Points thin = s.smoothSimple(input);
    const Points smooth = s.smooth(thin);
    // Fewer than four thinned points are turned into straight segments, so two or three points
    // grow to 4; longer lists keep their count.
    QCOMPARE(smooth.size(), thin.size() < 4 ? StrokeSmoother::straightSegments(thin).size() : thin.size());
    const Points fitted = s.fitAtCorners(smooth);
    QCOMPARE(fitted.size(), smooth.size());
    QVERIFY(fitted.size() >= minCount);
    QVERIFY(allFinite(fitted));
    // first() and last() must not be called on an empty list.
    if (!input.isEmpty()) {
        QCOMPARE(fitted.first(), input.first());
        QCOMPARE(fitted.last(), input.last());
    }
    // The stored indices refer to the smoothed list, not to the raw input.
    for (int c : s.cornerIndices())
        QVERIFY(c >= 0 && c < smooth.size());
}

void TestSmoother::fitAtCornersWithoutSmoothKeepsList()
{
    StrokeSmoother s;
    const Points pts = line({ 0, 0 }, { 100, 30 }, 20);
    // With no smooth() call before it, the 21 points come back unchanged.
    QCOMPARE(s.fitAtCorners(pts), pts);
}

// Only point arithmetic is tested, so no application object is created.
QTEST_APPLESS_MAIN(TestSmoother)
#include "tst_elements_smoother.moc"

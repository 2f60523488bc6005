/*
 * Checks pen, highlighter and arrow strokes through their fields, their graphics items and the
 * pixels they paint. The tests build an LPen or LArrow, apply operations to it and compare the
 * resulting numbers; two of them also paint into an image through render(). The strokes are never
 * handed a DBrovix, yet setThickness() follows the scale factor of the one a test has created.
 * That document is therefore shared state, and its scale must be set before the call.
 */
#include <QtTest>

#include "document/dbrovix.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/larrow.h"
#include "elements/lpen.h"

#include <QGraphicsScene>
#include <QPainter>
#include <cmath>

namespace {

// Paints one pixel per scene unit. With an area that starts at (0, 0), callers can use scene
// coordinates directly as pixel coordinates.
QImage render(const QList<QGraphicsItem*>& items, const QRectF& area, QColor background = Qt::white)
{
    QGraphicsScene scene;
    for (QGraphicsItem* i : items)
        scene.addItem(i);
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(background);
    QPainter p(&image);
    scene.render(&p, QRectF(QPointF(), area.size()), area);
    p.end();
    // A scene deletes the items it still holds when it is destroyed. Taking them out first leaves
    // them alive for the strokes that made them.
    for (QGraphicsItem* i : items)
        scene.removeItem(i);
    return image;
}

// Gives the start, two control points and the end of a cubic that runs straight. From (0, 0) to
// (50, 0) the x values are 0, 16.65, 33.35 and 50.
QList<QPointF> straight(QPointF a, QPointF b)
{
    return { a, a + (b - a) * 0.333, a + (b - a) * 0.667, b };
}

} // namespace

class TestStrokes : public QObject
{
    Q_OBJECT
private slots:
    // Pen and highlighter strokes.
    void penWidths();
    // QtTest finds the rows for a slot by its name plus _data and runs the slot once per row, so
    // both names must change together.
    void penCloneClass_data();
    void penCloneClass();
    void highlighterByAlpha();
    void penColour();
    void penGeometry();
    void penPoints();
    void highlighterIsTranslucent();

    // Arrows.
    void arrowSizes_data();
    void arrowSizes();
    void arrowOutline_data();
    void arrowOutline();
    void zeroLengthArrow();
    void arrowHandles();
    void arrowTailIsRound_data();
    void arrowTailIsRound();
    void arrowColourAndScale();
    void arrowDrawnWithShadow();
};

// Classes 7 and -1 are out of range but still give a usable width. At scale 1.5 class 2 becomes 16
// * 1.5 = 24 for the highlighter and 8 * 1.5 = 12 for the pen.
void TestStrokes::penWidths()
{
    QCOMPARE(penLineWidth(2), 8.0);
    QCOMPARE(highlighterLineWidth(2), 16.0);
    QCOMPARE(penLineWidth(7), 4.0);
    QCOMPARE(highlighterLineWidth(-1), 8.0);
    DBrovix doc(nullptr, doBlank, nullptr);
    doc.setScaleFactor(1.5);
    LPen h(straight({ 0, 0 }, { 50, 0 }), 8, QColor(255, 255, 0, 128), QColor(), 0);
    h.setThickness(2);
    QCOMPARE(h.lineWidth, 24.0);
    LPen p(straight({ 0, 0 }, { 50, 0 }), 8, QColor(Qt::red), QColor(), 0);
    p.setThickness(2);
    QCOMPARE(p.lineWidth, 12.0);
}

// The alpha decides which set of widths applies. In the row at scale 2, dividing 16 by the scale
// would give 8, the pen width of class 2, instead of the expected class 4.
void TestStrokes::penCloneClass_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("cls");
    QTest::newRow("highlighter 24") << 1.0 << 128 << 24.0 << 3;
    QTest::newRow("pen 9") << 1.0 << 255 << 9.0 << 2;
    // The width is taken as it is, not divided by the scale factor.
    QTest::newRow("pen 16 at scale 2") << 2.0 << 255 << 16.0 << 4;
    QTest::newRow("highlighter 9.9") << 1.0 << 100 << 9.9 << 0;
}

void TestStrokes::penCloneClass()
{
    QFETCH(double, scale);
    QFETCH(int, alpha);
    QFETCH(double, width);
    QFETCH(int, cls);
    DBrovix doc(nullptr, doBlank, nullptr);
    doc.setScaleFactor(scale);
    LPen p(straight({ 0, 0 }, { 50, 0 }), width, QColor(0, 0, 255, alpha), QColor(), 2);
    // The constructor keeps the class it is given, even where it does not fit the width. clone()
    // works the class out again from width and alpha, so original and copy may differ.
    QCOMPARE(p.thicknessClass, 2);
    QScopedPointer<DElement> c(p.clone());
    QCOMPARE(c->thicknessClass, cls);
    QCOMPARE(c->lineWidth, width);
    QCOMPARE(qobject_cast<LPen*>(c.data())->pathData.size(), p.pathData.size());
}

// Only the alpha separates the two kinds: both strokes get the same width and class. The
// highlighter's z value of 2 puts it above pen strokes, which have 1, and an invalid colour counts
// as a pen.
void TestStrokes::highlighterByAlpha()
{
    LPen h(straight({ 0, 0 }, { 50, 0 }), 16, QColor(0, 255, 0, 128), QColor(), 2);
    QVERIFY(h.isHighlighter());
    QCOMPARE(h.item()->zValue(), 2.0);
    h.setThickness(4);
    QCOMPARE(h.lineWidth, 32.0);
    LPen p(straight({ 0, 0 }, { 50, 0 }), 16, QColor(0, 255, 0), QColor(), 2);
    QVERIFY(!p.isHighlighter());
    QCOMPARE(p.item()->zValue(), 1.0);
    LPen invalid(straight({ 0, 0 }, { 50, 0 }), 16, QColor(), QColor(), 2);
    QVERIFY(!invalid.isHighlighter());
}

void TestStrokes::penColour()
{
    LPen p(straight({ 0, 0 }, { 50, 0 }), 8, QColor(Qt::red), QColor(), 2);
    p.rebuildGeometry();
    p.setColor(Qt::blue);
    QCOMPARE(p.strokeColor, QColor(Qt::blue));
    // A pen stroke has no fill, so a new colour must reach the stroke and the picked colour only.
    QVERIFY(!p.fillColor.isValid());
    QCOMPARE(p.pickedColor, QColor(Qt::blue));
    // The same colour again still rebuilds the item.
    p.item()->setPen(QPen(Qt::green));
    p.setColor(Qt::blue);
    QCOMPARE(p.item()->pen().color(), QColor(Qt::blue));
    QCOMPARE(p.item()->pen().capStyle(), Qt::RoundCap);
}

void TestStrokes::penGeometry()
{
    LPen p(straight({ 10, 20 }, { 40, 60 }), 8, QColor(Qt::red), QColor(), 2);
    // Both coordinates take the factor 2 and the 3 has no effect: (10, 20) becomes (20, 40) and
    // (40, 60) becomes (80, 120). The points are multiplied from the scene's origin, and the line
    // width stays.
    p.scaleAboutCenter(2, 3);
    QCOMPARE(p.pathData.first().p1, QPointF(20, 40));
    QCOMPARE(p.pathData.last().p3, QPointF(80, 120));
    QCOMPARE(p.lineWidth, 8.0);

    // Fitting scales the width as well. The ratios are 50 / 100 = 0.5 and 80 / 100 = 0.8, and 0.5
    // is used for both axes and for the width, 8 to 4.
    p.fitToDocument(QRectF(0, 0, 100, 100), QRectF(0, 0, 50, 80));
    QCOMPARE(p.pathData.first().p1, QPointF(10, 20));
    QCOMPARE(p.lineWidth, 4.0);

    p.translate(QPointF(5, 5));
    QCOMPARE(p.pathData.first().p1, QPointF(15, 25));
    // Turning a pen stroke leaves its stored points alone.
    p.rotateBy(90);
    QCOMPARE(p.pathData.first().p1, QPointF(15, 25));
    QCOMPARE(p.pathData.last().p3, QPointF(45, 65));

    // A zero-wide reference rectangle would scale by infinity.
    p.fitToDocument(QRectF(0, 0, 0, 0), QRectF(0, 0, 50, 80));
    QCOMPARE(p.pathData.first().p1, QPointF(15, 25));
    QVERIFY(std::isfinite(p.lineWidth));
}

void TestStrokes::penPoints()
{
    LPen p({ { 10.12345, 20.98765 }, { 11, 21 }, { 12, 22 }, { 13, 23 } }, 8, Qt::red, QColor(), 2);
    // Coordinates are rounded to three decimals, so 20.98765 is kept as 20.988. The tolerance is
    // far below that step.
    QVERIFY(qAbs(p.pathData.first().p1.x() - 10.123) < 1e-5);
    QVERIFY(qAbs(p.pathData.first().p1.y() - 20.988) < 1e-5);

    // A cubic uses up three points after the start. Five points give one move and one cubic, and
    // the fifth point adds no segment.
    p.setPoints({ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } });
    QCOMPARE(p.pathData.size(), 2);
    QCOMPARE(p.pathData.at(1).type, int(pcCubic));

    // A single point keeps one path entry, but the painter path is made one unit wide so that
    // there is something to stroke.
    p.setPoints({ { 5, 5 } });
    QCOMPARE(p.pathData.size(), 1);
    QCOMPARE(p.path.boundingRect(), QRectF(5, 5, 1, 0));

    // Without points the path still holds a move to the origin, so its text form is never empty.
    LPen empty({}, 8, Qt::red, QColor(), 2);
    QCOMPARE(pathDataToString(empty.pathData), QStringLiteral("M0.000,0.000"));
}

void TestStrokes::highlighterIsTranslucent()
{
    LPen h(straight({ 10, 50 }, { 90, 50 }), 16, QColor(255, 255, 0, 128), QColor(), 2);
    h.rebuildGeometry();
    LPen p(straight({ 10, 20 }, { 90, 20 }), 8, QColor(0, 0, 255), QColor(), 2);
    p.rebuildGeometry();
    // The highlighter covers y from 42 to 58 and the pen from 16 to 24. The sample at y = 35 lies
    // between them and must stay black.
    const QImage img = render(h.items() + p.items(), QRectF(0, 0, 100, 100), Qt::black);
    const QColor mid = img.pixelColor(50, 50);
    // Yellow at half strength over black.
    QVERIFY2(mid.red() > 100 && mid.red() < 160, qPrintable(mid.name()));
    QCOMPARE(mid.blue(), 0);
    QCOMPARE(img.pixelColor(50, 20), QColor(0, 0, 255));
    QCOMPARE(img.pixelColor(50, 35), QColor(Qt::black));
}

// The rows sit on both sides of each limit: 10 and 11, 14 and 15, 20 and 21, 28 and 29.
void TestStrokes::arrowSizes_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("cls");
    QTest::newRow("10") << 10.0 << 0;
    QTest::newRow("11") << 11.0 << 1;
    QTest::newRow("14") << 14.0 << 1;
    QTest::newRow("15") << 15.0 << 2;
    QTest::newRow("20") << 20.0 << 2;
    QTest::newRow("21") << 21.0 << 3;
    QTest::newRow("28") << 28.0 << 3;
    QTest::newRow("29") << 29.0 << 4;
}

void TestStrokes::arrowSizes()
{
    QFETCH(double, size);
    QFETCH(int, cls);
    QCOMPARE(arrowSizeClass(size), cls);
    LArrow a({ 0, 0 }, { 100, 0 }, size, Qt::red);
    QCOMPARE(a.thicknessClass, cls);
    QCOMPARE(arrowSize(0), 8);
    QCOMPARE(arrowSize(7), 8);
    QCOMPARE(arrowSize(4), 32);

    DBrovix doc(nullptr, doBlank, nullptr);
    doc.setScaleFactor(1.5);
    // Class 9 is out of range and falls back to size 8, so 8 * 1.5 = 12. Class 1 gives 12 * 1.5 =
    // 18.
    a.setThickness(9);
    QCOMPARE(a.lineWidth, 12.0);
    a.setThickness(1);
    QCOMPARE(a.lineWidth, 18.0);
}

// The column w is half the head's width. It equals the size on a long arrow, but at length 100 a
// size of 32 is cut down to 20.
void TestStrokes::arrowOutline_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("w");
    QTest::newRow("short, big head") << 100.0 << 32.0 << 20.0;
    QTest::newRow("long") << 1000.0 << 16.0 << 16.0;
}

void TestStrokes::arrowOutline()
{
    QFETCH(double, length);
    QFETCH(double, size);
    QFETCH(double, w);
    // The outline runs from one tail corner, index 0, over the tip, index 5, to the mirrored tail
    // corner, index 10. For w = 20 the head corner lies at x = 100 - 40 * 0.866 = 65.36, and the
    // tail is 20 / 12 = 1.667 to each side.
    const QList<QPointF> p = arrowOutlinePoints({ 0, 0 }, { length, 0 }, size);
    QCOMPARE(p.size(), 11);
    QCOMPARE(p[5], QPointF(length, 0));
    QVERIFY(qAbs(p[4].x() - (length - 2 * w * 0.866)) < 1e-3);
    QVERIFY(qAbs(qAbs(p[4].y()) - w) < 1e-6);
    QVERIFY(qAbs(qAbs(p[0].y()) - w / 12) < 1e-6);
    QCOMPARE(p[0].y(), -p[10].y());
    QString text;
    writeArrowPath(text, arrowOutlinePoints({ 0, 0 }, { 100, 0 }, 16));
    QVERIFY(text.endsWith(QStringLiteral("A1.333,1.333 0 0 1 0.000,-1.333")));
}

// Equal ends have no direction, and dividing by their distance would put NaN into the path. The
// arrow must still have an item and still write one entry.
void TestStrokes::zeroLengthArrow()
{
    LArrow a({ 30, 40 }, { 30, 40 }, 16, Qt::red);
    QVERIFY(a.item());
    QVERIFY(a.item()->path().isEmpty());
    QCOMPARE(a.boundingRect(), QRectF(30, 40, 0, 0));
    QVariantList layer;
    a.write(layer);
    QCOMPARE(layer.size(), 1);
    const QString path = layer.first().toMap().value("path").toString();
    QVERIFY2(!path.contains("nan", Qt::CaseInsensitive) && !path.contains("inf", Qt::CaseInsensitive),
             qPrintable(path));
}

void TestStrokes::arrowHandles()
{
    LArrow a({ 0, 0 }, { 30, 0 }, 16, Qt::red);
    QList<QPointF> h;
    a.handlePoints(h);
    QCOMPARE(h, (QList<QPointF>{ { 0, 0 }, { 30, 0 } }));
    // The offset is relative to the handle. Length 30 less 10 leaves 20, which is refused, while
    // 20.5 is allowed, so the arrow must stay longer than 20.
    QVERIFY(!a.canMoveHandle(1, QPointF(-10, 0)));
    QVERIFY(a.canMoveHandle(1, QPointF(-9.5, 0)));
    QVERIFY(!a.canMoveHandle(0, QPointF(10, 0)));
    a.moveHandle(0, QPointF(-5, 5));
    QCOMPARE(a.start, QPointF(-5, 5));
    a.moveHandle(1, QPointF(5, 0));
    QCOMPARE(a.end, QPointF(35, 0));
}

void TestStrokes::arrowTailIsRound_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::newRow("right") << QPointF(100, 0);
    QTest::newRow("left") << QPointF(-100, 0);
    QTest::newRow("down") << QPointF(0, 100);
    QTest::newRow("diagonal") << QPointF(70, -70);
}

void TestStrokes::arrowTailIsRound()
{
    QFETCH(QPointF, end);
    const double size = 24;
    const QPainterPath path = LArrow::outlinePath({ 0, 0 }, end, size);
    const double r = float(size) / 12.0;
    // The unit vector points to the head, so -u leads away from the tail. With r = 2 the samples
    // lie 1.2 and 3 units behind it.
    const QPointF u = end / std::sqrt(QPointF::dotProduct(end, end));
    // Just behind the tail, inside the half circle.
    QVERIFY(path.contains(-u * (r * 0.6)));
    QVERIFY(!path.contains(-u * (r * 1.5)));
    for (int i = 0; i < path.elementCount(); ++i) {
        QVERIFY(std::isfinite(path.elementAt(i).x));
        QVERIFY(std::isfinite(path.elementAt(i).y));
    }
}

void TestStrokes::arrowColourAndScale()
{
    LArrow a({ 0, 0 }, { 100, 50 }, 16, Qt::red);
    QVERIFY(!a.strokeColor.isValid());
    QCOMPARE(a.stackingLevel, 1);
    const QPainterPath before = a.item()->path();
    a.setColor(Qt::green);
    QCOMPARE(a.item()->brush().color(), QColor(Qt::green));
    QCOMPARE(a.item()->path(), before);
    QCOMPARE(a.fillColor, QColor(Qt::green));

    a.scale(2, 2);
    QCOMPARE(a.end, QPointF(200, 100));
    QCOMPARE(a.lineWidth, 16.0);
    // The middle of (0, 0) and (200, 100) is (100, 50). Halving the distances to it gives (50, 25)
    // and (150, 75), with the size unchanged.
    a.scaleAboutCenter(0.5, 0.5);
    QCOMPARE(a.start, QPointF(50, 25));
    QCOMPARE(a.end, QPointF(150, 75));

    QScopedPointer<DElement> c(a.clone());
    auto* copy = qobject_cast<LArrow*>(c.data());
    QCOMPARE(copy->start, a.start);
    QCOMPARE(copy->end, a.end);
    QCOMPARE(copy->fillColor, QColor(Qt::green));
    QCOMPARE(copy->item()->path(), a.item()->path());
}

void TestStrokes::arrowDrawnWithShadow()
{
    LArrow a({ 10, 50 }, { 190, 50 }, 32, Qt::red);
    const QImage img = render(a.items(), QRectF(0, 0, 200, 100));
    QCOMPARE(img.pixelColor(100, 50), QColor(Qt::red));
    // The head is wider than the shaft.
    QCOMPARE(img.pixelColor(140, 50 - 25), QColor(Qt::red));
    QCOMPARE(img.pixelColor(60, 50 - 25), QColor(Qt::white));
    // The shadow falls below the head's lower edge.
    const QColor shadow = img.pixelColor(140, 50 + 31);
    QVERIFY2(shadow.red() < 250 && shadow.red() == shadow.green(), qPrintable(shadow.name()));
    QCOMPARE(img.pixelColor(100, 5), QColor(Qt::white));
}

// Graphics items need a running QApplication, which this macro creates before the slots run. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStrokes)
#include "tst_elements_strokes.moc"

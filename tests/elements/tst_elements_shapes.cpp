/*
 * Exercises the two-point shape element: line width classes, handles, colours, hit area, factory
 * functions, transforms and drawing. Most tests get their shape from makeShape, which places both
 * points and rebuilds the graphics item, then compare the shape's fields with the pen, brush, path
 * or bounds of that item. Table-driven tests take their rows from the matching _data slot. The
 * drawing test goes one step further and renders the item through a temporary scene to compare
 * pixels.
 */
#include <QtTest>

#include "document/dbrovix.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/lshape.h"

#include <QGraphicsScene>
#include <QPainter>

namespace {

// The caller owns the returned shape. An invalid colour, as in the default fill, means that part
// is not painted.
LShape* makeShape(int kind, QPointF a, QPointF b, double width = 8, QColor stroke = Qt::red,
                  QColor fill = QColor())
{
    LShape* s = new LShape(kind, width, stroke, fill);
    s->firstPoint = a;
    s->secondPoint = b;
    // The points are plain fields, so assigning them does not touch the graphics item; its path
    // follows only after this call.
    s->rebuildGeometry();
    return s;
}

QImage render(const QList<QGraphicsItem*>& items, const QRectF& area)
{
    QGraphicsScene scene;
    for (QGraphicsItem* i : items)
        scene.addItem(i);
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    scene.render(&p, QRectF(QPointF(), area.size()), area);
    p.end();
    // A scene deletes the items it still holds when it is destroyed. They are taken out first
    // because the shapes that lent them go on using them after this function returns.
    for (QGraphicsItem* i : items)
        scene.removeItem(i);
    return image;
}

} // namespace

// QtTest runs the private slots as tests and calls a slot ending in _data beforehand to fill the
// rows for the slot of the same name, so the two names must stay in step.
class TestShapes : public QObject
{
    Q_OBJECT
private slots:
    void widthClasses_data();
    void widthClasses();
    void reverseClass_data();
    void reverseClass();
    void kinds_data();
    void kinds();
    void boundingRectIsNormalised();
    void handles();
    void handleLimits_data();
    void handleLimits();
    void colours();
    void hitTest();
    void rotateChangesNothing();
    void factories();
    void moveScaleAndClone();
    void outlineIsDrawn();
    void nonFiniteFactorsAreIgnored();
};

void TestShapes::widthClasses_data()
{
    QTest::addColumn<int>("cls");
    QTest::addColumn<double>("width");
    QTest::newRow("0") << 0 << 4.0;
    QTest::newRow("1") << 1 << 6.0;
    QTest::newRow("2") << 2 << 8.0;
    QTest::newRow("3") << 3 << 12.0;
    QTest::newRow("4") << 4 << 16.0;
    // Classes outside 0 to 4, on either side, fall back to 4.0, the width of class 0.
    QTest::newRow("5") << 5 << 4.0;
    QTest::newRow("-1") << -1 << 4.0;
}

void TestShapes::widthClasses()
{
    QFETCH(int, cls);
    QFETCH(double, width);
    QCOMPARE(shapeLineWidth(cls), width);
}

// The width is divided by the document scale before it is classed: 24 at scale 2 counts as 12 and
// gives class 3. The class is not simply the nearest width, since 5.9 still gives class 0 although
// class 1 is 6 wide, while 15 already gives class 4.
void TestShapes::reverseClass_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("cls");
    QTest::newRow("9 at 1") << 1.0 << 9.0 << 2;
    QTest::newRow("24 at 2") << 2.0 << 24.0 << 3;
    QTest::newRow("5.9 at 1") << 1.0 << 5.9 << 0;
    QTest::newRow("15 at 1") << 1.0 << 15.0 << 4;
}

void TestShapes::reverseClass()
{
    QFETCH(double, scale);
    QFETCH(double, width);
    QFETCH(int, cls);
    // The shape is never handed this document, yet its class and width depend on the document's
    // scale. The document must therefore exist and have its scale set before the shape is built.
    DBrovix doc(nullptr, doBlank, nullptr);
    doc.setScaleFactor(scale);
    LShape s(skRectangle, width, Qt::red, QColor());
    QCOMPARE(s.thicknessClass, cls);

    s.setThickness(1);
    QCOMPARE(s.lineWidth, 6.0 * scale);
    // QPen::width() returns a whole number, hence the cast; at scale 2 class 1 gives 6 * 2 = 12.
    QCOMPARE(s.item()->pen().width(), int(6.0 * scale));
}

void TestShapes::kinds_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("kind");
    QTest::newRow("rect") << int(skRectangle) << int(ekRectangle);
    QTest::newRow("rrect") << int(skRoundedRectangle) << int(ekRoundedRectangle);
    QTest::newRow("line") << int(skLine) << int(ekLine);
    QTest::newRow("ellipse") << int(skEllipse) << int(ekEllipse);
    QTest::newRow("polygon") << int(skPolygon) << int(ekPolygon);
    // The polygon has a kind of its own but draws nothing, while a number outside the known shapes
    // maps to the unknown kind instead of failing.
    QTest::newRow("4 is unknown") << 4 << int(ekUnknownShape);
}

void TestShapes::kinds()
{
    QFETCH(int, shape);
    QFETCH(int, kind);
    QScopedPointer<LShape> s(makeShape(shape, { 10, 10 }, { 60, 40 }));
    QCOMPARE(s->kind, kind);
    // Even a shape that draws nothing supplies exactly one item, so first() can be used for each
    // kind in the table.
    QCOMPARE(s->items().size(), 1);
    QVERIFY(s->items().first());
    // Only the four real forms draw anything.
    const bool draws = shape == skRectangle || shape == skRoundedRectangle || shape == skLine || shape == skEllipse;
    QCOMPARE(!s->item()->path().isEmpty(), draws);
}

void TestShapes::boundingRectIsNormalised()
{
    QScopedPointer<LShape> a(makeShape(skRectangle, { 110, 60 }, { 10, 10 }));
    QScopedPointer<LShape> b(makeShape(skRectangle, { 10, 10 }, { 110, 60 }));
    // Both corner orders must give the same rectangle. It runs from 2 to 120 and from 2 to 70,
    // which is 8 beyond the smaller corner and 10 beyond the larger one, so the margin is not the
    // same on all sides.
    QCOMPARE(a->boundingRect(), QRectF(2, 2, 118, 68));
    QCOMPARE(b->boundingRect(), QRectF(2, 2, 118, 68));
}

void TestShapes::handles()
{
    QScopedPointer<LShape> r(makeShape(skRectangle, { 10, 20 }, { 110, 70 }));
    QList<QPointF> pts;
    r->handlePoints(pts);
    // The order matters because moveHandle takes an index into this list: first point, second
    // point, then the corner with the first x and second y, then the one with the second x and
    // first y.
    QCOMPARE(pts, (QList<QPointF>{ { 10, 20 }, { 110, 70 }, { 10, 70 }, { 110, 20 } }));

    QScopedPointer<LShape> l(makeShape(skLine, { 10, 20 }, { 110, 70 }));
    pts.clear();
    l->handlePoints(pts);
    QCOMPARE(pts.size(), 2);

    // Handle 2 shares its x with the first point and its y with the second, so an offset of (5, 7)
    // turns x 10 into 15 and y 70 into 77 and leaves the other two coordinates alone. Handle 3
    // works the other way round.
    r->moveHandle(2, QPointF(5, 7));
    QCOMPARE(r->firstPoint, QPointF(15, 20));
    QCOMPARE(r->secondPoint, QPointF(110, 77));
    r->moveHandle(3, QPointF(-10, 3));
    QCOMPARE(r->firstPoint, QPointF(15, 23));
    QCOMPARE(r->secondPoint, QPointF(100, 77));
}

// Offsets are relative to the handle, and 20 is the smallest size allowed: 30 - 10 = 20 passes, 30
// - 10.1 = 19.9 does not. A rectangle is refused for its width alone, even with a height of 30.
void TestShapes::handleLimits_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("allowed");
    // Line from (0,0) to (30,0).
    QTest::newRow("line 19.9") << int(skLine) << 1 << QPointF(-10.1, 0) << false;
    QTest::newRow("line 20") << int(skLine) << 1 << QPointF(-10, 0) << true;
    // Rectangle 30 x 30.
    QTest::newRow("rect 19 wide") << int(skRectangle) << 1 << QPointF(-11, 0) << false;
    QTest::newRow("rect 20 wide") << int(skRectangle) << 1 << QPointF(-10, 0) << true;
}

void TestShapes::handleLimits()
{
    QFETCH(int, shape);
    QFETCH(int, handle);
    QFETCH(QPointF, offset);
    QFETCH(bool, allowed);
    // The line is level, so its height is 0 in the allowed case too; a line is judged by its
    // length and not by each side.
    QScopedPointer<LShape> s(makeShape(shape, { 0, 0 }, shape == skLine ? QPointF(30, 0) : QPointF(30, 30)));
    QCOMPARE(s->canMoveHandle(handle, offset), allowed);
}

void TestShapes::colours()
{
    QScopedPointer<LShape> both(makeShape(skRectangle, { 0, 0 }, { 50, 50 }, 8, Qt::blue, Qt::black));
    QCOMPARE(both->pickedColor, QColor(Qt::blue));
    // With both stroke and fill present, the picked colour goes to the stroke and the fill becomes
    // black or white to suit it: white for dark red, black for yellow.
    both->setColor(QColor(128, 0, 0));
    QCOMPARE(both->strokeColor, QColor(128, 0, 0));
    QCOMPARE(both->fillColor, QColor(Qt::white));
    both->setColor(Qt::yellow);
    QCOMPARE(both->fillColor, QColor(Qt::black));
    QCOMPARE(both->item()->brush().color(), QColor(Qt::black));

    // Same as the picked colour: nothing changes, not even the item.
    both->item()->setPen(QPen(Qt::green));
    // The green pen was set behind the shape's back, so it survives only if this call returns
    // before touching the item.
    both->setColor(Qt::yellow);
    QCOMPARE(both->item()->pen().color(), QColor(Qt::green));

    QScopedPointer<LShape> fillOnly(makeShape(skRectangle, { 0, 0 }, { 50, 50 }, 8, QColor(), Qt::black));
    // Without a valid stroke the picked colour goes to the fill, and the outline stays unpainted
    // instead of being switched on.
    fillOnly->setColor(Qt::red);
    QCOMPARE(fillOnly->fillColor, QColor(Qt::red));
    QVERIFY(!fillOnly->strokeColor.isValid());
    QCOMPARE(fillOnly->item()->pen().color(), QColor(Qt::transparent));
}

void TestShapes::hitTest()
{
    QScopedPointer<LShape> s(makeShape(skRectangle, { 0, 0 }, { 200, 200 }, 8, Qt::red, Qt::blue));
    // The inside does not count as a hit even though the rectangle is filled.
    QVERIFY(!s->item()->contains(QPointF(100, 100)));
    // The drawn stroke reaches only 4 beyond the edge, but the hit outline is 16 wide and reaches
    // 8. So -5 and 205 hit while -9 misses.
    QVERIFY(s->item()->contains(QPointF(-5, 100)));
    QVERIFY(s->item()->contains(QPointF(100, 205)));
    QVERIFY(!s->item()->contains(QPointF(-9, 100)));
    // Hit width 16 grows the item's bounds by 8 beyond the pen's own margin.
    QVERIFY(s->item()->boundingRect().contains(QRectF(-11, -11, 222, 222)));
}

void TestShapes::rotateChangesNothing()
{
    QScopedPointer<LShape> s(makeShape(skEllipse, { 10, 10 }, { 50, 30 }));
    s->rotateBy(45);
    QCOMPARE(s->firstPoint, QPointF(10, 10));
    QCOMPARE(s->secondPoint, QPointF(50, 30));
}

void TestShapes::factories()
{
    // Vertices 0 and 2 are taken as opposite corners. Here both are (5, 5), so there is no
    // rectangle and the result is null.
    QVERIFY(!LShape::fromRectVertices({ { 5, 5 }, { 9, 5 }, { 5, 5 }, { 5, 9 } }, 8, Qt::red, QColor()));
    QVERIFY(!LShape::fromRoundedRectVertices({ { 5, 5 }, { 9, 5 }, { 5, 5 }, { 5, 9 } }, 8, Qt::red, QColor()));
    // One vertex serves as both points, giving a shape of no size; only an empty list yields null.
    QScopedPointer<LShape> first(LShape::fromFirstVertex({ { 5, 5 }, { 9, 5 } }, 8, Qt::red, QColor()));
    QVERIFY(first);
    QCOMPARE(first->firstPoint, first->secondPoint);
    QVERIFY(!LShape::fromFirstVertex({}, 8, Qt::red, QColor()));

    QScopedPointer<LShape> rr(LShape::fromRoundedRectVertices({ { 0, 0 }, { 9, 0 }, { 40, 30 }, { 0, 9 } }, 8, Qt::red, QColor()));
    QCOMPARE(rr->kind, int(ekRoundedRectangle));
    QCOMPARE(rr->secondPoint, QPointF(40, 30));

    // With no radius given, 10 is used both ways: 50 - 10 = 40 and 40 - 10 = 30.
    QVariantMap ellipse{ { "center", QVariantMap{ { "x", 50 }, { "y", 40 } } } };
    QScopedPointer<LShape> circle(LShape::fromEllipseDom(ellipse, 8, Qt::red, QColor()));
    QCOMPARE(circle->firstPoint, QPointF(40, 30));
    QCOMPARE(circle->secondPoint, QPointF(60, 50));
    // The missing y radius now follows the x radius, so the lower right point is (50 + 25, 40 +
    // 25).
    ellipse.insert("xradius", 25);
    circle.reset(LShape::fromEllipseDom(ellipse, 8, Qt::red, QColor()));
    QCOMPARE(circle->secondPoint, QPointF(75, 65));
    QVERIFY(!LShape::fromEllipseDom(QVariantMap{ { "center", 5 } }, 8, Qt::red, QColor()));

    const QVariantMap line{ { "startPoint", QVariantMap{ { "x", 1 }, { "y", 2 } } },
                            { "endPoint", QVariantMap{ { "x", 30 }, { "y", 40 } } } };
    QScopedPointer<LShape> l(LShape::fromLineDom(line, 8, Qt::red));
    QCOMPARE(l->kind, int(ekLine));
    QVERIFY(!l->fillColor.isValid());
    // Incomplete input gives null, so callers must check the result before using it.
    QVERIFY(!LShape::fromLineDom(QVariantMap{ { "startPoint", QVariantMap{ { "x", 1 } } } }, 8, Qt::red));
}

void TestShapes::moveScaleAndClone()
{
    QScopedPointer<LShape> s(makeShape(skRoundedRectangle, { 10, 10 }, { 20, 30 }, 9, QColor(10, 20, 30, 128)));
    s->translate(QPointF(5, -5));
    QCOMPARE(s->firstPoint, QPointF(15, 5));
    // Scaling multiplies the coordinates themselves, so the shape also moves away from the origin:
    // (15, 5) becomes (30, 15).
    s->scale(2, 3);
    QCOMPARE(s->firstPoint, QPointF(30, 15));
    QCOMPARE(s->secondPoint, QPointF(50, 75));
    // The centre (40, 45) stays put while the half sizes 10 and 30 double to 20 and 60.
    s->scaleAboutCenter(2, 2);
    QCOMPARE(s->firstPoint, QPointF(20, -15));
    QCOMPARE(s->secondPoint, QPointF(60, 105));

    QScopedPointer<DElement> copy(s->clone());
    auto* c = qobject_cast<LShape*>(copy.data());
    QVERIFY(c);
    QCOMPARE(c->firstPoint, s->firstPoint);
    QCOMPARE(c->secondPoint, s->secondPoint);
    QCOMPARE(c->strokeColor, s->strokeColor);
    QCOMPARE(c->kind, s->kind);
    // The copy has an item of its own that belongs to no scene, so whoever clones a shape must add
    // it.
    QVERIFY(!c->item()->scene());
    QCOMPARE(c->item()->path(), s->item()->path());
    QVERIFY(c->item() != s->item());
    // Translucent stroke: drawn above opaque shapes.
    QCOMPARE(c->stackingLevel, 2);
}

void TestShapes::outlineIsDrawn()
{
    QScopedPointer<LShape> s(makeShape(skRectangle, { 20, 20 }, { 80, 80 }, 8, Qt::red));
    const QImage img = render(s->items(), QRectF(0, 0, 100, 100));
    // The 8 wide stroke is centred on the edge at 20 and covers 16 to 24, so 10 and 50 must both
    // stay white.
    QCOMPARE(img.pixelColor(20, 50), QColor(Qt::red));
    QCOMPARE(img.pixelColor(50, 20), QColor(Qt::red));
    QCOMPARE(img.pixelColor(50, 50), QColor(Qt::white));
    QCOMPARE(img.pixelColor(10, 50), QColor(Qt::white));

    QScopedPointer<LShape> e(makeShape(skEllipse, { 20, 20 }, { 80, 80 }, 8, Qt::blue));
    const QImage img2 = render(e->items(), QRectF(0, 0, 100, 100));
    QCOMPARE(img2.pixelColor(50, 20), QColor(Qt::blue));
    // (21, 21) lies about 41 from the centre, outside the stroke's outer radius of 34. A rectangle
    // would be painted here.
    QCOMPARE(img2.pixelColor(21, 21), QColor(Qt::white));
}

void TestShapes::nonFiniteFactorsAreIgnored()
{
    QScopedPointer<LShape> s(makeShape(skRectangle, { 10, 10 }, { 50, 50 }));
    // The first rectangle has no size, so the ratio 100 / 0 is not finite; applying it would ruin
    // both points for good.
    s->fitToDocument(QRectF(0, 0, 0, 0), QRectF(0, 0, 100, 100));
    QCOMPARE(s->firstPoint, QPointF(10, 10));
    QCOMPARE(s->secondPoint, QPointF(50, 50));
}

QTEST_MAIN(TestShapes)
#include "tst_elements_shapes.moc"

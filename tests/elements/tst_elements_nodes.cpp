/*
 * Checks how elements turn into the maps of the document's JSON tree and back. Some tests write a
 * whole document and read it into a fresh one with roundTrip; others hand a map made by hand to
 * readVector, readText or readStamp and look at the element it adds or the complaint it leaves.
 * The complaint is shared state behind domError that outlasts a call, so it has to be cleared
 * between reads whose message matters. Tests that have filled a document empty it with
 * clearElements at their end.
 */
#include <QtTest>

#include "app/uiutils.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "document/variantjson.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/bxstamptextitem.h"
#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lshape.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "elements/treenodes.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainter>

namespace {

// Returns a shape ready to draw or write: the corners are set after construction, so the geometry
// is rebuilt here. The corners keep the order given, which matters to the tests that pass them
// reversed. The caller owns the shape.
LShape* shape(int kind, QPointF a, QPointF b, QColor stroke = QColor(200, 10, 10), QColor fill = QColor())
{
    auto* s = new LShape(kind, 8, stroke, fill);
    s->firstPoint = a;
    s->secondPoint = b;
    s->rebuildGeometry();
    return s;
}

// Writes the document's tree and reads it into a fresh document.
DBrovix* roundTrip(DBrovix& doc)
{
    const QByteArray json = doc.domJson(QUuid());
    auto* back = new DBrovix(nullptr, doBlank, nullptr);
    QUuid uuid;
    // An earlier failure may have left its complaint behind; clearing it makes the warning below
    // speak of this read.
    clearDomError();
    if (!back->readDom(json, uuid)) {
        qWarning() << "read failed:" << domError();
        delete back;
        return nullptr;
    }
    return back;
}

// Paints a fixed 400 x 200 part of the scene, so a stamp to be compared has to lie inside it
// together with its caption. The stamp is taken out again before the local scene is destroyed, and
// can be rendered any number of times.
QImage renderStamp(LStamp* stamp)
{
    QGraphicsScene scene;
    stamp->addToScene(&scene);
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    scene.render(&p, QRectF(0, 0, 400, 200), QRectF(0, 0, 400, 200));
    p.end();
    stamp->removeFromScene(&scene);
    return image;
}

// Gives null for a null document, for any number of elements but one, and for an element that is
// no stamp, so a single QVERIFY on the result covers the failed round trip too.
LStamp* onlyStamp(DBrovix* doc)
{
    return doc && doc->elements.size() == 1 ? qobject_cast<LStamp*>(doc->elements.first()) : nullptr;
}

// Makes the smallest node that gets as far as its extension: the path is there because a vector
// without one is refused first. An empty map means no extension key at all, which is a different
// case from an extension without a type.
QVariantMap vectorNode(const QVariantMap& extension)
{
    QVariantMap node{ { "type", "Vector" }, { "path", "M0,0" } };
    if (!extension.isEmpty())
        node.insert("extension", extension);
    return node;
}

QVariantMap pt(double x, double y)
{
    return QVariantMap{ { "x", x }, { "y", y } };
}

// An invalid colour stands for none, so two invalid ones are equal whatever they hold. A failing
// QCOMPARE leaves just this helper; the test is marked as failed, but its caller goes on.
void compareColours(const QColor& a, const QColor& b)
{
    QCOMPARE(a.isValid(), b.isValid());
    if (a.isValid())
        QCOMPARE(a.rgba(), b.rgba());
}

} // namespace

class TestNodes : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void everyKindRoundTrips();
    void kindsAtEveryClassAndScale_data();
    void kindsAtEveryClassAndScale();
    void rectangleNode();
    void roundedCorner_data();
    void roundedCorner();
    void ellipseNode();
    void vectorComplaints_data();
    void vectorComplaints();
    void vectorFallbacks();
    void textNodes_data();
    void textNodes();
    void stampLabels_data();
    void stampLabels();
    void orphanLabelIsText();
    void captionKeptThroughEditsAndCopies_data();
    void captionKeptThroughEditsAndCopies();
    void stampNodes();
    void nonFiniteNeverWritten_data();
    void nonFiniteNeverWritten();
    void nonFiniteNeverRead();
};

// Qt Test calls this after each test function and data row, so a complaint cannot reach the next
// one. textNodes depends on it when it expects an empty domError after a good read.
void TestNodes::cleanup()
{
    clearDomError();
}

// Puts one element of each kind through a single document and compares them pairwise. The texts
// and the stamp stand last because the comparison goes by index, and reading gives back shapes and
// strokes ahead of stamps, as stampLabels shows.
void TestNodes::everyKindRoundTrips()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    doc.elements << new LArrow({ 10, 10 }, { 200, 80 }, 24, QColor(0, 128, 255))
                 << shape(skLine, { 5.5, 6.25 }, { 90, 120 })
                 << shape(skRectangle, { 10, 20 }, { 110, 70 }, Qt::blue, Qt::yellow)
                 << shape(skRoundedRectangle, { 300, 200 }, { 150, 100 })
                 << shape(skEllipse, { 100, 100 }, { 40, 60 }, QColor(0, 0, 0, 128))
                 << new LPen({ { 0, 0 }, { 10, 10 }, { 20, 10 }, { 30, 0 } }, 16, QColor(255, 255, 0, 127), QColor(), 2)
                 << new LText(QString::fromUtf8("Zeile 1\n\nZeile 3 — ☃ 😀"), QColor(1, 2, 3), 30, { 40, 50 })
                 << LStamp::create(stApproved, QRectF(300, 300, 100, 100), 45, "Yes!", 2);
    for (DElement* e : qAsConst(doc.elements))
        e->rebuildGeometry();
    QScopedPointer<DBrovix> back(roundTrip(doc));
    QVERIFY(back);
    // Has to hold before the loop, which indexes both lists by the same i.
    QCOMPARE(back->elements.size(), doc.elements.size());
    for (int i = 0; i < doc.elements.size(); ++i) {
        DElement* a = doc.elements[i];
        DElement* b = back->elements[i];
        QCOMPARE(b->kind, a->kind);
        QCOMPARE(b->metaObject()->className(), a->metaObject()->className());
        compareColours(b->fillColor, a->fillColor);
        // The stroke colour is left out for arrows, texts and stamps; their fill colour is
        // compared above.
        if (a->kind != ekText && a->kind != ekStamp && a->kind != ekArrow)
            compareColours(b->strokeColor, a->strokeColor);
        QCOMPARE(b->lineWidth, a->lineWidth);
        QCOMPARE(b->boundingRect(), a->boundingRect());
        QCOMPARE(b->thicknessClass, a->thicknessClass);
        if (auto* s = qobject_cast<LShape*>(a)) {
            auto* t = qobject_cast<LShape*>(b);
            // Rectangles come back with their corners put in order: the one drawn from (300, 200)
            // to (150, 100) returns with firstPoint (150, 100). Lines and ellipses keep the order
            // in which they were drawn, so both points must match as they are.
            if (s->shapeKind == skRectangle || s->shapeKind == skRoundedRectangle) {
                QCOMPARE(t->firstPoint, normalizedRectF(s->firstPoint, s->secondPoint).topLeft());
            } else {
                QCOMPARE(t->firstPoint, s->firstPoint);
                QCOMPARE(t->secondPoint, s->secondPoint);
            }
            QCOMPARE(t->item()->path(), s->item()->path());
        } else if (auto* p = qobject_cast<LPen*>(a)) {
            // Compared in written form, so differences smaller than the digits that
            // pathDataToString prints do not count.
            QCOMPARE(pathDataToString(qobject_cast<LPen*>(b)->pathData), pathDataToString(p->pathData));
        } else if (auto* ar = qobject_cast<LArrow*>(a)) {
            QCOMPARE(qobject_cast<LArrow*>(b)->item()->path(), ar->item()->path());
        } else if (auto* tx = qobject_cast<LText*>(a)) {
            QCOMPARE(qobject_cast<LText*>(b)->text(), tx->text());
            QCOMPARE(qobject_cast<LText*>(b)->origin, tx->origin);
        } else if (auto* st = qobject_cast<LStamp*>(a)) {
            auto* sb = qobject_cast<LStamp*>(b);
            QCOMPARE(sb->stampType, st->stampType);
            QCOMPARE(sb->tailVisible, st->tailVisible);
            QCOMPARE(sb->rotation, st->rotation);
            QCOMPARE(sb->labelSide, st->labelSide);
            QCOMPARE(sb->textItem()->toPlainText(), st->textItem()->toPlainText());
            QVERIFY(sb->isLabelVisible());
            QCOMPARE(sb->guid, st->guid);
        }
    }
    back->clearElements();
    doc.clearElements();
}

// Builds 9 kinds x 5 classes x 3 scales = 135 rows.
void TestNodes::kindsAtEveryClassAndScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("cls");
    QTest::addColumn<double>("scale");
    const char* kinds[] = { "arrow", "line", "rect", "rrect", "ellipse", "pen", "highlighter", "text", "stamp" };
    for (const char* k : kinds)
        for (int c = 0; c < 5; ++c)
            for (double f : { 1.0, 1.5, 2.0 })
                QTest::newRow(qPrintable(QString("%1 class %2 at %3").arg(k).arg(c).arg(f))) << QString(k) << c << f;
}

// Changes an element in several ways before copying and saving it, so that the clone and the round
// trip must carry its current state and not just what the constructor was given.
void TestNodes::kindsAtEveryClassAndScale()
{
    QFETCH(QString, kind);
    QFETCH(int, cls);
    QFETCH(double, scale);
    DBrovix doc(nullptr, doBlank, nullptr);
    // Set before setThickness, so that the width chosen for the class is worked out with the
    // document's scale; the element itself joins the document further down.
    doc.setScaleFactor(scale);
    DElement* e = nullptr;
    if (kind == "arrow")
        e = new LArrow({ 10, 10 }, { 120, 90 }, 16, Qt::red);
    else if (kind == "line")
        e = shape(skLine, { 10, 10 }, { 120, 90 });
    else if (kind == "rect")
        e = shape(skRectangle, { 10, 10 }, { 120, 90 });
    else if (kind == "rrect")
        e = shape(skRoundedRectangle, { 10, 10 }, { 120, 90 });
    else if (kind == "ellipse")
        e = shape(skEllipse, { 10, 10 }, { 120, 90 });
    else if (kind == "pen")
        e = new LPen({ { 10, 10 }, { 40, 20 }, { 80, 60 }, { 120, 90 } }, 8, Qt::blue, QColor(), 2);
    else if (kind == "highlighter")
        e = new LPen({ { 10, 10 }, { 40, 20 }, { 80, 60 }, { 120, 90 } }, 16, QColor(0, 255, 0, 128), QColor(), 2);
    else if (kind == "text")
        e = new LText("Size class", Qt::blue, 24, { 10, 10 });
    else
        e = new LStamp(stExclaim, QPointF(60, 60));
    e->rebuildGeometry();
    e->setThickness(cls);
    // Stamps are exempt here and in the class comparison at the end; for them the test checks
    // width, bounds and colour.
    if (kind != "stamp") {
        QCOMPARE(e->thicknessClass, cls);
        QVERIFY(e->lineWidth > 0);
    }
    e->translate(QPointF(7, 3));
    e->scale(2, 2);
    // The highlighter keeps a half-transparent colour, so alpha has to survive the trip as well.
    e->setColor(QColor(20, 180, 90, kind == "highlighter" ? 128 : 255));
    QScopedPointer<DElement> copy(e->clone());
    QVERIFY(copy);
    QCOMPARE(copy->boundingRect(), e->boundingRect());
    QCOMPARE(copy->lineWidth, e->lineWidth);
    for (QGraphicsItem* i : copy->items())
        QVERIFY(i);

    doc.elements.append(e);
    QScopedPointer<DBrovix> back(roundTrip(doc));
    QVERIFY(back);
    QCOMPARE(back->elements.size(), 1);
    DElement* b = back->elements.first();
    QCOMPARE(b->kind, e->kind);
    // A text's size is compared by its whole part, while the other kinds must return the exact
    // width.
    if (kind == "text")
        QCOMPARE(int(b->lineWidth), int(e->lineWidth));
    else
        QCOMPARE(b->lineWidth, e->lineWidth);
    QCOMPARE(b->boundingRect(), e->boundingRect());
    compareColours(b->fillColor, e->fillColor);
    if (kind == "text" && e->lineWidth != int(e->lineWidth)) {
        // Drawn the same; the class may follow the whole size.
    } else if (auto* pen = qobject_cast<LPen*>(e)) {
        // A stroke's class is read back from its width as it is, without the
        // scale factor: the same class only at scale 1.
        QCOMPARE(b->thicknessClass, penWidthClass(pen->lineWidth, pen->isHighlighter()));
        if (scale == 1.0)
            QCOMPARE(b->thicknessClass, e->thicknessClass);
    } else if (kind != "stamp" && kind != "arrow") {
        QCOMPARE(b->thicknessClass, e->thicknessClass);
    }
    for (QGraphicsItem* i : b->items())
        QVERIFY(i);
    back->clearElements();
    doc.clearElements();
}

// Corners are written in order and cut to whole numbers, not rounded: (110.7, 70.2) and (10.4,
// 20.9) become (10, 20) and (110, 70), although 20.9 is nearer to 21. The path names the first
// corner again at its end, while the vertices list has the four corners once.
void TestNodes::rectangleNode()
{
    QScopedPointer<LShape> r(shape(skRectangle, { 110.7, 70.2 }, { 10.4, 20.9 }));
    QVariantList layer;
    r->write(layer);
    const QVariantMap node = layer.first().toMap();
    QCOMPARE(node.value("path").toString(),
             QStringLiteral("M10.000,20.000L110.000,20.000L110.000,70.000L10.000,70.000L10.000,20.000 Z"));
    const QVariantMap ext = node.value("extension").toMap();
    QCOMPARE(ext.value("type").toString(), QStringLiteral("Polygon"));
    const QVariantList v = ext.value("vertices").toList();
    QCOMPARE(v.size(), 4);
    // Vertex 2 lies opposite vertex 0, so these two are enough to fix the rectangle.
    QCOMPARE(v[2].toMap().value("x").toDouble(), 110.0);
    QCOMPARE(v[2].toMap().value("y").toDouble(), 70.0);
    // The types are nested: the node's extension says Polygon, and the extension inside that one
    // says which polygon it is.
    QCOMPARE(ext.value("extension").toMap().value("type").toString(), QStringLiteral("Rectangle"));
    QVERIFY(!ext.value("extension").toMap().contains("cornerRadius"));
    QVERIFY(node.contains("strokeColor"));
    // The shape was made with an invalid fill colour, and that is written by leaving the key out.
    QVERIFY(!node.contains("fillColor"));

    DBrovix doc(nullptr, doBlank, nullptr);
    QVERIFY(doc.readVector(node));
    auto* back = qobject_cast<LShape*>(doc.elements.first());
    // The cut is permanent: what is read back has the whole numbers, not the fractions the shape
    // was drawn with.
    QCOMPARE(back->firstPoint, QPointF(10, 20));
    QCOMPARE(back->secondPoint, QPointF(110, 70));
    doc.clearElements();
}

// The expected radius is a quarter of the shorter side, up to 20: 60 / 4 = 15 for the first row,
// 20 instead of 200 / 4 = 50 for the second. The third lies just under the limit with 79.9 / 4 =
// 19.975, and shows that the side is not cut to 79 first, which would give 19.75.
void TestNodes::roundedCorner_data()
{
    QTest::addColumn<QPointF>("size");
    QTest::addColumn<double>("radius");
    QTest::newRow("300 x 60") << QPointF(300, 60) << 15.0;
    QTest::newRow("300 x 200") << QPointF(300, 200) << 20.0;
    QTest::newRow("79.9 x 200") << QPointF(79.9, 200) << 79.9 / 4;
}

void TestNodes::roundedCorner()
{
    QFETCH(QPointF, size);
    QFETCH(double, radius);
    QScopedPointer<LShape> r(shape(skRoundedRectangle, { 0, 0 }, size));
    QVariantList layer;
    r->write(layer);
    // The radius sits in the inner extension, next to the type that names the rectangle.
    const QVariantMap inner = layer.first().toMap().value("extension").toMap().value("extension").toMap();
    QCOMPARE(inner.value("cornerRadius").toDouble(), radius);
}

// The centre is the middle of the corners, (100 + 40) / 2 = 70 and (100 + 60) / 2 = 80. The radii
// run from there to the second corner and keep their sign: 40 - 70 = -30 and 60 - 80 = -20. Thanks
// to the sign, reading finds the corners in the order drawn: 70 - 30 = 40 for the second and 70 +
// 30 = 100 for the first.
void TestNodes::ellipseNode()
{
    QScopedPointer<LShape> e(shape(skEllipse, { 100, 100 }, { 40, 60 }));
    QVariantList layer;
    e->write(layer);
    const QVariantMap node = layer.first().toMap();
    const QVariantMap ext = node.value("extension").toMap();
    QCOMPARE(ext.value("center").toMap().value("x").toDouble(), 70.0);
    QCOMPARE(ext.value("center").toMap().value("y").toDouble(), 80.0);
    QCOMPARE(ext.value("xradius").toDouble(), -30.0);
    QCOMPARE(ext.value("yradius").toDouble(), -20.0);
    DBrovix doc(nullptr, doBlank, nullptr);
    QVERIFY(doc.readVector(node));
    auto* back = qobject_cast<LShape*>(doc.elements.first());
    QCOMPARE(back->firstPoint, QPointF(100, 100));
    QCOMPARE(back->secondPoint, QPointF(40, 60));
    doc.clearElements();
}

// One broken node per row with the complaint it must give, compared letter for letter, so a change
// of wording in the reader has to be made here too. Rows for one type build on each other: the
// arrow without a size has valid points, since a missing point would be reported first.
void TestNodes::vectorComplaints_data()
{
    QTest::addColumn<QVariantMap>("node");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("no path") << QVariantMap{ { "type", "Vector" } } << "vector element does not contain 'path' key";
    QTest::newRow("path not text") << QVariantMap{ { "path", QVariantList() } } << "vector element contains an invalid 'path' key";
    QTest::newRow("extension not map") << QVariantMap{ { "path", "" }, { "extension", 3 } } << "vector element contains an invalid extension";
    QTest::newRow("extension untyped") << vectorNode({ { "x", 1 } }) << "vector element contains an extension without a 'type' key";
    QTest::newRow("ellipse") << vectorNode({ { "type", "Ellipse" } }) << "invalid ellipse vector element";
    // Spelled in small letters on purpose: the type of an extension is matched without regard to
    // case.
    QTest::newRow("line") << vectorNode({ { "type", "line" }, { "startPoint", pt(1, 1) } }) << "invalid line vector element";
    QTest::newRow("arrow start") << vectorNode({ { "type", "Arrow" } }) << "arrow has invalid or missing start point";
    QTest::newRow("arrow end") << vectorNode({ { "type", "Arrow" }, { "startPoint", pt(1, 1) } }) << "arrow has invalid or missing end point";
    QTest::newRow("arrow size") << vectorNode({ { "type", "Arrow" }, { "startPoint", pt(1, 1) }, { "endPoint", pt(5, 5) } })
                                << "arror has invalid or missing size";
    QTest::newRow("no vertices") << vectorNode({ { "type", "Polygon" } }) << "polygon element doesn't contain a vertices element";
    QTest::newRow("vertex not map") << vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ 1 } } })
                                    << "polygon element contains vertices list with non-point structure";
    QTest::newRow("vertex malformed") << vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ QVariantMap{ { "x", 1 } } } } })
                                      << "polygon vertice structure contains malformed point object";
    QTest::newRow("inner not map") << vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ pt(1, 1) } }, { "extension", "x" } })
                                   << "polygon element contains an invalid 'extension' key";
    QTest::newRow("inner untyped") << vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ pt(1, 1) } }, { "extension", QVariantMap() } })
                                   << "polygon element contains an extension without a 'type' key";
    // The count of four is asked for when the inner extension says Rectangle. Without an inner
    // extension, two vertices are accepted, as vectorFallbacks shows.
    QTest::newRow("three vertices")
        << vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ pt(1, 1), pt(2, 2), pt(3, 3) } },
                        { "extension", QVariantMap{ { "type", "Rectangle" } } } })
        << "rectangle element contains other than four vertices";
}

void TestNodes::vectorComplaints()
{
    QFETCH(QVariantMap, node);
    QFETCH(QString, complaint);
    DBrovix doc(nullptr, doBlank, nullptr);
    QVERIFY(!doc.readVector(node));
    QCOMPARE(domError(), complaint);
    // A refused node must leave nothing behind, not even a half-built element.
    QVERIFY(doc.elements.isEmpty());
}

// The counterpart of vectorComplaints: nodes that are odd or incomplete but are read all the same.
// The tests share one document, so the counts run on from step to step, and an unchanged count
// means that a node was accepted without adding an element.
void TestNodes::vectorFallbacks()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    // No extension, or an unknown one: a pen stroke, whatever the path says.
    QVERIFY(doc.readVector(QVariantMap{ { "path", "M1,2C3,4 5,6 7,8" } }));
    QVERIFY(doc.readVector(vectorNode({ { "type", "Spiral" } })));
    QCOMPARE(doc.elements.size(), 2);
    QCOMPARE(doc.elements[0]->kind, int(ekPen));
    QCOMPARE(doc.elements[1]->kind, int(ekPen));
    // The node has no lineWidth, so this is the default width.
    QCOMPARE(doc.elements[0]->lineWidth, 2.0);

    // Degenerate rectangle: passed over; no inner extension: zero-size rectangle.
    QVERIFY(doc.readVector(vectorNode({ { "type", "polygon" }, { "vertices", QVariantList{ pt(5, 5), pt(9, 5), pt(5, 5), pt(5, 9) } },
                                        { "extension", QVariantMap{ { "type", "RECTANGLE" } } } })));
    // Vertices 0 and 2 are both (5, 5), which leaves no extent between opposite corners. The read
    // succeeds, yet the count stays at 2.
    QCOMPARE(doc.elements.size(), 2);
    QVERIFY(doc.readVector(vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ pt(5, 5), pt(9, 9) } } })));
    QCOMPARE(doc.elements.size(), 3);
    QCOMPARE(doc.elements[2]->kind, int(ekRectangle));
    // An empty vertex list has nothing to build and is no failure.
    QVERIFY(doc.readVector(vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList() } })));
    QCOMPARE(doc.elements.size(), 3);

    // Ellipse radius defaults.
    QVERIFY(doc.readVector(vectorNode({ { "type", "ELLIPSE" }, { "center", pt(50, 50) } })));
    // With no radius given, 10 is taken both ways: 50 + 10 = 60.
    QCOMPARE(qobject_cast<LShape*>(doc.elements.last())->secondPoint, QPointF(60, 60));
    QVERIFY(doc.readVector(vectorNode({ { "type", "ellipse" }, { "center", pt(50, 50) }, { "xradius", 25 } })));
    // A lone xradius serves for the missing yradius as well, so both coordinates become 50 + 25 =
    // 75.
    QCOMPARE(qobject_cast<LShape*>(doc.elements.last())->secondPoint, QPointF(75, 75));

    // Arrow colour comes from the fill only.
    QVERIFY(doc.readVector(vectorNode({ { "type", "arrow" }, { "startPoint", pt(0, 0) }, { "endPoint", pt(50, 0) }, { "toolArrowSize", 16 } })));
    // Without a fill the colour stays invalid, but the arrow must still have an item to show.
    QVERIFY(!doc.elements.last()->fillColor.isValid());
    QVERIFY(doc.elements.last()->items().first());

    // A wild line width still gives a drawable pen.
    QVERIFY(doc.readVector(QVariantMap{ { "path", "M1,2C3,4 5,6 7,8" }, { "lineWidth", 1e300 },
                                        { "strokeColor", QVariantMap{ { "red", 1 } } } }));
    auto* wild = qobject_cast<LPen*>(doc.elements.last());
    // QPen::width is an int, so a width of 1e300 has to be brought into range before it gets
    // there; a negative value would betray an overflow.
    QVERIFY(wild->item()->pen().width() >= 0);

    // Numbers too large for a double must not become infinite geometry.
    QVariantMap huge = vectorNode({ { "type", "Line" }, { "startPoint", pt(1e308 * 10, 0) }, { "endPoint", pt(5, 5) } });
    QVERIFY(!doc.readVector(huge));
    doc.clearElements();
}

// Rows with a complaint hold 0.0 as their size, which the test does not look at, since it checks
// the element only after a successful read.
void TestNodes::textNodes_data()
{
    QTest::addColumn<QVariantMap>("node");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<double>("size");
    const QVariantMap ok{ { "text", "hi" }, { "origin", pt(1, 2) } };
    // Both helpers change a copy, so ok stays the valid node from which the other rows differ in
    // one key.
    auto with = [&](const QString& k, const QVariant& v) { QVariantMap m = ok; m.insert(k, v); return m; };
    auto without = [&](const QString& k) { QVariantMap m = ok; m.remove(k); return m; };
    QTest::newRow("plain") << ok << "" << 18.0;
    // A size of zero or less counts as no size and gives the default 18, while 30.4 is cut to 30.
    QTest::newRow("font size 0") << with("font", QVariantMap{ { "size", 0 } }) << "" << 18.0;
    QTest::newRow("font size 30.4") << with("font", QVariantMap{ { "size", 30.4 } }) << "" << 30.0;
    QTest::newRow("negative size") << with("font", QVariantMap{ { "size", -5 } }) << "" << 18.0;
    // A resized text keeps its exact size in "lineWidth" when that agrees
    // with the whole font size.
    auto sized = [&](const QVariant& font, const QVariant& width) {
        QVariantMap m = ok;
        if (font.isValid())
            m.insert("font", QVariantMap{ { "size", font } });
        m.insert("lineWidth", width);
        return m;
    };
    // The line width wins if its whole part equals the font size: 30.5 goes with 30, and 18.25
    // with the default 18. Otherwise the font size stands, as for 12.5 or 29.75, whose whole part
    // is 29.
    QTest::newRow("exact size kept") << sized(30, 30.5) << "" << 30.5;
    QTest::newRow("line width disagrees") << sized(30, 12.5) << "" << 30.0;
    QTest::newRow("line width without font") << sized(QVariant(), 18.25) << "" << 18.25;
    QTest::newRow("line width text") << sized(30, "30.5x") << "" << 30.0;
    QTest::newRow("line width below the font size") << sized(30, 29.75) << "" << 30.0;
    // As a double this has the whole part 47, but the nearest float is 48, which no longer agrees
    // with the font size. So 47 is expected.
    QTest::newRow("line width rounding up in float") << sized(47, 47.9999999) << "" << 47.0;
    QTest::newRow("font text") << with("font", "big") << "text element has a 'font' object that isn't a dictionary" << 0.0;
    QTest::newRow("no text") << without("text") << "text element does not contain 'text' key" << 0.0;
    QTest::newRow("no origin") << without("origin") << "text element does not contain 'origin' key" << 0.0;
    QTest::newRow("origin list") << with("origin", QVariantList()) << "text element has an 'origin' object that isn't a dictionary" << 0.0;
    QTest::newRow("origin malformed") << with("origin", QVariantMap{ { "x", 1 } }) << "text element has a malformed 'origin' dictionary" << 0.0;
    QTest::newRow("text number") << with("text", QVariantList()) << "text element has 'text' key that isn't a string" << 0.0;
}

void TestNodes::textNodes()
{
    QFETCH(QVariantMap, node);
    QFETCH(QString, complaint);
    QFETCH(double, size);
    DBrovix doc(nullptr, doBlank, nullptr);
    const bool ok = doc.readText(node);
    QCOMPARE(ok, complaint.isEmpty());
    QCOMPARE(domError(), complaint.isEmpty() ? QString() : complaint);
    if (ok) {
        auto* t = qobject_cast<LText*>(doc.elements.first());
        QCOMPARE(t->lineWidth, size);
        // The node names no colour, and red is the default.
        QCOMPARE(t->fillColor, QColor(255, 0, 0));
        QCOMPARE(t->origin, QPointF(1, 2));
    }
    doc.clearElements();
}

// The frame runs from x = 50 to 150 with its centre at 100. The caption's origin lies 28 to the
// left or right of the centre, at 72 or 128.
void TestNodes::stampLabels_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("originX");
    QTest::newRow("left") << 1 << 72.0;
    QTest::newRow("right") << 2 << 128.0;
}

void TestNodes::stampLabels()
{
    QFETCH(int, side);
    QFETCH(double, originX);
    DBrovix doc(nullptr, doBlank, nullptr);
    doc.elements << LStamp::createWithoutTail(stExclaim, QRectF(50, 0, 100, 100), QString::fromUtf8("Größe"), side)
                 << new LArrow({ 0, 0 }, { 50, 50 }, 16, Qt::red);
    QVariantList layer;
    doc.elements.first()->write(layer);
    // The caption is a node of its own, the second that the stamp writes. It can be told from a
    // plain text only by the link between the two, which orphanLabelIsText breaks.
    QCOMPARE(layer[1].toMap().value("origin").toMap().value("x").toDouble(), originX);
    QScopedPointer<DBrovix> back(roundTrip(doc));
    QVERIFY(back);
    QCOMPARE(back->elements.size(), 2);
    // The stamp was first in the document and is second here: the arrow comes back ahead of it,
    // because order is not kept between vector elements and stamps. Code that compares by index
    // has to take this into account.
    auto* s = qobject_cast<LStamp*>(back->elements[1]);
    QVERIFY(s);
    QCOMPARE(s->labelSide, side);
    QVERIFY(s->isLabelVisible());
    QCOMPARE(s->textItem()->toPlainText(), QString::fromUtf8("Größe"));
    back->clearElements();
    doc.clearElements();
}

// A label whose guid no stamp asks for must not get lost: it becomes an ordinary text, and the
// stamp stays without a caption. Once it is a text, it is written without guid and labelParent, so
// it will not be taken for a label again.
void TestNodes::orphanLabelIsText()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    const QVariantMap label{ { "type", "Text" }, { "textStyle", "labelText" }, { "text", "Lonely" },
                             { "guid", "ABC-1" }, { "origin", pt(10, 10) },
                             { "fillColor", QVariantMap{ { "red", 255 }, { "green", 255 }, { "blue", 255 }, { "alpha", 1 } } },
                             { "font", QVariantMap{ { "name", "Helvetica Neue Medium" }, { "size", 24 } } } };
    const QVariantMap stamp{ { "type", "Stamp" }, { "frame", QVariantMap{ { "x", 0 }, { "y", 0 }, { "width", 100 }, { "height", 100 } } },
                             { "stampName", "question" }, { "labelGuid", "nothing-like-it" } };
    QVERIFY(doc.readTextLayer(QVariantList{ label, stamp }));
    QCOMPARE(doc.elements.size(), 2);
    auto* t = qobject_cast<LText*>(doc.elements[0]);
    QCOMPARE(t->guid, QStringLiteral("ABC-1"));
    QCOMPARE(t->lineWidth, 24.0);
    // The search ignores case, as the text holds ABC-1.
    QCOMPARE(findElementByGuid(doc.elements, "abc-1"), t);
    QVERIFY(!qobject_cast<LStamp*>(doc.elements[1])->isLabelVisible());
    QVariantList out;
    t->write(out);
    QVERIFY(!out.first().toMap().contains("guid"));
    QVERIFY(!out.first().toMap().contains("labelParent"));
    doc.clearElements();
}

// An empty edited caption stands for hiding it. A null caption stands for a stamp that has none to
// begin with.
void TestNodes::captionKeptThroughEditsAndCopies_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("edited");
    QTest::newRow("none, then one typed") << QString() << 2 << QStringLiteral("Typed");
    QTest::newRow("one on the left, then hidden") << QString::fromUtf8("Größe") << 1 << QString();
    QTest::newRow("one on the right, then changed") << QStringLiteral("First") << 2 << QStringLiteral("Second");
}

// Follows a caption through a round trip, a copy, an edit, a second round trip and a second copy.
// The stamp is rendered along the way, so a caption with the right text in the wrong place or
// style is noticed too.
void TestNodes::captionKeptThroughEditsAndCopies()
{
    QFETCH(QString, caption);
    QFETCH(int, side);
    QFETCH(QString, edited);
    DBrovix doc(nullptr, doBlank, nullptr);
    // The frame sits near the middle of the region that renderStamp paints, which leaves 150 to
    // both sides for the caption.
    doc.elements << LStamp::createWithoutTail(stQuestion, QRectF(150, 50, 100, 100), caption, side);
    QScopedPointer<DBrovix> back(roundTrip(doc));
    LStamp* read = onlyStamp(back.data());
    QVERIFY(read);
    QCOMPARE(read->isLabelVisible(), !caption.isEmpty());
    QCOMPARE(read->textItem()->trimmedText(), caption);
    QCOMPARE(read->labelSide, side);
    // Read back, the stamp is drawn and placed as the one it was written from.
    auto* written = qobject_cast<LStamp*>(doc.elements.first());
    QCOMPARE(read->boundsWithLabel(), written->boundsWithLabel());
    QCOMPARE(renderStamp(read), renderStamp(written));
    QList<QPointF> handles, writtenHandles;
    read->handlePoints(handles);
    written->handlePoints(writtenHandles);
    QCOMPARE(handles, writtenHandles);

    // A caption never shown takes the room an empty one takes.
    LStamp fresh(stQuestion, QRectF(150, 50, 100, 100), false, QString(), side, 0);
    const QRectF unseen = fresh.textItem()->sceneBoundingRect();
    // Building the text document must not change the space measured before it existed; otherwise a
    // stamp's bounds would depend on whether its caption had been shown.
    fresh.textItem()->makeDocument();
    QCOMPARE(fresh.textItem()->sceneBoundingRect(), unseen);

    QScopedPointer<DElement> copy(read->clone());
    auto* copied = qobject_cast<LStamp*>(copy.data());
    QCOMPARE(copied->isLabelVisible(), read->isLabelVisible());
    QCOMPARE(copied->textItem()->trimmedText(), caption);
    QCOMPARE(renderStamp(copied), renderStamp(read));

    // Edited as the select tool does: shown or hidden, then typed.
    if (edited.isEmpty()) {
        // toggleLabel hands its result to the caller; it is not needed here and is deleted to
        // avoid a leak.
        delete read->toggleLabel();
    } else {
        if (!read->isLabelVisible())
            delete read->toggleLabel();
        // Showing the caption of a stamp that has none fills in the default for its type; an
        // existing caption is left alone.
        QCOMPARE(read->textItem()->trimmedText(), caption.isEmpty() ? LStamp::defaultCaption(stQuestion) : caption);
        read->setLabelText(edited);
    }
    QCOMPARE(read->isLabelVisible(), !edited.isEmpty());
    if (read->isLabelVisible()) {
        // However it came to be shown, a caption is white on its banner.
        QCOMPARE(read->textItem()->font(), QFont(QStringLiteral("Arial"), 12));
        QCOMPARE(read->textItem()->defaultTextColor(), QColor(Qt::white));
    }
    // Starts from the edited stamp that was itself read from a tree, not from doc, so anything
    // lost at the first reading would show up now.
    QScopedPointer<DBrovix> again(roundTrip(*back));
    LStamp* reread = onlyStamp(again.data());
    QVERIFY(reread);
    QCOMPARE(reread->isLabelVisible(), !edited.isEmpty());
    QCOMPARE(reread->textItem()->trimmedText(), edited);
    QCOMPARE(renderStamp(reread), renderStamp(read));
    QScopedPointer<DElement> copyAgain(reread->clone());
    QCOMPARE(qobject_cast<LStamp*>(copyAgain.data())->textItem()->trimmedText(), edited);
    again->clearElements();
    back->clearElements();
    doc.clearElements();
}

// The name is recognised with its dotted prefix and in any case. The tail depends on whether the
// angle is given: with 45 it shows, without the key it does not. The scale is measured against a
// frame of 100, so 150 gives 1.5.
void TestNodes::stampNodes()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    const QVariantMap frame{ { "x", 0 }, { "y", 0 }, { "width", 150 }, { "height", 150 } };
    QVERIFY(doc.readStamp(QVariantMap{ { "frame", frame }, { "stampName", "COM.JANDROVE.BROVIX.Perfect" }, { "tailAngleInDegrees", 45 } }));
    auto* s = qobject_cast<LStamp*>(doc.elements.last());
    QCOMPARE(s->stampType, int(stPerfect));
    QVERIFY(s->tailVisible);
    QCOMPARE(s->rotation, 45.0);
    QCOMPARE(s->stampScale, 1.5);
    QVERIFY(doc.readStamp(QVariantMap{ { "frame", frame }, { "stampName", "perfect" } }));
    QVERIFY(!qobject_cast<LStamp*>(doc.elements.last())->tailVisible);
    QVERIFY(doc.readStamp(QVariantMap{ { "frame", frame }, { "stampName", "smiley" } }));
    // An unknown name is no failure: the stamp is read and marked with type -1.
    QCOMPARE(qobject_cast<LStamp*>(doc.elements.last())->stampType, -1);

    struct Case { QVariantMap node; const char* complaint; };
    const Case cases[] = {
        { QVariantMap{ { "stampName", "perfect" } }, "stamp element does not contain a frame" },
        { QVariantMap{ { "frame", QVariantMap{ { "x", 1 } } }, { "stampName", "perfect" } }, "stamp elements contains invalid frame" },
        { QVariantMap{ { "frame", frame } }, "stamp element does not contain a stampName" },
        { QVariantMap{ { "frame", frame }, { "stampName", 4 } }, "stamp element has an invalid stampName" },
        { QVariantMap{ { "frame", frame }, { "stampName", "perfect" }, { "tailAngleInDegrees", "left" } }, "stamp element has an invalid tail angle" },
    };
    for (const Case& c : cases) {
        // cleanup runs after the whole function, not between these cases, so the old complaint has
        // to go here.
        clearDomError();
        QVERIFY(!doc.readStamp(c.node));
        QCOMPARE(domError(), QString::fromLatin1(c.complaint));
    }
    doc.clearElements();
}

// The two width rows begin like the arrow and pen rows, so they take the same branch of the test
// and spoil the width in place of a point.
void TestNodes::nonFiniteNeverWritten_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* k : { "arrow", "line", "ellipse", "rect", "pen", "text", "stamp", "arrow width", "pen width" })
        QTest::newRow(k) << QString(k);
}

// Builds a sound element, spoils one of its numbers with infinity or NaN and expects it to be left
// out of the tree. The number is changed without rebuilding the geometry, so it is write itself
// that must notice it.
void TestNodes::nonFiniteNeverWritten()
{
    QFETCH(QString, kind);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DBrovix doc(nullptr, doBlank, nullptr);
    DElement* e = nullptr;
    if (kind.startsWith("arrow")) {
        auto* a = new LArrow({ 10, 10 }, { 100, 50 }, 16, Qt::red);
        if (kind == "arrow")
            a->end = QPointF(inf, 50);
        else
            a->lineWidth = nan;
        e = a;
    } else if (kind == "line" || kind == "ellipse" || kind == "rect") {
        auto* s = shape(kind == "line" ? skLine : kind == "ellipse" ? skEllipse : skRectangle, { 10, 10 }, { 90, 60 });
        s->secondPoint = QPointF(90, nan);
        e = s;
    } else if (kind.startsWith("pen")) {
        auto* p = new LPen({ { 0, 0 }, { 10, 10 }, { 20, 10 }, { 30, 0 } }, 8, Qt::blue, QColor(), 2);
        if (kind == "pen")
            p->pathData.last().p3 = QPointF(-inf, 0);
        else
            p->lineWidth = inf;
        e = p;
    } else if (kind == "text") {
        auto* t = new LText("x", Qt::red, 24, { 10, 10 });
        t->origin = QPointF(nan, 10);
        e = t;
    } else {
        auto* st = LStamp::create(stApproved, QRectF(0, 0, 100, 100), 45, "Caption", 2);
        st->stampRect = QRectF(0, 0, inf, 100);
        e = st;
    }
    QVariantList layer;
    e->write(layer);
    // The whole element is dropped, not just the bad number. For the stamp this includes its
    // caption, which would otherwise be left as a text without its stamp.
    QVERIFY(layer.isEmpty());
    doc.elements.append(e);
    const QByteArray json = doc.domJson(QUuid());
    QVERIFY(!json.isEmpty());
    // JSON has no notation for these values. The search covers the whole output, so the texts used
    // above must not contain such letter sequences themselves.
    QVERIFY2(!json.contains("nan") && !json.contains("inf") && !json.contains("NaN") && !json.contains("Inf"),
             json.constData());
    doc.clearElements();
}

// Infinite numbers are treated in two ways: a required coordinate, size or frame measure makes the
// read fail with the complaint for a malformed value, while an optional number falls back to its
// default.
void TestNodes::nonFiniteNeverRead()
{
    const double inf = std::numeric_limits<double>::infinity();
    DBrovix doc(nullptr, doBlank, nullptr);
    struct Case { QVariantMap node; const char* complaint; };
    const Case cases[] = {
        { QVariantMap{ { "type", "Text" }, { "text", "x" }, { "origin", pt(inf, 0) } },
          "text element has a malformed 'origin' dictionary" },
        { QVariantMap{ { "type", "Stamp" }, { "stampName", "perfect" },
                       { "frame", QVariantMap{ { "x", 0 }, { "y", 0 }, { "width", inf }, { "height", 100 } } } },
          "stamp elements contains invalid frame" },
        { vectorNode({ { "type", "Arrow" }, { "startPoint", pt(0, 0) }, { "endPoint", pt(0, -inf) }, { "toolArrowSize", 16 } }),
          "arrow has invalid or missing end point" },
        { vectorNode({ { "type", "Arrow" }, { "startPoint", pt(0, 0) }, { "endPoint", pt(5, 5) }, { "toolArrowSize", inf } }),
          "arror has invalid or missing size" },
        { vectorNode({ { "type", "Polygon" }, { "vertices", QVariantList{ pt(1, 1), pt(inf, 1), pt(4, 4), pt(1, 4) } },
                       { "extension", QVariantMap{ { "type", "Rectangle" } } } }),
          "polygon vertice structure contains malformed point object" },
    };
    for (const Case& c : cases) {
        clearDomError();
        const QString type = c.node.value("type").toString();
        // Picks the reader by the node's own type; the nodes from vectorNode say Vector and end up
        // in the last branch.
        const bool ok = type == "Text" ? doc.readText(c.node) : type == "Stamp" ? doc.readStamp(c.node) : doc.readVector(c.node);
        QVERIFY2(!ok, c.complaint);
        QCOMPARE(domError(), QString::fromLatin1(c.complaint));
    }
    QVERIFY(doc.elements.isEmpty());
    // An infinite number counts as absent: the default width, the default radius.
    QVERIFY(doc.readVector(QVariantMap{ { "path", "M1,2C3,4 5,6 7,8" }, { "lineWidth", inf } }));
    // The same default as for a missing key in vectorFallbacks; the ellipse below likewise gets
    // radius 10, hence 60.
    QCOMPARE(doc.elements.last()->lineWidth, 2.0);
    QVERIFY(doc.readVector(vectorNode({ { "type", "Ellipse" }, { "center", pt(50, 50) }, { "xradius", inf } })));
    QCOMPARE(qobject_cast<LShape*>(doc.elements.last())->secondPoint, QPointF(60, 60));
    doc.clearElements();
}

QTEST_MAIN(TestNodes)
#include "tst_elements_nodes.moc"

// The marks that carry a drop shadow (arrows, texts, stamps) draw it from a
// picture made once for their look and the view's scale: painting again
// reuses it, a change of the mark or of the scale makes a new one, and a
// mark too large to keep is still drawn where it shows. The shadow is the
// one a plain blur painted under the mark would give.
#include <QtTest>

#include "elements/cachedlook.h"
#include "elements/larrow.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One kind of mark under test: make returns a new element that the caller owns, shadowed picks the
// graphics item of it that carries the shadow effect, and change alters the look of that item.
struct Case
{
    std::function<DElement *()> make;
    std::function<QGraphicsItem *(DElement *)> shadowed;
    std::function<void(DElement *)> change;
};

// Paints the given part of the scene on white. The image grows with the scale, so 260 x 160 at
// scale 2 becomes 520 x 320 pixels and the view's transform is a plain scaling when the area
// starts at the origin.
QImage render(QGraphicsScene &scene, const QRectF &area, qreal scale = 1)
{
    QImage image((area.size() * scale).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    scene.render(&p, QRectF(QPointF(), area.size() * scale), area);
    return image;
}

// Gives null for an item without an effect or with one of another class; callers use that to pass
// over plain items.
CachedLookEffect *lookOf(QGraphicsItem *item)
{
    return qobject_cast<CachedLookEffect *>(item->graphicsEffect());
}

} // namespace

// QTest columns carry these types through QVariant, which needs them declared as metatypes at
// global scope.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(ShadowLook)

namespace {

// The shadow worked out the slow way: each box mean summed and divided on
// its own, the shadow painted into a clear picture and the body over it.
QImage slowShadow(const QImage &body, const ShadowLook &shadow)
{
    const int w = body.width(), h = body.height();
    // The box reaches this far to both sides: a blur of 4 gives radius 2 and a window of 5, a blur
    // of 9 gives qRound(4.5) = 5 and a window of 11. The lower limit of 1 keeps some blur for tiny
    // values.
    const int radius = qMax(1, qRound(shadow.blur / 2));
    std::vector<std::vector<int>> a(size_t(h), std::vector<int>(size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[size_t(y)][size_t(x)] = qAlpha(body.pixel(x, y));
    // Outside the picture coverage counts as 0 while the divisor below stays the full window, so
    // the shadow fades towards the edges.
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[size_t(y)][size_t(x)]; };
    for (int pass = 0; pass < 3; ++pass) {
        for (bool across : { true, false }) {
            // The means go into a copy, so a pass reads the values of the pass before it and not
            // ones it has just replaced.
            auto b = a;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int sum = 0;
                    for (int i = -radius; i <= radius; ++i)
                        sum += across ? at(x + i, y) : at(x, y + i);
                    // The division drops the remainder in each of the six passes, and that loss is
                    // part of the expected result. With radius 2, a lone pixel of 255 becomes 255
                    // / 5 = 51 after the pass across and 51 / 5 = 10 after the pass down.
                    b[size_t(y)][size_t(x)] = sum / (2 * radius + 1);
                }
            a = b;
        }
    }
    QImage cast(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QColor c = shadow.color;
            // The blurred coverage weakens the shadow's own alpha: coverage 128 with alpha 160
            // gives 128 * 160 / 255 = 80.
            c.setAlpha(a[size_t(y)][size_t(x)] * shadow.color.alpha() / 255);
            // setPixel stores the value as it is in this format, so the colour has to be
            // premultiplied here.
            cast.setPixel(x, y, qPremultiply(c.rgba()));
        }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The picture keeps the body's size, so whatever the offset pushes past an edge is cut off.
    p.drawImage(shadow.offset, cast);
    p.drawImage(0, 0, body);
    return image;
}

QImage picture(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

} // namespace

// Qt Test runs a test slot once per row that its _data namesake adds;
// hugeMarkDrawnWithoutKeepingIt has no table and runs once.
class TestCachedLook : public QObject
{
    Q_OBJECT
private slots:
    void pictureMadeOnceAndRenewedOnChange_data();
    void pictureMadeOnceAndRenewedOnChange();
    void hugeMarkDrawnWithoutKeepingIt();
    void shadowAsPaintedOverABlur_data();
    void shadowAsPaintedOverABlur();
    void picturesMadeAheadPaintTheSame_data();
    void picturesMadeAheadPaintTheSame();
};

void TestCachedLook::pictureMadeOnceAndRenewedOnChange_data()
{
    QTest::addColumn<Case>("mark");
    QTest::newRow("arrow") << Case{
        [] { return new LArrow({ 20, 60 }, { 200, 60 }, 32, Qt::red); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LArrow *>(e)->item(); },
        [](DElement *e) { e->setColor(Qt::blue); } };
    // Here the shape changes and the colour stays, so geometry alone must be enough to renew the
    // picture.
    QTest::newRow("arrow moved by a handle") << Case{
        [] { return new LArrow({ 20, 60 }, { 200, 60 }, 32, Qt::red); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LArrow *>(e)->item(); },
        [](DElement *e) { e->moveHandle(1, QPointF(0, 40)); } };
    QTest::newRow("text") << Case{
        [] { return new LText(QStringLiteral("Hello"), Qt::red, 24, { 20, 20 }); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LText *>(e)->outline(); },
        [](DElement *e) { static_cast<LText *>(e)->setText(QStringLiteral("Hello there")); } };
    // Outline and fill of a text are separate items with an effect of their own, so a row is
    // needed for both.
    QTest::newRow("text's fill") << Case{
        [] { return new LText(QStringLiteral("Hello"), Qt::red, 24, { 20, 20 }); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LText *>(e)->fill(); },
        [](DElement *e) { e->setColor(Qt::green); } };
    QTest::newRow("stamp") << Case{
        [] { return new LStamp(1, QPointF(100, 70)); },
        [](DElement *e) -> QGraphicsItem * { return e->items().at(1); },
        [](DElement *e) { static_cast<LStamp *>(e)->setTailAngle(90); } };
}

// Follows the running count of one effect: 1 after two equal paints, 2 after the change, 3 at
// another scale. The effect is looked up once, before the change, so the test also relies on the
// mark keeping its item and effect when it is altered.
void TestCachedLook::pictureMadeOnceAndRenewedOnChange()
{
    QFETCH(Case, mark);
    QGraphicsScene scene;
    std::unique_ptr<DElement> element(mark.make());
    element->addToScene(&scene);
    QGraphicsItem *item = mark.shadowed(element.get());
    CachedLookEffect *look = lookOf(item);
    QVERIFY(look);
    const QRectF area(0, 0, 260, 160);

    const QImage first = render(scene, area);
    QCOMPARE(look->picturesMade(), 1);
    const QImage again = render(scene, area);
    QCOMPARE(look->picturesMade(), 1);
    QCOMPARE(again, first);

    mark.change(element.get());
    const QImage changed = render(scene, area);
    QCOMPARE(look->picturesMade(), 2);
    QVERIFY(changed != first);

    // Another scale, another picture; the mark still shows.
    const QImage zoomed = render(scene, area, 2);
    QCOMPARE(look->picturesMade(), 3);
    QVERIFY(zoomed.size() == QSize(520, 320));
    element->removeFromScene(&scene);
}

void TestCachedLook::hugeMarkDrawnWithoutKeepingIt()
{
    // Seen from close by, an arrow far larger than any kept picture.
    QGraphicsScene scene;
    LArrow arrow({ 0, 0 }, { 4000, 4000 }, 64, Qt::red);
    arrow.addToScene(&scene);
    // At scale 4 this becomes an 800 x 800 image. Pixel (400, 400) is scene point 1900 + 400 / 4 =
    // 2000 in both directions, the middle of the arrow, and so must be red.
    const QImage image = render(scene, QRectF(1900, 1900, 200, 200), 4);
    QCOMPARE(image.pixelColor(400, 400), QColor(Qt::red));
    QCOMPARE(lookOf(arrow.item())->picturesMade(), 0);
    arrow.removeFromScene(&scene);
}

void TestCachedLook::shadowAsPaintedOverABlur_data()
{
    QTest::addColumn<QImage>("body");
    QTest::addColumn<ShadowLook>("shadow");
    const QImage text = picture({ 180, 60 }, [](QPainter &p) {
        QPainterPath path;
        path.addText(12, 44, LText::textFont(30), QStringLiteral("Hey Qy"));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The fill lets some light through, so the shadow beneath it has an effect on the colours
        // compared.
        p.setBrush(QColor(200, 20, 20, 230));
        p.drawPath(path);
    });
    // Coverage right up to the edges: the blur must treat outside as clear.
    const QImage edge = picture({ 41, 23 }, [](QPainter &p) {
        // The height of 9.5 leaves a half-covered last row, and the ellipse below runs past the
        // right and bottom edges (25.3 + 20 = 45.3 in a width of 41).
        p.fillRect(QRectF(0, 0, 41, 9.5), QColor(0, 90, 200));
        p.setBrush(QColor(10, 200, 30, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(25.3, 4.6, 20, 20));
    });
    const QImage sliver = picture({ 3, 50 }, [](QPainter &p) { p.fillRect(QRectF(1, 0, 1.5, 50), Qt::black); });
    QTest::newRow("text, mark shadow") << text << ShadowLook{ 4, QPointF(0, 2), QColor(0, 0, 0, 160) };
    QTest::newRow("text, text shadow") << text << ShadowLook{ 4, QPointF(1, 2), QColor(63, 63, 63, 180) };
    QTest::newRow("edges, wide coloured blur") << edge << ShadowLook{ 9, QPointF(-3, 1), QColor(20, 40, 250, 200) };
    QTest::newRow("a blur wider than any mark's") << text << ShadowLook{ 40, QPointF(2, 3), QColor(0, 0, 0, 200) };
    // A blur of 12 gives a window of 13 pixels on a picture 3 wide, so a window across reaches
    // outside on both sides at once.
    QTest::newRow("narrower than the blur") << sliver << ShadowLook{ 12, QPointF(0, -2), QColor(0, 0, 0, 255) };
}

void TestCachedLook::shadowAsPaintedOverABlur()
{
    QFETCH(QImage, body);
    QFETCH(ShadowLook, shadow);
    const QImage expected = slowShadow(body, shadow);
    // castShadow works in place, so it gets a copy and body stays as it was for the last check.
    QImage cast = body;
    castShadow(cast, shadow);
    QCOMPARE(cast.size(), body.size());
    int most = 0;
    for (int y = 0; y < cast.height(); ++y)
        for (int x = 0; x < cast.width(); ++x) {
            const QRgb a = cast.pixel(x, y), b = expected.pixel(x, y);
            most = std::max({ most, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)),
                              qAbs(qAlpha(a) - qAlpha(b)) });
        }
    // Comparing the largest channel difference, rather than the images, makes a failure report how
    // far off the shadow is.
    QCOMPARE(most, 0);
    // Guards against a row whose shadow does not show, where two untouched pictures would agree.
    QVERIFY(cast != body);
}

void TestCachedLook::picturesMadeAheadPaintTheSame_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 %") << qreal(1);
    QTest::newRow("fit") << qreal(0.4);
    QTest::newRow("200 %") << qreal(2);
}

void TestCachedLook::picturesMadeAheadPaintTheSame()
{
    // Texts, arrows and stamps, enough that several threads make pictures:
    // the page painted after its pictures were made ahead looks exactly as
    // one painted mark by mark, and no mark's picture is made again.
    QFETCH(qreal, scale);
    const QRectF area(0, 0, 900, 600);
    // Places 240 marks in 12 columns and 20 rows, a third of each kind. Everything follows from i,
    // so both scenes get equal marks: i = 13 lies at (82, 38) and is an arrow of width 4 + 13 % 5
    // = 7.
    auto fill = [](QGraphicsScene &scene, std::vector<std::unique_ptr<DElement>> &marks) {
        for (int i = 0; i < 240; ++i) {
            const QPointF at(10 + (i % 12) * 72, 10 + (i / 12) * 28);
            const QColor colour = QColor::fromHsv((i * 37) % 360, 230, 220);
            if (i % 3 == 0)
                marks.emplace_back(new LText(QStringLiteral("Mark %1 ÄÇ").arg(i), colour, float(10 + i % 9), at));
            else if (i % 3 == 1)
                marks.emplace_back(new LArrow(at, at + QPointF(60, 20 + i % 7), 4 + i % 5, colour));
            else
                marks.emplace_back(new LStamp(1 + i % 3, at + QPointF(20, 12)));
            marks.back()->addToScene(&scene);
        }
    };
    QGraphicsScene byPaint, ahead;
    std::vector<std::unique_ptr<DElement>> paintedMarks, aheadMarks;
    fill(byPaint, paintedMarks);
    fill(ahead, aheadMarks);
    const QImage painted = render(byPaint, area, scale);

    // The transform has to equal the one render paints with, or the pictures would be made for
    // another scale.
    CachedLookEffect::prepareMany(ahead.items(area), QTransform::fromScale(scale, scale));
    int madeAhead = 0;
    for (QGraphicsItem *item : ahead.items())
        if (CachedLookEffect *look = lookOf(item))
            madeAhead += look->picturesMade();
    // Counted before the ahead scene is painted, since painting makes missing pictures too.
    // Without this check the comparison below could pass with nothing made ahead.
    QVERIFY2(madeAhead > 100, qPrintable(QString::number(madeAhead)));
    const QImage shown = render(ahead, area, scale);
    QCOMPARE(shown, painted);
    // No picture made twice: ahead, or for the stamps (which paint on
    // this thread only) at the paint.
    for (QGraphicsItem *item : ahead.items())
        if (CachedLookEffect *look = lookOf(item))
            QVERIFY2(look->picturesMade() <= 1, qPrintable(QString::number(look->picturesMade())));
    for (auto &mark : aheadMarks)
        mark->removeFromScene(&ahead);
    for (auto &mark : paintedMarks)
        mark->removeFromScene(&byPaint);
}

QTEST_MAIN(TestCachedLook)
#include "tst_elements_cachedlook.moc"

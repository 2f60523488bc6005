// The marks that carry a drop shadow (arrows, texts, stamps) draw it from a
// picture made once for their look and the view's scale: painting again
// reuses it, a change of the mark or of the scale makes a new one, and a
// mark too large to keep is still drawn where it shows.
#include <QtTest>

#include "elements/cachedlook.h"
#include "elements/larrow.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>

#include <functional>
#include <memory>

namespace {

struct Case
{
    std::function<DElement *()> make;
    std::function<QGraphicsItem *(DElement *)> shadowed;
    std::function<void(DElement *)> change;
};

QImage render(QGraphicsScene &scene, const QRectF &area, qreal scale = 1)
{
    QImage image((area.size() * scale).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    scene.render(&p, QRectF(QPointF(), area.size() * scale), area);
    return image;
}

CachedLookEffect *lookOf(QGraphicsItem *item)
{
    return qobject_cast<CachedLookEffect *>(item->graphicsEffect());
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestCachedLook : public QObject
{
    Q_OBJECT
private slots:
    void pictureMadeOnceAndRenewedOnChange_data();
    void pictureMadeOnceAndRenewedOnChange();
    void hugeMarkDrawnWithoutKeepingIt();
};

void TestCachedLook::pictureMadeOnceAndRenewedOnChange_data()
{
    QTest::addColumn<Case>("mark");
    QTest::newRow("arrow") << Case{
        [] { return new LArrow({ 20, 60 }, { 200, 60 }, 32, Qt::red); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LArrow *>(e)->item(); },
        [](DElement *e) { e->setColor(Qt::blue); } };
    QTest::newRow("arrow moved by a handle") << Case{
        [] { return new LArrow({ 20, 60 }, { 200, 60 }, 32, Qt::red); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LArrow *>(e)->item(); },
        [](DElement *e) { e->moveHandle(1, QPointF(0, 40)); } };
    QTest::newRow("text") << Case{
        [] { return new LText(QStringLiteral("Hello"), Qt::red, 24, { 20, 20 }); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LText *>(e)->outline(); },
        [](DElement *e) { static_cast<LText *>(e)->setText(QStringLiteral("Hello there")); } };
    QTest::newRow("text's fill") << Case{
        [] { return new LText(QStringLiteral("Hello"), Qt::red, 24, { 20, 20 }); },
        [](DElement *e) -> QGraphicsItem * { return static_cast<LText *>(e)->fill(); },
        [](DElement *e) { e->setColor(Qt::green); } };
    QTest::newRow("stamp") << Case{
        [] { return new LStamp(1, QPointF(100, 70)); },
        [](DElement *e) -> QGraphicsItem * { return e->items().at(1); },
        [](DElement *e) { static_cast<LStamp *>(e)->setTailAngle(90); } };
}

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
    const QImage image = render(scene, QRectF(1900, 1900, 200, 200), 4);
    QCOMPARE(image.pixelColor(400, 400), QColor(Qt::red));
    QCOMPARE(lookOf(arrow.item())->picturesMade(), 0);
    arrow.removeFromScene(&scene);
}

QTEST_MAIN(TestCachedLook)
#include "tst_elements_cachedlook.moc"

/*
 * Exercises LPixellate, an element that shows coarse blocks of a picture wherever a brush has
 * painted. Strokes go in through drawSegment and set bits in a mask; the composite, the shown
 * pixmap and renderPixmap must then agree with that mask pixel by pixel. Expected results come
 * from hand-written tables, from the element's other images, or from the same stroke on a larger
 * picture. Each test builds its own elements, so the message list g_complaints is the only shared
 * state, and its user clears it first.
 */
#include <QtTest>

#include "elements/lpixellate.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <climits>
#include <memory>

namespace {

// Every pixel names its own place, so a sampled pixel tells where it came from.
QPixmap codedSource(int w, int h, int alpha = 255)
{
    // Red holds x and green holds y, both modulo 256, so colours tell places apart only in
    // pictures up to that size. Pixel (7, 1) gets red 7, green 1 and blue 7 * 7 + 1 * 3 = 52.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, (x * 7 + y * 3) % 256, alpha));
    return QPixmap::fromImage(image);
}

// The rectangle starts at (0, 0) and has the picture's size, so one scene unit is one pixel. The
// caller owns the element.
std::unique_ptr<LPixellate> element(int w, int h, int thickness = 2, int alpha = 255)
{
    auto e = std::make_unique<LPixellate>(codedSource(w, h, alpha), QRectF(0, 0, w, h));
    e->thicknessClass = thickness;
    return e;
}

// pixelIndex gives the stored bit, whatever colours the mono image's table assigns to 0 and 1.
bool maskAt(const QImage& mask, int x, int y)
{
    return mask.pixelIndex(x, y) == 1;
}

// The set pixels of a mask, row by row, as text that reads well in a failure.
QString setPixels(const QImage& mask)
{
    // The scan order is fixed, so two masks give equal text exactly when the same positions are
    // set. The mask's size is not part of the text.
    QStringList out;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (maskAt(mask, x, y))
                out << QStringLiteral("(%1,%2)").arg(x).arg(y);
    return out.join(QLatin1Char(' '));
}

// Paints the rectangles into a scratch mask first, so overlaps count once and the list's order
// does not matter. The rectangles must lie within size.
QString rectPixels(const QList<QRect>& rects, const QSize& size)
{
    QImage mask(size, QImage::Format_Mono);
    // A new QImage holds uninitialised bits, so it has to be cleared before single pixels are set.
    mask.fill(0);
    for (const QRect& r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                mask.setPixel(x, y, 1);
    return setPixels(mask);
}

// Puts images in one format before they are compared. Premultiplying rounds translucent colours
// (red 7 at alpha 128 is stored as 4), so comparing with plain ARGB32 could report differences
// between matching pictures.
QImage premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Qt's own complaints (out-of-range pixels, painting on nothing) fail a test.
QStringList g_complaints;
// Qt takes a plain function here, with no room for user data, so the texts go to a list outside
// it. Nothing is printed while this handler is installed.
void recordComplaints(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_complaints << text;
}

}

// QtTest runs the private slots in declaration order, and runs a slot with a matching _data slot
// once per row. The two names must therefore change together.
class TestPixellate : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void brushRadius_data();
    void brushRadius();
    void blockSizes_data();
    void blockSizes();
    void sampling_data();
    void sampling();
    void emptySource();
    void maskTable_data();
    void maskTable();
    void edgeStrokes_data();
    void edgeStrokes();
    void strokesFarOutside_data();
    void strokesFarOutside();
    void refreshExactly();
    void renderPixmap();
    void mapToImage_data();
    void mapToImage();
    void geometryWarnings();
};

// The rectangle matches the picture in size but starts at (30, 40), so an item left at the origin
// would be noticed.
void TestPixellate::construction()
{
    const QRectF rect(30, 40, 16, 12);
    LPixellate e(codedSource(16, 12), rect);
    QCOMPARE(e.kind, int(ekPixellate));
    QVERIFY(!e.selectable);
    QVERIFY(!e.visible);
    QCOMPARE(e.thicknessClass, 2);
    QCOMPARE(e.boundingRect(), rect);

    QGraphicsPixmapItem* item = e.pixmapItem();
    QVERIFY(item);
    QVERIFY(!item->isVisible());
    QCOMPARE(item->offset(), rect.topLeft());
    QCOMPARE(e.items(), QList<QGraphicsItem*>{item});
    QVERIFY(e.ownsItem(item));
    QGraphicsPixmapItem other;
    QVERIFY(!e.ownsItem(&other));
    QVERIFY(!e.ownsItem(nullptr));

    QCOMPARE(e.mask().size(), QSize(16, 12));
    QCOMPARE(e.mask().format(), QImage::Format_Mono);
    QCOMPARE(setPixels(e.mask()), QString());
    QCOMPARE(e.composite().size(), QSize(16, 12));
    QCOMPARE(e.composite().format(), QImage::Format_ARGB32);
    QCOMPARE(e.blockImage().format(), QImage::Format_ARGB32);
    QVERIFY(e.itemPixmap().hasAlphaChannel());
    // Before the first stroke the overlay must be fully transparent, or it would cover what lies
    // beneath it.
    const QImage shown = e.itemPixmap().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(qAlpha(shown.pixel(x, y)), 0);

    // No copy, no handles, nothing written, colours ignored.
    QVERIFY(!e.clone());
    QList<QPointF> handles;
    e.handlePoints(handles);
    QVERIFY(handles.isEmpty());
    QVariantList layer;
    e.write(layer);
    QVERIFY(layer.isEmpty());
    const QImage before = e.composite();
    e.setColor(Qt::red);
    QCOMPARE(e.composite(), before);

    e.setItemVisible(true);
    QVERIFY(item->isVisible());
    e.setItemVisible(false);
    QVERIFY(!item->isVisible());
}

// In these rows an even class gives half its value and an odd one gives 0. Class 3 shows that the
// radius is not simply thickness / 2, which would be 1.
void TestPixellate::brushRadius_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("radius");
    QTest::newRow("class 0") << 0 << 0;
    QTest::newRow("class 1") << 1 << 0;
    QTest::newRow("class 2") << 2 << 1;
    QTest::newRow("class 3") << 3 << 0;
    QTest::newRow("class 4") << 4 << 2;
}

void TestPixellate::brushRadius()
{
    QFETCH(int, thickness);
    QFETCH(int, radius);
    auto e = element(8, 8, thickness);
    QCOMPARE(e->brushRadius(), radius);
    // setThickness is the base's: it stores the class.
    auto f = element(8, 8);
    f->setThickness(thickness);
    QCOMPARE(f->brushRadius(), radius);
}

// Blocks are 4 pixels on a side, and a partial block at the right or bottom counts as a whole one:
// 10 x 7 needs 3 across (4 + 4 + 2) and 2 down (4 + 3).
void TestPixellate::blockSizes_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("blocks");
    QTest::newRow("10 x 7") << QSize(10, 7) << QSize(3, 2);
    QTest::newRow("4 x 4") << QSize(4, 4) << QSize(1, 1);
    QTest::newRow("5 x 5") << QSize(5, 5) << QSize(2, 2);
    QTest::newRow("1 x 1") << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("8 x 3") << QSize(8, 3) << QSize(2, 1);
    QTest::newRow("17 x 32") << QSize(17, 32) << QSize(5, 8);
}

void TestPixellate::blockSizes()
{
    QFETCH(QSize, source);
    QFETCH(QSize, blocks);
    auto e = element(source.width(), source.height());
    QCOMPARE(e->blockImage().size(), blocks);
    QCOMPARE(e->mask().size(), source);
    QCOMPARE(e->composite().size(), source);
    QCOMPARE(e->itemPixmap().size(), source);
}

// A block takes the colour of one source pixel, not an average. In the row names, k picks that
// pixel inside the block, k % 4 across and k / 4 down, and equals 7 * (column + row) % 16. Block
// (2, 1) has k = 21 % 16 = 5, offset (1, 1), and so samples (8 + 1, 4 + 1) = (9, 5).
void TestPixellate::sampling_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QPoint>("block");
    QTest::addColumn<QPoint>("sampled");
    QTest::newRow("(0,0) k 0") << QSize(16, 16) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("(1,0) k 7") << QSize(16, 16) << QPoint(1, 0) << QPoint(7, 1);
    QTest::newRow("(0,1) k 7") << QSize(16, 16) << QPoint(0, 1) << QPoint(3, 5);
    QTest::newRow("(1,1) k 14") << QSize(16, 16) << QPoint(1, 1) << QPoint(6, 7);
    QTest::newRow("(2,1) k 5") << QSize(16, 16) << QPoint(2, 1) << QPoint(9, 5);
    QTest::newRow("(3,3) k 10") << QSize(16, 16) << QPoint(3, 3) << QPoint(14, 14);
    QTest::newRow("(2,0) k 14") << QSize(16, 16) << QPoint(2, 0) << QPoint(10, 3);
    // Samples beyond the last column or row are held at it.
    QTest::newRow("10 x 7 (1,1) row held") << QSize(10, 7) << QPoint(1, 1) << QPoint(6, 6);
    // k = 14 gives offset (2, 3) and pixel (10, 3); the last column is 9, so (9, 3) is sampled.
    QTest::newRow("10 x 7 (2,0) column held") << QSize(10, 7) << QPoint(2, 0) << QPoint(9, 3);
    QTest::newRow("10 x 7 (2,1) inside") << QSize(10, 7) << QPoint(2, 1) << QPoint(9, 5);
    QTest::newRow("1 x 1 (0,0)") << QSize(1, 1) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("5 x 5 (1,1) both held") << QSize(5, 5) << QPoint(1, 1) << QPoint(4, 4);
}

void TestPixellate::sampling()
{
    QFETCH(QSize, source);
    QFETCH(QPoint, block);
    QFETCH(QPoint, sampled);
    auto e = element(source.width(), source.height());
    QCOMPARE(e->blockImage().pixel(block), e->sourceImage().pixel(sampled));
}

void TestPixellate::emptySource()
{
    // Must be announced before the constructor runs, since that is where the message is emitted.
    // QtTest also fails the test if it never arrives.
    QTest::ignoreMessage(QtDebugMsg, "ERROR: pixellate bitmap has no alpha!");
    LPixellate e(QPixmap(), QRectF(0, 0, 10, 10));
    QVERIFY(e.blockImage().isNull());
    e.drawSegment(0, 0, 5, 5);
    e.drawSegment(-3, 2, 40, 2);
    QVERIFY(e.itemPixmap().isNull());
    QVERIFY(e.renderPixmap().isNull());
}

// A stroke is the brush printed at each point of a one-pixel line. A brush of radius r covers the
// pixels with dx * dx + dy * dy <= r * r: radius 1 is a plus of 5 pixels, radius 2 has rows of 1,
// 3, 5, 3 and 1.
void TestPixellate::maskTable_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QLine>("segment");
    QTest::addColumn<QList<QRect>>("expected");

    QTest::newRow("class 2 flat") << 2 << QLine(10, 10, 20, 10)
                                  << QList<QRect>{QRect(QPoint(10, 9), QPoint(20, 11)),
                                                  QRect(9, 10, 1, 1), QRect(21, 10, 1, 1)};
    QTest::newRow("class 0 flat") << 0 << QLine(10, 10, 20, 10)
                                  << QList<QRect>{QRect(QPoint(10, 10), QPoint(20, 10))};
    QTest::newRow("class 3 flat") << 3 << QLine(10, 10, 20, 10)
                                  << QList<QRect>{QRect(QPoint(10, 10), QPoint(20, 10))};
    QTest::newRow("class 1 steep") << 1 << QLine(5, 2, 5, 8)
                                   << QList<QRect>{QRect(QPoint(5, 2), QPoint(5, 8))};
    QTest::newRow("class 2 steep") << 2 << QLine(5, 2, 5, 8)
                                   << QList<QRect>{QRect(QPoint(4, 2), QPoint(6, 8)),
                                                   QRect(5, 1, 1, 1), QRect(5, 9, 1, 1)};
    QTest::newRow("class 0 diagonal") << 0 << QLine(0, 0, 4, 4)
                                      << QList<QRect>{QRect(0, 0, 1, 1), QRect(1, 1, 1, 1),
                                                      QRect(2, 2, 1, 1), QRect(3, 3, 1, 1),
                                                      QRect(4, 4, 1, 1)};
    // Half-way steps round away from the left end.
    QTest::newRow("class 0 shallow") << 0 << QLine(0, 0, 4, 2)
                                     << QList<QRect>{QRect(0, 0, 1, 1), QRect(1, 1, 2, 1),
                                                     QRect(3, 2, 2, 1)};
    // At x = 1 the line is at 3.5 and goes to 3, and at x = 3 it is at 2.5 and goes to 2. Rounding
    // halves up would give 4 and 3.
    QTest::newRow("class 0 shallow rising") << 0 << QLine(0, 4, 4, 2)
                                            << QList<QRect>{QRect(0, 4, 1, 1), QRect(1, 3, 2, 1),
                                                            QRect(3, 2, 2, 1)};
    // Steeper than it is wide, so there is one x per row: 2 + y / 5 is 2.4 at y = 2, which rounds
    // to 2, and 2.6 at y = 3, which rounds to 3.
    QTest::newRow("class 0 steep slope") << 0 << QLine(2, 0, 3, 5)
                                         << QList<QRect>{QRect(2, 0, 1, 3), QRect(3, 3, 1, 3)};
    // Both ends coincide, so there is no slope to divide by; the result is a single brush print of
    // 13 pixels.
    QTest::newRow("class 4 point") << 4 << QLine(15, 15, 15, 15)
                                   << QList<QRect>{QRect(15, 13, 1, 5), QRect(14, 14, 3, 3),
                                                   QRect(13, 15, 5, 1)};
    QTest::newRow("class 2 neighbours") << 2 << QLine(7, 7, 8, 7)
                                        << QList<QRect>{QRect(7, 6, 2, 3), QRect(6, 7, 4, 1)};
    QTest::newRow("class 4 flat") << 4 << QLine(10, 10, 14, 10)
                                  << QList<QRect>{QRect(QPoint(10, 8), QPoint(14, 12)),
                                                  QRect(9, 9, 1, 3), QRect(15, 9, 1, 3),
                                                  QRect(8, 10, 1, 1), QRect(16, 10, 1, 1)};
}

void TestPixellate::maskTable()
{
    QFETCH(int, thickness);
    QFETCH(QLine, segment);
    QFETCH(QList<QRect>, expected);
    const QSize size(32, 24);

    auto forward = element(size.width(), size.height(), thickness);
    forward->drawSegment(segment.x1(), segment.y1(), segment.x2(), segment.y2());
    QCOMPARE(setPixels(forward->mask()), rectPixels(expected, size));

    // Given from the other end it paints the same pixels.
    auto backward = element(size.width(), size.height(), thickness);
    // Direction could matter at half-way steps. On (0, 0) to (4, 2), x = 3 lies at 1.5 and must
    // become 2 from either end; rounding away from the starting point would give 1 here.
    backward->drawSegment(segment.x2(), segment.y2(), segment.x1(), segment.y1());
    QCOMPARE(setPixels(backward->mask()), setPixels(forward->mask()));
}

// Coordinates refer to a 9 x 7 picture. With the brush included, no stroke reaches more than 17
// pixels outside it, which fits the margin of 24 in edgeStrokes. New rows must fit too, or the
// larger picture would clip them as well.
void TestPixellate::edgeStrokes_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QLine>("segment");
    QTest::newRow("corner to corner") << 4 << QLine(0, 0, 8, 6);
    QTest::newRow("other diagonal") << 4 << QLine(8, 0, 0, 6);
    QTest::newRow("along the top") << 4 << QLine(0, 0, 8, 0);
    QTest::newRow("along the right") << 4 << QLine(8, 0, 8, 6);
    QTest::newRow("along the bottom") << 2 << QLine(-2, 6, 10, 6);
    QTest::newRow("through both sides") << 4 << QLine(-12, 3, 20, 4);
    QTest::newRow("through top and bottom") << 4 << QLine(4, -15, 5, 21);
    QTest::newRow("past a corner") << 2 << QLine(-5, -9, 14, 12);
    QTest::newRow("outside, passing by") << 4 << QLine(-10, -3, 18, -2);
    QTest::newRow("outside end to end") << 0 << QLine(-14, 9, 22, -8);
    // The line itself is wholly outside; of its brush only (0, 0) lands in the picture.
    QTest::newRow("disc over the edge") << 4 << QLine(-1, -1, -1, -1);
    QTest::newRow("into the last column") << 4 << QLine(3, 3, 9, 3);
}

// A stroke cut by the picture's edges paints exactly what the same stroke
// paints on a larger picture, cut out afterwards: clipping never moves the line.
void TestPixellate::edgeStrokes()
{
    QFETCH(int, thickness);
    QFETCH(QLine, segment);
    // A width of 9 puts a single pixel in the second byte of each mask row, which leaves padding
    // bits to check.
    const int w = 9, h = 7, margin = 24;

    g_complaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordComplaints);
    auto small = element(w, h, thickness);
    small->drawSegment(segment.x1(), segment.y1(), segment.x2(), segment.y2());
    auto large = element(w + 2 * margin, h + 2 * margin, thickness);
    const QLine moved = segment.translated(margin, margin);
    large->drawSegment(moved.x1(), moved.y1(), moved.x2(), moved.y2());
    // Restored before the first QCOMPARE, because that macro returns on failure and would leave
    // the handler installed for later tests.
    qInstallMessageHandler(previous);
    QCOMPARE(g_complaints, QStringList());

    const QImage cut = large->mask().copy(margin, margin, w, h);
    QCOMPARE(setPixels(small->mask()), setPixels(cut));

    // The padding bits after each row's last pixel stay clear.
    const QImage& mask = small->mask();
    for (int y = 0; y < h; ++y) {
        const uchar* line = mask.constScanLine(y);
        // Format_Mono keeps the leftmost pixel in the highest bit, so 0x80 of this byte is x = 8
        // and the lower seven bits are padding. Rows are aligned to 4 bytes, which adds bytes 2
        // and 3.
        QCOMPARE(int(line[1] & 0x7f), 0);
        for (int b = 2; b < mask.bytesPerLine(); ++b)
            QCOMPARE(int(line[b]), 0);
    }
    // The picture shown is the composite, also along the edges.
    QCOMPARE(premultiplied(small->itemPixmap().toImage()), premultiplied(small->composite()));
}

// The brush has radius 2, so a line along y = 3 fills rows 1 to 5. INT_MIN to INT_MAX spans
// 4294967295, too much for an int, and the square of that exceeds a signed 64-bit integer, so the
// clipping arithmetic must cope with both.
void TestPixellate::strokesFarOutside_data()
{
    QTest::addColumn<QLine>("segment");
    QTest::addColumn<QList<QRect>>("expected");
    QTest::newRow("row across from far away")
        << QLine(-1000000000, 3, 1000000000, 3) << QList<QRect>{QRect(0, 1, 9, 5)};
    QTest::newRow("column across from far away")
        << QLine(4, INT_MIN, 4, INT_MAX) << QList<QRect>{QRect(2, 0, 5, 7)};
    QTest::newRow("both ends far off, missing") << QLine(INT_MIN, INT_MIN, INT_MAX, INT_MIN)
                                                << QList<QRect>{};
    // It passes (0, -1) and (1, -2): only the brush reaches in.
    QTest::newRow("extreme diagonal") << QLine(INT_MIN, INT_MAX, INT_MAX, INT_MIN)
                                      << QList<QRect>{QRect(0, 0, 1, 2), QRect(1, 0, 1, 1)};
    QTest::newRow("extreme shallow, missing") << QLine(INT_MIN, INT_MIN, INT_MAX, INT_MIN + 1000)
                                              << QList<QRect>{};
}

void TestPixellate::strokesFarOutside()
{
    QFETCH(QLine, segment);
    QFETCH(QList<QRect>, expected);
    auto e = element(9, 7, 4);
    e->drawSegment(segment.x1(), segment.y1(), segment.x2(), segment.y2());
    QCOMPARE(setPixels(e->mask()), rectPixels(expected, QSize(9, 7)));
}

// Each stroke changes the shown picture at exactly the pixels its mask
// gained, to the block pixel; painting over painted pixels changes nothing,
// also where the picture is translucent.
void TestPixellate::refreshExactly()
{
    const int w = 40, h = 30;
    // Alpha 128 exposes blending: a block pixel drawn over itself would rise to about 192, while
    // replacing it changes nothing.
    auto e = element(w, h, 4, 128);
    // The second stroke is the first one reversed and must gain nothing. Others cross earlier
    // strokes, run past two edges, or print one brush in a corner, where part of it falls outside.
    const QList<QLine> strokes = {QLine(2, 2, 30, 20),  QLine(30, 20, 2, 2),  QLine(5, 25, 35, 3),
                                  QLine(-4, 15, 45, 15), QLine(20, -3, 21, 40), QLine(39, 29, 39, 29),
                                  QLine(0, 0, 0, 0),     QLine(10, 10, 10, 10)};
    for (const QLine& s : strokes) {
        // Both snapshots must be taken before drawSegment, as they are the only record of the
        // earlier state.
        const QImage maskBefore = e->mask();
        const QImage shownBefore = premultiplied(e->itemPixmap().toImage());
        e->drawSegment(s.x1(), s.y1(), s.x2(), s.y2());
        const QImage shown = premultiplied(e->itemPixmap().toImage());
        QCOMPARE(premultiplied(e->pixmapItem()->pixmap().toImage()), shown);
        QCOMPARE(shown, premultiplied(e->composite()));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool gained = maskAt(e->mask(), x, y) && !maskAt(maskBefore, x, y);
                // Checks both directions: a gained pixel must change and no other may. A gained
                // pixel always differs, since it goes from alpha 0 to 128.
                QCOMPARE(shown.pixel(x, y) != shownBefore.pixel(x, y), gained);
                const QRgb expected = maskAt(e->mask(), x, y)
                                          ? e->blockImage().pixel(x / 4, y / 4)
                                          : qRgba(0, 0, 0, 0);
                QCOMPARE(e->composite().pixel(x, y), expected);
            }
        }
    }
    // If no stroke painted anything, the loop above would still pass, so the mask must not be
    // empty.
    QVERIFY(!setPixels(e->mask()).isEmpty());
}

// Unlike the composite, which is transparent off the mask, the rendered picture shows the source
// there. The source is opaque, so pixels compare directly without premultiplied().
void TestPixellate::renderPixmap()
{
    auto e = element(12, 12, 2);
    e->drawSegment(2, 2, 9, 2);
    const QImage rendered = e->renderPixmap().toImage();
    QCOMPARE(rendered.size(), QSize(12, 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRgb expected = maskAt(e->mask(), x, y) ? e->blockImage().pixel(x / 4, y / 4)
                                                          : e->sourceImage().pixel(x, y);
            QCOMPARE(rendered.pixel(x, y), expected);
        }
}

// The offset from the rectangle's corner is scaled by picture size over rectangle size, here 2
// both ways, then truncated: (150.7 - 100) * 2 = 101.4 gives 101.
void TestPixellate::mapToImage_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("scene");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<QPoint>("pixel");
    const QRectF r(100, 50, 200, 100);   // over a 400 x 200 picture
    QTest::newRow("top left") << r << QPointF(100, 50) << true << QPoint(0, 0);
    QTest::newRow("middle") << r << QPointF(200, 100) << true << QPoint(200, 100);
    QTest::newRow("fraction truncated") << r << QPointF(150.7, 75.3) << true << QPoint(101, 50);
    // Results are not held to the picture: this edge gives (400, 200), one past the last pixel
    // (399, 199), so a caller cannot use it as an index unchecked.
    QTest::newRow("bottom right edge") << r << QPointF(300, 150) << true << QPoint(400, 200);
    // (99.9 - 100) * 2 = -0.2 becomes 0, where rounding down would give -1.
    QTest::newRow("just left, toward zero") << r << QPointF(99.9, 49.9) << true << QPoint(0, 0);
    QTest::newRow("left of it") << r << QPointF(90, 40) << true << QPoint(-20, -20);
    // From here on nothing is mapped: a size that is not positive or a coordinate that is not
    // finite gives an empty optional.
    QTest::newRow("no width") << QRectF(0, 0, 0, 100) << QPointF(0, 0) << false << QPoint();
    QTest::newRow("no height") << QRectF(0, 0, 200, 0) << QPointF(0, 0) << false << QPoint();
    QTest::newRow("negative width") << QRectF(0, 0, -200, 100) << QPointF(-50, 5) << false
                                    << QPoint();
    QTest::newRow("null") << QRectF() << QPointF(1, 1) << false << QPoint();
    QTest::newRow("not a number") << r << QPointF(qQNaN(), 60) << false << QPoint();
    QTest::newRow("infinite") << r << QPointF(120, qInf()) << false << QPoint();
}

void TestPixellate::mapToImage()
{
    QFETCH(QRectF, rect);
    QFETCH(QPointF, scene);
    QFETCH(bool, mapped);
    QFETCH(QPoint, pixel);
    LPixellate e(codedSource(400, 200), rect);
    // An empty optional is distinct from a hit on the top left pixel; a default QPoint would not
    // be, as it is also (0, 0).
    const std::optional<QPoint> p = e.mapToImage(scene.x(), scene.y());
    QCOMPARE(p.has_value(), mapped);
    if (mapped)
        QCOMPARE(*p, pixel);
}

// Moving, scaling and rotating are refused with a warning and must leave rectangle, item offset
// and painted result alone. Each ignoreMessage precedes its call and needs the exact text; a call
// that stays silent fails the test.
void TestPixellate::geometryWarnings()
{
    const QRectF rect(5, 6, 20, 10);
    LPixellate e(codedSource(20, 10), rect);
    e.drawSegment(1, 1, 15, 8);
    // Taken after a stroke, so the final comparison has painted pixels to protect, not just an
    // empty overlay.
    const QImage composite = e.composite();

    QTest::ignoreMessage(QtWarningMsg, "LPixellate has not implemented moveBy...");
    e.translate(QPointF(10, 10));
    QTest::ignoreMessage(QtWarningMsg, "LPixellate has not implemented moveBy scales...");
    e.scale(2, 2);
    QTest::ignoreMessage(QtWarningMsg, "LPixellate has not implemented rotateBy...");
    e.rotateBy(45);
    QTest::ignoreMessage(QtWarningMsg, "LPixellate has not implemented scaleBy...");
    e.scaleAboutCenter(0.5f, 0.5f);
    // fitToDocument goes through scale: refused the same way.
    QTest::ignoreMessage(QtWarningMsg, "LPixellate has not implemented moveBy scales...");
    e.fitToDocument(QRectF(0, 0, 10, 10), QRectF(0, 0, 20, 20));

    QCOMPARE(e.boundingRect(), rect);
    QCOMPARE(e.pixmapItem()->offset(), rect.topLeft());
    QCOMPARE(e.composite(), composite);
}

// Supplies main() with the application object that QPixmap needs. The .moc include has to follow
// the class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestPixellate)
#include "tst_elements_pixellate.moc"

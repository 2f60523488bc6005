/*
 * Hides parts of a picture behind coarse blocks where the user has drawn. The constructor prepares
 * a reduced copy with one colour per block, an empty mask and a transparent overlay. Each drawn
 * segment sets mask bits, collects the rectangle of newly set pixels, copies block colours into
 * the overlay there and passes the refreshed pixmap to the scene item. Mask bits are never cleared
 * afterwards, so the hidden area can only grow. The source image stays unchanged, and renderPixmap
 * joins it with the overlay.
 */
#include "elements/lpixellate.h"

#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBlock = 4;

// Rounds up so that a partial block at the edge gets its own entry: 9 pixels need 3 blocks.
int blockCount(int pixels)
{
    return (pixels + kBlock - 1) / kBlock;
}

}

LPixellate::LPixellate(const QPixmap& source, QRectF rect) : DElement(ekPixellate, nullptr)
{
    // The 32-bit format lets buildBlocks read scan lines as QRgb values.
    m_source = source.toImage().convertToFormat(QImage::Format_ARGB32);
    const QSize size = m_source.size();
    m_blocks = QImage(blockCount(size.width()), blockCount(size.height()), QImage::Format_ARGB32);
    m_mask = QImage(size, QImage::Format_Mono);
    m_composite = QImage(size, QImage::Format_ARGB32);
    m_pixmap = QPixmap(size);
    m_rect = rect;

    selectable = false;
    visible = false;

    buildBlocks();
    // The whole buffer, row padding too, so that no stray bit is ever there.
    if (!m_mask.isNull())
        std::memset(m_mask.bits(), 0, size_t(m_mask.sizeInBytes()));
    m_composite.fill(Qt::transparent);
    m_pixmap.fill(Qt::transparent);

    if (!m_pixmap.hasAlphaChannel())
        qDebug("ERROR: pixellate bitmap has no alpha!");

    m_item = new QGraphicsPixmapItem(m_pixmap);
    m_item->setOffset(m_rect.topLeft());
    m_item->hide();
}

LPixellate::~LPixellate()
{
    delete m_item;
}

QRectF LPixellate::boundingRect() const
{
    return m_rect;
}

bool LPixellate::ownsItem(QGraphicsItem* item) const
{
    return item && item == m_item;
}

QList<QGraphicsItem*> LPixellate::items() const
{
    return {m_item};
}

// This and the other three transforms leave m_rect and the images as they are.
void LPixellate::translate(const QPointF&)
{
    qWarning("LPixellate has not implemented moveBy...");
    rebuildGeometry();
}

void LPixellate::scale(float, float)
{
    qWarning("LPixellate has not implemented moveBy scales...");
    rebuildGeometry();
}

void LPixellate::rotateBy(double)
{
    qWarning("LPixellate has not implemented rotateBy...");
    rebuildGeometry();
}

void LPixellate::scaleAboutCenter(float, float)
{
    qWarning("LPixellate has not implemented scaleBy...");
    rebuildGeometry();
}

void LPixellate::setColor(const QColor&) {}

int LPixellate::brushRadius() const
{
    // Radius 0 paints a single pixel, 1 a plus of 5 pixels and 2 a disc of 13.
    switch (thicknessClass) {
    case 2: return 1;
    case 4: return 2;
    default: return 0;
    }
}

void LPixellate::buildBlocks()
{
    const int lastColumn = m_source.width() - 1;
    const int lastRow = m_source.height() - 1;
    for (int i = 0; i < m_blocks.height(); ++i) {
        QRgb* out = reinterpret_cast<QRgb*>(m_blocks.scanLine(i));
        for (int j = 0; j < m_blocks.width(); ++j) {
            // A fixed diagonal pattern picks which pixel of its block stands
            // for the block.
            const int k = 7 * (i + j) % 16;
            // Block column 1 of row 0 has k = 7, offset 3 across and 1 down, so it takes its
            // colour from pixel (7, 1). The clamp matters for partial blocks at the right and
            // bottom edges, where the offset could pass the last pixel. An empty source has no
            // blocks, so the loops never get here with a last index of -1.
            const int x = std::min(kBlock * j + k % 4, lastColumn);
            const int y = std::min(kBlock * i + k / 4, lastRow);
            out[j] = reinterpret_cast<const QRgb*>(m_source.constScanLine(y))[x];
        }
    }
}

void LPixellate::setMaskPixel(qint64 x, qint64 y, QRect& changed)
{
    // Coordinates stay 64-bit until this test has passed; only then do the casts to int below keep
    // their value.
    if (x < 0 || y < 0 || x >= m_mask.width() || y >= m_mask.height())
        return;
    uchar* line = m_mask.scanLine(int(y));
    // Mono images store the leftmost pixel in the highest bit: x = 10 is bit 0x20 of byte 1.
    const uchar bit = uchar(0x80 >> (x & 7));
    uchar& byte = line[x >> 3];
    if (byte & bit)
        return;
    byte |= bit;
    changed |= QRect(int(x), int(y), 1, 1);
}

void LPixellate::paintDisc(qint64 cx, qint64 cy, int r, QRect& changed)
{
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy <= r * r)
                setMaskPixel(cx + dx, cy + dy, changed);
        }
    }
}

void LPixellate::paintLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2, int r, QRect& changed)
{
    // Walked along the major axis u from its lower end, so that both
    // directions of a segment give the same pixels; v is the minor axis.
    const bool steep = std::llabs(x2 - x1) < std::llabs(y2 - y1);
    qint64 ua = steep ? y1 : x1;
    qint64 va = steep ? x1 : y1;
    qint64 ub = steep ? y2 : x2;
    qint64 vb = steep ? x2 : y2;
    if (ua > ub) {
        std::swap(ua, ub);
        std::swap(va, vb);
    }
    const qint64 du = ub - ua;
    // The ends belong to the discs, so with fewer than two steps nothing lies between them.
    if (du < 2)
        return;
    const qint64 dv = std::llabs(vb - va);
    const qint64 step = vb < va ? -1 : 1;
    const qint64 uLast = (steep ? m_mask.height() : m_mask.width()) - 1;
    const qint64 vLast = (steep ? m_mask.width() : m_mask.height()) - 1;

    // Only the steps strictly between the ends that fall on the picture.
    const qint64 first = std::max<qint64>(1, -ua);
    const qint64 last = std::min<qint64>(du - 1, uLast - ua);
    for (qint64 n = first; n <= last; ++n) {
        // Nearest minor-axis pixel, ties away from the lower end; in 128 bits
        // because the ends of a segment may lie far outside the picture.
        const __int128 twice = __int128(2) * n * dv + du;
        // From (0, 0) to (4, 2) with r = 0, du is 4 and dv is 2; n = 1, 2, 3 give v = 1, 1, 2. The
        // first is a tie at 0.5 and goes up to 1.
        const qint64 v = va + step * qint64(twice / (__int128(2) * du));
        const qint64 u = ua + n;
        // The brush widens the line by r pixels on both sides along the minor axis. Clipping here
        // leaves an empty loop when the line runs beside the picture.
        const qint64 lo = std::max<qint64>(v - r, 0);
        const qint64 hi = std::min<qint64>(v + r, vLast);
        for (qint64 w = lo; w <= hi; ++w) {
            if (steep)
                setMaskPixel(w, u, changed);
            else
                setMaskPixel(u, w, changed);
        }
    }
}

void LPixellate::drawSegment(int x1, int y1, int x2, int y2)
{
    const int r = brushRadius();
    QRect changed;
    // Equal ends leave just a disc, so a click without movement still marks the picture.
    paintDisc(x1, y1, r, changed);
    paintDisc(x2, y2, r, changed);
    paintLine(x1, y1, x2, y2, r, changed);
    // Only what the mask gained is refreshed.
    if (!changed.isEmpty())
        updateComposite(changed);
    // The item holds its own QPixmap value, so painting into m_pixmap does not reach the scene
    // until it is set again.
    m_item->setPixmap(m_pixmap);
}

void LPixellate::updateComposite(const QRect& range)
{
    const QRect area = range & m_composite.rect();
    if (area.isEmpty())
        return;
    for (int i = area.top(); i <= area.bottom(); ++i) {
        const uchar* bits = m_mask.constScanLine(i);
        const QRgb* blocks = reinterpret_cast<const QRgb*>(m_blocks.constScanLine(i / kBlock));
        QRgb* out = reinterpret_cast<QRgb*>(m_composite.scanLine(i));
        for (int j = area.left(); j <= area.right(); ++j) {
            // Pixels with a clear bit are skipped and keep the transparency they were filled with.
            if (bits[j >> 3] & (0x80 >> (j & 7)))
                out[j] = blocks[j / kBlock];
        }
    }
    // Replaced, not painted over: a translucent block pixel drawn again over
    // itself would grow more opaque with every stroke.
    QPainter painter(&m_pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), m_composite, area);
}

std::optional<QPoint> LPixellate::mapToImage(double x, double y) const
{
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!(m_rect.width() > 0) || !(m_rect.height() > 0))
        return std::nullopt;
    // With a rectangle at x = 100, 200 wide, over a source 50 pixels wide, scene x = 150 gives
    // 12.5. Points outside the rectangle are not refused here; drawSegment drops the pixels that
    // miss the picture.
    const double px = (x - m_rect.x()) * m_source.width() / m_rect.width();
    const double py = (y - m_rect.y()) * m_source.height() / m_rect.height();
    if (!std::isfinite(px) || !std::isfinite(py))
        return std::nullopt;
    return QPoint(truncToInt(px), truncToInt(py));
}

QPixmap LPixellate::renderPixmap() const
{
    QPixmap picture(m_source.size());
    picture.fill(Qt::transparent);
    // A painter cannot be opened on a null pixmap, so an empty source returns here.
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    painter.drawImage(0, 0, m_source);
    painter.drawImage(0, 0, m_composite);
    return picture;
}

void LPixellate::setItemVisible(bool shown)
{
    // Switches the scene item alone; the element's visible flag is not touched.
    m_item->setVisible(shown);
}

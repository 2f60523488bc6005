/*
 * Keeps a picture, the frame rectangle it fills in the document and the graphics item that shows
 * it in step with one another. The item's scale is the frame width over the pixmap width, and its
 * offset comes from the frame's corner, so a change to the frame has to be followed by
 * rebuildGeometry. Cropping and resampling build a new pixmap and hand it to setPixmapInFrame
 * together with its new frame. The stored form that saves use is cached under the pixmap's cache
 * key and goes stale when that key changes.
 */
#include "document/limage.h"

#include "document/storedpicture.h"

#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPainter>

// The frame starts at the origin with one unit per pixel, so scale 1 and offset 0 are already what
// rebuildGeometry would compute.
LImage::LImage(const QPixmap& picture) : DElement(ekImage, nullptr), pixmap(picture)
{
    selectable = false;
    frame = QRectF(0, 0, picture.width(), picture.height());
    pixmapItem = new QGraphicsPixmapItem(pixmap);
    pixmapItem->setOffset(0, 0);
    pixmapItem->setScale(1.0);
    pixmapItem->setZValue(stackingLevel);
}

// Leaves pixmapItem null until setPixmap or setPixmapInFrame brings a picture; until then items()
// is empty and rebuildGeometry returns early.
LImage::LImage(const QRectF& frame) : DElement(ekImage, nullptr), frame(frame)
{
    selectable = false;
}

LImage* LImage::fromFrame(const QRectF& frame)
{
    return new LImage(frame);
}

LImage::~LImage()
{
    delete pixmapItem;
}

void LImage::write(QVariantList& layer)
{
    // The document writes the background itself (resource chunk and frame).
    Q_UNUSED(layer);
}

QRectF LImage::boundingRect() const
{
    return frame;
}

QList<QGraphicsItem*> LImage::items() const
{
    QList<QGraphicsItem*> list;
    if (pixmapItem)
        list.append(pixmapItem);
    return list;
}

void LImage::translate(const QPointF& offset)
{
    frame.translate(offset);
    rebuildGeometry();
}

void LImage::scale(float sx, float sy)
{
    scaleAboutCenter(sx, sy);
}

void LImage::rotateBy(double degrees)
{
    Q_UNUSED(degrees);
    qWarning() << "LImage has not implemented rotateBy...";
    rebuildGeometry();
}

void LImage::scaleAboutCenter(float sx, float sy)
{
    // QRectF keeps its top-left corner when width or height is set, so a 100 x 50 frame at (10,
    // 10) scaled by 2 and 2 becomes 200 x 100, still at (10, 10).
    frame.setWidth(frame.width() * sx);
    frame.setHeight(frame.height() * sy);
    rebuildGeometry();
}

void LImage::setColor(const QColor& color)
{
    pickedColor = color;
}

void LImage::setPixmap(const QPixmap& picture)
{
    pixmap = picture;
    // Has to come after the assignment, because it compares the new pixmap's key with the stored
    // one.
    letGoOfOldStoredPicture();
    // An existing item keeps its scale and offset here, so this path suits a picture as wide as
    // the old one; setPixmapInFrame recomputes both.
    if (pixmapItem) {
        pixmapItem->setPixmap(pixmap);
        return;
    }
    pixmapItem = new QGraphicsPixmapItem(pixmap);
    pixmapItem->setZValue(stackingLevel);
    if (pixmap.width() > 0 && frame.width() != 0) {
        const double c = frame.width() / pixmap.width();
        pixmapItem->setScale(c);
        pixmapItem->setOffset(frame.x() / c, frame.y() / c);
    }
}

void LImage::rebuildGeometry()
{
    // A zero width on either side would make the scale zero or undefined, and the offset is
    // divided by it.
    if (!pixmapItem || pixmap.width() <= 0 || frame.width() == 0)
        return;
    const double c = frame.width() / pixmap.width();
    pixmapItem->setScale(c);
    // The offset is in the item's own units, before scaling. A 400 pixel picture in an 800 wide
    // frame at x 100 has c = 2 and offset 50, which shows at 100.
    pixmapItem->setOffset(frame.x() / c, frame.y() / c);
}

void LImage::setPixmapInFrame(const QPixmap& picture, const QRectF& rect)
{
    pixmap = picture;
    letGoOfOldStoredPicture();
    frame = rect;
    if (!pixmapItem) {
        pixmapItem = new QGraphicsPixmapItem;
        pixmapItem->setZValue(stackingLevel);
    }
    pixmapItem->setTransform(QTransform());
    pixmapItem->setPixmap(pixmap);
    if (pixmap.width() > 0 && rect.width() != 0) {
        const double c = rect.width() / pixmap.width();
        pixmapItem->setScale(c);
        pixmapItem->setOffset(rect.x() / c, rect.y() / c);
    }
}

void LImage::scalePixmapToFrame(const QRectF& rect)
{
    // The pixmap needs whole pixels while the frame keeps its fractions; the scale set in
    // setPixmapInFrame makes up the difference in width.
    const int w = truncToInt(rect.width());
    const int h = truncToInt(rect.height());
    if (w <= 0 || h <= 0)
        return;
    setPixmapInFrame(pixmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation), rect);
}

void LImage::cropToRect(const QRectF& rect)
{
    const QRectF i = frame.intersected(rect);
    // Written as a negated test so that a NaN size also leaves the picture alone.
    if (!(i.width() > 0) || !(i.height() > 0))
        return;
    // Frame units are used as pixels here: a frame at (10, 20) cropped at (30, 50) copies from
    // pixel (20, 30).
    const int ox = truncToInt(i.x() - frame.x());
    const int oy = truncToInt(i.y() - frame.y());
    qDebug() << "copy pixels rect" << ox << oy << i.width() << i.height();
    qDebug() << "cropRect is " << i;
    const QPixmap copy = pixmap.copy(ox, oy, truncToInt(i.width()), truncToInt(i.height()));
    setPixmapInFrame(copy, i);
}

int LImage::pixellateBlockSize() const
{
    const int w = truncToInt(frame.width());
    const int h = truncToInt(frame.height());
    const int side = w > h ? h : w;
    const int b = side / 32;
    // The block is 1/32 of the shorter side but at least 8: 1920 x 1080 gives 33, while 200 x 100
    // would give 3 and gets 8.
    return b <= 7 ? 8 : b;
}

QPixmap LImage::pixellateRect(const QRectF& rect) const
{
    // Clips the area to the pixmap, with x1 and y1 exclusive, so the scan line loops below stay
    // inside the image.
    const int x0 = qMax(0, truncToInt(rect.x() - frame.x()));
    const int y0 = qMax(0, truncToInt(rect.y() - frame.y()));
    const int x1 = qMin(pixmap.width(), truncToInt(rect.x() + rect.width() - frame.x()));
    const int y1 = qMin(pixmap.height(), truncToInt(rect.y() + rect.height() - frame.y()));
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w <= 0 || h <= 0)
        return pixmap;

    const QImage S = pixmap.copy(x0, y0, w, h).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage T(w, h, QImage::Format_ARGB32);
    // Softens the area first: each pixel counts four times and each direct neighbour once. Inside
    // the area n is 8, at a corner of a larger area 6. A pixel of 100 among neighbours of 60
    // becomes (400 + 240) / 8 = 80.
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(S.constScanLine(y));
        const QRgb* above = y > 0 ? reinterpret_cast<const QRgb*>(S.constScanLine(y - 1)) : nullptr;
        const QRgb* below = y + 1 < h ? reinterpret_cast<const QRgb*>(S.constScanLine(y + 1)) : nullptr;
        QRgb* out = reinterpret_cast<QRgb*>(T.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            int r = 4 * qRed(c), g = 4 * qGreen(c), b = 4 * qBlue(c), n = 4;
            const auto add = [&](QRgb p) {
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                ++n;
            };
            if (x > 0)
                add(row[x - 1]);
            if (x + 1 < w)
                add(row[x + 1]);
            if (above)
                add(above[x]);
            if (below)
                add(below[x]);
            out[x] = qRgba(r / n, g / n, b / n, 255);
        }
    }

    const int B = pixellateBlockSize();
    // Rounds up so that a partial block at the edge has its own pixel in D: 100 pixels in blocks
    // of 8 need 13.
    const int dw = (w + B - 1) / B;
    const int dh = (h + B - 1) / B;
    QImage D(dw, dh, QImage::Format_RGB32);
    D.fill(Qt::black);
    {
        QPainter p(&D);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(0, 0, dw, dh), T, QRectF(0, 0, w, h));
    }

    QImage F = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = y0; y < y1; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(F.scanLine(y));
        const QRgb* src = reinterpret_cast<const QRgb*>(D.constScanLine((y - y0) / B));
        for (int x = x0; x < x1; ++x)
            out[x] = src[(x - x0) / B] | 0xFF000000u;
    }
    return QPixmap::fromImage(F);
}

bool LImage::matchesResource(const QString& id) const
{
    if (uri.isEmpty())
        return false;
    qDebug().noquote() << "LImage uri: " << ('"' + uri + '"');
    // Shorter ids have nothing between their first and last characters, and an empty text would be
    // found in every uri.
    if (id.size() < 3)
        return false;
    return uri.contains(id.mid(1, id.size() - 2));
}

std::shared_ptr<StoredPicture> LImage::storedPicture()
{
    if (!m_stored || m_storedKey != pixmap.cacheKey()) {
        m_stored = std::make_shared<StoredPicture>(pixmap.toImage());
        m_storedKey = pixmap.cacheKey();
    }
    return m_stored;
}

void LImage::letGoOfOldStoredPicture()
{
    // The old stored form may hold the old picture, to encode it again.
    if (m_stored && pixmap.cacheKey() != m_storedKey)
        m_stored.reset();
}

void LImage::keepStoredPicture(const QByteArray& bytes)
{
    // Call this once pixmap holds the picture these bytes decode to, since the key is taken from
    // the current pixmap and a later new picture drops the stored form.
    m_stored = StoredPicture::fromBytes(bytes, pixmap.toImage());
    m_storedKey = pixmap.cacheKey();
}

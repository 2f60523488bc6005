#include "elements/cachedlook.h"

#include <QGraphicsItem>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <list>
#include <vector>

namespace {

// Enough for every mark of a large document at the scale it is viewed at.
const qint64 kBudget = 64 * 1024 * 1024;
// A picture larger than this (a huge mark, a deep zoom) is never kept:
// only the part on the device is drawn, for one paint.
const qint64 kLargestPicture = 2048 * 2048;

// Paints the item as it is, without its effect, into a picture of its own.
class StandIn : public QGraphicsItem
{
public:
    explicit StandIn(QGraphicsItem *item_) : item(item_) {}
    QRectF boundingRect() const override { return item->boundingRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        item->paint(painter, &option, nullptr);
    }

private:
    QGraphicsItem *item;
};

} // namespace

struct CachedLookBook
{
    qint64 bytes = 0;
    std::list<CachedLookEffect *> order; // most recently drawn first

    static CachedLookBook &instance()
    {
        static CachedLookBook book;
        return book;
    }
};

CachedLookEffect::CachedLookEffect(QGraphicsItem *item_, const ShadowLook &shadow_, std::function<QByteArray()> look_)
    : item(item_)
    , shadow(shadow_)
    , look(std::move(look_))
{
}

CachedLookEffect::~CachedLookEffect()
{
    forget();
}

qint64 CachedLookEffect::budgetBytes()
{
    return kBudget;
}

QRectF CachedLookEffect::boundingRectFor(const QRectF &rect) const
{
    if (shadow.blur <= 0)
        return rect;
    const qreal grow = shadow.blur * 2 + 1;
    return rect.united(rect.translated(shadow.offset).adjusted(-grow, -grow, grow, grow));
}

void CachedLookEffect::draw(QPainter *painter)
{
    paintItem(painter, true);
}

namespace {

// One pass of a running-sum box blur over a row or column of alpha values.
// The mean is looked up (sums never pass 255 per tap): a division per
// pixel was most of the cost of a shadow.
void boxPass(const int *in, int *out, int count, int stride, int radius, const int *meanOf)
{
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? in[i * stride] : 0;
    for (int i = 0; i < count; ++i) {
        out[i * stride] = meanOf[sum];
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        if (leaving >= 0)
            sum -= in[leaving * stride];
        if (entering < count)
            sum += in[entering * stride];
    }
}

// The shadow of a picture: its coverage blurred (three box passes come
// close to a Gaussian) in the shadow's colour.
QImage shadowOf(const QImage &body, const ShadowLook &shadow)
{
    const int w = body.width(), h = body.height();
    std::vector<int> a(size_t(w) * size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(body.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[size_t(y) * size_t(w) + size_t(x)] = qAlpha(line[x]);
    }
    const int radius = qMax(1, qRound(shadow.blur / 2));
    const int width = 2 * radius + 1;
    std::vector<int> meanOf(size_t(255 * width + 1));
    for (size_t sum = 0; sum < meanOf.size(); ++sum)
        meanOf[sum] = int(sum) / width;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(a.data() + size_t(y) * size_t(w), b.data() + size_t(y) * size_t(w), w, 1, radius, meanOf.data());
        for (int x = 0; x < w; ++x)
            boxPass(b.data() + x, a.data() + x, h, w, radius, meanOf.data());
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = shadow.color.rgba();
    QRgb shade[256];
    for (int coverage = 0; coverage < 256; ++coverage) {
        const int alpha = coverage * qAlpha(colour) / 255;
        shade[coverage] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = shade[a[size_t(y) * size_t(w) + size_t(x)]];
    }
    return out;
}

} // namespace

QImage CachedLookEffect::render(const QTransform &linear, const QRect &within) const
{
    const qreal grow = shadow.blur > 0 ? shadow.blur * 2 + qMax(qAbs(shadow.offset.x()), qAbs(shadow.offset.y())) + 2 : 1;
    QRect area = linear.mapRect(item->boundingRect()).adjusted(-grow, -grow, grow, grow).toAlignedRect();
    if (!within.isNull())
        area = area.intersected(within);
    if (area.isEmpty())
        return QImage();
    QImage body(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (body.isNull())
        return QImage();
    body.fill(Qt::transparent);
    {
        QPainter painter(&body);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setTransform(linear * QTransform::fromTranslate(-area.x(), -area.y()));
        StandIn(item).paint(&painter, nullptr, nullptr);
    }
    if (shadow.blur <= 0) {
        body.setOffset(area.topLeft());
        return body;
    }
    // The area leaves room for the shadow where the offset takes it.
    const QImage cast = shadowOf(body, shadow);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawImage(shadow.offset, cast);
        painter.drawImage(0, 0, body);
    }
    image.setOffset(area.topLeft());
    return image;
}

namespace {

QTransform linearPart(const QTransform &world)
{
    return QTransform(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
}

// Where the item's origin falls on the device, in whole pixels, so that
// its picture is drawn without resampling.
QPoint originOf(const QTransform &world)
{
    const QPointF corner = world.map(QPointF(0, 0));
    return QPoint(qRound(corner.x()), qRound(corner.y()));
}

} // namespace

void CachedLookEffect::paintItem(QPainter *painter, bool forView)
{
    const QTransform world = painter->worldTransform();
    if (world.type() == QTransform::TxProject) {
        // No view of this program's: drawn as it is, without a shadow.
        StandIn(item).paint(painter, nullptr, nullptr);
        return;
    }
    const QTransform linear = linearPart(world);
    const QPoint origin = originOf(world);
    const QByteArray now = look ? look() : QByteArray();
    const bool current = !picture.isNull() && now == madeFor && linear == madeAt && !item->hasFocus();

    QImage drawn = picture;
    if (!current) {
        const QRectF whole = linear.mapRect(boundingRectFor(item->boundingRect()));
        const bool large = whole.width() * whole.height() > kLargestPicture;
        QRect within;
        if (large && painter->device()) {
            const QPaintDevice *device = painter->device();
            within = QRect(-origin, QSize(device->width(), device->height()));
        }
        drawn = render(linear, within);
        // What is being typed changes with no change of look (the cursor
        // blinks): it is drawn anew each time. Only the view keeps its
        // pictures, for the marks it shows: the document's picture draws
        // every mark, and would fill the budget with marks nobody sees.
        if (!large && !item->hasFocus() && forView) {
            madeFor = now;
            madeAt = linear;
            keep(drawn);
        }
    } else {
        auto &book = CachedLookBook::instance();
        book.order.splice(book.order.begin(), book.order, listed);
    }
    painter->save();
    painter->resetTransform();
    if (!drawn.isNull())
        painter->drawImage(origin + drawn.offset(), drawn);
    painter->restore();
}

void CachedLookEffect::keep(const QImage &image)
{
    forget();
    if (image.isNull())
        return;
    ++made;
    picture = image;
    auto &book = CachedLookBook::instance();
    book.bytes += picture.sizeInBytes();
    book.order.push_front(this);
    listed = book.order.begin();
    while (book.bytes > kBudget && book.order.size() > 1)
        book.order.back()->forget();
}

void CachedLookEffect::forget()
{
    if (picture.isNull())
        return;
    auto &book = CachedLookBook::instance();
    book.bytes -= picture.sizeInBytes();
    book.order.erase(listed);
    picture = QImage();
}

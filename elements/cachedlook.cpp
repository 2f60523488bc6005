#include "elements/cachedlook.h"

#include <QGraphicsItem>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <list>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Enough for the marks a view of a large, crowded document shows at once.
const qint64 kBudget = 128 * 1024 * 1024;
// A picture larger than this (a huge mark, a deep zoom) is never kept:
// only the part on the device is drawn, for one paint.
const qint64 kLargestPicture = 2048 * 2048;

// Paints the item as it is, without its effect. No item is made for it: a
// picture may be drawn on a worker thread.
void paintAsIs(QGraphicsItem *item, QPainter *painter)
{
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    item->paint(painter, &option, nullptr);
}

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

void CachedLookEffect::allowOtherThreads(std::function<bool()> ready)
{
    otherThreads = true;
    readyForOtherThread = std::move(ready);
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

// Pictures up to this many pixels blur in buffers kept for the next one:
// fresh buffers for every mark cost more in page faults than the blur.
const qint64 kKeptScratch = 1024 * 1024;

// The mean of a box of `width` alpha values, floor(sum / width), as the high
// half of a 16-bit product, checked against the division for every sum a
// box can have (sums never pass 255 per tap): a division per pixel was most
// of a shadow's cost. A width it does not hold for is divided.
struct BoxMean
{
    int width = 1;
    quint32 factor = 0;
    bool exact = false;

    explicit BoxMean(int width_) : width(width_)
    {
        factor = (1u << 16) / quint32(width) + 1;
        exact = factor < (1u << 16) && 255 * width < (1 << 16);
        for (quint32 sum = 0; sum <= quint32(255 * width) && exact; ++sum)
            exact = ((sum * factor) >> 16) == sum / quint32(width);
    }
    uchar operator()(quint32 sum) const { return uchar(exact ? (sum * factor) >> 16 : sum / quint32(width)); }
};

// One box pass along every row, from the row's running totals (kept in 16
// bits: a box's sum fits, and the totals' wrapping cancels in the
// difference); outside the picture counts as clear.
void blurRows(const uchar *in, uchar *out, int w, int h, int radius, const BoxMean &mean, std::vector<quint16> &totals)
{
    totals.resize(size_t(w) + 1);
    quint16 *total = totals.data();
    for (int y = 0; y < h; ++y) {
        const uchar *from = in + size_t(y) * size_t(w);
        uchar *to = out + size_t(y) * size_t(w);
        total[0] = 0;
        for (int x = 0; x < w; ++x)
            total[x + 1] = quint16(total[x] + from[x]);
        auto at = [&](int x) {
            const quint32 sum = quint16(total[qMin(w, x + radius + 1)] - total[qMax(0, x - radius)]);
            return mean.exact ? mean(sum) : mean(quint32(std::accumulate(from + qMax(0, x - radius), from + qMin(w, x + radius + 1), 0)));
        };
        int x = 0;
        for (; x < qMin(radius, w); ++x)
            to[x] = at(x);
#if defined(__SSE2__)
        if (mean.exact) {
            const __m128i factor = _mm_set1_epi16(short(mean.factor));
            const __m128i zero = _mm_setzero_si128();
            for (; x + 8 <= w - radius; x += 8) {
                const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i *>(total + x + radius + 1));
                const __m128i behind = _mm_loadu_si128(reinterpret_cast<const __m128i *>(total + x - radius));
                const __m128i means = _mm_mulhi_epu16(_mm_sub_epi16(ahead, behind), factor);
                _mm_storel_epi64(reinterpret_cast<__m128i *>(to + x), _mm_packus_epi16(means, zero));
            }
        }
#endif
        for (; x < w; ++x)
            to[x] = at(x);
    }
}

// The same pass down every column, a row at a time over running column sums
// so that memory is read in order.
void blurColumns(const uchar *in, uchar *out, int w, int h, int radius, const BoxMean &mean, std::vector<quint32> &sums)
{
    sums.assign(size_t(w), 0);
    quint32 *sum = sums.data();
    for (int y = 0; y <= radius && y < h; ++y) {
        const uchar *row = in + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            sum[x] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        uchar *to = out + size_t(y) * size_t(w);
        const uchar *leaving = y - radius >= 0 ? in + size_t(y - radius) * size_t(w) : nullptr;
        const uchar *entering = y + radius + 1 < h ? in + size_t(y + radius + 1) * size_t(w) : nullptr;
        int x = 0;
#if defined(__SSE2__)
        if (mean.exact) {
            const __m128i factor = _mm_set1_epi16(short(mean.factor));
            const __m128i zero = _mm_setzero_si128();
            for (; x + 8 <= w; x += 8) {
                // The sums fit in 16 bits here; they are kept in 32.
                __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum + x));
                __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum + x + 4));
                const __m128i narrow = _mm_packs_epi32(_mm_sub_epi32(lo, _mm_set1_epi32(32768)), _mm_sub_epi32(hi, _mm_set1_epi32(32768)));
                const __m128i sums16 = _mm_add_epi16(narrow, _mm_set1_epi16(short(-32768)));
                const __m128i means = _mm_mulhi_epu16(sums16, factor);
                _mm_storel_epi64(reinterpret_cast<__m128i *>(to + x), _mm_packus_epi16(means, zero));
                if (leaving) {
                    const __m128i bytes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(leaving + x)), zero);
                    lo = _mm_sub_epi32(lo, _mm_unpacklo_epi16(bytes, zero));
                    hi = _mm_sub_epi32(hi, _mm_unpackhi_epi16(bytes, zero));
                }
                if (entering) {
                    const __m128i bytes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(entering + x)), zero);
                    lo = _mm_add_epi32(lo, _mm_unpacklo_epi16(bytes, zero));
                    hi = _mm_add_epi32(hi, _mm_unpackhi_epi16(bytes, zero));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i *>(sum + x), lo);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(sum + x + 4), hi);
            }
        }
#endif
        for (; x < w; ++x) {
            to[x] = mean(sum[x]);
            if (leaving)
                sum[x] -= leaving[x];
            if (entering)
                sum[x] += entering[x];
        }
    }
}

// c * a / 255 per channel of a premultiplied pixel, rounded as the raster
// engine rounds it, so that the body over its shadow looks as if painted.
inline QRgb scaled(QRgb pixel, int a)
{
    auto channel = [a](int c) {
        const int t = c * a;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), channel(qAlpha(pixel)));
}

} // namespace

void castShadow(QImage &picture, const ShadowLook &shadow)
{
    if (shadow.blur <= 0 || picture.isNull())
        return;
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = picture.width(), h = picture.height();
    const size_t pixels = size_t(w) * size_t(h);
    thread_local std::vector<uchar> keptA, keptB;
    thread_local std::vector<quint32> sums;
    thread_local std::vector<quint16> totals;
    std::vector<uchar> ownA, ownB;
    const bool kept = qint64(pixels) <= kKeptScratch;
    std::vector<uchar> &a = kept ? keptA : ownA;
    std::vector<uchar> &b = kept ? keptB : ownB;
    if (a.size() < pixels) {
        a.resize(pixels);
        b.resize(pixels);
    }
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        uchar *to = a.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            to[x] = uchar(qAlpha(line[x]));
    }
    const int radius = qMax(1, qRound(shadow.blur / 2));
    const BoxMean mean(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(a.data(), b.data(), w, h, radius, mean, totals);
        blurColumns(b.data(), a.data(), w, h, radius, mean, sums);
    }
    const QRgb colour = shadow.color.rgba();
    QRgb shade[256];
    for (int coverage = 0; coverage < 256; ++coverage) {
        const int alpha = coverage * qAlpha(colour) / 255;
        shade[coverage] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
    }
    // The shadow falls whole pixels away; the body is drawn over it.
    const int dx = qRound(shadow.offset.x()), dy = qRound(shadow.offset.y());
    for (int y = 0; y < h; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *cover = a.data() + size_t(sy) * size_t(w);
        const int first = qMax(0, dx), last = qMin(w, w + dx);
        for (int x = first; x < last; ++x) {
            const QRgb cast = shade[cover[x - dx]];
            const QRgb body = line[x];
            const int bodyAlpha = qAlpha(body);
            if (cast == 0 || bodyAlpha == 255)
                continue;
            line[x] = bodyAlpha == 0 ? cast : body + scaled(cast, 255 - bodyAlpha);
        }
    }
}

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
        paintAsIs(item, &painter);
    }
    // The area leaves room for the shadow where the offset takes it.
    castShadow(body, shadow);
    body.setOffset(area.topLeft());
    return body;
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
        paintAsIs(item, painter);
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

namespace {

// Threads of their own: the global pool may be busy encoding a save, and
// a paint must not wait behind that.
QThreadPool &picturePool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
        return p;
    }();
    return *pool;
}

// Fewer than this are made on this thread at paint: not worth the threads.
const int kFewestForThreads = 16;

} // namespace

void CachedLookEffect::prepareMany(const QList<QGraphicsItem *> &items, const QTransform &viewTransform)
{
    struct Job
    {
        CachedLookEffect *effect;
        QTransform linear;
        QByteArray look;
        QImage made;
    };
    std::vector<Job> jobs;
    qint64 bytes = 0;
    for (QGraphicsItem *item : items) {
        auto *effect = qobject_cast<CachedLookEffect *>(item->graphicsEffect());
        if (!effect || !effect->otherThreads || !effect->isEnabled() || !item->isVisible() || item->hasFocus())
            continue;
        const QTransform world = item->deviceTransform(viewTransform);
        if (world.type() == QTransform::TxProject)
            continue;
        const QTransform linear = linearPart(world);
        // A picture at this scale whose look changed is an edit: one mark,
        // made at its paint.
        if (!effect->picture.isNull() && linear == effect->madeAt)
            continue;
        const QRectF whole = linear.mapRect(effect->boundingRectFor(item->boundingRect()));
        const qint64 size = qint64(whole.width() + 2) * qint64(whole.height() + 2) * 4;
        if (whole.width() * whole.height() > kLargestPicture || bytes + size > kBudget)
            continue;
        if (effect->readyForOtherThread && !effect->readyForOtherThread())
            continue;
        bytes += size;
        jobs.push_back({ effect, linear, effect->look ? effect->look() : QByteArray(), QImage() });
    }
    if (jobs.size() < size_t(kFewestForThreads))
        return;

    // This thread takes its share; the helpers take the rest as they start.
    std::atomic<size_t> next { 0 };
    const auto work = [&jobs, &next] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].made = jobs[i].effect->render(jobs[i].linear, QRect());
    };
    QThreadPool &pool = picturePool();
    const int helpers = qMin(pool.maxThreadCount(), int(jobs.size() / kFewestForThreads));
    for (int i = 0; i < helpers; ++i)
        pool.start(work);
    work();
    pool.waitForDone();
    for (Job &job : jobs) {
        job.effect->madeFor = job.look;
        job.effect->madeAt = job.linear;
        job.effect->keep(job.made);
    }
}

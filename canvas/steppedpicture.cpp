#include "canvas/steppedpicture.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <functional>
#include <vector>

#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/doclimits.h"
#include "elements/cachedlook.h"

namespace {

// Pixels of the picture filled, or of a large mark drawn, in one go: a
// band of rows of about this many, however wide the picture.
const qint64 kBandPixels = 1 << 20;

int bandRows(int width)
{
    return int(qBound<qint64>(16, kBandPixels / qMax(1, width), 256));
}
// A mark reaching over more pixels than this is drawn in bands.
const qint64 kLargeItemPixels = 2000000;

} // namespace

bool SteppedPicture::MarkItem::operator<(const MarkItem &other) const
{
    return std::less<QGraphicsItem *>()(item, other.item);
}

// Every item of the document's marks, ordered to be looked up by item.
std::vector<SteppedPicture::MarkItem> SteppedPicture::itemsOfMarks(const DBrovix *document)
{
    std::vector<MarkItem> marks;
    marks.reserve(size_t(document->elements.size()) * 2);
    for (DElement *element : qAsConst(document->elements)) {
        const QList<QGraphicsItem *> items = element->items();
        for (int i = 0; i < items.size(); ++i)
            marks.push_back({ items.at(i), element, i });
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

const SteppedPicture::MarkItem *SteppedPicture::markOf(const std::vector<MarkItem> &marks, QGraphicsItem *item)
{
    const auto found = std::lower_bound(marks.begin(), marks.end(), MarkItem{ item, nullptr, 0 });
    return found != marks.end() && found->item == item ? &*found : nullptr;
}

SteppedPicture::SteppedPicture(QGraphicsScene *scene_, DBrovix *document_, QObject *parent)
    : SteppedWork(parent)
    , scene(scene_)
    , document(document_)
{
}

bool SteppedPicture::start()
{
    if (!scene || !document)
        return false;
    const QRectF bounds = document->bounds;
    // Bounds no picture can have give none, not an overflow or gigabytes.
    const QSize size = renderSizeFor(bounds);
    if (size.isEmpty())
        return false;
    image = QImage(size, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    toImage = QTransform::fromScale(size.width() / bounds.width(), size.height() / bounds.height());
    toImage.translate(-bounds.x(), -bounds.y());
    // The marks are put in order in a turn of their own: each half costs
    // some milliseconds with thousands of them.
    marksAtStart = itemsOfMarks(document);
    elementsAtStart = document->elements;
    ordered = false;
    connect(scene, &QGraphicsScene::changed, this, &SteppedPicture::sceneChanged);
    schedule();
    return true;
}

void SteppedPicture::putInOrder()
{
    ordered = true;
    std::vector<MarkItem> marks;
    marks.swap(marksAtStart);
    if (!scene || !document) {
        elementsAtStart.clear();
        return;
    }
    // The items found are only compared with the scene's, never touched;
    // but a mark that went meanwhile may have left its element's place.
    if (!elementsAtStart.isSharedWith(document->elements))
        marks = itemsOfMarks(document);
    elementsAtStart.clear();
    // Only the document's own marks, in the order the scene stacks them:
    // the tools' frames, handles and bands are not part of the picture.
    const QList<QGraphicsItem *> stacked = scene->items(Qt::AscendingOrder);
    order.reserve(int(marks.size()));
    DElement *last = nullptr;
    QPointer<DElement> guard;
    for (QGraphicsItem *item : stacked) {
        if (const MarkItem *found = markOf(marks, item)) {
            if (found->element != last) {
                last = found->element;
                guard = last;
            }
            order.append({ guard, found->index });
        }
    }
}

QImage SteppedPicture::takePicture()
{
    QImage taken;
    taken.swap(image);
    return taken;
}

void SteppedPicture::finishNow()
{
    if (finished)
        return;
    if (!ordered)
        putInOrder();
    QElapsedTimer clock;
    clock.start();
    drawNext(-1, clock);
    if (!changed.isEmpty() && document)
        drawAgain(changed, itemsOfMarks(document));
    changed = QRegion();
    settled = true;
    step();
}

void SteppedPicture::step()
{
    scheduled = false;
    if (finished)
        return;
    if (!ordered) {
        putInOrder();
        schedule();
        return;
    }
    if (!scene || !document) {
        image = QImage();
        order.clear();
        changed = QRegion();
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 budget = qint64(stepMilliseconds) * 1000000;
    drawNext(budget, clock);
    // What changed after it was drawn, a part at a time.
    std::vector<MarkItem> marks;
    while (filledRows >= image.height() && next >= order.size() && !changed.isEmpty() && clock.nsecsElapsed() < budget) {
        if (marks.empty())
            marks = itemsOfMarks(document);
        const QRect box = changed.boundingRect();
        const QRect part(box.left(), box.top(), box.width(), qMax(16, qMin(box.height(), 256)));
        drawAgain(changed.intersected(part), marks);
        changed -= part;
    }
    const bool left = filledRows < image.height() || next < order.size() || !changed.isEmpty();
    if (left || !settled) {
        if (!left)
            settled = true;
        schedule();
        return;
    }
    finished = true;
    order.clear();
    if (scene)
        disconnect(scene, &QGraphicsScene::changed, this, &SteppedPicture::sceneChanged);
    emit done();
}

void SteppedPicture::drawNext(qint64 untilNanoseconds, const QElapsedTimer &clock)
{
    if (image.isNull() || !scene)
        return;
    const auto timeLeft = [&] { return untilNanoseconds < 0 || clock.nsecsElapsed() < untilNanoseconds; };
    QPainter painter(&image);
    // The white ground and a mark as large as the picture (the background)
    // are drawn a band of rows at a time.
    while (filledRows < image.height() && timeLeft()) {
        const QRect band(0, filledRows, image.width(), qMin(bandRows(image.width()), image.height() - filledRows));
        painter.fillRect(band, Qt::white);
        filledRows = band.bottom() + 1;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    while (filledRows >= image.height() && next < order.size() && timeLeft()) {
        const Entry &entry = order.at(next);
        QGraphicsItem *item = nullptr;
        if (entry.element) {
            const QList<QGraphicsItem *> items = entry.element->items();
            if (entry.index < items.size() && items.at(entry.index)->scene() == scene)
                item = items.at(entry.index);
        }
        const QRect reach = item ? (item->sceneTransform() * toImage).mapRect(item->boundingRect()).toAlignedRect()
                                       .intersected(image.rect())
                                 : QRect();
        if (item && qint64(reach.width()) * reach.height() > kLargeItemPixels) {
            const int top = qMax(reach.top(), itemRows);
            const QRect band(reach.left(), top, reach.width(), qMin(bandRows(reach.width()), reach.bottom() + 1 - top));
            painter.save();
            painter.setClipRect(band);
            drawItem(painter, item);
            painter.restore();
            itemRows = band.bottom() + 1;
            if (itemRows <= reach.bottom())
                continue;
        } else if (item) {
            drawItem(painter, item);
        }
        ++next;
        itemRows = 0;
    }
}

void SteppedPicture::drawAgain(const QRegion &area, const std::vector<MarkItem> &marks)
{
    if (area.isEmpty() || image.isNull() || !scene || !document)
        return;
    const QRect box = area.boundingRect();
    const QRectF sceneArea = toImage.inverted().mapRect(QRectF(box)).adjusted(-1, -1, 1, 1);
    const QList<QGraphicsItem *> found = scene->items(sceneArea, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    QPainter painter(&image);
    painter.setClipRegion(area);
    painter.fillRect(box, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    for (QGraphicsItem *item : found) {
        if (markOf(marks, item))
            drawItem(painter, item);
    }
}

void SteppedPicture::drawItem(QPainter &painter, QGraphicsItem *item)
{
    if (!item->isVisible())
        return;
    painter.save();
    painter.setTransform(item->sceneTransform() * toImage);
    painter.setOpacity(item->effectiveOpacity());
    // A mark's shadow is its effect's: drawn from the picture the view
    // keeps when the scale is the same.
    if (auto *look = qobject_cast<CachedLookEffect *>(item->graphicsEffect())) {
        look->paintItem(&painter);
    } else {
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        option.state = QStyle::State_None;
        item->paint(&painter, &option, nullptr);
    }
    painter.restore();
}

void SteppedPicture::sceneChanged(const QList<QRectF> &areas)
{
    if (finished || image.isNull())
        return;
    for (const QRectF &area : areas) {
        // Antialiased edges and shadows reach a few pixels past an item's
        // rectangle.
        const QRect moved = toImage.mapRect(area).toAlignedRect().adjusted(-4, -4, 4, 4);
        changed += moved.intersected(image.rect());
    }
    settled = false;
    schedule();
}

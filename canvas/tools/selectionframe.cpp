/*
 * Draws an outline with a blurred shadow from cached image tiles. Painting compares the outline's
 * shape, pen and scale with those the tiles were made for, and calls renderShadow when one of them
 * differs. That renders the frame into an image on a private scene and cuts it into tiles, which
 * painting then copies to the device at a whole-pixel offset.
 */
#include "canvas/tools/selectionframe.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStyleOptionGraphicsItem>

namespace {

const int kTile = 32;

// Reads each pixel as one 32-bit value, so the image must have a 32-bit format with alpha, and r
// must lie inside it.
bool tileIsEmpty(const QImage &image, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(line[x]) != 0)
                return false;
    }
    return true;
}

} // namespace

const qreal SelectionFrameItem::kShadowBlur = 4;
const QColor SelectionFrameItem::kShadowColor(0, 0, 0, 160);
const QPointF SelectionFrameItem::kShadowOffset(1, 1);

SelectionFrameItem::SelectionFrameItem()
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

QRectF SelectionFrameItem::boundingRect() const
{
    if (path().isEmpty())
        return QRectF();
    // The shadow reaches a few device pixels past the outline, the more
    // scene units the further the view is zoomed out.
    qreal scale = 1;
    if (scene() && !scene()->views().isEmpty())
        scale = qMin(scale, qAbs(scene()->views().first()->transform().m11()));
    // At scale 1 or more this is (4 + 1 + 3) / 1 = 8 scene units, at scale 0.5 it is 16. The floor
    // of 0.05 caps it at 160 and keeps the division from zero.
    const qreal grow = (kShadowBlur + kShadowOffset.x() + 3) / qMax(scale, 0.05);
    return QGraphicsPathItem::boundingRect().adjusted(-grow, -grow, grow, grow);
}

void SelectionFrameItem::renderShadow(const QTransform &scale, QPainter::RenderHints hints)
{
    ++renders;
    // Set before the early return below, so that an empty result is remembered too and not worked
    // out at each paint.
    made = true;
    tiles.clear();
    // The frame drawn as before, by a drop shadow effect, once, on a stage
    // of its own at the view's scale.
    QGraphicsScene stage;
    // The stage takes the frame and the frame takes its effect, so both are freed when the stage
    // goes out of scope.
    auto *frame = new QGraphicsPathItem(madeFor);
    frame->setPen(madeWith);
    frame->setTransform(scale);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(kShadowBlur);
    shadow->setColor(kShadowColor);
    shadow->setOffset(kShadowOffset);
    frame->setGraphicsEffect(shadow);
    stage.addItem(frame);

    const qreal grow = kShadowBlur * 2 + kShadowOffset.x() + 2;
    const QRect area = frame->sceneBoundingRect().adjusted(-grow, -grow, grow, grow).toAlignedRect();
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(hints);
        stage.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }
    tilesOrigin = area.topLeft();
    for (int y = 0; y < image.height(); y += kTile) {
        for (int x = 0; x < image.width(); x += kTile) {
            const QRect r = QRect(x, y, kTile, kTile).intersected(image.rect());
            if (!tileIsEmpty(image, r))
                tiles.append({r.topLeft(), image.copy(r)});
        }
    }
}

void SelectionFrameItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (path().isEmpty())
        return;
    const QTransform world = painter->worldTransform();
    if (world.type() > QTransform::TxScale) {
        // Not a view of this program's (they neither turn nor shear): the
        // outline alone.
        painter->setPen(pen());
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path());
        return;
    }
    // The scale alone is part of the cache key. Moving the frame or scrolling the view changes
    // just the translation, which leaves the tiles valid.
    const QTransform scale = QTransform::fromScale(world.m11(), world.m22());
    const QPointF topLeft = path().boundingRect().topLeft();
    const QPainterPath shapeAtOrigin = path().translated(-topLeft);
    if (!made || scale != madeAt || pen() != madeWith || shapeAtOrigin != madeFor) {
        madeFor = shapeAtOrigin;
        madeWith = pen();
        madeAt = scale;
        renderShadow(scale, painter->renderHints());
    }
    // Where the outline's top left falls on the device, in whole pixels.
    const QPointF corner = world.map(topLeft);
    // Tiles are copied pixel for pixel; a fractional position would resample and smear them.
    const QPoint origin(qRound(corner.x()), qRound(corner.y()));
    const QRectF exposed = world.mapRect(option->exposedRect);
    painter->save();
    // The tiles are in device pixels already, so the view's scale must not be applied a second
    // time.
    painter->resetTransform();
    for (const Tile &tile : qAsConst(tiles)) {
        const QPoint at = origin + tilesOrigin + tile.at;
        if (exposed.intersects(QRectF(at, tile.image.size())))
            painter->drawImage(at, tile.image);
    }
    painter->restore();
}

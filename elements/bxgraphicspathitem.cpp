#include "elements/bxgraphicspathitem.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

// How far a stroke's outline reaches past its control points.
qreal outlineReach(const QPen& pen)
{
    if (pen.style() == Qt::NoPen)
        return 0;
    const qreal half = pen.widthF() / 2;
    const qreal miter = pen.joinStyle() == Qt::MiterJoin ? qMax<qreal>(1, pen.miterLimit()) : 1;
    // One pixel more for the antialiased edge.
    return half * miter + 1;
}

} // namespace

BxGraphicsPathItem::BxGraphicsPathItem()
    : QGraphicsPathItem(nullptr)
{
    // The exposed part, not the whole bounds: a long stroke then redraws
    // only its pieces there.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

int BxGraphicsPathItem::hitWidth() const
{
    return qMax(int(pen().widthF()), 16);
}

void BxGraphicsPathItem::setUpHitStroker(QPainterPathStroker& stroker) const
{
    const QPen p = pen();
    stroker.setWidth(hitWidth());
    stroker.setCapStyle(p.capStyle());
    stroker.setJoinStyle(p.joinStyle());
    stroker.setMiterLimit(p.miterLimit());
}

bool BxGraphicsPathItem::isLongStroke() const
{
    return path().elementCount() > PieceElements && brush().style() == Qt::NoBrush
           && pen().style() == Qt::SolidLine && !pen().isCosmetic();
}

void BxGraphicsPathItem::refresh() const
{
    const QPainterPath& now = path();
    if (m_fresh && m_sourcePen == pen() && m_source == now)
        return;
    m_source = now;
    m_sourcePen = pen();
    m_fresh = true;
    m_hitBandFresh = false;
    m_pieces.clear();
    const qreal grow = outlineReach(m_sourcePen);
    m_reach = now.controlPointRect().adjusted(-grow, -grow, grow, grow);
    if (!isLongStroke())
        return;
    // Pieces join at a shared point, so the stroke reads as one line.
    Piece piece;
    QPointF last;
    for (int i = 0; i < now.elementCount(); ++i) {
        const QPainterPath::Element e = now.elementAt(i);
        if (e.isMoveTo()) {
            if (piece.path.elementCount() > 1)
                m_pieces.append(piece);
            piece.path = QPainterPath(e);
        } else if (e.isLineTo()) {
            piece.path.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < now.elementCount()) {
            piece.path.cubicTo(e, now.elementAt(i + 1), now.elementAt(i + 2));
            i += 2;
        }
        last = QPointF(now.elementAt(i));
        if (piece.path.elementCount() >= PieceElements) {
            m_pieces.append(piece);
            piece.path = QPainterPath(last);
        }
    }
    if (piece.path.elementCount() > 1)
        m_pieces.append(piece);
    for (Piece& p : m_pieces)
        p.reach = p.path.controlPointRect().adjusted(-grow, -grow, grow, grow);
}

QRectF BxGraphicsPathItem::boundingRect() const
{
    const int grow = hitWidth() / 2;
    if (!isLongStroke())
        return QGraphicsPathItem::boundingRect().adjusted(-grow, -grow, grow, grow);
    // From the control points: the outline of a long stroke takes long to
    // work out and is never needed for the bounds.
    refresh();
    return m_reach.adjusted(-grow, -grow, grow, grow);
}

QPainterPath BxGraphicsPathItem::shape() const
{
    if (!isLongStroke())
        return QGraphicsPathItem::shape();
    refresh();
    if (!m_hitBandFresh) {
        QPainterPathStroker stroker;
        setUpHitStroker(stroker);
        m_hitBand = stroker.createStroke(path());
        m_hitBandFresh = true;
    }
    return m_hitBand;
}

bool BxGraphicsPathItem::contains(const QPointF& point) const
{
    if (!boundingRect().contains(point))
        return false;
    QPainterPathStroker stroker;
    setUpHitStroker(stroker);
    if (!isLongStroke())
        return stroker.createStroke(path()).contains(point);
    // Only the pieces near the point are outlined.
    refresh();
    for (const Piece& piece : qAsConst(m_pieces)) {
        if (piece.reach.adjusted(-hitWidth(), -hitWidth(), hitWidth(), hitWidth()).contains(point)
            && stroker.createStroke(piece.path).contains(point))
            return true;
    }
    return false;
}

void BxGraphicsPathItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!isLongStroke()) {
        QGraphicsPathItem::paint(painter, option, widget);
        return;
    }
    refresh();
    const QRectF exposed = option->exposedRect.isValid() && !option->exposedRect.isEmpty()
                               ? option->exposedRect.intersected(m_reach)
                               : m_reach;
    if (exposed.isEmpty())
        return;
    QPen opaque = pen();
    const QColor colour = opaque.color();
    if (colour.alpha() == 255) {
        painter->save();
        painter->setPen(opaque);
        painter->setBrush(Qt::NoBrush);
        for (const Piece& piece : qAsConst(m_pieces)) {
            if (piece.reach.intersects(exposed))
                painter->drawPath(piece.path);
        }
        painter->restore();
        return;
    }
    // A translucent stroke is as translucent where it crosses itself as
    // elsewhere: its pieces go opaque into a picture of the exposed part,
    // which is then laid on at the stroke's opacity.
    const QTransform toDevice = painter->worldTransform();
    const QRectF device = toDevice.mapRect(exposed).intersected(
        painter->device() ? QRectF(0, 0, painter->device()->width(), painter->device()->height())
                          : toDevice.mapRect(exposed));
    const QRect target = device.toAlignedRect();
    if (target.isEmpty())
        return;
    // A printer's page at full resolution: one picture would take too much.
    if (qint64(target.width()) * target.height() > qint64(1) << 24)
        return QGraphicsPathItem::paint(painter, option, widget);
    QImage layer(target.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(painter->renderHints());
        p.setTransform(toDevice * QTransform::fromTranslate(-target.x(), -target.y()));
        opaque.setColor(QColor(colour.red(), colour.green(), colour.blue()));
        p.setPen(opaque);
        p.setBrush(Qt::NoBrush);
        for (const Piece& piece : qAsConst(m_pieces)) {
            if (piece.reach.intersects(exposed))
                p.drawPath(piece.path);
        }
    }
    painter->save();
    painter->resetTransform();
    painter->setOpacity(painter->opacity() * colour.alphaF());
    painter->drawImage(target.topLeft(), layer);
    painter->restore();
}

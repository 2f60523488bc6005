#pragma once

#include <QGraphicsPathItem>
#include <QList>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

// Path item of the outlined shapes and pen strokes. Hits are taken along the
// outline only, over a band at least as wide as the thickest pen. A long
// stroke is drawn in short pieces, each only where it is exposed: one path of
// thousands of crossing segments costs the rasterizer seconds.
class BxGraphicsPathItem : public QGraphicsPathItem
{
public:
    BxGraphicsPathItem();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The larger of the pen's integer width and 16.
    int hitWidth() const;

    // Path elements past which a stroke is drawn in pieces.
    static constexpr int PieceElements = 32;

private:
    struct Piece
    {
        QPainterPath path;
        QRectF reach;
    };
    // The pieces and hit band of the path as it is now, made again only
    // when the path or pen has changed.
    void refresh() const;
    bool isLongStroke() const;
    // Outlines the band that takes hits.
    void setUpHitStroker(QPainterPathStroker& stroker) const;

    mutable QPainterPath m_source;
    mutable QPen m_sourcePen;
    mutable bool m_fresh = false;
    mutable QList<Piece> m_pieces;
    mutable QRectF m_reach;
    mutable QPainterPath m_hitBand;
    mutable bool m_hitBandFresh = false;
};

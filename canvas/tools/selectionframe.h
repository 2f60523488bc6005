#pragma once

#include <QGraphicsPathItem>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QVector>

// The selection frame: its outline with a soft drop shadow. The shadow's
// blur is worked out once for an outline's shape, pen and zoom, and kept as
// the small tiles along the outline that are not empty: a frame moved with
// a drag, or rebuilt at the same size elsewhere, only copies those tiles.
class SelectionFrameItem : public QGraphicsPathItem
{
public:
    SelectionFrameItem();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // How many times the shadow was worked out; read by tests.
    int shadowRenders() const { return renders; }

    static const qreal kShadowBlur;
    static const QColor kShadowColor;
    static const QPointF kShadowOffset;

private:
    struct Tile
    {
        QPoint at;
        QImage image;
    };
    void renderShadow(const QTransform &scale, QPainter::RenderHints hints);

    // What the tiles were made for: the outline moved to the origin, the
    // pen, and the view's scale.
    QPainterPath madeFor;
    QPen madeWith;
    QTransform madeAt;
    // Device pixels from the outline's top left to the tiles' origin.
    QPoint tilesOrigin;
    QVector<Tile> tiles;
    bool made = false;
    int renders = 0;
};

#pragma once

#include <QGraphicsObject>
#include <QPen>
#include <QRectF>
#include <QVector>

// A pen or highlighter stroke while it is drawn. Each move adds one curve
// and repaints only that curve's bounds; a repaint strokes, as one path, just
// the curves that reach into the area it covers. Within it the picture is
// the whole stroke's: one fill, even where a translucent stroke crosses
// itself. The finished stroke is the element's own item.
class LiveStrokeItem : public QGraphicsObject
{
    Q_OBJECT
public:
    LiveStrokeItem(const QPointF &start, const QPen &pen);

    void addCurve(const QPointF &c1, const QPointF &c2, const QPointF &end);
    int curveCount() const { return curves.size(); }
    const QPen &strokePen() const { return pen; }

    QRectF boundingRect() const override;
    // Never hit: the stroke is no element yet.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Curve
    {
        QPointF from, c1, c2, to;
        // The curve's control points' bounds, grown by half the pen.
        QRectF reach;
    };
    QPen pen;
    QPointF last;
    QVector<Curve> curves;
    // Set far wider than the curves, so that it seldom has to grow: a change
    // of it repaints all of it.
    QRectF area;
};

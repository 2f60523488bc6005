#pragma once

#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QVector>

// A text drawn filled and outlined with its pen. Each glyph's outline and
// stroke are made once for every text of the program that uses the glyph in
// that font and pen, and the text is laid out once for what it shows: the
// font's outlines and the stroker are not asked again on every paint. It
// draws what the plain item draws.
class BxOutlinedTextItem : public QGraphicsSimpleTextItem
{
public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // True when the text is drawn from its glyphs' shapes alone (no font
    // asked while painting), laid out now on this thread so that a paint
    // on another thread changes nothing of the item's.
    bool readyToPaintFromShapes();

private:
    struct Run
    {
        QRawFont font;
        QString fontKey;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    void layOut();
    void layOutIfChanged();
    bool paintsFromShapes(const QStyleOptionGraphicsItem* option) const;

    QVector<Run> runs;
    QString laidOutText;
    QFont laidOutFont;
};

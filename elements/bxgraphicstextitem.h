#pragma once

#include <QColor>
#include <QGraphicsTextItem>

// In-place editor of a text element.
class BxGraphicsTextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit BxGraphicsTextItem(const QColor& textColor);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The text colour it was created with; it only picks the editing background.
    QColor textColor;

signals:
    void infocus();
    void lostFocus(BxGraphicsTextItem* item);
    void selectedChange(QGraphicsItem* item);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

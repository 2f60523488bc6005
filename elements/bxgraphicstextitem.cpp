/*
 * Edits a text in place over a translucent backing. A double click turns the item into an editor
 * with the focus, and losing the focus turns it back into plain display. Focus and selection
 * changes go out as signals, the focus ones before the base class handles the event.
 */
#include "elements/bxgraphicstextitem.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

BxGraphicsTextItem::BxGraphicsTextItem(const QColor& textColor_)
    : QGraphicsTextItem(nullptr)
    , textColor(textColor_)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
}

void BxGraphicsTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QStyleOptionGraphicsItem opt(*option);
    opt.state &= ~QStyle::State_HasFocus;
    // White text gets black at about a quarter opacity (63 of 255), any other colour gets white at
    // three quarters (191 of 255).
    const QColor background = textColor == QColor(Qt::white) ? QColor(0, 0, 0, 63) : QColor(255, 255, 255, 191);
    painter->fillRect(opt.rect, background);
    QGraphicsTextItem::paint(painter, &opt, widget);
}

void BxGraphicsTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (textInteractionFlags() == Qt::NoTextInteraction)
        setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus(Qt::OtherFocusReason);
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void BxGraphicsTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
}

void BxGraphicsTextItem::keyPressEvent(QKeyEvent* event)
{
    // Once the text is full only keys above Z (editing and moving keys) pass.
    if (toPlainText().trimmed().length() > 255 && event->key() <= Qt::Key_Z) {
        // The trimmed length is taken before the key acts: at 255 characters one more goes in, at
        // 256 this branch swallows it.
        event->accept();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

void BxGraphicsTextItem::focusInEvent(QFocusEvent* event)
{
    emit infocus();
    QGraphicsTextItem::focusInEvent(event);
}

void BxGraphicsTextItem::focusOutEvent(QFocusEvent* event)
{
    // Editing ends before the signal, so its receivers find the item no longer editable.
    setTextInteractionFlags(Qt::NoTextInteraction);
    emit lostFocus(this);
    QGraphicsTextItem::focusOutEvent(event);
}

QVariant BxGraphicsTextItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged)
        emit selectedChange(this);
    return value;
}

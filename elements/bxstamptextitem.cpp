/*
 * Shows and edits a stamp's caption in a banner with one rounded end. The text document is built
 * late, when the item turns visible or gets its first text that is not empty; until then the
 * bounds come from a shared measurement. Two texts are kept: the current one follows typing, while
 * the committed one changes only through setText and commitText. Losing the focus ends an edit by
 * tidying the current text and then emitting editorFocusOut, with the committed text still as it
 * was.
 */
#include "elements/bxstamptextitem.h"

#include "elements/ltext.h"

#include <QClipboard>
#include <QDebug>
#include <QFont>
#include <QGraphicsSceneContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace {

const int kMaxLabelLength = 26;

} // namespace

BxStampTextItem::BxStampTextItem(int side)
    : QGraphicsTextItem(nullptr)
    , labelSide(side)
{
    setAcceptHoverEvents(false);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
}

void BxStampTextItem::makeDocument()
{
    if (documentMade)
        return;
    // boundingRect changes its source once documentMade is set, so the scene is told first. The
    // flag in turn has to be set before showText, which would otherwise call back here without end
    // for a text that is not empty.
    prepareGeometryChange();
    documentMade = true;
    setDefaultTextColor(Qt::white);
    setFont(QFont(QStringLiteral("Arial"), 12));
    showText(m_currentText);
    applySide();
}

QRectF BxStampTextItem::boundingRect() const
{
    if (documentMade)
        return QGraphicsTextItem::boundingRect();
    // Measured once, on first use, and shared by the captions that have no document yet. The
    // probe's side does not matter, as applySide sets the same margins for both.
    static const QRectF empty = [] {
        BxStampTextItem probe(2);
        probe.makeDocument();
        return probe.QGraphicsTextItem::boundingRect();
    }();
    return empty;
}

QVariant BxStampTextItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // This change is announced before the item turns visible, so the document is there for the
    // first paint. Hiding passes false and builds nothing.
    if (change == ItemVisibleChange && value.toBool())
        makeDocument();
    return QGraphicsTextItem::itemChange(change, value);
}

void BxStampTextItem::setText(const QString& text)
{
    // A text equal to the shown one leaves the committed caption alone. With "A" committed and "B"
    // typed, setText("B") keeps text() at "A", so the edit can still be told; commitText("B")
    // would store it.
    if (m_currentText != text)
        m_committedText = text;
    showText(text);
}

void BxStampTextItem::commitText(const QString& text)
{
    m_committedText = text;
    showText(text);
}

void BxStampTextItem::showText(const QString& text)
{
    m_currentText = text;
    if (!documentMade) {
        if (text.isEmpty())
            return;
        // makeDocument calls showText again with the text just stored, so nothing is left to do
        // here.
        makeDocument();
        return;
    }
    // Replacing the text also replaces the root frame and with it the
    // banner margins.
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    setPlainText(text);
    document()->rootFrame()->setFrameFormat(format);
    document()->size();
}

QString BxStampTextItem::text() const
{
    return m_committedText;
}

QString BxStampTextItem::trimmedText() const
{
    return m_currentText.trimmed();
}

void BxStampTextItem::setSide(int side)
{
    labelSide = side;
    // Without a document the side is only remembered; makeDocument applies it later.
    if (documentMade)
        applySide();
}

void BxStampTextItem::applySide()
{
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setTopMargin(5);
    format.setHeight(QTextLength(QTextLength::FixedLength, 30));
    format.setLeftMargin(20);
    format.setRightMargin(15);
    root->setFrameFormat(format);
    // Lay out now so that the bounding rectangle the stamp places the label
    // by is that of the new margins.
    document()->size();
}

void BxStampTextItem::setDefaultCaption(const QString& text)
{
    m_defaultCaption = text;
}

QPainterPath BxStampTextItem::bannerPath(const QRectF& box, int side)
{
    const qreal x = box.x(), y = box.y(), w = box.width(), h = box.height();
    QPainterPath path;
    // Side 1 rounds the left end, any other value the right. For a box of 100 by 30 at the origin,
    // side 1 runs from (100, 0) to (30, 0), on to (15, 0), round through (0, 15) to (15, 30), and
    // ends at (100, 30). The path stays open, so the straight end is filled but gets no white
    // line.
    if (side == 1) {
        path.moveTo(x + w, y);
        path.lineTo(x + 30, y);
        path.arcTo(QRectF(x, y, 30, 30), 90, 180);
        path.lineTo(x + w, y + h);
    } else {
        path.moveTo(x, y);
        path.lineTo(x + w - 30, y);
        path.arcTo(QRectF(x + w - 30, y, 30, 30), 90, -180);
        path.lineTo(x, y + h);
    }
    return path;
}

void BxStampTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QStyleOptionGraphicsItem opt(*option);
    opt.state &= ~QStyle::State_HasFocus;
    const QPainterPath banner = bannerPath(boundingRect(), labelSide);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(banner, QColor(0, 0, 0, 191));
    painter->strokePath(banner, QPen(Qt::white, 2));
    painter->restore();
    QGraphicsTextItem::paint(painter, &opt, widget);
}

void BxStampTextItem::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        // A paste is typing: it is recorded like any other caption edit.
        const QString pasted = cutText(QGuiApplication::clipboard()->text().simplified(), kMaxLabelLength);
        // The pasted text replaces the whole caption instead of going in at the cursor. The
        // committed caption is not touched.
        showText(pasted);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        QTextCursor cursor = textCursor();
        cursor.select(QTextCursor::Document);
        setTextCursor(cursor);
    }
    // Swallowed so that typing cannot break the caption into lines.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->accept();
        return;
    }
    // This key range also holds Backspace and Delete, so a full caption can still be shortened. A
    // selection lets a key through as well, since typing replaces the selected text.
    const bool movingKey = event->key() >= Qt::Key_Escape && event->key() <= Qt::Key_PageDown;
    if (toPlainText().length() <= kMaxLabelLength || movingKey || textCursor().hasSelection()) {
        QGraphicsTextItem::keyPressEvent(event);
        m_currentText = toPlainText();
    } else {
        event->accept();
    }
}

void BxStampTextItem::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed is not part of toPlainText, so it counts only once it is entered.
    if (toPlainText().length() <= kMaxLabelLength) {
        QGraphicsTextItem::inputMethodEvent(event);
        m_currentText = toPlainText();
    } else {
        event->accept();
    }
}

void BxStampTextItem::focusInEvent(QFocusEvent* event)
{
    qDebug() << "bxstamptextiem focus in event" << m_currentText;
    setCursor(Qt::IBeamCursor);
    QGraphicsTextItem::focusInEvent(event);
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::Document);
    setTextCursor(cursor);
}

void BxStampTextItem::focusOutEvent(QFocusEvent* event)
{
    qDebug() << "bxstamptextitem focus out event" << m_currentText;
    QGraphicsTextItem::focusOutEvent(event);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // What was typed stays apart from the stored caption until the edit is
    // recorded; storing it here would hide an edit that only trimming or
    // the default caption changed.
    const QString trimmed = trimmedText();
    // Typing "  Gate " leaves "Gate"; typing only spaces brings back the default caption, which
    // may itself be empty.
    if (!trimmed.isEmpty()) {
        showText(trimmed);
    } else {
        showText(m_defaultCaption);
        setSide(labelSide);
    }
    // focusInEvent selected the whole text; without this the highlight would stay after editing.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    clearFocus();
    // Sent last, so receivers read the tidied text from trimmedText() and the caption from before
    // the edit from text().
    emit editorFocusOut();
}

void BxStampTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
}

bool BxStampTextItem::sceneEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Caught before keyPressEvent, where both keys fall in the moving range and would reach
        // the editor.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            key->accept();
            return true;
        }
    }
    return QGraphicsTextItem::sceneEvent(event);
}

#pragma once

#include <QGraphicsTextItem>
#include <QString>

// The caption of a stamp, drawn in a dark banner beside it.
class BxStampTextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit BxStampTextItem(int side);

    void setText(const QString& text);
    // Takes the text as the stored caption whatever was typed, so that an
    // edit recorded for undo becomes the caption it is compared with later.
    void commitText(const QString& text);
    // The text as last set from outside.
    QString text() const;
    // The text as typed, without surrounding white space.
    QString trimmedText() const;
    void setSide(int side);
    int side() const { return labelSide; }
    void setDefaultCaption(const QString& text);
    QString defaultCaption() const { return m_defaultCaption; }

    // The caption's text document, font and colour are made only when it is
    // first shown, set or edited: most stamps never show one. Until then
    // the item has the box an empty caption has.
    void makeDocument();
    bool hasDocument() const { return documentMade; }
    QRectF boundingRect() const override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The banner outline for a label box on one side of its stamp.
    static QPainterPath bannerPath(const QRectF& box, int side);

signals:
    void editorFocusOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    bool sceneEvent(QEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void showText(const QString& text);
    void applySide();

    int labelSide;
    QString m_committedText;
    QString m_currentText;
    QString m_defaultCaption;
    bool documentMade = false;
};

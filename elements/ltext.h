#pragma once

#include "document/delement.h"

#include <QPen>
#include <QString>

class BxGraphicsTextItem;
class QGraphicsSimpleTextItem;

// A line or block of text: an outlined, shadowed item under a filled item,
// edited in place through a text item shown only while typing. lineWidth
// holds the point size.
class LText : public DElement
{
    Q_OBJECT
public:
    LText(const QString& text, const QColor& color, float pointSize, const QPointF& origin);
    ~LText() override;

    QString text() const;
    void setText(const QString& text);
    void beginEdit();
    void scaleBy(float sx, float sy);
    void relayout();
    // The font a text of this point size is drawn with.
    static QFont textFont(double pointSize);

    void write(QVariantList& layer) override;
    QRectF boundingRect() const override;
    bool ownsItem(QGraphicsItem* item) const override;
    QList<QGraphicsItem*> items() const override;
    DElement* clone() const override;
    void translate(const QPointF& offset) override;
    void scale(float sx, float sy) override;
    void rotateBy(double degrees) override;
    void scaleAboutCenter(float sx, float sy) override;
    void setColor(const QColor& color) override;
    void setThickness(int thicknessClass) override;
    void fitToDocument(const QRectF& oldRect, const QRectF& newRect) override;
    void rebuildGeometry() override;

    QGraphicsSimpleTextItem* outline() const { return outlineItem; }
    QGraphicsSimpleTextItem* fill() const { return fillItem; }
    // The in-place editor, holding the text and font it edits from.
    BxGraphicsTextItem* editorItem() const;
    // The editor once it was ever filled for editing, else null: looking
    // through many texts for typing under way must not fill every editor.
    BxGraphicsTextItem* openedEditor() const { return editorFilled ? editor : nullptr; }

    QString m_text;
    QPointF origin;
    QString guid;

signals:
    void deleteTextItem(DElement* element);

public slots:
    void editorLostFocus();
    void editorInFocus();

private slots:
    void deleteIfStillInDocument();

private:
    QGraphicsSimpleTextItem* outlineItem = nullptr;
    QGraphicsSimpleTextItem* fillItem = nullptr;
    void fillEditor();

    BxGraphicsTextItem* editor = nullptr;
    // A document of many texts builds each editor bare: its text, font and
    // layout come only when the text is first edited or its editor is asked for.
    bool editorFilled = false;
    QPen outlinePen;
};

double textPointSize(int thicknessClass);
int textSizeClass(double pointSize);
// The editor's text with paragraph and line breaks as "\n"; every other
// character (non-breaking spaces among them) is kept.
QString editorPlainText(const BxGraphicsTextItem* editor);
// At most `limit` characters, never ending inside a surrogate pair.
QString cutText(const QString& text, int limit);

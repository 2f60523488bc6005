#include "canvas/tools/ttext.h"

#include "canvas/bxcanvas.h"
#include "document/dbrovix.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/ltext.h"

#include <QMouseEvent>

TText::TText(VPaintTools *panel)
    : ITool(panel, QStringLiteral("text_tool"), nullptr, false)
{
    setName(QStringLiteral("text"));
}

void TText::mousePress(QMouseEvent *event)
{
    pressPoint = event->localPos();
}

void TText::mouseMove(QMouseEvent *)
{
}

namespace {

// The text stays in the document with words in it (typed or being typed).
bool keepsWords(LText *text, DBrovix *doc)
{
    if (!text || !doc || !doc->elements.contains(text))
        return false;
    BxGraphicsTextItem *editor = text->editorItem();
    if (editor && editor->isVisible())
        return !editor->toPlainText().trimmed().isEmpty();
    return !text->text().trimmed().isEmpty();
}

} // namespace

DElement *TText::mouseRelease(QMouseEvent *)
{
    if (justCreated) {
        justCreated = false;
        // The click that ends the typing of the text just made creates
        // nothing; but a text left empty goes away with that click, and
        // swallowing it too would lose what the user types next.
        if (keepsWords(createdText, document()))
            return nullptr;
    }
    const float size = float(textPointSize(thicknessClass()) * currentScaleFactor());
    newText = new LText(QString(), color(), size, pressPoint);
    if (QGraphicsScene *s = scene())
        newText->addToScene(s);
    if (BxCanvas *view = canvas())
        connect(newText, &LText::deleteTextItem, view, &BxCanvas::deleteElement);
    justCreated = true;
    createdText = newText;
    LText *made = newText;
    newText = nullptr;
    return made;
}

#include "canvas/tools/ttext.h"

#include "canvas/bxcanvas.h"
#include "document/dbrovix.h"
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

DElement *TText::mouseRelease(QMouseEvent *)
{
    if (justCreated) {
        justCreated = false;
        return nullptr;
    }
    const float size = float(textPointSize(thicknessClass()) * currentScaleFactor());
    newText = new LText(QString(), color(), size, pressPoint);
    if (QGraphicsScene *s = scene())
        newText->addToScene(s);
    if (BxCanvas *view = canvas())
        connect(newText, &LText::deleteTextItem, view, &BxCanvas::deleteElement);
    justCreated = true;
    LText *made = newText;
    newText = nullptr;
    return made;
}

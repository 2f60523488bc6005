#include "document/delement.h"
#include "document/elementkinds.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"

namespace {

void setElementText(DElement* element, const QString& text)
{
    if (!element)
        return;
    if (auto* t = qobject_cast<LText*>(element)) {
        // Typing still under way belongs to the edit being replayed; it is
        // taken into the text first, or its focus-out would later put it
        // back over the text set here.
        BxGraphicsTextItem* editor = t->openedEditor();
        if (editor && editor->isVisible() && editor->hasFocus())
            editor->clearFocus();
        t->setText(text);
    } else if (auto* s = qobject_cast<LStamp*>(element)) {
        s->setLabelText(text);
    }
}

void setStampFrameElement(DElement* element, const QString& id)
{
    if (auto* s = qobject_cast<LStamp*>(element))
        s->setFrameElement(id);
}

bool scaleTextElement(DElement* element, float sx, float sy)
{
    auto* t = qobject_cast<LText*>(element);
    if (!t)
        return false;
    t->scaleBy(sx, sy);
    return true;
}

// The document's undo actions replay text edits through these.
const bool s_textOperations = ElementKinds::setTextOperations({setElementText, setStampFrameElement, scaleTextElement});

} // namespace

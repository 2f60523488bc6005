/*
 * Records elements that were added to a document, so that undo can take them out and redo can put
 * them back. The applied flag follows each step and decides who deletes the elements.
 */
#include "document/actcreate.h"

#include "document/dbrovix.h"
#include "document/delement.h"

namespace {

// Tests class names through Qt's meta-object system, so subclasses match too and the concrete
// headers are not needed here. A shape is told apart further by its kind; a null or unknown
// element gives atOtherElement.
int typeFor(const DElement* e)
{
    if (!e)
        return atOtherElement;
    if (e->inherits("LArrow"))
        return atArrow;
    if (e->inherits("LPen"))
        return atPen;
    if (e->inherits("LText"))
        return atText;
    if (e->inherits("LStamp"))
        return atStamp;
    if (e->inherits("LShape")) {
        switch (e->kind) {
        case ekRectangle: return atRectangle;
        case ekRoundedRectangle: return atRoundedRectangle;
        case ekLine: return atLine;
        case ekEllipse: return atEllipse;
        default: return atOtherElement;
        }
    }
    return atOtherElement;
}

} // namespace

ActCreate::ActCreate(const QList<DElement*>& elements) : elements(elements)
{
    type = atPaste;
}

ActCreate::ActCreate(DElement* element)
{
    elements.append(element);
    type = typeFor(element);
}

ActCreate::~ActCreate()
{
    // Undone: the elements live outside the document and are ours.
    if (!applied)
        qDeleteAll(elements);
}

QString ActCreate::name() const
{
    return type == atPaste ? QStringLiteral("Paste") : AAction::name();
}

void ActCreate::redo(DBrovix* document, QGraphicsScene* scene)
{
    for (DElement* e : qAsConst(elements)) {
        e->addToScene(scene);
        if (document)
            document->addElement(e);
    }
    // From here the document holds the elements, so the destructor must leave them alone.
    applied = true;
}

void ActCreate::undo(DBrovix* document, QGraphicsScene* scene)
{
    for (DElement* e : qAsConst(elements)) {
        e->removeFromScene(scene);
        if (document)
            document->removeElement(e);
    }
    applied = false;
}

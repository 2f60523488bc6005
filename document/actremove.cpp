/*
 * Records elements that were deleted from a document and keeps them alive so that undo can put the
 * same objects back.
 */
#include "document/actremove.h"

#include "document/dbrovix.h"
#include "document/delement.h"

ActRemove::ActRemove(const QList<DElement*>& elements) : elements(elements)
{
    type = atRemove;
}

ActRemove::ActRemove(DElement* element)
{
    elements.append(element);
    type = atRemove;
}

ActRemove::~ActRemove()
{
    // Applied: the elements live outside the document and are ours.
    if (applied)
        qDeleteAll(elements);
}

QString ActRemove::name() const
{
    return QStringLiteral("Delete");
}

void ActRemove::redo(DBrovix* document, QGraphicsScene* scene)
{
    for (DElement* e : qAsConst(elements)) {
        e->removeFromScene(scene);
        if (document)
            document->removeElement(e);
    }
    applied = true;
}

void ActRemove::undo(DBrovix* document, QGraphicsScene* scene)
{
    for (DElement* e : qAsConst(elements)) {
        e->addToScene(scene);
        if (document)
            document->addElement(e);
    }
    applied = false;
}

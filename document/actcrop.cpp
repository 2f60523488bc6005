/*
 * Undoes and redoes a crop by taking the listed elements out of the scene and document and
 * cropping the background, or by restoring both from a snapshot.
 */
#include "document/actcrop.h"

#include "document/dbrovix.h"
#include "document/delement.h"

// Must run before the document is cropped: the bounds and background are copied here, and undo has
// no other source for them.
ActCrop::ActCrop(DBrovix* document, const QRectF& cropRect, const QList<DElement*>& removed)
    : elements(removed), cropRect(cropRect)
{
    if (document) {
        oldBounds = document->bounds;
        if (document->hasBackground())
            document->backgroundPixmap(backgroundPixmap, backgroundRect);
    }
}

ActCrop::~ActCrop() = default;

QString ActCrop::name() const
{
    return QStringLiteral("Crop");
}

void ActCrop::redo(DBrovix* document, QGraphicsScene* scene)
{
    for (DElement* e : qAsConst(elements)) {
        e->removeFromScene(scene);
        if (document)
            document->removeElement(e);
    }
    if (document)
        document->cropBackground(cropRect);
}

void ActCrop::undo(DBrovix* document, QGraphicsScene* scene)
{
    for (DElement* e : qAsConst(elements)) {
        e->addToScene(scene);
        if (document)
            document->addElement(e);
    }
    if (!document)
        return;
    if (!backgroundPixmap.isNull())
        document->replaceBackground(backgroundPixmap, backgroundRect);
    // Comes after replaceBackground, which sets the bounds to the picture's frame without a
    // signal; this restores the document's own bounds and announces them.
    document->setBounds(oldBounds);
}

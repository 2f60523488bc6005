#include "document/actresize.h"

#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/delementtext.h"

namespace {

float ratio(double a, double b)
{
    // A zero side cannot be scaled from; keep the size.
    return b != 0 ? float(a / b) : 1.0f;
}

} // namespace

ActResize::ActResize(DBrovix* document, const QRectF& newRect) : newRect(newRect)
{
    if (document) {
        elements = document->elements;
        oldBounds = document->bounds;
        if (document->hasBackground())
            document->backgroundPixmap(backgroundPixmap, backgroundRect);
    }
}

ActResize::~ActResize() = default;

QString ActResize::name() const
{
    return QStringLiteral("Resize");
}

void ActResize::redo(DBrovix* document, QGraphicsScene* scene)
{
    Q_UNUSED(scene);
    const float sx = ratio(newRect.width(), oldBounds.width());
    const float sy = ratio(newRect.height(), oldBounds.height());
    newRect = QRectF(oldBounds.left() * sx, oldBounds.top() * sy, oldBounds.width() * sx, oldBounds.height() * sy);
    for (DElement* e : qAsConst(elements)) {
        if (!scaleTextElement(e, sx, sy))
            e->fitToDocument(oldBounds, newRect);
    }
    if (document)
        document->resizeDocument(newRect);
}

void ActResize::undo(DBrovix* document, QGraphicsScene* scene)
{
    Q_UNUSED(scene);
    const float sx = ratio(oldBounds.width(), newRect.width());
    const float sy = ratio(oldBounds.height(), newRect.height());
    for (DElement* e : qAsConst(elements)) {
        if (!scaleTextElement(e, sx, sy))
            e->fitToDocument(newRect, oldBounds);
    }
    if (!document)
        return;
    if (!backgroundPixmap.isNull())
        document->replaceBackground(backgroundPixmap, backgroundRect);
    document->setBounds(oldBounds);
}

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

ActResize::ActResize(DBrovix* document, const QRectF& newRect) : newRect(newRect), requestedSize(newRect.size())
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
    const float sx = ratio(requestedSize.width(), oldBounds.width());
    const float sy = ratio(requestedSize.height(), oldBounds.height());
    newRect = QRectF(oldBounds.left() * sx, oldBounds.top() * sy, oldBounds.width() * sx, oldBounds.height() * sy);
    for (DElement* e : qAsConst(elements)) {
        if (!scaleTextElement(e, sx, sy))
            e->fitToDocument(oldBounds, newRect);
    }
    // The marks follow the single-precision ratios, but the document takes
    // the size asked for: their product can fall a hair short of it, and the
    // picture, fitted in whole pixels, would lose a row or a column.
    if (document)
        document->resizeDocument(QRectF(newRect.topLeft(), requestedSize));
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

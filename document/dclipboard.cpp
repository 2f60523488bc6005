/*
 * Keeps clones of copied elements and hands out clones of those, so a pasted element is never the
 * stored object.
 */
#include "document/dclipboard.h"

#include "document/delement.h"

DClipboard::DClipboard() = default;

DClipboard::~DClipboard()
{
    clear();
}

void DClipboard::copy(DElement* element)
{
    if (!element)
        return;
    if (DElement* copy = element->clone())
        elements.append(copy);
}

QList<DElement*> DClipboard::paste()
{
    QList<DElement*> result;
    for (DElement* stored : qAsConst(elements)) {
        // The stored copy itself moves, so offsets add up: 10, then 20, then 30.
        stored->translate(QPointF(10, 10));
        if (DElement* copy = stored->clone())
            result.append(copy);
    }
    return result;
}

void DClipboard::clear()
{
    const QList<DElement*> stored = elements;
    elements.clear();
    qDeleteAll(stored);
}

bool DClipboard::isEmpty() const
{
    return elements.isEmpty();
}

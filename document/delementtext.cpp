/*
 * Forwards text and stamp operations through the function table of ElementKinds; with a null
 * element or an unset entry nothing is called.
 */
#include "document/delementtext.h"

#include "document/elementkinds.h"

void setElementText(DElement* element, const QString& text)
{
    if (element && ElementKinds::textOperations().setText)
        ElementKinds::textOperations().setText(element, text);
}

void setStampFrameElement(DElement* element, const QString& id)
{
    if (element && ElementKinds::textOperations().setStampFrame)
        ElementKinds::textOperations().setStampFrame(element, id);
}

bool scaleTextElement(DElement* element, float sx, float sy)
{
    // False can also come from scaleText itself, not just from a missing element or entry.
    return element && ElementKinds::textOperations().scaleText
        && ElementKinds::textOperations().scaleText(element, sx, sy);
}

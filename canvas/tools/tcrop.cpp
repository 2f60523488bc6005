/*
 * Names the crop tool and leaves mouse handling to ITool.
 */
#include "canvas/tools/tcrop.h"

TCrop::TCrop(VPaintTools *panel)
    : ITool(panel, QStringLiteral("crop"), nullptr, false)
{
    setName(QStringLiteral("crop"));
}

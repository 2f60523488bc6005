#pragma once

#include "canvas/tools/itool.h"

// Its button opens the crop and resize bar; ignores the mouse.
class TCrop : public ITool
{
    Q_OBJECT
public:
    explicit TCrop(VPaintTools *panel);
};

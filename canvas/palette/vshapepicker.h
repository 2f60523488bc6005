#pragma once

#include "canvas/palette/ipicker.h"

class VPaintTools;

// Rectangle, rounded rectangle, ellipse and line.
class VShapePicker : public IPicker
{
    Q_OBJECT
public:
    explicit VShapePicker(VPaintTools *panel);
};

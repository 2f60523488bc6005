#pragma once

#include "canvas/palette/ipicker.h"

class VPaintTools;

// The marker pen and the highlighter.
class VMarkerPicker : public IPicker
{
    Q_OBJECT
public:
    explicit VMarkerPicker(VPaintTools *panel);
};

/*
 * A picker whose popout is filled once, in its constructor.
 */
#pragma once

#include "canvas/palette/ipicker.h"

class VPaintTools;

// The five stamps.
class VStampPicker : public IPicker
{
    Q_OBJECT
public:
    explicit VStampPicker(VPaintTools *panel);
};

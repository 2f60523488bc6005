#pragma once

#include "canvas/tools/itool.h"

#include <QRgb>

// A colour swatch of the colour picker; draws nothing.
class TColor : public ITool
{
    Q_OBJECT
public:
    TColor(VPaintTools *panel, QRgb value, IPicker *picker);

    QRgb colorValue() const { return value; }

protected slots:
    void onToolThicknessChanged() override;

private:
    QRgb value;
};

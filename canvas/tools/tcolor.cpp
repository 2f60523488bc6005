/*
 * Sets up a colour swatch button whose background is the swatch's colour under a mask image, with
 * a second mask for hovering.
 */
#include "canvas/tools/tcolor.h"

#include "canvas/palette/ipicker.h"

#include <QColor>
#include <QMap>
#include <QPushButton>

TColor::TColor(VPaintTools *panel, QRgb value, IPicker *picker)
    : ITool(panel, QStringLiteral("basic_color_mask"), picker, true), value(value)
{
    toolButton->setFlat(true);
    QMap<QString, QString> rules;
    rules.insert(QString(), QString("border-style: none; image: url(:/assets/basic_color_mask_off.png); "
                                    "background-color: rgb(%1,%2,%3);")
                                .arg(qRed(value)).arg(qGreen(value)).arg(qBlue(value)));
    rules.insert("hover", "border-style: none; image: url(:/assets/basic_color_mask_active.png);");
    applyStyleSheet(toolButton, rules);
}

void TColor::onToolThicknessChanged()
{
    // A thickness change concerns the picked swatch alone; a swatch without a picker is left as it
    // is.
    if (toolPicker && toolPicker->pickedTool() == this)
        setActive();
}

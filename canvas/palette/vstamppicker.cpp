/*
 * Fills the stamp picker's popout with one button for each stamp type, in display order and with
 * dividers between them.
 */
#include "canvas/palette/vstamppicker.h"

#include "canvas/tools/tstamp.h"
#include "canvas/palette/vpainttools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

VStampPicker::VStampPicker(VPaintTools *panel)
    : IPicker(panel, 250, 50, QStringLiteral("stamps"), false)
{
    popout()->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(popout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Display order, not numeric order: types[i] and tips[i] describe the same button, so type 1
    // comes first as Rejected and type 0 second as Exclaim. A new stamp needs an entry in both
    // arrays and a higher loop bound.
    const int types[] = {1, 0, 2, 3, 4};
    const char *tips[] = {QT_TR_NOOP("Rejected"), QT_TR_NOOP("Exclaim"), QT_TR_NOOP("Question"),
                          QT_TR_NOOP("Approved"), QT_TR_NOOP("Perfect")};
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            auto *divider = new QLabel;
            divider->setPixmap(QPixmap(":/assets/divider_submenus.png"));
            layout->addWidget(divider, 0);
        }
        auto *tool = new TStamp(panel, this, types[i]);
        tool->button()->setToolTip(tr(tips[i]));
        layout->addWidget(tool->button(), 0);
    }
}

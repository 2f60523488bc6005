/*
 * Fills the shape picker's popout with four tool buttons in a row, a divider between each two
 * neighbours.
 */
#include "canvas/palette/vshapepicker.h"

#include "canvas/tools/tshapes.h"
#include "canvas/palette/vpainttools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

static QLabel *submenuDivider()
{
    auto *divider = new QLabel;
    divider->setPixmap(QPixmap(":/assets/divider_submenus.png"));
    return divider;
}

VShapePicker::VShapePicker(VPaintTools *panel)
    : IPicker(panel, 200, 50, QStringLiteral("shapes"), false)
{
    popout()->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(popout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A braced list is evaluated left to right, so the rectangle is built first; ITool makes the
    // first tool added to an empty picker its picked one. The tips below follow the same order.
    ITool *tools[] = {new TRect(panel, this), new TRRect(panel, this), new TEllipse(panel, this),
                      new TLine(panel, this)};
    const char *tips[] = {QT_TR_NOOP("Rectangle"), QT_TR_NOOP("Rounded Rectangle"),
                          QT_TR_NOOP("Ellipse"), QT_TR_NOOP("Line")};
    // The 4 must match the length of both arrays.
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            layout->addWidget(submenuDivider(), 0);
        tools[i]->button()->setToolTip(tr(tips[i]));
        layout->addWidget(tools[i]->button(), 0);
    }
}

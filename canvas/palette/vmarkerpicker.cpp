/*
 * Fills the marker group's pop-out with a pen button and a highlighter button; picking and
 * signalling are left to IPicker.
 */
#include "canvas/palette/vmarkerpicker.h"

#include "canvas/tools/tpen.h"
#include "canvas/palette/vpainttools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

VMarkerPicker::VMarkerPicker(VPaintTools *panel)
    : IPicker(panel, 100, 50, QStringLiteral("drawing"), false)
{
    popout()->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(popout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The pen is made before the highlighter and so joins the tool list first, which makes it the
    // tool taken on the group button's first click.
    auto *pen = new TPen(panel, this);
    auto *hiliter = new THiliter(panel, this);
    pen->button()->setToolTip(tr("Pen"));
    hiliter->button()->setToolTip(tr("Highlighter"));
    layout->addWidget(pen->button(), 0);
    auto *divider = new QLabel;
    divider->setPixmap(QPixmap(":/assets/divider_submenus.png"));
    layout->addWidget(divider, 0);
    layout->addWidget(hiliter->button(), 0);
}

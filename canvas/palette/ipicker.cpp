/*
 * Runs the button and pop-out of one tool group. A click on the group button picks a default tool
 * if none is picked yet and toggles the pop-out; a click on a tool inside it records that tool and
 * signals the change. Living pickers are kept in one shared set, which lets opening one pop-out
 * close the others.
 */
#include "canvas/palette/ipicker.h"

#include "app/uiutils.h"
#include "canvas/tools/itool.h"
#include "canvas/palette/vcolorpicker.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

namespace {
QSet<IPicker *> &pickerSet()
{
    static QSet<IPicker *> set;
    return set;
}
}

IPicker::IPicker(QObject *owner, int popoutWidth, int popoutHeight, const QString &name,
                 bool isColorPicker)
    : QObject(owner),
      pickerButton(new QPushButton),
      popoutLabel(new QLabel(programWindow())),
      owner(owner),
      name(name),
      colorPicker(isColorPicker)
{
    pickerButton->setMinimumSize(50, 50);
    pickerButton->setMaximumSize(50, 50);
    setPickerButtonStyle(pickerButton);

    QMap<QString, QString> rules;
    rules.insert(QString(), "background-color: white; background-repeat: no-repeat;");
    applyStyleSheet(popoutLabel, rules);
    popoutLabel->hide();
    popoutLabel->setMinimumSize(popoutWidth, popoutHeight);

    auto *shadow = new QGraphicsDropShadowEffect(popoutLabel);
    shadow->setBlurRadius(5);
    shadow->setColor(Qt::black);
    shadow->setOffset(0, 0);
    popoutLabel->setGraphicsEffect(shadow);

    connect(pickerButton, &QPushButton::clicked, this, &IPicker::onPickerToolButtonClicked);
    // Connected by name because the owner is known only as a QObject; it must have a slot
    // onToolInPickerChanged(), which is checked at run time, not by the compiler.
    if (owner)
        connect(this, SIGNAL(pickedToolChanged()), owner, SLOT(onToolInPickerChanged()));
    pickerSet().insert(this);
}

IPicker::~IPicker()
{
    pickerSet().remove(this);
    // The label is parented to the window, not to this picker. If the window has destroyed it
    // first, the QPointer is null and the delete does nothing.
    delete popoutLabel;
}

QWidget *IPicker::popout() const
{
    return popoutLabel;
}

bool IPicker::isPopoutVisible() const
{
    return popoutLabel->isVisible();
}

QPoint IPicker::popoutPosition(int width, int height) const
{
    Q_UNUSED(width);
    // The pop-out grows upwards from beside the button. For a 50x50 button p is (64, 49), or (64,
    // 54) with a colour tool picked; taking off a height of 180 puts the top 126 above the
    // button's top.
    QPoint p(pickerButton->width() + 14, pickerButton->height() - 1);
    if (picked && picked->isColorTool())
        p.ry() += 5;
    QPoint global = pickerButton->mapToGlobal(p);
    global.ry() -= height;
    QWidget *parent = popoutLabel->parentWidget();
    return parent ? parent->mapFromGlobal(global) : global;
}

void IPicker::positionPopout()
{
    if (!popoutLabel->isVisible())
        return;
    popoutLabel->move(popoutPosition(popoutLabel->width(), popoutLabel->height()));
}

void IPicker::setPopoutVisible(bool show)
{
    if (show) {
        popoutLabel->show();
        // Created before the window's pages; it must float above them.
        popoutLabel->raise();
        // Must follow show(), since positionPopout() ignores a hidden label.
        positionPopout();
        return;
    }
    if (!popoutLabel->isVisible())
        return;
    // Closing the palette is what enters the current colour in the recent list; the visibility
    // test above keeps repeated hides from getting here.
    if (colorPicker) {
        if (auto *colors = qobject_cast<VColorPicker *>(this))
            colors->rememberColor();
    }
    popoutLabel->hide();
}

void IPicker::hideAllPopouts()
{
    // Walks a copy and checks membership again, so a picker destroyed during the walk is not
    // called.
    const QSet<IPicker *> pickers = pickerSet();
    for (IPicker *p : pickers) {
        if (pickerSet().contains(p))
            p->setPopoutVisible(false);
    }
}

QSet<IPicker *> IPicker::allPickers()
{
    return pickerSet();
}

void IPicker::addTool(ITool *tool)
{
    toolList.append(tool);
}

void IPicker::onPickerToolButtonClicked()
{
    // The click has toggled the checkable button; whether it shows as chosen
    // belongs to the tool it stands for, so a click that only opens or closes
    // the pop-out must not change it.
    if (sender() == pickerButton && pickerButton->isCheckable())
        pickerButton->setChecked(!pickerButton->isChecked());
    if (isPopoutVisible()) {
        hidePopout();
        return;
    }
    hideAllPopouts();
    if (!picked && !toolList.isEmpty())
        picked = toolList.first();
    // Opening the palette alone must not count as picking a colour, so colour tools send nothing
    // here.
    if (picked && !picked->isColorTool()) {
        if (picked->name() == QLatin1String("highlighter"))
            emit highlighterSelected();
        emit pickedToolChanged();
    }
    showPopout();
}

void IPicker::onPickableToolButtonClicked()
{
    QObject *from = sender();
    for (ITool *tool : qAsConst(toolList)) {
        if (tool->button() != from)
            continue;
        // Set before the signals, because their receivers read pickedTool().
        picked = tool;
        if (tool->name() == QLatin1String("highlighter"))
            emit highlighterSelected();
        else if (!tool->isColorTool())
            emit nonHighlighterSelected();
        emit pickedToolChanged();
        break;
    }
}

/*
 * Builds the tool column and turns clicks into toolChanged signals. Single tools have their own
 * slots, while picker groups report through onToolInPickerChanged(), found by name from the
 * IPicker constructor. The palette's colour and thickness signals are passed on from here. Leaving
 * the highlighter for another tool also makes the palette restore the earlier colour.
 */
#include "canvas/palette/vpainttools.h"

#include "canvas/paintsettings.h"
#include "canvas/wcanvas.h"

#include "canvas/tools/itool.h"
#include "canvas/tools/tarrow.h"
#include "canvas/tools/tcolor.h"
#include "canvas/tools/tcrop.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/ttext.h"
#include "canvas/palette/vcolorpicker.h"
#include "canvas/palette/vmarkerpicker.h"
#include "canvas/palette/vshapepicker.h"
#include "canvas/palette/vstamppicker.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

// Without a page the panel makes its own settings as a child, so it can stand alone.
VPaintTools::VPaintTools(QWidget *parent, WCanvas *page)
    : QLabel(parent), page(page), settings(page ? page->paintSettings() : new PaintSettings(this))
{
    setMinimumWidth(58);
    setMaximumWidth(58);
    setContentsMargins(0, 0, 4, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addSpacing(9);

    auto *column = new QWidget;
    column->setMinimumWidth(58);
    outer->addWidget(column, 0);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(5, 0, 0, 0);
    columnLayout->setSpacing(0);

    arrow = new TArrow(this);
    arrow->button()->setToolTip(tr("Arrow tool"));
    connect(arrow->button(), &QPushButton::clicked, this, &VPaintTools::onArrow);
    columnLayout->addWidget(arrow->button(), 0);

    text = new TText(this);
    text->button()->setToolTip(tr("Text tool"));
    connect(text->button(), &QPushButton::clicked, this, &VPaintTools::onText);
    columnLayout->addWidget(text->button(), 0);

    // No click connection is needed for a group: the picker handles its own button and reports to
    // this panel as its owner.
    shapes = new VShapePicker(this);
    shapes->button()->setToolTip(tr("Shape tools"));
    columnLayout->addWidget(shapes->button(), 0);

    pens = new VMarkerPicker(this);
    pens->button()->setToolTip(tr("Pen tools"));
    columnLayout->addWidget(pens->button(), 0);

    stamps = new VStampPicker(this);
    stamps->button()->setToolTip(tr("Stamp tools"));
    columnLayout->addWidget(stamps->button(), 0);

    pixelate = new TPixellate(this);
    pixelate->button()->setToolTip(tr("Pixelate tool"));
    connect(pixelate->button(), &QPushButton::clicked, this, &VPaintTools::onPixellate);
    columnLayout->addWidget(pixelate->button(), 0);

    crop = new TCrop(this);
    crop->button()->setToolTip(tr("Crop and resize tools"));
    connect(crop->button(), &QPushButton::clicked, this, &VPaintTools::onCrop);
    columnLayout->addWidget(crop->button(), 0);

    outer->addSpacing(5);
    auto *divider = new QLabel;
    divider->setPixmap(QPixmap(":/assets/divider_horizontal_toolbar.png"));
    divider->setMinimumWidth(58);
    outer->addWidget(divider, 1, Qt::AlignHCenter);
    outer->addSpacing(5);

    auto *colorRow = new QWidget;
    colorRow->setMinimumWidth(58);
    auto *colorLayout = new QHBoxLayout(colorRow);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    // The palette reads paintSettings() from this panel while it is being built, so settings must
    // already be set; the initialiser list sees to that.
    colors = new VColorPicker(this);
    connect(colors, &VColorPicker::colorToolButtonClicked, this, &VPaintTools::colorToolButtonClicked);
    connect(colors, &VColorPicker::colorWasChanged, this, &VPaintTools::toolColorWasChanged);
    connect(colors, &VColorPicker::thicknessWasChanged, this, &VPaintTools::toolThicknessWasChanged);
    colors->button()->setToolTip(tr("Colors and tool sizes"));
    colorLayout->addWidget(colors->button(), 0);

    // Only the pens can turn highlighter mode on. Stamps have no connection here, because
    // onToolInPickerChanged() ends the mode for them.
    connect(pens, &IPicker::highlighterSelected, colors, &VColorPicker::onHighlighterSelected);
    connect(pens, &IPicker::nonHighlighterSelected, colors, &VColorPicker::onNonHighlighterSelected);
    connect(shapes, &IPicker::nonHighlighterSelected, colors, &VColorPicker::onNonHighlighterSelected);

    outer->addWidget(colorRow, 0);
    outer->addSpacing(9);

    // Marks the arrow as the starting tool without emitting toolChanged.
    setCurrentTool(arrow);
}

VPaintTools::~VPaintTools()
{
    // The pickers' pop-outs live on the main window; take them down first.
    delete colors;
    colors = nullptr;
    delete shapes;
    shapes = nullptr;
    delete pens;
    pens = nullptr;
    delete stamps;
    stamps = nullptr;
    // May have pointed at a tool of one of the pickers just deleted.
    current = nullptr;
}

void VPaintTools::setCurrentTool(ITool *tool)
{
    // The old tool is switched off before the new one is switched on, so setting the same tool
    // again leaves it active.
    if (current)
        current->setInactive();
    current = tool;
    if (current)
        current->setActive();
}

QColor VPaintTools::currentColor() const
{
    return colors ? colors->color() : QColor(Qt::transparent);
}

int VPaintTools::currentThickness() const
{
    return colors ? colors->thickness() : 0;
}

// Picks black for light colours and white for the rest, so that the cursor stands out.
QString VPaintTools::cursorContrastNameFor(const QColor &c)
{
    if (c == QColor(Qt::white))
        return QStringLiteral("black");
    int h, s, v;
    c.getHsv(&h, &s, &v);
    // Full-brightness yellows: the highlighter's 255, 247, 0 has hue 58 and value 255, so it gets
    // black. Pink 252, 12, 89 has value 252 and strong saturation, and ends up with white.
    if (h >= 50 && h <= 70 && v == 255)
        return QStringLiteral("black");
    // Pale, bright colours: a light grey of 221 has saturation 0 and value 221, so it gets black.
    // Greys have hue -1 and cannot match the test above.
    if (s <= 38 && v >= 216 && v <= 255)
        return QStringLiteral("black");
    return QStringLiteral("white");
}

QString VPaintTools::cursorContrastName() const
{
    return cursorContrastNameFor(currentColor());
}

void VPaintTools::activateCurrentTool()
{
    // Sends the current tool again without changing it; the argument is null if no tool is set.
    emit toolChanged(current);
}

void VPaintTools::selectDefaultColor()
{
    if (!colors)
        return;
    // The same pink the palette starts with; the value must match an entry of its swatch table, or
    // nothing happens.
    if (TColor *pink = colors->findSwatch(QColor(0xfc, 0x0c, 0x59)))
        pink->setActive();
}

void VPaintTools::setPixellateEnabled(bool enabled)
{
    pixelate->button()->setEnabled(enabled);
}

void VPaintTools::setFaded(bool fade)
{
    faded = fade;
    // The widget owns its effect and deletes the previous one on replacement, and the animation is
    // the effect's child. A repeated call therefore ends the earlier fade, and KeepWhenStopped
    // leaves nothing behind.
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);
    auto *anim = new QPropertyAnimation(effect, "opacity", effect);
    // No start value is set, so it runs from the 1.0 given above: fading goes from 1.0 to 0.3,
    // while unfading is at full opacity at once.
    anim->setEndValue(fade ? 0.3 : 1.0);
    anim->setDuration(400);
    anim->start(QAbstractAnimation::KeepWhenStopped);
}

void VPaintTools::enablePDFToolBar()
{
    // Hidden but not deleted, so methods such as setPixellateEnabled() can still use the buttons.
    pixelate->button()->hide();
    crop->button()->hide();
    setEnabled(true);
}

void VPaintTools::updateUndoRedo(bool, bool)
{
}

void VPaintTools::onArrow()
{
    // The tool change is announced first and the colour restored after it; outside highlighter
    // mode the second step does nothing.
    emit toolChanged(arrow);
    if (colors)
        colors->onNonHighlighterSelected();
}

void VPaintTools::onText()
{
    emit toolChanged(text);
    if (colors)
        colors->onNonHighlighterSelected();
}

void VPaintTools::onPixellate()
{
    emit toolChanged(pixelate);
    if (colors)
        colors->onNonHighlighterSelected();
}

void VPaintTools::onCrop()
{
    emit toolChanged(crop);
    if (colors)
        colors->onNonHighlighterSelected();
    // Sent last, when listeners already know that crop is the tool.
    emit openCropResizeBar();
}

void VPaintTools::onToolInPickerChanged()
{
    auto *picker = qobject_cast<IPicker *>(sender());
    // Choosing a colour is not a change of tool, so the palette's own signal stops here.
    if (!picker || picker == colors)
        return;
    // The pens are left out because they tell the palette themselves which of their tools was
    // picked; ending the mode here would undo the highlighter's yellow.
    if (picker != pens && colors)
        colors->onNonHighlighterSelected();
    emit toolChanged(picker->pickedTool());
}

void VPaintTools::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel paints, as a widget can have only one
        // active painter at a time.
        QPainter p(this);
        const int W = width(), H = height();
        // The white area leaves room for the 4-pixel edge lines. At a width of 58 it is 54 wide,
        // and the right line, centred on x 56, covers 54 to 58.
        p.fillRect(QRect(0, 4, W - 4, H - 9), Qt::white);
        p.setPen(QPen(QColor(0, 0, 0, 51), 4));
        p.drawLine(0, 2, W - 1, 2);
        p.drawLine(W - 2, 6, W - 2, H - 6);
        p.drawLine(0, H - 2, W - 1, H - 2);
    }
    QLabel::paintEvent(event);
}

void VPaintTools::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The pop-outs belong to the window, so the panel's layout does not move them; open ones are
    // placed beside their buttons again here.
    if (colors)
        colors->positionPopout();
    if (shapes)
        shapes->positionPopout();
    if (pens)
        pens->positionPopout();
    if (stamps)
        stamps->positionPopout();
}

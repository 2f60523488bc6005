/*
 * Builds the palette's pop-out and keeps the drawing colour and thickness class in step with the
 * shared PaintSettings. A colour from a swatch, the wheel or a recent button goes through
 * updateToolButtonColor(), which stores it and then emits colorWasChanged; that signal makes the
 * settings announce it to the tools. Thickness takes the same route from the slider, which is also
 * where its value is kept. Highlighter mode swaps in yellow for a while and puts the earlier
 * colour back afterwards.
 */
#include "canvas/palette/vcolorpicker.h"

#include "app/appsettings.h"
#include "app/uiutils.h"
#include "canvas/paintsettings.h"
#include "canvas/tools/tcolor.h"
#include "panels/vcolorwheel.h"
#include "canvas/palette/vpainttools.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// One swatch: the tip is untranslated text that goes through tr() when the button is made, the
// value is 0xAARRGGBB, and row and column place it in the grid.
struct Basic {
    const char *tip;
    QRgb value;
    int row;
    int column;
};
// Construction order; the first one is the picker's first tool.
const Basic kBasics[] = {
    {QT_TRANSLATE_NOOP("VColorPicker", "Black"), 0xff000000, 1, 3},
    {QT_TRANSLATE_NOOP("VColorPicker", "Blue"), 0xff1977ff, 1, 0},
    {QT_TRANSLATE_NOOP("VColorPicker", "Green"), 0xff00e800, 0, 3},
    {QT_TRANSLATE_NOOP("VColorPicker", "Orange"), 0xffff8017, 0, 1},
    {QT_TRANSLATE_NOOP("VColorPicker", "Pink"), 0xfffc0c59, 1, 1},
    {QT_TRANSLATE_NOOP("VColorPicker", "Red"), 0xffff0000, 0, 0},
    {QT_TRANSLATE_NOOP("VColorPicker", "White"), 0xffffffff, 1, 2},
    {QT_TRANSLATE_NOOP("VColorPicker", "Yellow"), 0xfffff700, 0, 2},
};
}

// With a panel the palette writes to the panel's settings; without one it makes its own as a
// child. The starting colour 252, 12, 89 is the Pink swatch's 0xfffc0c59, so findSwatch() can
// match it.
VColorPicker::VColorPicker(VPaintTools *panel)
    : IPicker(panel, 200, 180, QStringLiteral("color"), true),
      settings(panel ? panel->paintSettings() : new PaintSettings(this)),
      currentColor(252, 12, 89, 255),
      savedColor(Qt::transparent)
{
    QWidget *pop = popout();
    pop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *popLayout = new QVBoxLayout(pop);
    popLayout->setSpacing(0);
    popLayout->setContentsMargins(0, 0, 0, 0);
    // Takes up spare height above the rows, so they keep to the bottom of the pop-out.
    popLayout->addStretch(1);

    advancedArea = new QWidget;
    advancedArea->setMinimumHeight(118);
    advancedArea->setMaximumHeight(118);
    auto *advLayout = new QVBoxLayout(advancedArea);
    advLayout->setSpacing(0);
    advLayout->setContentsMargins(0, 0, 0, 0);

    auto *advRow = new QWidget;
    auto *advRowLayout = new QHBoxLayout(advRow);
    advRowLayout->setContentsMargins(0, 0, 0, 0);
    advRowLayout->addStretch(1);
    auto *advButton = new QPushButton(tr("advanced") + "   ");
    advButton->setFlat(true);
    advButton->setObjectName("colorPickerAdvancedButton");
    advButton->setMinimumHeight(20);
    connect(advButton, &QPushButton::clicked, this, &VColorPicker::showColorWheel);
    advRowLayout->addWidget(advButton);
    advRowLayout->addStretch(1);
    advLayout->addWidget(advRow);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setMinimumWidth(220);
    line->setMaximumWidth(220);
    line->setStyleSheet("color: #BFBFBF;");
    advLayout->addWidget(line);

    auto *grid = new QWidget;
    grid->setMinimumHeight(108);
    grid->setMaximumHeight(108);
    grid->setMinimumWidth(200);
    grid->setContentsMargins(0, 0, 0, 10);
    auto *gridLayout = new QGridLayout(grid);
    advLayout->addWidget(grid);

    loadRecentColors();
    popLayout->addWidget(advancedArea, 0);
    wheelArea = buildWheelArea();
    popLayout->addWidget(wheelArea, 4);
    wheelArea->hide();
    popLayout->addSpacing(5);

    TColor *pink = nullptr;
    for (const Basic &b : kBasics) {
        auto *swatch = new TColor(panel, b.value, this);
        swatch->button()->setToolTip(tr(b.tip));
        gridLayout->addWidget(swatch->button(), b.row, b.column);
        swatchList.append(swatch);
        // Matched by value, not by tip, because the tip is translated.
        if (b.value == 0xfffc0c59)
            pink = swatch;
    }

    auto *divider = new QLabel;
    divider->setPixmap(QPixmap(":/assets/divider_colorpicker_submenu.png"));
    popLayout->addWidget(divider);

    auto *sliderRow = new QWidget;
    sliderRow->setMinimumHeight(51);
    sliderRow->setMaximumHeight(51);
    auto *sliderLayout = new QHBoxLayout(sliderRow);
    slider = new QSlider(Qt::Horizontal);
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setMaximumWidth(166);
    sliderLayout->addWidget(slider, 4);
    popLayout->addWidget(sliderRow);

    QMap<QString, QString> rules;
    rules.insert(QString(), "image: url(:/assets/size_slider_bg.png); height:22px;");
    rules.insert(":groove:horizontal",
                 "background: #7b7b7b; height:2px; left: 1px; right: 1px; margin-top:12px; margin-bottom:12px; ");
    rules.insert(":handle:horizontal",
                 "image: url(:/assets/size_gripper_icon_16x16.png); margin-top: -7px; margin-bottom: -7px;  "
                 "width:16px;left: 6px; right: 6px;");
    applyStyleSheet(slider, rules);
    // One slider stop for each thickness class, 0 to 4.
    slider->setMinimum(0);
    slider->setMaximum(4);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    // Set before valueChanged is connected, so building the palette announces no thickness change.
    slider->setValue(2);
    slider->setTickInterval(1);
    connect(slider, &QSlider::valueChanged, this, &VColorPicker::onThicknessSliderMovedByUser);
    // Seeds the settings with the starting values while the announcing connections below do not
    // exist yet.
    settings->setThicknessClass(thickness());
    settings->setColor(currentColor);
    // Tell the tools only once the palette has taken the change itself.
    connect(this, &VColorPicker::colorWasChanged, settings, &PaintSettings::announceColor);
    connect(this, &VColorPicker::thicknessWasChanged, settings, &PaintSettings::announceThickness);
    // The way back: showing a selected mark's settings moves the slider and activates the matching
    // swatch.
    connect(settings, &PaintSettings::markSettingsShown, this, &VColorPicker::setToolColorAndThickness);

    if (pink)
        pink->setActive();
    connect(this, &IPicker::pickedToolChanged, this, &VColorPicker::onPickedToolChanged);
    // Needs both the loaded colours and the buttons made by buildWheelArea(), so it comes after
    // them.
    refreshRecentButtons();
}

VColorPicker::~VColorPicker()
{
    // The list is written back only here in this class; changes made while the palette lives stay
    // in memory until then.
    AppSettings::instance()->setRecentColors(recentColors);
}

void VColorPicker::loadRecentColors()
{
    // Only valid colours, and never more than there are buttons: a damaged
    // or over-long stored list must not index past them.
    const QVariantList stored = AppSettings::instance()->recentColors();
    for (const QVariant &v : stored) {
        if (recentColors.size() >= recentColorCount)
            break;
        // Takes stored colours and also values Qt can convert, such as a colour name in a string.
        // A string that names no colour converts to an invalid QColor and is dropped.
        QColor c;
        if (v.type() == QVariant::Color)
            c = v.value<QColor>();
        else if (v.canConvert<QColor>())
            c = v.value<QColor>();
        if (c.isValid())
            recentColors.append(c);
    }
}

// Also fills wheel and recentButtons. The returned widget has no parent until the caller adds it
// to a layout.
QWidget *VColorPicker::buildWheelArea()
{
    auto *area = new QWidget;
    area->setMinimumHeight(270);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(10, 0, 10, 0);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto *basic = new QPushButton(tr("basic") + "   ");
    basic->setFlat(true);
    basic->setObjectName("colorPickerBasicButton");
    basic->setMinimumHeight(26);
    basic->setMaximumHeight(20);
    connect(basic, &QPushButton::clicked, this, &VColorPicker::hideColorWheel);
    row->addWidget(basic);
    layout->addLayout(row);

    wheel = new VColorWheel;
    wheel->setMinimumHeight(180);
    // The wheel reports to updateToolButtonColor(), not setColor(), so its own choice is not
    // written back to it.
    connect(wheel, &VColorWheel::colorChanged, this, &VColorPicker::updateToolButtonColor);
    layout->addWidget(wheel, 4);

    auto *recent = new QLabel(tr("recent:"));
    recent->setMinimumHeight(10);
    recent->setStyleSheet("font-family: Segoe UI; font 12px; color: #bfbfbf;");
    layout->addWidget(recent);

    auto *buttons = new QWidget;
    buttons->setMinimumHeight(42);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(10);
    // Buttons are appended in display order: button i shows and applies recentColors.at(i).
    for (int i = 0; i < recentColorCount; ++i) {
        auto *b = new QPushButton;
        b->setFlat(true);
        b->setFixedSize(20, 20);
        b->setObjectName("recentColorButton");
        connect(b, &QPushButton::clicked, this, &VColorPicker::onRecentColorButtonClicked);
        buttonsLayout->addWidget(b);
        recentButtons.append(b);
    }
    layout->addWidget(buttons);
    return area;
}

int VColorPicker::thickness() const
{
    // Before the slider exists this gives 2, the value the slider starts with.
    return thicknessForSliderValue(slider ? slider->value() : 2);
}

int VColorPicker::thicknessForSliderValue(int value)
{
    // Out-of-range values fall to the thinnest class, not the nearest: 7 gives 0, not 4.
    if (value >= 0 && value <= 4)
        return value;
    qWarning() << "bad value for color swatch slider: " << value;
    return 0;
}

void VColorPicker::setThickness(int thicknessClass, bool notify)
{
    if (thicknessClass < 0 || thicknessClass > 4) {
        qWarning() << "Bad value for thickness enumeration (not small, medium, large)";
        thicknessClass = 0;
    }
    // With notify, a changed slider value runs onThicknessSliderMovedByUser() and so reaches the
    // tools. Without it the slider moves silently, as when the palette only mirrors a selected
    // mark. Setting the value it already has signals nothing in either case.
    if (notify) {
        slider->setValue(thicknessClass);
    } else {
        QSignalBlocker block(slider);
        slider->setValue(thicknessClass);
    }
    // The silent branch skips the slot that would store the class, so it is stored here.
    settings->setThicknessClass(thickness());
}

// A colour that matches no swatch changes only the thickness; the current colour stays as it was.
void VColorPicker::setColorAndThickness(const QColor &color, int thicknessClass)
{
    setThickness(thicknessClass, false);
    TColor *swatch = findSwatch(color);
    if (swatch) {
        // Called by name but run at once, after the new thickness is in place and before the
        // swatch is activated.
        QMetaObject::invokeMethod(swatch, "onToolThicknessChanged", Qt::DirectConnection);
        swatch->setActive();
    }
}

void VColorPicker::setToolColorAndThickness(const QColor &color, int thicknessClass)
{
    setColorAndThickness(color, thicknessClass);
}

TColor *VColorPicker::findSwatch(const QColor &color) const
{
    for (TColor *s : swatchList) {
        // rgb() leaves out the alpha, so a half-transparent 252, 12, 89 still finds Pink.
        if (s->colorValue() == color.rgb())
            return s;
    }
    return nullptr;
}

// The tool tips are translated, so the name must be given in the language of the interface.
TColor *VColorPicker::swatchNamed(const QString &toolTip) const
{
    for (TColor *s : swatchList) {
        if (s->button()->toolTip() == toolTip)
            return s;
    }
    return nullptr;
}

void VColorPicker::pushRecentColor()
{
    // Makes room before adding, which keeps the list within the number of buttons: with six
    // stored, the oldest goes and the new one takes index 0.
    while (recentColors.size() >= recentColorCount)
        recentColors.removeLast();
    recentColors.prepend(currentColor);
}

void VColorPicker::rememberColor()
{
    // Compared with the newest entry only. With blue, red stored, remembering blue changes
    // nothing, while remembering red gives red, blue, red.
    if (recentColors.isEmpty() || currentColor != recentColors.first()) {
        pushRecentColor();
        refreshRecentButtons();
    }
}

void VColorPicker::refreshRecentButtons()
{
    // With fewer colours than buttons, the buttons left over keep their plain look.
    const int n = qMin(recentColors.size(), recentButtons.size());
    for (int i = 0; i < n; ++i)
        setBackgroundStyle(recentButtons.at(i), recentColors.at(i));
}

// Runs for any unblocked slider change, including setThickness() with notify. The class is stored
// before the signal, so listeners read the new value.
void VColorPicker::onThicknessSliderMovedByUser(int)
{
    settings->setThicknessClass(thickness());
    emit thicknessWasChanged();
}

// The announcing way to change colour. Both copies are written first, so the picked tool and the
// listeners of colorWasChanged see the new colour. No tool may be picked yet, hence the test.
void VColorPicker::updateToolButtonColor(QColor c)
{
    currentColor = c;
    settings->setColor(c);
    if (pickedTool())
        pickedTool()->setActive();
    emit colorWasChanged();
}

// The quiet counterpart: it emits nothing itself, but also moves the wheel. Callers here run it
// after updateToolButtonColor() to bring the wheel into line.
void VColorPicker::setColor(QColor c)
{
    currentColor = c;
    settings->setColor(c);
    if (wheel)
        wheel->setColor(c);
}

void VColorPicker::onHighlighterSelected()
{
    // Without this test a second call would save the highlighter's yellow over the user's colour:
    // pink, then yellow, and pink would be lost.
    if (highlighterMode)
        return;
    savedColor = currentColor;
    highlighterMode = true;
    updateToolButtonColor(QColor(0xff, 0xf7, 0x00));
}

void VColorPicker::onNonHighlighterSelected()
{
    if (!highlighterMode)
        return;
    // Restores the colour from before the highlighter, even if another was chosen meanwhile: enter
    // with pink, choose blue, leave with pink. The flag drops afterwards, so listeners still see
    // highlighter mode during this change.
    updateToolButtonColor(savedColor);
    highlighterMode = false;
}

// Applies a clicked swatch. Hiding the pop-outs at the end also puts the colour in the recent
// list, through setPopoutVisible().
void VColorPicker::onPickedToolChanged()
{
    auto *swatch = qobject_cast<TColor *>(pickedTool());
    if (!swatch)
        return;
    emit colorToolButtonClicked();
    const QColor c = QColor::fromRgb(swatch->colorValue());
    updateToolButtonColor(c);
    setColor(c);
    // updateToolButtonColor has told the change already; a second signal
    // would put a second edit of the selection on the undo stack.
    if (isPopoutVisible())
        IPicker::hideAllPopouts();
}

void VColorPicker::onRecentColorButtonClicked()
{
    const int i = recentButtons.indexOf(qobject_cast<QPushButton *>(sender()));
    // An unknown sender gives -1, and a button without a colour is past the list: with two colours
    // stored, the third button, index 2, does nothing.
    if (i < 0 || i >= recentColors.size())
        return;
    const QColor c = recentColors.at(i);
    updateToolButtonColor(c);
    setColor(c);
    // Moves the colour to the front before hiding; the hide remembers it again, finds it first and
    // adds no duplicate.
    rememberColor();
    hidePopout();
}

QPropertyAnimation *VColorPicker::animatePopoutTo(const QSize &size)
{
    // One resize at a time: a new one stops the last, whose finished() then
    // never comes, and each goes once stopped instead of piling up.
    if (popoutAnimation)
        popoutAnimation->stop();
    auto *anim = new QPropertyAnimation(popout(), "geometry", this);
    anim->setDuration(150);
    anim->setStartValue(popout()->geometry());
    // The position depends on the target height, so the bottom edge stays put: growing from 180 to
    // 322 moves the top up by 142.
    anim->setEndValue(QRect(popoutPosition(size.width(), size.height()), size));
    popoutAnimation = anim;
    // The animation deletes itself when it stops, so callers may connect to it but must not keep
    // the pointer. Its 150 ms run cannot finish before they have connected.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    return anim;
}

void VColorPicker::showColorWheel()
{
    QPropertyAnimation *anim = animatePopoutTo(QSize(200, 322));
    advancedArea->hide();
    // The wheel waits for the full size; the swatches have already made way for it.
    connect(anim, &QPropertyAnimation::finished, this, &VColorPicker::showWheelWidget);
}

void VColorPicker::hideColorWheel()
{
    animatePopoutTo(QSize(200, 180));
    // On the way back nothing waits: the swatches replace the wheel while the pop-out is still
    // shrinking.
    wheelArea->hide();
    advancedArea->show();
}

void VColorPicker::showWheelWidget()
{
    wheelArea->show();
}

/*
 * Declares the palette as a picker whose tools are colour swatches. Slots take in changes from the
 * swatches, wheel, slider and highlighter, and signals pass them on once they are stored.
 */
#pragma once

#include "canvas/palette/ipicker.h"

#include <QColor>
#include <QList>
#include <QPointer>

class PaintSettings;
class QPropertyAnimation;
class QPushButton;
class QSlider;
class TColor;
class VColorWheel;
class VPaintTools;

// The palette: the drawing colour and thickness class shared by every tool,
// with eight swatches, a size slider, a colour wheel and recent colours.
class VColorPicker : public IPicker
{
    Q_OBJECT
public:
    // A null panel is accepted; the palette then keeps its own PaintSettings.
    explicit VColorPicker(VPaintTools *panel);
    ~VColorPicker() override;

    // Limits the stored list and sets the number of recent buttons, so the two must share it.
    static const int recentColorCount = 6;

    QColor color() const { return currentColor; }
    int thickness() const;
    // Returns 0 with a warning for anything outside 0 to 4.
    static int thicknessForSliderValue(int value);
    void setThickness(int thicknessClass, bool notify);
    void setColorAndThickness(const QColor &color, int thicknessClass);
    void setToolColorAndThickness(const QColor &color, int thicknessClass);
    void unusedHook() {}
    // Null when no swatch has this colour; alpha is ignored.
    TColor *findSwatch(const QColor &color) const;
    void rememberColor();
    void pushRecentColor();
    void refreshRecentButtons();

    const QList<QColor> &recentColorList() const { return recentColors; }
    const QList<QPushButton *> &recentColorButtons() const { return recentButtons; }
    QList<TColor *> swatches() const { return swatchList; }
    TColor *swatchNamed(const QString &toolTip) const;
    QSlider *thicknessSlider() const { return slider; }
    VColorWheel *colorWheel() const { return wheel; }
    QWidget *basicArea() const { return advancedArea; }
    QWidget *advancedWheelArea() const { return wheelArea; }
    bool isHighlighterMode() const { return highlighterMode; }
    // Despite the name, the colour in use before the highlighter was chosen; transparent until
    // that first happens.
    QColor savedHighlighterColor() const { return savedColor; }

signals:
    void colorToolButtonClicked();
    void colorWasChanged();
    void thicknessWasChanged();

public slots:
    void onThicknessSliderMovedByUser(int thickness);
    void hideColorWheel();
    void setColor(QColor c);
    void showColorWheel();
    // Unlike setColor(), announces the change to the tools.
    void updateToolButtonColor(QColor c);
    void onHighlighterSelected();
    void onNonHighlighterSelected();

private slots:
    void onPickedToolChanged();
    void onRecentColorButtonClicked();
    void showWheelWidget();

private:
    void loadRecentColors();
    QWidget *buildWheelArea();
    QPropertyAnimation *animatePopoutTo(const QSize &size);

    PaintSettings *settings;
    QColor currentColor;
    // Meaningful only while highlighterMode is true.
    QColor savedColor;
    bool highlighterMode = false;
    // Newest first, with no more than recentColorCount entries.
    QList<QColor> recentColors;
    QList<QPushButton *> recentButtons;
    QSlider *slider = nullptr;
    VColorWheel *wheel = nullptr;
    QWidget *advancedArea = nullptr;
    QWidget *wheelArea = nullptr;
    QList<TColor *> swatchList;
    // Clears itself when a stopped animation is deleted, so it can be tested before stopping.
    QPointer<QPropertyAnimation> popoutAnimation;
};

#pragma once

#include <QLabel>
#include <QRect>

class QAction;
class QMenu;
class QPushButton;
class QSlider;

// The dark strip above the picture while the crop/resize tool is in use.
// Crop mode: the view shows its crop overlay and Apply crops to it. Resize
// mode: a slider picks a new size (a percentage of the screen side), the
// view previews it, Apply resizes to the size in the two labels. The bar
// changes no document itself; it only signals.
class VCropResizeBar : public QLabel
{
    Q_OBJECT
public:
    explicit VCropResizeBar(QWidget *parent = nullptr);
    ~VCropResizeBar() override;

    void setVisible(bool visible) override;
    void setSizeLabels(int width, int height);

    bool isCropMode() const { return cropMode; }
    bool isWidthDriven() const { return widthDriven; }
    float aspectRatio() const { return aspect; }
    int minimumSliderValue() const { return sliderMinimum; }
    int baseSliderValue() const { return sliderBase; }
    QSlider *slider() const { return resizeSlider; }
    QLabel *widthLabel() const { return labelWidth; }
    QLabel *heightLabel() const { return labelHeight; }
    QWidget *sizeGroup() const { return sizeWidget; }
    QPushButton *modeButton() const { return menuButton; }
    QPushButton *cancelButton() const { return buttonCancel; }
    QPushButton *applyButton() const { return buttonApply; }
    QMenu *modeMenu() const { return menu; }
    QAction *resizeModeAction() const { return resizeAction; }
    QAction *cropModeAction() const { return cropAction; }

signals:
    void hideCropWindow();
    void showCropWindow();
    void hideResizeWindow();
    void showResizeWindow();
    void doResize(QRect rect);
    void doCropFromWindow();
    void ChangeToolToArrow();
    void resizeSliderMoved(float scale);
    // The bar is done with: the window's bottom bar comes back.
    void bottomBarWanted();

public slots:
    void onCancel();
    void onResize();
    void onCropClicked();

private slots:
    void onResizeClicked();
    void onResizeSliderMovedByUser(int value);
    void setupSlider();
    float keepAspectRatioWidth(float width);
    float keepAspectRatioHeight(float height);

private:
    int labelNumber(const QLabel *label) const;
    void showBottomBar();

    bool cropMode = true;
    bool widthDriven = true;
    float aspect = 1.0f;
    float screenWidth = 0;
    float screenHeight = 0;
    int sliderMinimum = 1;
    int sliderBase = 100;

    QPushButton *menuButton = nullptr;
    QWidget *sizeWidget = nullptr;
    QSlider *resizeSlider = nullptr;
    QLabel *labelWidth = nullptr;
    QLabel *labelTimes = nullptr;
    QLabel *labelHeight = nullptr;
    QPushButton *buttonCancel = nullptr;
    QLabel *divider = nullptr;
    QPushButton *buttonApply = nullptr;
    QMenu *menu = nullptr;
    QAction *resizeAction = nullptr;
    QAction *cropAction = nullptr;
};

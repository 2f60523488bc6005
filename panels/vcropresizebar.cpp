#include "panels/vcropresizebar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QSlider>

#include "app/uiutils.h"
#include "chrome/flatstyle.h"

namespace {

const QString nineBlanks = QStringLiteral("         ");
const QString sevenBlanks = QStringLiteral("       ");

QIcon twoStateIcon(const QString &normal, const QString &active)
{
    QIcon icon;
    icon.addFile(normal, QSize(20, 20), QIcon::Normal);
    icon.addFile(active, QSize(20, 20), QIcon::Active);
    return icon;
}

} // namespace

VCropResizeBar::VCropResizeBar(QWidget *parent)
    : QLabel(parent)
{
    setMinimumWidth(400);
    setMinimumHeight(40);
    setBackgroundColor(this, QColor(QStringLiteral("#3F3F3F")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    menu = new QMenu();
    auto *menuStyle = new FlatStyle(20);
    menuStyle->setParent(menu);
    menu->setStyle(menuStyle);
    menu->setStyleSheet(QStringLiteral("QMenu { background-color: white; border: 1px solid #BFBFBF;} ")
                        + QStringLiteral("QMenu::item { padding: 5px 35px; }")
                        + QStringLiteral("QMenu::item::enabled {font-family: Segoe UI; font: regular 12px; color: #333333; }")
                        + QStringLiteral("QMenu::item::enabled:selected { color: #fd0059;} ")
                        + QStringLiteral("QMenu::icon { padding-left:10px; width: 20px; height: 20px;} "));
    resizeAction = menu->addAction(twoStateIcon(QStringLiteral(":/assets/resize_icon_active_20x20.png"),
                                                QStringLiteral(":/assets/resize_icon_on_20x20.png")),
                                   tr("Resize Mode"), this, &VCropResizeBar::onResizeClicked);
    resizeAction->setShortcut(QKeySequence());
    cropAction = menu->addAction(twoStateIcon(QStringLiteral(":/assets/crop_icon_active_20x20.png"),
                                              QStringLiteral(":/assets/crop_icon_on_20x20.png")),
                                 tr("Crop Mode"), this, &VCropResizeBar::onCropClicked);
    cropAction->setShortcut(QKeySequence());
    cropAction->setVisible(false);

    menuButton = new QPushButton(this);
    menuButton->setObjectName(QStringLiteral("pushButtonSmallMenu"));
    menuButton->setFlat(true);
    menuButton->setMinimumSize(100, 30);
    menuButton->setMenu(menu);

    sizeWidget = new QWidget(this);
    auto *sizeLayout = new QHBoxLayout(sizeWidget);
    resizeSlider = new QSlider(Qt::Horizontal, sizeWidget);
    resizeSlider->setFocusPolicy(Qt::StrongFocus);
    resizeSlider->setMaximumWidth(150);
    resizeSlider->setRange(1, 200);
    auto *sliderStyle = new FlatStyle(10);
    sliderStyle->setParent(resizeSlider);
    resizeSlider->setStyle(sliderStyle);
    QMap<QString, QString> sliderRules;
    sliderRules.insert(QString(), QStringLiteral("image: url(:/assets/resize_slider_bg.png); height: 16px; min-width: 150px; "));
    sliderRules.insert(QStringLiteral(":groove:horizontal"), QStringLiteral("background: #bfbfbf; height: 2px;"));
    sliderRules.insert(QStringLiteral(":handle:horizontal"),
                       QStringLiteral("image: url(:/assets/resize_handle_16x16.png); margin-top: -7px; margin-bottom: -7px; width: 16px;"));
    applyStyleSheet(resizeSlider, sliderRules);
    connect(resizeSlider, &QSlider::valueChanged, this, &VCropResizeBar::onResizeSliderMovedByUser);

    labelWidth = new QLabel(sizeWidget);
    labelWidth->setEnabled(false);
    labelWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelWidth->setMinimumWidth(40);
    labelWidth->setMaximumWidth(40);
    setForegroundColor(labelWidth, Qt::white);
    labelTimes = new QLabel(QStringLiteral("x"), sizeWidget);
    labelTimes->setContentsMargins(0, 0, 0, 0);
    setForegroundColor(labelTimes, Qt::white);
    labelHeight = new QLabel(sizeWidget);
    labelHeight->setEnabled(false);
    labelHeight->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelHeight->setMinimumWidth(40);
    labelHeight->setMaximumWidth(40);
    setForegroundColor(labelHeight, Qt::white);
    sizeLayout->addWidget(resizeSlider);
    sizeLayout->addWidget(labelWidth);
    sizeLayout->addWidget(labelTimes);
    sizeLayout->addWidget(labelHeight);
    sizeWidget->hide();

    buttonCancel = new QPushButton(sevenBlanks + tr("Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("cancelButton"));
    buttonCancel->setFlat(true);
    buttonCancel->setStyleSheet(QStringLiteral("font: 14px"));
    buttonCancel->setMaximumHeight(20);
    connect(buttonCancel, &QPushButton::clicked, this, &VCropResizeBar::onCancel);

    divider = new QLabel(this);
    divider->setPixmap(QPixmap(QStringLiteral(":/assets/divider_apply_cancel.png")));
    divider->setContentsMargins(0, 0, 0, 0);

    buttonApply = new QPushButton(sevenBlanks + tr("Apply"), this);
    buttonApply->setObjectName(QStringLiteral("acceptButton"));
    buttonApply->setFlat(true);
    buttonApply->setStyleSheet(QStringLiteral("font: 14px"));
    buttonApply->setMaximumHeight(20);
    buttonApply->setDefault(true);
    connect(buttonApply, &QPushButton::clicked, this, &VCropResizeBar::onResize);

    layout->addSpacing(10);
    layout->addWidget(menuButton);
    layout->addStretch(1);
    layout->addWidget(sizeWidget);
    layout->addStretch(1);
    layout->addWidget(buttonCancel);
    layout->addSpacing(20);
    layout->addWidget(divider);
    layout->addSpacing(20);
    layout->addWidget(buttonApply);
    layout->addSpacing(25);

    setVisible(false);
}

VCropResizeBar::~VCropResizeBar()
{
    delete menu;
}

void VCropResizeBar::setVisible(bool visible)
{
    QWidget::setVisible(visible);
}

void VCropResizeBar::setSizeLabels(int width, int height)
{
    labelWidth->setText(QString::number(width));
    labelHeight->setText(QString::number(height));
}

int VCropResizeBar::labelNumber(const QLabel *label) const
{
    return label->text().toInt();
}

void VCropResizeBar::showBottomBar()
{
    emit bottomBarWanted();
}

void VCropResizeBar::onCropClicked()
{
    menuButton->setText(nineBlanks + tr("Crop Mode"));
    menuButton->setStyleSheet(
        QStringLiteral("QPushButton::flat { image: url(:/assets/crop_icon_off_20x20.png);  image-position: left center; text-align: left; } ")
        + QStringLiteral("QPushButton::hover { image: url(:/assets/crop_icon_on_20x20.png);  image-position: left center; } "));
    cropAction->setVisible(false);
    resizeAction->setVisible(true);

    cropMode = true;
    sizeWidget->hide();
    {
        // A raised minimum must not rewrite the labels: they hold the size
        // the page has just put there.
        const QSignalBlocker blocker(resizeSlider);
        resizeSlider->setMinimum(sliderMinimum);
    }
    labelWidth->setEnabled(false);
    labelHeight->setEnabled(false);

    if (labelNumber(labelWidth) >= 20 && labelNumber(labelHeight) >= 20) {
        emit showCropWindow();
        buttonApply->setEnabled(true);
    } else {
        buttonApply->setEnabled(false);
    }
    emit hideResizeWindow();
}

void VCropResizeBar::onResizeClicked()
{
    setupSlider();
    buttonApply->setEnabled(true);
    cropAction->setVisible(true);
    resizeAction->setVisible(false);
    menuButton->setText(nineBlanks + tr("Resize Mode"));
    menuButton->setStyleSheet(
        QStringLiteral("QPushButton::flat { image: url(:/assets/resize_icon_off_20x20.png);  image-position: left center; text-align: left; } ")
        + QStringLiteral("QPushButton::hover { image: url(:/assets/resize_icon_on_20x20.png);  image-position: left center; } "));
    cropMode = false;
    sizeWidget->show();
    labelWidth->setEnabled(true);
    labelHeight->setEnabled(true);
    emit hideCropWindow();
    emit showResizeWindow();
    emit resizeSliderMoved(resizeSlider->value() / float(sliderBase));
}

void VCropResizeBar::setupSlider()
{
    const QRect screen = primaryScreenGeometry();
    screenWidth = screen.width();
    screenHeight = screen.height();
    const float w = labelNumber(labelWidth);
    const float h = labelNumber(labelHeight);
    const float ratioW = screenWidth > 0 ? w / screenWidth : 0;
    const float ratioH = screenHeight > 0 ? h / screenHeight : 0;
    aspect = (w > 0 && h > 0) ? w / h : 1.0f;

    float dominant;
    float side;
    if (ratioH > ratioW) {
        widthDriven = false;
        dominant = ratioH;
        side = screenHeight;
    } else {
        widthDriven = true;
        dominant = ratioW;
        side = screenWidth;
    }
    sliderMinimum = side > 0 ? int(20 / side * 100 + 1) : 1;
    sliderMinimum = qBound(1, sliderMinimum, resizeSlider->maximum());
    // Placing the handle is no move of the user's: the labels keep the
    // document's own size, which a whole percentage would round down.
    const QSignalBlocker blocker(resizeSlider);
    // The lowest value must keep the dominant side at 20 pixels or more from
    // the first resize on, not only after the next crop.
    resizeSlider->setMinimum(sliderMinimum);

    int value = 1;
    if (side > 0 && dominant < side / 20)
        value = int(dominant * 100);
    resizeSlider->setValue(value);
    sliderBase = resizeSlider->value();
}

void VCropResizeBar::onResizeSliderMovedByUser(int value)
{
    int newWidth;
    int newHeight;
    if (widthDriven) {
        newWidth = int(value / 100.0f * screenWidth);
        newHeight = int(newWidth / aspect);
    } else {
        newHeight = int(value / 100.0f * screenHeight);
        newWidth = int(newHeight * aspect);
    }
    // A very long, thin picture would lose its short side altogether.
    setSizeLabels(qMax(1, newWidth), qMax(1, newHeight));
    emit resizeSliderMoved(value / float(qMax(1, sliderBase)));
}

void VCropResizeBar::onResize()
{
    if (cropMode) {
        if (buttonApply->isEnabled())
            emit doCropFromWindow();
        emit hideCropWindow();
    } else {
        const int w = qMax(1, labelNumber(labelWidth));
        const int h = qMax(1, labelNumber(labelHeight));
        emit doResize(QRect(0, 0, w, h));
        emit hideResizeWindow();
    }
    hide();
    emit ChangeToolToArrow();
    showBottomBar();
}

void VCropResizeBar::onCancel()
{
    emit hideCropWindow();
    hide();
    showBottomBar();
    emit ChangeToolToArrow();
}

float VCropResizeBar::keepAspectRatioWidth(float width)
{
    return width / aspect;
}

float VCropResizeBar::keepAspectRatioHeight(float height)
{
    return height * aspect;
}

#include "panels/vzoomcontrols.h"

#include <QColor>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

#include "app/uiutils.h"

namespace {
const int fadeMs = 200;
const int showMs = 2500;
}

VZoomControls::VZoomControls(QWidget *parent)
    : QLabel(parent)
{
    setMinimumSize(250, 40);
    setObjectName(QStringLiteral("zoomControls"));
    auto *layout = new QHBoxLayout(this);

    zoomLabel = new QLabel(tr("100%"), this);
    zoomLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel->setMinimumWidth(50);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setLineWidth(1);
    separator->setMaximumSize(10, 20);
    setForegroundColor(separator, QColor(0x40, 0x40, 0x40));

    oneToOneButton = new QPushButton(QStringLiteral("1:1"), this);
    zoomToFitButton = new QPushButton(tr("Zoom to Fit"), this);
    for (QPushButton *button : {oneToOneButton, zoomToFitButton}) {
        button->setFlat(true);
        button->setObjectName(QStringLiteral("zoomButton"));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    connect(oneToOneButton, &QPushButton::clicked, this, &VZoomControls::oneToOneClicked);
    connect(zoomToFitButton, &QPushButton::clicked, this, &VZoomControls::zoomToFitClicked);

    layout->addSpacing(10);
    layout->addWidget(zoomLabel);
    layout->addWidget(separator);
    layout->addWidget(oneToOneButton);
    layout->addWidget(zoomToFitButton);
    layout->addSpacing(20);

    hideTimer = new QTimer(this);
    // Shown for 2500 ms after the last change, not up to 5 % more.
    hideTimer->setTimerType(Qt::PreciseTimer);
    connect(hideTimer, &QTimer::timeout, this, &VZoomControls::fadeOutToHide);

    opacityEffect = new QGraphicsOpacityEffect(this);
    opacityEffect->setOpacity(1.0);
    setGraphicsEffect(opacityEffect);
    fadeIn = new QPropertyAnimation(opacityEffect, "opacity", this);
    fadeOut = new QPropertyAnimation(opacityEffect, "opacity", this);
    connect(fadeOut, &QPropertyAnimation::finished, this, &QWidget::hide);

    // A label's size hint ignores its layout: take the width the buttons
    // need in the style's fonts, so the page can centre the box from the start.
    ensurePolished();
    resize(layout->sizeHint().expandedTo(minimumSize()));
}

void VZoomControls::setZoomPercent(int percent)
{
    zoomLabel->setText(tr("%1%").arg(percent));
    fadeInToShow();
}

QString VZoomControls::percentText() const
{
    return zoomLabel->text();
}

void VZoomControls::onZoomLevelChanged(int level)
{
    zoomLabel->setText(tr("%1%").arg(level * 25 + 25));
    setVisible(true);
    fadeInToShow();
}

void VZoomControls::fadeInToShow()
{
    if (opacityEffect->opacity() < 1.0) {
        if (fadeIn->state() == QAbstractAnimation::Running)
            return;
        // A fade-out still running would hide the box under the new fade-in.
        fadeOut->stop();
        fadeIn->setDuration(fadeMs);
        fadeIn->setStartValue(0.0);
        fadeIn->setEndValue(1.0);
        fadeIn->start();
    }
    hideTimer->start(showMs);
}

void VZoomControls::fadeOutToHide()
{
    hideTimer->stop();
    if (fadeOut->state() == QAbstractAnimation::Running || opacityEffect->opacity() != 1.0)
        return;
    fadeOut->setDuration(fadeMs);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    fadeOut->start();
}

void VZoomControls::enterEvent(QEvent *event)
{
    hideTimer->stop();
    QLabel::enterEvent(event);
}

void VZoomControls::leaveEvent(QEvent *event)
{
    hideTimer->start(showMs);
    QLabel::leaveEvent(event);
}

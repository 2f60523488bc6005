/*
 * Builds the title row and stacks a dialog's parts in one vertical layout: title at index 0, main
 * widget at 1, button row at 2. Both ways of closing, the close button and closeDialog(), emit
 * brovixDialogClosing() before close(), so a subclass can set its result while the dialog is still
 * open. The frameless window flag isn't set here but left to the subclass.
 */
#include "chrome/vbrovixdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

VBrovixDialog::VBrovixDialog(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);

    auto *titleRow = new QWidget(this);
    titleRow->setMaximumHeight(40);
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(10, 0, 10, 0);

    auto *iconHolder = new QWidget(this);
    auto *iconLayout = new QHBoxLayout(iconHolder);
    iconLayout->setContentsMargins(0, 5, 0, 0);
    auto *icon = new QLabel(iconHolder);
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/brovix_fletching_gray_22x16.png")));
    icon->setMaximumSize(22, 16);
    icon->setScaledContents(true);
    iconLayout->addWidget(icon);
    // Adding the holder to this layout also moves it from the dialog to titleRow.
    titleLayout->addWidget(iconHolder);

    titleLayout->addSpacing(5);
    m_titleLabel = new QLabel(tr("Brovix"), titleRow);
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addStretch(1);

    m_closeButton = new QPushButton(titleRow);
    m_closeButton->setFlat(true);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setMaximumSize(16, 16);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    titleLayout->addWidget(m_closeButton);
    // The signal always comes before the dialog closes.
    connect(m_closeButton, &QPushButton::clicked, this, &VBrovixDialog::brovixDialogClosing);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    m_mainLayout->insertWidget(0, titleRow);
}

void VBrovixDialog::setMainWidget(QWidget *widget)
{
    // Index 1 keeps the widget under the title even if the button row was added first. An earlier
    // main widget isn't removed: it moves down one place, and mainWidget() returns the newest.
    m_mainWidget = widget;
    m_mainLayout->insertWidget(1, widget);
}

void VBrovixDialog::setButtonRow(QWidget *widget)
{
    m_buttonRow = widget;
    m_mainLayout->insertWidget(2, widget);
}

void VBrovixDialog::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void VBrovixDialog::setTitleStyleSheet(const QString &styleSheet)
{
    m_titleLabel->setStyleSheet(styleSheet);
}

void VBrovixDialog::closeDialog()
{
    emit brovixDialogClosing();
    close();
}

#include "mainwindow/vtopwindowframe.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "app/asession.h"
#include "app/uiutils.h"
#include "mainwindow/mainwindow.h"
#include "service/session/alogin.h"
#include "service/session/nuser.h"

namespace {

const char *const kSignedOutStyle =
    "QPushButton::flat { image: url(:/assets/signed_out_icon_36x36.png); }"
    "QPushButton::hover { image: url(:/assets/signed_out_icon_over_36x36.png); }";
const char *const kFreeStyle =
    "QPushButton::flat { image: url(:/assets/toolbar_icon_user_free_off_36x36.png); }"
    "QPushButton::hover { image: url(:/assets/toolbar_icon_user_free_over_36x36.png); }";
const char *const kPremiumStyle =
    "QPushButton::flat { image: url(:/assets/toolbar_icon_user_premium_off_36x36.png); }"
    "QPushButton::hover { image: url(:/assets/toolbar_icon_user_premium_over_36x36.png); }";

QPushButton *windowButton(const char *name)
{
    auto *button = new QPushButton;
    button->setFlat(true);
    button->setObjectName(QLatin1String(name));
    button->setMaximumSize(16, 16);
    return button;
}

} // namespace

QString VTopWindowFrame::blankString()
{
    return QStringLiteral("          ");
}

VTopWindowFrame::VTopWindowFrame(QWidget *menuBar)
    : QWidget(nullptr)
    , m_pressOffset(0, 0)
{
    menuBar->setStyleSheet(QStringLiteral(
        "QMenuBar {background-color: white; } QMenuBar::item {spacing: 120px; padding: 0px 10px; "
        "background: transparent; } "
        "QMenuBar::item:selected { color: #fd0059; } QMenuBar {font-family: Segoe UI; font: 14px; "
        "color: #333333; padding-top: 5px;}"));
    setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    setMaximumHeight(45);

    auto *icon = new QLabel;
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/brovix_fletching_gray_22x16.png")));
    icon->setMaximumSize(22, 16);
    icon->setScaledContents(true);

    MainWindow *window = MainWindow::instance();
    m_minimizeButton = windowButton("minimizeButton");
    m_maximizeButton = windowButton("maximizeButton");
    m_closeButton = windowButton("closeButton");
    if (window) {
        connect(m_minimizeButton, &QPushButton::clicked, window, &QWidget::showMinimized);
        connect(m_closeButton, &QPushButton::clicked, window, &MainWindow::onClose);
    }
    connect(m_maximizeButton, &QPushButton::clicked, this, &VTopWindowFrame::toggleWindowSize);

    m_userInfo = buildUserInfo();

    layout->addSpacing(10);
    layout->addWidget(icon);
    layout->addWidget(menuBar);
    layout->addStretch(1);
    layout->addWidget(m_userInfo);
    layout->addSpacing(10);
    layout->addWidget(m_minimizeButton);
    layout->addSpacing(2);
    layout->addWidget(m_maximizeButton);
    layout->addSpacing(2);
    layout->addWidget(m_closeButton);
    layout->addSpacing(10);

    setBackgroundColor(this, Qt::white);

    if (auto *login = qobject_cast<ALogin *>(ALogin::get()))
        connect(login, &ALogin::didLogin, this, &VTopWindowFrame::onChangeUserInfo);

    if (ASession::isLaunchedByApp())
        m_userInfo->hide();
}

QWidget *VTopWindowFrame::buildUserInfo()
{
    auto *area = new QWidget;
    area->setMinimumHeight(36);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_userButton = new QPushButton;
    m_userButton->setObjectName(QStringLiteral("userInfoButton"));
    m_userButton->setFlat(true);
    m_userButton->setMinimumHeight(36);
    m_userButton->setStyleSheet(QLatin1String(kSignedOutStyle));

    m_accountMenu = new QMenu(area);
    m_accountMenu->setObjectName(QStringLiteral("brovixMenu"));
    m_logoutAction = m_accountMenu->addAction(tr("Logout"));
    connect(m_logoutAction, &QAction::triggered, this, &VTopWindowFrame::onLogout);
    if (MainWindow *window = MainWindow::instance())
        connect(m_logoutAction, &QAction::triggered, window, &MainWindow::onNewBlank);

    m_menuHolder = new QPushButton;
    m_menuHolder->setMaximumWidth(1);
    m_menuHolder->setStyleSheet(QStringLiteral("background-color: white;"));
    m_menuHolder->setMenu(m_accountMenu);

    connect(m_userButton, &QPushButton::clicked, this, &VTopWindowFrame::onUserButtonClicked);

    layout->addWidget(m_menuHolder);
    layout->addWidget(m_userButton);

    if (ALogin::isLoggedIn())
        checkLoginStatus();
    else
        m_userButton->setText(tr("Sign In") + blankString());
    return area;
}

void VTopWindowFrame::showSignedOut()
{
    m_userButton->setText(tr("Sign In") + blankString());
    m_userButton->setStyleSheet(QLatin1String(kSignedOutStyle));
}

void VTopWindowFrame::checkLoginStatus()
{
    m_userButton->setText(ALogin::username() + blankString());
    m_userButton->setStyleSheet(QLatin1String(NUser::isPremium() ? kPremiumStyle
                                                                                   : kFreeStyle));
}

void VTopWindowFrame::enableLogoutAction(bool enable)
{
    m_logoutAction->setEnabled(enable);
}

void VTopWindowFrame::onChangeUserInfo(ELogin login)
{
    if (login == log_ok)
        checkLoginStatus();
}

void VTopWindowFrame::onLogout()
{
    ALogin::logout();
    showSignedOut();
}

void VTopWindowFrame::onUserButtonClicked()
{
    if (ALogin::isLoggedIn())
        m_menuHolder->showMenu();
    else
        emit showLoginDialog(taskLogIn);
}

void VTopWindowFrame::toggleWindowSize()
{
    MainWindow *window = MainWindow::instance();
    if (!window)
        return;
    if (window->isMaximizedLayout()) {
        m_maximizeButton->setStyleSheet(QStringLiteral(
            "QPushButton::flat { border-image: url(:/assets/program_maximize_icon_off_16x16.png); }"
            "QPushButton::hover { border-image: url(:/assets/program_maximize_icon_on_16x16.png); }"
            "QPushButton::pressed { border-image: url(:/assets/program_maximize_icon_on_16x16.png); } "));
        window->enterNormalLayout();
    } else {
        m_maximizeButton->setStyleSheet(QStringLiteral(
            "QPushButton::flat { border-image: url(:/assets/program_windowed_icon_16x16.png); }"
            "QPushButton::hover { border-image: url(:/assets/program_windowed_icon_on_16x16.png); }"
            "QPushButton::pressed { border-image: url(:/assets/program_windowed_icon_on_16x16.png); } "));
        window->enterMaximizedLayout();
    }
}

void VTopWindowFrame::mousePressEvent(QMouseEvent *event)
{
    m_pressOffset = event->pos();
}

void VTopWindowFrame::mouseReleaseEvent(QMouseEvent *)
{
}

void VTopWindowFrame::mouseDoubleClickEvent(QMouseEvent *)
{
    toggleWindowSize();
}

void VTopWindowFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (MainWindow *window = MainWindow::instance())
        window->move(event->globalPos() - m_pressOffset);
}

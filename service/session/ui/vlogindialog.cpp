#include "service/session/ui/vlogindialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "service/session/alogin.h"
#include "service/session/ui/vlogin2factordialog.h"
#include "service/session/ui/vloginerrorwidget.h"
#include "service/session/ui/vloginwidget.h"
#include "service/session/ui/vwaitdialog.h"

namespace {
// Keeps the toggle's text clear of the arrow that the style sheet draws.
const char *const kToggleGap = "    ";
} // namespace

VLoginDialog::VLoginDialog(bool revoked, QWidget *parent)
    : VBrovixDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(390, 330);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setObjectName(QStringLiteral("loginDialog"));
    setStyleSheet(QStringLiteral("QDialog#loginDialog {background-color: white; border: 2px solid #BFBFBF;}"));
    setContentsMargins(0, 10, 0, 0);

    m_pages = new QStackedWidget(this);
    m_loginPage = new VLoginWidget(revoked, this);
    // The wait page is current before the opener hears of the credentials.
    connect(m_loginPage, &VLoginWidget::doLogin, this, &VLoginDialog::onShowWaitingDialog);
    connect(m_loginPage, &VLoginWidget::doLogin, this, &VLoginDialog::doLogin);
    connect(m_loginPage, &VLoginWidget::closeDialog, this, &QWidget::close);

    m_waitPage = new VWaitDialog(this);

    m_errorPage = new VLoginErrorWidget(this, true);
    connect(m_errorPage, &VLoginErrorWidget::errorDisplayed, this, &VLoginDialog::onShowLoginDialog);

    m_twoFactorPage = new VLogin2FactorDialog(this);
    connect(m_twoFactorPage, &VLogin2FactorDialog::doVerify, this, &VLoginDialog::onShowVerifyingDialog);

    m_pages->addWidget(m_loginPage);
    m_pages->addWidget(m_waitPage);
    m_pages->addWidget(m_errorPage);
    m_pages->addWidget(m_twoFactorPage);
    setMainWidget(m_pages);
    onShowLoginDialog();

    if (!revoked) {
        m_choice = ALogin::serviceChoice();
        if (m_choice == 1 || m_choice == 2)
            buildEditionRow();
    }
}

VLoginDialog::~VLoginDialog() = default;

void VLoginDialog::buildEditionRow()
{
    setMinimumSize(340, 380);
    m_loginPage->showChineseLogo();

    auto *row = new QWidget(this);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editionLabel = new QLabel(row);
    m_editionLabel->setObjectName(QStringLiteral("registerLabel"));
    m_editionLabel->setContentsMargins(10, 5, 5, 5);
    layout->addWidget(m_editionLabel);
    m_editionToggle = new QPushButton(row);
    m_editionToggle->setFlat(true);
    m_editionToggle->setObjectName(QStringLiteral("bootstrapToggleButton"));
    m_editionToggle->setMinimumHeight(36);
    m_editionToggle->setContentsMargins(0, 0, 50, 0);
    connect(m_editionToggle, &QPushButton::clicked, this, &VLoginDialog::onBootstrapScreenToogle);
    layout->addWidget(m_editionToggle);
    setButtonRow(row);

    if (m_choice == 1)
        showInternationalEditionTexts();
    else
        showKovastinEditionTexts();
}

void VLoginDialog::showInternationalEditionTexts()
{
    m_choice = 1;
    ALogin::setPreferKovastin(false);
    m_editionLabel->setText(tr("You are currently signing in to %1").arg(QStringLiteral("Jandrove International")));
    m_editionToggle->setText(tr("For users of Jandrove China") + QLatin1String(kToggleGap));
}

void VLoginDialog::showKovastinEditionTexts()
{
    m_choice = 2;
    ALogin::setPreferKovastin(true);
    m_editionLabel->setText(tr("You are currently signing in to Jandrove China"));
    m_editionToggle->setText(QStringLiteral("For users of Jandrove International") + QLatin1String(kToggleGap));
}

void VLoginDialog::onBootstrapScreenToogle()
{
    if (m_choice == 1)
        showKovastinEditionTexts();
    else if (m_choice == 2)
        showInternationalEditionTexts();
}

void VLoginDialog::onLoginCallback(ELogin status)
{
    switch (status) {
    case log_ok:
        close();
        break;
    case log_2factor_required:
        onShowTwoFactorDialog();
        break;
    case log_invalid_auth:
        m_pages->setCurrentWidget(m_errorPage);
        m_errorPage->showInvalidLogin(m_choice);
        break;
    case log_2factor_invalid_code:
        m_pages->setCurrentWidget(m_twoFactorPage);
        m_twoFactorPage->showWrongCode();
        break;
    case log_invalid_cert:
        m_pages->setCurrentWidget(m_errorPage);
        m_errorPage->showSslWarning();
        break;
    case log_auth_expired:
        m_pages->setCurrentWidget(m_errorPage);
        m_errorPage->showPasswordExpired();
        break;
    case log_2factor_expired:
        m_pages->setCurrentWidget(m_twoFactorPage);
        m_twoFactorPage->showSessionExpired();
        break;
    case log_rate_limited:
        m_pages->setCurrentWidget(m_twoFactorPage);
        m_twoFactorPage->showTooManyAttempts();
        break;
    default:
        m_pages->setCurrentWidget(m_errorPage);
        m_errorPage->showConnectionError();
        break;
    }
}

void VLoginDialog::onShowWaitingDialog()
{
    m_waitPage->setText(tr("Logging in..."));
    m_pages->setCurrentWidget(m_waitPage);
}

void VLoginDialog::onShowVerifyingDialog(QString code)
{
    // The wait page first, so that an answer given at once is not hidden.
    m_waitPage->setText(tr("Verifying..."));
    m_pages->setCurrentWidget(m_waitPage);
    ALogin::submitTwoFactorCode(code);
}

void VLoginDialog::onShowTwoFactorDialog()
{
    m_twoFactorPage->prepare();
    m_twoFactorPage->showEnterCodeScreen();
    m_pages->setCurrentWidget(m_twoFactorPage);
}

void VLoginDialog::onShowLoginDialog()
{
    m_pages->setCurrentWidget(m_loginPage);
    // The dialog keeps one default button; on the form it is Login, so that
    // Return in either field logs in.
    m_loginPage->loginButton()->setDefault(true);
}

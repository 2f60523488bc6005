#include "service/session/ui/vlogin2factordialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/launcher.h"
#include "service/session/alogin.h"
#include "service/session/ui/loginstyle.h"
#include "service/session/ui/twostephelpview.h"

VLogin2FactorDialog::VLogin2FactorDialog(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(34, 0, 34, 0);
    layout->addSpacing(20);
    m_icon = new QLabel(this);
    m_icon->setWordWrap(true);
    m_icon->setStyleSheet(QLatin1String(LoginStyle::kLogoText));
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    m_codeScreen = new QWidget(this);
    m_codeScreen->setContentsMargins(0, 0, 0, 0);
    auto *code = new QVBoxLayout(m_codeScreen);
    code->setContentsMargins(0, 0, 0, 0);
    m_instruction = new QLabel(m_codeScreen);
    m_instruction->setWordWrap(true);
    code->addWidget(m_instruction);
    m_code = new QLineEdit(m_codeScreen);
    m_code->setPlaceholderText(tr("Six-digit Code"));
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9-]*$")), m_code));
    connect(m_code, &QLineEdit::textEdited, this, &VLogin2FactorDialog::onValidateInputs);
    code->addWidget(m_code);
    QPushButton *help = LoginStyle::linkButton(tr("I need help getting a verification code >"), m_codeScreen);
    connect(help, &QPushButton::clicked, this, &VLogin2FactorDialog::onNeedHelp);
    code->addWidget(help, 1);
    code->addSpacing(10);
    m_continue = LoginStyle::pushButton(tr("Continue"), m_codeScreen);
    m_continue->setEnabled(false);
    connect(m_continue, &QPushButton::clicked, this, &VLogin2FactorDialog::onVerifyBtnClicked);
    code->addWidget(m_continue);
    code->addSpacing(10);
    layout->addWidget(m_codeScreen);

    m_errorScreen = new QWidget(this);
    auto *error = new QVBoxLayout(m_errorScreen);
    error->addSpacing(15);
    m_error = LoginStyle::errorLabel(m_errorScreen);
    error->addWidget(m_error);
    error->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_ok = LoginStyle::okButton(tr("OK"), 100, QStringLiteral("font: 18px"), m_errorScreen);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &VLogin2FactorDialog::showEnterCodeScreen);
    row->addWidget(m_ok);
    row->addStretch(1);
    error->addLayout(row);
    error->addStretch(1);
    m_errorScreen->hide();
    layout->addWidget(m_errorScreen);
}

VLogin2FactorDialog::~VLogin2FactorDialog() = default;

void VLogin2FactorDialog::prepare()
{
    const QString hint = ALogin::secondFactorHint();
    if (!hint.isEmpty()) {
        m_instruction->setText(tr("We sent a text message with a verification code to:\n%1").arg(hint));
        m_icon->setPixmap(QPixmap(QStringLiteral(":/assets/2factorauth_txt.png")));
    } else {
        m_instruction->setText(tr("Enter the verification code displayed in your Google authenticator app."));
        m_icon->setPixmap(QPixmap(QStringLiteral(":/assets/2factorauth_googleauth.png")));
    }
}

void VLogin2FactorDialog::showEnterCodeScreen()
{
    m_code->clear();
    m_errorScreen->hide();
    m_codeScreen->show();
    m_continue->setEnabled(false);
}

void VLogin2FactorDialog::onValidateInputs()
{
    const bool enough = m_code->text().size() > 5;
    m_continue->setEnabled(enough);
    if (enough)
        m_continue->setDefault(true);
}

void VLogin2FactorDialog::onVerifyBtnClicked()
{
    emit doVerify(m_code->text());
}

void VLogin2FactorDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_codeScreen->hide();
    m_errorScreen->show();
    // A dialog has one default button; on this screen it is OK.
    m_ok->setDefault(true);
}

void VLogin2FactorDialog::showWrongCode()
{
    showError(tr("The code you entered is incorrect."));
}

void VLogin2FactorDialog::showSessionExpired()
{
    showError(tr("Login session expired.  Please try again."));
}

void VLogin2FactorDialog::showTooManyAttempts()
{
    showError(tr("Too many failed login attempts.  Please try again later."));
}

void VLogin2FactorDialog::onNeedHelp()
{
    const QUrl help(ALogin::twoStepHelpUrl(), QUrl::StrictMode);
    QWidget *view = newTwoStepHelpView(this);
    if (!view) {
        // Without the web view module the help is still the service's page.
        Launcher::openUrl(help);
        return;
    }
    m_helpWindow = view;
    // Views of the module are known by their meta-object only.
    connect(view, SIGNAL(urlChanged(QUrl)), this, SLOT(onUrlChanged(QUrl)));
    view->setProperty("url", help);
    view->show();
}

void VLogin2FactorDialog::onUrlChanged(QUrl url)
{
    const QString text = url.toString();
    if (!text.contains(QLatin1String("Login.action")) && !text.contains(QLatin1String("TwoStepHelp.action?complete")))
        return;
    // The window whose page moved closes, even when a newer one is open.
    if (auto *view = qobject_cast<QWidget *>(sender()))
        view->close();
}

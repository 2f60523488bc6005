#include "service/session/ui/vloginwidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "platform/launcher.h"
#include "service/session/alogin.h"
#include "service/session/ncore.h"
#include "service/session/ui/loginstyle.h"

VLoginWidget::VLoginWidget(bool revoked, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(34, 0, 34, 0);
    layout->addStretch(1);

    m_logo = new QLabel(this);
    m_logo->setPixmap(QPixmap(QStringLiteral(":/assets/login_jandrove_logo.png")));
    m_logo->setWordWrap(true);
    m_logo->setStyleSheet(QLatin1String(LoginStyle::kLogoText));
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    if (revoked) {
        auto *notice = new QLabel(tr("This application's access was revoked via the Jandrove web service.  "
                                     "Please re-enter your password."),
                                  this);
        notice->setContentsMargins(0, 0, 0, 0);
        notice->setWordWrap(true);
        notice->setObjectName(QStringLiteral("loginErrorLabel"));
        layout->addWidget(notice);
    } else {
        auto *row = new QWidget(this);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(5);
        auto *question = new QLabel(tr("Don't have an account?"), row);
        question->setObjectName(QStringLiteral("registerLabel"));
        question->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(question);
        QPushButton *signUp = LoginStyle::linkButton(tr("Register now"), row);
        connect(signUp, &QPushButton::clicked, this, &VLoginWidget::onRegister);
        rowLayout->addWidget(signUp);
        rowLayout->addStretch(1);
        layout->addWidget(row);
    }
    layout->addSpacing(10);

    m_username = LoginStyle::lineEdit(tr("Email address or username"), this);
    m_username->setText(ALogin::username());
    connect(m_username, &QLineEdit::textEdited, this, &VLoginWidget::onValidateInputs);
    layout->addWidget(m_username);
    layout->addSpacing(12);

    m_password = LoginStyle::lineEdit(tr("Password"), this);
    m_password->setEchoMode(QLineEdit::Password);
    connect(m_password, &QLineEdit::textEdited, this, &VLoginWidget::onValidateInputs);
    layout->addWidget(m_password);
    layout->addSpacing(7);

    auto *options = new QWidget(this);
    auto *optionsLayout = new QHBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    if (!revoked) {
        m_stay = new QCheckBox(tr("Stay signed in"), options);
        m_stay->setChecked(true);
        connect(m_stay, &QCheckBox::stateChanged, this, &VLoginWidget::onStayLogin);
        optionsLayout->addWidget(m_stay);
    }
    optionsLayout->addStretch(1);
    QPushButton *forgot = LoginStyle::linkButton(tr("Forgot Password?"), options);
    connect(forgot, &QPushButton::clicked, this, &VLoginWidget::onResetPassword);
    optionsLayout->addWidget(forgot);
    layout->addWidget(options);
    // The box starts ticked, so the setting does too, shown or not.
    onStayLogin(Qt::Checked);
    layout->addStretch(1);

    auto *buttons = new QWidget(this);
    buttons->setMaximumHeight(30);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    buttonsLayout->addStretch(1);
    QPushButton *cancel = LoginStyle::pushButton(tr("Cancel"), buttons);
    connect(cancel, &QPushButton::clicked, this, &VLoginWidget::onCancel);
    buttonsLayout->addWidget(cancel);
    m_login = LoginStyle::pushButton(tr("Login"), buttons);
    m_login->setEnabled(false);
    m_login->setDefault(true);
    connect(m_login, &QPushButton::clicked, this, &VLoginWidget::onLogin);
    buttonsLayout->addWidget(m_login);
    layout->addWidget(buttons);
    layout->addSpacing(15);
}

void VLoginWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // What the user types first goes into the form: the name, or with a
    // name kept from last time, the password.
    if (!m_username->hasFocus() && !m_password->hasFocus())
        (m_username->text().isEmpty() ? m_username : m_password)->setFocus(Qt::OtherFocusReason);
}

VLoginWidget::~VLoginWidget() = default;

QUrl VLoginWidget::webPageUrl(const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(ALogin::kovastinAtVersionCheck() ? NCore::kovastinHost() : NCore::webHost());
    url.setPath(path);
    // The client code may come from a setting: it goes into the address
    // encoded, so it cannot add query fields of its own.
    url.setQuery(QStringLiteral("code=") + QString::fromLatin1(QUrl::toPercentEncoding(NCore::clientCode())),
                 QUrl::StrictMode);
    return url;
}

void VLoginWidget::onValidateInputs()
{
    m_login->setEnabled(!m_username->text().isEmpty() && !m_password->text().isEmpty());
}

void VLoginWidget::onLogin()
{
    emit doLogin(m_username->text(), m_password->text());
}

void VLoginWidget::onCancel()
{
    emit closeDialog();
}

void VLoginWidget::onStayLogin(int state)
{
    AppSettings *settings = AppSettings::instance();
    if (state == Qt::Unchecked) {
        settings->setStayLogIn(false);
        // Not kept means not kept: a token stored by an earlier login goes too.
        settings->removeLongAuthToken();
    } else if (state == Qt::Checked) {
        settings->setStayLogIn(true);
    }
}

void VLoginWidget::onRegister()
{
    Launcher::openUrl(webPageUrl(QStringLiteral("/Registration.action")));
}

void VLoginWidget::onResetPassword()
{
    Launcher::openUrl(webPageUrl(QStringLiteral("/RForgotPassword.action")));
}

void VLoginWidget::showChineseLogo()
{
    m_logo->setPixmap(QPixmap(QStringLiteral(":/assets/login_jandrove_chinese_logo.png")));
}

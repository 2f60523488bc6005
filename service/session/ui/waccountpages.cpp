#include "service/session/ui/waccountpages.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBox>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "service/session/alogin.h"
#include "service/session/ncore.h"

namespace {

// Every account page: 250 wide, 20 pixels of margin, the title on top.
QVBoxLayout *pageLayout(QWidget *page, const QString &title)
{
    page->setMaximumWidth(250);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *label = new QLabel(title, page);
    label->setMaximumWidth(400);
    layout->addWidget(label);
    return layout;
}

QLineEdit *field(QWidget *page, QVBoxLayout *layout, const QString &label)
{
    layout->addWidget(new QLabel(label, page));
    auto *edit = new QLineEdit(page);
    edit->setFixedWidth(250);
    layout->addWidget(edit);
    return edit;
}

QPushButton *actionButton(QWidget *page, QVBoxLayout *layout, const QString &text)
{
    auto *button = new QPushButton(text, page);
    button->setMaximumWidth(75);
    button->setEnabled(false);
    layout->addWidget(button, 0, Qt::AlignRight);
    return button;
}

} // namespace

IAccount::IAccount(QWidget *parent)
    : IWidget(parent)
{
}

bool IAccount::hasText(const QString &text)
{
    return !text.isEmpty();
}

bool IAccount::isLongEnoughPassword(const QString &text)
{
    return text.size() > 4;
}

bool IAccount::isEmailAddress(const QString &text)
{
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return hasText(text) && address.match(text).hasMatch();
}

WLogin::WLogin(QWidget *parent)
    : IAccount(parent)
{
    QVBoxLayout *layout = pageLayout(this, tr("<h2> Sign in </h2>"));
    layout->addSpacing(15);
    m_username = field(this, layout, tr("Username:"));
    layout->addSpacing(15);
    m_password = field(this, layout, tr("Password:"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addSpacing(15);
    m_remember = AppSettings::instance()->stayLogIn();
    m_rememberBox = new QCheckBox(tr("Stayed sign in"), this);
    m_rememberBox->setChecked(m_remember);
    layout->addWidget(m_rememberBox);
    layout->addSpacing(10);
    m_signIn = actionButton(this, layout, tr("Sign In"));
    m_signIn->setDefault(true);
    layout->addStretch(1);

    connect(m_username, &QLineEdit::textChanged, this, &WLogin::checkUsername);
    connect(m_password, &QLineEdit::textChanged, this, &WLogin::checkPassword);
    connect(m_password, &QLineEdit::returnPressed, m_signIn, &QPushButton::click);
    connect(m_rememberBox, &QCheckBox::stateChanged, this, &WLogin::onRemember);
    connect(m_signIn, &QPushButton::clicked, this, &WLogin::onSignIn);
}

void WLogin::pageShown()
{
    if (m_remember) {
        m_username->setText(ALogin::username());
        m_password->setText(ALogin::secret());
    } else {
        m_username->clear();
        m_password->clear();
    }
}

void WLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier)) {
        m_signIn->click();
        return;
    }
    IAccount::keyPressEvent(event);
}

void WLogin::updateButton()
{
    m_signIn->setEnabled(m_usernameOk && m_passwordOk);
}

void WLogin::checkUsername(QString username)
{
    m_usernameOk = hasText(username);
    updateButton();
}

void WLogin::checkPassword(QString password)
{
    m_passwordOk = isLongEnoughPassword(password);
    updateButton();
}

void WLogin::onRemember(int state)
{
    AppSettings *settings = AppSettings::instance();
    if (state == Qt::Checked) {
        settings->setStayLogIn(true);
        m_remember = true;
    } else if (state == Qt::Unchecked) {
        settings->removeUsername();
        settings->removeAuthToken();
        // Not kept means not kept: the long session's token goes as well.
        settings->removeLongAuthToken();
        m_remember = false;
    }
}

void WLogin::onSignIn()
{
    ALogin::setCredentials(m_username->text(), m_password->text());
    // Once, however often the button is pressed: one answer, one message.
    connect(ALogin::instance(), &ALogin::didLogin, this, &WLogin::didLogin, Qt::UniqueConnection);
    ALogin::tryLogin(QCallback());
}

void WLogin::didLogin(ELogin result)
{
    if (result == log_ok) {
        emit goHome();
        return;
    }
    const QString unreachable = tr("Brovix could not connect to the Jandrove service. You must create an account "
                                   "and log in to the service before you can start using Brovix");
    QString title;
    QString text = unreachable;
    switch (result) {
    case log_invalid_auth:
        title = tr("Login Failed");
        text = tr("Your username was not found or your password was incorrect.");
        break;
    case log_data_required:
        title = tr("Login Failed - Data Required");
        break;
    case log_permission_denied:
        title = tr("Login Failed - Permission Denied");
        break;
    default:
        title = tr("Login Failed - Unknown");
        break;
    }
    QMessageBox::critical(window(), title, text, QMessageBox::Ok);
}

WForgot::WForgot(QWidget *parent)
    : IAccount(parent)
{
    QVBoxLayout *layout = pageLayout(this, tr("<h2>Reset password</h2>"));
    layout->addSpacing(15);
    auto *hint = new QLabel(tr("Enter either your username or email associated with this account"), this);
    hint->setWordWrap(true);
    hint->setMaximumWidth(400);
    layout->addWidget(hint);
    layout->addSpacing(20);
    m_identity = field(this, layout, tr("Email or username:"));
    layout->addSpacing(15);
    m_reset = actionButton(this, layout, tr("reset"));
    layout->addStretch(1);

    connect(m_identity, &QLineEdit::textChanged, this, &WForgot::validateInputs);
    connect(m_reset, &QPushButton::clicked, this, &WForgot::onSubmit);
}

void WForgot::onSubmit()
{
    emit goHome();
}

void WForgot::onCancel()
{
    // Index 3 names no page of the window's stack, so nothing changes.
    emit pageRequested(3);
}

void WForgot::validateInputs(QString input)
{
    m_reset->setEnabled(hasText(input));
}

WRegister::WRegister(QWidget *parent)
    : IAccount(parent)
{
    QVBoxLayout *layout = pageLayout(this, tr("<h2> Get a free account </h2>"));
    layout->addSpacing(15);
    m_email = field(this, layout, tr("Email:"));
    layout->addSpacing(15);
    m_username = field(this, layout, tr("Username:"));
    layout->addSpacing(15);
    m_password = field(this, layout, tr("Password:"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addSpacing(15);
    m_register = actionButton(this, layout, tr("Register"));
    layout->addStretch(1);

    auto *terms = new QLabel(QStringLiteral("<a href=\"https://%1/legal/tos.php\">%2</a>")
                                 .arg(NCore::webHost(), tr("Terms of Service").toHtmlEscaped()),
                             this);
    terms->setTextFormat(Qt::RichText);
    terms->setOpenExternalLinks(true);
    layout->addWidget(terms);
    auto *agreement = new QLabel(tr("By selecting Register you are agreeing to ") + QLatin1Char('\n')
                                     + tr("our Terms of Service and confirming that you are at ") + QLatin1Char('\n')
                                     + tr("least 13 years old."),
                                 this);
    agreement->setMaximumWidth(250);
    layout->addWidget(agreement);

    connect(m_email, &QLineEdit::textChanged, this, &WRegister::validateInputs);
    connect(m_register, &QPushButton::clicked, this, &WRegister::onRegister);
}

void WRegister::onRegister()
{
}

void WRegister::validateInputs(QString input)
{
    // Enables only: a later invalid address leaves the button as it is.
    if (isEmailAddress(input))
        m_register->setEnabled(true);
}

WWelcome::WWelcome(QWidget *parent)
    : IWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/login_box.png")));
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(596, 515);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture->setStyleSheet(QStringLiteral("background-image: url(:/assets/login_bg.png); background-repeat: repeat;"));
    layout->addWidget(picture);

    m_registerPage = new WRegister(this);
    m_loginPage = new WLogin(this);
    m_forgotPage = new WForgot(this);
    m_toolBox = new QToolBox(this);
    m_toolBox->setMinimumSize(275, 400);
    m_toolBox->setFixedWidth(275);
    m_toolBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    const QIcon closed(QStringLiteral(":/assets/intro_arrow_closed.png"));
    m_toolBox->addItem(m_registerPage, closed, tr("New to Jandrove"));
    m_toolBox->addItem(m_loginPage, closed, tr("Already have an account"));
    m_toolBox->addItem(m_forgotPage, closed, tr("Forgot password"));
    connect(m_toolBox, &QToolBox::currentChanged, this, &WWelcome::onOpen);
    layout->addWidget(m_toolBox);
}

void WWelcome::pageShown()
{
    m_toolBox->setCurrentIndex(1);
}

void WWelcome::pageActivated(int)
{
}

void WWelcome::onOpen(int index)
{
    const QIcon closed(QStringLiteral(":/assets/intro_arrow_closed.png"));
    for (int i = 0; i < m_toolBox->count(); ++i)
        m_toolBox->setItemIcon(i, closed);
    m_toolBox->setItemIcon(index, QIcon(QStringLiteral(":/assets/intro_arrow_open.png")));
}

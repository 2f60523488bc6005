#include "service/session/ui/vloginerrorwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/utils.h"
#include "chrome/vbrovixdialog.h"
#include "service/session/ui/loginstyle.h"

VLoginErrorWidget::VLoginErrorWidget(VBrovixDialog *parent, bool loginDialogMode)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 0, 36, 0);
    layout->addSpacing(10);
    auto *logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/login_jandrove_logo.png")));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    m_label = LoginStyle::errorLabel(this);
    m_label->setMinimumHeight(100);
    layout->addWidget(m_label, 4);
    layout->addStretch(1);

    if (loginDialogMode) {
        m_ok = LoginStyle::okButton(tr("OK"), 240, QStringLiteral("text-align: center; font: 18px;"), this);
        connect(m_ok, &QPushButton::clicked, this, &VLoginErrorWidget::errorWidgetIsClosing);
        connect(m_ok, &QPushButton::clicked, this, &VLoginErrorWidget::errorDisplayed);
    } else {
        m_ok = LoginStyle::okButton(tr("OK"), 240, QStringLiteral("text-align: right; font: 18px;"), this);
        connect(m_ok, &QPushButton::clicked, this, &VLoginErrorWidget::closeDialog);
    }
    layout->addWidget(m_ok);
    layout->addStretch(1);
}

VLoginErrorWidget::~VLoginErrorWidget() = default;

QString VLoginErrorWidget::text() const
{
    return m_label->text();
}

void VLoginErrorWidget::errorWidgetIsClosing()
{
    if (!m_resetOnClose)
        return;
    m_resetOnClose = false;
    openForgotPasswordPage();
}

void VLoginErrorWidget::showConnectionProblem()
{
    m_label->setText(tr("There was a problem connecting to the Jandrove service.  Please try again later."));
}

void VLoginErrorWidget::showQuotaReached()
{
    m_label->setText(tr("Your monthly upload allowance on Jandrove is used up.  The note was not saved; it can be "
                        "saved once the allowance renews."));
}

void VLoginErrorWidget::showNoteNotFound()
{
    m_label->setText(tr("Jandrove no longer holds this note; it may have been deleted there."));
}

void VLoginErrorWidget::showPermissionDenied()
{
    m_label->setText(tr("You don't have permission to do that.  Check the permissions on the object you're "
                        "trying to access and try again."));
}

void VLoginErrorWidget::showPasswordExpired()
{
    m_label->setText(tr("Your password has expired.  Please reset it now."));
    m_resetOnClose = true;
}

void VLoginErrorWidget::showSslWarning()
{
    m_label->setText(tr("Warning: Could not establish a valid SSL connection to the Jandrove service."));
}

void VLoginErrorWidget::showConnectionError()
{
    m_label->setText(tr("There was an error connecting to Jandrove.  Check your internet connection, and try "
                        "again."));
}

void VLoginErrorWidget::showInvalidLogin(int choice)
{
    switch (choice) {
    case 1:
        m_label->setText(tr("Error: invalid username or password.  If your account is on Jandrove China, please "
                            "switch to that service."));
        break;
    case 2:
        m_label->setText(tr("Error: invalid username or password.  If your account is on %1, please switch to "
                            "that service.")
                             .arg(QStringLiteral("Jandrove International")));
        break;
    default:
        m_label->setText(tr("Incorrect username or password."));
        break;
    }
}

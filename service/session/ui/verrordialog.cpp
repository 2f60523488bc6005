#include "service/session/ui/verrordialog.h"

#include "service/session/ui/vloginerrorwidget.h"

VErrorDialog::VErrorDialog(ELogin status, QWidget *parent)
    : VBrovixDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(340, 200);
    setObjectName(QStringLiteral("errorDialog"));
    setStyleSheet(QStringLiteral("QDialog#errorDialog {background-color: white; border: 2px solid #BFBFBF;}"));
    setContentsMargins(0, 10, 0, 25);

    m_page = new VLoginErrorWidget(this, false);
    setMainWidget(m_page);
    connect(m_page, &VLoginErrorWidget::closeDialog, this, &QWidget::close);

    switch (status) {
    case log_connectionFailure: m_page->showConnectionError(); break;
    case log_invalid_auth: m_page->showInvalidLogin(0); break;
    case log_invalid_cert: m_page->showSslWarning(); break;
    case log_auth_expired: m_page->showPasswordExpired(); break;
    case log_permission_denied: m_page->showPermissionDenied(); break;
    case log_quota_reached: m_page->showQuotaReached(); break;
    case log_not_found: m_page->showNoteNotFound(); break;
    default: m_page->showConnectionProblem(); break;
    }
}

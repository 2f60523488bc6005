#pragma once

#include "chrome/vbrovixdialog.h"
#include "service/session/serviceenums.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class VLogin2FactorDialog;
class VLoginErrorWidget;
class VLoginWidget;
class VWaitDialog;

// The modal login window: the login form, a wait page, an error page and
// the two-factor page on one stack, driven by the coordinator's statuses.
// Under a Chinese system locale an edition row below the stack chooses
// between the international edition and the China edition.
class VLoginDialog : public VBrovixDialog
{
    Q_OBJECT
public:
    VLoginDialog(bool revoked, QWidget *parent = nullptr);
    ~VLoginDialog() override;

    QStackedWidget *pages() const { return m_pages; }
    VLoginWidget *loginPage() const { return m_loginPage; }
    VWaitDialog *waitPage() const { return m_waitPage; }
    VLoginErrorWidget *errorPage() const { return m_errorPage; }
    VLogin2FactorDialog *twoFactorPage() const { return m_twoFactorPage; }
    int editionChoice() const { return m_choice; }
    QLabel *editionLabel() const { return m_editionLabel; }
    QPushButton *editionToggle() const { return m_editionToggle; }

signals:
    void doLogin(QString username, QString password);

public slots:
    void onLoginCallback(ELogin status);
    void onShowTwoFactorDialog();
    void onShowLoginDialog();
    void onShowVerifyingDialog(QString code);
    void onShowWaitingDialog();
    void onBootstrapScreenToogle();

private:
    void buildEditionRow();
    void showInternationalEditionTexts();
    void showKovastinEditionTexts();

    QStackedWidget *m_pages;
    VLoginWidget *m_loginPage;
    VWaitDialog *m_waitPage;
    VLoginErrorWidget *m_errorPage;
    VLogin2FactorDialog *m_twoFactorPage;
    int m_choice = 0;
    QLabel *m_editionLabel = nullptr;
    QPushButton *m_editionToggle = nullptr;
};

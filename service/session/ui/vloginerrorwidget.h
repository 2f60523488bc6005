#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class VBrovixDialog;

// One failure text under the service's logo, with OK. Inside the login
// dialog OK leads back to the form (opening the password reset page once
// after the password-expired text); inside the error dialog it closes it.
class VLoginErrorWidget : public QWidget
{
    Q_OBJECT
public:
    VLoginErrorWidget(VBrovixDialog *parent, bool loginDialogMode);
    ~VLoginErrorWidget() override;

    void showConnectionProblem();
    void showPermissionDenied();
    void showPasswordExpired();
    void showSslWarning();
    void showConnectionError();
    void showQuotaReached();
    void showNoteNotFound();
    // choice: the login dialog's edition choice, 0 none, 1 international,
    // 2 China edition.
    void showInvalidLogin(int choice);

    QString text() const;
    QLabel *errorLabel() const { return m_label; }
    QPushButton *okButton() const { return m_ok; }

signals:
    void closeDialog();
    void errorDisplayed();

public slots:
    void errorWidgetIsClosing();

private:
    bool m_resetOnClose = false;
    QLabel *m_label;
    QPushButton *m_ok;
};

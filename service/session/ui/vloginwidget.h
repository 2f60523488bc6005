#pragma once

#include <QUrl>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login form: user name and password, "Stay signed in", the links to
// the registration and password reset pages, Cancel and Login. Built for a
// revoked session it shows the revoked notice instead of the registration
// row and leaves out "Stay signed in".
class VLoginWidget : public QWidget
{
    Q_OBJECT
public:
    VLoginWidget(bool revoked, QWidget *parent = nullptr);
    ~VLoginWidget() override;

    QLabel *logoLabel() const { return m_logo; }
    QLineEdit *usernameField() const { return m_username; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QCheckBox *stayBox() const { return m_stay; }

    // A page on the web site of the edition that passed the version check,
    // carrying the client code.
    static QUrl webPageUrl(const QString &path);

signals:
    void doLogin(QString username, QString password);
    void closeDialog();

public slots:
    void onLogin();
    void onCancel();
    void onRegister();
    void onResetPassword();
    void showChineseLogo();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onValidateInputs();
    void onStayLogin(int state);

private:
    QLabel *m_logo;
    QLineEdit *m_username;
    QLineEdit *m_password;
    QPushButton *m_login;
    QCheckBox *m_stay = nullptr;
};

/*
 * Declares three account forms on a common base, and a container widget that hands out a typed
 * pointer to each. The base carries static text checks, which need no instance, and two navigation
 * signals, so a form can ask for another page without knowing the window that holds it. The
 * container has signals of its own and a slot that takes an index.
 */
#pragma once

#include <QWidget>

#include "chrome/iwidget.h"
#include "service/session/serviceenums.h"

// Forward declarations are enough while these are used only as pointers; code that calls into them
// includes the Qt header itself.
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBox;

// The account pages of the welcome box. The program signs in through the
// login dialog; these pages are kept but nothing in it builds them.
class IAccount : public IWidget
{
    Q_OBJECT
public:
    explicit IAccount(QWidget *parent = nullptr);

    // The checks behind the pages' buttons.
    static bool hasText(const QString &text);
    static bool isLongEnoughPassword(const QString &text);
    static bool isEmailAddress(const QString &text);

signals:
    // Back to the window's home page, or to another page of its stack.
    void goHome();
    void pageRequested(int index);
};

class WLogin : public IAccount
{
    Q_OBJECT
public:
    explicit WLogin(QWidget *parent = nullptr);

    void pageShown() override;

    // The const covers the pointer member only, so a caller can still change the widget it gets.
    QPushButton *signInButton() const { return m_signIn; }
    QCheckBox *rememberBox() const { return m_rememberBox; }
    QLineEdit *usernameEdit() const { return m_username; }
    QLineEdit *passwordEdit() const { return m_password; }

public slots:
    void onSignIn();

private slots:
    // By value, which for an implicitly shared QString copies no text.
    void checkUsername(QString username);
    void checkPassword(QString password);
    void onRemember(int state);
    void didLogin(ELogin result);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateButton();

    // The flags start at a known value. The widget pointers below have no initialiser, so the
    // constructor must set each one before an accessor is used.
    bool m_usernameOk = false;
    bool m_passwordOk = false;
    bool m_remember = false;
    QPushButton *m_signIn;
    QCheckBox *m_rememberBox;
    QLineEdit *m_username;
    QLineEdit *m_password;
};

class WForgot : public IAccount
{
    Q_OBJECT
public:
    explicit WForgot(QWidget *parent = nullptr);

    QLineEdit *identityEdit() const { return m_identity; }
    QPushButton *resetButton() const { return m_reset; }

public slots:
    void onSubmit();
    void onCancel();
    void validateInputs(QString input);

private:
    QLineEdit *m_identity;
    QPushButton *m_reset;
};

class WRegister : public IAccount
{
    Q_OBJECT
public:
    explicit WRegister(QWidget *parent = nullptr);

    QLineEdit *emailEdit() const { return m_email; }
    QPushButton *registerButton() const { return m_register; }

public slots:
    void onRegister();
    void validateInputs(QString input);

private:
    QLineEdit *m_email;
    // Only the e-mail edit and the button have accessors; this edit and the password stay inside
    // the class.
    QLineEdit *m_username;
    QLineEdit *m_password;
    QPushButton *m_register;
};

// The welcome box: a sign-up picture beside the three account pages.
class WWelcome : public IWidget
{
    Q_OBJECT
public:
    explicit WWelcome(QWidget *parent = nullptr);

    void pageShown() override;
    void pageActivated(int index) override;

    WLogin *loginPage() const { return m_loginPage; }
    WRegister *registerPage() const { return m_registerPage; }
    WForgot *forgotPage() const { return m_forgotPage; }
    QToolBox *toolBox() const { return m_toolBox; }

signals:
    void doForgot();
    void doCreate();
    void doLogin();

public slots:
    void onOpen(int index);

private:
    // QToolBox::widget() returns a plain QWidget, so these typed pointers spare callers a cast.
    WLogin *m_loginPage;
    WRegister *m_registerPage;
    WForgot *m_forgotPage;
    QToolBox *m_toolBox;
};

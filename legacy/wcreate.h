/*
 * Declares a page that gives callers access to its three line edits and has its two button
 * handlers as public slots, so other code can trigger them too.
 */
#pragma once

#include "chrome/iwidget.h"

class QLineEdit;

// Invitation to create an account or to sign in.
class WCreate : public IWidget
{
    Q_OBJECT
public:
    explicit WCreate(QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* userNameField() const { return m_userName; }
    QLineEdit* passwordField() const { return m_password; }

public slots:
    void onLogin();
    void onRegister();

private:
    QLineEdit* m_email = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
};

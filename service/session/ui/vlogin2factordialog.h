#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;


// The login dialog's two-factor page: where the code comes from, the code
// field and Continue, and the service's verdict on a wrong, expired or too
// often repeated code. Its help link opens the two-step help in a window of
// its own.
class VLogin2FactorDialog : public QWidget
{
    Q_OBJECT
public:
    explicit VLogin2FactorDialog(QWidget *parent = nullptr);
    ~VLogin2FactorDialog() override;

    void prepare();
    void showWrongCode();
    void showSessionExpired();
    void showTooManyAttempts();

    QLabel *iconLabel() const { return m_icon; }
    QLabel *instructionLabel() const { return m_instruction; }
    QLineEdit *codeField() const { return m_code; }
    QPushButton *continueButton() const { return m_continue; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *okButton() const { return m_ok; }
    QWidget *codeScreen() const { return m_codeScreen; }
    QWidget *errorScreen() const { return m_errorScreen; }
    QWidget *helpWindow() const { return m_helpWindow; }

signals:
    void doVerify(QString code);

public slots:
    void onNeedHelp();
    void onVerifyBtnClicked();
    void showEnterCodeScreen();
    void onUrlChanged(QUrl url);

private slots:
    void onValidateInputs();

private:
    void showError(const QString &text);

    QLabel *m_icon;
    QLabel *m_instruction;
    QLineEdit *m_code;
    QPushButton *m_continue;
    QLabel *m_error;
    QPushButton *m_ok;
    QWidget *m_codeScreen;
    QWidget *m_errorScreen;
    QPointer<QWidget> m_helpWindow;
};

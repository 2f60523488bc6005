#pragma once

#include "chrome/vbrovixdialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// The program's modal message box. exec() gives 0 for the accept button,
// 1 for the reject button and 0x400000 for the cancel button, the close
// button and Escape. It is always parented to the main window and deletes
// itself when closed.
class VMessageBox : public VBrovixDialog
{
    Q_OBJECT
public:
    enum Result { AcceptResult = 0, RejectResult = 1, CancelResult = 0x400000 };

    explicit VMessageBox(QWidget *parent = nullptr);
    ~VMessageBox() override;

    void setText(const QString &text);
    QPushButton *addAcceptButton(const QString &text);
    QPushButton *addRejectButton(const QString &text);
    QPushButton *addCancelButton(const QString &text);

    QLabel *textLabel() const { return m_textLabel; }

    static int showMessage(const QString &text, const QString &buttonText, QWidget *parent);
    static void showMessage(const QString &text, QWidget *parent = nullptr);

    // The box that showMessage is showing now, if any.
    static VMessageBox *sharedBox();

public slots:
    void reject() override;

private slots:
    void acceptClicked();
    void rejectClicked();
    void cancelClicked();

private:
    QPushButton *addButton(const QString &text);

    QHBoxLayout *m_buttonLayout;
    QLabel *m_textLabel = nullptr;
};

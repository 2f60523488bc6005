#pragma once

#include <QDialog>

class QGridLayout;
class QPlainTextEdit;
class QPushButton;

// A small modal editor for a piece of plain text, confirmed with "OK" or
// dropped with "Cancel"; the caller reads text() when exec() gives 1.
class BrovixTextDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BrovixTextDialog(QWidget *parent = nullptr);
    ~BrovixTextDialog() override;

    void setText(const QString &text);
    QString text() const;
    // Starts with the cursor after the last character.
    int exec() override;

    QPlainTextEdit *editor() const { return m_editor; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QGridLayout *m_layout;
    QPlainTextEdit *m_editor;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

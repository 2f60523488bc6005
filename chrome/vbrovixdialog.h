#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

// Base of every white frameless dialog: a title row (icon, title, close
// button), then the dialog's own widget, then its button row.
class VBrovixDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VBrovixDialog(QWidget *parent = nullptr);

    void setMainWidget(QWidget *widget);
    void setButtonRow(QWidget *widget);
    void setTitle(const QString &title);
    void setTitleStyleSheet(const QString &styleSheet);

    QWidget *mainWidget() const { return m_mainWidget; }
    QWidget *buttonRow() const { return m_buttonRow; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QVBoxLayout *mainLayout() const { return m_mainLayout; }
    QPushButton *closeButton() const { return m_closeButton; }

signals:
    void brovixDialogClosing();

public slots:
    void closeDialog();

private:
    QLabel *m_titleLabel;
    QVBoxLayout *m_mainLayout;
    QWidget *m_mainWidget = nullptr;
    QWidget *m_buttonRow = nullptr;
    QPushButton *m_closeButton;
};

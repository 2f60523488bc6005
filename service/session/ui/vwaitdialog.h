#pragma once

#include <QWidget>

class QLabel;

// The login dialog's wait page: a turning loader beside one line of text.
class VWaitDialog : public QWidget
{
    Q_OBJECT
public:
    explicit VWaitDialog(QWidget *parent = nullptr);
    ~VWaitDialog() override;

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_text;
};

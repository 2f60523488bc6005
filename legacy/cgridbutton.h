#pragma once

#include <QLabel>

// The service button: a framed label with the service's grid picture and
// name that reports a press as a click.
class CGridButton : public QLabel
{
    Q_OBJECT
public:
    explicit CGridButton(QWidget* parent = nullptr);

    void setInactiveLook();
    void setActiveLook();

    QLabel* iconLabel() const { return m_icon; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_icon = nullptr;
};

#pragma once

#include <QWidget>

// Base of every page of the main window's page stack. The window calls the
// four hooks around a page switch: old pageLeft, new pageShown, the switch,
// old pageHidden, new pageActivated.
class IWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IWidget(QWidget *parent = nullptr);

    virtual void pageShown();
    virtual void pageActivated(int index);
    virtual void pageLeft();
    virtual void pageHidden();
};

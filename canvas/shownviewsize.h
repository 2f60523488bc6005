#pragma once

#include <QObject>

class QWidget;

// Pushes the size of the program window's canvas view to the document
// while the view is shown (and an empty size when it is not), for the
// factor marks are sized by. A view outside the program window pushes
// nothing: there is no window view then.
class ShownViewSize : public QObject
{
    Q_OBJECT
public:
    explicit ShownViewSize(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void push();

    QWidget *view;
};

#include "canvas/shownviewsize.h"

#include <QEvent>
#include <QSizeF>
#include <QWidget>

#include "app/uiutils.h"
#include "document/dbrovix.h"

ShownViewSize::ShownViewSize(QWidget *view)
    : QObject(view), view(view)
{
    view->installEventFilter(this);
}

bool ShownViewSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize))
        push();
    return false;
}

void ShownViewSize::push()
{
    QWidget *main = programWindow();
    if (!main || view->window() != main)
        return;
    // Until the window is up with the page shown the view has a made-up
    // size (about 100 pixels while the window is built); a factor taken
    // from it would last for the document's life.
    DBrovix::setShownViewSize(view->isVisible() ? QSizeF(view->size()) : QSizeF());
}

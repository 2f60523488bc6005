// The change guard asked before a document is replaced, and closing the window.
#include "mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStackedWidget>
#include <QThread>

#include "app/appsettings.h"
#include "app/asession.h"
#include "canvas/wcanvas.h"
#include "canvas/wscreenshot.h"
#include "chrome/iwidget.h"

bool MainWindow::guardPasses()
{
    if (!canvasPage->isDirty())
        return true;
    canvasPage->stopAutoave();
    const int result = ASession::askDiscardChanges();
    // The timer runs again whatever the answer: after a Discard the command
    // may show its new document on the page already shown, which starts
    // nothing, or show none at all.
    canvasPage->startAutosave();
    if (result == 1) {
        canvasPage->discardChanges();
        return true;
    }
    return false;
}

bool MainWindow::checkForNewChanges(bool)
{
    return guardPasses();
}

bool MainWindow::checkForNewChanges()
{
    return checkForNewChanges(false);
}

void MainWindow::checkForNewChanges(const char *method)
{
    // A capture under way takes no new command; asking would bring the
    // window up over its overlay, and Discard would throw changes away for a
    // capture that never comes.
    if (WScreenshot::captureInProgress())
        return;
    // The question is asked over the window, also when it was hidden.
    if (canvasPage->isDirty())
        show();
    if (!guardPasses())
        return;
    QMetaObject::invokeMethod(this, method, Qt::AutoConnection);
}

void MainWindow::onClose()
{
    if (currentPageIndex() != 1)
        return;
    if (AppSettings::instance()->keepBrovixInBackground() == 2)
        hide();
    else
        onQuit();
}

void MainWindow::onQuit()
{
    if (checkForNewChanges(false))
        QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    sessionClosing();
    event->ignore();
    const bool leaving = checkForNewChanges(true);
    if (leaving) {
        event->accept();
        if (auto *page = qobject_cast<IWidget *>(pageStack->currentWidget()))
            page->pageLeft();
    }
    AppSettings::instance()->sync();
    // A close from the window manager is a Quit: the run no longer ends by
    // itself when its last window goes. As with Qt's own quit on the last
    // window, only a running event loop is ended; a quit without one would
    // make every later loop return at once.
    if (leaving && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

// The main window's part in the service session: the coordinator starts
// with the window, a failed service check is retried whenever the program
// becomes active, and usage sessions are counted and reported on activation
// and on closing.
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QEvent>

#include "panels/vbottommenubar.h"
#include "service/session/alogin.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"

void MainWindow::startSession()
{
    qApp->installEventFilter(this);
    ALogin::instance();
    loadLastSessionTime();
    NCore::detectClientCode();
}

void MainWindow::connectSession()
{
    connect(ALogin::instance(), &ALogin::bootstrapCompleted, bottomBar, &VBottomMenuBar::enableShareButton);
}

void MainWindow::sessionWindowActivated()
{
    recordSession();
    reportSessions();
}

void MainWindow::sessionClosing()
{
    reportSessions();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationActivate)
        ALogin::startBootstrap();
    return QWidget::eventFilter(watched, event);
}

// The main window's part in the service session: the coordinator starts
// with the window, a failed service check is retried whenever the program
// becomes active, usage sessions are counted and reported on activation
// and on closing, and the canvas page's login and error requests open their
// dialogs over the window.
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include "canvas/wcanvas.h"
#include "document/servicehost.h"
#include "panels/vbottommenubar.h"
#include "service/session/alogin.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nnote.h"
#include "service/session/ui/verrordialog.h"
#include "service/session/ui/vlogindialog.h"
#include "service/session/ui/waccountinfo.h"

namespace {
// The login or error dialog on show: a second request while one is open
// brings that one forward instead of stacking another over it.
QPointer<QDialog> s_serviceDialog;

bool raiseOpenDialog()
{
    if (!s_serviceDialog)
        return false;
    s_serviceDialog->raise();
    s_serviceDialog->activateWindow();
    return true;
}
} // namespace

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
    connect(canvasPage, &WCanvas::loginDialogRequested, this, &MainWindow::openLoginDialog, Qt::UniqueConnection);
    connect(canvasPage, &WCanvas::serviceErrorToShow, this, &MainWindow::openServiceError, Qt::UniqueConnection);
    connect(ServiceDocumentHost::noteClient(), &NNote::onNoteShared, this, &MainWindow::onNoteShared,
            Qt::UniqueConnection);
}

void MainWindow::openLoginDialog(ETask, EShareMethod, bool revoked)
{
    if (raiseOpenDialog())
        return;
    // The canvas page has remembered the task; the dialog is the same for all.
    QPointer<VLoginDialog> dialog = new VLoginDialog(revoked, this);
    s_serviceDialog = dialog.data();
    connect(dialog.data(), &VLoginDialog::doLogin, canvasPage, &WCanvas::onAttemptLogin);
    connect(ALogin::instance(), &ALogin::didLogin, dialog.data(), &VLoginDialog::onLoginCallback);
    dialog->exec();
    // A login still under way reports to nobody once the dialog has gone.
    delete dialog.data();
}

void MainWindow::openServiceError(ELogin status)
{
    if (raiseOpenDialog())
        return;
    QPointer<VErrorDialog> dialog = new VErrorDialog(status, this);
    s_serviceDialog = dialog.data();
    dialog->exec();
    delete dialog.data();
}

void MainWindow::onAccountInfo()
{
    QPointer<WAccountInfo> dialog = new WAccountInfo(this);
    dialog->exec();
    delete dialog.data();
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

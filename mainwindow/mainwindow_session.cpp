// The main window's part in the service session: the coordinator starts
// with the window, a failed service check is retried whenever the program
// becomes active, usage sessions are counted and reported on activation
// and on closing, and the canvas page's login and error requests open their
// dialogs over the window.
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "app/appsettings.h"
#include "canvas/wcanvas.h"
#include "dialogs/updatehelper.h"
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
    // The coordinator is made with the window (what it knows of a kept
    // session shows in the first paint); its service check waits for the
    // start's work (installHosts has said so before the note client made it).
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
    scheduleStartWork();
}

void MainWindow::scheduleStartWork()
{
    // A window on its way to the screen has not painted by the first turn;
    // its paint calls for the work then, or, should no paint come (a window
    // mapped away from view), a second later.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || firstPaintSeen)
            runStartWork();
        else
            QTimer::singleShot(1000, this, &MainWindow::runStartWork);
    });
}

void MainWindow::noteFirstPaint()
{
    if (firstPaintSeen)
        return;
    firstPaintSeen = true;
    // The next turn: after the paint has reached the screen.
    QTimer::singleShot(0, this, &MainWindow::runStartWork);
}

void MainWindow::runStartWork()
{
    if (startWorkDone)
        return;
    startWorkDone = true;
    ALogin::setCheckWhenMade(true);
    ALogin::startBootstrap();
    // The start's own check, only when allowed: a check asked for from the
    // menu meanwhile has been made already.
    if (AppSettings::instance()->checkUpdates())
        updateHelper->checkUpdate();
    if (activatedBeforeStartWork)
        sessionWindowActivated();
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
    // The usage report goes out with the start's work, not before the paint.
    if (!startWorkDone) {
        activatedBeforeStartWork = true;
        return;
    }
    recordSession();
    reportSessions();
}

void MainWindow::sessionClosing()
{
    reportSessions();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A failed check is tried again on activation, never before the start's.
    if (event->type() == QEvent::ApplicationActivate && startWorkDone)
        ALogin::startBootstrap();
    return QWidget::eventFilter(watched, event);
}

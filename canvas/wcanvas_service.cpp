/*
 * Sends the document to the note service as a new or updated note, shares it, or exports it to the
 * desktop application when the service's bootstrap has not succeeded. A request that needs a login
 * records its task in pendingTask and its share method in pendingShareMethod, then asks for the
 * login dialog. onAttemptLogin turns the task into the name of the method to run after the login,
 * and that method looks at the session and the document afresh. The export path runs from
 * generateJDEX through the session's last export path to the desktop client.
 */
#include "canvas/wcanvas.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

#include "app/asession.h"
#include "app/qcallback.h"
#include "canvas/bxcanvas.h"
#include "canvas/canvashost.h"
#include "document/dbrovix.h"
#include "mainwindow/vmessagebox.h"
#include "service/session/alogin.h"
#include "service/session/jdbridge.h"

// The note service's login, upload and share paths, and the hand-off to
// the desktop note application when the service cannot be reached.

void WCanvas::connectSession()
{
    auto *login = qobject_cast<ALogin *>(ALogin::get());
    if (!login)
        return;
    connect(login, &ALogin::userIsLoggedIn, this, &WCanvas::onUserIsLoggedIn);
    connect(login, &ALogin::userIsLoggedOut, this, &WCanvas::onUserIsLoggedOut);
    // A login made before this page connected sends no further signal, so its handler is run by
    // hand.
    if (ALogin::isLoggedIn())
        onUserIsLoggedIn();
}

// The pending task decides what follows the login: taskShare, for example, resumes in
// onShareToJandrove with the share method stored earlier, while taskLogIn passes an empty
// callback. The continuations are given by name as strings, so renaming one of those methods means
// changing it here too; the compiler will not notice.
void WCanvas::onAttemptLogin(const QString &username, const QString &password)
{
    ALogin::setCredentials(username, password);
    const char *continuation = nullptr;
    switch (pendingTask) {
    case taskLogIn:
        break;
    case taskSave:
        continuation = "onAddToJandrove";
        break;
    case taskShare:
        continuation = "onShareToJandrove";
        break;
    default:
        return;
    }
    ALogin::tryLogin(continuation ? QCallback(this, continuation) : QCallback());
}

void WCanvas::onUserIsLoggedIn()
{
    // This handler can run more than once, by hand from connectSession and by signal; the unique
    // connection keeps one login result from being reported twice.
    if (auto *login = qobject_cast<ALogin *>(ALogin::get()))
        connect(login, &ALogin::didLogin, this, &WCanvas::onShowErrorDialog, Qt::UniqueConnection);
    pendingTask = taskLogIn;
}

void WCanvas::onUserIsLoggedOut()
{
    if (auto *login = qobject_cast<ALogin *>(ALogin::get()))
        disconnect(login, &ALogin::didLogin, this, &WCanvas::onShowErrorDialog);
}

void WCanvas::showLoginDialog(ETask task)
{
    pendingTask = task;
    emit loginDialogRequested(ETask(pendingTask), pendingShareMethod, false);
}

void WCanvas::showLoginDialog(ETask task, EShareMethod method)
{
    // Stored before the call, because the other overload emits pendingShareMethod with the
    // request.
    pendingShareMethod = method;
    showLoginDialog(task);
}

void WCanvas::onShowErrorDialog(ELogin status)
{
    if (status == log_ok)
        return;
    // An expired second factor needs a new login rather than an error message. The task and share
    // method go along unchanged, so the interrupted work can resume.
    if (status == log_2factor_expired) {
        CanvasHost::instance()->logOut();
        emit loginDialogRequested(ETask(pendingTask), pendingShareMethod, true);
        return;
    }
    emit serviceErrorToShow(status);
}

void WCanvas::onAddToJandrove()
{
    hideIntroSlide();
    pendingTask = taskLogIn;
    if (!ALogin::isBootstrapOk()) {
        saveToJDEX();
    } else if (ALogin::isLoggedIn()) {
        // A document that has its note already (a reopened one) updates it
        // rather than making a second one.
        if (document && !document->noteGuid.isEmpty())
            updateNoteWithJUMA();
        else
            createNoteWithJUMA();
    } else if (ALogin::hasCredentials()) {
        // The callback enters this method again after the login, so the choice between creating
        // and updating is made then.
        ALogin::tryLogin(QCallback(this, "onAddToJandrove"));
    } else {
        showLoginDialog(taskSave);
    }
}

void WCanvas::onUpdateToJandrove()
{
    hideIntroSlide();
    if (!ALogin::isBootstrapOk())
        return;
    if (ALogin::isLoggedIn()) {
        updateNoteWithJUMA();
        return;
    }
    qDebug() << "user not login but present with udpate to jandrove button";
    // After this login the work resumes in onAddToJandrove, which updates the note if the document
    // has a noteGuid and creates one otherwise.
    showLoginDialog(taskSave);
}

void WCanvas::onShareToJandrove()
{
    pendingTask = taskLogIn;
    if (!document)
        return;
    // No note yet: create one and share it. A note with unsent edits is updated first; an
    // unchanged one is shared without drawing or uploading the picture again.
    if (document->noteGuid.isEmpty())
        createNoteWithJUMAAndShare(pendingShareMethod);
    else if (document->dirty)
        updateNoteWithJUMAAndShare(pendingShareMethod);
    else
        document->shareToService(pendingShareMethod);
}

void WCanvas::tryShare(EShareMethod method)
{
    hideIntroSlide();
    // onShareToJandrove takes no argument and reads the method from here, whether called directly
    // or after a login.
    pendingShareMethod = method;
    if (ALogin::isLoggedIn())
        onShareToJandrove();
    else
        showLoginDialog(taskShare);
}

void WCanvas::tryCreateAndShare(EShareMethod method)
{
    hideIntroSlide();
    if (!ALogin::isBootstrapOk())
        saveToJDEX();
    else if (ALogin::isLoggedIn())
        createNoteWithJUMAAndShare(method);
    else
        showLoginDialog(taskShare, method);
}

void WCanvas::tryUpdateAndShare(EShareMethod method)
{
    hideIntroSlide();
    if (!ALogin::isBootstrapOk())
        return;
    if (ALogin::isLoggedIn()) {
        updateNoteWithJUMAAndShare(method);
        return;
    }
    qDebug() << "ERROR: user not login but update note???";
    showLoginDialog(taskShare, method);
}

void WCanvas::createNoteWithJUMA()
{
    // Set before the upload starts, so that a login asked for by onShowErrorDialog comes back to
    // saving.
    pendingTask = taskSave;
    if (document && canvas)
        document->createNote(canvas->renderImage(), shareNone);
}

void WCanvas::updateNoteWithJUMA()
{
    pendingTask = taskSave;
    if (document && canvas)
        document->updateNote(canvas->renderImage(), shareNone);
}

void WCanvas::createNoteWithJUMAAndShare(EShareMethod method)
{
    pendingTask = taskShare;
    pendingShareMethod = method;
    if (document && canvas)
        document->createNote(canvas->renderImage(), method);
}

void WCanvas::updateNoteWithJUMAAndShare(EShareMethod method)
{
    pendingTask = taskShare;
    pendingShareMethod = method;
    if (document && canvas)
        document->updateNote(canvas->renderImage(), method);
}

bool WCanvas::generateJDEX()
{
    if (!document || !canvas || document->elements.isEmpty())
        return false;
    const QString path = document->writeJdexExport(canvas->renderImage());
    // A failed export leaves nothing to hand over.
    ASession::setLastJdexPath(path);
    if (path.isEmpty())
        return false;
    // The QFile only holds the path and is never opened here; deleting the earlier one leaves its
    // file on disk.
    delete jdexFile;
    jdexFile = new QFile(path);
    return true;
}

void WCanvas::saveToJDEX()
{
    findDesktopClientPath();
    if (!ASession::isJdAppInstalled()) {
        ASession::askDownloadJdApp();
        return;
    }
    if (generateJDEX() && !ASession::jdAppExe().isEmpty()) {
        // A result of 32 or more counts as launched. At 31 or below the document keeps its dirty
        // flag.
        if (openJdexInDesktopClient(ASession::lastJdexPath()) > 31)
            document->dirty = false;
        else
            qDebug() << "launching jandrove returns an error";
        return;
    }
    // Reached when there was nothing to export, as with an empty document, when the export failed,
    // or when no client path is known.
    VMessageBox::showMessage(tr("Fail to sync") + QLatin1Char('\n')
                                 + tr("Failed to sync to Jandrove.  Please make sure you have Jandrove application installed"),
                             this);
}

void WCanvas::goShare()
{
    // The method must be set before the share call; any result but 0 is shown as a failure.
    setJdShareMethod(pendingShareMethod);
    if (shareThroughJdApp() != 0)
        ASession::showSharingFailed();
}

void WCanvas::generateJDEXForSharing()
{
    findDesktopClientPath();
    if (!ASession::isJdAppInstalled()) {
        ASession::askDownloadJdApp();
        return;
    }
    if (!generateJDEX()) {
        ASession::showSharingFailed();
        return;
    }
    goShare();
}

// Started by the desktop application, the page writes edits back to the file handed over and lets
// that application share it. Otherwise it uses the export or the service, depending on the
// bootstrap and login state.
void WCanvas::saveToJandroveFileAndShare()
{
    if (ASession::isLaunchedByApp()) {
        findDesktopClientPath();
        if (!ASession::isJdAppInstalled()) {
            ASession::askDownloadJdApp();
            return;
        }
        if (document && document->dirty)
            saveChangesToJandroveFile();
        // goShare runs a second after this returns and reads pendingShareMethod only then. With
        // this page as the timer's context, nothing is called if the page is destroyed first.
        QTimer::singleShot(1000, this, &WCanvas::goShare);
        return;
    }
    // Not started by the application there is no file to write back: the
    // export is what it shares.
    if (!ALogin::isBootstrapOk()) {
        generateJDEXForSharing();
        return;
    }
    if (!ALogin::isLoggedIn()) {
        // With stored credentials the login comes back to this method; through the dialog,
        // taskShare resumes in onShareToJandrove instead.
        if (ALogin::hasCredentials())
            ALogin::tryLogin(QCallback(this, "saveToJandroveFileAndShare"));
        else
            showLoginDialog(taskShare);
        return;
    }
    if (!document)
        return;
    if (!document->noteGuid.isEmpty())
        document->shareNote();
    else
        createNoteWithJUMAAndShare(shareCopyUrl);
}

#include "canvas/wcanvas.h"

#include <QDebug>

#include "canvas/bxcanvas.h"
#include "document/dbrovix.h"

// The note service's login and upload paths. Until the service session is
// in place nobody can be logged in, so the commands end at the login request.

void WCanvas::onAttemptLogin(const QString &, const QString &) {}

void WCanvas::onUserIsLoggedIn()
{
    pendingTask = taskLogIn;
}

void WCanvas::onUserIsLoggedOut() {}

void WCanvas::showLoginDialog(ETask task)
{
    pendingTask = task;
}

void WCanvas::showLoginDialog(ETask task, EShareMethod method)
{
    pendingTask = task;
    pendingShareMethod = method;
}

void WCanvas::onShowErrorDialog(ELogin) {}

void WCanvas::onAddToJandrove()
{
    hideIntroSlide();
    pendingTask = taskLogIn;
    showLoginDialog(taskSave);
}

void WCanvas::onUpdateToJandrove()
{
    hideIntroSlide();
    qDebug() << "user not login but present with udpate to jandrove button";
    showLoginDialog(taskSave);
}

void WCanvas::onShareToJandrove()
{
    pendingTask = taskLogIn;
}

void WCanvas::tryShare(EShareMethod method)
{
    hideIntroSlide();
    pendingShareMethod = method;
    showLoginDialog(taskShare);
}

void WCanvas::tryCreateAndShare(EShareMethod method)
{
    hideIntroSlide();
    showLoginDialog(taskShare, method);
}

void WCanvas::tryUpdateAndShare(EShareMethod method)
{
    hideIntroSlide();
    qDebug() << "ERROR: user not login but update note???";
    showLoginDialog(taskShare, method);
}

void WCanvas::createNoteWithJUMA()
{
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

void WCanvas::saveToJDEX() {}

bool WCanvas::generateJDEX()
{
    return false;
}

void WCanvas::generateJDEXForSharing() {}
void WCanvas::goShare() {}
void WCanvas::saveToJandroveFileAndShare() {}

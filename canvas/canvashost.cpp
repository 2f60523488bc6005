/*
 * Holds one program-wide host pointer and falls back to a built-in host when none is installed.
 * The defaults here do nothing or answer false, except logOut(), which still ends the session.
 */
#include "canvas/canvashost.h"

#include "service/session/alogin.h"

namespace {
CanvasHost *g_installed = nullptr;
}

CanvasHost::~CanvasHost()
{
    // A host that has already been replaced must not clear its successor's registration when it
    // goes.
    if (g_installed == this)
        g_installed = nullptr;
}

CanvasHost *CanvasHost::instance()
{
    static CanvasHost standalone;
    return g_installed ? g_installed : &standalone;
}

void CanvasHost::install(CanvasHost *host)
{
    g_installed = host;
}

bool CanvasHost::isCanvasPageShown() const
{
    return false;
}

void CanvasHost::openFile(const QString &path)
{
    Q_UNUSED(path);
}

void CanvasHost::chooseFileToOpen() {}

void CanvasHost::logOut()
{
    ALogin::logout();
}

void CanvasHost::setBottomBarShown(bool shown)
{
    Q_UNUSED(shown);
}

void CanvasHost::advanceIntro() {}
void CanvasHost::introFinished() {}
void CanvasHost::quit() {}

void CanvasHost::undoEnabled(bool enabled)
{
    Q_UNUSED(enabled);
}

void CanvasHost::redoEnabled(bool enabled)
{
    Q_UNUSED(enabled);
}

void CanvasHost::deleteEnabled(bool enabled)
{
    Q_UNUSED(enabled);
}

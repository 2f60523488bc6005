/*
 * Hands addresses to the desktop and starts detached programs; an invalid URL or an empty program
 * name is refused with false before either is tried.
 */
#include "platform/launcher.h"

#include <QDesktopServices>
#include <QProcess>

namespace Launcher {

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

} // namespace Launcher

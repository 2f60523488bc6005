#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Opening addresses and starting programs, the stand-in for the shell's
// "open" and "runas" verbs: an argument list, no shell, no elevation.
namespace Launcher {

// Opens a web or mail address with the desktop's handler.
bool openUrl(const QUrl &url);
// Starts a program detached with the given arguments.
bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory = QString());

} // namespace Launcher

#pragma once

#include <QString>
#include <QStringList>

// The stand-in for the per-user "Run" value: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<name>.desktop.
namespace Autostart {

QString entryPath(const QString &name);
// True when the entry exists, is not hidden and has a non-empty Exec.
bool isEnabled(const QString &name);
// Writes the entry; the program path is quoted as the Desktop Entry rules
// require, the extra arguments are appended as given (plain words only).
bool enable(const QString &name, const QString &programPath, const QStringList &arguments);
// Removes the entry when it exists.
bool disable(const QString &name);
// The raw Exec value of the entry (empty when absent).
QString execLine(const QString &name);

// Exec quoting of one argument, and the string escaping of a whole value.
QString quoteExecArgument(const QString &argument);
QString escapeStringValue(const QString &value);

} // namespace Autostart

#pragma once

#include <QString>

// The stand-in for the registry's "App Paths": INI files with one group per
// program name holding "Path" (install folder) and "Default" (the program).
//   user:    $XDG_CONFIG_HOME/Jandrove/AppPaths.conf
//   machine: <first of $XDG_CONFIG_DIRS, else /etc/xdg>/Jandrove/AppPaths.conf
namespace AppPaths {

enum Scope { User, Machine };

struct Entry
{
    QString path;
    QString program;
    bool isEmpty() const { return path.isEmpty() && program.isEmpty(); }
};

QString filePath(Scope scope);
Entry read(const QString &programName, Scope scope);
bool write(const QString &programName, const Entry &entry, Scope scope);

} // namespace AppPaths

#include "platform/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace AppPaths {

QString filePath(Scope scope)
{
    if (scope == User) {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/Jandrove/AppPaths.conf");
    }
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS"));
    QString first = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0);
    if (first.isEmpty())
        first = QStringLiteral("/etc/xdg");
    return first + QStringLiteral("/Jandrove/AppPaths.conf");
}

Entry read(const QString &programName, Scope scope)
{
    Entry e;
    const QString file = filePath(scope);
    if (!QFileInfo::exists(file))
        return e;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(programName);
    e.path = s.value(QStringLiteral("Path")).toString();
    e.program = s.value(QStringLiteral("Default")).toString();
    return e;
}

bool write(const QString &programName, const Entry &entry, Scope scope)
{
    const QString file = filePath(scope);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(programName);
    s.setValue(QStringLiteral("Path"), entry.path);
    s.setValue(QStringLiteral("Default"), entry.program);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace AppPaths

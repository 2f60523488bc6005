/*
 * Picks the folder for local sockets, falling back to one named after the user id.
 */
#include "platform/runtimedir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

QString privateRuntimeDir()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    const QString dir = QDir::tempPath() + QStringLiteral("/brovix-") + QString::number(getuid());
    QDir().mkpath(dir);
    struct stat st;
    const QByteArray native = QFile::encodeName(dir);
    // lstat doesn't follow links, so a symbolic link under this name is refused even when it leads
    // to a folder.
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return QString();
    chmod(native.constData(), 0700);
    return dir;
}

/*
 * Starts the updater program as a detached process, once its file has passed a set of checks.
 * inspect() gathers facts about the file, refusal() turns them into a reason or an empty string,
 * and launchAutoUpdater() acts on both. The program runs directly if the user may execute it,
 * otherwise through pkexec.
 */
#include "dialogs/autoupdater.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include "app/utils.h"

namespace AutoUpdater {

QString folder()
{
    return QDir::toNativeSeparators(installDir() + QStringLiteral("/autoupdate"));
}

QString programPath()
{
    return folder() + QStringLiteral("/brovix_autoupdate");
}

FileFacts inspect(const QString &path, const QString &folderPath)
{
    FileFacts facts;
    const QFileInfo link(path);
    facts.exists = link.exists();
    if (!facts.exists)
        return facts;
    // Resolves every link, so the later checks and the start all use the real file. The folder is
    // resolved too, so an install folder reached through a link still matches.
    facts.target = link.canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folderPath).canonicalFilePath();
    // Only a file directly in the folder counts; one in a subfolder doesn't.
    facts.insideFolder = !facts.target.isEmpty() && !canonicalFolder.isEmpty()
                         && QFileInfo(facts.target).absolutePath() == canonicalFolder;
    struct stat st;
    const QByteArray native = QFile::encodeName(facts.target);
    if (facts.target.isEmpty() || ::stat(native.constData(), &st) != 0) {
        facts.exists = false;
        return facts;
    }
    facts.regular = S_ISREG(st.st_mode);
    facts.anyExecuteBit = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    facts.groupOrWorldWritable = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    facts.owner = st.st_uid;
    // Asks about this user, unlike the bits above. A root-owned file with mode 0744 has an execute
    // bit but gives false here.
    facts.executableByUser = ::access(native.constData(), X_OK) == 0;
    return facts;
}

QString refusal(const FileFacts &facts, uint userId)
{
    // Comes first because the other facts mean nothing without a file. Mode 0755 owned by root
    // passes every test; 0775 is refused as writable by others.
    if (!facts.exists)
        return QStringLiteral("no such file");
    if (!facts.regular)
        return QStringLiteral("not a regular file");
    if (!facts.insideFolder)
        return QStringLiteral("a link out of its folder");
    if (!facts.anyExecuteBit)
        return QStringLiteral("not executable");
    if (facts.groupOrWorldWritable)
        return QStringLiteral("writable by others");
    if (facts.owner != 0 && facts.owner != userId)
        return QStringLiteral("owned by another user");
    return QString();
}

// Never run as root a file that the user, or whoever runs as the user,
// could have written.
int startElevated(const FileFacts &facts, const QString &workingFolder)
{
    if (facts.owner != 0)
        return AccessDenied;
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return AccessDenied;
    // Started means that pkexec was launched, not that the user then granted permission.
    return QProcess::startDetached(pkexec, {facts.target}, workingFolder) ? Started : NotStarted;
}

} // namespace AutoUpdater

int launchAutoUpdater()
{
    using namespace AutoUpdater;
    const QString workingFolder = folder();
    const FileFacts facts = inspect(programPath(), workingFolder);
    if (!facts.exists)
        return NotFound;
    const QString why = refusal(facts, ::getuid());
    if (!why.isEmpty()) {
        qDebug().noquote() << "updater not started:" << why;
        return AccessDenied;
    }
    // Started straight, by its own path: no shell and no arguments.
    int answer = AccessDenied;
    if (facts.executableByUser)
        answer = QProcess::startDetached(facts.target, {}, workingFolder) ? Started : NotStarted;
    // Reached with AccessDenied only if the direct start wasn't tried. A direct start that failed
    // gives NotStarted and isn't repeated as root.
    if (answer == AccessDenied)
        answer = startElevated(facts, workingFolder);
    return answer;
}

#pragma once

#include <QString>

// Starting the updater "autoupdate/brovix_autoupdate" of the install folder.
// The answers follow the shell's codes: above 32 the updater started, 5 access
// was denied, 2 there is no such file.
namespace AutoUpdater {

enum Answer : int {
    NotStarted = 0,
    NotFound = 2,
    AccessDenied = 5,
    Started = 42,
};

// What the file system says of the updater file.
struct FileFacts
{
    bool exists = false;
    bool regular = false;
    bool insideFolder = false;          // the file itself, links resolved, lies in the folder
    bool anyExecuteBit = false;
    bool groupOrWorldWritable = false;
    bool executableByUser = false;
    uint owner = 0;
    QString target;                     // absolute path, links resolved
};

QString folder();
QString programPath();
FileFacts inspect(const QString &path, const QString &folder);
// Why the file must not be started by this user, or empty when it may.
QString refusal(const FileFacts &facts, uint userId);
// The elevated attempt: through pkexec, only for a file that root owns.
int startElevated(const FileFacts &facts, const QString &workingFolder);

} // namespace AutoUpdater

// Starts the updater, retrying elevated when it may only run as root; the
// answer of the last attempt.
int launchAutoUpdater();

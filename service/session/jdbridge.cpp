#include "service/session/jdbridge.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "app/asession.h"
#include "app/utils.h"
#include "platform/apppaths.h"
#include "platform/launcher.h"
#include "platform/windowmessages.h"

namespace {

const char kProgramName[] = "Jandrove.exe";
const char kListenerClass[] = "JDListenerWindow";
const char kCheckListener[] = "JDM_CHECKLISTENER";
const char kCopyData[] = "WM_COPYDATA";
const int kSendTimeoutMs = 3000;
const int kCheckPauseMs = 1000;
const int kCheckSends = 4;
const int kStartWaitMs = 5000;
const int kStartPollMs = 100;
const int kLaunchStarted = 33;
const int kLaunchFailed = 2;

// Message and copy-data format of each share method, 0 to 3.
const char *const kShareMessages[] = {"JDM_SHARENOTECOPYURL", "JDM_SHARENOTETOFACEBOOK",
                                      "JDM_SHARENOTETOTWITTER", "JDM_SHARENOTETOLINKEDIN"};
const char *const kShareFormats[] = {"JDCD_CREATENOTEANDSHARECOPYURL", "JDCD_CREATENOTEANDSHARETOFACEBOOK",
                                     "JDCD_CREATENOTEANDSHARETOTWITTER", "JDCD_CREATENOTEANDSHARETOLINKEDIN"};

int g_bridgeStatus = -1;
int g_shareMethod = -1;

bool validMethod(int method)
{
    return method >= 0 && method <= 3;
}

WindowMessages::Result sendTo(const QString &window, const WindowMessages::Frame &frame, qint64 *answer)
{
    const WindowMessages::Result result = WindowMessages::send(window, frame, kSendTimeoutMs, answer);
    if (result == WindowMessages::OtherUser) {
        const QString line = QStringLiteral("JDBRIDGE: refused listener of another user at ") + window;
        qDebug().noquote() << line;
        writeLog(line);
    }
    return result;
}

} // namespace

int desktopBridgeStatus()
{
    return g_bridgeStatus;
}

int jdShareMethod()
{
    return g_shareMethod;
}

void setJdShareMethod(int method)
{
    g_shareMethod = method;
}

void findDesktopClientPath()
{
    const QString name = QLatin1String(kProgramName);
    AppPaths::Entry entry = AppPaths::read(name, AppPaths::User);
    if (entry.path.isEmpty())
        entry = AppPaths::read(name, AppPaths::Machine);
    // Filled, even when empty: a null folder means "never looked up".
    ASession::setJdAppFolder(entry.path.isNull() ? QStringLiteral("") : entry.path);
    ASession::setJdAppExe(entry.program.isNull() ? QStringLiteral("") : entry.program);
    qDebug().noquote() << ASession::jdAppFolder() << ASession::jdAppExe();
    writeLog(QStringLiteral("Jandrove path is ") + ASession::jdAppFolder());
}

QString appPathsLookup()
{
    for (AppPaths::Scope scope : {AppPaths::User, AppPaths::Machine}) {
        const AppPaths::Entry entry = AppPaths::read(QLatin1String(kProgramName), scope);
        if (!entry.path.isEmpty() && !entry.program.isEmpty() && QFileInfo(entry.program).isFile())
            return entry.program;
    }
    return QString();
}

bool checkDesktopListener(const QString &window)
{
    WindowMessages::Frame frame;
    frame.message = kCheckListener;
    for (int send = 1;; ++send) {
        qint64 answer = 0;
        if (sendTo(window, frame, &answer) != WindowMessages::Delivered)
            return false;
        if (answer != 0 || send == kCheckSends)
            return answer != 0;
        QThread::msleep(kCheckPauseMs);
    }
}

QString findDesktopListener()
{
    const QString listenerClass = QLatin1String(kListenerClass);
    QString window = WindowMessages::findWindow(listenerClass);
    if (window.isEmpty()) {
        const QString program = appPathsLookup();
        if (program.isNull()) {
            g_bridgeStatus = 1;
            return QString();
        }
        if (!Launcher::startProgram(program, {QStringLiteral("/Hide")})) {
            g_bridgeStatus = 2;
            return QString();
        }
        QDeadlineTimer deadline(kStartWaitMs);
        while (window.isEmpty() && !deadline.hasExpired()) {
            QThread::msleep(kStartPollMs);
            window = WindowMessages::findWindow(listenerClass);
        }
        // Started, but no listener came up: as good as one that never answers.
        if (window.isEmpty()) {
            g_bridgeStatus = 3;
            return QString();
        }
    }
    if (!checkDesktopListener(window)) {
        g_bridgeStatus = 3;
        return QString();
    }
    return window;
}

bool sendShareNoteMessage(int method, int noteId)
{
    if (noteId == 0 || !validMethod(method))
        return false;
    const QString window = findDesktopListener();
    if (window.isEmpty())
        return false;
    WindowMessages::Frame frame;
    frame.message = kShareMessages[method];
    frame.wParam = noteId;
    return sendTo(window, frame, nullptr) == WindowMessages::Delivered;
}

QByteArray jdexPayloadHeader()
{
    QByteArray header(1, '\0');
    header.append("Brovix.jdex");
    header.append(3, '\0');
    return header;
}

int sendJdexToDesktopClient(const QString &path, int method)
{
    const QString window = findDesktopListener();
    if (window.isEmpty())
        return g_bridgeStatus;
    QFile file(path);
    // A hand-off without its file would report a share that never happens.
    if (!file.open(QIODevice::ReadOnly))
        return 5;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return 5;
    if (!validMethod(method))
        return 4;
    WindowMessages::Frame frame;
    frame.message = kCopyData;
    frame.format = kShareFormats[method];
    frame.data = jdexPayloadHeader() + bytes;
    return sendTo(window, frame, nullptr) == WindowMessages::Delivered ? 0 : 5;
}

int shareThroughJdApp()
{
    if (ASession::isLaunchedByApp()) {
        if (!validMethod(g_shareMethod))
            return 4;
        return sendShareNoteMessage(g_shareMethod, ASession::uid()) ? 0 : 5;
    }
    const QString path = ASession::lastJdexPath();
    if (path.isEmpty())
        return -1;
    return sendJdexToDesktopClient(path, g_shareMethod);
}

int launchDesktopClient(const QStringList &arguments)
{
    const QString folder = ASession::jdAppFolder();
    if (folder.isNull())
        return 0;
    const QString program = ASession::jdAppExe();
    return Launcher::startProgram(program, arguments, folder) ? kLaunchStarted : kLaunchFailed;
}

int openJdexInDesktopClient(const QString &path)
{
    // One argument: the path needs no quoting without a shell.
    return launchDesktopClient({path});
}

void resetDesktopBridgeForTesting()
{
    g_bridgeStatus = -1;
    g_shareMethod = -1;
}

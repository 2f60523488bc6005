#pragma once

// What this process holds in memory, from /proc/self, for tests that show a
// bound holds.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

// A field of a process's /proc/<pid>/status in KiB (VmPeak, VmHWM: the peak
// resident size).
inline qint64 processStatusKiB(const QString& pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline qint64 statusKiB(qint64 pid, const char* field)
{
    return processStatusKiB(QString::number(pid), field);
}

// The same of this process.
inline qint64 statusKiB(const char* field)
{
    return processStatusKiB(QStringLiteral("self"), field);
}

// The hostile web server of the download tests (tests/canvas), started on a
// free loopback port; the port, or 0 when it did not start.
inline int startHostileServer(QProcess& server)
{
    const QString script =
        qEnvironmentVariable("BROVIX_SOURCE_DIR") + QStringLiteral("/tests/canvas/hostile_http_server.py");
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("python3"), {script});
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000))
        return 0;
    return server.readLine().trimmed().toInt();
}

// The peak resident size (VmHWM) starts again from what is resident now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

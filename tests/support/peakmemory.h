#pragma once

// What this process holds in memory, from /proc/self, for tests that show a
// bound holds.
#include <QByteArray>
#include <QFile>
#include <QString>

// A field of /proc/self/status in KiB (VmPeak, VmHWM).
inline qint64 statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The peak resident size (VmHWM) starts again from what is resident now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

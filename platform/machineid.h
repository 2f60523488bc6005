#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Identity facts of this machine, read from the system.
namespace MachineId {

// The raw machine id (/etc/machine-id, else /var/lib/dbus/machine-id), or
// empty. Never send or log it: use appKeyedId.
QByteArray rawMachineId();
// The same read over a given list of files (tests).
QByteArray rawMachineIdFrom(const QStringList &files);
// HMAC-SHA256 of the id keyed with this application's name, as the first
// 32 lower-case hex digits; empty for an empty id.
QString appKeyedId(const QByteArray &rawId);
// statvfs("/").f_fsid in decimal, "0" when the query fails.
QString rootVolumeSerial();
// The leading numbers of the kernel release ("6.1.0" of "6.1.0-18-amd64").
QString osRelease();
// The leading dotted numbers of a release text.
QString leadingVersionNumbers(const QString &release);

} // namespace MachineId

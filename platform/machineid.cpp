/*
 * Reads facts that identify the machine and reduces them to stable texts. Missing data comes back
 * as an empty value, or as "0" for the volume, so callers get no separate error.
 */
#include "platform/machineid.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace MachineId {

// The first file with a non-blank first line wins; unreadable or blank ones are passed over, so
// the order of the list is the preference.
QByteArray rawMachineIdFrom(const QStringList &files)
{
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray id = f.readLine(256).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return QByteArray();
}

QByteArray rawMachineId()
{
    return rawMachineIdFrom({QStringLiteral("/etc/machine-id"),
                             QStringLiteral("/var/lib/dbus/machine-id")});
}

QString appKeyedId(const QByteArray &rawId)
{
    if (rawId.isEmpty())
        return QString();
    // Keyed with the application's own name, so that the value is stable
    // here but can't be matched with what other programs derive from the id.
    const QByteArray mac = QMessageAuthenticationCode::hash(
        rawId, QByteArrayLiteral("com.jandrove.brovix.device-id"), QCryptographicHash::Sha256);
    // Half of the 64 hex digits are kept, which is 128 bits of the digest.
    return QString::fromLatin1(mac.toHex().left(32));
}

QString rootVolumeSerial()
{
    struct statvfs st;
    if (statvfs("/", &st) != 0)
        return QStringLiteral("0");
    return QString::number(static_cast<qulonglong>(st.f_fsid));
}

QString leadingVersionNumbers(const QString &release)
{
    // Anchored at the start: "6.1.0-18-amd64" gives "6.1.0", "5.x" gives "5", and a text that
    // starts with no digit gives an empty string.
    static const QRegularExpression re(QStringLiteral("^\\d+(\\.\\d+)*"));
    return re.match(release).captured(0);
}

QString osRelease()
{
    struct utsname u;
    if (uname(&u) != 0)
        return QString();
    return leadingVersionNumbers(QString::fromLatin1(u.release));
}

} // namespace MachineId

/*
 * Gathers the machine's identifiers and version from MachineId and builds mailto addresses for the
 * Launcher. The device identifier is the keyed machine id, or the volume serial when that is
 * empty.
 */
#include "app/sysidentity.h"

#include "app/utils.h"
#include "platform/launcher.h"
#include "platform/machineid.h"

#include <QDebug>
#include <QUrl>

namespace {
QString &keptIdentifier()
{
    static QString id;
    return id;
}
} // namespace

QString machineGuid()
{
    // Already 32 hex digits without dashes, as the service wants it.
    return MachineId::appKeyedId(MachineId::rawMachineId());
}

QString systemVolumeSerial()
{
    return MachineId::rootVolumeSerial();
}

QString deviceIdentifier()
{
    QString &kept = keptIdentifier();
    // Only a non-empty identifier is final: after an empty result the next call queries and logs
    // again.
    if (!kept.isEmpty())
        return kept;
    QString id = machineGuid();
    if (id.isEmpty())
        id = systemVolumeSerial();
    kept = id;
    QString line = QStringLiteral("Initial device ID query: ") + id;
    if (id.isEmpty())
        line += QStringLiteral(" -- ERROR, empty device ID");
    writeLog(line);
    qDebug().noquote() << line;
    return kept;
}

QString osVersionString()
{
    static const QString version = MachineId::osRelease();
    return version;
}

QString mailtoUrl(const QString &subject, const QString &address, const QString &body)
{
    // RFC 6068: everything but the unreserved characters is percent-encoded,
    // and line breaks in the body are CR LF.
    QString text = body;
    // Existing CR LF pairs are reduced to LF first; otherwise the next step would turn them into
    // CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Subject and body are encoded here, but the address goes in as given.
    return QStringLiteral("mailto:") + address + QStringLiteral("?Subject=")
           + QString::fromLatin1(QUrl::toPercentEncoding(subject))
           + QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void openMailtoUrl(const QString &subject, const QString &address, const QString &body)
{
    // The text is already encoded, so strict parsing is to correct nothing in it.
    Launcher::openUrl(QUrl(mailtoUrl(subject, address, body), QUrl::StrictMode));
}

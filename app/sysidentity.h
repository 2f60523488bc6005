#pragma once

#include <QString>

// The few facts about this computer that the program reports to the service.

// Stable per-machine identifier (at most 32 characters, possibly empty).
QString deviceIdentifier();
// An application-keyed hash of the machine id (32 hex digits), never the raw id.
QString machineGuid();
// Decimal serial of the root file system.
QString systemVolumeSerial();
// The operating system's version, e.g. "6.1.0".
QString osVersionString();
// Opens a new mail message with the subject and body.
void openMailtoUrl(const QString &subject, const QString &address, const QString &body);
// The mailto address openMailtoUrl opens.
QString mailtoUrl(const QString &subject, const QString &address, const QString &body);

#pragma once

// The test side of the stand-in service (tests/service_stub/standin.py), for
// tests registered with brovix_standin_test: set what it answers, wait until
// it is in force, and read what it recorded.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSaveFile>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

namespace standin {

inline QString env(const char *name) { return qEnvironmentVariable(name); }

// True inside in-namespace.sh.
inline bool available() { return !env("BROVIX_STANDIN_CONTROL").isEmpty(); }

// Host name -> loopback address, in the order of the --host options.
inline QList<QPair<QString, QString>> hosts()
{
    QList<QPair<QString, QString>> out;
    for (const QString &item : env("BROVIX_STANDIN_HOSTS").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = item.indexOf(QLatin1Char('='));
        out.append({item.left(eq), item.mid(eq + 1)});
    }
    return out;
}

inline QList<QSslCertificate> testCa()
{
    return QSslCertificate::fromPath(env("BROVIX_STANDIN_CA"));
}

// Writes the control (with a new generation) and waits until the stand-in
// has put it in force: its listeners follow "down" only then.
inline bool setControl(QJsonObject control, int timeoutMs = 5000)
{
    static int generation = 0;
    control.insert(QStringLiteral("generation"), ++generation);
    const QString path = env("BROVIX_STANDIN_CONTROL");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(control).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QFile applied(path + QStringLiteral(".applied"));
        if (applied.open(QIODevice::ReadOnly) && applied.readAll().trimmed().toInt() == generation)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Every recorded entry of a kind ("request", "connection", "tlsConnection",
// "tlsFailed"; empty: all), oldest first.
inline QList<QJsonObject> records(const QString &kind = QStringLiteral("request"))
{
    QList<QJsonObject> out;
    QFile file(env("BROVIX_STANDIN_RECORD"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (kind.isEmpty() || entry.value(QStringLiteral("kind")).toString() == kind)
            out.append(entry);
    }
    return out;
}

inline void clearRecords()
{
    QFile file(env("BROVIX_STANDIN_RECORD"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

inline QByteArray bodyOf(const QJsonObject &request)
{
    return QByteArray::fromHex(request.value(QStringLiteral("bodyHex")).toString().toLatin1());
}

// The request exactly as it came: header text and body.
inline QByteArray rawOf(const QJsonObject &request)
{
    return request.value(QStringLiteral("rawHeader")).toString().toLatin1() + bodyOf(request);
}

} // namespace standin

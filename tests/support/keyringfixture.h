#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include "platform/tokenstore.h"
#include "tokenanswers.h"

// Starts a session bus of a test's own in bus and makes it this process's
// (DBUS_SESSION_BUS_ADDRESS); its address, or empty with why set.
inline QByteArray startSessionBus(QProcess &bus, QString *why)
{
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted(5000)) {
        *why = QStringLiteral("dbus-daemon did not start");
        return QByteArray();
    }
    QByteArray address;
    QElapsedTimer t;
    t.start();
    while (!address.contains('\n') && t.elapsed() < 5000) {
        bus.waitForReadyRead(100);
        address += bus.readAllStandardOutput();
    }
    address = address.trimmed();
    if (address.isEmpty()) {
        *why = QStringLiteral("dbus-daemon gave no address");
        return QByteArray();
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return address;
}

// A real Secret Service for a test: a session bus of its own and a keyring
// daemon on it, both started here and stopped by stop(). The test process
// (and every program it starts afterwards) finds them through
// DBUS_SESSION_BUS_ADDRESS.
class PrivateKeyring
{
public:
    ~PrivateKeyring() { stop(); }

    // True once the keyring answers; otherwise reason() says why not.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
            m_reason = QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");
            return false;
        }
        const QByteArray address = startSessionBus(m_bus, &m_reason);
        if (address.isEmpty())
            return false;
        QElapsedTimer t;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProcessChannelMode(QProcess::MergedChannels);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000)) {
            m_reason = QStringLiteral("gnome-keyring-daemon did not start");
            return false;
        }
        m_keyring.write("test-keyring-password");
        m_keyring.closeWriteChannel();

        // The daemon takes its bus name a moment after it starts.
        KeychainTokenStore probe(QStringLiteral("BrovixKeyringProbe"));
        t.restart();
        while (t.elapsed() < 15000) {
            if (writeAnswer(probe, QStringLiteral("probe"), QStringLiteral("1"), 3000)) {
                removeAnswer(probe, QStringLiteral("probe"), 3000);
                return true;
            }
            QTest::qWait(200);
        }
        m_reason = QStringLiteral("the keyring daemon did not answer on the private bus: ") + probe.lastError()
                   + QLatin1Char(' ') + QString::fromLocal8Bit(m_keyring.readAll()).trimmed();
        return false;
    }

    void stop()
    {
        for (QProcess *p : {&m_keyring, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
        }
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    QString reason() const { return m_reason; }

private:
    QProcess m_bus;
    QProcess m_keyring;
    QString m_reason;
};

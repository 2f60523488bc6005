#include "app/appsettings.h"
#include "platform/tokenstore.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The login token in a real Secret Service: a keyring daemon of its own on
// a private session bus, both started here and stopped at the end.
class TstPlatformKeyring : public QObject
{
    Q_OBJECT
private:
    QProcess m_bus;
    QProcess m_keyring;
    QString m_skipReason;

    bool startServices()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
            m_skipReason = QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");
            return false;
        }
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000)) {
            m_skipReason = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        QByteArray address;
        QElapsedTimer t;
        t.start();
        while (!address.contains('\n') && t.elapsed() < 5000) {
            m_bus.waitForReadyRead(100);
            address += m_bus.readAllStandardOutput();
        }
        address = address.trimmed();
        if (address.isEmpty()) {
            m_skipReason = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProcessChannelMode(QProcess::MergedChannels);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000)) {
            m_skipReason = QStringLiteral("gnome-keyring-daemon did not start");
            return false;
        }
        m_keyring.write("test-keyring-password");
        m_keyring.closeWriteChannel();

        // The daemon takes its bus name a moment after it starts.
        KeychainTokenStore probe(QStringLiteral("BrovixKeyringProbe"), 3000);
        t.restart();
        while (t.elapsed() < 15000) {
            if (probe.write(QStringLiteral("probe"), QStringLiteral("1"))) {
                probe.remove(QStringLiteral("probe"));
                return true;
            }
            QTest::qWait(200);
        }
        m_skipReason = QStringLiteral("the keyring daemon did not answer on the private bus: ")
                       + probe.lastError() + QLatin1Char(' ')
                       + QString::fromLocal8Bit(m_keyring.readAll()).trimmed();
        return false;
    }

private slots:
    void initTestCase()
    {
        if (!startServices())
            QSKIP(qPrintable(QStringLiteral("no real keyring here: ") + m_skipReason));
    }

    void cleanupTestCase()
    {
        AppSettings::resetForTesting();
        TokenStore::setInstance(nullptr);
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

    void storeReadRemove()
    {
        KeychainTokenStore store(QStringLiteral("BrovixTest"));
        QString v;
        QCOMPARE(store.read(QStringLiteral("kLongAuthToken"), &v), TokenStore::NotFound);
        QVERIFY2(store.write(QStringLiteral("kLongAuthToken"), QStringLiteral("S=s1:U=1:H=abc")), qPrintable(store.lastError()));
        QCOMPARE(store.read(QStringLiteral("kLongAuthToken"), &v), TokenStore::Found);
        QCOMPARE(v, QStringLiteral("S=s1:U=1:H=abc"));
        QVERIFY(store.remove(QStringLiteral("kLongAuthToken")));
        QCOMPARE(store.read(QStringLiteral("kLongAuthToken"), &v), TokenStore::NotFound);
    }

    void settingsKeepTheTokenInTheKeyring()
    {
        const QString token = QStringLiteral("S=s7:U=2a:E=1:C=2:P=3:A=brovix:V=2:H=f00dfeedbeefcafe");
        TokenStore::setInstance(nullptr);  // the real keyring
        AppSettings::resetForTesting();
        AppSettings::instance()->setLongAuthToken(token);
        AppSettings::instance()->sync();
        AppSettings::resetForTesting();

        QVERIFY(AppSettings::instance()->hasLongAuthToken());
        QCOMPARE(AppSettings::instance()->longAuthToken(), token);

        // Neither the settings nor the keyring's own files hold it in clear.
        QDirIterator it(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).absolutePath(),
                        QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++files;
            QVERIFY2(!f.readAll().contains("f00dfeedbeefcafe"), qPrintable(f.fileName()));
        }
        QVERIFY(files > 0);

        AppSettings::instance()->removeLongAuthToken();
        AppSettings::resetForTesting();
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
        KeychainTokenStore store;
        QCOMPARE(store.read(QStringLiteral("kLongAuthToken"), nullptr), TokenStore::NotFound);
    }
};

QTEST_MAIN(TstPlatformKeyring)
#include "tst_platform_keyring.moc"

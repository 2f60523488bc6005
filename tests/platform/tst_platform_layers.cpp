#include "platform/apppaths.h"
#include "platform/autostart.h"
#include "platform/launcher.h"
#include "platform/machineid.h"
#include "platform/tokenstore.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/tokenanswers.h"
#include "tests/support/urlrecorder.h"

namespace {
// Splits an Exec value the way a desktop launcher does: string escapes
// first, then the quoting rules of the Exec key.
QStringList decodeExec(const QString &raw)
{
    QString value;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar n = raw[++i];
            value += n == QLatin1Char('s') ? QChar(' ') : n == QLatin1Char('n') ? QChar('\n')
                   : n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('r') ? QChar('\r') : n;
        } else {
            value += raw[i];
        }
    }
    QStringList args;
    QString cur;
    bool inQuotes = false, have = false;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < value.size()) cur += value[++i];
            else if (c == QLatin1Char('"')) inQuotes = false;
            else cur += c;
        } else if (c == QLatin1Char('"')) { inQuotes = true; have = true; }
        else if (c == QLatin1Char(' ')) { if (have) args << cur; cur.clear(); have = false; }
        else { cur += c; have = true; }
    }
    if (have) args << cur;
    for (QString &a : args) a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}
} // namespace

class TstPlatformLayers : public QObject
{
    Q_OBJECT
private slots:
    void appPathsReadsEachScope()
    {
        QTemporaryDir machine;
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machine.path()) + ":/etc/xdg");
        QCOMPARE(AppPaths::filePath(AppPaths::Machine), machine.path() + QStringLiteral("/Jandrove/AppPaths.conf"));
        QCOMPARE(AppPaths::filePath(AppPaths::User),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Jandrove/AppPaths.conf"));
        QVERIFY(AppPaths::read(QStringLiteral("Jandrove.exe"), AppPaths::User).isEmpty());

        QVERIFY(AppPaths::write(QStringLiteral("Jandrove.exe"), {QStringLiteral("/opt/jd"), QStringLiteral("/opt/jd/jandrove")}, AppPaths::User));
        QVERIFY(AppPaths::write(QStringLiteral("Brovix"), {QStringLiteral("/opt/brovix"), QString()}, AppPaths::Machine));
        const AppPaths::Entry jd = AppPaths::read(QStringLiteral("Jandrove.exe"), AppPaths::User);
        QCOMPARE(jd.path, QStringLiteral("/opt/jd"));
        QCOMPARE(jd.program, QStringLiteral("/opt/jd/jandrove"));
        QVERIFY(AppPaths::read(QStringLiteral("Jandrove.exe"), AppPaths::Machine).isEmpty());
        QCOMPARE(AppPaths::read(QStringLiteral("Brovix"), AppPaths::Machine).path, QStringLiteral("/opt/brovix"));
        qunsetenv("XDG_CONFIG_DIRS");
        QCOMPARE(AppPaths::filePath(AppPaths::Machine), QStringLiteral("/etc/xdg/Jandrove/AppPaths.conf"));
    }

    void autostartQuotesThePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/usr/bin/brovix";
        QTest::newRow("blanks") << "/opt/My Apps/brovix";
        QTest::newRow("specials") << "/opt/a\"b`c$d\\e%f/brovix";
        QTest::newRow("unicode") << "/home/jürgen/bin/brovix";
    }
    void autostartQuotesThePath()
    {
        QFETCH(QString, program);
        const QString name = QStringLiteral("BrovixTest");
        QVERIFY(!Autostart::isEnabled(name));
        QVERIFY(Autostart::enable(name, program, {QStringLiteral("-start-on-hide")}));
        QVERIFY(Autostart::isEnabled(name));
        QCOMPARE(decodeExec(Autostart::execLine(name)), (QStringList{program, QStringLiteral("-start-on-hide")}));
        QFile f(Autostart::entryPath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(Autostart::disable(name));
        QVERIFY(!Autostart::isEnabled(name));
        QVERIFY(Autostart::disable(name));  // nothing there: fine
    }

    void hiddenAutostartEntryIsOff()
    {
        const QString path = Autostart::entryPath(QStringLiteral("BrovixHidden"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=brovix\nHidden=true\n");
        f.close();
        QVERIFY(!Autostart::isEnabled(QStringLiteral("BrovixHidden")));
    }

    void machineIdFiles()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
        QCOMPARE(MachineId::rawMachineIdFrom({a, b}), QByteArray());
        QFile fb(b);
        QVERIFY(fb.open(QIODevice::WriteOnly));
        fb.write("0123456789abcdef0123456789abcdef\n");
        fb.close();
        QCOMPARE(MachineId::rawMachineIdFrom({a, b}), QByteArray("0123456789abcdef0123456789abcdef"));
        QFile fa(a);
        QVERIFY(fa.open(QIODevice::WriteOnly));  // empty first file: the next one counts
        fa.close();
        QCOMPARE(MachineId::rawMachineIdFrom({a, b}), QByteArray("0123456789abcdef0123456789abcdef"));
    }

    void appKeyedIdIsAnHmacPrefix()
    {
        const QByteArray raw("0123456789abcdef0123456789abcdef");
        const QString id = MachineId::appKeyedId(raw);
        QCOMPARE(id.size(), 32);
        QCOMPARE(id, MachineId::appKeyedId(raw));
        QVERIFY(id != QString::fromLatin1(raw));
        QVERIFY(id != MachineId::appKeyedId("0123456789abcdef0123456789abcdee"));
        // Not the bare hash of the id: keyed by the application.
        QVERIFY(id != QString::fromLatin1(QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex().left(32)));
        QCOMPARE(MachineId::appKeyedId(QByteArray()), QString());
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("expected");
        QTest::newRow("debian") << "6.1.0-18-amd64" << "6.1.0";
        QTest::newRow("plain") << "5.15.2" << "5.15.2";
        QTest::newRow("wsl") << "5.10.102.1-microsoft-standard-WSL2" << "5.10.102.1";
        QTest::newRow("two") << "6.8+" << "6.8";
        QTest::newRow("none") << "unknown" << "";
    }
    void versionNumbers()
    {
        QFETCH(QString, release);
        QFETCH(QString, expected);
        QCOMPARE(MachineId::leadingVersionNumbers(release), expected);
    }

    void osReleaseAndVolumeSerial()
    {
        QVERIFY(!MachineId::osRelease().isEmpty());
        bool ok = false;
        MachineId::rootVolumeSerial().toULongLong(&ok);
        QVERIFY(ok);
    }

    void startProgramPassesArgumentsLiterally()
    {
        QTemporaryDir dir;
        const QString odd = QStringLiteral("a;b $(echo x) 'c'");
        QVERIFY(Launcher::startProgram(QStringLiteral("touch"), {odd}, dir.path()));
        QTRY_VERIFY(QFileInfo::exists(dir.filePath(odd)));
        QVERIFY(!Launcher::startProgram(QString(), {}));
        QVERIFY(!Launcher::startProgram(dir.filePath(QStringLiteral("missing")), {}));
    }

    void openUrlGoesToTheDesktop()
    {
        UrlRecorder rec;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &rec, "open");
        QVERIFY(Launcher::openUrl(QUrl(QStringLiteral("https://example.org/x"))));
        QVERIFY(!Launcher::openUrl(QUrl()));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(rec.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
    }

    void memoryTokenStore()
    {
        MemoryTokenStore s;
        QString v;
        QCOMPARE(s.read(QStringLiteral("k"), &v), TokenStore::NotFound);
        QVERIFY(s.write(QStringLiteral("k"), QStringLiteral("secret")));
        QCOMPARE(s.read(QStringLiteral("k"), &v), TokenStore::Found);
        QCOMPARE(v, QStringLiteral("secret"));
        s.setAvailable(false);
        QCOMPARE(s.read(QStringLiteral("k"), &v), TokenStore::Unavailable);
        QVERIFY(!s.write(QStringLiteral("k"), QStringLiteral("x")));
        s.setAvailable(true);
        QVERIFY(s.remove(QStringLiteral("k")));
        QCOMPARE(s.read(QStringLiteral("k"), &v), TokenStore::NotFound);
    }

    // No session bus at all (the test runner unsets it): the keyring is
    // simply unavailable, quickly, and nothing lands in a file.
    void keyringWithoutBusIsUnavailable()
    {
        QVERIFY(qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty());
        KeychainTokenStore store(QStringLiteral("BrovixTest"));
        QElapsedTimer t;
        t.start();
        QString v;
        QVERIFY(readAnswer(store, QStringLiteral("k"), &v, 10000) != TokenStore::Found);
        QVERIFY(!writeAnswer(store, QStringLiteral("k"), QStringLiteral("secret-value"), 10000));
        QVERIFY(t.elapsed() < 11000);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDirIterator it(config, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("secret-value"), qPrintable(f.fileName()));
        }
    }
};

QTEST_MAIN(TstPlatformLayers)
#include "tst_platform_layers.moc"

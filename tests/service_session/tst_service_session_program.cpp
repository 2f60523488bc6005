// The real program inside the stand-in service's namespace, under a real X
// server: what it sends and logs at start-up when both editions answer,
// when only the other one does, and when neither does until the next
// activation; and a session kept in the keyring, which the next start uses
// without asking the service and shows in the title bar.
#include <QtTest>

#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include "app/utils.h"
#include "mainwindow/vtopwindowframe.h"
#include "loginfixture.h"
#include "../support/keyringfixture.h"

using namespace loginbench;

namespace {

// The checkVersion request, byte for byte: the HTTP header of the program's
// transport (no User-Agent set, so the default one) and the 90-byte binary
// message with the client name and protocol version 1.24.
QByteArray checkVersionRequest(const QString &host)
{
    const QByteArray clientName("Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; ");
    QByteArray body;
    body += QByteArray("\x80\x01\x00\x01", 4);                // strict version, call
    body += QByteArray("\x00\x00\x00\x0c", 4) + "checkVersion";
    body += QByteArray("\x00\x00\x00\x00", 4);                // sequence id
    body += QByteArray("\x0b\x00\x01", 3) + QByteArray("\x00\x00\x00\x30", 4) + clientName;
    body += QByteArray("\x06\x00\x02\x00\x01", 5);            // jumaVersionMajor 1
    body += QByteArray("\x06\x00\x03\x00\x18", 5);            // jumaVersionMinor 24
    body += QByteArray("\x00", 1);                            // field stop
    const QByteArray header = "POST /juma/user HTTP/1.1\r\n"
                              "Host: " + host.toLatin1() + "\r\n"
                              "Content-Type: application/x-thrift\r\n"
                              "Content-Length: 90\r\n"
                              "Accept: application/x-thrift\r\n"
                              "Connection: keep-alive\r\n"
                              "User-Agent: Jandrove Brovix/Win32-0.1\r\n"
                              "\r\n";
    return header + body;
}

bool xdotool(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Where `patch` lies in `image`, or (-1, -1).
QPoint find(const QImage &image, const QImage &patch)
{
    for (int y = 0; y + patch.height() <= image.height(); ++y) {
        for (int x = 0; x + patch.width() <= image.width(); ++x) {
            bool same = true;
            for (int py = 0; same && py < patch.height(); ++py) {
                const QRgb *a = reinterpret_cast<const QRgb *>(image.constScanLine(y + py)) + x;
                const QRgb *b = reinterpret_cast<const QRgb *>(patch.constScanLine(py));
                same = memcmp(a, b, size_t(patch.width()) * sizeof(QRgb)) == 0;
            }
            if (same)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

// The real program with data and settings folders of its own.
class Program
{
public:
    explicit Program(const QString &home = QString())
        : m_home(home)
    {
    }
    ~Program() { stop(); }

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!m_home.isEmpty()) {
            QDir().mkpath(m_home + QStringLiteral("/data"));
            QDir().mkpath(m_home + QStringLiteral("/config"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
            // A runtime folder of its own: the single-instance lock is per run.
            QDir().mkpath(m_home + QStringLiteral("/run"));
            QFile::setPermissions(m_home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/run"));
        }
        // Not a Chinese locale: the international edition is the preferred one.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        m_process.setProcessEnvironment(env);
        QSettings settings(configFile(), QSettings::IniFormat);
        if (!settings.contains(QStringLiteral("doIntro")))
            settings.setValue(QStringLiteral("doIntro"), false);
        settings.sync();
        m_logStart = QFileInfo(dataFolder() + QStringLiteral("logfile.txt")).size();
        m_process.start(qEnvironmentVariable("BROVIX_BINARY_DIR") + QStringLiteral("/brovix"), QStringList());
        return m_process.waitForStarted(5000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        m_stderr += m_process.readAllStandardError();
    }

    QString dataFolder() const
    {
        return (m_home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                 : m_home + QStringLiteral("/data"))
               + QStringLiteral("/Brovix/");
    }
    QString configFile() const
    {
        return (m_home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                 : m_home + QStringLiteral("/config"))
               + QStringLiteral("/Jandrove/Brovix.conf");
    }

    // What this run of the program wrote to the log.
    QByteArray log() const
    {
        QFile file(dataFolder() + QStringLiteral("logfile.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().mid(m_logStart) : QByteArray();
    }

    // The log lines of the service check and the coordinator, in order.
    QStringList sessionLines() const
    {
        QStringList out;
        for (const QByteArray &line : log().split('\n'))
            if (line.startsWith("BOOT:") || line.startsWith("JUMA") || line.startsWith("NCheck"))
                out << QString::fromUtf8(line);
        return out;
    }

    bool waitForLine(const QString &line, int count = 1, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (sessionLines().count(line) >= count)
                return true;
            if (m_process.state() != QProcess::Running)
                return false;
            QTest::qWait(100);
        }
        return false;
    }

    QByteArray debugOutput()
    {
        m_stderr += m_process.readAllStandardError();
        return m_stderr;
    }

    qint64 pid() const { return m_process.processId(); }

    // The main window's X id. Without --all a search takes windows that meet
    // any one condition, and names match regardless of case: the drag label's
    // window, called "brovix", must not pass for the main window.
    QByteArray window()
    {
        QByteArray out;
        for (int i = 0; i < 50; ++i) {
            if (xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(pid()), QStringLiteral("--name"),
                         QStringLiteral("^Brovix - ")},
                        &out)
                && !out.trimmed().isEmpty())
                return out.trimmed().split('\n').first();
            QTest::qWait(100);
        }
        return QByteArray();
    }

private:
    QString m_home;
    qint64 m_logStart = 0;
    QProcess m_process;
    QByteArray m_stderr;
};

const QStringList kFirstCheck = {
    QStringLiteral("BOOT: starting"),
    QStringLiteral("BOOT: checking connection..."),
};
const QStringList kVersionChecked = {
    QStringLiteral("BOOT: checking protocol version..."),
    QStringLiteral("NCheck connecting readyRead signal, time #1"),
    QStringLiteral("JUMA: Version Check OK"),
};

QStringList refused(const QString &host)
{
    return {QStringLiteral("NCheck onError: host=") + host + QStringLiteral(", error=Connection refused"),
            QStringLiteral("BOOT: connection failure.")};
}

} // namespace

class TstServiceSessionProgram : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_homes;
    PrivateKeyring m_keyring;

    QString international() const { return standin::hosts().at(0).first; }
    QString internationalAddress() const { return standin::hosts().at(0).second; }
    QString kovastin() const { return standin::hosts().at(1).first; }
    QString kovastinAddress() const { return standin::hosts().at(1).second; }

    void checkTheRequest(const QString &host)
    {
        QList<QJsonObject> checks = requestsOf(QStringLiteral("checkVersion"));
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks.first().value(QStringLiteral("host")).toString(), host);
        QCOMPARE(checks.first().value(QStringLiteral("bodyLength")).toInt(), 90);
        QCOMPARE(standin::rawOf(checks.first()), checkVersionRequest(host));
    }

private slots:
    void initTestCase()
    {
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        QVERIFY(m_homes.isValid());
    }

    void init()
    {
        QVERIFY(standin::setControl(QJsonObject()));
        standin::clearRecords();
    }

    void bothEditionsAnswer()
    {
        Program brovix(m_homes.filePath(QStringLiteral("both")));
        QVERIFY(brovix.start());
        QVERIFY(brovix.waitForLine(QStringLiteral("JUMA: Version Check OK")));
        const QStringList expected =
            kFirstCheck + QStringList{QStringLiteral("BOOT: successful connection to international service")}
            + kVersionChecked;
        QCOMPARE(brovix.sessionLines(), expected);
        checkTheRequest(international());
        // The reachability test only connected; the check had its own connection.
        QCOMPARE(standin::records(QStringLiteral("connection")).size(), 2);
    }

    void otherEditionAnswers()
    {
        QVERIFY(standin::setControl(QJsonObject{{QStringLiteral("down"), QJsonArray{internationalAddress()}}}));
        Program brovix(m_homes.filePath(QStringLiteral("fallback")));
        QVERIFY(brovix.start());
        QVERIFY(brovix.waitForLine(QStringLiteral("JUMA: Version Check OK")));
        const QStringList expected = kFirstCheck + refused(international())
                                     + QStringList{QStringLiteral("BOOT: checking connection..."),
                                                   QStringLiteral("BOOT: successful connection to KV service")}
                                     + kVersionChecked;
        QCOMPARE(brovix.sessionLines(), expected);
        checkTheRequest(kovastin());
        QVERIFY(brovix.debugOutput().contains("BOOT: connection to preferred service failed, trying alternate"));
    }

    // Neither edition answers at start; the next activation of the program
    // tries again and succeeds.
    void noEditionAnswersUntilTheNextActivation()
    {
        QVERIFY(standin::setControl(
            QJsonObject{{QStringLiteral("down"), QJsonArray{internationalAddress(), kovastinAddress()}}}));
        Program brovix(m_homes.filePath(QStringLiteral("down")));
        QVERIFY(brovix.start());
        QVERIFY(brovix.waitForLine(QStringLiteral("BOOT: bootstrap failed")));
        const QByteArray window = brovix.window();
        QVERIFY(!window.isEmpty());
        QTest::qWait(500);
        const QStringList failed = kFirstCheck + refused(international())
                                   + QStringList{QStringLiteral("BOOT: checking connection...")}
                                   + refused(kovastin()) + QStringList{QStringLiteral("BOOT: bootstrap failed")};
        QCOMPARE(brovix.sessionLines(), failed);
        QVERIFY(requestsOf(QStringLiteral("checkVersion")).isEmpty());

        QVERIFY(standin::setControl(QJsonObject()));
        // Another window takes the focus, then the program's window gets it back.
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(other.winId())}));
        QTest::qWait(200);
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)}));
        QVERIFY(brovix.waitForLine(QStringLiteral("JUMA: Version Check OK")));
        const QStringList recovered =
            failed + kFirstCheck
            + QStringList{QStringLiteral("BOOT: successful connection to international service")}
            + kVersionChecked;
        QCOMPARE(brovix.sessionLines(), recovered);
        checkTheRequest(international());

        // The activation also reported the session the new document counted,
        // signed, to the usage-report host.
        QTRY_COMPARE_WITH_TIMEOUT(metricsRequests().size(), 1, 10000);
        const QJsonObject report = metricsRequests().first();
        QCOMPARE(report.value(QStringLiteral("host")).toString(), metricsEndpoint().host());
        const QJsonObject metrics = report.value(QStringLiteral("metrics")).toObject();
        QVERIFY(metrics.value(QStringLiteral("valid")).toBool());
        QCOMPARE(metrics.value(QStringLiteral("fields")).toArray().at(3).toArray().at(1).toString(),
                 QStringLiteral("1"));
        QVERIFY(brovix.log().contains("METRICS: reporting 1 session(s)"));
        QTRY_VERIFY(brovix.log().contains("METRICS: request returns status = 200"));
    }

    // "Stay signed in": the token goes to the keyring and nowhere else; the
    // next start of the program is logged in without asking the service,
    // and its title bar shows the user.
    void keptSessionAtTheNextStart()
    {
        if (!m_keyring.start())
            QSKIP(qPrintable(QStringLiteral("no real keyring here: ") + m_keyring.reason()));
        TokenStore::setInstance(nullptr);  // the keyring
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        AppSettings::instance()->setStayLogIn(true);
        AppSettings::instance()->setDoIntro(false);
        QVERIFY(answer());
        Bench bench;
        bench.setUp();
        TokenStore::setInstance(nullptr);
        QVERIFY(bench.restart());
        QCOMPARE(bench.loginWith(password()), log_ok);
        const QByteArray token = NUser::authToken();
        QVERIFY(!token.isEmpty());
        // The settings hold the marker once the keyring's answer is in.
        QTRY_COMPARE_WITH_TIMEOUT(AppSettings::instance()->settings()->value("kLongAuthToken").toString(),
                                  QStringLiteral("keyring:secret-service"), 15000);
        QString stored;
        KeychainTokenStore keyring;
        QCOMPARE(readAnswer(keyring, QStringLiteral("kLongAuthToken"), &stored), TokenStore::Found);
        QCOMPARE(stored.toUtf8(), token);
        ALogin::resetForTesting();
        AppSettings::instance()->sync();
        AppSettings::resetForTesting();

        Program brovix;
        QFile conf(brovix.configFile());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray confText = conf.readAll();
        conf.close();
        QVERIFY(confText.contains("kNoteUrlKey"));
        QVERIFY(!confText.contains(token));

        standin::clearRecords();
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("1015")}));
        QVERIFY(brovix.start());
        QVERIFY(brovix.waitForLine(QStringLiteral("JUMA: Version Check OK")));
        QVERIFY2(brovix.debugOutput().contains("NoteURL:   https://" + international().toLatin1() + "/shard/s1/notestore"),
                 brovix.debugOutput().constData());
        for (const QJsonObject &r : standin::records())
            QCOMPARE(callOf(r).value(QStringLiteral("name")).toString(), QStringLiteral("checkVersion"));

        // The account button as the title bar draws it for "ann", found in
        // the program's window; the signed-out button is not there.
        qApp->setStyleSheet(QString::fromUtf8([] {
            QFile qss(QStringLiteral(":/qss/flat.qss"));
            return qss.open(QIODevice::ReadOnly) ? qss.readAll() : QByteArray();
        }()));
        loadAppFont();
        auto patchOf = [](bool loggedIn) {
            freshSession();
            if (loggedIn)
                setLoggedIn(true, QStringLiteral("ann"));
            VTopWindowFrame frame(new QMenuBar);  // the frame takes the bar
            frame.resize(1000, 45);
            frame.show();
            QTest::qWait(50);
            const QImage all = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QRect r(frame.userButton()->mapTo(&frame, QPoint(0, 0)), frame.userButton()->size());
            r.setTop(r.center().y() - 8);
            r.setHeight(17);
            return all.copy(r);
        };
        const QImage signedIn = patchOf(true);
        const QImage signedOut = patchOf(false);
        ALogin::resetForTesting();
        QVERIFY(signedIn != signedOut);

        QPoint at(-1, -1);
        QImage shot;
        for (int i = 0; i < 50 && at.x() < 0; ++i) {
            QTest::qWait(100);
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
            at = find(shot, signedIn);
        }
        const QString artifacts = qEnvironmentVariable("BROVIX_ARTIFACTS");
        if (!artifacts.isEmpty())
            shot.save(artifacts + QStringLiteral("/service_session_kept_login.png"));
        QVERIFY2(at.x() >= 0, "the title bar does not show the user");
        QCOMPARE(find(shot, signedOut), QPoint(-1, -1));

        // Nothing of the session's secrets in what the program wrote.
        brovix.stop();
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray confAfter = conf.readAll();
        for (const QByteArray &text : {brovix.log(), brovix.debugOutput(), confAfter}) {
            QVERIFY(!text.contains(token));
            QVERIFY(!text.contains(password().toUtf8()));
            QVERIFY(!text.contains(NCore::consumerSecret().toUtf8()));
        }
        bench.tearDown();
        m_keyring.stop();
    }
};

QTEST_MAIN(TstServiceSessionProgram)
#include "tst_service_session_program.moc"

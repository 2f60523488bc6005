// The built program with a session kept from the last run and a desktop
// keyring that answers late (a Secret Service of the test's own on a private
// session bus): the window comes up and takes input meanwhile, the late
// answer ends nothing, and the kept session comes back with it.
#include <QtTest>

#include <QStandardPaths>

#include "programdriver.h"
#include "../support/keyringfixture.h"

using namespace programdriver;

namespace {

const int kKeyringDelaySeconds = 14;
const char kToken[] = "S=s1:U=1a:E=1:C=2:P=3:A=brovix:V=2:H=0123456789abcdef";
const char kNoteUrl[] = "https://notes.example.invalid/shard/s1/notestore";

// A private session bus and the late keyring on it.
class LateKeyring
{
public:
    ~LateKeyring() { stop(); }

    bool start(QString *why)
    {
        if (startSessionBus(bus, why).isEmpty())
            return false;
        QElapsedTimer t;
        keyring.setProcessChannelMode(QProcess::SeparateChannels);
        keyring.start(QStringLiteral(BX_SYSTEM_PYTHON),
                      {QStringLiteral(BX_LATE_KEYRING), QString::number(kKeyringDelaySeconds),
                       QString::fromLatin1(kToken)});
        t.start();
        while (!output.contains("ready") && t.elapsed() < 10000 && keyring.state() != QProcess::NotRunning) {
            keyring.waitForReadyRead(100);
            output += keyring.readAllStandardOutput();
        }
        if (!output.contains("ready")) {
            *why = QStringLiteral("the keyring stand-in did not start: ")
                   + QString::fromLocal8Bit(keyring.readAllStandardError());
            return false;
        }
        return true;
    }

    bool answered()
    {
        output += keyring.readAllStandardOutput();
        return output.contains("answered");
    }

    void stop()
    {
        for (QProcess *p : {&keyring, &bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    QProcess bus;
    QProcess keyring;
    QByteArray output;
};

} // namespace

class TestProgramKeyring : public QObject
{
    Q_OBJECT

private slots:
    void lateKeyringAtStartEndsNothing();
};

void TestProgramKeyring::lateKeyringAtStartEndsNothing()
{
    LateKeyring keyring;
    QString why;
    QVERIFY2(keyring.start(&why), qPrintable(why));
    freshSettings({{QStringLiteral("kLongAuthToken"), QStringLiteral("keyring:secret-service")},
                   {QStringLiteral("kNoteUrlKey"), QString::fromLatin1(kNoteUrl)}});

    Program program;
    program.process.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY(program.start({}));
    // The window is up, and takes a mark, before the keyring has answered.
    QVERIFY2(!keyring.answered(), "the window waited for the keyring");
    program.focus();
    const QRect g = program.geometry();
    drag(g.center() - QPoint(100, 40), g.center() + QPoint(60, 60));
    QImage shot;
    QVERIFY2(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, g) > 200; }, shot),
             "the window took no mark while the keyring was asked");
    QVERIFY2(!keyring.answered(), "the keyring answered before the window was tried");

    // The late answer comes; the program goes on, with the session back.
    QElapsedTimer clock;
    clock.start();
    while (!keyring.answered() && clock.elapsed() < (kKeyringDelaySeconds + 20) * 1000)
        QTest::qWait(200);
    QVERIFY(keyring.answered());
    QByteArray log;
    clock.restart();
    while (clock.elapsed() < 4000 && program.running()) {
        QTest::qWait(200);
        log += program.process.readAll();
    }
    QVERIFY2(program.running(), "the program ended when the keyring's late answer came");
    QTRY_VERIFY_WITH_TIMEOUT((log += program.process.readAll()).contains(QByteArray("NoteURL:   ") + kNoteUrl), 10000);
    QVERIFY(!log.contains(QByteArray(kToken)));
    program.stop();
}

QTEST_MAIN(TestProgramKeyring)
#include "tst_mainwindow_program_keyring.moc"

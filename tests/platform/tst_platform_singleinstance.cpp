#include "platform/singleinstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

#include <QThread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char appId[] = "BrovixTest";

// The other instance: this same program started with --send.
int sendAndReport(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QString::fromLatin1(appId));
    if (!instance.isRunning())
        return 3;
    return instance.sendMessage(QString::fromUtf8(argv[2]), 3000) ? 0 : 1;
}

int sendFromOtherProcess(const QString &text)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--send"), text});
    // The receiver answers from its event loop, so wait while running it.
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QTest::qWait(10);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A process that connects to the channel a moment after it started, says
// nothing and holds the connection for a while: this same program started
// with --knock.
int knock(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QThread::msleep(300);
    QLocalSocket socket;
    socket.connectToServer(QString::fromLocal8Bit(argv[2]));
    socket.waitForConnected(2000);
    QThread::msleep(1000);
    return 0;
}

QByteArray frame(const QByteArray &payload, quint32 declared)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds << declared;
    return out + payload;
}
} // namespace

class TstPlatformSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void firstIsPrimarySecondSeesItRunning()
    {
        SingleInstance first(QString::fromLatin1(appId));
        QVERIFY(first.isPrimary());
        QVERIFY(!first.isRunning());
        QVERIFY(first.serverPath().startsWith(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))));
        {
            SingleInstance second(QString::fromLatin1(appId));
            QVERIFY(second.isRunning());
            SingleInstance other(QStringLiteral("SomethingElse"));
            QVERIFY(!other.isRunning());
        }
        struct stat st;
        QVERIFY(stat(QFile::encodeName(first.serverPath()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 077), 0);  // nobody else may connect
    }

    void releasedOnExit()
    {
        { SingleInstance first(QString::fromLatin1(appId)); QVERIFY(first.isPrimary()); }
        SingleInstance again(QString::fromLatin1(appId));
        QVERIFY(again.isPrimary());
    }

    void staleLockNeverBlocks_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A pid that can't be running, and a lock cut short by a crash.
        QTest::newRow("dead owner") << QByteArray("2147483646\nbrovix\n") + QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("garbage") << QByteArray("\x01\x02");
        QTest::newRow("empty") << QByteArray();
    }
    void staleLockNeverBlocks()
    {
        QFETCH(QByteArray, content);
        QString lockPath;
        { SingleInstance probe(QString::fromLatin1(appId)); lockPath = probe.lockPath(); }
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(content);
        lock.close();
        SingleInstance first(QString::fromLatin1(appId));
        QVERIFY(first.isPrimary());
    }

    void messagesFromAnotherProcess_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("raises");
        QTest::newRow("wake up!") << "wake up!" << true;
        QTest::newRow("other text") << "open /etc/passwd" << false;
        QTest::newRow("near miss") << "wake up! " << false;
        QTest::newRow("unicode") << "héllo 名前" << false;
        QTest::newRow("empty") << "" << false;
    }
    void messagesFromAnotherProcess()
    {
        QFETCH(QString, text);
        QFETCH(bool, raises);
        SingleInstance first(QString::fromLatin1(appId));
        QVERIFY(first.isPrimary());
        QWidget window;
        window.showMinimized();
        QVERIFY(window.isMinimized());
        first.setActivationWindow(&window);
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        QCOMPARE(sendFromOtherProcess(text), 0);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), text);
        QCOMPARE(!window.isMinimized(), raises);
    }

    // A flood of connections that never say anything: only the newest few
    // are held, and a real sender is still heard.
    void floodHoldsFewConnections()
    {
        SingleInstance first(QString::fromLatin1(appId));
        QVERIFY(first.isPrimary());
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        for (int i = 0; i < 300; ++i) {
            flood.emplace_back(new QLocalSocket);
            flood.back()->connectToServer(first.serverPath());
            if (i % 20 == 0)
                QTest::qWait(5);
        }
        QTest::qWait(200);
        QVERIFY2(first.connectionCount() <= SingleInstance::MaxConnections,
                 qPrintable(QString::number(first.connectionCount())));
        QCOMPARE(sendFromOtherProcess(QStringLiteral("wake up!")), 0);
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(first.isListening());
    }

    // Out of file descriptors the channel cannot accept and is closed under
    // us; it listens again once there are descriptors.
    void listensAgainAfterRunningOutOfDescriptors()
    {
        SingleInstance first(QString::fromLatin1(appId));
        QVERIFY(first.isPrimary());
        QProcess knocker;
        knocker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--knock"), first.serverPath()});
        QVERIFY(knocker.waitForStarted(5000));

        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit few = old;
        few.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
        std::vector<int> taken;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back(fd);
        // The knock comes; it cannot be accepted.
        const bool closed = QTest::qWaitFor([&] { return !first.isListening(); }, 5000);
        for (int fd : taken)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &old);
        QVERIFY2(closed, "the channel was never closed under us");

        QTRY_VERIFY_WITH_TIMEOUT(first.isListening(), 3000);
        QVERIFY(QFileInfo::exists(first.serverPath()));
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QCOMPARE(sendFromOtherProcess(QStringLiteral("hello")), 0);
        QTRY_COMPARE(received.count(), 1);
        knocker.waitForFinished(5000);
    }

    void sendWithNobodyListening()
    {
        // Lock held, nobody listening: the send gives up within its time-out.
        QString lockPath, serverPath;
        { SingleInstance probe(QString::fromLatin1(appId)); lockPath = probe.lockPath(); serverPath = probe.serverPath(); }
        QLockFile holder(lockPath);
        QVERIFY(holder.tryLock());
        SingleInstance second(QString::fromLatin1(appId));
        QVERIFY(second.isRunning());
        QElapsedTimer t;
        t.start();
        QVERIFY(!second.sendMessage(QStringLiteral("wake up!"), 300));
        QVERIFY(t.elapsed() < 3000);
    }

    void malformedFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("too large") << frame(QByteArray(16, 'x'), 10u * 1024 * 1024);
        QTest::newRow("bad utf-8") << frame(QByteArray("wake \xff\xfe up!"), 11);
        QTest::newRow("cut short") << frame(QByteArray("wake"), 8);
    }
    void malformedFramesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        SingleInstance first(QString::fromLatin1(appId));
        QWidget window;
        window.showMinimized();
        first.setActivationWindow(&window);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QLocalSocket s;
        s.connectToServer(first.serverPath());
        QVERIFY(s.waitForConnected(1000));
        s.write(bytes);
        QVERIFY(s.waitForBytesWritten(1000));
        s.disconnectFromServer();
        QTest::qWait(200);
        QCOMPARE(received.count(), 0);
        QVERIFY(window.isMinimized());
        // The channel still works afterwards.
        QCOMPARE(sendFromOtherProcess(QStringLiteral("wake up!")), 0);
        QCOMPARE(received.count(), 1);
    }

    // Only the exact bytes of "wake up!" raise: a byte-order mark in front
    // is part of another text.
    void byteOrderMarkIsNotWakeUp()
    {
        SingleInstance first(QString::fromLatin1(appId));
        QWidget window;
        window.showMinimized();
        first.setActivationWindow(&window);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QLocalSocket s;
        s.connectToServer(first.serverPath());
        QVERIFY(s.waitForConnected(1000));
        s.write(frame("\xef\xbb\xbfwake up!", 11));
        QVERIFY(s.waitForBytesWritten(1000));
        QVERIFY(QTest::qWaitFor([&] { return received.count() == 1; }, 2000));
        QCOMPARE(received.first().first().toString(), QStringLiteral("\ufeffwake up!"));
        QVERIFY(window.isMinimized());
    }

    void decodeFrame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("wake up!") << SingleInstance::encodeFrame(QStringLiteral("wake up!")) << int(SingleInstance::Complete) << "wake up!";
        QTest::newRow("empty text") << frame(QByteArray(), 0) << int(SingleInstance::Complete) << "";
        QTest::newRow("unicode") << SingleInstance::encodeFrame(QStringLiteral("名前")) << int(SingleInstance::Complete) << "名前";
        QTest::newRow("no header") << QByteArray("\0\0") << int(SingleInstance::NeedMore) << "";
        QTest::newRow("short body") << frame("wak", 8) << int(SingleInstance::NeedMore) << "";
        QTest::newRow("trailing bytes") << frame("wake up!x", 8) << int(SingleInstance::Malformed) << "";
        QTest::newRow("at the cap") << frame(QByteArray(SingleInstance::MaxMessageBytes, 'a'), SingleInstance::MaxMessageBytes)
                                    << int(SingleInstance::Complete) << QString(SingleInstance::MaxMessageBytes, QLatin1Char('a'));
        QTest::newRow("over the cap") << frame("x", SingleInstance::MaxMessageBytes + 1) << int(SingleInstance::Malformed) << "";
        QTest::newRow("huge count") << frame("x", 0xffffffffu) << int(SingleInstance::Malformed) << "";
        QTest::newRow("bad utf-8") << frame("\xc3\x28", 2) << int(SingleInstance::Malformed) << "";
        QTest::newRow("cut utf-8") << frame("\xe5\x90", 2) << int(SingleInstance::Malformed) << "";
        // A byte-order mark is part of the text, not a header to skip.
        QTest::newRow("leading BOM") << frame("\xef\xbb\xbfwake up!", 11) << int(SingleInstance::Complete)
                                     << QStringLiteral("\ufeffwake up!");
    }
    void decodeFrame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, text);
        QString got;
        QCOMPARE(int(SingleInstance::decodeFrame(bytes, &got)), status);
        QCOMPARE(got, text);
    }

    void privateFolderWithoutRuntimeDir()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance first(QString::fromLatin1(appId));
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(first.isPrimary());
        const QString dir = QFileInfo(first.serverPath()).absolutePath();
        QCOMPARE(dir, QDir::tempPath() + QStringLiteral("/brovix-") + QString::number(getuid()));
        QCOMPARE(int(QFileInfo(dir).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup
                                                     | QFileDevice::ExeOther | QFileDevice::ExeGroup)), 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--send") == 0)
        return sendAndReport(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--knock") == 0)
        return knock(argc, argv);
    QApplication app(argc, argv);
    TstPlatformSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_platform_singleinstance.moc"

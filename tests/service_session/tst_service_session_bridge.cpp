/*
 * Runs the desktop bridge against a fake desktop application in a separate process and checks what
 * that process saw. Environment variables tell the fake how to answer, and it leaves its evidence
 * as files in a record folder: frames received, launches, process ids and opened exports. The
 * tests plant App Paths entries or start a listener, call one bridge function, then compare its
 * result with those files. init() must reset the environment, the session and the bridge before
 * each test, because all of them are state of the whole process. cleanup() stops the processes
 * before the record folder goes away.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "app/asession.h"
#include "app/utils.h"
#include "platform/apppaths.h"
#include "platform/windowmessages.h"
#include "service/session/jdbridge.h"

namespace {

// The name under which the App Paths entries are written; the file behind an entry may have any
// path, and here it is usually the fake.
const QString kProgram = QStringLiteral("Jandrove.exe");
// Serves both as the window name to search for and as the name of the socket file in the runtime
// folder.
const QString kListener = QStringLiteral("JDListenerWindow");

// A file that is missing or can't be opened reads as empty, so a record the fake never wrote looks
// the same as one without entries.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for existence only: the writer may still be filling the file when this returns true, so
// contents need a retrying compare. Returns false once ms have passed.
bool waitForFile(const QString &path, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path)) {
        if (timer.elapsed() > ms)
            return false;
        // qWait() keeps the event loop running between the checks, unlike a plain sleep.
        QTest::qWait(20);
    }
    return true;
}

} // namespace

// One fixture object serves all tests. The record and configuration folders are replaced for each
// test, while runtimeDir is kept from the first one.
class TestBridge : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> record;
    // Stands in for the machine-wide configuration through XDG_CONFIG_DIRS, so entries of the real
    // system can't influence a lookup.
    QScopedPointer<QTemporaryDir> machineConfig;
    // Processes started directly by a test. Those the bridge launches are not in here and are
    // found through the "pids" file.
    QList<QProcess *> listeners;
    // The runtime folder as it was before any test ran; one test points XDG_RUNTIME_DIR elsewhere,
    // and init() restores it from here.
    QByteArray runtimeDir;

    QString recorded(const QString &name) const { return record->filePath(name); }

    // One line per frame in order of arrival. Skipping empty parts drops the piece after the last
    // newline, so size() is the number of frames.
    QStringList frames() const
    {
        return QString::fromUtf8(readFile(recorded("frames.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // One line per launch, holding the arguments; a path with blanks still shows up as one entry.
    QStringList launches() const
    {
        return QString::fromUtf8(readFile(recorded("launches.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Writes folder and executable as the two values of the entry. A failing QVERIFY only returns
    // from this helper, and the calling test carries on although it is already marked as failed.
    void registerFake(AppPaths::Scope scope, const QString &program = QStringLiteral(FAKE_JDAPP))
    {
        QVERIFY(AppPaths::write(kProgram, {QFileInfo(program).absolutePath(), program}, scope));
    }

    // A listener already running before the bridge looks for one.
    void startListener(const QByteArray &answers, const QByteArray &reply = "1",
                       const QStringList &wrapper = QStringList())
    {
        auto *process = new QProcess(this);
        // Starts from the current environment, so the runtime and record folders set by init()
        // reach the listener; only the two settings for its behaviour are added on top.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FAKE_JDAPP_ANSWERS"), QString::fromLatin1(answers));
        env.insert(QStringLiteral("FAKE_JDAPP_REPLY"), QString::fromLatin1(reply));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // Anything in wrapper comes first and becomes the program to start, with the fake as its
        // argument. With the default empty list the fake itself is started.
        QStringList args = wrapper;
        args << QStringLiteral(FAKE_JDAPP) << QStringLiteral("--listen");
        process->start(args.takeFirst(), args);
        QVERIFY(process->waitForStarted());
        // Added before the wait below, so that stopAll() ends the process even if it never reports
        // that it is listening.
        listeners << process;
        // Without this wait the bridge could search before the socket exists and take the listener
        // for absent.
        QVERIFY(waitForFile(recorded("listening")));
    }

    // Ends both kinds of process: the listeners started here and the applications the bridge
    // launched. Calling it twice does no harm to the listeners, since the list is emptied.
    void stopAll()
    {
        for (QProcess *p : qAsConst(listeners)) {
            // Ask first, and kill only after three seconds without an exit; deleting a QProcess
            // that still runs would kill it anyway, with a warning.
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
            delete p;
        }
        listeners.clear();
        // Applications the bridge started on its own, by the ids they wrote.
        if (!record)
            return;
        for (const QByteArray &line : readFile(recorded("pids")).split('\n')) {
            // An empty or unreadable line converts to 0. Zero and negative ids must not reach
            // kill(), where they address whole process groups, 0 being the test's own.
            const pid_t pid = pid_t(line.toLongLong());
            if (pid <= 0)
                continue;
            ::kill(pid, SIGTERM);
            // Signal 0 only asks whether the process exists. The loop waits at most 100 times 20
            // ms, so two seconds, and then goes on regardless.
            for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
                QThread::msleep(20);
        }
    }

private slots:
    void init()
    {
        // A fresh folder per test, so frames and launches are counted from zero.
        record.reset(new QTemporaryDir);
        QVERIFY(record->isValid());
        machineConfig.reset(new QTemporaryDir);
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machineConfig->path()));
        qputenv("FAKE_JDAPP_RECORD", QFile::encodeName(record->path()));
        // Tests set these with qputenv() for the whole process; left in place, a delay or an
        // answer would leak into the next test.
        for (const char *name : {"FAKE_JDAPP_DELAY_MS", "FAKE_JDAPP_ANSWERS", "FAKE_JDAPP_REPLY", "FAKE_JDAPP_WORLD"})
            qunsetenv(name);
        // Taken only once, on the first run, while the variable still has its outside value.
        if (runtimeDir.isEmpty())
            runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        // Only the machine scope is redirected above, so the user's entry has to be removed by
        // hand.
        QFile::remove(AppPaths::filePath(AppPaths::User));
        // A socket file left by an earlier listener would be found as a window.
        QFile::remove(QString::fromLocal8Bit(runtimeDir) + QLatin1Char('/') + kListener);
        ASession::resetForTesting();
        resetDesktopBridgeForTesting();
        ensureDataFolder();
        // clientPath() compares the whole log, so it has to start without one.
        QFile::remove(logFilePath());
    }

    void cleanup()
    {
        // Must come before the reset: stopAll() reads the ids from the record folder, and the
        // running fakes still write there.
        stopAll();
        record.reset();
    }

    void clientPath_data()
    {
        QTest::addColumn<QStringList>("user");      // Path, Default; empty: no entry
        QTest::addColumn<QStringList>("machine");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<bool>("lookupFinds");
        const QString fake = QStringLiteral(FAKE_JDAPP);
        const QString missing = QStringLiteral("/nonexistent/Jandrove.exe");
        // The folder and the executable are independent values: /opt/jd doesn't exist as the home
        // of the fake, and the lookup still succeeds.
        QTest::newRow("user only") << QStringList{"/opt/jd", fake} << QStringList{} << "/opt/jd" << fake << true;
        QTest::newRow("machine only") << QStringList{} << QStringList{"/srv/jd", fake} << "/srv/jd" << fake << true;
        QTest::newRow("user wins") << QStringList{"/opt/jd", fake} << QStringList{"/srv/jd", missing}
                                   << "/opt/jd" << fake << true;
        // An entry without a folder doesn't count, so the machine entry supplies both values and
        // the user's executable is ignored too.
        QTest::newRow("user entry without folder") << QStringList{"", missing} << QStringList{"/srv/jd", fake}
                                                   << "/srv/jd" << fake << true;
        // The stored path is reported as it stands, while appPathsLookup() finds nothing because
        // no such file exists.
        QTest::newRow("missing executable") << QStringList{"/opt/jd", missing} << QStringList{}
                                            << "/opt/jd" << missing << false;
        QTest::newRow("not installed") << QStringList{} << QStringList{} << "" << "" << false;
    }

    void clientPath()
    {
        QFETCH(QStringList, user);
        QFETCH(QStringList, machine);
        QFETCH(QString, folder);
        QFETCH(QString, exe);
        QFETCH(bool, lookupFinds);
        if (!user.isEmpty())
            QVERIFY(AppPaths::write(kProgram, {user.at(0), user.at(1)}, AppPaths::User));
        if (!machine.isEmpty())
            QVERIFY(AppPaths::write(kProgram, {machine.at(0), machine.at(1)}, AppPaths::Machine));
        // Null means not looked up yet. After the lookup the folder is non-null even if empty, a
        // difference QCOMPARE on QString can't show, hence the separate isNull() checks.
        QVERIFY(ASession::jdAppFolder().isNull());
        findDesktopClientPath();
        QCOMPARE(ASession::jdAppFolder(), folder);
        // Looked up, even when nothing was found.
        QVERIFY(!ASession::jdAppFolder().isNull());
        QCOMPARE(ASession::jdAppExe(), exe);
        // Compares the complete file, so one lookup must log exactly one line, even with an empty
        // folder.
        QCOMPARE(readFile(logFilePath()), QStringLiteral("Jandrove path is %1\n").arg(folder).toUtf8());
        QCOMPARE(appPathsLookup(), lookupFinds ? QStringLiteral(FAKE_JDAPP) : QString());
        // Checked apart from the value, since a null and an empty string compare as equal: finding
        // nothing must give null.
        QCOMPARE(appPathsLookup().isNull(), !lookupFinds);
    }

    void launchOpensTheExport()
    {
        const QString path = record->filePath(QStringLiteral("export \"1\" é.jdex"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The explicit length keeps the bytes after the embedded zero, where a plain literal would
        // be cut. Together with the zero and 0xff they show whether the file is treated as text on
        // the way.
        const QByteArray bytes = QByteArray("<jd-export>\0\x01\xff", 15) + QByteArray(5000, 'x');
        file.write(bytes);
        file.close();

        // Never looked up: nothing starts.
        QCOMPARE(openJdexInDesktopClient(path), 0);
        registerFake(AppPaths::User);
        findDesktopClientPath();
        // Follows the ShellExecute convention, in which values above 32 mean success.
        QVERIFY(openJdexInDesktopClient(path) > 32);
        QVERIFY(waitForFile(recorded("opened-0.bin")));
        // The file may exist before it is complete, so the comparison is repeated until it matches
        // or times out.
        QTRY_COMPARE(readFile(recorded("opened-0.bin")), bytes);
        // The path arrives as one argument, quotes and blanks and all.
        QCOMPARE(launches(), QStringList{path});

        // Looked up, but the executable is gone.
        QVERIFY(AppPaths::write(kProgram, {QStringLiteral("/opt/jd"), QString()}, AppPaths::User));
        // Looks up again to replace the earlier result. The entry now has a folder but an empty
        // executable, which gives 2 rather than the 0 of a client never looked up.
        findDesktopClientPath();
        QCOMPARE(launchDesktopClient({path}), 2);
    }

    void listenerCheck_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<bool>("alive");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("atLeastMs");
        // The columns read: answers to successive checks, verdict, number of sends, least time
        // taken. A 0 is retried after a second, up to four sends: "0,0,1" needs three sends and
        // two pauses, so 2000 ms. A lone "0" answers all four sends, with three pauses.
        QTest::newRow("answers at once") << QByteArray("1") << true << 1 << 0;
        QTest::newRow("0, 0, 1") << QByteArray("0,0,1") << true << 3 << 2000;
        QTest::newRow("nonzero on the last send") << QByteArray("0,0,0,-5") << true << 4 << 3000;
        QTest::newRow("four zeros") << QByteArray("0") << false << 4 << 3000;
        // Silence costs the full three-second timeout and ends the check at once. After one 0 that
        // makes 1000 + 3000 ms and two sends.
        QTest::newRow("silence: no retry") << QByteArray("silent") << false << 1 << 3000;
        QTest::newRow("0, then silence") << QByteArray("0,silent") << false << 2 << 4000;
    }

    void listenerCheck()
    {
        QFETCH(QByteArray, answers);
        QFETCH(bool, alive);
        QFETCH(int, sends);
        QFETCH(int, atLeastMs);
        startListener(answers);
        const QString window = WindowMessages::findWindow(kListener);
        // A window is identified by the path of its socket in the runtime folder.
        QCOMPARE(window, QString::fromLocal8Bit(runtimeDir) + QStringLiteral("/JDListenerWindow"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(checkDesktopListener(window), alive);
        // Only a lower bound, so a slow machine can't fail the test.
        QVERIFY2(timer.elapsed() >= atLeastMs, qPrintable(QString::number(timer.elapsed())));
        // The listener writes its record in another process, which may lag behind the answer.
        QTRY_COMPARE(frames().size(), sends);
        for (const QString &frame : frames())
            QCOMPARE(frame, QStringLiteral("JDM_CHECKLISTENER 0 0 - 0"));
    }

    void listenerSearch_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("starts");
        // Status -1 goes with a listener that was found, 1 with no installed client, 2 with a
        // client that can't be started, and 3 with one that didn't answer as wanted. Starts counts
        // the launches by the bridge itself.
        QTest::newRow("already running") << "running" << true << -1 << 0;
        QTest::newRow("not installed") << "none" << false << 1 << 0;
        QTest::newRow("slow start") << "late" << true << -1 << 1;
        QTest::newRow("left-over socket file") << "stale" << true << -1 << 1;
        QTest::newRow("started, never listens") << "never" << false << 3 << 1;
        QTest::newRow("cannot start") << "broken" << false << 2 << 0;
        QTest::newRow("listener says no") << "zero" << false << 3 << 0;
    }

    void listenerSearch()
    {
        QFETCH(QString, setup);
        QFETCH(bool, found);
        QFETCH(int, status);
        QFETCH(int, starts);
        // "none" matches no branch on purpose: no entry and no listener, which is the state init()
        // leaves.
        if (setup == QLatin1String("running")) {
            startListener("1");
        } else if (setup == QLatin1String("zero")) {
            startListener("0");
        } else if (setup == QLatin1String("late")) {
            registerFake(AppPaths::Machine);
            qputenv("FAKE_JDAPP_DELAY_MS", "1500");
        } else if (setup == QLatin1String("stale")) {
            registerFake(AppPaths::User);
            // An ordinary file at the socket's place, with nobody behind it. The bridge must not
            // settle for it but start the application.
            QFile stale(QString::fromLocal8Bit(runtimeDir) + QLatin1Char('/') + kListener);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        } else if (setup == QLatin1String("never")) {
            registerFake(AppPaths::User);
            // Far longer than the bridge is willing to wait, so the search ends before the fake
            // would begin to listen.
            qputenv("FAKE_JDAPP_DELAY_MS", "20000");
        } else if (setup == QLatin1String("broken")) {
            // Exists, so the lookup names it, but cannot be run.
            const QString notAProgram = record->filePath(QStringLiteral("Jandrove.exe"));
            QFile f(notAProgram);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a program");
            f.close();
            // Read and write permission only; without the execute bit the start itself fails,
            // giving status 2 and no launch.
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
            registerFake(AppPaths::User, notAProgram);
        }
        // Taken after the setup, so that only launches made by the search are counted.
        const int launchesBefore = launches().size();
        const QString window = findDesktopListener();
        QCOMPARE(!window.isEmpty(), found);
        QCOMPARE(desktopBridgeStatus(), status);
        const QStringList started = launches().mid(launchesBefore);
        QCOMPARE(started.size(), starts);
        for (const QString &args : started)
            QCOMPARE(args, QStringLiteral("/Hide"));
        // A found listener has been asked exactly once, whichever way it came to run.
        if (found)
            QCOMPARE(frames(), QStringList{QStringLiteral("JDM_CHECKLISTENER 0 0 - 0")});
    }

    void handOff_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("format");
        QTest::newRow("copy link") << 0 << "" << 0 << "JDCD_CREATENOTEANDSHARECOPYURL";
        QTest::newRow("facebook") << 1 << "" << 0 << "JDCD_CREATENOTEANDSHARETOFACEBOOK";
        QTest::newRow("twitter") << 2 << "" << 0 << "JDCD_CREATENOTEANDSHARETOTWITTER";
        QTest::newRow("linkedin") << 3 << "" << 0 << "JDCD_CREATENOTEANDSHARETOLINKEDIN";
        // Both 4 and -1 are refused with result 4, although a willing listener is running, and no
        // data goes out.
        QTest::newRow("method 4") << 4 << "" << 4 << "";
        QTest::newRow("no method chosen") << -1 << "" << 4 << "";
        QTest::newRow("export file missing") << 0 << "missing" << 5 << "";
        // The frame does arrive and is recorded, but without a reply the hand-off counts as
        // failed. That is why this row has both a result of 5 and a format.
        QTest::newRow("not delivered") << 0 << "silent" << 5 << "JDCD_CREATENOTEANDSHARECOPYURL";
        QTest::newRow("not installed") << 0 << "none" << 1 << "";
        QTest::newRow("listener says no") << 0 << "zero" << 3 << "";
    }

    void handOff()
    {
        QFETCH(int, method);
        QFETCH(QString, setup);
        QFETCH(int, result);
        QFETCH(QString, format);
        const QString path = record->filePath(QStringLiteral("export_1.jdex"));
        // 200 KB of random bytes cover the whole range of byte values and are too much to count on
        // one socket read or write.
        QByteArray bytes(200 * 1024, '\0');
        for (char &c : bytes)
            c = char(QRandomGenerator::global()->bounded(256));
        if (setup != QLatin1String("missing")) {
            // The file is closed at the end of this block, which puts its bytes on disk before the
            // bridge reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        if (setup == QLatin1String("zero"))
            startListener("0");
        else if (setup != QLatin1String("none"))
            startListener("1", setup == QLatin1String("silent") ? "silent" : "1");

        QCOMPARE(sendJdexToDesktopClient(path, method), result);
        // The check sent beforehand is also in the record and has to be filtered out.
        const QStringList copyData = frames().filter(QStringLiteral("WM_COPYDATA"));
        if (format.isEmpty()) {
            QVERIFY(copyData.isEmpty());
            return;
        }
        // The length is explicit because the header contains zeros: one, then the 11 characters of
        // the name, then three more make 15. The frame must then announce 15 + 204800 = 204815
        // bytes.
        const QByteArray header("\0Brovix.jdex\0\0\0", 15);
        QCOMPARE(jdexPayloadHeader(), header);
        QCOMPARE(copyData, QStringList{QStringLiteral("WM_COPYDATA 0 0 %1 %2").arg(format).arg(15 + bytes.size())});
        // Payload files are numbered from 0 by frame, so the last one has the index size() - 1:
        // after a single check frame the data is in frame-1.bin.
        const QByteArray payload = readFile(recorded(QStringLiteral("frame-%1.bin").arg(frames().size() - 1)));
        QCOMPARE(payload.left(15), header);
        QVERIFY(payload.mid(15) == bytes);
    }

    void shareMessage_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("noteId");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("frame");
        QTest::newRow("copy link") << 0 << 42 << QByteArray("1") << true << "JDM_SHARENOTECOPYURL 42 0 - 0";
        // A reply of 0 is still a reply, so the message counts as delivered; only silence makes it
        // fail.
        QTest::newRow("facebook") << 1 << 7 << QByteArray("0") << true << "JDM_SHARENOTETOFACEBOOK 7 0 - 0";
        // Negative ids and the largest int pass through unchanged. Only 0 stands for no note.
        QTest::newRow("twitter") << 2 << -3 << QByteArray("1") << true << "JDM_SHARENOTETOTWITTER -3 0 - 0";
        QTest::newRow("linkedin") << 3 << 2147483647 << QByteArray("1") << true
                                  << "JDM_SHARENOTETOLINKEDIN 2147483647 0 - 0";
        QTest::newRow("no note") << 0 << 0 << QByteArray("1") << false << "";
        QTest::newRow("method outside 0 to 3") << 4 << 42 << QByteArray("1") << false << "";
        QTest::newRow("not delivered") << 0 << 42 << QByteArray("silent") << false << "JDM_SHARENOTECOPYURL 42 0 - 0";
    }

    void shareMessage()
    {
        QFETCH(int, method);
        QFETCH(int, noteId);
        QFETCH(QByteArray, reply);
        QFETCH(bool, delivered);
        QFETCH(QString, frame);
        startListener("1", reply);
        QCOMPARE(sendShareNoteMessage(method, noteId), delivered);
        // Leaves out the check frame that precedes a share message.
        const QStringList shares = frames().filter(QStringLiteral("JDM_SHARENOTE"));
        QCOMPARE(shares, frame.isEmpty() ? QStringList() : QStringList{frame});
        // Nothing at all goes out for a message that cannot be sent.
        if (frame.isEmpty())
            QVERIFY(frames().isEmpty());
    }

    void shareThroughApp_data()
    {
        QTest::addColumn<bool>("launched");
        QTest::addColumn<int>("uid");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("exportKnown");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("frame");
        // Started by the application, the program sends the note id as a message; otherwise it
        // hands over the last export as data. Result 4 means no method, 5 a message that wasn't
        // delivered or had no note, and -1 that no export exists yet.
        QTest::newRow("launched: the chosen method") << true << 42 << 2 << false << QByteArray("1") << 0
                                                     << "JDM_SHARENOTETOTWITTER 42 0 - 0";
        QTest::newRow("launched: no method chosen") << true << 42 << -1 << false << QByteArray("1") << 4 << "";
        QTest::newRow("launched: not delivered") << true << 42 << 0 << false << QByteArray("silent") << 5
                                                 << "JDM_SHARENOTECOPYURL 42 0 - 0";
        QTest::newRow("launched: no note") << true << 0 << 0 << false << QByteArray("1") << 5 << "";
        QTest::newRow("no export yet") << false << 0 << 0 << false << QByteArray("1") << -1 << "";
        // The three bytes "abc" and the 15-byte header give the 18 in the frame.
        QTest::newRow("the last export") << false << 0 << 1 << true << QByteArray("1") << 0
                                         << "WM_COPYDATA 0 0 JDCD_CREATENOTEANDSHARETOFACEBOOK 18";
    }

    void shareThroughApp()
    {
        QFETCH(bool, launched);
        QFETCH(int, uid);
        QFETCH(int, method);
        QFETCH(bool, exportKnown);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(QString, frame);
        // Only ever switched on here; rows that need it off rely on the session reset in init().
        if (launched)
            ASession::setLaunchedByApp();
        ASession::setUid(uid);
        if (exportKnown) {
            const QString path = record->filePath(QStringLiteral("export_3.jdex"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("abc");
            ASession::setLastJdexPath(path);
        }
        setJdShareMethod(method);
        startListener("1", reply);
        QCOMPARE(shareThroughJdApp(), result);
        // Matches both ways of sharing, so a row also fails if the wrong one is used or both are.
        const QStringList sent = frames().filter(QRegularExpression(QStringLiteral("^(JDM_SHARE|WM_COPYDATA)")));
        QCOMPARE(sent, frame.isEmpty() ? QStringList() : QStringList{frame});
    }

    // Runs the fake under another user id and expects the bridge to find its socket but send
    // nothing, neither the check nor a note or an export.
    void listenerOfAnotherUserRefused()
    {
        if (geteuid() != 0)
            QSKIP("needs root to run the listener under another user id");
        // Folders the other user can reach.
        QTemporaryDir shared(QStringLiteral("/tmp/brovix-bridge-XXXXXX"));
        QVERIFY(shared.isValid());
        QVERIFY(QDir(shared.path()).mkdir(QStringLiteral("run")));
        QVERIFY(QDir(shared.path()).mkdir(QStringLiteral("record")));
        // QTemporaryDir opens its folder to the owner alone, and mkdir() is subject to the umask,
        // so the other user could neither enter nor write without this.
        for (const QString &dir : {shared.path(), shared.filePath("run"), shared.filePath("record")})
            QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0777), 0);
        record.reset(new QTemporaryDir);  // the fixture's own record goes unused
        // The child inherits these variables, and the bridge reads the same runtime folder, so
        // both meet at one socket.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.filePath("run")));
        qputenv("FAKE_JDAPP_RECORD", QFile::encodeName(shared.filePath("record")));
        qputenv("FAKE_JDAPP_WORLD", "1");
        const QString recordDir = shared.filePath("record");

        // startListener() can't be used, as it waits for the "listening" file in the fixture's own
        // record folder.
        auto *process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                                   QStringLiteral(FAKE_JDAPP), "--listen"});
        QVERIFY(process->waitForStarted());
        listeners << process;
        QVERIFY(waitForFile(recordDir + QStringLiteral("/listening")));

        const QString window = WindowMessages::findWindow(kListener);
        QVERIFY(!window.isEmpty());
        // Finding the window succeeds; the owner is only checked on sending, and that has a result
        // of its own.
        QCOMPARE(WindowMessages::send(window, WindowMessages::Frame(), 3000), WindowMessages::OtherUser);
        QVERIFY(!checkDesktopListener(window));
        const QString exportPath = shared.filePath(QStringLiteral("export_1.jdex"));
        QFile file(exportPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret note");
        file.close();
        // The refused listener ends as status 3, the same as one that says no, and not as 1 for a
        // missing client.
        QCOMPARE(sendJdexToDesktopClient(exportPath, 0), 3);
        QVERIFY(!sendShareNoteMessage(0, 42));
        // Not one frame reached it.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(recordDir + QStringLiteral("/frames.txt")));
        QVERIFY(readFile(logFilePath()).contains("JDBRIDGE: refused listener of another user at " + window.toUtf8()));
        // Stops the listener while its folders still exist; they are removed with shared when the
        // function ends.
        stopAll();
    }
};

// Needs only a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestBridge)
#include "tst_service_session_bridge.moc"

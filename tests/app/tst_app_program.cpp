// The built program itself: started under a private X server with XDG
// folders of its own, as a user starts it.
#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QX11Info>
#include <QtTest>

#include "tests/support/peakmemory.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString programPath()
{
    // Read from the environment on each call. With the variable unset the result is "/brovix";
    // initTestCase() checks that whatever comes out can be executed.
    return QString::fromLocal8Bit(qgetenv("BROVIX_BINARY_DIR")) + QStringLiteral("/brovix");
}

// The viewable top-level windows of a process, bottom to top.
QList<Window> windowsOf(qint64 pid)
{
    // Only direct children of the root window are looked at, so this relies on no window manager
    // putting frames around the program's windows.
    QList<Window> out;
    Display *dpy = QX11Info::display();
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    // Flushes our requests and waits until the server has handled them. False keeps the events
    // already queued for Qt.
    XSync(dpy, False);
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
        return out;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes attrs;
        // A window can go away between the tree query and this one; it is then skipped, as are
        // windows that are not shown.
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable)
            continue;
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success && data) {
            // Xlib hands out 32-bit property items as an array of long, eight bytes each on 64-bit
            // Linux, so the cast is to unsigned long and not to a 32-bit type.
            if (count == 1 && *reinterpret_cast<unsigned long *>(data) == static_cast<unsigned long>(pid))
                out << children[i];
            // Xlib allocates the buffer even when it returns no items, so it is freed whatever the
            // count was.
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return out;
}

// The top-most viewable window on the screen.
Window topWindow()
{
    Display *dpy = QX11Info::display();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XSync(dpy, False);
    // Zero stands for no window and is also the answer when the query fails. It is in no list that
    // windowsOf() returns, so callers see a plain mismatch.
    Window top = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attrs;
            // The children come bottom to top, so the last match is the top-most. Windows one
            // pixel wide or high are passed over, as they cover nothing a user could see.
            if (XGetWindowAttributes(dpy, children[i], &attrs) && attrs.map_state == IsViewable
                && attrs.width > 1 && attrs.height > 1)
                top = children[i];
        }
        if (children)
            XFree(children);
    }
    return top;
}

// The server can also answer 0 for no focus or 1 for focus that follows the pointer. Neither is a
// window of the program, so a search in windowsOf() just fails.
Window focusWindow()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(QX11Info::display(), &w, &revert);
    return w;
}

// A private set of XDG folders, deleted with the object. Declare it before the Brovix that uses
// it: locals are destroyed in reverse order, so the program is stopped before its folders go.
class Home
{
public:
    Home()
    {
        for (const char *d : {"data", "config", "run"})
            QDir().mkpath(m_dir.filePath(QLatin1String(d)));
        // The XDG rules want the runtime folder open to its owner alone, while mkpath() leaves the
        // mode to the umask.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment() const
    {
        // Starts from the test's own environment, so that DISPLAY and PATH carry over; only what
        // ties the program to the user's real folders and desktop is replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Without this address the program is not handed the session bus of the desktop that runs
        // the tests.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Brovix")); }
    QString logPath() const { return dataFolder() + QStringLiteral("/logfile.txt"); }
    QStringList logLines() const
    {
        // Read afresh on each call, so a waitFor() condition sees the log grow. A log that does
        // not exist yet gives an empty list and not a failure.
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The newline that ends the file makes split() return an empty last item: "a\nb\n" gives
        // "a", "b" and "". Dropping it keeps the size equal to the number of lines.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Runs that share a Home write to one log, so this count tells how many of them reached a
    // given step of start-up.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &l : logLines())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    QTemporaryDir m_dir;
};

// One run of the program, ended with the object. A failed QVERIFY returns from the test at once,
// and the destructor still leaves no process behind.
struct Brovix
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    void start(const Home &home, const QStringList &args)
    {
        process->setProcessEnvironment(home.environment());
        // Error output goes straight to the test's own, so the program's warnings show up beside
        // the results.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(programPath(), args);
    }
    ~Brovix()
    {
        if (process->state() != QProcess::NotRunning) {
            // A polite request first, with five seconds to follow it, then a kill. The last wait
            // collects the ended process before QProcess is destroyed.
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
};

bool waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        // Runs the test's event loop while it waits. QProcess learns here that a process has
        // ended, and the test's own windows are served; a plain sleep would leave state() at its
        // old value. The condition is tried at least once, whatever the limit.
        QTest::qWait(50);
    }
    return true;
}

// Opens a thousand connections to the socket given, says nothing on them,
// prints how many it holds and keeps them until its input closes.
const char kFlood[] = R"(
import socket, sys
held = []
for i in range(1000):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(sys.argv[1])
        held.append(s)
    except OSError:
        s.close()
print(len(held), flush=True)
sys.stdin.read()
)";

// The main window, not a message box (far smaller) beside it.
bool isMainWindowSized(Window window)
{
    // Both sides must reach the bound, so a window of 640 x 300 still counts as a box. A window
    // that has gone fails the query and is not taken for the main one either.
    XWindowAttributes attrs;
    return XGetWindowAttributes(QX11Info::display(), window, &attrs) && attrs.width >= 600 && attrs.height >= 400;
}

// Keys typed into a window as a user types them.
bool typeInto(Window window, const char *keys)
{
    // The first command waits with --sync until the focus has arrived; otherwise the keys could
    // land in the window that had it before. If that fails, no key is sent. execute() blocks, and
    // gives a negative value when xdotool cannot be started, which also counts as false.
    const QString id = QString::number(window);
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id})
               == 0
           && QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QLatin1String(keys)})
                  == 0;
}

// A plain second start: it must hand over to the running one and end.
// Its exit code, or -1 when it did not start or end normally in time.
int startSecondInstance(const Home &home)
{
    QProcess second;
    second.setProcessEnvironment(home.environment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(programPath(), QStringList());
    if (!second.waitForStarted(5000))
        return -1;
    // Waits through the event loop and not with waitForFinished(), so that windows the test itself
    // has open keep responding meanwhile.
    if (!waitFor([&] { return second.state() == QProcess::NotRunning; }, 10000))
        return -1;
    // An exit code means something only after a normal exit; a crash is turned into -1 so that it
    // cannot pass for 0.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}
} // namespace

// Each test that starts the program makes its own Home. The single-instance socket lies in that
// Home's runtime folder, so a run in one test neither finds nor wakes a run in another, and the
// tests do not depend on their order.
class TstAppProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The helpers above talk to the server through the test's own Qt connection, so the test
        // too must run on the xcb platform.
        QVERIFY2(QX11Info::isPlatformX11(), "needs an X server");
        QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + " is not built"));
    }

    void firstStartWritesTheLog()
    {
        Home home;
        Brovix b;
        b.start(home, QStringList());
        QVERIFY(b.process->waitForStarted(5000));
        // This is the last line logStartupInfo() writes, so once it is there the five lines
        // checked below are complete.
        QVERIFY2(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }),
                 qPrintable(home.logLines().join(QLatin1Char('\n'))));
        QVERIFY(waitFor([&] { return !windowsOf(b.process->processId()).isEmpty(); }));
        const QString artifacts = QString::fromLocal8Bit(qgetenv("BROVIX_ARTIFACTS"));
        if (!artifacts.isEmpty()) {
            // Leaves the window time to paint before the picture is taken. This happens only when
            // a folder for artifacts is named.
            QTest::qWait(500);
            QGuiApplication::primaryScreen()->grabWindow(0).save(artifacts + QStringLiteral("/program-first-start.png"));
        }

        const QStringList lines = home.logLines();
        QVERIFY(lines.size() >= 5);
        QCOMPARE(lines.at(0), QString(78, QLatin1Char('-')));
        const QRegularExpression session(QStringLiteral("^Brovix session started at (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)$"));
        const auto m = session.match(lines.at(1));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(1)));
        const QDateTime when = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The difference can have either sign, hence qAbs(); a minute leaves room for a slow
        // start.
        QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 60);
        // No arguments: no argument line; the start-up lines come next.
        QVERIFY2(QRegularExpression(QStringLiteral("^User-Agent: Brovix Win32/2\\.3\\.2\\.176; Windows/[0-9.]+;$"))
                     .match(lines.at(2)).hasMatch(), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).startsWith(QLatin1String("Brovix Exe path ")), qPrintable(lines.at(3)));
        // Holds only on a screen of this size, so the X server for these tests has to be started
        // with 1280 x 1024.
        QCOMPARE(lines.at(4), QStringLiteral("Primary screen size 1280 x 1024"));

        struct stat st;
        QVERIFY(stat(QFile::encodeName(home.dataFolder()).constData(), &st) == 0);
        // The mask drops the file type bits that st_mode also carries. The folder and the log must
        // be open to their owner and nobody else.
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(stat(QFile::encodeName(home.logPath()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // A name on disk that is not valid UTF-8 cannot be found again by the
    // text it decodes to: the user is told, in a box and in the log, with
    // the name's bytes escaped there, and no blank document stands in.
    void nameNotUtf8IsTold_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("plain start") << QString();
        QTest::newRow("rich start") << QStringLiteral("-rich");
    }

    void nameNotUtf8IsTold()
    {
        QFETCH(QString, mode);
        Home home;
        QTemporaryDir work;
        // In UTF-8 the byte e9 opens a sequence of three, and the newline after it cannot continue
        // one, so the name decodes with U+FFFD in that place.
        const QByteArray raw = QFile::encodeName(work.path()) + QByteArray("/caf\xe9\nnote.png");
        qint64 pictureSize = 0;
        {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, "PNG"));
            // QFile takes a QString and could not name these bytes, so the picture is encoded in
            // memory and written with POSIX calls. O_EXCL makes sure the file is a new one.
            const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            pictureSize = bytes.size();
            ::close(fd);
        }
        // Arguments of a process are text; the raw bytes go through a shell.
        Brovix b;
        b.process->setProcessEnvironment(home.environment());
        b.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // After -c and the script, the arguments count from $0: the program, then the folder as $1
        // and the mode as $2. $2 is unquoted so that a missing mode disappears instead of becoming
        // an empty argument. printf turns octal 351 into the byte e9. exec keeps the shell's
        // process id, so processId() below is the program's own.
        QStringList args{QStringLiteral("-c"),
                         QStringLiteral("exec \"$0\" $2 \"$(printf '%s/caf\\351\\nnote.png' \"$1\")\""),
                         programPath(), work.path()};
        if (!mode.isEmpty())
            args << mode;
        b.process->start(QStringLiteral("/bin/sh"), args);
        QVERIFY(b.process->waitForStarted(5000));
        const qint64 pid = b.process->processId();
        // The backslash and the n are two characters here: the log shows the newline in the name
        // escaped, which keeps the message on one line.
        const QString told = QStringLiteral("Not opened: The file \"caf\uFFFD\\nnote.png\" could not be opened: its "
                                            "name is not valid UTF-8 text");
        QVERIFY2(waitFor([&] { return home.logLines().join(QLatin1Char('\n')).contains(told); }),
                 qPrintable(home.logLines().join(QLatin1Char('\n'))));
        // The box, beside the main window, answered.
        int boxes = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && b.process->state() != QProcess::NotRunning && boxes == 0) {
            Window box = 0;
            // Of several small windows the last, and so the top-most, is kept. While there is
            // none, box stays 0 and the loop polls on.
            for (Window w : windowsOf(pid))
                box = isMainWindowSized(w) ? box : w;
            if (box && typeInto(box, "Return"))
                ++boxes;
            else
                QTest::qWait(50);
        }
        QVERIFY2(boxes >= 1, "the user was not told");
        // The file is as it was, and no file took the decoded name.
        struct stat st;
        QVERIFY(::stat(raw.constData(), &st) == 0);
        QCOMPARE(qint64(st.st_size), pictureSize);
        // The decoded name holds U+FFFD, which encodes to other bytes than e9. It can exist only
        // if the program made a file under it.
        QVERIFY(!QFileInfo::exists(QFile::decodeName(raw)));
        // One line each: the newline in the name forged none.
        for (const QString &line : home.logLines())
            QVERIFY2(!line.startsWith(QLatin1String("note.png")), qPrintable(line));
    }

    void argumentsAreLogged()
    {
        Home home;
        Brovix b;
        b.start(home, {QStringLiteral("-start-on-hide"), QStringLiteral("-uid:42")});
        QVERIFY(b.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));
        const QStringList lines = home.logLines();
        // With arguments given, their line takes index 2 and the user agent moves down one.
        QCOMPARE(lines.at(2), programPath() + QStringLiteral(" -start-on-hide -uid:42 "));
        // Started hidden: nothing of it on the screen.
        QTest::qWait(300);
        QVERIFY(windowsOf(b.process->processId()).isEmpty());
        // An empty window list would also fit a program that had ended, so it must be seen
        // running.
        QCOMPARE(b.process->state(), QProcess::Running);
    }

    void secondStartWakesTheFirst()
    {
        Home home;
        Brovix first;
        first.start(home, QStringList());
        QVERIFY(first.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return !windowsOf(first.process->processId()).isEmpty(); }));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));

        // Something else comes to the front.
        QWidget cover;
        // As large as the screen, so it hides the first instance completely.
        cover.setGeometry(0, 0, 1280, 1024);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        cover.raise();
        cover.activateWindow();
        // Without this wait the first window might still be on top, and the check below would pass
        // with no wake-up at all.
        QVERIFY(waitFor([&] { return topWindow() == cover.winId(); }));

        // Zero is what brovixMain() returns after it has sent the wake-up message; -1 would mean
        // that the second start hung, crashed or did not start.
        QCOMPARE(startSecondInstance(home), 0);

        const QList<Window> mine = windowsOf(first.process->processId());
        QVERIFY(!mine.isEmpty());
        QVERIFY2(waitFor([&] { return windowsOf(first.process->processId()).contains(topWindow()); }, 5000),
                 "the running window did not come to the front");
        // Stacking and keyboard focus are separate things in X, so a raised window does not yet
        // prove that typing reaches it.
        QVERIFY(waitFor([&] { return windowsOf(first.process->processId()).contains(focusWindow()); }, 5000));

        // The second start logged its session and handed over before any
        // start-up information of its own.
        QCOMPARE(home.count(QString(78, QLatin1Char('-'))), 2);
        QCOMPARE(home.count(QStringLiteral("Brovix session started at ")), 2);
        QCOMPARE(home.count(QStringLiteral("Primary screen size ")), 1);
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    // Started hidden at login, the program is in the background; starting it
    // again from a launcher must bring up its window, not leave it hidden.
    void secondStartShowsAHiddenFirst()
    {
        Home home;
        Brovix first;
        first.start(home, {QStringLiteral("-start-on-hide")});
        QVERIFY(first.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));
        QTest::qWait(300);
        // Makes sure that the window seen later was brought up by the second start and was not
        // there from the beginning.
        QVERIFY(windowsOf(first.process->processId()).isEmpty());

        QCOMPARE(startSecondInstance(home), 0);

        QVERIFY2(waitFor([&] { return windowsOf(first.process->processId()).contains(topWindow()); }, 5000),
                 "the hidden window did not come up");
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    // A program of the same user opens a thousand connections to the
    // channel and holds them: the running instance keeps few of them, and a
    // second start still reaches it.
    void secondStartWakesTheFirstAfterAFlood()
    {
        Home home;
        Brovix first;
        first.start(home, {QStringLiteral("-start-on-hide")});
        QVERIFY(first.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));
        const QString channel = home.environment().value(QStringLiteral("XDG_RUNTIME_DIR"))
                                + QStringLiteral("/Brovix-") + QString::number(getuid()) + QStringLiteral(".sock");
        // If the socket had another name, the test stops here and not later with a flood that
        // reached nothing.
        QVERIFY(QFileInfo::exists(channel));

        QProcess flood;
        flood.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flood.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kFlood), channel});
        QVERIFY2(flood.waitForStarted(10000), "python3 is needed for the flood");
        // The script prints only after all its attempts, so the first output means that the
        // connections are in place.
        QVERIFY(flood.waitForReadyRead(60000));
        const int held = flood.readLine().trimmed().toInt();
        // Some attempts may fail, but with fewer than 900 held the check on descriptors would
        // prove little. Output that is no number gives 0 and fails here too.
        QVERIFY2(held >= 900, qPrintable(QString::number(held)));
        // The kernel lists one entry here for each descriptor the process has open.
        const int descriptors = QDir(QStringLiteral("/proc/%1/fd").arg(first.process->processId()))
                                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
        qInfo("flood of %d connections held; the running instance has %d descriptors open", held, descriptors);
        // At least 900 peers still hold their end, so a count below 200 shows that the instance
        // has closed most of its own.
        QVERIFY2(descriptors < 200, qPrintable(QString::number(descriptors)));

        // While the flood still holds its connections, and after it is gone.
        QCOMPARE(startSecondInstance(home), 0);
        QVERIFY2(waitFor([&] { return windowsOf(first.process->processId()).contains(topWindow()); }, 5000),
                 "the flooded instance was not woken");
        // The script sits in stdin.read(); the end of its input lets it finish, and its sockets
        // close with it.
        flood.closeWriteChannel();
        QVERIFY(flood.waitForFinished(10000));
        // Dropping the connections must not have taken the listening socket's file away, or the
        // next start would find no instance to wake.
        QVERIFY(QFileInfo::exists(channel));
        QCOMPARE(startSecondInstance(home), 0);
        // Still one: neither of the two later starts went on to a window of its own.
        QCOMPARE(home.count(QStringLiteral("Primary screen size ")), 1);
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    // Hostile and damaged documents, written by a stranger to the format,
    // handed over with -rich and saved back as the desktop note application
    // asks: every message box is answered, and the file ends no worse than
    // it was, the exit status saying whether it was written.
    void hostileFilesSavedBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("told");  // in the log; empty: nothing
        const QString partly = QStringLiteral("Save back refused: Only part of this file could be read");
        const QString frame = QStringLiteral("document frame cannot be drawn");
        QTest::newRow("whole") << "whole.png" << true << "";
        QTest::newRow("cut short in the tree") << "cut-in-tree.png" << false << partly;
        QTest::newRow("cut short in the background") << "cut-in-background.png" << false << partly;
        // Damage to the picture alone is logged and the file is still written. When the tree's
        // check value is wrong as well, two rows down, the save is refused.
        QTest::newRow("picture data check value") << "picture-data-check.png" << true
                                                  << "picture saved with this Brovix document is damaged";
        QTest::newRow("picture header check value") << "picture-header-check.png" << true
                                                    << "picture saved with this Brovix document is damaged";
        QTest::newRow("picture and tree check values") << "picture-and-tree-check.png" << false << partly;
        QTest::newRow("frame 1e10 wide") << "frame-1e10.png" << false << frame;
        QTest::newRow("frame 1e308 high") << "frame-1e308.png" << false << frame;
        QTest::newRow("frame 30000 squared") << "frame-30000-squared.png" << false << frame;
        QTest::newRow("frame at -1e308") << "frame-at-minus-1e308.png" << false << frame;
        QTest::newRow("marks at +-1e308") << "marks-at-1e308.png" << false << "invalid line vector element";
        QTest::newRow("picture claims 60000 squared") << "picture-claims-60000-squared.png" << false << partly;
        QTest::newRow("text chunk claims 2 GiB") << "text-chunk-claims-2GiB.png" << false << partly;
        QTest::newRow("a million strokes") << "million-strokes.png" << false
                                           << "document tree is larger than a document may be";
        QTest::newRow("100000 texts") << "hundred-thousand-texts.png" << false
                                      << "document holds more marks than a document may have";
        QTest::newRow("a million characters") << "million-characters.png" << false
                                              << "text element holds more characters than a text may have";
        // The limit for a single stroke is apart from the one for all strokes: 200000 points are
        // refused here in one stroke and accepted below in ten.
        QTest::newRow("a stroke of 200000 points") << "long-stroke.png" << false
                                                   << "pen stroke holds more points than a stroke may have";
        const QString strokes = QStringLiteral("the strokes together hold more points than a document may have");
        // The sum over all strokes decides: 10 x 20000 = 200000 and 2800 x 70 = 196000 points
        // pass, while 40 x 20000 = 800000 and 10000 x 70 = 700000 are refused.
        QTest::newRow("10 strokes of 20000 points") << "ten-long-strokes.png" << true << "";
        QTest::newRow("40 strokes of 20000 points") << "forty-long-strokes.png" << false << strokes;
        QTest::newRow("10000 strokes of 70 points") << "ten-thousand-short-strokes.png" << false << strokes;
        QTest::newRow("2800 strokes of 70 points") << "short-strokes-within-bound.png" << true << "";
        QTest::newRow("10 highlighter scribbles of 20000 points") << "highlighter-scribbles.png" << true << "";
        // As many points as the ten strokes accepted above, so it is their extent and not their
        // number that is refused.
        QTest::newRow("10 strokes of 20000 points across the frame")
            << "strokes-across-the-frame.png" << false << "the strokes together are larger than a document may draw";
        QTest::newRow("text far away") << "text-far-away.png" << false
                                       << "text element has a malformed 'origin' dictionary";
        QTest::newRow("not a picture") << "not-a-picture.png" << false << partly;
    }

    void hostileFilesSavedBack()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QFETCH(QString, told);
        // Built by the first row that runs and reused by the others. Each row works on a copy in a
        // folder of its own, so a save cannot change what a later row reads.
        if (!m_corpus) {
            m_corpus.reset(new QTemporaryDir);
            const QString script = qEnvironmentVariable("BROVIX_SOURCE_DIR")
                                   + QStringLiteral("/tests/app/hostile_documents.py");
            QCOMPARE(QProcess::execute(QStringLiteral("python3"), {script, m_corpus->path()}), 0);
        }
        Home home;
        QTemporaryDir work;
        const QString path = work.filePath(name);
        QVERIFY(QFile::copy(m_corpus->filePath(name), path));
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        Brovix b;
        QElapsedTimer clock;
        clock.start();
        b.start(home, {QStringLiteral("-rich"), path});
        QVERIFY(b.process->waitForStarted(5000));
        const qint64 pid = b.process->processId();
        qint64 peak = 0;
        int boxes = 0;
        bool asked = false;
        // Answers every box, then asks for the save back once.
        while (b.process->state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            // Sampled on every pass, because the entry under /proc goes away with the process.
            // VmHWM is the kernel's own high-water mark, so short peaks between two passes are not
            // missed.
            peak = qMax(peak, statusKiB(pid, "VmHWM:"));
            Window main = 0, box = 0;
            // The conditional names a variable and not a value, so each window is stored in either
            // main or box, the top-most of its kind last.
            for (Window w : windowsOf(pid))
                (isMainWindowSized(w) ? main : box) = w;
            // A box goes before the main window, so the shortcut is not typed while a question is
            // open.
            if (box) {
                typeInto(box, "Return");
                ++boxes;
                // Gives the answered box time to close, so that the next pass does not count it
                // again.
                QTest::qWait(200);
            } else if (main && !asked) {
                QTest::qWait(300);  // a box may still be on its way
                // A single window means that the main one stands alone. asked takes the result of
                // typeInto(), so the shortcut is tried again after a failure but not repeated once
                // it was sent.
                if (windowsOf(pid).size() == 1)
                    asked = typeInto(main, "ctrl+shift+u");
            } else {
                QTest::qWait(50);
            }
        }
        const qint64 took = clock.elapsed();
        // The loop also ends after 60 seconds; a program still running by then has not finished
        // its save back.
        QVERIFY2(b.process->state() == QProcess::NotRunning, "the program did not end after its save back");
        qInfo("%s: %lld ms, peak resident %lld MiB, %d boxes answered, exit status %d", qPrintable(name), took,
              peak / 1024, boxes, b.process->exitCode());
        QCOMPARE(b.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.process->exitCode(), written ? 0 : 1);
        // Opened again by name, so that a file put in place by a rename is the one that is read.
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray after = original.readAll();
        const QString log = home.logLines().join(QLatin1Char('\n'));
        if (written) {
            // Written back whole: a picture any reader opens, and the
            // drawing with it.
            QVERIFY(!after.isEmpty());
            QImage image;
            QVERIFY(image.loadFromData(after, "PNG"));
            QVERIFY(after.contains("bxMf"));
        } else {
            // Compared byte for byte: a refused save must not even rewrite the same document in
            // another form.
            QVERIFY2(after == before, "the file was changed");
            QVERIFY2(log.contains(QStringLiteral("Save back refused: ")), qPrintable(log));
            QVERIFY2(boxes >= 1, "the user was not told");
        }
        if (!told.isEmpty())
            QVERIFY2(log.contains(told), qPrintable(log));
        // The document must be the only entry, hidden files included, so no temporary or backup
        // file may stay behind.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void richStartRunsAsItsOwnInstance()
    {
        Home home;
        Brovix first;
        first.start(home, QStringList());
        QVERIFY(first.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));

        Brovix rich;
        // The switch marks the run as launched by an application, which turns off the hand-off in
        // brovixMain(), so this start goes on to a window although another instance is running.
        rich.start(home, {QStringLiteral("-rich")});
        QVERIFY(rich.process->waitForStarted(5000));
        // Both runs share one Home and so one log; the second such line can only come from the
        // rich run.
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 2; }));
        QVERIFY(waitFor([&] { return !windowsOf(rich.process->processId()).isEmpty(); }));
        QCOMPARE(home.count(programPath() + QStringLiteral(" -rich ")), 1);
        // Leaves time for a late exit to show before both are checked.
        QTest::qWait(500);
        QCOMPARE(rich.process->state(), QProcess::Running);
        QCOMPARE(first.process->state(), QProcess::Running);
    }

private:
    // Empty until hostileFilesSavedBack() first needs it. QtTest runs all rows on one object, so
    // it lasts through them and is deleted at the end.
    std::unique_ptr<QTemporaryDir> m_corpus;
};

// Creates the QApplication that the covering widget and the QX11Info calls need.
QTEST_MAIN(TstAppProgram)
#include "tst_app_program.moc"

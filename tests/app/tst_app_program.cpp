// The built program itself: started under a private X server with XDG
// folders of its own, as a user starts it.
#include <QDateTime>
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

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <sys/stat.h>

namespace {
QString programPath()
{
    return QString::fromLocal8Bit(qgetenv("BROVIX_BINARY_DIR")) + QStringLiteral("/brovix");
}

// The viewable top-level windows of a process, bottom to top.
QList<Window> windowsOf(qint64 pid)
{
    QList<Window> out;
    Display *dpy = QX11Info::display();
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XSync(dpy, False);
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
        return out;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable)
            continue;
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success && data) {
            if (count == 1 && *reinterpret_cast<unsigned long *>(data) == static_cast<unsigned long>(pid))
                out << children[i];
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
    Window top = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attrs;
            if (XGetWindowAttributes(dpy, children[i], &attrs) && attrs.map_state == IsViewable
                && attrs.width > 1 && attrs.height > 1)
                top = children[i];
        }
        if (children)
            XFree(children);
    }
    return top;
}

Window focusWindow()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(QX11Info::display(), &w, &revert);
    return w;
}

class Home
{
public:
    Home()
    {
        for (const char *d : {"data", "config", "run"})
            QDir().mkpath(m_dir.filePath(QLatin1String(d)));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Brovix")); }
    QString logPath() const { return dataFolder() + QStringLiteral("/logfile.txt"); }
    QStringList logLines() const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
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

struct Brovix
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    void start(const Home &home, const QStringList &args)
    {
        process->setProcessEnvironment(home.environment());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(programPath(), args);
    }
    ~Brovix()
    {
        if (process->state() != QProcess::NotRunning) {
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
        QTest::qWait(50);
    }
    return true;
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
    if (!waitFor([&] { return second.state() == QProcess::NotRunning; }, 10000))
        return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}
} // namespace

class TstAppProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QX11Info::isPlatformX11(), "needs an X server");
        QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + " is not built"));
    }

    void firstStartWritesTheLog()
    {
        Home home;
        Brovix b;
        b.start(home, QStringList());
        QVERIFY(b.process->waitForStarted(5000));
        QVERIFY2(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }),
                 qPrintable(home.logLines().join(QLatin1Char('\n'))));
        QVERIFY(waitFor([&] { return !windowsOf(b.process->processId()).isEmpty(); }));
        const QString artifacts = QString::fromLocal8Bit(qgetenv("BROVIX_ARTIFACTS"));
        if (!artifacts.isEmpty()) {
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
        QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 60);
        // No arguments: no argument line; the start-up lines come next.
        QVERIFY2(QRegularExpression(QStringLiteral("^User-Agent: Brovix Win32/2\\.3\\.2\\.176; Windows/[0-9.]+;$"))
                     .match(lines.at(2)).hasMatch(), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).startsWith(QLatin1String("Brovix Exe path ")), qPrintable(lines.at(3)));
        QCOMPARE(lines.at(4), QStringLiteral("Primary screen size 1280 x 1024"));

        struct stat st;
        QVERIFY(stat(QFile::encodeName(home.dataFolder()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(stat(QFile::encodeName(home.logPath()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    void argumentsAreLogged()
    {
        Home home;
        Brovix b;
        b.start(home, {QStringLiteral("-start-on-hide"), QStringLiteral("-uid:42")});
        QVERIFY(b.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));
        const QStringList lines = home.logLines();
        QCOMPARE(lines.at(2), programPath() + QStringLiteral(" -start-on-hide -uid:42 "));
        // Started hidden: nothing of it on the screen.
        QTest::qWait(300);
        QVERIFY(windowsOf(b.process->processId()).isEmpty());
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
        cover.setGeometry(0, 0, 1280, 1024);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        cover.raise();
        cover.activateWindow();
        QVERIFY(waitFor([&] { return topWindow() == cover.winId(); }));

        QCOMPARE(startSecondInstance(home), 0);

        const QList<Window> mine = windowsOf(first.process->processId());
        QVERIFY(!mine.isEmpty());
        QVERIFY2(waitFor([&] { return windowsOf(first.process->processId()).contains(topWindow()); }, 5000),
                 "the running window did not come to the front");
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
        QVERIFY(windowsOf(first.process->processId()).isEmpty());

        QCOMPARE(startSecondInstance(home), 0);

        QVERIFY2(waitFor([&] { return windowsOf(first.process->processId()).contains(topWindow()); }, 5000),
                 "the hidden window did not come up");
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    void richStartRunsAsItsOwnInstance()
    {
        Home home;
        Brovix first;
        first.start(home, QStringList());
        QVERIFY(first.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 1; }));

        Brovix rich;
        rich.start(home, {QStringLiteral("-rich")});
        QVERIFY(rich.process->waitForStarted(5000));
        QVERIFY(waitFor([&] { return home.count(QStringLiteral("Primary screen size ")) == 2; }));
        QVERIFY(waitFor([&] { return !windowsOf(rich.process->processId()).isEmpty(); }));
        QCOMPARE(home.count(programPath() + QStringLiteral(" -rich ")), 1);
        QTest::qWait(500);
        QCOMPARE(rich.process->state(), QProcess::Running);
        QCOMPARE(first.process->state(), QProcess::Running);
    }
};

QTEST_MAIN(TstAppProgram)
#include "tst_app_program.moc"

// System-wide hot keys through a real X server: keys are typed with xdotool,
// so they travel the same road as a user's key press.
#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/qxtglobalshortcut.h"

namespace {

bool xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool typeKeys(const QString &keys)
{
    return xdotool({QStringLiteral("key"), keys});
}

// Another X client, to hold or probe a grab the way a second program would.
class OtherClient
{
public:
    OtherClient() : m_dpy(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool isOpen() const { return m_dpy; }
    // True when the plain combination (no lock keys) could be grabbed.
    bool tryGrab(KeySym sym, unsigned mods)
    {
        s_errors = 0;
        auto old = XSetErrorHandler(count);
        const int code = XKeysymToKeycode(m_dpy, sym);
        XGrabKey(m_dpy, code, mods, DefaultRootWindow(m_dpy), True, GrabModeAsync, GrabModeAsync);
        XSync(m_dpy, False);
        XSetErrorHandler(old);
        return s_errors == 0;
    }
    void ungrab(KeySym sym, unsigned mods)
    {
        XUngrabKey(m_dpy, XKeysymToKeycode(m_dpy, sym), mods, DefaultRootWindow(m_dpy));
        XSync(m_dpy, False);
    }

private:
    static int count(Display *, XErrorEvent *)
    {
        ++s_errors;
        return 0;
    }
    static int s_errors;
    Display *m_dpy;
};
int OtherClient::s_errors = 0;

} // namespace

class TestX11Shortcut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QX11Info::isPlatformX11(), "needs the xcb platform");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
    }

    void firesOnKey_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("typed");
        QTest::newRow("region snap") << "Shift+Ctrl+5" << "ctrl+shift+5";
        QTest::newRow("full snap") << "Shift+Ctrl+6" << "ctrl+shift+6";
        QTest::newRow("letter") << "Ctrl+Shift+B" << "ctrl+shift+b";
        QTest::newRow("function key") << "Alt+F7" << "alt+F7";
        QTest::newRow("meta and space") << "Meta+Space" << "super+space";
        QTest::newRow("NumLock on") << "Shift+Ctrl+5" << "Num_Lock ctrl+shift+5 Num_Lock";
        QTest::newRow("CapsLock on") << "Shift+Ctrl+5" << "Caps_Lock ctrl+shift+5 Caps_Lock";
    }
    void firesOnKey()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, typed);
        QxtGlobalShortcut shortcut;
        QVERIFY(shortcut.setShortcut(QKeySequence(sequence)));
        QVERIFY(shortcut.isRegistered());
        QSignalSpy spy(&shortcut, &QxtGlobalShortcut::activated);
        QVERIFY(xdotool(QStringList{QStringLiteral("key")} + typed.split(QLatin1Char(' '))));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 3000);
    }

    void otherKeysDoNotFire()
    {
        QxtGlobalShortcut shortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
        QVERIFY(shortcut.isRegistered());
        QSignalSpy spy(&shortcut, &QxtGlobalShortcut::activated);
        QVERIFY(typeKeys(QStringLiteral("ctrl+5")));
        QVERIFY(typeKeys(QStringLiteral("ctrl+shift+6")));
        QVERIFY(typeKeys(QStringLiteral("ctrl+alt+shift+5")));
        // The registered key last: once it arrives, the others have been seen.
        QVERIFY(typeKeys(QStringLiteral("ctrl+shift+5")));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 3000);
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
    }

    void disabledDoesNotFire()
    {
        QxtGlobalShortcut disabled(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
        QxtGlobalShortcut witness(QKeySequence(QStringLiteral("Shift+Ctrl+6")));
        disabled.setEnabled(false);
        QSignalSpy spyDisabled(&disabled, &QxtGlobalShortcut::activated);
        QSignalSpy spyWitness(&witness, &QxtGlobalShortcut::activated);
        QVERIFY(typeKeys(QStringLiteral("ctrl+shift+5")));
        QVERIFY(typeKeys(QStringLiteral("ctrl+shift+6")));
        QTRY_COMPARE_WITH_TIMEOUT(spyWitness.count(), 1, 3000);
        QCOMPARE(spyDisabled.count(), 0);

        disabled.setEnabled(true);
        QVERIFY(typeKeys(QStringLiteral("ctrl+shift+5")));
        QTRY_COMPARE_WITH_TIMEOUT(spyDisabled.count(), 1, 3000);
    }

    void heldByAnotherClient()
    {
        OtherClient other;
        QVERIFY(other.isOpen());
        QVERIFY(other.tryGrab(XK_5, ShiftMask | ControlMask));
        QxtGlobalShortcut shortcut;
        QVERIFY(!shortcut.setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5"))));
        QVERIFY(!shortcut.isRegistered());
        // A failed grab leaves none of its lock-key variants behind.
        other.ungrab(XK_5, ShiftMask | ControlMask);
        QVERIFY(other.tryGrab(XK_5, ShiftMask | ControlMask | LockMask));
        other.ungrab(XK_5, ShiftMask | ControlMask | LockMask);

        QVERIFY(shortcut.setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5"))));
    }

    void releasedOnUnsetAndDestruction()
    {
        OtherClient other;
        QVERIFY(other.isOpen());
        {
            QxtGlobalShortcut shortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
            QVERIFY(shortcut.isRegistered());
            QVERIFY(!other.tryGrab(XK_5, ShiftMask | ControlMask));
            shortcut.unsetShortcut();
            QVERIFY(shortcut.shortcut().isEmpty());
            QVERIFY(other.tryGrab(XK_5, ShiftMask | ControlMask));
            other.ungrab(XK_5, ShiftMask | ControlMask);
            QVERIFY(shortcut.setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5"))));
        }
        QVERIFY(other.tryGrab(XK_5, ShiftMask | ControlMask));
        other.ungrab(XK_5, ShiftMask | ControlMask);
    }

    void twoObjectsOneKey()
    {
        auto *first = new QxtGlobalShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
        QxtGlobalShortcut second(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
        QVERIFY(first->isRegistered());
        QVERIFY(second.isRegistered());
        QSignalSpy spy(&second, &QxtGlobalShortcut::activated);
        delete first;   // the key stays grabbed for the second one
        QVERIFY(typeKeys(QStringLiteral("ctrl+shift+5")));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 3000);
    }

    void unusableSequences_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        QTest::newRow("empty") << QKeySequence();
        QTest::newRow("unknown key") << QKeySequence(Qt::CTRL + Qt::Key_LaunchMedia);
    }
    void unusableSequences()
    {
        QFETCH(QKeySequence, sequence);
        QxtGlobalShortcut shortcut;
        QVERIFY(!shortcut.setShortcut(sequence));
        QVERIFY(!shortcut.isRegistered());
    }
};

QTEST_MAIN(TestX11Shortcut)
#include "tst_platform_x11shortcut.moc"

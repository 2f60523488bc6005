// The window under the cursor, against a real X server without a window
// manager: the test plays the window manager's part where it needs one by
// publishing _NET_CLIENT_LIST_STACKING and reparenting a client into a frame.
#include <QApplication>
#include <QtTest>
#include <QWidget>
#include <QX11Info>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11windows.h"

namespace {

Display *dpy()
{
    return QX11Info::display();
}

void setStacking(const QVector<quintptr> &bottomToTop)
{
    const Atom atom = XInternAtom(dpy(), "_NET_CLIENT_LIST_STACKING", False);
    QVector<unsigned long> ids;
    for (quintptr id : bottomToTop)
        ids.append(static_cast<unsigned long>(id));
    XChangeProperty(dpy(), DefaultRootWindow(dpy()), atom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(ids.constData()), ids.size());
    XSync(dpy(), False);
}

void clearStacking()
{
    const Atom atom = XInternAtom(dpy(), "_NET_CLIENT_LIST_STACKING", False);
    XDeleteProperty(dpy(), DefaultRootWindow(dpy()), atom);
    XSync(dpy(), False);
}

QWidget *topLevel(const QRect &rect, const QString &title, Qt::WindowFlags flags = Qt::Window)
{
    auto *w = new QWidget(nullptr, flags);
    w->setWindowTitle(title);
    w->setGeometry(rect);
    w->show();
    return w;
}

} // namespace

class TestX11Windows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(X11Windows::isAvailable(), "needs the xcb platform");
        a = topLevel(QRect(100, 100, 300, 200), QStringLiteral("Window A"));
        QVERIFY(QTest::qWaitForWindowExposed(a));
        b = topLevel(QRect(250, 150, 300, 200), QString::fromUtf8("Fenêtre B ✓"));
        QVERIFY(QTest::qWaitForWindowExposed(b));
        XSync(dpy(), False);
    }
    void cleanupTestCase()
    {
        delete a;
        delete b;
    }
    void init() { clearStacking(); }

    void withoutWindowManager_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside A only") << QPoint(150, 150) << "A";
        QTest::newRow("overlap: B is on top") << QPoint(300, 200) << "B";
        QTest::newRow("inside B only") << QPoint(500, 300) << "B";
        QTest::newRow("A's top-left corner") << QPoint(100, 100) << "A";
        QTest::newRow("just past A's right edge") << QPoint(400, 120) << "";
        QTest::newRow("empty desktop") << QPoint(1000, 900) << "";
    }
    void withoutWindowManager()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, expected);
        QCOMPARE(X11Windows::windowRectAt(point), rectOf(expected));
    }

    void excludedAndHiddenWindowsAreSkipped()
    {
        const QPoint overlap(300, 200);
        QCOMPARE(X11Windows::windowRectAt(overlap, b->winId()), a->geometry());
        b->hide();
        XSync(dpy(), False);
        QTRY_COMPARE(X11Windows::windowRectAt(overlap), a->geometry());
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QTRY_COMPARE(X11Windows::windowRectAt(overlap), b->geometry());
    }

    void popupsAreNoWindows()
    {
        // A tool tip is override-redirect: without a window manager's list it
        // must not be taken for a window.
        QWidget *tip = topLevel(QRect(120, 110, 60, 30), QStringLiteral("tip"), Qt::ToolTip);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QCOMPARE(X11Windows::windowRectAt(QPoint(130, 120)), a->geometry());
        delete tip;
    }

    void windowManagerStackingDecides()
    {
        // The list is bottom to top: A above B although X stacks B above A.
        setStacking({b->winId(), a->winId()});
        QCOMPARE(X11Windows::windowRectAt(QPoint(300, 200)), a->geometry());
        setStacking({a->winId(), b->winId()});
        QCOMPARE(X11Windows::windowRectAt(QPoint(300, 200)), b->geometry());
        // Only listed windows count.
        setStacking({b->winId()});
        QCOMPARE(X11Windows::windowRectAt(QPoint(150, 150)), QRect());
    }

    void staleAndUnmappedEntriesAreSkipped()
    {
        QWidget hidden;
        hidden.setGeometry(600, 600, 100, 100);
        hidden.winId();   // an X window that was never mapped
        const quintptr gone = 0x7ffffff0;   // no such window
        setStacking({a->winId(), hidden.winId(), gone});
        QCOMPARE(X11Windows::windowRectAt(QPoint(650, 650)), QRect());
        QCOMPARE(X11Windows::windowRectAt(QPoint(150, 150)), a->geometry());
    }

    void outerFrameAndTitle()
    {
        // A client reparented into a frame with a border, as a window manager
        // would do; the frame's outer rectangle is the window's.
        Display *d = dpy();
        const Window root = DefaultRootWindow(d);
        const Window frame = XCreateSimpleWindow(d, root, 700, 500, 400, 300, 3, 0, 0);
        const Window client = XCreateSimpleWindow(d, frame, 4, 24, 392, 272, 0, 0, 0);
        const QByteArray title = QString::fromUtf8("Éditeur — ☃").toUtf8();
        XChangeProperty(d, client, XInternAtom(d, "_NET_WM_NAME", False),
                        XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(title.constData()), title.size());
        XMapWindow(d, client);
        XMapWindow(d, frame);
        XSync(d, False);
        setStacking({a->winId(), b->winId(), client});

        const QRect outer(700, 500, 406, 306);
        QCOMPARE(X11Windows::windowRectAt(QPoint(702, 502)), outer);   // on the title strip
        QCOMPARE(X11Windows::windowRectAt(QPoint(1105, 805)), outer);  // on the border
        QCOMPARE(X11Windows::windowRectAt(QPoint(1106, 806)), QRect());

        const QList<X11Windows::WindowInfo> windows = X11Windows::stackedWindows();
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows.at(0).id, quintptr(client));
        QCOMPARE(windows.at(0).frame, outer);
        QCOMPARE(windows.at(0).title, QString::fromUtf8("Éditeur — ☃"));
        QCOMPARE(windows.at(1).title, QString::fromUtf8("Fenêtre B ✓"));
        QCOMPARE(windows.at(2).title, QStringLiteral("Window A"));

        // Excluding the client excludes its frame too.
        QCOMPARE(X11Windows::windowRectAt(QPoint(702, 502), client), QRect());

        XDestroyWindow(d, frame);
        XSync(d, False);
        QCOMPARE(X11Windows::windowRectAt(QPoint(702, 502)), QRect());
    }

private:
    QRect rectOf(const QString &name) const
    {
        if (name == QLatin1String("A"))
            return a->geometry();
        if (name == QLatin1String("B"))
            return b->geometry();
        return QRect();
    }

    QWidget *a = nullptr;
    QWidget *b = nullptr;
};

QTEST_MAIN(TestX11Windows)
#include "tst_platform_x11windows.moc"

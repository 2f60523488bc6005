// The built program as a new user meets it under a real X server: the run
// ends only through its own Quit, the tray icon comes with a tray started
// later, the page shows the whole document, and the keys and the login form
// are ready for what the user types.
#include <QtTest>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "programdriver.h"

using namespace programdriver;

namespace {

// The close button sits this far left of the window's right edge.
const int kCloseFromRight = 22;
const int kSignInFromRight = 160;
// The change guard's Discard button, from the box's bottom-right corner.
const QPoint kDiscardFromBottomRight(-143, -27);

QStringList visibleWindowsOf(const Program &program)
{
    return xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(program.process.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool mainWindowShown(const Program &program)
{
    return visibleWindowsOf(program).contains(program.window);
}

// A window of the program's other than the main one, at least this wide.
QString otherWindow(const Program &program, int minWidth, int maxWidth = 100000)
{
    for (const QString &id : visibleWindowsOf(program)) {
        const QRect g = Program::geometryOf(id);
        if (id != program.window && g.width() >= minWidth && g.width() <= maxWidth && g.height() > 10)
            return id;
    }
    return QString();
}

template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QTest::qWait(150);
    }
    return condition();
}

// The unbroken run of white pixels through a point, across and down.
QSize whiteRunThrough(const QImage &shot, const QPoint &p)
{
    auto white = [&](int x, int y) {
        if (!shot.rect().contains(x, y))
            return false;
        const QRgb c = shot.pixel(x, y);
        return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250;
    };
    if (!white(p.x(), p.y()))
        return QSize();
    int left = p.x(), right = p.x(), top = p.y(), bottom = p.y();
    while (white(left - 1, p.y()))
        --left;
    while (white(right + 1, p.y()))
        ++right;
    while (white(p.x(), top - 1))
        --top;
    while (white(p.x(), bottom + 1))
        ++bottom;
    return QSize(right - left + 1, bottom - top + 1);
}

// Asks the program that runs to come forward, as a second start does.
bool startAgain()
{
    QProcess second;
    second.start(programPath(), QStringList());
    return second.waitForFinished(10000) && second.exitCode() == 0;
}

} // namespace

class TestProgramUser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aDialogClosingWhileHiddenEndsNothing();
    void trayStartedLaterShowsTheIcon();
    void firstBlankFillsThePage();
    void newBlankFollowsZoomToFit();
    void scrollBarsShowAndScroll();
    void pageHasTheKeysAfterEachWake();
    void loginFormTakesTheNameAtOnce();

private:
    bool startOnPicture(Program &program, const QSize &size, QRect *shown = nullptr);
    std::unique_ptr<QTemporaryDir> dir;
};

void TestProgramUser::init()
{
    dir.reset(new QTemporaryDir);
    freshSettings();
    QVERIFY2(QFileInfo::exists(programPath()), qPrintable(programPath()));
}

void TestProgramUser::cleanup()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Brovix"))
        .removeRecursively();
}

bool TestProgramUser::startOnPicture(Program &program, const QSize &size, QRect *shown)
{
    const QString path = dir->filePath(QStringLiteral("place.png"));
    if (!placePicture(size.width(), size.height()).save(path) || !program.start({path}))
        return false;
    QImage shot;
    const bool seen = waitForScreen([](const QImage &s) { return placeOnScreen(s).width() > 200; }, shot);
    if (shown)
        *shown = placeOnScreen(shot);
    return seen;
}

void TestProgramUser::aDialogClosingWhileHiddenEndsNothing()
{
    Program program;
    QRect view;
    QVERIFY(startOnPicture(program, QSize(400, 300), &view));
    program.focus();
    // A mark the user would not want to lose.
    drag(view.topLeft() + QPoint(60, 60), view.topLeft() + QPoint(220, 160));
    QImage shot;
    QVERIFY(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, view) > 200; }, shot));

    // The activity log from the Help menu, then the window into the tray.
    keys({QStringLiteral("alt+h"), QStringLiteral("l")});
    QString log;
    QVERIFY2(waitFor([&] { return !(log = otherWindow(program, 600)).isEmpty(); }), "the activity log never showed");
    const QRect g = program.geometry();
    click(QPoint(g.right() - kCloseFromRight, g.top() + 20));
    QVERIFY(waitFor([&] { return !mainWindowShown(program); }));

    // The last window shown closes: the run goes on, the mark with it.
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), log});
    keys({QStringLiteral("Escape")});
    QVERIFY2(waitFor([&] { return otherWindow(program, 600).isEmpty(); }), "the activity log did not close");
    QVERIFY(startAgain());
    QVERIFY2(program.running(), "the program ended when its last shown window closed");
    QVERIFY(waitFor([&] { return mainWindowShown(program); }));
    QVERIFY(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, view) > 200; }, shot));

    // Its own Quit asks first; Cancel keeps it running.
    program.focus();
    keys({QStringLiteral("alt+F4")});
    QString box;
    QVERIFY2(waitFor([&] { return !(box = otherWindow(program, 300, 700)).isEmpty(); }), "Quit did not ask");
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    keys({QStringLiteral("Escape")});
    QVERIFY(waitFor([&] { return otherWindow(program, 300, 700).isEmpty(); }));
    QTest::qWait(500);
    QVERIFY(program.running());
}

void TestProgramUser::trayStartedLaterShowsTheIcon()
{
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    QVERIFY2(!trayer.isEmpty(), "trayer is not installed (build.sh installs it for the tests)");
    Program program;
    QVERIFY(startOnPicture(program, QSize(400, 300)));
    const QRect g = program.geometry();
    click(QPoint(g.right() - kCloseFromRight, g.top() + 20));
    QVERIFY(waitFor([&] { return !mainWindowShown(program); }));

    // The panel comes up after the program, as at a login start.
    QProcess tray;
    tray.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tray.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                        QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--heighttype"),
                        QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("32")});
    QVERIFY(tray.waitForStarted(5000));
    QString icon;
    const bool shown = waitFor([&] { return !(icon = otherWindow(program, 8, 64)).isEmpty(); }, 15000);
    if (!shown) {
        tray.kill();
        tray.waitForFinished(3000);
    }
    QVERIFY2(shown, "no tray icon appeared in a tray started after the program");

    // A click on it brings the window back.
    const QRect at = Program::geometryOf(icon);
    click(at.center());
    const bool back = waitFor([&] { return mainWindowShown(program); });
    tray.kill();
    tray.waitForFinished(3000);
    QVERIFY2(back, "a click on the tray icon did not bring the window back");
}

void TestProgramUser::firstBlankFillsThePage()
{
    Program program;
    QVERIFY(program.start({}));
    const QRect g = program.geometry();
    // The blank takes the page less its border: far more than half of it.
    QImage shot;
    QSize run;
    const bool filled = waitForScreen(
        [&](const QImage &s) {
            run = whiteRunThrough(s, g.center() + QPoint(0, 40));
            return run.width() >= g.width() - 120 && run.height() >= g.height() - 260;
        },
        shot);
    saveArtifact(shot, QStringLiteral("mainwindow_first_blank.png"));
    QVERIFY2(filled, qPrintable(QStringLiteral("the blank shows as %1 x %2 in a %3 x %4 window")
                                    .arg(run.width()).arg(run.height()).arg(g.width()).arg(g.height())));

    // A mark drawn near the blank's far corner is there.
    program.focus();
    const QPoint corner = g.center() + QPoint(0, 40) + QPoint(run.width() / 2 - 40, run.height() / 2 - 30);
    drag(corner - QPoint(120, 80), corner);
    const QRect around(corner - QPoint(130, 90), corner + QPoint(10, 10));
    QVERIFY2(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, around) > 100; },
                           shot),
             "a drag near the blank's corner drew nothing");
}

void TestProgramUser::newBlankFollowsZoomToFit()
{
    Program program;
    QVERIFY(startOnPicture(program, QSize(400, 300)));
    program.focus();
    keys({QStringLiteral("ctrl+0"), QStringLiteral("ctrl+shift+b")});
    // The opened picture was never saved: the change guard asks first.
    QString box;
    if (waitFor([&] { return !(box = otherWindow(program, 300, 700)).isEmpty(); }, 3000))
        click(Program::geometryOf(box).bottomRight() + kDiscardFromBottomRight);
    // The new 1024 x 1024 blank is fitted whole into the page: a square.
    const QRect g = program.geometry();
    QImage shot;
    QSize run;
    const bool square = waitForScreen(
        [&](const QImage &s) {
            run = whiteRunThrough(s, g.center() + QPoint(0, 40));
            return run.height() > 200 && qAbs(run.width() - run.height()) <= run.height() / 20;
        },
        shot);
    saveArtifact(shot, QStringLiteral("mainwindow_blank_fitted.png"));
    QVERIFY2(square, qPrintable(QStringLiteral("the new blank shows as %1 x %2").arg(run.width()).arg(run.height())));
}

void TestProgramUser::scrollBarsShowAndScroll()
{
    Program program;
    QRect view;
    QVERIFY(startOnPicture(program, QSize(1600, 1400), &view));
    program.focus();
    // 200 %: four steps in from the fit.
    keys({QStringLiteral("ctrl+equal"), QStringLiteral("ctrl+equal"), QStringLiteral("ctrl+equal"),
          QStringLiteral("ctrl+equal")});
    // Only a part of the picture shows now: not its far corner.
    QImage shot;
    const bool zoomed = waitForScreen([&](const QImage &s) {
        view = placeOnScreen(s);
        const QPointF corner = placeOf(s.pixel(view.bottomRight() - QPoint(30, 30)), QSize(1600, 1400));
        return view.width() > 500 && corner.x() < 1300 && corner.y() < 1100;
    }, shot);
    saveArtifact(shot, QStringLiteral("mainwindow_scroll_start.png"));
    QVERIFY2(zoomed, "the picture was not zoomed in");

    // Along the right edge and the bottom edge of the picture a bar covers
    // it: there, the picture's own pixels give way.
    auto covered = [](const QImage &s, const QRect &strip) {
        int other = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                other += !isPlacePixel(s.pixel(x, y));
        return other * 100 / qMax(1, strip.width() * strip.height());
    };
    // The page reaches the window's right and bottom edges, less a border
    // of at most 4 pixels; the bars lie along them, 18 pixels wide.
    const QRect g = program.geometry();
    const QRect right(g.right() - 16, view.top() + 60, 8, view.height() - 120);
    const QRect bottom(view.left() + 100, g.bottom() - 16, view.width() - 200, 8);
    const bool bars = waitForScreen([&](const QImage &s) { return covered(s, right) > 50 && covered(s, bottom) > 50; },
                                    shot, 4000);
    saveArtifact(shot, QStringLiteral("mainwindow_scroll_bars.png"));
    QVERIFY2(bars, qPrintable(QStringLiteral("bars cover %1 % of the right edge and %2 % of the bottom")
                                  .arg(covered(shot, right)).arg(covered(shot, bottom))));

    // Dragging the vertical bar's handle down scrolls the picture.
    const QPoint probe = view.center();
    const double before = placeOf(shot.pixel(probe), QSize(1600, 1400)).y();
    // The handle is the dark grey part of the bar.
    int first = -1, last = -1;
    for (int y = view.top(); y <= g.bottom() - 20; ++y) {
        const QRgb p = shot.pixel(g.right() - 12, y);
        if (!isPlacePixel(p) && qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 140) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    QVERIFY2(first >= 0 && last - first > 10, "no handle on the vertical bar");
    const QPoint handle(g.right() - 12, (first + last) / 2);
    drag(handle, handle + QPoint(0, 120));
    double after = before;
    QVERIFY2(waitForScreen([&](const QImage &s) {
        after = placeOf(s.pixel(probe), QSize(1600, 1400)).y();
        return after > before + 100;
    }, shot, 4000),
             qPrintable(QStringLiteral("the picture stayed at row %1 (now %2)").arg(before).arg(after)));
}

void TestProgramUser::pageHasTheKeysAfterEachWake()
{
    Program program;
    QVERIFY(startOnPicture(program, QSize(400, 300)));
    const QString title = program.title();
    QImage shot;
    for (int round = 0; round < 3; ++round) {
        const QRect g = program.geometry();
        click(QPoint(g.right() - kCloseFromRight, g.top() + 20));
        QVERIFY(waitFor([&] { return !mainWindowShown(program); }));
        QVERIFY(startAgain());
        QVERIFY(waitFor([&] { return mainWindowShown(program); }));
        QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() > 300; }, shot));
        // Typed keys are the page's: the title stays as it was.
        xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("zq")});
        QTest::qWait(300);
        QCOMPARE(program.title(), title);
    }
    const QRect g = program.geometry();
    click(QPoint(g.right() - kCloseFromRight, g.top() + 20));
    QVERIFY(waitFor([&] { return !mainWindowShown(program); }));
    QCOMPARE(program.title(), title);
}

void TestProgramUser::loginFormTakesTheNameAtOnce()
{
    Program program;
    QVERIFY(startOnPicture(program, QSize(400, 300)));
    program.focus();
    // "Sign In" at the right of the title bar.
    const QRect g = program.geometry();
    click(QPoint(g.right() - kSignInFromRight, g.top() + 20));
    QString dialog;
    QVERIFY2(waitFor([&] { return !(dialog = otherWindow(program, 300, 900)).isEmpty(); }),
             "the login form never showed");
    // A window manager gives a new window the keyboard; this server has none.
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    QTest::qWait(700);
    const QRect form = Program::geometryOf(dialog);
    const QImage before = screenShot().copy(form);
    // Typed at once, with no click or Tab first, the name shows in the form
    // (far more pixels than a blinking text cursor changes).
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("annabel")});
    QImage after;
    int changed = 0;
    const bool typed = waitFor([&] {
        after = screenShot().copy(form);
        changed = 0;
        for (int y = 0; y < qMin(before.height(), after.height()); ++y)
            for (int x = 0; x < qMin(before.width(), after.width()); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        return changed > 150;
    }, 4000);
    saveArtifact(after, QStringLiteral("mainwindow_login_typed.png"));
    QVERIFY2(typed, qPrintable(QStringLiteral("typing changed %1 pixels of the login form").arg(changed)));
    program.stop();
}

QTEST_MAIN(TestProgramUser)
#include "tst_mainwindow_program_user.moc"

// The screen-capture overlay on a real X server: the pointer and the keys
// are driven with xdotool, the pictures are checked pixel by pixel against a
// window of known colours.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <QX11Info>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "app/uiutils.h"
#include "canvas/wscreenshot.h"
#include "capturereports.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "chrome/v9image.h"
#include "platform/qxtglobalshortcut.h"

#include "capturefixture.h"

namespace {

// Stands in for the program's main window: hidden during a capture, shown
// again after it, and the receiver of the new documents.
class FakeMain : public QWidget
{
    Q_OBJECT
public:
    // Owned here: init() deletes the documents between tests and the destructor those of the last
    // one. Its size also tells the tests that a capture has delivered something.
    QList<DFileDocument *> docs;
    // Runs on through all tests, so a test compares it with a value read beforehand.
    int normalLayouts = 0;
    FakeMain() { takeCapturesInto(this); }
    ~FakeMain() override { qDeleteAll(docs); }

public slots:
    void onShowCanvas(DFileDocument *doc)
    {
        docs.append(doc);
        // The real window refits itself around the document.
        move(0, 0);
    }
    // Q_INVOKABLE enters it in the meta-object, so it can be called by name without knowing this
    // class.
    Q_INVOKABLE void enterNormalLayout() { ++normalLayouts; }
};

// Window id 0 stands for the whole screen, so the picture holds whatever is visible at this
// moment, the overlay and its veils included.
QImage desktopNow()
{
    const QRect d = WScreenshot::virtualDesktopRect();
    return QGuiApplication::primaryScreen()->grabWindow(0, d.x(), d.y(), d.width(), d.height()).toImage();
}

} // namespace

// Each capture test follows one path: startOverlay() hides the main window and waits for the
// overlay, xdotool plays the gesture, the document arrives in main.docs, and verifyEnded() checks
// that everything was put back. The target and main windows live through the whole run. A test
// that moves the target must therefore return it to (200, 150), while init() resets the rest
// before every test and data row.
class TestCapture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QX11Info::isPlatformX11(), "needs the xcb platform");
        // A skip or a failure in initTestCase() keeps all the test functions from running.
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        // The default has to be read before the next line replaces it. With 50 ms in place, the
        // 120 ms waits further down outlast the delay of a request that was wrongly let through.
        QCOMPARE(WScreenshot::captureDelay(), 400);
        WScreenshot::setCaptureDelay(50);

        target.move(200, 150);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        // Well away from the target, so neither window covers the other.
        main.setGeometry(900, 700, 200, 150);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        setProgramWindow(&main);
        QCOMPARE(programWindow(), &main);
        // Sizes written out in the tests rest on this desktop: a window at x = 1100, for instance,
        // keeps 1280 - 1100 = 180 columns.
        QCOMPARE(WScreenshot::virtualDesktopRect(), QRect(0, 0, 1280, 1024));
    }

    // Qt Test calls this before every test function and every data row. The move matters because
    // onShowCanvas() leaves the window at (0, 0), while verifyEnded() expects it at (900, 700).
    void init()
    {
        qDeleteAll(main.docs);
        main.docs.clear();
        main.move(900, 700);
        main.show();
        target.presses = 0;
        // Parks the pointer in a corner, outside both windows, so each row starts from the same
        // place.
        QVERIFY(xdotool(QStringLiteral("mousemove 5 5")));
    }

    // The end point is not part of the selection: from x = 260 to x = 460 gives 200 columns, not
    // 201. Dragging in the opposite direction must give the same rectangle.
    void dragCapturesExactlyTheDraggedPixels_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("down right") << QPoint(260, 190) << QPoint(460, 330) << QRect(260, 190, 200, 140);
        QTest::newRow("up left") << QPoint(460, 330) << QPoint(260, 190) << QRect(260, 190, 200, 140);
        QTest::newRow("up right") << QPoint(300, 380) << QPoint(510, 160) << QRect(300, 160, 210, 220);
        // 3 across and 2 down make five pixels in all, which already counts as a drag. The row
        // with (2, 2) in clickSnapsTheWindow_data() holds the other side of that limit.
        QTest::newRow("five pixels") << QPoint(300, 200) << QPoint(303, 202) << QRect(300, 200, 3, 2);
    }
    void dragCapturesExactlyTheDraggedPixels()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, expected);
        // A spy records only what is emitted after its construction, so it has to exist before the
        // overlay starts.
        QSignalSpy reported(WScreenshot::reports(), &CaptureReports::captured);
        startOverlay();
        drag(from, to);
        QCOMPARE(main.docs.size(), 1);
        // Where it was taken: the dragged rectangle of the desktop picture.
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().at(1).toString(), QStringLiteral("Screenshot"));
        // The desktop starts at (0, 0), so picture coordinates and screen coordinates are the same
        // here.
        QCOMPARE(reported.first().at(2).toRect(), expected);
        DFileDocument *doc = main.docs.first();
        QCOMPARE(doc->title(), QStringLiteral("Screenshot"));
        const QImage shot = doc->pixmap()->toImage();
        QCOMPARE(shot.size(), expected.size());
        verifyTargetPixels(shot, expected.topLeft());
        verifyEnded();
        QCOMPARE(target.presses, 0);   // nothing fell through to the window below
    }

    // Dragging left and down from (100, 100) to (40, 160) makes a square of 60 by 60. Width and
    // height then read the same, and finding "60" in two visible labels covers both without
    // telling them apart.
    void dragShowsTheSelectionSize()
    {
        startOverlay();
        WScreenshot *overlay = WScreenshot::instance();
        // The button stays down, so that the overlay can be examined in the middle of the drag;
        // the mouseup below finishes the capture.
        QVERIFY(xdotool(QStringLiteral("mousemove 100 100 mousedown 1 mousemove 40 160")));
        QTRY_VERIFY(overlay->isDragging());
        QTRY_COMPARE(overlay->selection(), QRect(40, 100, 60, 60));
        int sixties = 0;
        for (QLabel *label : overlay->findChildren<QLabel *>())
            sixties += label->isVisible() && label->text() == QLatin1String("60");
        QCOMPARE(sixties, 2);
        QVERIFY(xdotool(QStringLiteral("mouseup 1")));
        QTRY_COMPARE(main.docs.size(), 1);
        QCOMPARE(main.docs.first()->pixmap()->size(), QSize(60, 60));
    }

    void clickSnapsTheWindow_data()
    {
        QTest::addColumn<bool>("windowManagerList");
        QTest::addColumn<QPoint>("move");
        QTest::newRow("no window manager") << false << QPoint(0, 0);
        QTest::newRow("window manager's list") << true << QPoint(0, 0);
        QTest::newRow("four pixels is still a click") << false << QPoint(2, 2);
    }
    // A click takes the whole window under the pointer. It must be found both with a stacking list
    // on the root window, as window managers publish it, and without one.
    void clickSnapsTheWindow()
    {
        QFETCH(bool, windowManagerList);
        QFETCH(QPoint, move);
        Display *dpy = QX11Info::display();
        // False creates the atom if it does not exist yet, which can be the case when no window
        // manager runs.
        const Atom stacking = XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False);
        if (windowManagerList) {
            // Xlib takes format 32 data as an array of long, even where a long has 64 bits. An
            // array of 32-bit integers would be misread there.
            const unsigned long ids[] = {static_cast<unsigned long>(target.winId())};
            XChangeProperty(dpy, DefaultRootWindow(dpy), stacking, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(ids), 1);
        } else {
            // Also clears a list left by an earlier row, since a failed check returns before the
            // clean-up at the end.
            XDeleteProperty(dpy, DefaultRootWindow(dpy), stacking);
        }
        // Waits until the server has carried out the change; otherwise it could still be on its
        // way when the capture looks for windows.
        XSync(dpy, False);

        startOverlay();
        drag(QPoint(300, 250), QPoint(300, 250) + move);
        QCOMPARE(main.docs.size(), 1);
        const QImage shot = main.docs.first()->pixmap()->toImage();
        QCOMPARE(shot.size(), target.size());
        verifyTargetPixels(shot, target.pos());
        verifyEnded();
        XDeleteProperty(dpy, DefaultRootWindow(dpy), stacking);
        XSync(dpy, False);
    }

    // At (1100, 900) only 1280 - 1100 = 180 columns and 1024 - 900 = 124 rows of the target lie on
    // the desktop. The snapped picture must hold that part alone, beginning with the target's own
    // top left pixel.
    void snappedWindowIsCutToThePicture()
    {
        target.move(1100, 900);   // partly off the desktop
        QTRY_COMPARE(target.pos(), QPoint(1100, 900));
        // The position can be right before the contents are drawn there, so this leaves time for
        // painting before the overlay takes its picture.
        QTest::qWait(50);
        startOverlay();
        drag(QPoint(1150, 950), QPoint(1150, 950));
        // Moved back ahead of the checks, because a failing QCOMPARE leaves the function and later
        // tests need the target in its usual place.
        target.move(200, 150);
        QCOMPARE(main.docs.size(), 1);
        const QImage shot = main.docs.first()->pixmap()->toImage();
        QCOMPARE(shot.size(), QSize(180, 124));
        QCOMPARE(shot.pixel(0, 0), targetColour(0, 0));
        QCOMPARE(shot.pixel(179, 123), targetColour(179, 123));
        QTRY_COMPARE(target.pos(), QPoint(200, 150));
        QTest::qWait(50);
    }

    // The three ways to select nothing: no window under the click, no height, no width. The
    // horizontal drag, for example, spans 350 columns but 0 rows, and must not give an empty
    // picture.
    void wholeDesktopWhenNothingIsSelected_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("click on empty desktop") << QPoint(1000, 100) << QPoint(1000, 100);
        QTest::newRow("horizontal drag") << QPoint(50, 600) << QPoint(400, 600);
        QTest::newRow("vertical drag") << QPoint(50, 600) << QPoint(50, 900);
    }
    void wholeDesktopWhenNothingIsSelected()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        startOverlay();
        // Read before the drag ends the capture, as the reference for what the document should
        // contain.
        const QImage frozen = WScreenshot::instance()->frozenPicture().toImage();
        drag(from, to);
        QCOMPARE(main.docs.size(), 1);
        const QImage shot = main.docs.first()->pixmap()->toImage();
        QCOMPARE(shot.size(), QSize(1280, 1024));
        // QImage's comparison takes the format into account, so both pictures are brought to the
        // same one first.
        QCOMPARE(shot.convertToFormat(QImage::Format_RGB32), frozen.convertToFormat(QImage::Format_RGB32));
        verifyTargetPixels(shot.copy(QRect(target.pos(), target.size())), QPoint(200, 150));
    }

    void escapeCancels()
    {
        startOverlay();
        QVERIFY(xdotool(QStringLiteral("mousemove 300 300 key Escape")));
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
        QVERIFY(main.docs.isEmpty());
        verifyEnded();
    }

    // Escape comes before the button is released, so the release belongs to a drag that was
    // already cancelled and must not deliver a document.
    void escapeWhileDragging()
    {
        startOverlay();
        QVERIFY(xdotool(QStringLiteral("mousemove 300 300 mousedown 1 mousemove 400 400")));
        QTRY_VERIFY(WScreenshot::instance()->isDragging());
        QVERIFY(xdotool(QStringLiteral("key Escape mouseup 1")));
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
        // Leaves time for a late document to turn up; without it the check for an empty list could
        // pass too early.
        QTest::qWait(50);
        QVERIFY(main.docs.isEmpty());
        verifyEnded();
    }

    void inputIsGrabbed()
    {
        // Another program's window pops up over the overlay, and the keyboard
        // focus is elsewhere: Escape and clicks still reach the overlay.
        Display *other = XOpenDisplay(nullptr);
        // The second connection makes the popup a window of a separate X client, with its own
        // event queue.
        QVERIFY(other);
        XSetWindowAttributes attrs;
        // Override-redirect keeps a window manager from placing or decorating the popup. The event
        // mask selects button and key presses, so that any which get past the overlay are queued
        // on this connection and counted at the end.
        attrs.override_redirect = True;
        attrs.event_mask = ButtonPressMask | KeyPressMask;
        const Window popup = XCreateWindow(other, DefaultRootWindow(other), 600, 400, 200, 150, 0,
                                           CopyFromParent, InputOutput, CopyFromParent,
                                           CWOverrideRedirect | CWEventMask, &attrs);
        startOverlay();
        XMapRaised(other, popup);
        // Done after the overlay is up, so the focus is taken away from a capture that is already
        // running.
        XSetInputFocus(other, popup, RevertToPointerRoot, CurrentTime);
        XSync(other, False);
        QTest::qWait(50);

        QVERIFY(xdotool(QStringLiteral("mousemove 650 450 key Escape")));
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
        verifyEnded();

        startOverlay();
        // The overlay was shown anew for this round and may lie above the popup, so the popup is
        // raised again. Both ends of the drag fall inside its area, 600 to 800 by 400 to 550.
        XRaiseWindow(other, popup);
        XSync(other, False);
        QTest::qWait(50);
        drag(QPoint(650, 450), QPoint(700, 500));
        QCOMPARE(main.docs.first()->pixmap()->size(), QSize(50, 50));

        // Brings every event the server has already sent into the local queue. XCheckWindowEvent()
        // then empties it without blocking, and the count is final.
        XSync(other, False);
        XEvent ev;
        int seen = 0;
        while (XCheckWindowEvent(other, popup, ButtonPressMask | KeyPressMask, &ev))
            ++seen;
        QCOMPARE(seen, 0);
        XDestroyWindow(other, popup);
        XCloseDisplay(other);
    }

    // By default the balloon hangs to the left of and below the pointer. At x = 40 there is no
    // room for it on the left, and at y = 1015 only a few of the 1024 rows remain below, so it
    // changes sides in one direction or both.
    void hoverLayout_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("balloonLeft");
        QTest::addColumn<bool>("balloonAbove");
        QTest::newRow("middle") << QPoint(700, 300) << true << false;
        QTest::newRow("near the left edge") << QPoint(40, 300) << false << false;
        QTest::newRow("near the bottom") << QPoint(700, 1015) << true << true;
        QTest::newRow("bottom left corner") << QPoint(40, 1015) << false << true;
    }
    void hoverLayout()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, balloonLeft);
        QFETCH(bool, balloonAbove);
        startOverlay();
        WScreenshot *overlay = WScreenshot::instance();
        QVERIFY(xdotool(QStringLiteral("mousemove %1 %2").arg(point.x()).arg(point.y())));
        const int x = point.x(), y = point.y(), W = overlay->width(), H = overlay->height();

        // The number labels follow the pointer and show where it is.
        QLabel *numberX = nullptr, *numberY = nullptr;
        // The macro evaluates this again on each try. The pointers are cleared every time, so both
        // labels must be found in the same pass and none is kept from an earlier position.
        QTRY_VERIFY([&] {
            numberX = numberY = nullptr;
            for (QLabel *label : overlay->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (label->pos() == QPoint(x + 5, y + 5))
                    numberX = label;
                else if (label->pos() == QPoint(x + 5, y + 15))
                    numberY = label;
            }
            return numberX && numberY;
        }());
        QCOMPARE(numberX->text(), QString::number(x));
        QCOMPARE(numberY->text(), QString::number(y));
        QCOMPARE(numberX->size(), QSize(100, 10));

        // Four darkened quadrants leave the pointer's row and column clear.
        QSet<QString> veils, expected;
        // Rectangles are compared as text in a set, so the order of the children does not matter.
        // Any other plain child widget of the overlay would make the sets differ.
        for (QWidget *w : overlay->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QLabel *>(w) && !qobject_cast<V9Image *>(w))
                veils << QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        }
        // QRect's two-point constructor includes both corners. With the pointer at (700, 300) the
        // first quadrant covers columns 0 to 699 and the second starts at 701, which leaves column
        // 700 free; rows work the same way.
        for (const QRect &r : {QRect(QPoint(0, 0), QPoint(x - 1, y - 1)), QRect(QPoint(x + 1, 0), QPoint(W - 1, y - 1)),
                               QRect(QPoint(0, y + 1), QPoint(x - 1, H - 1)),
                               QRect(QPoint(x + 1, y + 1), QPoint(W - 1, H - 1))})
            expected << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        QCOMPARE(veils, expected);

        // The hint balloon keeps clear of the pointer and of the screen's edges.
        const QList<V9Image *> balloons = overlay->findChildren<V9Image *>();
        QCOMPARE(balloons.size(), 1);
        QLabel *hint = nullptr;
        // Found by its text, so the check does not depend on which other labels the balloon holds.
        for (QLabel *label : balloons.first()->findChildren<QLabel *>()) {
            if (label->text().startsWith(QLatin1String("Click and drag")))
                hint = label;
        }
        QVERIFY(hint);
        QVERIFY(hint->wordWrap());
        QVERIFY(hint->width() >= 170 && hint->width() <= 220);
        const int l = hint->width(), m = hint->height();
        QCOMPARE(hint->pos(), QPoint(5, 5));
        // The balloon is 10 pixels larger than the hint. Placed at x - l - 15 with a width of l +
        // 10, it ends at x - 5, which is the same gap of 5 as on the right side.
        const int left = balloonLeft ? x - l - 15 : x + 5;
        // Below and to the right, the balloon starts at y + 30 instead of y + 5, because the
        // number labels stand there, from (x + 5, y + 5) downwards.
        const int top = balloonAbove ? y - m - 15 : (balloonLeft ? y + 5 : y + 30);
        QCOMPARE(balloons.first()->geometry(), QRect(left, top, l + 10, m + 10));
        QVERIFY(balloons.first()->isVisible());

        QVERIFY(xdotool(QStringLiteral("key Escape")));
        verifyEnded();
    }

    void veilLeavesACrossThroughThePointer()
    {
        startOverlay();
        QVERIFY(xdotool(QStringLiteral("mousemove 600 500")));
        const QImage frozen = WScreenshot::instance()->frozenPicture().toImage();
        // Waits for the layout to reach the screen, however busy the machine.
        QImage screen;
        // The assignment inside the condition grabs the screen anew on each try, and the last grab
        // stays in the variable for the checks that follow.
        QTRY_VERIFY((screen = desktopNow()).pixel(600, 100) == frozen.pixel(600, 100)
                    && screen.pixel(100, 500) == frozen.pixel(100, 500));
        // Optional: with the variable set to a folder, the overlay's picture is kept for looking
        // at. The test's result does not depend on it.
        const QString artifacts = qEnvironmentVariable("BROVIX_ARTIFACTS");
        if (!artifacts.isEmpty())
            screen.save(artifacts + QStringLiteral("/capture_overlay.png"));
        // Far from the cross-hair, the row and column of the pointer stay
        // clear while the quadrants are darkened.
        QCOMPARE(screen.pixel(600, 100), frozen.pixel(600, 100));
        QCOMPARE(screen.pixel(100, 500), frozen.pixel(100, 500));
        // One column beside the clear one, so the veil must change the pixel. A very dark pixel
        // can look the same after darkening and is let through.
        QVERIFY(screen.pixel(601, 100) != frozen.pixel(601, 100) || qGray(frozen.pixel(601, 100)) < 45);
        QVERIFY(screen.pixel(300, 250) != frozen.pixel(300, 250));   // on the target, under the veil
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
    }

    // Requests are repeated in both phases: while the first one still waits out its delay, and
    // while the overlay is on screen. Neither kind may add a document or start another capture.
    void secondRequestIsIgnored()
    {
        WScreenshot::startCropCapture();
        WScreenshot::startCropCapture();
        WScreenshot::startFullCapture();
        QTRY_VERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        WScreenshot::startCropCapture();
        WScreenshot::startFullCapture();
        QTest::qWait(120);
        drag(QPoint(260, 190), QPoint(300, 230));
        // Long enough for a request that had been put off until the end of the capture to start
        // and show itself.
        QTest::qWait(120);
        QCOMPARE(main.docs.size(), 1);
        QVERIFY(!WScreenshot::instance()->isVisible());
    }

    void fullCapture()
    {
        const int layouts = main.normalLayouts;
        QSignalSpy reported(WScreenshot::reports(), &CaptureReports::captured);
        WScreenshot::startFullCapture();
        WScreenshot::startFullCapture();   // a second quick press
        // True straight after the call, before the delay has passed; that is what a second quick
        // press is measured against.
        QVERIFY(WScreenshot::captureInProgress());
        QTRY_COMPARE(main.docs.size(), 1);
        QTest::qWait(120);
        QCOMPARE(main.docs.size(), 1);
        DFileDocument *doc = main.docs.first();
        QCOMPARE(doc->title(), QStringLiteral("Fullscreen"));
        QCOMPARE(doc->document()->title(), QStringLiteral("Fullscreen"));
        const QImage shot = doc->pixmap()->toImage();
        QCOMPARE(shot.size(), QSize(1280, 1024));
        verifyTargetPixels(shot.copy(QRect(target.pos(), target.size())), QPoint(200, 150));
        QVERIFY(main.isVisible());
        // Exactly one more, although two captures were asked for.
        QCOMPARE(main.normalLayouts, layouts + 1);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().at(2).toRect(), QRect(0, 0, 1280, 1024));
        QVERIFY(!WScreenshot::captureInProgress());
        QVERIFY(!WScreenshot::instance()->isVisible());
        // The window is where the document put it, not moved back.
        QCOMPARE(main.pos(), QPoint(0, 0));
    }

    // The indexes -1 and size() lie just outside the valid range on either side, and must neither
    // crash nor deliver anything. The valid call delivers before it returns, so its result is
    // checked without waiting.
    void grabOneMonitor()
    {
        WScreenshot *overlay = WScreenshot::instance();
        overlay->grabMonitorTimed(-1);
        overlay->grabMonitorTimed(QGuiApplication::screens().size());
        QVERIFY(main.docs.isEmpty());
        // Hidden by hand because this call skips the start functions; the capture must still show
        // the window again.
        main.hide();
        overlay->grabMonitorTimed(0);
        QCOMPARE(main.docs.size(), 1);
        QCOMPARE(main.docs.first()->title(), QStringLiteral("Fullscreen"));
        const QImage shot = main.docs.first()->pixmap()->toImage();
        QCOMPARE(shot.size(), QGuiApplication::screens().first()->geometry().size());
        verifyTargetPixels(shot.copy(QRect(target.pos(), target.size())), QPoint(200, 150));
        QVERIFY(main.isVisible());
        QVERIFY(!overlay->isVisible());
        QVERIFY(!WScreenshot::captureInProgress());
    }

    // Unlike startOverlay(), which calls the function directly, this sends the key combination
    // through the X server, so the registration itself is tested.
    void hotKeyStartsTheOverlay()
    {
        QxtGlobalShortcut key(QKeySequence(QStringLiteral("Shift+Ctrl+5")));
        QVERIFY(key.isRegistered());
        connect(&key, &QxtGlobalShortcut::activated, [] { WScreenshot::startCropCapture(); });
        QVERIFY(xdotool(QStringLiteral("key ctrl+shift+5")));
        QTRY_VERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(!main.isVisible());
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
        verifyEnded();
    }

    // A window's rectangle is shifted by the desktop's top left corner and then cut to the
    // picture. With a monitor on the left, x = -500 becomes -500 + 1024 = 524; with one above, y =
    // -700 becomes 68.
    void snapRectInPicture_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("one monitor") << QRect(10, 20, 30, 40) << QRect(0, 0, 100, 100) << QRect(10, 20, 30, 40);
        QTest::newRow("monitor on the left") << QRect(-500, 20, 300, 200) << QRect(-1024, 0, 2304, 1024)
                                             << QRect(524, 20, 300, 200);
        QTest::newRow("monitor above") << QRect(100, -700, 300, 200) << QRect(0, -768, 1280, 1792)
                                       << QRect(100, 68, 300, 200);
        // Columns -20 to -1 fall away and leave 30 of 50; of the rows from 90 on, only 10 lie
        // inside the 100.
        QTest::newRow("cut at the edges") << QRect(-20, 90, 50, 50) << QRect(0, 0, 100, 100)
                                          << QRect(0, 90, 30, 10);
        QTest::newRow("no window") << QRect() << QRect(0, 0, 100, 100) << QRect();
        QTest::newRow("outside the picture") << QRect(200, 200, 10, 10) << QRect(0, 0, 100, 100) << QRect();
    }
    void snapRectInPicture()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, desktop);
        QFETCH(QRect, expected);
        const QRect got = WScreenshot::snapRectInPicture(window, desktop);
        // Empty rectangles can differ in their coordinates, so here only the emptiness counts.
        if (expected.isEmpty())
            QVERIFY(got.isEmpty());
        else
            QCOMPARE(got, expected);
    }

private:
    // Waits step by step until the overlay can take input. No other capture may be under way, as
    // the request would be ignored. A failed check here returns only from this helper: the test is
    // marked as failed, but its remaining lines still run.
    void startOverlay()
    {
        WScreenshot::startCropCapture();
        QVERIFY(WScreenshot::captureInProgress());
        QTRY_VERIFY(!main.isVisible());
        QTRY_VERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        QTest::qWait(30);
    }

    // Plays the gesture as a single xdotool command, then waits for one more document than before.
    // It fits only gestures that end in a document; a cancelled one would run into the timeout.
    void drag(const QPoint &from, const QPoint &to)
    {
        const int before = main.docs.size();
        QVERIFY(xdotool(QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mouseup 1")
                            .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())));
        QTRY_COMPARE(main.docs.size(), before + 1);
    }

    // The difference of the two origins turns a pixel of the picture into one of the target: for a
    // picture taken at (260, 190), pixel (0, 0) is the target's (60, 40). The target must still
    // stand where it was during the capture.
    void verifyTargetPixels(const QImage &shot, const QPoint &shotOrigin)
    {
        const QString mismatch = targetMismatch(shot, shotOrigin - target.pos());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void verifyEnded()
    {
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
        QVERIFY(!WScreenshot::captureInProgress());
        QVERIFY(main.isVisible());
        // Override cursors are stacked for the whole application; one left behind would stay on
        // every window.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // onShowCanvas() has moved the window to (0, 0) by then, so finding it here means it was
        // put back after the document was delivered.
        if (!main.docs.isEmpty())
            QCOMPARE(main.pos(), QPoint(900, 700));   // back where the capture began
    }

    // QTEST_MAIN creates the application before the test object, so widgets can be plain members.
    Target target;
    FakeMain main;
};

QTEST_MAIN(TestCapture)
#include "tst_canvas_capture.moc"

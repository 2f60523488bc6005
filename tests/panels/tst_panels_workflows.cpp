// The editing panels driven the way a user clicks them: tools, pop-outs,
// swatches, recent colours, the wheel, sizes, and the crop and resize bar
// with its overlay on pictures from a single pixel to very wide ones.

#include "../canvas/toolsfixture.h"

#include "canvas/tools/tarrow.h"
#include "canvas/tools/tcolor.h"
#include "canvas/tools/tcrop.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/ttext.h"
#include "canvas/wcropwindow.h"
#include "panels/vcolorwheel.h"
#include "panels/vcropresizebar.h"
#include "canvas/palette/vmarkerpicker.h"
#include "canvas/palette/vshapepicker.h"
#include "canvas/palette/vstamppicker.h"

#include <QAction>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSlider>
#include <QtTest>

// Has to stand at global scope and ahead of the first use of the type with the meta-type system,
// in initTestCase().
Q_DECLARE_METATYPE(ITool *)

namespace {

// Shared by the message handler and the tests. As a function-local static it is built on first
// use, whenever the first message arrives.
QStringList &badMessages()
{
    static QStringList list;
    return list;
}
QtMessageHandler previousHandler = nullptr;

// Warnings and worse are recorded and passed on, info messages are passed on only, and debug
// messages are dropped. A recorded message fails the running test, either at a check inside it or
// in cleanup().
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform says what it cannot do; that is no fault of ours.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        badMessages() << message;
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, message);
}

// The canvas page's part of the wiring for a panel shown on its own: a
// chosen tool becomes current and every pop-out closes.
struct Panel {
    Panel()
    {
        panel.show();
        // The lambda captures this, so a Panel must stay where it was built and not be copied.
        // With the panel as context object, the connection ends when the panel does.
        QObject::connect(&panel, &VPaintTools::toolChanged, &panel, [this](ITool *t) {
            panel.setCurrentTool(t);
            IPicker::hideAllPopouts();
        });
    }
    VPaintTools panel{nullptr, nullptr};
    VColorPicker *colors() { return panel.colorPicker(); }
    // The order counts: pickerButtonClosingKeepsToolChosen() uses the indexes 0 to 2 for shapes,
    // pens and stamps, and the random test draws from the same list.
    QList<IPicker *> toolPickers() { return {panel.shapePicker(), panel.markerPicker(), panel.stampPicker()}; }
};

// Returns a null image when the document has no background. Converting to one format matters
// because QImage treats images of different formats as unequal, even when their pixels look alike.
QImage pictureOf(DBrovix *doc)
{
    QPixmap pix;
    QRectF rect;
    if (!doc->backgroundPixmap(pix, rect))
        return QImage();
    return pix.toImage().convertToFormat(QImage::Format_ARGB32);
}

// A snapshot for comparing the document before and after a step. It covers the bounds and the
// background picture only, so a change to anything else in the document goes unnoticed.
struct DocState {
    QRectF bounds;
    QImage picture;
    bool operator==(const DocState &o) const { return bounds == o.bounds && picture == o.picture; }
};

DocState stateOf(DBrovix *doc) { return {doc->bounds, pictureOf(doc)}; }

// Gives sizes and position but no pixels: two states that differ only in picture content print the
// same text.
QByteArray describe(const DocState &s)
{
    return QStringLiteral("bounds %1,%2 %3x%4 picture %5x%6")
        .arg(s.bounds.x())
        .arg(s.bounds.y())
        .arg(s.bounds.width())
        .arg(s.bounds.height())
        .arg(s.picture.width())
        .arg(s.picture.height())
        .toUtf8();
}

// Sends the event straight to the widget and returns once it is handled, so no waiting is needed.
// The point is in the widget's own coordinates and may lie outside it. A move names no button of
// its own, and a release passes an empty set for buttons, since the button is up by then.
void mouse(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Two moves, so the widget sees a position on the way and not just one jump to the end.
void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Only a press, with no release, and delivered to the widget whether or not it has the focus.
void key(QWidget *w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

// The tests come in two kinds. Some show the tools panel alone through Panel and check buttons,
// pop-outs and colours; the others open a whole canvas page through CanvasFixture, work the crop
// and resize bar, and compare snapshots from stateOf() with the undo count. The message watcher
// runs under all of them, so a warning from the code under test is a failure too.
class TestPanelWorkflows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<ITool *>();
        // The old handler is kept both to pass messages on and to be put back in
        // cleanupTestCase().
        previousHandler = qInstallMessageHandler(watchMessages);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void init()
    {
        // Stored recent colours outlive a single test, so they are removed to give each test the
        // same start.
        AppSettings::instance()->settings()->remove("RecentColors");
        badMessages().clear();
    }
    void cleanup()
    {
        // Runs after the test function has returned and its Panel is gone, which is why the
        // pop-outs are reached through a static call. Messages printed while the test's objects
        // were destroyed are counted here as well.
        IPicker::hideAllPopouts();
        QVERIFY2(badMessages().isEmpty(), qPrintable(badMessages().join(" | ")));
    }

    void randomClicksKeepPanelConsistent();
    void pickerButtonClosingKeepsToolChosen_data();
    void pickerButtonClosingKeepsToolChosen();
    void wheelBackToBasicBeforeGrowthEnds();
    void cropFlow_data();
    void cropFlow();
    void cropEscapeChangesNothing_data();
    void cropEscapeChangesNothing();
    void resizeFlow_data();
    void resizeFlow();
    void cropThenResizeUndoRedoChain();
    void randomCropBarSequences_data();
    void randomCropBarSequences();
};

// Clicks only what a user could see, in an order drawn from a fixed seed, and
// checks after every click what the panel must show.
void TestPanelWorkflows::randomClicksKeepPanelConsistent()
{
    Panel p;
    VColorPicker *colors = p.colors();
    // The draws all come from this one generator, so the same code replays the same clicks. Adding
    // or removing a single draw shifts everything after it.
    const quint32 seed = 20261230;
    QRandomGenerator rng(seed);
    QStringList history;
    // The tools with a button of their own on the panel; the remaining ones are reached through a
    // picker.
    ITool *standalone[] = {p.panel.arrowTool(), p.panel.textTool(), p.panel.pixellateTool(),
                           p.panel.cropTool()};
    for (int step = 0; step < 400; ++step) {
        // Draws 0 to 11. Tools, picker buttons and picks inside a pop-out take two numbers each,
        // so they come up twice as often as the other actions.
        const int what = rng.bounded(12);
        QString did;
        switch (what) {
        case 0:
        case 1: {
            ITool *t = standalone[rng.bounded(4)];
            did = "tool " + t->name();
            t->button()->click();
            break;
        }
        case 2:
        case 3: {
            IPicker *picker = p.toolPickers().at(rng.bounded(3));
            did = "picker button " + picker->pickerName();
            picker->button()->click();
            break;
        }
        case 4:
        case 5: {
            // A tool in whichever tool pop-out is open.
            for (IPicker *picker : p.toolPickers()) {
                // With no tool pop-out open nothing is clicked, the description stays empty and
                // the step is skipped below.
                if (!picker->isPopoutVisible())
                    continue;
                ITool *t = picker->tools().at(rng.bounded(picker->tools().size()));
                did = "pick " + t->name();
                t->button()->click();
            }
            break;
        }
        case 6:
            did = "colour button";
            colors->button()->click();
            break;
        case 7:
            // click() also fires on a hidden button, so this test is what limits the step to
            // swatches a user could reach. The draw needs at least eight swatches.
            if (colors->isPopoutVisible() && colors->basicArea()->isVisible()) {
                TColor *s = colors->swatches().at(rng.bounded(8));
                did = "swatch " + s->button()->toolTip();
                s->button()->click();
            }
            break;
        case 8:
            if (colors->isPopoutVisible() && colors->advancedWheelArea()->isVisible()) {
                // Drawn without looking at how many recent colours there are, so all six buttons
                // must cope with a click at any time.
                const int i = rng.bounded(6);
                did = QStringLiteral("recent %1").arg(i);
                colors->recentColorButtons().at(i)->click();
            }
            break;
        case 9:
            if (colors->isPopoutVisible()) {
                // Taken from what is visible now: whenever the swatches are not showing, even
                // halfway through a change of view, the step goes back to basic.
                const bool toWheel = colors->basicArea()->isVisible();
                did = toWheel ? "advanced" : "basic";
                if (toWheel)
                    colors->showColorWheel();
                else
                    colors->hideColorWheel();
                // The short wait lets the next action land while the view is still changing; the
                // long one gives the change more time to finish.
                QTest::qWait(rng.bounded(2) ? 200 : 20);
            }
            break;
        case 10:
            if (colors->isPopoutVisible()) {
                const int v = rng.bounded(5);
                did = QStringLiteral("size %1").arg(v);
                colors->thicknessSlider()->setValue(v);
            }
            break;
        case 11:
            // The size tests guard the two draws below, which need a range of at least one pixel.
            if (colors->isPopoutVisible() && colors->advancedWheelArea()->isVisible()
                && colors->colorWheel()->width() > 0 && colors->colorWheel()->height() > 0) {
                VColorWheel *wheel = colors->colorWheel();
                // Any point of the widget's rectangle, corners included, so the wheel must also
                // handle a press beside its colours.
                const QPoint at(rng.bounded(wheel->width()), rng.bounded(wheel->height()));
                did = QStringLiteral("wheel %1,%2").arg(at.x()).arg(at.y());
                mouse(wheel, QEvent::MouseButtonPress, at, Qt::LeftButton);
                mouse(wheel, QEvent::MouseButtonRelease, at, Qt::NoButton);
            }
            break;
        }
        // Nothing was there to click, so the panel is unchanged and the checks would only repeat
        // those of the step before.
        if (did.isEmpty())
            continue;
        history << did;
        // Keeps the last eight actions, enough to show in a failure message what led up to it.
        while (history.size() > 8)
            history.removeFirst();
        QString checkedNames;
        for (ITool *t : standalone)
            if (t->button()->isChecked())
                checkedNames += " " + t->name();
        for (IPicker *picker : p.toolPickers())
            if (picker->button()->isChecked())
                checkedNames += " " + picker->pickerName();
        const QByteArray ctx = QStringLiteral("seed %1 step %2: %3 (checked:%4; current %5)")
                                   .arg(seed)
                                   .arg(step)
                                   .arg(history.join(", "))
                                   .arg(checkedNames)
                                   .arg(p.panel.currentTool() ? p.panel.currentTool()->name() : QString())
                                   .toUtf8();

        // At most one pop-out is open.
        int open = 0;
        // Counts over the static list of pickers, not just the three tool pickers of this panel.
        for (IPicker *picker : IPicker::allPickers())
            open += picker->isPopoutVisible() ? 1 : 0;
        QVERIFY2(open <= 1, ctx.constData());

        // Exactly the current tool's button, or its picker's, is checked.
        ITool *current = p.panel.currentTool();
        // Has to come before the checks below, which call current->name().
        QVERIFY2(current, ctx.constData());
        // Covers four tool buttons and three picker buttons. The colour button is left out,
        // because opening the colours does not choose a tool.
        int checked = 0;
        for (ITool *t : standalone)
            checked += t->button()->isChecked() ? 1 : 0;
        for (IPicker *picker : p.toolPickers())
            checked += picker->button()->isChecked() ? 1 : 0;
        QVERIFY2(checked == 1, ctx.constData());
        // Stays false if the current tool belongs to neither group, so an unknown tool fails as
        // well. For a tool inside a picker, the picker must also remember that very tool as
        // picked.
        bool found = false;
        for (IPicker *picker : p.toolPickers())
            if (picker->tools().contains(current))
                found = picker->button()->isChecked() && picker->pickedTool() == current;
        for (ITool *t : standalone)
            if (t == current)
                found = t->button()->isChecked();
        QVERIFY2(found, ctx.constData());

        // The highlighter colour is in force exactly while the highlighter is
        // the tool.
        QVERIFY2(colors->isHighlighterMode() == (current->name() == "highlighter"), ctx.constData());

        // The colour button shows the current colour at the current size.
        const QColor c = colors->color();
        const QString style = colors->button()->styleSheet();
        // Compares text, so the spacing counts: pure red has to appear as "rgb(255,0,0)", with no
        // blanks after the commas.
        QVERIFY2(style.contains(QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue())),
                 ctx.constData());
        QVERIFY2(p.panel.currentThickness() == colors->thicknessSlider()->value(), ctx.constData());

        // Recent colours: six at most, never the same colour twice in a row.
        const QList<QColor> &recent = colors->recentColorList();
        QVERIFY2(recent.size() <= 6, ctx.constData());
        // Only neighbours are compared: red, blue, red is allowed, red, red, blue is not.
        for (int i = 1; i < recent.size(); ++i)
            QVERIFY2(recent.at(i) != recent.at(i - 1), ctx.constData());

        // The pop-out shows one of its two views, never both or neither.
        if (colors->isPopoutVisible()) {
            // Lets pending events run first, so that visibility is read after the views have been
            // updated.
            QTest::qWait(1);
            const bool basic = colors->basicArea()->isVisible();
            const bool wheel = colors->advancedWheelArea()->isVisible();
            QVERIFY2(!(basic && wheel), ctx.constData());
        }
        // Checked at every step and not only in cleanup(), so that a warning is reported along
        // with the click that caused it.
        QVERIFY2(badMessages().isEmpty(), (ctx + " " + badMessages().join(" | ").toUtf8()).constData());
    }
}

// 0 to 2 are indexes into toolPickers(); 3 is the colour picker, which the test appends to that
// list.
void TestPanelWorkflows::pickerButtonClosingKeepsToolChosen_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("shapes") << 0;
    QTest::newRow("pens") << 1;
    QTest::newRow("stamps") << 2;
    QTest::newRow("colours") << 3;
}

// Opening and closing a pop-out with the picker's own button leaves the
// chosen tool shown as chosen, and the colour button as it was.
void TestPanelWorkflows::pickerButtonClosingKeepsToolChosen()
{
    QFETCH(int, which);
    Panel p;
    QList<IPicker *> pickers = p.toolPickers();
    pickers << p.colors();
    IPicker *picker = pickers.at(which);
    const bool toolPicker = which < 3;
    // Read before the first click, as this is the state the colour button must return to each time
    // its pop-out closes.
    const bool colourChecked = p.colors()->button()->isChecked();
    // Three rounds, because a button that merely toggles could look right after the first and
    // wrong after the second.
    for (int round = 0; round < 3; ++round) {
        picker->button()->click();
        // Panel answers toolChanged by closing every pop-out. Where opening a pop-out also changes
        // the tool, it must still be open once click() returns.
        QVERIFY(picker->isPopoutVisible());
        if (toolPicker) {
            // Opening a tool picker already chooses the tool it remembers; nothing has to be
            // picked inside.
            QCOMPARE(p.panel.currentTool(), picker->pickedTool());
            QVERIFY(picker->button()->isChecked());
        } else {
            // The colour picker is no tool, so the arrow the panel starts with stays current. The
            // cast gives QCOMPARE two operands of the same type.
            QCOMPARE(p.panel.currentTool(), static_cast<ITool *>(p.panel.arrowTool()));
            QVERIFY(p.panel.arrowTool()->button()->isChecked());
        }
        picker->button()->click();
        QVERIFY(!picker->isPopoutVisible());
        // A tool picker stays checked after closing since its tool is still chosen, while the
        // colour button falls back to its recorded state.
        QCOMPARE(picker->button()->isChecked(), toolPicker || colourChecked);
        if (!toolPicker)
            QVERIFY(p.panel.arrowTool()->button()->isChecked());
    }
    // Another tool, then back through the picker's button.
    p.panel.textTool()->button()->click();
    if (toolPicker)
        QVERIFY(!picker->button()->isChecked());
    QVERIFY(p.panel.textTool()->button()->isChecked());
    // Opens and closes once more. For a tool picker this takes the choice away from the text tool;
    // for the colours the text tool has to stay checked.
    picker->button()->click();
    picker->button()->click();
    QCOMPARE(picker->button()->isChecked(), toolPicker || colourChecked);
    QCOMPARE(p.panel.textTool()->button()->isChecked(), !toolPicker);
}

// "advanced" then "basic" before the growth has ended: the basic view must
// stay alone, the wheel must not appear over the swatches afterwards.
void TestPanelWorkflows::wheelBackToBasicBeforeGrowthEnds()
{
    Panel p;
    VColorPicker *colors = p.colors();
    colors->button()->click();
    QVERIFY(colors->isPopoutVisible());
    colors->showColorWheel();
    // Short enough to turn back while the pop-out is still growing.
    QTest::qWait(30);
    colors->hideColorWheel();
    // Waits well past the growth, so that a leftover end step of the abandoned change would have
    // shown the wheel by now.
    QTest::qWait(400);
    QVERIFY(colors->basicArea()->isVisible());
    QVERIFY(!colors->advancedWheelArea()->isVisible());
    QCOMPARE(colors->popout()->size(), QSize(200, 180));

    // The way back to the wheel still works.
    colors->showColorWheel();
    QTest::qWait(400);
    QVERIFY(colors->advancedWheelArea()->isVisible());
    QVERIFY(!colors->basicArea()->isVisible());
    // The wheel view is 142 pixels taller than the 180 of the basic view, at the same width.
    QCOMPARE(colors->popout()->size(), QSize(200, 322));
}

// The overlay needs at least 20 pixels on both sides: 19x400 gets none however tall it is, and
// 20x20 is the smallest picture that does.
void TestPanelWorkflows::cropFlow_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("overlay");
    QTest::newRow("1x1") << QSize(1, 1) << false;
    QTest::newRow("3x2") << QSize(3, 2) << false;
    QTest::newRow("19x400") << QSize(19, 400) << false;
    QTest::newRow("20x20") << QSize(20, 20) << true;
    QTest::newRow("25x25") << QSize(25, 25) << true;
    QTest::newRow("640x480") << QSize(640, 480) << true;
    QTest::newRow("1600x1200") << QSize(1600, 1200) << true;
    QTest::newRow("4000x20 very wide") << QSize(4000, 20) << true;
    QTest::newRow("24x3000 very tall") << QSize(24, 3000) << true;
}

// Open the crop tool, move the frame and its handles about, apply with
// Return; then undo and redo give back each side exactly.
void TestPanelWorkflows::cropFlow()
{
    QFETCH(QSize, picture);
    QFETCH(bool, overlay);
    CanvasFixture f(picture);
    VCropResizeBar *bar = f.page->cropBar();
    const DocState start = stateOf(f.doc);
    QCOMPARE(start.bounds.size(), QSizeF(picture));

    f.panel->cropTool()->button()->click();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->isCropMode());
    QCOMPARE(f.panel->currentTool(), static_cast<ITool *>(f.panel->cropTool()));
    QCOMPARE(bar->widthLabel()->text().toInt(), picture.width());
    QCOMPARE(bar->heightLabel()->text().toInt(), picture.height());
    // A picture too small for a frame has nothing to apply, but the bar still opens and shows its
    // size.
    QCOMPARE(bar->applyButton()->isEnabled(), overlay);
    WCropWindow *crop = f.view->cropOverlay();
    QCOMPARE(crop != nullptr, overlay);

    if (crop) {
        QTRY_VERIFY(crop->isVisible());
        // The rectangle is in the overlay's own coordinates, so its centre can serve directly as a
        // mouse position in the drags below.
        const QRectF r = crop->cropRect();
        QVERIFY2(r.width() >= 20 && r.height() >= 20, qPrintable(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
        // Move the frame, then pull each corner inwards and outwards.
        const QPoint inside = r.center().toPoint();
        drag(crop, inside, inside + QPoint(-37, 23));
        for (int i = 0; i < 4; ++i) {
            // Read again for each handle because the drags before it have moved the frame, and the
            // handles with it.
            const QPoint h = crop->handle(i)->geometry().center();
            // The offsets run through all sign pairs: handle 0 moves by (15, 11), 1 by (-15, 11),
            // 2 by (15, -11) and 3 by (-15, -11). On a 20x20 picture there is hardly room for
            // this, and the minimum must still hold.
            drag(crop, h, h + QPoint(i % 2 ? -15 : 15, i < 2 ? 11 : -11));
            const QRectF now = crop->cropRect();
            QVERIFY2(now.width() >= 20 && now.height() >= 20,
                     qPrintable(QStringLiteral("handle %1: %2x%3").arg(i).arg(now.width()).arg(now.height())));
        }
        // Past the top-left corner, past the view's far edge.
        drag(crop, crop->handle(0)->geometry().center(), QPoint(-50, -50));
        // The target lies far outside the overlay, as when a user drags on beyond the window with
        // the button held down.
        drag(crop, crop->handle(2)->geometry().center(), QPoint(5000, 5000));
        const QRectF last = crop->cropRect();
        QVERIFY(last.width() >= 20 && last.height() >= 20);
        // A double click only asks; it changes nothing.
        mouse(crop, QEvent::MouseButtonDblClick, last.center().toPoint(), Qt::LeftButton);
        mouse(crop, QEvent::MouseButtonRelease, last.center().toPoint(), Qt::NoButton);
        // None of the drags may have touched the document either; the frame is only a proposal
        // until it is applied.
        QCOMPARE(stateOf(f.doc), start);
    }

    const int undoBefore = f.undoCount();
    key(f.page, Qt::Key_Return);
    QVERIFY(!bar->isVisible());
    // The view has given up its overlay, so the crop pointer from above must not be used from here
    // on.
    QVERIFY(!f.view->cropOverlay());
    QCOMPARE(f.panel->currentTool(), static_cast<ITool *>(f.panel->arrowTool()));
    QVERIFY(f.panel->arrowTool()->button()->isChecked());

    const DocState end = stateOf(f.doc);
    // Without an overlay, Return just closes the bar: no undo step and no change.
    if (!overlay) {
        QCOMPARE(f.undoCount(), undoBefore);
        QCOMPARE(end, start);
        return;
    }
    // One undo step for the whole crop, no matter how often the frame was dragged before.
    QCOMPARE(f.undoCount(), undoBefore + 1);
    QVERIFY2(end.bounds.width() >= 1 && end.bounds.height() >= 1, describe(end).constData());
    // The crop keeps a part of the picture and nothing outside it.
    QVERIFY2(QRectF(QPointF(0, 0), QSizeF(picture)).contains(end.bounds), describe(end).constData());
    // Ties the two halves of the state together: the cropped bounds must have the whole-number
    // size of the picture they hold.
    QCOMPARE(QSizeF(end.picture.size()), end.bounds.size());

    f.page->onUndo();
    QVERIFY2(stateOf(f.doc) == start, describe(stateOf(f.doc)).constData());
    f.page->onRedo();
    QVERIFY2(stateOf(f.doc) == end, describe(stateOf(f.doc)).constData());
    // A second undo shows that redo has left the history in working order.
    f.page->onUndo();
    QVERIFY2(stateOf(f.doc) == start, describe(stateOf(f.doc)).constData());
}

void TestPanelWorkflows::cropEscapeChangesNothing_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("resizeMode");
    QTest::newRow("1x1 crop") << QSize(1, 1) << false;
    QTest::newRow("1x1 resize") << QSize(1, 1) << true;
    QTest::newRow("640x480 crop") << QSize(640, 480) << false;
    QTest::newRow("640x480 resize") << QSize(640, 480) << true;
    QTest::newRow("5000x7 resize") << QSize(5000, 7) << true;
}

// Escape, and Cancel, leave the document as it was, whatever the mode.
void TestPanelWorkflows::cropEscapeChangesNothing()
{
    QFETCH(QSize, picture);
    QFETCH(bool, resizeMode);
    // The first pass leaves with Escape, the second with the Cancel button, each on a fresh
    // fixture so that neither sees the other's traces.
    for (int viaButton = 0; viaButton < 2; ++viaButton) {
        CanvasFixture f(picture);
        VCropResizeBar *bar = f.page->cropBar();
        const DocState start = stateOf(f.doc);
        const int undoBefore = f.undoCount();
        f.panel->cropTool()->button()->click();
        if (resizeMode) {
            bar->resizeModeAction()->trigger();
            QVERIFY(!bar->isCropMode());
            // Switching to resize takes the overlay away, even though the bar stays open.
            QVERIFY(!f.view->cropOverlay());
            // Moves the slider so that there is a pending size to throw away; without this,
            // leaving would have nothing to discard.
            bar->slider()->setValue(bar->slider()->value() + 7);
        }
        if (viaButton)
            bar->cancelButton()->click();
        else
            key(f.page, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(!f.view->cropOverlay());
        QCOMPARE(f.undoCount(), undoBefore);
        QCOMPARE(stateOf(f.doc), start);
        QCOMPARE(f.panel->currentTool(), static_cast<ITool *>(f.panel->arrowTool()));
    }
}

// The slide is relative to where the slider starts. A value of -500 aims far below the range, and
// the slider stops it at its lowest position.
void TestPanelWorkflows::resizeFlow_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("slide");
    QTest::newRow("1x1 as set up") << QSize(1, 1) << 0;
    QTest::newRow("1x1 up") << QSize(1, 1) << 9;
    QTest::newRow("2x2 down to the lowest") << QSize(2, 2) << -500;
    QTest::newRow("640x480 down") << QSize(640, 480) << -30;
    QTest::newRow("640x480 up") << QSize(640, 480) << 40;
    QTest::newRow("1600x1200 lowest") << QSize(1600, 1200) << -500;
    QTest::newRow("4000x20 very wide") << QSize(4000, 20) << -50;
    QTest::newRow("20000x3 very wide lowest") << QSize(20000, 3) << -500;
    QTest::newRow("3x9000 very tall") << QSize(3, 9000) << -20;
}

// Resize mode: the slider sets the size, Apply resizes to the labels'
// numbers, and undo and redo give back each side exactly.
void TestPanelWorkflows::resizeFlow()
{
    QFETCH(QSize, picture);
    QFETCH(int, slide);
    CanvasFixture f(picture);
    VCropResizeBar *bar = f.page->cropBar();
    const DocState start = stateOf(f.doc);

    f.panel->cropTool()->button()->click();
    bar->resizeModeAction()->trigger();
    QVERIFY(!bar->isCropMode());
    // Unlike cropping, resizing has no smallest picture, so Apply is available even at 1x1.
    QVERIFY(bar->applyButton()->isEnabled());
    QVERIFY(bar->sizeGroup()->isVisible());
    // With a slide of 0 the slider is left alone, yet Apply must still add its one undo step.
    if (slide)
        bar->slider()->setValue(bar->slider()->value() + slide);
    // Read before Apply, while the bar is open: these numbers are the size the user was promised,
    // and the result is held against them.
    const int w = bar->widthLabel()->text().toInt();
    const int h = bar->heightLabel()->text().toInt();
    // Guards the short side of very wide pictures. At a tenth of its size a height of 3 would be
    // 0.3, which must end up as 1 and not 0.
    QVERIFY2(w >= 1 && h >= 1, qPrintable(QStringLiteral("%1 x %2").arg(w).arg(h)));

    const int undoBefore = f.undoCount();
    bar->applyButton()->click();
    QVERIFY(!bar->isVisible());
    QCOMPARE(f.panel->currentTool(), static_cast<ITool *>(f.panel->arrowTool()));
    QCOMPARE(f.undoCount(), undoBefore + 1);
    const DocState end = stateOf(f.doc);
    // The document takes exactly the size in the labels, also where the
    // scale ratios in single precision would fall a hair short of it.
    QCOMPARE(end.bounds.size(), QSizeF(w, h));
    QCOMPARE(end.picture.size(), QSize(w, h));
    // Opening the bar again shows the size just applied.
    f.panel->cropTool()->button()->click();
    QCOMPARE(QSize(bar->widthLabel()->text().toInt(), bar->heightLabel()->text().toInt()), QSize(w, h));
    // Closes the bar opened for the check above, so that undo and redo start with the arrow tool.
    key(f.page, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());

    f.page->onUndo();
    QVERIFY2(stateOf(f.doc) == start, describe(stateOf(f.doc)).constData());
    f.page->onRedo();
    QVERIFY2(stateOf(f.doc) == end, describe(stateOf(f.doc)).constData());
}

// Several crops and resizes in a row, then everything undone and redone.
void TestPanelWorkflows::cropThenResizeUndoRedoChain()
{
    CanvasFixture f(QSize(900, 700));
    VCropResizeBar *bar = f.page->cropBar();
    // The first entry is the untouched document, and each undo step adds one more. The list is
    // therefore always one longer than the number of steps taken.
    QList<DocState> states{stateOf(f.doc)};
    const int undoStart = f.undoCount();
    const quint32 seed = 7;
    QRandomGenerator rng(seed);
    for (int round = 0; round < 6; ++round) {
        f.panel->cropTool()->button()->click();
        QVERIFY(bar->isVisible());
        const QByteArray ctx = QStringLiteral("seed %1 round %2").arg(seed).arg(round).toUtf8();
        // The number is drawn before the overlay is looked at, so it is used up either way. If
        // earlier rounds made the picture too small for an overlay, the round resizes instead.
        if (rng.bounded(2) && f.view->cropOverlay()) {
            WCropWindow *crop = f.view->cropOverlay();
            const QPoint h = crop->handle(rng.bounded(4))->geometry().center();
            drag(crop, h, h + QPoint(rng.bounded(-40, 40), rng.bounded(-40, 40)));
            key(f.page, Qt::Key_Return);
        } else {
            bar->resizeModeAction()->trigger();
            // Adds -15 to 14, since the upper limit of bounded() is excluded; 0 is possible and
            // leaves the slider where it was.
            bar->slider()->setValue(bar->slider()->value() + rng.bounded(-15, 15));
            bar->applyButton()->click();
        }
        const DocState now = stateOf(f.doc);
        QVERIFY2(now.bounds.width() >= 1 && now.bounds.height() >= 1, ctx.constData());
        // A round may add one undo step or none. With three states recorded the count must be 2 or
        // 3; a count of 4 would mean one action had split into two steps.
        QVERIFY2(f.undoCount() - undoStart == states.size() - 1 || f.undoCount() - undoStart == states.size(),
                 ctx.constData());
        if (f.undoCount() - undoStart == states.size())
            states << now;
    }
    // Starts at the last entry but one, as the last is the document as it stands. With nothing
    // recorded beyond the start, neither loop runs.
    for (int i = states.size() - 2; i >= 0; --i) {
        f.page->onUndo();
        QVERIFY2(stateOf(f.doc) == states.at(i), qPrintable(QStringLiteral("undo to %1: ").arg(i) + describe(stateOf(f.doc)) + " wanted " + describe(states.at(i))));
    }
    for (int i = 1; i < states.size(); ++i) {
        f.page->onRedo();
        QVERIFY2(stateOf(f.doc) == states.at(i), qPrintable(QStringLiteral("redo to %1: ").arg(i) + describe(stateOf(f.doc))));
    }
}

// Each picture has its own seed, so a failing row can be replayed alone. The u suffix gives the
// literals the unsigned type declared for the column, which a plain int would not match.
void TestPanelWorkflows::randomCropBarSequences_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("1x1") << QSize(1, 1) << 21u;
    QTest::newRow("21x21") << QSize(21, 21) << 12u;
    QTest::newRow("700x500") << QSize(700, 500) << 13u;
    QTest::newRow("6000x30") << QSize(6000, 30) << 14u;
}

// Everything the bar offers, in an order drawn from a fixed seed, with the
// other tools clicked in between; then all of it undone and redone.
void TestPanelWorkflows::randomCropBarSequences()
{
    QFETCH(QSize, picture);
    QFETCH(quint32, seed);
    CanvasFixture f(picture);
    VCropResizeBar *bar = f.page->cropBar();
    QRandomGenerator rng(seed);
    const int undoStart = f.undoCount();
    QList<DocState> states{stateOf(f.doc)};
    QStringList history;
    for (int step = 0; step < 300; ++step) {
        const int what = rng.bounded(10);
        QString did;
        switch (what) {
        case 0:
            did = "crop tool";
            f.panel->cropTool()->button()->click();
            break;
        case 1:
            // Buttons and actions would fire on a closed bar too, so this guard, like those below,
            // keeps to what a user can reach.
            if (bar->isVisible()) {
                did = bar->isCropMode() ? "resize mode" : "crop mode";
                (bar->isCropMode() ? bar->resizeModeAction() : bar->cropModeAction())->trigger();
            }
            break;
        case 2:
            if (bar->isVisible() && !bar->isCropMode()) {
                // Draws -5 to 205. The slider pulls a value outside its range back to the nearest
                // end.
                const int v = rng.bounded(-5, 206);
                did = QStringLiteral("slider %1").arg(v);
                bar->slider()->setValue(v);
            }
            break;
        case 3:
            if (WCropWindow *crop = f.view->cropOverlay()) {
                // 0 to 3 take a handle; 4 takes the centre of the frame and moves it as a whole.
                const int h = rng.bounded(5);
                const QPoint from = h < 4 ? crop->handle(h)->geometry().center() : crop->cropRect().center().toPoint();
                const QPoint to = from + QPoint(rng.bounded(-300, 300), rng.bounded(-300, 300));
                did = QStringLiteral("drag %1 by %2,%3").arg(h).arg(to.x() - from.x()).arg(to.y() - from.y());
                drag(crop, from, to);
            }
            break;
        case 4:
            if (bar->isVisible()) {
                did = "apply";
                // A disabled button ignores click(), so in crop mode with a small picture this
                // does nothing, and the checks below confirm that the document has not changed.
                bar->applyButton()->click();
            }
            break;
        case 5:
            if (bar->isVisible()) {
                did = "cancel";
                bar->cancelButton()->click();
            }
            break;
        case 6:
            did = "Return";
            // Sent whether or not the bar is open, as Escape is below: with the bar closed neither
            // key may alter the document.
            key(f.page, Qt::Key_Return);
            break;
        case 7:
            did = "Escape";
            key(f.page, Qt::Key_Escape);
            break;
        case 8:
            did = "arrow tool";
            f.panel->arrowTool()->button()->click();
            break;
        case 9:
            did = "shape picker";
            // Chooses another tool, possibly with the bar still open, which then has to close by
            // itself.
            f.panel->shapePicker()->button()->click();
            break;
        }
        if (did.isEmpty())
            continue;
        history << did;
        while (history.size() > 8)
            history.removeFirst();
        const QByteArray ctx = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(history.join(", ")).toUtf8();

        const DocState now = stateOf(f.doc);
        QVERIFY2(now.bounds.width() >= 1 && now.bounds.height() >= 1, (ctx + " " + describe(now)).constData());
        QVERIFY2(now.picture.width() >= 1 && now.picture.height() >= 1, (ctx + " " + describe(now)).constData());
        // Nothing in this loop undoes, so the count can only stay or grow by one per action.
        const int done = f.undoCount() - undoStart;
        QVERIFY2(done == states.size() - 1 || done == states.size(), ctx.constData());
        // A new undo step records the state it led to. Without one, the document must still equal
        // the last recorded state, so a change that could not be undone is caught at once.
        if (done == states.size())
            states << now;
        else
            QVERIFY2(now == states.last(), (ctx + " changed without an undo step").constData());

        // The bar is open only with the crop tool; the overlay only in crop
        // mode and for a picture of at least 20 by 20.
        if (bar->isVisible())
            QVERIFY2(f.panel->currentTool() == f.panel->cropTool(), ctx.constData());
        // The labels follow the picture as earlier steps resize it. A 6000x30 picture starts out
        // large enough, but at half its size it is only 15 high and loses its overlay.
        const bool big = bar->widthLabel()->text().toInt() >= 20 && bar->heightLabel()->text().toInt() >= 20;
        const bool wantOverlay = bar->isVisible() && bar->isCropMode() && big;
        QVERIFY2((f.view->cropOverlay() != nullptr) == wantOverlay, ctx.constData());
        // Resize mode can be applied at any size, crop mode only when the picture has room for a
        // frame.
        if (bar->isVisible())
            QVERIFY2(bar->applyButton()->isEnabled() == (!bar->isCropMode() || big), ctx.constData());
        if (WCropWindow *crop = f.view->cropOverlay())
            QVERIFY2(crop->cropRect().width() >= 20 && crop->cropRect().height() >= 20, ctx.constData());
        QVERIFY2(badMessages().isEmpty(), (ctx + " " + badMessages().join(" | ").toUtf8()).constData());
    }
    // The last step may have left the bar open. Escape closes it without touching the document, so
    // the undo loop starts from the last recorded state.
    key(f.page, Qt::Key_Escape);
    for (int i = states.size() - 2; i >= 0; --i) {
        f.page->onUndo();
        QVERIFY2(stateOf(f.doc) == states.at(i),
                 qPrintable(QStringLiteral("undo to %1: ").arg(i) + describe(stateOf(f.doc)) + " wanted " + describe(states.at(i))));
    }
    // Redo must reproduce every state exactly, resized pictures included, and not just arrive at
    // the same final one.
    for (int i = 1; i < states.size(); ++i) {
        f.page->onRedo();
        QVERIFY2(stateOf(f.doc) == states.at(i),
                 qPrintable(QStringLiteral("redo to %1: ").arg(i) + describe(stateOf(f.doc)) + " wanted " + describe(states.at(i))));
    }
}

QTEST_MAIN(TestPanelWorkflows)
#include "tst_panels_workflows.moc"

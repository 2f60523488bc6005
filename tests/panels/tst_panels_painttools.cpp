/*
 * Exercises the painting palette as a user would, by clicking its tool, shape, pen, stamp and
 * colour buttons, and checks the current tool, the drawing colour and thickness, the pop-outs and
 * the signals sent. A click travels from a button through its picker to the palette's toolChanged
 * signal, which the Panel helper answers as the canvas page does. The colour picker feeds the
 * palette's PaintSettings, from which the tools read. Recent colours live in the application
 * settings, are loaded when a panel is built and saved when it goes, so they are cleared before
 * each case.
 */
#include "app/appsettings.h"
#include "canvas/paintsettings.h"
#include "canvas/tools/itool.h"
#include "canvas/tools/tarrow.h"
#include "canvas/tools/tcolor.h"
#include "canvas/tools/tcrop.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/tstamp.h"
#include "canvas/tools/ttext.h"
#include "elements/lstamp.h"
#include "canvas/palette/vcolorpicker.h"
#include "panels/vcolorwheel.h"
#include "canvas/palette/vmarkerpicker.h"
#include "canvas/palette/vpainttools.h"
#include "canvas/palette/vshapepicker.h"
#include "canvas/palette/vstamppicker.h"

#include <QGraphicsItem>
#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

// Lets a tool pointer travel in a QVariant, which is how the signal spies hand back the argument
// of toolChanged.
Q_DECLARE_METATYPE(ITool *)

namespace {
// Gives null for an unknown name. The callers use the result at once, so the name has to be one
// the picker really holds.
ITool *toolNamed(IPicker *picker, const QString &name)
{
    for (ITool *t : picker->tools())
        if (t->name() == name)
            return t;
    return nullptr;
}

// The coloured part of a stamp picture (ring and symbol; white, greys and
// the see-through are the background, rim, shadow and button looks), cut
// out, put on white and brought to one size, so that pictures of a stamp
// at different sizes compare.
QImage colouredPart(const QImage &source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel, so the box
    // grows to the tightest fit around the coloured pixels.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 128 && c.hsvSaturation() > 100)
                box |= QRect(x, y, 1, 1);
        }
    // The size is fixed and the cut-out is stretched to fill it, so proportions are not kept. A
    // picture without coloured pixels comes back plain white instead of failing.
    QImage out(26, 26, QImage::Format_ARGB32);
    out.fill(Qt::white);
    if (box.isEmpty())
        return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(out.rect(), img, box);
    return out;
}

// Mean difference per colour channel, from 0 for equal pictures to 255 for black against white.
// Pictures that differ by 30 in red alone give 30 / 3 = 10. Both must have the same size and not
// be empty, since b is read at the coordinates of a and the sum is divided by the area; alpha is
// ignored.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue());
        }
    return sum / (3.0 * a.width() * a.height());
}

// The hue most of a picture's strongly coloured pixels have, in degrees.
int mainHue(const QImage &source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    // One vote box for every 10 degrees. Greys have a hue of -1 and are kept out before the index
    // is worked out.
    QVector<int> votes(36);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 128 && c.hsvSaturation() > 100 && c.hsvHue() >= 0)
                ++votes[c.hsvHue() / 10];
        }
    // Answers with the middle of the winning box: a hue of 214 falls in box 21 and comes back as
    // 215. On a tie the lower hue wins, and a picture without votes gives 5.
    return int(std::max_element(votes.begin(), votes.end()) - votes.begin()) * 10 + 5;
}

// Takes the shorter way round the colour circle: 355 and 5 are 350 apart one way and 360 - 350 =
// 10 the other, so the answer is 10.
int hueDistance(int a, int b)
{
    const int d = qAbs(a - b) % 360;
    return qMin(d, 360 - d);
}

// The canvas page's part of the wiring: a chosen tool becomes current and
// every pop-out closes.
struct Panel
{
    Panel()
    {
        // Shown because isVisible() on a child is false while its parents are hidden, and several
        // cases check it.
        panel.show();
        // Connected before a test adds its own spies, and slots run in the order they were
        // connected. When a test's slot hears of a tool, that tool is therefore already current
        // and the pop-outs are closed.
        QObject::connect(&panel, &VPaintTools::toolChanged, &panel, [this](ITool *t) {
            panel.setCurrentTool(t);
            IPicker::hideAllPopouts();
        });
    }
    VPaintTools panel{nullptr, nullptr};
    VColorPicker *colors() { return panel.colorPicker(); }
};
}

class TestPaintTools : public QObject
{
    Q_OBJECT
private slots:
    // The spies can record the pointer argument only when its type is registered by the time they
    // are created.
    void initTestCase() { qRegisterMetaType<ITool *>(); }
    // Each case starts without stored recent colours.
    void init() { AppSettings::instance()->settings()->remove("RecentColors"); }

    void initialState()
    {
        Panel p;
        QVERIFY(p.panel.arrowTool()->button()->isChecked());
        QCOMPARE(p.panel.currentTool(), static_cast<ITool *>(p.panel.arrowTool()));
        QCOMPARE(p.panel.currentColor(), QColor(252, 12, 89));
        QCOMPARE(p.panel.currentThickness(), 2);
        auto *picked = qobject_cast<TColor *>(p.colors()->pickedTool());
        QVERIFY(picked);
        // The same pink as above, written as alpha, red, green, blue: fc is 252, 0c is 12 and 59
        // is 89. The picked swatch and the drawing colour have to agree from the start.
        QCOMPARE(picked->colorValue(), QRgb(0xfffc0c59));
        QVERIFY(p.colors()->recentColorList().isEmpty());
        QCOMPARE(p.colors()->swatches().size(), 8);
        QCOMPARE(qobject_cast<TColor *>(p.colors()->tools().first())->colorValue(), QRgb(0xff000000));
        QVERIFY(p.colors()->button()->styleSheet().contains("rgb(252,12,89)"));
        QVERIFY(p.colors()->button()->styleSheet().contains("toolbar_colormask_med_off.png"));
        QCOMPARE(p.panel.shapePicker()->pickedTool()->name(), QString("rect"));
        QCOMPARE(p.panel.markerPicker()->pickedTool()->name(), QString("marker"));
        QCOMPARE(p.panel.stampPicker()->pickedTool()->name(), QString("stamp_rejected"));
    }

    void cursorContrast_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("name");
        QTest::newRow("white") << QColor(Qt::white) << "black";
        QTest::newRow("yellow") << QColor(0xff, 0xf7, 0x00) << "black";
        // Light grey still gets the black cursor and full orange already gets the white one. The
        // turning point lies somewhere between them and is not pinned by these rows.
        QTest::newRow("light grey") << QColor(230, 230, 230) << "black";
        QTest::newRow("pink") << QColor(0xfc, 0x0c, 0x59) << "white";
        QTest::newRow("black") << QColor(Qt::black) << "white";
        QTest::newRow("orange") << QColor(0xff, 0x80, 0x17) << "white";
        QTest::newRow("red") << QColor(Qt::red) << "white";
    }
    void cursorContrast()
    {
        QFETCH(QColor, color);
        QFETCH(QString, name);
        // The rule is checked twice, on its own and through a colour change in a live palette, so
        // the palette cannot keep a stale contrast name.
        QCOMPARE(VPaintTools::cursorContrastNameFor(color), name);
        Panel p;
        p.colors()->updateToolButtonColor(color);
        QCOMPARE(p.panel.cursorContrastName(), name);
    }

    void cropEmitsToolFirst()
    {
        Panel p;
        // Both signals write to one list because separate spies would give their counts but not
        // which came first. The bar has to open after the crop tool has become current.
        QStringList order;
        connect(&p.panel, &VPaintTools::toolChanged, this, [&](ITool *) { order << "tool"; });
        connect(&p.panel, &VPaintTools::openCropResizeBar, this, [&]() { order << "bar"; });
        p.panel.cropTool()->button()->click();
        QCOMPARE(order, QStringList({"tool", "bar"}));
        QVERIFY(p.panel.cropTool()->button()->isChecked());
        QVERIFY(!p.panel.arrowTool()->button()->isChecked());
    }

    void standaloneButtons_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("arrow") << 0;
        QTest::newRow("text") << 1;
        QTest::newRow("pixelate") << 2;
    }
    void standaloneButtons()
    {
        QFETCH(int, which);
        Panel p;
        ITool *tools[] = {p.panel.arrowTool(), p.panel.textTool(), p.panel.pixellateTool()};
        // Starts from the crop tool because a new palette already has the arrow current, and the
        // arrow row should be a real change. The spy comes afterwards so that this step is not
        // counted.
        p.panel.setCurrentTool(p.panel.cropTool());
        QSignalSpy spy(&p.panel, &VPaintTools::toolChanged);
        tools[which]->button()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ITool *>(), tools[which]);
        QVERIFY(tools[which]->button()->isChecked());
    }

    void shapePickerPopout()
    {
        Panel p;
        VShapePicker *shapes = p.panel.shapePicker();
        QSignalSpy tools(&p.panel, &VPaintTools::toolChanged);
        // Opening the picker also chooses its remembered tool: one click gives a picked tool and a
        // tool change, both for the rectangle, before anything in the pop-out is touched.
        QSignalSpy picked(shapes, &IPicker::pickedToolChanged);
        shapes->button()->click();
        QCOMPARE(picked.count(), 1);
        QCOMPARE(tools.count(), 1);
        QCOMPARE(tools.at(0).at(0).value<ITool *>()->name(), QString("rect"));
        // The canvas page closes pop-outs on a tool change; open it again as
        // the user sees it (the popout shows after the signal).
        QVERIFY(shapes->isPopoutVisible());
        QCOMPARE(shapes->popout()->minimumSize(), QSize(200, 50));
        // A second click only closes it.
        shapes->button()->click();
        QVERIFY(!shapes->isPopoutVisible());
        QCOMPARE(tools.count(), 1);

        QSignalSpy non(shapes, &IPicker::nonHighlighterSelected);
        // The pop-out is closed by now, but click() works on a hidden button as long as it is
        // enabled.
        toolNamed(shapes, "ellipse")->button()->click();
        QCOMPARE(non.count(), 1);
        QCOMPARE(tools.count(), 2);
        QCOMPARE(shapes->pickedTool()->name(), QString("ellipse"));
        QVERIFY(shapes->button()->isChecked());
        QVERIFY(shapes->button()->styleSheet().contains("shape_tool_ellipse_active.png"));
    }

    void openingAPickerClosesOthers()
    {
        Panel p;
        p.colors()->button()->click();
        QVERIFY(p.colors()->isPopoutVisible());
        // Changed while the pop-out is open and not yet stored. Opening the stamp picker closes
        // this pop-out, and that is what records the green.
        p.colors()->updateToolButtonColor(QColor(Qt::green));
        p.panel.stampPicker()->button()->click();
        QVERIFY(!p.colors()->isPopoutVisible());
        // Closing the colour pop-out records the colour.
        QCOMPARE(p.colors()->recentColorList().value(0), QColor(Qt::green));
    }

    void highlighterSwapsColour()
    {
        Panel p;
        VMarkerPicker *pens = p.panel.markerPicker();
        p.colors()->updateToolButtonColor(QColor(0x19, 0x77, 0xff));
        QSignalSpy hi(pens, &IPicker::highlighterSelected);
        pens->button()->click();
        // The ordinary marker is still the picked pen, so opening the pen picker does not count as
        // choosing the highlighter.
        QCOMPARE(hi.count(), 0);
        toolNamed(pens, "highlighter")->button()->click();
        QCOMPARE(hi.count(), 1);
        QCOMPARE(p.panel.currentColor(), QColor(0xff, 0xf7, 0x00));
        p.colors()->updateToolButtonColor(QColor(Qt::red));
        // Red was chosen while the highlighter was in use and is dropped on leaving: the colour
        // that returns is the blue from before the highlighter.
        p.panel.onArrow();
        QCOMPARE(p.panel.currentColor(), QColor(0x19, 0x77, 0xff));
        // The pen picker's button with the highlighter picked swaps again.
        pens->button()->click();
        QCOMPARE(hi.count(), 2);
        QCOMPARE(p.panel.currentColor(), QColor(0xff, 0xf7, 0x00));
        // Any shape brings the colour back.
        p.panel.shapePicker()->button()->click();
        QCOMPARE(p.panel.currentColor(), QColor(0x19, 0x77, 0xff));
    }

    void leavingTheHighlighterRestoresColour_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("restores");
        for (const char *w : {"arrow", "text", "pixelate", "crop", "shape button", "ellipse", "stamp button",
                              "stamp", "pen"})
            QTest::newRow(w) << QString(w) << true;
        // These two do not leave the highlighter. A swatch changes its colour, and the pen
        // picker's button chooses the highlighter again, so neither brings the old colour back.
        QTest::newRow("swatch") << QString("swatch") << false;
        QTest::newRow("pen picker button") << QString("pen picker button") << false;
    }
    void leavingTheHighlighterRestoresColour()
    {
        QFETCH(QString, way);
        QFETCH(bool, restores);
        Panel p;
        const QColor blue(0x19, 0x77, 0xff);
        const QColor yellow(0xff, 0xf7, 0x00);
        p.colors()->updateToolButtonColor(blue);
        VMarkerPicker *pens = p.panel.markerPicker();
        toolNamed(pens, "highlighter")->button()->click();
        QCOMPARE(p.panel.currentColor(), yellow);
        // Turns the row name into a click. A name missing from this chain would click nothing, and
        // a row that expects the colour back would then fail with the highlighter's yellow.
        if (way == "arrow")
            p.panel.arrowTool()->button()->click();
        else if (way == "text")
            p.panel.textTool()->button()->click();
        else if (way == "pixelate")
            p.panel.pixellateTool()->button()->click();
        else if (way == "crop")
            p.panel.cropTool()->button()->click();
        else if (way == "shape button")
            p.panel.shapePicker()->button()->click();
        else if (way == "ellipse")
            toolNamed(p.panel.shapePicker(), "ellipse")->button()->click();
        else if (way == "stamp button")
            p.panel.stampPicker()->button()->click();
        else if (way == "stamp")
            toolNamed(p.panel.stampPicker(), "stamp_perfect")->button()->click();
        else if (way == "pen")
            toolNamed(pens, "marker")->button()->click();
        else if (way == "swatch")
            p.colors()->swatchNamed("Green")->button()->click();
        else if (way == "pen picker button")
            pens->button()->click();
        if (restores) {
            QCOMPARE(p.panel.currentColor(), blue);
        } else {
            // Compared with blue and not with yellow, since the swatch row ends on green.
            QVERIFY(p.panel.currentColor() != blue);
            // Leaving later still brings back the colour from before.
            p.panel.onArrow();
            QCOMPARE(p.panel.currentColor(), blue);
        }
    }

    void pickingASwatch()
    {
        Panel p;
        VColorPicker *c = p.colors();
        QSignalSpy clicked(c, &VColorPicker::colorToolButtonClicked);
        QSignalSpy changed(c, &VColorPicker::colorWasChanged);
        QSignalSpy tools(&p.panel, &VPaintTools::toolChanged);
        c->button()->click();
        QVERIFY(c->isPopoutVisible());
        // Opening the colour pop-out reports no colour, unlike the shape picker, whose button
        // chooses a tool at once.
        QCOMPARE(clicked.count() + changed.count(), 0);
        c->swatchNamed("Red")->button()->click();
        QCOMPARE(clicked.count(), 1);
        // One pick is one change: the selection makes one edit of it.
        QCOMPARE(changed.count(), 1);
        // A colour is not a tool, so the Panel's slot that closes pop-outs does not run here; the
        // colour picker has to close its own.
        QCOMPARE(tools.count(), 0);
        QVERIFY(!c->isPopoutVisible());
        QCOMPARE(c->color(), QColor(Qt::red));
        QCOMPARE(c->recentColorList().value(0), QColor(Qt::red));
        QCOMPARE(c->colorWheel()->color(), QColor(Qt::red));
    }

    void recentColours()
    {
        Panel p;
        VColorPicker *c = p.colors();
        const QList<QColor> seven = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray};
        // Seven colours go into a list of six with the newest in front: red, the first one in,
        // falls off the end, which leaves green as the oldest.
        for (const QColor &col : seven) {
            c->updateToolButtonColor(col);
            c->rememberColor();
        }
        QCOMPARE(c->recentColorList().size(), 6);
        QCOMPARE(c->recentColorList().first(), QColor(Qt::gray));
        QCOMPARE(c->recentColorList().last(), QColor(Qt::green));
        // The same colour twice in a row is recorded once.
        c->rememberColor();
        QCOMPARE(c->recentColorList().size(), 6);
        // Qt::gray is 160, 160, 164, so the first button shows the newest colour.
        QVERIFY(c->recentColorButtons().at(0)->styleSheet().contains("rgb(160,160,164)"));
    }

    void recentButtons()
    {
        Panel p;
        VColorPicker *c = p.colors();
        for (const QColor &col : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            c->updateToolButtonColor(col);
            c->rememberColor();
        }
        QSignalSpy changed(c, &VColorPicker::colorWasChanged);
        // Only three colours are stored, so the button at index 4 is empty and clicking it must
        // change nothing.
        c->recentColorButtons().at(4)->click();
        QCOMPARE(changed.count(), 0);
        // The list is blue, green, red, so index 2 is red. Using it puts red in front and keeps
        // the old entry as well: a colour is left out only when it equals the newest one.
        c->recentColorButtons().at(2)->click();
        QCOMPARE(c->color(), QColor(Qt::red));
        QCOMPARE(c->recentColorList(),
                 QList<QColor>({Qt::red, Qt::blue, Qt::green, Qt::red}));
    }

    void storedRecentColours_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("none") << QVariantList() << 0;
        QTest::newRow("three") << QVariantList({QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) << 3;
        QVariantList many;
        for (int i = 0; i < 10; ++i)
            many << QColor(i * 20, 0, 0);
        QTest::newRow("ten") << many << 6;
        // Text that names a colour is accepted, so "#00ff00" and the blue survive, while "junk",
        // the number and the empty value are dropped: 2 remain.
        QTest::newRow("damaged") << QVariantList({QString("#00ff00"), QString("junk"), 17, QVariant(),
                                                   QColor(Qt::blue)})
                                 << 2;
    }
    void storedRecentColours()
    {
        QFETCH(QVariantList, stored);
        QFETCH(int, loaded);
        // Written before the panel exists, since the picker reads the stored list while it is
        // being built.
        AppSettings::instance()->settings()->setValue("RecentColors", stored);
        {
            // Lives in a block of its own so that it is destroyed, and has saved its list, before
            // the settings are read below.
            Panel p;
            const QList<QColor> list = p.colors()->recentColorList();
            QCOMPARE(list.size(), loaded);
            for (const QColor &c : list)
                QVERIFY(c.isValid());
            p.colors()->updateToolButtonColor(QColor(1, 2, 3));
            p.colors()->rememberColor();
            QVERIFY(p.colors()->recentColorList().size() <= VColorPicker::recentColorCount);
        }
        // Saved on destruction, newest first.
        const QVariantList saved = AppSettings::instance()->recentColors();
        QCOMPARE(saved.value(0).value<QColor>(), QColor(1, 2, 3));
        AppSettings::instance()->settings()->remove("RecentColors");
    }

    void thicknessWarnings()
    {
        Panel p;
        VColorPicker *c = p.colors();
        QSignalSpy spy(c, &VColorPicker::thicknessWasChanged);
        // Has to be set before the call that warns. The test also fails when the expected warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "Bad value for thickness enumeration (not small, medium, large)");
        // A value outside the known classes falls back to 0, and the false keeps the signal quiet;
        // the call with true below sends it once.
        c->setThickness(7, false);
        QCOMPARE(c->thickness(), 0);
        QCOMPARE(spy.count(), 0);
        c->setThickness(3, true);
        QCOMPARE(spy.count(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^bad value for color swatch slider: +9$"));
        QCOMPARE(VColorPicker::thicknessForSliderValue(9), 0);
    }

    void setColorAndThickness()
    {
        Panel p;
        VColorPicker *c = p.colors();
        QSignalSpy spy(c, &VColorPicker::thicknessWasChanged);
        ITool *before = c->pickedTool();
        // Takes over the thickness without a signal and leaves the picked swatch alone, even
        // though the colour given matches none of the defaults.
        c->setColorAndThickness(QColor(1, 2, 3), 4);
        QCOMPARE(c->thickness(), 4);
        QCOMPARE(c->pickedTool(), before);
        QCOMPARE(spy.count(), 0);
        // Goes one step further and marks the matching swatch as picked. The drawing colour still
        // stays the starting pink, so what the button shows and what is drawn can differ here.
        c->setToolColorAndThickness(QColor(0x19, 0x77, 0xff), 1);
        QCOMPARE(qobject_cast<TColor *>(c->pickedTool())->colorValue(), QRgb(0xff1977ff));
        QCOMPARE(c->color(), QColor(252, 12, 89));
        QVERIFY(c->button()->styleSheet().contains("toolbar_colormask_med_small_off.png"));
    }

    // The palette writes what the tools draw with and tells them once it
    // has; a selected mark's settings reach the palette through the same
    // object, and the tools hear nothing of them.
    void paintSettingsFollowThePalette()
    {
        Panel p;
        VColorPicker *c = p.colors();
        PaintSettings *settings = p.panel.paintSettings();
        ITool *tool = p.panel.arrowTool();
        QCOMPARE(settings->color(), c->color());
        QCOMPARE(settings->thicknessClass(), c->thickness());
        QSignalSpy colours(settings, &PaintSettings::colorChanged);
        QSignalSpy sizes(settings, &PaintSettings::thicknessChanged);
        QSignalSpy changes(settings, &PaintSettings::changed);

        c->updateToolButtonColor(QColor(Qt::green));
        QCOMPARE(settings->color(), QColor(Qt::green));
        QCOMPARE(tool->color(), QColor(Qt::green));
        QCOMPARE(colours.count(), 1);
        c->thicknessSlider()->setValue(4);
        QCOMPARE(settings->thicknessClass(), 4);
        QCOMPARE(tool->thicknessClass(), 4);
        QCOMPARE(sizes.count(), 1);
        // One change for the colour and one for the thickness: each edit tells the tools exactly
        // once.
        QCOMPARE(changes.count(), 2);

        // The way back, from the settings to the palette. The swatch and the thickness follow, but
        // the three counts must stay as they were, or selecting a mark would look like a new
        // choice by the user.
        settings->showMarkSettings(QColor(0x19, 0x77, 0xff), 1);
        QCOMPARE(c->thickness(), 1);
        QCOMPARE(settings->thicknessClass(), 1);
        QCOMPARE(qobject_cast<TColor *>(c->pickedTool())->colorValue(), QRgb(0xff1977ff));
        QCOMPARE(colours.count(), 1);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(changes.count(), 2);
    }

    void sliderRestylesCurrentSwatch()
    {
        Panel p;
        VColorPicker *c = p.colors();
        c->swatchNamed("Blue")->button()->click();
        // Moving the slider has to keep the colour of the swatch and change just its size, so the
        // button's style is checked for both the large mask and the blue.
        c->thicknessSlider()->setValue(4);
        QVERIFY(c->button()->styleSheet().contains("toolbar_colormask_large_off.png"));
        QVERIFY(c->button()->styleSheet().contains("rgb(25,119,255)"));
        QCOMPARE(p.panel.currentThickness(), 4);
    }

    void advancedView()
    {
        Panel p;
        VColorPicker *c = p.colors();
        c->button()->click();
        c->showColorWheel();
        QVERIFY(!c->basicArea()->isVisible());
        // The basic area goes at once, but the wheel area appears later and the pop-out grows by
        // animation, so these checks poll for up to two seconds instead of reading the state
        // straight away.
        QTRY_VERIFY_WITH_TIMEOUT(c->advancedWheelArea()->isVisible(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(c->popout()->size(), QSize(200, 322), 2000);
        c->hideColorWheel();
        QVERIFY(!c->advancedWheelArea()->isVisible());
        QVERIFY(c->basicArea()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(c->popout()->height(), 180, 2000);
        // A wheel gesture reaches the palette.
        QSignalSpy changed(c, &VColorPicker::colorWasChanged);
        // Setting the wheel from code must not count as a user's choice. The signal sent by hand
        // on the next line plays the gesture, and the count of one at the end covers both.
        c->colorWheel()->setColor(Qt::red);
        emit c->colorWheel()->colorChanged(QColor(Qt::blue));
        QCOMPARE(c->color(), QColor(Qt::blue));
        QCOMPARE(changed.count(), 1);
    }

    void fading()
    {
        Panel p;
        p.panel.setFaded(true);
        QVERIFY(p.panel.isFaded());
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(p.panel.graphicsEffect());
        QVERIFY(effect);
        // Fading out is animated towards 0.3, hence the polling; switching it off takes effect at
        // once and is compared directly.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(effect->opacity() - 0.3) < 0.01, 2000);
        p.panel.setFaded(false);
        // Fetched again because a widget deletes its old effect when a new one is installed, so
        // the earlier pointer may no longer be valid.
        effect = qobject_cast<QGraphicsOpacityEffect *>(p.panel.graphicsEffect());
        QCOMPARE(effect->opacity(), 1.0);
        QVERIFY(!p.panel.isFaded());
    }

    // What a stamp's buttons and cursor show is the stamp it places.
    void stampButtonsShowTheStampTheyPlace()
    {
        Panel p;
        const QList<ITool *> tools = p.panel.stampPicker()->tools();
        QCOMPARE(tools.size(), 5);
        for (ITool *tool : tools) {
            auto *stamp = qobject_cast<TStamp *>(tool);
            QVERIFY(stamp);
            // Held in a variable because name points into these bytes and is used in the messages
            // until the end of the loop.
            const QByteArray nameBytes = stamp->name().toUtf8();
            const char *name = nameBytes.constData();
            // Made as the tool makes it when it places one.
            LStamp placed(stamp->type(), QPointF(50, 50));
            placed.rebuildGeometry();
            QGraphicsScene scene;
            // Adding a parent brings its children into the scene with it, so only the top-level
            // items are added.
            for (QGraphicsItem *item : placed.items())
                if (!item->parentItem())
                    scene.addItem(item);
            QImage drawn(100, 100, QImage::Format_ARGB32);
            drawn.fill(Qt::white);
            {
                QPainter painter(&drawn);
                // Source and target are the same size, so one scene unit becomes one pixel.
                scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
            }
            // A scene deletes the items it still holds, and placed goes on referring to them, so
            // they are taken out first. Removing a parent removes its children too, which is why
            // the scene is checked for each item.
            for (QGraphicsItem *item : placed.items())
                if (item->scene())
                    scene.removeItem(item);

            // The pop-out button, the face the picker button takes and the
            // cursor while the tool is in use.
            const QRegularExpression url(QStringLiteral("image: url\\((:/assets/[^)]+)\\)"));
            // Without a match this is an empty string, which the next check turns into a failure
            // under the stamp's name.
            const QString popout = url.match(stamp->button()->styleSheet()).captured(1);
            QVERIFY2(popout.contains(QStringLiteral("_popout")), name);
            const QImage popoutImage(popout);
            const QImage face(QStringLiteral(":/assets/") + stampToolIconName(stamp->type(), false)
                              + QStringLiteral(".png"));
            const QImage cursor(QStringLiteral(":/assets/cursor_") + stamp->name() + QStringLiteral(".png"));
            QVERIFY2(!popoutImage.isNull() && !face.isNull() && !cursor.isNull(), name);

            // Hues come back as box middles 10 degrees apart, so a limit of 15 accepts the same
            // box or a neighbouring one.
            const int hue = mainHue(drawn);
            for (const QImage &shown : {popoutImage, face, cursor})
                QVERIFY2(hueDistance(mainHue(shown), hue) <= 15,
                         qPrintable(QStringLiteral("%1: hue %2 shown, %3 placed").arg(name).arg(mainHue(shown)).arg(hue)));
            const QImage placedPart = colouredPart(drawn);
            // The cursor is left out here and is held to the hue alone; the two button pictures
            // must also match in shape.
            for (const QImage &shown : {popoutImage, face}) {
                const double d = meanDifference(colouredPart(shown), placedPart);
                QVERIFY2(d < 30, qPrintable(QStringLiteral("%1 differs by %2").arg(name).arg(d)));
            }
        }
    }

    // Each switch between the basic and the advanced view animates the
    // pop-out once; the animations go when done, and one cut short by the
    // next switch shows no wheel afterwards.
    void colourViewSwitchesLeaveNoAnimations()
    {
        Panel p;
        VColorPicker *c = p.colors();
        c->showPopout();
        // Several rounds, because an animation that is not removed would pile up with each switch
        // and be found by the count afterwards.
        for (int i = 0; i < 4; ++i) {
            c->showColorWheel();
            QTRY_COMPARE_WITH_TIMEOUT(c->popout()->height(), 322, 2000);
            c->hideColorWheel();
            QTRY_COMPARE_WITH_TIMEOUT(c->popout()->height(), 180, 2000);
        }
        // Objects marked with deleteLater() go when their delete event is handled. Sending those
        // events now makes the count independent of when the event loop would get to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(c->findChildren<QPropertyAnimation *>().size(), 0);

        // The second call comes while the first switch is still under way. The wait gives a late
        // step of the first one time to show the wheel, which the checks below would catch.
        c->showColorWheel();
        c->hideColorWheel();
        QTest::qWait(400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c->advancedWheelArea()->isHidden());
        QVERIFY(!c->basicArea()->isHidden());
        QCOMPARE(c->popout()->height(), 180);
        QCOMPARE(c->findChildren<QPropertyAnimation *>().size(), 0);
    }

    void defaultColourAndPixellate()
    {
        Panel p;
        p.colors()->swatchNamed("Green")->button()->click();
        // Moves the picked mark back to the default swatch without touching the drawing colour,
        // which stays the green chosen before: 00e800, not Qt::green.
        p.panel.selectDefaultColor();
        QCOMPARE(qobject_cast<TColor *>(p.colors()->pickedTool())->colorValue(), QRgb(0xfffc0c59));
        QCOMPARE(p.panel.currentColor(), QColor(0x00, 0xe8, 0x00));
        p.panel.setPixellateEnabled(false);
        QVERIFY(!p.panel.pixellateTool()->button()->isEnabled());
        // Hides the pixelate and crop buttons altogether, whereas setPixellateEnabled(false) only
        // greys the one out.
        p.panel.enablePDFToolBar();
        QVERIFY(p.panel.pixellateTool()->button()->isHidden());
        QVERIFY(p.panel.cropTool()->button()->isHidden());
    }
};

QTEST_MAIN(TestPaintTools)
#include "tst_panels_painttools.moc"

/*
 * Drives the canvas tools with simulated mouse and key input and checks the results: elements in
 * the document, undo steps, scene items and rendered pixels. A typical case builds its own
 * CanvasFixture, chooses a tool from the panel, sends a press, moves and a release through the
 * fixture, and then casts the document's last element to the type it expects. Two cases send mouse
 * events straight to a tool to see what its release hands back without the canvas in between. The
 * geometry and style helpers are checked on their own, with no fixture. The small functions at the
 * top find tools and scene items and compare pictures for the test class below.
 */
#include "toolsfixture.h"

#include "canvas/tools/tarrow.h"
#include "canvas/tools/livestroke.h"
#include "canvas/tools/tcolor.h"
#include "canvas/tools/tcrop.h"
#include "canvas/tools/tpen.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/tselect.h"
#include "canvas/tools/tshapes.h"
#include "canvas/tools/tstamp.h"
#include "canvas/tools/ttext.h"
#include "document/actcreate.h"
#include "document/actedit.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/larrow.h"
#include "document/limage.h"
#include "elements/lpen.h"
#include "elements/lshape.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "canvas/palette/vmarkerpicker.h"
#include "canvas/palette/vshapepicker.h"
#include "canvas/palette/vstamppicker.h"
#include "document/pathdata.h"

#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QPaintEvent>
#include <QGraphicsScene>
#include <QPushButton>
#include <QtTest>

namespace {
// Looks a shape tool up by its internal name, such as "rrect". The result is null for an unknown
// name, and callers pass it straight to the fixture without a check, so a renamed tool has to be
// renamed here too.
ITool *shapeTool(VPaintTools *panel, const QString &name)
{
    for (ITool *t : panel->shapePicker()->tools())
        if (t->name() == name)
            return t;
    return nullptr;
}

// The cast to TStamp is unchecked, so this relies on the stamp picker holding nothing but TStamp
// tools.
ITool *stampTool(VPaintTools *panel, int type)
{
    for (ITool *t : panel->stampPicker()->tools())
        if (static_cast<TStamp *>(t)->type() == type)
            return t;
    return nullptr;
}

// Finds the item that shows a pen stroke while it is being drawn. Null means that no such item is
// in the scene, which is how longStrokeRepaintsOnlyItsEnd tells that the release took it away.
LiveStrokeItem *liveStroke(QGraphicsScene *scene)
{
    // QGraphicsItem is not a QObject, so qobject_cast cannot be used on these pointers.
    for (QGraphicsItem *item : scene->items())
        if (auto *live = dynamic_cast<LiveStrokeItem *>(item))
            return live;
    return nullptr;
}

// The scene's picture of the given area, at the view's own scale.
QImage sceneImage(QGraphicsScene *scene, const QRectF &area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without the fill, places the scene leaves unpainted
    // or translucent would differ from one picture to the next.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Target and source have the same size, so one scene unit becomes one pixel and nothing is
    // rescaled.
    scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

// Pixels of a and b whose colours differ by more than the tolerance.
int pixelsApart(const QImage &a, const QImage &b, int tolerance)
{
    // Both pictures must have the same size, since b is read at the positions of a. A pixel counts
    // once however many channels differ, a difference equal to the tolerance does not count, and
    // alpha is not looked at.
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance
                || qAbs(qBlue(p) - qBlue(q)) > tolerance)
                ++apart;
        }
    return apart;
}

// Records the area of each repaint the viewport gets.
class RepaintRecorder : public QObject
{
public:
    // Works as an event filter, so it sees a paint event before the viewport does. It keeps the
    // bounding rectangle of the region, which for a scattered region is larger than the area
    // really repainted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            areas.append(static_cast<QPaintEvent *>(event)->region().boundingRect());
        // Returning false passes the event on, so the viewport still paints while it is being
        // watched.
        return false;
    }
    QList<QRect> areas;
};

// True as soon as one item of the element is in the scene, so a negated call states that none of
// them is. Null entries in the item list are skipped.
bool inScene(QGraphicsScene *scene, DElement *e)
{
    for (QGraphicsItem *item : e->items())
        if (item && item->scene() == scene)
            return true;
    return false;
}
}

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row and reads its values with QFETCH.
class TestCanvasTools : public QObject
{
    Q_OBJECT
private slots:
    // In a box either side grows to at least 20 and keeps its sign, with zero counting as
    // positive: (-10, 0) becomes (-20, 20). A line is lengthened to 20 along its own direction:
    // (5, -3) is sqrt(34) long, so both parts are multiplied by 20 / sqrt(34). A line of no length
    // has no direction and becomes (20, 0).
    void geometryMinimums_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("box");
        QTest::addColumn<QPointF>("line");
        QTest::newRow("small box") << QPointF(5, -3) << QPointF(20, -20) << QPointF(20 * 5 / std::sqrt(34.0), -20 * 3 / std::sqrt(34.0));
        // Tells the two rules apart: the box still widens its short side from -3 to -20, but the
        // line is about 30.1 long and stays as it is.
        QTest::newRow("one side") << QPointF(30, -3) << QPointF(30, -20) << QPointF(30, -3);
        QTest::newRow("zero") << QPointF(0, 0) << QPointF(20, 20) << QPointF(20, 0);
        QTest::newRow("big enough") << QPointF(25, 25) << QPointF(25, 25) << QPointF(25, 25);
        QTest::newRow("vertical") << QPointF(0, 10) << QPointF(20, 20) << QPointF(0, 20);
        QTest::newRow("long") << QPointF(30, 40) << QPointF(30, 40) << QPointF(30, 40);
        QTest::newRow("left") << QPointF(-10, 0) << QPointF(-20, 20) << QPointF(-20, 0);
    }
    void geometryMinimums()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, box);
        QFETCH(QPointF, line);
        QCOMPARE(ITool::minimumBoxCorner(QPointF(0, 0), p), box);
        const QPointF l = ITool::minimumLengthEnd(QPointF(0, 0), p);
        // The line end comes from a square root and a division, so it is compared with a small
        // tolerance instead of exactly.
        QVERIFY(qAbs(l.x() - line.x()) < 1e-9 && qAbs(l.y() - line.y()) < 1e-9);
    }

    void styleSheets()
    {
        QPushButton a, b;
        QMap<QString, QString> rules;
        rules.insert(QString(), "border-style: none;");
        rules.insert("hover", "color: red;");
        applyStyleSheet(&a, rules);
        applyStyleSheet(&b, rules);
        // An unnamed widget gets an object name of its own, because the rules are written as
        // "#name" selectors. If two buttons shared a name, a sheet could no longer be tied to one
        // of them.
        QVERIFY(!a.objectName().isEmpty());
        QVERIFY(a.objectName() != b.objectName());
        QCOMPARE(a.styleSheet(), "#" + a.objectName() + " { border-style: none; } #" + a.objectName()
                                     + ":hover { color: red; } ");
        QPushButton c;
        // A name set beforehand is kept and used in the selector.
        c.setObjectName("slider");
        rules.clear();
        // The key is put after a single colon. "hover" therefore gives the state ":hover", while a
        // key that starts with a colon gives the sub-control form "::groove:horizontal".
        rules.insert(":groove:horizontal", "height:2px;");
        applyStyleSheet(&c, rules);
        QCOMPARE(c.styleSheet(), QString("#slider::groove:horizontal { height:2px; } "));
        QCOMPARE(toolIconPath("crop", true), QString(":/assets/crop_active.png"));

        QPushButton s;
        s.setObjectName("s");
        // Thickness 4 selects the large mask picture. The plain rule uses its "off" version and
        // the hover rule the "on" version, with the colour written as decimal rgb.
        ITool::setSwatchStyle(&s, QColor(25, 119, 255), 4);
        QVERIFY(s.styleSheet().contains("rgb(25,119,255)"));
        QVERIFY(s.styleSheet().contains("toolbar_colormask_large_off.png"));
        QVERIFY(s.styleSheet().contains("#s:hover { border-style: none; image: url(:/assets/toolbar_colormask_large_on.png); }"));
    }

    void buttonsAndNames()
    {
        CanvasFixture f;
        VPaintTools *panel = f.panel;
        QCOMPARE(panel->arrowTool()->button()->maximumSize(), QSize(50, 50));
        QCOMPARE(panel->arrowTool()->name(), QString("arrow"));
        QCOMPARE(panel->textTool()->name(), QString("text"));
        QCOMPARE(panel->pixellateTool()->name(), QString("pixelate"));
        QCOMPARE(panel->cropTool()->name(), QString("crop"));
        // With a threshold of 0 the text tool does not wait for the pointer to travel, unlike the
        // arrow tool with its 5.
        QCOMPARE(panel->textTool()->dragThreshold(), 0);
        QCOMPARE(panel->arrowTool()->dragThreshold(), 5);
        for (ITool *t : panel->colorPicker()->tools()) {
            QVERIFY(t->isColorTool());
            QCOMPARE(t->button()->maximumSize(), QSize(25, 25));
        }
        QStringList names;
        for (ITool *t : panel->shapePicker()->tools())
            names << t->name();
        // The order is compared as well as the names. In the marker picker it matters to the
        // stroke tests below, which fetch their pens with first() and at() instead of by name.
        QCOMPARE(names, QStringList({"rect", "rrect", "ellipse", "line"}));
        names.clear();
        for (ITool *t : panel->markerPicker()->tools())
            names << t->name();
        QCOMPARE(names, QStringList({"marker", "highlighter"}));
        names.clear();
        for (ITool *t : panel->stampPicker()->tools())
            names << t->name();
        QCOMPARE(names, QStringList({"stamp_rejected", "stamp_exclaim", "stamp_question", "stamp_approved",
                                     "stamp_perfect"}));
        QCOMPARE(stampToolIconName(3, true), QString("stamp_approved_popout"));
        // The number is not the place in the picker: 0 gives the exclaim icon, although the picker
        // lists that stamp second.
        QCOMPARE(stampToolIconName(0, false), QString("stamps_tool_exclaim"));
        // Hex 19, 77, ff is 25, 119, 255 in decimal, the form in which the style sheet spells it.
        auto *blue = panel->colorPicker()->findSwatch(QColor(0x19, 0x77, 0xff));
        QVERIFY(blue);
        QVERIFY(blue->button()->styleSheet().contains("rgb(25,119,255)"));
    }

    void shapes_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("second");
        // The last column is the corner or end after the minimum size of 20 has been applied. Here
        // the width of 3 grows to 20 and the height of 40 stays, giving (120, 140).
        QTest::newRow("rect narrow") << "rect" << QPointF(100, 100) << QPointF(103, 140) << int(ekRectangle)
                                     << QPointF(120, 140);
        // Dragging left keeps its direction, so -10 becomes -20, while the height of 0 grows
        // downwards to 20: (80, 120).
        QTest::newRow("rect backwards") << "rect" << QPointF(100, 100) << QPointF(90, 100) << int(ekRectangle)
                                        << QPointF(80, 120);
        QTest::newRow("rrect") << "rrect" << QPointF(50, 60) << QPointF(150, 160)
                               << int(ekRoundedRectangle) << QPointF(150, 160);
        QTest::newRow("ellipse") << "ellipse" << QPointF(200, 100) << QPointF(260, 140) << int(ekEllipse)
                                 << QPointF(260, 140);
        // A line is measured by its length, so 10 along x becomes 20 and y is left alone, where a
        // box would also have grown downwards.
        QTest::newRow("short line") << "line" << QPointF(100, 100) << QPointF(110, 100) << int(ekLine)
                                    << QPointF(120, 100);
        QTest::newRow("long line") << "line" << QPointF(100, 100) << QPointF(130, 140) << int(ekLine)
                                   << QPointF(130, 140);
    }
    void shapes()
    {
        QFETCH(QString, tool);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(int, kind);
        QFETCH(QPointF, second);
        CanvasFixture f;
        f.choose(shapeTool(f.panel, tool));
        const int before = f.doc->elements.size();
        const int undo = f.undoCount();
        // Watches from before the drag, so that the count of 1 below covers the whole gesture: the
        // moves in between must not announce changes of their own.
        QSignalSpy actions(f.view, &BxCanvas::actionsChanged);
        f.drag(from, {to});
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *shape = qobject_cast<LShape *>(f.doc->elements.last());
        QVERIFY(shape);
        QCOMPARE(shape->kind, kind);
        QCOMPARE(shape->firstPoint, from);
        QCOMPARE(shape->secondPoint, second);
        // Nothing was picked in the palette, so this is the colour the tool starts with; the width
        // below likewise comes from thickness class 2. Comparing rgb() leaves alpha out.
        QCOMPARE(shape->strokeColor.rgb(), QColor(0xfc, 0x0c, 0x59).rgb());
        QCOMPARE(shape->lineWidth, shapeLineWidth(2) * currentScaleFactor());
        QCOMPARE(f.undoCount(), undo + 1);
        QCOMPARE(actions.count(), 1);
        QVERIFY(f.doc->dirty);
        QVERIFY(inScene(f.view->graphicsScene(), shape));

        f.view->undo();
        QCOMPARE(f.doc->elements.size(), before);
        QVERIFY(!inScene(f.view->graphicsScene(), shape));
        f.view->redo();
        QCOMPARE(f.doc->elements.size(), before + 1);
        // Compares pointers: redo has to bring back the same object, not an equal copy, so undo
        // must take the shape out of the document without destroying it.
        QCOMPARE(f.doc->elements.last(), shape);
        QVERIFY(inScene(f.view->graphicsScene(), shape));
    }

    void lineWaitsForDistance()
    {
        CanvasFixture f;
        f.choose(shapeTool(f.panel, "line"));
        const int before = f.doc->elements.size();
        // Handed over at Manhattan 5, but only 3.6 away: no line yet.
        f.drag(QPointF(100, 100), {QPointF(103, 102)});
        QCOMPARE(f.doc->elements.size(), before);
        QCOMPARE(f.undoCount(), 0);
    }

    // A shape keeps the colour and thickness it was begun with, even when moves follow the palette
    // change. The arrow behaves differently, see arrowTakesThicknessWhileDrawn.
    void paletteDuringDrawingDoesNotChangeShape()
    {
        CanvasFixture f;
        f.choose(shapeTool(f.panel, "rect"));
        f.press(QPointF(100, 100));
        f.move(QPointF(150, 150));
        f.panel->colorPicker()->updateToolButtonColor(QColor(Qt::green));
        f.panel->colorPicker()->setThickness(4, true);
        f.move(QPointF(160, 160));
        f.release(QPointF(160, 160));
        auto *shape = qobject_cast<LShape *>(f.doc->elements.last());
        QVERIFY(shape);
        QCOMPARE(shape->strokeColor.rgb(), QColor(0xfc, 0x0c, 0x59).rgb());
        QCOMPARE(shape->lineWidth, shapeLineWidth(2) * currentScaleFactor());
    }

    void arrow()
    {
        CanvasFixture f;
        f.choose(f.panel->arrowTool());
        const int before = f.doc->elements.size();
        f.drag(QPointF(50, 50), {QPointF(50, 60)});
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *a = qobject_cast<LArrow *>(f.doc->elements.last());
        QVERIFY(a);
        QCOMPARE(a->start, QPointF(50, 50));
        // The drag is 10 long and is lengthened to the minimum of 20 straight down, from (50, 60)
        // to (50, 70).
        QCOMPARE(a->end, QPointF(50, 70));
        // The arrow's width is cut to a whole number after scaling, so the expected value goes
        // through int in the same way; a fractional scale factor would otherwise make the two
        // differ.
        QCOMPARE(a->lineWidth, double(int(currentScaleFactor() * arrowSize(2))));
        // Only the last arrow of the gesture is in the scene.
        int arrows = 0;
        // A visible item at z value 1 that belongs to no element would be an arrow left behind by
        // an earlier move.
        for (QGraphicsItem *item : f.view->graphicsScene()->items())
            if (f.doc->elementForItem(item) == nullptr && item->zValue() == 1 && item->isVisible())
                ++arrows;
        QCOMPARE(arrows, 0);
        f.view->undo();
        QCOMPARE(f.doc->elements.size(), before);
        f.view->redo();
        QCOMPARE(f.doc->elements.last(), a);
    }

    // A move back onto the press point gives an arrow no direction, so the last arrow that could
    // be drawn, the one ending at (140, 100), is the one that is kept.
    void arrowComesBackToPress()
    {
        CanvasFixture f;
        f.choose(f.panel->arrowTool());
        f.drag(QPointF(100, 100), {QPointF(140, 100), QPointF(100, 100)});
        auto *a = qobject_cast<LArrow *>(f.doc->elements.last());
        QVERIFY(a);
        QCOMPARE(a->end, QPointF(140, 100));
    }

    void text()
    {
        CanvasFixture f;
        f.choose(f.panel->textTool());
        const int before = f.doc->elements.size();
        // A drag places the text at the press point.
        f.drag(QPointF(120, 80), {QPointF(160, 90)});
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *t = qobject_cast<LText *>(f.doc->elements.last());
        QVERIFY(t);
        QCOMPARE(t->origin, QPointF(120, 80));
        // The size is stored after rounding to float. Qt compares doubles far more finely than
        // float precision, so the expected value has to be rounded the same way.
        QCOMPARE(t->lineWidth, double(float(textPointSize(2) * currentScaleFactor())));
        QCOMPARE(t->pickedColor.rgb(), QColor(0xfc, 0x0c, 0x59).rgb());
        // Placing the text is an undo step in itself, before anything has been typed.
        QCOMPARE(f.undoCount(), 1);
    }

    void textClicksAlternate()
    {
        CanvasFixture f;
        f.choose(f.panel->textTool());
        QSignalSpy created(f.view, &BxCanvas::actionsChanged);
        const int before = f.doc->elements.size();
        f.click(QPointF(50, 50));
        QCOMPARE(created.count(), 1);
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *typed = qobject_cast<LText *>(f.doc->elements.last());
        QVERIFY(typed);
        QTest::keyClicks(f.view->viewport(), "Hi");
        // The click that ends typing creates nothing; the one after does.
        f.click(QPointF(300, 250));
        QCOMPARE(created.count(), 1);
        // Lets the event loop run, so that work put off by the end of typing would show up in the
        // element count.
        QTest::qWait(50);
        QCOMPARE(f.doc->elements.size(), before + 1);
        QCOMPARE(typed->text(), QStringLiteral("Hi"));
        f.click(QPointF(300, 250));
        QCOMPARE(created.count(), 2);
        QCOMPARE(f.doc->elements.size(), before + 2);
        // Ends the typing in the second text while the fixture is still whole, instead of leaving
        // the focus in it during teardown.
        f.view->graphicsScene()->setFocusItem(nullptr);
    }

    // A text left empty goes when the next click ends its typing; that click
    // starts the next text at once, so what is typed then is kept.
    void textAfterAnEmptiedTextIsKept_data()
    {
        QTest::addColumn<QString>("typedFirst");
        QTest::newRow("nothing typed") << QString();
        QTest::newRow("typed and rubbed out") << QStringLiteral("x");
    }
    void textAfterAnEmptiedTextIsKept()
    {
        QFETCH(QString, typedFirst);
        CanvasFixture f;
        f.choose(f.panel->textTool());
        const int before = f.doc->elements.size();
        f.click(QPointF(50, 50));
        // The first text may be deleted while the test still holds it. QPointer turns to null
        // then, so the lookup below never uses a dangling pointer.
        QPointer<LText> first = qobject_cast<LText *>(f.doc->elements.last());
        QVERIFY(first);
        if (!typedFirst.isEmpty()) {
            QTest::keyClicks(f.view->viewport(), typedFirst);
            QTest::keyClick(f.view->viewport(), Qt::Key_Backspace);
        }
        f.click(QPointF(300, 250));
        QTest::keyClicks(f.view->viewport(), "hello");
        // The removal need not happen inside the click itself, so the check is repeated with the
        // event loop running until it holds or times out.
        QTRY_VERIFY(!f.doc->elements.contains(first.data()));
        // One more than at the start, not two: the emptied text is gone and the second one is
        // there.
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *second = qobject_cast<LText *>(f.doc->elements.last());
        QVERIFY(second);
        QCOMPARE(second->origin, QPointF(300, 250));
        // Its typing ends like any other.
        f.click(QPointF(500, 400));
        QCOMPARE(second->text(), QStringLiteral("hello"));
        QCOMPARE(f.doc->elements.size(), before + 1);
    }

    void pens_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("alpha");
        QTest::newRow("marker") << "marker" << 8.0 << 255;
        // The highlighter is twice as wide as the marker and half transparent. It takes the red of
        // the palette but keeps its own alpha of 128, and an alpha below 255 is what makes the
        // finished stroke count as a highlighter.
        QTest::newRow("highlighter") << "highlighter" << 16.0 << 128;
    }
    void pens()
    {
        QFETCH(QString, tool);
        QFETCH(double, width);
        QFETCH(int, alpha);
        CanvasFixture f;
        ITool *t = nullptr;
        for (ITool *c : f.panel->markerPicker()->tools())
            if (c->name() == tool)
                t = c;
        QVERIFY(t);
        f.choose(t);
        f.panel->colorPicker()->updateToolButtonColor(QColor(Qt::red));
        const int before = f.doc->elements.size();
        f.drag(QPointF(20, 20), {QPointF(30, 20), QPointF(40, 20), QPointF(60, 30), QPointF(80, 60)});
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *pen = qobject_cast<LPen *>(f.doc->elements.last());
        QVERIFY(pen);
        QCOMPARE(pen->lineWidth, width * currentScaleFactor());
        QCOMPARE(pen->strokeColor.alpha(), alpha);
        QCOMPARE(pen->strokeColor.red(), 255);
        QCOMPARE(pen->isHighlighter(), alpha < 255);
        // The point lies halfway between the moves to (40, 20) and (60, 30), so a stroke missing
        // its middle or later points would fail here.
        QVERIFY(pen->boundingRect().contains(QPointF(50, 25)));
        f.view->undo();
        QCOMPARE(f.doc->elements.size(), before);
        f.view->redo();
        QCOMPARE(f.doc->elements.last(), pen);
    }

    // While a stroke is drawn, what the scene shows is what the finished
    // curves of its points would show, a translucent stroke crossing itself
    // included (one fill, not darker where it overlaps).
    void liveStrokeLooksLikeTheStroke_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("marker") << 0;
        QTest::newRow("highlighter") << 1;
    }
    void liveStrokeLooksLikeTheStroke()
    {
        QFETCH(int, tool);
        CanvasFixture f;
        auto *pen = static_cast<TPen *>(f.panel->markerPicker()->tools().at(tool));
        f.choose(pen);
        QGraphicsScene *scene = f.view->graphicsScene();
        // A loop that crosses its own start, then back along itself.
        f.press(QPointF(100, 200));
        // Forty steps of 0.2 make 8 radians, more than the 6.28 of a full turn, so the stroke runs
        // over its own beginning. Positions are rounded to whole numbers.
        for (int i = 1; i <= 40; ++i) {
            const double a = i * 0.2;
            f.move(QPointF(std::floor(200 + 90 * std::cos(a + 3.1416) + 0.5), std::floor(200 + 70 * std::sin(a) + 0.5)));
        }
        f.move(QPointF(150, 260));
        f.move(QPointF(100, 140));
        LiveStrokeItem *live = liveStroke(scene);
        QVERIFY(live);
        // A chain of cubic curves has one starting point and three more points per curve, so 2
        // curves have 7. This shows that the live item has a curve for each piece the tool has
        // recorded.
        QCOMPARE(live->curveCount() * 3 + 1, pen->controlPoints().size());
        const QRectF area(60, 100, 280, 200);
        const QImage shown = sceneImage(scene, area);

        // The old way: the whole path of every point, stroked at once.
        auto *whole = new QGraphicsPathItem(pathDataToPath(pathDataFromPoints(pen->controlPoints())));
        // The comparison path borrows the pen and z value of the live item, which is hidden
        // meanwhile, so the two pictures can differ only in how the stroke is put together.
        whole->setPen(live->strokePen());
        whole->setZValue(live->zValue());
        live->hide();
        scene->addItem(whole);
        const QImage expected = sceneImage(scene, area);
        whole->hide();
        // With both strokes hidden this is the bare background. It guards against a false pass in
        // which neither picture shows a stroke.
        const QImage blank = sceneImage(scene, area);
        delete whole;
        // The gesture is still going on, so the live item must be visible again before the
        // release. Deleting the comparison item has already taken it out of the scene.
        live->show();
        // There is a stroke to compare...
        QVERIFY(pixelsApart(blank, expected, 24) > 3000);
        // ...and it is the same, but for an antialiased edge rounded
        // differently here and there.
        const int apart = pixelsApart(shown, expected, 24);
        QVERIFY2(apart < 30, qPrintable(QString::number(apart)));
        f.release(QPointF(100, 140));
    }

    // Late in a long stroke a move repaints the new piece, not the stroke;
    // the finished stroke is an element of its own as before.
    void longStrokeRepaintsOnlyItsEnd()
    {
        CanvasFixture f;
        auto *pen = static_cast<TPen *>(f.panel->markerPicker()->tools().first());
        f.choose(pen);
        QGraphicsScene *scene = f.view->graphicsScene();
        f.press(QPointF(50, 50));
        // The points sweep from x 50 to 743 and jump back after every hundred, while y runs down
        // to 450. The stroke therefore covers a large area, and repainting all of it could not be
        // mistaken for repainting its end.
        for (int i = 1; i <= 400; ++i)
            f.move(QPointF(50 + (i % 100) * 7, 50 + i));
        // Paints still pending from these moves must be done before the recorder is installed, or
        // they would be counted as well.
        QApplication::processEvents();
        RepaintRecorder recorder;
        f.view->viewport()->installEventFilter(&recorder);
        // The last point was (50, 450), so this one is about 7.1 away, far enough to add a piece.
        // A move of 5 or less would be ignored and repaint nothing new.
        f.move(QPointF(50 + 1 * 7, 451));
        QApplication::processEvents();
        f.view->viewport()->removeEventFilter(&recorder);
        QCOMPARE(recorder.areas.size(), 1);
        QVERIFY2(recorder.areas.first().width() < 40 && recorder.areas.first().height() < 40,
                 qPrintable(QStringLiteral("%1 x %2").arg(recorder.areas.first().width()).arg(recorder.areas.first().height())));

        f.release(QPointF(57, 451));
        QVERIFY(!liveStroke(scene));
        auto *made = qobject_cast<LPen *>(f.doc->elements.last());
        QVERIFY(made);
        QCOMPARE(made->item()->scene(), scene);
        // Step 50 of the loop was at x 50 + 50 * 7 = 400, y 100, so the finished pen must still
        // reach the early part of the stroke.
        QVERIFY(made->boundingRect().contains(QPointF(400, 100)));
        QVERIFY(made->boundingRect().contains(QPointF(57, 451)));
    }

    void penControlPoints()
    {
        CanvasFixture f;
        auto *pen = static_cast<TPen *>(f.panel->markerPicker()->tools().first());
        f.choose(pen);
        f.press(QPointF(0 + 50, 50));
        f.move(QPointF(10 + 50, 50));
        f.move(QPointF(15 + 50, 50));   // exactly 5 from the last: ignored
        f.move(QPointF(20 + 50, 50));
        const QList<QPointF> pts = pen->controlPoints();
        QCOMPARE(pts.size(), 7);
        QCOMPARE(pts.at(0), QPointF(50, 50));
        // On a straight run the inner control points lie at 0.333 and 0.667 of the way: 50 + 10 *
        // 0.333 = 53.33. An exact third, 53.3333, would miss this tolerance.
        QVERIFY(qAbs(pts.at(1).x() - 53.33) < 1e-9);
        QVERIFY(qAbs(pts.at(2).x() - 56.67) < 1e-9);
        QCOMPARE(pts.at(3), QPointF(60, 50));
        // The piece starts from the last accepted point, 60, and not from the ignored 65; two
        // curves give the 7 points.
        QCOMPARE(pts.at(6), QPointF(70, 50));
        f.release(QPointF(70, 50));
    }

    void stamps()
    {
        CanvasFixture f;
        f.choose(stampTool(f.panel, stApproved));
        const int before = f.doc->elements.size();
        f.click(QPointF(200, 150));
        QCOMPARE(f.doc->elements.size(), before + 1);
        auto *s = qobject_cast<LStamp *>(f.doc->elements.last());
        QVERIFY(s);
        QCOMPARE(s->stampType, int(stApproved));
        QVERIFY(!s->tailVisible);
        QVERIFY(qAbs(s->boundingRect().center().x() - 200) < 2);
        QVERIFY(qAbs(s->boundingRect().center().y() - 150) < 2);
        QCOMPARE(f.undoCount(), 1);

        // A drag to the right turns the tail right.
        f.drag(QPointF(60, 150), {QPointF(70, 150), QPointF(200, 150)});
        auto *tailed = qobject_cast<LStamp *>(f.doc->elements.last());
        QVERIFY(tailed && tailed != s);
        QVERIFY(tailed->tailVisible);
        // Pointing right is an angle of 0, which may also be stored as 360. qFuzzyCompare does not
        // work against zero, so 1 is added to both sides for the first form.
        QVERIFY(qFuzzyCompare(tailed->rotation + 1, 1.0) || qFuzzyCompare(tailed->rotation, 360.0));
        f.view->undo();
        QCOMPARE(f.doc->elements.last(), s);

        // Back over the ring before the release: no tail.
        f.drag(QPointF(60, 400), {QPointF(70, 400), QPointF(200, 400), QPointF(61, 401)});
        auto *back = qobject_cast<LStamp *>(f.doc->elements.last());
        QVERIFY(back && back != s);
        QVERIFY(!back->tailVisible);
    }

    // No move follows the palette change, so the arrow has to pick up class 4 by the time of the
    // release without being redrawn by another move.
    void arrowTakesThicknessWhileDrawn()
    {
        CanvasFixture f;
        f.choose(f.panel->arrowTool());
        f.press(QPointF(100, 100));
        f.move(QPointF(200, 100));
        f.panel->colorPicker()->setThickness(4, true);
        f.release(QPointF(200, 100));
        auto *a = qobject_cast<LArrow *>(f.doc->elements.last());
        QVERIFY(a);
        QCOMPARE(a->thicknessClass, 4);
    }

    // A second press during a gesture must not add a second stamp to the scene, and the gesture
    // yields one element: the first release returns it, the next one returns null.
    void stampSecondPressPlacesNothing()
    {
        CanvasFixture f;
        ITool *t = stampTool(f.panel, stExclaim);
        f.choose(t);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        const int items = f.view->graphicsScene()->items().size();
        t->mousePress(&e);
        const int afterFirst = f.view->graphicsScene()->items().size();
        QVERIFY(afterFirst > items);
        t->mousePress(&e);
        QCOMPARE(f.view->graphicsScene()->items().size(), afterFirst);
        DElement *made = t->mouseRelease(&e);
        QVERIFY(made);
        QVERIFY(!t->mouseRelease(&e));
        // The release gave the stamp to the test and no document took it over, so the test takes
        // its items out of the scene and deletes it.
        made->removeFromScene(f.view->graphicsScene());
        delete made;
    }

    void pixellate()
    {
        CanvasFixture f;
        f.choose(f.panel->pixellateTool());
        const QImage original = f.doc->background()->pixmap.toImage();
        // Five units or less changes nothing.
        f.drag(QPointF(100, 100), {QPointF(103, 104)});
        QCOMPARE(f.undoCount(), 0);
        QCOMPARE(f.doc->background()->pixmap.toImage(), original);

        // Dragged up and to the left, so the rectangle has to be put in order before use: it
        // covers (50, 60) to (150, 150), and the pixel at (300, 250) lies outside it.
        f.drag(QPointF(150, 150), {QPointF(120, 140), QPointF(50, 60)});
        QCOMPARE(f.undoCount(), 1);
        const QImage pixellated = f.doc->background()->pixmap.toImage();
        QVERIFY(pixellated != original);
        // Outside the rectangle nothing changed.
        QCOMPARE(pixellated.pixel(300, 250), original.pixel(300, 250));
        QVERIFY(!f.panel->pixellateTool()->rubberBandItem());
        f.view->undo();
        QCOMPARE(f.doc->background()->pixmap.toImage(), original);
        f.view->redo();
        // Redo must give the very same pixels as the first time, and the undo before it the
        // untouched picture.
        QCOMPARE(f.doc->background()->pixmap.toImage(), pixellated);
    }

    void pixellateOutsideStillRecords()
    {
        CanvasFixture f;
        f.choose(f.panel->pixellateTool());
        const QImage original = f.doc->background()->pixmap.toImage();
        auto *tool = f.panel->pixellateTool();
        QMouseEvent p(QEvent::MouseButtonPress, QPointF(2000, 2000), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent m(QEvent::MouseMove, QPointF(2100, 2100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        tool->mousePress(&p);
        tool->mouseMove(&m);
        QVERIFY(tool->rubberBandItem());
        // The pixelate tool makes no element. Its release returns null, and the result is fetched
        // separately through takePendingAction.
        QVERIFY(!tool->mouseRelease(&m));
        // The caller owns the fetched action, and it is not put on an undo stack here, so the
        // scoped pointer deletes it.
        QScopedPointer<ActEdit> action(tool->takePendingAction());
        QVERIFY(action);
        QCOMPARE(f.doc->background()->pixmap.toImage(), original);
    }

    // The crop tool leaves a drag on the canvas without effect: no element, no undo step and no
    // selection.
    void cropToolIgnoresDrags()
    {
        CanvasFixture f;
        f.choose(f.panel->cropTool());
        const int before = f.doc->elements.size();
        f.drag(QPointF(50, 50), {QPointF(150, 150)});
        QCOMPARE(f.doc->elements.size(), before);
        QCOMPARE(f.undoCount(), 0);
        QVERIFY(!f.view->hasSelection());
    }

    void releaseWithoutMoveMakesNothing()
    {
        CanvasFixture f;
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The text and stamp tools are left out, because for them a plain click is enough to place
        // an element.
        QList<ITool *> tools = {f.panel->arrowTool(), f.panel->pixellateTool(), f.panel->cropTool()};
        tools += f.panel->shapePicker()->tools();
        tools += f.panel->markerPicker()->tools();
        for (ITool *t : tools) {
            t->mousePress(&e);
            QVERIFY2(!t->mouseRelease(&e), qPrintable(t->name()));
            // Neither an element nor a waiting action may be left, or a plain click would add an
            // empty step to the undo history.
            QVERIFY(!t->takePendingAction());
        }
    }
};

// The canvas tests need widgets, so the generated main creates a QApplication. The class is
// declared in a .cpp file, which is why its moc output is included below.
QTEST_MAIN(TestCanvasTools)
#include "tst_canvas_tools.moc"

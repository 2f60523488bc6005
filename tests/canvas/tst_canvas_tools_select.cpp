/*
 * Drives the selection tool with mouse and key events and checks the marks, the frame, the handles
 * and the undo steps that result. Each test builds a Scene, which puts six marks straight into the
 * document and the graphics scene and so starts with an empty undo history. Points are given in
 * scene coordinates, and most tests click a mark at the point inside gives, drag it or one of its
 * handles, then undo and redo. Replacing the view's document can replace its selection tool, so
 * tests that do so ask the view for the tool again and don't use the stored pointer.
 */
#include "toolsfixture.h"

#include "canvas/tools/tarrow.h"
#include "canvas/tools/tcolor.h"
#include "canvas/tools/tselect.h"
#include "canvas/tools/ttext.h"
#include "document/aaction.h"
#include "document/actedit.h"
#include "document/dfiledocument.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/bxstamptextitem.h"
#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lshape.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "canvas/palette/vmarkerpicker.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {
// The nearest whole point, with halves going up: (12.5, -0.5) becomes (13, 0). Handles can lie at
// fractions, while the tests aim the mouse at whole points.
QPointF rounded(const QPointF &p)
{
    return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

// A page with one element of each kind, all placed apart.
struct Scene : CanvasFixture
{
    Scene()
    {
        rect = new LShape(skRectangle, 6, Qt::red, QColor());
        rect->firstPoint = QPointF(100, 100);
        rect->secondPoint = QPointF(200, 160);
        // Set by hand so that resizeSelection, which moves the size slider to 4, makes a real
        // change.
        rect->thicknessClass = 1;
        rect->rebuildGeometry();
        add(rect);
        text = new LText("Hello there", Qt::blue, 24, QPointF(400, 100));
        add(text);
        QList<QPointF> pts{QPointF(100, 400), QPointF(130, 400), QPointF(160, 420), QPointF(200, 450)};
        pen = new LPen(pts, 8, Qt::black, QColor(), 2);
        pen->rebuildGeometry();
        add(pen);
        arrow = new LArrow(QPointF(400, 300), QPointF(550, 300), 16, Qt::green);
        arrow->rebuildGeometry();
        add(arrow);
        stamp = new LStamp(stApproved, QPointF(700, 500));
        stamp->rebuildGeometry();
        add(stamp);
        // Half transparent: recolourKeepsHighlighterTranslucent checks that the alpha of 128
        // outlives a new colour.
        QColor yellow(255, 247, 0, 128);
        hiliter = new LPen({QPointF(700, 100), QPointF(730, 100), QPointF(760, 110), QPointF(800, 120)}, 16,
                           yellow, QColor(), 2);
        hiliter->rebuildGeometry();
        add(hiliter);
        select = view->selectionTool();
    }
    // A mark must be in both places: the document lists it for selecting, saving and deleting, and
    // the graphics scene shows it and finds it under the pointer. Going round the view's commands
    // leaves no undo step.
    void add(DElement *e)
    {
        doc->addElement(e);
        e->addToScene(view->graphicsScene());
    }
    // Any name not listed gives the highlighter.
    DElement *byName(const QString &n) const
    {
        if (n == "rect") return rect;
        if (n == "text") return text;
        if (n == "pen") return pen;
        if (n == "arrow") return arrow;
        if (n == "stamp") return stamp;
        return hiliter;
    }
    // A point where a click hits the mark. For the rectangle and the arrow it is fixed and doesn't
    // follow a move, so after a drag by (300, 400) the rectangle must be clicked at (425, 500) and
    // not through this method. A pen stroke uses the middle of its path, because the centre of its
    // box can lie beside the stroke.
    QPointF inside(DElement *e) const
    {
        if (e == rect) return QPointF(125, 100);   // on the outline, between handles
        if (e == arrow) return QPointF(480, 300);
        if (e == pen || e == hiliter)
            return rounded(static_cast<LPen *>(e)->path.pointAtPercent(0.5));
        return e->boundingRect().center().toPoint();
    }
    LShape *rect;
    LText *text;
    LPen *pen;
    LArrow *arrow;
    LStamp *stamp;
    LPen *hiliter;
    // The tool the view had when the fixture was built; it is not brought up to date when the view
    // gets another document.
    TSelect *select;
};
}

// Shows the stamp's caption, opens it for typing and types the text at
// its end; the caption as it was before.
static QString typeIntoCaption(Scene &s, const QString &typed)
{
    // The order counts: the first click selects the stamp, which brings up its handles, and handle
    // 1 is the one that shows the caption.
    s.click(s.inside(s.stamp));
    s.click(rounded(s.select->handlePositions().at(1)));
    // A failure is returned as a text that begins with '<', which the callers check before they go
    // on.
    if (!s.stamp->isLabelVisible())
        return QStringLiteral("<caption not shown>");
    const QString before = s.stamp->textItem()->text();
    // A click on the selected stamp opens its caption for typing.
    s.click(s.inside(s.stamp));
    if (!s.stamp->labelHasFocus())
        return QStringLiteral("<caption not open>");
    // End puts the cursor behind the existing caption, so that the typed text is appended.
    QTest::keyClick(s.view->viewport(), Qt::Key_End);
    QTest::keyClicks(s.view->viewport(), typed);
    return before;
}

// The scene's picture of the given area.
static QImage sceneImage(QGraphicsScene *scene, const QRectF &area)
{
    // White under everything, so that a translucent shadow gives the same colours in each picture
    // taken.
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target have the same size, so the scene is drawn at scale 1 and two pictures of
    // one area can be compared pixel by pixel.
    scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

// Counts the pixels where red, green or blue differs by more than the tolerance; alpha is left
// out. With a tolerance of 16, 100 against 116 is still equal and 100 against 117 is not. The
// second image must be at least as large as the first, whose size sets the loops.
static int pixelsApart(const QImage &a, const QImage &b, int tolerance)
{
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

class TestSelectTool : public QObject
{
    Q_OBJECT
private slots:
    // The frame looks as an outline with a drop shadow effect does, and a
    // drag moves it without working its shadow out again.
    void frameShadowMadeOnce()
    {
        Scene s;
        s.choose(s.panel->arrowTool());
        s.view->selectAll();
        SelectionFrameItem *frame = s.select->frameItem();
        QVERIFY(frame->isVisible());
        // The margin of 20 takes in the shadow that falls outside the selection.
        const QRectF area = s.select->selectionBounds().adjusted(-20, -20, 20, 20);
        const QImage shown = sceneImage(s.view->graphicsScene(), area);

        // A reference with the frame's own path, pen and stacking order, but with its shadow made
        // by Qt's effect from the same constants.
        auto *plain = new QGraphicsPathItem(frame->path());
        plain->setPen(frame->pen());
        plain->setZValue(frame->zValue());
        auto *effect = new QGraphicsDropShadowEffect;
        effect->setBlurRadius(SelectionFrameItem::kShadowBlur);
        effect->setColor(SelectionFrameItem::kShadowColor);
        effect->setOffset(SelectionFrameItem::kShadowOffset);
        // The item takes ownership of the effect, so deleting plain below frees both.
        plain->setGraphicsEffect(effect);
        // Hidden so that the second picture holds only the reference; otherwise two shadows would
        // add up.
        frame->hide();
        s.view->graphicsScene()->addItem(plain);
        const QImage expected = sceneImage(s.view->graphicsScene(), area);
        plain->hide();
        const QImage bare = sceneImage(s.view->graphicsScene(), area);
        delete plain;
        frame->show();
        // Shows that the next check means something: outline and shadow must change more than 1000
        // pixels, otherwise two empty pictures would also pass as equal.
        QVERIFY(pixelsApart(bare, expected, 16) > 1000);
        const int apart = pixelsApart(shown, expected, 16);
        QVERIFY2(apart < 40, qPrintable(QString::number(apart)));

        // Shown by the view, at its own scale.
        QApplication::processEvents();
        // Counted only after the view has painted the frame, so that its first shadow is already
        // in the number. The drag and the release must add none.
        const int renders = frame->shadowRenders();
        const QRectF before = s.select->selectionBounds();
        const QPointF start = s.inside(s.rect);
        s.press(start);
        for (int i = 1; i <= 20; ++i) {
            // The division is a whole-number one; the last step, with i at 20, lies (26, 10) from
            // the start, which is the value of moved.
            s.move(start + QPointF(6 + i, i / 2));
            QApplication::processEvents();
        }
        const QPointF moved(26, 10);
        // In the middle of the drag the frame keeps its own shape and only its place changes,
        // while selectionBounds already tells the shifted place.
        QCOMPARE(frame->sceneBoundingRect(), frame->boundingRect().translated(moved));
        QCOMPARE(s.select->selectionBounds(), before.translated(moved));
        s.release(start + moved);
        QApplication::processEvents();
        QCOMPARE(frame->shadowRenders(), renders);
        // Where the marks really are once they are down.
        QRectF marks;
        // Starts from an empty rectangle, which united ignores, so the result is the box round the
        // marks alone.
        for (DElement *e : s.select->selectedElements())
            marks = marks.united(e->boundingRect());
        QCOMPARE(s.select->selectionBounds(), marks);
        // The room kept for the shadow is even on opposite sides, so the centre of the whole item
        // is the centre of its path.
        QCOMPARE(frame->sceneBoundingRect().center(), frame->mapToScene(frame->path().boundingRect().center()));
        QCOMPARE(frame->mapToScene(frame->path().boundingRect()).boundingRect(), marks);
    }

    // A handleCount of -1 leaves the number unchecked. ownHandles tells whether the element gives
    // its own handles through handlePoints or gets the four corners of its box.
    void clickSelectsWithFrame_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("handleCount");
        QTest::addColumn<bool>("ownHandles");
        QTest::newRow("rect") << "rect" << -1 << true;
        QTest::newRow("arrow") << "arrow" << -1 << true;
        QTest::newRow("text") << "text" << 4 << false;
        QTest::newRow("pen") << "pen" << 4 << false;
        QTest::newRow("stamp") << "stamp" << 2 << true;
    }
    void clickSelectsWithFrame()
    {
        QFETCH(QString, element);
        QFETCH(int, handleCount);
        QFETCH(bool, ownHandles);
        Scene s;
        DElement *e = s.byName(element);
        // Made before the click, since a spy records only the signals sent after it exists.
        QSignalSpy changed(s.select, &TSelect::selectionChanged);
        s.click(s.inside(e));
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{e});
        QVERIFY(changed.count() >= 1);
        QVERIFY(s.select->frameVisible());
        // Selecting changes no mark and so records no undo step.
        QCOMPARE(s.undoCount(), 0);
        QList<QPointF> own;
        e->handlePoints(own);
        if (ownHandles)
            QCOMPARE(s.select->handlePositions(), own);
        if (handleCount >= 0)
            QCOMPARE(s.select->handlePositions().size(), handleCount);
        if (!ownHandles) {
            const QRectF b = e->boundingRect();
            // The order of the corners is part of the contract: cornerScaling takes index 0 as the
            // top left and index 3 as the bottom right.
            QCOMPARE(s.select->handlePositions(),
                     QList<QPointF>({b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}));
        }
        // The palette follows the selected element's size class.
        QCOMPARE(s.panel->colorPicker()->thickness(), e->thicknessClass);
        // A click on empty canvas drops the selection.
        s.click(QPointF(1000, 1000));
        QVERIFY(!s.select->hasSelection());
        QVERIFY(!s.select->frameVisible());
    }

    // Each row is named after its squared distance: (9, 9) gives 81 + 81 = 162 and (12, 5) gives
    // 144 + 25 = 169, which is 13 squared. A handle is hit up to and including 13 away, so 170
    // misses.
    void handleHitRadius_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("hit");
        QTest::newRow("162") << QPointF(9, 9) << true;
        QTest::newRow("164") << QPointF(10, 8) << true;
        QTest::newRow("169") << QPointF(12, 5) << true;
        QTest::newRow("170") << QPointF(11, 7) << false;
        QTest::newRow("200") << QPointF(10, 10) << false;
    }
    void handleHitRadius()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, hit);
        Scene s;
        s.click(s.inside(s.arrow));
        const QPointF h = s.select->handlePositions().first();
        // handleAt gives an index, and the first handle is 0. A miss must therefore be a value
        // other than 0.
        QCOMPARE(s.select->handleAt(h + offset) == 0, hit);
    }

    void moveIsUndoable()
    {
        Scene s;
        s.click(s.inside(s.rect));
        const QRectF before = s.rect->boundingRect();
        const QPointF from = s.inside(s.rect);
        // The points are places, not steps to add up: the mark ends (30, 20) from where it began,
        // and both moves together make one undo step.
        s.drag(from, {from + QPointF(10, 0), from + QPointF(30, 20)});
        QCOMPARE(s.undoCount(), 1);
        QCOMPARE(s.rect->boundingRect(), before.translated(30, 20));
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.rect});
        s.view->undo();
        QCOMPARE(s.rect->boundingRect(), before);
        s.view->redo();
        QCOMPARE(s.rect->boundingRect(), before.translated(30, 20));
    }

    // After a paste the copies are what a drag takes, not the original.
    void pasteSelectsTheCopies()
    {
        Scene s;
        s.click(s.inside(s.rect));
        s.view->copySelection();
        const QRectF original = s.rect->boundingRect();
        s.view->paste();
        DElement *copy = s.doc->elements.last();
        QVERIFY(copy != s.rect);
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{copy});
        QVERIFY(s.select->frameVisible());
        const QRectF placed = copy->boundingRect();
        // Starts at (135, 110), which is on the outline of a copy lying 10 to the right of and 10
        // below the original. The original must stay put although it is close by.
        const QPointF from = s.inside(s.rect) + QPointF(10, 10);
        s.drag(from, {from + QPointF(10, 0), from + QPointF(40, 30)});
        QCOMPARE(s.rect->boundingRect(), original);
        QCOMPARE(copy->boundingRect(), placed.translated(40, 30));
    }

    // Every kind of mark moves with a drag, is shown where it goes on the
    // way, and is where it was shown at the end (a save in the middle of
    // the drag writes it there too); one undo takes the whole move back.
    void moveOfEveryKindLandsWhereShown()
    {
        Scene s;
        s.choose(s.panel->arrowTool());
        s.view->selectAll();
        const QList<DElement *> marks = s.select->selectedElements();
        // All six marks, and nothing else from the document, are selected.
        QCOMPARE(marks.size(), 6);
        QList<QRectF> before;
        QList<QRectF> shownBefore;
        QList<QGraphicsItem::CacheMode> caching;
        // Notes three things for each mark: its own box, the box its items take up in the scene,
        // and the cache mode of each item. A drag may change the cache mode for its duration but
        // has to put it back.
        for (DElement *e : marks) {
            before << e->boundingRect();
            for (QGraphicsItem *item : e->items())
                caching << item->cacheMode();
            QRectF shown;
            for (QGraphicsItem *item : e->items())
                shown = shown.united(item->sceneBoundingRect());
            shownBefore << shown;
        }
        const QPointF from = s.inside(s.rect);
        s.press(from);
        s.move(from + QPointF(10, 0));
        s.move(from + QPointF(20, 10));
        QApplication::processEvents();
        // Looks at the graphics items and not at the elements, because during the drag what counts
        // is where the marks are shown.
        for (int i = 0; i < marks.size(); ++i) {
            QRectF shown;
            for (QGraphicsItem *item : marks.at(i)->items())
                shown = shown.united(item->sceneBoundingRect());
            QCOMPARE(shown, shownBefore.at(i).translated(20, 10));
        }

        // Saves while the button is still down. The elements must have taken on the shift of (20,
        // 10) by then, or the file would hold the old places.
        s.page->updateAutosave();
        QVERIFY(s.doc->hasFilePath());
        // before.first() belongs to the rectangle because selectedElements lists the marks in the
        // order in which the fixture added them.
        QCOMPARE(s.rect->boundingRect(), before.first().translated(20, 10));
        {
            // Reads the file back from the disk and looks for a shape that starts where the
            // dragged rectangle starts now.
            DFileDocument saved(s.doc->fileDocument->path());
            QVERIFY(saved.document());
            bool found = false;
            for (DElement *e : saved.document()->elements)
                if (auto *r = qobject_cast<LShape *>(e))
                    found = found || r->firstPoint == s.rect->firstPoint;
            QVERIFY(found);
        }

        // The drag goes on after the save. Its total is still measured from the press and ends at
        // (30, 20); counting the part already written twice would give (50, 30).
        s.move(from + QPointF(30, 20));
        s.release(from + QPointF(30, 20));
        QCOMPARE(s.undoCount(), 1);
        QList<QGraphicsItem::CacheMode> cachingAfter;
        for (int i = 0; i < marks.size(); ++i) {
            QCOMPARE(marks.at(i)->boundingRect(), before.at(i).translated(30, 20));
            for (QGraphicsItem *item : marks.at(i)->items())
                cachingAfter << item->cacheMode();
        }
        // Compared item by item in the same order as before the drag.
        QCOMPARE(cachingAfter, caching);
        s.view->undo();
        for (int i = 0; i < marks.size(); ++i)
            QCOMPARE(marks.at(i)->boundingRect(), before.at(i));
    }

    // An empty pull stands for a target just inside the fixed corner, and changes tells whether
    // the size may become different.
    void cornerScaling_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QPointF>("pull");
        QTest::addColumn<bool>("changes");
        QTest::newRow("text grows") << "text" << QPointF(200, 10) << true;
        QTest::newRow("pen grows") << "pen" << QPointF(40, 40) << true;
        // Toward the fixed corner: the box would shrink to 20 or less.
        QTest::newRow("pen to nothing") << "pen" << QPointF() << false;
    }
    void cornerScaling()
    {
        QFETCH(QString, element);
        QFETCH(QPointF, pull);
        QFETCH(bool, changes);
        Scene s;
        DElement *e = s.byName(element);
        s.click(s.inside(e));
        QCOMPARE(s.select->handlePositions().size(), 4);
        const QRectF start = s.select->selectionBounds();
        const QPointF corner = rounded(s.select->handlePositions().at(3));
        // The top left corner stays in place while the bottom right one is dragged.
        const QPointF fixed = s.select->handlePositions().at(0);
        const QPointF target = pull.isNull() ? rounded(fixed + QPointF(10, 10)) : corner + pull;
        if (changes)
            s.drag(corner, {corner + QPointF(3, 3), target});
        else
            s.drag(corner, {target});
        const QRectF r(fixed, target);
        // The smaller ratio decides. A box of 100 by 40 pulled by (200, 10) has the ratios 3 and
        // 1.25 and grows by 1.25. The absolute values allow for a target left of or above the
        // fixed corner.
        const double k = qMin(qAbs(r.width()) / start.width(), qAbs(r.height()) / start.height());
        const QRectF after = s.select->selectionBounds();
        if (changes) {
            QCOMPARE(s.undoCount(), 1);
            // The aspect ratio is kept and the box grows by the smaller ratio.
            // A stroke's outer width does not scale with its path.
            const double slack = 3.0 + (qobject_cast<LPen *>(e) ? 2 * e->lineWidth : 0.0);
            // For text the slack is 3, room for the corner having been rounded before the press; a
            // pen gets twice its line width on top.
            QVERIFY2(qAbs(after.width() - start.width() * k) < slack,
                     qPrintable(QString("%1 vs %2").arg(after.width()).arg(start.width() * k)));
            QVERIFY(qAbs(after.width() / after.height() - start.width() / start.height()) < 0.1);
            s.view->undo();
            QVERIFY(qAbs(e->boundingRect().width() - start.width()) < 1.0);
        } else {
            // A refused shrink still leaves one undo step, although the box keeps its width.
            QCOMPARE(s.undoCount(), 1);
            QVERIFY2(qAbs(after.width() - start.width()) < 1e-6,
                     qPrintable(QString("%1 vs %2").arg(after.width()).arg(start.width())));
        }
    }

    // A handle of -1 means the last one, so a row need not know how many handles an element has.
    void reshapeByHandle_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("handle");
        QTest::newRow("arrow tip") << "arrow" << -1;
        QTest::newRow("arrow tail") << "arrow" << 0;
        QTest::newRow("rect corner") << "rect" << -1;
        QTest::newRow("rect first") << "rect" << 0;
    }
    void reshapeByHandle()
    {
        QFETCH(QString, element);
        QFETCH(int, handle);
        Scene s;
        DElement *e = s.byName(element);
        s.click(s.inside(e));
        const QList<QPointF> handles = s.select->handlePositions();
        const int i = handle < 0 ? handles.size() - 1 : handle;
        // The press needs a whole point while the element's own handle can lie at a fraction.
        // Rounding moves it by at most 0.5 on each axis, which the limit of 2.0 below covers.
        const QPointF h = rounded(handles.at(i));
        QList<QPointF> before;
        e->handlePoints(before);
        // The handle ends at the last point, (20, 40) from the press; the first move only gets the
        // drag going.
        s.drag(h, {h + QPointF(3, 3), h + QPointF(20, 40)});
        QCOMPARE(s.undoCount(), 1);
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{e});
        QList<QPointF> after;
        e->handlePoints(after);
        // Only the dragged handle moves, by the drag.
        QCOMPARE(after.size(), before.size());
        QVERIFY((after.at(i) - (before.at(i) + QPointF(20, 40))).manhattanLength() < 2.0);
        s.view->undo();
        QList<QPointF> undone;
        e->handlePoints(undone);
        QCOMPARE(undone, before);
        s.view->redo();
        QList<QPointF> redone;
        e->handlePoints(redone);
        QCOMPARE(redone, after);
    }

    void stampTailHandle()
    {
        Scene s;
        s.click(s.inside(s.stamp));
        QVERIFY(!s.stamp->tailVisible);
        // The first handle of a stamp without a tail adds one.
        s.click(rounded(s.select->handlePositions().at(0)));
        QVERIFY(s.stamp->tailVisible);
        QCOMPARE(s.undoCount(), 1);
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.stamp});
        // Dragging it turns the tail toward the pointer.
        const double before = s.stamp->rotation;
        // Read again, since showing the tail can put its handle somewhere else.
        const QPointF h = rounded(s.select->handlePositions().at(0));
        const QPointF below = rounded(s.stamp->centre + QPointF(0, 150));
        s.drag(h, {h + QPointF(0, 10), below});
        QCOMPARE(s.undoCount(), 2);
        const double turned = s.stamp->rotation;
        QVERIFY(turned != before);
        // The angle snaps to steps of 45 degrees: 90 leaves a remainder of 0, while 100 would
        // leave 10 and fail.
        QCOMPARE(std::fmod(turned, 45.0), 0.0);
        s.view->undo();
        QCOMPARE(s.stamp->rotation, before);
        s.view->redo();
        QCOMPARE(s.stamp->rotation, turned);

        // Dragged back into the ring, the tail goes; undo brings it back at
        // its angle, redo takes it away again.
        s.click(s.inside(s.stamp));
        const QPointF tail = rounded(s.select->handlePositions().at(0));
        // Ending at the centre of the stamp is what takes the tail away.
        s.drag(tail, {tail + QPointF(0, -10), rounded(s.stamp->centre)});
        QVERIFY(!s.stamp->tailVisible);
        QCOMPARE(s.undoCount(), 3);
        // The angle may change when the tail goes, so it is noted here and redo has to give
        // exactly this value again.
        const double hidden = s.stamp->rotation;
        s.view->undo();
        QVERIFY(s.stamp->tailVisible);
        QCOMPARE(s.stamp->rotation, turned);
        // The picture drawn for the ring must follow the undo too, not just the tailVisible flag.
        QVERIFY(s.stamp->ringElementId().contains(QLatin1String("ring_with_tail")));
        s.view->redo();
        QVERIFY(!s.stamp->tailVisible);
        QCOMPARE(s.stamp->rotation, hidden);
        // This and the two undos below take back the three steps from the newest to the oldest:
        // hiding the tail, turning it and adding it.
        s.view->undo();

        s.view->undo();
        s.view->undo();
        QVERIFY(!s.stamp->tailVisible);
    }

    void shiftClicks()
    {
        Scene s;
        s.click(s.inside(s.rect));
        s.click(s.inside(s.arrow), Qt::ShiftModifier);
        QCOMPARE(s.select->selectedElements().size(), 2);
        // With two marks selected the handles are the four corners of the common frame, not those
        // of either mark.
        QVERIFY(s.select->handlePositions().size() == 4);
        // A shift click on a selected mark takes it out again and leaves the others selected.
        s.click(s.inside(s.rect), Qt::ShiftModifier);
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.arrow});
    }

    void shiftClickAddsEveryElementUnderThePointer()
    {
        Scene s;
        // A second rectangle whose top edge runs along the first one's.
        auto *under = new LShape(skRectangle, 6, Qt::blue, QColor());
        // This top edge runs from 80 to 300 at y = 100 and the first one from 100 to 200, so the
        // click at (150, 100) is on both.
        under->firstPoint = QPointF(80, 100);
        under->secondPoint = QPointF(300, 240);
        under->rebuildGeometry();
        s.add(under);
        s.view->setTool(nullptr);
        s.click(QPointF(150, 100), Qt::ShiftModifier);
        QCOMPARE(s.select->selectedElements().size(), 2);
        QVERIFY(s.select->selectedElements().contains(s.rect));
        QVERIFY(s.select->selectedElements().contains(under));
        QCOMPARE(s.undoCount(), 0);
    }

    void severalSelectedNeverResizeFromAFrameCorner_data()
    {
        QTest::addColumn<int>("corner");
        QTest::newRow("top-left") << 0;
        QTest::newRow("top-right") << 1;
        QTest::newRow("bottom-left") << 2;
        QTest::newRow("bottom-right") << 3;
    }
    void severalSelectedNeverResizeFromAFrameCorner()
    {
        QFETCH(int, corner);
        Scene s;
        s.view->setTool(nullptr);
        s.click(s.inside(s.rect));
        s.click(s.inside(s.text), Qt::ShiftModifier);
        QCOMPARE(s.select->selectedElements().size(), 2);
        const QRectF frame = s.select->selectionBounds();
        // In the same order as the corner numbers in the data rows.
        const QPointF corners[] = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()};
        const QPointF at = rounded(corners[corner]);
        const QRectF rectBefore = s.rect->boundingRect();
        const QRectF textBefore = s.text->boundingRect();
        s.drag(at, {at + QPointF(10, 10), at + QPointF(40, 30)});
        // Either the selection moved as one or it was reselected; no box
        // changed its size.
        QCOMPARE(s.rect->boundingRect().size(), rectBefore.size());
        QCOMPARE(s.text->boundingRect().size(), textBefore.size());
        const QPointF rectShift = s.rect->boundingRect().topLeft() - rectBefore.topLeft();
        const QPointF textShift = s.text->boundingRect().topLeft() - textBefore.topLeft();
        // Equal shifts hold for both outcomes: zero for each if nothing moved, or the same
        // distance if they moved together.
        QCOMPARE(rectShift, textShift);
    }

    void rubberBandWithoutTool()
    {
        Scene s;
        s.view->setTool(nullptr);
        // The band covers (50, 50) to (600, 350). The rectangle, the text and the arrow lie within
        // it, while the stamp at (700, 500) is outside.
        s.drag(QPointF(50, 50), {QPointF(60, 60), QPointF(600, 350)});
        QList<DElement *> sel = s.select->selectedElements();
        QVERIFY(sel.contains(s.rect));
        QVERIFY(sel.contains(s.arrow));
        QVERIFY(sel.contains(s.text));
        QVERIFY(!sel.contains(s.stamp));
        QVERIFY(!s.select->rubberBandVisible());
        QCOMPARE(s.undoCount(), 0);
    }

    void dragWithToolDrawsInsteadOfSelecting()
    {
        Scene s;
        s.choose(s.panel->arrowTool());
        const int before = s.doc->elements.size();
        // From empty canvas: a new arrow.
        s.drag(QPointF(900, 700), {QPointF(910, 700), QPointF(990, 760)});
        QCOMPARE(s.doc->elements.size(), before + 1);
        QVERIFY(!s.select->hasSelection());
        // From an unselected element: it is selected at the press, then the
        // drag draws a new arrow and clears the selection.
        const QRectF rectBefore = s.rect->boundingRect();
        // With a drawing tool chosen, a press on a mark that wasn't selected before does not start
        // a move; the rectangle stays where it is and a new arrow is added.
        s.drag(s.inside(s.rect), {s.inside(s.rect) + QPointF(10, 0), s.inside(s.rect) + QPointF(60, 60)});
        QCOMPARE(s.doc->elements.size(), before + 2);
        QCOMPARE(s.rect->boundingRect(), rectBefore);
        QVERIFY(!s.select->hasSelection());
        // From a selected element: a move (away from the new arrow's tail).
        const QPointF edge(175, 100);
        s.click(edge);
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.rect});
        // The same kind of drag on a mark that is already selected moves it and adds no arrow.
        s.drag(edge, {edge + QPointF(10, 0), edge + QPointF(20, 0)});
        QCOMPARE(s.doc->elements.size(), before + 2);
        QCOMPARE(s.rect->boundingRect(), rectBefore.translated(20, 0));
    }

    void textToolClickOnElementSelects()
    {
        Scene s;
        s.choose(s.panel->textTool());
        const int before = s.doc->elements.size();
        s.click(s.inside(s.rect));
        // The click hit a mark, so the text tool must not place a new text there.
        QCOMPARE(s.doc->elements.size(), before);
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.rect});
    }

    void clickOnSelectedTextRecordsEdit()
    {
        Scene s;
        s.click(s.inside(s.text));
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.text});
        s.click(s.inside(s.text));
        // The second click opens the text for typing and records its undo step at once. Nothing is
        // typed here, so undo and redo both give the same text; the frame is hidden while the text
        // is open.
        QCOMPARE(s.undoCount(), 1);
        QVERIFY(!s.select->frameVisible());
        s.view->undo();
        QCOMPARE(s.text->text(), QString("Hello there"));
        s.view->redo();
        QCOMPARE(s.text->text(), QString("Hello there"));
    }

    void redoOfTextEditBringsTypedTextBack()
    {
        Scene s;
        s.click(s.inside(s.text));
        s.click(s.inside(s.text));
        QCOMPARE(s.undoCount(), 1);
        QVERIFY(s.text->editorItem()->hasFocus());
        // The keys go to the viewport, and the view hands them to the item that has the focus in
        // the scene.
        QTest::keyClick(s.view->viewport(), Qt::Key_End);
        QTest::keyClicks(s.view->viewport(), " world");
        // A click elsewhere ends the typing.
        s.click(QPointF(1000, 1000));
        QApplication::processEvents();
        QCOMPARE(s.text->text(), QString("Hello there world"));
        // Still one step: typing goes into the step recorded when the text was opened, which is
        // why redo below brings back the typed text.
        QCOMPARE(s.undoCount(), 1);
        s.view->undo();
        QCOMPARE(s.text->text(), QString("Hello there"));
        s.view->redo();
        QCOMPARE(s.text->text(), QString("Hello there world"));
        // A second edit session follows only its own action.
        s.click(s.inside(s.text));
        s.click(s.inside(s.text));
        QCOMPARE(s.undoCount(), 2);
        QTest::keyClick(s.view->viewport(), Qt::Key_End);
        QTest::keyClicks(s.view->viewport(), "!");
        s.click(QPointF(1000, 1000));
        QApplication::processEvents();
        // Takes back only the "!" of the second session. Each step must keep its own text before
        // and after, or this undo would reach back to "Hello there".
        s.view->undo();
        QCOMPARE(s.text->text(), QString("Hello there world"));
        s.view->undo();
        QCOMPARE(s.text->text(), QString("Hello there"));
        s.view->redo();
        QCOMPARE(s.text->text(), QString("Hello there world"));
        s.view->redo();
        QCOMPARE(s.text->text(), QString("Hello there world!"));
    }

    void recolourKeepsHighlighterTranslucent()
    {
        Scene s;
        s.click(s.inside(s.hiliter));
        QCOMPARE(s.select->selectedElements(), QList<DElement *>{s.hiliter});
        s.panel->colorPicker()->updateToolButtonColor(QColor(Qt::red));
        QCOMPARE(s.undoCount(), 1);
        QCOMPARE(s.hiliter->strokeColor.red(), 255);
        QCOMPARE(s.hiliter->strokeColor.green(), 0);
        // The picker was given an opaque red; the stroke takes its colour but keeps its own alpha.
        QCOMPARE(s.hiliter->strokeColor.alpha(), 128);
        s.view->undo();
        QCOMPARE(s.hiliter->strokeColor, QColor(255, 247, 0, 128));
        s.view->redo();
        // rgb() leaves the alpha out, so it is checked on its own in the next line.
        QCOMPARE(s.hiliter->strokeColor.rgb(), QColor(Qt::red).rgb());
        QCOMPARE(s.hiliter->strokeColor.alpha(), 128);
    }

    void recolourFromTheOpenPopoutIsOneUndoStep()
    {
        Scene s;
        s.click(s.inside(s.rect));
        VColorPicker *picker = s.panel->colorPicker();
        picker->button()->click();
        QVERIFY(picker->isPopoutVisible());
        picker->swatchNamed("Blue")->button()->click();
        // The constant begins with ff because rgb() gives each colour as opaque.
        QCOMPARE(s.rect->strokeColor.rgb(), QRgb(0xff1977ff));
        // Picking a swatch also has to do with the open popout, yet it must record the new colour
        // just once.
        QCOMPARE(s.undoCount(), 1);
        s.view->undo();
        QCOMPARE(s.rect->strokeColor.rgb(), QColor(Qt::red).rgb());
    }

    void resizeSelection()
    {
        Scene s;
        s.click(s.inside(s.rect));
        const double before = s.rect->lineWidth;
        // A slider signals only when its value changes, and 4 differs from the rectangle's class
        // of 1.
        s.panel->colorPicker()->thicknessSlider()->setValue(4);
        QCOMPARE(s.undoCount(), 1);
        QCOMPARE(s.rect->thicknessClass, 4);
        QVERIFY(s.rect->lineWidth > before);
        s.view->undo();
        QCOMPARE(s.rect->lineWidth, before);
    }

    void deleteAndUndo()
    {
        Scene s;
        s.click(s.inside(s.arrow));
        const int before = s.doc->elements.size();
        s.view->deleteSelectedElements();
        QCOMPARE(s.doc->elements.size(), before - 1);
        QVERIFY(!s.select->hasSelection());
        s.view->undo();
        QCOMPARE(s.doc->elements.size(), before);
        // Compares pointers: undo puts the same object back, so a deleted element has to stay
        // alive as long as its step can be undone.
        QVERIFY(s.doc->elements.contains(s.arrow));
    }

    void selectAllAndRender()
    {
        Scene s;
        s.view->selectAll();
        QCOMPARE(s.select->selectedElements().size(), 6);
        QVERIFY(s.select->frameVisible());
        const QPixmap shot = s.view->renderImage();
        QVERIFY(!shot.isNull());
        // Making the picture must leave the frame as visible as it was before.
        QVERIFY(s.select->frameVisible());
    }

    void stampCaptionHandle()
    {
        Scene s;
        s.click(s.inside(s.stamp));
        // Handle 0 belongs to the tail and handle 1 to the caption.
        QCOMPARE(s.select->handlePositions().size(), 2);
        QVERIFY(!s.stamp->isLabelVisible());
        const QPointF caption = rounded(s.select->handlePositions().at(1));
        s.click(caption);
        QVERIFY(s.stamp->isLabelVisible());
        QCOMPARE(s.undoCount(), 1);
        s.view->undo();
        QVERIFY(!s.stamp->isLabelVisible());
    }

    void longTextIsCutAndRedoKeepsTheCut()
    {
        Scene s;
        const QString longText(300, QLatin1Char('x'));
        // setText on the element takes all 300 characters; the cut to 256 comes when the text is
        // opened for typing.
        s.text->setText(longText);
        s.click(s.inside(s.text));
        s.click(s.inside(s.text));
        QCOMPARE(s.text->text().size(), 256);
        QCOMPARE(s.undoCount(), 1);
        s.view->undo();
        // The undo step keeps the uncut text, so nothing of the 300 characters is lost for good.
        QCOMPARE(s.text->text(), longText);
        s.view->redo();
        QCOMPARE(s.text->text(), longText.left(256));
    }

    void captionEditMarksDirtyAtOnce()
    {
        Scene s;
        const QString before = typeIntoCaption(s, " now");
        QVERIFY2(!before.startsWith(QLatin1Char('<')), qPrintable(before));
        // Cleared after the typing, so that only the loss of focus below can set it again.
        s.doc->dirty = false;
        // Typing ends when the caption loses the focus; the document is
        // changed from then on, before any further click records it.
        s.view->graphicsScene()->setFocusItem(nullptr);
        QApplication::processEvents();
        QVERIFY(s.doc->dirty);
        // Opening the caption has already recorded steps of its own, so the test looks only at how
        // the count grows from here.
        const int undo = s.undoCount();
        s.click(QPointF(1000, 1000));
        // The click outside the stamp records the typed caption as one step.
        QCOMPARE(s.undoCount(), undo + 1);
        QCOMPARE(s.stamp->textItem()->text(), before + " now");
        // Selecting and leaving the stamp again records nothing more.
        s.click(s.inside(s.stamp));
        s.click(QPointF(1000, 1000));
        QCOMPARE(s.undoCount(), undo + 1);
        s.view->undo();
        QCOMPARE(s.stamp->textItem()->trimmedText(), before);
        s.view->redo();
        QCOMPARE(s.stamp->textItem()->trimmedText(), before + " now");
    }

    // Ctrl+Z while the caption is still being typed undoes the typing; the
    // typed text is not lost, redo brings it back.
    void undoWhileTypingACaption()
    {
        Scene s;
        const QString before = typeIntoCaption(s, " typed");
        QVERIFY2(!before.startsWith(QLatin1Char('<')), qPrintable(before));
        const int undo = s.undoCount();
        s.view->undo();
        // The count doesn't grow: the typing becomes a step and that step is undone in the same
        // call.
        QCOMPARE(s.undoCount(), undo);
        QApplication::processEvents();
        // Only the typing is taken back, not the earlier step that showed the caption.
        QVERIFY(s.stamp->isLabelVisible());
        QCOMPARE(s.stamp->textItem()->trimmedText(), before);
        s.view->redo();
        QCOMPARE(s.stamp->textItem()->trimmedText(), before + " typed");
        QVERIFY(s.stamp->isLabelVisible());
    }

    void survivesReplacedScene()
    {
        Scene s;
        auto *scene = new QGraphicsScene;
        // A second selection tool on the same panel and document but in a scene of its own, so
        // that this scene can be deleted without touching the view.
        auto *tool = new TSelect(s.panel, scene, s.doc);
        QVERIFY(tool->rubberBandItem()->scene() == scene);
        tool->selectAll();
        QVERIFY(tool->hasSelection());
        // Deletes the items the tool had put into the scene while the tool itself lives on with a
        // selection. From here on it must not reach for them.
        delete scene;
        // Palette changes reach every tool; one whose scene is gone edits
        // and records nothing.
        const QColor rectColour = s.rect->pickedColor;
        const int rectClass = s.rect->thicknessClass;
        s.panel->colorPicker()->updateToolButtonColor(QColor(Qt::darkCyan));
        // Picks a value that differs from the rectangle's class, so that a wrongly applied change
        // would show up.
        s.panel->colorPicker()->thicknessSlider()->setValue(rectClass == 4 ? 0 : 4);
        QCOMPARE(s.undoCount(), 0);
        QCOMPARE(s.rect->pickedColor, rectColour);
        QCOMPARE(s.rect->thicknessClass, rectClass);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Without a scene the press and the move report that they have not handled the event.
        QVERIFY(!tool->mousePressPrivate(&e, nullptr));
        QVERIFY(!tool->mouseMovePrivate(&e, nullptr));
        tool->mouseReleasePrivate(&e, nullptr);
        tool->selectAll();
        tool->deselectAll();
        tool->refreshFrame();
        QVERIFY(!tool->frameVisible());
        // Its button is laid out nowhere; it goes with the tool.
        QPointer<QPushButton> button(tool->button());
        delete tool;
        QVERIFY(button.isNull());
        // A new document in the view brings a new selection tool.
        TSelect *old = s.select;
        QPointer<TSelect> guard(old);
        s.click(s.inside(s.rect));
        s.view->setDocument(s.doc);
        // The old tool is either destroyed or replaced. The guard is asked first because a new
        // tool could get the address of a deleted one, and comparing the pointers would then
        // mislead.
        QVERIFY(guard.isNull() || s.view->selectionTool() != old);
        s.click(s.inside(s.arrow));
        // Asks the view for its tool, as s.select may point to a deleted object by now.
        QCOMPARE(s.view->selectionTool()->selectedElements(), QList<DElement *>{s.arrow});
    }

    // The scene finds marks through an index: a click finds each mark where
    // it is now, after it was moved by a drag or by a command, after a zoom
    // and a crop, also one lying past the document's frame.
    void clicksFindMarksWhereTheyAre()
    {
        Scene s;
        QGraphicsScene *scene = s.view->graphicsScene();
        // Asks the view each time instead of keeping the tool.
        const auto picked = [&s] { return s.view->selectionTool()->selectedElements(); };
        s.click(s.inside(s.rect));
        QCOMPARE(picked(), QList<DElement *>{s.rect});

        // Dragged 300 to the right and 400 down.
        s.drag(s.inside(s.rect), {s.inside(s.rect) + QPointF(10, 0), s.inside(s.rect) + QPointF(300, 400)});
        s.view->selectionTool()->deselectAll();
        // The place the rectangle has left: a click there must find nothing. (125, 100) moved by
        // (300, 400) is (425, 500), where the next click finds it.
        s.click(QPointF(125, 100));
        QVERIFY(picked().isEmpty());
        s.click(QPointF(425, 500));
        QCOMPARE(picked(), QList<DElement *>{s.rect});

        // Moved by the program and back by an undo.
        s.view->selectionTool()->deselectAll();
        // Moves the arrow directly, without an undo step. The undo below therefore takes back the
        // rectangle's drag and not this move.
        s.arrow->translate(QPointF(0, 400));
        s.click(QPointF(480, 700));
        QCOMPARE(picked(), QList<DElement *>{s.arrow});
        s.view->selectionTool()->deselectAll();
        s.view->undo();
        s.click(QPointF(125, 100));
        QCOMPARE(picked(), QList<DElement *>{s.rect});

        // Zoomed in.
        s.view->selectionTool()->deselectAll();
        // The argument is a factor: 2.0 is double size and 1.0 is back to normal.
        s.view->doZoomToPercent(2.0f);
        QApplication::processEvents();
        s.click(s.inside(s.pen));
        QCOMPARE(picked(), QList<DElement *>{s.pen});
        s.view->doZoomToPercent(1.0f);

        // Past the frame, and within it again after a crop that leaves it
        // outside.
        s.view->selectionTool()->deselectAll();
        s.stamp->translate(QPointF(2000, 0));
        const QPointF far = s.stamp->boundingRect().center();
        QVERIFY(!s.doc->bounds.contains(far));
        // Asks the scene itself which items lie at the point, because the stamp is now outside the
        // document's frame.
        const auto stampAt = [&](const QPointF &p) {
            for (QGraphicsItem *item : scene->items(p))
                if (s.stamp->ownsItem(item))
                    return true;
            return false;
        };
        QVERIFY(stampAt(far));
        // The crop leaves scene coordinates as they are: the stamp is still found at far and the
        // rectangle still at (125, 100).
        s.doc->cropBackground(QRectF(50, 50, 700, 500));
        QApplication::processEvents();
        QVERIFY(stampAt(far));
        s.click(QPointF(125, 100));
        QCOMPARE(picked(), QList<DElement *>{s.rect});
    }

    // Another document shown in the view: the marks of the one before leave
    // the scene (still owned by their elements), the undo steps and the
    // selection go, and clicks find the new document's marks.
    void anotherDocumentReplacesTheMarks()
    {
        Scene s;
        s.click(s.inside(s.rect));
        // Leaves an undo step, and the click on the arrow below leaves a selection, so that there
        // is something of each to be dropped.
        s.drag(s.inside(s.rect), {s.inside(s.rect) + QPointF(10, 0), s.inside(s.rect) + QPointF(30, 20)});
        QVERIFY(s.view->canUndo());
        s.click(s.inside(s.arrow));
        QVERIFY(s.view->hasSelection());
        // A copy of the list, to look through the old marks once the other document is shown.
        const QList<DElement *> before = s.doc->elements;

        QPixmap picture(900, 700);
        picture.fill(Qt::white);
        auto *next = new DBrovix(nullptr, doGivenPicture, &picture);
        auto *mark = new LShape(skRectangle, 6, Qt::blue, QColor());
        mark->firstPoint = QPointF(300, 300);
        mark->secondPoint = QPointF(420, 380);
        mark->rebuildGeometry();
        next->addElement(mark);
        s.page->setDocument(next);
        QApplication::processEvents();
        // The list of items can hold null entries, which are skipped. The old elements still own
        // their items, which merely belong to no scene now.
        for (DElement *e : before)
            for (QGraphicsItem *item : e->items())
                QVERIFY(!item || !item->scene());
        QVERIFY(!s.view->canUndo());
        QVERIFY(!s.view->hasSelection());
        s.click(QPointF(340, 300));
        QCOMPARE(s.view->selectionTool()->selectedElements(), QList<DElement *>{mark});
        // The arrow of the first document lay here; the new mark ends at x = 420. Finding
        // something would mean that the old marks are still in the index.
        s.click(QPointF(480, 300));
        QVERIFY(s.view->selectionTool()->selectedElements().isEmpty());

        // Back to the first one: its marks are there and found again.
        s.page->setDocument(s.doc);
        QApplication::processEvents();
        // The marks of the second document have left the scene in their turn.
        QVERIFY(!mark->items().first()->scene());
        s.click(QPointF(480, 300));
        QCOMPARE(s.view->selectionTool()->selectedElements(), QList<DElement *>{s.arrow});
        // Only now is the second document shown nowhere, so it can be emptied and deleted while
        // the fixture is still in use.
        next->clearElements();
        delete next;
    }
};

// Makes the application object, runs the slots in order and returns the number of failures. The
// include after it brings in the meta-object code, needed because the Q_OBJECT class is defined in
// a source file.
QTEST_MAIN(TestSelectTool)
#include "tst_canvas_tools_select.moc"

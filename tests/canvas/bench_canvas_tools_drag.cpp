// Time per mouse move event of a drag over a document with 500 elements:
// first the events alone, then (the *_WithRepaint benchmarks) each move
// followed by the repaint it causes in the real, shown viewport over a
// photo-like background, which is what the user waits for.
#include "briefrun.h"
#include "toolsfixture.h"
#include "tests/support/pictures.h"

#include "canvas/tools/tarrow.h"
#include "canvas/tools/tselect.h"
#include "elements/lshape.h"
#include "canvas/palette/vmarkerpicker.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {
const int kElements = 500;
const int kMoves = 1000;

struct Board : CanvasFixture
{
    Board()
    {
        for (int i = 0; i < kElements; ++i) {
            auto *s = new LShape(i % 2 ? skEllipse : skRectangle, 6, Qt::red, QColor());
            const QPointF p(20 + (i % 25) * 60, 20 + (i / 25) * 55);
            s->firstPoint = p;
            s->secondPoint = p + QPointF(40, 35);
            s->rebuildGeometry();
            doc->addElement(s);
            s->addToScene(view->graphicsScene());
        }
    }
    // A zig-zag across the page, one scene unit per step at least.
    QPointF path(int i) const { return QPointF(30 + (i % 500) * 2.9, 30 + i * 1.1); }
};

QApplication *app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

void dragWith(benchmark::State &state, bool pen, bool moveSelection)
{
    app();
    Board b;
    if (pen)
        b.choose(b.panel->markerPicker()->tools().first());
    else
        b.choose(b.panel->arrowTool());
    for (auto _ : state) {
        state.PauseTiming();
        QPointF start = b.path(0);
        if (moveSelection) {
            b.view->selectAll();
            start = QPointF(20, 37);   // on the first rectangle's outline
        }
        b.press(start);
        state.ResumeTiming();
        for (int i = 1; i <= kMoves; ++i)
            b.move(moveSelection ? start + QPointF(i % 40, i % 30) : b.path(i));
        state.PauseTiming();
        b.release(moveSelection ? start : b.path(kMoves));
        if (b.view->canUndo())
            b.view->undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
    state.counters["us_per_move"] = benchmark::Counter(
        double(state.iterations()) * kMoves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

void BM_PenStrokeOver500(benchmark::State &state) { dragWith(state, true, false); }
void BM_ArrowDragOver500(benchmark::State &state) { dragWith(state, false, false); }
void BM_MoveAll500(benchmark::State &state) { dragWith(state, false, true); }

// Counts the paint events the viewport receives, to show that each timed
// move was really painted.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// One move and the repaint it causes; seconds.
double moveAndRepaint(CanvasFixture &board, const QPointF &p)
{
    QElapsedTimer clock;
    clock.start();
    board.move(p);
    QApplication::processEvents();
    return clock.nsecsElapsed() / 1e9;
}

// The board over a photo-like background, shown, with every pending paint
// done, and a paint counter on its viewport.
struct PaintedBoard : Board
{
    PaintedBoard()
    {
        doc->setBackgroundPixmap(testpictures::photo(1600, 1200));
        view->viewport()->installEventFilter(&counter);
        settle();
    }
    void settle() { QApplication::processEvents(); }
    double timedMove(const QPointF &p) { return moveAndRepaint(*this, p); }
    PaintCounter counter;
};

void reportPerMove(benchmark::State &state, double seconds, int moves, int paints, double goalMs)
{
    state.SetIterationTime(seconds / moves);
    state.counters["paints_per_move"] += double(paints) / moves;
    state.counters["paints_per_move"].flags = benchmark::Counter::kAvgIterations;
    state.counters["goal_ms"] = goalMs;
}

// Drags what is selected from start a few units per move, timing each move
// and its repaint, then lets go and undoes the move.
template <class PaintedBoardKind>
void timeDragOfSelection(benchmark::State &state, PaintedBoardKind &b, const QPointF &start, int moves)
{
    b.press(start);
    b.move(start + QPointF(6, 0));   // past the drag threshold
    QApplication::processEvents();
    const int paints = b.counter.paints;
    double spent = 0;
    for (int i = 1; i <= moves; ++i)
        spent += b.timedMove(start + QPointF(6 + 3 * i, 2 * (i % 5)));
    reportPerMove(state, spent, moves, b.counter.paints - paints, 2);
    b.release(start + QPointF(6 + 3 * moves, 0));
    if (b.view->canUndo())
        b.view->undo();
    QApplication::processEvents();
}

// Moving all 500 marks, selected, a few units per move.
void BM_MoveSelected500_WithRepaint_Goal2ms(benchmark::State &state)
{
    app();
    PaintedBoard b;
    b.choose(b.panel->arrowTool());
    const int moves = 40;
    for (auto _ : state) {
        b.view->selectAll();
        timeDragOfSelection(state, b, QPointF(20, 37), moves);   // on the first rectangle's outline
    }
}
BENCHMARK(BM_MoveSelected500_WithRepaint_Goal2ms)->Unit(benchmark::kMillisecond)->UseManualTime();

// Back and forth across the visible part of the page, moving down slowly,
// 7 units per move.
QPointF strokePath(int i)
{
    const int row = i / 100;
    const int step = i % 100;
    const int x = row % 2 ? 760 - step * 7 : 60 + step * 7;
    return QPointF(x, 60 + i * 4 / 25);
}

// Moves number `at` to at + 9 of a stroke, each with its repaint; the moves
// before them are sent at once and painted once, untimed.
void strokeMoves(benchmark::State &state, int toolIndex, int at)
{
    app();
    PaintedBoard b;
    b.choose(b.panel->markerPicker()->tools().at(toolIndex));
    const int window = 10;
    for (auto _ : state) {
        b.press(strokePath(0));
        for (int i = 1; i < at; ++i)
            b.move(strokePath(i));
        b.settle();
        const int paints = b.counter.paints;
        double spent = 0;
        for (int i = at; i < at + window; ++i)
            spent += b.timedMove(strokePath(i));
        reportPerMove(state, spent, window, b.counter.paints - paints, 1);
        b.release(strokePath(at + window - 1));
        if (b.view->canUndo())
            b.view->undo();
        b.settle();
    }
}

// 10,000 rectangles in a grid over a 4K picture, of which the view (at
// 100 %) shows a part, with the scene's item index as the program sets it,
// forced off, on, or on over a rectangle fixed to the picture (arg 0 to 3).
struct CrowdedBoard : CanvasFixture
{
    static const int columns = 100;
    static const int rows = 100;
    explicit CrowdedBoard(int indexChoice) : CanvasFixture(QSize(3840, 2160))
    {
        QGraphicsScene *scene = view->graphicsScene();
        if (indexChoice == 1)
            scene->setItemIndexMethod(QGraphicsScene::NoIndex);
        else if (indexChoice >= 2)
            scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
        // A tree over the items' own bounds is made again whenever they grow.
        if (indexChoice == 3)
            scene->setSceneRect(doc->bounds);
        for (int i = 0; i < columns * rows; ++i) {
            auto *s = new LShape(skRectangle, 4, Qt::red, QColor());
            s->firstPoint = corner(i % columns, i / columns);
            s->secondPoint = s->firstPoint + QPointF(30, 14);
            s->rebuildGeometry();
            doc->addElement(s);
            s->addToScene(scene);
        }
        view->viewport()->installEventFilter(&counter);
        QApplication::processEvents();
    }
    static QPointF corner(int column, int row) { return QPointF(20 + column * 38, 20 + row * 21); }
    double timedMove(const QPointF &p) { return moveAndRepaint(*this, p); }
    PaintCounter counter;
};

// One of the 10,000 picked by a click (pick_ms), then with its neighbour
// dragged a few units per move.
void BM_MoveOneOf10000_WithRepaint(benchmark::State &state)
{
    app();
    CrowdedBoard b(int(state.range(0)));
    b.view->setTool(nullptr);
    const QPointF start = CrowdedBoard::corner(10, 10) + QPointF(0, 7);   // on its left edge
    const int moves = 10;
    double picked = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        b.click(start);
        QApplication::processEvents();
        picked += clock.nsecsElapsed() / 1e9;
        // Picked with its neighbour, the frame's handles are out of the way.
        const QList<DElement *> chosen = b.view->selectionTool()->selectedElements();
        if (chosen.size() != 1) {
            state.SkipWithError("the click picked no mark");
            return;
        }
        b.view->selectionTool()->selectOnly({ chosen.first(), b.doc->elements.at(b.doc->elements.indexOf(chosen.first()) + 1) });
        timeDragOfSelection(state, b, start, moves);
    }
    state.counters["pick_ms"] = picked * 1000 / qMax<double>(1, double(state.iterations()));
}
BENCHMARK(BM_MoveOneOf10000_WithRepaint)
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// A rubber band drawn from a gap between marks over 20 x 20 of them, each
// move with its repaint; the selection made on release is select_ms.
void BM_RubberBandOver10000_WithRepaint(benchmark::State &state)
{
    app();
    CrowdedBoard b(int(state.range(0)));
    b.view->setTool(nullptr);
    const QPointF start = CrowdedBoard::corner(2, 2) - QPointF(4, 3);
    const QPointF end = CrowdedBoard::corner(22, 22) - QPointF(4, 3);
    const int moves = 10;
    double selecting = 0;
    int selected = 0;
    for (auto _ : state) {
        b.press(start);
        const int paints = b.counter.paints;
        double spent = 0;
        for (int i = 1; i <= moves; ++i)
            spent += b.timedMove(start + (end - start) * i / moves);
        reportPerMove(state, spent, moves, b.counter.paints - paints, 2);
        QElapsedTimer clock;
        clock.start();
        b.release(end);
        QApplication::processEvents();
        selecting += clock.nsecsElapsed() / 1e9;
        selected = b.view->selectionTool()->selectedElements().size();
        b.view->selectionTool()->deselectAll();
        QApplication::processEvents();
    }
    state.counters["select_ms"] = selecting * 1000 / qMax<double>(1, double(state.iterations()));
    state.counters["selected"] = selected;
}
BENCHMARK(BM_RubberBandOver10000_WithRepaint)
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PenMove30_WithRepaint_Goal1ms(benchmark::State &state) { strokeMoves(state, 0, 30); }
void BM_PenMove3000_WithRepaint_Goal1ms(benchmark::State &state) { strokeMoves(state, 0, 3000); }
void BM_HighlighterMove30_WithRepaint_Goal1ms(benchmark::State &state) { strokeMoves(state, 1, 30); }
void BM_HighlighterMove3000_WithRepaint_Goal1ms(benchmark::State &state) { strokeMoves(state, 1, 3000); }
}

BENCHMARK(BM_PenStrokeOver500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrowDragOver500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAll500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PenMove30_WithRepaint_Goal1ms)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PenMove3000_WithRepaint_Goal1ms)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HighlighterMove30_WithRepaint_Goal1ms)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HighlighterMove3000_WithRepaint_Goal1ms)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    // The tools' debug lines, and the fixture's note that the older drags'
    // fractional points have no exact view point, would drown the numbers.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && type != QtInfoMsg && !msg.startsWith(QLatin1String("no exact view point")))
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    // A brief run (the suite's) leaves out the boards of 10,000 marks.
    static char subset[] = "--benchmark_filter=-Of10000|Over10000";
    return runBenchmarks(argc, argv, subset);
}

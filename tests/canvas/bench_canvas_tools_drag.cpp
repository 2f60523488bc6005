// Time per mouse move event of a drag over a document with 500 elements.
#include "toolsfixture.h"

#include "canvas/tools/tarrow.h"
#include "canvas/tools/tselect.h"
#include "elements/lshape.h"
#include "panels/vmarkerpicker.h"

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
}

BENCHMARK(BM_PenStrokeOver500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrowDragOver500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAll500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

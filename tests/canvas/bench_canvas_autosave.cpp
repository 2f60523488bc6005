// How long the GUI thread is blocked by one autosave of a large document:
// 3840 x 2160 picture with 200 elements, the canvas page's own save path.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "outputfixture.h"

namespace {

CanvasPage *largePage()
{
    static CanvasPage *page = [] {
        auto *p = new CanvasPage(QSize(3840, 2160));
        for (int i = 0; i < 200; ++i) {
            const QRectF r(40 + (i % 20) * 185, 40 + (i / 20) * 205, 150, 150);
            p->addRect(r, QColor::fromHsv((i * 37) % 360, 255, 220));
        }
        return p;
    }();
    return page;
}

void BM_AutosaveBlocksGuiThread(benchmark::State &state)
{
    CanvasPage *p = largePage();
    for (auto _ : state) {
        p->doc->markDirty();
        p->page.updateAutosave();
        if (!p->doc->saved) {
            state.SkipWithError("autosave failed");
            break;
        }
    }
    state.counters["elements"] = double(p->doc->elements.size());
}
BENCHMARK(BM_AutosaveBlocksGuiThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of it that renders the picture, for comparison.
void BM_RenderPicture(benchmark::State &state)
{
    CanvasPage *p = largePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(p->view()->renderImage());
}
BENCHMARK(BM_RenderPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Never write into a real user's data folder or settings.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

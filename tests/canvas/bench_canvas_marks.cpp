// What a document's marks cost as their number grows: a document written by
// an autosave, read back and shown on the canvas page (the page painted),
// then one mark more and an autosave fired by the page's own timer, for
// pictures from 1920 x 1080 to 7680 x 4320 and up to 10,000 marks of each
// kind. Reported: the show (read, shown, painted), the longest stretch the
// GUI thread spends in the event loop during the autosave and its processor
// time until the file is there, and the process's resident memory. The show
// counts reading the file, putting its marks on the page and the first
// paint (show_paint_ms alone).
//
// Run briefly (a small --benchmark_min_time and no filter) it takes only the
// smaller rows; the whole table comes from running it by hand, one row per
// process so that the peak memory is that row's:
//   bench_canvas_marks --benchmark_filter=Marks/3840/2160/1000/3/
#include <QTemporaryDir>


#include "autosavebench.h"
#include "briefrun.h"
#include "platform/freedmemory.h"

using namespace autosavebench;

namespace {

QPixmap photoOfSize(const QSize &size)
{
    // Never freed: a pixmap must not outlive the application object.
    static QSize madeFor;
    static auto *picture = new QPixmap;
    if (madeFor != size) {
        *picture = QPixmap();
        *picture = testpictures::photo(size.width(), size.height());
        madeFor = size;
    }
    return *picture;
}

Page &fixture()
{
    static Page *p = new Page;
    return *p;
}

void paintPage(Page &p)
{
    QCoreApplication::processEvents();
    QWidget *viewport = p.page.canvasView()->viewport();
    benchmark::DoNotOptimize(viewport->grab());
}

// args: picture width, height, marks, kind.
void BM_Marks(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const int count = int(state.range(2));
    const auto kind = MarkKind(state.range(3));
    Page &p = fixture();
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("marks.jpg"));
    clearDataFolder();
    {
        DBrovix *doc = p.show(photoOfSize(size));
        addMarks(p.page, doc, kind, count);
        p.page.updateAutosave();
        if (!doc->hasFilePath() || !QFile::copy(doc->fileDocument->path(), written)) {
            state.SkipWithError("no document to read back");
            return;
        }
    }
    double paintSum = 0, showSum = 0, longest = 0, cpuSum = 0, writtenSum = 0, rssShown = 0;
    for (auto _ : state) {
        clearDataFolder();
        QElapsedTimer clock;
        clock.start();
        DBrovix *doc = p.show(QPixmap(), written);
        const double shownAt = clock.nsecsElapsed() / 1e9;
        paintPage(p);
        const double show = clock.nsecsElapsed() / 1e9;
        paintSum += show - shownAt;
        rssShown = residentMegabytes();
        addMarks(p.page, doc, kind == Mixed ? Rectangles : kind, 1, count);
        const AutosaveTimes times = autosaveBlock(p);
        if (times.longest < 0) {
            state.SkipWithError("autosave did not finish");
            break;
        }
        state.SetIterationTime(show);
        showSum += show;
        longest = qMax(longest, times.longest);
        cpuSum += times.guiCpu;
        writtenSum += times.total;
    }
    const double n = qMax<double>(1, double(state.iterations()));
    state.counters["show_ms"] = showSum * 1000 / n;
    state.counters["show_paint_ms"] = paintSum * 1000 / n;
    state.counters["autosave_longest_ms"] = longest * 1000;
    state.counters["autosave_gui_cpu_ms"] = cpuSum * 1000 / n;
    state.counters["written_ms"] = writtenSum * 1000 / n;
    state.counters["rss_shown_mb"] = rssShown;
    state.counters["rss_peak_mb"] = statusKiB("VmHWM:") / 1024.0;
}

void tableRows(benchmark::internal::Benchmark *b)
{
    b->Args({ 3840, 2160, 0, Mixed });
    b->Args({ 3840, 2160, 100, Mixed });
    b->Args({ 3840, 2160, 1000, Rectangles });
    b->Args({ 3840, 2160, 1000, Arrows });
    b->Args({ 3840, 2160, 1000, Texts });
    b->Args({ 3840, 2160, 10000, Mixed });
    b->Args({ 1920, 1080, 1000, Mixed });
    b->Args({ 7680, 4320, 10000, Mixed });
}
BENCHMARK(BM_Marks)->Name("Marks")->Apply(tableRows)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // As the program's own main does.
    giveFreedBigBuffersBack();
    QTemporaryDir home;
    quietPrivateFolders(home.path());
    QApplication app(argc, argv);
    // A brief run (the suite's) keeps to rows that take a moment.
    static char subset[] = "--benchmark_filter=Marks/(1920/1080/1000/0|3840/2160/100/0)/";
    return runBenchmarks(argc, argv, subset);
}

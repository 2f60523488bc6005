// How long an autosave blocks the GUI thread on a 3840 x 2160 photo with 200
// marks, fired by the canvas page's own autosave timer: the first save of a
// new capture and of a reopened document (nothing encoded yet), and a later
// save after one more mark. The block is the longest single stretch the GUI
// thread spends in the event loop until the file is on disk and the old one
// gone; the goal is 100 ms. A new capture on a page of its own, with marks of
// every kind among them filled shapes, is also saved the way the drag-out tab
// and the Save command ask for it, which waits until the file is there.
#include <QTemporaryDir>

#include "autosavebench.h"
#include "platform/freedmemory.h"

using namespace autosavebench;

namespace {

const QSize kPhotoSize(3840, 2160);
const int kMarks = 200;

QPixmap &photo()
{
    static QPixmap picture = testpictures::photo(kPhotoSize.width(), kPhotoSize.height());
    return picture;
}

void addMarks(WCanvas &page, DBrovix *doc, int count)
{
    QGraphicsScene *scene = page.canvasView()->graphicsScene();
    for (int i = 0; i < count; ++i) {
        const QPointF a(40 + (i % 20) * 185, 40 + (i / 20) * 205);
        auto *shape = new LShape(i % 2 ? skEllipse : skRectangle, 8, QColor::fromHsv((i * 37) % 360, 255, 220),
                                 QColor());
        shape->firstPoint = a;
        shape->secondPoint = a + QPointF(150, 150);
        shape->rebuildGeometry();
        shape->addToScene(scene);
        doc->addElement(shape);
    }
}

Page &fixture()
{
    static Page *p = new Page;
    return *p;
}

double autosaveBlock(Page &p, double *total)
{
    const AutosaveTimes times = autosaveBlock(p);
    *total = times.total;
    return times.longest;
}

void report(benchmark::State &state, double block, double total)
{
    state.SetIterationTime(block);
    state.counters["longest_ms"] = qMax(double(state.counters["longest_ms"]), block * 1000);
    state.counters["written_ms"] += total * 1000;
    state.counters["written_ms"].flags = benchmark::Counter::kAvgIterations;
    state.counters["goal_ms"] = 100;
}

// One autosave, reported; false (and the run marked) when it never finished.
bool timeAutosave(benchmark::State &state, Page &p)
{
    double total = 0;
    const double block = autosaveBlock(p, &total);
    if (block < 0) {
        state.SkipWithError("autosave did not finish");
        return false;
    }
    report(state, block, total);
    return true;
}

void BM_FirstAutosaveOfNewCapture_4KPhoto200Marks_Goal100ms(benchmark::State &state)
{
    Page &p = fixture();
    for (auto _ : state) {
        clearDataFolder();
        DBrovix *doc = p.show(photo());
        addMarks(p.page, doc, kMarks);
        if (!timeAutosave(state, p))
            break;
    }
}
BENCHMARK(BM_FirstAutosaveOfNewCapture_4KPhoto200Marks_Goal100ms)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_FirstAutosaveOfReopenedDocument_4KPhoto200Marks_Goal100ms(benchmark::State &state)
{
    Page &p = fixture();
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("photo.jpg"));
    clearDataFolder();
    {
        DBrovix *doc = p.show(photo());
        addMarks(p.page, doc, kMarks);
        double total = 0;
        if (autosaveBlock(p, &total) < 0 || !QFile::copy(doc->fileDocument->path(), saved)) {
            state.SkipWithError("no document to reopen");
            return;
        }
    }
    for (auto _ : state) {
        clearDataFolder();
        DBrovix *doc = p.show(photo(), saved);
        addMarks(p.page, doc, 1);
        if (!timeAutosave(state, p))
            break;
    }
}
BENCHMARK(BM_FirstAutosaveOfReopenedDocument_4KPhoto200Marks_Goal100ms)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_LaterAutosave_4KPhoto200Marks_Goal100ms(benchmark::State &state)
{
    Page &p = fixture();
    clearDataFolder();
    DBrovix *doc = p.show(photo());
    addMarks(p.page, doc, kMarks);
    double total = 0;
    if (autosaveBlock(p, &total) < 0) {
        state.SkipWithError("first autosave did not finish");
        return;
    }
    for (auto _ : state) {
        addMarks(p.page, doc, 1);
        if (!timeAutosave(state, p))
            break;
    }
    state.counters["elements"] = double(doc->elements.size());
}
BENCHMARK(BM_LaterAutosave_4KPhoto200Marks_Goal100ms)->Unit(benchmark::kMillisecond)->UseManualTime();

// The part of a save that renders the picture, for comparison.
void BM_RenderPicture_4KPhoto200Marks(benchmark::State &state)
{
    Page &p = fixture();
    if (!p.doc() || p.doc()->elements.size() < kMarks) {
        DBrovix *doc = p.show(photo());
        addMarks(p.page, doc, kMarks);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(p.page.canvasView()->renderImage());
}
BENCHMARK(BM_RenderPicture_4KPhoto200Marks)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a user meets first: a page of its own, a new capture, marks of every
// kind with 200 filled shapes among them. Each iteration times the first
// autosave fired by the timer and a later one after one more mark, then the
// same two begun the way the drag-out tab begins them (the picture drawn at
// once, the file written on the worker while events go on), and for
// comparison the save that waits until the file is written.
struct NewPage
{
    NewPage()
    {
        clearDataFolder();
        doc = page.show(photo());
        autosavebench::addMarks(page.page, doc, FilledShapes, kMarks);
        autosavebench::addMarks(page.page, doc, Mixed, 60, kMarks);
    }
    void oneMore() { autosavebench::addMarks(page.page, doc, FilledShapes, 1, kMarks + 60 + ++added); }
    Page page;
    DBrovix *doc = nullptr;
    int added = 0;
};

// The longest the GUI thread is held by a save begun now, until its file
// is there; negative when it never came.
double begunNow(Page &p)
{
    QElapsedTimer asked;
    asked.start();
    p.page.beginSaveNow();
    const double begin = asked.nsecsElapsed() / 1e9;
    const AutosaveTimes rest = autosaveBlock(p);
    return rest.longest < 0 ? -1 : qMax(begin, rest.longest);
}

double waitedFor(Page &p)
{
    QElapsedTimer asked;
    asked.start();
    p.page.updateAutosave();
    return asked.nsecsElapsed() / 1e9;
}

void BM_FirstAutosaveOfNewPage_4KPhotoEveryKindAnd200Filled_Goal100ms(benchmark::State &state)
{
    double firstTimer = 0, laterTimer = 0, firstNow = 0, laterNow = 0, firstWaited = 0, laterWaited = 0;
    for (auto _ : state) {
        double first = 0, later = 0;
        {
            auto p = std::make_unique<NewPage>();
            first = autosaveBlock(p->page).longest;
            p->oneMore();
            later = autosaveBlock(p->page).longest;
        }
        double now = 0, nowLater = 0;
        {
            auto p = std::make_unique<NewPage>();
            now = begunNow(p->page);
            p->oneMore();
            nowLater = begunNow(p->page);
        }
        {
            auto p = std::make_unique<NewPage>();
            firstWaited = qMax(firstWaited, waitedFor(p->page));
            p->oneMore();
            laterWaited = qMax(laterWaited, waitedFor(p->page));
        }
        if (first < 0 || later < 0 || now < 0 || nowLater < 0) {
            state.SkipWithError("autosave did not finish");
            break;
        }
        firstTimer = qMax(firstTimer, first);
        laterTimer = qMax(laterTimer, later);
        firstNow = qMax(firstNow, now);
        laterNow = qMax(laterNow, nowLater);
        state.SetIterationTime(qMax(qMax(first, later), qMax(now, nowLater)));
    }
    state.counters["first_timer_ms"] = firstTimer * 1000;
    state.counters["later_timer_ms"] = laterTimer * 1000;
    state.counters["first_begun_now_ms"] = firstNow * 1000;
    state.counters["later_begun_now_ms"] = laterNow * 1000;
    state.counters["first_waited_for_ms"] = firstWaited * 1000;
    state.counters["later_waited_for_ms"] = laterWaited * 1000;
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_FirstAutosaveOfNewPage_4KPhotoEveryKindAnd200Filled_Goal100ms)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The memory a 4K capture holds, shown and painted on a page, before its
// first autosave and once the file is written: the save leaves no second
// full-size picture behind.
void BM_ResidentMemoryAroundFirstAutosave_4KPhoto(benchmark::State &state)
{
    double before = 0, after = 0;
    for (auto _ : state) {
        clearDataFolder();
        auto p = std::make_unique<Page>();
        DBrovix *doc = p->show(photo());
        autosavebench::addMarks(p->page, doc, Mixed, 12);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(p->page.canvasView()->viewport()->grab());
        before = residentMegabytes();
        const AutosaveTimes first = autosaveBlock(*p);
        QCoreApplication::processEvents();
        after = residentMegabytes();
        if (first.longest < 0) {
            state.SkipWithError("autosave did not finish");
            break;
        }
        state.SetIterationTime(first.total);
    }
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = after;
}
BENCHMARK(BM_ResidentMemoryAroundFirstAutosave_4KPhoto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    giveFreedBigBuffersBack();
    QTemporaryDir home;
    quietPrivateFolders(home.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What a large document costs the scene apart from drawing its marks: a
// document of many marks read from its file and shown in place of the one
// before (read, put on the page, the previous one taken off and deleted,
// each timed alone), and a zoomed-in corner of it painted and scrolled, with
// the scene's item index as the program sets it, or forced off or on.
//
//   bench_canvas_scene --benchmark_filter=Show/10000/
#include <QScrollBar>
#include <QTemporaryDir>

#include "autosavebench.h"
#include "briefrun.h"

using namespace autosavebench;

namespace {

// The index method a row asks for: as the program sets it, none, the tree,
// the tree over a rectangle fixed to the document's frame.
enum IndexChoice { AsSet, NoIndex, TreeIndex, TreeOverFrame };

Page &fixture()
{
    static Page *p = new Page;
    return *p;
}

// A document of count mixed marks over a 4K picture, written by an autosave
// and copied out of the data folder; made once for each count.
QString writtenDocument(int count)
{
    static QTemporaryDir *dir = new QTemporaryDir;
    const QString path = dir->filePath(QStringLiteral("marks%1.jpg").arg(count));
    if (QFileInfo::exists(path))
        return path;
    Page &p = fixture();
    clearDataFolder();
    DBrovix *doc = p.show(testpictures::photo(3840, 2160));
    addMarks(p.page, doc, Mixed, count);
    p.page.updateAutosave();
    if (!doc->hasFilePath() || !QFile::copy(doc->fileDocument->path(), path))
        return QString();
    return path;
}

void applyIndex(Page &p, IndexChoice choice)
{
    QGraphicsScene *scene = p.page.canvasView()->graphicsScene();
    if (choice == NoIndex)
        scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    else if (choice == TreeIndex || choice == TreeOverFrame)
        scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    if (choice == TreeOverFrame && p.page.shownDocument())
        scene->setSceneRect(p.page.shownDocument()->bounds);
}

double secondsSince(QElapsedTimer &clock)
{
    const double s = clock.nsecsElapsed() / 1e9;
    clock.restart();
    return s;
}

// The page showing the document of count marks, read from its file, with
// the index the row asks for; null when there is no such document.
Page *shownFromFile(benchmark::State &state, QString &written)
{
    written = writtenDocument(int(state.range(0)));
    if (written.isEmpty()) {
        state.SkipWithError("no document to read back");
        return nullptr;
    }
    Page &p = fixture();
    p.show(QPixmap(), written);
    applyIndex(p, IndexChoice(state.range(1)));
    return &p;
}

void paintViewport(Page &p)
{
    QCoreApplication::processEvents();
    QWidget *viewport = p.page.canvasView()->viewport();
    benchmark::DoNotOptimize(viewport->grab());
}

// args: marks, index choice. The time is the read, the show and the drop of
// the previous document, without the first paint.
void BM_Show(benchmark::State &state)
{
    const auto choice = IndexChoice(state.range(1));
    QString written;
    // The previous document of the first round holds as many marks.
    Page *shown = shownFromFile(state, written);
    if (!shown)
        return;
    Page &p = *shown;
    paintViewport(p);
    double read = 0, scene = 0, drop = 0, paint = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *next = new DFileDocument(written);
        DBrovix *doc = next->document();
        const double readRound = secondsSince(clock);
        p.page.setDocument(doc);
        applyIndex(p, choice);
        const double sceneRound = secondsSince(clock);
        p.drop();
        p.shown = doc;
        const double dropRound = secondsSince(clock);
        state.SetIterationTime(readRound + sceneRound + dropRound);
        read += readRound;
        scene += sceneRound;
        drop += dropRound;
        paintViewport(p);
        paint += secondsSince(clock);
    }
    const double n = qMax<double>(1, double(state.iterations()));
    state.counters["read_ms"] = read * 1000 / n;
    state.counters["scene_ms"] = scene * 1000 / n;
    state.counters["drop_ms"] = drop * 1000 / n;
    state.counters["paint_ms"] = paint * 1000 / n;
}
BENCHMARK(BM_Show)
    ->Name("Show")
    ->Args({ 10000, AsSet })
    ->Args({ 10000, NoIndex })
    ->Args({ 10000, TreeIndex })
    ->Args({ 10000, TreeOverFrame })
    ->Args({ 1000, AsSet })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// args: marks, index choice, zoom in percent. The page zoomed in on the
// picture's lower right corner: the first paint there (first_paint_ms), then
// one round is a scroll by a tenth of the view and its paint.
void BM_ZoomedCorner(benchmark::State &state)
{
    const float zoom = float(state.range(2)) / 100.0f;
    QString written;
    Page *shown = shownFromFile(state, written);
    if (!shown)
        return;
    Page &p = *shown;
    BxCanvas *view = p.page.canvasView();
    view->doZoomToPercent(zoom);
    QCoreApplication::processEvents();
    QScrollBar *across = view->horizontalScrollBar();
    QScrollBar *down = view->verticalScrollBar();
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QElapsedTimer clock;
    clock.start();
    paintViewport(p);
    const double first = secondsSince(clock);
    const int step = qMax(1, view->viewport()->width() / 10);
    int round = 0;
    for (auto _ : state) {
        clock.restart();
        // Back and forth along the bottom edge, never past the corner.
        across->setValue(across->maximum() - step * (round++ % 8));
        paintViewport(p);
        state.SetIterationTime(secondsSince(clock));
    }
    state.counters["first_paint_ms"] = first * 1000;
    state.counters["view_w"] = view->viewport()->width();
    view->doZoomToPercent(1.0f);
}
BENCHMARK(BM_ZoomedCorner)
    ->Name("ZoomedCorner")
    ->Args({ 10000, AsSet, 200 })
    ->Args({ 10000, NoIndex, 200 })
    ->Args({ 10000, TreeIndex, 200 })
    ->Args({ 10000, TreeOverFrame, 200 })
    ->Args({ 10000, AsSet, 100 })
    ->Args({ 10000, NoIndex, 100 })
    ->Args({ 10000, TreeIndex, 100 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    quietPrivateFolders(home.path());
    QApplication app(argc, argv);
    // A brief run (the suite's) keeps to the smaller document.
    static char subset[] = "--benchmark_filter=Show/1000/";
    return runBenchmarks(argc, argv, subset);
}

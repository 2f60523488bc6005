// How long an autosave blocks the GUI thread on a 3840 x 2160 photo with 200
// marks, fired by the canvas page's own autosave timer: the first save of a
// new capture and of a reopened document (nothing encoded yet), and a later
// save after one more mark. The block is the longest single stretch the GUI
// thread spends in the event loop until the file is on disk and the old one
// gone; the goal is 100 ms.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "outputfixture.h"
#include "tests/support/pictures.h"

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

struct Page
{
    Page()
    {
        page.resize(1600, 1000);
        page.pageShown();
        page.autosave()->setSingleShot(true);
        page.autosave()->stop();
    }
    ~Page() { drop(); }

    // Shows a document read from path, or a new capture of a copy of the
    // photo (a copy is a picture nothing has encoded yet).
    DBrovix *show(const QString &path = QString())
    {
        DFileDocument *next = path.isEmpty() ? new DFileDocument(photo().copy()) : new DFileDocument(path);
        DBrovix *doc = next->document();
        page.setDocument(doc);
        drop();
        shown = doc;
        return doc;
    }
    void drop()
    {
        if (!shown)
            return;
        // A save binds the document to a record of its own.
        DFileDocument *owner = shown->fileDocument;
        shown->clearElements();
        delete owner;
        shown = nullptr;
    }
    DBrovix *doc() const { return shown; }

    WCanvas page;
    DBrovix *shown = nullptr;
};

Page &fixture()
{
    static Page *p = new Page;
    return *p;
}

void clearDataFolder()
{
    QDir folder(dataFolderPath());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name != QFileInfo(logFilePath()).fileName())
            folder.remove(name);
}

bool writtenAndAlone(DBrovix *doc)
{
    if (!doc->saved || !doc->hasFilePath())
        return false;
    QStringList files = QDir(dataFolderPath()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QFileInfo(logFilePath()).fileName());
    return files.size() == 1 && QFileInfo(doc->fileDocument->path()).fileName() == files.first();
}

// Fires the autosave timer and runs the event loop until the document file
// is written and alone in the folder and the page has recorded it, then
// 50 ms more for anything the save left queued. Returns the longest single pass through the loop (seconds);
// total gets the time until the file was there.
double autosaveBlock(Page &p, double *total)
{
    DBrovix *doc = p.doc();
    p.page.autosave()->start(0);
    double longest = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 writtenAt = -1;
    while (writtenAt < 0 || clock.nsecsElapsed() - writtenAt < 50000000) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = qMax(longest, pass.nsecsElapsed() / 1e9);
        if (writtenAt < 0 && !p.page.autosave()->isActive() && !p.page.isWritingDocument() && writtenAndAlone(doc))
            writtenAt = clock.nsecsElapsed();
        if (clock.elapsed() > 120000)
            return -1;
    }
    *total = writtenAt / 1e9;
    return longest;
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
        DBrovix *doc = p.show();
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
        DBrovix *doc = p.show();
        addMarks(p.page, doc, kMarks);
        double total = 0;
        if (autosaveBlock(p, &total) < 0 || !QFile::copy(doc->fileDocument->path(), saved)) {
            state.SkipWithError("no document to reopen");
            return;
        }
    }
    for (auto _ : state) {
        clearDataFolder();
        DBrovix *doc = p.show(saved);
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
    DBrovix *doc = p.show();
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
        DBrovix *doc = p.show();
        addMarks(p.page, doc, kMarks);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(p.page.canvasView()->renderImage());
}
BENCHMARK(BM_RenderPicture_4KPhoto200Marks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Never write into a real user's data folder or settings.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The document reader's debug lines would drown the numbers.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Writing and reading a large document: the autosave runs on the GUI thread.
#include "docfixtures.h"

#include "document/dfiledocument.h"
#include "document/pngchunkcontainer.h"
#include "document/variantjson.h"
#include "tests/support/pictures.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kWidth = 3840;
const int kHeight = 2160;

DBrovix* bigDocument(const QPixmap& pic = screenshotLike(kWidth, kHeight), int marks = 200)
{
    auto* doc = new DBrovix(nullptr, doGivenPicture, &pic);
    for (int i = 0; i < marks; ++i) {
        const QPointF a(37 * i % kWidth, 53 * i % kHeight);
        const QPointF b = a + QPointF(120 + i % 50, 80 + i % 30);
        switch (i % 5) {
        case 0: doc->elements << new LArrow(a, b, 16, Qt::red); break;
        case 1: doc->elements << makeShape(skRectangle, a, b); break;
        case 2: doc->elements << makeShape(skEllipse, a, b, Qt::blue); break;
        case 3: {
            QList<QPointF> pts;
            for (int k = 0; k < 31; ++k)
                pts << a + QPointF(k * 4, (k % 7) * 3);
            doc->elements << new LPen(pts, 8, QColor(255, 247, 0, 128), QColor(), 2);
            break;
        }
        default: doc->elements << new LText(QString("Note %1").arg(i), Qt::red, 24, a); break;
        }
    }
    return doc;
}

struct Fixture
{
    Fixture() : doc(bigDocument()), rendered(screenshotLike(kWidth, kHeight)) {}
    ~Fixture()
    {
        doc->clearElements();
        delete doc;
    }
    DBrovix* doc;
    QPixmap rendered;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Encoding the background resource (JPEG against PNG), as after a change.
void BM_EncodeBackground(benchmark::State& state)
{
    Fixture& f = fixture();
    const QPixmap original = f.doc->background()->pixmap;
    for (auto _ : state) {
        f.doc->setBackgroundPixmap(original.copy()); // a new picture: the kept encoding is stale
        benchmark::DoNotOptimize(f.doc->backgroundResource(QUuid::createUuid()));
    }
}
BENCHMARK(BM_EncodeBackground)->Unit(benchmark::kMillisecond);

// The autosave's bytes: rendered JPEG, tree and the kept background.
void BM_EncodeDocumentJpeg(benchmark::State& state)
{
    Fixture& f = fixture();
    f.doc->backgroundResource(QUuid());
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc->encodeJpeg(f.rendered));
}
BENCHMARK(BM_EncodeDocumentJpeg)->Unit(benchmark::kMillisecond);

void BM_EncodeTree(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc->domJson(QUuid::createUuid()));
}
BENCHMARK(BM_EncodeTree)->Unit(benchmark::kMillisecond);

// Reading the tree of a document of 10,000 marks into values, and letting
// go of them.
void BM_ParseTree10000(benchmark::State& state)
{
    static const QString text = [] {
        const QPixmap small = screenshotLike(64, 64);
        DBrovix* doc = bigDocument(small, 10000);
        const QString json = QString::fromUtf8(doc->domJson(QUuid::createUuid()));
        doc->clearElements();
        delete doc;
        return json;
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
    state.counters["tree_kb"] = text.size() / 1024.0;
}
BENCHMARK(BM_ParseTree10000)->Unit(benchmark::kMillisecond);

// Whole autosave: encode and write the file through a save file.
void BM_WriteFile(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir dir;
    DFileDocument file(f.doc, dir.filePath("bench.jpg"));
    file.setPixmap(f.rendered);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.save());
    file.releaseDocument();
    f.doc->fileDocument = nullptr;
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.jpg");
    {
        DFileDocument file(f.doc, path);
        file.setPixmap(f.rendered);
        file.save();
        file.releaseDocument();
        f.doc->fileDocument = nullptr;
    }
    for (auto _ : state) {
        DFileDocument file(path);
        DBrovix* d = file.document();
        benchmark::DoNotOptimize(d->elements.size());
        d->clearElements();
    }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// The PNG form of a 4K desktop screenshot with 200 marks, written through
// the file document as a save to a .png path does; the background's own
// encoding is already kept, so this is the rendered picture's cost.
void BM_SavePngForm_4KScreenshot_Goal300ms(benchmark::State& state)
{
    const QPixmap shot = testpictures::screenshot(kWidth, kHeight);
    DBrovix* doc = bigDocument(shot);
    doc->backgroundResource(QUuid());
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.png");
    DFileDocument file(doc, path);
    file.setPixmap(shot);
    for (auto _ : state) {
        if (!file.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
    state.counters["goal_ms"] = 300;
    file.releaseDocument();
    doc->clearElements();
    delete doc;
}
BENCHMARK(BM_SavePngForm_4KScreenshot_Goal300ms)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The reader's debug lines would drown the numbers.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

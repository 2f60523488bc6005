// Getting work out of the program as a user does it: export to every format
// under every kind of name, copy, cut and paste in long mixed sequences with
// undo and redo, the picture on the real X clipboard as another program sees
// it, and the save-back over the desktop note application's file.
#include <QClipboard>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QGraphicsItem>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <functional>

#include "app/asession.h"
#include "app/utils.h"
#include "canvas/tools/tselect.h"
#include "document/aundostack.h"
#include "document/dclipboard.h"
#include "document/variantjson.h"
#include "chrome/vmessagebox.h"
#include "canvas/tools/ttext.h"
#include "elements/ltext.h"
#include "canvas/palette/vshapepicker.h"
#include "outputfixture.h"
#include "toolsfixture.h"

namespace {

// Filled by watchMessages(), emptied by init() before a row and checked by cleanup() after it, so
// a complaint is charged to the row that caused it. The random edit test also looks at it after
// each step.
QStringList g_badMessages;
// The handler that was in place when initTestCase() ran. It may be null, which is why
// watchMessages() tests it before passing a message on.
QtMessageHandler g_previousHandler = nullptr;

// Records a message in g_badMessages when it is above debug and info level and either mentions
// null, range, scene or item in any letter case, or is critical or fatal. A warning "Index out of
// range" is recorded, while a warning with none of those words is not. Recording doesn't swallow
// anything: the message still goes on to the previous handler.
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages with this opening are let through whatever their level, because the test comes
    // before the word and severity checks.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("no exact view point"))) {
        const QString m = message.toLower();
        if (m.contains("null") || m.contains("range") || m.contains("scene") || m.contains("item")
            || type == QtCriticalMsg || type == QtFatalMsg)
            g_badMessages << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// These switches turn the test binary into the second program: main() compares them with argv[1],
// and the tests start their own executable with one of them.
const char readerSwitch[] = "--read-clipboard";
const char writeTextSwitch[] = "--write-text";
const char writeImageSwitch[] = "--write-image";

// Reduces a picture to a short string that can be compared across processes, since the reader
// prints it on its output. The size is put in front, as in "240x120:" and then the hash, so that
// two pictures with the same bytes but different row lengths still differ. A null picture gives
// "null", which can't match a real one.
QByteArray pixelHash(const QImage &image)
{
    if (image.isNull())
        return QByteArrayLiteral("null");
    // One common pixel format makes the hash depend on the colours alone. A picture decoded from a
    // file and one rendered in the view may be stored differently and still have to compare equal.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Rows are fed in one at a time and only up to width * 4 bytes, so whatever lies between rows
    // in memory has no part in the hash.
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4);
    return QByteArray::number(argb.width()) + 'x' + QByteArray::number(argb.height()) + ':'
           + hash.result().toHex();
}

// The other program: prints the clipboard picture's size and pixel hash and
// the private entry's bytes.
int runReader()
{
    // Qt may give no mime data here, so the pointer is tested before the private entry is asked
    // for.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QByteArray mark = data ? data->data(brovixClipboardFormat()) : QByteArray();
    // A missing private entry is printed as "-", so the line has two fields either way and the
    // tests can compare it as a whole.
    std::printf("%s %s\n", pixelHash(QApplication::clipboard()->image()).constData(),
                mark.isEmpty() ? "-" : mark.toHex().constData());
    std::fflush(stdout);
    return 0;
}

// The other program puts something on the clipboard and serves it until it
// is stopped.
int runWriter(bool text)
{
    // The words and the picture's size and colour are repeated as expected values in
    // anotherProgramsClipboardIsNotOurs(); change them in both places.
    if (text) {
        QApplication::clipboard()->setText(QStringLiteral("plain words"));
    } else {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(QColor(250, 200, 0));
        QApplication::clipboard()->setImage(image);
    }
    // Printed only after the clipboard has been set, as the parent takes this line as the signal
    // to go on. Output to a pipe is buffered, so without the flush the line would stay in this
    // process while the event loop runs.
    std::printf("ready\n");
    std::fflush(stdout);
    // An upper limit for the case that the parent goes away without stopping this process.
    QTimer::singleShot(20000, &QCoreApplication::quit);
    // On X the owner of the clipboard hands the data over on request, so the process has to stay
    // alive and handle events for as long as others may read it.
    return QApplication::exec();
}

// Runs the event loop in 20 ms slices until the condition holds or the time is up. It does not
// report which of the two happened, so callers check the condition again afterwards.
void waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(20);
}

// Starts this binary as the reader and returns its line, "hash mark", with the line end stripped.
// This process owns the clipboard while the reader asks for it, so it waits in an event loop: a
// blocking waitForFinished() would keep it from answering the request.
QString readFromAnotherProgram()
{
    QProcess reader;
    QEventLoop loop;
    // Connected before the start so that a reader that ends quickly can't be missed.
    QObject::connect(&reader, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // Ends the wait if the reader hangs or can't be started, as finished() isn't emitted in the
    // latter case. The result is then whatever was printed, possibly nothing, and the caller's
    // comparison fails.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    reader.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(readerSwitch) });
    loop.exec();
    return QString::fromLocal8Bit(reader.readAllStandardOutput()).simplified();
}


// Every file under the folder with its size, so that a stray or partial
// file shows up as a difference.
QStringList listing(const QString &folder)
{
    // Entries are relative to the folder, such as "/plain.txt 7" for a file of seven bytes or
    // "/taken.png dir" for a folder. Hidden entries are included, so a temporary file with a
    // leading dot shows up too.
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath().mid(folder.size()) + QLatin1Char(' ')
                   + (it.fileInfo().isDir() ? QStringLiteral("dir") : QString::number(it.fileInfo().size()));
    }
    // The iterator promises no order, and two listings are compared entry by entry.
    out.sort();
    return out;
}


// The document as its elements write themselves. Undo of a removal puts the
// elements back at the end of the list, so the order is not compared.
QByteArray tree(DBrovix *doc)
{
    QList<QByteArray> written;
    // Each element is written to a separate piece of JSON, so the sort below moves whole elements
    // and mixes nothing between them. Two equal elements stay two entries, so a duplicated or lost
    // mark still changes the result.
    for (DElement *e : qAsConst(doc->elements)) {
        QVariantList nodes;
        e->write(nodes);
        bool ok = false;
        written << VariantJson::write(nodes, ok);
    }
    std::sort(written.begin(), written.end());
    return written.join('\n');
}

// Keeps the order of the list, so that a box can be matched with its source by index.
QList<QRectF> boxes(const QList<DElement *> &elements)
{
    QList<QRectF> out;
    for (DElement *e : elements)
        out << e->boundingRect();
    return out;
}



// The tests rely on the rectangle being the first entry of the shape picker.
ITool *rectangleTool(VPaintTools *panel)
{
    return panel->shapePicker()->tools().at(0);
}

} // namespace

// One object serves all rows, with init() and cleanup() run around each. State that outlives a row
// is therefore held in few places: the session settings, the data folder, the clipboard and the
// tmp folder.
class TstOutputWorkflows : public QObject
{
    Q_OBJECT
private slots:
    // The handler is installed once for the whole run, and the one it replaces is kept for
    // watchMessages() to call.
    void initTestCase() { g_previousHandler = qInstallMessageHandler(watchMessages); }
    void init();
    void cleanup();

    void exportEveryFormat_data();
    void exportEveryFormat();
    void exportRefusedLeavesEverythingAsItWas_data();
    void exportRefusedLeavesEverythingAsItWas();

    void pasteOffsetsAndCutRoundTrip();
    void editSequencesUndoAndRedoExactly_data();
    void editSequencesUndoAndRedoExactly();

    void clipboardPictureIsExactlyWhatWasCopied();
    void anotherProgramsClipboardIsNotOurs_data();
    void anotherProgramsClipboardIsNotOurs();

    void saveBackOverExistingFile_data();
    void saveBackOverExistingFile();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void writingThroughALink_data();
    void writingThroughALink();

    void printModesOnPdf_data();
    void printModesOnPdf();

    void textBeingTypedIsWhatGoesOut_data();
    void textBeingTypedIsWhatGoesOut();
    void autosaveWhileTypingKeepsTheText();

private:
    // Shared by all rows. Files put here are either removed after use or carry the row's seed in
    // their name, so that one row doesn't read what another left. Tests that count files use a
    // folder of their own instead.
    QTemporaryDir tmp;
};

// Gives each row an empty data folder, an empty system clipboard and an empty message list. The
// folder is removed first and then made again, so that files from an earlier row don't show up in
// a listing.
void TstOutputWorkflows::init()
{
    QVERIFY(tmp.isValid());
    g_badMessages.clear();
    QDir(dataFolderPath()).removeRecursively();
    ensureDataFolder();
    QApplication::clipboard()->clear();
}

// Runs after a failed row as well. The message check comes last because a failing QVERIFY2 returns
// at once, which would skip the resets and carry pending message expectations and session settings
// into the next row.
void TstOutputWorkflows::cleanup()
{
    cancelPendingModals();
    ASession::resetForTesting();
    QVERIFY2(g_badMessages.isEmpty(), qPrintable(g_badMessages.join('\n')));
}

// The extension is given in several letter cases, and "two.dots.png" shows that the last suffix
// decides. Rows marked exact are compared pixel by pixel; JPEG loses detail and PDF has no pixels
// of its own, so those are checked by sampling colours.
void TstOutputWorkflows::exportEveryFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");   // empty: PDF
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("overwrite");
    const struct {
        const char *name;
        const char *format;
        bool exact;
    } rows[] = {
        { "out.png", "png", true },    { "OUT.PNG", "png", true },   { "out.bmp", "bmp", true },
        { "Out.BMP", "bmp", true },    { "out.jpg", "jpeg", false }, { "out.JPG", "jpeg", false },
        { "out.jpeg", "jpeg", false }, { "out.tif", "tiff", true },  { "out.TIFF", "tiff", true },
        { "out.pdf", "", false },      { "out.Pdf", "", false },     { "two.dots.png", "png", true },
    };
    for (const auto &r : rows) {
        // Runs each name twice, into an empty folder and over an existing file.
        for (bool overwrite : { false, true })
            QTest::newRow(qPrintable(QString::fromLatin1(r.name) + (overwrite ? " over a file" : "")))
                << QString::fromLatin1(r.name) << QByteArray(r.format) << r.exact << overwrite;
    }
}

// The file reads back with a standard decoder at the document's size and
// colours, replaces a file of that name, and nothing else appears anywhere.
void TstOutputWorkflows::exportEveryFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, exact);
    QFETCH(bool, overwrite);
    // A folder for this row alone, so that the listing below can demand exactly one entry.
    QTemporaryDir out;
    CanvasPage p(QSize(240, 120));
    p.addRect(QRectF(20, 20, 40, 40));
    const QString path = out.filePath(name);
    if (overwrite) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(3 << 20, 'z'));   // larger than any export here
    }
    // Taken after the page is built, so that only what the export itself adds to the data folder
    // would differ.
    const QStringList dataBefore = listing(dataFolderPath());
    QVERIFY(p.page.exportToFile(path));
    // A successful export counts as saving and clears the dirty flag; the refused exports below
    // must leave it set.
    QVERIFY(!p.doc->dirty);
    // The listing goes into subfolders and includes hidden files, so a leftover temporary would
    // make it two. The next check compares the name letter for letter, so "OUT.PNG" must not turn
    // into "out.png".
    QCOMPARE(listing(out.path()).size(), 1);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ name });
    QCOMPARE(listing(dataFolderPath()), dataBefore);

    if (format.isEmpty()) {
        const QString info = runTool(QStringLiteral("pdfinfo"), { path });
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
        const QString base = tmp.filePath(QStringLiteral("page"));
        // With -singlefile the tool writes base.png without a page number, which is the name read
        // back next.
        runTool(QStringLiteral("pdftoppm"), { "-r", "30", "-png", "-singlefile", path, base });
        const QImage page(base + QStringLiteral(".png"));
        // The picture is already in memory. Removing the file keeps a later row from reading this
        // page if its own conversion produces nothing.
        QFile::remove(base + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > page.height());   // a wide document prints in landscape
        // Samples an eighth of the page width to either side of the middle: on a page 350 pixels
        // wide that is x = 132 for the red half and 218 for the blue. Staying near the middle
        // keeps clear of the margins.
        QVERIFY(isRed(page.pixelColor(page.width() / 2 - page.width() / 8, page.height() / 2)));
        QVERIFY(isBlue(page.pixelColor(page.width() / 2 + page.width() / 8, page.height() / 2)));
        return;
    }
    QImageReader reader(path);
    // The format is then found from the bytes and not from the name, so a PNG written under the
    // name "out.bmp" is reported as png and fails the comparison.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(240, 120));
    const QImage rendered = p.view()->renderImage().toImage();
    if (exact) {
        QCOMPARE(pixelHash(image), pixelHash(rendered));
    } else {
        // The points lie well inside flat areas, away from edges where JPEG smears colours. The
        // mark covers 20 to 60 both ways, so (40, 40) is its centre, and its green may read 153 to
        // 167 with red and blue below 8.
        QVERIFY(isRed(image.pixelColor(90, 60)));
        QVERIFY(isBlue(image.pixelColor(200, 60)));
        const QColor green = image.pixelColor(40, 40);
        QVERIFY(qAbs(green.green() - 160) < 8 && green.red() < 8 && green.blue() < 8);
    }
}

// The rows fall into three groups by message: a bad name, an unknown or absent extension, and a
// write that fails. "CON" has no extension either but expects the bad name message, so the name
// has to be judged before the extension.
void TstOutputWorkflows::exportRefusedLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString invalid = QStringLiteral("Invalid Filename. The name you entered is not valid for a file.");
    const QString unsupported = QStringLiteral(
        "Unsupported Extension.\n This installation does not support that file type. Please contact Brovix Support.");
    const QString failed = QStringLiteral("Internal Error.\n Error saving file; pixmap save returned false.");
    QTest::newRow("no extension") << "picture" << unsupported;
    QTest::newRow("trailing dot") << "picture." << invalid;
    QTest::newRow("unknown extension") << "picture.doc" << unsupported;
    QTest::newRow("reserved device name") << "CON" << invalid;
    QTest::newRow("question mark") << "what?.png" << invalid;
    // plain.txt and the folders taken.png and taken.pdf are made by the test itself, so these
    // names must match the ones there.
    QTest::newRow("folder that is a file") << "plain.txt/out.png" << failed;
    QTest::newRow("folder that is a file pdf") << "plain.txt/out.pdf" << failed;
    QTest::newRow("missing folder jpg") << "nowhere/out.JPG" << failed;
    QTest::newRow("name of a folder") << "taken.png" << failed;
    QTest::newRow("name of a folder pdf") << "taken.pdf" << failed;
}

void TstOutputWorkflows::exportRefusedLeavesEverythingAsItWas()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir out;
    {
        // The inner block closes the file, so that its seven bytes are on disk when the listing is
        // taken.
        QFile plain(out.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("keep me");
    }
    QVERIFY(QDir(out.path()).mkpath(QStringLiteral("taken.png")));
    QVERIFY(QDir(out.path()).mkpath(QStringLiteral("taken.pdf")));
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    const QStringList before = listing(out.path());
    const QStringList dataBefore = listing(dataFolderPath());
    // Set up before the export, because the message appears while exportToFile() runs and the text
    // is compared directly after it. The test owns the string and frees it through the scoped
    // pointer.
    QScopedPointer<QString> shown(expectMessage());
    QVERIFY(!p.page.exportToFile(out.filePath(path)));
    QCOMPARE(*shown, message);
    // The edits still count as unsaved after a refusal.
    QVERIFY(p.doc->dirty);
    QCOMPARE(listing(out.path()), before);
    QCOMPARE(listing(dataFolderPath()), dataBefore);
}

// Each paste lands a further 10 right and down; a cut brings back exactly
// what it took, and undo of the cut puts the originals back.
void TstOutputWorkflows::pasteOffsetsAndCutRoundTrip()
{
    CanvasFixture f(QSize(800, 600));
    f.choose(rectangleTool(f.panel));
    f.drag(QPointF(100, 100), { QPointF(120, 120), QPointF(200, 180) });
    f.drag(QPointF(300, 200), { QPointF(320, 220), QPointF(400, 300) });
    // The element at index 0 is there from the start and the two drawn marks follow it, which is
    // why marks are taken with mid(1) throughout.
    QCOMPARE(f.doc->elements.size(), 3);
    const QList<DElement *> originals = f.doc->elements.mid(1);
    const QList<QRectF> source = boxes(originals);
    f.view->setTool(nullptr);
    f.page->onSelectAll();
    // Select all takes the two marks and leaves the first element out, so the cut further down
    // leaves one element.
    QCOMPARE(f.view->selectionTool()->selectedElements().size(), 2);
    f.page->onCopy();
    // A box with its corner at (100, 100) lands at (110, 110), (120, 120) and (130, 130), while
    // the list grows to 5, 7 and 9 elements. Pasted elements are appended in the order of their
    // sources, which is what makes the comparison by index valid.
    for (int k = 1; k <= 3; ++k) {
        f.page->onPaste();
        QCOMPARE(f.doc->elements.size(), 3 + 2 * k);
        const QList<QRectF> pasted = boxes(f.doc->elements.mid(f.doc->elements.size() - 2));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(pasted.at(i), source.at(i).translated(10 * k, 10 * k));
    }
    // Three pastes are three undo steps.
    for (int k = 0; k < 3; ++k)
        f.page->onUndo();
    // This compares pointers: the original elements must still be in the list, in their old order,
    // not equal copies of them.
    QCOMPARE(f.doc->elements, (QList<DElement *>{ f.doc->elements.first() } + originals));

    const QByteArray whole = tree(f.doc);
    f.page->onSelectAll();
    f.page->onCut();
    QCOMPARE(f.doc->elements.size(), 1);
    f.page->onPaste();
    QCOMPARE(f.doc->elements.size(), 3);
    // The offset starts again at 10 after the cut, although three pastes were made before it.
    QCOMPARE(boxes(f.doc->elements.mid(1)), (QList<QRectF>{ source.at(0).translated(10, 10),
                                                            source.at(1).translated(10, 10) }));
    // The first undo takes back the paste, the second the cut.
    f.page->onUndo();
    f.page->onUndo();
    QCOMPARE(tree(f.doc), whole);
    // Undo of the cut brings back the very same objects, so a removed element has to be kept alive
    // for as long as the undo step exists.
    QCOMPARE(f.doc->elements.mid(1), originals);
}

// Fixed seeds make each row repeat the same sequence, so a failure can be run again by its row
// name.
void TstOutputWorkflows::editSequencesUndoAndRedoExactly_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : { 1u, 7u, 42u, 2024u })
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

// Random drawing, selecting, copying, cutting, pasting and deleting with
// undo and redo in between; then undo of everything gives back the start
// and redo of everything the end, and a saved copy reads back equal.
void TstOutputWorkflows::editSequencesUndoAndRedoExactly()
{
    QFETCH(quint32, seed);
    CanvasFixture f(QSize(800, 600));
    QRandomGenerator rng(seed);
    const QByteArray start = tree(f.doc);
    QStringList steps;
    // Captures by reference, so a failure message lists the steps done up to that moment.
    auto where = [&]() { return QString("seed %1, steps: %2").arg(seed).arg(steps.join(", ")); };
    for (int step = 0; step < 60; ++step) {
        // Gives 0 to 9. Paste has two of the ten values, so marks tend not to run out under cut
        // and delete, and 9 falls to redo as the default.
        const int op = rng.bounded(10);
        switch (op) {
        case 0: {
            // The start is at most (639, 489) and the far corner at most 119 right and 79 down of
            // it, so the drag ends at (758, 568) at the latest, inside the 800 x 600 canvas.
            const QPointF a(40 + rng.bounded(600), 40 + rng.bounded(450));
            f.choose(rectangleTool(f.panel));
            f.drag(a, { a + QPointF(10, 10), a + QPointF(60 + rng.bounded(60), 40 + rng.bounded(40)) });
            f.view->setTool(nullptr);
            steps << "draw";
            break;
        }
        case 1: {
            // A click on a random mark's left edge selects it alone.
            if (f.doc->elements.size() < 2) {
                steps << "(no mark)";
                break;
            }
            // Picks an index from 1 to the last, leaving out the first element: with four elements
            // bounded(3) gives 0 to 2, so the index is 1 to 3. The size check above keeps the
            // bound from being zero.
            DElement *e = f.doc->elements.at(1 + rng.bounded(f.doc->elements.size() - 1));
            const QRectF r = e->boundingRect();
            f.view->setTool(nullptr);
            f.view->selectionTool()->deselectAll();
            // Aims at the outline, a little inside the bounding box, on whole pixels: a left side
            // at 98 gives x = 100.
            f.click(QPointF(std::floor(r.left() + 2.5), std::floor(r.center().y() + 0.5)));
            steps << "select one";
            break;
        }
        // These commands also come up when there is nothing for them to act on, such as a cut
        // without a selection or a redo with nothing undone. They must then pass without a bad
        // message too.
        case 2: f.page->onSelectAll(); steps << "select all"; break;
        case 3: f.page->onCopy(); steps << "copy"; break;
        case 4: f.page->onCut(); steps << "cut"; break;
        case 5: case 6: f.page->onPaste(); steps << "paste"; break;
        case 7: f.page->onDeleteSelection(); steps << "delete"; break;
        case 8: f.page->onUndo(); steps << "undo"; break;
        default: f.page->onRedo(); steps << "redo"; break;
        }
        // Checked after each step and not just in cleanup(), so that the last step in the report
        // is the one that caused the message.
        QVERIFY2(g_badMessages.isEmpty(), qPrintable(where() + "\n" + g_badMessages.join('\n')));
        // Each graphics item of an element in the document must be in the view's scene. This finds
        // an undo or redo that restores the element list but forgets the drawing. Null entries in
        // items() are allowed.
        for (DElement *e : qAsConst(f.doc->elements))
            for (QGraphicsItem *item : e->items())
                QVERIFY2(!item || item->scene() == f.view->graphicsScene(), qPrintable(where()));
    }
    f.view->selectionTool()->deselectAll();
    const QByteArray end = tree(f.doc);
    const int elementsAtEnd = f.doc->elements.size();

    // Saved and read back: the same marks.
    const QString saved = tmp.filePath(QStringLiteral("seq%1.png").arg(seed));
    {
        // The block closes the file, so that all of it is written before it is opened again below.
        QFile file(saved);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.doc->encode(f.view->renderImage(), true));
    }
    {
        DFileDocument back(saved);
        QVERIFY(back.document());
        // Unlike tree(), this also checks the order, since the boxes are compared by index.
        QCOMPARE(back.document()->elements.size(), elementsAtEnd);
        QCOMPARE(boxes(back.document()->elements.mid(1)), boxes(f.doc->elements.mid(1)));
    }

    // Undo of every step gives back the start, and redo of as many steps
    // the end (with any steps undone before the end still to redo).
    AUndoStack *stack = f.view->undoStackOfView();
    // Redo is counted by this depth and not run until nothing is left: a sequence that ends in
    // undos still has later steps to redo, and those would go past the state held in end.
    const int depth = stack->undoCount();
    QList<QByteArray> undone;
    while (stack->canUndo()) {
        f.page->onUndo();
        // Prepending puts the states in forward order. With three steps the undos give the states
        // after 2, 1 and 0 steps, so undone holds those after 0, 1 and 2.
        undone.prepend(tree(f.doc));
    }
    QVERIFY2(tree(f.doc) == start, qPrintable(where()));
    // After redo number i + 1 the document must equal undone[i + 1]. The last redo has no entry
    // there and is compared with end below the loop. If nothing can be undone, both loops do
    // nothing and start and end must be equal.
    for (int i = 0; i < depth; ++i) {
        f.page->onRedo();
        if (i + 1 < depth)
            QVERIFY2(tree(f.doc) == undone.at(i + 1), qPrintable(QString("redo %1 of %2: ").arg(i + 1).arg(depth) + where()));
    }
    QVERIFY2(tree(f.doc) == end, qPrintable(where() + "\n" + QString::fromUtf8(end) + "\n" + QString::fromUtf8(tree(f.doc))));
}

// The picture on the clipboard is exactly the marks (with a selection) or
// the whole picture (without), in this program and in another one.
void TstOutputWorkflows::clipboardPictureIsExactlyWhatWasCopied()
{
    CanvasPage p(QSize(240, 120));
    p.addRect(QRectF(20, 20, 60, 40), QColor(0, 160, 0));
    p.addRect(QRectF(150, 70, 40, 30), QColor(250, 250, 0));

    p.page.onCopy();
    const QByteArray whole = pixelHash(p.view()->renderImage().toImage());
    QCOMPARE(pixelHash(QApplication::clipboard()->image()), whole);
    // A copy without a selection puts no private entry on the clipboard, so the reader prints "-"
    // for it.
    QCOMPARE(readFromAnotherProgram(), QString::fromLatin1(whole + " -"));

    p.view()->selectAll();
    // Rendered before the cut, because the same hash is expected afterwards, when the marks are no
    // longer in the document.
    const QByteArray marks = pixelHash(p.view()->renderSelection().toImage());
    // If both pictures were the same, the checks below couldn't tell a copy of the marks from a
    // copy of the whole.
    QVERIFY(marks != whole);
    p.page.onCopy();
    QCOMPARE(pixelHash(QApplication::clipboard()->image()), marks);
    // The private entry holds the word "brovix", which the reader prints as hex.
    const QString mark = QString::fromLatin1(QByteArray("brovix").toHex());
    QCOMPARE(readFromAnotherProgram(), QString::fromLatin1(marks) + " " + mark);
    // The selection frame is not part of the picture.
    QVERIFY(p.view()->hasSelection());
    QCOMPARE(pixelHash(p.view()->renderImage().toImage()), whole);

    p.page.onCut();
    QCOMPARE(p.doc->elements.size(), 1);
    QCOMPARE(pixelHash(QApplication::clipboard()->image()), marks);
    QCOMPARE(readFromAnotherProgram(), QString::fromLatin1(marks) + " " + mark);
    QVERIFY(clipboardHasBrovixData());
}

void TstOutputWorkflows::anotherProgramsClipboardIsNotOurs_data()
{
    QTest::addColumn<bool>("text");
    QTest::newRow("text") << true;
    QTest::newRow("picture") << false;
}

// After another program takes the clipboard the private mark is gone,
// while the element clipboard still pastes what was copied here.
void TstOutputWorkflows::anotherProgramsClipboardIsNotOurs()
{
    QFETCH(bool, text);
    CanvasPage p;
    p.addRect(QRectF(10, 10, 30, 30));
    p.view()->selectAll();
    p.page.onCopy();
    // Makes sure the mark was there, so that its absence later is the other program's doing.
    QVERIFY(clipboardHasBrovixData());

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 { QString::fromLatin1(text ? writeTextSwitch : writeImageSwitch) });
    QVERIFY(writer.waitForStarted());
    // Also stops when the writer has ended, so that a writer that fails at the start is reported
    // by the next line at once and not after the full wait.
    waitFor([&writer]() { return writer.canReadLine() || writer.state() == QProcess::NotRunning; });
    QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
    // News of the new owner reaches this process as an event and may come after the "ready" line,
    // so the change is waited for and then checked.
    waitFor([]() { return !clipboardHasBrovixData(); });
    QVERIFY(!clipboardHasBrovixData());
    if (text) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plain words"));
    } else {
        const QImage theirs = QApplication::clipboard()->image();
        QCOMPARE(theirs.size(), QSize(30, 20));
        QCOMPARE(theirs.pixelColor(5, 5), QColor(250, 200, 0));
    }
    const int before = p.doc->elements.size();
    // Done while the writer still holds the clipboard, so the pasted mark can't have come from the
    // system clipboard.
    p.page.onPaste();
    QCOMPARE(p.doc->elements.size(), before + 1);
    // Stops the writer ahead of its own 20 second limit. Only its end is waited for; how it ended
    // doesn't matter.
    writer.terminate();
    QVERIFY(writer.waitForFinished(20000));
}

// Rich is 1 when the marks must be readable from the file again and 0 for a plain picture. The
// expected format follows the extension in either letter case.
void TstOutputWorkflows::saveBackOverExistingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rich");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("rich PNG") << "Note.PNG" << 1 << QByteArray("png");
    QTest::newRow("rich JPG") << "Note.JPG" << 1 << QByteArray("jpeg");
    QTest::newRow("rich jpeg") << "note.jpeg" << 1 << QByteArray("jpeg");
    QTest::newRow("flat PNG") << "Note.PNG" << 0 << QByteArray("png");
    QTest::newRow("flat JPG") << "Note.JPG" << 0 << QByteArray("jpeg");
    QTest::newRow("flat bmp") << "note.bmp" << 0 << QByteArray("bmp");
}

// The save-back replaces the application's file whole, in the form its name
// asks for, keeps its permissions, and writes nothing else.
void TstOutputWorkflows::saveBackOverExistingFile()
{
    QFETCH(QString, name);
    QFETCH(int, rich);
    QFETCH(QByteArray, format);
    QTemporaryDir out;
    const QString path = out.filePath(name);
    {
        // The old picture is 500 x 400 and the new one 240 x 120, so the size read back shows
        // which of them is in the file.
        QImage old(500, 400, QImage::Format_RGB32);
        old.fill(Qt::gray);
        QVERIFY(old.save(path, format.constData()));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    }
    // Read back and not taken from the call above, because Qt also reports flags for the current
    // user that were not set explicitly.
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    // These settings are global and stay until cleanup() resets them. They tell onSaveToJandrove()
    // which file to write and in which form.
    ASession::setLaunchedByApp();
    ASession::setRichMode(char(rich));
    ASession::setFileToOpen(path);
    CanvasPage p(QSize(240, 120));
    p.addRect(QRectF(20, 20, 60, 40));
    const QStringList dataBefore = listing(dataFolderPath());
    p.page.onSaveToJandrove();
    QVERIFY(!p.doc->dirty);
    // One name only: no backup or temporary file may stay beside the note.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ name });
    QCOMPARE(listing(dataFolderPath()), dataBefore);
    QCOMPARE(QFileInfo(path).permissions(), permissions);

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(240, 120));
    DFileDocument back(path);
    QVERIFY(back.document());
    // A rich file opens with origin doFromFile and its mark in place, next to the first element. A
    // flat one must open as well, but with another origin.
    if (rich) {
        QCOMPARE(back.document()->origin, doFromFile);
        QCOMPARE(back.document()->elements.size(), 2);
        QCOMPARE(boxes(back.document()->elements.mid(1)), boxes(p.doc->elements.mid(1)));
    } else {
        QVERIFY(back.document()->origin != doFromFile);
    }
}

void TstOutputWorkflows::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("how");   // 0 export, 1 rich save-back, 2 flat save-back
    QTest::newRow("export bmp") << "old.bmp" << 0;
    QTest::newRow("export pdf") << "old.pdf" << 0;
    QTest::newRow("rich save-back") << "old.png" << 1;
    QTest::newRow("flat save-back") << "old.bmp" << 2;
}

// A write cut short (a full disk) leaves the file that was there whole, no
// partial file beside it, says so, and keeps the edits.
void TstOutputWorkflows::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(int, how);
    QTemporaryDir out;
    const QString path = out.filePath(name);
    // Smaller than the limit of 4096 bytes set below, so the limit concerns the new output and not
    // the file already there.
    const QByteArray old(2000, 'o');
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    if (how > 0) {
        ASession::setLaunchedByApp();
        // Only how == 1 gives rich mode; 2 gives the flat save-back through the same call.
        ASession::setRichMode(char(how == 1));
        ASession::setFileToOpen(path);
    }
    CanvasPage p(QSize(600, 400));
    p.addRect(QRectF(20, 20, 60, 40));
    const QStringList before = listing(out.path());
    QScopedPointer<QString> shown(expectMessage());
    {
        // The limit holds for this block only, so that building the page before it and the checks
        // after it can write freely.
        FileSizeLimit limit(4096);
        if (how == 0)
            QVERIFY(!p.page.exportToFile(path));
        else
            p.page.onSaveToJandrove();
    }
    // The wording isn't fixed here, just that the user is told something.
    QVERIFY(!shown->isEmpty());
    QVERIFY(p.doc->dirty);
    QCOMPARE(listing(out.path()), before);
    // The listing compares sizes alone, so the bytes are compared as well.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
}

void TstOutputWorkflows::writingThroughALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("how");
    QTest::newRow("export png") << "linked.png" << 0;
    QTest::newRow("export pdf") << "linked.pdf" << 0;
    QTest::newRow("rich save-back") << "linked.png" << 1;
    QTest::newRow("flat save-back") << "linked.png" << 2;
}

// A name that is a link to a file elsewhere stays a link; the file it points
// to gets the work.
void TstOutputWorkflows::writingThroughALink()
{
    QFETCH(QString, name);
    QFETCH(int, how);
    QTemporaryDir out;
    QVERIFY(QDir(out.path()).mkpath(QStringLiteral("real")));
    // The file has the same name as the link but lies in a subfolder, so the extension asks for
    // the same format on either path.
    const QString target = out.filePath(QStringLiteral("real/") + name);
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QString link = out.filePath(name);
    QVERIFY(QFile::link(target, link));
    if (how > 0) {
        ASession::setLaunchedByApp();
        ASession::setRichMode(char(how == 1));
        ASession::setFileToOpen(link);
    }
    CanvasPage p(QSize(240, 120));
    p.addRect(QRectF(20, 20, 60, 40));
    if (how == 0)
        QVERIFY(p.page.exportToFile(link));
    else
        p.page.onSaveToJandrove();
    QVERIFY(!p.doc->dirty);
    // Putting a finished temporary file in the link's place by a rename would leave an ordinary
    // file here, so the link has to be followed before writing.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    // The target held three bytes, so more than 100 means that the new work arrived there.
    QVERIFY(QFileInfo(target).size() > 100);
}

// The presses are applied from left to right, so "sf" ends in fit. The long runs of - and + go on
// past the point where the scale should stop, to show that it stays within its limits.
void TstOutputWorkflows::printModesOnPdf_data()
{
    QTest::addColumn<QString>("presses");   // f fit, s stretch, + scale up, - scale down
    QTest::addColumn<bool>("fills");
    QTest::newRow("fit") << "f" << false;
    QTest::newRow("stretch") << "s" << true;
    QTest::newRow("down twice") << "f--" << false;
    QTest::newRow("down to the limit") << "f--------" << false;
    QTest::newRow("up to the page") << "f" + QString(30, '+') << true;
    QTest::newRow("stretch then fit") << "sf" << false;
}

// Printed into a PDF: fit keeps the proportions and leaves margins, stretch
// covers the page, and the two halves stay red and blue either way.
void TstOutputWorkflows::printModesOnPdf()
{
    QFETCH(QString, presses);
    QFETCH(bool, fills);
    // Four times as wide as high, a shape far from that of the page, so that fit and stretch give
    // clearly different results.
    CanvasPage p(QSize(400, 100));
    for (QChar c : presses) {
        if (c == 'f') p.view()->doFit();
        else if (c == 's') p.view()->doStretch();
        else if (c == '+') p.view()->printZoomIn();
        else p.view()->printZoomOut();
    }
    const QString pdf = tmp.filePath(QStringLiteral("print.pdf"));
    {
        // The block destroys the printer before the PDF is read by the tool below.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        p.view()->renderToPrinter(&printer);
    }
    const QString base = tmp.filePath(QStringLiteral("printed"));
    runTool(QStringLiteral("pdftoppm"), { "-r", "60", "-png", "-singlefile", pdf, base });
    const QImage page(base + QStringLiteral(".png"));
    // All rows use the same two names, so both files go once the picture is loaded; a failed print
    // can't then be hidden by an earlier one.
    QFile::remove(base + QStringLiteral(".png"));
    QFile::remove(pdf);
    QVERIFY(!page.isNull());
    // The painted area: the rows and columns that are not white.
    QRect painted;
    // Grows the rectangle by one pixel at a time until it encloses all that isn't pure white.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) != QColor(Qt::white))
                painted |= QRect(x, y, 1, 1);
    QVERIFY(!painted.isEmpty());
    // A quarter and three quarters across the painted area are the middles of the two halves,
    // wherever the area lies on the page.
    QVERIFY(isRed(page.pixelColor(painted.left() + painted.width() / 4, painted.center().y())));
    QVERIFY(isBlue(page.pixelColor(painted.left() + 3 * painted.width() / 4, painted.center().y())));
    // On a page of 700 x 500 a fitted 4:1 picture is at most 700 x 175, about a third of the
    // height, so 80 percent needs a stretch or a scale far up. For the others the width must be
    // four times the height within 10 pixels: 640 x 162 is off by 8 and passes, 640 x 163 is off
    // by 12 and fails. An error in height counts four times.
    if (fills) {
        QVERIFY(painted.height() > page.height() * 0.8);
    } else {
        // Within the pixels that the page's edges of the picture may take.
        QVERIFY2(qAbs(painted.width() - 4 * painted.height()) <= 10,
                 qPrintable(QString("%1 x %2").arg(painted.width()).arg(painted.height())));
    }
}

void TstOutputWorkflows::textBeingTypedIsWhatGoesOut_data()
{
    QTest::addColumn<int>("rich");
    QTest::newRow("rich") << 1;
    QTest::newRow("flat") << 0;
}

// A text still being typed when the work goes out is part of it: in the
// picture and in the marks read back.
void TstOutputWorkflows::textBeingTypedIsWhatGoesOut()
{
    QFETCH(int, rich);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("note.png"));
    ASession::setLaunchedByApp();
    ASession::setRichMode(char(rich));
    ASession::setFileToOpen(path);
    CanvasFixture f(QSize(400, 300));
    const QImage before = f.view->renderImage().toImage();
    f.typeNewText(QPointF(100, 100), "Hello");
    const QImage typed = f.view->renderImage().toImage();
    // Makes sure the unfinished text is already in the rendering, as otherwise the comparison with
    // the file would prove nothing about it.
    QVERIFY(typed != before);
    // The text still has the focus here; nothing ended the typing before the save.
    f.page->onSaveToJandrove();
    DFileDocument back(path);
    QVERIFY(back.document());
    // Both are brought to one format first, so that only the pixels are compared and not the way
    // they are stored.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), typed.convertToFormat(QImage::Format_ARGB32));
    if (rich) {
        QCOMPARE(back.document()->elements.size(), 2);
        auto *text = qobject_cast<LText *>(back.document()->elements.last());
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Hello"));
    }
    // Taking the focus away ends the typing before the fixture is taken down.
    f.view->graphicsScene()->setFocusItem(nullptr);
}

// An autosave that comes while a text is typed writes what is typed so far,
// and the next one, after the typing ends, writes the rest.
void TstOutputWorkflows::autosaveWhileTypingKeepsTheText()
{
    CanvasFixture f(QSize(400, 300));
    f.typeNewText(QPointF(100, 100), "Hel");
    // Opens the file afresh at each call, so it sees what is on disk and not the document in
    // memory. The texts in brackets stand in for a failure and show up in the comparison's output.
    auto textInFile = [](const QString &path) {
        DFileDocument back(path);
        if (!back.document() || back.document()->elements.size() != 2)
            return QStringLiteral("(no text)");
        auto *text = qobject_cast<LText *>(back.document()->elements.last());
        return text ? text->text() : QStringLiteral("(not a text)");
    };
    f.page->updateAutosave();
    // The first autosave gives the document its file; without one the next line would have no path
    // to read.
    QVERIFY(f.doc->hasFilePath());
    QCOMPARE(textInFile(f.doc->fileDocument->path()), QStringLiteral("Hel"));
    // The text is still open after the autosave, so these keys must continue it and not start
    // something new.
    QTest::keyClicks(f.view->viewport(), "lo");
    f.view->graphicsScene()->setFocusItem(nullptr);
    // Lets events queued by the end of the typing run before the second autosave.
    QTest::qWait(50);
    f.page->updateAutosave();
    QCOMPARE(textInFile(f.doc->fileDocument->path()), QStringLiteral("Hello"));
}

int main(int argc, char **argv)
{
    // Created ahead of the switches because the reader and the writer need it for the clipboard
    // too.
    QApplication app(argc, argv);
    // Handled before qExec(), which doesn't know these switches and would treat them as wrong
    // arguments.
    if (argc > 1 && qstrcmp(argv[1], readerSwitch) == 0)
        return runReader();
    if (argc > 1 && qstrcmp(argv[1], writeTextSwitch) == 0)
        return runWriter(true);
    if (argc > 1 && qstrcmp(argv[1], writeImageSwitch) == 0)
        return runWriter(false);
    TstOutputWorkflows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canvas_output_workflows.moc"

#pragma once

// Shared by the canvas benchmarks: a canvas page that shows one document at
// a time, the marks they put on it, and an autosave fired by the page's own
// timer and timed on the GUI thread.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <ctime>

#include <benchmark/benchmark.h>

#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "outputfixture.h"
#include "tests/support/peakmemory.h"
#include "tests/support/pictures.h"

namespace autosavebench {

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
    // picture (a copy is a picture nothing has encoded yet).
    DBrovix *show(const QPixmap &picture, const QString &path = QString())
    {
        DFileDocument *next = path.isEmpty() ? new DFileDocument(picture.copy()) : new DFileDocument(path);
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

// The kinds of marks a document is made of; a mixed document takes them in
// turn.
enum MarkKind { Mixed, Rectangles, Arrows, Texts, FilledShapes };

inline DElement *makeMark(MarkKind kind, int i, const QSize &area)
{
    // Spread over the whole picture, row by row, so that most of a large
    // document lies outside the part the page shows.
    const int columns = qMax(1, area.width() / 190);
    const int rows = qMax(1, area.height() / 120);
    const int cell = i % (columns * rows);
    const QPointF a(20 + (cell % columns) * 190 + (i / (columns * rows)) % 7 * 3,
                    20 + (cell / columns) * 120 + (i / (columns * rows)) % 5 * 3);
    const QColor colour = QColor::fromHsv((i * 37) % 360, 255, 220);
    if (kind == Mixed) {
        static const MarkKind turn[] = { Rectangles, Arrows, Texts, FilledShapes };
        const int which = i % 6;
        if (which < 4)
            kind = turn[which];
        else if (which == 4)
            return new LStamp(1 + i % 3, a + QPointF(50, 50));
        else
            return new LPen({ a, a + QPointF(30, 60), a + QPointF(90, -20), a + QPointF(140, 70) }, 6, colour,
                            QColor(), 1);
    }
    switch (kind) {
    case Arrows:
        return new LArrow(a, a + QPointF(150, 80), arrowSize(1), colour);
    case Texts:
        return new LText(QStringLiteral("Note %1").arg(i), colour, float(textPointSize(1)), a);
    case FilledShapes:
    case Rectangles:
    default: {
        auto *shape = new LShape(i % 2 && kind == FilledShapes ? skEllipse : skRectangle, 8, colour,
                                 kind == FilledShapes ? QColor::fromHsv((i * 53) % 360, 160, 250) : QColor());
        shape->firstPoint = a;
        shape->secondPoint = a + QPointF(150, 90);
        shape->rebuildGeometry();
        return shape;
    }
    }
}

inline void addMarks(WCanvas &page, DBrovix *doc, MarkKind kind, int count, int first = 0)
{
    QGraphicsScene *scene = page.canvasView()->graphicsScene();
    const QSize area = doc->bounds.size().toSize();
    for (int i = first; i < first + count; ++i) {
        DElement *mark = makeMark(kind, i, area);
        mark->addToScene(scene);
        doc->addElement(mark);
    }
}

inline void clearDataFolder()
{
    QDir folder(dataFolderPath());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name != QFileInfo(logFilePath()).fileName())
            folder.remove(name);
}

inline bool writtenAndAlone(DBrovix *doc)
{
    if (!doc->saved || !doc->hasFilePath())
        return false;
    QStringList files = QDir(dataFolderPath()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QFileInfo(logFilePath()).fileName());
    return files.size() == 1 && QFileInfo(doc->fileDocument->path()).fileName() == files.first();
}

// The process's resident memory now.
inline double residentMegabytes()
{
    return statusKiB("VmRSS:") / 1024.0;
}

inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct AutosaveTimes
{
    double longest = -1; // the longest single pass through the event loop
    double total = 0;    // until the file was there
    double guiCpu = 0;   // the GUI thread's processor time until then
};

// Fires the autosave timer and runs the event loop until the document file
// is written and alone in the folder and the page has recorded it, then
// 50 ms more for anything the save left queued. longest stays negative when
// the file never came.
inline AutosaveTimes autosaveBlock(Page &p)
{
    AutosaveTimes times;
    DBrovix *doc = p.doc();
    p.page.autosave()->start(0);
    double longest = 0;
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = threadCpuSeconds();
    qint64 writtenAt = -1;
    while (writtenAt < 0 || clock.nsecsElapsed() - writtenAt < 50000000) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = qMax(longest, pass.nsecsElapsed() / 1e9);
        if (writtenAt < 0 && !p.page.autosave()->isActive() && !p.page.isWritingDocument() && writtenAndAlone(doc)) {
            writtenAt = clock.nsecsElapsed();
            times.guiCpu = threadCpuSeconds() - cpuAtStart;
        }
        if (clock.elapsed() > 300000)
            return times;
    }
    times.total = writtenAt / 1e9;
    times.longest = longest;
    return times;
}

// Keeps the test's own data folder and settings away from a real user's,
// and the document reader's debug lines away from the numbers.
inline void quietPrivateFolders(const QString &home)
{
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
}

} // namespace autosavebench

// Kills a program that autosaves without pause at random moments and checks
// that the data folder always holds a complete, readable document file.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cstdio>

#include "outputfixture.h"

namespace {

const char childSwitch[] = "--autosave-child";
// The child saves as the autosave timer does: the file written on a worker
// thread while the GUI thread goes on.
const char workerSwitch[] = "--on-worker";

// The program side: one document saved again and again, each time changed.
int runChild(bool onWorker)
{
    CanvasPage p(QSize(1920, 1080));
    for (int i = 0; i < 50; ++i)
        p.addRect(QRectF(20 + (i % 10) * 150, 20 + (i / 10) * 150, 100, 100), QColor::fromHsv(i * 7, 255, 200));
    bool told = false;
    for (int i = 0;; ++i) {
        p.addRect(QRectF(i % 1800, 900, 20, 20));
        if (onWorker) {
            p.page.autosaveInBackground();
            while (p.page.isWritingDocument())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } else {
            p.page.updateAutosave();
        }
        if (!told && p.doc->saved) {
            std::printf("saved\n");
            std::fflush(stdout);
            told = true;
        }
        QCoreApplication::processEvents();
    }
}

QStringList documentFileNames()
{
    // Saved documents are "<title>_<date>_<time>.jpg"; anything else is a
    // leftover of an interrupted write.
    static const QRegularExpression name(QStringLiteral("^[^.]+\\.jpg$"));
    return documentFiles().filter(name);
}

bool isReadableDocument(const QString &path)
{
    DFileDocument file(path);
    DBrovix *doc = file.document();
    return doc && doc->origin == doFromFile && !doc->readFailed() && doc->hasBackground()
        && doc->elements.size() > 50;
}

} // namespace

enum KillMoment { AtRandom, DuringWrite, BeforeOldFileGoes };
Q_DECLARE_METATYPE(KillMoment)

class TstAutosaveKill : public QObject
{
    Q_OBJECT
private slots:
    void killAtAnyMomentLeavesReadableFile_data();
    void killAtAnyMomentLeavesReadableFile();
};

void TstAutosaveKill::killAtAnyMomentLeavesReadableFile_data()
{
    QTest::addColumn<KillMoment>("moment");
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("at random") << AtRandom << false;
    // A temporary file in the folder: a write is under way.
    QTest::newRow("during a write") << DuringWrite << false;
    // Two documents in the folder: the new one is in place, the old not yet gone.
    QTest::newRow("before the old file goes") << BeforeOldFileGoes << false;
    QTest::newRow("during a write on the worker thread") << DuringWrite << true;
    QTest::newRow("before the old file goes, worker thread") << BeforeOldFileGoes << true;
}

void TstAutosaveKill::killAtAnyMomentLeavesReadableFile()
{
    QFETCH(KillMoment, moment);
    QFETCH(bool, onWorker);
    const int rounds = 4;
    int hits = 0;
    for (int round = 0; round < rounds; ++round) {
        QDir(dataFolderPath()).removeRecursively();
        ensureDataFolder();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QString::fromLatin1(childSwitch)};
        if (onWorker)
            args << QString::fromLatin1(workerSwitch);
        child.start(QCoreApplication::applicationFilePath(), args);
        QVERIFY(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("saved") && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains("saved"), "the child never saved");

        if (moment == AtRandom) {
            QThread::msleep(QRandomGenerator::global()->bounded(700));
        } else {
            QDir folder(dataFolderPath());
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 3000) {
                const QStringList all = folder.entryList(QDir::Files | QDir::Hidden);
                const int documents = all.filter(QRegularExpression(QStringLiteral("^[^.]+\\.jpg$"))).size();
                if ((moment == DuringWrite && all.size() > documents) ||
                    (moment == BeforeOldFileGoes && documents > 1)) {
                    ++hits;
                    break;
                }
            }
        }
        child.kill();
        QVERIFY(child.waitForFinished(10000));

        const QStringList files = documentFileNames();
        QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("round %1: no document file").arg(round)));
        for (const QString &f : files)
            QVERIFY2(isReadableDocument(dataFolderPath() + f),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(f)));
    }
    if (moment != AtRandom)
        qInfo("%d of %d kills landed at the moment sought", hits, rounds);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], childSwitch) == 0)
        return runChild(argc > 2 && qstrcmp(argv[2], workerSwitch) == 0);
    TstAutosaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canvas_autosavekill.moc"

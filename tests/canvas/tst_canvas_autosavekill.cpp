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

// The program side: one document saved again and again, each time changed.
int runChild()
{
    CanvasPage p(QSize(1920, 1080));
    for (int i = 0; i < 50; ++i)
        p.addRect(QRectF(20 + (i % 10) * 150, 20 + (i / 10) * 150, 100, 100), QColor::fromHsv(i * 7, 255, 200));
    bool told = false;
    for (int i = 0;; ++i) {
        p.addRect(QRectF(i % 1800, 900, 20, 20));
        p.page.updateAutosave();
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
    QTest::newRow("at random") << AtRandom;
    // A temporary file in the folder: a write is under way.
    QTest::newRow("during a write") << DuringWrite;
    // Two documents in the folder: the new one is in place, the old not yet gone.
    QTest::newRow("before the old file goes") << BeforeOldFileGoes;
}

void TstAutosaveKill::killAtAnyMomentLeavesReadableFile()
{
    QFETCH(KillMoment, moment);
    const int rounds = 4;
    int hits = 0;
    for (int round = 0; round < rounds; ++round) {
        QDir(dataFolderPath()).removeRecursively();
        ensureDataFolder();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(childSwitch) });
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
        return runChild();
    TstAutosaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canvas_autosavekill.moc"

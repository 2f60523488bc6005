// The built program takes an address dragged from another program, as from a
// web browser, and fetches it from a hostile web server: a small gzip body
// that inflates to gigabytes keeps the program's memory near what it was.
#include <QtTest>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "programdriver.h"
#include "tests/support/peakmemory.h"

using namespace programdriver;

namespace {

// The program's windows other than its main window (message boxes, its
// drag-out tab).
QStringList boxesOf(const Program &program)
{
    // With --all, a window must match both the process id and the name pattern. The width test
    // drops windows one pixel wide.
    QStringList boxes;
    const QStringList ids = xdo({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"),
                                 QString::number(program.process.processId()), QStringLiteral("--name"),
                                 QStringLiteral(".*")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        if (id != program.window && Program::geometryOf(id).width() > 1)
            boxes << id;
    }
    return boxes;
}

} // namespace

class TestProgramDownloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void droppedGzipAddressStaysSmall();

private:
    QProcess server;
    // Set by initTestCase; a value above 0 means the server started, and the test builds its
    // address from it.
    int port = 0;
    QTemporaryDir dir;
};

void TestProgramDownloads::initTestCase()
{
    freshSettings();
    QVERIFY2(QFileInfo::exists(programPath()), qPrintable(programPath()));
    port = startHostileServer(server);
    QVERIFY2(port > 0, "python3 is needed for the hostile server");
}

void TestProgramDownloads::cleanupTestCase()
{
    // The wait lets the killed server end before the QProcess member is destroyed.
    server.kill();
    server.waitForFinished(5000);
}

void TestProgramDownloads::droppedGzipAddressStaysSmall()
{
    const QString picture = dir.filePath(QStringLiteral("start.png"));
    QVERIFY(placePicture(400, 300).save(picture));
    Program program;
    QVERIFY(program.start({picture}));
    const qint64 pid = program.process.processId();
    // VmHWM is the kernel's high-water mark of resident memory, so a short spike between two polls
    // still shows in the next reading.
    const qint64 before = statusKiB(pid, "VmHWM:");
    // Windows already open before the drop are remembered, so that only a new one counts as the
    // program's answer.
    const QStringList shownBefore = boxesOf(program);

    QProcess source;
    source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    source.start(QStringLiteral(BX_DRAGSOURCE),
                 {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("90"),
                  QStringLiteral("http://127.0.0.1:%1/bomb.png").arg(port)});
    QVERIFY(source.waitForStarted(5000));
    // The first output of the drag source is taken as its sign of readiness; the mouse moves only
    // after that.
    QVERIFY(source.waitForReadyRead(10000));
    QTest::qWait(300);

    const QRect g = program.geometry();
    // Half of the 120 and 90 passed to the source above.
    const QPoint from(60, 45);
    const QPoint to = g.center();
    QElapsedTimer clock;
    clock.start();
    // The whole drag is one xdo call, with pauses between the steps. After the press comes a short
    // move of 8 pixels each way, then the halfway point, the centre of the program's window and a
    // last nudge of 3 pixels, which gives the target one more motion before the release.
    xdo({QStringLiteral("mousemove"), at(from).at(0), at(from).at(1), QStringLiteral("sleep"),
         QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
         QStringLiteral("0.3"), QStringLiteral("mousemove"), at(from + QPoint(8, 8)).at(0),
         at(from + QPoint(8, 8)).at(1), QStringLiteral("sleep"), QStringLiteral("0.2"),
         QStringLiteral("mousemove"), at((from + to) / 2).at(0), at((from + to) / 2).at(1),
         QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"), at(to).at(0),
         at(to).at(1), QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"),
         at(to + QPoint(3, 3)).at(0), at(to + QPoint(3, 3)).at(1), QStringLiteral("sleep"),
         QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1")});

    // The download ends with a box that says why.
    qint64 peak = before;
    QStringList boxes;
    // The 90 seconds include the drag, since the clock was started before it. The loop also ends
    // if the program exits, which the later checks then report.
    while (clock.elapsed() < 90000 && program.running()) {
        peak = qMax(peak, statusKiB(pid, "VmHWM:"));
        boxes = boxesOf(program);
        for (const QString &w : shownBefore)
            boxes.removeAll(w);
        if (!boxes.isEmpty())
            break;
        QTest::qWait(100);
    }
    // The reading in the loop comes before the search for boxes, so memory taken between the two
    // is caught here.
    peak = qMax(peak, statusKiB(pid, "VmHWM:"));
    qInfo("gzip body inflating to 2 GiB: %lld ms, peak resident %lld MiB, %lld MiB before the drop",
          clock.elapsed(), peak / 1024, before / 1024);
    source.kill();
    source.waitForFinished(5000);
    QVERIFY2(!boxes.isEmpty(), "the program told nothing");
    QVERIFY(program.running());
    // Both values are in KiB, so the limit is 64 MiB of growth: from 150000 before the drop, the
    // peak must stay below 215536.
    QVERIFY2(peak - before < 64 * 1024, qPrintable(QString::number(peak - before)));
    const QString downloads =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Brovix/downloads");
    // Hidden files are listed too, so a partial download under a dotted name would also fail the
    // test. A folder that was never created gives the same empty list.
    QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestProgramDownloads)
#include "tst_mainwindow_program_downloads.moc"

// The built program's autosave as a user meets it: the document file appears
// in the data folder on its own, also after the user has discarded changes.
#include <QtTest>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "programdriver.h"

using namespace programdriver;

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Brovix");
}

QStringList documentFiles()
{
    return QDir(dataFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
}

// The change guard's box: the program's window that is neither the main
// window nor the "Drag Me" tab. Its Discard button sits left of Cancel in
// its bottom-right corner.
QRect discardBox(const Program &program)
{
    const QStringList ids = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(program.process.processId())})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QRect g = Program::geometryOf(id);
        if (id != program.window && g.width() > 300 && g.height() > 60 && g.height() < 400)
            return g;
    }
    return QRect();
}

const QPoint kDiscardFromBottomRight(-143, -27);

} // namespace

class TestProgramAutosave : public QObject
{
    Q_OBJECT

private slots:
    void autosaveGoesOnAfterDiscard();
};

void TestProgramAutosave::autosaveGoesOnAfterDiscard()
{
    QTemporaryDir dir;
    const QString picturePath = dir.filePath(QStringLiteral("place.png"));
    QVERIFY(placePicture(400, 300).save(picturePath));
    freshSettings();
    QDir(dataFolder()).removeRecursively();

    Program program;
    QVERIFY(program.start({picturePath}));
    QImage shot;
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() > 300; }, shot));
    const QRect view = placeOnScreen(shot);
    program.focus();

    // A change, then a new blank document: the guard asks, the user discards.
    drag(view.topLeft() + QPoint(100, 100), view.topLeft() + QPoint(250, 200));
    keys({QStringLiteral("ctrl+shift+b")});
    QRect box;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000 && (box = discardBox(program)).isNull())
        QTest::qWait(150);
    QVERIFY2(!box.isNull(), "the guard asked nothing");
    click(box.bottomRight() + kDiscardFromBottomRight);
    QVERIFY2(waitForScreen([](const QImage &s) { return placeOnScreen(s).isNull(); }, shot),
             "the blank document never came");
    QVERIFY(documentFiles().isEmpty());

    // Work on the new document is saved by the timer, within its 30 seconds.
    const QRect g = program.geometry();
    const QPoint middle = g.center();
    drag(middle - QPoint(80, 40), middle + QPoint(60, 50));
    clock.restart();
    while (clock.elapsed() < 40000 && documentFiles().isEmpty())
        QTest::qWait(500);
    const QStringList files = documentFiles();
    QVERIFY2(!files.isEmpty(), "no document file was written after the Discard");
    QVERIFY2(files.first().startsWith(QStringLiteral("New_Brovix")), qPrintable(files.first()));
    const QImage saved(QDir(dataFolder()).filePath(files.first()));
    QVERIFY(!saved.isNull());
    QVERIFY(countNear(saved, markColour(), 45) > 100);
    QVERIFY(program.running());
}

QTEST_MAIN(TestProgramAutosave)
#include "tst_mainwindow_program_autosave.moc"

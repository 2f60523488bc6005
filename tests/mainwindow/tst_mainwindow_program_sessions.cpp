// The built program in short sessions a new user might have: pointer and keys
// on the X server, the screen read back, the document dragged out into
// another program.
#include <QtTest>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "programdriver.h"

using namespace programdriver;

namespace {

const QSize kPicture(400, 300);

// Where the window's own controls sit, from its top-left or bottom-right
// corner; the layout of the title bar and the crop bar puts them there.
const QPoint kEditMenu(142, 17);
const QPoint kCloseButton(778, 20);
const QPoint kApplyFromBottomRight(-50, -25);

// The crop bar along the window's bottom edge is this dark grey.
bool cropBarShown(const QImage &shot, const QRect &window)
{
    const QRect strip(window.left(), window.bottom() - 45, window.width(), 40);
    return countNear(shot, QColor(63, 63, 63), 3, nullptr, strip) > 5000;
}

// What another program received from a drop.
struct Dropped
{
    bool arrived = false;
    QByteArray uris;
    QByteArray file;
};

} // namespace

class TestProgramSessions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pictureShowsPixelForPixel();
    void cropShowsAndDrawsOnTheCroppedPart();
    void enlargedWindowShowsMoreOfAZoomedPicture();
    void dragOutHandsTheFileToAnotherProgram();
    void undoKeysLiveAfterAMenuWasOpened();
    void cropBarKeysWorkFromTheStart();
    void typingAfterBringingTheWindowBackLeavesTheTitle();

private:
    // Starts the program on the place picture and waits until it shows.
    bool startOnPicture(Program &program, QRect *shown = nullptr);
    Dropped dragOutTo(Program &program);

    std::unique_ptr<QTemporaryDir> dir;
    QString picturePath;
};

void TestProgramSessions::init()
{
    dir.reset(new QTemporaryDir);
    picturePath = dir->filePath(QStringLiteral("place.png"));
    QVERIFY(placePicture(kPicture.width(), kPicture.height()).save(picturePath));
    freshSettings();
    QVERIFY2(QFileInfo::exists(programPath()), qPrintable(programPath()));
}

void TestProgramSessions::cleanup()
{
    // The program's own files go with the test's data folder; the next
    // session starts without them.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
         + QStringLiteral("/Brovix"))
        .removeRecursively();
}

bool TestProgramSessions::startOnPicture(Program &program, QRect *shown)
{
    if (!program.start({picturePath}))
        return false;
    QImage shot;
    const bool seen = waitForScreen([](const QImage &s) { return placeOnScreen(s).width() > 300; }, shot);
    if (shown)
        *shown = placeOnScreen(shot);
    return seen;
}

Dropped TestProgramSessions::dragOutTo(Program &program)
{
    Dropped result;
    const QString record = dir->filePath(QStringLiteral("drop-record"));
    QProcess target;
    target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    target.start(QStringLiteral(BX_DROPTARGET),
                 {QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("180"), QStringLiteral("140"),
                  record});
    if (!target.waitForStarted(5000) || !target.waitForReadyRead(10000))
        return result;

    // The "Drag Me" tab hangs under the window's bottom edge, in its middle.
    const QRect g = program.geometry();
    const QPoint from(g.x() + g.width() / 2, g.y() + g.height() - 4 + 15);
    const QPoint to(110, 90);
    xdo({QStringLiteral("mousemove"), at(from).at(0), at(from).at(1), QStringLiteral("sleep"),
         QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
         QStringLiteral("0.3"), QStringLiteral("mousemove"), at(from + QPoint(8, -8)).at(0),
         at(from + QPoint(8, -8)).at(1), QStringLiteral("sleep"), QStringLiteral("0.2"),
         QStringLiteral("mousemove"), at((from + to) / 2).at(0), at((from + to) / 2).at(1),
         QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"), at(to).at(0),
         at(to).at(1), QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"),
         at(to + QPoint(3, 3)).at(0), at(to + QPoint(3, 3)).at(1), QStringLiteral("sleep"),
         QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1")});

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && !QFileInfo::exists(record))
        QTest::qWait(100);
    result.arrived = QFileInfo::exists(record);
    QFile uris(record + QStringLiteral(".uris"));
    if (uris.open(QIODevice::ReadOnly))
        result.uris = uris.readAll();
    QFile file(record + QStringLiteral(".file"));
    if (file.open(QIODevice::ReadOnly))
        result.file = file.readAll();
    target.kill();
    target.waitForFinished(5000);
    QFile::remove(record);
    QFile::remove(record + QStringLiteral(".uris"));
    QFile::remove(record + QStringLiteral(".file"));
    // The window comes back once the drag has ended.
    QTest::qWait(500);
    return result;
}

void TestProgramSessions::pictureShowsPixelForPixel()
{
    Program program;
    QRect shown;
    QVERIFY(startOnPicture(program, &shown));
    const QImage shot = screenShot();
    saveArtifact(shot, QStringLiteral("program_sessions_hundred.png"));
    // At 100 % every picture pixel is one screen pixel: the whole picture,
    // its corners exact.
    QCOMPARE(shown.size(), kPicture);
    QCOMPARE(shot.pixel(shown.topLeft()), qRgb(0, 0, markerBlue));
    QCOMPARE(shot.pixel(shown.bottomRight()), qRgb(255, 255, markerBlue));
}

void TestProgramSessions::cropShowsAndDrawsOnTheCroppedPart()
{
    Program program;
    QRect view;
    QVERIFY(startOnPicture(program, &view));
    program.focus();

    // The crop frame starts as the middle half of the picture, the rest
    // darkened; its top-left handle is dragged up and left.
    keys({QStringLiteral("ctrl+alt+k")});
    QImage shot;
    QVERIFY2(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() < 300; }, shot),
             "the crop frame never showed");
    const QRect frame = placeOnScreen(shot);
    const QPoint grabbed = frame.topLeft();
    const QPoint moveBy(-60, -40);
    drag(grabbed, grabbed + moveBy);
    QVERIFY(waitForScreen([&](const QImage &s) { return placeOnScreen(s).width() > frame.width() + 40; },
                          shot));
    // Read a little inside the frame's corners, clear of its handles.
    const QPoint in(20, 20);
    saveArtifact(shot, QStringLiteral("program_sessions_crop_frame.png"));
    const QRect framed = placeOnScreen(shot);
    const QPointF cropOrigin = placeOf(shot.pixel(framed.topLeft() + in), kPicture) - in;
    const QPointF cropEnd = placeOf(shot.pixel(framed.bottomRight() - in), kPicture) + in;

    const QRect g = program.geometry();
    click(g.bottomRight() + kApplyFromBottomRight);
    // The view now shows the cropped part, whole and pixel for pixel.
    QVERIFY(waitForScreen(
        [&](const QImage &s) {
            const QRect r = placeOnScreen(s);
            return qAbs(r.width() - framed.width()) <= 2 && qAbs(r.height() - framed.height()) <= 2
                && !cropBarShown(s, g);
        },
        shot));
    saveArtifact(shot, QStringLiteral("program_sessions_cropped.png"));
    const QRect shown = placeOnScreen(shot);
    QVERIFY2(qAbs(shown.width() - framed.width()) <= 1 && qAbs(shown.height() - framed.height()) <= 1,
             qPrintable(QStringLiteral("cropped to %1x%2, shown %3x%4")
                            .arg(framed.width()).arg(framed.height()).arg(shown.width()).arg(shown.height())));
    const QPointF shownOrigin = placeOf(shot.pixel(shown.topLeft() + in), kPicture) - in;
    const QPointF shownEnd = placeOf(shot.pixel(shown.bottomRight() - in), kPicture) + in;
    QVERIFY2((shownOrigin - cropOrigin).manhattanLength() <= 4,
             qPrintable(QStringLiteral("shows from (%1,%2), cropped from (%3,%4)")
                            .arg(shownOrigin.x()).arg(shownOrigin.y()).arg(cropOrigin.x()).arg(cropOrigin.y())));
    QVERIFY((shownEnd - cropEnd).manhattanLength() <= 4);

    // A rectangle drawn where the user sees the picture is in the document
    // at that place of the picture. The mark's colour is told from the
    // picture's by its blue, which stays 12 away from the picture's.
    keys({QStringLiteral("ctrl+alt+r")});
    drag(shown.topLeft() + QPoint(60, 50), shown.topLeft() + QPoint(170, 130));
    QVERIFY(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, shown) > 200; },
                          shot));
    QRect markOnScreen;
    countNear(shot, markColour(), 8, &markOnScreen, shown);
    markOnScreen.translate(-shown.topLeft());

    const Dropped dropped = dragOutTo(program);
    QVERIFY2(dropped.arrived, "nothing was dropped");
    const QImage saved = QImage::fromData(dropped.file);
    QVERIFY2(!saved.isNull(), "the dropped file holds no picture");
    QCOMPARE(saved.size(), shown.size());
    QRect markInFile;
    QVERIFY(countNear(saved, markColour(), 45, &markInFile) > 200);
    QVERIFY2(qAbs(markInFile.left() - markOnScreen.left()) <= 3 && qAbs(markInFile.top() - markOnScreen.top()) <= 3
                 && qAbs(markInFile.right() - markOnScreen.right()) <= 3
                 && qAbs(markInFile.bottom() - markOnScreen.bottom()) <= 3,
             qPrintable(QStringLiteral("drawn at (%1,%2 %3x%4), saved at (%5,%6 %7x%8)")
                            .arg(markOnScreen.x()).arg(markOnScreen.y()).arg(markOnScreen.width())
                            .arg(markOnScreen.height()).arg(markInFile.x()).arg(markInFile.y())
                            .arg(markInFile.width()).arg(markInFile.height())));
    // And the picture under the mark is the part the user saw there.
    const QRgb corner = saved.pixel(2, 2);
    QVERIFY((placeOf(corner, kPicture) - cropOrigin).manhattanLength() <= 8);
}

void TestProgramSessions::enlargedWindowShowsMoreOfAZoomedPicture()
{
    Program program;
    QVERIFY(startOnPicture(program));
    program.focus();
    // Zoomed in to 400 %, the picture fills the page and scrolls.
    QStringList zoomIn;
    for (int i = 0; i < 12; ++i)
        zoomIn << QStringLiteral("ctrl+plus");
    keys(zoomIn);
    QImage shot;
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() > 700; }, shot));
    const QRect before = placeOnScreen(shot);

    // A larger window gives the page more room, and the view takes it all,
    // overlay bars included: every pixel of it shows the picture as it is
    // now, no strip keeps old pixels, the window's background or black.
    xdo({QStringLiteral("windowsize"), program.window, QStringLiteral("1000"), QStringLiteral("800")});
    QVERIFY(waitForScreen([&](const QImage &s) { return placeOnScreen(s).width() > before.width() + 150; }, shot));
    // The zoom overlay fades out a little after the last step.
    QTest::qWait(3500);
    shot = screenShot();
    saveArtifact(shot, QStringLiteral("program_sessions_enlarged.png"));
    const QRect after = placeOnScreen(shot);
    QVERIFY2(after.width() >= before.width() + 190 && after.height() >= before.height() + 190,
             qPrintable(QStringLiteral("%1x%2 before, %3x%4 after").arg(before.width()).arg(before.height())
                            .arg(after.width()).arg(after.height())));
    // The strips along the right and bottom edges hold the overlay bars;
    // the tool panel floats over the left edge.
    int foreign = 0;
    for (int y = after.top(); y <= after.bottom(); ++y)
        for (int x = after.right() - 29; x <= after.right(); ++x)
            foreign += !isPlacePixel(shot.pixel(x, y));
    for (int y = after.bottom() - 29; y <= after.bottom(); ++y)
        for (int x = after.left() + 80; x <= after.right(); ++x)
            foreign += !isPlacePixel(shot.pixel(x, y));
    QCOMPARE(foreign, 0);
    // The edges show the picture continuing from their neighbours.
    for (int y = after.top() + 10; y < after.bottom(); y += 37) {
        const QPointF edge = placeOf(shot.pixel(after.right(), y), kPicture);
        const QPointF inside = placeOf(shot.pixel(after.right() - 30, y), kPicture);
        QVERIFY2(qAbs(edge.y() - inside.y()) <= 3 && edge.x() >= inside.x() - 1,
                 qPrintable(QStringLiteral("row %1").arg(y)));
    }
}

void TestProgramSessions::dragOutHandsTheFileToAnotherProgram()
{
    Program program;
    QVERIFY(startOnPicture(program));
    const Dropped dropped = dragOutTo(program);
    QVERIFY2(dropped.arrived, "nothing was dropped");
    QVERIFY2(!dropped.uris.trimmed().isEmpty(), "the other program received an empty text/uri-list");

    // One local file in the program's data folder: the document file the
    // drag has just written, the picture with the drawing carried along.
    const QList<QByteArray> lines = dropped.uris.trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QUrl url(QString::fromUtf8(lines.first().trimmed()));
    QVERIFY(url.isLocalFile());
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Brovix/");
    QVERIFY2(url.toLocalFile().startsWith(dataFolder), qPrintable(url.toLocalFile()));
    QVERIFY(dropped.file.endsWith("brovix"));
    const QImage saved = QImage::fromData(dropped.file);
    QCOMPARE(saved.size(), kPicture);
    for (const QPoint &p : {QPoint(10, 10), QPoint(200, 150), QPoint(390, 290)}) {
        const QPointF place = placeOf(saved.pixel(p), kPicture);
        QVERIFY2((place - QPointF(p)).manhattanLength() <= 12, qPrintable(QStringLiteral("pixel %1,%2").arg(p.x()).arg(p.y())));
    }
    QVERIFY(program.running());
}

void TestProgramSessions::undoKeysLiveAfterAMenuWasOpened()
{
    Program program;
    QRect view;
    QVERIFY(startOnPicture(program, &view));
    program.focus();

    // A look into the Edit menu while nothing can be undone yet.
    click(program.geometry().topLeft() + kEditMenu);
    keys({QStringLiteral("Escape")});

    // An arrow with the tool the page starts with, then the keys.
    drag(view.topLeft() + QPoint(100, 100), view.topLeft() + QPoint(250, 200));
    QImage shot;
    QVERIFY(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, view) > 200; }, shot));
    keys({QStringLiteral("ctrl+z")});
    QVERIFY2(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, view) == 0; }, shot, 3000),
             "Ctrl+Z did not take the arrow away");
    keys({QStringLiteral("ctrl+y")});
    QVERIFY2(waitForScreen([&](const QImage &s) { return countNear(s, markColour(), 8, nullptr, view) > 200; }, shot, 3000),
             "Ctrl+Y did not bring the arrow back");
}

void TestProgramSessions::cropBarKeysWorkFromTheStart()
{
    Program program;
    QRect view;
    QVERIFY(startOnPicture(program, &view));
    program.focus();

    // Escape closes the crop frame the keys opened...
    keys({QStringLiteral("ctrl+alt+k")});
    QImage shot;
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() < 300; }, shot));
    keys({QStringLiteral("Escape")});
    QVERIFY2(waitForScreen([&](const QImage &s) { return placeOnScreen(s) == view && !cropBarShown(s, program.geometry()); },
                           shot, 3000),
             "Escape did not close the crop frame");

    // ...and Return applies it.
    keys({QStringLiteral("ctrl+alt+k")});
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() < 300; }, shot));
    const QRect frame = placeOnScreen(shot);
    keys({QStringLiteral("Return")});
    QVERIFY2(waitForScreen(
                 [&](const QImage &s) {
                     const QRect r = placeOnScreen(s);
                     return qAbs(r.width() - frame.width()) <= 2 && qAbs(r.height() - frame.height()) <= 2
                         && !cropBarShown(s, program.geometry());
                 },
                 shot, 3000),
             "Return did not apply the crop");
}

void TestProgramSessions::typingAfterBringingTheWindowBackLeavesTheTitle()
{
    Program program;
    QVERIFY(startOnPicture(program));
    const QString title = program.title();
    QCOMPARE(title, QStringLiteral("Brovix - place"));

    // The close button only hides the window; a second start brings it back.
    const QPoint close = program.geometry().topLeft() + kCloseButton;
    click(close);
    QImage shot;
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).isNull(); }, shot));
    QProcess second;
    second.start(programPath(), QStringList());
    QVERIFY(second.waitForFinished(10000));
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).width() > 300; }, shot));

    // What the user types now is no title; hiding again changes nothing.
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("zzq")});
    QTest::qWait(300);
    click(close);
    QVERIFY(waitForScreen([](const QImage &s) { return placeOnScreen(s).isNull(); }, shot));
    QCOMPARE(program.title(), title);
}

QTEST_MAIN(TestProgramSessions)
#include "tst_mainwindow_program_sessions.moc"

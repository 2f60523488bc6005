/*
 * Starts the built program as a child process once per data row and judges it from outside: by
 * grabs of the whole screen, by its memory map in /proc and by its log file. The settings are
 * written before the start, so each row sets its own first-use state. Evidence from the map and
 * the screen is gathered while the child should still be running. Most verdicts on it wait until
 * the child is killed, so a screenshot can be saved even when the expected picture was not seen.
 */
#include <QtTest>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

// The whole program under a real X server: started with an image path, its
// window shows that image; on first use the welcome slide lies over it.
// Up to then nothing is mapped that the start does not show: no web engine
// and no OpenGL driver; and the service check starts only after the window
// shows its first document.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void showsImageFromCommandLine_data();
    void showsImageFromCommandLine();

private:
    // Reads scan lines as QRgb, so the image must have 32 bits per pixel; callers convert to
    // Format_RGB32 first. The mask drops the alpha byte and the match is exact: qRgb(20, 40, 230)
    // is compared as 0x1428e6. A null image has no rows and gives 0.
    static int countColour(const QImage &img, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                n += (line[x] & 0xffffff) == (colour & 0xffffff);
        }
        return n;
    }
};

void TestProgram::showsImageFromCommandLine_data()
{
    QTest::addColumn<bool>("firstUse");
    QTest::addColumn<QString>("shotName");
    QTest::newRow("returning user") << false << "mainwindow_program.png";
    QTest::newRow("first use") << true << "mainwindow_program_intro.png";
}

void TestProgram::showsImageFromCommandLine()
{
    QFETCH(bool, firstUse);
    QFETCH(QString, shotName);
    {
        // The inner scope matters: QSettings writes pending changes at the latest in its
        // destructor, so the values are on disk before the child starts.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Jandrove"), QStringLiteral("Brovix"));
        settings.clear();
        settings.setValue(QStringLiteral("doIntro"), firstUse);
    }

    const QString program = qEnvironmentVariable("BROVIX_BINARY_DIR") + QStringLiteral("/brovix");
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two colours.png"));
    QImage picture(320, 200, QImage::Format_RGB32);
    const QRgb blue = qRgb(20, 40, 230);
    const QRgb orange = qRgb(250, 140, 10);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 160 ? blue : orange);
    QVERIFY(picture.save(path));

    QProcess brovix;
    brovix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    brovix.start(program, {path});
    QVERIFY(brovix.waitForStarted(5000));

    // The picture is shown at 100 %, so both halves appear nearly whole; on
    // first use the welcome slide with the logo covers the page instead.
    QImage shot;
    // Each half has 160 * 200 = 32000 pixels; nine tenths, 28800, leaves room for a partly covered
    // edge.
    const int wanted = 160 * 200 * 9 / 10;
    const QRgb logo = qRgb(0xfd, 0x00, 0x59);
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    // An early exit of the program ends the wait at once and leaves seen false.
    while (clock.elapsed() < 15000 && brovix.state() == QProcess::Running) {
        QTest::qWait(250);
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
        if (firstUse ? countColour(shot, logo) >= 50 * 50
                     : countColour(shot, blue) >= wanted && countColour(shot, orange) >= wanted) {
            seen = true;
            break;
        }
    }
    QStringList unneeded;
    {
        // The map exists only while the process lives, so it is read before the kill. If it can't
        // be opened, a placeholder entry makes the later check fail instead of passing on an empty
        // list.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(brovix.processId()));
        if (maps.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : maps.readAll().split('\n')) {
                // The mapped file's path follows the last space. A library is mapped in several
                // segments, hence the test for duplicates below.
                const QString file = QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
                for (const char *name : {"WebKit", "WebEngine", "libQt5Quick", "libGLX_mesa", "_dri.so", "libLLVM"})
                    if (file.contains(QLatin1String(name)) && !unneeded.contains(file))
                        unneeded << file;
            }
        } else {
            unneeded << QStringLiteral("(no map of the process)");
        }
    }
    const auto logText = [] {
        // The file is reopened on each call, and one that can't be opened reads as empty, so
        // polling simply goes on.
        QFile log(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + QStringLiteral("/Brovix/logfile.txt"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("BOOT: starting")), 10000);
    const QString log = logText();
    // indexOf gives -1 for a missing text, which would count as earlier than any position; the
    // first condition rules that out.
    QVERIFY2(log.indexOf(QLatin1String("mw onshowchanvas doc name")) >= 0
                 && log.indexOf(QLatin1String("mw onshowchanvas doc name")) < log.indexOf(QLatin1String("BOOT: starting")),
             qPrintable(log));
    QTest::qWait(300);
    // A fresh grab, taken after the service check has begun, serves both the saved picture and the
    // colour counts at the end.
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    const QString artifacts = qEnvironmentVariable("BROVIX_ARTIFACTS");
    if (!artifacts.isEmpty()) {
        QDir().mkpath(artifacts);
        shot.save(artifacts + QLatin1Char('/') + shotName);
    }
    brovix.kill();
    brovix.waitForFinished(5000);
    QVERIFY2(seen, firstUse ? "the welcome slide never showed" : "the window never showed the picture");
    QVERIFY2(unneeded.isEmpty(), qPrintable(unneeded.join(QLatin1Char(' '))));
    if (firstUse) {
        // Nothing of the picture may be painted over the slide.
        QCOMPARE(countColour(shot, blue), 0);
        QCOMPARE(countColour(shot, orange), 0);
    }
}

QTEST_MAIN(TestProgram)
#include "tst_mainwindow_program.moc"

#pragma once

// Drives the built program as a user does: started as its own process on the
// test's X server, pointer and keys through xdotool (XTest), what it shows
// read back from the screen.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QVariantMap>

namespace programdriver {

inline QString programPath()
{
    return qEnvironmentVariable("BROVIX_BINARY_DIR") + QStringLiteral("/brovix");
}

// The program's settings as a returning user has them (no intro), plus values.
inline void freshSettings(const QVariantMap &values = {})
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Jandrove"),
                       QStringLiteral("Brovix"));
    settings.clear();
    settings.setValue(QStringLiteral("doIntro"), false);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

// Runs xdotool to its end; its standard output, trimmed.
inline QString xdo(const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    const bool finished = p.waitForFinished(15000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

inline QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

inline void saveArtifact(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("BROVIX_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name));
}

// A picture whose every pixel tells where it sits: red grows to the right,
// green downwards, blue is a constant that nothing else on the screen shows.
const int markerBlue = 77;

inline QImage placePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), markerBlue));
    return picture;
}

inline bool isPlacePixel(QRgb p)
{
    // Greys and black are the window's, not the picture's.
    return qBlue(p) == markerBlue && !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
        && (qRed(p) | qGreen(p)) != 0;
}

// Where the place picture shows on the screen, in screen pixels: the rows
// and columns holding more than a few of its pixels.
inline QRect placeOnScreen(const QImage &shot)
{
    int x0 = shot.width(), y0 = shot.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < shot.height(); ++y) {
        int n = 0;
        for (int x = 0; x < shot.width(); ++x)
            n += isPlacePixel(shot.pixel(x, y));
        if (n > 20) {
            y0 = qMin(y0, y);
            y1 = qMax(y1, y);
        }
    }
    for (int x = 0; x < shot.width(); ++x) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            n += isPlacePixel(shot.pixel(x, y));
        if (n > 20) {
            x0 = qMin(x0, x);
            x1 = qMax(x1, x);
        }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The picture point a pixel of the place picture shows (to about a pixel).
inline QPointF placeOf(QRgb p, const QSize &picture)
{
    return QPointF(qRed(p) * (picture.width() - 1) / 255.0, qGreen(p) * (picture.height() - 1) / 255.0);
}

// Pixels close to a colour, and the rectangle they cover.
inline int countNear(const QImage &image, const QColor &colour, int tolerance, QRect *covered = nullptr,
                     const QRect &within = QRect())
{
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    int n = 0;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - colour.red()) <= tolerance && qAbs(qGreen(p) - colour.green()) <= tolerance
                && qAbs(qBlue(p) - colour.blue()) <= tolerance) {
                ++n;
                x0 = qMin(x0, x);
                y0 = qMin(y0, y);
                x1 = qMax(x1, x);
                y1 = qMax(y1, y);
            }
        }
    }
    if (covered)
        *covered = n ? QRect(QPoint(x0, y0), QPoint(x1, y1)) : QRect();
    return n;
}

// The program's marks start in this colour.
inline QColor markColour()
{
    return QColor(252, 12, 89);
}

// Polls until the screen satisfies a condition or the time is up; the last
// screen seen is left in shot.
template <typename Condition>
bool waitForScreen(Condition condition, QImage &shot, int timeoutMs = 8000)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(150);
        shot = screenShot();
        if (condition(shot))
            return true;
    } while (clock.elapsed() < timeoutMs);
    return false;
}

// One run of the program.
class Program
{
public:
    Program() { process.setProcessChannelMode(QProcess::ForwardedChannels); }
    ~Program() { stop(); }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Starts the program and waits until its main window is on the screen.
    bool start(const QStringList &args)
    {
        process.start(programPath(), args);
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && process.state() == QProcess::Running) {
            QTest::qWait(200);
            const QStringList ids = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(process.processId()),
                                         QStringLiteral("--name"), QStringLiteral("^Brovix")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &id : ids) {
                if (geometryOf(id).width() >= 800) {
                    window = id;
                    QTest::qWait(500);
                    return true;
                }
            }
        }
        return false;
    }

    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool running() const { return process.state() == QProcess::Running; }

    static QRect geometryOf(const QString &id)
    {
        const QString out = xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QVariantMap v;
        for (const QString &line : out.split(QLatin1Char('\n'))) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                v.insert(line.left(eq), line.mid(eq + 1).toInt());
        }
        return QRect(v.value(QStringLiteral("X")).toInt(), v.value(QStringLiteral("Y")).toInt(),
                     v.value(QStringLiteral("WIDTH")).toInt(), v.value(QStringLiteral("HEIGHT")).toInt());
    }

    QRect geometry() const { return geometryOf(window); }
    QString title() const { return xdo({QStringLiteral("getwindowname"), window}); }

    // What a window manager does on a click: the keyboard goes to the window.
    void focus() const
    {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QTest::qWait(300);
    }

    QProcess process;
    QString window;
};

inline QStringList at(const QPoint &p)
{
    return {QString::number(p.x()), QString::number(p.y())};
}

// A left-button drag in a few steps, as a hand makes it.
inline void drag(const QPoint &from, const QPoint &to)
{
    QStringList steps;
    steps << QStringLiteral("mousemove") << at(from) << QStringLiteral("sleep") << QStringLiteral("0.2")
          << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep")
          << QStringLiteral("0.15");
    for (int i = 1; i <= 4; ++i)
        steps << QStringLiteral("mousemove") << at(from + (to - from) * i / 4) << QStringLiteral("sleep")
              << QStringLiteral("0.1");
    steps << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep")
          << QStringLiteral("0.3");
    xdo(steps);
}

inline void click(const QPoint &p)
{
    xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
         QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1"),
         QStringLiteral("sleep"), QStringLiteral("0.4")});
}

inline void keys(const QStringList &names)
{
    QStringList args;
    for (const QString &name : names)
        args << QStringLiteral("key") << name << QStringLiteral("sleep") << QStringLiteral("0.25");
    xdo(args);
}

} // namespace programdriver

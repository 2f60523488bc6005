// The whole start of the program, cold: a new process with settings and
// folders of its own, timed from just before it is started until its
// window shows the picture (or, started empty, until the window is painted)
// on the X server, as a user would see it. The screen is read back, so the
// program carries nothing for the measure. Peak resident memory is the
// process's own high-water mark, read at that moment.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/pictures.h"

namespace {

Display *g_display = nullptr;
QString g_picture;

// The picture is a photo under a magenta cast that no part of the
// program's own chrome has, so that its pixels are known on screen
// whatever size it is shown at.
QString makePicture(const QString &folder)
{
    QImage photo = testpictures::photoImage(3840, 2160, 7);
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] = qRgb(160 + qRed(row[x]) * 95 / 255, qGreen(row[x]) * 90 / 255, 160 + qBlue(row[x]) * 95 / 255);
    }
    const QString path = QDir(folder).filePath(QStringLiteral("photo.png"));
    return photo.save(path, "PNG") ? path : QString();
}

enum class Seen { Picture, Painted };

// Samples every fourth pixel of every fourth row of the screen.
int countSeen(Seen what)
{
    const Window root = DefaultRootWindow(g_display);
    XWindowAttributes attributes;
    XGetWindowAttributes(g_display, root, &attributes);
    XImage *image = XGetImage(g_display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int count = 0;
    for (int y = 0; y < image->height; y += 4) {
        for (int x = 0; x < image->width; x += 4) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (what == Seen::Picture ? (r >= 150 && b >= 150 && g <= 100) : (r | g | b) != 0)
                ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

// A shown window covers far more than this many samples; a stray icon less.
constexpr int kSeenSamples = 4000;

void clearScreen()
{
    const Window root = DefaultRootWindow(g_display);
    XSetWindowBackground(g_display, root, BlackPixel(g_display, DefaultScreen(g_display)));
    XClearWindow(g_display, root);
    XSync(g_display, False);
}

long highWaterKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// One cold start; false when the window never showed.
bool startOnce(bool withPicture, double *seconds, long *peakKiB)
{
    QTemporaryDir home;
    for (const char *sub : {"data", "config", "run", "cache"})
        QDir(home.path()).mkpath(QLatin1String(sub));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A user past the first-run slides, which would cover the picture.
    QDir(home.filePath(QStringLiteral("config"))).mkpath(QStringLiteral("Jandrove"));
    QFile settings(home.filePath(QStringLiteral("config/Jandrove/Brovix.conf")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[General]\ndoIntro=false\n") < 0)
        return false;
    settings.close();
    const std::string program = (qEnvironmentVariable("BROVIX_BINARY_DIR") + QStringLiteral("/brovix")).toStdString();
    const std::string picture = g_picture.toStdString();
    const auto dir = [&home](const char *sub) { return home.filePath(QLatin1String(sub)).toStdString(); };
    const std::string data = dir("data"), config = dir("config"), run = dir("run"), cache = dir("cache");

    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (withPicture)
            execl(program.c_str(), program.c_str(), picture.c_str(), static_cast<char *>(nullptr));
        else
            execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    bool seen = false;
    for (;;) {
        if (countSeen(withPicture ? Seen::Picture : Seen::Painted) >= kSeenSamples) {
            seen = true;
            break;
        }
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec > 20 || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        usleep(1000);
    }
    timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    *seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    // What the process holds once the picture is up and the start's
    // deferred work has had its turn.
    usleep(300 * 1000);
    *peakKiB = highWaterKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The next start begins on an empty screen.
    for (int i = 0; i < 2000 && countSeen(Seen::Painted) > 0; ++i)
        usleep(1000);
    return seen;
}

void runStarts(benchmark::State &state, bool withPicture)
{
    long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!startOnce(withPicture, &seconds, &peak)) {
            state.SkipWithError(withPicture ? "the picture never showed" : "the window never showed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_RSS_MiB"] = double(peak) / 1024.0;
}

void BM_ColdStartWithPicture(benchmark::State &state) { runStarts(state, true); }
void BM_ColdStartEmpty(benchmark::State &state) { runStarts(state, false); }
BENCHMARK(BM_ColdStartWithPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_display = XOpenDisplay(nullptr);
    if (!g_display)
        return 1;
    QTemporaryDir pictures;
    g_picture = makePicture(pictures.path());
    if (g_picture.isEmpty())
        return 1;
    clearScreen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    XCloseDisplay(g_display);
    return 0;
}

// From the region-capture hot key to the overlay on screen, through the
// program's main window, on a real X server. The capture's deliberate
// 400 ms pause (for the main window to vanish) is set to zero here.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include "app/appsettings.h"
#include "canvas/wscreenshot.h"
#include "mainwindow/mainwindow.h"

namespace {

MainWindow *g_main = nullptr;
QProcess *g_keys = nullptr;   // one xdotool reading commands from a pipe

void send(const char *command)
{
    g_keys->write(command);
    g_keys->write("\n");
    g_keys->waitForBytesWritten(1000);
}

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

bool overlayOnScreen()
{
    WScreenshot *w = WScreenshot::instance();
    return w->isShowing() && w->windowHandle() && w->windowHandle()->isExposed();
}

void BM_HotKeyToOverlay(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        send("key ctrl+shift+5");
        if (!waitFor(overlayOnScreen)) {
            state.SkipWithError("the overlay did not show");
            break;
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);

        send("key Escape");
        if (!waitFor([] { return !WScreenshot::instance()->isVisible() && g_main->isVisible(); })) {
            state.SkipWithError("the overlay did not close");
            break;
        }
        QTest::qWait(20);
    }
}
BENCHMARK(BM_HotKeyToOverlay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppSettings::instance()->setDoIntro(false);
    AppSettings::instance()->setCheckUpdates(false);
    WScreenshot::setCaptureDelay(0);

    g_main = new MainWindow;
    g_main->show();
    if (!QTest::qWaitForWindowExposed(g_main))
        return 1;
    g_keys = new QProcess;
    g_keys->start(QStringLiteral("xdotool"), {QStringLiteral("-")});
    if (!g_keys->waitForStarted(5000))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    g_keys->closeWriteChannel();
    g_keys->waitForFinished(2000);
    g_main->hide();
    return 0;
}

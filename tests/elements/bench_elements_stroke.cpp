/*
 * Times the smoothing of one long synthetic pen stroke, first alone and then together with
 * building the stroke and painting it into an image. Both benchmarks make the control points
 * before the timed loop, so producing the input is not measured. The QApplication in main has to
 * exist before the benchmarks run, because the second one works with graphics items.
 */
#include <benchmark/benchmark.h>

#include "elements/bxgraphicspathitem.h"
#include "elements/lpen.h"
#include "elements/strokesmoother.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

// The control points a pen tool collects for a 10,000-point gesture.
QList<QPointF> gesture()
{
    QList<QPointF> points;
    QPointF previous(400, 400);
    points.append(previous);
    for (int i = 1; i < 10000; ++i) {
        const double t = i * 0.01;
        const QPointF p(400 + t * 3 * std::cos(t * 1.7), 400 + t * 3 * std::sin(t * 1.3));
        // Two inner points and an end per step make a chain of cubic pieces sharing their ends: 1
        // + 3 * 9999 = 29998 points.
        points << previous + (p - previous) * 0.333 << previous + (p - previous) * 0.667 << p;
        previous = p;
    }
    return points;
}

QList<QPointF> smoothed(const QList<QPointF>& points)
{
    StrokeSmoother s;
    return s.fitAtCorners(s.smooth(s.smoothSimple(points)));
}

void BM_SmoothStroke(benchmark::State& state)
{
    const QList<QPointF> points = gesture();
    for (auto _ : state) {
        QList<QPointF> out = smoothed(points);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SmoothStroke)->Unit(benchmark::kMillisecond);

void BM_SmoothAndDrawStroke(benchmark::State& state)
{
    const QList<QPointF> points = gesture();
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        LPen stroke(points.mid(0, 1), 8, QColor(200, 30, 30), QColor(), 2);
        stroke.setPoints(smoothed(points));
        QGraphicsScene scene;
        stroke.addToScene(&scene);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 800, 800), QRectF(0, 0, 800, 800));
        painter.end();
        // The scene dies before the stroke and deletes items still in it, so they are taken out
        // first.
        stroke.removeFromScene(&scene);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SmoothAndDrawStroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Frames of the data viewer's plot with a series of 100,000 values over the whole period:
// the values thinned to the extremes of each pixel column, and every value handed to Qt
// Charts, each frame after a small pan so that none merely repeats the one before.
#include "plot/ZoLinePlot.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void Frame(benchmark::State& state, bool thinning) {
    std::vector<double> times, values;
    for (int i = 0; i < 100000; ++i) {
        times.push_back(1704067200.0 + 60.0 * i);
        values.push_back(std::sin(i * 0.002) + 0.1 * std::sin(i * 0.7));
    }
    CZoLinePlot plot;
    plot.resize(900, 400);
    plot.SetData(times, {{"level", values, "Water level [m]", true}});
    plot.SetThinning(thinning);
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        plot.Zoom(0.999, times.front());
        if (step++ % 2)
            plot.ResetView();
        plot.render(&image);
    }
    state.counters["points"] = static_cast<double>(plot.DisplayedPoints(0));
}

void Thinned(benchmark::State& s) { Frame(s, true); }
void EveryValue(benchmark::State& s) { Frame(s, false); }
BENCHMARK(Thinned)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryValue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Pasting rows from a spreadsheet into the time-series table: the text parsed, the table and
// the plot filled and the dialog drawn once, for 10,000 to 200,000 rows of a time and two
// values. The peak memory above what was resident before is given per row, so that growth
// beyond proportion shows.
#include "PeakMemory.h"
#include "plot/ZoSeriesTableDlg.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

QString Rows(int n) {
    std::string text = "Time\tconcentration\tload\n";
    text.reserve(static_cast<std::size_t>(n) * 40);
    char line[96];
    for (int i = 0; i < n; ++i) {
        // Ten-minute steps from 2024-01-01, written day first with decimal commas.
        const std::time_t t = 1704067200 + 600LL * i;
        std::tm tm{};
        gmtime_r(&t, &tm);
        const std::size_t k = std::strftime(line, sizeof line, "%d.%m.%Y %H:%M", &tm);
        std::snprintf(line + k, sizeof line - k, "\t%d,%03d\t%d\n", i % 7, i % 1000, 100 + i % 50);
        text += line;
    }
    return QString::fromStdString(text);
}

void Paste(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString text = Rows(n);
    {
        // Qt's first dialog (fonts, style) is not the paste's.
        CZoSeriesTableDlg warm({{"concentration", 100403, "kg/m^3"}, {"load", 100195, "kg/s"}});
        warm.show();
        warm.Paste(Rows(10));
        QApplication::processEvents();
    }
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        const double before = ResidentMB("VmRSS:");
        state.ResumeTiming();
        {
            CZoSeriesTableDlg dialog({{"concentration", 100403, "kg/m^3"}, {"load", 100195, "kg/s"}});
            dialog.show();
            if (!dialog.Paste(text))
                state.SkipWithError("the rows were not taken");
            QApplication::processEvents();
            peak = std::max(peak, ResidentMB("VmHWM:") - before);
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["bytes_per_row"] = peak * 1024 * 1024 / n;
}
BENCHMARK(Paste)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Comparing two setups of n boundaries and n sources (8 fractions, 12 layers) that differ in
// one value: the comparison alone, and `mudsetup diff` as a whole process (reading both
// files included). Time per item must stay flat.
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "host/SetupDiff.h"
#include "host/SetupDocument.h"
#include "hydro/HDSourcesKiv.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string SetupText(int n, double lastX) {
    CSetupDocument doc;
    CParameterSelectionKiv* model = ModelDefinition(doc.Module());
    model->NumberOfFractions(8);
    model->NumberOfLayers(12);
    CBoundaryNamesKiv* boundaries = doc.GetBoundaryNames();
    CHDSourcesKiv* sources = doc.GetSources();
    boundaries->SetItemCount(n, 1);
    sources->SetItemCount(n, 1);
    for (int i = 1; i <= n; ++i) {
        boundaries->GetItem(i)->Identifier("Boundary " + std::to_string(i));
        sources->GetItem(i)->Name("Source " + std::to_string(i));
        sources->GetItem(i)->X(i == n ? lastX : 1000.0 + i);
    }
    return doc.ToText();
}

void CompareLoaded(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto a = CSetupDocument::FromText(SetupText(n, 1000.0 + n), "a.setup");
    auto b = CSetupDocument::FromText(SetupText(n, 1.0), "b.setup");
    size_t found = 0;
    for (auto _ : state) {
        found = DiffSetups(*a.document, *b.document).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != 1)
        state.SkipWithError("the setups differ in exactly one value");
    state.SetItemsProcessed(state.iterations() * n);
}

void WholeProcess(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("diff_bench_" + std::to_string(n));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.setup", std::ios::binary) << SetupText(n, 1000.0 + n);
    std::ofstream(dir / "b.setup", std::ios::binary) << SetupText(n, 1.0);
    const std::string cmd = std::string(MUDSETUP_EXE) + " diff " + (dir / "a.setup").string() +
                            " " + (dir / "b.setup").string() + " >/dev/null 2>&1";
    int status = 0;
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state)
        status = std::system(cmd.c_str());
    getrusage(RUSAGE_CHILDREN, &after);
    // The machine is shared: the process's own CPU time says more than the wall clock.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    state.counters["process_cpu_s"] =
        (seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
         seconds(before.ru_stime)) / static_cast<double>(state.iterations());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
        state.SkipWithError("mudsetup diff must find the setups different (exit 1)");
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(dir / "a.setup")) / 1e6;
    // MUD_BENCH_KEEP_FILES=1 keeps the two setups, to time other commands on them.
    if (!std::getenv("MUD_BENCH_KEEP_FILES"))
        std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(CompareLoaded)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeProcess)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

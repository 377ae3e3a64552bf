// Comparing two setups of n boundaries and n sources (8 fractions, 12 layers) that differ in
// one value: the comparison alone, and `mudsetup diff` as a whole process (reading both
// files included). Time per item must stay flat.
#include "SetupGenerator.h"

#include "host/SetupDiff.h"
#include "host/SetupDocument.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void CompareLoaded(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto a = CSetupDocument::FromText(LargeSetupText(n), "a.setup");
    auto b = CSetupDocument::FromText(LargeSetupText(n, 1.0), "b.setup");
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
    std::ofstream(dir / "a.setup", std::ios::binary) << LargeSetupText(n);
    std::ofstream(dir / "b.setup", std::ios::binary) << LargeSetupText(n, 1.0);
    const std::string cmd = std::string(MUDSETUP_EXE) + " diff " + (dir / "a.setup").string() +
                            " " + (dir / "b.setup").string() + " >/dev/null 2>&1";
    int status = 0;
    const double before = ChildCpuSeconds();
    for (auto _ : state)
        status = std::system(cmd.c_str());
    state.counters["process_cpu_s"] =
        (ChildCpuSeconds() - before) / static_cast<double>(state.iterations());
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

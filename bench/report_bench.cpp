// `mudsetup report` as a user runs it, as a whole process: of the example (the editor beside
// mudsetup draws the map and three time-series plots) and of setups of n boundaries and n
// sources (8 fractions, 12 layers; every per-boundary value in the tables; no data files),
// without a mesh (the editor is not asked) and with the example's (the editor draws the
// map). Wall time per report, and the CPU time of the processes (the editor's included).
#include "SetupGenerator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs cmd through the shell; its exit status, and the peak resident memory of the processes
// it ran (the largest), in MB.
int System(const std::string& cmd, double& peakMB) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage u{};
    if (pid < 0 || wait4(pid, &status, 0, &u) != pid)
        return -1;
    peakMB = static_cast<double>(u.ru_maxrss) / 1024.0;
    return status;
}

void Run(benchmark::State& state, const std::string& setup, const fs::path& dir, const char* format) {
    const fs::path out = dir / (std::string("report.") + (format[0] == 'h' ? "html" : "md"));
    const std::string cmd = std::string(MUDSETUP_EXE) + " report '" + setup + "' -o '" + out.string() +
                            "' --format " + format + " >/dev/null 2>" + (dir / "stderr.txt").string();
    int status = 0;
    double peakMB = 0;
    const double before = ChildCpuSeconds();
    for (auto _ : state)
        status = System(cmd, peakMB);
    state.counters["process_cpu_s"] = (ChildCpuSeconds() - before) / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peakMB;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("mudsetup report failed");
    else
        state.counters["report_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
}

void Example(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "report_bench_example";
    fs::create_directories(dir);
    Run(state, MUD_SOURCE_DIR "/examples/estuary.setup", dir, state.range(0) ? "markdown" : "html");
    fs::remove_all(dir);
}

void Large(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("report_bench_" + std::to_string(n));
    fs::create_directories(dir);
    std::string text = LargeSetupText(n);
    if (state.range(1)) {
        const std::string none = "mesh_file = ''";
        text.replace(text.find(none), none.size(), "mesh_file = 'estuary.2dm'");
        fs::copy_file(MUD_SOURCE_DIR "/examples/estuary.2dm", dir / "estuary.2dm", fs::copy_options::overwrite_existing);
    }
    std::ofstream(dir / "large.setup", std::ios::binary) << text;
    Run(state, (dir / "large.setup").string(), dir, "html");
    state.counters["setup_MB"] = static_cast<double>(fs::file_size(dir / "large.setup")) / 1e6;
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(Example)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Large)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();

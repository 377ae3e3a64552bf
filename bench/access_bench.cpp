// `mudsetup set` of one value on the bundled example against `mudsetup format` of it: both
// load the setup and save it; set also changes the value through the model and validates.
// Runs on a copy of the example (with its mesh and data files) in a temporary folder.
#include "SetupGenerator.h"

#include "host/SetupAccess.h"
#include "host/SetupDocument.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path to = fs::temp_directory_path() / "mudsetup-access-bench";
        fs::remove_all(to);
        fs::copy(MUD_SOURCE_DIR "/examples", to, fs::copy_options::recursive);
        return to;
    }();
    return folder;
}

const char* const kPath = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_2/mean_settling_velocity";

// What `mudsetup format FILE -o OUT` does.
void Format(benchmark::State& state) {
    const std::string in = (Folder() / "estuary.setup").string();
    const std::string out = (Folder() / "formatted.setup").string();
    for (auto _ : state) {
        CSetupDocument::OpenResult r = CSetupDocument::Open(in);
        std::string error;
        if (!r.document || !r.document->SaveAs(out, &error))
            state.SkipWithError("format failed");
    }
}

// What `mudsetup set FILE PATH=1.5mm/s -o OUT` does.
void Set(benchmark::State& state) {
    const std::string in = (Folder() / "estuary.setup").string();
    const std::string out = (Folder() / "set.setup").string();
    for (auto _ : state) {
        CSetupDocument::OpenResult r = CSetupDocument::Open(in);
        std::string error;
        if (!r.document || !setupaccess::SetAll(*r.document, {{kPath, "1.5mm/s"}}, &error))
            state.SkipWithError("set failed");
        benchmark::DoNotOptimize(r.document->ValidateAll());
        if (!r.document->SaveAs(out, &error))
            state.SkipWithError("save failed");
    }
}

// The parts: the change alone, and validation alone, on a loaded setup.
void SetValueOnly(benchmark::State& state) {
    CSetupDocument::OpenResult r = CSetupDocument::Open((Folder() / "estuary.setup").string());
    const char* values[] = {"1.5mm/s", "2mm/s"};
    int i = 0;
    for (auto _ : state) {
        std::string error;
        if (!setupaccess::Set(*r.document, kPath, values[i ^= 1], &error))
            state.SkipWithError("set failed");
    }
}

// Loading alone, and loading with the first validation (which checks the mesh and the data
// files the setup names).
void Open(benchmark::State& state) {
    const std::string in = (Folder() / "estuary.setup").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(CSetupDocument::Open(in).document.get());
}

void OpenAndValidate(benchmark::State& state) {
    const std::string in = (Folder() / "estuary.setup").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(CSetupDocument::Open(in).document->ValidateAll());
}

void ValidateOnly(benchmark::State& state) {
    CSetupDocument::OpenResult r = CSetupDocument::Open((Folder() / "estuary.setup").string());
    for (auto _ : state)
        benchmark::DoNotOptimize(r.document->ValidateAll());
}

// The whole process, as a user runs it: wall time, and the CPU time of the process
// (user and system) as the counter cpu_ms, which a busy machine disturbs less.
void RunProcess(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), MUDSETUP_EXE);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, MUDSETUP_EXE, nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("mudsetup failed");
    }
    state.counters["cpu_ms"] =
        (ChildCpuSeconds() - before) * 1e3 / static_cast<double>(state.iterations());
}

void FormatProcess(benchmark::State& state) {
    RunProcess(state, {"format", (Folder() / "estuary.setup").string(), "-o",
                       (Folder() / "formatted.setup").string()});
}

void SetProcess(benchmark::State& state) {
    RunProcess(state, {"set", (Folder() / "estuary.setup").string(), std::string(kPath) + "=1.5mm/s",
                       "-o", (Folder() / "set.setup").string()});
}

}  // namespace

BENCHMARK(FormatProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SetProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Format)->Unit(benchmark::kMillisecond);
BENCHMARK(Set)->Unit(benchmark::kMillisecond);
BENCHMARK(SetValueOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(Open)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndValidate)->Unit(benchmark::kMillisecond);
BENCHMARK(ValidateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

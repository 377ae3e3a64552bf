// The data-file check reads only the header: a 1 GB file must be answered in about the
// time of a 1 kB one. The large file is sparse (its values are never read), made when the
// benchmark starts and removed at the end.
//
// Point files and CSVs are read as they stream: the time and the peak memory of reading a
// point file (100 MB; --xyz-mb=N) into arrays and of looking through it as info does, and
// of mudsetup's datafile info and datafile new --from on it and on a CSV of one value a row
// (10 MB; --csv-mb=N). Both files are made in a folder of the run's own.
#include "PeakMemory.h"

#include "datafile/DataFile.h"
#include "datafile/DataFileCache.h"
#include "datafile/ZoFileSelector.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kHeader =
    "qrd0 1\n"
    "start 2024-01-01 00:00:00\n"
    "step 1\n"
    "steps 100000000\n"
    "items 4\n"
    "item x 100183\n"
    "item y 100183\n"
    "item rate 100195\n"
    "item spill 100013\n"
    "values\n";

// A file of the header followed by size bytes in all.
std::string MakeFile(const char* name, std::uintmax_t size) {
    const fs::path p = fs::temp_directory_path() / name;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fputs(kHeader, f);
    std::fclose(f);
    fs::resize_file(p, size);
    return p.string();
}

const std::string& Small() {
    static const std::string p = MakeFile("mudsetup-bench-1kB.qrd0", 1024);
    return p;
}
const std::string& Large() {
    static const std::string p = MakeFile("mudsetup-bench-1GB.qrd0", std::uintmax_t{1} << 30);
    return p;
}

CZoFileSelector Requests() {
    CZoFileSelector s;
    s.SetMinNoItems(4);
    s.AddRequest("x-coordinate").SetOvuType(100183);
    s.AddRequest("y-coordinate").SetOvuType(100183);
    s.AddRequest("rate of dredged mass").SetMultiOvuType({100195, 100504});
    s.AddRequest("spill").SetMultiOvuType({100013, 100505});
    s.SetTimeValidation(0, 1000, 1.0);
    return s;
}

// The first check of a file: the header is read from disk every time.
void CheckUncached(benchmark::State& state, const std::string& path) {
    const CZoFileSelector s = Requests();
    for (auto _ : state) {
        datafile::ClearHeaderCache();
        benchmark::DoNotOptimize(s.IsQrdFileValid(path, {1, 2, 3, 4}, nullptr));
    }
}

// Later checks of an unchanged file: a look at its size and time only.
void CheckCached(benchmark::State& state, const std::string& path) {
    const CZoFileSelector s = Requests();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.IsQrdFileValid(path, {1, 2, 3, 4}, nullptr));
}

void Check1kB(benchmark::State& state) { CheckUncached(state, Small()); }
void Check1GB(benchmark::State& state) { CheckUncached(state, Large()); }
void CheckCached1kB(benchmark::State& state) { CheckCached(state, Small()); }
void CheckCached1GB(benchmark::State& state) { CheckCached(state, Large()); }

// --- point files and CSVs --------------------------------------------------------------

double g_xyzMB = 100, g_csvMB = 10;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern =
            (fs::temp_directory_path() / "mudsetup-datafile-bench-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()) ? pattern : "");
    }();
    return folder;
}

// Lines from line(i) until the file holds about mb megabytes; written as they come.
std::string MakeText(const char* name, double mb, std::string (*line)(std::uint64_t)) {
    const std::string path = (Folder() / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const auto size = static_cast<std::uint64_t>(mb * 1e6);
    std::string block;
    std::uint64_t written = 0;
    for (std::uint64_t i = 0; written < size; ++i) {
        block += line(i);
        if (block.size() >= (1 << 20) || written + block.size() >= size) {
            std::fwrite(block.data(), 1, block.size(), f);
            written += block.size();
            block.clear();
        }
    }
    std::fclose(f);
    return path;
}

// A reproducible fraction in [0, 1) for line i.
double Fraction(std::uint64_t i, std::uint64_t salt) {
    std::uint64_t x = (i + 1) * 0x9E3779B97F4A7C15ull ^ salt;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

// A survey of soundings in projected metres, every hundredth one named.
std::string PointLine(std::uint64_t i) {
    char buf[96];
    const int n = std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", 400000 + 100000 * Fraction(i, 1),
                                5900000 + 100000 * Fraction(i, 2), -30 + 35 * Fraction(i, 3));
    std::string line(buf, static_cast<std::size_t>(n));
    if (i % 100 == 0)
        line += " station " + std::to_string(i);
    return line + "\n";
}

std::string CsvLine(std::uint64_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f\n", 10 * Fraction(i, 4) - 5);
    return buf;
}

const std::string& Points() {
    static const std::string p = MakeText("points.xyz", g_xyzMB, PointLine);
    return p;
}
const std::string& Csv() {
    static const std::string p = MakeText("values.csv", g_csvMB, CsvLine);
    return p;
}

double FileMB(const std::string& path) { return static_cast<double>(fs::file_size(path)) / 1e6; }

// peak_MB: the most the process held above what it held before; x_file: that against the
// file's size.
void ReportPeak(benchmark::State& state, double before, const std::string& file) {
    const double peak = ResidentMB("VmHWM:") - before;
    state.counters["file_MB"] = FileMB(file);
    state.counters["peak_MB"] = peak;
    state.counters["x_file"] = peak / FileMB(file);
}

// Into flat arrays, as the outputs' point import reads a file.
void ReadPointsIntoArrays(benchmark::State& state) {
    const std::string& path = Points();
    ResetPeakMemory();
    const double before = ResidentMB("VmRSS:");
    for (auto _ : state) {
        const datafile::XyzResult r = datafile::ReadXyz(path);
        if (r.error)
            state.SkipWithError(r.error->ToString().c_str());
        benchmark::DoNotOptimize(r.x.data());
    }
    ReportPeak(state, before, path);
}

// Point by point, nothing kept, as datafile info reads a file.
void VisitPoints(benchmark::State& state) {
    const std::string& path = Points();
    ResetPeakMemory();
    const double before = ResidentMB("VmRSS:");
    for (auto _ : state) {
        double sum = 0;
        const auto error = datafile::ReadXyz(
            path, [&sum](double x, double, double, std::string_view) { sum += x; });
        if (error)
            state.SkipWithError(error->ToString().c_str());
        benchmark::DoNotOptimize(sum);
    }
    ReportPeak(state, before, path);
}

// mudsetup as a user runs it: the wall time, and as counters its CPU time and its peak
// memory. The kernel counts into a new process's peak what the one that started it held
// at that moment, so this one keeps nothing large and starts its peak afresh first.
void RunMudsetup(benchmark::State& state, const std::string& file, std::vector<std::string> args) {
    args.insert(args.begin(), MUDSETUP_EXE);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ResetPeakMemory();
    double cpu = 0;
    long peakKB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        const bool ok =
            posix_spawn(&pid, MUDSETUP_EXE, &quiet, nullptr, argv.data(), environ) == 0 &&
            wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        if (!ok)
            state.SkipWithError("mudsetup failed");
        cpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        peakKB = std::max(peakKB, usage.ru_maxrss);
    }
    state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["file_MB"] = FileMB(file);
    state.counters["peak_MB"] = static_cast<double>(peakKB) / 1024.0;
}

void InfoJsonOnPoints(benchmark::State& state) {
    RunMudsetup(state, Points(), {"datafile", "info", "--json", Points()});
}

void NewFromCsv(benchmark::State& state) {
    RunMudsetup(state, Csv(), {"datafile", "new", "qrd0", "--item", "level:100000", "--start",
                               "2024-01-01 00:00", "--step", "60", "--from", Csv(), "-o",
                               (Folder() / "from-csv.qrd0").string()});
}

BENCHMARK(Check1kB)->Unit(benchmark::kMicrosecond);
BENCHMARK(Check1GB)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckCached1kB)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckCached1GB)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadPointsIntoArrays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VisitPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InfoJsonOnPoints)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(NewFromCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--xyz-mb="))
            g_xyzMB = std::atof(argv[i] + 9);
        else if (arg.starts_with("--csv-mb="))
            g_csvMB = std::atof(argv[i] + 9);
        else {
            std::fprintf(stderr, "datafile_bench: unknown argument %s (--xyz-mb=N, --csv-mb=N)\n",
                         argv[i]);
            return 2;
        }
    }
    if (Folder().empty() || !(g_xyzMB > 0) || !(g_csvMB > 0)) {
        std::fprintf(stderr, "datafile_bench: no scratch folder, or sizes not above 0\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Small().c_str());
    std::remove(Large().c_str());
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}

// Loading, saving and validating a whole setup, for growing numbers of list items: the time
// per item must stay flat (no step may scan a list for every item).
#include "PeakMemory.h"
#include "SetupGenerator.h"

#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "host/SetupDocument.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>
#include <string_view>

namespace {

// Every load starts as in a fresh process, on memory the system has yet to hand out: what
// making the setup or the load before left free goes back first (outside the timing).
// Otherwise the first load at 100,000 items, often the only one timed, would pay for fresh
// pages that loads of fewer items, timed over several runs, find ready.
void HandBackFreeMemory(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// CPU time per item ("per_item=31.8us"), and the peak memory while loading above what the
// process held before (the setup's text).
void ReportPerItem(benchmark::State& state, double residentBefore) {
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = ResidentMB("VmHWM:") - residentBefore;
}

void Load(benchmark::State& state) {
    const std::string text = LargeSetupText(static_cast<int>(state.range(0)));
    ResetPeakMemory();
    const double before = ResidentMB("VmRSS:");
    for (auto _ : state) {
        {
            auto opened = CSetupDocument::FromText(text, "bench.setup");
            benchmark::DoNotOptimize(opened.document.get());
        }
        HandBackFreeMemory(state);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    ReportPerItem(state, before);
}

// As Load, with a keyword no node reads in every source: reporting what was not read must
// stay linear too.
void LoadWithUnknownKeywords(benchmark::State& state) {
    const std::string plain = LargeSetupText(static_cast<int>(state.range(0)));
    std::string text;
    text.reserve(plain.size() + plain.size() / 4);
    const std::string_view opening = "    SOURCE_";
    for (std::size_t at = 0; at < plain.size();) {
        const std::size_t end = plain.find('\n', at) + 1;
        const std::string_view line(plain.data() + at, end - at);
        text.append(line);
        if (line.substr(0, opening.size()) == opening)
            text.append("        unknown_keyword = 1\n");
        at = end;
    }
    std::size_t unknown = 0;
    ResetPeakMemory();
    const double before = ResidentMB("VmRSS:");
    for (auto _ : state) {
        {
            auto opened = CSetupDocument::FromText(text, "bench.setup");
            unknown = opened.document->DroppedCount();
            benchmark::DoNotOptimize(opened.document.get());
        }
        HandBackFreeMemory(state);
    }
    if (unknown != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("every unknown keyword must be counted once");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    ReportPerItem(state, before);
}

// A small setup with N unknown keywords in one section (11 MB at a million): told are the
// first hundred, the rest counted, so time and memory follow the text, not the messages.
void UnknownKeywordsOnly(benchmark::State& state) {
    std::string text = "MUD_TRANSPORT_MODULE {\n    mode = 2\n    BED {\n";
    for (int64_t i = 0; i < state.range(0); ++i)
        text.append("        k").append(std::to_string(i)).append(" = 1\n");
    text.append("    }\n}\n");
    std::size_t unknown = 0, told = 0;
    ResetPeakMemory();
    const double before = ResidentMB("VmRSS:");
    for (auto _ : state) {
        {
            auto opened = CSetupDocument::FromText(text, "bench.setup");
            unknown = opened.document->DroppedCount();
            told = opened.warnings.size();
            opened.document->ValidateAll();
            benchmark::DoNotOptimize(opened.document.get());
        }
        HandBackFreeMemory(state);
    }
    if (unknown != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("every unknown keyword must be counted once");
    state.counters["told"] = static_cast<double>(told);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReportPerItem(state, before);
}

// Peak memory here is what writing adds to the setup loaded: the document built and the text.
void Save(benchmark::State& state) {
    auto opened =
        CSetupDocument::FromText(LargeSetupText(static_cast<int>(state.range(0))), "bench.setup");
    ResetPeakMemory();
    const double before = ResidentMB("VmRSS:");
    std::size_t bytes = 0;
    for (auto _ : state) {
        {
            std::string text = opened.document->ToText();
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        }
        HandBackFreeMemory(state);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    ReportPerItem(state, before);
}

void Validate(benchmark::State& state) {
    auto opened =
        CSetupDocument::FromText(LargeSetupText(static_cast<int>(state.range(0))), "bench.setup");
    for (auto _ : state)
        benchmark::DoNotOptimize(opened.document->ValidateAll());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The number of fractions from 8 to 1 and back, over n boundaries and n sources: every
// per-fraction list follows (water column, bed, initial conditions, every boundary component,
// every source item).
void FractionsEightToOneAndBack(benchmark::State& state) {
    auto opened =
        CSetupDocument::FromText(LargeSetupText(static_cast<int>(state.range(0))), "bench.setup");
    CParameterSelectionKiv* model = ModelDefinition(opened.document->Module());
    for (auto _ : state) {
        model->NumberOfFractions(1);
        model->NumberOfFractions(8);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One boundary inserted in the middle of n and deleted again: the cost of one component,
// whatever n is.
void BoundaryInsertInTheMiddle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto opened = CSetupDocument::FromText(LargeSetupText(n), "bench.setup");
    CBoundaryNamesKiv* boundaries = opened.document->GetBoundaryNames();
    for (auto _ : state) {
        boundaries->Insert(n / 2, 1);
        boundaries->Delete(n / 2, 1);
    }
}

BENCHMARK(Load)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWithUnknownKeywords)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(UnknownKeywordsOnly)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Validate)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FractionsEightToOneAndBack)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BoundaryInsertInTheMiddle)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

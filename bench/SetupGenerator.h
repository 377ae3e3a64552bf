// A large setup for the benchmarks, and the CPU time of the processes they start.
#pragma once

#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "host/SetupDocument.h"
#include "hydro/HDSourcesKiv.h"

#include <sys/resource.h>

#include <optional>
#include <string>
#include <string_view>

// 8 fractions, 12 layers, n boundaries and n sources; source i at x = 1000 + i, the last one
// at lastX where given (two setups that differ in one value).
inline std::string LargeSetupText(int n, std::optional<double> lastX = std::nullopt) {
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
        sources->GetItem(i)->X(i == n && lastX ? *lastX : 1000.0 + i);
    }
    return doc.ToText();
}

// The same setup as a modeller writes it: the flow model's boundaries and sources named, the
// module's values per boundary and per source left out, so that they take their defaults
// (2 MB at 10,000 against 57 MB written in full). Those are the module's only sections
// indented once and named so.
inline std::string CompactSetupText(int n) {
    const std::string full = LargeSetupText(n);
    std::string compact;
    bool skipping = false;
    for (size_t pos = 0; pos < full.size();) {
        const size_t newline = full.find('\n', pos);
        const size_t end = newline == std::string::npos ? full.size() : newline + 1;
        const std::string_view line(full.data() + pos, end - pos);
        if (skipping)
            skipping = line != "    }\n";
        else if (line == "    SOURCES {\n" || line == "    BOUNDARY_CONDITIONS {\n")
            skipping = true;
        else
            compact.append(line);
        pos = end;
    }
    return compact;
}

// User and system time of the child processes waited for so far: on a shared machine it
// says more of a process than the wall clock.
inline double ChildCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

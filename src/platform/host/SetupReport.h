// A setup as the "model setup" chapter of a study's report: a summary (file and its
// SHA-256, domain, period, counts, the validation result), then every value by the tree's
// titles with its unit, values that differ from their declared defaults marked, and the
// changes since another setup. Titles, labels, units and defaults come from the declarations
// and the tree, as `diff` shows them; nothing is restated here.
#pragma once

#include "paramfile/ParamFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CSetupDocument;

// A figure drawn for the report by a program that can draw (the editor): PNG bytes.
struct SetupReportFigure {
    std::string caption;
    std::string fileName;  // its name beside a Markdown report ("map.png")
    std::string png;
};

// A time series the setup reads from a data file, to be plotted: the first place that names
// the file (by titles), the file as named and as found.
struct SetupReportSeries {
    std::string caption;
    std::string path;
    std::string fileName;  // "series_1.png"
};

// Time series are plotted for at most this many files; every value stays in the tables.
constexpr std::size_t kReportSeriesFigures = 12;

// The distinct time-series files (.qrd0) the module and the host read, in the tree's order,
// at most kReportSeriesFigures of them; *total: how many there are in all.
std::vector<SetupReportSeries> ReportTimeSeries(CSetupDocument& doc, std::size_t* total);

struct SetupReportOptions {
    bool markdown = false;               // else one self-contained HTML file
    std::string version;                 // the product's
    std::string generated;               // when, as "2026-12-08 10:15 UTC"
    CSetupDocument* since = nullptr;     // for the chapter "Changes since"
    std::string sinceName;
    // The map first, then the time series; HTML holds them inline, Markdown refers to them
    // in figureFolder (beside the report).
    std::vector<SetupReportFigure> figures;
    std::string figureFolder;
    std::string figuresNote;  // why there are no figures, or fewer than there could be
    // Draws the figures (in place of those above) when the setup has a mesh or time series:
    // the map and the series given (of total); *note as figuresNote.
    std::function<std::vector<SetupReportFigure>(const std::vector<SetupReportSeries>& series, std::size_t total,
                                                 std::string* note)>
        drawFigures;
};

// The report of doc (validated here); readingWarnings: what reading doc reported; *drawn:
// the figures it holds or refers to.
std::string SetupReport(CSetupDocument& doc, const std::vector<paramfile::Diagnostic>& readingWarnings,
                        const SetupReportOptions& options, std::vector<SetupReportFigure>* drawn = nullptr);

// The report written to path, atomically; a Markdown report's figures first, as files in
// ReportFigureFolder(path). False with the reason in *error when a file cannot be written.
bool WriteSetupReport(const std::string& path, CSetupDocument& doc,
                      const std::vector<paramfile::Diagnostic>& readingWarnings, SetupReportOptions options,
                      std::string* error);
// The folder of a Markdown report's figures: "report_figures" beside "report.md".
std::string ReportFigureFolder(const std::string& reportPath);

// Standard base64 of bytes (data: URIs).
std::string Base64(const std::string& bytes);

// Now, as a report says when it was made: "2026-12-08 10:15 UTC".
std::string ReportTime();

// The SHA-256 of a file's bytes in hexadecimal, through the file guards; empty with the
// reason in *error when it cannot be read.
std::string FileSha256(const std::string& path, std::string* error);

// A setup as the "model setup" chapter of a study's report: a summary (file and its
// SHA-256, domain, period, counts, the validation result), then every value by the tree's
// titles with its unit, values that differ from their declared defaults marked, and the
// changes since another setup. Titles, labels, units and defaults come from the declarations
// and the tree, as `diff` shows them; nothing is restated here.
#pragma once

#include "paramfile/ParamFile.h"

#include <string>
#include <vector>

class CSetupDocument;

struct SetupReportOptions {
    bool markdown = false;               // else one self-contained HTML file
    std::string version;                 // the product's
    std::string generated;               // when, as "2026-12-08 10:15 UTC"
    CSetupDocument* since = nullptr;     // for the chapter "Changes since"
    std::string sinceName;
};

// The report of doc (validated here); readingWarnings: what reading doc reported.
std::string SetupReport(CSetupDocument& doc, const std::vector<paramfile::Diagnostic>& readingWarnings,
                        const SetupReportOptions& options);

// The SHA-256 of a file's bytes in hexadecimal, through the file guards; empty with the
// reason in *error when it cannot be read.
std::string FileSha256(const std::string& path, std::string* error);

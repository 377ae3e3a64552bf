// mudsetup report: the setup as the "model setup" chapter of a study's report.
#include "Commands.h"
#include "SetupFiles.h"

#include "fileio/GuardedFile.h"
#include "host/SetupReport.h"

#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace cli {
namespace {

const char* const kReportHelp =
    "usage: mudsetup report SETUP [-o FILE] [--format html|markdown] [--unit QUANTITY=UNIT ...]\n"
    "                       [--since OTHER]\n"
    "Writes the setup as a chapter of a study's report: a summary (the file and its SHA-256,\n"
    "the mesh, projection, period, modules and counts, the validation result with every\n"
    "message), then every value by the tree's titles with its unit, values that differ from\n"
    "their declared defaults marked with the default beside them, and data files named with\n"
    "their kind, items and time axis.\n"
    "--format html (the default) writes one self-contained HTML file that a browser prints to\n"
    "PDF; markdown the same text as Markdown tables, for pandoc.\n"
    "Values are shown in the base unit of their quantity, or in the unit chosen with --unit,\n"
    "as diff takes it (\"--unit 'Settling velocity=mm/s'\").\n"
    "--since OTHER adds a chapter of what changed since the setup OTHER, as diff says it.\n"
    "Without -o the report goes to standard output.\n"
    "Exit status: 0 written (whatever the validation found), 2 a file could not be read or\n"
    "written.\n";

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
    return buf;
}

struct Options {
    std::string setup;
    std::string output;
    std::string format = "html";
    std::string since;
    std::vector<std::string> units;
};

int Report(const Options& o) {
    CSetupDocument::OpenResult opened = CSetupDocument::Open(o.setup);
    if (opened.error) {
        ReportOpenError(*opened.error);
        return kExitError;
    }
    PrintWarnings(opened.warnings);
    std::unique_ptr<CSetupDocument> since;
    SetupReportOptions options;
    options.markdown = o.format == "markdown";
    options.version = MUDSETUP_VERSION;
    options.generated = Now();
    if (!o.since.empty()) {
        since = OpenOrReport(o.since);
        if (!since)
            return kExitError;
        options.since = since.get();
        options.sinceName = o.since;
    }
    const std::string text = SetupReport(*opened.document, opened.warnings, options);
    CSetupDocument::KeepUntilExit(std::move(opened.document));
    CSetupDocument::KeepUntilExit(std::move(since));
    if (o.output.empty() || o.output == "-")
        return PrintStdout(text) ? kExitOk : kExitError;
    std::string error;
    if (!fileio::WriteFileAtomic(o.output, text, &error)) {
        std::cerr << "mudsetup: " << error << "\n";
        return kExitError;
    }
    return kExitOk;
}

}  // namespace

void AddReportCommands(CLI::App& app, int& status) {
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = AddCommand(app, "report", kReportHelp);
    cmd->add_option("SETUP", opts->setup)->required()->check(NotEmptyFile());
    cmd->add_option("-o", opts->output)->check(NotEmptyFile());
    cmd->add_option("--format", opts->format)->check(CLI::IsMember({"html", "markdown"}));
    cmd->add_option("--since", opts->since)->check(NotEmptyFile());
    cmd->add_option("--unit", opts->units)
        ->check(CLI::Validator([](std::string& v) { return ChooseUnit(v); }, "QUANTITY=UNIT"));
    cmd->callback([opts, &status] { status = Report(*opts); });
}

}  // namespace cli

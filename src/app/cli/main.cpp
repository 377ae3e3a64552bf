// mudsetup: create, validate, reformat and inspect setups and their data without a display.
#include "Commands.h"
#include "common/Platform.h"

#include <csignal>
#include <cstring>
#include <iostream>

namespace {

// This text is both the application's description for CLI11 and what the help command prints.
const char* const kUsage =
    "usage: mudsetup <command> [options]\n"
    "       mudsetup --version\n"
    "\n"
    "commands:\n"
    "  new [--fractions N] [--layers N] [-o FILE]   write a new setup with all defaults\n"
    "                                               (standard output without -o)\n"
    "  validate FILE                                one line per message: \"PATH: message\";\n"
    "                                               exit 0 valid, 1 invalid\n"
    "  format FILE [-o FILE] [--force]              load and save again in the canonical\n"
    "                                               form (in place without -o; -o - prints it;\n"
    "                                               --force even when content is dropped)\n"
    "  show FILE                                    the navigation tree, one node a line\n"
    "  datafile info FILE | new KIND ...            inspect or make a data file (.qrd0, .qrd1,\n"
    "                                               .qrd2, .qrdu, .kx0, .kx2, .xyz)\n"
    "  mesh info FILE                               a mesh's counts, extent and open\n"
    "                                               boundaries (.2dm, UGRID .nc)\n"
    "  keywords [--json | --markdown]               the reference of every section and\n"
    "                                               keyword: type, default, unit, range\n"
    "  get FILE PATH                                a keyword's value, or a section as text\n"
    "  set FILE PATH=VALUE ... [-o FILE] [--force]  change values through the model (lists\n"
    "                                               follow counts), validate and save\n"
    "  diff A B [--json] [--unit Q=U]               what differs, keyword by keyword, by\n"
    "                                               titles; values in base units, or in\n"
    "                                               the units chosen with --unit\n"
    "  report FILE [-o FILE] [--format F]           the setup as a chapter of a study's\n"
    "                                               report (HTML or Markdown)\n"
    "  geometry import SETUP FILE[:LAYER] --into sources|outputs/N|dredgers/N\n"
    "                                               GIS points, lines and polygons into the\n"
    "                                               setup, transformed into its projection\n"
    "  geometry export SETUP -o FILE.gpkg           the setup's geometry as GIS layers\n"
    "\n"
    "A file that cannot be read or has a syntax error exits 2 with FILE:LINE:COLUMN.\n"
    "Every command answers --help.\n";

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails, and the save cleans up and says so, rather
    // than the process dying silently.
    std::signal(SIGXFSZ, SIG_IGN);
    GrowHeapsInLargeSteps();
    // --version is recognised only as the sole argument, before CLI11 parses anything. Its exit
    // status depends only on whether the line could be flushed.
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::cout << "mudsetup " MUDSETUP_VERSION "\n";
        return cli::FlushStdout() ? cli::kExitOk : cli::kExitError;
    }
    // Each command's callback writes its result into status, which Run returns. The Add...Commands
    // calls capture it by reference, so it must outlive the parse.
    int status = cli::kExitOk;
    CLI::App app(kUsage, "mudsetup");
    // Exactly one command must be given; none, or two, is refused by CLI11.
    app.require_subcommand(1);
    cli::AddSetupCommands(app, status);
    cli::AddDatafileCommands(app, status);
    cli::AddMeshCommands(app, status);
    cli::AddKeywordCommands(app, status);
    cli::AddAccessCommands(app, status);
    cli::AddDiffCommands(app, status);
    cli::AddReportCommands(app, status);
    cli::AddGeometryCommands(app, status);
    // The "help" command gets an empty group, which CLI11 uses to hide it from the listed
    // commands. It prints kUsage and leaves status at kExitOk.
    cli::AddCommand(app, "help", kUsage)->group("")->callback([] { std::cout << kUsage; });
    // Run parses the arguments, runs the chosen command's callback and returns the resulting
    // status.
    return cli::Run(app, argc, argv, status);
}

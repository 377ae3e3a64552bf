// mudsetup report: the setup as the "model setup" chapter of a study's report.
#include "Commands.h"
#include "SetupFiles.h"

#include "fileio/GuardedFile.h"
#include "host/SetupReport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace cli {
namespace {

// These lines are the text of "report --help". Note that --unit values pass through ChooseUnit
// when parsed, as AddReportCommands shows.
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
    "Figures (the map with boundaries, sources, outputs and dredger tracks, and a plot of each\n"
    "time-series file, at most 12) are drawn by mudsetup-editor found beside mudsetup, without\n"
    "a display; without it the report has no figures and standard error says so. HTML holds\n"
    "them inline; Markdown refers to PNG files in the folder REPORT_figures beside it, so a\n"
    "Markdown report with figures needs -o.\n"
    "Without -o the report goes to standard output.\n"
    "Exit status: 0 written (whatever the validation found), 2 a file could not be read or\n"
    "written.\n";

// The editor that draws the figures: the one installed or built beside this program.
std::string EditorBeside() {
    // readlink writes no terminating NUL, so one byte is kept back for it. A result of -1
    // (failure) or 0 means no editor. /proc/self/exe exists on Linux.
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    self[n] = 0;
    const std::filesystem::path editor = std::filesystem::path(self).parent_path() / "mudsetup-editor";
    // The editor counts only when this process may execute it. Otherwise the result is empty,
    // which DrawFigures turns into its note.
    return ::access(editor.c_str(), X_OK) == 0 ? editor.string() : std::string();
}

// Runs the editor offscreen to draw the figures into a temporary folder and takes them in;
// the reason in *note when there are none.
std::vector<SetupReportFigure> DrawFigures(const std::string& setup, const std::vector<SetupReportSeries>& series,
                                           size_t total, std::string* note) {
    const std::string editor = EditorBeside();
    if (editor.empty()) {
        *note = "mudsetup-editor is not installed beside mudsetup";
        return {};
    }
    // mkdtemp replaces the trailing XXXXXX in place with a unique name, which is why folder is
    // passed as writable data. The folder is removed again at the end on every path that created
    // it.
    std::string folder = (std::filesystem::temp_directory_path() / "mudsetup-report-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        *note = std::string("no temporary folder: ") + std::strerror(errno);
        return {};
    }
    std::vector<SetupReportFigure> figures;
    // What to plot, as listed here already: the editor need not list the setup again.
    std::string listed = "total\t" + std::to_string(total) + "\n";
    // Captions are made single-line, with tabs and line breaks turned into spaces, so they cannot
    // split a line or field of the list.
    const auto flat = [](std::string text) {
        for (char& c : text)
            c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        return text;
    };
    // A path holding a tab or line break cannot be written in this format, and flattening it would
    // name another file, so that series is left out of the list.
    for (const SetupReportSeries& s : series)
        if (s.path.find_first_of("\t\n\r") == std::string::npos)
            listed += "series\t" + s.fileName + "\t" + s.path + "\t" + flat(s.caption) + "\n";
    std::string error;
    // A failed list is only reported; the editor still runs and draws what it can.
    if (!fileio::WriteFileAtomic(folder + "/series.txt", listed, &error))
        std::cerr << "mudsetup: " << error << "\n";
    // A name that starts with '-' would be read as an option.
    std::vector<std::string> args{editor, "-platform", "offscreen", "--report-figures", folder,
                                  setup[0] == '-' ? "./" + setup : setup};
    // argv points into the strings in args, so args must stay unchanged until posix_spawn has run.
    // The list ends with the null pointer that exec requires.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    // Its standard output is not the report's, which may be going there; what it says on
    // standard error (Qt's notes on the platform among it) is told only when it fails.
    const std::string said = folder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These file actions apply only in the child. Its standard output goes to /dev/null, and its
    // standard error goes to stderr.txt, created with mode 0600 inside the temporary folder.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn returns an error number instead of setting errno, hence strerror(err). Passing
    // environ lets the editor inherit this process's environment.
    const int spawned = ::posix_spawn(&pid, editor.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (const int err = spawned) {
        *note = "mudsetup-editor did not start: " + std::string(std::strerror(err));
    } else if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *note = "mudsetup-editor could not draw them";
        std::string text;
        // ReadWholeFile yields a value that tests true on failure, as both of its uses here show.
        // So the editor's captured standard error is echoed only when it could be read.
        if (!fileio::ReadWholeFile(said, fileio::kSetupFiles, text))
            std::cerr << text;
    } else {
        std::string index;
        // Without index.txt there is nothing to take in, even if PNG files lie in the folder.
        if (const auto f = fileio::ReadWholeFile(folder + "/index.txt", fileio::kSetupFiles, index)) {
            *note = "mudsetup-editor wrote no list of them";
        } else {
            std::istringstream lines(index);
            // Each index line starts with a kind before the first tab. A "note" line replaces
            // *note, so the last one wins; "figure" lines are taken in; any other kind is passed
            // over.
            for (std::string line; std::getline(lines, line);) {
                const size_t tab = line.find('\t');
                const std::string kind = line.substr(0, tab);
                const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
                if (kind == "note") {
                    *note = rest;
                } else if (kind == "figure") {
                    // For "figure\ta.png\tMap", rest is "a.png\tMap" and tab2 is 5. The figure's
                    // first field gets "Map" and its second gets "a.png". With no second tab, the
                    // first field is empty and the second holds all of rest.
                    const size_t tab2 = rest.find('\t');
                    SetupReportFigure fig{rest.substr(tab2 == std::string::npos ? rest.size() : tab2 + 1),
                                          rest.substr(0, tab2), {}};
                    // A name with '/' is refused, so only files lying directly in the temporary
                    // folder are read. A figure whose PNG cannot be read is dropped rather than
                    // kept empty.
                    if (fig.fileName.find('/') == std::string::npos &&
                        !fileio::ReadWholeFile(folder + "/" + fig.fileName, fileio::kDataFiles, fig.png))
                        figures.push_back(std::move(fig));
                }
            }
        }
    }
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing; the figures already read are
    // returned either way.
    std::filesystem::remove_all(folder, ec);
    return figures;
}

// Options collects the report options as parsed: output empty or "-" means standard output, format
// is "html" or "markdown", and since is empty when no comparison is asked for.
struct Options {
    std::string setup;
    std::string output;
    std::string format = "html";
    std::string since;
    std::vector<std::string> units;
};

int Report(const Options& o) {
    // An open error exits 2. Reading's warnings are printed but do not change the exit status.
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
    options.generated = ReportTime();
    if (!o.since.empty()) {
        // OpenOrReport already reports its own failure on standard error, so only the exit status
        // remains to set.
        since = OpenOrReport(o.since);
        if (!since)
            return kExitError;
        options.since = since.get();
        options.sinceName = o.since;
    }
    const bool toStdout = o.output.empty() || o.output == "-";
    // A Markdown report on standard output has no folder to put PNG files beside, so the editor is
    // never started and the report states why.
    if (toStdout && options.markdown)
        options.figuresNote = "No figures: a Markdown report's figures are files beside it, which needs -o.";
    else
        options.drawFigures = [&o](const std::vector<SetupReportSeries>& series, size_t total, std::string* note) {
            std::vector<SetupReportFigure> figures = DrawFigures(o.setup, series, total, note);
            // Only an empty result with a reason is rewritten. "no temporary folder: X" becomes
            // "No figures: no temporary folder: X." on the report, and the reason is told on
            // standard error as well. When figures came back, a note from the index passes through
            // unchanged.
            if (figures.empty() && !note->empty()) {
                std::cerr << "mudsetup: the report has no figures: " << *note << "\n";
                *note = "No figures: " + *note + (note->back() == '.' ? "" : ".");
            }
            return figures;
        };
    // Both documents are moved into KeepUntilExit, since possibly null. Neither pointer may be
    // used after keep(), which is why it runs only once the report has been made or written.
    const auto keep = [&] {
        CSetupDocument::KeepUntilExit(std::move(opened.document));
        CSetupDocument::KeepUntilExit(std::move(since));
    };
    if (toStdout) {
        const std::string text = SetupReport(*opened.document, opened.warnings, options);
        keep();
        // The exit status is 0 whatever the validation found; only failing to print changes it.
        return PrintStdout(text) ? kExitOk : kExitError;
    }
    std::string error;
    const bool written = WriteSetupReport(o.output, *opened.document, opened.warnings, options, &error);
    keep();
    // A failed write prints WriteSetupReport's message and exits 2.
    if (!written) {
        std::cerr << "mudsetup: " << error << "\n";
        return kExitError;
    }
    return kExitOk;
}

}  // namespace

// opts is a shared_ptr copied into the callback, so the fields that CLI11 fills stay alive until
// the callback runs. status must outlive the parse.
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

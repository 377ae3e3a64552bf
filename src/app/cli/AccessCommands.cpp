// get, set: one keyword or section of a setup, read or changed through the model.
#include "Commands.h"
#include "SetupFiles.h"

#include "host/SetupAccess.h"
#include "host/SetupDocument.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace cli {
namespace {

// Printed as it stands by --help and after a usage error, because AddCommand gives the subcommand
// a formatter that returns the description unchanged. The exit statuses listed here are the
// kExitOk and kExitError that Get returns.
const char* const kGetHelp =
    "usage: mudsetup get FILE PATH\n"
    "Prints the value of a keyword as the file holds it, or a section as setup text.\n"
    "PATH is the section names from the top joined by '/', the keyword last, with the\n"
    "items' numbers written out:\n"
    "  mudsetup get estuary.setup MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_fractions\n"
    "  mudsetup get estuary.setup MUD_TRANSPORT_MODULE/DREDGING/DREDGER_2\n"
    "Exit status: 0 printed; 2 unreadable file, syntax error, or a path the setup does\n"
    "not hold (the message names the nearest section that exists).\n";
// The promises in this text (all or none, refusing to drop content, read-only files) rest on the
// order in Set: SetAll, then RefuseToDrop, then WriteOut. That order and those results must be
// kept when either side changes.
const char* const kSetHelp =
    "usage: mudsetup set FILE PATH=VALUE ... [-o FILE] [--force]\n"
    "Changes keywords through the model, as the editor's forms do: a count resizes the\n"
    "lists that follow it (number_of_fractions=3 gives every per-fraction list three\n"
    "items). Numbers are in the base unit, or with a unit of their quantity\n"
    "(mean_settling_velocity=1.5mm/s); a choice is its number or its text; strings and\n"
    "file names are given as plain text; lists with commas (item_numbers=1,2,3).\n"
    "A value of the wrong type, out of range or not among the choices is refused with the\n"
    "form's message and nothing is written (exit 2): every assignment is applied, or none.\n"
    "The setup is then validated (messages on standard error, \"PATH: message\") and saved\n"
    "in place, to the file given with -o, or to standard output with -o -.\n"
    "When saving would drop content that reading reported, nothing is written and the\n"
    "exit status is 1; --force writes anyway. A read-only file is not replaced (exit 2);\n"
    "--force replaces it.\n"
    "Exit status: 0 saved and valid, 1 saved and invalid (or not written, as above),\n"
    "2 unreadable file, syntax error, refused value or failed write.\n";

int Get(const std::string& file, const std::string& path) {
    // OpenOrReport has already written its message when it returns null, so only the exit status
    // is passed on here.
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(file);
    if (!doc)
        return kExitError;
    std::string text, error;
    if (!setupaccess::Get(*doc, path, &text, &error))
        return Fail(error);
    // A newline is added only when one is missing. A value "3" prints as "3\n", a section text
    // that already ends in a newline prints as it is, and an empty value prints one blank line.
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return PrintStdout(text) ? kExitOk : kExitError;
}

int Set(const std::string& file, const std::vector<std::string>& texts, const std::string& output,
        bool force) {
    std::vector<setupaccess::Assignment> assignments;
    std::string error;
    // Every assignment is parsed before the file is opened. A malformed one therefore ends the
    // command with exit 2 before any reading or writing happens.
    for (const std::string& t : texts) {
        setupaccess::Assignment a;
        if (!setupaccess::ParseAssignment(t, &a, &error))
            return Fail(error);
        assignments.push_back(std::move(a));
    }
    size_t warnings = 0;
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(file, &warnings);
    if (!doc)
        return kExitError;
    // SetAll gets the whole list at once. When it refuses a value the command stops here, before
    // validating or writing, so no file is touched.
    if (!setupaccess::SetAll(*doc, assignments, &error))
        return Fail(error);
    // Validation sees the setup after every change, so its messages describe what will be saved.
    // The reading warnings counted by OpenOrReport are passed along. The result only chooses
    // between exit 0 and 1 later: an invalid setup is still written.
    const bool valid = ValidateAndList(*doc, std::cerr, warnings);

    // With no -o the input file itself is replaced. This is why NotEmptyFile refuses an empty -o
    // rather than letting it silently mean the input.
    const std::string target = output.empty() ? file : output;
    // The drop check runs before any write and ends with exit 1 without writing. force is passed
    // both to this check and to WriteOut.
    if (RefuseToDrop(*doc, target, force))
        return kExitInvalid;
    if (!WriteOut(*doc, target, force))
        return kExitError;
    return valid ? kExitOk : kExitInvalid;
}

}  // namespace

void AddAccessCommands(CLI::App& app, int& status) {
    struct Options {
        std::string file;
        std::string path;
        std::vector<std::string> assignments;
        std::string output;
        bool force = false;
    };
    // One Options object serves both subcommands. Each callback holds a copy of the shared_ptr, so
    // the options outlive this function until parsing runs the callback. status is captured by
    // reference, so the caller's int must outlive parsing.
    auto opts = std::make_shared<Options>();

    CLI::App* get = AddCommand(app, "get", kGetHelp);
    get->add_option("FILE", opts->file)->required()->check(NotEmptyFile());
    get->add_option("PATH", opts->path)->required();
    get->callback([opts, &status] { status = Get(opts->file, opts->path); });

    CLI::App* set = AddCommand(app, "set", kSetHelp);
    set->add_option("FILE", opts->file)->required()->check(NotEmptyFile());
    // expected(1, -1) takes one or more PATH=VALUE arguments, so several keywords are set in one
    // run and applied together.
    set->add_option("PATH=VALUE", opts->assignments)->required()->expected(1, -1);
    set->add_option("-o", opts->output)->check(NotEmptyFile());
    set->add_flag("--force", opts->force);
    set->callback([opts, &status] {
        status = Set(opts->file, opts->assignments, opts->output, opts->force);
    });
}

}  // namespace cli

// diff: what differs between two setups, keyword by keyword.
#include "Commands.h"
#include "Json.h"
#include "SetupFiles.h"

#include "fem/UnitUtil.h"
#include "host/SetupDiff.h"
#include "host/SetupDocument.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace cli {
namespace {

const char* const kDiffHelp =
    "usage: mudsetup diff A B [--json] [--unit QUANTITY=UNIT ...]\n"
    "Prints what differs from setup A to setup B, one line each, named by the tree's\n"
    "titles: values changed (old and new), items added (+) and removed (-), counts, and\n"
    "sections of other modules added, removed or changed. Formatting, comments and the\n"
    "order of other modules' sections are not differences.\n"
    "Values are shown in the base unit of their quantity, or in the unit chosen with\n"
    "--unit (\"--unit 'Settling velocity=mm/s'\"; the quantities and units are those of\n"
    "the editor's preferences).\n"
    "--json prints one JSON document instead (docs/json.md).\n"
    "Exit status: 0 the same, 1 different, 2 a file could not be read.\n";

// One difference as a single-line object. Its "text" is the same DifferenceText line the plain
// output prints, so both modes carry the same wording.
std::string JsonDifference(const SetupDifference& d) {
    return std::string("{\"kind\": \"") + SetupDifferenceKindName(d.kind) +
           "\", \"path\": " + JsonString(d.path) + ", \"keyword\": " + JsonString(d.keyword) +
           ", \"title_path\": " + JsonStrings(d.titles) + ", \"label\": " + JsonString(d.label) +
           ", \"old\": " + JsonString(d.oldValue) + ", \"new\": " + JsonString(d.newValue) +
           ", \"unit\": " + JsonString(d.unit) + ", \"text\": " + JsonString(DifferenceText(d)) +
           "}";
}

// Both files are opened even when the first fails, so every unreadable file is reported in one
// run. In JSON mode the reading messages are gathered into the "messages" array instead of being
// reported by OpenOrReport.
int Diff(const std::string& fileA, const std::string& fileB, bool json) {
    std::vector<std::string> messages;
    std::unique_ptr<CSetupDocument> docs[2];
    const std::string files[2] = {fileA, fileB};
    bool readable = true;
    for (int i = 0; i < 2; ++i) {
        if (json) {
            JsonOpen opened = OpenForJson(files[i]);
            messages.insert(messages.end(), opened.messages.begin(), opened.messages.end());
            docs[i] = std::move(opened.doc);
        } else {
            docs[i] = OpenOrReport(files[i]);
        }
        // A null document from either open makes the pair unreadable. DiffSetups is then skipped
        // and the difference list stays empty.
        readable = readable && docs[i];
    }
    std::vector<SetupDifference> differences;
    if (readable)
        differences = DiffSetups(*docs[0], *docs[1]);
    if (json) {
        std::vector<std::string> items;
        for (const SetupDifference& d : differences)
            items.push_back(JsonDifference(d));
        std::cout << "{\n  \"a\": " << JsonString(fileA) << ",\n  \"b\": " << JsonString(fileB);
        // "same" and "differences" are left out when a file could not be read, so a consumer can
        // tell "not compared" from "no differences". "messages" is always present.
        if (readable)
            std::cout << ",\n  \"same\": " << (differences.empty() ? "true" : "false");
        std::cout << ",\n  \"messages\": " << JsonArray(messages, 2);
        if (readable)
            std::cout << ",\n  \"differences\": " << JsonArray(items, 2);
        std::cout << "\n}\n";
    } else {
        for (const SetupDifference& d : differences)
            std::cout << DifferenceText(d) << "\n";
    }
    // The process ends here: freeing two setups' nodes would cost more than the diff.
    for (auto& doc : docs)
        CSetupDocument::KeepUntilExit(std::move(doc));
    // An unreadable file or a failed stdout flush yields kExitError. Otherwise the exit status is
    // kExitOk for no differences and kExitInvalid for any, matching the 0/1/2 in the help.
    if (!FlushStdout() || !readable)
        return kExitError;
    return differences.empty() ? kExitOk : kExitInvalid;
}

}  // namespace

// Splits at the last '=', so a quantity name may hold '=' but a unit name may not. "Settling
// velocity=mm/s" gives quantity "Settling velocity" and unit "mm/s". Returns the error text, empty
// on success, and only then sets the user unit.
std::string ChooseUnit(const std::string& choice) {
    const size_t eq = choice.rfind('=');
    if (eq == std::string::npos)
        return "takes QUANTITY=UNIT, as \"Settling velocity=mm/s\"";
    long type = 0;
    int unit = 0;
    const std::string error =
        CUnitUtil::FindNamedUnit(choice.substr(0, eq), choice.substr(eq + 1), &type, &unit);
    if (error.empty())
        CUnitUtil::SetUserUnit(type, unit);
    return error;
}

void AddDiffCommands(CLI::App& app, int& status) {
    struct Options {
        std::string a;
        std::string b;
        bool json = false;
        std::vector<std::string> units;
    };
    // Shared so the option bindings and the callback keep the parsed values after this function
    // returns.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = AddCommand(app, "diff", kDiffHelp);
    cmd->add_option("A", opts->a)->required()->check(NotEmptyFile());
    cmd->add_option("B", opts->b)->required()->check(NotEmptyFile());
    cmd->add_flag("--json", opts->json);
    cmd->add_option("--unit", opts->units)
        ->check(CLI::Validator([](std::string& v) { return ChooseUnit(v); }, "QUANTITY=UNIT"));
    // status is captured by reference and must outlive parsing, as it receives Diff's exit code.
    cmd->callback([opts, &status] { status = Diff(opts->a, opts->b, opts->json); });
}

}  // namespace cli

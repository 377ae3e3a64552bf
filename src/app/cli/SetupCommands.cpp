// new, validate, format, show: the commands on whole setups.
#include "Commands.h"
#include "Json.h"
#include "SetupFiles.h"

#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "host/SetupDocument.h"
#include "setupeditor/NavigationTree.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace cli {
namespace {

// The ranges stated here are the ones AddCount enforces for --fractions and --layers.
const char* const kNewHelp =
    "usage: mudsetup new [--fractions N] [--layers N] [-o FILE]\n"
    "Writes a new setup with every default: N fractions (1 to 8, default 1) and\n"
    "N bed layers (1 to 12, default 1). Without -o the setup goes to standard output.\n";
const char* const kValidateHelp =
    "usage: mudsetup validate FILE [--json]\n"
    "Validates the setup and prints one line per message, \"PATH: message\".\n"
    "--json prints one JSON document of every message instead (docs/json.md).\n"
    "Exit status: 0 valid, 1 invalid, 2 unreadable or syntax error.\n"
    "Warnings on reading (content no node reads, values that cannot be used, counts\n"
    "that disagree) make the file invalid: exit 0 means the file holds what it says.\n";
const char* const kFormatHelp =
    "usage: mudsetup format FILE [-o FILE] [--force] [--no-comments]\n"
    "Loads the setup and saves it again in the canonical form: in place, to the file\n"
    "given with -o, or to standard output with -o -.\n"
    "--no-comments (with -o -) prints the canonical form without the file's comments,\n"
    "for git's textconv: a diff then shows changes of values only.\n"
    "When saving would drop content that reading reported (unknown keywords or\n"
    "sections), nothing is written and the exit status is 1; --force writes anyway.\n"
    "A read-only file is not replaced (exit 2); --force replaces it.\n";
const char* const kShowHelp =
    "usage: mudsetup show FILE [--json]\n"
    "Prints the module's navigation tree, one node a line, indented two spaces a level;\n"
    "nodes not used in the setup are marked \"(not used)\".\n"
    "--json prints one JSON document of the nodes instead (docs/json.md).\n";

int New(int fractions, int layers, const std::string& output) {
    CSetupDocument doc;
    // The counts are set on the model of a default document, after AddCount has kept them within 1
    // to 8 and 1 to 12.
    CParameterSelectionKiv* model = ModelDefinition(doc.Module());
    model->NumberOfFractions(fractions);
    model->NumberOfLayers(layers);
    // When -o was not given, output is "-", so WriteOut prints the text instead of saving.
    return WriteOut(doc, output) ? kExitOk : kExitError;
}

int Validate(const std::string& file) {
    size_t warnings = 0;
    // warnings receives the number of reading's warnings, which ValidateAndList counts against
    // validity.
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(file, &warnings);
    if (!doc)
        return kExitError;
    const bool valid = ValidateAndList(*doc, std::cout, warnings);
    // A failed flush exits 2 even for a valid setup, since the listing may be incomplete.
    if (!FlushStdout())
        return kExitError;
    return valid ? kExitOk : kExitInvalid;
}

int ValidateJson(const std::string& file) {
    JsonOpen opened = OpenForJson(file);
    bool valid = false;
    if (opened.doc) {
        // With a document open there was no open error, so the messages so far are exactly
        // reading's warnings. They are counted before validation errors are appended.
        const size_t warnings = opened.messages.size();
        const int ok = opened.doc->ValidateAll();
        for (const CZoSEKivGlobalBase::ErrorEntry& e : opened.doc->Errors())
            opened.messages.push_back(JsonMessage("error", e.node, e.Text()));
        // The setup is valid only when ValidateAll succeeds, no error entries remain and reading
        // gave no warnings.
        valid = ok && opened.doc->Errors().empty() && warnings == 0;
    }
    // The document is printed even when opening failed: valid is false and messages holds the
    // error. The exit status is then 2, not 1.
    std::cout << "{\n  \"file\": " << JsonString(file) << ",\n  \"valid\": "
              << (valid ? "true" : "false") << ",\n  \"messages\": "
              << JsonArray(opened.messages, 2) << "\n}\n";
    if (!FlushStdout() || !opened.doc)
        return kExitError;
    return valid ? kExitOk : kExitInvalid;
}

int ShowJson(const std::string& file) {
    JsonOpen opened = OpenForJson(file);
    std::vector<std::string> nodes;
    // Without a document, nodes stays empty and the document still has its messages.
    if (opened.doc)
        WalkNavigationTree(opened.doc->Module(), 0, [&nodes](CZoSEKivBase* node, int depth) {
            nodes.push_back("{\"depth\": " + std::to_string(depth) + ", \"title\": " +
                            JsonString(node->GetTitle()) + ", \"path\": " +
                            JsonString(NodePath(node)) + ", \"used\": " +
                            (node->IsDlgUsedInSetup() ? "true" : "false") + "}");
        });
    std::cout << "{\n  \"file\": " << JsonString(file) << ",\n  \"messages\": "
              << JsonArray(opened.messages, 2) << ",\n  \"nodes\": " << JsonArray(nodes, 2)
              << "\n}\n";
    if (!FlushStdout() || !opened.doc)
        return kExitError;
    return kExitOk;
}

int Format(const std::string& file, const std::string& output, bool force, bool noComments) {
    // --no-comments is refused with exit 2 before the file is opened unless -o - was given.
    if (noComments && output != "-") {
        Fail("--no-comments prints to standard output only: give -o -");
        return kExitError;
    }
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(file);
    if (!doc)
        return kExitError;
    // This path never reaches RefuseToDrop, which would not refuse standard output anyway.
    if (noComments)
        return PrintStdout(WithoutComments(doc->ToText())) ? kExitOk : kExitError;
    // An empty -o means the file is saved in place.
    const std::string target = output.empty() ? file : output;
    // Dropping content reported on reading is refused with exit 1 unless --force is given. --force
    // is also passed to WriteOut, where it lets a read-only file be replaced.
    if (RefuseToDrop(*doc, target, force))
        return kExitInvalid;
    return WriteOut(*doc, target, force) ? kExitOk : kExitError;
}

int Show(const std::string& file) {
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(file);
    if (!doc)
        return kExitError;
    WalkNavigationTree(doc->Module(), 0, [](CZoSEKivBase* node, int depth) {
        // A node at depth 2 is indented four spaces.
        std::cout << std::string(static_cast<size_t>(depth) * 2, ' ') << node->GetTitle();
        if (!node->IsDlgUsedInSetup())
            std::cout << " (not used)";
        std::cout << "\n";
    });
    return FlushStdout() ? kExitOk : kExitError;
}

// A count option whose refusal names its range, as the help text does.
CLI::Option* AddCount(CLI::App* cmd, const std::string& name, int& value, int lo, int hi) {
    // The refusal names the range, for example "--layers 13" gives "takes a number from 1 to 12".
    // An empty validator result accepts, and "N" is the type name shown in help.
    const std::string message = "takes a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return cmd->add_option(name, value)->check(CLI::Validator(
        [lo, hi, message](std::string& text) {
            int n = 0;
            return CLI::detail::lexical_cast(text, n) && n >= lo && n <= hi ? std::string() : message;
        },
        "N"));
}

}  // namespace

void AddSetupCommands(CLI::App& app, int& status) {
    // One Options instance serves all four commands, so file, output and json are shared between
    // them. main requires exactly one command, so only one callback runs and reads them.
    struct Options {
        int fractions = 1;
        int layers = 1;
        std::string file;
        std::string output;
        bool force = false;
        bool json = false;
        bool noComments = false;
    };
    auto opts = std::make_shared<Options>();

    CLI::App* cmdNew = AddCommand(app, "new", kNewHelp);
    AddCount(cmdNew, "--fractions", opts->fractions, 1, 8);
    AddCount(cmdNew, "--layers", opts->layers, 1, 12);
    cmdNew->add_option("-o", opts->output)->check(NotEmptyFile());
    cmdNew->callback([opts, &status] {
        // new without -o writes to standard output by passing "-" on to WriteOut.
        status = New(opts->fractions, opts->layers, opts->output.empty() ? "-" : opts->output);
    });

    CLI::App* cmdValidate = AddCommand(app, "validate", kValidateHelp);
    cmdValidate->add_option("FILE", opts->file)->required()->check(NotEmptyFile());
    cmdValidate->add_flag("--json", opts->json);
    cmdValidate->callback([opts, &status] {
        status = opts->json ? ValidateJson(opts->file) : Validate(opts->file);
    });

    CLI::App* cmdFormat = AddCommand(app, "format", kFormatHelp);
    cmdFormat->add_option("FILE", opts->file)->required()->check(NotEmptyFile());
    cmdFormat->add_option("-o", opts->output)->check(NotEmptyFile());
    cmdFormat->add_flag("--force", opts->force);
    cmdFormat->add_flag("--no-comments", opts->noComments);
    cmdFormat->callback([opts, &status] {
        status = Format(opts->file, opts->output, opts->force, opts->noComments);
    });

    CLI::App* cmdShow = AddCommand(app, "show", kShowHelp);
    cmdShow->add_option("FILE", opts->file)->required()->check(NotEmptyFile());
    cmdShow->add_flag("--json", opts->json);
    cmdShow->callback([opts, &status] {
        status = opts->json ? ShowJson(opts->file) : Show(opts->file);
    });
}

}  // namespace cli

/*
 * Runs the mudsetup command line. AddCommand makes subcommands whose help is their hand-written
 * description. Run checks the first argument, then lets CLI11 parse argv and call the chosen
 * command's callback, which stores its exit status in the int that Run returns. A help request or
 * a usage error is answered with the help of the deepest command reached, and running out of
 * memory becomes exit 2 with a message. The output helpers turn a failed write to standard output
 * into a message and a false result.
 */
#include "Commands.h"

#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>
#include <memory>

namespace cli {
namespace {

// Help is the command's own text: the hand-written usage lines read better than a generated
// option table, and scripts may rely on them.
class VerbatimFormatter : public CLI::Formatter {
public:
    // The name and mode CLI11 passes are ignored, so the same text serves --help and the help
    // shown after a usage error.
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        return app->get_description();
    }
};

// The command the user was running when parsing stopped: the deepest one selected.
const CLI::App* Innermost(const CLI::App* app) {
    // Moves down one level per pass, following the first parsed subcommand at each level. For
    // example, "mudsetup datafile new" stops at new, which has no parsed subcommands.
    for (;;) {
        std::vector<const CLI::App*> chosen;
        for (const CLI::App* sub : app->get_subcommands({}))
            if (sub->parsed())
                chosen.push_back(sub);
        if (chosen.empty())
            return app;
        app = chosen.front();
    }
}

bool Known(const CLI::App& app, const std::string& name) {
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->check_name(name))
            return true;
    return false;
}

}  // namespace

CLI::App* AddCommand(CLI::App& parent, const std::string& name, const std::string& help) {
    CLI::App* sub = parent.add_subcommand(name, help);
    sub->formatter(std::make_shared<VerbatimFormatter>());
    return sub;
}

CLI::Validator NotEmptyFile() {
    return CLI::Validator(
        [](std::string& value) {
            return value.empty() ? std::string("must not be empty") : std::string();
        },
        "FILE");
}

bool FlushStdout() {
    std::cout.flush();
    // Both the iostream and the C stdio buffer are flushed and checked. PrintStdout writes through
    // fwrite while other commands write through std::cout, and either may hold unwritten output.
    if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::cerr << "mudsetup: cannot write to standard output\n";
    return false;
}

bool PrintStdout(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return FlushStdout();
}

int Fail(const std::string& message) {
    std::cerr << "mudsetup: " << message << "\n";
    return kExitError;
}

int Run(CLI::App& app, int argc, char** argv, const int& status) {
    app.formatter(std::make_shared<VerbatimFormatter>());
    // A first argument that is no option and names no subcommand is reported here, with the
    // top-level help, so the message names the unknown command before CLI11 parses anything.
    if (argc > 1 && argv[1][0] != '-' && !Known(app, argv[1])) {
        std::cerr << "mudsetup: unknown command '" << argv[1] << "'\n" << app.help();
        return kExitError;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << Innermost(&app)->help();
        return FlushStdout() ? kExitOk : kExitError;
    } catch (const CLI::ParseError& e) {
        std::cerr << "mudsetup: " << e.what() << "\n" << Innermost(&app)->help();
        return kExitError;
    } catch (const std::bad_alloc&) {
        // Writes are atomic, so nothing half-written is left: say so rather than abort.
        std::cerr << "mudsetup: out of memory; nothing was written\n";
        return kExitError;
    } catch (const std::length_error&) {
        std::cerr << "mudsetup: out of memory (a text longer than can be held); nothing was written\n";
        return kExitError;
    }
    return status;
}

}  // namespace cli

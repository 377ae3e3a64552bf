// The command groups of mudsetup. Each group adds its subcommands to the app; the one that
// runs stores its exit status, so main only parses and returns it.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitInvalid = 1;
constexpr int kExitError = 2;

// new, validate, format, show.
void AddSetupCommands(CLI::App& app, int& status);
// datafile info, datafile new.
void AddDatafileCommands(CLI::App& app, int& status);
// mesh info.
void AddMeshCommands(CLI::App& app, int& status);
// keywords.
void AddKeywordCommands(CLI::App& app, int& status);
// get, set.
void AddAccessCommands(CLI::App& app, int& status);
// diff.
void AddDiffCommands(CLI::App& app, int& status);
// report.
void AddReportCommands(CLI::App& app, int& status);

// "Settling velocity=mm/s": values of that quantity are shown in that unit from now on;
// the reason when there is no such quantity or unit, else "".
std::string ChooseUnit(const std::string& choice);
// geometry import, geometry export.
void AddGeometryCommands(CLI::App& app, int& status);

// A subcommand whose help is the hand-written text, printed as it stands by --help and
// after a usage error.
CLI::App* AddCommand(CLI::App& parent, const std::string& name, const std::string& help);

// A file argument that is empty would name the current folder or, for -o, the input itself
// (an unset shell variable): a usage error, not a path.
CLI::Validator NotEmptyFile();

// False, with a message, when standard output could not take everything (a full disk).
bool FlushStdout();
// Text as it stands on standard output, then FlushStdout.
bool PrintStdout(const std::string& text);

// "mudsetup: message" on standard error; kExitError.
int Fail(const std::string& message);

// Parses argv and runs the chosen command; usage errors exit 2 with the command's help.
int Run(CLI::App& app, int argc, char** argv, const int& status);

}  // namespace cli

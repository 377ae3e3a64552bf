// The command line's tests run mudsetup as a user runs it: in a folder of the test's own,
// standard input empty, what it prints and its exit status kept.
#pragma once

#include "support/TestFolder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `mudsetup ARGS` (shell words) in dir, where its output is kept as stdout.txt and
// stderr.txt. prefix: shell words before the command ("timeout 20 ", "ulimit -f 4; ").
inline CliResult RunMudsetup(const std::filesystem::path& dir, const std::string& args,
                             const std::string& prefix = "") {
    const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = "cd '" + dir.string() + "' && " + prefix + MUDSETUP_EXE + " " + args +
                            " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

class CliTest : public FolderTest {
protected:
    CliResult Mudsetup(const std::string& args, const std::string& prefix = "") const {
        return RunMudsetup(dir, args, prefix);
    }
};

}  // namespace testsupport

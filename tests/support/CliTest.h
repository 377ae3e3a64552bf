// The command line's tests run mudsetup as a user runs it: in a folder of the test's own,
// standard input empty, what it prints and its exit status kept.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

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

// A fresh folder for each test, removed after it.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("cli-") + test->test_suite_name() + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    CliResult Mudsetup(const std::string& args, const std::string& prefix = "") const {
        return RunMudsetup(dir, args, prefix);
    }
    // A file's path in the test's folder.
    std::string P(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& text) const { WriteFile(dir / name, text); }

    std::filesystem::path dir;
};

}  // namespace testsupport

// mudsetup format while another program saves the same file: strace stops format at its
// first fsync (its new text complete, nothing renamed yet), another save replaces the file,
// and format, continued, must leave that save in place. Skipped where strace cannot trace.
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;
using FileGuardCli = testsupport::CliTest;

// The process state letter of pid ('T' or 't' when stopped), or 0 when it is gone.
char State(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

// The first child of pid, 0 while it has none.
pid_t ChildOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    in >> child;
    return child;
}

// Whether pid holds the temporary of a save in dir open: unnamed ("#123 (deleted)") or not.
bool HoldsTemporary(pid_t pid, const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(e.path(), ec);
        const std::string name = target.filename().string();
        if (!ec && target.parent_path() == dir && (name[0] == '#' || name.find(".tmp") != std::string::npos))
            return true;
    }
    return false;
}

}  // namespace

TEST_F(FileGuardCli, FormatLeavesASaveThatAnotherProgramMadeMeanwhile) {
    if (std::system("strace -f -o /dev/null -e trace=fsync true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    const fs::path file = dir / "a.setup";
    std::ofstream(file) << "MUD_TRANSPORT_MODULE {\n  mode = 2\n}\n";
    const std::string theirs = "MUD_TRANSPORT_MODULE {\n    mode = 1\n}\n";

    const pid_t tracer = ::fork();
    if (tracer == 0) {
        const std::string err = (dir / "err").string();
        if (!std::freopen(err.c_str(), "w", stderr))
            ::_exit(127);
        // LeakSanitizer stops the process's threads by ptrace, which a traced process cannot.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "trace=fsync",
                 "-e", "inject=fsync:signal=SIGSTOP:when=1", MUDSETUP_EXE, "format",
                 file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Stopped while its temporary is open: the file has been read, nothing renamed yet.
    auto stopped = [&](pid_t pid) {
        const char state = State(pid);
        return (state == 't' || state == 'T') && HoldsTemporary(pid, dir);
    };
    // strace's first children only probe what the kernel offers: the last one is format.
    pid_t format = 0;
    bool done = false;
    struct Reap {
        pid_t& format;
        pid_t tracer;
        bool& done;
        ~Reap() {
            if (done)
                return;
            if (format > 0)
                ::kill(format, SIGKILL);
            ::kill(tracer, SIGKILL);
            ::waitpid(tracer, nullptr, 0);
        }
    } reap{format, tracer, done};
    // Seen once is enough: a traced stop passes through a moment of running (the signal
    // handed on by strace), and format cannot rename before it is continued by us.
    bool seenStopped = false;
    for (int i = 0; i < 20000 && !seenStopped; ++i) {
        if (const pid_t child = ChildOf(tracer))
            format = child;
        seenStopped = format && stopped(format);
        if (!seenStopped)
            ::usleep(1000);
    }
    ASSERT_TRUE(seenStopped);
    std::ofstream(dir / "theirs") << theirs;
    fs::rename(dir / "theirs", file);
    // The stop may still be on its way: continue format until it is done.
    int status = 0;
    while (::waitpid(tracer, &status, WNOHANG) == 0) {
        ::kill(format, SIGCONT);
        ::usleep(10000);
    }
    done = true;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(file), theirs);
    EXPECT_NE(ReadFile(dir / "err").find("cannot write '" + file.string() +
                                         "': another program changed it since it was read; "
                                         "nothing was written"),
              std::string::npos)
        << ReadFile(dir / "err");
}

// A file its owner made read-only is not replaced by set or format (the rename would do it
// without a word); --force replaces it and keeps its mode. Holds for root too: the file's
// write bits, not the right to write, say read-only.
TEST_F(FileGuardCli, AReadOnlySetupIsRefusedUnlessForced) {
    const fs::path file = dir / "a.setup";
    ASSERT_EQ(Mudsetup("new -o a.setup").exitCode, 0);
    const std::string before = ReadFile(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const std::string& args : {std::string("set a.setup MUD_TRANSPORT_MODULE/mode=1"),
                                    std::string("format a.setup -o a.setup"),
                                    std::string("new -o a.setup --fractions 2")}) {
        SCOPED_TRACE(args);
        const auto r = Mudsetup(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("cannot write 'a.setup': it is read-only"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFile(file), before);
    }
    EXPECT_EQ(Mudsetup("set a.setup MUD_TRANSPORT_MODULE/mode=1 --force").exitCode, 0);
    EXPECT_NE(ReadFile(file), before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
}

// Saved into a folder reached through a link, relative names are made between the folders'
// real places, and validation finds the files as the system (and the engine) does.
TEST_F(FileGuardCli, ASaveThroughALinkedFolderNamesTheFilesFromWhereItReallyIs) {
    fs::create_directories(dir / "proj");
    fs::copy(MUD_SOURCE_DIR "/examples", dir / "proj", fs::copy_options::recursive);
    fs::create_directories(dir / "elsewhere" / "deep" / "runs");
    fs::create_directory_symlink(dir / "elsewhere" / "deep" / "runs", dir / "proj" / "runs");

    ASSERT_EQ(Mudsetup("format proj/estuary.setup -o proj/runs/copy.setup").exitCode, 0);
    const std::string copy = ReadFile(dir / "elsewhere" / "deep" / "runs" / "copy.setup");
    EXPECT_NE(copy.find("mesh_file = '../../../proj/estuary.2dm'"), std::string::npos)
        << copy.substr(0, 400);
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "deep" / "runs" / "../../../proj/estuary.2dm"));
    EXPECT_EQ(Mudsetup("validate proj/runs/copy.setup").exitCode, 0);

    // A name that climbs out of the link lexically ("runs/../x") names nothing: said so.
    std::string text = ReadFile(dir / "proj" / "estuary.setup");
    text.replace(text.find("'estuary.2dm'"), 13, "'runs/../estuary.2dm'");
    WriteFile(dir / "proj" / "lexical.setup", text);
    const auto r = Mudsetup("validate proj/lexical.setup");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("estuary.2dm"), std::string::npos) << r.out;
}

// Names no system opens are said at once, shortly: one too long for the system (a corrupt
// file's megabyte name) with its length, one with a NUL byte (which would open the name up to
// it) as such.
TEST_F(FileGuardCli, NamesTheSystemCannotOpenAreSaidShortlyAndAtOnce) {
    std::string example = ReadFile(MUD_SOURCE_DIR "/examples/estuary.setup");
    const std::string mesh = "'estuary.2dm'";
    std::string longName;
    for (int i = 0; i < 300000; ++i)
        longName += "d/";
    longName += "x.2dm";
    // The mesh and a data file named so.
    std::string text = example;
    text.replace(text.find(mesh), mesh.size(), "'" + longName + "'");
    const std::string dredger = "'data/dredger_1.qrd0'";
    WriteFile(dir / "long.setup", text.replace(text.find(dredger), dredger.size(), "'" + longName + "'"));
    auto r = Mudsetup("validate long.setup");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("bytes; the system opens names of at most 4095"), std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size() + r.err.size(), 20000u);

    text = example;
    fs::copy_file(MUD_SOURCE_DIR "/examples/estuary.2dm", dir / "estuary.2dm");
    WriteFile(dir / "nul.setup",
              text.replace(text.find(mesh), mesh.size(), "'estuary.2dm" + std::string(1, '\0') + "x'"));
    r = Mudsetup("validate nul.setup");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("file name of 'mesh_file' holds a NUL byte"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("has a NUL byte in its name"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\0'), std::string::npos);
}

// Every reader and writer of the product over what is not a file it can take: a FIFO, a
// folder, devices, a file far too large; links are followed. Each reader runs in a child
// process, so that one that blocks or reads on fails the test instead of hanging it.
#include "datafile/DataFile.h"
#include "datafile/DataFileCache.h"
#include "fileio/GuardedFile.h"
#include "host/SetupDocument.h"
#include "mesh/MeshReader.h"
#include "paramfile/ParamFile.h"
#include "platform/mesh/UgridTestFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// fn's text from a child process; nothing when it did not finish within the time.
std::optional<std::string> Within(int seconds, const std::function<std::string()>& fn) {
    // The parent reads while the child writes, so output larger than the pipe holds cannot block
    // the child.
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    // The child runs fn, writes its text whole and leaves with _exit, so its copy of the test
    // process runs no exit handlers or static destructors.
    if (pid == 0) {
        ::close(fds[0]);
        const std::string s = fn();
        for (std::size_t done = 0; done < s.size();) {
            const ssize_t n = ::write(fds[1], s.data() + done, s.size() - done);
            // A failed write, such as when the parent has stopped reading, ends the child's output
            // early.
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's write end is closed just above so that the child's exit alone ends the pipe and
    // read returns 0.
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool finished = false;
    // Ends when read returns 0 or fails, or when the deadline passes.
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        // A poll timeout or interruption goes round again; the remaining time is recomputed and
        // the loop ends once it is spent.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<std::size_t>(n));
        else
            finished = true;
    }
    ::close(fds[0]);
    // A child still running at the deadline is killed; in every case it is then waited for, so no
    // zombie is left.
    if (!finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!finished)
        return std::nullopt;
    return out;
}

std::string Shell(const std::string& command) {
    // Error output is merged so messages can be compared, and stdin is /dev/null so the command
    // never waits on the test's input.
    const std::string cmd = command + " 2>&1 </dev/null";
    std::string out;
    // If popen fails, the empty output is returned.
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

// A series file with one item over two steps, values 1 and 2.
const char* const kSeries =
    "qrd0 1\nstart 2024-01-01 00:00:00\nstep 60\nsteps 2\nitems 1\n"
    "item \"Level\" 100000 \"m\"\nvalues\n1\n2\n";
const char* const kSetup = "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n";
const char* const kMesh = "MESH2D\nND 1 0 0 1\nND 2 10 0 1\nND 3 0 10 1\nE3T 1 1 2 3\n";

// Matches kSeries: one item, two steps of 60, the shape WriteDataFile is given with two values
// below.
datafile::Header SeriesHeader() {
    datafile::Header h;
    h.time.step = 60;
    h.time.steps = 2;
    h.items = {{"Level", 100000, "m"}};
    return h;
}

using GuardedFiles = testsupport::FolderTest;

}  // namespace

TEST_F(GuardedFiles, EveryReaderRefusesWhatIsNoFileAtOnceAndFollowsLinks) {
    // The FIFO has no writer, so a plain blocking open of it would wait forever; Within turns that
    // into a failure instead of a hang.
    ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    Write("huge", "");
    // 3 GiB, above every size limit the readers state.
    fs::resize_file(dir / "huge", 3ull << 30);  // sparse: no room taken

    struct Reader {
        const char* name;
        std::string good;  // a file this reader takes, reached through a link
        const char* hugeSays;  // data files may be that large: their zeros are refused at once
        std::function<std::string(const std::string&)> read;  // empty when read
    };
    // An absent error becomes empty text, the readers' sign of success.
    auto dataError = [](const std::optional<datafile::Error>& e) { return e ? e->ToString() : ""; };
    const Reader readers[] = {
        {"setup", Write("good.setup", kSetup), "is 3.0 GB; setup files are read up to 2.0 GB",
         [](const std::string& p) {
             const paramfile::ParseResult r = paramfile::ParseFile(p);
             return r.error ? r.error->ToString() : "";
         }},
        {"data header", Write("good.qrd0", kSeries), "a NUL byte (0x00)",
         [&](const std::string& p) { return dataError(datafile::ReadHeader(p).error); }},
        {"data values", P("good.qrd0"), "a NUL byte (0x00)",
         [&](const std::string& p) { return dataError(datafile::ReadValues(p, {}).error); }},
        {"selector's check", P("good.qrd0"), "a NUL byte (0x00)",
         [&](const std::string& p) { return dataError(datafile::CachedHeader(p)->error); }},
        {"point file", Write("good.xyz", "1 2 3 A\n"), "is 3.0 GB; point files are read up to 1.0 GB",
         [&](const std::string& p) { return dataError(datafile::ReadXyz(p).error); }},
        {"2dm mesh", Write("good.2dm", kMesh), "is 3.0 GB; mesh files are read up to 2.0 GB",
         [](const std::string& p) { return ReadMeshFile(p).error; }},
        {"UGRID mesh", P("good.nc"), "is not a valid netCDF file",
         [](const std::string& p) { return ReadUgrid(p).error; }},
        {"CSV of datafile new", Write("good.csv", "1\n2\n"), "is 3.0 GB; CSV files are read up to 1.0 GB",
         [&](const std::string& p) {
             // The product's own program run as a shell command; its printed output is the result,
             // and the link case below expects it empty.
             const std::string out = Shell(std::string(MUDSETUP_EXE) +
                                           " datafile new qrd0 --item a:100000 --start "
                                           "'2024-01-01 00:00' --step 60 --from " + p + " -o " +
                                           P("from-csv.qrd0"));
             return out;
         }},
    };
    {
        // good.nc is written only now, after the readers array names it, and before any reader
        // runs.
        testsupport::UgridSpec s;
        s.x = {0, 10, 0};
        s.y = {0, 0, 10};
        s.faces = {0, 1, 2};
        ASSERT_TRUE(testsupport::WriteUgrid(P("good.nc"), s));
    }
    struct Input {
        std::string path;
        const char* says;  // nullptr: the reader's own words for a huge file
    };
    // Each input that is no file a reader can take, with the words its refusal must contain; for
    // the huge file those words depend on the reader.
    const Input inputs[] = {
        {P("fifo"), "is not a regular file (a FIFO)"},
        {"/dev/null", "is not a regular file (a character device)"},
        {"/dev/zero", "is not a regular file (a character device)"},
        {P("folder"), "folder"},
        {P("huge"), nullptr},
    };
    for (const Reader& r : readers) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(std::string(r.name) + " of " + in.path);
            // Every read runs in a child with 20 seconds; a reader that blocks or reads on fails
            // here instead of hanging the test.
            const std::optional<std::string> said = Within(20, [&] { return r.read(in.path); });
            ASSERT_TRUE(said) << "did not return";
            EXPECT_NE(said->find(in.says ? in.says : r.hugeSays), std::string::npos) << *said;
            // The message must also name the path it refused.
            EXPECT_NE(said->find(in.path), std::string::npos) << *said;
        }
        // One link per reader, named by its index and keeping the good file's extension.
        const std::string link = P("link-" + std::to_string(&r - readers) + fs::path(r.good).extension().string());
        fs::create_symlink(r.good, link);
        // The link is read in this process and must succeed.
        EXPECT_EQ(r.read(link), "") << r.name;
    }
}

TEST_F(GuardedFiles, EveryWriterReplacesOnlyARegularFileOrWritesThroughALink) {
    ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    struct Writer {
        const char* name;
        std::function<std::string(const std::string&)> write;  // empty when written
    };
    const Writer writers[] = {
        {"setup", [](const std::string& p) {
             // A default document, saved whole to each path.
             CSetupDocument doc;
             std::string error;
             return doc.SaveAs(p, &error) ? std::string() : error;
         }},
        {"data file", [](const std::string& p) {
             std::string error;
             return datafile::WriteDataFile(p, SeriesHeader(), {1, 2}, &error) ? std::string() : error;
         }},
        {"datafile new -o", [](const std::string& p) {
             return Shell(std::string(MUDSETUP_EXE) +
                          " datafile new qrd0 --item a:100000 --start '2024-01-01 00:00' "
                          "--step 60 --steps 1 -o " + p);
         }},
    };
    const struct {
        std::string path;
        const char* says;
    } refused[] = {
        {P("fifo"), "is not a regular file (a FIFO)"},
        {"/dev/null", "is not a regular file (a character device)"},
        {P("folder"), "is a folder"},
    };
    // Each writer against each refused path, again in a child within 20 seconds.
    for (const Writer& w : writers) {
        for (const auto& out : refused) {
            SCOPED_TRACE(std::string(w.name) + " to " + out.path);
            const std::optional<std::string> said = Within(20, [&] { return w.write(out.path); });
            ASSERT_TRUE(said) << "did not return";
            EXPECT_NE(said->find(out.says), std::string::npos) << *said;
        }
        // A link's target is written, the link stays; a huge file is simply replaced.
        SCOPED_TRACE(w.name);
        // The link is remade for each writer; the target must change while the link stays a link.
        Write("target", "old");
        fs::remove(dir / "link");
        fs::create_symlink("target", dir / "link");
        EXPECT_EQ(w.write(P("link")), "");
        EXPECT_TRUE(fs::is_symlink(dir / "link"));
        EXPECT_NE(testsupport::ReadFile(dir / "target"), "old");
        Write("huge", "");
        // 3 GiB sparse; after the write it must have been replaced by a file under 1 MiB.
        fs::resize_file(dir / "huge", 3ull << 30);
        const std::optional<std::string> said = Within(20, [&] { return w.write(P("huge")); });
        ASSERT_TRUE(said);
        EXPECT_EQ(*said, "");
        EXPECT_LT(fs::file_size(dir / "huge"), 1u << 20);
    }
    // The refused writes left the FIFO and /dev/null as they were, not replaced by regular files.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // No temporary file named with .tmp outlives any writer.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A file-size limit fails the write (SIGXFSZ ignored, as the programs do) and leaves the
// target as it was; so does a writer abandoned before it committed.
TEST_F(GuardedFiles, FailedOrAbandonedWritesLeaveTheTargetAndNoTemporary) {
    const std::string target = Write("w.qrd0", "old");
    // The limit is set inside the child, so it never binds the test process.
    const std::optional<std::string> said = Within(20, [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes, which the header and 20000 values cannot fit in; the message ends with the
        // system's text for that error.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        datafile::Header h = SeriesHeader();
        h.time.steps = 20000;
        std::string error;
        datafile::WriteDataFile(target, h, std::vector<double>(20000, 1.5), &error);
        return error;
    });
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, target + ": File too large");
    EXPECT_EQ(testsupport::ReadFile(target), "old");
    {
        // Open and Write report no failure; the writer is then dropped without committing, so the
        // target keeps its old content.
        fileio::AtomicWriter w;
        ASSERT_FALSE(w.Open(target));
        ASSERT_FALSE(w.Write("half"));
    }
    EXPECT_EQ(testsupport::ReadFile(target), "old");
    // Only the target remains: neither the failed write nor the abandoned writer left a temporary.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "w.qrd0");
}

// Another program's save between the read and the write is not replaced; a file removed
// meanwhile, or the same file unchanged, is written.
TEST_F(GuardedFiles, AWriteWithTheIdentityReadReplacesOnlyTheFileThatWasRead) {
    const std::string path = Write("a.setup", kSetup);
    std::string text, error;
    fileio::FileIdentity read;
    // ReadWholeFile returns a failure only when it cannot read; read records the identity of the
    // file it read.
    ASSERT_FALSE(fileio::ReadWholeFile(path, fileio::kSetupFiles, text, &read));
    EXPECT_EQ(read, fileio::IdentityOf(path));

    // Saved by another program as editors do: a new file renamed over the old.
    Write("other", "theirs");
    // The rename puts a different file at the path, so its identity differs from the one read.
    fs::rename(dir / "other", dir / "a.setup");
    bool changed = false;
    // changed reports that the refusal came from the identity check rather than from some other
    // error.
    EXPECT_FALSE(fileio::WriteFileAtomic(path, "mine", &error, &read, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(error, "cannot write '" + path + "': " + fileio::kChangedReason);
    EXPECT_EQ(testsupport::ReadFile(path), "theirs");

    // Written in place, same size: the time tells.
    read = fileio::IdentityOf(path);
    ::usleep(20000);
    std::ofstream(path, std::ios::binary) << "THEIRS";
    EXPECT_FALSE(fileio::WriteFileAtomic(path, "mine", &error, &read, &changed));
    EXPECT_TRUE(changed);

    // A fresh identity matches, so the save goes through and written receives the new file's
    // identity.
    read = fileio::IdentityOf(path);
    fileio::FileIdentity written;
    EXPECT_TRUE(fileio::WriteFileAtomic(path, "mine", &error, &read, &changed, &written));
    EXPECT_FALSE(changed);
    EXPECT_EQ(written, fileio::IdentityOf(path));
    fs::remove(path);
    // A file that no longer exists counts as removed meanwhile and is written anyway.
    EXPECT_TRUE(fileio::WriteFileAtomic(path, "again", &error, &written));
    EXPECT_EQ(testsupport::ReadFile(path), "again");
}

// Two saves of one file that was read once, at the same moment: exactly one replaces it, the
// other says the file changed. Threads open the file apart, as two processes would.
TEST_F(GuardedFiles, OfTwoSavesAtOnceOfTheSameReadingOneWinsAndTheOtherSaysSo) {
    const std::string path = Write("a.setup", kSetup);
    // 300 rounds give the race many chances to interleave differently.
    for (int round = 0; round < 300; ++round) {
        const fileio::FileIdentity read = fileio::IdentityOf(path);
        // A spin barrier: each thread counts itself in and waits for the other, so both saves
        // start together.
        std::atomic<int> ready{0};
        bool ok[2] = {false, false}, changed[2] = {false, false};
        auto save = [&](int i) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            std::string error;
            ok[i] = fileio::WriteFileAtomic(path, i == 0 ? "first" : "second", &error, &read,
                                            &changed[i]);
        };
        std::thread a(save, 0), b(save, 1);
        a.join();
        b.join();
        // Exactly one save succeeds in every round, and the loser reports the change.
        ASSERT_NE(ok[0], ok[1]) << "round " << round;
        EXPECT_TRUE(changed[ok[0] ? 1 : 0]) << "round " << round;
        EXPECT_EQ(testsupport::ReadFile(path), ok[0] ? "first" : "second");
    }
}

// The whole file, whatever its size against the block size; one that tells no size (as the
// kernel's own files do) is read on to its end, and refused once it holds more than the limit.
TEST_F(GuardedFiles, AWholeFileIsReadExactlyAndAFileLongerThanItsSizeOnlyToTheLimit) {
    // Sizes on and just past the 4096 and 65536 boundaries, with an empty and a one-byte file too.
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 65536u, 65537u, 300001u}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
        const std::string path = Write("w.setup", content);
        // Prefilled so that a read that appended instead of replacing would fail.
        std::string text = "left over";
        fileio::FileIdentity read;
        ASSERT_FALSE(fileio::ReadWholeFile(path, fileio::kSetupFiles, text, &read));
        EXPECT_EQ(text, content);
        EXPECT_EQ(read, fileio::IdentityOf(path));
        // The same by blocks of whole lines, each followed by a NUL byte, a line longer than
        // the block included.
        for (std::size_t blockBytes : {1u, 3u, 4096u, 1u << 20}) {
            // Block sizes from one byte, below any line's length, to 1 MiB, above the largest
            // file.
            fileio::LineBlocks blocks(blockBytes);
            ASSERT_FALSE(blocks.Open(path, fileio::kSetupFiles));
            for (int pass = 0; pass < 2; ++pass) {
                std::string joined;
                std::string_view block;
                std::optional<fileio::Failure> failure;
                // Next returns false at the end or on failure, reporting a failure through its
                // second argument.
                while (blocks.Next(block, failure)) {
                    joined.append(block);
                    // The byte past each block must be a NUL, so the block can also be read as a
                    // terminated string.
                    EXPECT_EQ(block.data()[block.size()], '\0');
                    // Only the last block may end without a newline.
                    if (joined.size() < size) {
                        EXPECT_EQ(block.back(), '\n');
                    }
                }
                EXPECT_FALSE(failure);
                EXPECT_EQ(joined, content) << blockBytes;
                // Rewind starts the same file over, so the second pass must join to the same
                // content.
                blocks.Rewind();
            }
            EXPECT_EQ(blocks.Identity(), fileio::IdentityOf(path));
        }
    }

    const std::string path = "/proc/version";
    struct stat st {};
    // Only a regular file that reports size 0 tests this path; elsewhere the rest of the test is
    // skipped.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
        GTEST_SKIP() << "no file of unknown size here";
    std::string text;
    ASSERT_FALSE(fileio::ReadWholeFile(path, fileio::kSetupFiles, text));
    EXPECT_EQ(text, testsupport::ReadFile(path));
    const std::string whole = text;
    // More than 17 bytes, so that a 16-byte limit is passed.
    ASSERT_GT(whole.size(), 17u);
    // A limit equal to the real length is accepted.
    const fileio::FileKind exact{"small files", static_cast<std::int64_t>(whole.size())};
    ASSERT_FALSE(fileio::ReadWholeFile(path, exact, text));
    EXPECT_EQ(text, whole);
    const fileio::FileKind small{"small files", 16};
    const auto failure = fileio::ReadWholeFile(path, small, text);
    ASSERT_TRUE(failure);
    // The read stops at 17 bytes, one past the limit, and reports that count; text is left holding
    // those 17 bytes.
    EXPECT_EQ(failure->Text(), "is 17 bytes; small files are read up to 16 bytes");
    EXPECT_EQ(text.size(), 17u);

    // LineBlocks with 4-byte blocks keeps the same limits: the exact one reads everything, the
    // 16-byte one fails after its blocks.
    for (const fileio::FileKind& kind : {exact, small}) {
        fileio::LineBlocks blocks(4);
        ASSERT_FALSE(blocks.Open(path, kind));
        std::string joined;
        std::string_view block;
        std::optional<fileio::Failure> failure;
        while (blocks.Next(block, failure))
            joined.append(block);
        if (kind.maxBytes == 16) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->Text(), "is 17 bytes; small files are read up to 16 bytes");
        } else {
            EXPECT_FALSE(failure);
            EXPECT_EQ(joined, whole);
        }
    }
}

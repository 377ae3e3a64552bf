#include "fileio/GuardedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

Failure FromErrno(int err) { return Failure{err, {}}; }

// A name the system cannot open as it stands: with a NUL byte it would open another file (the
// name up to the NUL), and one past PATH_MAX fails only after costing its length many times.
std::optional<Failure> NameProblem(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return Failure{EINVAL, "has a NUL byte in its name, which no file name can hold"};
    if (path.size() >= PATH_MAX)
        return Failure{ENAMETOOLONG, "has a name of " + std::to_string(path.size()) +
                                         " bytes; the system opens names of at most " +
                                         std::to_string(PATH_MAX - 1)};
    return std::nullopt;
}

FileIdentity IdentityOfStat(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

const char* WhatItIs(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "neither a file nor a folder";
}

// Anything but a regular file, said as what it is.
Failure NotRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return Failure{EISDIR, "is a folder"};
    return Failure{0, std::string("is not a regular file (") + WhatItIs(mode) + ")"};
}

Failure TooLarge(std::int64_t size, const FileKind& kind) {
    return Failure{0, "is " + FormatSize(size) + "; " + kind.plural + " are read up to " +
                          FormatSize(kind.maxBytes)};
}

}  // namespace

std::string Failure::SystemText() const {
    return reason.empty() ? std::string(std::strerror(err)) : reason;
}

std::string Failure::Text() const {
    if (!reason.empty())
        return reason;
    if (err == ENOENT)
        return "does not exist";
    return std::string("cannot be read: ") + std::strerror(err);
}

std::string FormatSize(std::int64_t bytes) {
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    double v = static_cast<double>(bytes) / 1024;
    int u = 0;
    for (; v >= 1024 && u < 3; ++u)
        v /= 1024;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %s", v, units[u]);
    return buf;
}

// --- reading ---------------------------------------------------------------------------

InFile::~InFile() { Close(); }

InFile::InFile(InFile&& other) noexcept : m_fd(other.m_fd), m_identity(other.m_identity) {
    other.m_fd = -1;
}

InFile& InFile::operator=(InFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_identity = other.m_identity;
        other.m_fd = -1;
    }
    return *this;
}

void InFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::optional<Failure> InFile::Open(const std::string& path, const FileKind& kind) {
    Close();
    if (auto problem = NameProblem(path))
        return problem;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return FromErrno(errno);
    struct stat st {};
    std::optional<Failure> failure;
    if (::fstat(fd, &st) != 0)
        failure = FromErrno(errno);
    else if (!S_ISREG(st.st_mode))
        failure = NotRegular(st.st_mode);
    else if (st.st_size > kind.maxBytes)
        failure = TooLarge(st.st_size, kind);
    else if (const int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        failure = FromErrno(errno);
    if (failure) {
        ::close(fd);
        return failure;
    }
    m_fd = fd;
    m_identity = IdentityOfStat(st);
    return std::nullopt;
}

namespace {
// Up to n bytes by calls of io(at, count, done) until n or the end; -1 on an error.
template <class Io> std::ptrdiff_t ReadFully(Io io, void* buffer, std::size_t n) {
    char* p = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = io(p + got, n - got, got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<std::ptrdiff_t>(got);
}
}  // namespace

std::ptrdiff_t InFile::Read(void* buffer, std::size_t n) {
    return ReadFully([&](char* at, std::size_t count, std::size_t) { return ::read(m_fd, at, count); },
                     buffer, n);
}

std::ptrdiff_t InFile::ReadUpTo(std::int64_t offset, void* buffer, std::size_t n) {
    return ReadFully(
        [&](char* at, std::size_t count, std::size_t done) {
            return ::pread(m_fd, at, count, static_cast<off_t>(offset) + static_cast<off_t>(done));
        },
        buffer, n);
}

bool InFile::ReadAt(std::int64_t offset, void* buffer, std::size_t n) {
    return ReadUpTo(offset, buffer, n) == static_cast<std::ptrdiff_t>(n);
}

std::optional<Failure> ReadWholeFile(const std::string& path, const FileKind& kind,
                                     std::string& text, FileIdentity* identity) {
    InFile in;
    if (auto failure = in.Open(path, kind))
        return failure;
    // Straight into the text, at the size checked on opening; fewer bytes when it shrank.
    text.clear();
    text.resize(static_cast<std::size_t>(in.Size()));
    const std::ptrdiff_t got = in.Read(text.data(), text.size());
    if (got < 0)
        return FromErrno(errno);
    text.resize(static_cast<std::size_t>(got));
    // Filled: the file may have grown since, or be one that tells no size. What follows is
    // held only up to one byte past the limit, and such a file is refused.
    if (static_cast<std::size_t>(got) == static_cast<std::size_t>(in.Size())) {
        const auto limit = static_cast<std::size_t>(kind.maxBytes) + 1;
        char buf[4096];
        while (text.size() < limit) {
            const std::ptrdiff_t n = in.Read(buf, std::min(sizeof buf, limit - text.size()));
            if (n < 0)
                return FromErrno(errno);
            if (n == 0)
                break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        if (static_cast<std::int64_t>(text.size()) > kind.maxBytes)
            return TooLarge(static_cast<std::int64_t>(text.size()), kind);
    }
    if (identity)
        *identity = in.Identity();
    return std::nullopt;
}

LineBlocks::LineBlocks(std::size_t blockBytes) : m_blockBytes(std::max<std::size_t>(blockBytes, 1)) {}

std::optional<Failure> LineBlocks::Open(const std::string& path, const FileKind& kind) {
    m_kind = kind;
    Rewind();
    return m_in.Open(path, kind);
}

void LineBlocks::Rewind() {
    m_offset = 0;
    m_tail = 0;
    m_tailAt = 0;
}

bool LineBlocks::Next(std::string_view& block, std::optional<Failure>& error) {
    // A small file's buffer is its size: fresh pages cost more than its reading.
    if (m_buffer.empty())
        m_buffer.resize(static_cast<std::size_t>(
                            std::min<std::int64_t>(static_cast<std::int64_t>(m_blockBytes),
                                                   std::max<std::int64_t>(m_in.Size(), 1))) +
                        1);
    // The tail of the block before starts this one.
    if (m_tail > 0) {
        m_buffer[m_tailAt] = m_underNul;
        std::memmove(m_buffer.data(), m_buffer.data() + m_tailAt, m_tail);
    }
    std::size_t filled = m_tail;
    std::size_t searched = m_tail;  // the bytes before hold no newline
    for (;;) {
        if (filled + 1 >= m_buffer.size()) {
            // One line fills the buffer: it grows (the limit bounds it).
            m_buffer.resize(m_buffer.size() * 2);
        }
        // Up to one byte past the limit, so that a file grown beyond it is refused.
        const std::int64_t room = m_kind.maxBytes + 1 - m_offset;
        const std::size_t want = std::min(m_buffer.size() - 1 - filled,
                                          static_cast<std::size_t>(std::max<std::int64_t>(room, 0)));
        const std::ptrdiff_t got = m_in.ReadUpTo(m_offset, m_buffer.data() + filled, want);
        if (got < 0) {
            error = FromErrno(errno);
            return false;
        }
        m_offset += got;
        if (m_offset > m_kind.maxBytes) {
            error = TooLarge(m_offset, m_kind);
            return false;
        }
        filled += static_cast<std::size_t>(got);
        if (got == 0) {
            // The end of the file: what is left is the last line, without its newline.
            m_tail = 0;
            if (filled == 0)
                return false;
            m_buffer[filled] = '\0';
            block = std::string_view(m_buffer.data(), filled);
            return true;
        }
        if (const void* nl = ::memrchr(m_buffer.data() + searched, '\n', filled - searched)) {
            const auto end =
                static_cast<std::size_t>(static_cast<const char*>(nl) - m_buffer.data()) + 1;
            m_tail = filled - end;
            m_tailAt = end;
            m_underNul = m_buffer[end];
            m_buffer[end] = '\0';
            block = std::string_view(m_buffer.data(), end);
            return true;
        }
        searched = filled;
    }
}

FileIdentity IdentityOf(const std::string& path) {
    if (NameProblem(path))
        return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return IdentityOfStat(st);
}

// --- writing ---------------------------------------------------------------------------

namespace {

// The file a save replaces: symbolic links followed to the file they name. A failure for a
// name that holds anything but a regular file.
std::optional<Failure> ResolveTarget(std::string& path) {
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return std::nullopt;  // a new name
            return FromErrno(errno);
        }
        if (S_ISREG(st.st_mode))
            return std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return NotRegular(st.st_mode);
        if (hops == 40)
            return FromErrno(ELOOP);
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return FromErrno(errno);
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (!target.empty() && target[0] != '/' && slash != std::string::npos)
            target = path.substr(0, slash + 1) + target;
        path = std::move(target);
    }
}

// Temporaries of saves killed before they finished: ".NAME.tmpPID_N" of processes gone.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return;
    const std::string prefix = "." + base + ".tmp";
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view rest = name.substr(prefix.size());
        long pid = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (ec != std::errc() || end == rest.data() + rest.size() || *end != '_' || pid <= 0)
            continue;
        bool digits = end + 1 < rest.data() + rest.size();
        for (const char* c = end + 1; c < rest.data() + rest.size(); ++c)
            digits = digits && *c >= '0' && *c <= '9';
        if (!digits || pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((dir + std::string(name)).c_str());
    }
    ::closedir(d);
}

std::atomic<unsigned> g_counter{0};

}  // namespace

AtomicWriter::~AtomicWriter() { Abandon(); }

void AtomicWriter::Abandon() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tmp.empty())
        ::unlink(m_tmp.c_str());
    m_tmp.clear();
}

std::optional<Failure> AtomicWriter::Open(const std::string& path, const FileIdentity* expected,
                                          bool replaceReadOnly) {
    Abandon();
    m_changed = false;
    m_failed.reset();
    m_written = {};
    m_expected = expected ? *expected : FileIdentity{};
    m_path = path;
    if (auto problem = NameProblem(path))
        return m_failed = problem;
    if (auto failure = ResolveTarget(m_path))
        return m_failed = failure;
    // No write bit at all counts too: root may write anything, yet the owner said read-only.
    struct stat target {};
    if (!replaceReadOnly && ::stat(m_path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        ((target.st_mode & 0222) == 0 ||
         (::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)))
        return m_failed = Failure{EACCES, kReadOnlyReason};
    // The temporary lives beside the target: rename is atomic only within one file system.
    const std::size_t slash = m_path.rfind('/');
    m_dir = slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1);
    m_base = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    RemoveStaleTemporaries(m_dir, m_base);
    // Unnamed until complete, so that a process killed while writing leaves nothing.
    m_fd = ::open(m_dir.empty() ? "." : m_dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_unnamed = m_fd >= 0;
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_tmp = m_dir + "." + m_base + ".tmp" + std::to_string(::getpid()) + "_" +
                std::to_string(g_counter++);
        m_fd = ::open(m_tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int err = errno;
            m_tmp.clear();
            return m_failed = FromErrno(err);
        }
    }
    struct stat st {};
    if (::stat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);  // keep the target's permissions
    return std::nullopt;
}

std::optional<Failure> AtomicWriter::Write(std::string_view data) {
    if (m_failed)
        return m_failed;
    if (m_fd < 0)
        return m_failed = FromErrno(EBADF);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // SIGXFSZ is ignored by the programs, so a file-size limit shows here as EFBIG.
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_failed = FromErrno(errno);
            Abandon();
            return m_failed;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<Failure> AtomicWriter::Commit() {
    if (m_failed)
        return m_failed;
    if (m_fd < 0)
        return m_failed = FromErrno(EBADF);
    auto fail = [&](int err) {
        m_failed = FromErrno(err);
        Abandon();
        return m_failed;
    };
    if (::fsync(m_fd) != 0)
        return fail(errno);
    struct stat written {};
    if (::fstat(m_fd, &written) != 0)
        return fail(errno);
    if (m_unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0;; ++attempt) {
            m_tmp = m_dir + "." + m_base + ".tmp" + std::to_string(::getpid()) + "_" +
                    std::to_string(g_counter++);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_tmp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt == 100) {
                const int err = errno;
                m_tmp.clear();
                return fail(err);
            }
        }
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return fail(errno);
    // Another program's save between the read and now is not replaced. (A file removed
    // meanwhile is written again: nothing is lost.) The check and the rename are one step
    // under a lock on the file replaced, which every save of ours takes: a second save that
    // read the same file waits, then finds it replaced.
    int lock = -1;
    if (m_expected.Known()) {
        lock = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (lock >= 0)
            while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
            }
        const FileIdentity now = IdentityOf(m_path);
        if (now.Known() && now != m_expected) {
            if (lock >= 0)
                ::close(lock);
            m_changed = true;
            Abandon();
            return m_failed = Failure{0, kChangedReason};
        }
    }
    const bool renamed = ::rename(m_tmp.c_str(), m_path.c_str()) == 0;
    const int renameError = errno;
    if (lock >= 0)
        ::close(lock);
    if (!renamed)
        return fail(renameError);
    m_tmp.clear();
    m_written = IdentityOfStat(written);
    // Best effort: makes the rename itself survive a crash.
    const int dfd = ::open(m_dir.empty() ? "." : m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return std::nullopt;
}

bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error,
                     const FileIdentity* expected, bool* changed, FileIdentity* written,
                     bool replaceReadOnly, bool* readOnly) {
    AtomicWriter w;
    std::optional<Failure> failure = w.Open(path, expected, replaceReadOnly);
    if (readOnly)
        *readOnly = failure && failure->reason == kReadOnlyReason;
    if (!failure)
        failure = w.Write(text);
    if (!failure)
        failure = w.Commit();
    if (changed)
        *changed = w.Changed();
    if (failure) {
        if (error)
            *error = "cannot write '" + path + "': " + failure->SystemText();
        return false;
    }
    if (written)
        *written = w.Written();
    return true;
}

}  // namespace fileio

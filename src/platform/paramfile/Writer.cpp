#include "paramfile/ParamFileImpl.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace paramfile {
namespace {

constexpr std::size_t kNumberRoom = 34; // a real, an int64 or a boolean, with ", "

// A large text's pages made on the other core, a few megabytes ahead of the writing: the
// writer of a large setup otherwise spends about half its time taking fresh pages.
class PagesAhead {
public:
    PagesAhead(const char* text, std::size_t bytes) {
        if (bytes < kAbove)
            return;
        const auto at = reinterpret_cast<std::uintptr_t>(text);
        base_ = (at + kPage - 1) & ~(kPage - 1);
        end_ = (at + bytes) & ~(kPage - 1);
        try {
            thread_ = std::thread([this] { Make(); });
        } catch (const std::system_error&) {
            // No thread to spare: the writer takes the pages as it goes.
        }
    }
    ~PagesAhead() {
        done_.store(true, std::memory_order_relaxed);
        if (thread_.joinable())
            thread_.join();
    }
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;
    // The text is written up to here.
    void Reached(std::size_t bytes) { reached_.store(bytes, std::memory_order_relaxed); }
    // The text moved (it outgrew its estimate): its old place is no longer the writer's.
    void Stop() { done_.store(true, std::memory_order_relaxed); }

private:
    static constexpr std::uintptr_t kPage = 4096;
    static constexpr std::size_t kAbove = std::size_t(16) << 20;
    static constexpr std::uintptr_t kAhead = std::uintptr_t(8) << 20;
    static constexpr std::uintptr_t kSlice = std::uintptr_t(1) << 20;
    void Make() {
        std::uintptr_t made = base_;
        while (made < end_ && !done_.load(std::memory_order_relaxed)) {
            const std::uintptr_t limit = std::min(
                end_, (base_ + reached_.load(std::memory_order_relaxed) + kAhead) & ~(kPage - 1));
            if (made >= limit) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            // Making a page leaves what is there as it is: the writer may be writing it.
            const std::uintptr_t n = std::min(kSlice, limit - made);
            if (::madvise(reinterpret_cast<void*>(made), n, MADV_POPULATE_WRITE) != 0)
                return; // a system without it, or memory short: the writer takes the pages
            made += n;
        }
    }
    std::uintptr_t base_ = 0;
    std::uintptr_t end_ = 0;
    std::atomic<std::size_t> reached_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Writes through a raw pointer into a small buffer, one room test per line, and moves it
// into the text a chunk at a time. The text is reserved ahead, not resized: filling an
// estimate with zeros first touched up to twice the text's memory, and a text kept for
// long (the undo history's) held all of it.
class Out {
public:
    Out(std::string& s, std::size_t hint)
        : s_(Reserved(s, hint)), buf_(kChunk), ahead_(s_.data(), s_.capacity()) {
        p_ = buf_.data();
        end_ = p_ + buf_.size();
    }
    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n)
            Grow(n);
        return p_;
    }
    void Commit(char* p) { p_ = p; }
    void Finish() { Flush(); }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    static std::string& Reserved(std::string& s, std::size_t hint) {
        s.clear();
        s.reserve(hint);
        return s;
    }
    void Flush() {
        const char* was = s_.data();
        s_.append(buf_.data(), static_cast<std::size_t>(p_ - buf_.data()));
        if (s_.data() != was)
            ahead_.Stop();
        ahead_.Reached(s_.size());
        p_ = buf_.data();
    }
    void Grow(std::size_t n) {
        Flush();
        if (buf_.size() < n)
            buf_.resize(n);
        p_ = buf_.data();
        end_ = p_ + buf_.size();
    }
    std::string& s_;
    std::vector<char> buf_;
    PagesAhead ahead_;
    char* p_;
    char* end_;
};

const char* Spaces() {
    static const std::string spaces(4 * (kMaxDepth + 1), ' ');
    return spaces.data();
}

inline char* Put(char* o, std::string_view s) {
    std::memcpy(o, s.data(), s.size());
    return o + s.size();
}

inline char* Indent(char* o, std::size_t depth) {
    const std::size_t n = 4 * std::min<std::size_t>(depth, kMaxDepth + 1);
    std::memcpy(o, Spaces(), n);
    return o + n;
}

char* PutString(char* o, std::string_view s) {
    *o++ = '"';
    for (const char c : s) {
        switch (c) {
        case '"':
            *o++ = '\\';
            *o++ = '"';
            break;
        case '\\':
            *o++ = '\\';
            *o++ = '\\';
            break;
        case '\n':
            *o++ = '\\';
            *o++ = 'n';
            break;
        case '\t':
            *o++ = '\\';
            *o++ = 't';
            break;
        case '\r':
            *o++ = '\\';
            *o++ = 'r';
            break;
        default:
            *o++ = c;
        }
    }
    *o++ = '"';
    return o;
}

char* PutFileName(char* o, std::string_view s) {
    // A file name cannot hold a line break; such a value survives only as a string.
    if (s.find('\n') != std::string_view::npos)
        return PutString(o, s);
    *o++ = '\'';
    for (const char c : s) {
        *o++ = c;
        if (c == '\'')
            *o++ = '\'';
    }
    *o++ = '\'';
    return o;
}

char* PutParam(char* o, const Param& p) {
    switch (p.Type()) {
    case ParamType::Integer:
        return std::to_chars(o, o + 24, Access::IntOf(p)).ptr;
    case ParamType::Double:
        return FormatDouble(o, Access::DoubleOf(p));
    case ParamType::Float:
        return FormatFloat(o, Access::FloatOf(p));
    case ParamType::Boolean:
        return Access::IntOf(p) ? Put(o, "true") : Put(o, "false");
    case ParamType::String:
        return PutString(o, Access::TextOf(p));
    case ParamType::FileName:
        return PutFileName(o, Access::TextOf(p));
    }
    return o;
}

void PutLines(Out& w, std::string_view lines, std::size_t depth) {
    while (!lines.empty()) {
        const std::size_t nl = lines.find('\n');
        const std::string_view line = lines.substr(0, nl);
        char* o = w.Room(4 * (depth + 1) + line.size() + 1);
        o = Indent(o, depth);
        o = Put(o, line);
        *o++ = '\n';
        w.Commit(o);
        if (nl == std::string_view::npos)
            break;
        lines.remove_prefix(nl + 1);
    }
}

// Hands back the pages of a table below an index, as they have been written: documents are
// made in the order they are written, so nothing below is read again. Only tables mapped on
// their own (large ones), and a whole step at a time.
template <class T> class Releaser {
public:
    Releaser(const Table<T>& table, bool release)
        : base_(reinterpret_cast<std::uintptr_t>(table.data())),
          on_(release && TableIsMapped(table.capacity() * sizeof(T))), released_(base_) {}
    // index is about to be read: everything below it is done with.
    void Reached(std::uint32_t index) {
        if (!on_)
            return;
        if (index < reached_)
            throw std::logic_error("a document written out of its order");
        reached_ = index;
        const std::uintptr_t upTo = (base_ + std::uintptr_t(index) * sizeof(T)) & ~(kPage - 1);
        if (upTo >= released_ + kStep) {
            ReleaseTablePages(reinterpret_cast<void*>(released_), upTo - released_);
            released_ = upTo;
        }
    }

private:
    static constexpr std::uintptr_t kPage = 4096;
    static constexpr std::uintptr_t kStep = std::uintptr_t(2) << 20;
    std::uintptr_t base_;
    bool on_;
    std::uint32_t reached_ = 0;
    std::uintptr_t released_;
};

void Write(const Document& doc, std::string& out, bool release) {
    const Document::Impl& d = doc.impl();
    std::size_t hint = d.sourceBytes + d.sourceBytes / 8;
    if (hint == 0)
        hint = d.keywords.size() * 48 + d.params.size() * 20 + d.sections.size() * 32 +
               d.text.Bytes() + 256;
    Out w(out, hint);

    // What is read of a section is taken as it opens: its place in the table may be handed
    // back before it closes.
    struct Frame {
        std::uint32_t section;
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({0, Access::FirstEntry(d.sections[0]), Access::EntryCount(d.sections[0]), 0});
    Releaser<Section> sectionsDone(d.sections, release);
    Releaser<Keyword> keywordsDone(d.keywords, release);
    Releaser<Param> paramsDone(d.params, release);
    const std::uint32_t* entries = d.entries.data();
    const Keyword* keywords = d.keywords.data();
    const Param* params = d.params.data();
    const bool hasComments = !d.comments.empty() || !d.closingComments.empty();
    const Document::Impl::Comments* comments = nullptr;
    auto commentsOf = [&](std::uint32_t key) -> const Document::Impl::Comments* {
        if (!hasComments)
            return nullptr;
        const auto it = d.comments.find(key);
        return it == d.comments.end() ? nullptr : &it->second;
    };

    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::size_t depth = stack.size() - 1;
        if (f.next == f.count) {
            if (hasComments) {
                const auto it = d.closingComments.find(f.section);
                if (it != d.closingComments.end())
                    PutLines(w, it->second, depth);
            }
            stack.pop_back();
            if (depth > 0) {
                char* o = w.Room(4 * depth + 2);
                o = Indent(o, depth - 1);
                *o++ = '}';
                *o++ = '\n';
                w.Commit(o);
            }
            continue;
        }
        const std::uint32_t e = entries[f.first + f.next++];
        comments = commentsOf(e);
        if (comments)
            PutLines(w, comments->before, depth);
        const std::string_view after = comments ? std::string_view(comments->after) : "";
        if (e & kSectionBit) {
            const std::uint32_t index = e & ~kSectionBit;
            sectionsDone.Reached(index);
            const Section& s = d.sections[index];
            const std::string_view name = d.names[Access::NameId(s)];
            char* o = w.Room(4 * depth + name.size() + after.size() + 4);
            o = Indent(o, depth);
            o = Put(o, name);
            o = Put(o, " {");
            if (!after.empty()) {
                *o++ = ' ';
                o = Put(o, after);
            }
            *o++ = '\n';
            w.Commit(o);
            stack.push_back({index, Access::FirstEntry(s), Access::EntryCount(s), 0});
            continue;
        }
        keywordsDone.Reached(e);
        const Keyword& k = keywords[e];
        paramsDone.Reached(Access::FirstParam(k));
        const std::string_view name = d.names[Access::NameId(k)];
        const Param* ps = params + Access::FirstParam(k);
        const std::uint32_t n = static_cast<std::uint32_t>(k.ParamCount());
        std::size_t room = 4 * depth + name.size() + 5 + after.size() + n * kNumberRoom;
        for (std::uint32_t i = 0; i < n; ++i)
            if (ps[i].Type() == ParamType::String || ps[i].Type() == ParamType::FileName)
                room += 2 * Access::TextOf(ps[i]).size() + 4;
        char* o = w.Room(room);
        o = Indent(o, depth);
        o = Put(o, name);
        *o++ = ' ';
        *o++ = '=';
        for (std::uint32_t i = 0; i < n; ++i) {
            if (i > 0)
                *o++ = ',';
            *o++ = ' ';
            o = PutParam(o, ps[i]);
        }
        if (!after.empty()) {
            *o++ = ' ';
            o = Put(o, after);
        }
        *o++ = '\n';
        w.Commit(o);
    }
    w.Finish();
}

} // namespace

void WriteText(const Document& doc, std::string& out) {
    Write(doc, out, false);
}

std::string WriteText(const Document& doc) {
    std::string out;
    Write(doc, out, false);
    return out;
}

std::string WriteTextReleasing(std::unique_ptr<Document> doc) {
    std::string out;
    Write(*doc, out, true);
    return out;
}

} // namespace paramfile

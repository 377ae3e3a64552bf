// Reads any input; whatever reads must write, read back and write again to the same text
// (comments included), and every kiv getter must cope with every value it finds. The same bytes also drive the
// builder, and every value built must read back with the same bits.
#include "paramfile/Kiv.h"
#include "paramfile/ParamFile.h"
#include "paramfile/ParamFileImpl.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

using namespace paramfile;

namespace {

// Prints the broken rule and then the detail, which is usually the whole input text, so a crash
// report shows what broke it; it aborts so the fuzzer records the input.
void Check(bool ok, const char* what, const std::string& detail) {
    if (ok)
        return;
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// Walks the sections with an explicit stack rather than recursion, so deeply nested input never
// deepens the call stack; the order of visits does not matter because each section is checked on
// its own.
void ReadEverything(const Section& root) {
    std::vector<const Section*> todo{&root};
    while (!todo.empty()) {
        const Section* s = todo.back();
        todo.pop_back();
        // The kiv functions take untyped handles, so the section is passed as void*; the same
        // pointer is what the look-ups must hand back.
        void* h = const_cast<Section*>(s);
        // Both maps are fresh for each section because occurrence numbers count within one
        // section, starting at 1: the second keyword "x" in a section is occurrence 2.
        std::unordered_map<std::string, int> seen, seenSections;
        for (int i = 0; i < s->EntryCount(); ++i) {
            if (s->EntryIsSection(i)) {
                const Section& sub = s->SectionAt(i);
                const std::string name(sub.Name());
                todo.push_back(&sub);
                // Each nested section must be found again by its name and its 1-based occurrence
                // among sections of that name, e.g. the second "b" with 2.
                Check(kivSectionByNameNum(h, name.c_str(), ++seenSections[name]) == &sub,
                      "section not found by occurrence", name);
                continue;
            }
            const Keyword& k = s->KeywordAt(i);
            const std::string name(k.Name());
            // Counted as the entries pass, so that long sections of one name stay linear.
            const int occurrence = ++seen[name];
            Check(s->FindKeyword(name, occurrence) == &k, "keyword not found by name", name);
            // The kiv look-up must reach the very keyword object that FindKeyword and the entry
            // list give, not an equal copy.
            void* kw = kivKeywordByNameNum(h, name.c_str(), occurrence);
            Check(kw == &k, "keyword not found by occurrence", name);
            // A value stands on its keyword's line, after it, and after the value before.
            for (int p = 0, column = k.Pos().column; p < k.ParamCount(); ++p) {
                const Position at = k.ParamPos(p);
                Check(at.line == k.Pos().line && at.column > column, "value out of place", name);
                column = at.column;
            }
            // The index runs up to ParamCount + 1, so two missing values are asked for as well;
            // for a keyword with 2 values p goes 0 to 3. Results are ignored: only a crash or
            // sanitizer report counts.
            for (int p = 0; p <= kivParamCount(kw) + 1; ++p) {
                int iv = 0;
                double dv = 0;
                float fv = 0;
                bool bv = false;
                std::string sv, fn;
                // Every value is asked for as each type in turn, so a text value read as a number,
                // or a number as a bool, must be coped with.
                kivGetParam(h, name.c_str(), &iv, occurrence, p);
                kivGetParam(h, name.c_str(), &dv, occurrence, p);
                kivGetParam(h, name.c_str(), &fv, occurrence, p);
                kivGetParam(h, name.c_str(), &bv, occurrence, p);
                kivGetParam(h, name.c_str(), &sv, occurrence, p);
                kivGetParamFilename(h, name.c_str(), &fn, occurrence, p);
                // For indices past the end the returned handle is still passed to the getters
                // below, so they must cope with whatever kivParamByNum gives for a missing value.
                void* param = kivParamByNum(kw, p);
                kivGetInt(param);
                kivGetDouble(param);
                kivGetResultFilename(param);
            }
            int iv = 0;
            double dv = 0;
            float fv = 0;
            bool bv = false;
            std::string sv, fn;
            // Seven type letters for seven targets in order, the first int reused at the end, so
            // one call reads across several values, including ones that may not exist.
            kivGetListParam(h, name.c_str(), occurrence, "idfbsFi", &iv, &dv, &fv, &bv, &sv, &fn,
                            &iv);
            kivWarn(h, name.c_str(), "checked");
        }
    }
}

// The input read as a script for the builder, so that values come from raw bits.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    // Copies the raw bytes of T in host byte order, so any bit pattern becomes a value, NaNs
    // included. With fewer than sizeof(T) bytes left it takes nothing and returns false.
    template <class T> bool Take(T& out) {
        if (static_cast<std::size_t>(end_ - p_) < sizeof out)
            return false;
        std::memcpy(&out, p_, sizeof out);
        p_ += sizeof out;
        return true;
    }
    // One length byte then that many bytes, so texts run to 255 bytes; when too few bytes follow,
    // the length byte is still used up.
    bool TakeText(std::string& out) {
        std::uint8_t n = 0;
        if (!Take(n) || static_cast<std::size_t>(end_ - p_) < n)
            return false;
        out.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Each op byte chooses an action by op % 10 and a name by (op / 10) % 5: op 42 gives action 2,
// AddKeyword, with names[4], "x". Calls come in whatever order the bytes give, so the builder must
// accept unbalanced section ends and values with no keyword.
void Build(Builder& b, const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"A", "b", "_c1", "Fraction", "x"};
    Script s(data, size);
    std::uint8_t op = 0;
    std::string text;
    while (s.Take(op)) {
        const char* name = names[(op / 10) % 5];
        switch (op % 10) {
        case 0:
            b.BeginSection(name);
            break;
        case 1:
            b.EndSection();
            break;
        case 2:
            b.AddKeyword(name);
            break;
        case 3:
            if (std::int32_t v; s.Take(v))
                b.AddInt(v);
            break;
        case 4:
            if (double v; s.Take(v))
                b.AddDouble(v);
            break;
        case 5:
            if (float v; s.Take(v))
                b.AddFloat(v);
            break;
        case 6:
            // The bool comes from bit 0x10 of the op byte: op 6 adds false, op 16 and op 26 add
            // true, op 36 adds false.
            b.AddBool(op & 0x10);
            break;
        case 7:
            if (s.TakeText(text))
                b.AddString(text);
            break;
        case 8:
            if (s.TakeText(text))
                b.AddFileName(text);
            break;
        default:
            if (s.TakeText(text))
                b.BeginSection(text); // names the reader could not take get repaired
            break;
        }
    }
}

// Any NaN matches any NaN whatever its payload; other values must match bit for bit, so 0.0 and
// -0.0 count as different.
template <class T> bool SameBits(T a, T b) {
    return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

// A built value must read back as the same type, with every conversion agreeing in success and
// result; only the types listed below are compared, and any other type fails.
bool SameParam(const Param& built, const Param& read) {
    std::string a, b;
    switch (built.Type()) {
    case ParamType::Integer:
    case ParamType::Boolean: {
        std::int32_t x = 0, y = 0;
        bool p = false, q = false;
        return read.Type() == built.Type() && built.AsInt(x) == read.AsInt(y) && x == y &&
               built.AsBool(p) == read.AsBool(q) && p == q;
    }
    case ParamType::Double: {
        double x = 0, y = 0;
        float fx = 0, fy = 0;
        return read.Type() == ParamType::Double && built.AsDouble(x) && read.AsDouble(y) &&
               SameBits(x, y) && built.AsFloat(fx) == read.AsFloat(fy) && SameBits(fx, fy);
    }
    case ParamType::Float: {
        float x = 0, y = 0;
        // A built float is expected to come back typed as a double, and only its float value must
        // keep its bits.
        return read.Type() == ParamType::Double && built.AsFloat(x) && read.AsFloat(y) &&
               SameBits(x, y);
    }
    case ParamType::String:
    case ParamType::FileName: {
        built.AsString(a);
        read.AsString(b);
        // A file name holding a line break can only be written as a string.
        const ParamType want = a.find('\n') != std::string::npos ? ParamType::String : built.Type();
        return read.Type() == want && a == b;
    }
    }
    return false;
}

// Sections are compared pairwise from an explicit stack; names and entry counts are checked before
// any index is used, so the read tree is never indexed past its end.
void CompareTrees(const Section& built, const Section& read, const std::string& text) {
    std::vector<std::pair<const Section*, const Section*>> todo{{&built, &read}};
    while (!todo.empty()) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        Check(a->Name() == b->Name() && a->EntryCount() == b->EntryCount(),
              "sections differ after a round trip", text);
        for (int i = 0; i < a->EntryCount(); ++i) {
            Check(a->EntryIsSection(i) == b->EntryIsSection(i), "entries differ", text);
            if (a->EntryIsSection(i)) {
                todo.push_back({&a->SectionAt(i), &b->SectionAt(i)});
                continue;
            }
            const Keyword& ka = a->KeywordAt(i);
            const Keyword& kb = b->KeywordAt(i);
            Check(ka.Name() == kb.Name() && ka.ParamCount() == kb.ParamCount(),
                  "keywords differ after a round trip", text);
            for (int p = 0; p < ka.ParamCount(); ++p)
                Check(SameParam(ka.ParamAt(p), kb.ParamAt(p)), "a value changed in a round trip",
                      text);
        }
    }
}

void RoundTripBuilt(const std::uint8_t* data, std::size_t size) {
    Document doc;
    {
        // The builder lives in its own block and is destroyed before the document is written, so
        // whatever it does at its end is done first.
        Builder b(doc);
        Build(b, data, size);
    }
    const std::string text = WriteText(doc);
    const ParseResult r = ParseText(text, "built");
    Check(r.document != nullptr, "a built document does not read back",
          r.error ? r.error->ToString() + "\n" + text : text);
    CompareTrees(doc.Root(), r.document->Root(), text);
    Check(WriteText(*r.document) == text, "a built document writes differently", text);
}

} // namespace

// A file is read a block of lines at a time: whatever the blocks, it must read as its text.
void ReadAsAFile(const std::string& input, const ParseResult& whole, std::size_t blockBytes) {
    // The temporary file is made once per process and rewritten for each input; the name is kept
    // static so the capture-less exit handler can remove it.
    static const std::string path = [] {
        char name[] = "/tmp/paramfile_fuzz_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0)
            ::close(fd);
        static std::string made = name;
        std::atexit([] { ::unlink(made.c_str()); });
        return made;
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    const ParseResult file = ParseFile(path, blockBytes);
    // Compares the place and message of an error, or else the written text plus every warning with
    // its place, so reading in blocks must give the same warnings too.
    auto describe = [](const ParseResult& r) {
        if (r.error)
            return std::to_string(r.error->pos.line) + ":" + std::to_string(r.error->pos.column) +
                   ": " + r.error->message;
        std::string out = WriteText(*r.document);
        for (const Diagnostic& w : r.document->Warnings())
            out += std::to_string(w.pos.line) + ":" + std::to_string(w.pos.column) + ": " +
                   w.message + "\n";
        return out;
    };
    Check(describe(file) == describe(whole), "a file read by blocks reads otherwise",
          describe(whole) + "\n----\n" + describe(file));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The same bytes serve first as a builder script, then as text to read.
    RoundTripBuilt(data, size);

    const std::string input(reinterpret_cast<const char*>(data), size);
    ParseResult r = ParseText(input, "fuzz");
    // Exactly one of the two must be set: both null or both set fails.
    Check(!r.document != !r.error, "a result needs a document or an error, not both", input);
    // The block size comes from the last byte, from 1 to 64 bytes: a last byte of 200 gives 200 %
    // 64 + 1 = 9.
    ReadAsAFile(input, r, size > 0 ? 1 + data[size - 1] % 64 : 1);
    if (!r.document)
        return 0;

    const std::string first = WriteText(*r.document);
    // Reading the writer's output and writing again must give the same text, so writing settles
    // after one pass.
    ParseResult again = ParseText(first, "again");
    Check(again.document != nullptr, "the writer's output does not read",
          again.error ? again.error->ToString() + "\n" + first : first);
    const std::string second = WriteText(*again.document);
    Check(second == first, "writing is not idempotent", first + "\n----\n" + second);

    // Before any look-up nothing counts as read: each top-level section is reported once.
    Check(UnreadEntries(r.document->Root(), "").size() ==
              static_cast<std::size_t>(r.document->Root().EntryCount()),
          "unread entries miscounted", first);

    // A deep copy writes the same text as its original, comments and all.
    Document copy;
    {
        Builder b(copy);
        // The copy is built from the read document's comments and root entries, and the builder is
        // finished when the block closes, before the copy is written.
        b.TakeCommentsFrom(*r.document);
        for (int i = 0; i < r.document->Root().EntryCount(); ++i)
            b.CopySection(r.document->Root().SectionAt(i));
    }
    Check(WriteText(copy) == first, "a copied document writes differently", first);

    // Runs only after the unread count and the copy, because its look-ups mark entries as read,
    // and the count above expects nothing read yet.
    ReadEverything(r.document->Root());
    // Every section, keyword and value has been read: nothing is left to report.
    Check(UnreadEntries(r.document->Root(), "").empty(), "read content reported as unread",
          first);
    return 0;
}

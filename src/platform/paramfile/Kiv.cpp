/*
 * Gives a C-style, handle-based interface over the paramfile library: a void* handle is cast to a
 * Builder when writing and to a const Section when reading. Writers open sections, add a keyword
 * and then append its values in order. An optional process-wide write check sees each keyword
 * before it is added. Readers find a keyword by name, occurrence and 1-based value index, convert
 * that value into the caller's variable, and add a warning at the keyword's position on a type or
 * range mismatch. Values taken are marked read, and an optional read check is told of each one.
 */
#include "paramfile/Kiv.h"

#include "paramfile/ParamFileImpl.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstring>

using paramfile::Access;
using paramfile::Builder;
using paramfile::Keyword;
using paramfile::Param;
using paramfile::ParamType;
using paramfile::Section;

namespace {

// Handles are untyped: nothing here checks that a writing function got a Builder handle or a
// reading function got a Section handle.
Builder* Out(void* h) {
    return static_cast<Builder*>(h);
}

const Section* In(void* h) {
    return static_cast<const Section*>(h);
}
// A null C string becomes an empty view, so the Builder and the look-ups never receive a null
// pointer.
std::string_view Text(const char* s) {
    return s ? std::string_view(s) : std::string_view();
}

// Only the function pointer is shared, so relaxed loads are enough; storing null turns checking
// off.
std::atomic<KivWriteCheck> g_writeCheck{nullptr};

// Runs before the keyword reaches the builder, with the builder's current path and the keyword
// text.
void CheckWrite(void* h, const char* keyword) {
    if (KivWriteCheck check = g_writeCheck.load(std::memory_order_relaxed))
        check(Out(h)->Path(), Text(keyword));
}

// index is the caller's 1-based value index; param stays null when the keyword has fewer values
// than that.
struct Found {
    const Keyword* keyword = nullptr;
    const Param* param = nullptr;
    int index = 0;
};

std::atomic<paramfile::ReadCheck> g_readCheck{nullptr};

// Values 1 .. n of k count as read: those past them are reported as unread content. Value
// n is the one taken now (from, 1-based, the first of several taken at once).
void MarkRead(const Keyword* k, int n, int from = 0) {
    // A null keyword, a keyword without a document, or n below 1 marks nothing.
    if (!k || !Access::DocOf(*k) || n < 1)
        return;
    const auto& d = Access::Of(*k);
    // Marking is clamped to the values present: n = 5 on a keyword with 3 values marks values 1 to
    // 3.
    const int last = std::min(n, k->ParamCount());
    // The keyword is identified by its position in its document's keyword array.
    d.MarkValuesRead(static_cast<std::uint32_t>(k - d.keywords.data()),
                     static_cast<std::uint32_t>(last));
    if (paramfile::ReadCheck check = g_readCheck.load(std::memory_order_relaxed))
        for (int i = from > 0 ? from : last; i <= last; ++i)
            check(*k, k->ParamAt(i - 1), i - 1);
}

// The keyword is set whenever it was found, the parameter only when it has that value.
Found Lookup(void* h, const char* keyword, int occurrence, int index) {
    if (!h || !keyword)
        return {};
    // Loading a large setup makes millions of these: one look-up finds and marks.
    const Access::ToRead r = Access::FindToRead(*In(h), keyword, occurrence, index);
    // Only a value actually found is reported, and the check is given the 0-based index.
    if (r.param)
        if (paramfile::ReadCheck check = g_readCheck.load(std::memory_order_relaxed))
            check(*r.keyword, *r.param, index - 1);
    return {r.keyword, r.param, index};
}

std::string Subject(const Found& f) {
    std::string s = paramfile::Cat("'", f.keyword->Name(), "'");
    // Only values after the first are numbered, so index 2 of keyword k gives "'k' value 2".
    if (f.index > 1)
        s += paramfile::Cat(" value ", std::to_string(f.index));
    return s;
}

void Warn(const Found& f, const std::string& message) {
    f.keyword->Owner().Doc().AddWarning(f.keyword->Pos(), message);
}

void WarnType(const Found& f, const char* expected) {
    Warn(f, paramfile::Cat(Subject(f), " expects ", expected, ", found ", f.param->TypeName()));
}

// Only numeric types are formatted. For any other type e stays at buf and the result is empty.
std::string ValueText(const Param& p) {
    char buf[40];
    char* e = buf;
    switch (p.Type()) {
    case ParamType::Integer:
        return std::to_string(Access::IntOf(p));
    case ParamType::Double:
        e = paramfile::FormatDouble(buf, Access::DoubleOf(p));
        break;
    case ParamType::Float:
        e = paramfile::FormatFloat(buf, Access::FloatOf(p));
        break;
    default:
        break;
    }
    return std::string(buf, e);
}

// For values of the right kind that the target cannot hold: the value says more than its type.
std::string AboutValue(const Found& f, const char* what) {
    return paramfile::Cat("'", f.keyword->Name(), "' value ", ValueText(*f.param), what);
}

// If AsInt fails on an Integer parameter, the stored integer does not fit in 32 bits. Any other
// type gets a type warning.
void Read(const Found& f, int* value) {
    std::int32_t v;
    if (f.param->AsInt(v))
        *value = v;
    else if (f.param->Type() == ParamType::Integer)
        Warn(f, AboutValue(f, " is out of range for an integer"));
    else
        WarnType(f, "an integer");
}

void Read(const Found& f, double* value) {
    if (f.param->AsDouble(*value))
        return;
    // An Integer that AsDouble refuses is reported as too precise rather than as the wrong type.
    if (f.param->Type() == ParamType::Integer)
        Warn(f, AboutValue(f, " cannot be held exactly by a real number"));
    else
        WarnType(f, "a number");
}

void Read(const Found& f, float* value) {
    if (f.param->AsFloat(*value))
        return;
    // The two numeric kinds AsFloat can refuse get a value warning; every other type gets a type
    // warning.
    if (f.param->Type() == ParamType::Integer)
        Warn(f, AboutValue(f, " cannot be held exactly by a float"));
    else if (f.param->Type() == ParamType::Double)
        Warn(f, AboutValue(f, " is out of range for a float"));
    else
        WarnType(f, "a number");
}

void Read(const Found& f, bool* value) {
    if (!f.param->AsBool(*value))
        WarnType(f, "a boolean");
}

void Read(const Found& f, std::string* value) {
    if (!f.param->AsString(*value))
        WarnType(f, "a string");
}

void ReadFileName(const Found& f, std::string* value) {
    if (!f.param->AsString(*value))
        WarnType(f, "a file name");
}

// Renders the caller's current value for the "kept" warning. double and float are wrapped in a
// Param so they share ValueText's formatting.
std::string KeptText(const int* v) {
    return std::to_string(*v);
}
std::string KeptText(const double* v) {
    return ValueText(Access::Double(*v));
}
std::string KeptText(const float* v) {
    return ValueText(Access::Float(*v));
}
std::string KeptText(const bool* v) {
    return *v ? "true" : "false";
}
std::string KeptText(const std::string* v) {
    return paramfile::Cat("\"", *v, "\"");
}

// "count =" where a value is read: the target keeps what it holds, which is said.
bool HasNoValue(const Found& f) {
    // True only when the keyword exists with zero values. A missing keyword, or a missing later
    // index, gives no warning.
    return f.keyword && f.keyword->ParamCount() == 0;
}
void WarnNoValue(const Found& f, const std::string& kept) {
    Warn(f, paramfile::Cat("'", f.keyword->Name(), "' has no value; kept ", kept));
}

// A null target returns before the look-up, so nothing is marked read or reported. A missing
// keyword leaves the target as it was, with no warning.
template <class T> void Get(void* h, const char* keyword, T* value, int occurrence, int index) {
    if (!value)
        return;
    const Found f = Lookup(h, keyword, occurrence, index);
    if (f.param)
        Read(f, value);
    else if (HasNoValue(f))
        WarnNoValue(f, KeptText(value));
}

} // namespace

// --- writing -----------------------------------------------------------------------------

void paramfile::SetReadCheck(ReadCheck check) {
    // Takes effect for any later read, including reads already in progress in other threads.
    g_readCheck.store(check);
}

void kivSetWriteCheck(KivWriteCheck check) {
    g_writeCheck.store(check);
}

KivWriteCheck kivGetWriteCheck() {
    return g_writeCheck.load();
}

void kivAddSection(void* h, const char* name) {
    if (h)
        Out(h)->BeginSection(Text(name));
}

void kivEndSection(void* h) {
    if (h)
        Out(h)->EndSection();
}

void kivAddKeyword(void* h, const char* keyword) {
    if (!h)
        return;
    CheckWrite(h, keyword);
    Out(h)->AddKeyword(Text(keyword));
}

void kivAddInt(void* h, int value) {
    if (h)
        Out(h)->AddInt(value);
}

void kivAddDouble(void* h, double value) {
    if (h)
        Out(h)->AddDouble(value);
}

void kivAddFloat(void* h, float value) {
    if (h)
        Out(h)->AddFloat(value);
}

void kivAddString(void* h, const std::string& value) {
    if (h)
        Out(h)->AddString(value);
}

void kivAddFilename(void* h, const std::string& path) {
    if (h)
        Out(h)->AddFileName(path);
}

// Result file names are written exactly like other file names.
void kivAddResultFilename(void* h, const std::string& path) {
    kivAddFilename(h, path);
}

void kivPutParam(void* h, const char* keyword, int value) {
    kivAddKeyword(h, keyword);
    kivAddInt(h, value);
}

void kivPutParam(void* h, const char* keyword, double value) {
    kivAddKeyword(h, keyword);
    kivAddDouble(h, value);
}

void kivPutParam(void* h, const char* keyword, float value) {
    kivAddKeyword(h, keyword);
    kivAddFloat(h, value);
}

// There is no kivAddBool, so the boolean goes straight to the builder after the keyword.
void kivPutParam(void* h, const char* keyword, bool value) {
    kivAddKeyword(h, keyword);
    if (h)
        Out(h)->AddBool(value);
}

void kivPutParam(void* h, const char* keyword, const std::string& value) {
    kivAddKeyword(h, keyword);
    kivAddString(h, value);
}

void kivPutParam(void* h, const char* keyword, const char* value) {
    kivAddKeyword(h, keyword);
    if (h)
        Out(h)->AddString(Text(value));
}

void kivPutParamFilename(void* h, const char* keyword, const std::string& path) {
    kivAddKeyword(h, keyword);
    kivAddFilename(h, path);
}

// Format letters: i int, d double, f float, b bool, s string, F file name. 'f' takes a double and
// 'b' an int because variadic arguments promote float and bool.
void kivPutListParam(void* h, const char* keyword, const char* format, ...) {
    if (!h || !format)
        return;
    Builder& b = *Out(h);
    CheckWrite(h, keyword);
    b.AddKeyword(Text(keyword));
    va_list args;
    va_start(args, format);
    for (const char* f = format; *f; ++f) {
        switch (*f) {
        case 'i':
            b.AddInt(va_arg(args, int));
            continue;
        case 'd':
            b.AddDouble(va_arg(args, double));
            continue;
        case 'f':
            b.AddFloat(static_cast<float>(va_arg(args, double)));
            continue;
        case 'b':
            b.AddBool(va_arg(args, int) != 0);
            continue;
        case 's':
            b.AddString(Text(va_arg(args, const char*)));
            continue;
        case 'F':
            b.AddFileName(Text(va_arg(args, const char*)));
            continue;
        default:
            break; // an unknown letter leaves the argument types unknown: stop
        }
        // Leaves the loop, so values added before the unknown letter stay on the keyword.
        break;
    }
    va_end(args);
}

// --- reading -----------------------------------------------------------------------------

void* kivSectionByNameNum(void* h, const char* name, int n) {
    if (!h || !name)
        return nullptr;
    // The C interface hands out mutable void* handles, so constness is dropped here; nothing in
    // this function modifies the section.
    return const_cast<Section*>(Access::FindSection(*In(h), name, n));
}

void* kivKeywordByNameNum(void* h, const char* keyword, int n) {
    if (!h || !keyword)
        return nullptr;
    return const_cast<Keyword*>(In(h)->FindKeyword(keyword, n));
}

int kivParamCount(void* k) {
    return k ? static_cast<const Keyword*>(k)->ParamCount() : 0;
}

// n is 1-based. Values 1 to n are marked read, and only value n is reported to the read check.
void* kivParamByNum(void* k, int n) {
    const auto* kw = static_cast<const Keyword*>(k);
    if (!kw || n < 1 || n > kw->ParamCount())
        return nullptr;
    MarkRead(kw, n);
    return const_cast<Param*>(&kw->ParamAt(n - 1));
}

// Returns 0 for a null handle or a value that does not convert, which cannot be told apart from a
// stored zero.
double kivGetDouble(void* p) {
    double v = 0;
    if (!p || !static_cast<const Param*>(p)->AsDouble(v))
        return 0;
    return v;
}

int kivGetInt(void* p) {
    std::int32_t v = 0;
    if (!p || !static_cast<const Param*>(p)->AsInt(v))
        return 0;
    return v;
}

// Gives an empty string for a null handle.
std::string kivGetResultFilename(void* p) {
    std::string s;
    if (p)
        static_cast<const Param*>(p)->AsString(s);
    return s;
}

void kivGetParam(void* h, const char* keyword, int* value, int occurrence, int index) {
    Get(h, keyword, value, occurrence, index);
}

void kivGetParam(void* h, const char* keyword, double* value, int occurrence, int index) {
    Get(h, keyword, value, occurrence, index);
}

void kivGetParam(void* h, const char* keyword, float* value, int occurrence, int index) {
    Get(h, keyword, value, occurrence, index);
}

void kivGetParam(void* h, const char* keyword, bool* value, int occurrence, int index) {
    Get(h, keyword, value, occurrence, index);
}

void kivGetParam(void* h, const char* keyword, std::string* value, int occurrence, int index) {
    Get(h, keyword, value, occurrence, index);
}

// Works like Get, except the kept value in the warning is shown in single quotes.
void kivGetParamFilename(void* h, const char* keyword, std::string* value, int occurrence,
                         int index) {
    if (!value)
        return;
    const Found f = Lookup(h, keyword, occurrence, index);
    if (f.param)
        ReadFileName(f, value);
    else if (HasNoValue(f))
        WarnNoValue(f, paramfile::Cat("'", *value, "'"));
}

void kivGetListParam(void* h, const char* keyword, int occurrence, const char* format, ...) {
    if (!h || !keyword || !format)
        return;
    // There is no index argument: values are taken from value 1 onwards, in format order.
    const Keyword* k = In(h)->FindKeyword(keyword, occurrence);
    if (!k)
        return;
    // Marks as many values as the format has letters, clamped to the value count, and reports each
    // from value 1. strlen is clamped to INT_MAX so the cast cannot overflow.
    MarkRead(k, static_cast<int>(std::min<std::size_t>(std::strlen(format), INT_MAX)), 1);
    va_list args;
    va_start(args, format);
    int index = 0;
    for (const char* f = format; *f; ++f) {
        ++index;
        Found found;
        // A letter past the last value still consumes its argument, but nothing is read and no
        // warning is given.
        if (index <= k->ParamCount())
            found = Found{k, &k->ParamAt(index - 1), index};
        // A null target pointer is skipped, and the argument list still advances past it.
        auto read = [&](auto* target) {
            if (found.param && target)
                Read(found, target);
        };
        switch (*f) {
        case 'i':
            read(va_arg(args, int*));
            continue;
        case 'd':
            read(va_arg(args, double*));
            continue;
        case 'f':
            read(va_arg(args, float*));
            continue;
        case 'b':
            read(va_arg(args, bool*));
            continue;
        case 's':
            read(va_arg(args, std::string*));
            continue;
        case 'F': {
            std::string* target = va_arg(args, std::string*);
            if (found.param && target)
                ReadFileName(found, target);
            continue;
        }
        default:
            break;
        }
        break;
    }
    va_end(args);
}

// The warning goes at the keyword found by FindKeyword's default occurrence, or at the section
// when there is no keyword or it is not found.
void kivWarn(void* h, const char* keyword, const std::string& message) {
    if (!h || !Access::DocOf(*In(h)))
        return;
    const Section* s = In(h);
    const Keyword* k = keyword ? s->FindKeyword(keyword) : nullptr;
    s->Doc().AddWarning(k ? k->Pos() : s->Pos(), message);
}

// Places the warning like kivWarn, but passes true as AddWarning's third argument.
void kivWarnLost(void* h, const char* keyword, const std::string& message) {
    if (!h || !Access::DocOf(*In(h)))
        return;
    const Section* s = In(h);
    const Keyword* k = keyword ? s->FindKeyword(keyword) : nullptr;
    s->Doc().AddWarning(k ? k->Pos() : s->Pos(), message, true);
}

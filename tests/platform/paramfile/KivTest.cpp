/*
 * Tests the kiv handle API over paramfile documents. Sections and Builders are passed as void*
 * handles: values are written through a Builder, written out with WriteText, parsed back with
 * ParseText and read with the kivGet functions. The tests check that missing or empty values leave
 * targets unchanged, that wrong types warn at the keyword's position, and that lookups by a reused
 * name buffer still find the right entry. They also check how UnreadEntries reports keywords,
 * sections and trailing values that no reader took. Parsed documents carry the file name
 * "mud.par", which appears in the expected diagnostics.
 */
#include "paramfile/Kiv.h"
#include "paramfile/ParamFile.h"
#include "support/KeywordCheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace paramfile;

namespace {

// gtest streams the message only when the check fails, so r.error is dereferenced only when it is
// set.
std::unique_ptr<Document> Parse(const std::string& text) {
    ParseResult r = ParseText(text, "mud.par");
    EXPECT_FALSE(r.error) << r.error->ToString();
    return std::move(r.document);
}

// The kiv readers take void* handles, so a const Section is cast to a mutable pointer for them.
void* Handle(const Section& s) {
    return const_cast<Section*>(&s);
}

// The count is 1-based, so this finds the first root section with the given name.
void* Sec(const Document& doc, const char* name) {
    return kivSectionByNameNum(Handle(doc.Root()), name, 1);
}

TEST(Kiv, WrittenValuesReadBack) {
    testsupport::UncheckedKeywords unchecked;  // keywords of the test's own
    Document doc;
    Builder b(doc);
    // While the document is being built, the Builder itself is the kiv write handle.
    void* h = &b;
    kivAddSection(h, "MUD");
    kivPutParam(h, "fractions", 3);
    kivPutParam(h, "density", 2650.5);
    kivPutParam(h, "ratio", 0.1f);
    kivPutParam(h, "enabled", true);
    kivPutParam(h, "title", "estuary"); // a literal must not become a boolean
    kivPutParam(h, "note", std::string("a \"quoted\" note"));
    kivPutParamFilename(h, "bed", "C:\\data\\bed.qrdu");
    kivAddKeyword(h, "list");
    kivAddInt(h, -4);
    kivAddDouble(h, 1e-9);
    kivAddFloat(h, 2.5f);
    kivAddString(h, "s");
    kivAddFilename(h, "in.qrd0");
    kivAddResultFilename(h, "out.qrd0");
    // Each format letter gives the type of one following argument: int, double, float, bool,
    // string, file name. The six letters match the six values.
    kivPutListParam(h, "mixed", "idfbsF", 7, 0.25, 0.1, 1, "txt", "f'q.txt");
    kivAddSection(h, "Fraction");
    kivPutParam(h, "d50", 1);
    kivEndSection(h);
    kivAddSection(h, "Fraction");
    kivPutParam(h, "d50", 2);
    kivEndSection(h);
    kivEndSection(h);

    // Reparsing the written text checks that quotes, backslashes and apostrophes survive being
    // written as text.
    const ParseResult r = ParseText(WriteText(doc), "again.par");
    ASSERT_FALSE(r.error) << r.error->ToString();
    void* mud = Sec(*r.document, "MUD");
    ASSERT_NE(mud, nullptr);

    int n = 0;
    double d = 0;
    float f = 0;
    bool flag = false;
    std::string s;
    // The last two arguments select the occurrence of the keyword and the 1-based value index
    // within it.
    kivGetParam(mud, "fractions", &n, 1, 1);
    EXPECT_EQ(n, 3);
    kivGetParam(mud, "density", &d, 1, 1);
    EXPECT_EQ(d, 2650.5);
    kivGetParam(mud, "ratio", &f, 1, 1);
    EXPECT_EQ(f, 0.1f);
    kivGetParam(mud, "enabled", &flag, 1, 1);
    EXPECT_TRUE(flag);
    kivGetParam(mud, "title", &s, 1, 1);
    EXPECT_EQ(s, "estuary");
    kivGetParam(mud, "note", &s, 1, 1);
    EXPECT_EQ(s, "a \"quoted\" note");
    kivGetParamFilename(mud, "bed", &s, 1, 1);
    EXPECT_EQ(s, "C:\\data\\bed.qrdu");

    void* list = kivKeywordByNameNum(mud, "list", 1);
    ASSERT_EQ(kivParamCount(list), 6);
    EXPECT_EQ(kivGetInt(kivParamByNum(list, 1)), -4);
    EXPECT_EQ(kivGetDouble(kivParamByNum(list, 2)), 1e-9);
    // Reading an integer as a double gives -4.0. Reading a real as an integer gives 0, and the
    // real is not truncated.
    EXPECT_EQ(kivGetDouble(kivParamByNum(list, 1)), -4.0);
    EXPECT_EQ(kivGetInt(kivParamByNum(list, 2)), 0);    // not an integer
    EXPECT_EQ(kivGetDouble(kivParamByNum(list, 4)), 0); // not a number
    EXPECT_EQ(kivGetResultFilename(kivParamByNum(list, 6)), "out.qrd0");
    // Value indices are 1-based, so both 0 and 7, one past the six values, give null.
    EXPECT_EQ(kivParamByNum(list, 7), nullptr);
    EXPECT_EQ(kivParamByNum(list, 0), nullptr);

    int i = 0;
    double dd = 0;
    float ff = 0;
    bool bb = false;
    std::string ss, fn;
    kivGetListParam(mud, "mixed", 1, "idfbsF", &i, &dd, &ff, &bb, &ss, &fn);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(dd, 0.25);
    EXPECT_EQ(ff, 0.1f);
    EXPECT_TRUE(bb);
    EXPECT_EQ(ss, "txt");
    EXPECT_EQ(fn, "f'q.txt");
    // None of these reads has a type mismatch, so nothing warns.
    EXPECT_TRUE(r.document->Warnings().empty());
}

TEST(Kiv, OccurrenceAndIndexSelectTheValue) {
    auto doc =
        Parse("S {\n  k = 1, 2\n  Sub {\n    k = 9\n  }\n  k = 3, 4\n  Sub {\n    k = 8\n  }\n}\n");
    void* s = Sec(*doc, "S");
    int v = 0;
    // The second occurrence of k is "3, 4", and its second value is 4. The occurrences are counted
    // across the whole section, even with Sub between them.
    kivGetParam(s, "k", &v, 2, 2);
    EXPECT_EQ(v, 4);
    kivGetParam(s, "k", &v, 1, 2);
    EXPECT_EQ(v, 2);
    void* sub = kivSectionByNameNum(s, "Sub", 2);
    kivGetParam(sub, "k", &v, 1, 1);
    EXPECT_EQ(v, 8);
    // S holds only two Sub sections and two k keywords, so asking for the third of either gives
    // null.
    EXPECT_EQ(kivSectionByNameNum(s, "Sub", 3), nullptr);
    EXPECT_EQ(kivKeywordByNameNum(s, "k", 3), nullptr);
    EXPECT_EQ(kivParamCount(kivKeywordByNameNum(s, "k", 2)), 2);
}

// Names asked for by the same pointer are remembered per thread: a buffer that names
// something else next time, and documents that number their names otherwise, must still
// find what they hold.
TEST(Kiv, ANameAskedForByTheSamePointerIsFoundAnewWhereItChanged) {
    auto first = Parse("S {\n  alpha = 1\n  beta = 2\n  alphabet = 5\n}\n");
    auto second = Parse("S {\n  beta = 3\n  alpha = 4\n}\n");
    void* s1 = Sec(*first, "S");
    void* s2 = Sec(*second, "S");
    char name[16] = "alpha";
    int v = 0;
    kivGetParam(s1, name, &v, 1, 1);
    EXPECT_EQ(v, 1);
    kivGetParam(s2, name, &v, 1, 1);
    EXPECT_EQ(v, 4);
    std::strcpy(name, "beta");
    kivGetParam(s1, name, &v, 1, 1);
    EXPECT_EQ(v, 2);
    std::strcpy(name, "alpha");
    kivGetParam(s1, name, &v, 1, 1);
    EXPECT_EQ(v, 1);
    std::strcpy(name, "alphabet"); // longer than the name remembered
    kivGetParam(s1, name, &v, 1, 1);
    EXPECT_EQ(v, 5);
    std::strcpy(name, "alph"); // shorter
    v = 0;
    kivGetParam(s1, name, &v, 1, 1);
    // "alph" names no keyword, so v keeps the 0 set just before.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(kivSectionByNameNum(Handle(first->Root()), name, 1), nullptr);
    std::strcpy(name, "S");
    EXPECT_EQ(kivSectionByNameNum(Handle(second->Root()), name, 1), s2);
    // A document made where another was, with its names numbered otherwise.
    first.reset();
    auto third = Parse("S {\n  gamma = 7\n  alpha = 6\n}\n");
    std::strcpy(name, "alpha");
    kivGetParam(Sec(*third, "S"), name, &v, 1, 1);
    EXPECT_EQ(v, 6);
}

// Covers a null section, an absent keyword, an occurrence past the last, value indices past the
// count and 0, and the null handle returned for a missing section. None of them writes to the
// target or warns.
TEST(Kiv, MissingValuesLeaveTargetsSilently) {
    auto doc = Parse("S {\n  k = 1\n}\n");
    void* s = Sec(*doc, "S");
    int v = 77;
    kivGetParam(nullptr, "k", &v, 1, 1);
    kivGetParam(s, "absent", &v, 1, 1);
    kivGetParam(s, "k", &v, 2, 1);
    kivGetParam(s, "k", &v, 1, 2);
    kivGetParam(s, "k", &v, 1, 0);
    kivGetParam(kivSectionByNameNum(s, "None", 1), "k", &v, 1, 1);
    EXPECT_EQ(v, 77);
    std::string str = "kept";
    int i = 5;
    // The string has no second value to read from, so only the integer is written.
    kivGetListParam(s, "k", 1, "is", &i, &str);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(str, "kept");
    EXPECT_EQ(kivParamCount(nullptr), 0);
    EXPECT_EQ(kivGetInt(nullptr), 0);
    EXPECT_TRUE(doc->Warnings().empty());
}

// Each mismatch leaves the target unchanged and warns at the keyword's line and column.
// 2000000000000 is beyond the range of int, and 16777217 is 2^24+1, which a float cannot hold
// exactly. "path" is reported at column 5 because of its extra indentation.
TEST(Kiv, WrongTypesLeaveTargetsAndWarnAtTheKeyword) {
    auto doc = Parse("MUD {\n"
                     "  number_of_fractions = \"three\"\n"
                     "  x = 2000000000000\n"
                     "  y = 1e300, 16777217\n"
                     "  flag = 2\n"
                     "  name = 4.5\n"
                     "    path = true\n"
                     "  pair = 1, \"b\"\n"
                     "}\n");
    void* mud = Sec(*doc, "MUD");
    int n = -1;
    kivGetParam(mud, "number_of_fractions", &n, 1, 1);
    kivGetParam(mud, "x", &n, 1, 1);
    EXPECT_EQ(n, -1);
    float f = -1;
    kivGetParam(mud, "y", &f, 1, 1);
    kivGetParam(mud, "y", &f, 1, 2);
    EXPECT_EQ(f, -1);
    bool b = false;
    kivGetParam(mud, "flag", &b, 1, 1);
    EXPECT_FALSE(b);
    std::string s = "kept";
    kivGetParam(mud, "name", &s, 1, 1);
    kivGetParamFilename(mud, "path", &s, 1, 1);
    EXPECT_EQ(s, "kept");
    double d = -1;
    // The first value fits and is read into n. The second is a string, so d is left unchanged and
    // the warning names value 2.
    kivGetListParam(mud, "pair", 1, "id", &n, &d);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, -1);

    std::vector<std::string> got;
    for (const Diagnostic& w : doc->Warnings())
        got.push_back(w.ToString());
    const std::vector<std::string> want = {
        "mud.par:2:3: 'number_of_fractions' expects an integer, found a string",
        "mud.par:3:3: 'x' value 2000000000000 is out of range for an integer",
        "mud.par:4:3: 'y' value 1e+300 is out of range for a float",
        "mud.par:4:3: 'y' value 16777217 cannot be held exactly by a float",
        "mud.par:5:3: 'flag' expects a boolean, found an integer",
        "mud.par:6:3: 'name' expects a string, found a real number",
        "mud.par:7:5: 'path' expects a file name, found a boolean",
        "mud.par:8:3: 'pair' value 2 expects a number, found a string",
    };
    EXPECT_EQ(got, want);
}

// What a reader took of a keyword decides what is reported: the values past the last one
// read, at the first of them, as content that saving drops.
const std::string kHundreds = [] {
    // Builds "m = 1, 2, ..., 300", one keyword holding 300 values.
    std::string line = "m = 1";
    for (int i = 2; i <= 300; ++i)
        line += ", " + std::to_string(i);
    return line;
}();

TEST(Kiv, ValuesPastTheLastOneReadAreReportedAtTheFirstOfThem) {
    struct Case {
        const char* line;              // the keyword's line in section A
        void (*read)(void* a);         // how the section's reader takes it
        const char* report;            // UnreadEntries' one message, or "" for none
    };
    const Case cases[] = {
        {"n = 3, 4", [](void* a) { int v = 0; kivGetParam(a, "n", &v, 1, 1); },
         "mud.par:2:12: 'n' in A holds 2 values where 1 is read: value 2 is not read, dropped "
         "on saving"},
        {"e = 1.0, 2, 3", [](void* a) { double v = 0; kivGetParam(a, "e", &v, 1, 1); },
         "mud.par:2:14: 'e' in A holds 3 values where 1 is read: values 2 to 3 are not read, "
         "dropped on saving"},
        // A byte flipped into a comma splits a coordinate.
        {"x = 497500.0,005", [](void* a) { double v = 0; kivGetParam(a, "x", &v, 1, 1); },
         "mud.par:2:18: 'x' in A holds 2 values"},
        {"s = \"a, b\", 'c'", [](void* a) { std::string v; kivGetParam(a, "s", &v, 1, 1); },
         "mud.par:2:17: 's' in A holds 2 values"},
        {"f = 'a.qrd0', 'b'", [](void* a) { std::string v; kivGetParamFilename(a, "f", &v, 1, 1); },
         "mud.par:2:19: 'f' in A holds 2 values"},
        {"w = 1.0, 2.0, 3.0",
         [](void* a) {
             // Reading values by index also counts as reading: after values 1 and 2 are read, only
             // value 3 is left over.
             void* k = kivKeywordByNameNum(a, "w", 1);
             kivGetDouble(kivParamByNum(k, 1));
             kivGetDouble(kivParamByNum(k, 2));
         },
         "mud.par:2:19: 'w' in A holds 3 values where 2 are read: value 3 is not read"},
        {"items = 1, 2, 3, 4, 5",
         [](void* a) { int v[4] = {}; kivGetListParam(a, "items", 1, "iiii", &v[0], &v[1], &v[2], &v[3]); },
         "mud.par:2:25: 'items' in A holds 5 values where 4 are read"},
        // Read whole, by value or by a list longer than the values.
        {"p = 1, 2", [](void* a) { int v = 0; kivGetParam(a, "p", &v, 1, 2); kivGetParam(a, "p", &v, 1, 1); }, ""},
        {"q = 1", [](void* a) { int v[3] = {}; kivGetListParam(a, "q", 1, "iii", &v[0], &v[1], &v[2]); }, ""},
        // Looked at but no value taken: the reader only asked whether it is there.
        {"flag = 1, 2", [](void* a) { kivParamCount(kivKeywordByNameNum(a, "flag", 1)); }, ""},
        {"none =", [](void* a) { int v = 0; kivGetParam(a, "none", &v, 1, 1); }, ""},
        // Hundreds of values: how far they were read is kept past what a byte holds.
        {kHundreds.c_str(), [](void* a) { int v = 0; kivGetParam(a, "m", &v, 1, 254); },
         "'m' in A holds 300 values where 254 are read: values 255 to 300"},
        {kHundreds.c_str(),
         [](void* a) {
             // Reading value 260 and then value 255 still reports 261 onward, so an earlier index
             // does not lower how far the keyword was read.
             int v = 0;
             kivGetParam(a, "m", &v, 1, 260);
             kivGetParam(a, "m", &v, 1, 255);
         },
         "'m' in A holds 300 values where 260 are read: values 261 to 300"},
        {kHundreds.c_str(),
         [](void* a) {
             // After value 256, reading value 300 covers every value, so nothing is left to
             // report.
             int v = 0;
             kivGetParam(a, "m", &v, 1, 256);
             kivGetParam(a, "m", &v, 1, 300);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto doc = Parse(std::string("A {\n    ") + c.line + "\n}\n");
        void* a = Sec(*doc, "A");
        c.read(a);
        std::vector<std::string> got;
        for (const Diagnostic& d : UnreadEntries(*static_cast<const Section*>(a), "A"))
            got.push_back(d.ToString());
        // A case with a report expects exactly one diagnostic and checks that it starts with the
        // report. The "m" cases leave out the position and look for the text anywhere in the
        // message.
        if (*c.report) {
            ASSERT_EQ(got.size(), 1u);
            if (c.line[0] == 'm')
                EXPECT_NE(got[0].find(c.report), std::string::npos) << got[0];
            else
                EXPECT_EQ(got[0].rfind(c.report, 0), 0u) << got[0];
        } else {
            EXPECT_EQ(got, std::vector<std::string>{});
        }
    }
}

// The path is printed as the enclosing section in each message: "." for the root gives "./A".
std::vector<std::string> Unread(const void* section, const std::string& path) {
    std::vector<std::string> got;
    for (const Diagnostic& d : UnreadEntries(*static_cast<const Section*>(section), path))
        got.push_back(d.ToString());
    return got;
}

// A document whose every entry was found and read whole reports nothing without a walk: each
// step below must still report exactly what the walk finds.
TEST(Kiv, WhatIsUnreadIsReportedWhicheverWayEntriesWereFoundAndRead) {
    using Lines = std::vector<std::string>;
    int v = 0;
    // A keyword found twice counts once: n is still unknown.
    auto doc = Parse("A {\n    n = 1, 2\n    k = 3\n}\n");
    void* a = Sec(*doc, "A");
    // Finding a keyword by name, even without taking a value, keeps it from being reported. n,
    // which was never looked up, is still reported.
    kivKeywordByNameNum(a, "k", 1);
    kivKeywordByNameNum(a, "k", 1);
    EXPECT_EQ(Unread(a, "A"), Lines{"mud.par:2:5: unknown keyword 'n' in A: not read, dropped on saving"});
    // Read partly, then whole, then partly again: whole it stays.
    kivGetParam(a, "n", &v, 1, 1);
    const Lines partly{"mud.par:2:12: 'n' in A holds 2 values where 1 is read: value 2 is not "
                       "read, dropped on saving"};
    EXPECT_EQ(Unread(a, "A"), partly);
    // Reported from the root, the same unread value is named with its nested path "./A".
    EXPECT_EQ(Unread(&doc->Root(), "."), Lines{"mud.par:2:12: 'n' in ./A holds 2 values where 1 "
                                               "is read: value 2 is not read, dropped on saving"});
    // Reading value 2 reads n whole, and the later read of value 1 does not undo that.
    kivGetParam(a, "n", &v, 1, 2);
    kivGetParam(a, "n", &v, 1, 1);
    EXPECT_EQ(Unread(a, "A"), Lines{});
    EXPECT_EQ(Unread(&doc->Root(), "."), Lines{});

    // A section found twice counts once: T is still unknown, and reported only where it is.
    doc = Parse("A {\n    k = 1\n    S {\n        x = 1\n    }\n    T {\n    }\n}\n");
    a = Sec(*doc, "A");
    kivGetParam(a, "k", &v, 1, 1);
    void* s = kivSectionByNameNum(a, "S", 1);
    EXPECT_EQ(kivSectionByNameNum(a, "S", 1), s);
    kivGetParam(s, "x", &v, 1, 1);
    // T was never looked up, so it is reported at its own line. S was found and its one value
    // read, so S reports nothing.
    EXPECT_EQ(Unread(a, "A"), Lines{"mud.par:6:5: unknown section 'T' in A: not read, dropped on saving"});
    EXPECT_EQ(Unread(s, "A/S"), Lines{});
    void* t = kivSectionByNameNum(a, "T", 1);
    // Once the empty T has been looked up, no section at any level reports anything.
    for (const void* section : std::vector<const void*>{a, s, t, &doc->Root()})
        EXPECT_EQ(Unread(section, "X"), Lines{});

    // Built in memory and read while still built: a value or a keyword added after the
    // reading is unread.
    Document built;
    Builder out(built);
    out.BeginSection("A");
    out.AddKeyword("k");
    out.AddInt(1);
    void* ba = Sec(built, "A");
    kivGetParam(ba, "k", &v, 1, 1);
    EXPECT_EQ(Unread(ba, "A"), Lines{});
    out.AddInt(2);
    // A document built in memory has no file name or position, so its messages begin with ":0:0:".
    EXPECT_EQ(Unread(ba, "A"), Lines{":0:0: 'k' in A holds 2 values where 1 is read: value 2 is "
                                     "not read, dropped on saving"});
    kivGetParam(ba, "k", &v, 1, 2);
    out.AddKeyword("m");
    EXPECT_EQ(Unread(ba, "A"), Lines{":0:0: unknown keyword 'm' in A: not read, dropped on saving"});
    kivKeywordByNameNum(ba, "m", 1);
    EXPECT_EQ(Unread(ba, "A"), Lines{});
    // The section is opened after the last read and is never looked up, so it shows up as unknown
    // from the root.
    out.BeginSection("T");
    EXPECT_EQ(Unread(&built.Root(), "."),
              Lines{":0:0: unknown section 'T' in ./A: not read, dropped on saving"});
}

TEST(Kiv, ValuesFarAlongALineAndCopiedValuesKeepTheirPlace) {
    // A value far from the one before (past 8 bits of columns) has its column kept aside:
    // after a long text, after a long name, and far along the line.
    const std::string wide(70000, 'w');
    const std::string longName(300, 'n');
    // In the wide line, the 70000-character string spans columns 10 to 70009 after its opening
    // quote. The first unread value, "1", therefore falls at column 70013.
    auto doc = Parse("A {\n    s = \"" + wide + "\", 1, 2\n    " + longName + " = 3, \"" +
                     std::string(260, 't') + "\", 4, 5\n}\n");
    const Keyword& far = doc->Root().SectionAt(0).KeywordAt(1);
    // The 300-character name covers columns 5 to 304, so the first value sits at 308, after " = ".
    EXPECT_EQ(far.ParamPos(0).column, 5 + 300 + 3);
    EXPECT_EQ(far.ParamPos(1).column, 5 + 300 + 3 + 3);
    EXPECT_EQ(far.ParamPos(2).column, 5 + 300 + 3 + 3 + 262 + 2);
    EXPECT_EQ(far.ParamPos(3).column, 5 + 300 + 3 + 3 + 262 + 2 + 3);
    void* a = Sec(*doc, "A");
    std::string v;
    kivGetParam(a, "s", &v, 1, 1);
    const std::vector<Diagnostic> unread = UnreadEntries(*static_cast<const Section*>(a), "A");
    ASSERT_EQ(unread.size(), 2u);
    EXPECT_EQ(unread[0].pos.line, 2);
    EXPECT_EQ(unread[0].pos.column, 70013);
    // The long-named keyword is never read, so it is reported as a whole at its own column 5.
    EXPECT_EQ(unread[1].pos.column, 5);
    // A copy is built, not read: its values stand where the keyword does.
    Document copy;
    Builder(copy).CopySection(*static_cast<const Section*>(a));
    const Keyword& k = copy.Root().SectionAt(0).KeywordAt(0);
    EXPECT_EQ(k.ParamPos(2).column, 0);
    // In the parsed original, the third value "2" keeps its column, 70016.
    EXPECT_EQ(doc->Root().SectionAt(0).KeywordAt(0).ParamPos(2).column, 70016);
}

// A keyword without values where one is read keeps the target's value, and says so.
TEST(Kiv, AKeywordWithoutAValueIsReportedWithWhatWasKept) {
    auto doc = Parse("A {\n    i =\n    d =\n    b =\n    s =\n    f =\n    l =\n    k =\n}\n");
    void* a = Sec(*doc, "A");
    int i = 7;
    double d = 0.25;
    bool b = true;
    std::string s = "x", f = "a.qrd0";
    kivGetParam(a, "i", &i, 1, 1);
    // Asking for value 2 of an empty keyword warns the same way as asking for value 1.
    kivGetParam(a, "d", &d, 1, 2);
    kivGetParam(a, "b", &b, 1, 1);
    kivGetParam(a, "s", &s, 1, 1);
    kivGetParamFilename(a, "f", &f, 1, 1);
    // Lists and counted reads ask for the count first: their readers speak for themselves.
    kivGetListParam(a, "l", 1, "i", &i);
    // Asking for a value by number or from an absent keyword returns null or leaves the target
    // unchanged without warning. Only the five reads above warn.
    EXPECT_EQ(kivParamByNum(kivKeywordByNameNum(a, "k", 1), 1), nullptr);
    kivGetParam(a, "absent", &i, 1, 1);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(s, "x");
    std::vector<std::string> got;
    for (const Diagnostic& w : doc->Warnings())
        got.push_back(w.ToString());
    // Each kept value is shown as its type prints: a string in double quotes, a file name in
    // single quotes and a bool as true.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "mud.par:2:5: 'i' has no value; kept 7",
                       "mud.par:3:5: 'd' has no value; kept 0.25",
                       "mud.par:4:5: 'b' has no value; kept true",
                       "mud.par:5:5: 's' has no value; kept \"x\"",
                       "mud.par:6:5: 'f' has no value; kept 'a.qrd0'",
                   }));
}

TEST(Kiv, WarnPointsAtKeywordOrSection) {
    auto doc = Parse("\nS {\n  k = 1\n}\n");
    void* s = Sec(*doc, "S");
    kivWarn(s, "k", "check k");
    // With an absent keyword name or no name, the warning points at the section's own position,
    // 2:1.
    kivWarn(s, "absent", "check section");
    kivWarn(s, nullptr, "also section");
    kivWarn(nullptr, "k", "dropped");
    kivWarn(Handle(doc->Root().SectionAt(5)), "k", "dropped");
    // The warnings given a null handle and the one given through SectionAt(5) are not recorded,
    // which leaves three.
    ASSERT_EQ(doc->Warnings().size(), 3u);
    EXPECT_EQ(doc->Warnings()[0].ToString(), "mud.par:3:3: check k");
    EXPECT_EQ(doc->Warnings()[1].ToString(), "mud.par:2:1: check section");
    EXPECT_EQ(doc->Warnings()[2].pos.line, 2);
}

TEST(Kiv, NullHandlesAreIgnored) {
    // Each writer does nothing when given a null handle.
    kivAddSection(nullptr, "S");
    kivPutParam(nullptr, "k", 1);
    kivPutParam(nullptr, "k", "text");
    kivPutListParam(nullptr, "k", "i", 1);
    kivEndSection(nullptr);
    EXPECT_EQ(kivSectionByNameNum(nullptr, "S", 1), nullptr);
    EXPECT_EQ(kivKeywordByNameNum(nullptr, "k", 1), nullptr);
    EXPECT_EQ(kivParamByNum(nullptr, 1), nullptr);
    // With a null handle, the file-name reader gives an empty string.
    EXPECT_EQ(kivGetResultFilename(nullptr), "");
}

} // namespace

/*
 * Exercises the paramfile reader, builder and writer. ParseText and ParseFile turn text into a
 * Document of nested Sections holding Keywords with typed Params, Builder assembles or copies
 * documents in memory, and WriteText renders them in one canonical layout. Most checks follow one
 * loop: build or parse, write, parse the written text again, then compare structure, positions,
 * bit patterns or the text itself. Other groups pin the exact place and wording of syntax errors,
 * the depth limits, which entries no look-up reached, atomic file writes, block-wise file reading
 * and indexed look-ups in large sections. A seeded random generator feeds the same round trip with
 * hundreds of documents.
 */
#include "paramfile/ParamFile.h"
#include "paramfile/ParamFileImpl.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>


using namespace paramfile;

namespace {

// Parses under the name "test.par", which the expected diagnostics of later tests start with. A
// parse error is a non-fatal failure, and the returned pointer is then null. gtest builds the
// streamed message only when the check fails, so r.error is dereferenced only when it is set.
std::unique_ptr<Document> Parse(const std::string& text) {
    ParseResult r = ParseText(text, "test.par");
    EXPECT_FALSE(r.error) << r.error->ToString();
    return std::move(r.document);
}

// Appends rather than "literal" + std::string, on which g++ 12 -O3 warns falsely.
template <class... Parts> std::string Join(const Parts&... parts) {
    std::string s;
    ((s += parts), ...);
    return s;
}

// Copies the value's bytes into an unsigned integer of the same width (64 bits for an 8-byte type,
// else 32). Values that compare equal but differ in bits can then be told apart: Bits(-0.0)
// differs from Bits(0.0) although -0.0 == 0.0.
template <class T> auto Bits(T v) {
    std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> b;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

// --- syntax errors -----------------------------------------------------------------------

struct BadInput {
    // One malformed input with the place and message the reader must report; lines and columns
    // count from 1, as "abc = 1" failing at 1:1 shows.
    std::string text;
    int line;
    int column;
    std::string message;
};

TEST(ParamFileReader, SyntaxErrorsReportPlaceAndReturnNoDocument) {
    // Columns point at the offending token: in "  abc 5" the 5 sits at column 7, after two spaces,
    // the keyword and a space. The last three cases quote only the first 40 characters of an
    // overlong token, then an ellipsis and its full length; the 50-letter keyword is reported at
    // column 54, after two spaces, 50 letters and a space.
    const BadInput cases[] = {
        {"A {\n  abc 5\n}\n", 2, 7, "expected '=' after keyword 'abc'"},
        {"A {\n  s = \"open\n}\n", 2, 7, "unterminated string"},
        {"A {\n  s = \"open", 2, 7, "unterminated string"},
        {"A {\n  f = 'c:\\dir\n}\n", 2, 7, "unterminated file name"},
        {"A {\n  s = \"a\\qb\"\n}\n", 2, 9, "unknown escape '\\q' in string"},
        {"# head\nX {\n  a = 1\n", 4, 1, "missing '}' for section 'X' opened at line 2"},
        {"A {\n}\n}\n", 3, 1, "unexpected '}'"},
        {"abc = 1\n", 1, 1, "keyword 'abc' outside a section"},
        {"A\n{\n}\n", 1, 2, "expected '{' after section name 'A'"},
        {"A {\n  x = 1,\n}\n", 2, 9, "expected a value after ','"},
        {"A {\n  x = 1 2\n}\n", 2, 9, "expected ',' or end of line after a value"},
        {"A {\n  x = 12ab\n}\n", 2, 7, "invalid number '12ab'"},
        {"A {\n  x = 1.2.3\n}\n", 2, 7, "invalid number '1.2.3'"},
        {"A {\n  x = -\n}\n", 2, 7, "invalid number '-'"},
        {"A {\n  x = 1e\n}\n", 2, 7, "invalid number '1e'"},
        {"A {\n  x = 9223372036854775808\n}\n", 2, 7,
         "integer 9223372036854775808 is out of range"},
        {"A {\n  x = 1e400\n}\n", 2, 7, "number 1e400 is out of range"},
        {"A {\n  x = maybe\n}\n", 2, 7, "unknown value 'maybe' (text needs double quotes)"},
        {"A {\n  x = , 1\n}\n", 2, 7, "expected a value"},
        {"A {\n  x = 1 }\n", 2, 9, "expected ',' or end of line after a value"},
        {"A {\n\t@\n}\n", 2, 2, "unexpected '@'"},
        {"A {\n  x = 1\n}\n\x01", 4, 1, "unexpected byte 0x01"},
        {"A {\r\n  x = \"a\nb\"\r\n}\r\n", 2, 7, "unterminated string"},
        // A huge token is quoted by its start and its length, control bytes escaped.
        {"A {\n  x = 1" + std::string(100000, '2') + "\n}\n", 2, 7,
         "integer 1" + std::string(39, '2') + "\u2026 (100001 characters) is out of range"},
        {"A {\n  x = 1.5" + std::string(60, 'x') + "\n}\n", 2, 7,
         "invalid number '1.5" + std::string(37, 'x') + "\u2026' (63 characters)"},
        {"A {\n  " + std::string(50, 'k') + " 1\n}\n", 2, 54,
         "expected '=' after keyword '" + std::string(40, 'k') + "\u2026' (50 characters)"},
    };
    // Each case must yield no document and an error whose ToString joins the file name, line,
    // column and message with colons.
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.text);
        const ParseResult r = ParseText(c.text, "in.par");
        EXPECT_EQ(r.document, nullptr);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->ToString(), Join("in.par:", std::to_string(c.line), ":",
                                            std::to_string(c.column), ": ", c.message));
    }
}

// A thousand nested sections are accepted; one more is refused with a message naming the limit.
TEST(ParamFileReader, NestingDepthIsBounded) {
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "S {\n";
    deep += "x = 1\n";
    for (int i = 0; i < 1000; ++i)
        deep += "}\n";
    EXPECT_FALSE(ParseText(deep, "d").error);

    const ParseResult r = ParseText(Join("S {\n", deep, "}\n"), "d");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->pos.line, 1001);
    EXPECT_EQ(r.error->message, "sections nested deeper than 1000 levels");

    // Far deeper than any stack would take, from hostile input.
    std::string braces;
    // 200000 unclosed openings on one line, with no line break at all; the only expectation is
    // that an error comes back.
    for (int i = 0; i < 200000; ++i)
        braces += "a{";
    EXPECT_TRUE(ParseText(braces, "d").error);
}

// --- structure and values ----------------------------------------------------------------

TEST(ParamFileReader, ReadsStructureCommentsAndLayout) {
    // The input mixes CRLF and LF endings, a tab indent, a keyword with no values, a '#' inside a
    // quoted string, subsections opened and closed on one line, and a section opened on the line
    // that closes another. Model therefore holds name, empty, two Layers and depth (five entries),
    // and the root holds Model and Other.
    auto doc = Parse("\xEF\xBB\xBF# leading comment\r\n"
                     "Model {   # trailing comment\r\n"
                     "\tname = \"a # not a comment\" # comment\r\n"
                     "  empty =\r\n"
                     "\r\n"
                     "  Layer { depth = 1 \n }\n"
                     "  Layer {\n    depth = 2\n  }\n"
                     "  depth=3 ,4,\t5\n"
                     "} Other {\n}\n");
    const Section& root = doc->Root();
    ASSERT_EQ(root.EntryCount(), 2);
    const Section& model = root.SectionAt(0);
    EXPECT_EQ(model.Name(), "Model");
    EXPECT_EQ(model.Pos().line, 2);
    ASSERT_EQ(model.EntryCount(), 5);
    EXPECT_FALSE(model.EntryIsSection(0));
    EXPECT_TRUE(model.EntryIsSection(2));
    EXPECT_EQ(model.KeywordAt(1).Name(), "empty");
    EXPECT_EQ(model.KeywordAt(1).ParamCount(), 0);

    std::string s;
    ASSERT_TRUE(model.KeywordAt(0).ParamAt(0).AsString(s));
    EXPECT_EQ(s, "a # not a comment");
    // The tab before name counts as a single column, so the keyword starts at column 2.
    EXPECT_EQ(model.KeywordAt(0).Pos().line, 3);
    EXPECT_EQ(model.KeywordAt(0).Pos().column, 2);
    EXPECT_EQ(&model.KeywordAt(0).Owner(), &model);
    // Keywords of one section at other columns (a tab, spaces, after a section's brace)
    // keep their own; values count up to the next keyword, across subsections.
    auto at = [](const Position& p) { return std::to_string(p.line) + ":" + std::to_string(p.column); };
    EXPECT_EQ(at(model.KeywordAt(1).Pos()), "4:3");
    // In "  Layer { depth = 1 " the keyword follows two spaces, five letters, a space, the brace
    // and another space, so it starts at column 11.
    EXPECT_EQ(at(model.SectionAt(2).KeywordAt(0).Pos()), "6:11");
    EXPECT_EQ(at(model.SectionAt(3).KeywordAt(0).Pos()), "9:5");
    const Keyword& depth3 = model.KeywordAt(4);
    // In "  depth=3 ,4,\t5" the '=' is column 8, and the values stand at columns 9, 12 and 15,
    // with the space, comma and tab between them each counting once.
    EXPECT_EQ(at(depth3.Pos()), "11:3");
    ASSERT_EQ(depth3.ParamCount(), 3);
    EXPECT_EQ(at(depth3.ParamPos(0)), "11:9");
    EXPECT_EQ(at(depth3.ParamPos(2)), "11:15");
    // The Layer's depth takes only the value on its own line, and Model's name keeps only its
    // string despite the comment after it.
    EXPECT_EQ(model.SectionAt(2).KeywordAt(0).ParamCount(), 1);
    EXPECT_EQ(model.KeywordAt(0).ParamCount(), 1);
    // A keyword after subsections belongs to the section they closed back to, read or built.
    EXPECT_EQ(&depth3.Owner(), &model);
    EXPECT_EQ(&model.SectionAt(3).KeywordAt(0).Owner(), &model.SectionAt(3));
    // A copy made by Builder must rebuild the same ownership inside the new document rather than
    // point into the parsed one.
    Document built;
    Builder(built).CopySection(model);
    const Section& copied = built.Root().SectionAt(0);
    EXPECT_EQ(&copied.KeywordAt(4).Owner(), &copied);
    EXPECT_EQ(&copied.SectionAt(2).KeywordAt(0).Owner(), &copied.SectionAt(2));
    EXPECT_EQ(&copied.KeywordAt(1).Owner(), &copied);

    // n-th occurrence look-ups
    const Section* layer2 = model.FindSection("Layer", 2);
    ASSERT_NE(layer2, nullptr);
    EXPECT_EQ(layer2->Pos().line, 8);
    EXPECT_EQ(model.FindSection("Layer", 3), nullptr);
    EXPECT_EQ(model.FindSection("Layer", 0), nullptr);
    EXPECT_EQ(model.FindSection("Nothing"), nullptr);
    std::int32_t v = 0;
    ASSERT_TRUE(layer2->FindKeyword("depth")->ParamAt(0).AsInt(v));
    EXPECT_EQ(v, 2);
    // The look-up stays among Model's own entries, so it finds Model's depth with three values
    // rather than either Layer's.
    const Keyword* depth = model.FindKeyword("depth");
    ASSERT_NE(depth, nullptr);
    ASSERT_EQ(depth->ParamCount(), 3);
    ASSERT_TRUE(depth->ParamAt(2).AsInt(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(root.FindSection("Other")->EntryCount(), 0);
}

TEST(ParamFileReader, ReadsEveryValueType) {
    // Integers keep 64 bits, read leading zeros as decimal (007 is 7) and still convert to double.
    // Reals may lack a digit before or after the point and include nan, inf and a signed zero.
    // Booleans take true, false, 1 and 0 but not 2. Strings decode backslash escapes, and
    // single-quoted file names keep backslashes and turn a doubled quote into one.
    auto doc = Parse("V {\n"
                     "  i = 42, -7, 2147483648, -9223372036854775808, 007\n"
                     "  r = 1.5, -2e3, 1E-2, .5, 3., nan, inf, -inf, -0.0\n"
                     "  b = true, false, 1, 0, 2\n"
                     "  s = \"q\\\"b\\\\n\\n\\t\\r\", \"\xC3\xA9\xE6\xB0\xB4\", \"\"\n"
                     "  f = 'C:\\data\\it''s here.txt', ''\n"
                     "}\n");
    const Section& v = *doc->Root().FindSection("V");
    const Keyword& i = *v.FindKeyword("i");
    std::int32_t n = 0;
    EXPECT_TRUE(i.ParamAt(0).AsInt(n) && n == 42);
    EXPECT_TRUE(i.ParamAt(1).AsInt(n) && n == -7);
    EXPECT_FALSE(i.ParamAt(2).AsInt(n)); // kept as 64 bits, refused as 32
    EXPECT_EQ(i.ParamAt(3).Type(), ParamType::Integer);
    EXPECT_TRUE(i.ParamAt(4).AsInt(n) && n == 7);
    double d = 0;
    EXPECT_TRUE(i.ParamAt(2).AsDouble(d) && d == 2147483648.0);
    // -0x1p63 is -2^63, the text's -9223372036854775808, which a double holds exactly.
    EXPECT_TRUE(i.ParamAt(3).AsDouble(d) && d == -0x1p63);

    const Keyword& r = *v.FindKeyword("r");
    const double want[] = {1.5, -2000, 0.01, 0.5, 3};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(r.ParamAt(k).Type(), ParamType::Double);
        EXPECT_TRUE(r.ParamAt(k).AsDouble(d) && d == want[k]) << k;
    }
    EXPECT_TRUE(r.ParamAt(5).AsDouble(d) && std::isnan(d));
    EXPECT_TRUE(r.ParamAt(6).AsDouble(d) && d == INFINITY);
    EXPECT_TRUE(r.ParamAt(7).AsDouble(d) && d == -INFINITY);
    // Compared by bits, since -0.0 == 0.0 would also pass for a lost sign.
    EXPECT_TRUE(r.ParamAt(8).AsDouble(d) && Bits(d) == Bits(-0.0));
    EXPECT_FALSE(r.ParamAt(0).AsInt(n));

    const Keyword& b = *v.FindKeyword("b");
    bool flag = false;
    EXPECT_TRUE(b.ParamAt(0).AsBool(flag) && flag);
    EXPECT_TRUE(b.ParamAt(1).AsBool(flag) && !flag);
    EXPECT_TRUE(b.ParamAt(2).AsBool(flag) && flag);
    EXPECT_TRUE(b.ParamAt(3).AsBool(flag) && !flag);
    EXPECT_FALSE(b.ParamAt(4).AsBool(flag));
    EXPECT_FALSE(b.ParamAt(0).AsInt(n));

    const Keyword& s = *v.FindKeyword("s");
    std::string text;
    EXPECT_TRUE(s.ParamAt(0).AsString(text));
    EXPECT_EQ(text, "q\"b\\n\n\t\r");
    EXPECT_TRUE(s.ParamAt(1).AsString(text));
    EXPECT_EQ(text, "\xC3\xA9\xE6\xB0\xB4");
    EXPECT_TRUE(s.ParamAt(2).AsString(text) && text.empty());
    EXPECT_FALSE(s.ParamAt(0).AsDouble(d));

    const Keyword& f = *v.FindKeyword("f");
    EXPECT_EQ(f.ParamAt(0).Type(), ParamType::FileName);
    EXPECT_TRUE(f.ParamAt(0).AsString(text));
    EXPECT_EQ(text, "C:\\data\\it's here.txt");
    EXPECT_TRUE(f.ParamAt(1).AsString(text) && text.empty());
}

TEST(ParamFileReader, RealReadAsFloatIsTheFloatOfTheText) {
    // The nearest double is the midpoint between 1 and the next float; the text lies just
    // above it, so the float is the upper one although the double would round down.
    auto doc = Parse("A {\n  x = 1.0000000596046448, 1.0000000596046446, 0.1, 1e39, 16777217\n}\n");
    const Keyword& x = *doc->Root().FindSection("A")->FindKeyword("x");
    float f = 0;
    ASSERT_TRUE(x.ParamAt(0).AsFloat(f));
    EXPECT_EQ(Bits(f), Bits(std::nextafter(1.0f, 2.0f)));
    // 1.0000000596046446 lies just below the same midpoint, so it rounds down to 1.0f.
    ASSERT_TRUE(x.ParamAt(1).AsFloat(f));
    EXPECT_EQ(f, 1.0f);
    ASSERT_TRUE(x.ParamAt(2).AsFloat(f));
    EXPECT_EQ(Bits(f), Bits(0.1f));
    // 1e39 exceeds the largest float, about 3.4e38, and 16777217 is 2^24 + 1, one past what a
    // 24-bit significand counts exactly. f is set to 5 first so the final check shows both
    // refusals leave it untouched.
    f = 5;
    EXPECT_FALSE(x.ParamAt(3).AsFloat(f)); // beyond float range
    EXPECT_FALSE(x.ParamAt(4).AsFloat(f)); // no float holds it exactly
    EXPECT_EQ(f, 5);

    // A copy keeps the double and the float read, its source gone.
    const std::string text = WriteText(*doc);
    Document copy;
    Builder(copy).CopySection(*doc->Root().FindSection("A"));
    doc.reset();
    const Param& kept = copy.Root().SectionAt(0).KeywordAt(0).ParamAt(0);
    ASSERT_TRUE(kept.AsFloat(f));
    EXPECT_EQ(Bits(f), Bits(std::nextafter(1.0f, 2.0f)));
    double d = 0;
    ASSERT_TRUE(kept.AsDouble(d));
    EXPECT_EQ(d, 1.0000000596046448);
    EXPECT_EQ(WriteText(copy), text);

    // Built in memory, the same double reads as the float of the text it will be written as.
    Document built;
    Builder b(built);
    b.BeginSection("A");
    b.AddKeyword("x");
    // 1 + 2^-24 is exactly the midpoint between 1.0f and the next float, the same double as the
    // first value read above. Its float must come out as the upper one, as for that text, not as
    // the lower one a plain narrowing of the double would give.
    b.AddDouble(1 + 0x1p-24);
    ASSERT_TRUE(built.Root().SectionAt(0).KeywordAt(0).ParamAt(0).AsFloat(f));
    EXPECT_EQ(Bits(f), Bits(std::nextafter(1.0f, 2.0f)));
}

// Each successful look-up marks its entry found. UnreadEntries then lists in file order every
// entry no look-up reached, tells a repeated name (only the first is read) from an unknown one,
// and gives paths such as A/S. A section never looked up is reported whole, which is why NEW's z
// gets no line of its own.
TEST(ParamFileReader, WhatNoLookUpFoundIsReportedOnceAtItsPlace) {
    auto doc = Parse("A {\n    k = 1\n    k = 2\n    typo = 3\n    S {\n        x = 1\n        y = 2\n"
                     "    }\n    S {\n    }\n    NEW {\n        z = 1\n    }\n}\n");
    const Section& a = *doc->Root().FindSection("A");
    ASSERT_NE(a.FindKeyword("k"), nullptr);
    const Section* s = a.FindSection("S");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->FindKeyword("x"), nullptr);
    EXPECT_TRUE(s->WasFound());
    // Walking the entries is no look-up.
    EXPECT_FALSE(a.SectionAt(a.EntryCount() - 1).WasFound());
    EXPECT_FALSE(a.SectionAt(a.EntryCount() - 1).KeywordAt(0).WasFound());
    std::vector<std::string> got;
    for (const Diagnostic& d : UnreadEntries(a, "A"))
        got.push_back(d.ToString());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "test.par:3:5: keyword 'k' repeated in A: only the first is read, this "
                       "one is dropped on saving",
                       "test.par:4:5: unknown keyword 'typo' in A: not read, dropped on saving",
                       "test.par:7:9: unknown keyword 'y' in A/S: not read, dropped on saving",
                       "test.par:9:5: section 'S' repeated in A: only the first is read, this "
                       "one is dropped on saving",
                       "test.par:11:5: unknown section 'NEW' in A: not read, dropped on saving",
                   }));
}

// A list of many items: repetitions are told apart from unknowns in the list itself and in
// its items, with the path of the item where they stand.
TEST(ParamFileReader, WhatNoLookUpFoundInALongListIsToldWithItsItemsPath) {
    std::string text = "L {\n    count = 80\n";
    for (int i = 1; i <= 80; ++i)
        text += "    ITEM_" + std::to_string(i) + " {\n        v = " + std::to_string(i) +
                (i == 40 ? "\n        v = 0\n        odd = 1\n" : "\n") + "    }\n";
    text += "    count = 81\n    ITEM_2 {\n    }\n    EXTRA {\n    }\n}\n";
    auto doc = Parse(text);
    const Section& l = *doc->Root().FindSection("L");
    ASSERT_NE(l.FindKeyword("count"), nullptr);
    // Every item and its first v are looked up, so only the extras and the trailing entries remain
    // for UnreadEntries.
    for (int i = 1; i <= 80; ++i) {
        const Section* item = l.FindSection("ITEM_" + std::to_string(i));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->FindKeyword("v"), nullptr);
    }
    std::vector<std::string> got;
    for (const Diagnostic& d : UnreadEntries(l, "L"))
        got.push_back(d.ToString());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "test.par:122:9: keyword 'v' repeated in L/ITEM_40: only the first is "
                       "read, this one is dropped on saving",
                       "test.par:123:9: unknown keyword 'odd' in L/ITEM_40: not read, dropped "
                       "on saving",
                       "test.par:245:5: keyword 'count' repeated in L: only the first is read, "
                       "this one is dropped on saving",
                       "test.par:246:5: section 'ITEM_2' repeated in L: only the first is read, "
                       "this one is dropped on saving",
                       "test.par:248:5: unknown section 'EXTRA' in L: not read, dropped on "
                       "saving",
                   }));
}

// TakeCommentsFrom lets comments follow entries copied from the source and entries rebuilt under
// the same name. B's new keyword comes out bare while m keeps its comment with its new value 4,
// and the document's head and tail comments appear too.
TEST(ParamFileBuilder, CommentsFollowTheirEntriesIntoCopiesAndRebuiltSections) {
    auto source = Parse("# head\nA { # a\n    # before k\n    k = 1 # on k\n    # end of A\n}\n"
                        "B {\n    # before m\n    m = 2\n}\n# tail\n");
    Document out;
    {
        Builder b(out);
        b.TakeCommentsFrom(*source);
        b.CopySection(*source->Root().FindSection("A"));
        // Rebuilt by name: the comments of the namesakes come along, new entries have none.
        b.BeginSection("B");
        b.AddKeyword("new");
        b.AddInt(3);
        b.AddKeyword("m");
        b.AddInt(4);
        b.EndSection();
    }
    EXPECT_EQ(WriteText(out), "# head\nA { # a\n    # before k\n    k = 1 # on k\n    # end of A\n}\n"
                              "B {\n    new = 3\n    # before m\n    m = 4\n}\n# tail\n");
}

// --- writer ------------------------------------------------------------------------------

TEST(ParamFileWriter, WritesCanonicalFormAndIsIdempotent) {
    // The messy text calls on every normalisation: four spaces per level, " = " and ", " between
    // parts, a space before each opening brace, each closing brace on its own line, reals in a
    // short form that still reads as real (1e7 as 1e+07, -.33 as -0.33, 100.0 kept), and a tab in
    // a string written as an escape.
    const std::string messy = "# comment\nTop{a=1,2 ,3\n  Inner {\n\t\tb =\n"
                              "   c = 1e7,0.001,-.33, 100.0, 123456789012345680.0\n"
                              "d = \"tab\there\" , 'it''s'\n}}\nNext {\n}\n";
    const std::string want = "# comment\n"
                             "Top {\n"
                             "    a = 1, 2, 3\n"
                             "    Inner {\n"
                             "        b =\n"
                             "        c = 1e+07, 0.001, -0.33, 100.0, 123456789012345680.0\n"
                             "        d = \"tab\\there\", 'it''s'\n"
                             "    }\n"
                             "}\n"
                             "Next {\n"
                             "}\n";
    const std::string once = WriteText(*Parse(messy));
    EXPECT_EQ(once, want);
    // Writing the re-read output changes nothing, and an empty text writes as empty.
    EXPECT_EQ(WriteText(*Parse(once)), once);
    EXPECT_EQ(WriteText(*Parse("")), "");

    // The overload taking an output string replaces whatever it held, even text longer than the
    // result.
    std::string reused = "left over text that is longer than the output";
    WriteText(*Parse(once), reused);
    EXPECT_EQ(reused, once);
}

// Written once and dropped, a document hands its tables back as it goes: what it writes must
// not change, on a document large enough for its tables to be handed back many times, with
// keywords after subsections and texts, comments and a read document's layout.
TEST(ParamFileWriter, ADocumentHandedBackAsItIsWrittenWritesTheSameText) {
    // Both documents are built alike: 150000 items, each with a keyword holding an int and a
    // double, an Inner subsection with a string, and a keyword after that subsection, then one
    // file name closing Top. WriteTextReleasing takes ownership of its document and must produce
    // exactly what WriteText produces for the twin kept in memory.
    auto build = [](Document& doc) {
        Builder b(doc);
        b.BeginSection("Top");
        for (int i = 0; i < 150000; ++i) {
            b.BeginSection("Item");
            b.AddKeyword("k");
            b.AddInt(i);
            b.AddDouble(i / 8.0);
            b.BeginSection("Inner");
            b.AddKeyword("name");
            b.AddString("item " + std::to_string(i));
            b.EndSection();
            b.AddKeyword("after");
            b.AddBool(i % 2 == 0);
            b.EndSection();
        }
        b.AddKeyword("last");
        b.AddFileName("a.dfs0");
        b.EndSection();
    };
    Document kept;
    build(kept);
    auto dropped = std::make_unique<Document>();
    build(*dropped);
    const std::string text = WriteText(kept);
    EXPECT_EQ(WriteTextReleasing(std::move(dropped)), text);
    // Read from that text, with a comment, written back.
    auto read = Parse("# head\n" + text);
    const std::string again = WriteText(*read);
    EXPECT_EQ(WriteTextReleasing(std::move(read)), again);
    EXPECT_EQ(again, "# head\n" + text);
}

// A large text's pages are made ahead of the writing, in the place the text was reserved;
// one that outgrows that place moves while it is written.
TEST(ParamFileWriter, ALargeTextIsWrittenWholeAlsoWhereItOutgrowsItsEstimate) {
    // Each pass writes 300000 keywords named "k" plus 4 or 120 copies of a letter cycling through
    // the alphabet, so the second text is many times larger. EXPECT_TRUE on the comparison reports
    // only the name length on a mismatch, not the texts.
    for (const std::size_t nameLength : {4, 120}) {
        Document doc;
        Builder b(doc);
        b.BeginSection("Top");
        std::string expected = "Top {\n";
        for (int i = 0; i < 300000; ++i) {
            const std::string name = "k" + std::string(nameLength, char('a' + i % 26));
            b.AddKeyword(name);
            b.AddInt(i);
            expected += "    " + name + " = " + std::to_string(i) + "\n";
        }
        b.EndSection();
        expected += "}\n";
        EXPECT_TRUE(WriteText(doc) == expected) << nameLength;
    }
}

TEST(ParamFileWriter, EdgeValuesRoundTripExactly) {
    // The doubles cover signed zeros, the largest and smallest normal values, subnormals, an
    // integer beyond 2^53, large powers of ten, infinities and NaN. Each must read back with
    // identical bits, NaN included.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              1.0 / 3,
                              -2.5e-8,
                              DBL_MAX,
                              -DBL_MAX,
                              DBL_MIN,
                              std::numeric_limits<double>::denorm_min(),
                              0x1.fffffffffffffp-1022,
                              9007199254740993.0,
                              1e22,
                              1e23,
                              5e-324,
                              INFINITY,
                              -INFINITY,
                              NAN};
    const float floats[] = {
        0.1f,        -0.0f, FLT_MAX, FLT_MIN,    std::numeric_limits<float>::denorm_min(),
        16777216.0f, 3.0f,  1e-10f,  1.0000001f, -INFINITY};
    // The strings hold quotes, backslashes, control characters, the characters the syntax uses as
    // delimiters, an embedded NUL (the length-taking constructor keeps all 8 bytes) and arbitrary
    // high bytes; all must come back byte for byte.
    const std::string strings[] = {"",
                                   "plain",
                                   "q\"uote",
                                   "back\\slash",
                                   "line\nbreak",
                                   "\t\r",
                                   "#,=",
                                   "\xE6\xB0\xB4 \xF0\x9F\x8C\x8A",
                                   std::string("nul\0byte", 8),
                                   "\xff\xfe invalid"};
    // File names include backslash paths, a single quote, a pair of quotes, delimiter characters,
    // spaces and the empty name.
    const std::string files[] = {"C:\\Program Files\\model\\run.setup",
                                 "\\\\server\\share\\it's.qrd0",
                                 "''",
                                 "/tmp/a b/#c,d.txt",
                                 "\xC3\xA9t\xC3\xA9.dat",
                                 ""};

    Document doc;
    Builder b(doc);
    b.BeginSection("Values");
    b.AddKeyword("i");
    for (std::int32_t v : {INT_MIN, INT_MAX, 0, -1})
        b.AddInt(v);
    b.AddKeyword("d");
    for (double v : doubles)
        b.AddDouble(v);
    b.AddKeyword("f");
    for (float v : floats)
        b.AddFloat(v);
    b.AddKeyword("s");
    for (const std::string& v : strings)
        b.AddString(v);
    b.AddKeyword("n");
    for (const std::string& v : files)
        b.AddFileName(v);
    b.EndSection();

    // Written, re-read and written again, the text must not change; then every value is compared
    // with what was added.
    const std::string text = WriteText(doc);
    auto back = Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteText(*back), text);

    const Section& v = *back->Root().FindSection("Values");
    std::int32_t n = 0;
    EXPECT_TRUE(v.FindKeyword("i")->ParamAt(0).AsInt(n) && n == INT_MIN);
    const Keyword& d = *v.FindKeyword("d");
    for (int k = 0; k < d.ParamCount(); ++k) {
        double x = 0;
        ASSERT_TRUE(d.ParamAt(k).AsDouble(x));
        // Streaming the text shows the whole written document when a value differs.
        EXPECT_EQ(Bits(x), Bits(doubles[k])) << k << " " << text;
    }
    const Keyword& f = *v.FindKeyword("f");
    for (int k = 0; k < f.ParamCount(); ++k) {
        float x = 0;
        ASSERT_TRUE(f.ParamAt(k).AsFloat(x));
        EXPECT_EQ(Bits(x), Bits(floats[k])) << k;
    }
    const Keyword& s = *v.FindKeyword("s");
    for (int k = 0; k < s.ParamCount(); ++k) {
        std::string x;
        EXPECT_EQ(s.ParamAt(k).Type(), ParamType::String);
        ASSERT_TRUE(s.ParamAt(k).AsString(x));
        EXPECT_EQ(x, strings[k]);
    }
    const Keyword& fn = *v.FindKeyword("n");
    for (int k = 0; k < fn.ParamCount(); ++k) {
        std::string x;
        EXPECT_EQ(fn.ParamAt(k).Type(), ParamType::FileName);
        ASSERT_TRUE(fn.ParamAt(k).AsString(x));
        EXPECT_EQ(x, files[k]);
    }
    // Shortest forms, always recognisable as reals.
    EXPECT_NE(text.find("d = 0.0, -0.0, 1.0, 0.1, 0.3333333333333333, -2.5e-08, "
                        "1.7976931348623157e+308"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("f = 0.1, -0.0, 3.4028235e+38, 1.1754944e-38, 1e-45, 16777216.0, 3.0"),
              std::string::npos)
        << text;
}

// --- builder -----------------------------------------------------------------------------

TEST(ParamFileBuilder, KeepsDocumentReadableWhileBuilding) {
    // Builder drops what it cannot place: a keyword at the top level, a value after a section
    // closed, and an EndSection at the root. Invalid names are rewritten: a space becomes '_' and
    // a leading digit gets a '_' prefix.
    Document doc;
    Builder b(doc);
    b.AddKeyword("top"); // the top level holds only sections
    b.AddInt(1);
    b.BeginSection("A");
    b.AddKeyword("x");
    b.AddInt(1);
    b.BeginSection("B");
    b.AddKeyword("y");
    b.EndSection();
    b.AddInt(99); // no keyword is current after a section closes
    for (int i = 0; i < 20; ++i) {
        b.AddKeyword(Join("k", std::to_string(i)));
        b.AddInt(i);
        b.BeginSection("C");
        b.EndSection();
    }
    EXPECT_EQ(b.Depth(), 1);
    const Section& a = doc.Root().SectionAt(0);
    // A holds x, B and twenty pairs of keyword and C: 2 + 40 = 42 entries, with k19 at index 2 +
    // 2*19 = 40 and the twentieth C at 41.
    ASSERT_EQ(a.EntryCount(), 42);
    EXPECT_EQ(a.KeywordAt(0).ParamCount(), 1);
    EXPECT_EQ(a.SectionAt(1).Name(), "B");
    EXPECT_EQ(a.KeywordAt(40).Name(), "k19");
    EXPECT_EQ(a.FindSection("C", 20), &a.SectionAt(41));
    b.BeginSection("bad name");
    b.BeginSection("9lives");
    b.EndSection();
    b.EndSection();
    b.EndSection();
    b.EndSection(); // ignored at the root
    EXPECT_EQ(b.Depth(), 0);
    // The first 21 characters cover "A {", the x line and the opening of B.
    EXPECT_EQ(WriteText(doc).substr(0, 21), "A {\n    x = 1\n    B {");
    EXPECT_NE(WriteText(doc).find("bad_name {\n        _9lives {"), std::string::npos);
}

TEST(ParamFileBuilder, CopiesSectionsFromAnyDocument) {
    // S carries an integer, a string and a file name, plus a subsection T with a real.
    auto src = Parse("S {\n  a = 1, \"t\", 'f'\n  T {\n    b = 2.5\n  }\n}\n");
    Document doc;
    {
        Builder b(doc);
        b.BeginSection("Outer");
        b.CopySection(*src->Root().FindSection("S"));
        b.EndSection();
    }
    // Dropping the source must not affect the copy, which is written later.
    src.reset(); // the copy owns its text
    Builder b(doc);
    // Copying Outer into its own document appends a second Outer at the root, so the text is the
    // same block twice.
    b.CopySection(*doc.Root().FindSection("Outer")); // from itself
    b.CopySection(doc.Root().SectionAt(7));          // out of range: nothing
    const std::string want = "Outer {\n    S {\n        a = 1, \"t\", 'f'\n        T {\n"
                             "            b = 2.5\n        }\n    }\n}\n";
    EXPECT_EQ(WriteText(doc), want + want);
}

// 1100 nested sections exceed the 1000 levels the reader accepts. Depth still counts every
// BeginSection, but what is written must parse again. The After section, opened once all 1100 are
// closed, must survive at the top level.
TEST(ParamFileBuilder, DropsSectionsBeyondTheDepthLimit) {
    Document doc;
    Builder b(doc);
    for (int i = 0; i < 1100; ++i) {
        b.BeginSection("S");
        b.AddKeyword("k");
        b.AddInt(i);
    }
    EXPECT_EQ(b.Depth(), 1100);
    for (int i = 0; i < 1100; ++i)
        b.EndSection();
    b.BeginSection("After");
    b.EndSection();
    const ParseResult r = ParseText(WriteText(doc), "deep");
    ASSERT_FALSE(r.error) << r.error->ToString();
    EXPECT_NE(r.document->Root().FindSection("After"), nullptr);
}

// 150 sections named Big of 1000 keywords each, every keyword with an int, a double and a string.
// The EndSection at i == 0 comes with nothing open and is ignored.
TEST(ParamFileBuilder, LargeTablesGrowAndReadBack) {
    // Big enough for every table to leave the small-allocation path.
    Document doc;
    Builder b(doc);
    for (int i = 0; i < 150000; ++i) {
        if (i % 1000 == 0) {
            b.EndSection();
            b.BeginSection("Big");
        }
        b.AddKeyword("k");
        b.AddInt(i);
        b.AddDouble(i * 0.5);
        b.AddString("s");
    }
    b.EndSection();
    const std::string text = WriteText(doc);
    auto back = Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteText(*back), text);
    // The 150th Big holds i from 149000 to 149999, so its 1000th k carries 149999 and the double
    // 149999 * 0.5.
    const Section* last = back->Root().FindSection("Big", 150);
    ASSERT_NE(last, nullptr);
    double d = 0;
    EXPECT_TRUE(last->FindKeyword("k", 1000)->ParamAt(1).AsDouble(d));
    EXPECT_EQ(d, 149999 * 0.5);

    // Tables this large have their pages made on another thread while they are filled; a
    // mistake at the very end still stops the reading at its place.
    const ParseResult bad = ParseText(text + "}\n", "big.setup");
    EXPECT_FALSE(bad.document);
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->pos.line, static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1);
}

// --- files -------------------------------------------------------------------------------

class ParamFileFiles : public testsupport::FolderTest {
protected:
    // Counts entries directly in the test folder, so a leftover temporary file would show as an
    // extra one.
    std::size_t FileCount() {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                      std::filesystem::directory_iterator()));
    }
};

// The second write replaces the first; afterwards the folder holds only the target.
TEST_F(ParamFileFiles, WritesAtomicallyAndReadsBack) {
    const std::string path = (dir / "setup.par").string();
    std::string error;
    ASSERT_TRUE(fileio::WriteFileAtomic(path, "A {\n    x = 1\n}\n", &error)) << error;
    ASSERT_TRUE(fileio::WriteFileAtomic(path, "B {\n}\n", &error)) << error;
    EXPECT_EQ(testsupport::ReadFile(path), "B {\n}\n");
    EXPECT_EQ(FileCount(), 1u); // no temporary left behind

    const ParseResult r = ParseFile(path);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.document->FileName(), path);
    EXPECT_NE(r.document->Root().FindSection("B"), nullptr);
}

// A folder standing at the target path makes the write fail with its own message. The folder and
// its file are left as they were, with no temporary beside them.
TEST_F(ParamFileFiles, FailedWriteLeavesTargetAndSaysWhy) {
    const std::filesystem::path target = dir / "target";
    std::filesystem::create_directory(target);
    std::ofstream(target / "keep") << "kept";
    std::string error;
    EXPECT_FALSE(fileio::WriteFileAtomic(target.string(), "A {\n}\n", &error));
    EXPECT_EQ(error, Join("cannot write '", target.string(), "': is a folder"));
    EXPECT_EQ(testsupport::ReadFile(target / "keep"), "kept");
    EXPECT_EQ(FileCount(), 1u);

    // A missing parent folder gives the system's error text. A null error pointer is accepted, and
    // only the return value reports the failure.
    const std::string missing = (dir / "no" / "such.par").string();
    EXPECT_FALSE(fileio::WriteFileAtomic(missing, "x", &error));
    EXPECT_EQ(error, Join("cannot write '", missing, "': No such file or directory"));
    EXPECT_FALSE(fileio::WriteFileAtomic(missing, "x", nullptr));
}

// A file that cannot be read is reported at position 0:0, prefixed with its path like any other
// error; a folder gets its own message.
TEST_F(ParamFileFiles, UnreadableFileGivesErrorAtLineZero) {
    const std::string path = (dir / "absent.par").string();
    const ParseResult r = ParseFile(path);
    EXPECT_EQ(r.document, nullptr);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->ToString(),
              Join(path, ":0:0: cannot read '", path, "': No such file or directory"));
    const ParseResult d = ParseFile(dir.string());
    ASSERT_TRUE(d.error);
    EXPECT_NE(d.error->message.find("is a folder"), std::string::npos);
}

// What a reading gives: its error, or the text it writes, where each keyword and value stood,
// where the text ended and what it warned of.
std::string Describe(const ParseResult& r) {
    if (r.error)
        return r.error->ToString();
    std::string out = WriteText(*r.document);
    std::vector<const Section*> todo{&r.document->Root()};
    while (!todo.empty()) {
        const Section* s = todo.back();
        todo.pop_back();
        for (int i = 0; i < s->EntryCount(); ++i) {
            if (s->EntryIsSection(i)) {
                todo.push_back(&s->SectionAt(i));
                continue;
            }
            const Keyword& k = s->KeywordAt(i);
            out += Join(std::to_string(k.Pos().line), ":", std::to_string(k.Pos().column));
            for (int p = 0; p < k.ParamCount(); ++p)
                out += Join(" ", std::to_string(k.ParamPos(p).column));
            out += '\n';
        }
    }
    out += Join("end ", std::to_string(r.document->End().line), ":",
                std::to_string(r.document->End().column), "\n");
    for (const Diagnostic& w : r.document->Warnings())
        out += w.ToString() + "\n";
    return out;
}

// Each text is written to disk in binary, then read by ParseFile in blocks of 1 to 4096 bytes and
// at its default. Every reading must describe exactly like ParseText of the same text under the
// same path, so positions, errors and warnings cannot depend on where a block boundary falls.
TEST_F(ParamFileFiles, AFileReadByBlocksOfLinesReadsAsItsWholeText) {
    using namespace std::string_literals;
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += Join("S", std::to_string(i), " {\n    # item\n    x = ", std::to_string(i),
                     ", \"", std::string(static_cast<std::size_t>(i % 17), 'q'), "\"\n}\n");
    // The cases cover empty input, a missing final newline, CRLF endings, an embedded NUL (the s
    // suffix keeps the literal whole past it), a 5000-byte string longer than every block size
    // tried, errors at the end, and 300 commented sections with and without a trailing error.
    const std::string texts[] = {
        "",
        "\n\n",
        "A {\n}",
        "\xEF\xBB\xBF" "A {\n  x = 1\n}\n",
        "# head\nA { # open\n  x = 1, 2.5, \"a\\\"b\", 'f''g', true # after\n  y =\n  B {\n  }\n  # closing\n}\n# tail",
        "A {\r\n  s = \"a\\tb\"\r\n}\r\n",
        "A {\n  s = \"nul\0here\"\n  t = \"bad \xFF byte\"\n}\n"s,
        "A {\n  s = \"" + std::string(5000, 'L') + "\", 3\n}\n",
        "A {\n  x = 1\n",
        "A {\n  x = 1\n}\n}",
        "A {\n  x = \"open\n}\n",
        "A {\n  x = 1\n}\n\x01",
        "A {\n  x = 1\n}\nB {\n  y = 2,\n}\n",
        many,
        many + "oops\n",
    };
    const std::string path = (dir / "blocks.par").string();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        const std::string whole = Describe(ParseText(text, path));
        for (std::size_t blockBytes : {1u, 2u, 3u, 5u, 16u, 100u, 4096u})
            EXPECT_EQ(Describe(ParseFile(path, blockBytes)), whole) << blockBytes;
        EXPECT_EQ(Describe(ParseFile(path)), whole);
    }
}

// --- random documents --------------------------------------------------------------------

class RandomDocument {
public:
    // Seeded, so each seed rebuilds the same document and a failing seed can be rerun.
    explicit RandomDocument(std::uint32_t seed) : rng_(seed) {}

    // One to four top-level sections; BuildSection adds everything inside them.
    void Build(Builder& b) {
        const int sections = Pick(1, 4);
        for (int i = 0; i < sections; ++i)
            BuildSection(b, 1);
    }

private:
    // Both bounds are inclusive.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // One name in three comes from the common list. The rest start with one of the seven
    // characters of first and continue with 0 to 12 of the ten in rest, so each index stays inside
    // its array.
    std::string Name() {
        static const char* common[] = {"Fraction", "settling_velocity", "x", "_", "A1"};
        if (Pick(0, 2) == 0)
            return common[Pick(0, 4)];
        static const char first[] = "abcXYZ_";
        static const char rest[] = "abcXYZ_019";
        std::string s(1, first[Pick(0, 6)]);
        for (int n = Pick(0, 12); n > 0; --n)
            s += rest[Pick(0, 9)];
        return s;
    }

    // Strings draw from all 18 pieces. File names draw only from the first 16, which leaves out
    // the "C:\\x" piece and the newline.
    std::string Text(bool fileName) {
        static const std::string pieces[] = {"a",
                                             " ",
                                             "\"",
                                             "\\",
                                             "'",
                                             "''",
                                             "#",
                                             ",",
                                             "=",
                                             "{",
                                             "}",
                                             "\t",
                                             "\r",
                                             "\xC3\xA9",
                                             "\xE6\xB0\xB4",
                                             std::string(1, '\0'),
                                             "C:\\x",
                                             "\n"};
        std::string s;
        for (int n = Pick(0, 8); n > 0; --n) {
            const std::string& p = pieces[Pick(0, fileName ? 15 : 17)];
            s += p;
        }
        return s;
    }

    // Four sources with equal odds: the 12 edge values, a random 64-bit pattern, a uniform real
    // within ±1e6, or a multiple of 0.001 within ±100. A random pattern that is NaN becomes 1.5,
    // so NaN comes only from the edge table.
    double Double() {
        static const double edge[] = {0.0,       -0.0, DBL_MAX, DBL_MIN, 5e-324,  INFINITY,
                                      -INFINITY, NAN,  0.1,     1e7,     -1e-300, 123456789.0};
        switch (Pick(0, 3)) {
        case 0:
            return edge[Pick(0, 11)];
        case 1: {
            double d;
            std::uint64_t bits = rng_() << 32 | rng_();
            std::memcpy(&d, &bits, sizeof d);
            return std::isnan(d) ? 1.5 : d;
        }
        case 2:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
        default:
            return Pick(-100000, 100000) / 1000.0;
        }
    }

    // Half the time a random 32-bit pattern, with NaN turned into 0.25, otherwise one of seven
    // edge values.
    float Float() {
        if (Pick(0, 1) == 0) {
            float f;
            std::uint32_t bits = rng_();
            std::memcpy(&f, &bits, sizeof f);
            return std::isnan(f) ? 0.25f : f;
        }
        static const float edge[] = {FLT_MAX, -FLT_MIN, 1e-45f, -0.0f, 0.1f, NAN, INFINITY};
        return edge[Pick(0, 6)];
    }

    // Each section gets 0 to 6 entries. Below depth 6, one entry in four is a subsection; the rest
    // are keywords with 0 to 5 values of six kinds picked evenly.
    void BuildSection(Builder& b, int depth) {
        b.BeginSection(Name());
        for (int n = Pick(0, 6); n > 0; --n) {
            if (depth < 6 && Pick(0, 3) == 0) {
                BuildSection(b, depth + 1);
                continue;
            }
            b.AddKeyword(Name());
            for (int p = Pick(0, 5); p > 0; --p) {
                switch (Pick(0, 5)) {
                case 0:
                    // Two integers in three are small; the rest are INT_MIN or INT_MAX.
                    b.AddInt(Pick(0, 2) ? Pick(-1000, 1000) : (Pick(0, 1) ? INT_MIN : INT_MAX));
                    break;
                case 1:
                    b.AddDouble(Double());
                    break;
                case 2:
                    b.AddFloat(Float());
                    break;
                case 3:
                    b.AddBool(Pick(0, 1));
                    break;
                case 4:
                    b.AddString(Text(false));
                    break;
                default:
                    b.AddFileName(Text(true));
                }
            }
        }
        b.EndSection();
    }

    // Shared by every draw, so the order of calls decides the document.
    std::mt19937 rng_;
};

// A value added as Float reads back as Double, so both sides are compared through AsFloat. Doubles
// must match in bits and also agree in whether AsFloat succeeds and what it gives. A NaN matches
// any NaN. For integers and booleans the two outputs start different, so a conversion that fails
// on either side shows as a mismatch.
void ExpectSameParam(const Param& built, const Param& read) {
    switch (built.Type()) {
    case ParamType::Float: {
        float a = 0, b = 0;
        ASSERT_EQ(read.Type(), ParamType::Double);
        ASSERT_TRUE(built.AsFloat(a));
        ASSERT_TRUE(read.AsFloat(b));
        EXPECT_TRUE(std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b));
        return;
    }
    case ParamType::Double: {
        double a = 0, b = 0;
        ASSERT_EQ(read.Type(), ParamType::Double);
        built.AsDouble(a);
        read.AsDouble(b);
        EXPECT_TRUE(std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b));
        float fa = 0, fb = 0;
        EXPECT_EQ(built.AsFloat(fa), read.AsFloat(fb));
        EXPECT_TRUE(std::isnan(fa) ? std::isnan(fb) : Bits(fa) == Bits(fb));
        return;
    }
    case ParamType::String:
    case ParamType::FileName: {
        std::string a, b;
        EXPECT_EQ(read.Type(), built.Type());
        built.AsString(a);
        read.AsString(b);
        EXPECT_EQ(a, b);
        return;
    }
    case ParamType::Integer: {
        std::int32_t a = 0, b = 1;
        EXPECT_EQ(read.Type(), built.Type());
        built.AsInt(a);
        read.AsInt(b);
        EXPECT_EQ(a, b);
        return;
    }
    case ParamType::Boolean: {
        bool a = false, b = true;
        EXPECT_EQ(read.Type(), built.Type());
        built.AsBool(a);
        read.AsBool(b);
        EXPECT_EQ(a, b);
        return;
    }
    }
}

// Walks both sections entry by entry in lockstep. A failed ASSERT ends only the current call,
// leaving the caller to check HasFatalFailure.
void ExpectSameSection(const Section& a, const Section& b) {
    ASSERT_EQ(a.Name(), b.Name());
    ASSERT_EQ(a.EntryCount(), b.EntryCount()) << a.Name();
    for (int i = 0; i < a.EntryCount(); ++i) {
        ASSERT_EQ(a.EntryIsSection(i), b.EntryIsSection(i));
        if (a.EntryIsSection(i)) {
            ExpectSameSection(a.SectionAt(i), b.SectionAt(i));
            continue;
        }
        const Keyword& ka = a.KeywordAt(i);
        const Keyword& kb = b.KeywordAt(i);
        ASSERT_EQ(ka.Name(), kb.Name());
        ASSERT_EQ(ka.ParamCount(), kb.ParamCount());
        for (int p = 0; p < ka.ParamCount(); ++p)
            ExpectSameParam(ka.ParamAt(p), kb.ParamAt(p));
    }
}

// For each of 300 seeds: build, write, parse without error, compare the trees value by value, then
// require the re-read document to write the same text. Failures inside the helpers end only those
// helpers, so the loop stops at the first seed that recorded one.
TEST(ParamFileProperty, RandomDocumentsRoundTrip) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(Join("seed ", std::to_string(seed)));
        Document doc;
        Builder b(doc);
        RandomDocument(seed).Build(b);
        const std::string text = WriteText(doc);
        const ParseResult r = ParseText(text, "random");
        ASSERT_FALSE(r.error) << r.error->ToString() << "\n" << text;
        ExpectSameSection(doc.Root(), r.document->Root());
        ASSERT_EQ(WriteText(*r.document), text);
        if (HasFatalFailure())
            return;
    }
}

} // namespace

// Sections with many entries answer look-ups from an index; the answers must not change.
TEST(LargeSectionLookup, IndexedLookupsMatchTheOrderOfTheFile) {
    std::string text = "TOP {\n";
    for (int i = 1; i <= 300; ++i) {
        text += "    ITEM_" + std::to_string(i % 100) + " {\n        v = " + std::to_string(i) + "\n    }\n";
        text += "    k" + std::to_string(i % 7) + " = " + std::to_string(i) + "\n";
    }
    text += "}\n";
    paramfile::ParseResult r = paramfile::ParseText(text, "big");
    ASSERT_FALSE(r.error);
    const paramfile::Section* top = r.document->Root().FindSection("TOP");
    ASSERT_TRUE(top);
    for (int n = 1; n <= 3; ++n) {
        const paramfile::Section* s = top->FindSection("ITEM_5", n);
        ASSERT_TRUE(s) << n;
        std::int32_t v = 0;
        ASSERT_TRUE(s->FindKeyword("v")->ParamAt(0).AsInt(v));
        EXPECT_EQ(v, 5 + 100 * (n - 1));
    }
    EXPECT_EQ(top->FindSection("ITEM_5", 4), nullptr);
    EXPECT_EQ(top->FindSection("ITEM_5", 0), nullptr);
    EXPECT_EQ(top->FindSection("k3"), nullptr);   // a keyword, not a section
    EXPECT_EQ(top->FindKeyword("ITEM_3"), nullptr);
    std::int32_t v = 0;
    ASSERT_TRUE(top->FindKeyword("k3", 2)->ParamAt(0).AsInt(v));
    EXPECT_EQ(v, 10);
    EXPECT_EQ(top->FindKeyword("k3", 44), nullptr);
    EXPECT_NE(top->FindKeyword("k3", 43), nullptr);
}

// A section looked up while it is still being built grows afterwards: its index must follow,
// for both kinds of entry, whichever kind was indexed first.
TEST(LargeSectionLookup, IndexFollowsASectionStillBuilt) {
    // The look-ups after the first 100 keywords are made while TOP is still open. The section and
    // keyword added afterwards must then be found, and "k1" has no second occurrence although k10
    // to k19 and k100 begin with the same characters.
    paramfile::Document doc;
    paramfile::Builder b(doc);
    b.BeginSection("TOP");
    for (int i = 1; i <= 100; ++i) {
        b.AddKeyword("k" + std::to_string(i));
        b.AddInt(i);
    }
    const paramfile::Section* top = doc.Root().FindSection("TOP");
    ASSERT_TRUE(top);
    EXPECT_NE(top->FindKeyword("k100"), nullptr);
    EXPECT_EQ(top->FindSection("ITEM_1"), nullptr);
    b.BeginSection("ITEM_1");
    b.EndSection();
    b.AddKeyword("k101");
    b.AddInt(101);
    top = doc.Root().FindSection("TOP");
    ASSERT_TRUE(top);
    EXPECT_NE(top->FindSection("ITEM_1"), nullptr);
    std::int32_t v = 0;
    ASSERT_TRUE(top->FindKeyword("k101") && top->FindKeyword("k101")->ParamAt(0).AsInt(v));
    EXPECT_EQ(v, 101);
    EXPECT_EQ(top->FindKeyword("k1", 2), nullptr);
}

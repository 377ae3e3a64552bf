// What describes a keyword for the reference: where it stands, its type, default, unit,
// allowed values and a line of text. Sections declare their keywords in plain tables of
// KeywordDecl (or in their KivField tables) and hand them to a KeywordSink when asked.
#pragma once

#include "common/Platform.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

enum class KeywordType {
    Int, Double, Float, Bool, Flag, String, FileName, ResultFileName, IntList, DoubleList,
    Values  // a list of mixed values, described in the text
};

const char* KeywordTypeName(KeywordType type);

struct KeywordDecl {
    const char* keyword;
    KeywordType type;
    const char* defaultValue;      // as a file holds it; "" where there is none
    const char* description;
    long unitType = 0;             // quantity code of the unit service, 0 for none
    const char* range = "";        // "> 0", "0 .. 1"
    const char* choices = "";      // "0 none, 1 constant"
    const char* section = "";      // below the node's own section ("LINE", "POINT_%d")
};

// One line of the reference, with the section path pattern written out.
struct KeywordEntry {
    std::string path;              // "MUD_TRANSPORT_MODULE/DREDGING/DREDGER_%d"
    std::string keyword;
    KeywordType type = KeywordType::Int;
    std::string defaultValue;
    long unitType = 0;
    std::string range;
    std::string choices;
    std::string description;
    // An older form that reading still accepts and saving writes as this one; never written.
    std::string olderFormOf;
    // The node's validation reports a value outside the declaration in its own words (or
    // against what only it knows: the formats its owner allows now), so validation leaves
    // that to it; reading still warns where the node did not.
    bool checkedByNode = false;

    std::string FullPath() const { return path + "/" + keyword; }
    // "m/s (Settling velocity)", or "" without a unit type.
    std::string UnitText() const;
};

// The entry of decl in the section at path (decl.section taken below it), for declarations
// that add what only the node knows (choices from its texts, a description from its title).
KeywordEntry MakeKeywordEntry(const std::string& path, const KeywordDecl& decl);

// Collects declarations for the node being described. Path() is the section the node writes
// into (its own, or its parent's when it has none); Outer() the one its own section opens in.
class KeywordSink {
public:
    void Begin(std::string path, std::string outer) {
        m_path = std::move(path);
        m_outer = std::move(outer);
    }
    const std::string& Path() const { return m_path; }
    const std::string& Outer() const { return m_outer; }

    void Add(const KeywordDecl& decl) { AddAt(m_path, decl); }
    template <size_t N>
    void Add(const KeywordDecl (&decls)[N]) {
        for (const KeywordDecl& d : decls)
            Add(d);
    }
    void Add(std::initializer_list<const KeywordDecl*> decls) {
        for (const KeywordDecl* d : decls)
            Add(*d);
    }
    // decl.section is taken below path.
    void AddAt(const std::string& path, const KeywordDecl& decl);
    void Add(KeywordEntry entry);

    // Every path and keyword once, the first declaration kept, in the order first declared.
    const std::vector<KeywordEntry>& Entries() const { return m_entries; }

private:
    std::string m_path;
    std::string m_outer;
    std::vector<KeywordEntry> m_entries;
};

// Hand-written keywords are written and read through their declarations, so that what a
// setup writes is what the reference describes. The declared type says how a string goes:
// quoted, or raw as a file name.
void kivPut(void* h, const KeywordDecl& decl, int value);
void kivPut(void* h, const KeywordDecl& decl, double value);
void kivPut(void* h, const KeywordDecl& decl, float value);
void kivPut(void* h, const KeywordDecl& decl, bool value);
void kivPut(void* h, const KeywordDecl& decl, const std::string& value);
void kivPut(void* h, const KeywordDecl& decl, const char* value);  // not taken as a bool
// Opens the keyword; its values follow through kivAddInt, kivAddDouble, ...
void kivPutKeyword(void* h, const KeywordDecl& decl);
// The first occurrence's first value; missing, it leaves value as it was.
void kivGet(void* h, const KeywordDecl& decl, int* value);
void kivGet(void* h, const KeywordDecl& decl, double* value);
void kivGet(void* h, const KeywordDecl& decl, float* value);
void kivGet(void* h, const KeywordDecl& decl, bool* value);
void kivGet(void* h, const KeywordDecl& decl, std::string* value);

// A numbered keyword ("SSC_FRACTION_%d", "BED_MASS_LAYER_%d_FRACTION_%d") with its numbers
// in order; a "%d" left over takes the last number given.
std::string KeywordName(const KeywordDecl& decl, int n);
std::string KeywordName(const KeywordDecl& decl, int n, int m);

// --- What a declaration allows ---------------------------------------------------------
// A declaration's choices and range are texts for the reader ("0 none, 1 constant",
// "0 .. 100", ">= 0", "first_time_step .. number_of_time_steps"); every check of a value
// (reading, validation, `set`, forms and grid cells) goes through these, so that the text
// is the one statement of what a keyword takes.
struct KeywordChoice {
    long long number;
    std::string text;
};
// "0 none, 1 low order, fast algorithm, 2 higher order": a choice starts at a number.
std::vector<KeywordChoice> ParseKeywordChoices(const std::string& choices);

struct KeywordBounds {
    std::optional<double> minimum, maximum;
    bool minimumOpen = false, maximumOpen = false;
    bool Empty() const { return !minimum && !maximum; }
    bool Holds(double value) const;
};
// The value of a keyword named in a range; nullopt where it cannot be known.
using KeywordResolver = std::function<std::optional<double>(const std::string&)>;
// "0 .. 1", ">= 0", "> 0", "<= 5", "< 5", "4"; a name stands for that keyword's value, and a
// bound whose name cannot be resolved is left open.
KeywordBounds ParseKeywordRange(const std::string& range, const KeywordResolver& resolve = {});

// Why value is not one the declaration allows ("'flood_and_dry' is 7; it takes 0, 1 or 2"),
// or "" when it is. Values are in the base unit, as the file holds them.
std::string DeclaredValueProblem(const KeywordEntry& entry, double value,
                                 const KeywordResolver& resolve = {});

// Defaults that depend on where an item stands, as a declaration states them and the
// reference prints them. A quoted default with "%d" ("\"Dredger %d\"") takes the item's
// number.
namespace DefaultRule {
inline constexpr const char* kFractions = "the number of fractions";
inline constexpr const char* kLayers = "the number of layers";
inline constexpr const char* kLayersLessOne = "the number of layers less 1";
inline constexpr const char* kEvenSplit = "an even split of 100 among the fractions";
inline constexpr const char* kEvenSplitWhole =
    "100 div the number of fractions each, the last fraction the rest";
inline constexpr const char* kProjection =
    "the domain's projection where there is a mesh, else \"UTM-32\"";
inline constexpr const char* kTimeSteps = "the simulation's number of time steps";
inline constexpr const char* kMeshCentre =
    "inside the mesh near the centre of its extent once the mesh is read, the centre of the "
    "extent before (0.0 without a mesh)";
inline constexpr const char* kMeshLow = "the low corner of the mesh's extent (0.0 without a mesh)";
inline constexpr const char* kMeshHigh = "the high corner of the mesh's extent (0.0 without a mesh)";
inline constexpr const char* kMeshArea = "the mesh's extent widened by 1 % (0.0 without a mesh)";
inline constexpr const char* kAreaCorners = "4 with a mesh, else 0";
inline constexpr const char* kOutputPoints = "1 with a mesh, else 0";
inline constexpr const char* kOutputType = "2 in a three-dimensional domain with a mesh, else 1";
inline constexpr const char* kDomainLayers = "the domain's number of layers (1 without a mesh)";
inline constexpr const char* kNumberPlusOne = "the item's number + 1";
inline constexpr const char* kBoundaries = "the number of open boundaries";
inline constexpr const char* kSources = "the number of hydrodynamic sources";
inline constexpr const char* kSourceName = "the name of the hydrodynamic source of that number";
inline constexpr const char* kWaveDatabasePoints =
    "the product of the axes' numbers of values, at most 100";
// "by layer: 180.0, 300.0, 450.0, then 600.0": layer n takes the n-th value, the last
// from there on.
std::string ByLayer(const std::vector<std::string>& values);
// The rule of value(layer), a function that takes one value from some layer on.
template <class F>
std::string ByLayerOf(F value) {
    std::vector<std::string> values;
    for (int layer = 1; layer <= 20; ++layer) {
        values.push_back(value(layer));
        if (values.size() > 1 && values.back() == values[values.size() - 2] &&
            value(layer + 1) == values.back()) {
            values.pop_back();
            break;
        }
    }
    return ByLayer(values);
}
// The value of layer n (from 1) under a ByLayer rule; "" when rule is not one.
std::string OfLayer(const std::string& rule, int layer);
}  // namespace DefaultRule

// Text as a file holds it, for defaults declared from values.
std::string KeywordNumberText(double value);
std::string KeywordFloatText(float value);
std::string KeywordStringText(const std::string& value);
std::string KeywordFileNameText(const std::string& value);

// Section names written with their numbers, "DREDGER_12/POINT_3", with every number that
// stands between underscores or at the end turned back into "%d".
std::string KeywordPathPattern(const std::string& path);

// What differs between two setups, keyword by keyword, named by the navigation tree's titles
// and shown in the user's units (CUnitUtil's choices at the time of the call).
//
// Both setups are compared as they would be saved: formatting and comments are not
// differences, nor is the order of the top-level sections that other modules own.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CSetupDocument;

enum class SetupDifferenceKind {
    Changed,       // a keyword's value (or a keyword only one of them writes)
    ItemAdded,     // a section only the second setup has: a dredger, a fraction, a point...
    ItemRemoved,   // a section only the first setup has
    Count,         // a keyword that counts items: number_of_fractions, ZoSEKivListItemCount
    OtherModule,   // a top-level section of another module added, removed or changed
};

// "changed", "item_added", "item_removed", "count", "other_module".
const char* SetupDifferenceKindName(SetupDifferenceKind kind);

struct SetupDifference {
    SetupDifferenceKind kind = SetupDifferenceKind::Changed;
    // The section the keyword stands in, or the item's own section, with its numbers:
    // "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2".
    std::string path;
    // "mean_settling_velocity"; empty for an item or another module's section.
    std::string keyword;
    // The tree's titles down to the keyword's section, or to the item's parent for an item
    // ({"Water Column Parameters", "Settling", "Fraction 2"}; {"Dredging"}). The module's
    // root goes without saying; empty for another module's section.
    std::vector<std::string> titles;
    // A keyword's label, from its declaration ("Mean settling velocity"); an item's number
    // and title ("Dredger 2 \"Fairway hopper\""); another module's section's name.
    std::string label;
    // Values in the user's unit, several joined by ", "; strings quoted as a file holds
    // them. Empty where that setup lacks the keyword or section. For another module's
    // section, its text without comments.
    std::string oldValue;
    std::string newValue;
    // The user's unit of the values ("mm/s"); empty for values without one.
    std::string unit;
    // ListSetup only: the declared default shown as the values are, where the declaration
    // gives a value rather than a rule, and whether the value is that default.
    bool defaultKnown = false;
    bool atDefault = false;
    std::string defaultValue;
};

// The differences of b against a: in b's order, each section's entries that only a has
// after those of b. Empty when the setups are the same.
std::vector<SetupDifference> DiffSetups(CSetupDocument& a, CSetupDocument& b);

// Every keyword of doc as a difference of kind Changed (or Count) whose old and new values
// are both the value, in the file's order, with the declared default where known: the setup
// described by the same titles, labels and units as a diff.
std::vector<SetupDifference> ListSetup(CSetupDocument& doc);
// The same, a value at a time, without holding the list: a large setup has millions.
void ForEachSetupValue(CSetupDocument& doc, const std::function<void(const SetupDifference&)>& visit);

// A keyword's label, from its declaration's description without what the titles say
// already ("Mean settling velocity"); path and keyword with their numbers, as a setup writes
// them. From the keyword's name where nothing declares it.
std::string KeywordLabel(const std::string& path, const std::string& keyword);

// One line of text:
//   Water Column Parameters > Settling > Fraction 2: Mean settling velocity 1.2 mm/s → 1.5 mm/s
//   Dredging: + Dredger 2 "Fairway hopper"
//   Dredging: - Dredger 3 "Spare"
//   Dredging: Number of items 1 → 2
//   Other module's section SPECTRAL_WAVE_MODULE changed
std::string DifferenceText(const SetupDifference& d);

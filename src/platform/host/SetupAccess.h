// Sections and keywords of a setup reached by path, for `mudsetup get` and `set` and for
// scripts. A path is the file's section names from the top joined by '/', item numbers
// written out, a keyword's name last:
//   MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/FRACTION_2/mean_settling_velocity
//   DOMAIN/BOUNDARY_NAMES/BOUNDARY_1            (a section)
// Host sections (DOMAIN, SIMULATION_PERIOD, ...) are reached the same way as the module's.
//
// Errors are the texts the command line prints after "mudsetup: "; nothing throws.
#pragma once

#include "setupeditor/Keywords.h"

#include <string>
#include <vector>

class CSetupDocument;
class CZoSEKivBase;

namespace setupaccess {

// A keyword of a section as it stands.
struct KeywordValue {
    std::string path;       // the keyword's full path, numbers written out
    std::string value;      // as the file holds it: 3, 0.001, "Dredger 1", 'a.qrd0', 1, 2, 3
    bool written = false;   // false: declared there, but not written as the setup stands
    KeywordEntry decl;      // its declaration (decl.path has %d for item numbers)
};

// Every section the host and the module write, in the order they write them (sections of
// other modules, kept as read, are not among them).
std::vector<std::string> Sections(CSetupDocument& doc);

// The keywords of a section in the order written, then those declared for it but not
// written now. False, with the message, for a path that names no section.
bool SectionKeywords(CSetupDocument& doc, const std::string& sectionPath,
                     std::vector<KeywordValue>* keywords, std::string* error);

// A keyword's value and declaration; false, with the message, when path names no keyword.
bool GetKeyword(CSetupDocument& doc, const std::string& path, KeywordValue* keyword,
                std::string* error);

// What `get` prints: a keyword's value as the file holds it, or a section as setup text
// (the section and all it holds, as saving writes it). An unknown path is refused with a
// message that names the nearest section that exists.
bool Get(CSetupDocument& doc, const std::string& path, std::string* text, std::string* error);

// The declaration of a keyword path (numbers written out or as %d); null when none.
const KeywordEntry* FindDeclaration(const std::string& keywordPath);

// Sets a keyword from text: a number in the base unit, or with a unit of its quantity
// ("1.5mm/s", "2 cm/s"); a choice by its number or its text; true/false; strings and file
// names as plain text (no quotes); lists comma-separated. The value is checked against the
// declaration (type, range, choices) and refused with the form's message, changing nothing.
// It is applied through the model, as reading the node's section would, so that counts
// resize the lists that follow them (number_of_fractions, ZoSEKivListItemCount,
// number_of_dredgers, ...). *applied (optional) gets the value as now written.
bool Set(CSetupDocument& doc, const std::string& path, const std::string& value,
         std::string* error, std::string* applied = nullptr);

// Why the keyword at path now holds a value its declaration does not allow, with the node
// that writes it; false when its values are allowed or it is not written.
bool DeclaredValueProblemAt(CSetupDocument& doc, const std::string& path, CZoSEKivBase** node,
                            std::string* message);

struct Assignment {
    std::string path;
    std::string value;
};
// "PATH=VALUE", split at the first '='.
bool ParseAssignment(const std::string& text, Assignment* assignment, std::string* error);
// Every assignment in order, or none: on the first refusal the document is brought back
// to what it was and the message returned.
bool SetAll(CSetupDocument& doc, const std::vector<Assignment>& assignments,
            std::string* error);

}  // namespace setupaccess

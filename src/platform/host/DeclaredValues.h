// Values a setup file holds beyond what their keywords' declarations allow: a choice that
// does not exist, a number outside its range. Reading keeps them as written (nothing is
// lost) and warns at the value; validation reports them on their node while they stand.
#pragma once

#include "paramfile/ParamFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct DeclaredValueFinding {
    std::string path;            // the keyword's full path, numbers written out
    std::vector<double> values;  // as the file holds them
    paramfile::Diagnostic warning;
    bool checkedByNode = false;  // its node's validation reports it
};

// Findings past this many are told as one warning: a file of ten thousand such values
// says as much with the first ones, and each is checked against the model after loading.
inline constexpr size_t kMaxDeclaredValueFindings = 200;

// Every keyword a node read (WasFound) in the top-level sections that owned() accepts,
// checked against its declaration. Ranges that name another keyword take it from the same
// section; a bound that cannot be known is not checked.
std::vector<DeclaredValueFinding> CheckDeclaredValues(
    const paramfile::Section& root, const std::string& fileName,
    const std::function<bool(std::string_view)>& owned);

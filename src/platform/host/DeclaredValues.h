// Values a setup file holds beyond what their keywords' declarations allow: a choice that
// does not exist, a number outside its range. Reading keeps them as written (nothing is
// lost) and warns at the value; validation reports them on their node while they stand.
#pragma once

#include "paramfile/ParamFile.h"

#include <memory>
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
// says as much with the first ones, and each told is checked against the model after
// loading.
inline constexpr size_t kMaxDeclaredValueFindings = 200;

// While it lives, every value that nodes read from doc on this thread is held against its
// keyword's declaration as it is read, when it is in the cache anyway (a walk over a large
// setup afterwards would touch every keyword again). Ranges that name another keyword take
// it from the same section; a bound that cannot be known is not checked.
class DeclaredValueCheck {
public:
    explicit DeclaredValueCheck(const paramfile::Document& doc);
    ~DeclaredValueCheck();
    DeclaredValueCheck(const DeclaredValueCheck&) = delete;
    DeclaredValueCheck& operator=(const DeclaredValueCheck&) = delete;

    // The values read outside their declarations, in file order: the first
    // kMaxDeclaredValueFindings of them, and in *more how many values were found beyond.
    std::vector<DeclaredValueFinding> Findings(const std::string& fileName, size_t* more) const;

    struct State;

private:
    std::unique_ptr<State> m_state;
    State* m_outer = nullptr;  // a check of another document this one interrupts
};

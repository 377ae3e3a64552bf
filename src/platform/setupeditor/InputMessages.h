// The texts a form shows when it refuses a typed value. The command line and scripts refuse
// the same values with the same words.
#pragma once

#include <optional>
#include <string>

enum class InputKind { Integer, Number };

// "Please enter an integer." / "Please enter a number."
std::string InputNotOfKind(InputKind kind);
// A number beyond what a float keyword holds.
std::string InputTooLarge();
// "Please enter an integer between 1 and 8.", "Please enter a number of at least 0 mm/s.":
// bounds as the user reads them (in unit, which is empty for none); at least one is given.
std::string InputOutOfRange(InputKind kind, std::optional<double> minimum,
                            std::optional<double> maximum, const std::string& unit);
// For a bound the value must lie beyond: "Please enter a number greater than 0."
std::string InputNotAbove(InputKind kind, double bound, const std::string& unit);
std::string InputNotBelow(InputKind kind, double bound, const std::string& unit);

/*
 * Builds the refusal sentences for a typed value from its kind, its bounds and its unit. Integer
 * bounds are rounded to whole numbers and shown without a unit, while number bounds are printed in
 * their shortest round-trip form followed by the unit.
 */
#include "InputMessages.h"

#include <charconv>
#include <cmath>

namespace {

std::string What(InputKind kind) { return kind == InputKind::Integer ? "an integer" : "a number"; }

// For an integer, 2.6 prints as "3". A number such as 0.5 prints as "0.5"; if to_chars fails the
// bound is empty.
std::string Bound(InputKind kind, double value) {
    if (kind == InputKind::Integer)
        return std::to_string(std::llround(value));
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// "()" counts as no unit, just like an empty unit.
std::string Unit(InputKind kind, const std::string& unit) {
    return kind == InputKind::Integer || unit.empty() || unit == "()" ? "" : " " + unit;
}

}  // namespace

std::string InputNotOfKind(InputKind kind) { return "Please enter " + What(kind) + "."; }

std::string InputTooLarge() { return "Please enter a smaller number."; }

std::string InputOutOfRange(InputKind kind, std::optional<double> minimum,
                            std::optional<double> maximum, const std::string& unit) {
    const std::string u = Unit(kind, unit);
    // Equal bounds ask for that one value with no kind word: "Please enter 4 m."
    if (minimum && maximum && *minimum == *maximum)
        return "Please enter " + Bound(kind, *minimum) + u + ".";
    if (minimum && maximum)
        return "Please enter " + What(kind) + " between " + Bound(kind, *minimum) + " and " +
               Bound(kind, *maximum) + u + ".";
    if (minimum)
        return "Please enter " + What(kind) + " of at least " + Bound(kind, *minimum) + u + ".";
    // Only the maximum is left here. If neither bound were given, value_or makes the sentence read
    // "at most 0".
    return "Please enter " + What(kind) + " of at most " + Bound(kind, maximum.value_or(0)) + u + ".";
}

std::string InputNotAbove(InputKind kind, double bound, const std::string& unit) {
    return "Please enter " + What(kind) + " greater than " + Bound(kind, bound) + Unit(kind, unit) + ".";
}

std::string InputNotBelow(InputKind kind, double bound, const std::string& unit) {
    return "Please enter " + What(kind) + " less than " + Bound(kind, bound) + Unit(kind, unit) + ".";
}

// mudsetup.diff: what differs between two setups, as `mudsetup diff` says it.
#include "Binding.h"

#include "fem/UnitUtil.h"
#include "host/SetupDiff.h"
#include "host/SetupDocument.h"

#include <pybind11/stl.h>

#include <map>
#include <variant>

namespace mudpy {
namespace {

// The list that BindSequence exposes. At numbers from 1, as BindSequence calls it, so At(1) is
// list[0].
struct Differences {
    std::vector<SetupDifference> list;
    int Count() const { return static_cast<int>(list.size()); }
    SetupDifference At(int number) const { return list[static_cast<size_t>(number - 1)]; }
};

// One line per difference, each ending in a newline. An empty list gives an empty string.
std::string Text(const Differences& d) {
    std::string text;
    for (const SetupDifference& one : d.list)
        text += DifferenceText(one) + "\n";
    return text;
}

using SetupOrFile = std::variant<SetupPtr, PathLike>;

// An open setup is shared as it is. A path is opened anew through OpenSetup and raises as that
// does.
SetupPtr SetupArg(const SetupOrFile& a) {
    if (const SetupPtr* s = std::get_if<SetupPtr>(&a))
        return *s;
    return OpenSetup(std::get<PathLike>(a));
}

// The units values are shown in for the call, put back afterwards: the choice is the
// process's, and a script's other calls should not inherit it.
class ChosenUnits {
public:
    explicit ChosenUnits(const std::map<std::string, std::string>& units) {
        for (const auto& [quantity, unit] : units)
            Choose(quantity, unit);
    }
    // Puts back the unit each changed type had before, whether Diff returns or raises.
    ~ChosenUnits() {
        for (const auto& [type, unit] : m_before)
            CUnitUtil::SetUserUnit(type, unit);
    }
    ChosenUnits(const ChosenUnits&) = delete;
    ChosenUnits& operator=(const ChosenUnits&) = delete;

private:
    void Choose(const std::string& quantity, const std::string& unit) {
        long type = 0;
        int id = 0;
        const std::string error = CUnitUtil::FindNamedUnit(quantity, unit, &type, &id);
        if (!error.empty())
            throw py::value_error(error);
        // emplace keeps the first saved unit when two quantities name the same type. The
        // destructor then restores the unit from before the call, not one chosen in between.
        m_before.emplace(type, CUnitUtil::GetUserUnit(type));
        CUnitUtil::SetUserUnit(type, id);
    }
    std::map<long, int> m_before;
};

Differences Diff(const SetupOrFile& a, const SetupOrFile& b,
                 const std::map<std::string, std::string>& units) {
    // Both setups are opened before any unit is chosen. The shared pointers keep them alive
    // through DiffSetups.
    const SetupPtr first = SetupArg(a), second = SetupArg(b);
    // Lives until the return, so DiffSetups shows values in the chosen units.
    ChosenUnits chosen(units);
    return {DiffSetups(*first->doc, *second->doc)};
}

}  // namespace

// Registers Difference, the Differences sequence and mudsetup.diff on the module.
void BindDiff(py::module_& m) {
    py::class_<SetupDifference>(m, "Difference", "One difference, as `mudsetup diff --json` gives it.")
        .def_property_readonly("kind", [](const SetupDifference& d) { return SetupDifferenceKindName(d.kind); },
                               "\"changed\", \"item_added\", \"item_removed\", \"count\" or \"other_module\"")
        .def_readonly("path", &SetupDifference::path, "the section's or keyword's place, names joined by '/'")
        .def_readonly("keyword", &SetupDifference::keyword, "the keyword's name; \"\" for an item or section")
        .def_readonly("titles", &SetupDifference::titles, "the tree's titles down to the place")
        .def_readonly("label", &SetupDifference::label, "the keyword's label as the form shows it")
        .def_readonly("old", &SetupDifference::oldValue, "the value in a, in the unit shown; \"\" where added")
        .def_readonly("new", &SetupDifference::newValue, "the value in b, in the unit shown; \"\" where removed")
        .def_readonly("unit", &SetupDifference::unit, "the unit old and new are shown in; \"\" for none")
        .def("__str__", &DifferenceText)
        .def("__repr__", [](const SetupDifference& d) { return "<mudsetup.Difference " + DifferenceText(d) + ">"; });
    py::class_<Differences> differences(
        m, "Differences", "The differences of two setups, a sequence; str() is the command line's text.");
    // Gives len, indexing from either end, slicing and iteration, with At reached only through
    // ItemNumber's checked number.
    BindSequence(differences, &Differences::Count, &Differences::At, "difference");
    differences
        .def("__bool__", [](const Differences& d) { return !d.list.empty(); })
        .def("__str__", &Text)
        .def("__repr__", [](const Differences& d) {
            return "<mudsetup.Differences: " + std::to_string(d.list.size()) + ">";
        });
    m.def("diff", &Diff, py::arg("a"), py::arg("b"), py::kw_only(),
          py::arg("units") = std::map<std::string, std::string>(),
          "What differs from setup a to setup b (files or open setups), keyword by keyword, "
          "named by the tree's titles. Values are shown in the base units, or in the units "
          "given ({\"Settling velocity\": \"mm/s\"}). Empty (false) when they are the same.");
}

}  // namespace mudpy

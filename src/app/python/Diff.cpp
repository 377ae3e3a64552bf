// mudsetup.diff: what differs between two setups, as `mudsetup diff` says it.
#include "Binding.h"

#include "fem/UnitUtil.h"
#include "host/SetupDiff.h"
#include "host/SetupDocument.h"

#include <pybind11/stl.h>

#include <map>

namespace mudpy {
namespace {

struct Differences {
    std::vector<SetupDifference> list;
};

std::string Text(const Differences& d) {
    std::string text;
    for (const SetupDifference& one : d.list)
        text += DifferenceText(one) + "\n";
    return text;
}

SetupPtr SetupArg(const py::handle& h) {
    if (py::isinstance<Setup>(h))
        return h.cast<SetupPtr>();
    return OpenSetup(h);
}

// The units values are shown in for the call, put back afterwards: the choice is the
// process's, and a script's other calls should not inherit it.
class ChosenUnits {
public:
    explicit ChosenUnits(const std::map<std::string, std::string>& units) {
        for (const auto& [quantity, unit] : units)
            Choose(quantity, unit);
    }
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
        m_before.emplace(type, CUnitUtil::GetUserUnit(type));
        CUnitUtil::SetUserUnit(type, id);
    }
    std::map<long, int> m_before;
};

Differences Diff(const py::handle& a, const py::handle& b,
                 const std::map<std::string, std::string>& units) {
    const SetupPtr first = SetupArg(a), second = SetupArg(b);
    ChosenUnits chosen(units);
    return {DiffSetups(*first->doc, *second->doc)};
}

}  // namespace

void BindDiff(py::module_& m) {
    py::class_<SetupDifference>(m, "Difference", "One difference, as `mudsetup diff --json` gives it.")
        .def_property_readonly("kind", [](const SetupDifference& d) { return SetupDifferenceKindName(d.kind); },
                               "\"changed\", \"item_added\", \"item_removed\", \"count\" or \"other_module\"")
        .def_readonly("path", &SetupDifference::path)
        .def_readonly("keyword", &SetupDifference::keyword)
        .def_readonly("titles", &SetupDifference::titles)
        .def_readonly("label", &SetupDifference::label)
        .def_readonly("old", &SetupDifference::oldValue)
        .def_readonly("new", &SetupDifference::newValue)
        .def_readonly("unit", &SetupDifference::unit)
        .def("__str__", &DifferenceText)
        .def("__repr__", [](const SetupDifference& d) { return "<mudsetup.Difference " + DifferenceText(d) + ">"; });
    py::class_<Differences>(m, "Differences", "The differences of two setups; str() is the command line's text.")
        .def("__len__", [](const Differences& d) { return d.list.size(); })
        .def("__bool__", [](const Differences& d) { return !d.list.empty(); })
        .def("__getitem__", [](const Differences& d, py::ssize_t i) {
            const auto n = static_cast<py::ssize_t>(d.list.size());
            if (i < 0)
                i += n;
            if (i < 0 || i >= n)
                throw py::index_error("difference index out of range");
            return d.list[static_cast<size_t>(i)];
        })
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

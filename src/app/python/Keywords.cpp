// mudsetup.keywords(): the reference of every section and keyword, from the declarations.
#include "Binding.h"

#include "fem/UnitUtil.h"
#include "host/KeywordReference.h"

#include <pybind11/stl.h>

namespace mudpy {
namespace {

// Empty when the keyword has no quantity (code 0) or its code is unknown; the code is looked up
// first, so the first registered unit is asked for only for a known quantity.
std::string BaseUnit(const KeywordEntry& e) {
    return e.unitType && CUnitUtil::FindQuantity(e.unitType)
               ? CUnitUtil::GetUnitName(CUnitUtil::GetFirstRegisteredUnit(e.unitType))
               : std::string();
}

std::string Quantity(const KeywordEntry& e) {
    // A code of 0 is not looked up at all.
    const QuantityInfo* q = e.unitType ? CUnitUtil::FindQuantity(e.unitType) : nullptr;
    return q ? q->name : std::string();
}

}  // namespace

// Registers the Declaration class before keywords(), whose result is a list of them.
void BindKeywords(py::module_& m) {
    py::class_<KeywordEntry>(m, "Declaration",
                             "What describes a keyword, as `mudsetup keywords --json` gives it.")
        .def_readonly("path", &KeywordEntry::path,
                      "the section path, \"%d\" standing for an item's number")
        .def_readonly("keyword", &KeywordEntry::keyword, "the keyword's name")
        .def_property_readonly("full_path", &KeywordEntry::FullPath, "path and keyword joined by '/'")
        .def_property_readonly("type", [](const KeywordEntry& e) { return KeywordTypeName(e.type); }, "the value's type, as `mudsetup keywords` names it")
        .def_readonly("default", &KeywordEntry::defaultValue, "as a file holds it; \"\" for none")
        .def_readonly("unit_type", &KeywordEntry::unitType, "the quantity's code, 0 for none")
        .def_property_readonly("unit", &BaseUnit, "the base unit values are stored in")
        .def_property_readonly("quantity", &Quantity, "the quantity's name; \"\" for none")
        .def_readonly("range", &KeywordEntry::range, "the values allowed, as \"> 0\" or \"0 .. 1\"; \"\" for any")
        .def_readonly("choices", &KeywordEntry::choices, "the choices, as \"0 none, 1 constant\"; \"\" for none")
        .def_readonly("description", &KeywordEntry::description, "what the keyword means")
        .def_readonly("older_form_of", &KeywordEntry::olderFormOf,
                      "for an older form that reading still takes, what saving writes instead; "
                      "\"\" otherwise")
        .def("__repr__", [](const KeywordEntry& e) {
            // The repr shows the full path and the type's name.
            return "<mudsetup.Declaration " + e.FullPath() + " " + KeywordTypeName(e.type) + ">";
        });

    // Builds the reference again on each call.
    m.def("keywords", [] { return KeywordReference(); },
          "Every keyword a setup may hold, once, in the order a setup writes them.");
}

}  // namespace mudpy

// Sections and keywords by path: values typed from the file's syntax, set through the model
// with the form's checks, each with its declaration.
#include "Binding.h"

#include "host/SetupAccess.h"
#include "host/SetupDocument.h"

#include <pybind11/stl.h>

namespace mudpy {
namespace {

// Found again by its path on every use: a count change may remove it.
struct Section {
    // The setup this section belongs to; every lookup goes through s->doc, so a Section object
    // reads whatever the document holds at the time of the call.
    SetupPtr s;
    std::string path;
    // Joins with a single '/': for path "A/B" and keyword "x" this gives "A/B/x".
    std::string KeywordPath(const std::string& keyword) const { return path + "/" + keyword; }
};

std::string Name(const setupaccess::KeywordValue& kv) {
    // The text after the last '/': "A/B/x" gives "x". A path with no '/' gives the whole path,
    // because rfind returns npos and npos + 1 wraps to 0.
    return kv.path.substr(kv.path.rfind('/') + 1);
}

// A declaration of numbered entries ("SSC_FRACTION_%d") stands for items, not for a keyword
// a script can read or assign.
bool IsPattern(const std::string& name) { return name.find('%') != std::string::npos; }

// Asked anew on each call, so keys(), values(), len() and iteration always follow the setup as it
// stands. A path that names no section raises KeyError with the message from SectionKeywords. The
// order is the order SectionKeywords gives.
std::vector<setupaccess::KeywordValue> KeywordsOf(const Section& sec) {
    std::vector<setupaccess::KeywordValue> keywords;
    std::string error;
    if (!setupaccess::SectionKeywords(*sec.s->doc, sec.path, &keywords, &error))
        throw py::key_error(error);
    // Removing patterns here keeps names containing '%' out of keys(), items(), iteration, dir()
    // and `in` alike.
    std::erase_if(keywords, [](const setupaccess::KeywordValue& kv) { return IsPattern(Name(kv)); });
    return keywords;
}

// Null with the message when the section has no such keyword.
std::optional<setupaccess::KeywordValue> FindKeyword(const Section& sec, const std::string& keyword,
                                                     std::string* error) {
    setupaccess::KeywordValue kv;
    // The pattern check comes before the lookup, so "X_%d" gets this message rather than whatever
    // GetKeyword would report for it.
    if (IsPattern(keyword)) {
        *error = sec.KeywordPath(keyword) + ": not a keyword (numbered entries are sections)";
        return std::nullopt;
    }
    // GetKeyword writes its own message into error on failure. The caller chooses what to do with
    // it: KeyError, AttributeError, or a default value.
    if (!setupaccess::GetKeyword(*sec.s->doc, sec.KeywordPath(keyword), &kv, error))
        return std::nullopt;
    return kv;
}

// The throwing form, used by __getitem__ and Set: an unknown keyword becomes KeyError carrying the
// lookup's message.
setupaccess::KeywordValue KeywordOf(const Section& sec, const std::string& keyword) {
    std::string error;
    std::optional<setupaccess::KeywordValue> kv = FindKeyword(sec, keyword, &error);
    if (!kv)
        throw py::key_error(error);
    return *kv;
}

py::object Value(const paramfile::Param& p) {
    // The switch follows the type the parser gave the parameter, not the declared type. String and
    // FileName break out to the string reading below, as does any type the switch does not list.
    switch (p.Type()) {
    case paramfile::ParamType::Integer: {
        std::int32_t i = 0;
        p.AsInt(i);
        return py::int_(i);
    }
    case paramfile::ParamType::Double:
    case paramfile::ParamType::Float: {
        double d = 0;
        p.AsDouble(d);
        return py::float_(d);
    }
    case paramfile::ParamType::Boolean: {
        bool b = false;
        p.AsBool(b);
        return py::bool_(b);
    }
    case paramfile::ParamType::String:
    case paramfile::ParamType::FileName:
        break;
    }
    std::string s;
    p.AsString(s);
    return py::str(s);
}

// A value as the file holds it, read by the file's own reader: an int, float, bool or str,
// a list where the keyword holds a list, None where the setup does not write it.
py::object Typed(const setupaccess::KeywordValue& kv) {
    if (!kv.written)
        return py::none();
    // Wraps the stored text in a one-keyword section, "V {\n v = <text>\n}", so the file's own
    // parser types it exactly as it would in the file. kv.path is passed as the source name, so
    // any parser message names the keyword.
    paramfile::ParseResult parsed = paramfile::ParseText("V {\n v = " + kv.value + "\n}\n", kv.path);
    const paramfile::Section* section = parsed.document ? parsed.document->Root().FindSection("V") : nullptr;
    const paramfile::Keyword* keyword = section ? section->FindKeyword("v") : nullptr;
    // Text that does not come back as keyword "v" of section "V" is returned unchanged as a str
    // instead of raising.
    if (!keyword)
        return py::str(kv.value);
    const KeywordType type = kv.decl.type;
    // A list-typed declaration always yields a list, even for one or zero parameters: "5" for an
    // IntList gives [5]. Any other type yields a list only when the text parses to more than one
    // parameter.
    const bool list = type == KeywordType::IntList || type == KeywordType::DoubleList ||
                      type == KeywordType::Values || keyword->ParamCount() > 1;
    if (!list)
        return keyword->ParamCount() ? Value(keyword->ParamAt(0)) : py::object(py::none());
    py::list values;
    for (int i = 0; i < keyword->ParamCount(); ++i)
        values.append(Value(keyword->ParamAt(i)));
    return values;
}

// The same three types Typed treats as lists. SetText uses this to decide whether an iterable may
// be accepted.
bool IsList(KeywordType type) {
    return type == KeywordType::IntList || type == KeywordType::DoubleList || type == KeywordType::Values;
}

// What a keyword of the type takes, for the messages that refuse a value.
std::string Takes(const setupaccess::KeywordValue& kv) {
    // The unit hint is added only when the declaration has a unit type.
    const std::string withUnit = kv.decl.unitType ? " (in the base unit, or a str with a unit such as \"1.5mm/s\")" : "";
    const bool choices = !kv.decl.choices.empty();
    switch (kv.decl.type) {
    case KeywordType::Int:
        // Because + binds tighter than ?:, withUnit is added only to "a whole number". The choice
        // message never carries the unit hint.
        return choices ? "a choice, by its number or its text" : "a whole number" + withUnit;
    case KeywordType::Double:
    case KeywordType::Float:
        return "a number" + withUnit;
    case KeywordType::Bool:
    case KeywordType::Flag:
        return "True or False";
    case KeywordType::String:
        return "a str";
    case KeywordType::FileName:
    case KeywordType::ResultFileName:
        return "a file name (a str or a path)";
    case KeywordType::IntList:
        return "a list of whole numbers";
    case KeywordType::DoubleList:
        return "a list of numbers";
    case KeywordType::Values:
        return "a list of values";
    }
    // Reached only for a type value the switch does not list.
    return "a value";
}

// Always throws a TypeError such as "number_of_layers takes a whole number, not bool True". A repr
// longer than 60 characters is cut to its first 57 plus "...", which makes exactly 60.
[[noreturn]] void Refuse(const setupaccess::KeywordValue& kv, const py::handle& v) {
    std::string given = py::repr(v).cast<std::string>();
    if (given.size() > 60)
        given = given.substr(0, 57) + "...";
    throw py::type_error(Name(kv) + " takes " + Takes(kv) + ", not " +
                         py::type::of(v).attr("__name__").cast<std::string>() + " " + given);
}

// A value with __index__ is written as str(int(v)), so 3 gives "3". Any other value is written as
// repr(float(v)), so 0.1 gives "0.1" and an integral float gives "2.0".
std::string NumberText(const py::handle& v) {
    if (PyIndex_Check(v.ptr()))
        return py::str(py::int_(py::reinterpret_borrow<py::object>(v))).cast<std::string>();
    return py::repr(py::float_(py::reinterpret_borrow<py::object>(v))).cast<std::string>();
}

// bool and str are excluded even though bool has __index__ and a str subclass could define
// __float__. An object with ndim > 0 (array-like) is not one number, so it goes to the list
// branch. A zero-dimensional one still counts as a number.
bool IsNumber(const py::handle& v) {
    return !py::isinstance<py::bool_>(v) && !py::isinstance<py::str>(v) &&
           (PyIndex_Check(v.ptr()) || py::hasattr(v, "__float__")) &&
           !(py::hasattr(v, "ndim") && v.attr("ndim").cast<int>() > 0);
}

// A Python value as the text `mudsetup set` takes: numbers in the base unit (or a str with
// a unit, "1.5mm/s"), a choice by number or text, True/False, lists comma-separated. A value
// of the wrong kind is refused here, naming what was given: a bool is not a count, nor a
// list one number.
std::string SetText(const py::handle& v, const setupaccess::KeywordValue& kv) {
    const KeywordType type = kv.decl.type;
    // None is handed to setupaccess::Set as empty text.
    if (v.is_none())
        return {};
    if (type == KeywordType::Bool || type == KeywordType::Flag) {
        // True, False, 0 and 1 are accepted. Bool writes them as "true"/"false" and Flag as
        // "1"/"0", so 2 is refused. A str is passed on as given (for example "true") for Set to
        // check.
        if (py::isinstance<py::bool_>(v) || (PyIndex_Check(v.ptr()) && !py::isinstance<py::str>(v))) {
            const long n = py::int_(py::reinterpret_borrow<py::object>(v)).cast<long>();
            if (n == 0 || n == 1)
                return type == KeywordType::Bool ? (n ? "true" : "false") : (n ? "1" : "0");
        }
        if (py::isinstance<py::str>(v))
            return v.cast<std::string>();
        Refuse(kv, v);
    }
    if (type == KeywordType::String) {
        if (py::isinstance<py::str>(v))
            return v.cast<std::string>();
        Refuse(kv, v);
    }
    if (type == KeywordType::FileName || type == KeywordType::ResultFileName) {
        // Accepts a str or any os.PathLike object, converted by PathArg.
        if (py::isinstance<py::str>(v) || py::hasattr(v, "__fspath__"))
            return PathArg(v);
        Refuse(kv, v);
    }
    // For numeric and list types a str passes through unchanged, so "1.5mm/s" or "1, 2, 3" reaches
    // Set's own checks.
    if (py::isinstance<py::str>(v))
        return v.cast<std::string>();
    // Checked before the number tests, so True is never written as 1 for a count or number.
    if (py::isinstance<py::bool_>(v))
        Refuse(kv, v);
    // A single number given for a list type skips this branch and is written as one number: 5 for
    // an IntList gives "5". Items are joined by ", ", so [1, 2.5] gives "1, 2.5". Only Values
    // lists accept str items. A bad item refuses the whole v, and the message shows the whole
    // value.
    if (IsList(type) && !IsNumber(v)) {
        if (!py::isinstance<py::iterable>(v))
            Refuse(kv, v);
        std::string text;
        for (const py::handle item : v) {
            if (!IsNumber(item) && !(type == KeywordType::Values && py::isinstance<py::str>(item)))
                Refuse(kv, v);
            text += (text.empty() ? "" : ", ") +
                    (py::isinstance<py::str>(item) ? item.cast<std::string>() : NumberText(item));
        }
        return text;
    }
    if (!IsNumber(v))
        Refuse(kv, v);
    return NumberText(v);
}

void Set(const Section& sec, const std::string& keyword, const py::object& value) {
    // The keyword is looked up first, so an unknown name raises KeyError before any mesh is read
    // or anything changes.
    const setupaccess::KeywordValue kv = KeywordOf(sec, keyword);
    // A count may make output points, which the model places inside a mesh it has read.
    if (keyword.rfind("number_of_", 0) == 0 || keyword == "ZoSEKivListItemCount")
        ReadNamedMesh(*sec.s);
    std::string error;
    // SetText can throw TypeError before setupaccess::Set is reached, which leaves the setup as it
    // was. A refusal from Set itself becomes ValueError with Set's message.
    if (!setupaccess::Set(*sec.s->doc, kv.path, SetText(value, kv), &error))
        throw py::value_error(error);
}

// A keyword of a section as it stands, with its declaration.
struct Keyword {
    std::string name;
    // A copy taken when keywords() ran; a later assignment to the section does not update it.
    setupaccess::KeywordValue kv;
};

// Keeps direct children only. For path "A", "A/B" is kept, while "A/B/C" and "AB" are not. An
// empty path keeps the top-level paths, those with no '/'. The order is the order Sections gives.
std::vector<Section> SubSections(const SetupPtr& s, const std::string& path) {
    std::vector<Section> out;
    const std::string prefix = path.empty() ? std::string() : path + "/";
    for (const std::string& p : setupaccess::Sections(*s->doc))
        if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
            p.find('/', prefix.size()) == std::string::npos)
            out.push_back({s, p});
    return out;
}

struct SectionList {
    // A list fixed when it is made; sections added or removed later are not reflected in it.
    std::vector<Section> list;
    int Count() const { return static_cast<int>(list.size()); }
    // Takes a number counted from 1: At(1) is list[0].
    Section At(int number) const { return list[static_cast<size_t>(number - 1)]; }
};

// Used by setup.section(path) and Section.section(name). Nothing is kept from the keyword lookup
// but its check.
Section SectionAt(const SetupPtr& s, const std::string& path) {
    Section sec{s, path};
    KeywordsOf(sec);  // a path that names no section is refused now, with the message
    return sec;
}

}  // namespace

void BindSections(py::module_& m, py::class_<Setup, SetupPtr>& setup) {
    py::class_<Keyword>(m, "Keyword", "A keyword of a section as the setup stands, with its declaration.")
        .def_readonly("name", &Keyword::name, "the keyword's name")
        .def_property_readonly("path", [](const Keyword& k) { return k.kv.path; }, "the keyword's full path")
        .def_property_readonly("value", [](const Keyword& k) { return Typed(k.kv); },
                               "int, float, bool, str or a list; None where not written")
        .def_property_readonly("text", [](const Keyword& k) { return k.kv.value; },
                               "the value as the file holds it")
        .def_property_readonly("written", [](const Keyword& k) { return k.kv.written; },
                               "False where declared but not written as the setup stands")
        .def_property_readonly("declaration", [](const Keyword& k) { return k.kv.decl; }, "what declares it (Declaration)")
        .def("__repr__", [](const Keyword& k) {
            // Shows the raw text as stored, not the typed value.
            return "<mudsetup.Keyword " + k.kv.path + " = " + k.kv.value + ">";
        });

    // Before Section, whose sections() returns it: pybind11 names the types it knows.
    BindSequence(py::class_<SectionList>(m, "Sections", "Sections in order: a sequence."),
                 &SectionList::Count, &SectionList::At, "section");

    py::class_<Section>(m, "Section",
                        "A section of the setup by its path: a mapping of its keywords' names to "
                        "their values. section[\"keyword\"] (or section.keyword) reads a value; "
                        "assigning sets it through the model, checked as the form checks it "
                        "(ValueError with the form's message, TypeError for a value of the wrong "
                        "kind; nothing changed). section.section(\"NAME\") (or section.NAME) is a "
                        "section below it.")
        .def_readonly("path", &Section::path, "the section's place, names joined by '/'")
        .def("keywords", [](const Section& sec) {
            std::vector<Keyword> out;
            // The name is taken before kv is moved into the Keyword.
            for (setupaccess::KeywordValue& kv : KeywordsOf(sec))
                out.push_back({Name(kv), std::move(kv)});
            return out;
        }, "The keywords with their declarations: in the order written, then those declared "
           "but not written now.")
        .def("keys", [](const Section& sec) {
            std::vector<std::string> names;
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                names.push_back(Name(kv));
            return names;
        }, "The keywords' names, in the order of keywords().")
        .def("values", [](const Section& sec) {
            py::list values;
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                values.append(Typed(kv));
            return values;
        }, "The keywords' values, in the order of keywords().")
        .def("items", [](const Section& sec) {
            py::list items;
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                items.append(py::make_tuple(Name(kv), Typed(kv)));
            return items;
        }, "(name, value) of every keyword, in the order of keywords().")
        .def("get", [](const Section& sec, const std::string& keyword, const py::object& fallback) {
            std::string error;
            std::optional<setupaccess::KeywordValue> kv = FindKeyword(sec, keyword, &error);
            // The error text is dropped. Any failed lookup, including a numbered-pattern name,
            // gives the fallback.
            return kv ? Typed(*kv) : fallback;
        }, py::arg("keyword"), py::arg("default") = py::none(),
           "The keyword's value, or default where the section has no such keyword.")
        .def("section", [](const Section& sec, const std::string& name) {
            return SectionAt(sec.s, sec.path + "/" + name);
        }, py::arg("name"), "The section called name directly below this one (KeyError for none).")
        .def("sections", [](const Section& sec) { return SectionList{SubSections(sec.s, sec.path)}; },
             "The sections directly below this one, in the file's order.")
        .def("text", [](const Section& sec) {
            std::string text, error;
            // The section's path is given to setupaccess::Get; a failure becomes KeyError with
            // Get's message.
            if (!setupaccess::Get(*sec.s->doc, sec.path, &text, &error))
                throw py::key_error(error);
            return text;
        }, "The section as setup text, as `mudsetup get` prints it.")
        .def("__getitem__", [](const Section& sec, const std::string& keyword) {
            return Typed(KeywordOf(sec, keyword));
        }, py::arg("keyword"))
        .def("__setitem__", &Set, py::arg("keyword"), py::arg("value"))
        .def("__len__", [](const Section& sec) { return KeywordsOf(sec).size(); })
        .def("__iter__", [](const Section& sec) {
            // Names are collected into a list first, so the iteration is not affected by sets made
            // while it runs.
            py::list names;
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                names.append(py::str(Name(kv)));
            return py::iter(names);
        })
        .def("__contains__", [](const Section& sec, const py::object& keyword) {
            // A key that is not a str is simply not contained; no exception is raised.
            if (!py::isinstance<py::str>(keyword))
                return false;
            const std::string name = keyword.cast<std::string>();
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                if (Name(kv) == name)
                    return true;
            return false;
        }, py::arg("keyword"))
        .def("__getattr__", [](const Section& sec, const std::string& name) {
            // Python calls __getattr__ only after normal lookup fails, so bound names such as
            // path, get and keys take precedence over a keyword of the same name.
            std::string error;
            if (std::optional<setupaccess::KeywordValue> kv = FindKeyword(sec, name, &error))
                return Typed(*kv);
            // Sections are named in capitals, keywords in small letters: no name is both.
            const std::string below = sec.path + "/" + name;
            // A keyword match has already returned above. Otherwise a direct sub-section of that
            // name is returned. If neither matches, AttributeError carries the keyword lookup's
            // message.
            for (const Section& sub : SubSections(sec.s, sec.path))
                if (sub.path == below)
                    return py::cast(sub);
            throw py::attribute_error(error);
        }, py::arg("name"))
        .def("__setattr__", [](const Section& sec, const std::string& keyword, const py::object& value) {
            std::string error;
            // Because this replaces all attribute assignment, only keyword names can be assigned.
            // Any other name raises AttributeError rather than KeyError.
            if (!FindKeyword(sec, keyword, &error))
                throw py::attribute_error(error);
            Set(sec, keyword, value);
        }, py::arg("keyword"), py::arg("value"))
        .def("__dir__", [](const Section& sec) {
            // The bound names are listed by hand so that dir() and completion show them alongside
            // keywords and sub-section names.
            std::vector<std::string> names = {"get", "items", "keys", "keywords", "path",
                                              "section", "sections", "text", "values"};
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                names.push_back(Name(kv));
            for (const Section& sub : SubSections(sec.s, sec.path))
                names.push_back(sub.path.substr(sub.path.rfind('/') + 1));
            return names;
        })
        .def("__eq__", [](const Section& a, const py::object& b) {
            // Equal only for the same setup object and the same path. The hash uses the path
            // alone, which stays consistent because equal sections share a path.
            return py::isinstance<Section>(b) && a.s == b.cast<const Section&>().s &&
                   a.path == b.cast<const Section&>().path;
        }, py::arg("other"))
        .def("__hash__", [](const Section& sec) { return py::hash(py::str(sec.path)); })
        .def("__repr__", [](const Section& sec) { return "<mudsetup.Section " + sec.path + ">"; });


    // The counts go through Set, so fractions and layers get the same checks as assigning them. A
    // refused value raises, and the new setup is never returned.
    m.def("new", [](const py::object& fractions, const py::object& layers) {
        auto s = std::make_shared<Setup>();
        s->doc = std::make_unique<CSetupDocument>();
        // Built directly rather than through SectionAt: the path's existence is not checked first.
        Section model{s, "MUD_TRANSPORT_MODULE/MODEL_DEFINITION"};
        Set(model, "number_of_fractions", fractions);
        Set(model, "number_of_layers", layers);
        return s;
    }, py::kw_only(), py::arg("fractions") = 1, py::arg("layers") = 1,
       "A new setup with every default, as `mudsetup new` makes it; save(path) names its file. "
       "fractions and layers are checked as number_of_fractions and number_of_layers are.");

    setup
        .def("section", &SectionAt, py::arg("path"),
             "The section at path (\"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_2\"); KeyError with "
             "the command line's message when there is none.")
        .def("sections", [](const SetupPtr& s) {
            // Unlike SubSections, this keeps every section path, nested ones included.
            std::vector<Section> out;
            for (const std::string& p : setupaccess::Sections(*s->doc))
                out.push_back({s, p});
            return SectionList{std::move(out)};
        }, "Every section the host and the module write, in the order of the file.")
        .def_property_readonly("model", [](const SetupPtr& s) {
            // Made without checking the path exists; a missing section raises on first use.
            return Section{s, "MUD_TRANSPORT_MODULE/MODEL_DEFINITION"};
        }, "the model definition (number_of_fractions and number_of_layers, whose changes "
           "every per-fraction and per-layer list follows)")
        .def_property_readonly("outputs", [](const SetupPtr& s) {
            return SectionList{SubSections(s, "MUD_TRANSPORT_MODULE/OUTPUTS")};
        }, "The outputs' sections (OUTPUT_1, ...), in order.")
        .def_property_readonly("dredgers", [](const SetupPtr& s) {
            return SectionList{SubSections(s, "MUD_TRANSPORT_MODULE/DREDGING")};
        }, "The dredgers' sections (DREDGER_1, ...), in order.");
}

}  // namespace mudpy

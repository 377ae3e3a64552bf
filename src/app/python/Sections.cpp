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
    SetupPtr s;
    std::string path;
    std::string KeywordPath(const std::string& keyword) const { return path + "/" + keyword; }
};

std::vector<setupaccess::KeywordValue> KeywordsOf(const Section& sec) {
    std::vector<setupaccess::KeywordValue> keywords;
    std::string error;
    if (!setupaccess::SectionKeywords(*sec.s->doc, sec.path, &keywords, &error))
        throw py::key_error(error);
    return keywords;
}

setupaccess::KeywordValue KeywordOf(const Section& sec, const std::string& keyword) {
    setupaccess::KeywordValue kv;
    std::string error;
    if (!setupaccess::GetKeyword(*sec.s->doc, sec.KeywordPath(keyword), &kv, &error))
        throw py::key_error(error);
    return kv;
}

py::object Value(const paramfile::Param& p) {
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
    paramfile::ParseResult parsed = paramfile::ParseText("V {\n v = " + kv.value + "\n}\n", kv.path);
    const paramfile::Section* section = parsed.document ? parsed.document->Root().FindSection("V") : nullptr;
    const paramfile::Keyword* keyword = section ? section->FindKeyword("v") : nullptr;
    if (!keyword)
        return py::str(kv.value);
    const KeywordType type = kv.decl.type;
    const bool list = type == KeywordType::IntList || type == KeywordType::DoubleList ||
                      type == KeywordType::Values || keyword->ParamCount() > 1;
    if (!list)
        return keyword->ParamCount() ? Value(keyword->ParamAt(0)) : py::object(py::none());
    py::list values;
    for (int i = 0; i < keyword->ParamCount(); ++i)
        values.append(Value(keyword->ParamAt(i)));
    return values;
}

// A Python value as the text `mudsetup set` takes: numbers in the base unit (or a str with
// a unit, "1.5mm/s"), a choice by number or text, lists comma-separated.
std::string SetText(const py::handle& v, KeywordType type) {
    if (v.is_none())
        return {};
    if (py::isinstance<py::bool_>(v)) {
        const bool on = v.cast<bool>();
        return type == KeywordType::Bool ? (on ? "true" : "false") : (on ? "1" : "0");
    }
    if (py::isinstance<py::str>(v))
        return v.cast<std::string>();
    // Lists first: a numpy array also converts to an int or a float when it holds one value.
    if (py::isinstance<py::iterable>(v)) {
        std::string text;
        for (const py::handle item : v)
            text += (text.empty() ? "" : ", ") + SetText(item, type);
        return text;
    }
    if (PyIndex_Check(v.ptr()))
        return py::str(py::int_(py::reinterpret_borrow<py::object>(v))).cast<std::string>();
    if (py::hasattr(v, "__float__"))
        return py::repr(py::float_(py::reinterpret_borrow<py::object>(v))).cast<std::string>();
    throw py::type_error("a keyword takes a number, a bool, a str or a list of them, not " +
                         py::type::of(v).attr("__name__").cast<std::string>());
}

void Set(const Section& sec, const std::string& keyword, const py::handle& value) {
    const setupaccess::KeywordValue kv = KeywordOf(sec, keyword);
    std::string error;
    if (!setupaccess::Set(*sec.s->doc, kv.path, SetText(value, kv.decl.type), &error))
        throw py::value_error(error);
}

// A keyword of a section as it stands, with its declaration.
struct Keyword {
    std::string name;
    setupaccess::KeywordValue kv;
};

std::string Name(const setupaccess::KeywordValue& kv) {
    return kv.path.substr(kv.path.rfind('/') + 1);
}

std::vector<Section> SubSections(const SetupPtr& s, const std::string& path) {
    std::vector<Section> out;
    const std::string prefix = path.empty() ? std::string() : path + "/";
    for (const std::string& p : setupaccess::Sections(*s->doc))
        if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
            p.find('/', prefix.size()) == std::string::npos)
            out.push_back({s, p});
    return out;
}

Section SectionAt(const SetupPtr& s, const std::string& path) {
    Section sec{s, path};
    KeywordsOf(sec);  // a path that names no section is refused now, with the message
    return sec;
}

}  // namespace

void BindSections(py::module_& m, py::class_<Setup, SetupPtr>& setup) {
    py::class_<Keyword>(m, "Keyword", "A keyword of a section as the setup stands, with its declaration.")
        .def_readonly("name", &Keyword::name)
        .def_property_readonly("path", [](const Keyword& k) { return k.kv.path; })
        .def_property_readonly("value", [](const Keyword& k) { return Typed(k.kv); },
                               "int, float, bool, str or a list; None where not written")
        .def_property_readonly("text", [](const Keyword& k) { return k.kv.value; },
                               "the value as the file holds it")
        .def_property_readonly("written", [](const Keyword& k) { return k.kv.written; },
                               "False where declared but not written as the setup stands")
        .def_property_readonly("declaration", [](const Keyword& k) { return k.kv.decl; })
        .def("__repr__", [](const Keyword& k) {
            return "<mudsetup.Keyword " + k.kv.path + " = " + k.kv.value + ">";
        });

    py::class_<Section>(m, "Section",
                        "A section of the setup by its path. section[\"keyword\"] (or "
                        "section.keyword) reads a value; assigning sets it through the model, "
                        "checked as the form checks it (ValueError with the form's message, "
                        "nothing changed).")
        .def_readonly("path", &Section::path)
        .def("keywords", [](const Section& sec) {
            std::vector<Keyword> out;
            for (setupaccess::KeywordValue& kv : KeywordsOf(sec))
                out.push_back({Name(kv), std::move(kv)});
            return out;
        }, "The keywords in the order written, then those declared but not written now.")
        .def("sections", [](const Section& sec) { return SubSections(sec.s, sec.path); },
             "The sections directly below this one.")
        .def("text", [](const Section& sec) {
            std::string text, error;
            if (!setupaccess::Get(*sec.s->doc, sec.path, &text, &error))
                throw py::key_error(error);
            return text;
        }, "The section as setup text, as `mudsetup get` prints it.")
        .def("__getitem__", [](const Section& sec, const std::string& kw) { return Typed(KeywordOf(sec, kw)); })
        .def("__setitem__", &Set)
        .def("__contains__", [](const Section& sec, const std::string& kw) {
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                if (Name(kv) == kw)
                    return true;
            return false;
        })
        .def("__getattr__", [](const Section& sec, const std::string& kw) {
            setupaccess::KeywordValue kv;
            std::string error;
            if (!setupaccess::GetKeyword(*sec.s->doc, sec.KeywordPath(kw), &kv, &error))
                throw py::attribute_error(error);
            return Typed(kv);
        })
        .def("__setattr__", [](const Section& sec, const std::string& kw, const py::handle& value) {
            setupaccess::KeywordValue kv;
            std::string error;
            if (!setupaccess::GetKeyword(*sec.s->doc, sec.KeywordPath(kw), &kv, &error))
                throw py::attribute_error(error);
            Set(sec, kw, value);
        })
        .def("__dir__", [](const Section& sec) {
            std::vector<std::string> names = {"keywords", "path", "sections", "text"};
            for (const setupaccess::KeywordValue& kv : KeywordsOf(sec))
                names.push_back(Name(kv));
            return names;
        })
        .def("__repr__", [](const Section& sec) { return "<mudsetup.Section " + sec.path + ">"; });

    m.def("new", [](int fractions, int layers) {
        auto s = std::make_shared<Setup>();
        s->doc = std::make_unique<CSetupDocument>();
        Section model{s, "MUD_TRANSPORT_MODULE/MODEL_DEFINITION"};
        Set(model, "number_of_fractions", py::int_(fractions));
        Set(model, "number_of_layers", py::int_(layers));
        return s;
    }, py::kw_only(), py::arg("fractions") = 1, py::arg("layers") = 1,
       "A new setup with every default, as `mudsetup new` makes it; save(path) names its file.");

    setup
        .def("section", &SectionAt, py::arg("path"),
             "The section at path (\"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_2\"); KeyError with "
             "the command line's message when there is none.")
        .def("sections", [](const SetupPtr& s) {
            std::vector<Section> out;
            for (const std::string& p : setupaccess::Sections(*s->doc))
                out.push_back({s, p});
            return out;
        }, "Every section the host and the module write, in the order of the file.")
        .def_property_readonly("model", [](const SetupPtr& s) {
            return Section{s, "MUD_TRANSPORT_MODULE/MODEL_DEFINITION"};
        }, "The model definition: number_of_fractions and number_of_layers, whose changes "
           "every per-fraction and per-layer list follows.");
}

}  // namespace mudpy

// mudsetup.open and the setup: warnings, validation, saving, the host's boundaries and
// sources.
#include "Binding.h"

#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "host/SetupDocument.h"
#include "hydro/HDSourcesKiv.h"
#include "setupeditor/NavigationTree.h"

#include <pybind11/stl.h>

#include <cmath>

namespace mudpy {
namespace {

// A message as `validate --json` gives it: from reading (file, line, column) or from
// validating a section (path, titles).
struct Message {
    // "warning" for a reading diagnostic, "error" for a validation entry.
    std::string severity;
    std::string text;
    std::string path;
    std::vector<std::string> titles;
    std::string file;
    // Zero stands for "no position". OrNone turns it into None.
    int line = 0;
    int column = 0;
    std::string cli;  // the line the command line prints
};

Message FromReading(const paramfile::Diagnostic& d) {
    // Reading diagnostics always become warnings with an empty path and no titles.
    return {"warning", d.message, {}, {}, d.file, d.pos.line, d.pos.column, d.ToString()};
}

Message FromValidation(const CZoSEKivGlobalBase::ErrorEntry& e) {
    // An entry without a node gets an empty path, so its CLI line starts with ": ".
    const std::string path = e.node ? NodePath(e.node) : std::string();
    return {"error", e.Text(), path, NodeTitles(e.node), {}, 0, 0, path + ": " + e.Text()};
}

// Only positive values count: 12 gives 12, while 0 gives None.
py::object OrNone(int value) { return value > 0 ? py::object(py::int_(value)) : py::object(py::none()); }

}  // namespace

void ReadNamedMesh(Setup& s) {
    // The mesh is read only when the domain exists and names a mesh.
    if (CDomainKiv* domain = s.doc->GetDomain(); domain && domain->MeshExist())
        domain->NamedMesh();  // a mesh that cannot be read leaves the model's own place
}

SetupPtr OpenSetup(const PathLike& path) {
    CSetupDocument::OpenResult opened = CSetupDocument::Open(path.path);
    if (opened.error)
        Raise(*opened.error);
    auto s = std::make_shared<Setup>();
    s->doc = std::move(opened.document);
    // Reading's warnings are kept for .warnings and validate() until a save clears them.
    s->warnings = std::move(opened.warnings);
    return s;
}

namespace {

// Reading's warnings come first. Errors() is read only after ValidateAll has run, so the entries
// describe the setup as it stands now.
std::vector<Message> Validate(Setup& s) {
    std::vector<Message> messages;
    for (const paramfile::Diagnostic& w : s.warnings)
        messages.push_back(FromReading(w));
    s.doc->ValidateAll();
    for (const CZoSEKivGlobalBase::ErrorEntry& e : s.doc->Errors())
        messages.push_back(FromValidation(e));
    return messages;
}

void Save(Setup& s, const std::optional<PathLike>& path, bool force) {
    // An explicit path wins; otherwise the file read or last saved is used. A new setup has none,
    // which raises.
    const std::string target = path ? path->path : s.doc->FileName();
    if (target.empty())
        Raise("the setup has no file yet: save(path) names one");
    // As `format` does, nothing that reading reported is dropped unless asked for.
    const size_t dropped = s.doc->DroppedCount();
    // The message adapts to the count: one dropped entry gives "the entry", three give "3
    // entries".
    if (dropped > 0 && !force)
        Raise(target + " not written: saving would drop " +
                  (dropped == 1 ? std::string("the entry") : std::to_string(dropped) + " entries") +
                  " reported in warnings; force=True writes it anyway",
              target);
    std::string error;
    bool changed = false;
    // SaveAs reports failure through error, which Raise passes on with the target file.
    if (!s.doc->SaveAs(target, &error, &changed, force, nullptr, force))
        Raise(error, target, 0, 0, true);
    // What reading reported no longer holds for the file as saved.
    s.warnings.clear();
}

// An item of the host's lists, looked for in its list on every use (where it was last, else
// anywhere), so that an item deleted or moved is never mistaken for the one now in its place.
template <class Item>
struct ItemRef {
    SetupPtr s;
    const Item* item;
    // Mutable so that the const In can store where the item was found. The pointer is only
    // compared, never used unless it is found in the list.
    mutable int number;

    template <class List>
    Item* In(List* list, const char* what) const {
        // Fast path: the item is still where it was last found. Otherwise the list is searched
        // from 1, and the new number is stored. Example: an item last at 3, after item 2 is
        // deleted, now sits at 2. GetItem(3) differs, the search finds it at 2, and number becomes
        // 2.
        if (list->GetItem(number) != item) {
            number = 0;
            for (int i = 1; i <= list->GetItemCount() && !number; ++i)
                if (list->GetItem(i) == item)
                    number = i;
            if (!number)
                throw py::index_error(std::string("this ") + what + " is no longer in the setup");
        }
        return list->GetItem(number);
    }
};

struct Boundary : ItemRef<CBoundaryNameKiv> {
    // Resolved on every access, so an accessor on a removed boundary raises IndexError.
    CBoundaryNameKiv* Node() const { return In(s->doc->GetBoundaryNames(), "boundary"); }
};

struct Boundaries {
    SetupPtr s;
    int Count() const { return s->doc->GetBoundaryNames()->GetItemCount(); }
    // Records the item now at n together with n, the starting point for later lookups.
    Boundary At(int n) const { return {{s, s->doc->GetBoundaryNames()->GetItem(n), n}}; }
};

struct Source : ItemRef<CHDSourceItemKiv> {
    // Resolved on every access, like Boundary.
    CHDSourceItemKiv* Node() const { return In(s->doc->GetSources(), "source"); }
    // An edit counts as the user's, as the editor's table marks it.
    void Touched() const { s->doc->GetSources()->SetHasBeenTouched(true); }
};

struct Sources {
    SetupPtr s;
    int Count() const { return s->doc->GetSources()->GetItemCount(); }
    Source At(int n) const { return {{s, s->doc->GetSources()->GetItem(n), n}}; }
};

// The name is what the other modules show: an empty one is refused, as in the editor.
const std::string& SourceName(const std::string& name) {
    // A name made only of spaces and tabs, or an empty one, is refused. Other names are kept
    // exactly as given, without trimming: " a" stays " a".
    if (name.find_first_not_of(" \t") == std::string::npos)
        throw py::value_error("a source needs a name");
    return name;
}

void SetSourceName(const Source& src, const std::string& name) {
    src.Node()->SetTitle(SourceName(name));
    src.Touched();
}

double Coordinate(double v, const char* axis) {
    // NaN and both infinities are refused.
    if (!std::isfinite(v))
        throw py::value_error(std::string(axis) + " must be a finite number");
    return v;
}

Source Append(const Sources& list, const std::optional<std::string>& name,
              const std::optional<double>& x, const std::optional<double>& y, bool include) {
    // Checked before anything changes.
    if (name)
        SourceName(*name);
    if (x)
        Coordinate(*x, "x");
    if (y)
        Coordinate(*y, "y");
    CHDSourcesKiv* sources = list.s->doc->GetSources();
    // The model places a new item inside the mesh once the mesh is read (the editor's map
    // has read it): read it here too, so that a script's source lands where the editor's
    // would.
    if (!x || !y)
        ReadNamedMesh(*list.s);
    // As the editor's "Add": the new source is named and placed by the model unless told.
    CHDSourceItemKiv* item = sources->Append();
    if (name)
        item->SetTitle(*name);
    if (x)
        item->X(*x);
    if (y)
        item->Y(*y);
    item->Include(include);
    sources->SetHasBeenTouched(true);
    // The new source is taken to be the last item of the list.
    return list.At(list.Count());
}

}  // namespace

py::class_<Setup, SetupPtr> BindSetup(py::module_& m) {
    py::class_<Message>(m, "Message",
                        "A message of reading or validation, as `mudsetup validate --json` gives it.")
        .def_readonly("severity", &Message::severity, "\"error\" or \"warning\"")
        .def_readonly("text", &Message::text, "the message")
        .def_readonly("path", &Message::path, "the section's place in the tree, \"\" for reading")
        .def_readonly("titles", &Message::titles, "the titles of the tree down to the section")
        .def_property_readonly("file", [](const Message& msg) {
            return msg.file.empty() ? py::object(py::none()) : py::object(py::str(msg.file));
        }, "the file reading reported of; None for validation")
        .def_property_readonly("line", [](const Message& msg) { return OrNone(msg.line); }, "the line from 1; None where there is none")
        .def_property_readonly("column", [](const Message& msg) { return OrNone(msg.line > 0 ? msg.column : 0); }, "the column from 1; None where there is none")
        .def("__str__", [](const Message& msg) { return msg.cli; })
        .def("__repr__", [](const Message& msg) {
            return "<mudsetup.Message " + msg.severity + ": " + msg.cli + ">";
        });

    py::class_<Boundary>(m, "Boundary", "An open boundary of the mesh, as the host lists it.")
        .def_property_readonly("name", [](const Boundary& b) { return b.Node()->Identifier(); }, "the name the mesh gives the boundary")
        .def_property_readonly("code", [](const Boundary& b) { return b.Node()->BoundaryCode(); }, "the boundary's code in the mesh")
        .def("__repr__", [](const Boundary& b) {
            return "<mudsetup.Boundary " + py::repr(py::str(b.Node()->Identifier())).cast<std::string>() +
                   " code " + std::to_string(b.Node()->BoundaryCode()) + ">";
        });
    BindSequence(py::class_<Boundaries>(m, "Boundaries", "The open boundaries, in order: a sequence."),
                 &Boundaries::Count, &Boundaries::At, "boundary");

    py::class_<Source>(m, "Source", "A point source of the flow model.")
        .def_property("name", [](const Source& src) { return src.Node()->Name(); }, &SetSourceName, "the source's name (not empty)")
        .def_property("x", [](const Source& src) { return src.Node()->X(); },
                      [](const Source& src, double x) {
                          // The coordinate is checked before X changes, so a non-finite value
                          // leaves the source as it was.
                          src.Node()->X(Coordinate(x, "x"));
                          src.Touched();
                      }, "the easting, in the setup's projection")
        .def_property("y", [](const Source& src) { return src.Node()->Y(); },
                      [](const Source& src, double y) {
                          src.Node()->Y(Coordinate(y, "y"));
                          src.Touched();
                      }, "the northing, in the setup's projection")
        .def_property("include", [](const Source& src) { return src.Node()->Include() != 0; },
                      [](const Source& src, bool on) {
                          src.Node()->Include(on);
                          src.Touched();
                      }, "whether the source takes part in the simulation")
        .def("__repr__", [](const Source& src) {
            const CHDSourceItemKiv* n = src.Node();
            return "<mudsetup.Source " + py::repr(py::str(n->Name())).cast<std::string>() + " at (" +
                   py::repr(py::float_(n->X())).cast<std::string>() + ", " +
                   py::repr(py::float_(n->Y())).cast<std::string>() + ")>";
        });
    py::class_<Sources> sources(m, "Sources",
                                "The point sources, in order: a sequence. Adding or deleting one "
                                "is followed by every list of the module that has an item per source.");
    BindSequence(sources, &Sources::Count, &Sources::At, "source");
    sources
        .def("__delitem__", [](const Sources& l, py::ssize_t i) {
            CHDSourcesKiv* sources = l.s->doc->GetSources();
            // Deletes one item, at the number ItemNumber gives for index i against the current
            // count, and marks the table as edited.
            sources->Delete(ItemNumber(i, l.Count(), "source"), 1);
            sources->SetHasBeenTouched(true);
        }, py::arg("index"))
        .def("append", &Append, py::kw_only(), py::arg("name") = py::none(),
             py::arg("x") = py::none(), py::arg("y") = py::none(), py::arg("include") = true,
             "Adds a source at the end, as the editor's \"Add\" does: the model names it where "
             "name is not given; where x and y are not, it is placed inside the mesh (at the "
             "centre of the element nearest the centre of the mesh's extent, which itself can "
             "lie on land). Returns the new source.");

    py::class_<Setup, SetupPtr> setup(m, "Setup", "An open setup: the host's data and the module.");
    setup
        .def_property_readonly("file", [](const Setup& s) { return s.doc->FileName(); }, "the file read or last saved; \"\" for a new setup")
        .def_property_readonly("warnings", [](const Setup& s) {
            std::vector<Message> out;
            for (const paramfile::Diagnostic& w : s.warnings)
                out.push_back(FromReading(w));
            return out;
        }, "What reading reported (values not used, content no section reads); cleared by a save.")
        .def("validate", &Validate,
             "Validates the setup: reading's warnings, then one message per problem found "
             "(empty when valid), as `mudsetup validate --json` lists them.")
        .def("text", [](Setup& s) { return s.doc->ToText(); },
             "The whole setup in its canonical form, as `mudsetup format` writes it.")
        .def("save", &Save, py::arg("path") = py::none(), py::kw_only(), py::arg("force") = false,
             "Saves atomically: the file is replaced only when the whole write succeeded. "
             "Saved into another folder, relative file names are rewritten to name the same "
             "files from there. Without path, the file read. Raises mudsetup.Error when "
             "saving would drop content that reading reported, when the file read was "
             "changed by another program since, or when the file is read-only, unless "
             "force=True.")
        .def_property_readonly("mesh", [](const Setup& s) -> py::object {
            // The mesh is read again on each access rather than kept on the Setup.
            CDomainKiv* domain = s.doc->GetDomain();
            if (!domain || !domain->MeshExist())
                return py::none();
            std::string error;
            const MeshPtr mesh = domain->NamedMesh(&error);
            // A mesh the domain names but cannot read raises with NamedMesh's message.
            if (!mesh)
                Raise(error, "", 0, 0, true);
            return MeshObject(*mesh);
        }, "The domain's mesh, read from the file the setup names (mudsetup.FileError when it "
           "cannot be read); None for a setup without one.")
        .def("_repr_html_", [](const py::object& self) {
            // The notebook module is imported only when a notebook asks for the HTML.
            return py::module_::import("mudsetup._notebook").attr("setup_html")(self);
        }, "A summary table and a picture of the mesh with its boundaries and sources, for "
           "notebooks.")
        .def_property_readonly("boundaries", [](const SetupPtr& s) { return Boundaries{s}; }, "the open boundaries of the mesh, a sequence")
        .def_property_readonly("sources", [](const SetupPtr& s) { return Sources{s}; }, "the point sources, a sequence")
        .def("__repr__", [](const Setup& s) {
            return "<mudsetup.Setup " + py::repr(py::str(s.doc->FileName())).cast<std::string>() + ">";
        });

    m.def("open", &OpenSetup, py::arg("path"),
          "Reads a setup. Reading's warnings are in .warnings; a syntax error raises "
          "mudsetup.SyntaxError and a file that cannot be read mudsetup.Error.");
    // Returned so that BindSections can add section, sections, model, outputs and dredgers to the
    // same class.
    return setup;
}

}  // namespace mudpy

// What the parts of the Python module share: the open setup that objects point into, the
// errors it raises and the file-name argument.
#pragma once

#include "paramfile/ParamFile.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

class CMesh;
class CSetupDocument;

namespace mudpy {

namespace py = pybind11;

// An open setup. Sections, sources and boundaries hold it by shared pointer and find their
// node again by path or number on every use, so that nothing dangles once a list shrinks.
struct Setup {
    std::unique_ptr<CSetupDocument> doc;
    std::vector<paramfile::Diagnostic> warnings;
};
using SetupPtr = std::shared_ptr<Setup>;

// Raises mudsetup.SyntaxError when the error has a line, mudsetup.FileError (an OSError)
// when file names a file that cannot be read as such (missing, a folder, not permitted) or
// fileProblem says so, else mudsetup.Error: str() is the command line's text, and file, line
// and column are attributes (None where unknown).
[[noreturn]] void Raise(const std::string& text, const std::string& file = {}, int line = 0,
                        int column = 0, bool fileProblem = false);
[[noreturn]] void Raise(const paramfile::Diagnostic& d);

// Python's index (negative from the end) as an item's number from 1; IndexError outside.
int ItemNumber(py::ssize_t index, int count, const char* what);

// len, indexing (negative from the end), slicing and iteration for a list of count() items,
// at(n) giving the n-th from 1.
template <class Class, class List, class Item>
void BindSequence(Class&& cls, int (List::*count)() const, Item (List::*at)(int) const,
                  const char* what) {
    cls.def("__len__", count)
        .def("__getitem__", [count, at, what](const List& list, const py::object& index) -> py::object {
            const int n = (list.*count)();
            if (py::isinstance<py::slice>(index)) {
                py::ssize_t start = 0, stop = 0, step = 0, length = 0;
                if (!py::reinterpret_borrow<py::slice>(index).compute(static_cast<py::ssize_t>(n), &start, &stop, &step, &length))
                    throw py::error_already_set();
                py::list items;
                for (py::ssize_t i = 0; i < length; ++i, start += step)
                    items.append(py::cast((list.*at)(static_cast<int>(start) + 1)));
                return items;
            }
            if (!PyIndex_Check(index.ptr()) || py::isinstance<py::bool_>(index))
                throw py::type_error(std::string(what) + " indices are integers or slices, not " +
                                     py::type::of(index).attr("__name__").cast<std::string>());
            return py::cast((list.*at)(ItemNumber(index.cast<py::ssize_t>(), n, what)));
        }, py::arg("index"))
        .def("__iter__", [count, at](const List& list) {
            py::list items;
            for (int i = 1, n = (list.*count)(); i <= n; ++i)
                items.append(py::cast((list.*at)(i)));
            return py::iter(items);
        });
}

// A file argument: str or os.PathLike.
std::string PathArg(const py::handle& path);
// An argument that names a file, so that signatures and stubs say which types it takes.
struct PathLike {
    std::string path;
};
// Reads the mesh the setup names, once, as the editor's map does: new items the model makes
// are then placed inside it.
void ReadNamedMesh(Setup& s);
// mudsetup.open: raises as the command line reports.
SetupPtr OpenSetup(const PathLike& path);

// Returns the Setup class, which BindSections adds to.
py::class_<Setup, SetupPtr> BindSetup(py::module_& m);
void BindSections(py::module_& m, py::class_<Setup, SetupPtr>& setup);
void BindDiff(py::module_& m);
void BindFields(py::module_& m);
void BindKeywords(py::module_& m);
void BindFiles(py::module_& m);
// A mesh as mudsetup.Mesh: numpy arrays of its nodes and elements, its boundaries.
py::object MeshObject(const CMesh& mesh);
// Setup.import_geometry and Setup.export_geometry.
void BindGeometry(py::class_<Setup, SetupPtr>& setup);

}  // namespace mudpy

namespace pybind11::detail {
template <>
struct type_caster<mudpy::PathLike> {
    PYBIND11_TYPE_CASTER(mudpy::PathLike, const_name("str | os.PathLike[str]"));
    bool load(handle src, bool) {
        if (!PyUnicode_Check(src.ptr()) && !hasattr(src, "__fspath__"))
            return false;
        value.path = mudpy::PathArg(src);
        return true;
    }
    static handle cast(const mudpy::PathLike& p, return_value_policy, handle) {
        return str(p.path).release();
    }
};
}  // namespace pybind11::detail

// The Python module mudsetup: the model library's setups, meshes, data files and keyword
// reference, for scripts and notebooks.
#include "Binding.h"

namespace mudpy {
namespace {

// Created once with the module and kept for the life of the process, as the module is.
PyObject* g_error = nullptr;
PyObject* g_syntaxError = nullptr;

py::object OrNone(int value) { return value > 0 ? py::object(py::int_(value)) : py::object(py::none()); }

}  // namespace

void Raise(const std::string& text, const std::string& file, int line, int column) {
    PyObject* type = line > 0 ? g_syntaxError : g_error;
    py::object error = py::reinterpret_borrow<py::object>(type)(text);
    error.attr("file") = file.empty() ? py::object(py::none()) : py::object(py::str(file));
    error.attr("line") = OrNone(line);
    error.attr("column") = OrNone(line > 0 ? column : 0);
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

void Raise(const paramfile::Diagnostic& d) {
    // As the command line says it: a file with no place to point to gives the reason alone.
    Raise(d.pos.line > 0 ? d.ToString() : d.message, d.file, d.pos.line, d.pos.column);
}

std::string PathArg(const py::handle& path) {
    py::object name = py::module_::import("os").attr("fspath")(path);
    if (!py::isinstance<py::str>(name))
        throw py::type_error("a file name is a str or a path, not bytes");
    return name.cast<std::string>();
}

void BindErrors(py::module_& m) {
    g_error = PyErr_NewExceptionWithDoc(
        "mudsetup.Error",
        "A file that cannot be read or written, or a request the model refuses. str() is the "
        "command line's message; file, line and column say where, None where unknown.",
        PyExc_Exception, nullptr);
    g_syntaxError = PyErr_NewExceptionWithDoc(
        "mudsetup.SyntaxError",
        "A setup file that does not parse: str() is \"FILE:LINE:COLUMN: message\"; file, line "
        "and column are attributes. Nothing was loaded.",
        g_error, nullptr);
    if (!g_error || !g_syntaxError)
        throw py::error_already_set();
    m.add_object("Error", py::reinterpret_borrow<py::object>(g_error));
    m.add_object("SyntaxError", py::reinterpret_borrow<py::object>(g_syntaxError));
}

}  // namespace mudpy

PYBIND11_MODULE(mudsetup, m) {
    m.doc() = "Mud-transport setups from scripts: the same model as the editor and the "
              "command line (docs/python.md).";
    m.attr("__version__") = MUDSETUP_VERSION;
    mudpy::BindErrors(m);
    mudpy::BindKeywords(m);
    auto setup = mudpy::BindSetup(m);
    mudpy::BindSections(m, setup);
    mudpy::BindGeometry(setup);
    mudpy::BindDiff(m);
    mudpy::BindFiles(m);
}

// The extension module mudsetup._core: the model library's setups, meshes, data files and
// keyword reference, for scripts and notebooks. The package mudsetup re-exports it.
#include "Binding.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace mudpy {
namespace {

// The package's exceptions, defined in Python (mudsetup/_errors.py) so that they can be an
// OSError or a SyntaxError as well; kept for the life of the process, as the module is.
PyObject* g_error = nullptr;
PyObject* g_fileError = nullptr;
PyObject* g_syntaxError = nullptr;

py::object OrNone(int value) { return value > 0 ? py::object(py::int_(value)) : py::object(py::none()); }

// A name that cannot be read as a file at all, as opposed to a file whose content is refused.
bool CannotReadFile(const std::string& file) {
    struct stat st {};
    if (file.empty() || file.find('\0') != std::string::npos)
        return false;
    return ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(file.c_str(), R_OK) != 0;
}

}  // namespace

void Raise(const std::string& text, const std::string& file, int line, int column, bool fileProblem) {
    PyObject* type = line > 0 ? g_syntaxError
                     : (fileProblem || CannotReadFile(file)) ? g_fileError
                                                             : g_error;
    py::object error = py::reinterpret_borrow<py::object>(type)(text);
    const py::object name = file.empty() ? py::object(py::none()) : py::object(py::str(file));
    error.attr("file") = name;
    error.attr("line") = OrNone(line);
    error.attr("column") = OrNone(line > 0 ? column : 0);
    if (type == g_syntaxError) {
        error.attr("filename") = name;
        error.attr("lineno") = OrNone(line);
        error.attr("offset") = OrNone(column);
    } else if (type == g_fileError) {
        error.attr("filename") = name;
    }
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

void Raise(const paramfile::Diagnostic& d) {
    // As the command line says it: a file with no place to point to gives the reason alone.
    Raise(d.pos.line > 0 ? d.ToString() : d.message, d.file, d.pos.line, d.pos.column);
}

int ItemNumber(py::ssize_t index, int count, const char* what) {
    const py::ssize_t number = index < 0 ? count + index + 1 : index + 1;
    if (number < 1 || number > count)
        throw py::index_error(std::string(what) + " index out of range");
    return static_cast<int>(number);
}

std::string PathArg(const py::handle& path) {
    py::object name = py::module_::import("os").attr("fspath")(path);
    if (!py::isinstance<py::str>(name))
        throw py::type_error("a file name is a str or a path, not bytes");
    return name.cast<std::string>();
}

namespace {

void BindErrors() {
    py::module_ errors = py::module_::import("mudsetup._errors");
    g_error = py::object(errors.attr("Error")).release().ptr();
    g_fileError = py::object(errors.attr("FileError")).release().ptr();
    g_syntaxError = py::object(errors.attr("SyntaxError")).release().ptr();
}

// pybind11 writes a function's typed signature as the first line of its docstring, which
// inspect.signature cannot read. Python reads a builtin's signature from a docstring that
// starts "name(params)\n--\n\n", so each one is given that line, made from the typed one
// with the types left out; the typed line stays below it for help() and stub generators.
std::vector<std::string> SplitParams(const std::string& params) {
    std::vector<std::string> out;
    int depth = 0;
    char quote = 0;
    std::string current;
    for (size_t i = 0; i < params.size(); ++i) {
        const char c = params[i];
        if (quote) {
            if (c == '\\' && i + 1 < params.size())
                current += params[i++];
            else if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (current.find_first_not_of(' ') != std::string::npos)
        out.push_back(current);
    return out;
}

// "name(self: T, path: object = None, *, force: bool = False) -> None" as
// "(self, path=None, *, force=False)"; empty when it cannot be said. Not "$self": pybind11's
// functions are bound to their record, so inspect would take that for the self it drops.
std::string TextSignature(const std::string& name, const std::string& typed) {
    if (typed.compare(0, name.size() + 1, name + "(") != 0)
        return {};
    // The parameters end at the last ')' before the return type, which holds none.
    const size_t close = typed.rfind(')', typed.rfind(" -> "));
    if (close == std::string::npos || close <= name.size())
        return {};
    std::string text = "(";
    bool first = true;
    for (std::string param : SplitParams(typed.substr(name.size() + 1, close - name.size() - 1))) {
        param.erase(0, param.find_first_not_of(' '));
        const size_t colon = param.find(':');
        const size_t equals = param.find(" = ");
        std::string out = param.substr(0, std::min(colon, equals));
        if (equals != std::string::npos) {
            const std::string value = param.substr(equals + 3);
            // Only values Python can read back as literals; pybind11 writes others as <...>.
            if (value.empty() || value[0] == '<')
                return {};
            out += "=" + value;
        }
        text += (first ? "" : ", ") + out;
        first = false;
    }
    return text + ")";
}

void AddTextSignature(PyObject* function) {
    if (!function || !PyCFunction_Check(function))
        return;
    auto* f = reinterpret_cast<PyCFunctionObject*>(function);
    const char* doc = f->m_ml->ml_doc;
    const char* name = f->m_ml->ml_name;
    if (!doc || !name || std::strstr(doc, "\n--\n\n"))
        return;
    const std::string typed(doc, std::strcspn(doc, "\n"));
    const std::string sig = TextSignature(name, typed);
    if (sig.empty())
        return;
    const std::string whole = std::string(name) + sig + "\n--\n\n" + doc;
    // pybind11 owns the text and frees it with free().
    char* copy = static_cast<char*>(std::malloc(whole.size() + 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, whole.c_str(), whole.size() + 1);
    std::free(const_cast<char*>(doc));
    f->m_ml->ml_doc = copy;
}

void AddTextSignatures(const py::handle& scope, bool isModule) {
    // A class's __dict__ is a read-only proxy; its tp_dict is the dictionary itself.
    const py::dict members = py::reinterpret_borrow<py::dict>(
        isModule ? scope.attr("__dict__").ptr() : reinterpret_cast<PyTypeObject*>(scope.ptr())->tp_dict);
    for (const auto& [key, value] : members) {
        PyObject* v = value.ptr();
        if (PyInstanceMethod_Check(v))
            AddTextSignature(PyInstanceMethod_GET_FUNCTION(v));
        else if (PyCFunction_Check(v))
            AddTextSignature(v);
        else if (isModule && PyType_Check(v) && !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(v),
                                                                   reinterpret_cast<PyTypeObject*>(PyExc_BaseException)))
            AddTextSignatures(value, false);
    }
}

}  // namespace
}  // namespace mudpy

PYBIND11_MODULE(_core, m) {
    m.doc() = "The binding of the model library; use it through the package mudsetup.";
    m.attr("__version__") = MUDSETUP_VERSION;
    mudpy::BindErrors();
    mudpy::BindKeywords(m);
    auto setup = mudpy::BindSetup(m);
    mudpy::BindSections(m, setup);
    mudpy::BindGeometry(setup);
    mudpy::BindDiff(m);
    mudpy::BindFiles(m);
    mudpy::BindFields(m);
    mudpy::AddTextSignatures(m, true);
}

// What the parts of the Python module share: the open setup that objects point into, the
// errors it raises and the file-name argument.
#pragma once

#include "paramfile/ParamFile.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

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

// Raises mudsetup.Error, or mudsetup.SyntaxError when the error has a line: str() is the
// command line's text, and file, line and column are attributes (None where unknown).
[[noreturn]] void Raise(const std::string& text, const std::string& file = {}, int line = 0,
                        int column = 0);
[[noreturn]] void Raise(const paramfile::Diagnostic& d);

// A file argument: str or os.PathLike.
std::string PathArg(const py::handle& path);
// mudsetup.open: raises as the command line reports.
SetupPtr OpenSetup(const py::handle& path);

void BindErrors(py::module_& m);
// Returns the Setup class, which BindSections adds to.
py::class_<Setup, SetupPtr> BindSetup(py::module_& m);
void BindSections(py::module_& m, py::class_<Setup, SetupPtr>& setup);
void BindDiff(py::module_& m);
void BindKeywords(py::module_& m);
void BindFiles(py::module_& m);
// Setup.import_geometry and Setup.export_geometry.
void BindGeometry(py::class_<Setup, SetupPtr>& setup);

}  // namespace mudpy

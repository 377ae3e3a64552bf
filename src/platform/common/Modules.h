// Libraries that only some work needs (GDAL, PROJ, netCDF) come in modules of ours, loaded
// the first time they are used: linked into the programs, they and the libraries they bring
// cost every start of the editor and of the command line tens of MB and of milliseconds.
// A module is lib/mudsetup/modules/NAME in the folder of the program (or of the Python
// package's extension) or in one above it, as the build folder and an install lay them out.
// Its one entry returns a table of functions that starts with its size and version.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace modules {

// What every table starts with; a module of another version, or built from another form
// of the table, is refused, not called.
struct TableHead {
    std::size_t size;
    const char* version;
};

// The table of the module fileName, from its function entry, checked against size and this
// build's version; null with why when none of this build is found.
const void* Load(const char* fileName, const char* entry, std::size_t size, std::string* why);

// Where fileName is looked for from the folder of a program: that folder and each one above
// it, nearest first, each with lib/mudsetup/modules/ appended.
std::vector<std::string> Candidates(const std::string& programFolder, const char* fileName);

// A library's table lists its functions as FUNCTIONS(X) names them:
//   struct Api { modules::TableHead head; FUNCTIONS(MUD_MODULE_POINTER) };
// and its module's source gives it with MUD_MODULE_ENTRY(Api, FUNCTIONS, entry).
#define MUD_MODULE_POINTER(name) decltype(&::name) name;
#define MUD_MODULE_ADDRESS(name) &::name,
#define MUD_MODULE_ENTRY(Table, FUNCTIONS, entry)                                     \
    extern "C" __attribute__((visibility("default"))) const Table* entry() {          \
        static const Table table{{sizeof(Table), MUDSETUP_VERSION},                   \
                                 FUNCTIONS(MUD_MODULE_ADDRESS)};                      \
        return &table;                                                                \
    }

// A loaded table of type Table, or the reason it is not there, for the life of the process.
template <class Table> struct Loaded {
    std::string why;  // made before table, which Load's answer fills
    const Table* table = nullptr;
    Loaded(const char* fileName, const char* entry)
        : table(static_cast<const Table*>(Load(fileName, entry, sizeof(Table), &why))) {}
};

// A library's table: from the module's source where a program links it in (linked, its entry
// declared weak, is then set: the fuzzers), else loaded once. why, when it is not there:
// need followed by what Load said.
template <class Table>
const Table* TableOf(const Table* (*linked)(), const char* fileName, const char* entry,
                     const char* need, std::string* why) {
    if (linked)
        return linked();
    static const Loaded<Table> loaded(fileName, entry);
    if (!loaded.table && why)
        *why = need + loaded.why;
    return loaded.table;
}

}  // namespace modules

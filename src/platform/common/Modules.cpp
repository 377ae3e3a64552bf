/*
 * Finds and opens a module built for this build. It starts from the real folder of the program or
 * shared object that holds this code, then tries lib/mudsetup/modules/NAME there and in each
 * folder above, nearest first. The first regular file that loads and whose entry returns a table
 * of the expected size and this build's version is returned and stays loaded. A refused file is
 * closed and the search goes on. When none fits, why names the folder searched and the last
 * refusal met.
 */
#include "Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace modules {
namespace {

// The folder of the program or shared object this code is part of: the Python package's
// extension is not the process's program.
std::string ThisObjectsFolder() {
    Dl_info info{};
    link_map* map = nullptr;
    std::string path = "/proc/self/exe";
    // The link map of the object holding this function gives its path. A missing or empty name
    // leaves /proc/self/exe, the process's program.
    if (dladdr1(reinterpret_cast<void*>(&ThisObjectsFolder), &info,
                reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
        map && map->l_name && *map->l_name)
        path = map->l_name;
    char real[PATH_MAX];
    // realpath resolves links, so the folder is where the file really lies. A path that cannot be
    // resolved gives an empty folder, and Load then searches nowhere.
    if (!::realpath(path.c_str(), real))
        return {};
    const std::string file = real;
    return file.substr(0, file.find_last_of('/'));
}

}  // namespace

std::vector<std::string> Candidates(const std::string& programFolder, const char* fileName) {
    std::vector<std::string> out;
    std::string folder = programFolder;
    // Trailing slashes go first, so "/a/b/" and "/a/b" give the same candidates with no doubled
    // slash.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // For "/a/b" this yields /a/b/lib/..., /a/lib/... and /lib/.... The cut at the slash in
    // position 0 leaves an empty folder; it has no slash, so the loop ends after the root's
    // candidate.
    for (;;) {
        out.push_back(folder + "/lib/mudsetup/modules/" + fileName);
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos)
            break;
        folder.resize(slash);
    }
    return out;
}

const void* Load(const char* fileName, const char* entry, std::size_t size, std::string* why) {
    const std::string folder = ThisObjectsFolder();
    std::string refused;
    if (!folder.empty())
        for (const std::string& candidate : Candidates(folder, fileName)) {
            struct stat st {};
            // Missing paths and folders are passed over without a refusal, so why only ever blames
            // files that exist.
            if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* e = ::dlerror();
                // Only the last refusal is kept for the message.
                refused = e ? e : candidate + " cannot be loaded";
                continue;
            }
            using Entry = const void* (*)();
            auto get = reinterpret_cast<Entry>(::dlsym(handle, entry));
            const auto* head = static_cast<const TableHead*>(get ? get() : nullptr);
            if (head && head->size == size && std::strcmp(head->version, MUDSETUP_VERSION) == 0)
                return head;  // kept loaded for the life of the process
            refused = candidate + " is of another build";
            ::dlclose(handle);
        }
    if (why)
        *why = std::string(fileName) + " is needed in lib/mudsetup/modules beside the program " +
               (folder.empty() ? std::string() : "(" + folder + ") ") + "or above it; " +
               (refused.empty() ? "none was found" : refused);
    return nullptr;
}

}  // namespace modules

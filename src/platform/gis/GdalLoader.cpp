#include "GdalModule.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace gis {
namespace {

// The folder of the program or shared object this code is part of: the Python package's
// extension is not the process's program.
std::string ThisObjectsFolder() {
    Dl_info info{};
    link_map* map = nullptr;
    std::string path;
    if (dladdr1(reinterpret_cast<void*>(&ThisObjectsFolder), &info,
                reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
        map && map->l_name && *map->l_name)
        path = map->l_name;
    else
        path = "/proc/self/exe";
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
        return {};
    std::string folder = real;
    return folder.substr(0, folder.find_last_of('/'));
}

const GdalFunctions* Load(std::string* why) {
    const std::string folder = ThisObjectsFolder();
    if (folder.empty()) {
        *why = "the program's own folder is not known";
        return nullptr;
    }
    std::string refused;
    for (const std::string& candidate : GdalModuleCandidates(folder)) {
        struct stat st {};
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* e = ::dlerror();
            refused = e ? e : candidate + " cannot be loaded";
            continue;
        }
        using Entry = const GdalFunctions* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, kGdalEntry));
        const GdalFunctions* f = entry ? entry() : nullptr;
        if (f && f->size == sizeof(GdalFunctions) && std::strcmp(f->version, MUDSETUP_VERSION) == 0)
            return f;  // kept loaded for the process's life
        refused = candidate + " is of another build";
        ::dlclose(handle);
    }
    *why = "GIS layers and rasters need " + std::string(kGdalModuleName) +
           " in lib/mudsetup/modules beside the program or above it (from " + folder + "); " +
           (refused.empty() ? "none was found" : refused);
    return nullptr;
}

template <typename Call>
bool Forward(std::string* error, Call call) {
    std::string why;
    if (const GdalFunctions* f = Gdal(&why))
        return call(*f);
    if (error)
        *error = why;
    return false;
}

}  // namespace

std::vector<std::string> GdalModuleCandidates(const std::string& programFolder) {
    std::vector<std::string> out;
    std::string folder = programFolder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    for (;;) {
        out.push_back(folder + "/lib/mudsetup/modules/" + kGdalModuleName);
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos)
            break;
        folder.resize(slash);
    }
    return out;
}

const GdalFunctions* Gdal(std::string* error) {
    static std::string why;
    static const GdalFunctions* const functions = Load(&why);
    if (!functions && error)
        *error = why;
    return functions;
}

bool ReadRasterPicture(const std::string& path, const std::string& projection, int maxSide,
                       RasterPicture& picture, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) {
        return f.readRasterPicture(path, projection, maxSide, picture, error);
    });
}

bool ReadRasterWindow(const std::string& path, const std::string& projection,
                      const RasterWindow& window, RasterPicture& picture, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) {
        return f.readRasterWindow(path, projection, window, picture, error);
    });
}

bool ReadLayer(const LayerRequest& request, LayerContents* contents, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) { return f.readLayer(request, contents, error); });
}

bool ListLayers(const std::string& path, std::vector<LayerInfo>* layers, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) { return f.listLayers(path, layers, error); });
}

bool WriteLayers(const std::string& path, const std::string& projection,
                 const std::vector<OutLayer>& layers, std::vector<std::string>* written,
                 std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) {
        return f.writeLayers(path, projection, layers, written, error);
    });
}

}  // namespace gis

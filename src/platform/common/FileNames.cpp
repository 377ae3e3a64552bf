/*
 * Path helpers for file names stored in setups. RealPath gives an absolute path with existing
 * links followed, and SystemPath pays for that only when a ".." component could cross a link.
 * IsAbsoluteFileName accepts both POSIX and Windows absolute forms, and RebasedFileName
 * re-expresses a relative name for another folder. The filesystem calls use their error_code
 * overloads, and on failure the code falls back to lexical normalisation rather than throwing.
 */
#include "FileNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <limits.h>

namespace fs = std::filesystem;

namespace {

// An all-whitespace string gives an empty view; "  a b \n" gives "a b".
std::string_view Trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The first folder below the root, empty for the root itself.
fs::path TopFolder(const fs::path& p) {
    // For "/home/u/x" the iteration yields "/", "home", ..., so skipping the root gives "home";
    // for a relative "a/b" it gives "a".
    auto it = p.begin();
    if (it != p.end() && p.has_root_directory())
        ++it;
    return it == p.end() ? fs::path() : *it;
}

}  // namespace

std::string RealPath(const std::string& path) {
    // No system opens such a name; taking it apart would cost its length many times over.
    if (path.size() >= PATH_MAX)
        return path;
    std::error_code ec;
    // If the path cannot be made absolute, its lexical form is returned, which may still be
    // relative.
    const fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return fs::path(path).lexically_normal().string();
    // weakly_canonical resolves the part that exists and normalises the rest; if it fails, the
    // absolute path is normalised lexically instead.
    const fs::path real = fs::weakly_canonical(absolute, ec);
    return (ec ? absolute.lexically_normal() : real).string();
}

std::string SystemPath(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return path;
    const fs::path p(path);
    // "a/../b" goes through RealPath and comes back absolute; "a/./b" is only normalised to "a/b".
    if (std::find(p.begin(), p.end(), fs::path("..")) != p.end())
        return RealPath(path);
    return p.lexically_normal().string();
}

bool IsAbsoluteFileName(std::string_view name) {
    name = Trimmed(name);
    if (name.empty())
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return true;
    // A drive letter: no folder here leads there.
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

std::string RebasedFileName(std::string_view name, const std::string& fromFolder,
                            const std::string& toFolder) {
    const std::string_view trimmed = Trimmed(name);
    // Such names come back exactly as given, surrounding whitespace included.
    if (trimmed.empty() || IsAbsoluteFileName(trimmed) || trimmed.size() >= PATH_MAX)
        return std::string(name);
    const fs::path from = RealPath(fromFolder);
    const fs::path to = RealPath(toFolder);
    if (from == to)
        return std::string(name);
    std::string slashed(trimmed);
    // Backslashes become '/' so the name splits into folders on systems where '\' is an ordinary
    // character.
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const fs::path file = RealPath((fs::path(fromFolder) / slashed).string());
    // Example: the file /data/a/x seen from /home/u has top folders "data" and "home", so the
    // absolute "/data/a/x" is returned.
    if (TopFolder(file) != TopFolder(to))
        return file.string();
    // Example: /home/u/run/in.txt from /home/u/setup gives "../run/in.txt".
    const fs::path relative = file.lexically_relative(to);
    if (relative.empty())
        return file.string();
    std::string out = relative.string();
    // An old name that used only '\' gets the result back in that form, for example
    // "..\run\in.txt".
    const bool backslashes = trimmed.find('\\') != std::string_view::npos &&
                             trimmed.find('/') == std::string_view::npos;
    if (backslashes)
        std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

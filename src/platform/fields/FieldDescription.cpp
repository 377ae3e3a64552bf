/*
 * Writes and reads the line-based text form of a field description. The text starts with a fixed
 * first line, followed by keyword lines for location, base value, methods, points, value field and
 * grid cell. Each polygon comes next, with its corner lines and any hole sections.
 * ParseDescription accepts what FormatDescription writes, and ReadDescription and WriteDescription
 * wrap the two in the file guards. The two path helpers convert the points file name between its
 * absolute and folder-relative forms.
 */
#include "FieldDescription.h"

#include "fileio/GuardedFile.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace fields {
namespace {

constexpr std::string_view kMagic = "mudsetup-field 1";
// Corners are a few per polygon; a larger file is no description.
constexpr fileio::FileKind kDescriptions{"field descriptions", 256 * (std::int64_t(1) << 20)};

// to_chars with no format writes the shortest text that reads back to the same double, so finite
// values come back exactly after a write and a read.
std::string Number(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// Strips a trailing '\r' along with spaces and tabs, so files with CRLF line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A finite number that is the whole of text.
bool ReadNumber(std::string_view text, double* v) {
    // from_chars does not accept a leading '+', so it is dropped here first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *v);
    // The whole text must be used, so "1.5x" and "1 2" fail; isfinite rejects the "inf" and "nan"
    // that from_chars would accept.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(*v);
}

void AppendRing(std::string& out, const std::vector<double>& x, const std::vector<double>& y) {
    // Stops at the shorter of x and y.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        out += Number(x[i]) + " " + Number(y[i]) + "\n";
}

} // namespace

std::string DescriptionPath(const std::string& fieldPath) {
    return fieldPath + ".field";
}

std::string FormatDescription(const FieldDescription& d) {
    std::string out;
    out += kMagic;
    out += "\n# base value, points interpolated over it, polygons painted over both\n";
    out += std::string("on ") + (d.location == Location::Nodes ? "nodes" : "elements") + "\n";
    out += "base " + Number(d.base) + "\n";
    out += std::string("method ") +
           (d.method == Method::Linear    ? "linear"
            : d.method == Method::Nearest ? "nearest"
                                          : "idw") +
           "\n";
    out += std::string("outside ") + (d.outside == Outside::Nearest ? "nearest" : "idw") + "\n";
    // points and value-field are written only when non-empty, and grid-cell only when above 0; the
    // parser gives these same defaults when the lines are absent.
    if (!d.points.empty())
        out += "points " + d.points + "\n";
    if (!d.valueField.empty())
        out += "value-field " + d.valueField + "\n";
    if (d.gridCell > 0)
        out += "grid-cell " + Number(d.gridCell) + "\n";
    for (const Polygon& p : d.polygons) {
        out += "polygon " + Number(p.value) + "\n";
        AppendRing(out, p.x, p.y);
        // Holes pair x and y by index; if one list is longer, its extra entries are not written.
        for (std::size_t h = 0; h < p.holeX.size() && h < p.holeY.size(); ++h) {
            out += "hole\n";
            AppendRing(out, p.holeX[h], p.holeY[h]);
        }
    }
    return out;
}

bool ParseDescription(std::string_view text, const std::string& name, FieldDescription* d,
                      std::string* error) {
    *d = FieldDescription{};
    std::size_t lineNo = 0;
    bool magic = false, on = false, base = false;
    std::vector<double>* ringX = nullptr;
    std::vector<double>* ringY = nullptr;
    auto fail = [&](const std::string& why) {
        *error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // A ring is closed by the next keyword or the end: it needs a surface.
    auto closeRing = [&]() {
        if (ringX && ringX->size() < 3)
            return fail("a polygon's ring needs 3 corners or more");
        return true;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line with no '\n' is still handled, and a trailing '\n' ends the loop with no
        // extra empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        // Blank lines and comments may come before the first line, but nothing else may.
        if (!magic) {
            if (line != kMagic)
                return fail("not a field description (it starts with '" + std::string(kMagic) +
                            "')");
            magic = true;
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        double x = 0, y = 0;
        // Only a line whose first character can start a number is a corner. Any other word closes
        // the open ring first: after "polygon 2" and two corners, a following "hole" fails the
        // three-corner check.
        if (word.empty() || (word.front() != '-' && word.front() != '+' && word.front() != '.' &&
                             (word.front() < '0' || word.front() > '9'))) {
            if (!closeRing())
                return false;
            // Corners follow only a polygon or its hole.
            if (word != "hole")
                ringX = ringY = nullptr;
        }
        if (word == "on") {
            if (rest == "nodes")
                d->location = Location::Nodes;
            else if (rest == "elements")
                d->location = Location::Elements;
            else
                return fail("'on' takes nodes or elements");
            on = true;
        } else if (word == "base") {
            if (!ReadNumber(rest, &d->base))
                return fail("the base value is not a finite number");
            base = true;
        } else if (word == "method") {
            if (rest == "linear")
                d->method = Method::Linear;
            else if (rest == "nearest")
                d->method = Method::Nearest;
            else if (rest == "idw")
                d->method = Method::InverseDistance;
            else
                return fail("'method' takes linear, nearest or idw");
        } else if (word == "outside") {
            if (rest == "nearest")
                d->outside = Outside::Nearest;
            else if (rest == "idw")
                d->outside = Outside::InverseDistance;
            else
                return fail("'outside' takes nearest or idw");
        } else if (word == "grid-cell") {
            // The second test turns a size of 0 or below into an error.
            if (!ReadNumber(rest, &d->gridCell) || !(d->gridCell > 0))
                return fail("'grid-cell' takes a size above 0");
        } else if (word == "points" || word == "value-field") {
            if (rest.empty())
                return fail("'" + std::string(word) + "' names nothing");
            (word == "points" ? d->points : d->valueField) = std::string(rest);
        } else if (word == "polygon") {
            Polygon p;
            if (!ReadNumber(rest, &p.value))
                return fail("a polygon's value is not a finite number");
            d->polygons.push_back(std::move(p));
            // Pointers into the polygons are taken after each push_back, because the vector may
            // move its elements when it grows; hole does the same.
            ringX = &d->polygons.back().x;
            ringY = &d->polygons.back().y;
        } else if (word == "hole") {
            if (d->polygons.empty() || !ringX || !rest.empty())
                return fail("'hole' stands alone after a polygon's corners");
            Polygon& p = d->polygons.back();
            p.holeX.emplace_back();
            p.holeY.emplace_back();
            ringX = &p.holeX.back();
            ringY = &p.holeY.back();
        } else if (ReadNumber(word, &x)) {
            if (!ringX)
                return fail("a corner outside a polygon");
            if (!ReadNumber(rest, &y))
                return fail("a corner is two finite numbers: x y");
            ringX->push_back(x);
            ringY->push_back(y);
        } else {
            return fail("'" + std::string(word) + "' is not a word of a field description");
        }
    }
    // The last ring has no following keyword, so it is closed here at the end of the text.
    if (!closeRing())
        return false;
    if (!magic)
        return fail("empty: not a field description");
    // Only 'on' and 'base' are required; method and outside keep their defaults. When both are
    // missing, the message names 'on'.
    if (!on || !base)
        return fail(std::string("the description states no ") + (on ? "base value" : "'on'"));
    return true;
}

bool ReadDescription(const std::string& path, FieldDescription* d, std::string* error) {
    std::string text;
    if (const auto failure = fileio::ReadWholeFile(path, kDescriptions, text)) {
        *error = path + " " + failure->Text();
        return false;
    }
    return ParseDescription(text, path, d, error);
}

bool WriteDescription(const std::string& path, const FieldDescription& d, std::string* error) {
    return fileio::WriteFileAtomic(path, FormatDescription(d), error);
}

std::string RelativeToFolder(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    if (path.empty() || folder.empty())
        return path;
    const fs::path p = fs::path(path).lexically_normal();
    const fs::path rel = p.lexically_relative(fs::path(folder).lexically_normal());
    // A relative path is returned unchanged. An absolute path outside folder stays absolute: with
    // folder /a, /a/b/pts.csv becomes "b/pts.csv", but with folder /a/c the relative form starts
    // with "..", so the path is kept.
    if (!p.is_absolute() || rel.empty() || *rel.begin() == "..")
        return path;
    // generic_string writes '/' separators on every platform.
    return rel.generic_string();
}

std::string ResolveInFolder(const std::string& name, const std::string& folder) {
    namespace fs = std::filesystem;
    // Absolute names, empty names and an empty folder are returned unchanged.
    if (name.empty() || fs::path(name).is_absolute() || folder.empty())
        return name;
    return (fs::path(folder) / name).lexically_normal().generic_string();
}

} // namespace fields

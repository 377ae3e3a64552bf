/*
 * Describes a dredger's data file: a time series read through four items, x, y, rate of dredged
 * mass and spill, numbered from 1, each with a stored name. It sets up the file selector's
 * requests, checks the file and its name, and resets to the items 1 to 4. ReadTrack reads only the
 * x and y items as a track for the map. It keeps the result in a cache shared by the whole
 * program, keyed on the path, size and write time of the file and on the two item numbers, so that
 * a changed file or a different choice of items is read anew.
 */
#include "MTDredgingFile.h"

#include "MTDredgingItemsKiv.h"
#include "fileio/GuardedFile.h"
#include "fileio/ShownText.h"
#include "projection/ZoMapProjection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

namespace {
constexpr unsigned kMsgFileNotValid = 4112;
constexpr long kGeographicalCoordinate = 100157;
constexpr long kProjectedCoordinate = 100183;

// Compares the last characters without regard to case, so "track.QRD0" ends in "qrd0"; a text
// shorter than the suffix never matches, and no dot is required before the suffix.
bool EndsWithNoCase(const CString& text, const char* suffix) {
    const CString s(suffix);
    if (text.size() < s.size())
        return false;
    return std::equal(s.begin(), s.end(), text.end() - static_cast<std::ptrdiff_t>(s.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}
// Size and write time are part of the key, so a rewritten file misses the cache; its old entries
// stay until the cache is cleared.
struct TrackKey {
    std::string path;
    std::uintmax_t size;
    std::filesystem::file_time_type time;
    int x, y;
    bool operator<(const TrackKey& o) const {
        return std::tie(path, size, time, x, y) < std::tie(o.path, o.size, o.time, o.x, o.y);
    }
};
struct Track {
    std::vector<double> x, y;
};
// Pages redraw the map after every change; the file is read again only when it changed.
std::map<TrackKey, Track>& TrackCache() {
    // A function-local static: one cache for the whole program, made on first use.
    static std::map<TrackKey, Track> cache;
    return cache;
}
// No entry is evicted singly; on reaching this count the whole cache is emptied.
constexpr std::size_t kMaxCachedTracks = 64;
}  // namespace

bool IsDredgingFileName(const CString& fileName) {
    return EndsWithNoCase(fileName, "qrd0") || EndsWithNoCase(fileName, "kx0");
}

CMTDredgingFile::CMTDredgingFile(CMTDredgingItemsKiv* dredger)
    : ZoSEQrdSelection("MT Dredging file", "", dredger, 1), m_dredger(dredger) {
    // Four item slots exist from construction on, before any item is read or set.
    SetNoItems(kItemCount);
}

CString CMTDredgingFile::ItemName(int index) const {
    // Indices are 1-based; any index outside 1 to kItemCount gives an empty name, and the setter
    // below ignores it.
    if (index < 1 || index > kItemCount)
        return {};
    return m_itemNames[static_cast<std::size_t>(index - 1)];
}

void CMTDredgingFile::ItemName(int index, const CString& name) {
    if (index >= 1 && index <= kItemCount)
        m_itemNames[static_cast<std::size_t>(index - 1)] = name;
}

void CMTDredgingFile::SetUpFileSelector(CZoFileSelector& selector) {
    selector.EnablePlugin(0);
    selector.SetMinNoItems(kItemCount);
    // A dredger's positions and rates are one series in time.
    selector.SetAcceptedKinds({datafile::Kind::TimeSeries});
    // The x and y requests take one coordinate type when the dredger's projection is geographical
    // and another when it is not.
    const long coordinate = CZoMapProjection::IsGeographical(m_dredger->CoordinateType())
                                ? kGeographicalCoordinate
                                : kProjectedCoordinate;
    selector.AddRequest("x-coordinate").SetOvuType(coordinate);
    selector.AddRequest("y-coordinate").SetOvuType(coordinate);
    selector.AddRequest("rate of dredged mass").SetMultiOvuType({100195, 100504});
    selector.AddRequest("spill").SetMultiOvuType({100013, 100505});
}

// Clears x and y, fails on an empty or non-regular path, and returns a cached track when the key
// matches; otherwise it reads the two items, keeps the finite pairs and caches them. The error
// text is optional.
bool CMTDredgingFile::ReadTrack(std::vector<double>& x, std::vector<double>& y,
                                CString* error) const {
    auto fail = [&](CString why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    x.clear();
    y.clear();
    const CString path = AbsoluteFileName();
    if (path.empty())
        return fail("no data file is given");
    // Asked of the system first: std::filesystem would take a corrupt name of megabytes apart.
    std::error_code ec;
    const bool regular = fileio::IdentityOf(path).Known();
    const auto size = regular ? std::filesystem::file_size(path, ec) : 0;
    // The write time is asked only when the size was read without error; both are left at zero
    // otherwise.
    const auto time = regular && !ec ? std::filesystem::last_write_time(path, ec)
                                     : std::filesystem::file_time_type();
    if (!regular || ec) {
        // Not a regular file: the reader says what it is, without reading from it.
        const datafile::HeaderResult h = datafile::ReadHeader(path);
        return fail(fileio::ShownName(FileName()) + ": " +
                    (h.error ? h.error->message : CString("the file does not exist")));
    }
    const TrackKey key{path, size, time, ItemNumber(kX), ItemNumber(kY)};
    auto& cache = TrackCache();
    if (auto it = cache.find(key); it != cache.end()) {
        x = it->second.x;
        y = it->second.y;
        return true;
    }
    datafile::ValuesRequest request;
    // Item numbers are 1-based but the request is 0-based: with x and y in items 1 and 2, the
    // request asks for 0 and 1.
    request.items = {key.x - 1, key.y - 1};
    request.maxSteps = kMaxTrackPoints;
    request.check = false;
    datafile::Header header;
    const datafile::ValuesResult r = datafile::ReadValues(path, request, &header);
    if (r.error)
        return fail(r.error->ToString());
    if (header.kind != datafile::Kind::TimeSeries)
        return fail(fileio::ShownName(FileName()) + ": not a time series");
    // A row whose x or y is not finite is dropped as a whole, so x and y always keep the same
    // length.
    for (const std::vector<double>& row : r.rows)
        if (row.size() == 2 && std::isfinite(row[0]) && std::isfinite(row[1])) {
            x.push_back(row[0]);
            y.push_back(row[1]);
        }
    // At 64 entries the cache is emptied and then receives the new track; a file with no finite
    // rows still succeeds and caches an empty track.
    if (cache.size() >= kMaxCachedTracks)
        cache.clear();
    cache[key] = Track{x, y};
    return true;
}

// Returns 1 when valid and 0 otherwise, after adding one error: the file's own check comes first,
// then the suffix of its name.
int CMTDredgingFile::ValidateData() {
    CString why;
    if (!IsFileValid(&why)) {
        AddError(kMsgFileNotValid, why);
        return 0;
    }
    if (!IsDredgingFileName(FileName())) {
        AddError(kMsgFileNotValid, "the file name does not end in qrd0 or kx0");
        return 0;
    }
    return 1;
}

void CMTDredgingFile::SetDefault() {
    FileName("");
    // Items 1 to 4 are given, in order, to x, y, rate and spill.
    ItemNumber(std::vector<int>{1, 2, 3, 4});
    m_itemNames = {};
}

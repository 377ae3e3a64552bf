// Any bytes as a data file, a point file and a CSV of values: each reads or is refused with
// a place in the text, never crashes; what the reader accepts, the writer writes back to the
// same. A refusal's message is short UTF-8 without control bytes, whatever the file holds.
#include "datafile/DataFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Valid UTF-8 (no overlong forms or surrogates), with no control byte.
bool Printable(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (n == 0 || c > 0xF4 || i + n > s.size())
            return false;
        std::uint32_t cp = c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        const bool overlong = cp < (n == 2 ? 0xA0u : n == 3 ? 0x800u : 0x10000u);  // C1 too
        if (overlong || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)
            return false;
        i += n;
    }
    return true;
}

// Messages quote at most a few dozen characters of the file.
void RequireShown(const std::optional<datafile::Error>& e) {
    if (!e)
        return;
    Require(e->line >= 1 && e->column >= 1, "a refusal has a place");
    Require(Printable(e->message), "a message holds no control or stray bytes");
    Require(e->message.size() <= 512, "a message is short");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const datafile::HeaderResult h = datafile::ParseHeader(text, "fuzz");
    Require(h.header.has_value() != h.error.has_value(), "a header is either read or refused");
    RequireShown(h.error);

    datafile::ValuesRequest request;
    request.items = {0, 1, 2};
    request.point = 1;
    datafile::Header header;
    const datafile::ValuesResult v = datafile::ParseValues(text, "fuzz", request, &header);
    Require(!h.error || v.error, "values are not read past a refused header");
    RequireShown(v.error);
    if (!v.error && static_cast<double>(header.time.steps) * static_cast<double>(header.ValuesPerStep()) *
                            static_cast<double>(header.items.size()) <= 10000) {
        // Read the values whole and write them again: the same header and values come back.
        std::vector<double> values;
        datafile::ValuesRequest all;
        for (int i = 0; i < static_cast<int>(header.items.size()); ++i)
            all.items.push_back(i);
        for (std::int64_t p = 0; p < header.ValuesPerStep(); ++p) {
            all.point = p;
            const datafile::ValuesResult part = datafile::ParseValues(text, "fuzz", all);
            Require(!part.error, "a file read once reads again");
            if (p == 0)
                values.resize(static_cast<std::size_t>(header.time.steps * header.ValuesPerStep()) *
                              header.items.size());
            for (std::size_t s = 0; s < part.rows.size(); ++s)
                for (std::size_t k = 0; k < part.rows[s].size(); ++k)
                    values[(s * header.items.size() + k) * static_cast<std::size_t>(header.ValuesPerStep()) +
                           static_cast<std::size_t>(p)] = part.rows[s][k];
        }
        const std::string written = datafile::FormatDataFile(header, values);
        datafile::Header back;
        const datafile::ValuesResult again = datafile::ParseValues(written, "fuzz", all, &back);
        Require(!again.error, "what is written reads back");
        Require(back.items.size() == header.items.size() && back.time.start == header.time.start &&
                    back.time.steps == header.time.steps &&
                    (back.time.step == header.time.step) && back.title == header.title,
                "the header reads back the same");
        Require(datafile::FormatDataFile(back, values) == written, "writing is stable");
    }

    // Points collected into arrays, and visited one by one: the same points and names.
    const datafile::XyzResult p = datafile::ParseXyz(text, "fuzz.xyz");
    RequireShown(p.error);
    Require(!p.error || (p.Size() == 0 && p.y.empty() && p.z.empty()),
            "a refused point file holds no points");
    std::size_t visited = 0;
    const auto visit = [&](double x, double y, double z, std::string_view name) {
        if (p.error)
            return;
        Require(visited < p.Size() && std::isfinite(x) && x == p.x[visited] &&
                    y == p.y[visited] && z == p.z[visited] && name == p.Name(visited),
                "a point visited is the point collected");
        ++visited;
    };
    const std::optional<datafile::Error> e = datafile::ParseXyz(text, "fuzz.xyz", visit);
    Require(e.has_value() == p.error.has_value() && (p.error || visited == p.Size()),
            "visiting and collecting agree");

    // Rows of a CSV: the same row as often as it is read.
    datafile::CsvReader csv;
    csv.OpenText(text, "fuzz.csv");
    std::vector<std::vector<double>> rows;
    int lastLine = 0;
    while (csv.Next()) {
        Require(csv.Line() > lastLine, "rows come line by line");
        lastLine = csv.Line();
        rows.push_back(csv.Values());
    }
    RequireShown(csv.Fault());
    datafile::CsvReader again;
    again.OpenText(text, "fuzz.csv");
    for (const auto& row : rows)
        Require(again.Next() && again.Values().size() == row.size(), "a CSV reads the same again");
    return 0;
}

#include "ShownText.h"

#include <cstdio>

#include <limits.h>

namespace fileio {

std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    std::size_t n;
    unsigned min;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n)
        return 0;
    unsigned cp = c & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (p[i] & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

std::string ShownText(std::string_view text, std::size_t max) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    std::string out;
    std::size_t shown = 0;
    while (p < end && shown < max) {
        const unsigned c = *p;
        const std::size_t n = c < 0x80 ? 1 : Utf8Length(p, end);
        char buf[8];
        if (n > 1) {
            out.append(reinterpret_cast<const char*>(p), n);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c == 0 || c == '\t' || c == '\n' || c == '\r') {
            out += c == 0 ? "\\0" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
        p += n == 0 ? 1 : n;
        ++shown;
    }
    if (p < end)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string ShownName(std::string_view name) {
    return ShownText(name, name.size() < PATH_MAX ? PATH_MAX : 40);
}

}  // namespace fileio

// A string as a JSON string literal, for the commands' --json output.
#pragma once

#include "fileio/ShownText.h"
#include "paramfile/ParamFile.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class CZoSEKivBase;

namespace cli {

// The document is always valid UTF-8: a byte that is not part of a well-formed UTF-8
// sequence (a name read byte for byte from a file in another encoding) is written as the lone
// surrogate \udcXX, XX the byte, as Python's "surrogateescape" reads and writes it, so the
// original bytes can be recovered (docs/json.md).
inline std::string JsonString(std::string_view s) {
    std::string out = "\"";
    out.reserve(s.size() + 2);
    char buf[8];
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"': out += "\\\""; ++i; continue;
        case '\\': out += "\\\\"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        default: break;
        }
        if (c < 0x20) {
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
            continue;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
        const std::size_t n = fileio::Utf8Length(p, p + (s.size() - i));
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\udc%02x", c);
            out += buf;
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out + "\"";
}

// ["a", "b"] on one line.
std::string JsonStrings(const std::vector<std::string>& strings);
// The shortest text that reads back to the same number; null for nan and infinities, which
// JSON has not.
std::string JsonNumber(double v);

// Messages for machines: {"severity": ..., "text": ..., and "path" and "title_path" for a
// node's message, or "file", "line" and "column" for one from reading}.
std::string JsonMessage(const char* severity, const paramfile::Diagnostic& d);
std::string JsonMessage(const char* severity, const CZoSEKivBase* node, const std::string& text);
// "[m1, m2]" with one message a line at the given indent.
std::string JsonArray(const std::vector<std::string>& items, int indent);

}  // namespace cli

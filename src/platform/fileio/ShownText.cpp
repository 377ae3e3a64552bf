/*
 * Turns text read from files into message text. ShownText copies well-formed UTF-8 characters and
 * escapes control bytes, DEL and bytes that are not UTF-8, then cuts the text after max characters
 * and states its full length. Utf8Length decides, one character at a time, whether a lead byte
 * begins a character that can be copied as it is. CountCharacters gives the length that a cut text
 * reports.
 */
#include "ShownText.h"

#include <algorithm>
#include <cstdio>

#include <limits.h>

namespace fileio {

// Only lead bytes C2..F4 can start a multi-byte sequence, so C0 and C1, which could only begin
// overlong two-byte forms, return 0 here.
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
    // Masks off the n length bits of the lead byte: 0x7F >> 3 is 0x0F for a three-byte lead. For
    // E2 82 AC the value builds as 0x2, then 0x82, then 0x20AC, which passes the minimum of 0x800,
    // so the length is 3.
    unsigned cp = c & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (p[i] & 0x3Fu);
    }
    // The minimum rejects overlong three- and four-byte forms that the lead-byte ranges let
    // through, such as E0 80 80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

std::int64_t CountCharacters(std::string_view text) {
    return static_cast<std::int64_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Only continuation bytes (10xxxxxx) are left out, so a stray non-UTF-8 byte still counts
        // as one character.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string ShownText(std::string_view text, char quote, std::size_t max, std::int64_t whole) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    std::string out;
    if (quote)
        out += quote;
    std::size_t shown = 0;
    for (; p < end && shown < max; ++shown) {
        const unsigned c = *p;
        // A length of 0 falls to the escape branch below, which shows the single lead byte as \xHH
        // and moves on by one byte.
        const std::size_t n = c < 0x80 ? 1 : Utf8Length(p, end);
        // U+0080..U+009F are controls too (C2 80..C2 9F).
        const bool c1 = n == 2 && c == 0xC2 && p[1] < 0xA0;
        if (n > 1 && !c1) {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
            continue;
        }
        if (c == 0) {
            out += "\\0";
        } else if (c == '\t' || c == '\n' || c == '\r') {
            out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            if (quote && (c == static_cast<unsigned char>(quote) || c == '\\'))
                out += '\\';
            out += static_cast<char>(c);
        }
        ++p;
    }
    // held counts the characters in the bytes given, and whole can say the real token is longer.
    // For "abc" with whole 100, every byte is shown, but 100 > 3, so the text still gets "…" and "
    // (100 characters)".
    const std::int64_t held = CountCharacters(text);
    const std::int64_t length = whole >= 0 ? whole : held;
    if (p == end && length <= held)
        return quote ? out + quote : out;
    out += "\xE2\x80\xA6";
    if (quote)
        out += quote;
    return out + " (" + std::to_string(length) + " characters)";
}

std::string ShownName(std::string_view name) {
    // A name shorter than PATH_MAX bytes cannot have more than PATH_MAX characters, so it is never
    // cut. Only longer names are cut at kShownCharacters.
    return ShownText(name, 0, name.size() < PATH_MAX ? PATH_MAX : kShownCharacters);
}

}  // namespace fileio

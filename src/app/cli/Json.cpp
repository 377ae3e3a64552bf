/*
 * Builds the pieces of the commands' JSON output as text: string arrays, numbers, message objects
 * and indented arrays. Each piece relies on JsonString for escaping, and callers such as Diff join
 * them into one document.
 */
#include "Json.h"

#include "setupeditor/NavigationTree.h"

#include <charconv>
#include <cmath>

namespace cli {

std::string JsonStrings(const std::vector<std::string>& strings) {
    std::string s = "[";
    for (size_t i = 0; i < strings.size(); ++i)
        s += (i ? ", " : "") + JsonString(strings[i]);
    return s + "]";
}

// std::to_chars with no format gives the shortest text that parses back to the same double, for
// example 0.1 as "0.1". 32 bytes is enough for any double.
std::string JsonNumber(double v) {
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string JsonMessage(const char* severity, const paramfile::Diagnostic& d) {
    std::string s = std::string("{\"severity\": \"") + severity + "\", \"text\": " +
                    JsonString(d.message) + ", \"file\": " + JsonString(d.file);
    // The line is added only when known (positive). The column is added only when both the line
    // and the column are positive.
    if (d.pos.line > 0)
        s += ", \"line\": " + std::to_string(d.pos.line);
    if (d.pos.line > 0 && d.pos.column > 0)
        s += ", \"column\": " + std::to_string(d.pos.column);
    return s + "}";
}

std::string JsonMessage(const char* severity, const CZoSEKivBase* node, const std::string& text) {
    return std::string("{\"severity\": \"") + severity + "\", \"text\": " + JsonString(text) +
           ", \"path\": " + JsonString(node ? NodePath(node) : std::string()) +
           ", \"title_path\": " + JsonStrings(NodeTitles(node)) + "}";
}

// indent places the closing bracket, and items sit two spaces deeper. With indent 2, items start
// at 4 spaces and "]" at 2. An empty list is "[]" on one line.
std::string JsonArray(const std::vector<std::string>& items, int indent) {
    if (items.empty())
        return "[]";
    const std::string pad(static_cast<size_t>(indent) + 2, ' ');
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? ",\n" : "\n") + pad + items[i];
    return s + "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
}

}  // namespace cli

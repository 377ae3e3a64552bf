/*
 * Opening, validating and saving setups for the commands. A setup is opened with its error and
 * warnings reported in one of two ways: on standard error, with a null document on failure, or
 * gathered as JSON messages next to a possibly null document. Validation lists each error and
 * counts reading's warnings against validity. A save to a file is first checked by RefuseToDrop,
 * and WriteOut then writes to the file or to standard output. WithoutComments strips '#' comments
 * from setup text while respecting quotes.
 */
#include "SetupFiles.h"

#include "Commands.h"
#include "Json.h"

#include <iostream>

namespace cli {

void ReportOpenError(const paramfile::Diagnostic& e) {
    // A file that cannot be read, or is no setup at all, has no place to point to.
    std::cerr << (e.pos.line > 0 ? e.ToString() : "mudsetup: " + e.message) << "\n";
}

void PrintWarnings(const std::vector<paramfile::Diagnostic>& warnings) {
    for (const paramfile::Diagnostic& w : warnings)
        std::cerr << "warning: " << w.ToString() << "\n";
}

std::unique_ptr<CSetupDocument> OpenOrReport(const std::string& path, std::size_t* warnings) {
    CSetupDocument::OpenResult opened = CSetupDocument::Open(path);
    if (opened.error) {
        ReportOpenError(*opened.error);
        return nullptr;
    }
    PrintWarnings(opened.warnings);
    // warnings is optional and is filled only on success, with the number of warnings already
    // printed.
    if (warnings)
        *warnings = opened.warnings.size();
    return std::move(opened.document);
}

JsonOpen OpenForJson(const std::string& path) {
    CSetupDocument::OpenResult opened = CSetupDocument::Open(path);
    JsonOpen r;
    // The error, if any, comes before the warnings, and doc is then null. Warnings are still
    // gathered on failure.
    if (opened.error)
        r.messages.push_back(JsonMessage("error", *opened.error));
    for (const paramfile::Diagnostic& w : opened.warnings)
        r.messages.push_back(JsonMessage("warning", w));
    r.doc = std::move(opened.document);
    return r;
}

bool ValidateAndList(CSetupDocument& doc, std::ostream& out, std::size_t warnings) {
    // The errors are listed after ValidateAll has run. The result needs ValidateAll to succeed, an
    // empty error list and zero reading warnings.
    const int ok = doc.ValidateAll();
    for (const CZoSEKivGlobalBase::ErrorEntry& e : doc.Errors())
        out << NodePath(e.node) << ": " << e.Text() << "\n";
    return ok && doc.Errors().empty() && warnings == 0;
}

bool RefuseToDrop(const CSetupDocument& doc, const std::string& target, bool force) {
    const std::size_t dropped = doc.DroppedCount();
    // Standard output and force are never refused, and nothing is refused when reading dropped
    // nothing.
    if (dropped == 0 || force || target == "-")
        return false;
    std::cerr << "mudsetup: " << target << " not written: saving would drop "
              << (dropped == 1 ? "the entry" : std::to_string(dropped) + " entries")
              << " reported above; --force writes it anyway\n";
    return true;
}

std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // The text is taken line by line. A last line without a newline still gets one, and a text
    // ending in a newline adds no empty line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Strings take \" escapes; file names double their quote.
        char quote = 0;
        size_t cut = end;
        for (size_t i = start; i < end; ++i) {
            const char c = text[i];
            // A backslash skips the next character only inside double quotes. A single-quoted name
            // ends at the next quote, so a doubled '' closes and reopens the quote with the same
            // effect.
            if (quote == '"' && c == '\\') {
                ++i;
            } else if (quote && c == quote) {
                quote = 0;
            } else if (!quote && (c == '"' || c == '\'')) {
                quote = c;
            } else if (!quote && c == '#') {
                cut = i;
                break;
            }
        }
        // Trailing spaces and tabs are trimmed on every line, comment or not. For example, `a =
        // "x#y"   # note` keeps `a = "x#y"`.
        size_t last = cut;
        while (last > start && (text[last - 1] == ' ' || text[last - 1] == '\t'))
            --last;
        // A line that held only a comment, such as "  # note", is dropped. A blank line, or one of
        // spaces alone, has cut equal to end and is kept as an empty line.
        if (last > start || cut == end)
            out.append(text, start, last - start).append("\n");
        start = end + 1;
    }
    return out;
}

bool WriteOut(CSetupDocument& doc, const std::string& output, bool force) {
    if (output == "-")
        return PrintStdout(doc.ToText());
    std::string error;
    // force is handed to SaveAs. Its message goes through Fail, and the caller turns false into
    // exit 2.
    if (!doc.SaveAs(output, &error, nullptr, false, nullptr, force)) {
        Fail(error);
        return false;
    }
    return true;
}

}  // namespace cli

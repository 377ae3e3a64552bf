/*
 * Builds a report of one setup as a standalone HTML page or as Markdown. The sections go in a
 * fixed order: a summary table, validation messages, figures, every value grouped under its node
 * titles, and optionally the changes since another setup. Writer collects the text in either form,
 * and each section function appends to the same Writer. WriteSetupReport writes Markdown figures
 * as PNG files into a folder beside the report, while HTML embeds them as base64 data. Making a
 * report runs ValidateAll, so it replaces the document's error list.
 */
#include "SetupReport.h"

#include "CryptoApi.h"
#include "SetupAccess.h"
#include "SetupDiff.h"
#include "SetupDocument.h"
#include "datafile/DataFile.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fileio/GuardedFile.h"
#include "hydro/HDSourcesKiv.h"
#include "mesh/Mesh.h"
#include "setupeditor/NavigationTree.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>

namespace {

// Escapes the four characters that would end element text or a double-quoted attribute; every
// other byte is copied unchanged.
std::string Html(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A Markdown table cell: pipes and line breaks would end it.
std::string Cell(const std::string& text) {
    // For example, "a|b\nc" becomes "a\|b c", which keeps the cell on one row of the table.
    std::string out;
    for (char c : text)
        out += c == '|' ? std::string("\\|") : c == '\n' ? std::string(" ") : std::string(1, c);
    return out;
}

// Puts joint between neighbouring parts and never before the first; an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& parts, const char* joint) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i)
        s += (i ? joint : "") + parts[i];
    return s;
}

// Gives a keyword's text only when the lookup succeeds and the keyword is written in the setup;
// otherwise it gives an empty string, so the summary cell stays blank. The lookup's error text is
// dropped.
std::string Value(CSetupDocument& doc, const std::string& path) {
    setupaccess::KeywordValue kv;
    std::string error;
    return setupaccess::GetKeyword(doc, path, &kv, &error) && kv.written ? kv.value : std::string();
}

// Strips one pair of matching outer quotes, so 'a.dfs0' becomes a.dfs0; a single character, or
// quotes that differ at the two ends, stay as they are.
std::string Unquoted(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Writes headings, paragraphs and tables in one of the two forms.
class Writer {
public:
    // markdown picks the form for every later call; the form cannot be changed afterwards.
    explicit Writer(bool markdown) : m_md(markdown) {}

    // In Markdown the heading gets a blank line on each side so that it never joins the text
    // around it; in HTML the level becomes the tag number.
    void Heading(int level, const std::string& text) {
        if (m_md)
            m_out += "\n" + std::string(static_cast<size_t>(level), '#') + " " + text + "\n\n";
        else
            m_out += "<h" + std::to_string(level) + ">" + Html(text) + "</h" + std::to_string(level) + ">\n";
    }
    // Markdown text is written as given, while HTML text is escaped.
    void Paragraph(const std::string& text) {
        m_out += m_md ? text + "\n\n" : "<p>" + Html(text) + "</p>\n";
    }
    // marked[r] flags row r as differing from its default. Rows beyond the end of marked are
    // plain, so the empty default marks nothing.
    void Table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows,
               const std::vector<bool>& marked = {}) {
        // Markdown needs a header row and a separator row with one "---" per column, so both are
        // written even when every heading is empty. The summary's {"", ""} then gives an empty
        // header row.
        if (m_md) {
            m_out += "|";
            for (const std::string& h : head)
                m_out += " " + Cell(h) + " |";
            m_out += "\n|";
            for (size_t i = 0; i < head.size(); ++i)
                m_out += "---|";
            m_out += "\n";
            for (size_t r = 0; r < rows.size(); ++r) {
                m_out += "|";
                for (size_t c = 0; c < rows[r].size(); ++c) {
                    // Only the first cell of a marked row is set in bold.
                    const bool strong = c == 0 && r < marked.size() && marked[r];
                    m_out += " " + std::string(strong ? "**" : "") + Cell(rows[r][c]) + (strong ? "**" : "") + " |";
                }
                m_out += "\n";
            }
            m_out += "\n";
            return;
        }
        // A table of names and values (the summary) goes without a heading row.
        const bool headed = std::any_of(head.begin(), head.end(), [](const std::string& h) { return !h.empty(); });
        m_out += "<table>";
        if (headed) {
            m_out += "<thead><tr>";
            for (const std::string& h : head)
                m_out += "<th>" + Html(h) + "</th>";
            m_out += "</tr></thead>";
        }
        m_out += "<tbody>\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            // The class "changed" matches the rules in kStyle, which set the first cell in bold
            // and add " *" after it.
            m_out += r < marked.size() && marked[r] ? "<tr class=\"changed\">" : "<tr>";
            for (const std::string& cell : rows[r])
                m_out += "<td>" + Html(cell) + "</td>";
            m_out += "</tr>\n";
        }
        m_out += "</tbody></table>\n";
    }
    // An empty list writes nothing at all, not even an empty ul.
    void List(const std::vector<std::string>& items) {
        if (items.empty())
            return;
        if (m_md) {
            for (const std::string& i : items)
                m_out += "- " + i + "\n";
            m_out += "\n";
            return;
        }
        m_out += "<ul>\n";
        for (const std::string& i : items)
            m_out += "<li>" + Html(i) + "</li>\n";
        m_out += "</ul>\n";
    }
    // Markdown links to the PNG by folder/fileName, relative to the report, with the caption
    // unescaped. HTML embeds the PNG bytes as a data URI, so the page needs no other file.
    void Figure(const SetupReportFigure& f, const std::string& folder) {
        if (m_md) {
            m_out += "![" + f.caption + "](" + (folder.empty() ? "" : folder + "/") + f.fileName + ")\n\n";
            return;
        }
        m_out += "<figure><img alt=\"" + Html(f.caption) + "\" src=\"data:image/png;base64," + Base64(f.png) +
                 "\"><figcaption>" + Html(f.caption) + "</figcaption></figure>\n";
    }
    // Gives direct access to the buffer: SetupReport writes the HTML preamble and the closing tags
    // through it and finally moves the buffer out.
    std::string& Text() { return m_out; }

private:
    bool m_md;
    std::string m_out;
};

// The page's own stylesheet. The break rules keep headings with the text that follows and keep
// table rows and figures whole when printed.
const char* const kStyle =
    "body{font-family:sans-serif;font-size:10.5pt;max-width:60em;margin:2em auto;color:#222}"
    "h1{font-size:18pt}h2{font-size:14pt;border-bottom:1px solid #999;margin-top:1.6em;"
    "break-after:avoid}h3{font-size:11pt;margin:1.2em 0 .3em;break-after:avoid}"
    "table{border-collapse:collapse;margin:.3em 0 1em;break-inside:auto}"
    "th,td{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}"
    "th{background:#eee}tr{break-inside:avoid}tr.changed td:first-child{font-weight:bold}"
    "tr.changed td:first-child::after{content:\" *\"}.note{color:#555}"
    "figure{margin:1em 0;break-inside:avoid}figure img{max-width:100%;border:1px solid #ddd}"
    "figcaption{font-size:9.5pt;color:#444}";

// A name that begins with '/' is used as it stands, and so is any name when the document has no
// folder; other names are taken relative to the document's folder. name must not be empty, and
// both callers check this first.
std::string DataFilePath(const CSetupDocument& doc, const std::string& name) {
    const std::string folder = doc.DocumentFolder();
    return name[0] == '/' || folder.empty() ? name : folder + "/" + name;
}

// What a data file holds, for the row that names it: its kind, items and time axis.
std::string DataFileNote(const CSetupDocument& doc, const std::string& value) {
    // Gives an empty note for an empty name or an extension that no data-file kind claims, so the
    // row shows only its value. Otherwise the note reads "kind; item [unit], ...; time axis", or
    // says why the header could not be read.
    const std::string name = Unquoted(value);
    if (name.empty() || !datafile::KindFromExtension(name))
        return {};
    const datafile::HeaderResult r = datafile::ReadHeader(DataFilePath(doc, name));
    if (!r.header)
        return "cannot be read: " + (r.error ? r.error->ToString() : std::string("unknown"));
    std::vector<std::string> items;
    for (const datafile::Item& i : r.header->items)
        items.push_back(i.name + " [" + i.unit + "]");
    return std::string(datafile::KindName(r.header->kind)) + "; " + Joined(items, ", ") + "; " +
           datafile::DescribeTimeAxis(r.header->time);
}

// Rows of names and values. The SHA-256 row shows "-" for a setup that was never saved and the
// error text when a saved file could not be hashed.
void Summary(CSetupDocument& doc, const SetupReportOptions& o, Writer& w) {
    std::vector<std::vector<std::string>> rows;
    const std::string file = doc.FileName();
    std::string error;
    const std::string sha = file.empty() ? std::string() : FileSha256(file, &error);
    rows.push_back({"Setup file", file.empty() ? "(not saved)" : file});
    rows.push_back({"SHA-256", sha.empty() ? (file.empty() ? "-" : error) : sha});
    rows.push_back({"Report made", o.generated});
    rows.push_back({"Made by", "mudsetup " + o.version});
    CDomainKiv* domain = doc.GetDomain();
    std::string mesh = "none";
    // The mesh is read so its counts can be shown; when reading fails, the reason is shown in
    // their place.
    if (domain && domain->MeshExist()) {
        mesh = domain->MeshFile();
        std::string why;
        if (const MeshPtr m = domain->NamedMesh(&why))
            mesh += " (" + std::to_string(m->NodeCount()) + " nodes, " + std::to_string(m->ElementCount()) +
                    " elements, " + std::to_string(m->boundaries.size()) + " open boundaries)";
        else
            mesh += " (cannot be read: " + why + ")";
    }
    rows.push_back({"Mesh", mesh});
    rows.push_back({"Projection", Unquoted(Value(doc, "DOMAIN/projection"))});
    // The Vertical row appears only when the setup has a domain node.
    if (domain)
        rows.push_back({"Vertical", domain->Is3D() ? "three-dimensional, " + std::to_string(domain->LayerTotNum()) + " layers"
                                                   : "two-dimensional"});
    rows.push_back({"Simulation period", "from " + Unquoted(Value(doc, "SIMULATION_PERIOD/start_time")) + ", " +
                                             Value(doc, "SIMULATION_PERIOD/number_of_time_steps") + " steps of " +
                                             Value(doc, "SIMULATION_PERIOD/time_step_interval") + " s"});
    std::vector<std::string> modules;
    // A module is listed only when its value is written and is not "0".
    for (const char* m : {"mud_transport_mode", "spectral_wave_mode", "decoupled_simulation"})
        if (const std::string v = Value(doc, std::string("MODULE_SELECTION/") + m); !v.empty() && v != "0")
            modules.push_back(std::string(m) + " = " + v);
    rows.push_back({"Modules", modules.empty() ? "none" : Joined(modules, ", ")});
    const std::string model = "MUD_TRANSPORT_MODULE/MODEL_DEFINITION/";
    rows.push_back({"Fractions", Value(doc, model + "number_of_fractions")});
    rows.push_back({"Bed layers", Value(doc, model + "number_of_layers")});
    rows.push_back({"Open boundaries", std::to_string(doc.GetBoundaryNames()->GetItemCount())});
    rows.push_back({"Sources", std::to_string(doc.GetSources()->GetItemCount())});
    rows.push_back({"Dredgers", Value(doc, "MUD_TRANSPORT_MODULE/DREDGING/number_of_dredgers")});
    rows.push_back({"Outputs", Value(doc, "MUD_TRANSPORT_MODULE/OUTPUTS/number_of_outputs")});
    // The empty headings make the HTML table go without a heading row.
    w.Table({"", ""}, rows);
}

// Reading warnings come first, in the order they were given, followed by the validation errors.
// Each error is prefixed with its node's titles joined by " > ".
void Validation(CSetupDocument& doc, const std::vector<paramfile::Diagnostic>& warnings, Writer& w) {
    std::vector<std::string> messages;
    for (const paramfile::Diagnostic& d : warnings)
        messages.push_back("warning: " + d.ToString());
    // ValidateAll clears the error list and fills it again, so Errors() holds only this run's
    // findings.
    doc.ValidateAll();
    for (const CZoSEKivGlobalBase::ErrorEntry& e : doc.Errors()) {
        std::vector<std::string> titles;
        for (const CString& t : NodeTitles(e.node))
            titles.push_back(t);
        messages.push_back(Joined(titles, " > ") + ": " + e.Text());
    }
    w.Heading(2, "Validation");
    // The count paragraph uses "message" for one and "messages" for more.
    w.Paragraph(messages.empty() ? "The setup is valid; reading it reported nothing."
                                 : std::to_string(messages.size()) + (messages.size() == 1 ? " message:" : " messages:"));
    w.List(messages);
}

// Values are emitted as they are visited. A change of the first title opens an h2, and a change of
// the full title path opens an h3. flush writes the pending rows before every heading, so each
// table sits under the heading it belongs to. A part that comes back after another one gets a
// second heading.
void Values(CSetupDocument& doc, Writer& w) {
    std::string part, place;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marked;
    const auto flush = [&] {
        if (!rows.empty())
            w.Table({"Value", "Setting", "Unit", "Default"}, rows, marked);
        rows.clear();
        marked.clear();
    };
    ForEachSetupValue(doc, [&](const SetupDifference& d) {
        if (d.kind == SetupDifferenceKind::OtherModule)
            return;
        // A value without titles is grouped by its path.
        const std::string top = d.titles.empty() ? d.path : d.titles.front();
        const std::string here = Joined(d.titles, " > ");
        if (top != part) {
            flush();
            part = top;
            w.Heading(2, top);
            place.clear();
        }
        if (here != place) {
            flush();
            place = here;
            if (d.titles.size() > 1)
                w.Heading(3, Joined(std::vector<std::string>(d.titles.begin() + 1, d.titles.end()), " > "));
        }
        std::string shown = d.newValue;
        const KeywordEntry* decl = setupaccess::FindDeclaration(d.path + "/" + d.keyword);
        if (decl && decl->type == KeywordType::FileName)
            if (const std::string note = DataFileNote(doc, shown); !note.empty())
                shown += " (" + note + ")";
        // A count's default, and one that a pattern names ("Dredger %d"), say nothing of
        // the setup.
        const bool known = d.defaultKnown && d.kind != SetupDifferenceKind::Count &&
                           d.defaultValue.find('%') == std::string::npos;
        // The Default column reads "yes" at the default, gives the default otherwise, and stays
        // blank when no default can be shown.
        rows.push_back({d.label, shown, d.unit, known ? (d.atDefault ? "yes" : d.defaultValue) : std::string()});
        marked.push_back(known && !d.atDefault);
    });
    flush();
}

void Figures(const std::vector<SetupReportFigure>& figures, const std::string& note, const std::string& folder,
             Writer& w) {
    // Without figures and without a note, the Figures section is left out entirely.
    if (figures.empty() && note.empty())
        return;
    w.Heading(2, "Figures");
    if (!note.empty())
        w.Paragraph(note);
    for (const SetupReportFigure& f : figures)
        w.Figure(f, folder);
}

// Collects the distinct time-series files that FileName keywords name. A name is recorded in seen
// only after its declaration check passes, so total counts only those names. Only the first
// kReportSeriesFigures names become series, numbered series_1.png, series_2.png and so on in the
// order they are found.
std::vector<SetupReportSeries> TimeSeries(CSetupDocument& doc, std::size_t* total) {
    std::vector<SetupReportSeries> series;
    std::set<std::string> seen;
    ForEachSetupValue(doc, [&](const SetupDifference& d) {
        if (d.kind == SetupDifferenceKind::OtherModule || d.keyword.empty())
            return;
        const std::string name = Unquoted(d.newValue);
        if (name.empty() || datafile::KindFromExtension(name) != datafile::Kind::TimeSeries)
            return;
        const KeywordEntry* decl = setupaccess::FindDeclaration(d.path + "/" + d.keyword);
        if (!decl || decl->type != KeywordType::FileName || !seen.insert(name).second)
            return;
        if (series.size() < kReportSeriesFigures)
            series.push_back({Joined(d.titles, " > ") + ": " + name, DataFilePath(doc, name),
                              "series_" + std::to_string(series.size() + 1) + ".png"});
    });
    if (total)
        *total = seen.size();
    return series;
}

}  // namespace

// Standard Base64 with '=' padding. For example, "Ma" becomes v = 0x4D6100, whose digits 19, 22
// and 4 give "TWE", followed by one '='.
std::string Base64(const std::string& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Reserves exactly the output size: every started group of three bytes becomes four
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Whole groups of three bytes first; i + 2 < size stops before the one or two bytes that are
    // left over.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[v >> 12 & 63];
        out += kDigits[v >> 6 & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        out += kDigits[v >> 18];
        out += kDigits[v >> 12 & 63];
        // With only one byte left, the third character is padding as well, giving "xx==".
        out += two ? kDigits[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<SetupReportSeries> ReportTimeSeries(CSetupDocument& doc, std::size_t* total) {
    return TimeSeries(doc, total);
}

// For example, "/a/report.md" gives "/a/report_figures".
std::string ReportFigureFolder(const std::string& reportPath) {
    const std::filesystem::path p(reportPath);
    return (p.parent_path() / (p.stem().string() + "_figures")).string();
}

bool WriteSetupReport(const std::string& path, CSetupDocument& doc,
                      const std::vector<paramfile::Diagnostic>& readingWarnings, SetupReportOptions options,
                      std::string* error) {
    // Markdown links name only the folder's own name, so they resolve from the report's folder.
    // options is a copy, so changing it here leaves the caller's options as they were.
    const std::string folder = ReportFigureFolder(path);
    if (options.markdown)
        options.figureFolder = std::filesystem::path(folder).filename().string();
    std::vector<SetupReportFigure> figures;
    const std::string text = SetupReport(doc, readingWarnings, options, &figures);
    // Figures are written before the report. A folder that cannot be made, or any figure that
    // fails, returns false before the report is written. HTML reports need no folder because their
    // figures are embedded.
    if (options.markdown && !figures.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder)) {
            if (error)
                *error = "cannot make the folder '" + folder + "'" + (ec ? ": " + ec.message() : std::string());
            return false;
        }
        for (const SetupReportFigure& f : figures)
            if (!fileio::WriteFileAtomic(folder + "/" + f.fileName, f.png, error))
                return false;
    }
    return fileio::WriteFileAtomic(path, text, error);
}

// Formats the current time in UTC as "YYYY-MM-DD HH:MM UTC".
std::string ReportTime() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
    return buf;
}

// Gives the lowercase hex SHA-256 of the whole file, 64 characters. On any failure it gives an
// empty string and puts the reason into error when one is asked for.
std::string FileSha256(const std::string& path, std::string* error) {
    std::string text;
    if (const std::optional<fileio::Failure> f = fileio::ReadWholeFile(path, fileio::kSetupFiles, text)) {
        if (error)
            *error = f->Text();
        return {};
    }
    // Crypto gives the digest functions, or null with its reason already placed in error.
    const CryptoApi* c = Crypto(error);
    if (!c)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!c->EVP_Digest(text.data(), text.size(), digest, &length, c->EVP_sha256(), nullptr)) {
        if (error)
            *error = "SHA-256 could not be computed";
        return {};
    }
    std::string hex;
    // Two hex digits and the terminating zero.
    char buf[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        hex += buf;
    }
    return hex;
}

// The sections are written in a fixed order into one Writer. drawn receives the figures used, so
// WriteSetupReport can write them to files.
std::string SetupReport(CSetupDocument& doc, const std::vector<paramfile::Diagnostic>& readingWarnings,
                        const SetupReportOptions& o, std::vector<SetupReportFigure>* drawn) {
    Writer w(o.markdown);
    const std::string title = "Model setup: " + (doc.FileName().empty() ? std::string("new setup") : doc.FileName());
    // The HTML preamble replaces the empty buffer before the first heading is written.
    if (!o.markdown)
        w.Text() = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Html(title) +
                   "</title><style>" + kStyle + "</style></head><body>\n";
    w.Heading(1, title);
    Summary(doc, o, w);
    Validation(doc, readingWarnings, w);
    // Figures given in the options are used unless drawFigures is set and there is something to
    // draw. drawFigures may also replace the note.
    std::vector<SetupReportFigure> figures = o.figures;
    std::string note = o.figuresNote;
    if (o.drawFigures) {
        // Asked only when there is something to draw: a large setup without either would
        // otherwise have the drawing program read it again for nothing.
        std::size_t total = 0;
        const std::vector<SetupReportSeries> series = TimeSeries(doc, &total);
        CDomainKiv* domain = doc.GetDomain();
        if ((domain && domain->MeshExist()) || total > 0)
            figures = o.drawFigures(series, total, &note);
        else
            note = "No figures: the setup names no mesh and no time-series file.";
    }
    Figures(figures, note, o.figureFolder, w);
    // The wording matches how Table marks rows in each form: bold in Markdown, and an asterisk
    // from the stylesheet in HTML.
    w.Paragraph("Values are shown in the units chosen for the report; a value that differs from "
                "its declared default is marked" + std::string(o.markdown ? " in bold" : " with *") +
                " and its default given. Data files are named with what they hold.");
    Values(doc, w);
    // The differences run from the older setup to this one. When there are none, the "None"
    // paragraph appears and the empty list adds nothing.
    if (o.since) {
        w.Heading(2, "Changes since " + o.sinceName);
        std::vector<std::string> lines;
        for (const SetupDifference& d : DiffSetups(*o.since, doc))
            lines.push_back(DifferenceText(d));
        if (lines.empty())
            w.Paragraph("None: the setups are the same.");
        w.List(lines);
    }
    if (!o.markdown)
        w.Text() += "</body></html>\n";
    if (drawn)
        *drawn = std::move(figures);
    // The buffer is moved out, leaving the Writer empty; it is not used after this.
    return std::move(w.Text());
}

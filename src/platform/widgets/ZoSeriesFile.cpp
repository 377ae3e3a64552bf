/*
 * Helpers behind the "New" and "Edit" time-series buttons: they build the table's columns from a
 * selector's requests, turn declared keyword ranges into a per-column check, run the table and
 * write its file, and report failures in a message. After each modal step, a QPointer on the
 * parent is checked, so nothing is written if that widget was destroyed meanwhile.
 */
#include "ZoSeriesFile.h"

#include "FemInDataDlg.h"
#include "ZoPrompts.h"
#include "fem/UnitUtil.h"
#include "setupeditor/Keywords.h"
#include "setupeditor/ZoSEKivBase.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Whether the widget that asked went while a modal window was up.
bool Gone(const QPointer<QWidget>& self, const QWidget* parent) { return parent && !self; }

// The note's first line: why the table could not be written.
QString Why(const CZoSeriesTableDlg& table) { return table.Note()->text().split('\n').front(); }

}  // namespace

std::vector<datafile::Item> ZoSeriesItems(const CZoFileSelector& selector) {
    std::vector<datafile::Item> items;
    for (int r = 0; r < selector.RequestCount(); ++r) {
        const CZoItemRequest& request = selector.Request(r);
        // A request with no unit types gets type 0. When no quantity is found, or it has no units,
        // the unit name is left empty.
        const long type = request.OvuTypes().empty() ? 0 : request.OvuTypes().front();
        const QuantityInfo* q = CUnitUtil::FindQuantity(type);
        items.push_back({request.Description(), type, q && !q->units.empty() ? q->units[0].name : ""});
    }
    return items;
}

std::string ZoDeclaredRange(CZoSEKivBase* node, const char* keyword) {
    if (!node)
        return {};
    // The node describes every keyword into a fresh sink, and the first matching entry gives the
    // range. A null node, or an undescribed keyword, gives an empty string.
    KeywordSink sink;
    sink.Begin(node->GetSectionName(), {});
    node->DescribeKeywords(sink);
    for (const KeywordEntry& e : sink.Entries())
        if (e.keyword == keyword)
            return e.range;
    return {};
}

CZoSeriesTableDlg::Check ZoRangeCheck(std::vector<std::string> ranges) {
    std::vector<KeywordBounds> bounds;
    bool any = false;
    for (const std::string& r : ranges) {
        bounds.push_back(ParseKeywordRange(r));
        any = any || !bounds.back().Empty();
    }
    // When no range bounds anything, an empty Check is returned instead of one that passes every
    // value.
    if (!any)
        return {};
    // For example, ranges {"", r} and 1.5 in column 1 that r does not hold give "1.5 is outside
    // the range " followed by r. Column 0 and any column past the end give an empty string,
    // meaning the value is accepted. The C locale keeps the decimal point a '.'.
    return [bounds = std::move(bounds), ranges = std::move(ranges)](std::size_t column, double v) {
        if (column >= bounds.size() || bounds[column].Holds(v))
            return std::string();
        return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest).toStdString() +
               " is outside the range " + ranges[column];
    };
}

CString ZoNewSeriesFile(const CZoFileSelector& selector, QWidget* parent,
                        const CZoSeriesTableDlg::Check& check) {
    CZoSeriesTableDlg table(ZoSeriesItems(selector), parent);
    table.SetCheck(check);
    QPointer<QWidget> self(parent);
    if (ZoRunSeriesTable(table) != QDialog::Accepted || Gone(self, parent))
        return {};
    const QString path = ZoGetSaveFileName(parent, "Save time series", Q(selector.BaseFolder()),
                                           "Time series files (*.qrd0)", "qrd0");
    if (path.isEmpty() || Gone(self, parent))
        return {};
    // A failed save shows only the note's first line and returns empty, so no name is stored.
    if (!table.SaveAs(path.toStdString())) {
        ZoShowMessage(parent, Why(table));
        return {};
    }
    return selector.StoredName(path.toStdString());
}

bool ZoEditSeriesFile(const CZoFileSelector& selector, const CString& fileName, QWidget* parent,
                      const CZoSeriesTableDlg::Check& check) {
    const std::string path = selector.AbsolutePath(fileName);
    CZoSeriesTableDlg table({}, parent);
    // A file that cannot be opened shows the whole note, and the table is never shown.
    if (!table.Open(path)) {
        ZoShowMessage(parent, table.Note()->text());
        return false;
    }
    table.SetCheck(check);
    QPointer<QWidget> self(parent);
    if (ZoRunSeriesTable(table) != QDialog::Accepted || Gone(self, parent))
        return false;
    // The file is written back to the same absolute path it was read from.
    if (!table.SaveAs(path)) {
        ZoShowMessage(parent, Why(table));
        return false;
    }
    return true;
}

bool ZoCheckNamedSeries(const CZoFileSelector& selector, const CString& fileName,
                        const std::vector<int>& items, QWidget* parent) {
    CString why;
    if (selector.IsQrdFileValid(fileName, items, &why))
        return true;
    ZoShowMessage(parent, QString("The time series is saved and named, but it will not do yet: %1.").arg(Q(why)));
    return false;
}

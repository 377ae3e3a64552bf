/*
 * Holds a time series as rows of values, one column per item, with a time in seconds for each row.
 * A table model shows and edits the rows, a line plot draws them, and a note below reports
 * problems and what the saved file will hold. Rows come from pasted text, from a CSV file read as
 * pasted text, or from a data file opened with Open. Each of these replaces m_times and m_rows,
 * resets the model and calls ValuesChanged, which redraws the plot and the note. Where Converts
 * allows, values are kept in the file's units and shown and typed in the user's units, and
 * m_check, when set, vets each kept value.
 */
#include "ZoSeriesTableDlg.h"

#include "fem/UnitUtil.h"
#include "fileio/GuardedFile.h"
#include "plot/ZoLinePlot.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The table reads every cell from the dialog's rows; a typed value must be a number.
class CZoSeriesTableModel : public QAbstractTableModel {
public:
    // Parented to the dialog so that Qt deletes it with the dialog; it keeps no copy of the rows
    // and reads each cell from the dialog when asked.
    explicit CZoSeriesTableModel(CZoSeriesTableDlg* dialog) : QAbstractTableModel(dialog), m_dialog(dialog) {}
    // Called after the dialog has replaced its times, rows or items wholesale, so that the view
    // rereads the counts and every cell; nothing happens between the begin and end calls because
    // the data has already changed.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_dialog->m_times.size());
    }
    // The time column plus one per item: two items give three columns.
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_dialog->m_items.size()) + 1;
    }
    // Column 0 holds the times and stays read-only; only value columns can be edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return index.column() > 0 ? f | Qt::ItemIsEditable : f;
    }
    // Values are shown in the user's units through Shown, with the C locale and the shortest
    // round-trip form, so the decimal point is always '.' and 0.1 shows as "0.1".
    QVariant data(const QModelIndex& index, int role) const override {
        const auto r = static_cast<std::size_t>(index.row());
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (index.column() == 0)
            return Q(datafile::FormatDateTime(m_dialog->m_times[r]));
        const auto column = static_cast<std::size_t>(index.column() - 1);
        return QLocale::c().toString(m_dialog->Shown(column, m_dialog->m_rows[r][column]), 'g',
                                     QLocale::FloatingPointShortest);
    }
    // A typed value is trimmed, parsed, converted to the file's units and passed to the dialog's
    // check; any refusal leaves the cell unchanged and puts the reason in the note.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() < 1)
            return false;
        QString text = value.toString().trimmed();
        // A decimal comma is accepted: "3,5" is read as 3.5.
        text.replace(',', '.');
        const std::optional<double> v = datafile::ParseNumber(text.toStdString());
        if (!v || !std::isfinite(*v)) {
            // Rows and columns are reported counting from 1, with the time as column 1, so the
            // first value column is reported as column 2.
            m_dialog->m_problem = CZoSeriesTableDlg::tr("Row %1, column %2: \"%3\" is not a number.")
                                      .arg(index.row() + 1)
                                      .arg(index.column() + 1)
                                      .arg(value.toString());
            m_dialog->ShowNote();
            return false;
        }
        const auto column = static_cast<std::size_t>(index.column() - 1);
        // The check sees the value in the file's units, as it will be saved.
        const double stored = m_dialog->Stored(column, *v);
        if (const std::string why = m_dialog->m_check ? m_dialog->m_check(column, stored) : std::string();
            !why.empty()) {
            m_dialog->m_problem = CZoSeriesTableDlg::tr("Row %1, column %2: %3.")
                                      .arg(index.row() + 1)
                                      .arg(index.column() + 1)
                                      .arg(Q(why));
            m_dialog->ShowNote();
            return false;
        }
        // Only a value that passed both checks is kept; ValuesChanged then redraws the plot and
        // the note.
        m_dialog->m_rows[static_cast<std::size_t>(index.row())][column] = stored;
        m_dialog->m_problem.clear();
        emit dataChanged(index, index);
        m_dialog->ValuesChanged();
        return true;
    }
    // Row headers count from 1; column headers read "name [unit]" in the unit the values are shown
    // in.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Vertical)
            return section + 1;
        if (section == 0)
            return CZoSeriesTableDlg::tr("Time");
        const auto column = static_cast<std::size_t>(section - 1);
        return QString("%1 [%2]").arg(Q(m_dialog->m_items[column].name), m_dialog->ShownUnit(column));
    }

private:
    CZoSeriesTableDlg* m_dialog;
};

// Builds a row of paste, import, step and date-order controls, then a splitter with the table
// above the plot, then the note and the OK and Cancel buttons. The date-order controls are shown
// only while m_ambiguous is set, which ShowNote applies. The closing ValuesChanged draws the plot
// and the note for the rows held at the start.
CZoSeriesTableDlg::CZoSeriesTableDlg(std::vector<datafile::Item> items, QWidget* parent)
    : QDialog(parent), m_items(std::move(items)) {
    setWindowTitle(tr("Time Series"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* paste = new QPushButton(tr("Paste"), this);
    paste->setObjectName("paste");
    paste->setToolTip(tr("Rows copied from a spreadsheet: a time and a value per column"));
    auto* import = new QPushButton(tr("Import CSV ..."), this);
    import->setObjectName("importCsv");
    row->addWidget(paste);
    row->addWidget(import);
    row->addSpacing(12);
    row->addWidget(new QLabel(tr("Time step (s)"), this));
    m_step = new QSpinBox(this);
    m_step->setObjectName("step");
    // The step is held in an int spin box, so SetStep clamps larger steps to this maximum.
    m_step->setRange(1, 1000000000);
    // One hour, until a paste or an Open sets a step from the data.
    m_step->setValue(3600);
    row->addWidget(m_step);
    m_orderLabel = new QLabel(tr("Dates"), this);
    m_order = new QComboBox(this);
    m_order->setObjectName("dateOrder");
    m_order->addItem(tr("Day first (03/04 is 3 April)"));
    m_order->addItem(tr("Month first (03/04 is 4 March)"));
    row->addWidget(m_orderLabel);
    row->addWidget(m_order);
    row->addStretch(1);
    layout->addLayout(row);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_model = new CZoSeriesTableModel(this);
    m_table = new QTableView(splitter);
    m_table->setObjectName("table");
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_plot = new CZoLinePlot(splitter);
    m_plot->setObjectName("plot");
    m_plot->setToolTip(tr("Wheel: zoom the time axis; drag: move along it"));
    splitter->addWidget(m_table);
    splitter->addWidget(m_plot);
    layout->addWidget(splitter, 1);
    m_note = new QLabel(this);
    m_note->setObjectName("note");
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for its usual three lines, which the table and the plot do not take.
    m_note->setMinimumHeight(m_note->fontMetrics().lineSpacing() * 3 + 4);
    layout->addWidget(m_note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 640);

    connect(paste, &QPushButton::clicked, this, [this] { Paste(QApplication::clipboard()->text()); });
    // The platform's Paste key sequence runs the same Paste as the button, reading the whole
    // clipboard text.
    auto* shortcut = new QShortcut(QKeySequence::Paste, m_table);
    connect(shortcut, &QShortcut::activated, this, [this] { Paste(QApplication::clipboard()->text()); });
    connect(import, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, tr("Import CSV"), QString(),
                                                          tr("CSV files (*.csv *.txt);;All files (*)"));
        if (!name.isEmpty())
            ImportCsv(name.toStdString());
    });
    // Changing the step leaves the rows as they are; only the note depends on it, through the
    // resampled step count and the interpolation notice.
    connect(m_step, &QSpinBox::valueChanged, this, [this] { ShowNote(); });
    // Parses the last pasted text again with the chosen order, where index 0 is day first and 1
    // month first as the items were added. After Open, m_pasted is empty and nothing happens.
    connect(m_order, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_pasted.isEmpty())
            return;
        datafile::PasteOptions o;
        o.order = index == 0 ? datafile::DateOrder::kDayFirst : datafile::DateOrder::kMonthFirst;
        Take(m_pasted, o);
    });
    ValuesChanged();
}

// The view asks for headers while the dialog closes, when the rows are gone.
CZoSeriesTableDlg::~CZoSeriesTableDlg() { m_table->setModel(nullptr); }

std::int64_t CZoSeriesTableDlg::Step() const { return m_step->value(); }

// Clamps to [1, maximum] before the int cast: 0 becomes 1 and 5,000,000,000 becomes 1,000,000,000,
// so the cast cannot overflow.
void CZoSeriesTableDlg::SetStep(std::int64_t seconds) {
    m_step->setValue(static_cast<int>(std::clamp<std::int64_t>(seconds, 1, m_step->maximum())));
}

// Puts the order box back to day first without triggering a second parse, and passes no order, so
// the parser picks one and Take shows it.
bool CZoSeriesTableDlg::Paste(const QString& text) {
    m_order->blockSignals(true);
    m_order->setCurrentIndex(0);
    m_order->blockSignals(false);
    return Take(text, {});
}

// Each failure (unparsable text, a wrong number of columns, or a value refused by the check) keeps
// the current rows and only sets the note. On success the text is kept so that it can be parsed
// again with another date order.
bool CZoSeriesTableDlg::Take(const QString& text, const datafile::PasteOptions& options) {
    const datafile::PasteResult r = datafile::ParsePastedSeries(text.toStdString(), options);
    if (!r.series) {
        m_problem = tr("Not taken: %1.").arg(Q(r.error->ToString()));
        ShowNote();
        return false;
    }
    const datafile::PastedSeries& s = *r.series;
    // For example, rows of three values are refused by a table with two items.
    if (s.Columns() != m_items.size()) {
        m_problem = tr("Not taken: the rows have %1 values each; the table has %2 columns of values.")
                        .arg(s.Columns())
                        .arg(m_items.size());
        ShowNote();
        return false;
    }
    // Pasted as shown: in the user's units.
    std::vector<std::vector<double>> rows = s.rows;
    for (auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            row[c] = Stored(c, row[c]);
    if (const QString refused = Refused(s.times, rows); !refused.isEmpty()) {
        m_problem = tr("Not taken: %1").arg(refused);
        ShowNote();
        return false;
    }
    m_problem.clear();
    m_pasted = text;
    // Only when the parser chose the order is the ambiguity flag and the order box updated; when
    // the user picked the order from the box, both stay as they are.
    if (!options.order) {
        // Dates that read both ways: the order is the user's choice, shown beside the step.
        m_ambiguous = s.orderAmbiguous;
        m_order->blockSignals(true);
        m_order->setCurrentIndex(s.order == datafile::DateOrder::kDayFirst ? 0 : 1);
        m_order->blockSignals(false);
    }
    m_times = s.times;
    m_rows = std::move(rows);
    // The step the times keep most often is the likely one.
    if (m_times.size() > 1) {
        std::vector<std::int64_t> d;
        for (std::size_t i = 1; i < m_times.size(); ++i)
            d.push_back(m_times[i] - m_times[i - 1]);
        std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
        SetStep(d[d.size() / 2]);
    }
    m_model->Reset();
    ValuesChanged();
    return true;
}

// The file's text goes through Paste, so a CSV follows the same rules as pasted text, including
// the reset of the date order. A failed read shows the path and the reason.
bool CZoSeriesTableDlg::ImportCsv(const std::string& path) {
    std::string text;
    if (const auto failure = fileio::ReadWholeFile(path, fileio::kCsvFiles, text)) {
        m_problem = tr("%1 %2.").arg(Q(path), Q(failure->Text()));
        ShowNote();
        return false;
    }
    return Paste(Q(text));
}

// Reads all values of a data file that must be a time series; its items replace the columns. The
// values come flat, n per step, so step s takes values[s*n, (s+1)*n). The loop stops early if the
// values run short. Each time is start + round(step*s): with a start of 0 and a step of 1800.4, s
// = 2 gives 3601.
bool CZoSeriesTableDlg::Open(const std::string& path) {
    datafile::Header h;
    datafile::ValuesRequest req;
    req.all = true;
    datafile::ValuesResult v = datafile::ReadValues(path, req, &h);
    if (v.error || h.kind != datafile::Kind::TimeSeries) {
        m_problem = v.error ? Q(v.error->ToString()) : tr("%1 is not a time series.").arg(Q(path));
        ShowNote();
        return false;
    }
    m_items = h.items;
    m_times.clear();
    m_rows.clear();
    const std::size_t n = m_items.size();
    for (std::int64_t s = 0; s < h.time.steps && static_cast<std::size_t>(s + 1) * n <= v.values.size(); ++s) {
        m_times.push_back(h.time.start + static_cast<std::int64_t>(std::llround(h.time.step * static_cast<double>(s))));
        m_rows.emplace_back(v.values.begin() + static_cast<std::ptrdiff_t>(s * static_cast<std::int64_t>(n)),
                            v.values.begin() + static_cast<std::ptrdiff_t>((s + 1) * static_cast<std::int64_t>(n)));
    }
    SetStep(static_cast<std::int64_t>(std::llround(h.time.step)));
    // With no pasted text, a change of date order does nothing, and clearing m_ambiguous hides the
    // order box.
    m_pasted.clear();
    m_problem.clear();
    m_ambiguous = false;
    m_model->Reset();
    ValuesChanged();
    return true;
}

// Converts only when the item's unit is the first unit of a known quantity and the user has chosen
// another unit for that quantity; an unknown quantity or any other file unit shows values as
// stored.
bool CZoSeriesTableDlg::Converts(std::size_t column) const {
    const datafile::Item& it = m_items[column];
    const QuantityInfo* q = CUnitUtil::FindQuantity(it.unitType);
    return q && !q->units.empty() && it.unit == q->units[0].name &&
           CUnitUtil::GetUserUnit(it.unitType) != q->units[0].id;
}

QString CZoSeriesTableDlg::ShownUnit(std::size_t column) const {
    return Converts(column) ? Q(CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(m_items[column].unitType)))
                            : Q(m_items[column].unit);
}

double CZoSeriesTableDlg::Shown(std::size_t column, double stored) const {
    return Converts(column) ? ToUserUnit(m_items[column].unitType, stored) : stored;
}

// The inverse of Shown: it turns a value typed or pasted in the user's units into the file's
// units.
double CZoSeriesTableDlg::Stored(std::size_t column, double shown) const {
    return Converts(column) ? FromUserUnit(m_items[column].unitType, shown) : shown;
}

// Returns the message for the first value the check refuses, in row order, or an empty string when
// there is no check or every value passes. The column is reported as c + 2, matching the table's
// numbering with the time as column 1.
QString CZoSeriesTableDlg::Refused(const std::vector<std::int64_t>& times,
                                   const std::vector<std::vector<double>>& rows) const {
    if (!m_check)
        return QString();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (const std::string why = m_check(c, rows[r][c]); !why.empty())
                return tr("the value at %1, column %2: %3.")
                    .arg(Q(datafile::FormatDateTime(times[r])))
                    .arg(c + 2)
                    .arg(Q(why));
    return QString();
}

// Rebuilds every plot series from the rows in the shown units. The quantity label is "quantity
// [shown unit]", or the numeric unit type when the quantity is unknown, so series share a value
// axis only when both match. SetData shows the whole time range, so every edit resets the zoom.
void CZoSeriesTableDlg::ValuesChanged() {
    std::vector<double> times(m_times.begin(), m_times.end());
    std::vector<CZoLinePlot::Series> series;
    for (std::size_t k = 0; k < m_items.size(); ++k) {
        const datafile::Item& it = m_items[k];
        const QuantityInfo* known = CUnitUtil::FindQuantity(it.unitType);
        CZoLinePlot::Series s{QString("%1 [%2]").arg(Q(it.name), ShownUnit(k)), {},
                              QString("%1 [%2]").arg(known ? QString(known->name) : QString::number(it.unitType),
                                                     ShownUnit(k)),
                              true};
        for (const auto& row : m_rows)
            s.values.push_back(Shown(k, row[k]));
        series.push_back(std::move(s));
    }
    m_plot->SetData(std::move(times), std::move(series));
    ShowNote();
}

// Rebuilds the whole note from the problem, the date-order warning, the row count, and the step
// count and start that resampling to the current step gives. It also names the converted columns
// and says when values will be interpolated.
void CZoSeriesTableDlg::ShowNote() {
    m_orderLabel->setVisible(m_ambiguous);
    m_order->setVisible(m_ambiguous);
    QStringList lines;
    if (!m_problem.isEmpty())
        lines << m_problem;
    if (m_ambiguous)
        lines << tr("The dates read both day first and month first: check the order chosen.");
    if (!m_times.empty()) {
        const datafile::ResampledSeries r = datafile::ResampleToStep(m_times, m_rows, static_cast<double>(Step()));
        lines << tr("%1 rows; the file will hold %2 steps of %3 s from %4.")
                     .arg(m_times.size())
                     .arg(r.rows.size())
                     .arg(Step())
                     .arg(Q(datafile::FormatDateTime(r.start)));
        QStringList converted;
        for (std::size_t c = 0; c < m_items.size(); ++c)
            if (Converts(c))
                converted << tr("%1 in %2").arg(ShownUnit(c), Q(m_items[c].unit));
        if (!converted.isEmpty())
            lines << tr("Values are shown and pasted in your units; the file holds them in its own (%1).")
                         .arg(converted.join(", "));
        if (r.interpolated)
            lines << tr("The times are not all at these steps: the values at the steps are interpolated "
                        "linearly between the rows around them.");
    }
    m_note->setText(lines.join('\n'));
}

// Refuses an empty table and any value the check refuses, with the reason in why when why is
// given. Otherwise it resamples to the current step and fills a fresh header and the values from
// it.
bool CZoSeriesTableDlg::Make(datafile::Header& header, std::vector<double>& values, QString* why) const {
    if (m_times.empty()) {
        if (why)
            *why = tr("There are no values to save.");
        return false;
    }
    if (const QString refused = Refused(m_times, m_rows); !refused.isEmpty()) {
        if (why)
            *why = tr("Not saved: %1").arg(refused);
        return false;
    }
    const datafile::ResampledSeries r = datafile::ResampleToStep(m_times, m_rows, static_cast<double>(Step()));
    header = datafile::Header();
    datafile::MakeSeriesFile(m_items, r, header, values);
    return true;
}

// A failure in Make or in the write becomes the note's problem; a success clears it. Both paths
// end with the note redrawn.
bool CZoSeriesTableDlg::SaveAs(const std::string& path) {
    datafile::Header h;
    std::vector<double> values;
    QString why;
    std::string error;
    if (!Make(h, values, &why)) {
        m_problem = why;
    } else if (!datafile::WriteDataFile(path, h, values, &error)) {
        m_problem = Q(error);
    } else {
        m_problem.clear();
        ShowNote();
        return true;
    }
    ShowNote();
    return false;
}

// A time series made or changed in a table: a time column and one column per item, filled
// by pasting from a spreadsheet, by importing a CSV file or by typing, with the plot of the
// values under it. An item in its quantity's base unit is shown, pasted and typed in the
// user's unit of the quantity and written in the base unit. Saving writes a time-series file whose steps start at the first time;
// values between steps are interpolated linearly, and the dialog says so beforehand.
#pragma once

#include "datafile/DataFile.h"
#include "datafile/SeriesPaste.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CZoLinePlot;
class CZoSeriesTableModel;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

class CZoSeriesTableDlg : public QDialog {
    Q_OBJECT
public:
    // items: the columns, as the section asks for them.
    explicit CZoSeriesTableDlg(std::vector<datafile::Item> items, QWidget* parent = nullptr);
    ~CZoSeriesTableDlg() override;

    // The values of a time-series file (its items become the columns); false, with the
    // reason in the note, when it cannot be read.
    bool Open(const std::string& path);
    // Rows as a spreadsheet copies them (a heading row is passed over); false, with the bad
    // cell's row and column in the note, when they cannot be taken: the table stays as it was.
    bool Paste(const QString& text);
    bool ImportCsv(const std::string& path);

    // Values the section refuses (a negative concentration where it takes none): the reason
    // for a value of a column (from 0), or empty when it takes it. Pastes, typed values and
    // saving are held against it.
    using Check = std::function<std::string(std::size_t column, double value)>;
    void SetCheck(Check check) { m_check = std::move(check); }

    std::int64_t Step() const;
    void SetStep(std::int64_t seconds);
    // The file a save writes; false with the reason when there is nothing to write.
    bool Make(datafile::Header& header, std::vector<double>& values, QString* why) const;
    // Writes the file (atomically); false with the reason in the note.
    bool SaveAs(const std::string& path);

    const std::vector<datafile::Item>& Items() const { return m_items; }
    const std::vector<std::int64_t>& Times() const { return m_times; }
    // In the items' units, as the file holds them.
    const std::vector<std::vector<double>>& Rows() const { return m_rows; }
    QTableView* Table() const { return m_table; }
    CZoLinePlot* Plot() const { return m_plot; }
    QLabel* Note() const { return m_note; }
    // Shown when pasted dates read both day first and month first.
    QComboBox* DateOrderBox() const { return m_order; }
    QSpinBox* StepBox() const { return m_step; }

private:
    friend class CZoSeriesTableModel;
    bool Take(const QString& text, const datafile::PasteOptions& options);
    void ValuesChanged();
    void ShowNote();
    // The first value the check refuses, as a sentence; empty when it takes them all.
    // The unit a column is shown in, and its values from and to the file's unit.
    QString ShownUnit(std::size_t column) const;
    double Shown(std::size_t column, double stored) const;
    double Stored(std::size_t column, double shown) const;
    bool Converts(std::size_t column) const;
    QString Refused(const std::vector<std::int64_t>& times, const std::vector<std::vector<double>>& rows) const;

    std::vector<datafile::Item> m_items;
    Check m_check;
    std::vector<std::int64_t> m_times;
    std::vector<std::vector<double>> m_rows;
    QString m_pasted;      // the last text taken, read again when the date order changes
    QString m_problem;     // why the last paste, import or edit was refused
    bool m_ambiguous = false;
    CZoSeriesTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    CZoLinePlot* m_plot = nullptr;
    QLabel* m_note = nullptr;
    QComboBox* m_order = nullptr;
    QLabel* m_orderLabel = nullptr;
    QSpinBox* m_step = nullptr;
};

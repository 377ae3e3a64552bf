// The time-series table: rows pasted from a spreadsheet, refused at a bad cell, dates whose
// order is a choice, values typed, and the file written at the step and read back.
#include "fem/FemInDataKiv.h"
#include "fem/UnitUtil.h"
#include "plot/ZoLinePlot.h"
#include "plot/ZoSeriesTableDlg.h"
#include "support/TestFolder.h"
#include "support/UiTestSupport.h"
#include "widgets/FemInDataDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Returns two items, each a name, a unit type number and a unit text. A table built on them has a
// time column and two value columns, so every pasted row must carry two values.
std::vector<datafile::Item> Items() {
    return {{"concentration", 100403, "kg/m^3"}, {"load", 100195, "kg/s"}};
}

// Sets req.all to read every value of the file, and fills h with its header. The tests then check
// the step count, step, start and units next to the values.
datafile::ValuesResult ReadBack(const fs::path& file, datafile::Header& h) {
    datafile::ValuesRequest req;
    req.all = true;
    return datafile::ReadValues(file.string(), req, &h);
}

}  // namespace

TEST(SeriesTable, PastedRowsAreShownPlottedAndSavedAtTheStep) {
    const testsupport::TestFolder folder;
    CZoSeriesTableDlg dlg(Items());
    dlg.show();
    // Irregular times from a spreadsheet with decimal commas.
    ASSERT_TRUE(dlg.Paste("Time;c;Q\n"
                          "2024-04-03 00:00;0,5;100\n"
                          "2024-04-03 01:00;1,5;200\n"
                          "2024-04-03 02:30;3;350\n"
                          "2024-04-03 03:00;2;300\n"));
    // Four rows: the header line is not counted as data.
    EXPECT_EQ(dlg.Table()->model()->rowCount(), 4);
    EXPECT_EQ(dlg.Table()->model()->headerData(1, Qt::Horizontal).toString(), "concentration [kg/m^3]");
    // 1,5 is shown with a decimal point.
    EXPECT_EQ(dlg.Table()->model()->index(1, 1).data().toString(), "1.5");
    EXPECT_EQ(dlg.Plot()->SeriesCount(), 2);
    EXPECT_EQ(dlg.Plot()->Axes().size(), 2);
    EXPECT_EQ(dlg.Step(), 3600);  // the step most rows keep
    EXPECT_FALSE(dlg.DateOrderBox()->isVisible());
    // From 00:00 to 03:00 at 1800 s there are 6 intervals, so 7 steps.
    dlg.SetStep(1800);
    EXPECT_TRUE(dlg.Note()->text().contains("7 steps of 1800 s from 2024-04-03 00:00:00")) << dlg.Note()->text().toStdString();
    EXPECT_TRUE(dlg.Note()->text().contains("interpolated linearly"));
    if (const char* dir = std::getenv("MUD_SCREENSHOTS"))  // for a look by eye
        dlg.grab().save(QString("%1/series_table.png").arg(dir));

    // A value typed in the table: a number is taken, anything else refused with its place.
    QAbstractItemModel* m = dlg.Table()->model();
    // A failed setData returns false and leaves the cell unchanged. Rows and columns in the note
    // count from 1, with the time as column 1, so index (0, 2) is reported as row 1, column 3.
    EXPECT_FALSE(m->setData(m->index(0, 2), "many"));
    EXPECT_TRUE(dlg.Note()->text().startsWith("Row 1, column 3: \"many\" is not a number."));
    EXPECT_TRUE(m->setData(m->index(0, 2), "110"));
    // Rows() leaves out the time column, so model column 2 is index 1 here.
    EXPECT_EQ(dlg.Rows()[0][1], 110);

    const fs::path file = folder.Dir() / "inflow.qrd0";
    ASSERT_TRUE(dlg.SaveAs(file.string())) << dlg.Note()->text().toStdString();
    datafile::Header h;
    // The values come back step by step, with the two items of each step next to each other, as
    // the expected list below shows.
    const datafile::ValuesResult v = ReadBack(file, h);
    ASSERT_FALSE(v.error) << v.error->ToString();
    EXPECT_EQ(h.time.steps, 7);
    EXPECT_EQ(h.time.step, 1800);
    EXPECT_EQ(h.items[1].unit, "kg/s");
    // 00:30 lies halfway between the first two rows; 02:30 is a row of its own.
    EXPECT_EQ(v.values, (std::vector<double>{0.5, 110, 1, 155, 1.5, 200, 2, 250, 2.5, 300, 3, 350, 2, 300}));
}

// Both 03/04 and 04/04 read as a valid date either way round, so the order is offered. Index 0
// reads the day first (3 April) and index 1 the month first (4 March).
TEST(SeriesTable, ABadPasteLeavesTheTableAndSaysWhereAndAmbiguousDatesOfferTheOrder) {
    CZoSeriesTableDlg dlg(Items());
    dlg.show();
    ASSERT_TRUE(dlg.Paste("03/04/2024 00:00\t1\t2\n04/04/2024 00:00\t3\t4\n"));
    EXPECT_TRUE(dlg.DateOrderBox()->isVisible());
    EXPECT_EQ(dlg.Times()[0], *datafile::ParseDateTime("2024-04-03 00:00"));
    EXPECT_TRUE(dlg.Note()->text().contains("day first and month first"));
    // The other order reads the same text again.
    dlg.DateOrderBox()->setCurrentIndex(1);
    EXPECT_EQ(dlg.Times()[0], *datafile::ParseDateTime("2024-03-04 00:00"));
    EXPECT_EQ(dlg.Times()[1], *datafile::ParseDateTime("2024-04-04 00:00"));

    // The second row's last cell is not a number. The whole paste is refused, and the two rows
    // from before stay, as the Times() size shows.
    EXPECT_FALSE(dlg.Paste("2024-04-03 00:00\t1\t2\n2024-04-03 01:00\t1\tx\n"));
    EXPECT_TRUE(dlg.Note()->text().startsWith("Not taken: row 2, column 3: \"x\" is not a number."))
        << dlg.Note()->text().toStdString();
    EXPECT_EQ(dlg.Times().size(), 2u);
    // One value per row against two items is refused as a width mismatch, not cell by cell.
    EXPECT_FALSE(dlg.Paste("2024-04-03 00:00\t1\n"));
    EXPECT_TRUE(dlg.Note()->text().startsWith("Not taken: the rows have 1 values each; the table has 2"));
    // A missing CSV returns false, and the note says why.
    EXPECT_FALSE(dlg.ImportCsv("/nonexistent/inflow.csv"));
    EXPECT_TRUE(dlg.Note()->text().contains("does not exist"));
}

// Opens an example file that ships with the sources and saves it again. The values, start, step
// and step count must all survive unchanged.
TEST(SeriesTable, AnExistingFileOpensForEditingAndSavesTheSameValues) {
    const testsupport::TestFolder folder;
    const std::string source = std::string(MUD_SOURCE_DIR) + "/examples/data/boundary_sea.qrd0";
    CZoSeriesTableDlg dlg({});
    ASSERT_TRUE(dlg.Open(source)) << dlg.Note()->text().toStdString();
    datafile::Header original;
    const datafile::ValuesResult before = ReadBack(source, original);
    EXPECT_EQ(dlg.Items().size(), original.items.size());
    EXPECT_EQ(static_cast<std::int64_t>(dlg.Times().size()), original.time.steps);
    EXPECT_EQ(dlg.Step(), static_cast<std::int64_t>(original.time.step));
    const fs::path copy = folder.Dir() / "copy.qrd0";
    ASSERT_TRUE(dlg.SaveAs(copy.string()));
    datafile::Header h;
    const datafile::ValuesResult after = ReadBack(copy, h);
    EXPECT_EQ(after.values, before.values);
    EXPECT_EQ(h.time.start, original.time.start);
    // The file's times are already regular, so the note mentions no interpolation.
    EXPECT_FALSE(dlg.Note()->text().contains("interpolated"));
    EXPECT_FALSE(dlg.Open((folder.Dir() / "none.qrd0").string()));
}

// Builds a tree of root, node and data, where data holds a constant with the range ">= 0". The
// form is attached to a recording host, so each change it makes is counted in host.hints.
TEST(SeriesTable, NewAndEditBesideAValueVaryingInTimeWriteTheFileAndNameItInOneChange) {
    const testsupport::TestFolder folder;
    CZoSEKivGlobalBase root;
    auto* node = new CZoSEKivBase("Source", "SOURCE", &root);
    auto* data = new CFemInDataKiv("CONCENTRATION", "Concentration", 3, false, false, 0.5, 100403, node);
    data->ConstantRange(">= 0");
    root.AddChild(node);
    node->AddChild(data);
    uitest::CRecordingHost host;
    CZoSEDlgBase dialog;
    dialog.Attach(node, &host);
    auto* form = new CFemInDataDlg(data, &dialog, &dialog);
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(form);
    dialog.show();

    EXPECT_FALSE(form->NewButton()->isEnabled());  // a constant takes no file
    uitest::Choose(form->FormatBox(), "Varying in time");
    EXPECT_TRUE(form->NewButton()->isEnabled());
    EXPECT_FALSE(form->EditButton()->isEnabled());  // no file yet
    host.Clear();

    int shown = 0;
    bool accept = true;
    // The hook stands in for running the table dialog and returns its result. A table with no
    // times comes from New; one with times comes from Edit. The previous hook is restored at the
    // end.
    const ZoSeriesTableHook previous = ZoSetSeriesTableHook([&](CZoSeriesTableDlg& table) {
        ++shown;
        if (table.Times().empty()) {
            EXPECT_EQ(table.Items().size(), 1u);
            EXPECT_EQ(table.Items()[0].name, "Concentration");
            EXPECT_EQ(table.Items()[0].unitType, 100403);
            // The value's range holds for every row.
            EXPECT_FALSE(table.Paste("2021-06-01 00:00\t0.1\n2021-06-01 01:00\t-0.2\n"));
            EXPECT_EQ(table.Note()->text().split('\n').front(),
                      "Not taken: the value at 2021-06-01 01:00:00, column 2: -0.2 is outside the range >= 0.");
            EXPECT_TRUE(table.Paste("2021-06-01 00:00\t0.1\n2021-06-01 01:00\t0.2\n"));
        } else {
            QAbstractItemModel* m = table.Table()->model();
            EXPECT_FALSE(m->setData(m->index(1, 1), "-1"));
            EXPECT_TRUE(table.Note()->text().startsWith("Row 2, column 2: -1 is outside the range >= 0."));
            EXPECT_TRUE(m->setData(m->index(1, 1), "0.3"));
        }
        return accept ? QDialog::Accepted : QDialog::Rejected;
    });
    const std::string file = (folder.Dir() / "inflow.qrd0").string();
    {
        // The stub answers the file chooser with this path and counts how often it was asked.
        uitest::FileChooserStub chooser(QString::fromStdString(file));
        QTest::mouseClick(form->NewButton(), Qt::LeftButton);
        EXPECT_EQ(chooser.Calls(), 1);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(data->QrdData()->FileName(), file);
    EXPECT_EQ(data->QrdData()->ItemNumbers(), std::vector<int>{1});
    // Writing the file and setting its name on the data count as one hint.
    EXPECT_EQ(host.hints.size(), 1u);  // one change: one undo step
    EXPECT_TRUE(form->EditButton()->isEnabled());
    auto valuesOf = [&] {
        datafile::ValuesRequest req;
        req.all = true;
        return datafile::ReadValues(file, req).values;
    };
    EXPECT_EQ(valuesOf(), (std::vector<double>{0.1, 0.2}));

    // Edit writes the file again in place; Cancel leaves it.
    QTest::mouseClick(form->EditButton(), Qt::LeftButton);
    EXPECT_EQ(valuesOf(), (std::vector<double>{0.1, 0.3}));
    EXPECT_EQ(host.hints.size(), 2u);

    // In the user's unit (g/m^3) the table shows, takes and plots grams; the file keeps kilograms.
    const QuantityInfo* q = CUnitUtil::FindQuantity(100403);
    // Switches this quantity to the second unit in its list, which the table then shows as g/m^3.
    ASSERT_TRUE(CUnitUtil::SetUserUnit(100403, q->units.at(1).id));
    {
        CZoSeriesTableDlg table({});
        ASSERT_TRUE(table.Open(file));
        QAbstractItemModel* m = table.Table()->model();
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Concentration [g/m^3]");
        // 0.3 kg/m^3, written by the Edit above, shows as 300 g/m^3.
        EXPECT_EQ(m->index(1, 1).data().toString(), "300");
        EXPECT_TRUE(m->setData(m->index(1, 1), "250"));
        // 250 typed in g/m^3 is stored as 0.25.
        EXPECT_DOUBLE_EQ(table.Rows()[1][0], 0.25);
        EXPECT_TRUE(table.Plot()->Axes()[0].endsWith("[g/m^3]"));
        EXPECT_TRUE(table.Note()->text().contains("your units; the file holds them in its own (g/m^3 in kg/m^3)"));
        // Pasted values are read in the user's unit as well: 100 becomes 0.1.
        ASSERT_TRUE(table.Paste("2021-06-01 00:00\t100\n"));
        EXPECT_DOUBLE_EQ(table.Rows()[0][0], 0.1);
    }
    // Restores the default units, so later checks and tests see the file's own units again.
    CUnitUtil::ResetUserUnits();
    // With the hook returning Rejected, the third showing adds no hint and leaves the file as it
    // was.
    accept = false;
    QTest::mouseClick(form->EditButton(), Qt::LeftButton);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(host.hints.size(), 2u);
    ZoSetSeriesTableHook(previous);
}

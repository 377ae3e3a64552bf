// The file selector and the data viewer as a user drives them, on the example's data files.
#include "datafile/DataFileCache.h"
#include "fem/FemInDataKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "host/SetupDocument.h"
#include "setupeditor/ZoSEQrdSelection.h"
#include "support/TestFolder.h"
#include "support/UiTestSupport.h"
#include "widgets/FemBase.h"
#include "widgets/FemInDataDlg.h"
#include "widgets/ZoDataViewerDlg.h"
#include "widgets/ZoFileSelectorDlg.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Drives the data file selector dialog and the data viewer through their widgets, on qrd files
// from the example data folder or small files written into a temporary folder. Select installs a
// hook so that ZoSelectDataFile, instead of waiting for a user, prepares and shows the dialog,
// runs a test's steps on it and returns its result, then restores the previous hook. The selector
// tests check the lists the dialog fills from a file header and a node's requests, which
// item-to-request assignments it accepts, and what OK and Cancel leave in the node. The viewer and
// input-value tests open files directly and through an input form's Select and View buttons.
const std::string kData = std::string(MUD_SOURCE_DIR) + "/examples/data";

// A dredger's file: x, y, rate of dredged mass and spill.
class DredgerFile : public ZoSEQrdSelection {
public:
    explicit DredgerFile(CZoSEKivBase* parent) : ZoSEQrdSelection("MT Dredging file", "", parent, 1) {
        // One item slot per request; the Cancel test finds them as 1, 2, 3, 4 when nothing has
        // been stored.
        SetNoItems(4);
    }
    void SetUpFileSelector(CZoFileSelector& s) override {
        s.EnablePlugin(0);
        s.SetMinNoItems(4);
        // x and y share one code, so the x request's combo offers both file items 1 and 2.
        s.AddRequest("x-coordinate").SetOvuType(100183);
        s.AddRequest("y-coordinate").SetOvuType(100183);
        // Either code is accepted, and the request table shows the two quantity names joined by
        // "or".
        s.AddRequest("rate of dredged mass").SetMultiOvuType({100195, 100504});
        s.AddRequest("spill").SetMultiOvuType({100013, 100505});
    }
};

// Pairs of description and pattern separated by '|' and ended by '||'; Select passes it with the
// default extension "qrd0", which the OK test sees added to a name typed without it.
const char* const kFilter = "timeseries (*.qrd0) |*.qrd0|All files (*.*) |*.*||";

// Runs ZoSelectDataFile with the dialog driven by steps instead of a user.
bool Select(ZoSEQrdSelection* node, const std::function<void(CZoFileSelectorDlg&)>& steps) {
    // The lambda holds steps by reference, so it may only run while Select runs; restoring the
    // previous hook afterwards keeps it from reaching later tests. The steps run after Prepare, so
    // the lists are filled when they read them, and the dialog's result after the steps is what
    // ZoSelectDataFile turns into false on Cancel and true on OK.
    const ZoFileSelectorHook previous = ZoSetFileSelectorHook([&](CZoFileSelectorDlg& d) {
        d.Prepare();
        d.show();
        steps(d);
        return d.result();
    });
    const bool ok = ZoSelectDataFile(node, kFilter, "qrd0", nullptr);
    ZoSetFileSelectorHook(previous);
    return ok;
}

// Every entry in order, index 0 included, so expected lists start with "(none)".
QStringList ComboTexts(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

class Selector : public ::testing::Test {
protected:
    // Each test starts with an empty header cache, so a header read by an earlier test cannot
    // answer for this one.
    void SetUp() override { datafile::ClearHeaderCache(); }
    CSetupDocument doc;
};

}  // namespace

// Tree rows are 0-based while items are numbered from 1: row 2 holds item 3, "rate of dredged
// mass". Every request is already filled by the default item numbers, so OK starts enabled.
TEST_F(Selector, ShowsTheFileItemsAndTheRequestsOfferingOnlyFittingItems) {
    DredgerFile node(&doc);
    node.FileName(kData + "/dredger_1.qrd0");
    Select(&node, [](CZoFileSelectorDlg& d) {
        QTreeWidget* items = d.ItemList();
        ASSERT_EQ(items->topLevelItemCount(), 4);
        EXPECT_EQ(items->topLevelItem(2)->text(1), "rate of dredged mass");
        EXPECT_EQ(items->topLevelItem(2)->text(2), "Mass rate (100195)");
        EXPECT_EQ(items->topLevelItem(2)->text(3), "t/h");
        EXPECT_TRUE(d.SummaryLabel()->text().contains("145 time steps of 1 h from 2021-06-01 00:00:00"));

        QTableWidget* requests = d.RequestTable();
        ASSERT_EQ(requests->rowCount(), 4);
        EXPECT_EQ(requests->item(0, 0)->text(), "x-coordinate");
        EXPECT_EQ(requests->item(2, 1)->text(), "Mass rate or Mass flux");
        EXPECT_EQ(requests->item(3, 1)->text(), "Fraction or Spill rate");
        // Combo names carry 1-based request numbers: request1 is row 0 (x), request4 is row 3
        // (spill).
        auto* x = Child<QComboBox>(requests, "request1");
        EXPECT_EQ(ComboTexts(x), (QStringList{"(none)", "1: x [m]", "2: y [m]"}));
        EXPECT_EQ(x->currentText(), "1: x [m]");
        auto* spill = Child<QComboBox>(requests, "request4");
        EXPECT_EQ(ComboTexts(spill), (QStringList{"(none)", "4: spill [%]"}));
        EXPECT_TRUE(d.OkButton()->isEnabled());
        EXPECT_EQ(d.StatusLabel()->text(), "The file holds what is requested.");
        d.reject();
    });
}

// AssignItem takes a 0-based request index and a 1-based item number, 0 meaning none. Here item 4,
// a Fraction, is offered to the mass-rate request; it is refused, the chosen items stay 1 to 4 and
// the status names both quantities.
TEST_F(Selector, AnItemOfAnotherQuantityCannotBeAssigned) {
    DredgerFile node(&doc);
    node.FileName(kData + "/dredger_1.qrd0");
    Select(&node, [](CZoFileSelectorDlg& d) {
        EXPECT_FALSE(d.AssignItem(2, 4));
        EXPECT_EQ(d.ChosenItems(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_TRUE(d.StatusLabel()->text().contains(
            "item 4 \"spill\" is a Fraction; \"rate of dredged mass\" needs Mass rate or Mass flux"))
            << d.StatusLabel()->text().toStdString();

        // The same through the list: pick the item, pick the request, Assign.
        d.ItemList()->setCurrentItem(d.ItemList()->topLevelItem(0));
        d.RequestTable()->selectRow(3);
        QTest::mouseClick(Child<QPushButton>(&d, "assign"), Qt::LeftButton);
        // Item 1 does not fit the spill request's codes, so Assign leaves item 4 in place just as
        // AssignItem refuses it.
        EXPECT_EQ(d.ChosenItems()[3], 4);

        // Unassigning leaves the request open and OK off until it is filled again.
        EXPECT_TRUE(d.AssignItem(1, 0));
        EXPECT_FALSE(d.OkButton()->isEnabled());
        EXPECT_EQ(d.StatusLabel()->text(), "no item is assigned to \"y-coordinate\"");
        // Item 1 shares the y request's code, so it is accepted there and every request is filled
        // again.
        EXPECT_TRUE(d.AssignItem(1, 1));
        EXPECT_TRUE(d.OkButton()->isEnabled());
        d.reject();
    });
}

// Changes reach the node only through OK: after a new file and swapped items are cancelled, the
// node keeps its old name and its default numbers.
TEST_F(Selector, OkStoresTheNameAndNumbersAndCancelChangesNothing) {
    DredgerFile node(&doc);
    node.FileName("old.qrd0");
    const bool cancelled = Select(&node, [](CZoFileSelectorDlg& d) {
        d.ChooseFile(kData + "/dredger_1.qrd0");
        d.AssignItem(0, 2);
        d.AssignItem(1, 1);
        QTest::mouseClick(Child<QPushButton>(&d, "cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(node.FileName(), "old.qrd0");
    EXPECT_EQ(node.ItemNumber(), (std::vector<int>{1, 2, 3, 4}));

    const bool ok = Select(&node, [](CZoFileSelectorDlg& d) {
        // The old file does not exist: OK is off and does nothing.
        EXPECT_FALSE(d.OkButton()->isEnabled());
        // With OK disabled, accept() itself refuses, so the result stays Rejected and not only the
        // button is off.
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        Enter(d.FileNameEdit(), QString::fromStdString(kData + "/dredger_1"));  // extension added
        // Swapping x and y gives the stored numbers 2, 1, 3, 4 checked after OK.
        d.AssignItem(0, 2);
        d.AssignItem(1, 1);
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(node.FileName(), kData + "/dredger_1.qrd0");
    EXPECT_EQ(node.ItemNumber(), (std::vector<int>{2, 1, 3, 4}));
}

// The setup is saved into a temporary folder so the node's document has a folder; the stub answers
// the browse button's file dialog with the copy's absolute path, and the node stores it relative
// to that folder.
TEST_F(Selector, BrowsingStoresANameRelativeToTheSetupFolder) {
    const testsupport::TestFolder folder;
    const fs::path& dir = folder.Dir();
    fs::create_directories(dir / "data");
    fs::copy_file(kData + "/dredger_1.qrd0", dir / "data" / "dredger_1.qrd0");
    std::string error;
    ASSERT_TRUE(doc.SaveAs((dir / "estuary.setup").string(), &error)) << error;
    DredgerFile node(&doc);
    FileChooserStub chooser(QString::fromStdString((dir / "data" / "dredger_1.qrd0").string()));
    const bool ok = Select(&node, [](CZoFileSelectorDlg& d) {
        QTest::mouseClick(Child<QPushButton>(&d, "browse"), Qt::LeftButton);
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    // The stub lives until the end of the test and counts its uses: the single browse click called
    // it once.
    EXPECT_EQ(chooser.Calls(), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(node.FileName(), "data/dredger_1.qrd0");
    EXPECT_EQ(node.ValidateData(), 1);
}

// A plain ZoSEQrdSelection sets up no requests, so the request table is hidden and items are
// picked by check boxes; the stored item 2 shows as the ticked row 1, and ticking row 2 while
// unticking row 1 leaves item 3 alone.
TEST_F(Selector, WithoutRequestsTheUserTicksItems) {
    ZoSEQrdSelection node("Any file", "", &doc, 1);
    node.FileName(kData + "/waves_mouth.qrd0");
    node.ItemNumber(std::vector<int>{2});
    const bool ok = Select(&node, [](CZoFileSelectorDlg& d) {
        EXPECT_TRUE(d.RequestTable()->isHidden());
        QTreeWidget* items = d.ItemList();
        EXPECT_EQ(items->topLevelItem(1)->checkState(0), Qt::Checked);
        items->topLevelItem(2)->setCheckState(0, Qt::Checked);
        items->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(d.ChosenItems(), std::vector<int>{3});
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(node.ItemNumber(), std::vector<int>{3});
}

TEST(DataViewer, ShowsTheHeaderTheValuesAndAPlot) {
    // Item 99 lies beyond the file's four items and is dropped, leaving 3 and 4.
    CZoDataViewerDlg* viewer = CFemBase::OpenDataFile(kData + "/dredger_1.qrd0", {3, 4, 99});
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Items(), (std::vector<int>{3, 4}));
    const QString header = viewer->HeaderText()->toPlainText();
    EXPECT_TRUE(header.contains("Kind: time series (qrd0)"));
    EXPECT_TRUE(header.contains("Title: Dredger 1: position, dredged mass and spill"));
    EXPECT_TRUE(header.contains("rate of dredged mass  Mass rate (100195)  [t/h]"));
    // A time series has a single point, so the point chooser stays hidden.
    EXPECT_TRUE(viewer->PointBox()->isHidden());

    QAbstractItemModel* table = viewer->Table()->model();
    // One row per time step; one time column plus one column per shown item gives 3, and the plot
    // draws one series per item.
    EXPECT_EQ(table->rowCount(), 145);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), "rate of dredged mass [t/h]");
    EXPECT_EQ(table->index(0, 0).data().toString(), "2021-06-01 00:00:00");
    EXPECT_EQ(table->index(0, 1).data().toString(), "1250");
    EXPECT_EQ(table->index(6, 1).data().toString(), "0");
    EXPECT_EQ(table->index(144, 0).data().toString(), "2021-06-07 00:00:00");
    EXPECT_EQ(viewer->Plot()->SeriesCount(), 2);
    EXPECT_EQ(viewer->StatusLabel()->text(), "");
    EXPECT_FALSE(viewer->Plot()->grab().isNull());
    viewer->close();
}

TEST(DataViewer, SpatialFilesShowOnePointAtATimeAndBadFilesSayWhy) {
    const testsupport::TestFolder folder;
    const fs::path& dir = folder.Dir();
    // Two steps on a 2-by-1 grid: each values line holds one step for points 1 and 2, so point 1
    // of step 2 is 3 and point 2 of step 2 is 4; the point chooser therefore runs up to 2.
    std::ofstream(dir / "g.qrd2") << "qrd2 1\nstart 2024-01-01 00:00\nstep 60\nsteps 2\ngrid 2 1\n"
                                     "items 1\nitem h 100084\nvalues\n1 2\n3 4\n";
    // A header cut after its start line: the viewer reports position 3:1, the line after the last,
    // and shows an empty table.
    std::ofstream(dir / "bad.qrd0") << "qrd0 1\nstart 2024-01-01 00:00\n";
    CZoDataViewerDlg grid((dir / "g.qrd2").string(), {});
    EXPECT_FALSE(grid.PointBox()->isHidden());
    EXPECT_EQ(grid.PointBox()->maximum(), 2);
    EXPECT_EQ(grid.Table()->model()->index(1, 1).data().toString(), "3");
    grid.ShowPoint(2);
    EXPECT_EQ(grid.Table()->model()->index(1, 1).data().toString(), "4");

    CZoDataViewerDlg bad((dir / "bad.qrd0").string(), {1});
    EXPECT_TRUE(bad.StatusLabel()->text().endsWith("bad.qrd0:3:1: the header ends without a \"values\" line (the file is cut short)"))
        << bad.StatusLabel()->text().toStdString();
    EXPECT_EQ(bad.Table()->model()->rowCount(), 0);
}

TEST(DataInputValue, SelectsItsFileAndItemWithTheSelectorAndViewsIt) {
    const testsupport::TestFolder folder;
    const fs::path& dir = folder.Dir();
    fs::create_directories(dir / "data");
    fs::copy_file(kData + "/waves_mouth.qrd0", dir / "data" / "waves_mouth.qrd0");
    CSetupDocument doc;
    std::string error;
    ASSERT_TRUE(doc.SaveAs((dir / "estuary.setup").string(), &error)) << error;
    // The period is short enough for the file to cover it, so the value validates; raising the
    // step count later makes it fail.
    doc.GetPeriod()->StartTime("2021-06-02 00:00:00");
    doc.GetPeriod()->TimeStepCount(10);
    // The value's quantity code matches item 1 of the wave file, "height", but not item 2.
    auto* value = new CFemInDataKiv("WAVE_HEIGHT", "Wave height", 3, false, false, 1.0, 100084, &doc);
    doc.AddChild(value);
    value->Format(1);
    CRecordingHost host;
    CZoSEDlgBase owner;
    owner.Attach(value, &host);
    CFemInDataDlg form(value, &owner, &owner);
    owner.show();
    EXPECT_TRUE(form.SelectButton()->isEnabled());
    EXPECT_FALSE(form.ViewButton()->isEnabled());

    FileChooserStub chooser(QString::fromStdString((dir / "data" / "waves_mouth.qrd0").string()));
    // The form, not ZoSelectDataFile called by the test, opens the selector, so the hook is set
    // directly rather than through Select.
    const ZoFileSelectorHook previous = ZoSetFileSelectorHook([](CZoFileSelectorDlg& d) {
        d.Prepare();
        // An input value yields one request named after the value's title, and its selector also
        // checks the file's time coverage.
        EXPECT_EQ(d.RequestCount(), 1);
        EXPECT_EQ(d.Request(0).Description(), "Wave height");
        EXPECT_TRUE(d.HasTimeValidation());
        QTest::mouseClick(Child<QPushButton>(&d, "browse"), Qt::LeftButton);
        EXPECT_FALSE(d.AssignItem(0, 2));  // the wave period
        EXPECT_TRUE(d.AssignItem(0, 1));
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(form.SelectButton(), Qt::LeftButton);
    ZoSetFileSelectorHook(previous);
    EXPECT_EQ(value->QrdData()->FileName(), "data/waves_mouth.qrd0");
    EXPECT_EQ(value->QrdData()->ItemNumbers(), std::vector<int>{1});
    EXPECT_EQ(value->QrdData()->ItemName(), "height");
    // The recording host receives hint 1 once the selection is stored.
    EXPECT_EQ(host.hints, std::vector<int>{1});
    EXPECT_EQ(form.FileNameEdit()->text(), "data/waves_mouth.qrd0");
    EXPECT_EQ(value->ValidateData(), 1);

    // View is enabled only once the value has a file.
    ASSERT_TRUE(form.ViewButton()->isEnabled());
    QTest::mouseClick(form.ViewButton(), Qt::LeftButton);
    CZoDataViewerDlg* viewer = owner.findChild<CZoDataViewerDlg*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->Items(), std::vector<int>{1});
    viewer->close();

    // The period past the file's end makes the value invalid, with the reason.
    doc.GetPeriod()->TimeStepCount(1000000);
    // Errors are cleared first so the single reported error is the one from this validation.
    doc.ClearErrors();
    EXPECT_EQ(value->ValidateData(), 0);
    ASSERT_EQ(doc.Errors().size(), 1u);
    EXPECT_NE(doc.Errors()[0].message.find("does not cover the simulation period"), std::string::npos)
        << doc.Errors()[0].message;
}

/*
 * Drives the output dialogs through their widgets and checks the document they edit: the list of
 * outputs, the property sheet with its map, specification and items pages, the specification
 * page's type, format and coordinate controls, the quantity lists and the map overlays. Each test
 * builds a document with WithOutputs, opens a dialog on one of its objects through OpenDialog with
 * a CRecordingHost, finds widgets by object name with Child, acts on them and then compares the
 * document's values and the hints the host recorded. The sheet's static ActivePage and the map
 * pages' shared view are reset by the tests that use them, so later tests start from the same
 * state.
 */
#include "OutputTestSupport.h"
#include "bed/BedUiTestSupport.h"
#include "outputs/MTOutputCoordGrid.h"
#include "outputs/MTOutputCoordListKiv.h"
#include "outputs/MTOutputDischargeDlg.h"
#include "outputs/MTOutputDlg.h"
#include "outputs/MTOutputGisNavigationDlg.h"
#include "outputs/MTOutputGrid.h"
#include "outputs/MTOutputItemMainDlg.h"
#include "outputs/MTOutputItemPropertySheet.h"
#include "outputs/MTOutputItemSubDischargeKiv.h"
#include "outputs/MTOutputItemSubDlg.h"
#include "outputs/MTOutputItemSubMassbudgetKiv.h"
#include "outputs/MTOutputItemSubKiv.h"
#include "projection/ZoMapProjection.h"
#include "support/TestFolder.h"
#include "widgets/OutputItemsDlg.h"
#include "widgets/ZoNumberEdit.h"
#include "widgets/ZoSEGridToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace outputtest;
using namespace uitest;
using bedtest::ClickCell;
using bedtest::RowTexts;

namespace {

// Collects the texts of all combo box entries in index order, so a whole list compares in one
// assertion.
std::vector<QString> Entries(QComboBox* box) {
    std::vector<QString> out;
    for (int i = 0; i < box->count(); ++i)
        out.push_back(box->itemText(i));
    return out;
}

// Collects the texts of all list rows in order, for the same single-assertion comparison.
std::vector<QString> Rows(QListWidget* list) {
    std::vector<QString> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text());
    return out;
}

// Builds a numeric cell value as StoreCell takes it; only kind and number are set.
CGridCellValue Number(double v) {
    CGridCellValue value;
    value.kind = ZoCellKind::Number;
    value.number = v;
    return value;
}

// A folder of the test's own that gives paths as the dialogs take them.
struct ScratchDir : testsupport::TestFolder {
    // Writes the file like TestFolder::Write and returns its path as a QString.
    QString Write(const std::string& name, const std::string& text) const {
        return QString::fromStdString(TestFolder::Write(name, text));
    }
};

// The "Output specification" page of an output inside its sheet.
CMTOutputItemMainDlg* SpecificationPage(CZoSEDlgBase* sheet) {
    // dynamic_cast yields null when the dialog is not a property sheet; the EXPECT records the
    // failure and null is returned instead of being dereferenced.
    auto* s = dynamic_cast<CMTOutputItemPropertySheet*>(sheet);
    EXPECT_NE(s, nullptr);
    // Page 1 is the specification page, between the map on page 0 and the items on page 2.
    return s ? dynamic_cast<CMTOutputItemMainDlg*>(s->GetPage(1)) : nullptr;
}

}  // namespace

// --- the list of outputs ------------------------------------------------------------------

TEST(MTOutputDlg, NewOutputIsNamedAndDeleteRemovesTheSelectedRows) {
    // No outputs at first, so the three new-output clicks number them 1 to 3.
    auto doc = WithOutputs(false, false, 0);
    CRecordingHost host;
    auto dlg = OpenDialog(Outputs(*doc), host);
    auto* grid = Child<CMTOutputGrid>(dlg.get(), "grid");
    ASSERT_NE(grid, nullptr);
    // Row 0 holds the column headings.
    EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Output No.", "Name", "Include", "Results", "Edit"}));

    for (int i = 0; i < 3; ++i)
        Child<QPushButton>(dlg.get(), "newOutput")->click();
    // Each new output sends the same pair of hints, so three clicks record the pair three times.
    EXPECT_EQ(host.hints, (std::vector<int>{2, 16, 2, 16, 2, 16}));
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(Output(*doc, 1)->Title(), "Output 1");
    EXPECT_EQ(RowTexts(grid, 3), (std::vector<std::string>{"3", "Output 3", "", "View...", "Go to..."}));
    EXPECT_EQ(grid->CellStyle(1, 2).kind, ZoCellKind::CheckBox);
    EXPECT_TRUE(grid->CellStyle(1, 3).readOnly);  // no result file yet
    EXPECT_FALSE(grid->CellStyle(1, 4).readOnly);

    host.Clear();
    auto* del = Child<QPushButton>(dlg.get(), "deleteOutput");
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(del->toolTip(), "Select whole rows by their headings to delete them");
    grid->setCurrentIndex(grid->IndexOf(2, 2));  // a cell is not a row
    EXPECT_FALSE(del->isEnabled());
    CMTOutputItemMainKiv* third = Output(*doc, 3);
    // Rows 1 and 2 are selected by their headings, which enables delete; deleting them leaves the
    // old third output as the first.
    grid->SelectRows(1, 2);
    EXPECT_TRUE(del->isEnabled());
    del->click();
    // One delete sends a single hint for both rows.
    EXPECT_EQ(host.hints, (std::vector<int>{4}));
    ASSERT_EQ(Outputs(*doc)->GetItemCount(), 1);
    EXPECT_EQ(Output(*doc, 1), third);
    // Without a selection of whole rows nothing is deleted.
    host.Clear();
    EXPECT_FALSE(del->isEnabled());
    del->click();
    EXPECT_EQ(Outputs(*doc)->GetItemCount(), 1);
    EXPECT_TRUE(host.hints.empty());
}

TEST(MTOutputDlg, CellsStoreTitleAndIncludeAndViewNeedsAResultFile) {
    ScratchDir dir;
    auto doc = WithOutputs(false, false, 2);
    Outputs(*doc)->NameNewOutputs();
    CRecordingHost host;
    auto dlg = OpenDialog(Outputs(*doc), host);
    auto* grid = Child<CMTOutputGrid>(dlg.get(), "grid");
    CGridCellValue name;
    name.kind = ZoCellKind::Text;
    name.text = "Mouth";
    grid->StoreCell(1, 1, name);
    EXPECT_EQ(Output(*doc, 1)->Title(), "Mouth");
    EXPECT_EQ(host.hints, (std::vector<int>{8}));

    host.Clear();
    ClickCell(grid, 2, 2);
    // Clicking the Include check box of row 2 clears it to 0, after which the row's Name and Edit
    // cells are read-only.
    EXPECT_EQ(Output(*doc, 2)->Include(), 0);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_TRUE(grid->CellStyle(2, 1).readOnly);
    EXPECT_TRUE(grid->CellStyle(2, 4).readOnly);

    // A valid output whose result file exists can be viewed.
    const QString file = dir.Write("mouth.qrd0", "not read here\n");
    Output(*doc, 1)->FileName(file.toStdString());
    EXPECT_FALSE(grid->CellStyle(1, 3).readOnly);
    // A first time step of -1 alone makes View read-only again; after restoring 0, removing the
    // result file does the same.
    Output(*doc, 1)->FirstTimeStep(-1);
    EXPECT_TRUE(grid->CellStyle(1, 3).readOnly);
    Output(*doc, 1)->FirstTimeStep(0);
    std::filesystem::remove(file.toStdString());
    EXPECT_TRUE(grid->CellStyle(1, 3).readOnly);

    host.Clear();
    // The Edit cell selects the output through the host instead of opening it here.
    ClickCell(grid, 1, 4);
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{Output(*doc, 1)}));
}

TEST(MTOutputDlg, OutputsAddedByTheKeysAreNamedAfterTheRefresh) {
    auto doc = WithOutputs(false, false, 1);
    Output(*doc, 1)->Title("Kept");
    CRecordingHost host;
    auto dlg = OpenDialog(Outputs(*doc), host);
    auto* grid = Child<CMTOutputGrid>(dlg.get(), "grid");
    grid->SetCurrentCell(1, 1);
    grid->setFocus();
    // Ctrl+Insert on the current row adds an output at once with one hint; the first output is
    // then titled Output 1.
    QTest::keyPress(grid, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyRelease(grid, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Outputs(*doc)->GetItemCount(), 2);
    EXPECT_EQ(Output(*doc, 1)->Title(), "Output 1");
    EXPECT_EQ(host.hints, (std::vector<int>{2}));
    // A second hint, the same value a title edit sends, arrives only once pending events are
    // processed.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.hints, (std::vector<int>{2, 8}));
}

// --- the sheet ----------------------------------------------------------------------------

TEST(MTOutputItemPropertySheet, PagesFollowTheTypeAndTheOpenPageIsKept) {
    auto doc = WithOutputs(true, true, 2);
    // Output 2 gets type 4 so its items page is the discharge page.
    Output(*doc, 2)->Type(4);
    CRecordingHost host;
    // ActivePage is shared by every sheet, so it is set to 0 here and set back to 0 at the end.
    CMTOutputItemPropertySheet::ActivePage() = 0;
    auto dlg = OpenDialog(Output(*doc, 1), host);
    auto* sheet = dynamic_cast<CMTOutputItemPropertySheet*>(dlg.get());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(sheet->Tabs()->tabText(0), "Geographic View");
    EXPECT_EQ(sheet->Tabs()->tabText(1), "Output specification");
    EXPECT_EQ(sheet->Tabs()->tabText(2), "Output items");
    EXPECT_NE(dynamic_cast<CMTOutputGisNavigationDlg*>(sheet->GetPage(0)), nullptr);
    auto* items = dynamic_cast<CMTOutputItemSubDlg*>(sheet->GetPage(2));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetSection(), Output(*doc, 1)->Parameters3D());
    EXPECT_EQ(items->GetHelpID(), 5031u);

    // Mass budget: the page is made anew for its selection.
    auto* type = Child<QComboBox>(SpecificationPage(sheet), "fieldType");
    Choose(type, "Mass Budget");
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_NE(dynamic_cast<COutputItemsDlg*>(sheet->GetPage(2)), nullptr);
    EXPECT_EQ(sheet->GetPage(2)->GetSection(), Output(*doc, 1)->Massbudget());

    // The page active when a sheet is destroyed is the one the next sheet opens on, even for an
    // output of another type.
    sheet->SetActivePage(2);
    dlg.reset();
    auto next = OpenDialog(Output(*doc, 2), host);
    auto* other = dynamic_cast<CMTOutputItemPropertySheet*>(next.get());
    EXPECT_EQ(other->GetActiveIndex(), 2);
    EXPECT_NE(dynamic_cast<CMTOutputDischargeDlg*>(other->GetPage(2)), nullptr);
    CMTOutputItemPropertySheet::ActivePage() = 0;
}

// --- "Output specification" -----------------------------------------------------------------

TEST(MTOutputItemMainDlg, EntriesAndEnablingFollowTypeAndFormat) {
    auto doc = WithOutputs(true, true, 1);
    CMTOutputItemMainKiv* o = Output(*doc, 1);
    // Type 1 with format 2 opens the page as a 2D area series.
    o->Type(1);
    o->Format(2);
    CRecordingHost host;
    auto sheet = OpenDialog(o, host, QSize(800, 700));
    CMTOutputItemMainDlg* page = SpecificationPage(sheet.get());
    ASSERT_NE(page, nullptr);
    auto* type = Child<QComboBox>(page, "fieldType");
    auto* format = Child<QComboBox>(page, "outputFormat");
    auto* layerMin = Child<CZoNumberEdit>(page, "layerMin");
    auto* flood = Child<QComboBox>(page, "floodAndDry");
    auto* grid = Child<CMTOutputCoordGrid>(page, "coordinates");
    auto* toolbar = Child<CZoSEGridToolbar>(page, "coordinatesToolbar");
    EXPECT_EQ(Entries(type), (std::vector<QString>{"2D (horizontal)", "3D", "Mass Budget", "Discharge"}));
    EXPECT_EQ(Entries(format), (std::vector<QString>{"Point series", "Line series", "Area series"}));
    EXPECT_EQ(format->currentText(), "Area series");
    EXPECT_EQ(Child<QGroupBox>(page, "geometry")->title(), "Area series");
    EXPECT_FALSE(layerMin->isVisibleTo(page));
    EXPECT_FALSE(Child<QComboBox>(page, "interpolationType")->isVisibleTo(page));
    EXPECT_EQ(grid->GetRowCount(), 4);  // the corners
    // An area takes discrete values: the third column, unused here, is headed by the layer.
    EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"", "Easting", "Northing", "Layer no.", "Name"}));

    // To 3D: an area becomes a volume with its layer range.
    host.Clear();
    // Choosing 3D sets type 2 and format 3 in the document, with one hint.
    Choose(type, "3D");
    EXPECT_EQ(o->Type(), 2);
    EXPECT_EQ(o->Format(), 3);
    EXPECT_EQ(format->currentText(), "Volume series");
    EXPECT_TRUE(layerMin->isVisibleTo(page));
    EXPECT_TRUE(layerMin->isEnabled());
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    // Mass budget: domain series, no format choice, no flood and dry, the layer range shown
    // but not to be edited, the polygon in the grid.
    Choose(type, "Mass Budget");
    EXPECT_EQ(o->Format(), 0);
    EXPECT_EQ(format->currentText(), "Domain series");
    EXPECT_FALSE(format->isEnabled());
    EXPECT_FALSE(flood->isVisibleTo(page));
    EXPECT_FALSE(Child<QLabel>(page, "floodAndDryLabel")->isVisibleTo(page));
    EXPECT_TRUE(layerMin->isVisibleTo(page));
    EXPECT_FALSE(layerMin->isEnabled());
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_TRUE(toolbar->isVisibleTo(page));

    // Discharge: the line, First and Last, without row operations.
    Choose(type, "Discharge");
    EXPECT_EQ(format->currentText(), "Cross section series");
    ASSERT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"First", "1000.00000000000", "5000.00000000000", "", ""}));
    EXPECT_FALSE(toolbar->isVisibleTo(page));

    // In two dimensions there is no 3D entry.
    doc->GetDomain()->ThreeD(false);
    // Switching the domain to 2D shows on the page only once SetData refreshes it, which drops the
    // 3D entry.
    page->SetData();
    EXPECT_EQ(Entries(type), (std::vector<QString>{"2D (horizontal)", "Mass Budget", "Discharge"}));
}

TEST(MTOutputItemMainDlg, PointSeriesInterpolationAndCoordinateCells) {
    auto doc = WithOutputs(true, true, 1);
    CMTOutputItemMainKiv* o = Output(*doc, 1);
    CRecordingHost host;
    auto sheet = OpenDialog(o, host, QSize(800, 700));
    CMTOutputItemMainDlg* page = SpecificationPage(sheet.get());
    auto* grid = Child<CMTOutputCoordGrid>(page, "coordinates");
    auto* interpolation = Child<QComboBox>(page, "interpolationType");
    EXPECT_TRUE(interpolation->isVisibleTo(page));
    // Row 1 shows the output's single default point.
    EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"1", "2000.00000000000", "7000.00000000000",
                                                           "-10.00000000000", "Point 1"}));
    Choose(interpolation, "Discrete values");
    EXPECT_EQ(o->InterpolationType(), 1);
    // Discrete values heads column 3 by the layer, and a number stored there becomes the point's
    // layer.
    EXPECT_EQ(grid->CellStyle(0, 3).DisplayText(), "Layer no.");
    host.Clear();
    grid->StoreCell(1, 3, Number(4));
    EXPECT_EQ(o->Points()[0].layer, 4);
    grid->StoreCell(1, 1, Number(2500));
    EXPECT_EQ(o->Points()[0].x, 2500.0);
    CGridCellValue name;
    name.kind = ZoCellKind::Text;
    name.text = "Gauge";
    grid->StoreCell(1, 4, name);
    EXPECT_EQ(o->Points()[0].name, "Gauge");
    // Every stored cell reaches the document.
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1, 1}));

    // Flood and dry is stored with a hint as well.
    host.Clear();
    Choose(Child<QComboBox>(page, "floodAndDry"), "Whole area");
    EXPECT_EQ(o->FloodAndDry(), 0);
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1}));  // one step of the arrow keys each

    // A geographical projection names the columns by longitude and latitude.
    Choose(Child<QComboBox>(page, "projection"), "LONG/LAT");
    EXPECT_EQ(o->CoordinateType(), "LONG/LAT");
    EXPECT_EQ(grid->CellStyle(0, 1).DisplayText(), "Longitude");
    EXPECT_EQ(grid->CellStyle(0, 2).DisplayText(), "Latitude");

    // Line series: interpolated values, hidden choice, points on the line shown.
    Choose(Child<QComboBox>(page, "outputFormat"), "Line series");
    EXPECT_EQ(o->InterpolationType(), 2);
    EXPECT_FALSE(interpolation->isVisibleTo(page));
    EXPECT_TRUE(Child<CZoNumberEdit>(page, "pointsOnLine")->isVisibleTo(page));
    host.Clear();
    Enter(Child<CZoNumberEdit>(page, "pointsOnLine"), "12");
    EXPECT_EQ(o->NumberOfPointsOnLine(), 12);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    Enter(Child<CZoNumberEdit>(page, "lastTimeStep"), "50");
    EXPECT_EQ(o->LastTimeStep(), 50);
}

TEST(MTOutputItemMainDlg, PolygonRowsAndAnEmptyPolygon) {
    auto doc = WithOutputs(true, false, 2);
    CMTOutputItemMainKiv* o = Output(*doc, 1);
    o->Format(2);
    CRecordingHost host;
    auto sheet = OpenDialog(o, host, QSize(800, 700));
    auto* grid = Child<CMTOutputCoordGrid>(SpecificationPage(sheet.get()), "coordinates");
    ASSERT_EQ(grid->GetRowCount(), 4);
    // Rows 1 to 3 are selected and deleted through the grid.
    grid->SelectRows(1, 3);
    grid->DeleteItems();
    // One row left; the polygon keeps three corners, the last two as they were.
    ASSERT_EQ(o->Polygon().size(), 3u);
    EXPECT_EQ(o->Polygon()[0].x, 3020.0);
    EXPECT_EQ(o->Polygon()[1].y, 9040.0);
    EXPECT_EQ(o->Polygon()[2].x, 3020.0);
    // The grid shows as many rows as the polygon has corners.
    EXPECT_EQ(grid->GetRowCount(), 3);

    // A polygon with no corners is not made up of (0, 0) corners by the page.
    CMTOutputItemMainKiv* empty = Output(*doc, 2);
    // Type 3 is the mass budget, whose grid holds the polygon; clearing it leaves an output with
    // no corners.
    empty->Type(3);
    empty->Polygon().clear();
    auto other = OpenDialog(empty, host, QSize(800, 700));
    EXPECT_EQ(Child<CMTOutputCoordGrid>(SpecificationPage(other.get()), "coordinates")->GetRowCount(), 0);
    // SetData writes the page back, and the polygon must stay empty.
    other->SetData();
    EXPECT_TRUE(empty->Polygon().empty());
}

TEST(MTOutputItemMainDlg, ImportFromFile) {
    ScratchDir dir;
    // Each line is x y z name; bad.xyz has only x and y on its line.
    const QString three = dir.Write("three.xyz", "1.0 2.0 3.0 a\n4.0 5.0 6.0 b\n7.0 8.0 9.0 c\n");
    const QString bad = dir.Write("bad.xyz", "1.0 2.0\n");
    auto doc = WithOutputs(true, true, 2);
    CMTOutputItemMainKiv* line = Output(*doc, 1);
    // Format 1 is a line series, so the first two imported rows become the line's ends: xFirst 1.0
    // from the first and zLast 6.0 from the second.
    line->Format(1);
    CMTOutputItemMainKiv* points = Output(*doc, 2);
    CRecordingHost host;
    {
        auto sheet = OpenDialog(line, host, QSize(800, 700));
        // FileChooserStub makes the next file choice return the given path and counts how often it
        // is asked.
        FileChooserStub chooser(three);
        Child<QPushButton>(SpecificationPage(sheet.get()), "importFromFile")->click();
        EXPECT_EQ(chooser.Calls(), 1);
        EXPECT_EQ(line->Line().xFirst, 1.0);
        EXPECT_EQ(line->Line().zLast, 6.0);
        EXPECT_EQ(host.hints, (std::vector<int>{1}));
    }
    auto sheet = OpenDialog(points, host, QSize(800, 700));
    CMTOutputItemMainDlg* page = SpecificationPage(sheet.get());
    {
        FileChooserStub chooser(three);
        Child<QPushButton>(page, "importFromFile")->click();
        // The file chosen last is where the next choice starts.
        EXPECT_EQ(chooser.LastStartPath(), three);
    }
    ASSERT_EQ(points->Points().size(), 4u);  // appended to the one there was
    EXPECT_EQ(points->Points()[0].name, "Point 1");
    // The third imported line's z value 9 becomes the layer of the fourth point.
    EXPECT_EQ(points->Points()[3].layer, 9);
    EXPECT_EQ(Child<CMTOutputCoordGrid>(page, "coordinates")->GetRowCount(), 4);

    host.Clear();
    MessageRecorder messages;
    FileChooserStub chooser(bad);
    Child<QPushButton>(page, "importFromFile")->click();
    // The rejected file is reported once in a message naming it, and neither points nor hints
    // change.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].contains(
        "Illegal import file:\nFormat is \"x y z name\", where name is optional."));
    EXPECT_TRUE(messages.Messages()[0].contains("bad.xyz"));
    EXPECT_EQ(points->Points().size(), 4u);
    EXPECT_TRUE(host.hints.empty());
}

TEST(MTOutputItemMainDlg, OutputFileTypedOrChosen) {
    auto doc = WithOutputs(false, false, 1);
    CMTOutputItemMainKiv* o = Output(*doc, 1);
    CRecordingHost host;
    auto sheet = OpenDialog(o, host, QSize(800, 700));
    CMTOutputItemMainDlg* page = SpecificationPage(sheet.get());
    // A typed path is stored as given, with one hint.
    Enter(Child<QLineEdit>(page, "outputFile"), "results/a.qrd0");
    EXPECT_EQ(o->FileName(), "results/a.qrd0");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    host.Clear();
    FileChooserStub chooser("/data/b.qrd0");
    Child<QPushButton>(page, "browseOutputFile")->click();
    EXPECT_EQ(o->FileName(), "/data/b.qrd0");
    EXPECT_EQ(Child<QLineEdit>(page, "outputFile")->text(), "/data/b.qrd0");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    // A name chosen without an ending takes the format's, so that it validates.
    const struct {
        int format;
        const char* chosen;
        const char* stored;
    } cases[] = {
        {0, "/data/c", "/data/c.qrd0"},
        {1, "/data/c", "/data/c.qrd1"},
        {2, "/data/c", "/data/c.qrdu"},
        {0, "/data/c.txt", "/data/c.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        o->Format(c.format);
        // SetData after changing the format lets the page pick the ending for that format.
        page->SetData();
        FileChooserStub bare(c.chosen);
        Child<QPushButton>(page, "browseOutputFile")->click();
        EXPECT_EQ(o->FileName(), c.stored);
    }
}

// --- quantities ---------------------------------------------------------------------------

TEST(MTOutputItemSubDlg, OffersTheQuantitiesOfTheTypeAndStoresChecks) {
    auto doc = WithOutputs(true, true, 1, 1, 1);
    CMTOutputItemMainKiv* o = Output(*doc, 1);
    o->Type(1);
    CRecordingHost host;
    auto dlg = OpenDialog(o->Parameters2D(), host);
    auto* basic = Child<QListWidget>(dlg.get(), "basicVariables");
    auto* additional = Child<QListWidget>(dlg.get(), "additionalVariables");
    // With the 3D domain the basic list holds only the bed entries; in 2D the SSC entry comes
    // first and the list grows to three.
    EXPECT_EQ(Rows(basic), (std::vector<QString>{"Bed thickness - layer 1", "Bed mass - layer 1, fraction 1"}));
    EXPECT_EQ(additional->count(), 12);
    EXPECT_EQ(additional->item(0)->text(), "Bed shearstress");
    EXPECT_EQ(additional->item(0)->checkState(), Qt::Unchecked);
    additional->item(0)->setCheckState(Qt::Checked);
    // Checking row 0 of the additional list sets Additional item 1 to 1, so list rows count from 0
    // and items from 1.
    EXPECT_EQ(o->Parameters2D()->Item(CMTOutputItemSubKiv::List::Additional, 1).value, 1);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    // In two dimensions all quantities are listed.
    doc->GetDomain()->ThreeD(false);
    // SetData rebuilds the lists from the domain now in 2D.
    dlg->SetData();
    EXPECT_EQ(basic->count(), 3);
    EXPECT_EQ(basic->item(0)->text(), "SSC - fraction 1");
}

TEST(MTOutputDischargeDlg, ListsTheFractionsAndStoresTheKind) {
    auto doc = WithOutputs(false, false, 1, 2, 1);
    CMTOutputItemSubDischargeKiv* discharge = Output(*doc, 1)->Discharge();
    CRecordingHost host;
    auto dlg = OpenDialog(discharge, host);
    auto* list = Child<QListWidget>(dlg.get(), "variables");
    // The document has two fractions, so the list has one SSC row for each.
    EXPECT_EQ(Rows(list), (std::vector<QString>{"SSC - fraction 1", "SSC - fraction 2"}));
    list->item(1)->setCheckState(Qt::Unchecked);
    // Unchecking row 1 clears basic item 5 while item 0 stays selected, so row numbers and item
    // numbers differ here.
    EXPECT_FALSE(discharge->IsBasicItemSelected(5));
    EXPECT_TRUE(discharge->IsBasicItemSelected(0));
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    auto* kind = Child<QComboBox>(dlg.get(), "dischargeType");
    EXPECT_EQ(Entries(kind), (std::vector<QString>{"Basic", "Extended"}));
    Choose(kind, "Extended");
    // Extended is stored as discharge type 2.
    EXPECT_EQ(discharge->Type(), 2);

    // The mass budget page lists the same fractions, and unchecking its row 0 clears basic item 0.
    auto budget = OpenDialog(Output(*doc, 1)->Massbudget(), host);
    auto* items = Child<QListWidget>(budget.get(), "items");
    EXPECT_EQ(Rows(items), (std::vector<QString>{"SSC - fraction 1", "SSC - fraction 2"}));
    items->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Output(*doc, 1)->Massbudget()->IsBasicItemSelected(0));
}

// --- the map ------------------------------------------------------------------------------

TEST(MTOutputGisNavigationDlg, ShowsTheGeometryWhereItsCoordinatesSay) {
    auto opened = CSetupDocument::Open(MUD_SOURCE_DIR "/examples/estuary.setup");
    ASSERT_TRUE(opened.document);
    CSetupDocument& doc = *opened.document;
    CMTOutputKiv* outputs = Outputs(doc);
    // New outputs are appended after the example's own, and the count is checked against this base
    // at the end.
    const int base = outputs->GetItemCount();
    CMTOutputItemMainKiv* points = outputs->Append();
    points->Points() = {{513200.0, 5950300.0, 0, 1, "Outfall"}};
    CMTOutputItemMainKiv* budget = outputs->Append();
    budget->Type(3);
    budget->Polygon() = {{540000, 5935000}, {545000, 5935000}, {545000, 5940000}};
    CMTOutputItemMainKiv* section = outputs->Append();
    section->Type(4);
    section->CoordinateType("LONG/LAT");
    section->Line() = {3, 8.9, 53.86, 0, 9.1, 53.86, 0};
    points->Title("Stations");
    budget->Title("Mouth area");
    section->Title("Cross section");
    CRecordingHost host;
    host.setupDir = MUD_SOURCE_DIR "/examples";
    // The view shared by all map pages is cleared before and after so no other test sees it.
    CMTOutputGisNavigationDlg::ResetSharedView();

    // Attaches, sizes, initializes and shows the page, then waits until the window is exposed so
    // the map has its real size before drawing.
    auto page = [&](CMTOutputItemMainKiv* o) {
        auto p = std::make_unique<CMTOutputGisNavigationDlg>();
        p->Attach(o, &host);
        p->resize(700, 500);
        p->Initialize();
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        return p;
    };
    // Renders the map into an image of its own size so single pixels can be read.
    auto draw = [](CZoMapView* map) {
        QImage image(map->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        map->Render(painter);
        return image;
    };
    {
        auto p = page(points);
        EXPECT_EQ(p->GetHelpID(), 5030u);
        const CZoMapOverlay& layer = p->Map()->Overlay(p->OutputOverlay());
        ASSERT_EQ(layer.features.size(), 1u);
        EXPECT_EQ(layer.features[0].kind, CZoMapFeature::kPoint);
        // Labelled by the output and the point.
        EXPECT_EQ(layer.name, QString::fromStdString(points->Title()));
        EXPECT_EQ(layer.features[0].name, "Stations: Outfall");
        const QImage image = draw(p->Map());
        // The pixel at the point's position has the overlay's colour.
        EXPECT_EQ(image.pixelColor(p->Map()->ToPixel(513200.0, 5950300.0).toPoint()), layer.colour);
        // This view stays set for the next page, which must open centred on it: 530000 + 20000 / 2
        // = 540000.
        p->Map()->SetViewRect(QRectF(530000, 5930000, 20000, 12000));
    }
    {
        // The view is shared by every output's map page.
        auto p = page(budget);
        EXPECT_NEAR(p->Map()->ViewRect().center().x(), 540000, 1e-6);
        const CZoMapOverlay& layer = p->Map()->Overlay(p->OutputOverlay());
        ASSERT_EQ(layer.features.size(), 1u);
        EXPECT_EQ(layer.features[0].kind, CZoMapFeature::kPolygon);
        EXPECT_EQ(layer.features[0].points.size(), 3);
        EXPECT_EQ(layer.features[0].name, "Mouth area");
        // A point inside the triangle is drawn with more red than green.
        const QColor inside = draw(p->Map()).pixelColor(p->Map()->ToPixel(544000, 5936000).toPoint());
        EXPECT_GT(inside.red(), inside.green());
    }
    {
        auto p = page(section);
        const CZoMapOverlay& layer = p->Map()->Overlay(p->OutputOverlay());
        ASSERT_EQ(layer.features.size(), 1u);
        EXPECT_EQ(layer.features[0].kind, CZoMapFeature::kPolyline);
        EXPECT_EQ(layer.features[0].name, "Cross section");
        // Given in longitude and latitude, drawn in the mesh's projection.
        double x = 9.0, y = 53.86;
        // The centre is projected from LONG/LAT to UTM-32, and a view of 16000 by 10000 units is
        // set around it.
        ASSERT_TRUE(CZoMapProjection("LONG/LAT", "UTM-32").Transform(x, y));
        p->Map()->SetViewRect(QRectF(x - 8000, y - 5000, 16000, 10000));
        EXPECT_EQ(draw(p->Map()).pixelColor(p->Map()->ToPixel(x, y).toPoint()), layer.colour);
    }
    // Opening the map pages neither adds nor removes outputs.
    EXPECT_EQ(outputs->GetItemCount(), base + 3);
    CMTOutputGisNavigationDlg::ResetSharedView();
}

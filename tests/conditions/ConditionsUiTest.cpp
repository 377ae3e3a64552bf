/*
 * UI tests for the mud transport module's initial-condition, boundary-condition and source
 * dialogs. Each test builds a setup with NewSetup or opens the example estuary setup, then opens a
 * dialog on one node with OpenDialog against the fixture's host. It drives the widgets and checks
 * both the widgets and the document nodes. The host records the nodes a click asks to open
 * (selected), the change notifications (hints) and the help ids, and Clear resets them between
 * steps. Several sheets keep static state (initial page, initial feature, shared map view), so
 * tests set it before opening and reset it afterwards. File-selector and series-table hooks answer
 * the modal dialogs with lambdas and are put back when done.
 */
#include "conditions/ConditionsTestSupport.h"
#include "conditions/InitialConditionsFractionDistributionGrid.h"
#include "conditions/InitialConditionsFractionsGrid.h"
#include "conditions/InitialConditionsLayersGrid.h"
#include "conditions/MTBoundaryConditionsComponentItemDlg.h"
#include "conditions/MTBoundaryConditionsGridDlg.h"
#include "conditions/MTBoundaryGisNavigationDlg.h"
#include "conditions/MTBoundaryConditionsPropertySheet.h"
#include "conditions/MTSourceGrid.h"
#include "conditions/MTSourceItemGrid.h"
#include "conditions/MTSourceItemSubDlg.h"
#include "watercolumn/WaterColumnUiTestSupport.h"
#include "fem/SimulationPeriodKiv.h"
#include "plot/ZoSeriesTableDlg.h"
#include "support/TestFolder.h"
#include "widgets/FemInDataDlg.h"
#include "widgets/HDSourceGisPropSheet.h"
#include "widgets/ZoDataViewerDlg.h"
#include "widgets/ZoFileSelectorDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace uitest;
using namespace wcui;
using namespace condtest;

namespace {
// Shortcut used throughout to reach the initial-conditions node below the document's module.
CInitialConditionsKiv* IC(CSetupDocument& doc) { return InitialConditions(doc.Module()); }

// Reads the tab captions in page order, bounded by GetPageCount, so a sheet's page list can be
// compared as a whole.
std::vector<QString> Tabs(CFemPropertySheetDlg* sheet) {
    std::vector<QString> out;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        out.push_back(sheet->Tabs()->tabText(i));
    return out;
}
}  // namespace

TEST_F(DialogTest, ConcentrationAndThicknessGridsShowFormatsAndLinkToTheirItems) {
    // NewSetup's first two arguments are the fraction and layer counts, as the three fraction rows
    // and two layer rows below show.
    auto doc = NewSetup(3, 2);
    // Fraction 2 is switched to format 2 with a file, so the Format column shows one non-constant
    // entry between two constants.
    IC(*doc)->Fractions()->GetItem(2)->Value()->Format(2);
    IC(*doc)->Fractions()->GetItem(2)->Value()->QrdData()->FileName("ssc.qrd1");
    auto dlg = OpenDialog(IC(*doc)->Fractions(), host);
    EXPECT_EQ(dlg->GetHelpID(), 5007u);
    auto* grid = Child<CInitialConditionsFractionsGrid>(dlg.get(), "fractionsGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"Fraction", "Format", "Edit"}));
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"Fraction 1", "Fraction 2", "Fraction 3"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Constant 0 kg/m^3", "Varying in domain: ssc.qrd1",
                                                         "Constant 0 kg/m^3"}));
    EXPECT_TRUE(grid->CellStyle(1, 1).readOnly);
    EXPECT_EQ(grid->CellStyle(1, 1).align, ZoCellAlign::Center);
    // Grid rows and item indices both start at 1. Clicking row 3 in column 2, the Edit column,
    // asks the host to open fraction 3, and opening an item sends no change hint.
    ClickCell(grid, 3, 2);
    EXPECT_EQ(host.selected, std::vector<CZoSEKivBase*>{IC(*doc)->Fractions()->GetItem(3)});
    EXPECT_TRUE(host.hints.empty());
    // No row operations: the list follows the number of fractions only.
    grid->SetCurrentCell(2, 1);
    // Ctrl+Delete on a row must leave the item count at 3.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(IC(*doc)->Fractions()->GetItemCount(), 3);
    // Raising the fraction count changes nothing on screen until SetData refreshes the grid, which
    // then has 4 rows.
    ModelDefinition(doc->Module())->NumberOfFractions(4);
    dlg->SetData();
    EXPECT_EQ(grid->GetRowCount(), 4);

    // Clear the recorded selections so the layer grid's click is checked on its own.
    host.Clear();
    auto layers = OpenDialog(IC(*doc)->Layers(), host);
    EXPECT_EQ(layers->GetHelpID(), 5009u);
    auto* layerGrid = Child<CInitialConditionsLayersGrid>(layers.get(), "layersGrid");
    ASSERT_NE(layerGrid, nullptr);
    EXPECT_EQ(Headings(layerGrid), (std::vector<std::string>{"Layer", "Format", "Edit"}));
    EXPECT_EQ(Column(layerGrid, 0), (std::vector<std::string>{"Layer 1", "Layer 2"}));
    ClickCell(layerGrid, 1, 2);
    EXPECT_EQ(host.selected, std::vector<CZoSEKivBase*>{IC(*doc)->Layers()->GetItem(1)});
}

TEST_F(DialogTest, ConcentrationAndThicknessItemsEditTheirValue) {
    auto doc = NewSetup(2, 2);
    // Each case pairs an item with the value its form must edit and the help id its dialog
    // reports.
    struct Case {
        CZoSEKivBase* item;
        CFemInDataKiv* value;
        unsigned long help;
    };
    const Case cases[] = {
        {IC(*doc)->Fractions()->GetItem(2), IC(*doc)->Fractions()->GetItem(2)->Value(), 5008},
        {IC(*doc)->Layers()->GetItem(1), IC(*doc)->Layers()->GetItem(1)->Value(), 5010},
    };
    for (const Case& c : cases) {
        host.Clear();
        auto dlg = OpenDialog(c.item, host);
        EXPECT_EQ(dlg->GetHelpID(), c.help);
        auto* form = Child<CFemInDataDlg>(dlg.get(), "value");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Data(), c.value);
        // Typing a constant sends one change hint with value 1.
        Enter(form->ConstantEdit(), "0.5");
        EXPECT_EQ(host.hints, (std::vector<int>{1}));
        // The stored constant is the typed 0.5 converted to internal units through the value's own
        // unit group, so the check holds whatever that conversion factor is.
        EXPECT_DOUBLE_EQ(c.value->Constant(),
                         CZoEditStyle().SetOvuUnitBaseGroup(c.value->ItemType()).ToInternal(0.5));
    }
}

TEST_F(DialogTest, DistributionGridIsLayersByFractionsAndStoresAShare) {
    auto doc = NewSetup(3, 2);
    auto dlg = OpenDialog(IC(*doc)->FractionDistribution(), host);
    EXPECT_EQ(dlg->GetHelpID(), 5006u);
    auto* grid = Child<CInitialConditionsFractionDistributionGrid>(dlg.get(), "distributionGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"", "Fraction 1", "Fraction 2", "Fraction 3"}));
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"Layer 1", "Layer 2"}));
    // With three fractions the default shares are 33, 33 and 34, which sum to 100; the third
    // fraction's column shows the 34.
    EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"34", "34"}));
    // Every column as wide as its heading, the row headings as wide as theirs.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance("Fraction 1"));
    EXPECT_GE(grid->verticalHeader()->width(), grid->verticalHeader()->fontMetrics().horizontalAdvance("Layer 2"));
    // LastFit records whether the last layout needed scroll bars; a grid of two layers by three
    // fractions needs neither.
    EXPECT_FALSE(grid->LastFit().horizontalBar || grid->LastFit().verticalBar);
    EXPECT_TRUE(grid->verticalHeader()->font().bold());

    // Row 2, column 1 is layer 2, fraction 1. Only that share becomes 40: the others keep 33 and
    // are not rebalanced, and layer 1 is untouched.
    EnterInCell(grid, 2, 1, "40");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    const auto* layer = IC(*doc)->FractionDistribution()->GetItem(2);
    EXPECT_EQ(layer->Share(1), 40.0f);
    EXPECT_EQ(layer->Share(2), 33.0f);
    EXPECT_EQ(IC(*doc)->FractionDistribution()->GetItem(1)->Share(1), 33.0f);

    // A share takes what its declaration allows, as `set` and reading do.
    {
        // MessageRecorder collects the messages shown while it lives, so the two rejections are
        // counted inside this block only.
        MessageRecorder messages;
        EnterInCell(grid, 1, 1, "-5");
        EnterInCell(grid, 1, 2, "150");
        // Both out-of-range entries are refused: the shares stay at 33 and one message is shown
        // for each. The hint list still holds only the earlier edit's entry, so a refused entry
        // sends no hint.
        EXPECT_EQ(IC(*doc)->FractionDistribution()->GetItem(1)->Share(1), 33.0f);
        EXPECT_EQ(IC(*doc)->FractionDistribution()->GetItem(1)->Share(2), 33.0f);
        EXPECT_EQ(messages.Messages().size(), 2u);
        EXPECT_EQ(host.hints, (std::vector<int>{1}));
    }

    // Fewer fractions: the columns follow on the next refresh, and a column gone meanwhile
    // reads nothing.
    ModelDefinition(doc->Module())->NumberOfFractions(2);
    // Before a refresh the grid still has a third fraction column; reading it must give empty text
    // rather than reach a fraction that no longer exists.
    EXPECT_EQ(CellText(grid, 1, 3), "");
    dlg->SetData();
    EXPECT_EQ(grid->GetColCount(), 2);
    // After SetData the grid has two columns, and each layer now holds 50 and 50.
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"50", "50"}));
}

TEST_F(DialogTest, BoundaryConditionListViewLaysOutABlockPerBoundary) {
    // The third argument is the boundary count. Boundary 2's first fraction is set to type 1,
    // shown below as Specified values, while the others keep the default Zero gradient.
    auto doc = NewSetup(2, 1, 2);
    MTBoundaryConditions(doc->Module())->GetItem(2)->GetItem(1)->Type(1);
    // The initial page is static and outlives each sheet, so it is set before opening to start on
    // the geographic view.
    CMTBoundaryConditionsPropertySheet::SetInitialSelectedPage(0);
    auto dlg = OpenDialog(MTBoundaryConditions(doc->Module()), host);
    auto* sheet = dynamic_cast<CMTBoundaryConditionsPropertySheet*>(dlg.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Tabs(sheet), (std::vector<QString>{"Geographic View", "List view"}));
    EXPECT_EQ(sheet->GetPage(0)->GetHelpID(), 5013u);
    EXPECT_EQ(sheet->GetPage(1)->GetHelpID(), 5016u);
    auto* grid = Child<CMTBoundaryConditionsGridDlg>(dlg.get(), "boundaryConditionsGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"Boundary Name", "Format", "Edit"}));
    // Each boundary takes one title row followed by one row per fraction: 2 boundaries times (1 +
    // 2) gives 6 rows.
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"B1", "Fraction 1", "Fraction 2", "B2",
                                                         "Fraction 1", "Fraction 2"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"", "Zero gradient", "Zero gradient", "",
                                                         "Specified values", "Zero gradient"}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"", "Go to...", "Go to...", "",
                                                         "Go to...", "Go to..."}));
    EXPECT_TRUE(grid->CellStyle(2, 1).readOnly);
    // A boundary's row is its title drawn across the row, not a heading beside grey cells.
    EXPECT_TRUE(grid->IsTitleRow(1) && grid->IsTitleRow(4));
    EXPECT_FALSE(grid->IsTitleRow(2) || grid->IsTitleRow(6));
    // Title rows 1 and 4 are not marked read-only, unlike the Format cell of a fraction row.
    EXPECT_FALSE(grid->CellStyle(1, 1).readOnly || grid->CellStyle(1, 2).readOnly);

    // Row 6 is the second fraction of boundary 2; its Edit cell opens that component.
    ClickCell(grid, 6, 2);
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{
                                 MTBoundaryConditions(doc->Module())->GetItem(2)->GetItem(2)}));
    host.Clear();
    // A click on a boundary's title row, here row 4, opens nothing and sends no hint.
    ClickCell(grid, 4, 2);
    EXPECT_TRUE(host.selected.empty());
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(DialogTest, BoundaryGridOpenWhileTheHostListChangesNeverReachesPastIt) {
    auto doc = NewSetup(3, 1, 4);
    auto dlg = OpenDialog(MTBoundaryConditions(doc->Module()), host);
    auto* grid = Child<CMTBoundaryConditionsGridDlg>(dlg.get(), "boundaryConditionsGrid");
    ASSERT_NE(grid, nullptr);
    // Four boundaries with three fractions each give 4 times (1 + 3) = 16 rows.
    EXPECT_EQ(grid->GetRowCount(), 16);
    // Boundaries and fractions go while the grid shows them; before any refresh, every
    // row it may still draw maps into the lists as they are now.
    doc->GetBoundaryNames()->SetItemCount(1, 1);
    ModelDefinition(doc->Module())->NumberOfFractions(1);
    // Styling every cell of the old 16 rows after both lists shrank must not fail, even though the
    // grid has not been refreshed.
    for (int row = 1; row <= 16; ++row)
        for (int col = 0; col <= 2; ++col)
            (void)grid->CellStyle(row, col);
    // Row 16 no longer maps to a node, and its Edit button opens nothing.
    EXPECT_EQ(grid->ItemNodeOfRow(16), nullptr);
    grid->OnClickedButtonRowCol(16, 2);
    EXPECT_TRUE(host.selected.empty());
    dlg->SetData();
    // After SetData the single boundary with its single fraction gives two rows.
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"B1", "Fraction 1"}));
    // And the source list view the same.
    auto sources = NewSetup(1, 1, 0, 3);
    auto list = OpenDialog(MTSources(sources->Module()), host);
    auto* sourceGrid = Child<CMTSourceGrid>(list.get(), "sourceGrid");
    ASSERT_NE(sourceGrid, nullptr);
    EXPECT_EQ(sourceGrid->GetRowCount(), 3);
    sources->GetSources()->Delete(1, 1);
    sourceGrid->Redraw();
    EXPECT_EQ(Column(sourceGrid, 1), (std::vector<std::string>{"S2", "S3"}));
}

TEST_F(DialogTest, BoundaryConditionSheetRemembersThePageShown) {
    auto doc = NewSetup(1, 1, 1);
    // Page 5 does not exist, so the sheet opens on page 0.
    CMTBoundaryConditionsPropertySheet::SetInitialSelectedPage(5);
    auto dlg = OpenDialog(MTBoundaryConditions(doc->Module()), host);
    auto* sheet = dynamic_cast<CMTBoundaryConditionsPropertySheet*>(dlg.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    // Switching pages stores the new index in the static value that the next sheet opens with.
    sheet->SetActivePage(1);
    EXPECT_EQ(CMTBoundaryConditionsPropertySheet::GetInitialSelectedPage(), 1);
    auto again = OpenDialog(MTBoundaryConditions(doc->Module()), host);
    EXPECT_EQ(dynamic_cast<CMTBoundaryConditionsPropertySheet*>(again.get())->GetActiveIndex(), 1);
    // Reset so later tests start on the geographic view.
    CMTBoundaryConditionsPropertySheet::SetInitialSelectedPage(0);
}

TEST_F(DialogTest, BoundaryValueFormEnablesWhatItsTypeAndFormatUse) {
    auto doc = NewSetup(1, 1, 1);
    CMTBoundaryConditionsComponentItemKiv* item = MTBoundaryConditions(doc->Module())->GetItem(1)->GetItem(1);
    auto dlg = OpenDialog(item, host);
    auto* form = dynamic_cast<CMTBoundaryConditionsComponentItemDlg*>(dlg.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetHelpID(), 5015u);
    // The type combo offers three entries. For the default type, Zero gradient, the value and
    // soft-start groups stay disabled.
    QComboBox* type = form->TypeBox();
    ASSERT_EQ(type->count(), 3);
    EXPECT_EQ(type->itemText(0), "Land");
    EXPECT_EQ(type->itemText(1), "Specified values");
    EXPECT_EQ(type->currentText(), "Zero gradient");
    auto* value = Child<QGroupBox>(dlg.get(), "valueGroup");
    auto* soft = Child<QGroupBox>(dlg.get(), "softStartGroup");
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(soft->isEnabled());

    // Choosing Specified values stores type 1 and sends one hint. With the default constant format
    // only the constant edit is enabled, not the file name or time interpolation.
    Choose(type, "Specified values");
    EXPECT_EQ(item->Type(), 1);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(form->ConstantEdit()->isEnabled());
    EXPECT_FALSE(form->FileNameEdit()->isEnabled());
    EXPECT_FALSE(form->TimeInterpolationBox()->isEnabled());

    host.Clear();
    Enter(form->ConstantEdit(), "0.04");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    // The stored value is 0.04 scaled by the internal factor of unit group 100403, with the factor
    // taken from CZoEditStyle rather than written out.
    EXPECT_DOUBLE_EQ(item->Constant(), 0.04 * CZoEditStyle().SetOvuUnitBaseGroup(100403).ToInternal(1.0));

    // Format 1, varying in time, swaps the constant edit for the file name and time interpolation;
    // space interpolation stays off.
    Choose(form->FormatBox(), "Varying in time");
    EXPECT_EQ(item->Format(), 1);
    EXPECT_FALSE(form->ConstantEdit()->isEnabled());
    EXPECT_TRUE(form->FileNameEdit()->isEnabled());
    EXPECT_TRUE(form->TimeInterpolationBox()->isEnabled());
    EXPECT_FALSE(form->SpaceInterpolationBox()->isEnabled());
    Enter(form->FileNameEdit(), "sea ssc.qrd0");
    EXPECT_EQ(item->QrdData()->FileName(), "sea ssc.qrd0");

    // Soft start "None" leaves its interval and reference value off.
    Choose(form->SoftTypeBox(), "None");
    // Soft start None is stored as type 0.
    EXPECT_EQ(item->TypeSoft(), 0);
    EXPECT_FALSE(form->SoftTimeEdit()->isEnabled());
    Choose(form->SoftTypeBox(), "Linear");
    EXPECT_TRUE(form->SoftTimeEdit()->isEnabled());
    // The file entered is not there: the one check the form leaves failing.
    EXPECT_EQ(doc->ValidateAll(), 0);
    EXPECT_EQ(testsupport::Messages(*doc),
              (std::vector<std::string>{"MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS/BOUNDARY_1/"
                                        "SSC_FRACTION_1: File is not valid"}));
}

TEST_F(DialogTest, BoundaryComponentFormNamesItsBoundary) {
    auto doc = NewSetup(1, 1, 2);
    auto dlg = OpenDialog(MTBoundaryConditions(doc->Module())->GetItem(2), host);
    EXPECT_EQ(dlg->GetHelpID(), 5014u);
    // The label names boundary 2 by the name the document holds for it, B2.
    EXPECT_EQ(Child<QLabel>(dlg.get(), "boundary")->text(), "Boundary B2, code 3");
}

TEST_F(DialogTest, TenThousandBoundariesOpenInTheListView) {
    // Eight fractions and 10000 boundaries give 10000 times (1 + 8) = 90000 rows.
    auto doc = NewSetup(8, 1, 10000);
    auto dlg = OpenDialog(MTBoundaryConditions(doc->Module()), host, QSize(800, 600));
    auto* grid = Child<CMTBoundaryConditionsGridDlg>(dlg.get(), "boundaryConditionsGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 90000);
    // Boundary k's title row is (k - 1) * 9 + 1, so B9999 sits on row 9998 * 9 + 1 = 89983. The
    // last row, 90000, is fraction 8 of the last boundary.
    EXPECT_EQ(CellText(grid, 89983, 0), "B9999");
    EXPECT_EQ(CellText(grid, 90000, 0), "Fraction 8");
    // At 800 by 600 this list needs a vertical scroll bar.
    EXPECT_TRUE(grid->LastFit().verticalBar);
    // The corner's heading and the titles of boundaries far down the list are shown whole.
    const QFontMetrics fm(grid->horizontalHeader()->font());
    // A title row is drawn across the whole row, so its text is measured against the row header
    // plus the length of all columns.
    const int rowWidth = grid->verticalHeader()->width() + grid->horizontalHeader()->length();
    EXPECT_LE(fm.horizontalAdvance("Boundary Name"), grid->verticalHeader()->width());
    EXPECT_LE(fm.horizontalAdvance("B9999"), rowWidth);
    EXPECT_TRUE(grid->IsTitleRow(89983));
    // Row 89984 is B9999's first fraction, not a title.
    EXPECT_FALSE(grid->IsTitleRow(89984));
}

TEST_F(DialogTest, SourceSheetListsTheHydrodynamicSources) {
    auto doc = NewSetup(1, 1, 0, 2);
    // Source 2 is excluded through Include(false) before the sheet opens.
    doc->GetSources()->GetItem(2)->Include(false);
    CHDSourceGisPropSheet::SetInitialSelectedPage(0);
    auto dlg = OpenDialog(MTSources(doc->Module()), host);
    auto* sheet = dynamic_cast<CHDSourceGisPropSheet*>(dlg.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Tabs(sheet), (std::vector<QString>{"Geographic View", "List view"}));
    EXPECT_EQ(sheet->GetPage(1)->GetHelpID(), 5041u);
    // Help is asked for on page 0 and then on page 1, and the host records the ids in that order.
    sheet->ShowHelp();
    sheet->SetActivePage(1);
    sheet->ShowHelp();
    EXPECT_EQ(host.helpIds, (std::vector<unsigned long>{5037, 5038}));
    // Reset the static initial page for later tests.
    CHDSourceGisPropSheet::SetInitialSelectedPage(0);
    auto* grid = Child<CMTSourceGrid>(dlg.get(), "sourceGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"Source No.", "Name", ""}));
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"S1", "S2"}));
    // The Name column is read-only, while the number cell is editable on row 1 and read-only on
    // row 2.
    EXPECT_TRUE(grid->CellStyle(1, 1).readOnly);
    EXPECT_FALSE(grid->CellStyle(1, 0).readOnly);
    EXPECT_TRUE(grid->CellStyle(2, 0).readOnly);
    // Column 0 is laid out at a fixed 150 pixels.
    EXPECT_EQ(grid->columnWidth(0), 150);
    ClickCell(grid, 2, 2);
    EXPECT_EQ(host.selected, std::vector<CZoSEKivBase*>{MTSources(doc->Module())->GetItem(2)});
}

TEST_F(DialogTest, SourceFormShowsEachFractionsValueOrFile) {
    auto doc = NewSetup(3, 1, 0, 1);
    CMTSourceItemKiv* source = MTSources(doc->Module())->GetItem(1);
    // Fraction 1 gets a constant, fraction 2 a file of format 1 with item 3, and fraction 3 keeps
    // its default constant of 0.
    source->GetItem(1)->Value()->Constant(0.3);
    CFemInDataKiv* file = source->GetItem(2)->Value();
    file->Format(1);
    file->QrdData()->FileName("data\\outfall ssc.qrd0");
    file->QrdData()->ItemNumbers({3});
    auto dlg = OpenDialog(source, host);
    EXPECT_EQ(dlg->GetHelpID(), 5040u);
    auto* grid = Child<CMTSourceItemGrid>(dlg.get(), "sourceItemGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"Component", "Value/Item", ""}));
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"Fraction 1", "Fraction 2", "Fraction 3"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Value: 0.3", "Item: 3 (File: outfall ssc.qrd0)",
                                                         "Value: 0"}));
    // Constant texts are right-aligned and file texts are left-aligned.
    EXPECT_EQ(grid->CellStyle(1, 1).align, ZoCellAlign::Right);
    EXPECT_EQ(grid->CellStyle(2, 1).align, ZoCellAlign::Left);
    EXPECT_TRUE(grid->CellStyle(2, 1).readOnly);
    ClickCell(grid, 2, 2);
    EXPECT_EQ(host.selected, std::vector<CZoSEKivBase*>{source->GetItem(2)});
}

TEST_F(DialogTest, SourceComponentFormStoresItsTypeAndViewsTheLocation) {
    auto doc = NewSetup(2, 1, 0, 3);
    CMTSourceItemSubKiv* component = MTSources(doc->Module())->GetItem(3)->GetItem(2);
    auto dlg = OpenDialog(component, host);
    auto* form = dynamic_cast<CMTSourceItemSubDlg*>(dlg.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetHelpID(), 5039u);
    // There are two component types, and the first, Specified concentration, is the default.
    ASSERT_EQ(form->TypeBox()->count(), 2);
    EXPECT_EQ(form->TypeBox()->itemText(0), "Specified concentration");
    EXPECT_EQ(form->TypeBox()->itemText(1), "Excess concentration");
    EXPECT_EQ(form->TypeBox()->currentIndex(), 0);
    ASSERT_NE(Child<CFemInDataDlg>(dlg.get(), "value"), nullptr);
    EXPECT_EQ(Child<CFemInDataDlg>(dlg.get(), "value")->Data(), component->Value());

    Choose(form->TypeBox(), "Excess concentration");
    // Excess concentration is stored as type 1.
    EXPECT_EQ(component->TypeOfComponent(), 1);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    // Page 1 is set first to show that View location resets it.
    CHDSourceGisPropSheet::SetInitialSelectedPage(1);
    QTest::mouseClick(form->ViewLocationButton(), Qt::LeftButton);
    // View location asks the host to open the sources node. It stores the geographic page and
    // feature 3, the chosen source's number, in the sheet's static values.
    EXPECT_EQ(host.selected, std::vector<CZoSEKivBase*>{MTSources(doc->Module())});
    EXPECT_EQ(CHDSourceGisPropSheet::GetInitialSelectedPage(), 0);
    EXPECT_EQ(CHDSourceGisPropSheet::GetInitialSelectedFeature(), 3);
    // The sheet then opens with that source selected, once.
    auto sheet = OpenDialog(MTSources(doc->Module()), host);
    auto* grid = Child<CMTSourceGrid>(sheet.get(), "sourceGrid");
    ASSERT_NE(grid, nullptr);
    // The next sheet selects exactly one row range, starting at source 3. It then clears the
    // stored feature to 0, so only one opening uses it.
    ASSERT_EQ(grid->GetSelectedRowRanges().size(), 1u);
    EXPECT_EQ(grid->GetSelectedRowRanges()[0].top, 3);
    EXPECT_EQ(CHDSourceGisPropSheet::GetInitialSelectedFeature(), 0);
}

TEST_F(DialogTest, BoundaryMapOpensFormsAndKeepsItsExtent) {
    // The example setup has a mesh and named boundaries, and the example folder is given to the
    // host as the setup directory.
    CSetupDocument::OpenResult r = CSetupDocument::Open(MUD_SOURCE_DIR "/examples/estuary.setup");
    ASSERT_TRUE(r.document);
    CSetupDocument& doc = *r.document;
    CMTBoundaryConditionsKiv* bc = MTBoundaryConditions(doc.Module());
    CMTBoundaryConditionsPropertySheet::SetInitialSelectedPage(0);
    host.setupDir = MUD_SOURCE_DIR "/examples";
    auto dlg = OpenDialog(bc, host);
    auto* map = Child<CMTBoundaryGisNavigationDlg>(dlg.get(), "boundaryMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ContourItem(), 2);
    EXPECT_GE(map->BoundaryLayer(), 0);

    // The menu: the default entries and, where no boundary is hit, no "Edit".
    QMenu menu;
    // Far outside the mesh no boundary is hit: the count returned is 0, and the menu starts with
    // the default Fit to mesh entry.
    EXPECT_EQ(map->BuildContextMenu(menu, QPointF(-1000, -1000)), 0);
    EXPECT_EQ(menu.actions().front()->text(), "Fit to mesh");
    // An "Edit" entry opens the boundary, or its fraction's value by the sub-index.
    QAction boundary;
    // An Edit action's data holds the boundary number in bit 16 and above and a fraction sub-index
    // below that, so 2 << 16 is boundary 2 itself.
    boundary.setData(2 << 16);
    map->OnEditCommand(&boundary);
    QAction value;
    // (1 << 16) | 3, which is 65539, is fraction 3 of boundary 1.
    value.setData((1 << 16) | 3);
    map->OnEditCommand(&value);
    QAction past;
    // Boundary 9 does not exist, so this action selects nothing; the selection list holds only the
    // first two.
    past.setData(9 << 16);
    map->OnEditCommand(&past);
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{bc->GetItem(2), bc->GetItem(1)->GetItem(3)}));

    // The extent shown last comes back on the next boundary map.
    const QRectF extent(480000, 5940000, 20000, 15000);
    // Setting the view rectangle updates the static shared view, which the next map opened keeps.
    map->Map()->SetViewRect(extent);
    const QRectF shared = CMTBoundaryGisNavigationDlg::SharedView();
    EXPECT_FALSE(shared.isEmpty());
    auto next = OpenDialog(bc, host);
    auto* nextMap = Child<CMTBoundaryGisNavigationDlg>(next.get(), "boundaryMap");
    ASSERT_NE(nextMap, nullptr);
    EXPECT_EQ(CMTBoundaryGisNavigationDlg::SharedView(), shared);
}

// The data file of a boundary value is chosen and shown as every other data file is.
TEST_F(DialogTest, BoundaryValueSelectsAndViewsItsDataFile) {
    auto doc = NewSetup(1, 1, 1);
    doc->GetPeriod()->StartTime("2021-06-01 00:00:00");  // within the file's six days
    // 100 steps of 600 s run about 16.7 hours.
    doc->GetPeriod()->TimeStepCount(100);
    doc->GetPeriod()->TimeStepInterval(600.0);
    CMTBoundaryConditionsComponentItemKiv* item = MTBoundaryConditions(doc->Module())->GetItem(1)->GetItem(1);
    item->Type(1);
    auto dlg = OpenDialog(item, host);
    auto* form = dynamic_cast<CMTBoundaryConditionsComponentItemDlg*>(dlg.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SelectButton()->text(), "Select ...");
    EXPECT_EQ(form->ViewButton()->text(), "View ...");
    // A constant has no file; a file not chosen yet cannot be shown.
    EXPECT_FALSE(form->SelectButton()->isEnabled());
    Choose(form->FormatBox(), "Varying in time");
    EXPECT_TRUE(form->SelectButton()->isEnabled());
    EXPECT_FALSE(form->ViewButton()->isEnabled());

    const std::string path = MUD_SOURCE_DIR "/examples/data/boundary_sea.qrd0";
    host.Clear();
    int shown = 0;
    // The hook answers the modal file selector. Its first call picks item 2 of the example file
    // and accepts, and its second call cancels. Each call must show one request limited to unit
    // type 100403.
    const ZoFileSelectorHook previous = ZoSetFileSelectorHook([&](CZoFileSelectorDlg& d) {
        ++shown;
        d.Prepare();
        EXPECT_EQ(d.RequestCount(), 1);
        EXPECT_EQ(d.Request(0).OvuTypes(), (std::vector<long>{100403}));
        if (shown == 2)
            return int(QDialog::Rejected);
        d.ChooseFile(path);
        EXPECT_TRUE(d.AssignItem(0, 2));
        d.accept();
        return d.result();
    });
    // The chosen file, item 2 and that item's name are stored together, with one hint.
    QTest::mouseClick(form->SelectButton(), Qt::LeftButton);
    EXPECT_EQ(item->QrdData()->FileName(), path);
    EXPECT_EQ(item->QrdData()->ItemNumbers(), (std::vector<int>{2}));
    EXPECT_EQ(item->QrdData()->ItemName(), "mud 2");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    // Cancel changes nothing.
    host.Clear();
    QTest::mouseClick(form->SelectButton(), Qt::LeftButton);
    ZoSetFileSelectorHook(previous);
    // Both calls happened, and the cancelled one sent no hint.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(host.hints.empty());
    // Another file named: the item's name is that file's, or none where it gives none.
    Enter(form->FileNameEdit(), "data/not there.qrd0");
    EXPECT_EQ(item->QrdData()->ItemName(), "");
    Enter(form->FileNameEdit(), QString::fromStdString(path));
    EXPECT_EQ(item->QrdData()->ItemName(), "mud 2");
    host.Clear();

    ASSERT_TRUE(form->ViewButton()->isEnabled());
    // View opens a data viewer, as a child of the form, on the stored file and item.
    QTest::mouseClick(form->ViewButton(), Qt::LeftButton);
    auto* viewer = form->findChild<CZoDataViewerDlg*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->Path(), path);
    EXPECT_EQ(viewer->Items(), (std::vector<int>{2}));
    viewer->close();

    // A series that ends before the simulation period does cannot be chosen, as elsewhere.
    doc->GetPeriod()->TimeStepCount(100000000);
    // 10^8 steps of 600 s span about 1900 years, far past the end of the file's series.
    host.Clear();
    // This hook picks item 1 and accepts in spite of the status warning.
    const ZoFileSelectorHook before = ZoSetFileSelectorHook([&](CZoFileSelectorDlg& d) {
        d.ChooseFile(path);
        d.AssignItem(0, 1);
        EXPECT_TRUE(d.StatusLabel()->text().contains("does not cover the simulation period"))
            << d.StatusLabel()->text().toStdString();
        d.accept();
        return d.result();
    });
    QTest::mouseClick(form->SelectButton(), Qt::LeftButton);
    ZoSetFileSelectorHook(before);
    // The selection is refused: item 2 stays and no hint is sent.
    EXPECT_EQ(item->QrdData()->ItemNumbers(), (std::vector<int>{2}));
    EXPECT_TRUE(host.hints.empty());
}

// A click on the boundary map stays on the map and highlights the boundary; "Edit" under the
// cursor lists the boundary and each of its fractions, and opens the one chosen.
TEST_F(DialogTest, BoundaryMapClickHighlightsAndEditListsTheFractions) {
    // Same example setup. Fitting to the mesh puts the boundaries on screen, so a pixel position
    // can hit one.
    CSetupDocument::OpenResult r = CSetupDocument::Open(MUD_SOURCE_DIR "/examples/estuary.setup");
    ASSERT_TRUE(r.document);
    CMTBoundaryConditionsKiv* bc = MTBoundaryConditions(r.document->Module());
    CMTBoundaryConditionsPropertySheet::SetInitialSelectedPage(0);
    host.setupDir = MUD_SOURCE_DIR "/examples";
    auto dlg = OpenDialog(bc, host);
    auto* map = Child<CMTBoundaryGisNavigationDlg>(dlg.get(), "boundaryMap");
    ASSERT_NE(map, nullptr);
    const int layer = map->BoundaryLayer();
    ASSERT_GE(layer, 0);
    map->Map()->FitToMesh();

    // A feature click highlights boundary 2 on the map without asking the host to open anything.
    emit map->Map()->featureClicked(layer, 2);
    EXPECT_TRUE(host.selected.empty());
    EXPECT_EQ(map->Map()->Overlay(layer).selected, 2);

    const CZoMapFeature& sea = map->Map()->Overlay(layer).features.at(0);
    ASSERT_EQ(sea.number, 1);
    // The midpoint of the first boundary's point list lies on that boundary.
    const QPointF middle = sea.points.at(sea.points.size() / 2);
    QMenu menu;
    // The returned count, 1 + 3, is the boundary itself plus its three fractions. They form the
    // Edit submenu, which is added last.
    EXPECT_EQ(map->BuildContextMenu(menu, map->Map()->ToPixel(middle.x(), middle.y())), 1 + 3);
    QMenu* edit = menu.actions().back()->menu();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "Edit");
    QStringList texts;
    for (const QAction* a : edit->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Sea boundary", "Sea boundary: Fraction 1", "Sea boundary: Fraction 2",
                                  "Sea boundary: Fraction 3"}));
    // The third entry is fraction 2 of boundary 1.
    map->OnEditCommand(edit->actions().at(2));
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{bc->GetItem(1)->GetItem(2)}));
}

// "New ..." beside a boundary value: a column for the value, checked as the value is; the file
// written where the user chooses and named in one change; the simulation period checked at
// once. "Edit ..." writes the file again in place.
TEST_F(DialogTest, BoundaryValueMakesItsTimeSeriesInATable) {
    // TestFolder supplies the directory for the written file.
    const testsupport::TestFolder folder;
    auto doc = NewSetup(1, 1, 1);
    doc->GetPeriod()->StartTime("2024-04-03 00:00:00");
    // 12 steps of 600 s are 7200 s, two hours.
    doc->GetPeriod()->TimeStepCount(12);
    doc->GetPeriod()->TimeStepInterval(600.0);  // to 02:00
    CMTBoundaryConditionsComponentItemKiv* item = MTBoundaryConditions(doc->Module())->GetItem(1)->GetItem(1);
    item->Type(1);
    auto dlg = OpenDialog(item, host);
    auto* form = dynamic_cast<CMTBoundaryConditionsComponentItemDlg*>(dlg.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->NewButton()->text(), "New ...");
    EXPECT_EQ(form->EditButton()->text(), "Edit ...");
    EXPECT_FALSE(form->NewButton()->isEnabled());  // a constant takes no file
    Choose(form->FormatBox(), "Varying in time");
    EXPECT_TRUE(form->NewButton()->isEnabled());
    EXPECT_FALSE(form->EditButton()->isEnabled());  // no file yet
    host.Clear();

    int shown = 0;
    // The hook answers the modal series table. On the first call it checks the one column's unit
    // and pastes two rows; on the second it pastes three.
    const ZoSeriesTableHook previous = ZoSetSeriesTableHook([&](CZoSeriesTableDlg& table) {
        ++shown;
        if (shown == 1) {
            EXPECT_EQ(table.Items().size(), 1u);
            EXPECT_EQ(table.Items()[0].unitType, 100403);
            EXPECT_EQ(table.Items()[0].unit, "kg/m^3");
            // A concentration is not negative; a spreadsheet's decimal commas and day-first dates are.
            EXPECT_FALSE(table.Paste("03.04.2024 00:00;0,05\n03.04.2024 01:00;-0,07\n"));
            // The note quotes the rejected value and the allowed range, and the whole paste is
            // refused.
            EXPECT_TRUE(table.Note()->text().contains("-0.07 is outside the range >= 0"))
                << table.Note()->text().toStdString();
            // Semicolon-separated rows with decimal commas and day-first dates parse once no value
            // is negative: 0.05 at 00:00 and 0.07 at 01:00.
            EXPECT_TRUE(table.Paste("03.04.2024 00:00;0,05\n03.04.2024 01:00;0,07\n"));
        } else {
            // Tab-separated rows in year-first form give three hourly values ending at 02:00.
            EXPECT_TRUE(table.Paste("2024-04-03 00:00\t0.05\n2024-04-03 01:00\t0.07\n2024-04-03 02:00\t0.06\n"));
        }
        return int(QDialog::Accepted);
    });
    const std::string file = (folder.Dir() / "sea mud.qrd0").string();
    {
        // FileChooserStub answers the save dialog with this path.
        FileChooserStub chooser(QString::fromStdString(file));
        MessageRecorder messages;
        QTest::mouseClick(form->NewButton(), Qt::LeftButton);
        EXPECT_EQ(chooser.Calls(), 1);
        // Saved and named, and at once told that an hour does not cover two.
        ASSERT_EQ(messages.Messages().size(), 1u);
        // Two rows an hour apart cover one hour of the two-hour period, so one message is shown,
        // yet the file is still written.
        EXPECT_TRUE(messages.Messages()[0].contains("does not cover the simulation period"))
            << messages.Messages()[0].toStdString();
    }
    EXPECT_EQ(item->QrdData()->FileName(), file);
    EXPECT_EQ(item->QrdData()->ItemNumbers(), std::vector<int>{1});
    EXPECT_EQ(host.hints, std::vector<int>{1});  // one change: one undo step
    EXPECT_TRUE(form->EditButton()->isEnabled());
    CString why;
    // CheckFile reports the one-hour series as failing.
    EXPECT_FALSE(item->CheckFile(&why));

    // Edit: the longer series covers the period; nothing to say.
    {
        MessageRecorder messages;
        QTest::mouseClick(form->EditButton(), Qt::LeftButton);
        EXPECT_TRUE(messages.Messages().empty());
    }
    ZoSetSeriesTableHook(previous);
    EXPECT_EQ(shown, 2);
    // Edit rewrote the same file and sent a second hint.
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1}));
    EXPECT_TRUE(item->CheckFile(&why)) << why;
    datafile::Header h;
    datafile::ValuesRequest all;
    all.all = true;
    // Reading the file back gives the first row's start time, a one-hour step taken from the rows,
    // and the three pasted values.
    const datafile::ValuesResult v = datafile::ReadValues(file, all, &h);
    ASSERT_FALSE(v.error) << v.error->ToString();
    EXPECT_EQ(h.time.start, *datafile::ParseDateTime("2024-04-03 00:00"));
    EXPECT_EQ(h.time.step, 3600);
    EXPECT_EQ(v.values, (std::vector<double>{0.05, 0.07, 0.06}));
    EXPECT_EQ(h.items.at(0).unit, "kg/m^3");
}

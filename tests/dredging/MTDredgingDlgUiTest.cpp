// The dredging page (grid of dredgers, row operations, update of the bed) and the dredger
// page (enabling rules, masses, fraction grid, projection, the time series' selector and
// viewer): what each control stores and the hint it sends.
#include "DredgingTestSupport.h"
#include "core/ParameterSelectionKiv.h"
#include "dredging/MTDredgingDlg.h"
#include "dredging/MTDredgingFractionGrid.h"
#include "dredging/MTDredgingGrid.h"
#include "dredging/MTDredgingItemsDlg.h"
#include "dredging/MTDredgingMapDlg.h"
#include "fem/DomainKiv.h"
#include "fem/UnitUtil.h"
#include "support/UiTestSupport.h"
#include "plot/ZoSeriesTableDlg.h"
#include "support/TestFolder.h"
#include "widgets/FemInDataDlg.h"
#include "widgets/ZoDataViewerDlg.h"
#include "widgets/ZoFileSelectorDlg.h"
#include "widgets/ZoNumberEdit.h"
#include "widgets/ZoSEGridToolbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

using namespace uitest;
using namespace dredgingtest;

namespace {

// Clicks the centre of a cell on the grid's viewport, which is where the grid receives mouse
// events. The assertion stops the test when CellRect gives an invalid rectangle, so a cell that is
// not shown fails loudly instead of being clicked at a meaningless point.
void ClickCell(CZoGridWnd* grid, int row, int col) {
    ASSERT_NE(grid, nullptr);
    const QRect cell = grid->CellRect(row, col);
    ASSERT_TRUE(cell.isValid()) << "cell " << row << "," << col << " is not shown";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Clicks a text or number cell (which opens its editor), types the text and presses Return.
void EnterInCell(CZoGridWnd* grid, int row, int col, const QString& text) {
    // The click on the cell is what opens its in-place editor. The editor is then taken as the
    // first QLineEdit child of the viewport. processEvents lets the grid commit the typed text to
    // the dredger before the caller checks the stored value.
    ClickCell(grid, row, col);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor opened in cell " << row << "," << col;
    Enter(editor, text);
    QCoreApplication::processEvents();
}

// Clicks the check indicator itself rather than the widget's centre. The indicator's rectangle
// comes from the box's own style, so the toggle lands wherever that style draws it, whatever the
// length of the label.
void ClickBox(QCheckBox* box) {
    ASSERT_NE(box, nullptr);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Reads the text that the cell style would display, not the stored value, so numbers are compared
// in the precision the grid shows.
std::string Cell(CZoGridWnd* grid, int row, int col) {
    return grid->CellStyle(row, col).DisplayText().toStdString();
}

// Collects the dredgers' names in list order; the list is indexed from 1 up to and including
// GetItemCount.
std::vector<std::string> Names(CMTDredgingKiv* list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list->GetItemCount(); ++i)
        out.push_back(list->GetItem(i)->Name());
    return out;
}

// Fixture for the page that lists all dredgers. Open sizes the list before the dialog is built, so
// the grid starts with that many rows. It then clears the host, so each test sees only the hints
// and selections caused by its own actions.
class DredgingPage : public ::testing::Test {
protected:
    void Open(int dredgers) {
        Dredging(doc)->SetItemCount(dredgers, 1);
        dlg = OpenDialog(Dredging(doc), host);
        ASSERT_TRUE(dlg);
        // The cast checks that the dialog opened for the list is the dredging page; a null result
        // means another dialog class was chosen.
        page = dynamic_cast<CMTDredgingDlg*>(dlg.get());
        ASSERT_NE(page, nullptr);
        host.Clear();
    }
    CSetupDocument doc;
    CRecordingHost host;
    std::unique_ptr<CZoSEDlgBase> dlg;
    CMTDredgingDlg* page = nullptr;
};

// Fixture for one dredger's own page. TearDown resets the user units because one test switches the
// mass unit, and that setting would otherwise carry over into later tests.
class DredgerPage : public ::testing::Test {
protected:
    void TearDown() override { CUnitUtil::ResetUserUnits(); }
    void Open(int fractions = 3) {
        // The fraction count is set before the dredger is appended and the page opened, so the
        // dredger's weights and the fraction grid are sized for that many fractions.
        ModelDefinition(doc.Module())->NumberOfFractions(fractions);
        dredger = Dredging(doc)->Append();
        Reopen();
    }
    // Reopen builds a fresh dialog for the same dredger; reassigning dlg destroys the previous
    // one. Tests use it to see what the page does on opening after the model has changed.
    void Reopen() {
        dlg = OpenDialog(dredger, host, QSize(800, 700));
        ASSERT_TRUE(dlg);
        page = dynamic_cast<CMTDredgingItemsDlg*>(dlg.get());
        ASSERT_NE(page, nullptr);
        host.Clear();
    }
    CSetupDocument doc;
    CRecordingHost host;
    CMTDredgingItemsKiv* dredger = nullptr;
    std::unique_ptr<CZoSEDlgBase> dlg;
    CMTDredgingItemsDlg* page = nullptr;
};

}  // namespace

// Row 0 holds the headings and column 0 the dredger number, so dredger n sits in row n. The number
// cell is trimmed because its display text may be padded.
TEST_F(DredgingPage, TheGridShowsNumberNameIncludeAndLink) {
    Open(2);
    CMTDredgingGrid* grid = page->Grid();
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(Cell(grid, 0, 0), "Dredger No.");
    EXPECT_EQ(Cell(grid, 0, 1), "Name");
    EXPECT_EQ(Cell(grid, 0, 2), "Include");
    EXPECT_EQ(Cell(grid, 0, 3), "Edit");
    EXPECT_EQ(QString::fromStdString(Cell(grid, 2, 0)).trimmed(), "2");
    EXPECT_EQ(Cell(grid, 2, 1), "Dredger 2");
    EXPECT_EQ(grid->CellStyle(1, 1).align, ZoCellAlign::Left);
    EXPECT_EQ(Cell(grid, 1, 3), "Go to...");

    // Clicking the link column of row 2 makes the host select exactly dredger 2's node, which is
    // how the page moves to that dredger's own page.
    ClickCell(grid, 2, 3);
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{Dredging(doc)->GetItem(2)}));

    // Editing the name cell renames dredger 1 and sends exactly one hint, 8.
    EnterInCell(grid, 1, 1, "Hopper");
    EXPECT_EQ(Dredging(doc)->GetItem(1)->GetTitle(), "Hopper");
    EXPECT_EQ(host.hints, (std::vector<int>{8}));
}

TEST_F(DredgingPage, ADredgerLeftOutShowsNameAndLinkGreyedButStaysIncludable) {
    Open(2);
    CMTDredgingGrid* grid = page->Grid();
    // Unticking Include stores 0 and sends hint 1. The row's name and link cells become read-only,
    // while its include cell and the other rows' links stay editable.
    ClickCell(grid, 2, 2);
    EXPECT_EQ(Dredging(doc)->GetItem(2)->Include(), 0);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_TRUE(grid->CellStyle(2, 1).readOnly);
    EXPECT_TRUE(grid->CellStyle(2, 3).readOnly);
    EXPECT_FALSE(grid->CellStyle(2, 2).readOnly);
    EXPECT_FALSE(grid->CellStyle(1, 3).readOnly);
    EXPECT_EQ(Cell(grid, 2, 1), "Dredger 2");
    // The greyed link goes nowhere; the check box brings the dredger back.
    ClickCell(grid, 2, 3);
    EXPECT_TRUE(host.selected.empty());
    ClickCell(grid, 2, 2);
    EXPECT_EQ(Dredging(doc)->GetItem(2)->Include(), 1);
}

// Starting from an empty list, each press of New appends a dredger and sends hints 2 and 16 in
// that order. Five presses therefore give ten hints, and the names count up from "Dredger 1".
TEST_F(DredgingPage, NewAndDeleteButtonsAndTheBedUpdate) {
    Open(0);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(page->NewButton(), Qt::LeftButton);
    EXPECT_EQ(page->Grid()->GetRowCount(), 5);
    EXPECT_EQ(host.hints, (std::vector<int>{2, 16, 2, 16, 2, 16, 2, 16, 2, 16}));
    EXPECT_EQ(Names(Dredging(doc)), (std::vector<std::string>{"Dredger 1", "Dredger 2", "Dredger 3",
                                                             "Dredger 4", "Dredger 5"}));

    // No whole rows selected, or only a cell: the button says how to delete, and nothing goes.
    host.Clear();
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
    EXPECT_EQ(page->DeleteButton()->toolTip(), "Select whole rows by their headings to delete them");
    ClickCell(page->Grid(), 2, 1);
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
    // A press on the disabled button is tried as well: the count stays at 5 and no hint is sent.
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Dredging(doc)->GetItemCount(), 5);
    EXPECT_TRUE(host.hints.empty());
    // Two runs of rows are not one deletion either.
    page->Grid()->SelectRows(1, 1);
    // Row 1 is selected on its own and row 3 is added from column 1 to the last column. That makes
    // two separate runs of whole rows, and the button refuses them with a tooltip that differs
    // from the no-selection one.
    page->Grid()->selectionModel()->select(
        QItemSelection(page->Grid()->IndexOf(3, 1), page->Grid()->IndexOf(3, page->Grid()->GetColCount())),
        QItemSelectionModel::Select);
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
    EXPECT_TRUE(page->DeleteButton()->toolTip().startsWith("Select one run of whole rows"));

    // Rows 2 to 4 form one run, so one press deletes dredgers 2, 3 and 4 together, with a single
    // hint 4, leaving "Dredger 1" and "Dredger 5".
    page->Grid()->SelectRows(2, 4);
    EXPECT_TRUE(page->DeleteButton()->isEnabled());
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Names(Dredging(doc)), (std::vector<std::string>{"Dredger 1", "Dredger 5"}));
    EXPECT_EQ(page->Grid()->GetRowCount(), 2);
    EXPECT_EQ(host.hints, (std::vector<int>{4}));
    // The rows went with the selection.
    EXPECT_FALSE(page->DeleteButton()->isEnabled());

    host.Clear();
    // The update-bed box starts ticked, since a new list writes update_bed as true. One click
    // clears it and sends hint 1.
    ClickBox(page->UpdateBedBox());
    EXPECT_FALSE(Dredging(doc)->UpdateBed());
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
}

TEST_F(DredgingPage, RowOperationsFromTheToolbarAndTheKeys) {
    Open(3);
    CMTDredgingGrid* grid = page->Grid();
    // With row 2 selected, Move Up swaps dredgers 1 and 2 and sends only hint 16.
    grid->SelectRows(2, 2);
    page->Toolbar()->MoveUpAction()->trigger();
    EXPECT_EQ(Names(Dredging(doc)), (std::vector<std::string>{"Dredger 2", "Dredger 1", "Dredger 3"}));
    EXPECT_EQ(host.hints, (std::vector<int>{16}));

    host.Clear();
    // Ctrl+Insert inserts at the current row, so with row 3 current the new dredger becomes item
    // 3. It is titled "Dredger 4" because a new dredger is numbered after the count, not after its
    // place.
    grid->SetCurrentCell(3, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Dredging(doc)->GetItemCount(), 4);
    EXPECT_EQ(Dredging(doc)->GetItem(3)->Name(), "Dredger 4");
    EXPECT_EQ(host.hints, (std::vector<int>{2}));

    host.Clear();
    // Rows 1 and 2 now hold "Dredger 2" and "Dredger 1" after the move. Deleting them from the
    // toolbar leaves "Dredger 4" then "Dredger 3" and sends one hint 4.
    grid->SelectRows(1, 2);
    page->Toolbar()->DeleteAction()->trigger();
    EXPECT_EQ(Names(Dredging(doc)), (std::vector<std::string>{"Dredger 4", "Dredger 3"}));
    EXPECT_EQ(host.hints, (std::vector<int>{4}));
}

TEST_F(DredgerPage, SpillPlacementOnlyInAThreeDimensionalDomain) {
    // Type 3 in a two-dimensional domain: the choice and its label are disabled but still show the
    // type's own entry, with four entries in the list.
    Open();
    dredger->Type(3);
    page->SetData();
    EXPECT_FALSE(page->SpillBox()->isEnabled());
    EXPECT_FALSE(page->SpillLabel()->isEnabled());
    EXPECT_EQ(page->SpillBox()->currentText(), "Spill uniformed in the bottom and the top layer");
    EXPECT_EQ(page->SpillBox()->count(), 4);

    // The page picks up the switch to three dimensions only when SetData refreshes it, so the test
    // calls SetData after changing the domain.
    Domain(doc.Module())->ThreeD(true);
    page->SetData();
    EXPECT_TRUE(page->SpillBox()->isEnabled());
    EXPECT_TRUE(page->SpillLabel()->isEnabled());
    // Choosing the water-column entry stores type 4. Only the last hint is checked, and it must be
    // 1.
    Choose(page->SpillBox(), "Spill uniformed distributed in the water column");
    EXPECT_EQ(dredger->Type(), 4);
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.back(), 1);

    // A type no entry stands for is shown, not changed.
    dredger->Type(9);
    // A type with no entry of its own is shown as an extra text naming the number. Refreshing the
    // page does not overwrite the stored 9.
    page->SetData();
    EXPECT_EQ(page->SpillBox()->currentText(), "Unknown type of spilling 9");
    EXPECT_EQ(dredger->Type(), 9);

    // It makes the dredger invalid in two dimensions too, so it can be mended there.
    Domain(doc.Module())->ThreeD(false);
    // In two dimensions the box is enabled here because ValidateData returns 0 for the unknown
    // type, so the user can pick a valid one.
    page->SetData();
    EXPECT_TRUE(page->SpillBox()->isEnabled());
    EXPECT_TRUE(page->SpillLabel()->isEnabled());
    EXPECT_EQ(dredger->ValidateData(), 0);
    // One pick in the list's popup; the choice greys again once the type is known.
    QComboBox* box = page->SpillBox();
    // The first entry is picked through the popup's list view, by clicking on the first row's
    // visual rectangle as a user would. That entry stores type 1.
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex first = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    EXPECT_EQ(dredger->Type(), 1);
    page->SetData();
    // After the refresh the list is back to four entries and disabled again, so the extra entry
    // for type 9 is no longer shown once the type is known.
    EXPECT_EQ(page->SpillBox()->count(), 4);
    EXPECT_FALSE(page->SpillBox()->isEnabled());
}

TEST_F(DredgerPage, MassesAreEditableOnlyWhileTheDredgerIsUpdated) {
    Open();
    EXPECT_TRUE(page->UpdateDredgerBox()->isChecked());
    // A new dredger is updated by default, and its maximum mass is shown as 1e7.
    EXPECT_TRUE(page->MaximumMassEdit()->isEnabled());
    EXPECT_EQ(page->MaximumMassEdit()->text().toDouble(), 1e7);

    // Entering 250 stores an initial mass of 250 and sends a single hint 1.
    Enter(page->InitialMassEdit(), "250");
    EXPECT_EQ(dredger->InitialDredgerMass(), 250.0);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    host.Clear();
    // Unticking the update box disables both mass edits but leaves the stored masses, 250 and 1e7,
    // as they were.
    ClickBox(page->UpdateDredgerBox());
    EXPECT_FALSE(dredger->UpdateDredger());
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_FALSE(page->InitialMassEdit()->isEnabled());
    EXPECT_FALSE(page->MaximumMassEdit()->isEnabled());
    EXPECT_EQ(dredger->InitialDredgerMass(), 250.0);
    EXPECT_EQ(dredger->MaximumDredgerMass(), 1e7);

    // Shown in the user's unit, stored in kilograms.
    const QuantityInfo* mass = CUnitUtil::FindQuantity(100076);
    ASSERT_NE(mass, nullptr);
    // Makes the unit named "t" the user's unit for quantity 100076 by searching that quantity's
    // unit list. TearDown undoes this setting.
    for (const UnitInfo& u : mass->units) {
        if (std::string(u.name) == "t") {
            ASSERT_TRUE(CUnitUtil::SetUserUnit(100076, u.id));
        }
    }
    // The box is ticked again so the edits are enabled, and SetData redisplays in the new unit.
    // Stored 1e7 kg shows as 10000 t, and 12.5 t typed in is stored as 12500 kg.
    ClickBox(page->UpdateDredgerBox());
    host.Clear();
    page->SetData();
    EXPECT_EQ(page->MaximumMassEdit()->text().toDouble(), 10000.0);
    Enter(page->MaximumMassEdit(), "12.5");
    EXPECT_EQ(dredger->MaximumDredgerMass(), 12500.0);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
}

TEST_F(DredgerPage, TheFractionGridShowsAndStoresTheWeights) {
    Open(3);
    CMTDredgingFractionGrid* grid = page->FractionGrid();
    // The grid has one data row and one column per fraction; column 0 holds the row headings.
    // GetColCount counts only the fraction columns, so the fractions occupy columns 1 to 3.
    EXPECT_EQ(grid->GetColCount(), 3);
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(Cell(grid, 0, 0), "Fraction");
    EXPECT_EQ(Cell(grid, 0, 3), "3");
    EXPECT_EQ(Cell(grid, 1, 0), "Weight");
    // Each weight shows with eleven decimals, so 100/3 appears as "33.33333333333", right-aligned.
    EXPECT_EQ(Cell(grid, 1, 2), "33.33333333333");
    EXPECT_EQ(grid->CellStyle(1, 2).align, ZoCellAlign::Right);

    // Setting the middle weight to 50 changes only that weight. The others keep 100/3, so the sum
    // becomes about 116.67; the page does not rebalance it.
    EnterInCell(grid, 1, 2, "50");
    EXPECT_EQ(dredger->WeightsFraction(), (std::vector<double>{100.0 / 3, 50.0, 100.0 / 3}));
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_EQ(Cell(grid, 1, 2), "50.00000000000");
}

TEST_F(DredgerPage, OpenedAfterTheFractionsChangedTheWeightsAreEven) {
    Open(2);
    // The weights are set for two fractions, then the count is raised to four. On reopening, the
    // dredger itself now holds 100/4 = 25 for each fraction, not only the grid.
    dredger->WeightsFraction({90.0, 10.0});
    ModelDefinition(doc.Module())->NumberOfFractions(4);
    Reopen();
    EXPECT_EQ(dredger->WeightsFraction(), (std::vector<double>(4, 25.0)));
    EXPECT_EQ(page->FractionGrid()->GetColCount(), 4);
    EXPECT_EQ(Cell(page->FractionGrid(), 1, 4), "25.00000000000");
}

TEST_F(DredgerPage, TheProjectionIsChosenFromTheRegistry) {
    Open();
    QComboBox* box = page->ProjectionBox();
    // The projection box starts at "UTM-32". Setting its index, as the drop-down does, stores that
    // text and sends hint 1.
    EXPECT_EQ(box->currentText(), "UTM-32");
    // Picked from the list, as the drop-down does.
    box->setCurrentIndex(box->findText("UTM-33"));
    EXPECT_EQ(dredger->CoordinateType(), "UTM-33");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    // Typed.
    host.Clear();
    // Typing a known projection and pressing Return stores it and sends hint 1 as well.
    Enter(box->lineEdit(), "LONG/LAT");
    EXPECT_EQ(dredger->CoordinateType(), "LONG/LAT");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    host.Clear();
    // MessageRecorder collects messages while it lives. An unknown name raises one message
    // prefixed by the dredger's title, and the stored projection and the box text stay "LONG/LAT".
    // No hint is sent, and the typed text is not added to the list.
    MessageRecorder messages;
    Enter(box->lineEdit(), "Mercator?");
    EXPECT_EQ(dredger->CoordinateType(), "LONG/LAT");
    EXPECT_TRUE(host.hints.empty());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], "Dredger 1: \"Mercator?\" is not a known projection.");
    EXPECT_EQ(box->currentText(), "LONG/LAT");
    EXPECT_EQ(box->findText("Mercator?"), -1);
}

TEST_F(DredgerPage, SelectTakesFileItemsAndNamesAndViewShowsThem) {
    // The series is written with Series(100157), and the dredger is first set to "LONG/LAT", a
    // pairing the validation test accepts as valid.
    const testsupport::TestFolder dir;
    const std::string path = dir.Write("track.qrd0", Series(100157));
    Open();
    Enter(page->ProjectionBox()->lineEdit(), "LONG/LAT");
    ASSERT_EQ(dredger->CoordinateType(), "LONG/LAT");
    host.Clear();
    int shown = 0;
    // The hook replaces the file selector's modal run and receives the prepared dialog. It checks
    // the four requests, the minimum of four items, that the plugin is off and that items 1 to 4
    // are preselected. On the second call it returns Rejected, acting as Cancel. On the first it
    // chooses the file, assigns file item i+1 to request i and accepts, and the dialog's result
    // becomes the run's result.
    ZoFileSelectorHook previous = ZoSetFileSelectorHook([&](CZoFileSelectorDlg& d) {
        ++shown;
        d.Prepare();
        EXPECT_EQ(d.RequestCount(), 4);
        EXPECT_EQ(d.Request(0).Description(), "x-coordinate");
        EXPECT_EQ(d.Request(1).OvuTypes(), (std::vector<long>{100157}));
        EXPECT_EQ(d.Request(3).OvuTypes(), (std::vector<long>{100013, 100505}));
        EXPECT_EQ(d.GetMinNoItems(), 4);
        EXPECT_FALSE(d.PluginEnabled());
        EXPECT_EQ(d.SelectedItems(), (std::vector<int>{1, 2, 3, 4}));
        if (shown == 2)
            return int(QDialog::Rejected);
        d.ChooseFile(path);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(d.AssignItem(i, i + 1));
        d.accept();
        return d.result();
    });
    // Accepting stores the file name and the item names read from the file. ItemEdit(2) shows the
    // name after an "Item:" prefix and padding, and one hint 1 is sent.
    QTest::mouseClick(page->SelectButton(), Qt::LeftButton);
    EXPECT_EQ(dredger->DataFile()->FileName(), path);
    EXPECT_EQ(dredger->DataFile()->ItemName(1), "x");
    EXPECT_EQ(dredger->DataFile()->ItemName(4), "spill");
    EXPECT_EQ(page->FileNameEdit()->text().toStdString(), path);
    EXPECT_EQ(page->ItemEdit(2)->text(), "Item:   rate");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    // Cancel changes nothing.
    host.Clear();
    QTest::mouseClick(page->SelectButton(), Qt::LeftButton);
    // The previous hook is restored after the second press, so later tests get the ordinary
    // selector again.
    ZoSetFileSelectorHook(previous);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(dredger->DataFile()->FileName(), path);
    EXPECT_TRUE(host.hints.empty());

    // View opens a data viewer as a child of the page, showing the stored path with items 1 to 4.
    // It is closed so it does not outlive the test.
    QTest::mouseClick(page->ViewButton(), Qt::LeftButton);
    CZoDataViewerDlg* viewer = page->findChild<CZoDataViewerDlg*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->Path(), path);
    EXPECT_EQ(viewer->Items(), (std::vector<int>{1, 2, 3, 4}));
    viewer->close();
}

TEST_F(DredgingPage, TracksAreDrawnOnTheMapAndAClickSelectsTheirRow) {
    const testsupport::TestFolder dir;
    const std::string path = dir.Write(
        "track.qrd0", "qrd0 1\nstart 2024-01-01 00:00\nstep 3600\nsteps 3\nitems 4\n"
                      "item x 100183\nitem y 100183\nitem r 100195\nitem s 100013\nvalues\n"
                      "497500 5960800 0 0\n498500 5960400 0 0\n499500 5959900 0 0\n");
    // Dredgers 1 and 3 get the track file, and dredger 2 has none. Because dredger 3 is left out,
    // only dredger 1 is drawn: one feature numbered 1 with three points, the first at x = 497500.
    Dredging(doc)->SetItemCount(3, 1);
    for (int i : {1, 3})
        Dredging(doc)->GetItem(i)->DataFile()->FileName(path);
    Dredging(doc)->GetItem(3)->Include(0);  // left out: not drawn
    Open(3);
    CMTDredgingMapDlg* map = page->MapPage();
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->TrackOverlay(), 0);
    const CZoMapOverlay& tracks = map->Map()->Overlay(map->TrackOverlay());
    ASSERT_EQ(tracks.features.size(), 1u);
    EXPECT_EQ(tracks.features[0].number, 1);
    EXPECT_EQ(tracks.features[0].points.size(), 3);
    EXPECT_DOUBLE_EQ(tracks.features[0].points[0].x(), 497500);

    // Emitting featureSelected for feature 1 of the track overlay selects grid row 1 as a single
    // range, as a click on the map would.
    emit map->featureSelected(map->TrackOverlay(), 1);
    const auto ranges = page->Grid()->GetSelectedRowRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].top, 1);
    EXPECT_EQ(ranges[0].bottom, 1);

    // On the dredger's own page its track is the one highlighted.
    CRecordingHost other;
    // Dredger 1's own page is opened with a separate host so the list page's host is untouched. On
    // that page the track overlay has feature 1 selected.
    auto own = OpenDialog(Dredging(doc)->GetItem(1), other);
    auto* dredgerPage = dynamic_cast<CMTDredgingItemsDlg*>(own.get());
    ASSERT_NE(dredgerPage, nullptr);
    CMTDredgingMapDlg* ownMap = dredgerPage->MapPage();
    EXPECT_EQ(ownMap->Map()->Overlay(ownMap->TrackOverlay()).selected, 1);
}

// "New ...": the table's columns are the dredger's four requests with their quantities; the
// file's items become the dredger's, in order, in one change.
TEST_F(DredgerPage, NewMakesTheTrackSeriesInATableWithAColumnPerItem) {
    const testsupport::TestFolder dir;
    Open();
    // Edit stays disabled while the dredger has no data file.
    EXPECT_FALSE(page->EditButton()->isEnabled());
    // The series-table hook checks that the columns are named after the four requests and that the
    // third has unit type 100195. It then pastes two tab-separated rows, a time followed by four
    // values, and accepts.
    const ZoSeriesTableHook previous = ZoSetSeriesTableHook([&](CZoSeriesTableDlg& table) {
        std::vector<std::string> names;
        for (const datafile::Item& it : table.Items())
            names.push_back(it.name);
        EXPECT_EQ(names, (std::vector<std::string>{"x-coordinate", "y-coordinate", "rate of dredged mass", "spill"}));
        EXPECT_EQ(table.Items()[2].unitType, 100195);
        EXPECT_TRUE(table.Paste("2021-06-01 00:00\t1000\t2000\t5\t0,1\n2021-06-01 01:00\t1100\t2100\t5\t0,2\n"));
        return int(QDialog::Accepted);
    });
    // FileChooserStub answers the file chooser with this path. Both it and the MessageRecorder
    // live in the inner block, so they are gone before the checks that follow.
    const std::string file = (dir.Dir() / "track.qrd0").string();
    {
        FileChooserStub chooser(QString::fromStdString(file));
        MessageRecorder messages;
        QTest::mouseClick(page->NewButton(), Qt::LeftButton);
        EXPECT_TRUE(messages.Messages().empty());  // the file will do
    }
    ZoSetSeriesTableHook(previous);
    // The new file becomes the dredger's data file, with items 1 to 4 and the request names, in a
    // single change (one hint 1). Edit then becomes enabled.
    EXPECT_EQ(dredger->DataFile()->FileName(), file);
    EXPECT_EQ(dredger->DataFile()->ItemNumber(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(dredger->DataFile()->ItemName(4), "spill");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_TRUE(page->EditButton()->isEnabled());
    std::vector<double> x, y;
    CString why;
    // Reading the track back from the new file gives the pasted x column, 1000 then 1100.
    ASSERT_TRUE(dredger->DataFile()->ReadTrack(x, y, &why)) << why;
    EXPECT_EQ(x, (std::vector<double>{1000, 1100}));
}

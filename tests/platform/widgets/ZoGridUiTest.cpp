/*
 * Tests the section grid windows through mouse, keyboard and toolbar on a list of numbered Row
 * items. CTestGrid puts a heading row on either grid base and maps each column to a cell style
 * read from a Row and a store written back to it; CGridTestDlg lays a toolbar over the grid and
 * redraws the grid when the dialog sets its data. The Grid fixture builds a fresh list, attaches
 * the dialog to a recording host and shows it; tests read item ids to see the list's order and the
 * host's hints and selected items to see what the grid reported. ZoFitGrid is also checked on its
 * own numbers, and user units are reset after each test because some tests switch the velocity
 * unit.
 */
#include "fem/UnitUtil.h"
#include "support/UiTestSupport.h"
#include "widgets/ZoNumberEdit.h"
#include "widgets/ZoSEGridToolbar.h"
#include "widgets/ZoSEGridWndBase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Each new Row takes the next id from the static counter; Open resets it, so a fresh list holds
// ids 1 to N and items added later continue from N+1.
struct Row : CZoSEKivBase {
    explicit Row(CZoSEKivBase* parent) : CZoSEKivBase("Item %d", "ITEM_%d", parent), id(++next) {}
    static inline int next = 0;
    int id;
    bool on = true;
    int kind = 0;
    double velocity = 0.001;
    CString file;
};
using RowList = CZoSEKivListBase<Row>;

// A section grid as sections write them: headings, a style per cell, a store per cell.
template <class Base>
class CTestGrid : public Base {
public:
    using Base::Base;
    // Six headings for five data columns: the first names the row-heading column, so column 0 of
    // CellStyle reads "Item" while model column 0 is "On", and the last, empty heading sits over
    // the button column.
    void Initialize(CZoSEDlgBase* dialog, RowList* list) {
        Base::Initialize(dialog, list);
        this->SetColumnHeadings({"Item", "On", "Kind", "Velocity", "File", ""});
    }

protected:
    // Columns are counted from 1 as in the headings. When an item is off, its velocity and its
    // button become read-only; the velocity is handed over in its stored unit with a unit group,
    // and the grid shows it in the user's unit.
    void GetItemStyle(Row* item, int, int col, CGridCellStyle& s) override {
        switch (col) {
        case 1: s.SetCheckBox(item->on); break;
        case 2: s.SetChoice({"Soft", "Hard"}, item->kind); break;
        case 3:
            s.SetNumber(item->velocity, CZoEditStyle().SetOvuUnitBaseGroup(100128).SetMinimum(0))
                .SetReadOnly(!item->on);
            break;
        case 4: s.SetFileName(item->file, "Time series (*.qrd0)"); break;
        case 5: s.SetButton(kGoToLabel).SetReadOnly(!item->on); break;
        }
    }
    // Stores of columns 1 to 4 return kHintValueChanged, which the host records as 1; the button
    // column and any other column store nothing and return 0.
    int StoreItem(Row* item, int, int col, const CGridCellValue& v) override {
        switch (col) {
        case 1: item->on = v.checked; return kHintValueChanged;
        case 2: item->kind = v.choice; return kHintValueChanged;
        case 3: item->velocity = v.number; return kHintValueChanged;
        case 4: item->file = v.text; return kHintValueChanged;
        }
        return 0;
    }
};

class CGridTestDlg : public CZoSEDlgBase {
public:
    // The grid and toolbar become children of the dialog; the trailing stretch takes the spare
    // height below the grid.
    void Place(CZoSEGridWndCore* g) {
        grid = g;
        toolbar = new CZoSEGridToolbar(grid, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(toolbar);
        layout->addWidget(grid);
        layout->addStretch(1);
    }
    // Redrawing after the base has set its data makes the cells show the list as it now is.
    void SetData() override {
        CZoSEDlgBase::SetData();
        grid->Redraw();
    }
    CZoSEGridWndCore* grid = nullptr;
    CZoSEGridToolbar* toolbar = nullptr;
};

class Grid : public ::testing::Test {
protected:
    // The edit grid handles Ctrl row keys while the plain grid leaves them alone, as the
    // overview-grid test shows. Waiting for exposure lets later clicks land on laid-out geometry.
    void Open(bool editGrid, int items = 5) {
        Row::next = 0;
        list = new RowList("Items", "ITEMS", &root);
        root.AddChild(list);
        list->SetItemCount(items, 1);
        dialog = std::make_unique<CGridTestDlg>();
        dialog->Attach(list, &host);
        if (editGrid) {
            auto* g = new CTestGrid<CFemGridEditWnd<Row>>(dialog.get());
            g->Initialize(dialog.get(), list);
            grid = g;
        } else {
            auto* g = new CTestGrid<CFemGridWnd<Row>>(dialog.get());
            g->Initialize(dialog.get(), list);
            grid = g;
        }
        dialog->Place(grid);
        dialog->Initialize();
        grid->FitColumns();
        dialog->resize(700, 500);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Setting a user unit outlives the test, so it is reset here.
    void TearDown() override { CUnitUtil::ResetUserUnits(); }

    // The list is 1-based, so the ids come back in list order from item 1.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (int i = 1; i <= list->GetItemCount(); ++i)
            ids.push_back(list->GetItem(i)->id);
        return ids;
    }
    void ClickRowHeading(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QHeaderView* h = grid->verticalHeader();
        // Rows are 1-based and header sections 0-based, so row 3 is section 2; the click lands at
        // the middle of that section.
        const int y = h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, modifiers, QPoint(h->width() / 2, y));
    }
    void ClickCell(int row, int col, QPoint offset = QPoint()) {
        const QRect r = grid->CellRect(row, col);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          offset.isNull() ? r.center() : r.topLeft() + offset);
    }
    void CtrlKey(Qt::Key key) {
        QTest::keyPress(grid, key, Qt::ControlModifier);
        QTest::keyRelease(grid, key, Qt::ControlModifier);
    }
    // The open editor of the grid (closed ones wait hidden for deletion).
    template <class W>
    W* Editor() const {
        // Closed editors can still be children of the viewport, hidden, so only a visible one
        // counts.
        for (W* w : grid->viewport()->findChildren<W*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
    std::vector<std::pair<int, int>> Selected() const {
        std::vector<std::pair<int, int>> out;
        // Whole-row selections as 1-based top and bottom pairs.
        for (const auto& r : grid->GetSelectedRowRanges())
            out.push_back({r.top, r.bottom});
        return out;
    }

    CZoSEKivGlobalBase root;
    RowList* list = nullptr;
    CRecordingHost host;
    std::unique_ptr<CGridTestDlg> dialog;
    CZoSEGridWndCore* grid = nullptr;
};

TEST_F(Grid, EveryCellIsReadFromTheList) {
    // With mm/s the stored 0.001 shows as "1".
    CUnitUtil::SetUserUnit(100128, CUnitUtil::FindQuantity(100128)->units.at(1).id);  // mm/s
    Open(true, 3);
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetColCount(), 5);
    QAbstractItemModel* m = grid->model();
    EXPECT_EQ(grid->CellStyle(0, 0).text, "Item");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "On");
    EXPECT_EQ(m->headerData(2, Qt::Vertical).toString(), "Item 3");
    EXPECT_EQ(m->data(grid->IndexOf(1, 2)).toString(), "Soft");
    // IndexOf takes the 1-based row and column, so (1, 3) is item 1's velocity.
    EXPECT_EQ(m->data(grid->IndexOf(1, 3)).toString(), "1");
    EXPECT_EQ(m->data(grid->IndexOf(1, 3), Qt::ToolTipRole).toString(), "Settling velocity [mm/s]");
    EXPECT_EQ(m->data(grid->IndexOf(1, 5)).toString(), "Go to...");

    // The grid keeps nothing: a change in the list shows at the next redraw.
    list->GetItem(2)->kind = 1;
    list->Append();
    grid->Redraw();
    EXPECT_EQ(m->data(grid->IndexOf(2, 2)).toString(), "Hard");
    EXPECT_EQ(grid->GetRowCount(), 4);
}

// The row is inserted on key release, not on press: pressing alone leaves the ids unchanged, and
// the release puts new item 6 at row 3 with hint 2.
TEST_F(Grid, CtrlInsertOnRowThreeInsertsThereWhenTheKeyIsReleased) {
    Open(true);
    ClickRowHeading(3);
    QTest::keyPress(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    QTest::keyRelease(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 6, 3, 4, 5}));
    EXPECT_EQ(grid->GetRowCount(), 6);
    EXPECT_EQ(host.hints, (std::vector<int>{2}));
}

// Ctrl+Up on row 3 swaps items 2 and 3 and the current row follows to 2; Ctrl+Down restores the
// order and the row, and Ctrl+Delete removes item 3. Each move reports 16 and the delete 4.
TEST_F(Grid, RowKeysActOnTheCurrentRow) {
    Open(true);
    ClickRowHeading(3);
    CtrlKey(Qt::Key_Up);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 2, 4, 5}));
    int row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 2);
    CtrlKey(Qt::Key_Down);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 3);
    CtrlKey(Qt::Key_Delete);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(host.hints, (std::vector<int>{16, 16, 4}));

    // Nothing to move past the ends: no hint.
    host.Clear();
    ClickRowHeading(1);
    CtrlKey(Qt::Key_Up);
    ClickRowHeading(4);
    CtrlKey(Qt::Key_Down);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_TRUE(host.hints.empty());
}

// Shift-clicking heading 4 after heading 2 selects rows 2 to 4 as one range, and deleting it
// leaves items 1 and 5.
TEST_F(Grid, RowsSelectedByTheirHeadingsAreDeletedTogether) {
    Open(true);
    // A cell is no row: deleting and moving are off and say how to select rows.
    ClickCell(2, 1);
    QAction* del = dialog->toolbar->DeleteAction();
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(del->toolTip(), "Select whole rows by their headings to delete them");
    EXPECT_FALSE(dialog->toolbar->MoveUpAction()->isEnabled());
    ClickRowHeading(2);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(dialog->toolbar->MoveDownAction()->isEnabled());
    host.Clear();  // what the click on the cell stored
    ClickRowHeading(4, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{2, 4}}));
    dialog->toolbar->DeleteAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 5}));
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(host.hints, (std::vector<int>{4}));

    // Two separate ranges are not deleted; the hint comes all the same.
    host.Clear();
    // The list grows back to four rows, taking new ids, before the two-range check.
    list->SetItemCount(4, 1);
    grid->Redraw();
    ClickRowHeading(1);
    ClickRowHeading(3, Qt::ControlModifier);
    grid->DeleteItems();
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(host.hints, (std::vector<int>{4}));
}

// Unlike the Ctrl keys, the toolbar reports 16 even when a move is impossible: at row 1 going up
// and at row 5 going down the ids stay the same but the hint still comes. Moving rows 2 to 3 down
// gives 1, 4, 2, 3, 5 with the selection at 3 to 4; two moves up give 2, 3, 1, 4, 5 with the
// selection at 1 to 2.
TEST_F(Grid, MovingRowsTakesTheSelectionAlong) {
    Open(true);
    ClickRowHeading(1);
    dialog->toolbar->MoveUpAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(host.hints, (std::vector<int>{16}));

    host.Clear();
    ClickRowHeading(2);
    ClickRowHeading(3, Qt::ShiftModifier);
    dialog->toolbar->MoveDownAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 2, 3, 5}));
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{3, 4}}));
    dialog->toolbar->MoveUpAction()->trigger();
    dialog->toolbar->MoveUpAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1, 4, 5}));
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{1, 2}}));
    ClickRowHeading(5);
    dialog->toolbar->MoveDownAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1, 4, 5}));
    EXPECT_EQ(host.hints, (std::vector<int>{16, 16, 16, 16}));
}

// Two selected rows yield two new items at row 1, ids 7 and 6 in that order, with hints 2 and 16;
// with no selection a single item 8 is appended with hint 2 alone.
TEST_F(Grid, InsertingPutsTheNewItemsWhereTheSelectionBeganOrAppends) {
    Open(true);
    ClickRowHeading(1);
    ClickRowHeading(2, Qt::ShiftModifier);
    dialog->toolbar->InsertAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{7, 6, 1, 2, 3, 4, 5}));
    EXPECT_EQ(host.hints, (std::vector<int>{2, 16}));

    host.Clear();
    grid->ClearSelection();
    dialog->toolbar->InsertAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{7, 6, 1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(grid->GetRowCount(), 8);
    EXPECT_EQ(host.hints, (std::vector<int>{2}));
}

// The plain grid ignores Ctrl+Delete and Ctrl+Insert, but the toolbar's delete still removes the
// selected row 2.
TEST_F(Grid, OverviewGridsLeaveTheKeysToThePlainGrid) {
    Open(false);
    ClickRowHeading(2);
    CtrlKey(Qt::Key_Delete);
    CtrlKey(Qt::Key_Insert);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(host.hints.empty());
    // Its toolbar still works.
    dialog->toolbar->DeleteAction()->trigger();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4, 5}));
}

// Each Go to click adds the row's item to the host's selection, in click order, and records no
// hint.
TEST_F(Grid, GoToSelectsTheRowsItem) {
    Open(false);
    ClickCell(2, 5);
    ClickCell(4, 5);
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{list->GetItem(2), list->GetItem(4)}));
    EXPECT_TRUE(host.hints.empty());
}

// Clicking the check box turns item 1 off with hint 1, which makes its velocity read-only: not
// editable, painted with the palette's button colour and grey text, and a click opens no editor.
TEST_F(Grid, CheckBoxesToggleAndReadOnlyCellsLookDisabled) {
    Open(true, 2);
    QAbstractItemModel* m = grid->model();
    EXPECT_TRUE(m->flags(grid->IndexOf(1, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->data(grid->IndexOf(1, 3), Qt::BackgroundRole).isValid());
    ClickCell(1, 1);
    EXPECT_FALSE(list->GetItem(1)->on);
    EXPECT_TRUE(list->GetItem(2)->on);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_FALSE(m->flags(grid->IndexOf(1, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->data(grid->IndexOf(1, 3), Qt::BackgroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(m->data(grid->IndexOf(1, 3), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(160, 160, 160));
    // A read-only cell opens no editor.
    ClickCell(1, 3);
    EXPECT_EQ(Editor<CZoNumberEdit>(), nullptr);
}

// Entries are read in the user's unit and stored in the base one: 2.5 mm/s is stored as 0.0025.
// Events are processed so the commit reaches the list before it is read.
TEST_F(Grid, NumberCellsEditInTheUsersUnitAndRefuseBadInput) {
    CUnitUtil::SetUserUnit(100128, CUnitUtil::FindQuantity(100128)->units.at(1).id);  // mm/s
    Open(true, 2);
    ClickCell(2, 3);
    auto* editor = Editor<CZoNumberEdit>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "1");
    Enter(editor, "2.5");
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(list->GetItem(2)->velocity, 0.0025);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_EQ(grid->model()->data(grid->IndexOf(2, 3)).toString(), "2.5");

    MessageRecorder messages;
    ClickCell(1, 3);
    editor = Editor<CZoNumberEdit>();
    ASSERT_TRUE(editor);
    // Below the minimum of 0: the value stays 0.001, the message names the column and the list's
    // title and gives the limit in mm/s, and no new hint is recorded.
    Enter(editor, "-1");
    QApplication::processEvents();
    EXPECT_EQ(list->GetItem(1)->velocity, 0.001);
    EXPECT_EQ(messages.Messages(), (std::vector<QString>{"Velocity (Items): Please enter a number of at least 0 mm/s."}));
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
}

TEST_F(Grid, ChoicesAndFileNamesAreStoredAsSoonAsTheyAreMade) {
    Open(true, 2);
    // A choice is stored as soon as it is picked, with no Enter.
    ClickCell(2, 2);
    auto* box = Editor<QComboBox>();
    ASSERT_TRUE(box);
    Choose(box, "Hard");
    EXPECT_EQ(list->GetItem(2)->kind, 1);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    {
        FileChooserStub chooser("/data/tide.qrd0");
        const QRect cell = grid->CellRect(1, 4);
        ClickCell(1, 4, QPoint(cell.width() - 4, cell.height() / 2));
        EXPECT_EQ(chooser.Calls(), 1);
    }
    EXPECT_EQ(list->GetItem(1)->file, "/data/tide.qrd0");
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1}));

    // The text part of the cell edits the name itself.
    ClickCell(2, 4, QPoint(4, grid->CellRect(2, 4).height() / 2));
    auto* line = Editor<QLineEdit>();
    ASSERT_TRUE(line);
    Enter(line, "local.qrd0");
    QApplication::processEvents();
    EXPECT_EQ(list->GetItem(2)->file, "local.qrd0");
}

TEST_F(Grid, GreyedLinksAreDrawnInTheDisabledColours) {
    Open(false, 2);
    list->GetItem(2)->on = false;
    grid->Redraw();
    // The darkest pixel of a cell: the label of the button in it.
    auto darkest = [&](int row, int col) {
        const QImage image = grid->viewport()->grab(grid->CellRect(row, col)).toImage();
        int dark = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark = std::min(dark, qGray(image.pixel(x, y)));
        return dark;
    };
    auto grey = [&](QPalette::ColorGroup group) {
        return qGray(grid->palette().color(group, QPalette::ButtonText).rgb());
    };
    EXPECT_LE(darkest(1, 5), grey(QPalette::Active) + 40);
    EXPECT_GE(darkest(2, 5), grey(QPalette::Disabled) - 40);
    // A greyed link does nothing.
    ClickCell(2, 5);
    ClickCell(1, 5);
    EXPECT_EQ(host.selected, (std::vector<CZoSEKivBase*>{list->GetItem(1)}));
}

// The grid remembers the size each text asks for, its cells' and its row headings'; that must
// never outlive the text or the font.
TEST_F(Grid, ColumnsAndHeadingsFollowTheirTextsAndTheFontAcrossRedraws) {
    // Column 3 counted from 0 is the File column. Widths must grow with longer texts and a larger
    // font, shrink when they go, and return exactly to the plain widths once text and font are
    // restored; "Item %d" puts the numbered title back.
    Open(false, 3);
    const int fileColumn = 3;  // 0-based: Item is the row heading
    QHeaderView* headings = grid->verticalHeader();
    const int plain = grid->columnWidth(fileColumn);
    const int plainHeadings = headings->width();
    list->GetItem(2)->file = "a_much_longer_file_name_than_before.qrd0";
    list->GetItem(2)->SetTitle("An item with a much longer title than before");
    grid->Redraw();
    const int longName = grid->columnWidth(fileColumn);
    const int longHeadings = headings->width();
    EXPECT_GT(longName, plain);
    EXPECT_GT(longHeadings, plainHeadings);
    QFont larger = grid->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    grid->setFont(larger);
    grid->Redraw();
    EXPECT_GT(grid->columnWidth(fileColumn), longName);
    EXPECT_GT(headings->width(), longHeadings);
    list->GetItem(2)->file = "";
    list->GetItem(2)->SetTitle("Item %d");
    grid->Redraw();
    EXPECT_LT(grid->columnWidth(fileColumn), longName);
    EXPECT_LT(headings->width(), longHeadings);
    grid->setFont(QFont());
    grid->Redraw();
    EXPECT_EQ(grid->columnWidth(fileColumn), plain);
    EXPECT_EQ(headings->width(), plainHeadings);
}

TEST(GridFit, ScrollBarsOnlyWhereTheContentDoesNotFit) {
    const QSize avail(300, 200);
    // The third argument is added to the width when a vertical bar appears, the fourth to the
    // height when a horizontal one does. Trace: 500 wide is cut to 300 with a horizontal bar, so
    // 150 becomes 162; 195 plus 12 exceeds 200, so a vertical bar follows too; 400 high takes a
    // vertical bar, so 250 becomes 265, while 290 plus 15 exceeds 300 and needs both bars.
    auto fit = [&](QSize content) { return ZoFitGrid(avail, content, 15, 12); };
    ZoGridFit f = fit({250, 150});
    EXPECT_EQ(f.size, QSize(250, 150));
    EXPECT_FALSE(f.horizontalBar || f.verticalBar);
    f = fit({500, 150});
    EXPECT_EQ(f.size, QSize(300, 162));
    EXPECT_TRUE(f.horizontalBar);
    EXPECT_FALSE(f.verticalBar);
    f = fit({500, 195});
    EXPECT_EQ(f.size, QSize(300, 200));
    EXPECT_TRUE(f.horizontalBar && f.verticalBar);
    f = fit({250, 400});
    EXPECT_EQ(f.size, QSize(265, 200));
    EXPECT_FALSE(f.horizontalBar);
    EXPECT_TRUE(f.verticalBar);
    f = fit({290, 400});
    EXPECT_EQ(f.size, QSize(300, 200));
    EXPECT_TRUE(f.horizontalBar && f.verticalBar);
}

TEST_F(Grid, AGridWiderThanItsDialogReachesTheRightMarginWithAScrollBar) {
    Open(true, 2);
    // Five columns of 150 are 750 wide, more than the 400-wide dialog can show.
    for (int c = 0; c < grid->GetColCount(); ++c)
        grid->setColumnWidth(c, 150);
    dialog->resize(400, 500);
    QApplication::processEvents();
    grid->SizeToDialog();
    QApplication::processEvents();
    const ZoGridFit& f = grid->LastFit();
    EXPECT_TRUE(f.horizontalBar);
    EXPECT_FALSE(f.verticalBar);
    const int rightMargin = dialog->layout()->contentsMargins().right();
    const int available = dialog->width() - rightMargin - grid->mapTo(dialog.get(), QPoint()).x();
    EXPECT_EQ(grid->width(), available);
    // The fit's width excludes the grid's frame on both sides.
    EXPECT_EQ(f.size.width(), available - 2 * grid->frameWidth());
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // A wider dialog fits it again, without the bar.
    dialog->resize(1400, 500);
    QApplication::processEvents();
    // No SizeToDialog call comes before this check, so the resize alone refits the grid.
    EXPECT_FALSE(grid->LastFit().horizontalBar);
}

}  // namespace

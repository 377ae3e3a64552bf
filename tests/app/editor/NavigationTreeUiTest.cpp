// The navigation tree over the node tree: rows made only where shown, titles and greying
// right after a count change and after its undo, and the current row kept through changes.
#include "EditorWindow.h"
#include "NavigationModel.h"
#include "NavigationView.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "host/ModuleSelection.h"
#include "hydro/HDSourcesKiv.h"
#include "setupeditor/NavigationTree.h"
#include "support/EditorTestSupport.h"
#include "support/UiTestSupport.h"

#include <QLineEdit>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct Row {
    QString title;
    bool greyed;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.title.toStdString() << (r.greyed ? " (greyed)" : "");
}

class NavigationTreeTest : public uitest::EditorFixture {
protected:
    void Open(const QString& path) {
        m_window->show();
        ASSERT_TRUE(m_window->OpenFile(path));
    }

    CNavigationView* Tree() { return m_window->Tree(); }
    CZoSEKivBase* Module() { return m_window->Document().Module(); }
    bool Greyed(const QModelIndex& row) {
        return row.data(Qt::ForegroundRole).value<QBrush>() ==
               Tree()->palette().brush(QPalette::Disabled, QPalette::Text);
    }
    // The rows below node's row, expanded as a user would.
    std::vector<Row> RowsBelow(CZoSEKivBase* node) {
        const QModelIndex at = Tree()->Model()->IndexOf(node);
        EXPECT_EQ(Tree()->Model()->NodeOf(at), node);
        Tree()->expand(at);
        std::vector<Row> rows;
        for (int r = 0; r < Tree()->model()->rowCount(at); ++r) {
            const QModelIndex row = Tree()->model()->index(r, 0, at);
            rows.push_back({row.data().toString(), Greyed(row)});
        }
        return rows;
    }
    // What the rows below node should be, from the nodes themselves.
    static std::vector<Row> Expected(CZoSEKivBase* node, const char* kind) {
        std::vector<Row> rows;
        WalkNavigationTree(node, 0, [&](CZoSEKivBase* n, int depth) {
            if (depth == 1)
                rows.push_back({QStringLiteral("%1 %2").arg(kind).arg(rows.size() + 1),
                                !node->IsDlgUsedInSetup() || !n->IsDlgUsedInSetup()});
        });
        return rows;
    }
    void SetFractions(const char* n) {
        ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
        auto* fractions = uitest::Child<QLineEdit>(m_window->CurrentDialog(), "fractions");
        fractions->setFocus();
        uitest::Enter(fractions, n);
    }
};

}  // namespace

TEST_F(NavigationTreeTest, TitlesAndGreyingFollowACountChangeAndItsUndo) {
    Open(uitest::kExampleSetup);
    CZoSEKivBase* settling = uitest::FindNode(Module(), {"WATER_COLUMN", "SETTLING_VELOCITY"});
    CZoSEKivBase* erosion = uitest::FindNode(Module(), {"BED", "EROSION"});
    ASSERT_TRUE(settling && erosion);
    const std::vector<Row> three = RowsBelow(settling);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three, Expected(settling, "Fraction"));
    // The example's third fraction settles as sand: its settling row is greyed.
    EXPECT_TRUE(three[2].greyed);

    struct Step {
        const char* what;
        std::function<void()> act;
        size_t fractions;
        size_t layers;
    };
    const std::vector<Step> steps{
        {"four fractions", [&] { SetFractions("4"); }, 4, 2},
        {"undo", [&] { m_window->Undo(); }, 3, 2},
        {"redo", [&] { m_window->Redo(); }, 4, 2},
        {"one fraction", [&] { SetFractions("1"); }, 1, 2},
        {"undo to four", [&] { m_window->Undo(); }, 4, 2},
        {"undo to three", [&] { m_window->Undo(); }, 3, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const std::vector<Row> rows = RowsBelow(settling);
        EXPECT_EQ(rows.size(), s.fractions);
        EXPECT_EQ(rows, Expected(settling, "Fraction"));
        EXPECT_EQ(RowsBelow(erosion).size(), s.layers);
        // The tree agrees with the nodes everywhere, not only where looked at.
        EXPECT_EQ(uitest::TreeTexts(Tree()).size(), m_window->ShownNodes().size() + 1);
    }
    EXPECT_EQ(RowsBelow(settling), three);
}

TEST_F(NavigationTreeTest, AModuleTakenOutOfUseGreysItsBranchUntilUndone) {
    Open(uitest::kExampleSetup);
    const QModelIndex module = Tree()->Model()->IndexOf(Module());
    auto greyedRows = [&] {
        int greyed = 0;
        uitest::ForEachRow(Tree()->model(), [&](const QModelIndex& row) {
            greyed += Greyed(row);
            return true;
        }, module);
        return greyed;
    };
    const int before = greyedRows();
    const int rows = static_cast<int>(uitest::TreeTexts(Tree()).size());
    ASSERT_TRUE(m_window->SelectPath("MODULE_SELECTION"));
    m_window->Document().GetModuleSelection()->Mode(0);
    m_window->UpdateDoc(m_window->CurrentDialog(), kHintValueChanged);
    EXPECT_TRUE(Greyed(module));
    EXPECT_GT(greyedRows(), before);
    m_window->Undo();
    EXPECT_FALSE(Greyed(Tree()->Model()->IndexOf(Module())));
    EXPECT_EQ(greyedRows(), before);
    m_window->Redo();
    EXPECT_TRUE(Greyed(Tree()->Model()->IndexOf(Module())));
    EXPECT_EQ(static_cast<int>(uitest::TreeTexts(Tree()).size()), rows);
}

TEST_F(NavigationTreeTest, OnALargeSetupRowsAreMadeOnlyWhereShown) {
    {
        CSetupDocument doc;
        ModelDefinition(doc.Module())->NumberOfFractions(4);
        doc.GetBoundaryNames()->SetItemCount(1000, 1);
        doc.GetSources()->SetItemCount(1000, 1);
        std::ofstream(m_dir.filePath("large.setup").toStdString()) << doc.ToText();
    }
    Open(m_dir.filePath("large.setup"));
    const size_t all = m_window->ShownNodes().size();
    ASSERT_GT(all, 10000u);
    // The module's sections are open, so the boundaries and sources have rows; their
    // fractions do not until a boundary is opened.
    EXPECT_LT(Tree()->Model()->MadeRows().size(), all / 3);

    // Selecting a node deep down makes its branch and shows its row.
    CZoSEKivBase* boundary = uitest::FindNode(Module(), {"BOUNDARY_CONDITIONS"});
    ASSERT_TRUE(boundary);
    CZoSEKivBase* item = boundary->GetChild(699);
    ASSERT_TRUE(item);
    CZoSEKivBase* fraction = item->GetChild(1);
    ASSERT_TRUE(fraction);
    m_window->SelectTreeItem(fraction);
    EXPECT_EQ(m_window->CurrentNode(), fraction);
    EXPECT_EQ(Tree()->CurrentNode(), fraction);
    EXPECT_TRUE(Tree()->isExpanded(Tree()->currentIndex().parent()));

    // A boundary added before it keeps it current and its form on show; the new row is there.
    const int rowsBefore = Tree()->model()->rowCount(Tree()->Model()->IndexOf(boundary));
    m_window->Document().GetBoundaryNames()->Insert(1, 1);
    m_window->UpdateDoc(nullptr, kHintItemsAdded);
    EXPECT_EQ(Tree()->model()->rowCount(Tree()->Model()->IndexOf(boundary)), rowsBefore + 1);
    EXPECT_EQ(Tree()->CurrentNode(), fraction);
    EXPECT_EQ(m_window->CurrentNode(), fraction);
    EXPECT_TRUE(Tree()->isExpanded(Tree()->currentIndex().parent()));
    // Removing the boundary closes its form.
    m_window->Document().GetBoundaryNames()->Delete(701, 1);
    m_window->UpdateDoc(nullptr, kHintItemsDeleted);
    EXPECT_EQ(m_window->CurrentNode(), nullptr);
    EXPECT_EQ(m_window->CurrentDialog(), nullptr);
}

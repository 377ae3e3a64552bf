// The undo history on a setup of 1,000 boundaries: every kind of stored change comes back to
// the exact text, in any order of undo and redo, and the history keeps within its memory.
#include "EditorWindow.h"
#include "SetupHistory.h"
#include "bed/MTBedRoughnessKiv.h"
#include "conditions/InitialConditionsKiv.h"
#include "conditions/MTSourceKiv.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryConditionsComponentItemKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/FemInDataKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "forcings/ForcingsWavesKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "setupeditor/NavigationTree.h"
#include "support/SameText.h"
#include "support/UiTestSupport.h"
#include "widgets/GisNavigationDlg.h"
#include "widgets/ZoEditHook.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

class SetupHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        CSetupDocument doc;
        ModelDefinition(doc.Module())->NumberOfFractions(3);
        doc.GetBoundaryNames()->SetItemCount(1000, 1);
        doc.GetSources()->SetItemCount(100, 1);
        for (int i = 1; i <= 1000; ++i)
            doc.GetBoundaryNames()->GetItem(i)->Identifier("Boundary " + std::to_string(i));
        const QString path = Path();
        // With a comment and another module's section, which the texts keep in place.
        std::ofstream(path.toStdString()) << "# estuary\nOTHER_MODULE {\n    a = 1\n}\n" << doc.ToText();
        m_window = std::make_unique<CEditorWindow>();
        m_window->SetPrompter([](const CEditorWindow::Prompt&) { return QMessageBox::Cancel; });
        m_window->show();
        ASSERT_TRUE(m_window->OpenFile(path));
    }
    void TearDown() override {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString Path() const { return m_dir.filePath("large.setup"); }
    std::string Text() { return m_window->Document().ToText(); }
    std::string FileText() {
        std::ifstream in(Path().toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    CZoSEDlgBase* Form() { return m_window->CurrentDialog(); }
    // Undo back to states[0], each step giving the state before it exactly, the setup then
    // unmodified; redo forward to the last state the same way.
    void UndoAndRedoThrough(const std::vector<std::string>& states) {
        for (size_t i = states.size() - 1; i > 0; --i) {
            m_window->Undo();
            ASSERT_TRUE(testsupport::SameText(Text(), states[i - 1])) << "undo to state " << i - 1;
        }
        EXPECT_FALSE(m_window->IsModified());
        for (size_t i = 1; i < states.size(); ++i) {
            m_window->Redo();
            ASSERT_TRUE(testsupport::SameText(Text(), states[i])) << "redo to state " << i;
        }
    }
    QUndoStack* Stack() { return m_window->UndoStack(); }
    // A value stored as a form stores it.
    void SetTimeSteps(int n) {
        if (m_window->CurrentNode() != m_window->Document().GetPeriod()) {
            ASSERT_TRUE(m_window->SelectPath("SIMULATION_PERIOD"));
        }
        m_window->Document().GetPeriod()->TimeStepCount(n);
        m_window->UpdateDoc(Form(), kHintValueChanged);
    }
    void SetFractions(const char* n) { SetCount("fractions", n); }
    void SetLayers(const char* n) { SetCount("layers", n); }
    void SetCount(const char* field, const char* n) {
        ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
        auto* edit = uitest::Child<QLineEdit>(Form(), field);
        edit->setFocus();
        uitest::Enter(edit, n);
    }

    // A button of a list page (Add, Insert, Delete) with row selected (0: none).
    void ClickOnRow(const char* path, int row, const QString& button) {
        ASSERT_TRUE(m_window->SelectPath(path));
        auto* table = Form()->findChild<QTableWidget*>();
        ASSERT_TRUE(table);
        table->setCurrentCell(row - 1, 0);
        for (QPushButton* b : Form()->findChildren<QPushButton*>())
            if (b->text() == button)
                return b->click();
        FAIL() << button.toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CEditorWindow> m_window;
};

}  // namespace

TEST_F(SetupHistoryTest, EveryKindOfEditUndoesAndRedoesToTheExactText) {
    std::vector<std::string> states{Text()};
    // Values in a form of the host and of the module, as the user types them.
    ASSERT_TRUE(m_window->SelectPath("SIMULATION_PERIOD"));
    auto* steps = Form()->findChild<QSpinBox*>();
    steps->setFocus();
    steps->setValue(2880);
    QTest::keyClick(steps, Qt::Key_Return);
    states.push_back(Text());
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BED/ROUGHNESS"));
    auto* roughness = dynamic_cast<CMTBedRoughnessKiv*>(m_window->CurrentNode());
    ASSERT_TRUE(roughness);
    roughness->Roughness()->Constant(0.25);
    m_window->UpdateDoc(Form(), kHintValueChanged);
    states.push_back(Text());
    // A value edit keeps what it changed, not the setup.
    EXPECT_LT(m_window->History().MemoryBytes(), states.back().size() / 20);

    // A row operation among the boundaries, then a value, then a count that changes every list.
    ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
    for (QPushButton* b : Form()->findChildren<QPushButton*>())
        if (b->text() == "Add")
            b->click();
    ASSERT_EQ(m_window->Document().GetBoundaryNames()->GetItemCount(), 1001);
    states.push_back(Text());
    SetTimeSteps(99);
    states.push_back(Text());
    SetFractions("1");
    EXPECT_EQ(Stack()->undoText(), "Number of Fractions");
    states.push_back(Text());
    ASSERT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);

    ASSERT_NO_FATAL_FAILURE(UndoAndRedoThrough(states));
    // Back and forth across the count change, then a new edit in the middle of the history.
    m_window->Undo();
    m_window->Undo();
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[4]));
    SetTimeSteps(7);
    const std::string branched = Text();
    EXPECT_EQ(Stack()->count(), 5);
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[4]));
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[3]));
    m_window->Redo();
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), branched));
    // A count change after value edits that were undone and redone.
    SetFractions("2");
    const std::string two = Text();
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), branched));
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), two));
}

TEST_F(SetupHistoryTest, TheHistoryStaysWithinItsBudgetOldestStepsDroppedFirst) {
    // As the period's form reports them, each followed by the tree and the form.
    SetTimeSteps(1);
    CSimulationPeriodKiv* period = m_window->Document().GetPeriod();
    for (int i = 2; i <= 1000; ++i) {
        period->TimeStepCount(i);
        m_window->UpdateDoc(Form(), kHintValueChanged);
    }
    EXPECT_EQ(Stack()->count(), 1000);
    EXPECT_LE(m_window->History().MemoryBytes(), m_window->History().Budget());
    m_window->Undo();
    m_window->Undo();
    EXPECT_EQ(m_window->Document().GetPeriod()->TimeStepCount(), 998);

    // A count change keeps what it removed, far less than the text; a few fill a budget of
    // three of them.
    const size_t whole = Text().size();
    const size_t values = m_window->History().MemoryBytes();
    std::vector<std::string> states;
    SetFractions("1");
    states.push_back(Text());
    // Two of three fractions' items, not the whole text.
    const size_t removed = m_window->History().MemoryBytes() - values;
    EXPECT_LT(removed, whole * 3 / 4);
    m_window->History().SetBudget(3 * removed);
    for (int i = 1; i < 6; ++i) {
        SetFractions(i % 2 ? "3" : "1");
        states.push_back(Text());
        ASSERT_LE(m_window->History().MemoryBytes(), m_window->History().Budget()) << i;
    }
    EXPECT_GE(Stack()->count(), 2);
    EXPECT_LE(Stack()->count(), 5);
    EXPECT_EQ(Stack()->undoText(), "Number of Fractions");
    EXPECT_TRUE(m_window->IsModified());
    // The newest steps undo exactly; the opened state is gone, so the setup stays modified.
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[4]));
    while (Stack()->canUndo())
        m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[5 - Stack()->count()]));
    EXPECT_TRUE(m_window->IsModified());
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[6 - Stack()->count()]));
}

TEST_F(SetupHistoryTest, RepeatedEditsOfALargeNodeThenACountChangeUndoToTheExactText) {
    // The boundary page's node holds every boundary's values: its edits keep its text, and
    // each new one replaces the last in what a later count change is undone to.
    std::vector<std::string> states{Text()};
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    CZoSEKivBase* conditions = m_window->CurrentNode();
    ASSERT_GT(conditions->GetChildCount(), 500);
    auto setValue = [&](int boundary, double v) {
        auto* value = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(conditions->GetChild(boundary)->GetChild(0));
        ASSERT_TRUE(value);
        value->Constant(v);
        m_window->UpdateDoc(Form(), kHintValueChanged);
        states.push_back(Text());
    };
    setValue(0, 1.5);
    setValue(499, 2.5);
    setValue(0, 3.5);
    SetTimeSteps(77);
    states.push_back(Text());
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    conditions = m_window->CurrentNode();
    setValue(999, 4.5);
    // One step for each edit, none dropped.
    EXPECT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);
    SetFractions("2");
    states.push_back(Text());

    for (size_t i = states.size() - 1; i > 0; --i) {
        m_window->Undo();
        ASSERT_TRUE(testsupport::SameText(Text(), states[i - 1])) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        m_window->Redo();
        ASSERT_TRUE(testsupport::SameText(Text(), states[i])) << "redo to state " << i;
    }
}

TEST_F(SetupHistoryTest, ASetupJustOpenedWritesItsTextsOnlyWhenAnEditNeedsThem) {
    // Each run opens the setup afresh with the boundary page on show, then edits: the texts
    // of the state as read are written only by the edits, and every step undoes exactly.
    using Edit = std::function<void()>;
    CZoSEKivBase* conditions = nullptr;
    const Edit boundaryValue = [&] {
        ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
        conditions = m_window->CurrentNode();
        auto* value = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(conditions->GetChild(3)->GetChild(0));
        ASSERT_TRUE(value);
        value->Constant(value->Constant() + 1.0);
        m_window->UpdateDoc(Form(), kHintValueChanged);
    };
    const Edit addBoundary = [&] {
        ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
        for (QPushButton* b : Form()->findChildren<QPushButton*>())
            if (b->text() == "Add")
                b->click();
    };
    const Edit timeSteps = [&] { SetTimeSteps(41); };
    const Edit fractions = [&] { SetFractions("1"); };
    const std::vector<std::pair<const char*, std::vector<Edit>>> runs{
        {"a count first", {fractions, boundaryValue}},
        {"rows first", {addBoundary, timeSteps}},
        {"the large node, another, then a count", {boundaryValue, timeSteps, boundaryValue, fractions}},
        {"the large node after a count", {timeSteps, fractions, boundaryValue}},
    };
    for (const auto& [name, edits] : runs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_window->OpenFile(Path()));
        ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
        EXPECT_TRUE(m_window->History().BaseIsDeferred());
        std::vector<std::string> states{Text()};
        for (const Edit& edit : edits) {
            edit();
            states.push_back(Text());
        }
        ASSERT_EQ(Stack()->count(), static_cast<int>(edits.size()));
        ASSERT_NO_FATAL_FAILURE(UndoAndRedoThrough(states));
    }
}

TEST_F(SetupHistoryTest, SavingRightAfterOpeningWritesTheSameBytes) {
    const std::string before = FileText();
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    ASSERT_TRUE(m_window->SaveFile(Path()));
    // Compared whole: a failure would print megabytes.
    EXPECT_TRUE(testsupport::SameText(FileText(), before));
    EXPECT_FALSE(m_window->IsModified());
    // Saved, the history still goes back to the state as read.
    SetFractions("1");
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), before));
    EXPECT_FALSE(m_window->IsModified());
}

TEST(SetupHistoryCorrections, AValueValidationCorrectsOnOpeningIsAnEditOfItsOwn) {
    // The wave database needs wind varying in time: validation sets "No waves".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("waves.setup");
    std::ofstream(path.toStdString()) << "HYDRODYNAMIC_WIND {\n    include = 0\n    type = 1\n}\n"
                                         "MUD_TRANSPORT_MODULE {\n    FORCINGS {\n        WAVES {\n"
                                         "            type = 2\n        }\n    }\n}\n";
    CEditorWindow window;
    window.SetPrompter([](const CEditorWindow::Prompt&) { return QMessageBox::Cancel; });
    window.show();
    ASSERT_TRUE(window.OpenFile(path));
    CForcingsWavesKiv* waves = WavesSection(window.Document().Module());
    ASSERT_TRUE(waves);
    EXPECT_EQ(waves->WaveType(), 0);
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(window.UndoStack()->undoText(), "Corrections by validation");
    window.Undo();
    EXPECT_EQ(waves->WaveType(), 2);
    EXPECT_FALSE(window.IsModified());
    window.Redo();
    // Nothing left to correct: validating again adds no step.
    window.Validate();
    EXPECT_EQ(window.UndoStack()->count(), 1);
    EXPECT_EQ(waves->WaveType(), 0);
}

TEST(SetupHistoryAsRead, UndoComesBackToPointsImportedOnOpeningThoughTheFileChangedSince) {
    // Opening imports an output's point file: the state as read holds those points, whatever
    // the file holds when an undo needs that state again.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string points = dir.filePath("points.xyz").toStdString();
    std::ofstream(points) << "1 2 3 first\n4 5 6 second\n";
    const QString path = dir.filePath("outputs.setup");
    std::ofstream(path.toStdString()) << "MUD_TRANSPORT_MODULE {\n    OUTPUTS {\n"
                                         "        ZoSEKivListItemCount = 1\n        number_of_outputs = 1\n"
                                         "        OUTPUT_1 {\n            input_file_name = 'points.xyz'\n"
                                         "            input_format = 2\n        }\n    }\n}\n";
    CEditorWindow window;
    window.SetPrompter([](const CEditorWindow::Prompt&) { return QMessageBox::Cancel; });
    window.show();
    ASSERT_TRUE(window.OpenFile(path));
    const std::string opened = window.Document().ToText();
    ASSERT_NE(opened.find("\"second\""), std::string::npos);

    const char* const changes[] = {"7 8 9 other\n", nullptr};  // null: the file removed
    for (const char* change : changes) {
        SCOPED_TRACE(change ? "file changed" : "file removed");
        if (change)
            std::ofstream(points) << change;
        else
            std::filesystem::remove(points);
        ASSERT_TRUE(window.SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
        auto* fractions = uitest::Child<QLineEdit>(window.CurrentDialog(), "fractions");
        fractions->setFocus();
        uitest::Enter(fractions, "2");
        ASSERT_NE(window.Document().ToText(), opened);
        window.Undo();
        EXPECT_TRUE(testsupport::SameText(window.Document().ToText(), opened));
        EXPECT_FALSE(window.IsModified());
    }
}

// A value of one boundary's fraction on its page, one source's and an initial
// condition as their grids store them, with a count change between: each value edit keeps
// the text of the item it changed, not the page's, and every step undoes and redoes to the
// exact text.
TEST_F(SetupHistoryTest, ValueEditsKeepTheItemTheyChangedAndUndoToTheExactText) {
    std::vector<std::string> states{Text()};
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    CZoSEKivBase* conditions = m_window->CurrentNode();
    const size_t pageBytes = CSetupDocument::NodeText(conditions).size();
    // On the fraction's own page, reached from the boundary page's grid.
    auto typeConstant = [&](int boundary, int fraction, double v) {
        auto* item = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(
            m_window->CurrentNode()->GetChild(boundary)->GetChild(fraction));
        ASSERT_TRUE(item);
        m_window->SelectTreeItem(item);
        ASSERT_EQ(m_window->CurrentNode(), item);
        item->Constant(v);
        m_window->UpdateDoc(Form(), kHintValueChanged);
        ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
        states.push_back(Text());
    };
    const size_t before = m_window->History().MemoryBytes();
    ASSERT_NO_FATAL_FAILURE(typeConstant(3, 1, 2.5));
    ASSERT_TRUE(states[1] != states[0]);
    EXPECT_LT(m_window->History().MemoryBytes() - before, pageBytes / 50);
    ASSERT_NO_FATAL_FAILURE(typeConstant(3, 2, 3.5));
    ASSERT_NO_FATAL_FAILURE(typeConstant(700, 0, 4.5));
    // On the boundary page itself, as its grid stores a cell of a boundary's row: the row's
    // item alone is kept, not the page of every boundary.
    {
        CZoSEKivBase* boundary = m_window->CurrentNode()->GetChild(500);
        auto* value = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(boundary->GetChild(2));
        ASSERT_TRUE(value);
        const size_t kept = m_window->History().MemoryBytes();
        ZoAboutToEdit(boundary);
        value->Constant(6.5);
        m_window->UpdateDoc(Form(), kHintValueChanged);
        states.push_back(Text());
        EXPECT_LT(m_window->History().MemoryBytes() - kept, 3 * CSetupDocument::NodeText(boundary).size());
    }

    // As the sources' and the initial conditions' grids store a cell: the row's item named
    // first.
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/SOURCES"));
    CZoSEKivBase* source = m_window->CurrentNode()->GetChild(41);
    auto* sub = dynamic_cast<CMTSourceItemSubKiv*>(source->GetChild(1));
    ASSERT_TRUE(sub);
    ZoAboutToEdit(source);
    sub->Value()->Constant(7.25);
    m_window->UpdateDoc(Form(), kHintValueChanged);
    states.push_back(Text());
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS"));
    CInitialConditionsFractionsItemKiv* initial = InitialConditions(m_window->Document().Module())->Fractions()->GetItem(2);
    ZoAboutToEdit(initial);
    initial->Value()->Constant(0.125);
    m_window->UpdateDoc(Form(), kHintValueChanged);
    states.push_back(Text());

    // A count, then the same items again in the state it made.
    SetFractions("2");
    states.push_back(Text());
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    ASSERT_NO_FATAL_FAILURE(typeConstant(3, 1, 5.5));
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/SOURCES"));
    source = m_window->CurrentNode()->GetChild(41);
    ZoAboutToEdit(source);
    dynamic_cast<CMTSourceItemSubKiv*>(source->GetChild(0))->Value()->Constant(8.5);
    m_window->UpdateDoc(Form(), kHintValueChanged);
    states.push_back(Text());
    ASSERT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);

    ASSERT_NO_FATAL_FAILURE(UndoAndRedoThrough(states));
    // Back into the middle, a new edit of a boundary's fraction, and out again.
    for (int i = 0; i < 4; ++i)
        m_window->Undo();
    ASSERT_TRUE(testsupport::SameText(Text(), states[states.size() - 5]));
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    ASSERT_NO_FATAL_FAILURE(typeConstant(3, 2, 9.5));
    const std::string branched = states.back();
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[states.size() - 6]));
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), branched));
}

TEST_F(SetupHistoryTest, CountChangesKeepWhatTheyRemoveAndUndoToTheExactText) {
    std::vector<std::string> states{Text()};
    const size_t whole = states.back().size();
    auto* model = ModelDefinition(m_window->Document().Module());
    // Down: every boundary's and source's third fraction goes; only those are kept.
    SetFractions("2");
    ASSERT_EQ(model->NumberOfFractions(), 2);
    states.push_back(Text());
    EXPECT_LT(m_window->History().MemoryBytes(), whole / 2);
    EXPECT_TRUE(m_window->History().IsWholeStep(Stack()->index() - 1));
    // Values inside the items a later count change removes, and in a dredger's split.
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    CZoSEKivBase* conditions = m_window->CurrentNode();
    auto* value = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(conditions->GetChild(7)->GetChild(1));
    ASSERT_TRUE(value);
    ZoAboutToEdit(conditions->GetChild(7));
    value->Constant(4.75);
    m_window->UpdateDoc(Form(), kHintValueChanged);
    states.push_back(Text());
    // Up and down again, layers the same way.
    SetFractions("4");
    states.push_back(Text());
    SetLayers("5");
    ASSERT_EQ(model->NumberOfLayers(), 5);
    states.push_back(Text());
    SetTimeSteps(12);
    states.push_back(Text());
    SetLayers("2");
    states.push_back(Text());
    SetFractions("1");
    states.push_back(Text());
    // A boundary added and one deleted.
    ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
    for (QPushButton* b : Form()->findChildren<QPushButton*>())
        if (b->text() == "Add")
            b->click();
    ASSERT_EQ(m_window->Document().GetBoundaryNames()->GetItemCount(), 1001);
    states.push_back(Text());
    SetFractions("3");
    states.push_back(Text());
    ASSERT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);

    ASSERT_NO_FATAL_FAILURE(UndoAndRedoThrough(states));
    // Back and forth across count changes, then a new one in the middle.
    for (int i = 0; i < 5; ++i)
        m_window->Undo();
    ASSERT_TRUE(testsupport::SameText(Text(), states[states.size() - 6]));
    m_window->Redo();
    m_window->Undo();
    m_window->Undo();
    ASSERT_TRUE(testsupport::SameText(Text(), states[states.size() - 7]));
    SetLayers("7");
    const std::string branched = Text();
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[states.size() - 7]));
    // Back to the start and forward into the new branch.
    m_window->Undo();
    m_window->Undo();
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[states.size() - 10]));
    m_window->Redo();
    m_window->Redo();
    m_window->Redo();
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), branched));
}

// Moving a row keeps where it went, nothing of the texts: the lists that follow it move with
// it and back with it.
TEST_F(SetupHistoryTest, RowsMovedKeepOnlyWhereTheyWentAndUndoToTheExactText) {
    std::vector<std::string> states{Text()};
    const size_t whole = states.back().size();
    const size_t kept = m_window->History().MemoryBytes();
    CBoundaryNamesKiv* boundaries = m_window->Document().GetBoundaryNames();
    const CString moving = boundaries->GetItem(500)->Identifier();

    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 500, "Move Up");
    ASSERT_EQ(boundaries->GetItem(499)->Identifier(), moving);
    states.push_back(Text());
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 1, "Move Down");
    states.push_back(Text());
    ClickOnRow("HYDRODYNAMIC_SOURCES", 50, "Move Down");
    states.push_back(Text());
    ClickOnRow("HYDRODYNAMIC_SOURCES", 100, "Move Up");
    states.push_back(Text());
    ASSERT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);
    for (size_t i = 1; i < states.size(); ++i)
        EXPECT_FALSE(testsupport::SameText(states[i], states[i - 1])) << i;
    EXPECT_LT(m_window->History().MemoryBytes() - kept, whole / 100);

    // A move and a delete in one step keep the whole text; undone and redone as exactly.
    boundaries->MoveUp(3, 1);
    boundaries->Delete(7, 1);
    m_window->UpdateDoc(Form(), kHintItemsDeleted | kHintItemsReordered);
    states.push_back(Text());
    ASSERT_NO_FATAL_FAILURE(UndoAndRedoThrough(states));
}

TEST_F(SetupHistoryTest, RowsAddedOrDeletedKeepWhatTheyChangeAndUndoToTheExactText) {
    std::vector<std::string> states{Text()};
    const size_t whole = states.back().size();
    CBoundaryNamesKiv* boundaries = m_window->Document().GetBoundaryNames();
    CHDSourcesKiv* sources = m_window->Document().GetSources();
    // A value of the boundary about to go, which its undo must bring back.
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    CZoSEKivBase* conditions = m_window->CurrentNode();
    auto* value = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(conditions->GetChild(499)->GetChild(1));
    ASSERT_TRUE(value);
    ZoAboutToEdit(conditions->GetChild(499));
    value->Constant(6.25);
    m_window->UpdateDoc(Form(), kHintValueChanged);
    states.push_back(Text());
    const size_t kept = m_window->History().MemoryBytes();

    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 500, "Delete");
    ASSERT_EQ(boundaries->GetItemCount(), 999);
    states.push_back(Text());
    EXPECT_TRUE(m_window->History().IsWholeStep(Stack()->index() - 1));
    // The boundary's own texts, not the setup's.
    EXPECT_LT(m_window->History().MemoryBytes() - kept, whole / 50);
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 1, "Insert");
    states.push_back(Text());
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 1, "Delete");
    states.push_back(Text());
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 999, "Delete");
    states.push_back(Text());
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 0, "Add");
    ASSERT_EQ(boundaries->GetItemCount(), 999);
    states.push_back(Text());
    // Several rows at once, as a grid deletes and inserts a selection.
    for (int i = 0; i < 3; ++i)
        boundaries->Delete(10, 1);
    m_window->UpdateDoc(Form(), kHintItemsDeleted);
    states.push_back(Text());
    for (int i = 0; i < 2; ++i)
        boundaries->Insert(2, 1);
    boundaries->Append();
    m_window->UpdateDoc(Form(), kHintItemsAdded);
    ASSERT_EQ(boundaries->GetItemCount(), 999);
    states.push_back(Text());
    EXPECT_LT(m_window->History().MemoryBytes() - kept, whole / 10);
    // A grid's insert at the top, renumbered after it is recorded: one step.
    boundaries->Insert(1, 1);
    m_window->UpdateDoc(Form(), kHintItemsAdded);
    m_window->UpdateDoc(Form(), kHintItemsReordered);
    states.push_back(Text());
    ASSERT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);

    ClickOnRow("HYDRODYNAMIC_SOURCES", 0, "Add");
    ASSERT_EQ(sources->GetItemCount(), 101);
    states.push_back(Text());
    ClickOnRow("HYDRODYNAMIC_SOURCES", 1, "Delete");
    states.push_back(Text());
    ClickOnRow("HYDRODYNAMIC_SOURCES", 50, "Insert");
    states.push_back(Text());
    ClickOnRow("HYDRODYNAMIC_SOURCES", 101, "Delete");
    ASSERT_EQ(sources->GetItemCount(), 100);
    states.push_back(Text());
    for (int i = 0; i < 2; ++i)
        sources->Delete(99, 1);
    m_window->UpdateDoc(Form(), kHintItemsDeleted);
    states.push_back(Text());
    ASSERT_EQ(Stack()->count(), static_cast<int>(states.size()) - 1);
    EXPECT_LT(m_window->History().MemoryBytes() - kept, whole / 10);

    ASSERT_NO_FATAL_FAILURE(UndoAndRedoThrough(states));
    // Back into the middle, a row deleted there, and out again.
    for (int i = 0; i < 6; ++i)
        m_window->Undo();
    ASSERT_TRUE(testsupport::SameText(Text(), states[states.size() - 7]));
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 3, "Delete");
    const std::string branched = Text();
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[states.size() - 7]));
    m_window->Undo();
    EXPECT_TRUE(testsupport::SameText(Text(), states[states.size() - 8]));
    m_window->Redo();
    m_window->Redo();
    EXPECT_TRUE(testsupport::SameText(Text(), branched));
}

TEST_F(SetupHistoryTest, AListPageShowsTheListUndoBringsBackAndKeepsTheUsersRow) {
    CHDSourcesKiv* sources = m_window->Document().GetSources();
    // The table and the map show the sources as they stand, in their order.
    auto shown = [&] {
        auto* table = Form()->findChild<QTableWidget*>();
        auto* map = Form()->findChild<CMeshNavigationDlg*>();
        ASSERT_TRUE(table && map);
        const int count = sources->GetItemCount();
        ASSERT_EQ(table->rowCount(), count);
        const auto& features = map->Map()->Overlay(map->SourceOverlay()).features;
        ASSERT_EQ(static_cast<int>(features.size()), count);
        for (int i = 1; i <= count; ++i) {
            const QString name = QString::fromStdString(sources->GetItem(i)->Name());
            ASSERT_EQ(table->item(i - 1, 0)->text(), name) << i;
            ASSERT_EQ(features[i - 1].name, name) << i;
        }
    };
    for (int i = 1; i <= sources->GetItemCount(); ++i)
        sources->GetItem(i)->Name("Outfall " + std::to_string(i));
    m_window->UpdateDoc(Form(), kHintTitleChanged);
    ClickOnRow("HYDRODYNAMIC_SOURCES", 0, "Add");
    ClickOnRow("HYDRODYNAMIC_SOURCES", 40, "Delete");
    ClickOnRow("HYDRODYNAMIC_SOURCES", 10, "Move Down");
    ASSERT_EQ(sources->GetItemCount(), 100);
    // Further down the list, where the user reads on.
    auto* table = Form()->findChild<QTableWidget*>();
    table->setCurrentCell(69, 0);
    for (int i = 0; i < 3; ++i) {
        m_window->Undo();
        ASSERT_NO_FATAL_FAILURE(shown()) << "undo " << i;
        EXPECT_EQ(Form()->findChild<QTableWidget*>()->currentRow(), 69) << "undo " << i;
    }
    EXPECT_EQ(sources->GetItemCount(), 100);
    EXPECT_EQ(sources->GetItem(40)->Name(), "Outfall 40");
    // A count change undone on the page keeps it too; the boundaries' page likewise.
    SetFractions("2");
    ASSERT_TRUE(m_window->SelectPath("HYDRODYNAMIC_SOURCES"));
    m_window->Undo();
    ASSERT_NO_FATAL_FAILURE(shown());
    for (int i = 0; i < 3; ++i) {
        m_window->Redo();
        ASSERT_NO_FATAL_FAILURE(shown()) << "redo " << i;
    }
    EXPECT_EQ(sources->GetItemCount(), 100);
    ClickOnRow("DOMAIN/BOUNDARY_NAMES", 500, "Delete");
    m_window->Undo();
    table = Form()->findChild<QTableWidget*>();
    CBoundaryNamesKiv* boundaries = m_window->Document().GetBoundaryNames();
    ASSERT_EQ(table->rowCount(), 1000);
    EXPECT_EQ(table->item(499, 0)->text(), QString::fromStdString(boundaries->GetItem(500)->Identifier()));
    EXPECT_EQ(table->item(499, 0)->text(), "Boundary 500");
}

// The editor's window driven as a user would: opening, selecting every section, editing host
// data, validating, saving and the failures of opening and saving.
#include "EditorSettings.h"
#include "EditorWindow.h"
#include "HelpTopics.h"
#include "PreferencesDialog.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "fem/UnitUtil.h"
#include "host/ModuleSelection.h"
#include "hydro/HDBoundaryConditionsKiv.h"
#include "hydro/HDDensityKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "hydro/HDWindForcingKiv.h"
#include "setupeditor/NavigationTree.h"
#include "NavigationView.h"
#include "support/EditorTestSupport.h"
#include "support/SyncedFollower.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Follower;
using testsupport::Titles;

namespace {

// Drives the editor window (the fixture's m_window) as a user would and checks both its widgets
// and the document behind them. Each test opens either the unedited example or a copy from
// CopyOfExample, which also brings the mesh and data files beside it. It then acts on the tree,
// the current form or the messages list. Saved results are read back with CSetupDocument::Open or
// compared byte for byte through ReadAll. Questions the window asks are recorded in m_prompts and
// answered with m_answer, so a test can count them and pick Save, Discard or Cancel. kExample is
// only opened and never saved over.
const QString kExample = QStringLiteral(MUD_SOURCE_DIR "/examples/estuary.setup");

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare equal.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate keeps a shorter text from leaving the old file's tail behind. The result is true only
// when the file opened and every byte was written, e.g. 30 bytes asked and 30 written.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}


// Fixture that shows the window before each test, because several checks ask whether a form or
// note is visible to it. It also adds lookups into whatever form is current.
class EditorTest : public uitest::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        m_window->show();
    }

    // Finds a push button of the current form by its exact label and returns the first match. A
    // missing label records a non-fatal failure naming it and returns nullptr.
    QPushButton* Button(const QString& text) {
        for (QPushButton* b : m_window->CurrentDialog()->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // The current form's first table, looked up on each call rather than kept, so a test always
    // reaches the table of the form shown now.
    QTableWidget* Table() { return m_window->CurrentDialog()->findChild<QTableWidget*>(); }
    // Texts of column 0 in row order, the names a list page shows, compared against the document's
    // titles to see that table and data agree.
    QStringList Column0() {
        QStringList out;
        for (int r = 0; r < Table()->rowCount(); ++r)
            out << Table()->item(r, 0)->text();
        return out;
    }
    // Tests count entries in this list, so a title that appears under several lists is counted
    // once per list.
    QStringList TreeTexts() { return uitest::TreeTexts(m_window->Tree()); }

};

}  // namespace

TEST_F(EditorTest, EverySectionOfTheExampleShowsItsForm) {
    ASSERT_TRUE(m_window->OpenFile(kExample));
    EXPECT_FALSE(m_window->IsModified());
    // Opening validates: no warnings on reading the example, and nothing to say of it.
    ASSERT_EQ(m_window->Messages()->topLevelItemCount(), 1);
    EXPECT_EQ(m_window->Messages()->topLevelItem(0)->text(0), "The setup is valid.");

    // The tree shows what the navigation walk shows, then the host data.
    size_t moduleNodes = 0;
    // Counts every node the navigation walk visits. The window must show exactly those plus seven
    // host-data pages after them, so indices from moduleNodes onwards are host data.
    WalkNavigationTree(m_window->Document().Module(), 0, [&](CZoSEKivBase*, int) { ++moduleNodes; });
    const std::vector<CZoSEKivBase*> shown = m_window->ShownNodes();
    ASSERT_EQ(shown.size(), moduleNodes + 7);

    for (size_t i = 0; i < shown.size(); ++i) {
        CZoSEKivBase* node = shown[i];
        // A failure names the node's path, so the failing section among many can be found.
        SCOPED_TRACE(NodePath(node));
        m_window->SelectTreeItem(node);
        // Lets the events queued by the selection run before the form and its visibility are
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(m_window->CurrentNode(), node);
        // Host data always has a page; module sections have a form once it is registered,
        // a placeholder before.
        const bool hasForm = i >= moduleNodes ||
                             IsDialogClassRegistered(node->GetDlgRuntimeClass(kDlgRuntimeClassRequest));
        // A dialog exists exactly when a form is expected; a section without one has no dialog at
        // all.
        EXPECT_EQ(m_window->CurrentDialog() != nullptr, hasForm);
        if (hasForm) {
            EXPECT_TRUE(m_window->CurrentDialog()->isVisibleTo(m_window.get()));
        } else {
            // Without a form the window shows a placeholder label, which must be found among all
            // labels and also be visible, not merely present.
            QLabel* note = nullptr;
            for (QLabel* l : m_window->findChildren<QLabel*>())
                if (l->text() == "No form for this section yet." && l->isVisibleTo(m_window.get()))
                    note = l;
            EXPECT_TRUE(note);
        }
    }
    // Walking every section must neither ask the user anything nor mark the setup changed.
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_FALSE(m_window->IsModified());
}

TEST_F(EditorTest, AnEditOnAHostPageIsSavedAndReadBack) {
    const QString path = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(path));
    ASSERT_TRUE(m_window->SelectPath("SIMULATION_PERIOD"));
    auto* steps = m_window->CurrentDialog()->findChild<QSpinBox*>();
    ASSERT_TRUE(steps);
    // The example holds 17280 time steps, and the spin box must show that before the edit.
    EXPECT_EQ(steps->value(), 17280);
    steps->setValue(2880);
    // Return commits the spin box; after it the document holds 2880 and the window counts as
    // modified.
    QTest::keyClick(steps, Qt::Key_Return);
    EXPECT_EQ(m_window->Document().GetPeriod()->TimeStepCount(), 2880);
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_TRUE(m_window->windowTitle().startsWith("estuary.setup"));

    ASSERT_TRUE(m_window->SaveFile(path));
    EXPECT_FALSE(m_window->IsModified());
    // Reading the saved file through the document's own parser checks that the value survived the
    // round trip.
    CSetupDocument::OpenResult back = CSetupDocument::Open(path.toStdString());
    ASSERT_TRUE(back.document);
    EXPECT_EQ(back.document->GetPeriod()->TimeStepCount(), 2880);
    // Everything else is as it was.
    CSetupDocument::OpenResult original = CSetupDocument::Open(kExample.toStdString());
    ASSERT_TRUE(original.document);
    // The saved file holds 'number_of_time_steps = 2880'. Putting 17280 back must give exactly the
    // text ToText writes for the unedited example, so the save changed that one line and nothing
    // else.
    EXPECT_EQ(ReadAll(path).replace("number_of_time_steps = 2880", "number_of_time_steps = 17280")
                  .toStdString(),
              original.document->ToText());
}

TEST_F(EditorTest, AFieldStillBeingEditedIsStoredBeforeSaving) {
    const QString path = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(path));
    // Focus only goes to a widget in the active window, so the window is made active first.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    ASSERT_TRUE(m_window->SelectPath("SIMULATION_PERIOD"));
    auto* steps = m_window->CurrentDialog()->findChild<QSpinBox*>();
    ASSERT_TRUE(steps);
    steps->setFocus();
    // selectAll makes the typed digits replace 17280 rather than join it. The box then shows 1234,
    // but nothing has committed it yet.
    steps->selectAll();
    QTest::keyClicks(steps, "1234");
    // Focus still on the box proves that no focus change has committed the value.
    ASSERT_EQ(QApplication::focusWidget(), steps);
    // Saving from the menu leaves the focus where it is; the typed value must still count.
    ASSERT_TRUE(m_window->SaveFile(path));
    // SaveFile must take the pending text into the document before writing, giving 1234 both in
    // memory and in the file.
    EXPECT_EQ(m_window->Document().GetPeriod()->TimeStepCount(), 1234);
    EXPECT_TRUE(ReadAll(path).contains("number_of_time_steps = 1234\n"));
    EXPECT_FALSE(m_window->IsModified());
}

TEST_F(EditorTest, AModelDefinitionEditReshapesTheTreeAndIsSaved) {
    const QString path = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(path));
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
    ASSERT_TRUE(m_window->CurrentDialog());
    // Counts the 'Fraction 3' entries across the tree. After the edit, 'Fraction 4' must appear
    // just as often, once per list that grew.
    const qsizetype before = TreeTexts().count("Fraction 3");
    ASSERT_GT(before, 0);
    EXPECT_EQ(TreeTexts().count("Fraction 4"), 0);

    // Enters 4 in the fractions field of the model definition form.
    uitest::Enter(uitest::Child<QLineEdit>(m_window->CurrentDialog(), "fractions"), "4");
    CParameterSelectionKiv* model = ModelDefinition(m_window->Document().Module());
    EXPECT_EQ(model->NumberOfFractions(), 4);
    // Every per-fraction list grew at once, and the tree with them.
    EXPECT_EQ(TreeTexts().count("Fraction 4"), before);
    EXPECT_TRUE(m_window->IsModified());
    // The tree was reshaped, yet the selection stays on the model definition.
    EXPECT_EQ(m_window->CurrentNode(), model);

    ASSERT_TRUE(m_window->SaveFile(path));
    CSetupDocument::OpenResult back = CSetupDocument::Open(path.toStdString());
    ASSERT_TRUE(back.document);
    EXPECT_EQ(ModelDefinition(back.document->Module())->NumberOfFractions(), 4);
}

TEST_F(EditorTest, BoundariesNamedByTheMeshKeepTheirNamesAndOrder) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    // The example validates with its mesh, so the locked boundaries below are a rule of the form,
    // not a sign of an error.
    ASSERT_TRUE(m_window->Validate());
    ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
    // Makes row 1 current, so that buttons needing a current row would be enabled if the mesh
    // allowed them.
    Table()->setCurrentCell(1, 0);
    // No button offers what would make the setup disagree with its mesh, and each says why.
    for (const char* text : {"Add", "Insert", "Rename", "Delete", "Move Up", "Move Down"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Button(text)->isEnabled());
        EXPECT_TRUE(Button(text)->toolTip().startsWith("The mesh names its open boundaries")) << Button(text)->toolTip().toStdString();
    }
    // The name cell is locked as well and explains itself with the same tooltip as Rename.
    EXPECT_FALSE(Table()->item(1, 0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(Table()->item(1, 0)->toolTip(), Button("Rename")->toolTip());
    // The code is the setup's own.
    ASSERT_TRUE(Table()->item(1, 1)->flags().testFlag(Qt::ItemIsEditable));
    // Rows count from 0 and items from 1, so the code 7 typed in row 1 lands on GetItem(2).
    Table()->item(1, 1)->setText("7");
    EXPECT_EQ(m_window->Document().GetBoundaryNames()->GetItem(2)->BoundaryCode(), 7);
    // Changing only the code keeps the setup valid.
    EXPECT_TRUE(m_window->Validate());

    // Without a mesh the list is the setup's own again.
    m_window->Document().GetDomain()->MeshFile("");
    // The mesh was cleared on the document directly, so the form is refilled by hand to pick it
    // up, and a row is made current again on the refilled table.
    m_window->RefreshDialog();
    Table()->setCurrentCell(1, 0);
    // Without a mesh, Rename and Add work and the name cell is editable again.
    EXPECT_TRUE(Button("Rename")->isEnabled());
    EXPECT_TRUE(Button("Add")->isEnabled());
    EXPECT_TRUE(Table()->item(1, 0)->flags().testFlag(Qt::ItemIsEditable));
}

// A long list measures only some rows for its columns' widths; a longer text elsewhere
// still widens its column, and the cells keep what they may be (a name edited in place, a
// check box not).
TEST_F(EditorTest, AListPageFitsItsColumnsToALongTextAmongThousandsOfRows) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    CHDSourcesKiv* sources = m_window->Document().GetSources();
    // Grows the source list to 2000 items, far more than the rows measured for column widths.
    sources->SetItemCount(2000, 1);
    const CString longName = "Outfall of the sewage works at the northern end of the harbour";
    // Item 778 appears in table row 777, far from the rows at the top.
    sources->GetItem(778)->Name(longName);
    ASSERT_TRUE(m_window->SelectPath("HYDRODYNAMIC_SOURCES"));
    QTableWidget* table = Table();
    ASSERT_EQ(table->rowCount(), 2000);
    EXPECT_EQ(table->item(777, 0)->text(), QString::fromStdString(longName));
    // The column must be wider than the long name's drawn width, so the text is not cut.
    EXPECT_GT(table->columnWidth(0), table->fontMetrics().horizontalAdvance(QString::fromStdString(longName)));
    // A row far down still has an editable name, and a check box that cannot be typed into.
    EXPECT_TRUE(table->item(1500, 0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(table->item(1500, 1)->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(table->item(1500, 1)->flags().testFlag(Qt::ItemIsEditable));

    // Shorter again, the column follows on the page's next filling.
    const int wide = table->columnWidth(0);
    sources->GetItem(778)->Name("S");
    Button("Add")->click();
    EXPECT_LT(Table()->columnWidth(0), wide);
}

TEST_F(EditorTest, BoundariesAndSourcesChangedOnTheirPagesAreFollowed) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    CSetupDocument& doc = m_window->Document();
    // Only a setup without a mesh keeps a list of boundaries of its own.
    doc.GetDomain()->MeshFile("");
    CBoundaryNamesKiv* names = doc.GetBoundaryNames();
    // Both followers are attached before any edit, so every later add, insert, move and delete has
    // to be carried through to them.
    Follower boundaries(names);
    Follower sources(doc.GetSources());

    ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
    EXPECT_EQ(Column0(), QStringList({"Sea boundary", "River Elbe", "River Oste"}));
    // Add appends 'Boundary 4' after the three existing names, and Tag records the titles as they
    // stand at that moment.
    Button("Add")->click();
    boundaries.Tag();
    EXPECT_EQ(Titles(names).back(), "Boundary 4");
    EXPECT_EQ(Column0().size(), 4);
    EXPECT_TRUE(m_window->IsModified());

    Table()->setCurrentCell(0, 0);
    // Insert puts a new boundary before row 0, numbered 'Boundary 5'. The tag taken now keeps that
    // name even after the rename that follows.
    Button("Insert")->click();
    boundaries.Tag();
    Table()->item(0, 0)->setText("North channel");  // rename in place
    EXPECT_EQ(Titles(names)[0], "North channel");
    Table()->setCurrentCell(0, 0);
    // Moving row 0 down swaps it with 'Sea boundary'.
    Button("Move Down")->click();
    EXPECT_EQ(Column0(), QStringList({"Sea boundary", "North channel", "River Elbe", "River Oste",
                                      "Boundary 4"}));
    Table()->setCurrentCell(3, 0);
    // Row 3 is 'River Oste', which the list loses.
    Button("Delete")->click();
    EXPECT_EQ(Titles(names), (std::vector<CString>{"Sea boundary", "North channel", "River Elbe",
                                                   "Boundary 4"}));
    // The follower kept its items with their boundaries through every step.
    EXPECT_EQ(boundaries.Tags(), (std::vector<CString>{"Sea boundary", "Boundary 5", "River Elbe",
                                                       "Boundary 4"}));
    // The boundary conditions list follows the names, title for title.
    EXPECT_EQ(Titles(doc.GetBoundaryConditions()), Titles(names));
    // A rename to nothing is refused; the table shows the stored name again.
    Table()->item(1, 0)->setText("  ");
    // The document keeps the old name, and the cell is rewritten to show it.
    EXPECT_EQ(Titles(names)[1], "North channel");
    EXPECT_EQ(Table()->item(1, 0)->text(), "North channel");

    // The sources are placed on the mesh.
    doc.GetDomain()->MeshFile("estuary.2dm");
    ASSERT_TRUE(m_window->SelectPath("HYDRODYNAMIC_SOURCES"));
    // With a mesh set, Add gives the third source, 'Source 3', a place on it. Its Y is kept to
    // check the refused edit below.
    Button("Add")->click();
    const double placedY = doc.GetSources()->GetItem(3)->Y();
    sources.Tag();
    Table()->setCurrentCell(2, 0);
    // Moving row 2 up puts 'Source 3' between the two named sources, so table row 1 is now item 2,
    // the new source.
    Button("Move Up")->click();
    EXPECT_EQ(Column0(), QStringList({"Brunsbüttel outfall", "Source 3", "Cuxhaven harbour"}));
    EXPECT_EQ(sources.Tags(), Titles(doc.GetSources()));
    // Column 1 is the include check box; unticking it stores 0.
    Table()->item(1, 1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(doc.GetSources()->GetItem(2)->Include(), 0);
    Table()->item(1, 2)->setText("500000.5");
    EXPECT_EQ(doc.GetSources()->GetItem(2)->X(), 500000.5);
    // Text that is not a number is refused, and Y keeps the placed value.
    Table()->item(1, 3)->setText("not a number");
    EXPECT_EQ(doc.GetSources()->GetItem(2)->Y(), placedY);

    // The module's own lists, where they exist, appear in the tree under the new names.
    if (doc.GetImportantNode("MudTransportBoundaryConditions")) {
        // Such lists exist only in some modules, so each check runs only where the node is found.
        EXPECT_TRUE(TreeTexts().contains("North channel"));
    }
    if (doc.GetImportantNode("MTSource")) {
        EXPECT_TRUE(TreeTexts().contains("Source 3"));
    }

    // Saved and read again, the lists are as edited.
    const QString saved = m_dir.filePath("edited.setup");
    // Saving under a new name in the same folder and reading it back checks both lists against the
    // ones in memory.
    ASSERT_TRUE(m_window->SaveFile(saved));
    CSetupDocument::OpenResult back = CSetupDocument::Open(saved.toStdString());
    ASSERT_TRUE(back.document);
    EXPECT_EQ(Titles(back.document->GetBoundaryNames()), Titles(names));
    EXPECT_EQ(Titles(back.document->GetSources()), Titles(doc.GetSources()));
}

TEST_F(EditorTest, SaveAsIntoAnotherFolderKeepsEveryFileTheSetupNames) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    ASSERT_TRUE(m_window->SelectPath("DOMAIN"));
    m_window->Document().GetSources()->GetItem(1)->Name("Renamed outfall");
    // The source was renamed on the document directly. The value-changed hint tells the window,
    // which then marks the setup modified.
    m_window->UpdateDoc(nullptr, kHintValueChanged);
    ASSERT_TRUE(m_window->IsModified());

    // The new folder lies two levels below the setup's folder, so every relative file name has to
    // be rewritten.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("runs/april"));
    const QString moved = m_dir.filePath("runs/april/moved.setup");
    ASSERT_TRUE(m_window->SaveFile(moved));
    EXPECT_FALSE(m_window->IsModified());
    const QByteArray text = ReadAll(moved);
    // 'estuary.2dm' beside the old setup becomes '../../estuary.2dm' from runs/april, and the data
    // file under data/ is rewritten the same way.
    EXPECT_TRUE(text.contains("mesh_file = '../../estuary.2dm'\n"));
    EXPECT_TRUE(text.contains("file_name = '../../data/dredger_1.qrd0'\n"));
    // The form shows the name as saved, the files are found from the new folder, and no undo
    // brings back names that were right only from the old one.
    EXPECT_EQ(m_window->Document().GetDomain()->MeshFile(), "../../estuary.2dm");
    bool shown = false;
    for (QLineEdit* edit : m_window->CurrentDialog()->findChildren<QLineEdit*>())
        shown = shown || edit->text() == "../../estuary.2dm";
    EXPECT_TRUE(shown);
    QStringList listed;
    for (int i = 0; i < m_window->Messages()->topLevelItemCount(); ++i)
        listed << m_window->Messages()->topLevelItem(i)->text(0) + ": " + m_window->Messages()->topLevelItem(i)->text(1);
    // Validation after the save finds every file from the new folder: the one message left is the
    // verdict, with an empty second column.
    EXPECT_EQ(listed, QStringList{"The setup is valid.: "});
    // Undo is cleared so it cannot restore names that were right only from the old folder, while
    // the rename made before saving is kept.
    EXPECT_FALSE(m_window->UndoStack()->canUndo());
    EXPECT_EQ(m_window->Document().GetSources()->GetItem(1)->Name(), "Renamed outfall");
    ASSERT_TRUE(m_window->SaveFile(moved));
    // A second save to the same place gives the very same bytes.
    EXPECT_EQ(ReadAll(moved), text);

    // The same setup opened where its files are not: the missing mesh is listed at once.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("lost"));
    const QString lost = m_dir.filePath("lost/moved.setup");
    // From lost/, '../../estuary.2dm' resolves to the parent of m_dir, where no mesh is, so the
    // message names that cleaned path.
    ASSERT_TRUE(QFile::copy(moved, lost));
    ASSERT_TRUE(m_window->OpenFile(lost));
    QStringList messages;
    for (int i = 0; i < m_window->Messages()->topLevelItemCount(); ++i)
        messages << m_window->Messages()->topLevelItem(i)->text(1);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages[0].startsWith("The mesh cannot be read: " +
                                       QDir::cleanPath(m_dir.path() + "/../estuary.2dm")))
        << messages.join("\n").toStdString();
    // A missing mesh is reported, but the setup that was just opened is not marked modified.
    EXPECT_FALSE(m_window->IsModified());
}

TEST_F(EditorTest, ASyntaxErrorLeavesTheOpenSetupAsItWas) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    CSetupDocument* before = &m_window->Document();
    // An unsaved change on the open setup, to show that a failed open neither drops it nor
    // replaces it.
    before->GetPeriod()->TimeStepCount(5);
    m_window->UpdateDoc(nullptr, kHintValueChanged);
    const QString bad = m_dir.filePath("bad.setup");
    ASSERT_TRUE(WriteAll(bad, "DOMAIN {\n    x_min = 1.0.0\n}\n"));

    EXPECT_FALSE(m_window->OpenFile(bad));
    ASSERT_EQ(m_prompts.size(), 1u);
    // The single prompt gives the file and the line, as the path followed by ':2:'.
    EXPECT_TRUE(m_prompts[0].contains(bad + ":2:")) << m_prompts[0].toStdString();
    // The same document object stays open, keeping both the change and the modified mark.
    EXPECT_EQ(&m_window->Document(), before);
    EXPECT_EQ(before->GetPeriod()->TimeStepCount(), 5);
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_TRUE(m_window->windowTitle().startsWith("estuary.setup"));

    // A file that does not exist fails the same way and keeps the same document.
    EXPECT_FALSE(m_window->OpenFile(m_dir.filePath("missing.setup")));
    EXPECT_EQ(&m_window->Document(), before);
}

TEST_F(EditorTest, AFailedSaveLeavesFileAndSetupAsTheyWere) {
    const QString path = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(path));
    m_window->Document().GetPeriod()->TimeStepCount(7);
    m_window->UpdateDoc(nullptr, kHintValueChanged);

    // A folder that does not exist, and a "folder" that is a file: both fail for anyone.
    for (const QString& target : {m_dir.filePath("no/such/folder/x.setup"), path + "/x.setup"}) {
        SCOPED_TRACE(target.toStdString());
        // Prompts are cleared for each target, so each failure must give exactly one 'could not be
        // saved' prompt.
        m_prompts.clear();
        EXPECT_FALSE(m_window->SaveFile(target));
        ASSERT_EQ(m_prompts.size(), 1u);
        EXPECT_TRUE(m_prompts[0].contains("could not be saved")) << m_prompts[0].toStdString();
        EXPECT_TRUE(m_window->IsModified());
        // No file, not even an empty one, is left at the target.
        EXPECT_FALSE(QFile::exists(target));
    }
    // Neither failed attempt touched the setup's own file: it still matches the example byte for
    // byte.
    EXPECT_EQ(ReadAll(path), ReadAll(kExample));
    EXPECT_EQ(m_window->Document().GetPeriod()->TimeStepCount(), 7);
    EXPECT_TRUE(m_window->windowTitle().startsWith("estuary.setup"));
    // The setup can still be saved where it came from.
    EXPECT_TRUE(m_window->SaveFile(path));
    EXPECT_FALSE(m_window->IsModified());
}

TEST_F(EditorTest, UnsavedChangesAreAskedAbout) {
    const QString path = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(path));
    // An unmodified setup needs no question, so MaybeSave goes on at once.
    EXPECT_TRUE(m_window->MaybeSave());
    EXPECT_TRUE(m_prompts.empty());

    m_window->Document().GetPeriod()->TimeStepCount(9);
    m_window->UpdateDoc(nullptr, kHintValueChanged);
    // Answering Cancel refuses the close, and the window stays visible after one prompt.
    m_answer = QMessageBox::Cancel;
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_prompts.size(), 1u);

    // Answering Save writes the 9 steps to the opened path and clears the modified mark.
    m_answer = QMessageBox::Save;
    EXPECT_TRUE(m_window->MaybeSave());
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_TRUE(ReadAll(path).contains("number_of_time_steps = 9\n"));

    m_window->Document().GetPeriod()->TimeStepCount(10);
    m_window->UpdateDoc(nullptr, kHintValueChanged);
    // Discard lets the window close without writing, so the file keeps 9, not 10.
    m_answer = QMessageBox::Discard;
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(ReadAll(path).contains("number_of_time_steps = 9\n"));
}

TEST_F(EditorTest, ValidationListsMessagesThatLeadToTheirSections) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    EXPECT_TRUE(m_window->Validate());
    ASSERT_EQ(m_window->Messages()->topLevelItemCount(), 1);
    EXPECT_EQ(m_window->Messages()->topLevelItem(0)->text(0), "The setup is valid.");

    CHDDensityKiv* density = m_window->Document().GetDensity();
    // Mode 9 is not a mode validation knows, so it fails with a single message.
    density->DensityMode(9);
    EXPECT_FALSE(m_window->Validate());
    ASSERT_EQ(m_window->Messages()->topLevelItemCount(), 1);
    QTreeWidgetItem* message = m_window->Messages()->topLevelItem(0);
    // Column 0 names the section by its title, the tooltip gives its keyword path, and column 1
    // holds the text.
    EXPECT_EQ(message->text(0), "Density");
    EXPECT_EQ(message->toolTip(0), "HYDRODYNAMIC_DENSITY");
    EXPECT_EQ(message->text(1), "Density mode 9 is not known");
    // Emitting itemActivated acts as a double-click on the message and must select the density
    // section.
    emit m_window->Messages()->itemActivated(message, 0);
    EXPECT_EQ(m_window->CurrentNode(), density);
}

TEST_F(EditorTest, WarningsFromReadingAreListed) {
    QByteArray text = ReadAll(kExample);
    // A quoted word where a number belongs is read with a warning, not refused.
    text.replace("number_of_time_steps = 17280", "number_of_time_steps = \"many\"");
    const QString path = m_dir.filePath("odd.setup");
    ASSERT_TRUE(WriteAll(path, text));
    ASSERT_TRUE(m_window->OpenFile(path));
    // The one warning of reading comes first, then what validation says.
    ASSERT_GE(m_window->Messages()->topLevelItemCount(), 1);
    // Only the first message may be a reading warning; any after it come from validation.
    for (int i = 1; i < m_window->Messages()->topLevelItemCount(); ++i)
        EXPECT_FALSE(m_window->Messages()->topLevelItem(i)->text(1).startsWith("warning: "));
    QTreeWidgetItem* w = m_window->Messages()->topLevelItem(0);
    // The section by its titles, the file's place in the tooltip and on copying.
    EXPECT_EQ(w->text(0), m_window->TitlePath(m_window->Document().GetPeriod()));
    // The tooltip starts with the path and a colon, followed by the place in the file. Copying the
    // messages as text begins the same way.
    EXPECT_TRUE(w->toolTip(0).startsWith(path + ":")) << w->toolTip(0).toStdString();
    EXPECT_TRUE(w->text(1).startsWith("warning: ")) << w->text(1).toStdString();
    EXPECT_TRUE(m_window->MessagesText(false).startsWith(path + ":"));
    // The unreadable value ends up as 0 in the document.
    EXPECT_EQ(m_window->Document().GetPeriod()->TimeStepCount(), 0);
    // A double-click goes to the section.
    ASSERT_TRUE(m_window->SelectPath("HYDRODYNAMIC_DENSITY"));
    emit m_window->Messages()->itemActivated(w, 0);
    EXPECT_EQ(m_window->CurrentNode(), m_window->Document().GetPeriod());
}

TEST_F(EditorTest, WarningsOfReadingNamePlacesByTitlesAndGoThere) {
    CopyOfExample();  // brings the mesh and data files beside it
    QByteArray text = ReadAll(kExample);
    // Inserts a 'colour' line under number_of_fractions, a keyword the model definition does not
    // read.
    text.replace("number_of_fractions = 3\n", "number_of_fractions = 3\n        colour = 3\n");
    const QString path = m_dir.filePath("coloured.setup");
    ASSERT_TRUE(WriteAll(path, text));
    ASSERT_TRUE(m_window->OpenFile(path));
    CZoSEKivBase* model = ModelDefinition(m_window->Document().Module());
    const QString place = m_window->TitlePath(model);
    // TitlePath names the model definition by its titles; the warning must use that and not the
    // section keywords.
    ASSERT_FALSE(place.isEmpty());
    QTreeWidgetItem* w = m_window->Messages()->topLevelItem(0);
    EXPECT_EQ(w->text(0), place);
    EXPECT_TRUE(w->text(1).contains("unknown keyword 'colour' in " + place)) << w->text(1).toStdString();
    EXPECT_FALSE(w->text(1).contains("MUD_TRANSPORT_MODULE")) << w->text(1).toStdString();
    emit m_window->Messages()->itemActivated(w, 0);
    EXPECT_EQ(m_window->CurrentNode(), model);

    // Saving drops the keyword: the warning goes with it, without another validation.
    m_answer = QMessageBox::Save;
    // Save is the answer if the save asks about the content it drops.
    ASSERT_TRUE(m_window->SaveFile(path));
    for (int i = 0; i < m_window->Messages()->topLevelItemCount(); ++i)
        EXPECT_FALSE(m_window->Messages()->topLevelItem(i)->text(1).startsWith("warning: "));
    // Only the verdict is left at the top.
    EXPECT_EQ(m_window->Messages()->topLevelItem(0)->text(0), "The setup is valid.");
}

TEST_F(EditorTest, AMessageOnARowSelectsThatRow) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    // Item 2, 'Cuxhaven harbour', is shown in table row 1.
    CHDSourceItemKiv* cuxhaven = m_window->Document().GetSources()->GetItem(2);
    ASSERT_EQ(cuxhaven->Name(), "Cuxhaven harbour");
    // An X of -1e9 puts the source outside the mesh, so validation must fail with a message tied
    // to that row.
    cuxhaven->X(-1e9);
    EXPECT_FALSE(m_window->Validate());
    QTreeWidgetItem* message = nullptr;
    for (int i = 0; i < m_window->Messages()->topLevelItemCount(); ++i)
        if (m_window->Messages()->topLevelItem(i)->text(1).startsWith("The source lies outside the mesh"))
            message = m_window->Messages()->topLevelItem(i);
    ASSERT_TRUE(message);
    // The message's place ends in the row's name.
    EXPECT_TRUE(message->text(0).endsWith("Cuxhaven harbour")) << message->text(0).toStdString();
    emit m_window->Messages()->itemActivated(message, 0);
    ASSERT_TRUE(Table());
    // Activation opens the sources page and makes row 1 current.
    EXPECT_EQ(Table()->currentRow(), 1);
    EXPECT_EQ(Table()->item(Table()->currentRow(), 0)->text(), "Cuxhaven harbour");
}

TEST_F(EditorTest, ANewSetupListsItsMessagesAtOnce) {
    m_window->NewSetup(2, 1);
    // A new setup lists its messages as soon as it is made, without a call to Validate.
    EXPECT_GE(m_window->Messages()->topLevelItemCount(), 1);
}

TEST_F(EditorTest, ContentNoSectionReadsIsListedAndSavingItAwayIsAskedOnce) {
    CopyOfExample();  // brings the mesh and data files beside it
    QByteArray text = ReadAll(kExample);
    // Inserts an empty PARTICLE_TRACKING section, which no section of the module reads.
    text.replace("MUD_TRANSPORT_MODULE {\n", "MUD_TRANSPORT_MODULE {\n    PARTICLE_TRACKING {\n    }\n");
    const QString path = m_dir.filePath("newer.setup");
    ASSERT_TRUE(WriteAll(path, text));
    ASSERT_TRUE(m_window->OpenFile(path));
    // Opening validates: the warning, then the verdict.
    ASSERT_EQ(m_window->Messages()->topLevelItemCount(), 2);
    EXPECT_TRUE(m_window->Messages()->topLevelItem(0)->text(1).contains("unknown section 'PARTICLE_TRACKING'"));
    // Validation keeps the warnings of reading above its own messages.
    m_window->Validate();
    ASSERT_EQ(m_window->Messages()->topLevelItemCount(), 2);
    EXPECT_TRUE(m_window->Messages()->topLevelItem(0)->text(1).startsWith("warning: "));

    // Cancel refuses to drop the unread section: the save fails after one prompt and the file is
    // left untouched.
    m_answer = QMessageBox::Cancel;
    EXPECT_FALSE(m_window->SaveFile(path));
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_TRUE(m_prompts[0].contains("unknown section 'PARTICLE_TRACKING'"));
    EXPECT_EQ(ReadAll(path), text);

    m_answer = QMessageBox::Save;
    // Answering Save drops the unread section from the file.
    EXPECT_TRUE(m_window->SaveFile(path));
    EXPECT_FALSE(ReadAll(path).contains("PARTICLE_TRACKING"));
    // The warning went with what it told of.
    EXPECT_FALSE(m_window->Messages()->topLevelItem(0)->text(1).contains("PARTICLE_TRACKING"));
    // Once saved, the setup and the file agree: nothing more to ask.
    EXPECT_TRUE(m_window->SaveFile(path));
    // Two prompts in all: the third save asked nothing.
    EXPECT_EQ(m_prompts.size(), 2u);
}

TEST_F(EditorTest, TheTreeFollowsTheModelAndLosesRemovedSections) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    CParameterSelectionKiv* model = ModelDefinition(m_window->Document().Module());
    const int before = static_cast<int>(m_window->ShownNodes().size());
    // Going to three layers may add per-layer sections, so after the items-added hint the tree can
    // grow but never shrink.
    model->NumberOfLayers(3);
    m_window->UpdateDoc(nullptr, kHintItemsAdded);
    const int grown = static_cast<int>(m_window->ShownNodes().size());
    EXPECT_GE(grown, before);

    // Whatever per-layer sections exist show a third layer; selecting one and removing the
    // layer again closes its form.
    CZoSEKivBase* third = nullptr;
    // Takes the last shown node titled 'Layer 3', if there is one.
    for (CZoSEKivBase* node : m_window->ShownNodes())
        if (node->GetTitle() == "Layer 3")
            third = node;
    if (third) {
        m_window->SelectTreeItem(third);
        model->NumberOfLayers(2);
        // The items-deleted hint must drop the selected section, leaving neither a current node
        // nor a form.
        m_window->UpdateDoc(nullptr, kHintItemsDeleted);
        EXPECT_EQ(m_window->CurrentNode(), nullptr);
        EXPECT_EQ(m_window->CurrentDialog(), nullptr);
        EXPECT_FALSE(TreeTexts().contains("Layer 3"));
    }
    // Titles follow renames at once.
    m_window->Document().GetBoundaryNames()->GetItem(1)->Identifier("Outer sea");
    // Item 1 of the names is title 0 of the conditions, because items count from 1 and titles from
    // 0.
    m_window->UpdateDoc(nullptr, kHintTitleChanged);
    EXPECT_EQ(Titles(m_window->Document().GetBoundaryConditions())[0], "Outer sea");
}

TEST_F(EditorTest, AModuleNotInUseIsGreyed) {
    ASSERT_TRUE(m_window->OpenFile(kExample));
    const QModelIndex root = m_window->Tree()->model()->index(0, 0);
    auto foreground = [](const QModelIndex& i) { return i.data(Qt::ForegroundRole).value<QBrush>(); };
    const QBrush active = m_window->Tree()->palette().brush(QPalette::Active, QPalette::Text);
    const QBrush greyed = m_window->Tree()->palette().brush(QPalette::Disabled, QPalette::Text);
    // The palette must tell the two brushes apart, or the colour checks below could pass by
    // chance.
    ASSERT_NE(active, greyed);
    EXPECT_EQ(foreground(root), active);
    ASSERT_TRUE(m_window->SelectPath("MODULE_SELECTION"));
    QCheckBox* mud = nullptr;
    for (QCheckBox* box : m_window->CurrentDialog()->findChildren<QCheckBox*>())
        if (box->text() == "Mud transport")
            mud = box;
    ASSERT_TRUE(mud);
    // Unticking mud transport sets the selection mode to 0 and greys the module's row.
    mud->click();
    EXPECT_EQ(m_window->Document().GetModuleSelection()->Mode(), 0);
    EXPECT_EQ(foreground(root), greyed);
    // Sections below it are greyed with it.
    ASSERT_GT(m_window->Tree()->model()->rowCount(root), 0);
    EXPECT_EQ(foreground(m_window->Tree()->model()->index(0, 0, root)), greyed);
    // Ticking it again sets mode 2 and brings back the active colour.
    mud->click();
    EXPECT_EQ(m_window->Document().GetModuleSelection()->Mode(), 2);
    EXPECT_EQ(foreground(root), active);
}

TEST_F(EditorTest, PathsAndNodesSelectSections) {
    ASSERT_TRUE(m_window->OpenFile(kExample));
    EXPECT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
    EXPECT_EQ(m_window->CurrentNode(), ModelDefinition(m_window->Document().Module()));
    // Leading and trailing slashes are ignored.
    EXPECT_TRUE(m_window->SelectPath("/DOMAIN/BOUNDARY_NAMES/"));
    EXPECT_EQ(m_window->CurrentNode(), m_window->Document().GetBoundaryNames());
    // An unknown last segment makes the selection fail.
    EXPECT_FALSE(m_window->SelectPath("MUD_TRANSPORT_MODULE/NO_SUCH_SECTION"));
    // Nodes ask the document, which asks the window.
    m_window->Document().SelectTreeItem(m_window->Document().GetWind());
    EXPECT_EQ(m_window->CurrentNode(), m_window->Document().GetWind());
}

TEST_F(EditorTest, HelpShowsTheTopicOfTheSection) {
    // Each of these topic ids must be known to the help.
    for (unsigned long id : {5001ul, 5011ul, 5028ul, 5044ul, 5046ul, 5047ul})
        EXPECT_TRUE(HasHelpTopic(id)) << id;
    // The shown text must include 'Number of Fractions'.
    m_window->ShowHelp(5046);
    EXPECT_TRUE(m_window->HelpView()->toPlainText().contains("Number of Fractions"));
    // A section without a topic of its own gets the general help, without internal numbers.
    m_window->ShowHelp(4999);
    EXPECT_TRUE(m_window->HelpView()->toPlainText().startsWith(FindHelpTopic(0).title));
    EXPECT_FALSE(m_window->HelpView()->toPlainText().contains("4999"));
}

TEST_F(EditorTest, UnitsChosenInThePreferencesAreRemembered) {
    const QuantityInfo* settling = CUnitUtil::FindQuantity(100128);
    ASSERT_TRUE(settling);
    {
        // The dialog lives only in this block, so the unit it applies has to outlast it.
        CPreferencesDialog dialog;
        EXPECT_TRUE(dialog.ChooseUnit(100128, "mm/s"));
        // A unit the quantity does not offer is refused.
        EXPECT_FALSE(dialog.ChooseUnit(100128, "furlong/fortnight"));
        dialog.Apply();
    }
    EXPECT_EQ(CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(100128)), "mm/s");
    // Forgetting the chosen units and loading the remembered ones must bring mm/s back.
    CUnitUtil::ResetUserUnits();
    CPreferencesDialog::LoadRemembered();
    EXPECT_EQ(CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(100128)), "mm/s");
    // A value of 0.002 is shown as 2.0 in mm/s, a factor of 1000.
    EXPECT_DOUBLE_EQ(ToUserUnit(100128, 0.002), 2.0);
}

#ifdef MUDSETUP_EDITOR_EXE
TEST_F(EditorTest, ScreenshotsNeedNoDisplay) {
    // The display variables are removed so the editor has to make its picture without any display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Runs the editor for up to 120000 ms, two minutes, and returns its exit code, or -1 when it
    // did not exit normally. Standard error is kept when asked for.
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(MUDSETUP_EDITOR_EXE, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString png = m_dir.filePath("shot.png");
    // Selecting DOMAIN exits 0 and writes a 1280 by 800 image.
    EXPECT_EQ(run({"--screenshot", png, "--select", "DOMAIN", kExample}), 0);
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1280, 800));

    QString err;
    // An unknown section exits 2 with a message naming it.
    EXPECT_EQ(run({"--screenshot", m_dir.filePath("x.png"), "--select", "NOWHERE", kExample}, &err), 2);
    EXPECT_TRUE(err.contains("no section at 'NOWHERE'")) << err.toStdString();
    const QString bad = m_dir.filePath("bad.setup");
    // An unclosed section fails to read, so the run exits 2 and gives the file's place.
    ASSERT_TRUE(WriteAll(bad, "MUD_TRANSPORT_MODULE {\n"));
    EXPECT_EQ(run({"--screenshot", m_dir.filePath("y.png"), bad}, &err), 2);
    EXPECT_TRUE(err.contains(bad + ":")) << err.toStdString();
    // A failed run leaves no picture behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("x.png")));
    // The picture is written as every file is: never over a folder or a device.
    EXPECT_EQ(run({"--screenshot", "/dev/null", kExample}, &err), 2);
    EXPECT_TRUE(err.contains("cannot write '/dev/null': is not a regular file")) << err.toStdString();
}
#endif

/*
 * Drives the waves form and its sub-forms as a user would, through the controls, and checks both
 * the stored model values and the hints sent to a recording host. The type list depends on whether
 * wind is included and on the spectral wave mode. The chosen type decides which sub-form and which
 * shared settings are shown. The wave field sub-form switches between constants and a file by
 * format, and the database sub-form edits the axes and a grid of point files. The file selector
 * and the series table are replaced by hooks that script them, and each hook is restored
 * afterwards so later tests get the normal dialogs.
 */
#include "ForcingsTestSupport.h"
#include "bed/BedUiTestSupport.h"
#include "forcings/ForcingsWaveDBAxisKiv.h"
#include "forcings/ForcingsWaveDBDlg.h"
#include "forcings/ForcingsWaveDBFile.h"
#include "forcings/ForcingsWaveDBGrid.h"
#include "forcings/ForcingsWavesDlg.h"
#include "forcings/MTWaveFieldDlg.h"
#include "forcings/MTWaveFieldFile.h"
#include "fem/SimulationPeriodKiv.h"
#include "plot/ZoSeriesTableDlg.h"
#include "widgets/FemInDataDlg.h"
#include "widgets/ZoDataViewerDlg.h"
#include "widgets/ZoFileSelectorDlg.h"
#include "widgets/ZoNumberEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <functional>

using namespace forcingstest;
using namespace uitest;

namespace {

// Collects the combo's labels in index order, for comparing whole lists.
QStringList Texts(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Runs the file selector with steps instead of a user while it lives.
class SelectorStub {
public:
    // The hook counts its calls and records the extension and filter the selector was given. It
    // runs Prepare before the steps so the steps see the selector's requests, then accepts and
    // returns the dialog's result as if a user had confirmed.
    explicit SelectorStub(std::function<void(CZoFileSelectorDlg&)> steps)
        : m_previous(ZoSetFileSelectorHook([this, steps](CZoFileSelectorDlg& d) {
              ++calls;
              defaultExt = d.DefaultExt();
              filter = d.Filter();
              d.Prepare();
              steps(d);
              d.accept();
              return d.result();
          })) {}
    // Puts back the hook that was active before, so stubs nest and no later test runs these steps.
    ~SelectorStub() { ZoSetFileSelectorHook(m_previous); }
    int calls = 0;
    CString defaultExt;
    CString filter;

private:
    ZoFileSelectorHook m_previous;
};

// The dialog opened for the waves section must be the waves form; any other type is reported as a
// failure.
CForcingsWavesDlg* Form(const std::unique_ptr<CZoSEDlgBase>& dlg) {
    auto* form = dynamic_cast<CForcingsWavesDlg*>(dlg.get());
    EXPECT_NE(form, nullptr);
    return form;
}

}  // namespace

// Wind adds the database entry and spectral mode 1 adds the SW entry. Each entry's data is the
// type from AvailableWaveTypes at the same index, so the labels and the stored types stay aligned.
TEST(ForcingsWavesDlg, TypeListOffersOnlyWhatIsAvailable) {
    struct Case {
        bool wind;
        int spectralWaveMode;
        QStringList entries;
    };
    const Case cases[] = {
        {false, 0, {"No waves", "Wave field"}},
        {true, 0, {"No waves", "Wave field", "Wave database"}},
        {false, 1, {"No waves", "Wave field", "Wave field from SW simulation"}},
        {true, 1, {"No waves", "Wave field", "Wave database", "Wave field from SW simulation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.join(", ").toStdString());
        CSetupDocument doc;
        SetWind(doc, c.wind, 1);
        doc.GetModuleSelection()->SpectralWaveMode(c.spectralWaveMode);
        CRecordingHost host;
        auto dlg = OpenDialog(Waves(doc), host);
        QComboBox* type = Form(dlg)->TypeBox();
        EXPECT_EQ(Texts(type), c.entries);
        for (int i = 0; i < type->count(); ++i)
            EXPECT_EQ(type->itemData(i).toInt(), Waves(doc)->AvailableWaveTypes()[static_cast<size_t>(i)]);
    }
}

// SetData alone shows each stored type. Type 3 shows the settings but no sub-form, and type 0
// hides everything. Shear stress button 1 is disabled in every case. Since no control was used, no
// hint is expected.
TEST(ForcingsWavesDlg, EachTypeShowsItsSubFormAndTheSettings) {
    CSetupDocument doc;
    SetWind(doc, true, 2);
    doc.GetModuleSelection()->SpectralWaveMode(1);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CForcingsWavesDlg* form = Form(dlg);
    struct Case {
        int type;
        QWidget* subForm;  // null: none shown
    };
    const Case cases[] = {{0, nullptr},
                          {1, form->WaveFieldForm()},
                          {2, form->WaveDatabaseForm()},
                          {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Waves(doc)->WaveType(c.type);
        form->SetData();
        EXPECT_EQ(form->TypeBox()->currentData().toInt(), c.type);
        EXPECT_EQ(form->SubForms()->isVisible(), c.subForm != nullptr);
        if (c.subForm) {
            EXPECT_EQ(form->SubForms()->currentWidget(), c.subForm);
        }
        const bool settings = c.type != 0;
        EXPECT_EQ(form->LiquefactionBox()->isVisible(), settings);
        EXPECT_EQ(form->LiquefactionFactorEdit()->isVisible(), settings);
        EXPECT_EQ(form->MinimumDepthEdit()->isVisible(), settings);
        EXPECT_EQ(Child<QWidget>(dlg.get(), "minimumWaterDepthLabel")->isVisible(), settings);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(form->ShearStressButton(i)->isVisible(), settings);
        EXPECT_FALSE(form->ShearStressButton(1)->isEnabled());
        EXPECT_TRUE(form->ShearStressButton(0)->isEnabled());
    }
    EXPECT_TRUE(host.hints.empty());
    // A factor shows no unit, not the unit tables' "()".
    EXPECT_EQ(Child<QLabel>(dlg.get(), "liquefactionFactorUnit")->text(), "");
}

// Without wind the database is not offered, so the stored type 2 selects nothing, and opening the
// form does not rewrite it.
TEST(ForcingsWavesDlg, StoredTypeThatIsNotOfferedMatchesNoEntry) {
    CSetupDocument doc;  // no wind: no database
    Waves(doc)->WaveType(2);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    EXPECT_EQ(Form(dlg)->TypeBox()->currentIndex(), -1);
    EXPECT_EQ(Waves(doc)->WaveType(), 2);  // the form itself changes nothing
}

// Each user change stores its value and sends exactly one hint of 1, so the hint list grows by one
// entry per step. The factor edit is enabled only once liquefaction is ticked. The default
// formulation is 3.
TEST(ForcingsWavesDlg, EveryControlStoresItsValueAndSendsOneHint) {
    CSetupDocument doc;
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CForcingsWavesDlg* form = Form(dlg);
    CForcingsWavesKiv* w = Waves(doc);

    Choose(form->TypeBox(), "Wave field");
    EXPECT_EQ(w->WaveType(), 1);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_TRUE(form->WaveFieldForm()->isVisible());

    EXPECT_FALSE(form->LiquefactionFactorEdit()->isEnabled());
    bedtest::ClickButton(form->LiquefactionBox());
    EXPECT_TRUE(w->IncludeLiquefaction());
    EXPECT_TRUE(form->LiquefactionFactorEdit()->isEnabled());
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1}));

    Enter(form->LiquefactionFactorEdit(), "0.75");
    EXPECT_EQ(w->LiquefactionFactor(), 0.75);
    Enter(form->MinimumDepthEdit(), "0.2");
    EXPECT_EQ(w->MinimumWaterDepth(), 0.2);
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1, 1, 1}));

    EXPECT_TRUE(form->ShearStressButton(3)->isChecked());
    bedtest::ClickButton(form->ShearStressButton(0));
    EXPECT_EQ(w->ShearStressFormulation(), 0);
    bedtest::ClickButton(form->ShearStressButton(2));
    EXPECT_EQ(w->ShearStressFormulation(), 2);
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1, 1, 1, 1, 1}));

    Choose(form->TypeBox(), "No waves");
    EXPECT_EQ(w->WaveType(), 0);
    EXPECT_FALSE(form->LiquefactionBox()->isVisible());
    EXPECT_TRUE(w->IncludeLiquefaction());  // kept while hidden
}

// The format combo has three entries, but the stored formats here are 0, 1 and 3: the last entry
// stores 3. File controls and View are disabled for constants. Each case then checks the opposite
// enabling of the file controls and the constant edits, with one hint per change.
TEST(MTWaveFieldDlg, FormatSwitchesBetweenConstantsAndFile) {
    CSetupDocument doc;
    Waves(doc)->WaveType(1);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CMTWaveFieldDlg* f = Form(dlg)->WaveFieldForm();
    EXPECT_EQ(Texts(f->FormatBox()), (QStringList{"Constant", "Varying in time, constant in domain",
                                                  "Varying in time and domain"}));
    EXPECT_EQ(f->HeightEdit()->text(), "1");
    EXPECT_EQ(f->PeriodEdit()->text(), "3");
    EXPECT_EQ(f->DirectionEdit()->text(), "180");
    EXPECT_EQ(f->ItemEdit(1)->text(), "Item:   ");
    auto fileControls = [&] {
        return std::vector<QWidget*>{f->FileNameEdit(), f->SelectButton(), f->ItemEdit(1),
                                     f->ItemEdit(2), f->ItemEdit(3), f->SoftStartEdit()};
    };
    for (QWidget* w : fileControls())
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(f->HeightEdit()->isEnabled());
    EXPECT_FALSE(f->ViewButton()->isEnabled());

    struct Case {
        const char* entry;
        int format;
    };
    // One step of the arrow keys each.
    for (const Case& c : {Case{"Varying in time, constant in domain", 1},
                          Case{"Varying in time and domain", 3},
                          Case{"Varying in time, constant in domain", 1}, Case{"Constant", 0}}) {
        SCOPED_TRACE(c.entry);
        host.Clear();
        Choose(f->FormatBox(), c.entry);
        EXPECT_EQ(Field(doc)->GetFormat(), c.format);
        EXPECT_EQ(host.hints, (std::vector<int>{1}));
        for (QWidget* w : fileControls())
            EXPECT_EQ(w->isEnabled(), c.format != 0);
        for (QWidget* w : {f->HeightEdit(), f->PeriodEdit(), f->DirectionEdit()})
            EXPECT_EQ(w->isEnabled(), c.format == 0);
    }
}

// A stored 2 displays at index 2 and is left as it is until the user picks an entry. Picking that
// entry again stores 3.
TEST(MTWaveFieldDlg, StoredFormatTwoShowsAsTimeAndDomainAndIsKept) {
    CSetupDocument doc;
    Waves(doc)->WaveType(1);
    Field(doc)->SetFormat(2);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CMTWaveFieldDlg* f = Form(dlg)->WaveFieldForm();
    EXPECT_EQ(f->FormatBox()->currentIndex(), 2);
    EXPECT_EQ(Field(doc)->GetFormat(), 2);
    Choose(f->FormatBox(), "Constant");
    Choose(f->FormatBox(), "Varying in time and domain");
    EXPECT_EQ(Field(doc)->GetFormat(), 3);
}

// The hints are cleared after the format change, so the final check counts only the soft start's
// single hint.
TEST(MTWaveFieldDlg, ConstantsAndSoftStartMarkTheSetupAsChanged) {
    CSetupDocument doc;
    Waves(doc)->WaveType(1);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CMTWaveFieldDlg* f = Form(dlg)->WaveFieldForm();
    Enter(f->HeightEdit(), "1.5");
    Enter(f->PeriodEdit(), "6");
    Enter(f->DirectionEdit(), "270");
    EXPECT_EQ(Field(doc)->WaveHeight(), 1.5);
    EXPECT_EQ(Field(doc)->WavePeriod(), 6.0);
    EXPECT_EQ(Field(doc)->WaveDirection(), 270.0);
    EXPECT_EQ(host.hints, (std::vector<int>{1, 1, 1}));
    Choose(f->FormatBox(), "Varying in time, constant in domain");
    host.Clear();
    Enter(f->SoftStartEdit(), "1800");
    EXPECT_EQ(Field(doc)->SoftStartInterval(), 1800.0);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
}

// The file has four items, and its last three are given the wave unit types the form asks for. The
// typed name is stored trimmed.
TEST(MTWaveFieldDlg, FileIsTypedOrSelectedWithItsItemsAndViewedWhenItWillDo) {
    const testsupport::TestFolder folder;
    const std::string series = folder.Write(
        "mouth.qrd0", "qrd0 1\nstart 2000-01-01 00:00:00\nstep 3600\nsteps 2\nitems 4\n"
                      "item \"wind\" 100274\nitem \"Hs\" 100097\nitem \"Tp\" 100085\n"
                      "item \"MWD\" 100095\nvalues\n1 2 3 4\n1 2 3 4\n");
    CSetupDocument doc;
    Waves(doc)->WaveType(1);
    Field(doc)->SetFormat(1);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CMTWaveFieldDlg* f = Form(dlg)->WaveFieldForm();

    Enter(f->FileNameEdit(), QString::fromStdString("  " + series + " "));
    EXPECT_EQ(Field(doc)->File()->FileName(), series);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    EXPECT_FALSE(f->ViewButton()->isEnabled());  // items 1, 2, 3 are not the wave quantities

    host.Clear();
    // The selector asks for three items. Each AssignItem maps a request index to a file item
    // (request 0 to item 2, and so on), which is why the stored numbers become {2, 3, 4}.
    SelectorStub stub([](CZoFileSelectorDlg& d) {
        EXPECT_EQ(d.RequestCount(), 3);
        EXPECT_TRUE(d.AssignItem(0, 2));
        EXPECT_TRUE(d.AssignItem(1, 3));
        EXPECT_TRUE(d.AssignItem(2, 4));
    });
    QTest::mouseClick(f->SelectButton(), Qt::LeftButton);
    EXPECT_EQ(stub.calls, 1);
    EXPECT_EQ(stub.defaultExt, "qrd0");
    EXPECT_EQ(Field(doc)->File()->ItemNumber(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Field(doc)->File()->ItemName(1), "Hs");
    EXPECT_EQ(f->ItemEdit(1)->text(), "Item:   Hs");
    EXPECT_EQ(f->ItemEdit(2)->text(), "Item:   Tp");
    EXPECT_EQ(f->ItemEdit(3)->text(), "Item:   MWD");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    ASSERT_TRUE(f->ViewButton()->isEnabled());
    // Another file typed: the items' names are that file's (none here), then back.
    Enter(f->FileNameEdit(), "elsewhere.qrd0");
    EXPECT_EQ(Field(doc)->File()->ItemName(1), "");
    Enter(f->FileNameEdit(), QString::fromStdString(series));
    EXPECT_EQ(Field(doc)->File()->ItemName(1), "Hs");
    EXPECT_EQ(Field(doc)->File()->ItemName(3), "MWD");
    host.Clear();

    // The viewer opens as a separate top-level window, so it is found by scanning the visible
    // top-level widgets. It is closed afterwards so it does not stay open for later tests.
    QTest::mouseClick(f->ViewButton(), Qt::LeftButton);
    CZoDataViewerDlg* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<CZoDataViewerDlg*>(w); v && v->isVisible())
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Items(), (std::vector<int>{2, 3, 4}));
    viewer->close();

    // The same file does not do for a field over the domain.
    Choose(f->FormatBox(), "Varying in time and domain");
    EXPECT_FALSE(f->ViewButton()->isEnabled());
}

// Index 0 gives neither extension nor filter. Index 1 always gives qrd0. Index 2 takes the
// extension from the file name regardless of case ("waves.QRD2" gives qrd2), and any other name
// falls back to qrdu.
TEST(MTWaveFieldDlg, SelectorExtensionAndFilterFollowTheFormat) {
    struct Case {
        int index;
        const char* file;
        const char* ext;
        const char* filterStart;
    };
    const Case cases[] = {
        {0, "", "", ""},
        {1, "", "qrd0", "Time series files (*.qrd0) |*.qrd0|Unstructured"},
        {2, "waves.QRD2", "qrd2", "2D grid files (*.qrd2) |*.qrd2|Unstructured"},
        {2, "waves.qrdu", "qrdu", "Unstructured data files (*.qrdu)|*.qrdu|2D grid"},
        {2, "x", "qrdu", "Unstructured data files (*.qrdu)|*.qrdu|2D grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CMTWaveFieldDlg::FileChoice choice = CMTWaveFieldDlg::FileChoiceFor(c.index, c.file);
        EXPECT_EQ(choice.defaultExt, c.ext);
        EXPECT_TRUE(choice.filter.starts_with(c.filterStart)) << choice.filter;
        EXPECT_EQ(choice.filter.empty(), c.index == 0);
    }
}

// Default axes show start 5, direction increment 90 and count 1. The grid's first row is the
// header, and row 1 holds point 1 with an empty file name and a select button in column 5.
TEST(ForcingsWaveDBDlg, AxesResizeTheGridAndSendTheirHints) {
    CSetupDocument doc;
    SetWind(doc, true, 1);
    Waves(doc)->WaveType(2);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CForcingsWaveDBDlg* db = Form(dlg)->WaveDatabaseForm();
    CForcingsWaveDBGrid* grid = db->Grid();
    ASSERT_TRUE(db->isVisible());
    EXPECT_EQ(db->StartEdit(0)->text(), "5");
    EXPECT_EQ(db->IncrementEdit(1)->text(), "90");
    EXPECT_EQ(db->CountEdit(2)->text(), "1");
    EXPECT_EQ(bedtest::RowTexts(grid, 0),
              (std::vector<std::string>{"No.", "Wind speed", "Wind direct.", "Water level",
                                        "File name", ""}));
    EXPECT_EQ(bedtest::RowTexts(grid, 1),
              (std::vector<std::string>{"1", "5", "90", "0", "", "  ...  "}));
    EXPECT_TRUE(grid->CellStyle(1, 1).readOnly);
    EXPECT_EQ(grid->CellStyle(1, 2).align, ZoCellAlign::Left);
    EXPECT_EQ(grid->CellStyle(1, 5).kind, ZoCellKind::PushButton);

    // Counts 3, 4 and 2 give 24 rows. Row 8 is speed 1, direction 4, level 2: speed 5, direction
    // 90+3×90 = 360, level 0+1×1 = 1. Row 24 has speed 5+2×5 = 15. Each count edit sends a hint of
    // 2.
    Enter(db->CountEdit(0), "3");
    Enter(db->CountEdit(1), "4");
    Enter(db->CountEdit(2), "2");
    EXPECT_EQ(Database(doc)->GetItemCount(), 24);
    EXPECT_EQ(grid->GetRowCount(), 24);
    EXPECT_EQ(bedtest::RowTexts(grid, 8),
              (std::vector<std::string>{"8", "5", "360", "1", "", "  ...  "}));
    EXPECT_EQ(bedtest::RowTexts(grid, 24),
              (std::vector<std::string>{"24", "15", "360", "1", "", "  ...  "}));
    EXPECT_EQ(host.hints, (std::vector<int>{2, 2, 2}));

    // A zero increment leaves one direction; the count says so at once.
    host.Clear();
    // Unlike loading from a file, a zero increment typed in the form sets the count to 1, leaving
    // 3×1×2 = 6 rows. With the level start at -1.5, row 2 (level 2) shows -1.5+1 = -0.5. The
    // increment edit sends 4 and the start edit sends 1.
    Enter(db->IncrementEdit(1), "0");
    EXPECT_EQ(Database(doc)->WindDirection()->Count(), 1);
    EXPECT_EQ(db->CountEdit(1)->text(), "1");
    EXPECT_EQ(grid->GetRowCount(), 6);
    Enter(db->StartEdit(2), "-1.5");
    EXPECT_EQ(bedtest::RowTexts(grid, 2)[3], "-0.5");
    EXPECT_EQ(host.hints, (std::vector<int>{4, 1}));

    // A negative count is refused where it is typed.
    {
        MessageRecorder messages;
        host.Clear();
        // The refused value produces one message box, leaves the model at 2 and sends no hint.
        Enter(db->CountEdit(2), "-1");
        EXPECT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(Database(doc)->WaterLevel()->Count(), 2);
        EXPECT_TRUE(host.hints.empty());
    }

    // A zero wind-speed increment is outside its declaration: refused where it is typed.
    {
        MessageRecorder messages;
        // The refused zero leaves the positive speed increment and the six rows as they were.
        Enter(db->IncrementEdit(0), "0");
        EXPECT_EQ(messages.Messages().size(), 1u);
        EXPECT_GT(Database(doc)->WindSpeed()->Increment(), 0.0);
        EXPECT_EQ(grid->GetRowCount(), 6);
    }
}

// Two speeds give two rows. Clicking the file cell of row 2 opens a line editor inside the grid's
// viewport.
TEST(ForcingsWaveDBGrid, FileNamesAreTypedTrimmedOrSelected) {
    const testsupport::TestFolder folder;
    const std::string grid2d = folder.Write("calm.qrd2", WaveHeader("qrd2", "grid 1 1\n"));
    CSetupDocument doc;
    SetWind(doc, true, 1);
    Waves(doc)->WaveType(2);
    Database(doc)->WindSpeed()->Count(2);
    Database(doc)->ResizeToAxes();
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CForcingsWaveDBGrid* grid = Form(dlg)->WaveDatabaseForm()->Grid();
    ASSERT_EQ(grid->GetRowCount(), 2);

    bedtest::ClickCell(grid, 2, CForcingsWaveDBGrid::kFileColumn);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    Enter(editor, "  storm.qrdu  ");
    // Processing events lets the cell editor deliver its text to the model before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(Database(doc)->GetItem(2)->File()->FileName(), "storm.qrdu");
    EXPECT_EQ(bedtest::RowTexts(grid, 2)[4], "storm.qrdu");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));

    host.Clear();
    // The selector asks for three items, but these steps only choose the file. Its default
    // extension kx2 and its three-pattern filter come from the grid rather than from the field's
    // format rules.
    SelectorStub stub([&](CZoFileSelectorDlg& d) {
        EXPECT_EQ(d.RequestCount(), 3);
        d.ChooseFile(grid2d);
    });
    bedtest::ClickCell(grid, 1, CForcingsWaveDBGrid::kSelectColumn);
    EXPECT_EQ(stub.calls, 1);
    EXPECT_EQ(stub.defaultExt, "kx2");
    EXPECT_EQ(stub.filter, "Wave database file (*.qrd2;*.kx2;*.qrdu)|*.qrd2; *.kx2; *.qrdu||");
    EXPECT_EQ(Database(doc)->GetItem(1)->File()->FileName(), grid2d);
    EXPECT_EQ(bedtest::RowTexts(grid, 1)[4], grid2d);
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
    // The chosen grid header has the three wave items and covers the default period, so the file
    // passes the check.
    EXPECT_EQ(Database(doc)->GetItem(1)->File()->CheckFile(), true);
}

// "New ..." of a field varying in time: height, period and direction as the table's columns,
// the file named with its three items in one change and checked against the period at once.
TEST(MTWaveFieldDlg, NewMakesTheSeriesOfHeightPeriodAndDirectionInATable) {
    // The period is four steps of 3600 s. The New button is enabled only for a time-varying
    // format, and Edit stays disabled while no file is named.
    const testsupport::TestFolder folder;
    CSetupDocument doc;
    doc.GetPeriod()->TimeStepCount(4);
    doc.GetPeriod()->TimeStepInterval(3600.0);  // 2000-01-01 00:00 to 04:00
    Waves(doc)->WaveType(1);
    CRecordingHost host;
    auto dlg = OpenDialog(Waves(doc), host);
    CMTWaveFieldDlg* f = Form(dlg)->WaveFieldForm();
    EXPECT_FALSE(f->NewButton()->isEnabled());
    Choose(f->FormatBox(), "Varying in time, constant in domain");
    EXPECT_TRUE(f->NewButton()->isEnabled());
    EXPECT_FALSE(f->EditButton()->isEnabled());
    host.Clear();
    // The table is expected to offer height, period and direction as its three columns. The two
    // pasted rows reach only 02:00, which leaves the file short of the four-hour period.
    const ZoSeriesTableHook previous = ZoSetSeriesTableHook([&](CZoSeriesTableDlg& table) {
        EXPECT_EQ(table.Items().size(), 3u);
        EXPECT_EQ(table.Items()[0].name, "Wave height");
        EXPECT_EQ(table.Items()[1].unitType, 100085);
        EXPECT_TRUE(table.Paste("2000-01-01 00:00;1,5;6;270\n2000-01-01 02:00;2;7;280\n"));
        return int(QDialog::Accepted);
    });
    const std::string file = (folder.Dir() / "mouth.qrd0").string();
    {
        // The chooser stub supplies the new file's path, and the recorder captures the single
        // coverage message shown right after the file is written.
        FileChooserStub chooser(QString::fromStdString(file));
        MessageRecorder messages;
        QTest::mouseClick(f->NewButton(), Qt::LeftButton);
        ASSERT_EQ(messages.Messages().size(), 1u);  // two hours of four
        EXPECT_TRUE(messages.Messages()[0].contains("does not cover the simulation period"));
    }
    // The table hook is restored once the click is done. The new file is named with items 1, 2 and
    // 3 in one change, so only one hint is sent.
    ZoSetSeriesTableHook(previous);
    EXPECT_EQ(Field(doc)->File()->FileName(), file);
    EXPECT_EQ(Field(doc)->File()->ItemNumber(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Field(doc)->File()->ItemName(3), "Wave direction");
    EXPECT_EQ(host.hints, (std::vector<int>{1}));
}

// "Import from GIS file ..." in the editor: the dialog's layers, name attribute and preview,
// the import as one undo step, and File > Export > Geometry.
#include "platform/gis/GisTestSupport.h"

#include "core/MudTransportModuleKiv.h"
#include "dredging/MTDredgingKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "outputs/MTOutputKiv.h"
#include "support/EditorTestSupport.h"
#include "widgets/GisImportDialog.h"
#include "widgets/ZoPrompts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// Opens a copy of the example setup for each test and collects message-box texts in m_messages;
// TearDown puts back the default hooks and the previous sink so that later tests are not affected.
class GisImportUiTest : public uitest::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
        // ZoSetMessageSink returns the sink it replaces; it is kept in m_sink and put back in
        // TearDown.
        m_sink = ZoSetMessageSink([this](QWidget*, const QString& text) { m_messages << text; });
    }
    void TearDown() override {
        // Hooks are reset with empty functions before the base fixture's teardown runs.
        SetGisImportHook({});
        ZoSetOpenFileHook({});
        ZoSetMessageSink(m_sink);
        EditorFixture::TearDown();
    }
    // EXPECT_NE only records a failure, so this can still return null when the current form has no
    // "importGis" button.
    QPushButton* ImportButton() {
        auto* b = Form() ? Form()->findChild<QPushButton*>("importGis") : nullptr;
        EXPECT_NE(b, nullptr);
        return b;
    }
    // The whole document as text; comparing it before and after shows whether an import or an undo
    // changed anything.
    std::string Text() { return m_window->Document().ToText(); }
    // A path in the test's temporary folder, as the std::string the gistest helpers take.
    std::string P(const char* name) { return m_dir.filePath(name).toStdString(); }

    QStringList m_messages;
    ZoMessageSink m_sink;
};

TEST_F(GisImportUiTest, SourcesComeInAsOneUndoStepAfterThePreview) {
    // One GeoPackage with two layers: 'stations' in EPSG:32632 typed Point, and 'outfalls' in
    // EPSG:4326 of unknown type holding a point and a one-member multipoint.
    gistest::WriteLayer(P("survey.gpkg"), "GPKG", "stations", 32632, {{"POINT (1 2)", "x"}}, wkbPoint);
    gistest::WriteLayer(P("survey.gpkg"), "GPKG", "outfalls", 4326,
                        {{"POINT (9 0)", "Equator"}, {"MULTIPOINT ((9 0))", "Single"}}, wkbUnknown, true);
    // The import button acts on the page that is selected, here the sources.
    ASSERT_TRUE(m_window->SelectPath("HYDRODYNAMIC_SOURCES"));
    const std::string opened = Text();
    QStringList layers, preview;
    QString refusal;
    // The hook is given the dialog, drives it as a user would, and returns the dialog's result;
    // Accepted lets the import go ahead.
    SetGisImportHook([&](CGisImportDialog& d) {
        d.SetFile(QString::fromStdString(P("survey.gpkg")));
        for (int i = 0; i < d.Layer()->count(); ++i)
            layers << d.Layer()->itemText(i);
        // Index 1 is 'outfalls', the second layer in the list checked below.
        d.Layer()->setCurrentIndex(1);
        EXPECT_EQ(d.NameField()->currentText(), "name");  // chosen by its name
        // Columns 1 to 3 hold the name and the two coordinates; longitude 9, latitude 0 in UTM
        // zone 32 lies on the zone's central meridian at the equator, giving 500000.000 and 0.000.
        for (int r = 0; r < d.Preview()->rowCount(); ++r)
            preview << d.Preview()->item(r, 1)->text() + " " + d.Preview()->item(r, 2)->text() + " " +
                           d.Preview()->item(r, 3)->text();
        // The name field is checked to be "name" first, then set back to "(none)", so the imported
        // sources do not take their names from the layer.
        d.NameField()->setCurrentIndex(0);  // "(none)": the list names them
        EXPECT_TRUE(d.Plan().has_value());
        return int(QDialog::Accepted);
    });
    ImportButton()->click();
    EXPECT_EQ(layers, (QStringList{"stations (Point, 1, EPSG:32632)", "outfalls (Unknown (any), 2, EPSG:4326)"}));
    EXPECT_EQ(preview, (QStringList{"Equator 500000.000 0.000", "Single 500000.000 0.000"}));
    CHDSourcesKiv* sources = m_window->Document().GetSources();
    // The example's two sources plus the two imported points give 4, and the fourth is expected to
    // be named "Source 3".
    ASSERT_EQ(sources->GetItemCount(), 4);
    EXPECT_EQ(sources->GetItem(3)->Name(), "Source 3");
    EXPECT_EQ(Form()->findChild<QTableWidget*>()->rowCount(), 4);

    // One undo brings back both the text and the table, and nothing is left to undo, so the import
    // was a single step on the stack.
    m_window->Undo();
    EXPECT_EQ(Text(), opened);
    EXPECT_EQ(Form()->findChild<QTableWidget*>()->rowCount(), 2);
    EXPECT_FALSE(m_window->UndoStack()->canUndo());

    // A refused layer leaves nothing to import.
    gistest::WriteLayer(P("z.gpkg"), "GPKG", "z", 32632, {{"POINT Z (1 2 3)", "high"}});
    SetGisImportHook([&](CGisImportDialog& d) {
        d.SetFile(QString::fromStdString(P("z.gpkg")));
        refusal = d.Status()->text();
        EXPECT_FALSE(d.Plan().has_value());
        EXPECT_EQ(d.Preview()->rowCount(), 0);
        return int(QDialog::Accepted);
    });
    ImportButton()->click();
    // The refusal names the layer, the file, the feature's number and its z value.
    EXPECT_EQ(refusal.toStdString(), "layer 'z' of '" + P("z.gpkg") + "': feature 1 is 3D (z = 3); only 2D points are taken");
    // Accepting a dialog that has no plan leaves the document unchanged.
    EXPECT_EQ(Text(), opened);
}

TEST_F(GisImportUiTest, AnOutputsPointsAndADredgersTrackFromTheirPages) {
    gistest::WriteLayer(P("st.geojson"), "GeoJSON", "st", 4326, {{"POINT (9 0)", "A"}});
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1"));
    const std::string opened = Text();
    QString status;
    SetGisImportHook([&](CGisImportDialog& d) {
        d.SetFile(QString::fromStdString(P("st.geojson")));
        status = d.Status()->text();
        return int(QDialog::Accepted);
    });
    ImportButton()->click();
    // The status names the output, its kind, the point count and the reprojection from EPSG:4326
    // to UTM-32.
    EXPECT_EQ(status, "output 1 'Stations' (points): 1 point to take from layer 'st' (EPSG:4326 to UTM-32)");
    // The outputs are looked up under the key "MTOutputs" in the document's module.
    auto* outputs = dynamic_cast<CMTOutputKiv*>(
        GetImportant<CZoSEKivBase>(m_window->Document().Module(), "MTOutputs"));
    // GetItem(1) is the output called output 1 in the status above.
    ASSERT_EQ(outputs->GetItem(1)->Points().size(), 1u);
    EXPECT_EQ(outputs->GetItem(1)->Points()[0].name, "A");
    m_window->Undo();
    EXPECT_EQ(Text(), opened);

    // A track of too few vertices is refused in the dialog; the dredger keeps its file.
    gistest::WriteLayer(P("track.gpkg"), "GPKG", "track", 32632, {{"LINESTRING (0 0,1 1)", ""}});
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1"));
    SetGisImportHook([&](CGisImportDialog& d) {
        d.SetFile(QString::fromStdString(P("track.gpkg")));
        status = d.Status()->text();
        return int(QDialog::Accepted);
    });
    ImportButton()->click();
    // The refusal sets the line's 2 vertices against the 145 time steps of the dredger's file, one
    // vertex being needed per step.
    EXPECT_EQ(status, "layer 'track': the line has 2 vertices but 'data/dredger_1.qrd0' has 145 time "
                      "steps; the track takes one vertex a time step");
    EXPECT_EQ(Text(), opened);
}

TEST_F(GisImportUiTest, FileExportGeometryWritesTheLayers) {
    // The file hook returns a fixed path, so no file dialog opens.
    ZoSetOpenFileHook([&](QWidget*, const QString&, const QString&, const QString&) {
        return m_dir.filePath("layout.gpkg");
    });
    QAction* exportGeometry = m_window->findChild<QAction*>("exportGeometry");
    ASSERT_NE(exportGeometry, nullptr);
    exportGeometry->trigger();
    // An empty m_messages means the export raised no message box.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    // The "sources" layer is expected to hold two features, one for each source of the example.
    EXPECT_EQ(gistest::ReadLayerBack(P("layout.gpkg"), "sources").size(), 2u);
}

}  // namespace

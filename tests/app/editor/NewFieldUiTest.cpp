// "New field ..." beside a value varying in the domain: the field made on the setup's mesh,
// checked, written and named by the value in one undo step.
#include "EditorWindow.h"
#include "datafile/DataFile.h"
#include "fields/MeshField.h"
#include "mesh/MeshReader.h"
#include "support/EditorTestSupport.h"
#include "support/UiTestSupport.h"
#include "widgets/FemInDataDlg.h"
#include "widgets/ZoNewFieldDlg.h"
#include "fem/FemInDataKiv.h"
#include "plot/ZoFieldView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class NewFieldTest : public uitest::EditorFixture {};

// A box in the mesh's projection (UTM zone 32) with the value in "coef".
void WriteBox(const QString& path, double x0, double y0, double x1, double y1, const char* value) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::32632"}},)"
                  R"("features":[{"type":"Feature","properties":{"coef":%s},"geometry":{"type":"Polygon",)"
                  R"("coordinates":[[[%.1f,%.1f],[%.1f,%.1f],[%.1f,%.1f],[%.1f,%.1f],[%.1f,%.1f]]]}}]})",
                  value, x0, y0, x1, y0, x1, y1, x0, y1, x0, y0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST_F(NewFieldTest, AFieldFromAPolygonIsCheckedWrittenNamedAndUndoneInOneStep) {
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    const QString setup = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(setup));
    const QDir dir = QFileInfo(setup).dir();

    // The value's form on its page, switched to a field over the domain. The page is made
    // again after a change: the form is looked up each time.
    auto find = [this](const char* section) -> CFemInDataDlg* {
        CFemInDataDlg* found = nullptr;
        for (CFemInDataDlg* f : Form()->findChildren<CFemInDataDlg*>())
            if (!section || f->Data()->GetSectionName() == section)
                found = f;
        return found;
    };
    auto open = [&](const char* path, const char* section) -> CFemInDataDlg* {
        CFemInDataDlg* form = nullptr;
        EXPECT_TRUE(m_window->SelectPath(path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Form() && (form = find(section)) && form->isVisible(); }, 3000));
        if (!form)
            return nullptr;
        EXPECT_TRUE(form->NewFieldButton()->isVisibleTo(form));
        EXPECT_FALSE(form->NewButton()->isVisibleTo(form));  // no time series for these values
        EXPECT_FALSE(form->NewFieldButton()->isEnabled());  // a constant takes no file
        uitest::Choose(form->FormatBox(), "Varying in domain");
        EXPECT_TRUE(QTest::qWaitFor([&] { return (form = find(section)) && form->isVisible(); }, 3000));
        return form;
    };
    const double x0 = 500000, y0 = 5950000, x1 = 520000, y1 = 5965000;
    const QString polygons = dir.filePath("harbour.geojson");
    const QString bad = dir.filePath("bad.geojson");
    WriteBox(polygons, x0, y0, x1, y1, "0.0002");
    WriteBox(bad, x0, y0, x1, y1, "-0.0002");
    const QString saved = dir.filePath("erosion.qrdu");
    int shown = 0;

    // A value its declaration refuses (a negative roughness) is shown; nothing is written.
    CFemInDataDlg* roughness = open("MUD_TRANSPORT_MODULE/BED/ROUGHNESS", nullptr);
    ASSERT_TRUE(roughness);
    const ZoNewFieldHook previous = ZoSetNewFieldHook([&](CZoNewFieldDlg& dlg) {
        ++shown;
        dlg.PolygonsEdit()->setText(bad);
        dlg.ValueFieldEdit()->setText("coef");
        EXPECT_FALSE(dlg.Preview());
        EXPECT_TRUE(dlg.Note()->text().contains("polygon 1 has the value -2e-04") && dlg.Note()->text().contains("takes 0 or more")) << dlg.Note()->text().toStdString();
        uitest::FileChooserStub chooser(saved);
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        EXPECT_EQ(chooser.Calls(), 0);
        return dlg.result();
    });
    QTest::mouseClick(roughness->NewFieldButton(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(QFile::exists(saved));

    CFemInDataDlg* form = open("MUD_TRANSPORT_MODULE/BED/EROSION/LAYER_1", "EROSION_COEFFICIENT");
    ASSERT_TRUE(form);
    const std::string before = m_window->Document().ToText();
    const int steps = m_window->UndoStack()->count();
    ZoSetNewFieldHook([&](CZoNewFieldDlg& dlg) {
        ++shown;
        EXPECT_EQ(dlg.BaseEdit()->text(), "5e-05");  // the value's constant
        dlg.PolygonsEdit()->setText(polygons);
        dlg.ValueFieldEdit()->setText("coef");
        QTest::mouseClick(dlg.PreviewButton(), Qt::LeftButton);
        EXPECT_FALSE(dlg.View()->OnNodes());
        EXPECT_DOUBLE_EQ(dlg.View()->Minimum(), 5e-05);
        EXPECT_DOUBLE_EQ(dlg.View()->Maximum(), 0.0002);
        EXPECT_FALSE(dlg.View()->LegendLabels().isEmpty());
        uitest::FileChooserStub chooser(saved);
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        EXPECT_EQ(chooser.Calls(), 1);
        return dlg.result();
    });
    QTest::mouseClick(form->NewFieldButton(), Qt::LeftButton);
    ZoSetNewFieldHook(previous);
    EXPECT_EQ(shown, 2);

    // The file holds the polygon's value on the elements whose centre it covers, the base
    // value elsewhere.
    datafile::Header h;
    datafile::ValuesRequest all;
    all.all = true;
    const datafile::ValuesResult read = datafile::ReadValues(saved.toStdString(), all, &h);
    ASSERT_FALSE(read.error) << read.error->ToString();
    EXPECT_EQ(h.location, datafile::MeshLocation::Elements);
    const MeshReadResult mesh = ReadMeshFile(dir.filePath("estuary.2dm").toStdString());
    ASSERT_TRUE(mesh.mesh);
    std::vector<double> x, y;
    fields::Positions(*mesh.mesh, fields::Location::Elements, &x, &y);
    ASSERT_EQ(read.values.size(), x.size());
    int inside = 0;
    for (std::size_t e = 0; e < x.size(); ++e) {
        const bool in = x[e] > x0 && x[e] < x1 && y[e] > y0 && y[e] < y1;
        inside += in;
        ASSERT_DOUBLE_EQ(read.values[e], in ? 0.0002 : 5e-05) << "element " << e + 1;
    }
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, int(x.size()));

    // The value names it, in one undo step.
    const CFemInDataKiv* value = find("EROSION_COEFFICIENT")->Data();
    EXPECT_EQ(value->QrdData()->FileName(), "erosion.qrdu");
    EXPECT_EQ(value->QrdData()->ItemNumbers(), std::vector<int>{1});
    EXPECT_EQ(m_window->UndoStack()->count(), steps + 1);
    m_window->Undo();
    EXPECT_EQ(m_window->Document().ToText(), before);
}

// "New field ..." beside a value varying in the domain: the field made on the setup's mesh,
// checked, written and named by the value in one undo step.
#include "EditorWindow.h"
#include "datafile/DataFile.h"
#include "fields/MeshField.h"
#include "mesh/MeshIndex.h"
#include "mesh/MeshReader.h"
#include "support/EditorTestSupport.h"
#include "support/UiTestSupport.h"
#include "widgets/FemInDataDlg.h"
#include "widgets/ZoNewFieldDlg.h"
#include "fem/FemInDataKiv.h"
#include "plot/ZoFieldView.h"
#include "fem/DomainKiv.h"
#include "fields/FieldDescription.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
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

namespace {

// World coordinates of a pixel's width in the view.
double PixelWidth(const CZoMeshFieldView* view) {
    return view->ToWorld(QPointF(1, 0)).x() - view->ToWorld(QPointF(0, 0)).x();
}

QPoint PixelOf(const CZoMeshFieldView* view, double x, double y) { return view->ToPixel(x, y).toPoint(); }

// The values of elements clearly inside or outside the box [x0, x1] × [y0, y1] (by margin):
// inside, outside or "" when every one holds.
std::string CheckBox(const std::vector<double>& values, const std::vector<double>& cx,
                     const std::vector<double>& cy, double x0, double y0, double x1, double y1,
                     double margin, double inside, double outside, int* counted) {
    *counted = 0;
    for (std::size_t e = 0; e < values.size(); ++e) {
        const bool in = cx[e] > x0 + margin && cx[e] < x1 - margin && cy[e] > y0 + margin && cy[e] < y1 - margin;
        const bool out = cx[e] < x0 - margin || cx[e] > x1 + margin || cy[e] < y0 - margin || cy[e] > y1 + margin;
        *counted += in;
        if ((in && values[e] != inside) || (out && values[e] != outside))
            return "element " + std::to_string(e + 1) + " has " + std::to_string(values[e]);
    }
    return "";
}

}  // namespace

// A polygon drawn by clicks on the map, its value typed in the list, a corner dragged and
// one deleted; saved with its description and opened again by "Edit field ...".
TEST_F(NewFieldTest, APolygonDrawnOnTheMapIsEditedSavedAndOpenedAgain) {
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    const QString setup = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(setup));
    const QDir dir = QFileInfo(setup).dir();
    auto find = [this]() -> CFemInDataDlg* {
        for (CFemInDataDlg* f : Form()->findChildren<CFemInDataDlg*>())
            if (f->Data()->GetSectionName() == "EROSION_COEFFICIENT")
                return f;
        return nullptr;
    };
    CFemInDataDlg* form = nullptr;
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BED/EROSION/LAYER_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form() && (form = find()) && form->isVisible(); }, 3000));
    uitest::Choose(form->FormatBox(), "Varying in domain");
    ASSERT_TRUE(QTest::qWaitFor([&] { return (form = find()) && form->isVisible(); }, 3000));
    EXPECT_EQ(form->NewFieldButton()->text(), "New field ...");

    const MeshPtr mesh = Domain(form->Data())->NamedMesh();
    ASSERT_TRUE(mesh);
    std::vector<double> cx, cy;
    fields::Positions(*mesh, fields::Location::Elements, &cx, &cy);
    const QString saved = dir.filePath("erosion.qrdu");
    const double base = 5e-05, value = 0.0003;
    double x0 = 503000, y0 = 5952000, x1 = 515000, y1 = 5962000;
    int counted = 0;

    ZoNewFieldHook previous = ZoSetNewFieldHook([&](CZoNewFieldDlg& dlg) {
        dlg.resize(900, 700);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        CZoMeshFieldView* view = dlg.View();
        // The mesh the editor holds, not a second reading of its file.
        EXPECT_EQ(view->Mesh(), mesh);
        EXPECT_DOUBLE_EQ(view->Maximum(), base);

        // Four corners clicked, the last one double-clicked.
        QTest::mouseClick(dlg.DrawButton(), Qt::LeftButton);
        EXPECT_TRUE(view->Drawing());
        QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(view, x0, y0));
        QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(view, x1, y0));
        QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(view, x1, y1));
        QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(view, x0, y1));
        EXPECT_EQ(view->PendingCorners(), 4u);
        QTest::mouseDClick(view, Qt::LeftButton, {}, PixelOf(view, x0, y1));
        EXPECT_FALSE(view->Drawing());
        EXPECT_FALSE(dlg.DrawButton()->isChecked());
        EXPECT_EQ(view->Polygons().size(), 1u);
        EXPECT_EQ(view->Polygons()[0].x.size(), 4u);
        EXPECT_EQ(dlg.PolygonTable()->rowCount(), 1);

        // A value that is no number stays out; a good one is painted after a pause.
        dlg.PolygonTable()->item(0, 1)->setText("x");
        EXPECT_EQ(view->Polygons()[0].value, base);
        EXPECT_EQ(dlg.PolygonTable()->item(0, 1)->text(), "5e-05");
        EXPECT_TRUE(dlg.Note()->text().contains("Polygon 1: x is refused: not a number")) << dlg.Note()->text().toStdString();
        dlg.PolygonTable()->item(0, 1)->setText("0.0003");
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->Maximum() == value; }, 3000));
        const double margin = 3 * PixelWidth(view);
        EXPECT_EQ(CheckBox(view->Values(), cx, cy, x0, y0, x1, y1, margin, value, base, &counted), "");
        EXPECT_GT(counted, 0);

        // The corner at (x1, y1) dragged out to (x1 + 4000, y1): the box grows with it.
        const QPoint from = PixelOf(view, x1, y1), to = PixelOf(view, x1 + 4000, y1);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        EXPECT_EQ(view->SelectedPolygon(), 0);
        EXPECT_NEAR(view->Polygons()[0].x[2], x1 + 4000, 2 * PixelWidth(view));
        // And the corner at (x1, y0) also, by a right click at it and then Delete of the
        // next one selected: a triangle stays, as a polygon keeps three corners.
        const QPoint lower = PixelOf(view, x1, y0);
        QTest::mouseClick(view, Qt::RightButton, {}, lower);
        EXPECT_EQ(view->Polygons()[0].x.size(), 3u);
        QTest::mouseClick(view, Qt::RightButton, {}, PixelOf(view, x0, y0));
        EXPECT_EQ(view->Polygons()[0].x.size(), 3u);
        // Put back as a box: a fourth corner is drawn again as a new polygon's, and the
        // triangle deleted with the Delete key.
        QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(view, (x0 + x1) / 2, y1 - 500));
        EXPECT_EQ(view->SelectedPolygon(), 0);
        EXPECT_EQ(view->SelectedCorner(), -1);
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_TRUE(view->Polygons().empty());
        EXPECT_EQ(dlg.PolygonTable()->rowCount(), 0);

        x1 += 4000;
        QTest::mouseClick(dlg.DrawButton(), Qt::LeftButton);
        for (const QPoint& p : {PixelOf(view, x0, y0), PixelOf(view, x1, y0), PixelOf(view, x1, y1), PixelOf(view, x0, y1)})
            QTest::mouseClick(view, Qt::LeftButton, {}, p);
        QTest::mouseDClick(view, Qt::LeftButton, {}, PixelOf(view, x0, y1));
        dlg.PolygonTable()->item(0, 1)->setText("0.0003");
        uitest::FileChooserStub chooser(saved);
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        EXPECT_EQ(chooser.Calls(), 1);
        return dlg.result();
    });
    QTest::mouseClick(form->NewFieldButton(), Qt::LeftButton);

    // The file holds the painted box; the description beside it the polygon.
    datafile::Header h;
    datafile::ValuesRequest all;
    all.all = true;
    const datafile::ValuesResult read = datafile::ReadValues(saved.toStdString(), all, &h);
    ASSERT_FALSE(read.error) << read.error->ToString();
    EXPECT_NE(h.title.find("1 polygon (later over earlier); described in erosion.qrdu.field"), std::string::npos) << h.title;
    EXPECT_EQ(CheckBox(read.values, cx, cy, x0, y0, x1, y1, 200, value, base, &counted), "");
    EXPECT_GT(counted, 0);
    fields::FieldDescription described;
    std::string error;
    ASSERT_TRUE(fields::ReadDescription(saved.toStdString() + ".field", &described, &error)) << error;
    EXPECT_EQ(described.base, base);
    EXPECT_EQ(described.location, fields::Location::Elements);
    ASSERT_EQ(described.polygons.size(), 1u);
    EXPECT_EQ(described.polygons[0].value, value);

    // Named by the value, the field opens again with its polygon to be edited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (form = find()) && form->isVisible(); }, 3000));
    EXPECT_EQ(form->NewFieldButton()->text(), "Edit field ...");
    int shown = 0;
    std::vector<double> shownValues;
    ZoSetNewFieldHook([&](CZoNewFieldDlg& dlg) {
        ++shown;
        EXPECT_TRUE(dlg.windowTitle().startsWith("Edit field")) << dlg.windowTitle().toStdString();
        EXPECT_EQ(dlg.BaseEdit()->text(), "5e-05");
        EXPECT_EQ(dlg.PolygonTable()->rowCount(), 1);
        EXPECT_EQ(dlg.PolygonTable()->item(0, 1)->text().toDouble(), value);
        EXPECT_EQ(dlg.View()->Polygons()[0].x, described.polygons[0].x);
        EXPECT_DOUBLE_EQ(dlg.View()->Maximum(), value);
        // Saved again where it was, a second polygon over the first.
        std::vector<fields::Polygon> polygons = dlg.View()->Polygons();
        polygons.push_back(fields::Polygon{{x0, x0 + 3000, x0}, {y0, y0, y0 + 3000}, {}, {}, 0.0001});
        dlg.View()->SetPolygons(polygons);
        {
            uitest::FileChooserStub chooser("");
            QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
            EXPECT_EQ(chooser.LastStartPath(), saved);
        }
        // Written as a grid instead, in cells of 500 m.
        dlg.GridCellEdit()->setText("500");
        shownValues = dlg.View()->Values();
        uitest::FileChooserStub chooser(dir.filePath("erosion.qrd2"));
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        return dlg.result();
    });
    QTest::mouseClick(form->NewFieldButton(), Qt::LeftButton);
    ZoSetNewFieldHook(previous);
    EXPECT_EQ(shown, 1);

    // The grid's cells take the field of the element under their centres, nan off the mesh.
    const datafile::ValuesResult grid = datafile::ReadValues(dir.filePath("erosion.qrd2").toStdString(), all, &h);
    ASSERT_FALSE(grid.error) << grid.error->ToString();
    EXPECT_EQ(h.kind, datafile::Kind::Grid);
    EXPECT_EQ(h.dx, 500);
    ASSERT_EQ(grid.values.size(), static_cast<std::size_t>(h.columns * h.rows));
    ASSERT_EQ(shownValues.size(), mesh->ElementCount());
    const CMeshIndex index(*mesh);
    int offMesh = 0, painted = 0;
    for (std::int64_t r = 0; r < h.rows; ++r)
        for (std::int64_t c = 0; c < h.columns; ++c) {
            const double v = grid.values[static_cast<std::size_t>(r * h.columns + c)];
            const int e = index.ElementAt(h.x0 + (static_cast<double>(c) + 0.5) * h.dx,
                                          h.y0 + (static_cast<double>(r) + 0.5) * h.dy);
            offMesh += e < 0;
            painted += v == value;
            if (e < 0)
                ASSERT_TRUE(std::isnan(v)) << "cell " << c + 1 << ", " << r + 1;
            else
                ASSERT_EQ(v, shownValues[static_cast<std::size_t>(e)]) << "cell " << c + 1 << ", " << r + 1;
        }
    EXPECT_GT(offMesh, 0);
    EXPECT_GT(painted, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("erosion.qrd2.field")));
    EXPECT_EQ(find()->Data()->QrdData()->FileName(), "erosion.qrd2");
}

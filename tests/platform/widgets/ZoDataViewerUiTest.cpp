// The data viewer's plot and field as a user drives them: items on and off, one axis per
// quantity, zoom and pan over time, labels that keep apart, a grid's field stepped through
// time, and mesh data on the setup's mesh.
#include "HostDataPages.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "host/SetupDocument.h"
#include "mesh/MeshReader.h"
#include "support/TestFolder.h"
#include "support/UiTestSupport.h"
#include "widgets/ZoDataViewerDlg.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Example files are found under the source folder that the build passes in as MUD_SOURCE_DIR.
const std::string kData = std::string(MUD_SOURCE_DIR) + "/examples/data";

// Screenshots for a look by eye when MUD_SCREENSHOTS names a folder.
void Shoot(QWidget& w, const char* name) {
    // Without that variable nothing is saved; with it, each shot lands in the folder as name.png.
    if (const char* dir = std::getenv("MUD_SCREENSHOTS"))
        w.grab().save(QString("%1/%2.png").arg(dir, name));
}

void Wheel(QWidget* w, QPoint at, int delta) {
    // The wheel turns only vertically by delta; 120 is one notch of the wheel in Qt, so 240 is two
    // notches.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

struct ShownLabel {
    QString text;
    QRectF rect;  // in the plot's coordinates
    // panel is the panel's index, or -1 for a title drawn outside any panel.
    int panel;
};

// Every label the plot shows, where it is drawn: the axes' labels from the charts' scenes,
// and the panels' titles.
std::vector<ShownLabel> ShownLabels(CZoLinePlot* plot) {
    std::vector<ShownLabel> shown;
    for (std::size_t a = 0; a < plot->Panels().size(); ++a) {
        QChartView* view = plot->Panels()[a];
        for (QGraphicsItem* item : view->scene()->items()) {
            QString shownText;
            QRectF inScene;
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                // A text item's bounding rect includes its document margin on every side. That
                // margin is cut off so blank margins alone do not count as overlapping labels.
                const double margin = text->document()->documentMargin();
                shownText = text->toPlainText();
                inScene = text->sceneBoundingRect().adjusted(margin, margin, -margin, -margin);
            } else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item); simple && simple->isVisible()) {
                shownText = simple->text();
                inScene = simple->sceneBoundingRect();
            }
            // Graphics items without text, such as lines and grid, are skipped.
            if (shownText.isEmpty())
                continue;
            const QRectF inView = view->mapFromScene(inScene).boundingRect();
            // Scene rects are mapped into their view and then moved by the view's position, so
            // labels of different panels share the plot's coordinates and can be compared.
            shown.push_back({shownText, inView.translated(view->pos()), static_cast<int>(a)});
        }
    }
    for (QLabel* title : plot->findChildren<QLabel*>())
        if (title->isVisible() && !title->text().isEmpty())
            shown.push_back({title->text(),
                             QRectF(title->x(), title->y(), title->fontMetrics().horizontalAdvance(title->text()),
                                    title->height()),
                             -1});
    return shown;
}

}  // namespace

TEST(DataViewerPlot, StackedPanelsAtTheDefaultSizeShowRoundTicksWithRoomForEveryLabel) {
    // Positions in m, the dredged mass in t/h and the spill in %: three panels. Opened by
    // its name in the source tree, which the screenshot shows.
    const fs::path before = fs::current_path();
    // The viewer is opened by a relative name from the source folder, and the old folder is
    // restored before any assertion can end the test.
    fs::current_path(MUD_SOURCE_DIR);
    CZoDataViewerDlg viewer("examples/data/dredger_1.qrd0", {1, 2, 3, 4});
    fs::current_path(before);
    viewer.show();
    QApplication::processEvents();
    CZoLinePlot* plot = viewer.Plot();
    ASSERT_EQ(plot->Panels().size(), 3u);
    Shoot(viewer, "data-viewer");

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<ShownLabel> labels = ShownLabels(plot);
        std::vector<int> perPanel(3, 0);
        int timeLabels = 0;
        for (const ShownLabel& l : labels) {
            if (l.panel < 0)
                continue;
            bool number = false;
            const double v = l.text.toDouble(&number);
            // A numeric label ending left of panel 0's plot area, with one pixel to spare, counts
            // as a value label; panel 0's edge is used for every panel.
            if (number && l.rect.right() <= plot->Panels()[0]->chart()->plotArea().left() + 1) {
                // A value label: a whole multiple of its panel's round step, written shortly.
                const plot::ValueTicks& t = plot->ValueAxis(l.panel);
                // The value must be a whole number of steps: with step 0.5, a label of 2.5 gives
                // 5.
                EXPECT_NEAR(v / t.step, std::round(v / t.step), 1e-6) << l.text.toStdString();
                EXPECT_LE(l.text.size(), 8) << l.text.toStdString();
                ++perPanel[static_cast<std::size_t>(l.panel)];
            } else if (l.panel == 2 && !l.text.startsWith("Time")) {
                ++timeLabels;
            }
            EXPECT_TRUE(QRectF(plot->rect()).contains(l.rect)) << l.text.toStdString();
        }
        for (int n : perPanel)
            EXPECT_GE(n, 2);
        EXPECT_GE(timeLabels, 3);
        // Every pair of labels, in all panels and titles, is checked for overlap.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                    << labels[i].text.toStdString() << " and " << labels[j].text.toStdString();
        // Time ticks at whole hours at least.
        for (const plot::TimeTick& t : plot->TimeTicks())
            EXPECT_EQ(std::fmod(t.t, 3600), 0) << t.label;
    };
    check("whole period");
    // Zoom(1e-12, ...) below ends at a span of one second, so the first argument scales the span.
    // Here it narrows to 5% about the time 30 hours into the view, and the same checks must hold
    // again.
    plot->Zoom(0.05, plot->ViewStart() + 3600 * 30);
    QApplication::processEvents();
    check("zoomed in");
}

TEST(DataViewerPlot, AConstantItemGetsAnAxisAroundItsValue) {
    const testsupport::TestFolder folder;
    const fs::path file = folder.Dir() / "c.qrd0";
    // Four hourly steps that all hold 0.03. The axis must bracket that value, and no label may
    // show the run of zeros that an overlong number would.
    std::ofstream(file) << "qrd0 1\nstart 2024-01-01 00:00\nstep 3600\nsteps 4\nitems 1\n"
                           "item c 100403 kg/m^3\nvalues\n0.03\n0.03\n0.03\n0.03\n";
    CZoDataViewerDlg viewer(file.string(), {});
    viewer.show();
    QApplication::processEvents();
    const plot::ValueTicks& t = viewer.Plot()->ValueAxis(0);
    EXPECT_GT(t.lo, 0);
    EXPECT_LT(t.lo, 0.03);
    EXPECT_GT(t.hi, 0.03);
    for (const ShownLabel& l : ShownLabels(viewer.Plot()))
        EXPECT_FALSE(l.text.contains("0000")) << l.text.toStdString();
}

TEST(DataViewerPlot, ItemsOfEachQuantityShareAnAxisAndCheckBoxesHideThem) {
    // x and y in m, the dredged mass in t/h, the spill in %.
    CZoDataViewerDlg viewer(kData + "/dredger_1.qrd0", {1, 2, 3, 4});
    viewer.show();
    CZoLinePlot* plot = viewer.Plot();
    ASSERT_EQ(viewer.ItemChecks().size(), 4u);
    EXPECT_EQ(viewer.ItemChecks()[2]->text(), "rate of dredged mass");
    // x and y share the axis in m, so four items give three axes.
    ASSERT_EQ(plot->Axes().size(), 3);
    EXPECT_TRUE(plot->Axes()[0].endsWith("[m]")) << plot->Axes()[0].toStdString();
    EXPECT_TRUE(plot->Axes()[1].endsWith("[t/h]"));
    Shoot(viewer, "viewer_quantities");

    // Hiding both items in m drops their axis; hiding one keeps it.
    viewer.ItemChecks()[0]->click();
    EXPECT_FALSE(plot->SeriesVisible(0));
    EXPECT_EQ(plot->Axes().size(), 3);
    viewer.ItemChecks()[1]->click();
    EXPECT_EQ(plot->Axes().size(), 2);
    EXPECT_TRUE(plot->Axes()[0].endsWith("[t/h]"));
    viewer.ItemChecks()[2]->click();
    viewer.ItemChecks()[3]->click();
    // With every item hidden there are no axes, and the plot still renders.
    EXPECT_TRUE(plot->Axes().isEmpty());
    EXPECT_FALSE(plot->grab().isNull());
    viewer.ItemChecks()[3]->click();
    // Exactly one axis remains after showing the spill again, and it is the one in %.
    EXPECT_EQ(plot->Axes(), QStringList{plot->Axes()[0]});
    EXPECT_TRUE(plot->Axes()[0].endsWith("[%]"));
}

TEST(DataViewerPlot, WheelZoomsAroundTheCursorDragPansAndResetShowsAll) {
    CZoDataViewerDlg viewer(kData + "/dredger_1.qrd0", {3});
    viewer.show();
    CZoLinePlot* plot = viewer.Plot();
    // Grabbing lays the plot out, so its size and axes are in place before the wheel and mouse
    // events.
    plot->grab();  // lays the axes out
    const double t0 = plot->ViewStart(), t1 = plot->ViewEnd();
    EXPECT_DOUBLE_EQ(t1 - t0, 144 * 3600.0);
    EXPECT_FALSE(viewer.ResetViewButton()->isEnabled());

    const QPoint middle(plot->width() / 2, plot->height() / 2);
    // Two notches at the middle must cut the span below 70% and stay inside the whole period on
    // both sides.
    Wheel(plot, middle, 240);
    const double z0 = plot->ViewStart(), z1 = plot->ViewEnd();
    EXPECT_LT(z1 - z0, (t1 - t0) * 0.7);
    EXPECT_GT(z0, t0);
    EXPECT_LT(z1, t1);
    EXPECT_TRUE(viewer.ResetViewButton()->isEnabled());
    Shoot(viewer, "viewer_zoomed");

    // Dragging right shows earlier times; never past the data's start.
    QTest::mousePress(plot, Qt::LeftButton, {}, middle);
    // A 40-pixel drag to the right moves the start earlier and keeps the span within 1e-6 s.
    QTest::mouseMove(plot, middle + QPoint(40, 0));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, middle + QPoint(40, 0));
    EXPECT_LT(plot->ViewStart(), z0);
    EXPECT_NEAR(plot->ViewEnd() - plot->ViewStart(), z1 - z0, 1e-6);
    // A huge pan back stops at the data's start.
    plot->Pan(-1e9);
    EXPECT_DOUBLE_EQ(plot->ViewStart(), t0);

    // Zooming out stops at the whole period; zooming in at a second.
    Wheel(plot, middle, -2400);
    EXPECT_DOUBLE_EQ(plot->ViewStart(), t0);
    EXPECT_DOUBLE_EQ(plot->ViewEnd(), t1);
    plot->Zoom(1e-12, t0 + 100);
    EXPECT_NEAR(plot->ViewEnd() - plot->ViewStart(), 1.0, 1e-9);

    viewer.ResetViewButton()->click();
    EXPECT_DOUBLE_EQ(plot->ViewStart(), t0);
    EXPECT_DOUBLE_EQ(plot->ViewEnd(), t1);
    EXPECT_FALSE(viewer.ResetViewButton()->isEnabled());
}

TEST(DataViewerField, GridsAndMeshDataShowAFieldPerStepWithALegend) {
    const testsupport::TestFolder folder;
    const fs::path& dir = folder.Dir();
    // A 3 by 2 grid gives six values per item and step; each row holds one step, item h first and
    // item c after. The third step leaves one h value as nan.
    std::ofstream(dir / "g.qrd2") << "qrd2 1\nstart 2024-01-01 00:00\nstep 3600\nsteps 3\ngrid 3 2\n"
                                     "items 2\nitem h 100084 m\nitem c 100403 kg/m^3\nvalues\n"
                                     "1 2 3 4 5 6  0 0 0 0 0 0\n"
                                     "6 5 4 3 2 1  0 0 0 0 0 0\n"
                                     "9 9 9 9 9 nan  7 7 7 7 7 7\n";
    std::ofstream(dir / "m.qrdu") << "qrdu 1\nstart 2024-01-01 00:00\nstep 60\nsteps 1\nelements 5\n"
                                     "items 1\nitem z 100084 m\nvalues\n-1 0 1 2 3\n";
    {
        CZoDataViewerDlg viewer((dir / "g.qrd2").string(), {});
        viewer.show();
        ASSERT_TRUE(viewer.Field());
        EXPECT_EQ(viewer.Tabs()->tabText(viewer.Tabs()->currentIndex()), "Field");
        CZoFieldView* field = viewer.Field();
        // The slider runs over the three steps starting at 1: moving it to 2 shows the second
        // step, one hour after the start.
        EXPECT_EQ(viewer.StepSlider()->maximum(), 3);
        EXPECT_EQ(field->Values(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(field->LegendLabels().front(), "1");
        EXPECT_EQ(field->LegendLabels().back(), "6");
        EXPECT_NE(field->ColourOf(1), field->ColourOf(6));
        EXPECT_TRUE(viewer.StepLabel()->text().contains("2024-01-01 00:00:00"));
        Shoot(viewer, "viewer_grid");

        viewer.StepSlider()->setValue(2);
        EXPECT_EQ(field->Values(), (std::vector<double>{6, 5, 4, 3, 2, 1}));
        EXPECT_TRUE(viewer.StepLabel()->text().contains("2024-01-01 01:00:00"));
        // One value left and a gap: a legend of one label, and no crash drawing it.
        viewer.StepSlider()->setValue(3);
        // Only 9 is left apart from the nan, so the legend has a single label, and the field must
        // still draw.
        EXPECT_EQ(field->LegendLabels(), QStringList{"9"});
        EXPECT_TRUE(std::isnan(field->Values()[5]));
        EXPECT_FALSE(field->grab().isNull());
        // The other item at the same step.
        viewer.findChild<QComboBox*>("fieldItem")->setCurrentIndex(1);
        EXPECT_EQ(field->Values(), std::vector<double>(6, 7.0));
        EXPECT_EQ(viewer.StatusLabel()->text(), "");
    }
    {
        CZoDataViewerDlg viewer((dir / "m.qrdu").string(), {});
        viewer.show();
        ASSERT_TRUE(viewer.Field());
        EXPECT_EQ(viewer.Field()->Values(), (std::vector<double>{-1, 0, 1, 2, 3}));
        EXPECT_EQ(viewer.Field()->Minimum(), -1);
        EXPECT_EQ(viewer.Field()->Maximum(), 3);
        // Round values from the lowest to the highest.
        EXPECT_EQ(viewer.Field()->LegendLabels().front(), "-1");
        EXPECT_EQ(viewer.Field()->LegendLabels().back(), "3");
        // Without a setup the values are shown in their numbering, and the viewer says why.
        EXPECT_FALSE(viewer.FieldOnMesh());
        EXPECT_EQ(viewer.FieldNote()->text(), "Not drawn on the mesh: the viewer was not opened from a setup.");
        Shoot(viewer, "viewer_mesh");
    }
    {
        CZoDataViewerDlg series(kData + "/dredger_1.qrd0", {});
        // A qrd0 time series gives no field at all.
        EXPECT_FALSE(series.Field());
    }
}

TEST(DataViewerField, MeshDataIsDrawnOnTheSetupsMeshWhenTheCountsAgree) {
    const testsupport::TestFolder folder;
    const fs::path& dir = folder.Dir();
    fs::create_directories(dir / "data");
    // The mesh is copied into the test folder, beside where the setup and the data folder are
    // written.
    fs::copy_file(std::string(MUD_SOURCE_DIR) + "/examples/estuary.2dm", dir / "estuary.2dm");
    const MeshReadResult read = ReadMeshFile((dir / "estuary.2dm").string());
    ASSERT_TRUE(read.mesh) << read.error;
    const CMesh& mesh = *read.mesh;
    // Elements valued by their x; and a file of another mesh's five nodes.
    std::ostringstream values;
    std::vector<double> centreX;
    // Each element gets the mean x of its corners as its value, so colours run from west to east
    // across the mesh.
    for (const CMesh::Element& e : mesh.elements) {
        double x = 0;
        for (int i = 0; i < CMesh::Corners(e); ++i)
            x += mesh.x[static_cast<size_t>(e[i])];
        centreX.push_back(x / CMesh::Corners(e));
        values << centreX.back() << "\n";
    }
    std::ofstream(dir / "data" / "x.qrdu") << "qrdu 1\nstart 2021-06-01 00:00\nstep 60\nsteps 1\nelements "
                                           << mesh.ElementCount() << "\nitems 1\nitem x 100084 m\nvalues\n"
                                           << values.str();
    std::ostringstream nodeValues;
    // One value per node, the node's y.
    for (std::size_t n = 0; n < mesh.NodeCount(); ++n)
        nodeValues << mesh.y[n] << "\n";
    std::ofstream(dir / "data" / "y.qrdu") << "qrdu 1\nstart 2021-06-01 00:00\nstep 60\nsteps 1\nnodes "
                                           << mesh.NodeCount() << "\nitems 1\nitem y 100084 m\nvalues\n"
                                           << nodeValues.str();
    // Five nodes, which cannot match the setup's mesh.
    std::ofstream(dir / "data" / "other.qrdu") << "qrdu 1\nstart 2021-06-01 00:00\nstep 60\nsteps 1\nnodes 5\n"
                                                  "items 1\nitem z 100084 m\nvalues\n1 2 3 4 5\n";

    // The viewer opened from a page of a setup with that mesh.
    CSetupDocument doc;
    std::string error;
    ASSERT_TRUE(doc.SaveAs((dir / "estuary.setup").string(), &error)) << error;
    ASSERT_TRUE(doc.GetDomain()->LoadMesh("estuary.2dm", (dir / "estuary.2dm").string(), &error)) << error;
    uitest::CRecordingHost host;
    std::unique_ptr<CZoSEDlgBase> page(CreateHostDataPage(doc.GetPeriod(), doc));
    ASSERT_TRUE(page);
    page->Attach(doc.GetPeriod(), &host);
    page->Initialize();
    page->show();
    // Enters the name on the page and presses its view button, then takes the viewer the page
    // created. Delete-on-close is turned off so only the unique_ptr deletes it.
    auto view = [&](const char* name) {
        uitest::Enter(uitest::Child<QLineEdit>(page.get(), "dataFile"), name);
        QTest::mouseClick(uitest::Child<QPushButton>(page.get(), "viewDataFile"), Qt::LeftButton);
        CZoDataViewerDlg* viewer = page->findChild<CZoDataViewerDlg*>();
        EXPECT_TRUE(viewer);
        if (viewer)
            viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<CZoDataViewerDlg>(viewer);
    };
    {
        const std::unique_ptr<CZoDataViewerDlg> viewer = view("data/x.qrdu");
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(viewer->FieldOnMesh());
        EXPECT_FALSE(viewer->FieldNote()->isVisible());
        CZoMeshFieldView* field = viewer->MeshField();
        EXPECT_FALSE(field->OnNodes());
        EXPECT_EQ(field->Values().size(), mesh.ElementCount());
        Shoot(*viewer, "viewer_mesh_on_mesh");
        // The pixels at elements' centres have their values' colours: west blue, east red.
        const QImage image = field->grab().toImage();
        int matched = 0, tried = 0;
        // Every 97th element is sampled, skipping centres that fall outside the image. The test
        // passes when more than ten are tried and at least 80% have a hue within 12 of the
        // expected colour.
        for (std::size_t e = 0; e < mesh.ElementCount(); e += 97) {
            const CMesh::Element& el = mesh.elements[e];
            double y = 0;
            for (int i = 0; i < CMesh::Corners(el); ++i)
                y += mesh.y[static_cast<size_t>(el[i])];
            const QPoint at = field->ToPixel(centreX[e], y / CMesh::Corners(el)).toPoint();
            if (!image.rect().contains(at))
                continue;
            ++tried;
            const QColor want = field->ColourOf(centreX[e]), got = image.pixelColor(at);
            if (std::abs(want.hue() - got.hue()) <= 12)
                ++matched;
        }
        EXPECT_GT(tried, 10);
        EXPECT_GE(matched, tried * 8 / 10);
        EXPECT_FALSE(field->ScaleBarText().isEmpty());
        EXPECT_EQ(field->LegendLabels().size() >= 2, true);
    }
    {
        // Values on nodes colour the elements between them: at a node, the node's colour.
        const std::unique_ptr<CZoDataViewerDlg> viewer = view("data/y.qrdu");
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(viewer->FieldOnMesh());
        CZoMeshFieldView* field = viewer->MeshField();
        EXPECT_TRUE(field->OnNodes());
        const QImage image = field->grab().toImage();
        int matched = 0, tried = 0;
        // Every 37th node is sampled with the same hue tolerance as the elements.
        for (std::size_t n = 0; n < mesh.NodeCount(); n += 37) {
            const QPoint at = field->ToPixel(mesh.x[n], mesh.y[n]).toPoint();
            if (!image.rect().contains(at) || image.pixelColor(at).saturation() < 100)
                continue;  // outside, or an edge of the mesh
            ++tried;
            if (std::abs(field->ColourOf(mesh.y[n]).hue() - image.pixelColor(at).hue()) <= 12)
                ++matched;
        }
        EXPECT_GT(tried, 10);
        EXPECT_GE(matched, tried * 8 / 10);
    }
    {
        const std::unique_ptr<CZoDataViewerDlg> viewer = view("data/other.qrdu");
        ASSERT_TRUE(viewer);
        EXPECT_FALSE(viewer->FieldOnMesh());
        // isVisibleTo checks that the note would show whenever the viewer does, without depending
        // on whether the viewer window itself is visible.
        EXPECT_TRUE(viewer->FieldNote()->isVisibleTo(viewer.get()));
        EXPECT_TRUE(viewer->FieldNote()->text().startsWith(
            "Not drawn on the mesh: the file has values on 5 nodes, the setup's mesh has "))
            << viewer->FieldNote()->text().toStdString();
        // Since the counts differ, the values go to the plain field, which holds all five.
        EXPECT_EQ(viewer->Field()->Values().size(), 5u);
    }
}

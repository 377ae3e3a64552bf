// The maps in the editor's window: fitted maps leave the boundaries free of the legend and
// label them, a map fills the room it has without making its page scroll, File > Export Map
// and --export-map write figures, and background maps are kept beside the setup, never in it.
#include "../../platform/gis/RasterTestFile.h"
#include "EditorSettings.h"
#include "EditorWindow.h"
#include "conditions/MTBoundaryGisNavigationDlg.h"
#include "fem/DomainKiv.h"
#include "../../outputs/OutputTestSupport.h"
#include "outputs/MTOutputItemMainKiv.h"
#include "widgets/FemPropertySheetDlg.h"
#include "widgets/GisNavigationDlg.h"
#include "map/ZoMapBackgrounds.h"
#include "widgets/ZoPrompts.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test its own settings in the temporary folder, copies the example setup and
// estuary.2dm into that folder, and opens the setup in a shown window.
class EditorMaps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The native user-scope settings path is moved into the temporary folder before clearing,
        // so clear() never touches the user's real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        EditorSettings().clear();
        for (const char* name : {"estuary.setup", "estuary.2dm"})
            ASSERT_TRUE(QFile::copy(QString(MUD_SOURCE_DIR "/examples/") + name, m_dir.filePath(name)));
        Open();
    }
    void TearDown() override {
        // The window is destroyed first, then objects queued for deferred deletion are deleted;
        // the shared background registry is reset because its Instance outlives every test.
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CZoMapBackgrounds::Instance().SetSetup(QString());
    }
    // Replaces any open window; the prompter answers Cancel to every prompt, and the window must
    // be exposed before the setup is opened so that the layout has real sizes.
    void Open(QSize size = QSize(1280, 800)) {
        m_window.reset();
        m_window = std::make_unique<CEditorWindow>();
        m_window->SetPrompter([](const CEditorWindow::Prompt&) { return QMessageBox::Cancel; });
        m_window->resize(size);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_TRUE(m_window->OpenFile(m_dir.filePath("estuary.setup")));
    }
    // Pending events are processed first so that visibility is current; returns the first visible
    // map of the current dialog, or null if none is visible.
    CZoMapView* ShownMap() {
        QApplication::processEvents();
        for (CZoMapView* map : m_window->CurrentDialog()->findChildren<CZoMapView*>())
            if (map->isVisible())
                return map;
        return nullptr;
    }
    // Returns the scroll area that holds the current dialog, or null if none does.
    QScrollArea* PageScroll() {
        for (QScrollArea* area : m_window->findChildren<QScrollArea*>())
            if (area->isAncestorOf(m_window->CurrentDialog()))
                return area;
        return nullptr;
    }
    // The raw bytes of the setup on disk, empty if the file cannot be opened.
    QByteArray SetupBytes() {
        QFile f(m_dir.filePath("estuary.setup"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CEditorWindow> m_window;
};

// "Fit to mesh" on the maps of the example: no boundary under the legend or the scale bar,
// and every boundary labelled.
TEST_F(EditorMaps, FittedMapsLeaveEveryBoundaryFreeAndLabelled) {
    // Each of these pages has a mesh navigation page with a boundary overlay.
    for (const char* path : {"DOMAIN", "DOMAIN/BOUNDARY_NAMES", "HYDRODYNAMIC_SOURCES"}) {
        ASSERT_TRUE(m_window->SelectPath(path)) << path;
        auto* page = m_window->CurrentDialog()->findChild<CMeshNavigationDlg*>();
        ASSERT_NE(page, nullptr) << path;
        CZoMapView* map = page->Map();
        map->FitToMesh();
        // grab renders the widget once before the legend, scale bar and label texts are read.
        map->grab();
        ASSERT_GE(page->BoundaryOverlay(), 0);
        for (const CZoMapFeature& f : map->Overlay(page->BoundaryOverlay()).features) {
            QRectF box;
            // Unites a 1x1 pixel rectangle at each vertex into the boundary's pixel bounding box;
            // uniting with the empty starting box yields the first rectangle.
            for (const QPointF& w : f.points)
                box |= QRectF(map->ToPixel(w.x(), w.y()), QSizeF(1, 1));
            EXPECT_FALSE(box.intersects(map->LegendRect())) << path << " " << f.name.toStdString();
            EXPECT_FALSE(box.intersects(map->ScaleBarRect())) << path << " " << f.name.toStdString();
            EXPECT_TRUE(map->LabelTexts().contains(f.name)) << path << " " << f.name.toStdString();
        }
    }
}

// With the help pane open in a narrow window, the sources' page does not scroll sideways
// and its map is whole; an output's map does not scroll for the points on the next tab.
TEST_F(EditorMaps, AMapFillsItsRoomAndThePageNeverScrolls) {
    // Reopens at 1280x800 with every dock shown and help open, which leaves the page little width.
    Open(QSize(1280, 800));
    for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
        dock->show();
    m_window->ShowHelp(0);
    ASSERT_TRUE(m_window->SelectPath("HYDRODYNAMIC_SOURCES"));
    QApplication::processEvents();
    QScrollArea* scroll = PageScroll();
    ASSERT_NE(scroll, nullptr);
    CZoMapView* map = ShownMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    // The map's origin is mapped into viewport coordinates; the whole rectangle must lie inside
    // the viewport, so the map is seen without scrolling.
    const QRect shown(map->mapTo(scroll->viewport(), QPoint(0, 0)), map->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
        << scroll->viewport()->width() << "x" << scroll->viewport()->height();
    // At least 200 pixels wide, so a map squeezed almost to nothing would also fail.
    EXPECT_GE(map->width(), 200);

    // Six points on the first output, then its "Geographic View".
    CMTOutputItemMainKiv* output = outputtest::Output(m_window->Document(), 1);
    ASSERT_NE(output, nullptr);
    std::vector<MTOutputPoint> points;
    // Six points 1000 apart in x, from 510000 to 515000 at y 5950000, named P1 to P6.
    for (int i = 0; i < 6; ++i)
        points.push_back({510000.0 + 1000 * i, 5950000.0, 0, 1, "P" + std::to_string(i + 1)});
    // Assigned directly to the output's list, not through an undoable edit.
    output->Points() = points;
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1"));
    auto* sheet = qobject_cast<CFemPropertySheetDlg*>(m_window->CurrentDialog());
    ASSERT_NE(sheet, nullptr);
    // The tab is chosen by its text, not by a fixed index.
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->Tabs()->tabText(i) == "Geographic View")
            sheet->SetActivePage(i);
    QApplication::processEvents();
    map = ShownMap();
    ASSERT_NE(map, nullptr);
    scroll = PageScroll();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    map->grab();
    // The scale bar's rectangle, moved into viewport coordinates, must be fully visible.
    const QRect bar(map->mapTo(scroll->viewport(), map->ScaleBarRect().topLeft()), map->ScaleBarRect().size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(bar));
}

TEST_F(EditorMaps, FileExportMapWritesTheFigureOfTheMapOnShow) {
    ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
    QAction* exportMap = nullptr;
    // The first menu on the menu bar is taken as the File menu.
    for (QAction* a : m_window->menuBar()->actions().front()->menu()->actions())
        if (a->text() == "Export &Map...")
            exportMap = a;
    ASSERT_NE(exportMap, nullptr);
    const QString out = m_dir.filePath("figure.png");
    // The hook returns the output path instead of asking the user; the previous hook is kept and
    // restored after the export.
    const ZoOpenFileHook previous = ZoSetOpenFileHook(
        [&](QWidget*, const QString&, const QString&, const QString&) { return out; });
    // The size dialog: 900 x 600 at 150 dpi.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        ASSERT_EQ(boxes.size(), 3);
        boxes[0]->setValue(900);
        boxes[1]->setValue(600);
        boxes[2]->setValue(150);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    exportMap->trigger();
    ZoSetOpenFileHook(previous);
    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(900, 600));
    // Dots per metre times 0.0254 gives dots per inch; 150 dpi is about 5906 per metre, and the
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 150, 1);
}

TEST_F(EditorMaps, ExportMapOnTheCommandLineNeedsNoDisplay) {
    const QString out = m_dir.filePath("boundaries.pdf");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no platform or display variables the child process has no display to use, and
    // XDG_CONFIG_HOME keeps its settings inside the temporary folder.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    p.setProcessEnvironment(env);
    p.start(MUDSETUP_EDITOR_EXE, {"--export-map", out, "--select", "DOMAIN/BOUNDARY_NAMES", "--size", "1200x800",
                                  m_dir.filePath("estuary.setup")});
    // Waits up to 120 seconds for the export to finish.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile pdf(out);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // Refusals before anything is opened.
    for (const QStringList& args : {QStringList{"--export-map", "a.jpg", "x.setup"},
                                    QStringList{"--export-map", "a.png", "--size", "3000", "x.setup"},
                                    QStringList{"--export-map", "a.png", "--size", "8x8", "x.setup"},
                                    QStringList{"--size", "300x200", "x.setup"}}) {
        p.start(MUDSETUP_EDITOR_EXE, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    }
    // A page without a map.
    p.start(MUDSETUP_EDITOR_EXE, {"--export-map", m_dir.filePath("x.svg"), "--select",
                                  "MUD_TRANSPORT_MODULE/MODEL_DEFINITION", m_dir.filePath("estuary.setup")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("has no map"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("x.svg")));
}

// A background map is the editor's: the setup stays unmodified and its file unchanged, and
// the map comes back when the setup is opened again.
TEST_F(EditorMaps, ABackgroundMapIsRememberedBesideTheSetupNotInIt) {
    const QString tif = m_dir.filePath("chart.tif");
    // Writes a raster of coloured quadrants used as the background.
    ASSERT_TRUE(rastertest::WriteQuadrants(tif.toStdString()));
    const QByteArray before = SetupBytes();
    ASSERT_TRUE(m_window->SelectPath("DOMAIN"));
    QString error;
    // Adds the raster in the UTM-32 system to the shared registry; the reason is written to error
    // if adding fails.
    ASSERT_TRUE(CZoMapBackgrounds::Instance().Add(tif, "UTM-32", &error)) << error.toStdString();
    CZoMapView* map = ShownMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Backgrounds().size(), 1u);
    // Adding a background neither marks the setup modified nor changes its file, and saving does
    // not write the raster's name into the setup.
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_EQ(SetupBytes(), before);
    ASSERT_TRUE(m_window->SaveFile(m_dir.filePath("estuary.setup")));
    EXPECT_FALSE(SetupBytes().contains("chart.tif"));

    // A new window opens the same setup; the background shows on another page too, so it belongs
    // to the setup and not to one page.
    Open();
    ASSERT_TRUE(m_window->SelectPath("DOMAIN/BOUNDARY_NAMES"));
    map = ShownMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Backgrounds().size(), 1u);
    EXPECT_EQ(map->Backgrounds()[0].name, "chart.tif");
    // Drawn beneath the mesh: a quadrant's colour where the mesh is not.
    map->SetViewRect(map->Backgrounds()[0].world);
    const QImage image = map->grab().toImage();
    int red = 0;
    // Samples every third pixel in both directions and counts exact matches with opaque red in
    // Qt's ARGB form; more than 50 hits are required.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            red += image.pixel(x, y) == 0xffff0000u;
    EXPECT_GT(red, 50);
}

// The map's context menu adds a background, sets its opacity and removes it.
TEST_F(EditorMaps, TheContextMenuAddsAndRemovesBackgrounds) {
    const QString tif = m_dir.filePath("photo.tif");
    ASSERT_TRUE(rastertest::WriteQuadrants(tif.toStdString()));
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"));
    auto* page = m_window->CurrentDialog()->findChild<CMTBoundaryGisNavigationDlg*>();
    ASSERT_NE(page, nullptr);
    // Finds an action by its text in the menu or one level down in its submenus, and returns null
    // if there is none.
    auto action = [&](QMenu& menu, const QString& text) -> QAction* {
        for (QAction* a : menu.actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (b->text() == text)
                        return b;
        }
        return nullptr;
    };
    const ZoOpenFileHook previous = ZoSetOpenFileHook(
        [&](QWidget*, const QString&, const QString&, const QString&) { return tif; });
    {
        QMenu menu;
        // The point is far outside the mesh, and the call is expected to return 0.
        EXPECT_EQ(page->BuildContextMenu(menu, QPointF(-1000, -1000)), 0);
        QAction* add = action(menu, "Add Background Map...");
        ASSERT_NE(add, nullptr);
        // Triggered inside the block, while the menu and its actions still exist.
        add->trigger();
    }
    ZoSetOpenFileHook(previous);
    ASSERT_EQ(page->Map()->Backgrounds().size(), 1u);
    EXPECT_EQ(page->Map()->Backgrounds()[0].name, "photo.tif");
    {
        QMenu menu;
        page->BuildContextMenu(menu, QPointF(-1000, -1000));
        QAction* half = action(menu, "Opacity 50 %");
        ASSERT_NE(half, nullptr);
        half->trigger();
    }
    // The 50 % entry sets the opacity to 0.5.
    EXPECT_DOUBLE_EQ(page->Map()->Backgrounds()[0].opacity, 0.5);
    {
        QMenu menu;
        page->BuildContextMenu(menu, QPointF(-1000, -1000));
        // A menu built again shows the current opacity as checked, and "Remove" takes the
        // background away.
        ASSERT_TRUE(action(menu, "Opacity 50 %")->isChecked());
        action(menu, "Remove")->trigger();
    }
    EXPECT_TRUE(page->Map()->Backgrounds().empty());
    // Backgrounds are kept apart from the setup, so these changes leave the window unmodified.
    EXPECT_FALSE(m_window->IsModified());
}

} // namespace

/*
 * Shows the domain's mesh as a page of the setup editor, on a map with background rasters and
 * overlays. The overlays are open boundaries and sources, added by subclasses through
 * CreateOverlays. The status line follows the cursor with its coordinates and the feature or
 * element under it. The context menu adds background maps and orders, fades or removes them. The
 * view rectangle is stored through SetView once Initialize has restored it. SetData reloads the
 * mesh, backgrounds and overlays each time.
 */
#include "GisNavigationDlg.h"

#include "map/ZoMapBackgrounds.h"
#include "ZoPrompts.h"

#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "hydro/HDSourcesKiv.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString Q(const CString& s) {
    return QString::fromStdString(s);
}
// Values below 1000 in magnitude get 5 decimals and others 1: 12.3456789 gives "12.34568" and
// 654321.27 gives "654321.3".
QString Number(double v) {
    return QString::number(v, 'f', std::abs(v) < 1000 ? 5 : 1);
}
} // namespace

CGisNavigationDlg::CGisNavigationDlg() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    auto* fit = new QPushButton(tr("Fit to mesh"), this);
    tools->addWidget(fit);
    tools->addStretch(1);
    layout->addLayout(tools);
    m_map = new CZoMapView(this);
    layout->addWidget(m_map, 1);
    m_status = new QLabel(this);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    connect(fit, &QPushButton::clicked, m_map, &CZoMapView::FitToMesh);
    // The view is stored only after Initialize restored it, so view changes during setup and first
    // layout do not overwrite it.
    connect(m_map, &CZoMapView::viewChanged, this, [this](const QRectF& r) {
        if (m_viewRestored)
            SetView(r);
    });
    // The line shows the coordinates and then the first feature hit. Without a hit it shows the
    // 1-based element under the cursor, so element index 0 reads "element 1".
    connect(m_map, &CZoMapView::cursorMoved, this, [this](double x, double y) {
        QString text = QStringLiteral("x = %1   y = %2").arg(Number(x), Number(y));
        const std::vector<CZoMapHit> hits = m_map->HitTest(m_map->ToPixel(x, y));
        if (!hits.empty())
            text += "   " + m_map->Feature(hits.front()).name;
        else if (const int e = m_map->ElementAt(m_map->ToPixel(x, y)); e >= 0)
            text += tr("   element %1").arg(e + 1);
        m_status->setText(text);
    });
    connect(m_map, &CZoMapView::featureClicked, this, &CGisNavigationDlg::featureSelected);
    connect(m_map, &CZoMapView::contextMenuRequested, this,
            [this](QPoint global, QPointF pixel) { OnShowContextMenu(m_map, global, pixel); });
    // The background list is a single shared instance, so any change to it redraws this page's
    // backgrounds.
    connect(&CZoMapBackgrounds::Instance(), &CZoMapBackgrounds::changed, this,
            &CGisNavigationDlg::ShowBackgrounds);
}

void CGisNavigationDlg::ShowBackgrounds() {
    QStringList errors;
    // Pictures are made in the map's projection. Errors replace the status text; otherwise it
    // stays.
    m_map->SetBackgrounds(CZoMapBackgrounds::Instance().Pictures(m_map->Projection(), &errors));
    if (!errors.isEmpty())
        m_status->setText(tr("Background map not drawn: %1").arg(errors.join("; ")));
}

void CGisNavigationDlg::Initialize() {
    CZoSEDlgBase::Initialize();
    // The stored view is applied before saving is switched on, so applying it is not stored again.
    m_map->SetViewRect(GetView());
    m_viewRestored = true;
}

void CGisNavigationDlg::SetData() {
    CZoSEDlgBase::SetData();
    CDomainKiv* domain = Domain(GetSection());
    MeshPtr mesh;
    QString message;
    // Without a domain or mesh file, or when loading fails, the map shows the message and gets an
    // empty mesh.
    if (!domain || !domain->MeshExist()) {
        message = tr("No mesh: choose a mesh file on the domain's page.");
    } else {
        std::string error;
        mesh = domain->EnsureMesh(AbsoluteFilePath(domain->MeshFile()), &error);
        if (!mesh)
            message = Q(error);
    }
    // Without a domain the map falls back to "UTM-32".
    m_map->SetProjection(domain ? domain->Projection() : CString("UTM-32"));
    m_map->SetMessage(message);
    m_map->SetMesh(mesh);
    ShowBackgrounds();
    // Overlays are removed and rebuilt, so they follow the current lists of the section.
    m_map->RemoveOverlays();
    CreateOverlays();
}

// Returns -1 without boundary names or a mesh. For each name, only the first mesh boundary with
// its code is drawn; a name whose code matches no boundary draws nothing.
int CGisNavigationDlg::AddBoundaryOverlay() {
    CBoundaryNamesKiv* names = BoundaryNames(GetSection());
    const MeshPtr& mesh = m_map->Mesh();
    if (!names || !mesh)
        return -1;
    const int overlay = m_map->AddOverlay(tr("Open boundaries"), QColor(220, 40, 40));
    for (int i = 1; i <= names->GetItemCount(); ++i) {
        const CBoundaryNameKiv* b = names->GetItem(i);
        for (const MeshBoundary& mb : mesh->boundaries) {
            if (mb.code != b->BoundaryCode())
                continue;
            std::vector<double> x, y;
            for (int n : mb.nodes) {
                x.push_back(mesh->x[static_cast<size_t>(n)]);
                y.push_back(mesh->y[static_cast<size_t>(n)]);
            }
            // The feature number is the name's 1-based index in the list.
            m_map->AddPolyline(overlay, i, Q(b->Identifier()), x, y, m_map->Projection());
            break;
        }
    }
    return overlay;
}

int CGisNavigationDlg::AddSourceOverlay() {
    CHDSourcesKiv* sources = HDSources(GetSection());
    if (!sources)
        return -1;
    const int overlay = m_map->AddOverlay(tr("Sources"), QColor(230, 120, 0));
    // Source positions are in the domain's projection.
    for (int i = 1; i <= sources->GetItemCount(); ++i) {
        const CHDSourceItemKiv* s = sources->GetItem(i);
        // The feature number is the source's 1-based index.
        m_map->AddPoint(overlay, i, Q(s->Name()), s->X(), s->Y(), m_map->Projection());
    }
    return overlay;
}

// Each action's data holds the feature number in the upper 16 bits and a sub-index in the lower
// 16: feature 3 with sub-index 0 gives 196608. Returns the number of actions added, or 0 with no
// hits, when no submenu is made.
int CGisNavigationDlg::AddFeatureMenu(QMenu& menu, const std::vector<CZoMapHit>& hits,
                                      const QString& title, const SubItemNames& subItems) {
    if (hits.empty())
        return 0;
    QMenu* sub = menu.addMenu(title);
    int entries = 0;
    for (const CZoMapHit& hit : hits) {
        const CZoMapFeature& f = m_map->Feature(hit);
        const QString name = f.name.isEmpty() ? tr("Feature %1").arg(f.number) : f.name;
        QAction* a = sub->addAction(name);
        a->setData((f.number << 16) | (f.subIndex & 0xffff));
        ++entries;
        if (!subItems)
            continue;
        const std::vector<QString> names = subItems(f.number);
        // The names take sub-indexes from 1 up, and at most 0xffff of them are listed so the index
        // fits in 16 bits.
        for (size_t i = 0; i < names.size() && i < 0xffff; ++i) {
            QAction* s = sub->addAction(QStringLiteral("%1: %2").arg(name, names[i]));
            s->setData((f.number << 16) | static_cast<int>(i + 1));
            ++entries;
        }
    }
    return entries;
}

void CGisNavigationDlg::BuildDefaultMenu(QMenu& menu) {
    menu.addAction(tr("Fit to mesh"), m_map, &CZoMapView::FitToMesh);
    menu.addSeparator();
    menu.addAction(tr("Add Background Map..."), this, [this] {
        const QString file = ZoGetOpenFileName(
            this, tr("Add Background Map"), QString(),
            tr("Raster files (*.tif *.tiff *.jp2 *.png *.jpg *.img *.vrt *.nc);;All files (*)"));
        if (file.isEmpty())
            return;
        QString error;
        if (!CZoMapBackgrounds::Instance().Add(file, m_map->Projection(), &error))
            ZoShowMessage(this, tr("The background map %1 was not added: %2.").arg(file, error));
    });
    CZoMapBackgrounds& backgrounds = CZoMapBackgrounds::Instance();
    const int n = static_cast<int>(backgrounds.Layers().size());
    // The topmost first, as they lie on the map.
    for (int i = n - 1; i >= 0; --i) {
        const CZoMapBackgrounds::Layer& layer = backgrounds.Layers()[static_cast<size_t>(i)];
        QMenu* sub = menu.addMenu(tr("Background %1").arg(QFileInfo(layer.file).fileName()));
        for (int percent : {100, 75, 50, 25}) {
            QAction* a = sub->addAction(tr("Opacity %1 %").arg(percent), this, [i, percent] {
                CZoMapBackgrounds::Instance().SetOpacity(i, percent / 100.0);
            });
            a->setCheckable(true);
            // A percent is checked only when it equals the rounded opacity; 0.6 checks none.
            a->setChecked(std::lround(layer.opacity * 100) == percent);
        }
        sub->addSeparator();
        sub->addAction(tr("Move Up"), this, [i] { CZoMapBackgrounds::Instance().Move(i, +1); })
            ->setEnabled(i + 1 < n);
        sub->addAction(tr("Move Down"), this, [i] { CZoMapBackgrounds::Instance().Move(i, -1); })
            ->setEnabled(i > 0);
        sub->addAction(tr("Remove"), this, [i] { CZoMapBackgrounds::Instance().Remove(i); });
    }
}

// The menu is built anew for each request, so its background indexes match the current list. The
// pixel position is not used.
void CGisNavigationDlg::OnShowContextMenu(QWidget* owner, QPoint globalPos, QPointF) {
    QMenu menu(owner);
    BuildDefaultMenu(menu);
    menu.exec(globalPos);
}

// Each index is -1 where the section has no such list or no mesh.
void CMeshNavigationDlg::CreateOverlays() {
    m_boundaries = AddBoundaryOverlay();
    m_sources = AddSourceOverlay();
}

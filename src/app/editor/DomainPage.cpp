// The domain: mesh file, extent, vertical layers, projection, with its map.
#include "HostPage.h"

#include "HelpTopics.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "projection/ZoMapProjection.h"
#include "widgets/GisNavigationDlg.h"
#include "widgets/ZoProjectionCombo.h"
#include "widgets/ZoPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace hostpage;

namespace {

// A form for the CDomainKiv section: mesh file, projection, extent, vertical layering, mesh
// contents and an embedded map. Each control stores into the node on its own signal and calls
// UpdateDoc. SetData puts the node's values back into every control.
class CDomainPage : public CHostPage {
public:
    CDomainPage() : CHostPage(kHelpDomain) {}
    void Initialize() override {
        QFormLayout* mesh = Group(tr("Mesh"));
        m_file = new QLineEdit(this);
        m_file->setPlaceholderText(tr("No mesh"));
        auto* browse = new QPushButton(tr("Browse..."), this);
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(m_file, 1);
        fileRow->addWidget(browse);
        mesh->addRow(tr("Mesh file"), fileRow);
        m_projection = new CZoProjectionCombo(this);
        // An "EPSG:n" code can be typed.
        m_projection->setEditable(true);
        // Typed text is not added as a list item; storeProjection reads it through currentText.
        m_projection->setInsertPolicy(QComboBox::NoInsert);
        mesh->addRow(tr("Projection"), m_projection);

        auto* extentBox = new QGroupBox(tr("Extent"), this);
        extentBox->setMaximumWidth(720);
        auto* grid = new QGridLayout(extentBox);
        grid->addWidget(new QLabel(tr("Minimum"), this), 0, 1, Qt::AlignCenter);
        grid->addWidget(new QLabel(tr("Maximum"), this), 0, 2, Qt::AlignCenter);
        const char* axes[] = {"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            grid->addWidget(new QLabel(tr(axes[a]), this), a + 1, 0);
            for (int m = 0; m < 2; ++m) {
                // For example, a = 1 and m = 0 give &MeshInfo::yMin, the Y row's minimum cell.
                double MeshInfo::*member = Member(a, m);
                // The getter reads the domain's MeshInfo anew each time. The setter copies the
                // whole MeshInfo, changes only this one field and writes it back.
                m_extent[a][m] = new NumberEdit(
                    [this, member] { return Node()->GetMeshInfo().*member; },
                    [this, member](double v) {
                        MeshInfo info = Node()->GetMeshInfo();
                        if (info.*member == v)
                            return;  // the domain would tell every listener all the same
                        info.*member = v;
                        Node()->SetMeshInfo(info);
                        UpdateDoc(kHintValueChanged);
                    },
                    this);
                grid->addWidget(m_extent[a][m], a + 1, m + 1);
            }
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        Column()->addWidget(extentBox);

        QFormLayout* vertical = Group(tr("Vertical"));
        m_threeD = new QCheckBox(tr("Three-dimensional"), this);
        vertical->addRow(m_threeD);
        m_kind = new QComboBox(this);
        // The item data, 1 or 2, is the stored VerticalKind. SetData enables the z layer count
        // only for kind 2.
        m_kind->addItem(tr("Sigma layers"), 1);
        m_kind->addItem(tr("Sigma and z layers"), 2);
        vertical->addRow(tr("Layering"), m_kind);
        m_sigma = new QSpinBox(this);
        m_sigma->setRange(0, CDomainKiv::kMaxLayers);
        vertical->addRow(tr("Sigma layers"), m_sigma);
        m_z = new QSpinBox(this);
        m_z->setRange(0, CDomainKiv::kMaxLayers);
        vertical->addRow(tr("Z layers"), m_z);
        m_total = new QLabel(this);
        vertical->addRow(tr("Layers in total"), m_total);
        m_counts = new QLabel(this);
        mesh->addRow(tr("Contents"), m_counts);
        // What reading the mesh passed over, converted or did not find.
        m_notes = new QLabel(this);
        m_notes->setObjectName("meshNotes");
        m_notes->setWordWrap(true);
        m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        mesh->addRow(m_notes);

        // editingFinished also fires when the focus merely leaves the field. Comparing with the
        // stored name keeps an unchanged name from reading the mesh again.
        connect(m_file, &QLineEdit::editingFinished, this, [this] {
            if (S(m_file->text()) != Node()->MeshFile())
                OpenMesh(m_file->text());
        });
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString file = ZoGetOpenFileName(
                this, tr("Mesh file"), Q(AbsoluteFilePath(S(m_file->text()))),
                tr("Meshes (*.2dm *.nc);;SMS 2dm meshes (*.2dm);;UGRID netCDF meshes (*.nc);;All files (*)"));
            if (!file.isEmpty())
                OpenMesh(Relative(file));
        });
        // This runs both on activated and on the line edit's editingFinished, so one change can
        // arrive twice; the equality check turns the second call into nothing. An unknown name is
        // reported, and SetData restores the stored projection in the combo.
        auto storeProjection = [this] {
            const CString p = S(m_projection->currentText().trimmed());
            if (p == Node()->Projection())
                return;
            if (!CZoMapProjection::IsKnown(p)) {
                ZoShowMessage(this, tr("\"%1\" is not a known projection.").arg(Q(p)));
                SetData();
                return;
            }
            Node()->Projection(p);
            UpdateDoc(kHintValueChanged);
        };
        connect(m_projection, &QComboBox::activated, this, storeProjection);
        connect(m_projection->lineEdit(), &QLineEdit::editingFinished, this, storeProjection);
        // clicked comes only from the user, so SetData's setChecked does not store anything back.
        connect(m_threeD, &QCheckBox::clicked, this, [this](bool on) {
            Node()->ThreeD(on);
            UpdateDoc(kHintValueChanged);
        });
        connect(m_kind, &QComboBox::activated, this, [this](int index) {
            const int kind = m_kind->itemData(index).toInt();
            if (kind == Node()->VerticalKind())
                return;
            Node()->VerticalKind(kind);
            UpdateDoc(kHintValueChanged);
        });
        // The value is stored once editing ends, and only if it differs from the node's count.
        connect(m_sigma, &QSpinBox::editingFinished, this, [this] {
            if (m_sigma->value() != Node()->LayerCount1()) {
                Node()->LayerCount1(m_sigma->value());
                UpdateDoc(kHintValueChanged);
            }
        });
        connect(m_z, &QSpinBox::editingFinished, this, [this] {
            if (m_z->value() != Node()->LayerCount2()) {
                Node()->LayerCount2(m_z->value());
                UpdateDoc(kHintValueChanged);
            }
        });
        m_map = EmbedMap(this);
        AddMap(m_map);
        Finish();
    }

    CMeshNavigationDlg* MapPage() const { return m_map; }

    // Reads the mesh and takes everything from it; a mesh that cannot be read changes nothing.
    bool OpenMesh(const QString& stored) {
        const CString name = S(stored.trimmed());
        // An empty name clears the mesh file without reading anything and counts as success.
        if (name.empty()) {
            Node()->MeshFile(name);
            UpdateDoc(kHintValueChanged);
            return true;
        }
        std::string error;
        // The boundary names are counted before and after reading to choose the hints. For
        // example, 3 before and 5 after sends kHintItemsAdded; equal counts send neither added nor
        // deleted. kHintTitleChanged goes with every successful read.
        const int before = Node()->BoundaryNames()->GetItemCount();
        if (!Node()->LoadMesh(name, AbsoluteFilePath(name), &error)) {
            ZoShowMessage(this, Q(error));
            // The node is unchanged, and SetData puts the stored file name back in place of the
            // one that failed.
            SetData();
            return false;
        }
        const int after = Node()->BoundaryNames()->GetItemCount();
        UpdateDoc(kHintValueChanged | (after > before ? kHintItemsAdded : 0) |
                  (after < before ? kHintItemsDeleted : 0) | kHintTitleChanged);
        return true;
    }

    void SetData() override {
        CDomainKiv* d = Node();
        // The blockers keep the setters below from firing any signal of these controls while the
        // node's values are put back.
        const QSignalBlocker b1(m_file), b2(m_projection), b3(m_threeD), b4(m_kind), b5(m_sigma),
            b6(m_z);
        // A field the user is typing in keeps its text instead of being overwritten.
        if (!m_file->hasFocus())
            m_file->setText(Q(d->MeshFile()));
        if (!m_projection->lineEdit()->hasFocus())
            m_projection->SetProjection(d->Projection());
        for (auto& axis : m_extent)
            for (NumberEdit* e : axis) {
                e->Show();
                // A mesh that was read gives the extent.
                e->setReadOnly(d->Mesh() != nullptr);
            }
        m_threeD->setChecked(d->ThreeD());
        // A stored kind that is not in the list is added as an extra entry carrying that value, so
        // it is shown rather than leaving nothing selected. Later calls find that entry with
        // findData, so it is added only once.
        int kindIndex = m_kind->findData(d->VerticalKind());
        if (kindIndex < 0) {
            m_kind->addItem(tr("Unknown layering %1").arg(d->VerticalKind()), d->VerticalKind());
            kindIndex = m_kind->count() - 1;
        }
        m_kind->setCurrentIndex(kindIndex);
        m_sigma->setValue(d->LayerCount1());
        m_z->setValue(d->LayerCount2());
        m_total->setText(QString::number(d->LayerTotNum()));
        // For example, a setup with ThreeD on and kind 1 enables Layering and Sigma layers but
        // leaves Z layers disabled. With ThreeD off, all three are disabled.
        m_kind->setEnabled(d->ThreeD());
        m_sigma->setEnabled(d->ThreeD());
        m_z->setEnabled(d->ThreeD() && d->VerticalKind() == 2);
        m_map->SetData();
        const MeshPtr& m = d->Mesh();
        if (m)
            m_counts->setText(tr("%1 nodes, %2 triangles, %3 quadrilaterals, %4 open boundaries")
                                  .arg(m->NodeCount())
                                  .arg(m->TriangleCount())
                                  .arg(m->QuadrilateralCount())
                                  .arg(m->boundaries.size()));
        else
            m_counts->setText(d->MeshExist() ? tr("The mesh cannot be read") : tr("No mesh"));
        QStringList notes;
        // Each note of the read mesh becomes one bulleted line. The label is hidden when there are
        // none.
        if (m)
            for (const std::string& note : m->notes)
                notes << QStringLiteral("\u2022 ") + Q(note);
        m_notes->setText(notes.isEmpty() ? QString()
                                         : tr("Read with notes:\n%1").arg(notes.join('\n')));
        m_notes->setVisible(!notes.isEmpty());
    }

private:
    // axis is 0, 1 or 2 for X, Y, Z; max is 0 for the minimum and 1 for the maximum.
    static double MeshInfo::*Member(int axis, int max) {
        static double MeshInfo::*const members[3][2] = {{&MeshInfo::xMin, &MeshInfo::xMax},
                                                        {&MeshInfo::yMin, &MeshInfo::yMax},
                                                        {&MeshInfo::zMin, &MeshInfo::zMax}};
        return members[axis][max];
    }
    CDomainKiv* Node() const { return Section<CDomainKiv>(); }
    // A file inside the setup's folder is stored relative to it.
    QString Relative(const QString& file) const {
        // With a base of a/run, the file a/run/mesh/m.2dm becomes mesh/m.2dm. The file
        // a/other/m.2dm would give ../other/m.2dm, which starts with "..", so the absolute name is
        // kept. An absolute result, such as a file on another drive, is also kept as given.
        const QString base = Q(AbsoluteFilePath("."));
        const QString rel = QDir(base).relativeFilePath(file);
        return rel.startsWith("..") || QFileInfo(rel).isAbsolute() ? file : rel;
    }
    QLineEdit* m_file = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_notes = nullptr;
    CMeshNavigationDlg* m_map = nullptr;
    CZoProjectionCombo* m_projection = nullptr;
    // The first index is the axis (X, Y, Z) and the second is 0 for the minimum or 1 for the
    // maximum, as in Member.
    NumberEdit* m_extent[3][2] = {};
    QCheckBox* m_threeD = nullptr;
    QComboBox* m_kind = nullptr;
    QSpinBox* m_sigma = nullptr;
    QSpinBox* m_z = nullptr;
    QLabel* m_total = nullptr;
};

}  // namespace

CZoSEDlgBase* NewDomainPage() { return new CDomainPage; }

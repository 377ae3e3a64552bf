// The frame of the pages over a host list (boundaries, sources): a table with the list
// operations as buttons.
#pragma once

#include "HostPage.h"
#include "setupeditor/ZoSEKivListBase.h"
#include "widgets/GisImportDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hostpage {

// A table over a host list with the list operations as buttons. The table holds only what
// it shows; every change goes to the list and comes back through SetData.
class CListPage : public CHostPage {
public:
    CListPage(unsigned long helpId, QStringList headers) : CHostPage(helpId), m_headers(std::move(headers)) {}

    void Initialize() override {
        auto* box = new QGroupBox(GroupTitle(), this);
        box->setMaximumWidth(880);
        box->setMinimumWidth(MinimumWidth());
        auto* layout = new QHBoxLayout(box);
        m_table = new QTableWidget(this);
        m_table->setColumnCount(m_headers.size());
        m_table->setHorizontalHeaderLabels(m_headers);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::SingleSelection);
        m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
        QHeaderView* header = m_table->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < m_headers.size(); ++c) {
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            header->resizeSection(c, ColumnWidth(c));
        }
        m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 10);
        m_table->setMinimumHeight(260);
        layout->addWidget(m_table, 1);

        auto* buttons = new QVBoxLayout;
        auto add = [&](const QString& text, auto handler) {
            auto* b = new QPushButton(text, this);
            connect(b, &QPushButton::clicked, this, handler);
            buttons->addWidget(b);
            return b;
        };
        add(tr("Add"), [this] { AddItem(); });
        m_insert = add(tr("Insert"), [this] { InsertItem(); });
        m_rename = add(tr("Rename"), [this] {
            if (int r = m_table->currentRow(); r >= 0)
                m_table->editItem(m_table->item(r, 0));
        });
        m_delete = add(tr("Delete"), [this] { DeleteItem(); });
        m_up = add(tr("Move Up"), [this] { Move(-1); });
        m_down = add(tr("Move Down"), [this] { Move(+1); });
        if (HasGisImport())
            add(tr("Import from GIS file ..."), [this] { ImportFromGis(); })
                ->setObjectName("importGis");
        buttons->addStretch(1);
        layout->addLayout(buttons);
        Column()->addWidget(box, 1);
        // The items on the map: a click there selects the item here, and back.
        m_map = EmbedMap(this);
        AddMap(m_map);

        connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            StoreCell(item->row() + 1, item->column(), item);
        });
        connect(m_table, &QTableWidget::currentCellChanged, this, [this] {
            EnableButtons();
            m_map->Map()->SelectFeature(MapOverlay(), CurrentItem());
        });
        connect(m_map, &CGisNavigationDlg::featureSelected, this, [this](int overlay, int number) {
            if (overlay == MapOverlay() && number >= 1 && number <= List()->GetItemCount())
                SelectItem(number);
        });
        CZoSEDlgBase::Initialize();
        if (List()->GetItemCount() > 0)
            SelectItem(1);
    }

    void SetData() override {
        const QSignalBlocker block(m_table);
        CZoSEKivListBaseInterface* list = List();
        const int count = list->GetItemCount();
        m_table->setRowCount(count);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < m_headers.size(); ++c) {
                QTableWidgetItem* item = m_table->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    m_table->setItem(r, c, item);
                }
                FillCell(r + 1, c, item);
            }
        EnableButtons();
        m_map->SetData();
        m_map->Map()->SelectFeature(MapOverlay(), CurrentItem());
    }

    // The list operations, also for tests: positions from 1.
    int CurrentItem() const { return m_table->currentRow() + 1; }
    void SelectItem(int index) { m_table->setCurrentCell(index - 1, 0); }
    QTableWidget* Table() const { return m_table; }
    CMeshNavigationDlg* MapPage() const { return m_map; }

    void AddItem() {
        CZoSEKivBase* item = AppendToList();
        Named(item);
        UpdateDoc(kHintItemsAdded);
        SelectItem(List()->GetItemCount());
    }
    void InsertItem() {
        const int at = CurrentItem();
        if (at < 1)
            return AddItem();
        List()->Insert(at, 1);
        Named(List()->GetItemNode(at));
        UpdateDoc(kHintItemsAdded);
        SelectItem(at);
    }
    void DeleteItem() {
        const int at = CurrentItem();
        if (at < 1)
            return;
        List()->Delete(at, 1);
        UpdateDoc(kHintItemsDeleted);
        if (List()->GetItemCount() > 0)
            SelectItem(std::min(at, List()->GetItemCount()));
    }
    // The items a GIS layer brings are appended, as one change of the setup.
    void ImportFromGis() {
        const int before = List()->GetItemCount();
        if (!RunGisImport(this, List(), GisTarget()))
            return;
        UpdateDoc(kHintItemsAdded);
        if (List()->GetItemCount() > before)
            SelectItem(before + 1);
    }
    void Move(int direction) {
        const int at = CurrentItem();
        const bool moved = direction < 0 ? List()->MoveUp(at, 1) : List()->MoveDown(at, 1);
        if (!moved)
            return;
        UpdateDoc(kHintItemsReordered);
        SelectItem(at + direction);
    }

protected:
    virtual QString GroupTitle() const = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual CZoSEKivListBaseInterface* List() const = 0;
    virtual CZoSEKivBase* AppendToList() = 0;
    virtual QString BaseName() const = 0;
    virtual void FillCell(int index, int column, QTableWidgetItem* item) = 0;
    virtual void StoreCell(int index, int column, QTableWidgetItem* item) = 0;
    // The map layer that shows the items.
    virtual int MapOverlay() const = 0;
    virtual int MinimumWidth() const { return 360; }
    // Lists that take items from GIS layers offer "Import from GIS file ...".
    virtual bool HasGisImport() const { return false; }
    virtual gis::ImportTarget GisTarget() const { return {}; }

    // Stores a new name; an empty one is refused (the name is what the other modules show).
    bool Rename(CZoSEKivBase* node, const QString& text) {
        const CString name = S(text.trimmed());
        if (name.empty() || name == node->GetTitle())
            return false;
        node->SetTitle(name);
        UpdateDoc(kHintTitleChanged);
        return true;
    }

private:
    // A new item gets the first "<base> N" that no other item has.
    void Named(CZoSEKivBase* item) {
        if (!item)
            return;
        QSet<QString> taken;
        for (int i = 1; i <= List()->GetItemCount(); ++i)
            if (List()->GetItemNode(i) != item)
                taken.insert(Q(List()->GetItemNode(i)->GetTitle()));
        for (int n = List()->GetItemCount();; ++n) {
            const QString name = QStringLiteral("%1 %2").arg(BaseName()).arg(n);
            if (!taken.contains(name)) {
                item->SetTitle(S(name));
                return;
            }
        }
    }
    void EnableButtons() {
        const int at = CurrentItem();
        const int count = List()->GetItemCount();
        m_insert->setEnabled(at >= 1);
        m_rename->setEnabled(at >= 1);
        m_delete->setEnabled(at >= 1);
        m_up->setEnabled(at > 1);
        m_down->setEnabled(at >= 1 && at < count);
    }

    QStringList m_headers;
    QTableWidget* m_table = nullptr;
    CMeshNavigationDlg* m_map = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

}  // namespace hostpage

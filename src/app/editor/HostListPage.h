// The frame of the pages over a host list (boundaries, sources): a table with the list
// operations as buttons.
#pragma once

#include "HostPage.h"
#include "setupeditor/ZoSEKivListBase.h"
#include "widgets/GisImportDialog.h"
#include "widgets/ZoGridWnd.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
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
        auto* box = m_box = new QGroupBox(GroupTitle(), this);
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
        // Columns are fitted to what they show (FitColumns); the last takes what is left over.
        for (int c = 0; c < m_headers.size(); ++c)
            header->setSectionResizeMode(c, QHeaderView::Interactive);
        header->setStretchLastSection(true);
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
        m_add = add(tr("Add"), [this] { AddItem(); });
        m_insert = add(tr("Insert"), [this] { InsertItem(); });
        m_rename = add(tr("Rename"), [this] {
            if (int r = m_table->currentRow(); r >= 0 && FixedReason().isEmpty())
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
                // A new item is filled before the table takes it: filled after, each of its
                // values would tell the view of a change, at 10,000 rows a tenth of a second.
                const bool isNew = !item;
                if (isNew)
                    item = new QTableWidgetItem;
                FillCell(r + 1, c, item);
                if (c == 0)
                    FixName(item);
                if (isNew)
                    m_table->setItem(r, c, item);
            }
        FitColumns();
        EnableButtons();
        m_map->SetData();
        m_map->Map()->SelectFeature(MapOverlay(), CurrentItem());
    }

    bool FillsAllFromItsNode() const override { return true; }

    // The list operations, also for tests: positions from 1.
    int CurrentItem() const { return m_table->currentRow() + 1; }
    void SelectItem(int index) { m_table->setCurrentCell(index - 1, 0); }
    // Selects the row of node (or of the item node is part of); false when it is not listed.
    bool SelectNode(const CZoSEKivBase* node) {
        for (const CZoSEKivBase* n = node; n; n = n->GetParent())
            for (int i = 1; i <= List()->GetItemCount(); ++i)
                if (List()->GetItemNode(i) == n) {
                    SelectItem(i);
                    return true;
                }
        return false;
    }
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
    // Unlike a value, new flags always tell the view of a change, even the same ones.
    static void SetFlags(QTableWidgetItem* item, Qt::ItemFlags flags) {
        if (item->flags() != flags)
            item->setFlags(flags);
    }
    virtual QString GroupTitle() const = 0;
    // The narrowest a column of numbers is shown, whatever it holds.
    virtual int ColumnWidth(int column) const = 0;
    virtual CZoSEKivListBaseInterface* List() const = 0;
    virtual CZoSEKivBase* AppendToList() = 0;
    virtual QString BaseName() const = 0;
    virtual void FillCell(int index, int column, QTableWidgetItem* item) = 0;
    virtual void StoreCell(int index, int column, QTableWidgetItem* item) = 0;
    // The map layer that shows the items.
    virtual int MapOverlay() const = 0;
    virtual int MinimumWidth() const { return 360; }
    // Why the items' names, number and order cannot be changed here (they come from elsewhere);
    // empty when they can. Every list operation and the names' cells follow it.
    virtual QString FixedReason() const { return {}; }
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
        const QString fixed = FixedReason();
        const bool free = fixed.isEmpty();
        m_add->setEnabled(free);
        m_insert->setEnabled(free && at >= 1);
        m_rename->setEnabled(free && at >= 1);
        m_delete->setEnabled(free && at >= 1);
        m_up->setEnabled(free && at > 1);
        m_down->setEnabled(free && at >= 1 && at < count);
        for (QPushButton* b : {m_add, m_insert, m_rename, m_delete, m_up, m_down})
            b->setToolTip(fixed);
    }
    // The names whole first: each column as wide as its widest text (a number column at
    // least its ColumnWidth), and the table as wide as its columns, the map beside it taking
    // the rest of the page.
    void FitColumns() {
        QHeaderView* header = m_table->horizontalHeader();
        const QFontMetrics fm(m_table->font());
        QStyle* st = m_table->style();
        // The item view's margins around a cell's text, and room for a check box.
        const int slack = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 8;
        const int check = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_table) +
                          st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_table);
        // Measuring a text costs its shaping: a long list measures a sample of rows, and any
        // row whose text has more characters than every one measured so far.
        const int rows = m_table->rowCount();
        const std::vector<int> sample = ZoSampleRows(rows);
        const bool sampled = static_cast<int>(sample.size()) < rows;
        int total = 0;
        for (int c = 0; c < m_headers.size(); ++c) {
            int width = std::max(header->sectionSizeHint(c), c == 0 ? 0 : ColumnWidth(c));
            qsizetype longest = 0;
            auto measure = [&](int r) {
                const QTableWidgetItem* item = m_table->item(r, c);
                if (!item)
                    return;
                const QString shown = item->text();
                longest = std::max(longest, shown.size());
                const int text = fm.horizontalAdvance(shown) + slack;
                width = std::max(width, (item->flags() & Qt::ItemIsUserCheckable) ? text + check : text);
            };
            for (int r : sample)
                measure(r - 1);
            for (int r = 0; sampled && r < rows; ++r)
                if (const QTableWidgetItem* item = m_table->item(r, c); item && item->text().size() > longest)
                    measure(r);
            header->resizeSection(c, width);
            total += width;
        }
        const int needed = total + m_table->verticalHeader()->sizeHint().width() + 2 * m_table->frameWidth() +
                           m_table->verticalScrollBar()->sizeHint().width();
        if (m_table->minimumWidth() != needed) {
            m_table->setMinimumWidth(needed);
            m_box->setMaximumWidth(std::max(880, m_box->minimumSizeHint().width()));
        }
    }
    // A name that comes from elsewhere is not edited in place either.
    void FixName(QTableWidgetItem* item) {
        const QString fixed = FixedReason();
        SetFlags(item, fixed.isEmpty() ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        item->setToolTip(fixed);
    }

    QStringList m_headers;
    QGroupBox* m_box = nullptr;
    QTableWidget* m_table = nullptr;
    CMeshNavigationDlg* m_map = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

}  // namespace hostpage

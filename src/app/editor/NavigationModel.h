// The navigation tree's rows over the document's nodes: the module's nodes that have a form,
// then a "Host data" branch with the host's own sections. Rows are made when a view asks for
// them (a branch expanded, a node looked up), and titles, greying and tooltips are read from
// the nodes when drawn, so that a setup of 100,000 nodes costs what is on show.
#pragma once

#include <QAbstractItemModel>
#include <QBrush>

#include <memory>
#include <vector>

class CSetupDocument;
class CZoSEKivBase;

class CNavigationModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The node behind a row, as a quintptr (null for the host data branch).
    static constexpr int kNodeRole = Qt::UserRole;

    explicit CNavigationModel(QObject* parent = nullptr);
    ~CNavigationModel() override;

    // Rows anew for doc (null: none).
    void SetDocument(CSetupDocument* doc);
    // After a change of the nodes: rows anew where the tree changed its shape (true, the
    // model was reset). Titles and greying are read when drawn: a view redraws itself.
    bool Refresh();
    // Rows anew whatever changed.
    void Reset();
    // What greyed and normal titles are drawn with.
    void SetBrushes(const QBrush& active, const QBrush& greyed);

    CZoSEKivBase* NodeOf(const QModelIndex& index) const;
    bool IsHostBranch(const QModelIndex& index) const;
    bool IsHostNode(const CZoSEKivBase* node) const;
    // The row of node, or of the nearest node above it that the tree shows; rows on the way
    // are made. Invalid for a node outside the document.
    QModelIndex IndexOf(const CZoSEKivBase* node);
    // Every node the tree shows, made into rows or not, in tree order (module, host data).
    std::vector<CZoSEKivBase*> AllNodes() const;
    // The node the tree shows at a NodePath, null when none.
    CZoSEKivBase* FindPath(const QString& path) const;
    // The title a row shows for node.
    QString TitleOf(const CZoSEKivBase* node) const;
    // The rows made so far, in tree order; valid until the next reset, even while the nodes
    // they name may be gone (for keeping a view's state across a reset).
    std::vector<QModelIndex> MadeRows() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Item;
    enum class Kind { Root, Module, HostBranch, Host };
    struct Child {
        CZoSEKivBase* node;
        Kind kind;
        bool operator==(const Child&) const = default;
    };

    std::vector<Child> ChildrenOf(const Item& item) const;
    Item& Made(const Item& item) const;
    Item* ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOfItem(const Item* item) const;
    bool ShapeHolds(const Item& item) const;
    bool Unused(const Item* item) const;
    bool Current() const;
    bool Readable() const;

    CSetupDocument* m_doc = nullptr;
    std::unique_ptr<Item> m_root;
    unsigned long m_shape = 0;
    mutable bool m_refreshQueued = false;
    QBrush m_active, m_greyed;
};

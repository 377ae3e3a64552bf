#include "MessagePane.h"

#include "fem/DomainKiv.h"
#include "host/SetupDocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;  // what Copy puts first

QString Q(const CString& s) { return QString::fromStdString(s); }

}  // namespace

CMessagePane::CMessagePane(TitlePath titlePath, QWidget* parent)
    : QTreeWidget(parent), m_titlePath(std::move(titlePath)) {
    setColumnCount(2);
    setHeaderLabels({tr("Section"), tr("Message")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // A long place keeps its end in view: the item that the message is about.
    setTextElideMode(Qt::ElideMiddle);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->resizeSection(0, 380);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (auto* node = reinterpret_cast<CZoSEKivBase*>(item->data(0, kNodeRole).value<quintptr>()))
            emit nodeActivated(node);
    });
    auto* copy = new QAction(tr("&Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Text(true)); });
    addAction(copy);
    auto* copyAll = new QAction(tr("Copy &All"), this);
    connect(copyAll, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Text(false)); });
    addAction(copyAll);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CMessagePane::Reset() {
    clear();
    m_readWarnings.clear();
}

void CMessagePane::SetReadWarnings(std::vector<paramfile::Diagnostic> warnings) {
    m_readWarnings = std::move(warnings);
    AddReadWarningItems();
}

void CMessagePane::AddReadWarningItems() {
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const paramfile::Diagnostic& w : m_readWarnings) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, QStringLiteral("%1:%2:%3").arg(Q(w.file)).arg(w.pos.line).arg(w.pos.column));
        item->setText(1, tr("warning: %1").arg(Q(w.message)));
        item->setToolTip(1, Q(w.message));
        item->setIcon(0, icon);
        item->setData(0, kPathRole, item->text(0));
    }
}

// What reading the mesh passed over or did not find: not errors, but a modeller should see them.
void CMessagePane::AddMeshNoteItems(CSetupDocument& doc) {
    CDomainKiv* domain = Domain(&doc);
    const MeshPtr mesh = domain ? domain->Mesh() : nullptr;
    if (!mesh)
        return;
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QString path = Q(NodePath(domain));
    for (const std::string& note : mesh->notes) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, m_titlePath(domain));
        item->setToolTip(0, path);
        item->setData(0, kPathRole, path);
        item->setText(1, tr("mesh: %1").arg(Q(note)));
        item->setToolTip(1, Q(note));
        item->setIcon(0, icon);
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(domain)));
    }
}

void CMessagePane::Fill(CSetupDocument& doc, bool valid) {
    clear();
    AddReadWarningItems();
    AddMeshNoteItems(doc);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const CZoSEKivGlobalBase::ErrorEntry& e : doc.Errors()) {
        auto* item = new QTreeWidgetItem(this);
        const QString path = Q(NodePath(e.node));
        item->setText(0, e.node ? m_titlePath(e.node) : path);
        item->setToolTip(0, path);
        item->setData(0, kPathRole, path);
        item->setText(1, Q(e.Text()));
        item->setIcon(0, icon);
        item->setToolTip(1, Q(e.Text()));
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(e.node)));
    }
    if (valid) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, tr("The setup is valid."));
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        item->setFirstColumnSpanned(true);
    } else {
        // The places shown whole, as far as half the list's width allows.
        resizeColumnToContents(0);
        const int widest = header()->sectionSize(0);
        header()->resizeSection(0, std::clamp(widest, 380, std::max(380, viewport()->width() / 2)));
    }
}

QString CMessagePane::Text(bool selectedOnly) const {
    QStringList lines;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (selectedOnly && !item->isSelected())
            continue;
        const QString where = item->data(0, kPathRole).toString();
        if (where.isEmpty())
            lines << item->text(0);  // "The setup is valid."
        else
            lines << QStringLiteral("%1: %2").arg(where, item->text(1));
    }
    return lines.join('\n');
}

/*
 * Shows a two-column list of place and message, filled from three sources: reading warnings, mesh
 * notes and validation errors. Reading warnings are kept in m_readWarnings along with their
 * section paths, so Fill adds them again on every validation until DropReadWarnings or Reset
 * clears them. Each item stores its place text, the node pointer and a read-warning flag as
 * column-0 data roles. Activation and Copy read these roles back. Places are turned into titles
 * through the two callbacks given at construction: m_findPath maps a section path to a node, and
 * m_titlePath maps a node to its title.
 */
#include "MessagePane.h"

#include "fem/DomainKiv.h"
#include "host/SetupDocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace {

// kNodeRole holds the node pointer as a quintptr, and kReadWarningRole marks the items that
// DropReadWarnings removes.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;  // what Copy puts first
constexpr int kReadWarningRole = Qt::UserRole + 2;

QString Q(const CString& s) { return QString::fromStdString(s); }

// The sections down to the innermost one that holds line, by their names: in each section the
// last entry that starts at or before the line holds it, when it is a section.
QString SectionPathAt(const paramfile::Section& root, int line) {
    QStringList names;
    const paramfile::Section* at = &root;
    for (;;) {
        int last = -1;
        for (int i = 0; i < at->EntryCount(); ++i) {
            const int starts = at->EntryIsSection(i) ? at->SectionAt(i).Pos().line : at->KeywordAt(i).Pos().line;
            // Stopping at the first later entry relies on entries being in file order.
            if (starts > line)
                break;
            last = i;
        }
        // A keyword, or no entry at all, ends the descent at the section that holds it.
        if (last < 0 || !at->EntryIsSection(last))
            break;
        at = &at->SectionAt(last);
        names << QString::fromUtf8(at->Name().data(), static_cast<qsizetype>(at->Name().size()));
    }
    return names.join('/');
}

}  // namespace

CMessagePane::CMessagePane(TitlePath titlePath, FindPath findPath, QWidget* parent)
    : QTreeWidget(parent), m_titlePath(std::move(titlePath)), m_findPath(std::move(findPath)) {
    setColumnCount(2);
    setHeaderLabels({tr("Section"), tr("Message")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // A long place keeps its end in view: the item that the message is about.
    setTextElideMode(Qt::ElideMiddle);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    // 380 is also the smallest width Fill gives this column.
    header()->resizeSection(0, 380);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Items with no kNodeRole yield 0, which converts to null, so no signal is sent for them.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (auto* node = reinterpret_cast<CZoSEKivBase*>(item->data(0, kNodeRole).value<quintptr>()))
            emit nodeActivated(node);
    });
    auto* copy = new QAction(tr("&Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C acts only while the list has focus, so it does not take the shortcut from other
    // widgets.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Text(true)); });
    addAction(copy);
    auto* copyAll = new QAction(tr("Copy &All"), this);
    connect(copyAll, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Text(false)); });
    addAction(copyAll);
    // The right-click menu lists the actions added above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CMessagePane::Reset() {
    clear();
    m_readWarnings.clear();
    m_readWarningPaths.clear();
}

void CMessagePane::SetReadWarnings(std::vector<paramfile::Diagnostic> warnings,
                                   const paramfile::Document* source) {
    m_readWarnings = std::move(warnings);
    // Paths are worked out now, while source is at hand, and are kept by index alongside the
    // warnings.
    m_readWarningPaths.clear();
    for (const paramfile::Diagnostic& w : m_readWarnings)
        m_readWarningPaths.push_back(source ? SectionPathAt(source->Root(), w.pos.line) : QString());
    AddReadWarningItems();
}

void CMessagePane::DropReadWarnings() {
    m_readWarnings.clear();
    m_readWarningPaths.clear();
    // Going backwards keeps the indices that remain to be visited valid as items are taken out.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (topLevelItem(i)->data(0, kReadWarningRole).toBool())
            delete takeTopLevelItem(i);
}

CZoSEKivBase* CMessagePane::NodeOfPath(const QString& path) const {
    if (!m_findPath)
        return nullptr;
    // Tries shorter and shorter prefixes: "A/B/C", then "A/B", then "A". lastIndexOf gives -1 at
    // "A", and max turns that into 0, which empties the string and ends the loop.
    for (QString p = path; !p.isEmpty(); p.truncate(std::max<qsizetype>(p.lastIndexOf('/'), 0)))
        if (CZoSEKivBase* node = m_findPath(p))
            return node;
    return nullptr;
}

QString CMessagePane::WithTitles(const QString& message) const {
    // Reading names sections by their path in the file ("in MUD_TRANSPORT_MODULE/BED"); the user
    // knows them by their titles.
    static const QRegularExpression kPath(QStringLiteral("\\bin ([A-Z][A-Z0-9_]*(?:/[A-Za-z0-9_]+)*)"));
    QString out;
    qsizetype from = 0;
    // A match such as "in MUD_TRANSPORT_MODULE/BED" captures the path. It is replaced only when a
    // node and a non-empty title are found; otherwise it stays as written. from marks how much of
    // message has been copied.
    for (QRegularExpressionMatchIterator it = kPath.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const CZoSEKivBase* node = NodeOfPath(m.captured(1));
        const QString title = node ? m_titlePath(node) : QString();
        if (title.isEmpty())
            continue;
        // Only the captured path is replaced, so the word "in" stays in the text.
        out += message.mid(from, m.capturedStart(1) - from) + title;
        from = m.capturedEnd(1);
    }
    return out + message.mid(from);
}

void CMessagePane::AddReadWarningItems() {
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (size_t i = 0; i < m_readWarnings.size(); ++i) {
        const paramfile::Diagnostic& w = m_readWarnings[i];
        const QString where = QStringLiteral("%1:%2:%3").arg(Q(w.file)).arg(w.pos.line).arg(w.pos.column);
        // The bounds check covers a warning that has no matching path entry.
        CZoSEKivBase* node = i < m_readWarningPaths.size() ? NodeOfPath(m_readWarningPaths[i]) : nullptr;
        const QString title = node ? m_titlePath(node) : QString();
        auto* item = new QTreeWidgetItem(this);
        // The section by its titles, the file's place beside the message.
        item->setText(0, title.isEmpty() ? where : title);
        item->setToolTip(0, where);
        const QString message = WithTitles(Q(w.message));
        item->setText(1, tr("warning: %1 (line %2)").arg(message).arg(w.pos.line));
        item->setToolTip(1, message);
        item->setIcon(0, icon);
        item->setData(0, kPathRole, where);
        item->setData(0, kReadWarningRole, true);
        if (node)
            item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    }
}

// What reading the mesh passed over or did not find: not errors, but a modeller should see them.
void CMessagePane::AddMeshNoteItems(CSetupDocument& doc) {
    CDomainKiv* domain = Domain(&doc);
    // With no domain or no mesh, there are no notes to list.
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
    // Items are rebuilt in order: reading warnings, mesh notes, errors, then the valid line.
    clear();
    AddReadWarningItems();
    AddMeshNoteItems(doc);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const CZoSEKivGlobalBase::ErrorEntry& e : doc.Errors()) {
        auto* item = new QTreeWidgetItem(this);
        const QString path = Q(NodePath(e.node));
        // For an error with a null node, the path is shown instead, and kNodeRole stores 0, so
        // activating it emits nothing.
        item->setText(0, e.node ? m_titlePath(e.node) : path);
        item->setToolTip(0, path);
        item->setData(0, kPathRole, path);
        item->setText(1, Q(e.Text()));
        item->setIcon(0, icon);
        item->setToolTip(1, Q(e.Text()));
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(e.node)));
    }
    // The valid line has no kPathRole, so Text copies its text alone.
    if (valid) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, tr("The setup is valid."));
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        item->setFirstColumnSpanned(true);
    } else {
        // The places shown whole, as far as half the list's width allows.
        resizeColumnToContents(0);
        const int widest = header()->sectionSize(0);
        // Example: with the viewport 1000 wide, contents of 700 give 500, and contents of 300 give
        // 380. The max keeps the upper bound at least 380, so the clamp bounds stay in order on a
        // narrow view.
        header()->resizeSection(0, std::clamp(widest, 380, std::max(380, viewport()->width() / 2)));
    }
}

QString CMessagePane::Text(bool selectedOnly) const {
    QStringList lines;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (selectedOnly && !item->isSelected())
            continue;
        // Only kPathRole decides the format: a line with a path prints "path: message", and one
        // without prints the first column.
        const QString where = item->data(0, kPathRole).toString();
        if (where.isEmpty())
            lines << item->text(0);  // "The setup is valid."
        else
            lines << QStringLiteral("%1: %2").arg(where, item->text(1));
    }
    return lines.join('\n');
}

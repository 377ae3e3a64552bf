/*
 * A widget with a header (title, selectable node path, Help button), a rule, and a scroll area
 * whose single widget is the page on show. ShowNode closes the previous page and builds a
 * container holding the form from the FormMaker, attached to the host and initialized with
 * m_initializing set, or a note with the section's help text. Close first commits the focused
 * field. It then either deletes the page now or hides it for deleteLater and tracks it in
 * m_retiring, so DeleteRetired and the destructor can delete it sooner. EditName names undo
 * entries from the widget that made the edit.
 */
#include "PagePane.h"

#include "HelpTopics.h"
#include "widgets/FemBase.h"
#include "widgets/ZoPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

CPagePane::CPagePane(CDialogHost* host, FormMaker makeForm, QWidget* parent)
    : QWidget(parent), m_host(host), m_makeForm(std::move(makeForm)) {
    auto* paneLayout = new QVBoxLayout(this);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 10, 10, 10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(header);
    m_title->setObjectName("pageTitle");
    QFont titleFont = m_title->font();
    // The title is 1.35 times the base font size, in bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_path = new QLabel(header);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setStyleSheet("color: gray");
    titles->addWidget(m_title);
    titles->addWidget(m_path);
    headerLayout->addLayout(titles, 1);
    m_help = new QToolButton(header);
    m_help->setText(tr("Help"));
    m_help->setToolTip(tr("Help on this section (F1)"));
    m_help->setAutoRaise(true);
    // The Help button only forwards as helpRequested; the owner decides what help to show.
    connect(m_help, &QToolButton::clicked, this, &CPagePane::helpRequested);
    headerLayout->addWidget(m_help, 0, Qt::AlignTop);
    paneLayout->addWidget(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    paneLayout->addWidget(rule);
    m_scroll = new QScrollArea(this);
    // Resizable, so the page follows the pane's width and only scrolls vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    paneLayout->addWidget(m_scroll, 1);
}

CPagePane::~CPagePane() {
    // Closes with immediate deletion, then deletes pages still waiting on deleteLater.
    Close(true);
    DeleteRetired();
}

void CPagePane::ShowNode(CZoSEKivBase* node, const QString& title) {
    // Deferred close, since ShowNode may run from inside the old form's own handler.
    Close(false);
    m_node = node;
    m_title->setText(title);
    m_path->setText(QString::fromStdString(NodePath(node)));

    // Parentless until setWidget hands it to the scroll area.
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(16, 12, 16, 12);
    m_scroll->setWidget(container);
    // May be null; the else branch then shows a note instead of a form.
    CZoSEDlgBase* dialog = m_makeForm(node);
    // A page with nothing to edit (a group, the module itself) describes its section.
    auto describe = [&](unsigned long helpId) {
        const QString text = HelpTopicBodyHtml(helpId);
        if (text.isEmpty())
            return;
        auto* about = new QLabel(text, container);
        about->setWordWrap(true);
        about->setMaximumWidth(720);
        about->setStyleSheet("color: #505050");
        layout->addWidget(about);
    };
    if (dialog) {
        layout->addWidget(dialog);
        m_dialog = dialog;
        // The help pane follows the page on show as it follows the tree.
        connect(dialog, &CZoSEDlgBase::helpTopicChanged, this, &CPagePane::helpTopicChanged);
        dialog->Attach(node, m_host);
        // Attached before Initialize, and Initializing() is true only while Initialize runs.
        m_initializing = true;
        dialog->Initialize();
        m_initializing = false;
        // A form with no child widgets has nothing to edit, so its help text is shown under it.
        // Otherwise the form takes the spare height.
        if (dialog->findChildren<QWidget*>().isEmpty())
            describe(dialog->GetHelpID());
        else
            layout->setStretchFactor(dialog, 1);
    } else {
        auto* note = new QLabel(tr("No form for this section yet."), container);
        note->setEnabled(false);
        layout->addWidget(note);
        if (const auto* help = dynamic_cast<const CFemHelpBase*>(node))
            describe(help->GetHelpID());
    }
    // The trailing stretch is 0 when the form was given stretch, else 1. A short page or note thus
    // stays at the top.
    layout->addStretch(dialog && layout->stretch(layout->indexOf(dialog)) ? 0 : 1);
}

void CPagePane::ShowText(const QString& title, const QString& html) {
    Close(false);
    m_title->setText(title);
    m_path->clear();
    // No parent; setWidget takes ownership.
    auto* page = new QLabel(html);
    page->setWordWrap(true);
    page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    page->setContentsMargins(16, 12, 16, 12);
    m_scroll->setWidget(page);
}

void CPagePane::ClearTitles() {
    m_title->clear();
    m_path->clear();
}

void CPagePane::CommitPendingEdit() {
    QWidget* focus = QApplication::focusWidget();
    QWidget* page = m_scroll->widget();
    // Taking the focus away fires the field's focus-out, which stores a pending value. The focus
    // goes back only if the page was not replaced while that ran.
    if (focus && page && page->isAncestorOf(focus)) {
        focus->clearFocus();
        if (m_scroll->widget() == page)
            focus->setFocus();
    }
}

void CPagePane::Close(bool now) {
    // The commit runs only when a page exists; m_node is cleared either way.
    if (m_scroll->widget())
        CommitPendingEdit();
    m_node = nullptr;
    if (!m_scroll->widget())
        return;
    QWidget* page = m_scroll->takeWidget();
    m_dialog = nullptr;
    if (now) {
        delete page;
        return;
    }
    page->hide();
    // Hidden and detached at once, so nothing of it shows while deleteLater is pending.
    page->setParent(nullptr);
    page->deleteLater();
    m_retiring.emplace_back(page);
    // A QPointer goes null once its page is deleted, so pruning on each close leaves only pages
    // still alive.
    std::erase_if(m_retiring, [](const QPointer<QWidget>& w) { return w.isNull(); });
}

void CPagePane::DeleteRetired() {
    for (QPointer<QWidget>& w : m_retiring)
        delete w.data();
    m_retiring.clear();
}

bool CPagePane::Holds(const QWidget* w) const {
    const QWidget* page = m_scroll->widget();
    return w && page && page->isAncestorOf(w);
}

unsigned long CPagePane::HelpId() const {
    // The form's current page topic wins when nonzero; 0 falls through to the node's own topic.
    if (m_dialog && m_dialog->CurrentHelpID())
        return m_dialog->CurrentHelpID();
    if (const auto* help = dynamic_cast<const CFemHelpBase*>(m_node))
        return help->GetHelpID();
    return 0;
}

QString CPagePane::EditName(int hint, const QString& title) const {
    // The widget recorded as the edit's source is preferred over whatever holds the focus.
    QWidget* source = ZoEditSource();
    if (!source)
        source = QApplication::focusWidget();
    if (Holds(source)) {
        QWidget* page = m_scroll->widget();
        // Grids: the row operation, or the column of the cell.
        const QAbstractItemView* view = nullptr;
        // Climbs from the source up to, but not including, the page, looking for an item view.
        for (QWidget* w = source; w && w != page && !view; w = w->parentWidget())
            view = qobject_cast<const QAbstractItemView*>(w);
        if (view) {
            // In a grid, the row-operation hints are tried in order: added, deleted, reordered.
            // Otherwise the current cell's column header is used.
            if (hint & kHintItemsAdded)
                return tr("Insert rows in %1").arg(title);
            if (hint & kHintItemsDeleted)
                return tr("Delete rows in %1").arg(title);
            if (hint & kHintItemsReordered)
                return tr("Move rows in %1").arg(title);
            const QModelIndex current = view->currentIndex();
            if (current.isValid() && view->model()) {
                const QString column = view->model()->headerData(current.column(), Qt::Horizontal).toString();
                if (!column.isEmpty())
                    return tr("%1 in %2").arg(column, title);
            }
        } else {
            const QString label = ZoFieldLabel(source);
            if (!label.isEmpty())
                return qobject_cast<const QPushButton*>(source) || qobject_cast<const QToolButton*>(source)
                           ? tr("%1 in %2").arg(label, title)
                           : label;
        }
    }
    // The fallback names the hint generically. Hint kHintItemsDeleted with title "Period" gives
    // "Delete items in Period". An empty title adds no suffix, and no hint gives "Change".
    const QString in = title.isEmpty() ? QString() : tr(" in %1").arg(title);
    if (hint & kHintItemsAdded)
        return tr("Add items") + in;
    if (hint & kHintItemsDeleted)
        return tr("Delete items") + in;
    if (hint & kHintItemsReordered)
        return tr("Move items") + in;
    if (hint & kHintTitleChanged)
        return tr("Rename") + in;
    return tr("Change") + in;
}

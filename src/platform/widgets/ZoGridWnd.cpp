/*
 * Provides a table widget whose every cell, heading and corner is described on demand by a virtual
 * style query, with rows and columns numbered from 1 and number 0 standing for the headings. The
 * model holds only the row and column counts; for data and flags it asks the grid for a
 * CGridCellStyle. The delegate draws and edits cells by kind, and every change goes through
 * StoreCell, which calls StoreStyleRowCol and then Redraw and UpdateDoc. After each redraw,
 * FitColumns measures a sample of rows, caching the sizes, and SizeToDialog sizes the grid to the
 * space its dialog leaves, adding scroll bars through ZoFitGrid. Title rows are painted across the
 * whole row, by both the row header and the table's paintEvent.
 */
#include "ZoGridWnd.h"
#include "ZoEditHook.h"
#include "ZoSEGridWndBase.h"

#include "ZoNumberEdit.h"
#include "ZoPrompts.h"
#include "ZoSEDlgBase.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>

// --- cell styles ---------------------------------------------------------------------

CGridCellStyle& CGridCellStyle::SetStatic(const CString& t) {
    // Each setter changes the kind and only the fields that kind reads, then returns the style so
    // calls can be chained. Fields set earlier for another kind are left as they were.
    kind = ZoCellKind::Static;
    text = t;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetText(const CString& t) {
    kind = ZoCellKind::Text;
    text = t;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetNumber(double internal, const CZoEditStyle& style,
                                          ZoNumberKind k) {
    // The value is held in the internal unit; the number style converts it for display and for
    // parsing.
    kind = ZoCellKind::Number;
    value = internal;
    numberStyle = style;
    numberKind = k;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetCheckBox(bool on) {
    kind = ZoCellKind::CheckBox;
    checked = on;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetChoice(std::vector<CString> texts, int index) {
    kind = ZoCellKind::ComboBox;
    choices = std::move(texts);
    // An index outside the choices shows empty text in DisplayText.
    choice = index;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetFileName(const CString& path, const CString& filter) {
    kind = ZoCellKind::FileName;
    text = path;
    fileFilter = filter;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetButton(const CString& label) {
    kind = ZoCellKind::PushButton;
    text = label;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetReadOnly(bool on) {
    readOnly = on;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetAlign(ZoCellAlign a) {
    align = a;
    return *this;
}
CGridCellStyle& CGridCellStyle::SetToolTip(const CString& tip) {
    toolTip = tip;
    return *this;
}

// Check boxes and buttons are excluded because they act on a click in editorEvent rather than
// through an editor; static cells never edit.
bool CGridCellStyle::IsEditable() const {
    return kind == ZoCellKind::Text || kind == ZoCellKind::Number ||
           kind == ZoCellKind::ComboBox || kind == ZoCellKind::FileName;
}

// Numbers are shown in the user's unit through their style. Check boxes have no text because the
// indicator is drawn instead.
QString CGridCellStyle::DisplayText() const {
    switch (kind) {
    case ZoCellKind::Number:
        return numberStyle.Format(value, numberKind);
    case ZoCellKind::ComboBox:
        return choice >= 0 && choice < static_cast<int>(choices.size())
                   ? QString::fromStdString(choices[choice])
                   : QString();
    case ZoCellKind::CheckBox:
        return QString();
    default:
        return QString::fromStdString(text);
    }
}

// An explicit tooltip takes precedence; otherwise a number cell shows its unit's tooltip.
QString CGridCellStyle::EffectiveToolTip() const {
    if (!toolTip.empty())
        return QString::fromStdString(toolTip);
    if (kind == ZoCellKind::Number)
        return QString::fromStdString(numberStyle.ToolTip());
    return QString();
}

// A bar added in one direction takes space that can force a bar in the other. Example: with
// available 400x300, content 500x200 and bar sizes of 16, the horizontal bar is needed, the size
// becomes 400x216, and 216 fits in 300, so no vertical bar is added.
ZoGridFit ZoFitGrid(QSize available, QSize content, int verticalBarWidth,
                    int horizontalBarHeight) {
    ZoGridFit fit;
    if (content.height() <= available.height()) {
        if (content.width() <= available.width()) {
            fit.size = content;
            return fit;
        }
        fit.horizontalBar = true;
        fit.size = QSize(available.width(), content.height() + horizontalBarHeight);
        if (fit.size.height() > available.height()) {
            fit.verticalBar = true;
            fit.size.setHeight(available.height());
        }
        return fit;
    }
    fit.verticalBar = true;
    fit.size = QSize(content.width() + verticalBarWidth, available.height());
    if (fit.size.width() > available.width()) {
        fit.horizontalBar = true;
        fit.size.setWidth(available.width());
    }
    return fit;
}

// --- the table model: every cell read from the grid's style query ---------------------

class CZoGridModel : public QAbstractTableModel {
public:
    // Keeps only the shape; all content is read from the grid each time the view asks for it.
    explicit CZoGridModel(CZoGridWnd* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : m_cols;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        // The grid's rows and columns start at 1, with 0 reserved for the headings, hence the +1.
        return RoleData(m_grid->CellStyle(index.row() + 1, index.column() + 1), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Column headings are row 0 of the grid, and row headings are column 0.
        const CGridCellStyle style = orientation == Qt::Horizontal
                                         ? m_grid->CellStyle(0, section + 1)
                                         : m_grid->CellStyle(section + 1, 0);
        // Only read-only headings take the shaded brush; others keep the header's own look.
        if (role == Qt::BackgroundRole && !style.readOnly)
            return {};
        return RoleData(style, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Editable needs both an editable kind and no read-only mark. This flag drives both the
        // edit triggers and mousePressEvent.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const CGridCellStyle style = m_grid->CellStyle(index.row() + 1, index.column() + 1);
        if (style.IsEditable() && !style.readOnly)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Brings the shape in line with the grid's counts, keeping the selection of rows that
    // stay, and redraws every cell.
    void Sync(int rows, int cols) {
        // A change in the number of columns resets the whole model, which drops the selection and
        // current cell. Row changes only add or cut rows at the end.
        rows = std::max(rows, 0);
        cols = std::max(cols, 0);
        if (cols != m_cols) {
            beginResetModel();
            m_rows = rows;
            m_cols = cols;
            endResetModel();
            return;
        }
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
        // Every cell and heading is announced as changed, since the style query may answer
        // differently anywhere after a store; without this the view would keep old text.
        if (m_rows > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        if (m_cols > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (m_rows > 0)
            emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }

    // The edit role returns the same text as the display role, so an editor that reads the model
    // starts from what is shown.
    static QVariant RoleData(const CGridCellStyle& style, int role) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return style.DisplayText();
        case Qt::ToolTipRole: {
            const QString tip = style.EffectiveToolTip();
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Alignment(style));
        case Qt::BackgroundRole:
            // A read-only cell takes the button brush and grey text, the same grey the corner
            // uses.
            if (style.readOnly)
                return QApplication::palette().brush(QPalette::Active, QPalette::Button);
            return {};
        case Qt::ForegroundRole:
            if (style.readOnly)
                return QBrush(QColor(160, 160, 160));
            return {};
        default:
            return {};
        }
    }

    // An explicit alignment wins. Otherwise numbers go right, check boxes and buttons are centred,
    // and everything else goes left.
    static Qt::Alignment Alignment(const CGridCellStyle& style) {
        switch (style.align) {
        case ZoCellAlign::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case ZoCellAlign::Center:
            return Qt::AlignCenter;
        case ZoCellAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ZoCellAlign::Default:
            break;
        }
        switch (style.kind) {
        case ZoCellKind::Number:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ZoCellKind::CheckBox:
        case ZoCellKind::PushButton:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

private:
    CZoGridWnd* m_grid;
    int m_rows = 0;
    int m_cols = 0;
};

// --- the delegate: drawing and editing by cell kind ----------------------------------

namespace {

// A square at the cell's right edge, at most 24 pixels wide. Example: a cell at x 0 with width 100
// and height 20 gives a button from x 80 to 99.
QRect FileButtonRect(const QRect& cell) {
    const int w = std::min(cell.height(), 24);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

// The cell's palette for a control drawn in it: a disabled control takes the disabled
// colours, or its label stays black and it looks clickable.
QPalette ControlPalette(const QStyleOptionViewItem& opt, bool enabled) {
    QPalette palette = opt.palette;
    if (!enabled)
        palette.setCurrentColorGroup(QPalette::Disabled);
    return palette;
}

class CZoGridDelegate : public QStyledItemDelegate {
public:
    explicit CZoGridDelegate(CZoGridWnd* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style is queried afresh for each paint, so a cell always reflects the grid's current
        // state.
        const CGridCellStyle style = Style(index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle* qs = m_grid->style();
        const bool enabled = !style.readOnly;
        switch (style.kind) {
        case ZoCellKind::CheckBox: {
            // The text is cleared so the panel draws only the background and the selection, and
            // the indicator is centred on top.
            opt.text.clear();
            qs->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, m_grid);
            QStyleOptionButton box;
            const int w = qs->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_grid);
            const int h = qs->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_grid);
            box.rect = QRect(opt.rect.center() - QPoint(w / 2, h / 2), QSize(w, h));
            box.state = (style.checked ? QStyle::State_On : QStyle::State_Off) |
                        (enabled ? QStyle::State_Enabled : QStyle::State_None);
            box.palette = ControlPalette(opt, enabled);
            qs->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
            return;
        }
        case ZoCellKind::PushButton: {
            opt.text.clear();
            qs->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, m_grid);
            QStyleOptionButton button;
            // The button is inset one pixel so the cell's grid lines stay visible.
            button.rect = opt.rect.adjusted(1, 1, -1, -1);
            button.text = QString::fromStdString(style.text);
            button.state = QStyle::State_Raised |
                           (enabled ? QStyle::State_Enabled : QStyle::State_None);
            button.palette = ControlPalette(opt, enabled);
            button.fontMetrics = opt.fontMetrics;
            qs->drawControl(QStyle::CE_PushButton, &button, painter, m_grid);
            return;
        }
        case ZoCellKind::FileName: {
            // The text is drawn only to the left of the "..." button, so it never runs under it.
            const QRect buttonRect = FileButtonRect(opt.rect);
            QStyleOptionViewItem textOpt = opt;
            textOpt.rect.setRight(buttonRect.left() - 1);
            qs->drawControl(QStyle::CE_ItemViewItem, &textOpt, painter, m_grid);
            QStyleOptionButton button;
            button.rect = buttonRect.adjusted(1, 1, -1, -1);
            button.text = "...";
            button.state = QStyle::State_Raised |
                           (enabled ? QStyle::State_Enabled : QStyle::State_None);
            button.palette = ControlPalette(opt, enabled);
            button.fontMetrics = opt.fontMetrics;
            qs->drawControl(QStyle::CE_PushButton, &button, painter, m_grid);
            return;
        }
        default:
            qs->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_grid);
        }
    }

    // Starts from the default measure and widens it by kind, adding fixed pixel margins beyond the
    // content.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const CGridCellStyle style = Style(index);
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(option.font);
        switch (style.kind) {
        case ZoCellKind::CheckBox:
            size.setWidth(m_grid->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12);
            break;
        case ZoCellKind::PushButton:
            size.setWidth(fm.horizontalAdvance(QString::fromStdString(style.text)) + 20);
            size.setHeight(std::max(size.height(), fm.height() + 8));
            break;
        case ZoCellKind::FileName:
            // Adds the same button width that FileButtonRect uses, plus a small gap.
            size.setWidth(size.width() + std::min(size.height(), 24) + 4);
            break;
        case ZoCellKind::ComboBox: {
            int widest = 0;
            for (const CString& c : style.choices)
                widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(c)));
            // A combo box is at least as wide as its widest choice plus room for the arrow, so no
            // choice is cut off when chosen.
            size.setWidth(std::max(size.width(), widest + 36));
            break;
        }
        default:
            break;
        }
        return size;
    }

    // Clearing the enabled state makes read-only cells draw in the disabled colours on the default
    // path as well.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (Style(index).readOnly)
            option->state &= ~QStyle::State_Enabled;
    }

    // Returns no editor for check boxes, buttons and static cells, so they never enter editing.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const CGridCellStyle style = Style(index);
        switch (style.kind) {
        case ZoCellKind::Number:
            return new CZoNumberEdit(style.numberStyle, parent);
        case ZoCellKind::ComboBox: {
            auto* box = new QComboBox(parent);
            for (const CString& c : style.choices)
                box->addItem(QString::fromStdString(c));
            // A choice is stored as soon as it is made.
            auto* self = const_cast<CZoGridDelegate*>(this);
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box);
            });
            return box;
        }
        case ZoCellKind::Text:
        case ZoCellKind::FileName:
            return new QLineEdit(parent);
        default:
            return nullptr;
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const CGridCellStyle style = Style(index);
        // Everything is selected so that typing replaces the current text.
        if (auto* number = qobject_cast<CZoNumberEdit*>(editor)) {
            number->ShowValue(style.value, style.numberKind);
            number->selectAll();
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentIndex(style.choice);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(QString::fromStdString(style.text));
            line->selectAll();
        }
    }

    // The value carries the cell's kind and only the field that kind uses. Nothing is stored when
    // the text or choice is unchanged.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const int row = index.row() + 1;
        const int col = index.column() + 1;
        const CGridCellStyle style = Style(index);
        CGridCellValue value;
        value.kind = style.kind;
        // Example: 0.123456 with format "%.3f" shows "0.123"; committing that text unchanged would
        // store 0.123.
        if (auto* number = qobject_cast<CZoNumberEdit*>(editor)) {
            // An untouched rounded display must not overwrite the value it shows.
            if (number->text() == style.numberStyle.Format(style.value, style.numberKind))
                return;
            QString message;
            // When the text is refused, the message is shown to the user and nothing is stored.
            if (!number->ReadValue(value.number, message)) {
                ZoShowMessage(m_grid, message);
                return;
            }
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            value.choice = box->currentIndex();
            // An index of -1 means no choice was made; re-choosing the current choice is not a
            // change.
            if (value.choice < 0 || value.choice == style.choice)
                return;
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            value.text = line->text().toStdString();
            if (value.text == style.text)
                return;
        } else {
            return;
        }
        // All edits, clicks and file choices reach the grid through this single path.
        m_grid->StoreCell(row, col, value);
    }

    // Only check boxes, buttons and file names that are not read-only are handled here; everything
    // else goes to the default handling.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const CGridCellStyle style = Style(index);
        const int row = index.row() + 1;
        const int col = index.column() + 1;
        const bool clickable = style.kind == ZoCellKind::CheckBox ||
                               style.kind == ZoCellKind::PushButton ||
                               style.kind == ZoCellKind::FileName;
        if (!clickable || style.readOnly)
            return QStyledItemDelegate::editorEvent(event, model, option, index);

        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Space with no modifiers clicks a check box or button. File-name cells are left to
            // the view's key handling.
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
                style.kind != ZoCellKind::FileName) {
                Click(style, row, col);
                return true;
            }
            // Other keys are not taken, so the view can still navigate and open editors.
            return false;
        }
        // Presses are not taken, so the view still selects the cell; the click itself happens on
        // release.
        if (event->type() != QEvent::MouseButtonRelease &&
            event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QRect target = option.rect;
        if (style.kind == ZoCellKind::FileName)
            target = FileButtonRect(option.rect);
        // In a file cell, only the button counts. A click elsewhere goes on to the view, which
        // selects the cell or opens its editor.
        if (!target.contains(mouse->position().toPoint()))
            return false;
        // A double click is taken here so it does not also start the view's double-click editing;
        // its own release still clicks.
        if (event->type() == QEvent::MouseButtonRelease)
            Click(style, row, col);
        return true;
    }

private:
    CGridCellStyle Style(const QModelIndex& index) const {
        return m_grid->CellStyle(index.row() + 1, index.column() + 1);
    }

    void Click(const CGridCellStyle& style, int row, int col) const {
        CGridCellValue value;
        value.kind = style.kind;
        switch (style.kind) {
        case ZoCellKind::CheckBox:
            // Stores the opposite of what is shown.
            value.checked = !style.checked;
            m_grid->StoreCell(row, col, value);
            break;
        case ZoCellKind::PushButton:
            // Buttons store nothing; the derived grid's handler decides what happens.
            m_grid->OnClickedButtonRowCol(row, col);
            break;
        case ZoCellKind::FileName: {
            QString start = QString::fromStdString(style.text);
            // A relative path is resolved through the dialog so the file dialog opens where the
            // file is.
            if (m_grid->Dialog() && !style.text.empty())
                start = QString::fromStdString(m_grid->Dialog()->AbsoluteFilePath(style.text));
            const QString filter = style.fileFilter.empty()
                                       ? QStringLiteral("All files (*)")
                                       : QString::fromStdString(style.fileFilter);
            const QString chosen = ZoGetOpenFileName(m_grid, "Select file", start, filter);
            // Cancelling returns empty text, and nothing is stored.
            if (chosen.isEmpty())
                return;
            value.text = chosen.toStdString();
            m_grid->StoreCell(row, col, value);
            break;
        }
        default:
            break;
        }
    }

    CZoGridWnd* m_grid;
};

}  // namespace

// --- the row headings: title rows drawn across the whole row ------------------------------

class CZoGridRowHeader : public QHeaderView {
public:
    explicit CZoGridRowHeader(CZoGridWnd* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid) {
        // As the table's own: a click on a heading selects its row.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // Ordinary rows are painted as plain headings.
        if (!m_grid->IsTitleRow(logicalIndex + 1)) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        // The rectangle starts at minus the horizontal scroll offset and spans the header plus
        // every column. paintEvent uses the same span, so text centred in the header and in the
        // cells lines up as one title.
        const QRect row(-m_grid->horizontalHeader()->offset(), rect.top(),
                        width() + m_grid->horizontalHeader()->length(), rect.height());
        m_grid->PaintTitleRow(*painter, viewport(), logicalIndex + 1, row);
    }

private:
    CZoGridWnd* m_grid;
};

namespace {

// The width and height a heading needs in a header, as the header measures its sections.
QSize HeadingSize(const QHeaderView* header, const QString& text, const QFont& font) {
    // Measured as a single horizontal section with the given font, so row headings and bold titles
    // are sized like column headings.
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = Qt::Horizontal;
    opt.text = text;
    opt.fontMetrics = QFontMetrics(font);
    opt.position = QStyleOptionHeader::OnlyOneSection;
    // A little beyond the style's margins for the section's frame lines.
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header) +
           QSize(6, 0);
}

// Sizes measured are kept while the grid keeps its font and style, and up to a few thousand.
void ForgetHintsOfOtherLooks(QHash<QString, QSize>& hints, QString& measuredWith, const QWidget* grid) {
    // The key combines the font and the style name. A change in either, or more than 4096 entries,
    // clears the whole cache at once.
    const QString now = grid->font().key() + QLatin1Char('|') + grid->style()->name();
    if (now != measuredWith || hints.size() > 4096) {
        hints.clear();
        measuredWith = now;
    }
}

QFont TitleFont(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

}  // namespace

// --- the grid --------------------------------------------------------------------------

CZoGridWnd::CZoGridWnd(QWidget* parent) : QTableView(parent), m_model(new CZoGridModel(this)) {
    // This custom row header paints title rows across the row; the delegate draws cells by kind.
    setVerticalHeader(new CZoGridRowHeader(this));
    setModel(m_model);
    setItemDelegate(new CZoGridDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing on a selected cell open its editor immediately.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(true);
    setWordWrap(false);
    // Column 0's heading is drawn in the corner.
    m_corner = findChild<QAbstractButton*>();
    if (m_corner)
        m_corner->installEventFilter(this);
}

CZoGridWnd::~CZoGridWnd() {
    // Nothing may ask the style query while the derived grid is gone.
    if (selectionModel())
        selectionModel()->clear();
    setModel(nullptr);
}

void CZoGridWnd::SetDialog(CZoSEDlgBase* dialog) {
    // The filter is moved from the old dialog, so only the current one's resizes and shows reach
    // SizeToDialog.
    if (m_dialogWidget)
        m_dialogWidget->removeEventFilter(this);
    m_dialog = dialog;
    m_dialogWidget = dialog;
    if (m_dialogWidget)
        m_dialogWidget->installEventFilter(this);
}

void CZoGridWnd::SetRowCount(int rows) {
    // Negative counts become 0.
    m_rowCount = std::max(rows, 0);
    Redraw();
}

void CZoGridWnd::SetColCount(int cols) {
    m_colCount = std::max(cols, 0);
    Redraw();
}

// Reads the model, which Redraw keeps in step with RowCountFromData rather than directly with
// m_rowCount.
int CZoGridWnd::GetRowCount() const { return m_model->rowCount({}); }

void CZoGridWnd::Redraw() {
    // The shape is synced first, then sizes are refitted, then the cells, both headers and the
    // corner are repainted.
    m_model->Sync(RowCountFromData(), m_colCount);
    FitToContents();
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (m_corner)
        m_corner->update();
}

// The base grid has no title rows; derived grids override this.
bool CZoGridWnd::IsTitleRow(int) const { return false; }

void CZoGridWnd::SetMinimumColumnWidth(int col, int width) {
    // Negative columns are ignored. The list grows with zeros, and entry 0 is the row headings'
    // column, which FitColumns reads as minimum(0).
    if (col < 0)
        return;
    if (static_cast<size_t>(col) >= m_minWidths.size())
        m_minWidths.resize(static_cast<size_t>(col) + 1, 0);
    m_minWidths[static_cast<size_t>(col)] = width;
}

// Example: 1000 rows gives rows 1 to 100, then 100 rows spaced about 7.92 apart from 107 to 892,
// then rows 901 to 1000, for 300 in all. Up to 300 rows, every row is measured.
std::vector<int> ZoSampleRows(int rows) {
    constexpr int kEdge = 100;     // rows measured at either end
    constexpr int kBetween = 100;  // rows measured between them, evenly spread
    std::vector<int> sample;
    if (rows <= 2 * kEdge + kBetween) {
        for (int r = 1; r <= rows; ++r)
            sample.push_back(r);
        return sample;
    }
    for (int r = 1; r <= kEdge; ++r)
        sample.push_back(r);
    const double step = double(rows - 2 * kEdge) / (kBetween + 1);
    for (int i = 1; i <= kBetween; ++i)
        sample.push_back(kEdge + static_cast<int>(i * step));
    for (int r = rows - kEdge + 1; r <= rows; ++r)
        sample.push_back(r);
    return sample;
}

QSize CZoGridWnd::CellSizeHint(int row, int col) {
    // Cells with the same kind and the same text share one measure. Button labels and combo
    // choices are added to the key because they change the size without changing the displayed
    // text.
    ForgetHintsOfOtherLooks(m_hints, m_hintsFor, this);
    const CGridCellStyle cell = CellStyle(row, col);
    QString key = QString::number(static_cast<int>(cell.kind)) + QLatin1Char('\x1f') + cell.DisplayText();
    if (cell.kind == ZoCellKind::PushButton)
        key += QLatin1Char('\x1f') + QString::fromStdString(cell.text);
    if (cell.kind == ZoCellKind::ComboBox)
        for (const CString& choice : cell.choices)
            key += QLatin1Char('\x1f') + QString::fromStdString(choice);
    auto found = m_hints.constFind(key);
    if (found != m_hints.constEnd())
        return *found;
    // The view measures through the delegate's sizeHint, so the per-kind widths apply.
    const QSize hint = sizeHintForIndex(IndexOf(row, col));
    m_hints.insert(key, hint);
    return hint;
}

void CZoGridWnd::FitColumns() {
    const int cols = m_model->columnCount({});
    const std::vector<int> sample = ZoSampleRows(GetRowCount());
    auto minimum = [&](int col) {
        return static_cast<size_t>(col) < m_minWidths.size() ? m_minWidths[static_cast<size_t>(col)] : 0;
    };
    QHeaderView* rowHeader = verticalHeader();
    QHeaderView* colHeader = horizontalHeader();
    const QFont rowFont = rowHeader->font();
    // Headings are kept with the cells' sizes: a page is drawn anew several times as it is
    // made, on the same texts, and each heading measured costs a text layout.
    ForgetHintsOfOtherLooks(m_hints, m_hintsFor, this);
    struct Look {
        const QHeaderView* header;
        QFont font;
        QString key;
    };
    auto look = [](const QHeaderView* header, const QFont& font) {
        // The "H" and font prefix keeps heading sizes apart from cell sizes, and bold titles apart
        // from plain headings.
        return Look{header, font, QStringLiteral("H") + QLatin1Char('\x1f') + font.key() + QLatin1Char('\x1f')};
    };
    const Look rowLook = look(rowHeader, rowFont), titleLook = look(rowHeader, TitleFont(rowFont)),
               colLook = look(colHeader, colHeader->font());
    auto heading = [this](const Look& in, const QString& text) {
        const QString key = in.key + text;
        if (const auto found = m_hints.constFind(key); found != m_hints.constEnd())
            return *found;
        const QSize size = HeadingSize(in.header, text, in.font);
        m_hints.insert(key, size);
        return size;
    };

    // Cells: each column as wide as its widest text, every row as high as the tallest cell.
    // The item view draws its text inside margins of its own beyond the size it asks for.
    constexpr int kTextSlack = 8;
    // Rows are at least as tall as a heading and as the font height plus a margin, even when no
    // cell is sampled.
    int height = std::max(heading(rowLook, QStringLiteral("Xg")).height(),
                          fontMetrics().height() + 8);
    int cellsWidth = 0;
    for (int c = 1; c <= cols; ++c) {
        // Each column starts from its own heading's size, so the heading always fits.
        int width = colHeader->sectionSizeHint(c - 1);
        for (int r : sample) {
            // Title rows are skipped because their text spans the whole row rather than one
            // column.
            if (IsTitleRow(r))
                continue;
            const QSize hint = CellSizeHint(r, c);
            width = std::max(width, hint.width() + kTextSlack);
            height = std::max(height, hint.height());
        }
        width = std::max(width, minimum(c));
        // Widths are set only when they change, since each set makes the view lay out again.
        if (columnWidth(c - 1) != width)
            setColumnWidth(c - 1, width);
        cellsWidth += width;
    }

    // Row headings with the heading of their column, drawn in the corner; a title spans the
    // whole row, so only what the cells leave is asked of the headings' column.
    int headings = heading(colLook, CellStyle(0, 0).DisplayText()).width();
    // The heading of column 0 is drawn in the corner, so it sets the minimum width of the headings
    // column.
    int titles = 0;
    for (int r : sample) {
        const QString text = CellStyle(r, 0).DisplayText();
        if (IsTitleRow(r))
            titles = std::max(titles, heading(titleLook, text).width());
        else
            headings = std::max(headings, heading(rowLook, text).width());
    }
    // Example: cells 300 wide, widest title 380, widest heading 60 gives headings 80, so the title
    // fits across headings and cells together.
    headings = std::max({headings, titles - cellsWidth, minimum(0)});
    // The width is fixed so the header does not size itself from its own hint, and it is set only
    // when it differs.
    if (rowHeader->minimumWidth() != headings || rowHeader->maximumWidth() != headings)
        rowHeader->setFixedWidth(headings);
    // Setting the default size gives every row the same height. The check on total length also
    // catches rows whose heights differ.
    if (rowHeader->defaultSectionSize() != height || rowHeader->length() != height * GetRowCount())
        rowHeader->setDefaultSectionSize(height);
}

void CZoGridWnd::FitToContents() {
    // Columns come first, so that ContentSize reads the new header lengths.
    FitColumns();
    SizeToDialog();
}

QSize CZoGridWnd::ContentSize() const {
    // As the table lays out its headers.
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    // Width is the row headings plus every column; height is the column headings plus every row.
    // The frame is left out, and hidden headers count as zero.
    const int headingsWidth =
        rows->isHidden() ? 0
                         : std::min(std::max(rows->minimumWidth(), rows->sizeHint().width()), rows->maximumWidth());
    const int headingsHeight =
        cols->isHidden() ? 0
                         : std::min(std::max(cols->minimumHeight(), cols->sizeHint().height()), cols->maximumHeight());
    return {headingsWidth + cols->length(), headingsHeight + rows->length()};
}

void CZoGridWnd::PaintTitleRow(QPainter& painter, QWidget* on, int row, const QRect& rowRect) {
    // Saving and restoring keeps the clip and bold font from leaking into the caller's painter,
    // which paintEvent reuses across rows.
    painter.save();
    // The clip limits drawing to the widget painted on, even though the rectangle runs past it.
    painter.setClipRect(on->rect().intersected(rowRect));
    painter.setFont(TitleFont(verticalHeader()->font()));
    QStyleOptionHeader opt;
    opt.initFrom(on);
    opt.rect = rowRect;
    opt.orientation = Qt::Horizontal;
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.textAlignment = Qt::AlignCenter;
    opt.state |= QStyle::State_Raised;
    opt.text = CellStyle(row, 0).DisplayText();
    style()->drawControl(QStyle::CE_Header, &opt, &painter, on);
    painter.restore();
}

void CZoGridWnd::paintEvent(QPaintEvent* event) {
    // The cells are painted first, and the titles are drawn over them.
    QTableView::paintEvent(event);
    const int rows = GetRowCount();
    if (rows == 0)
        return;
    // Only the rows in view: a long list costs no more than a short one.
    int first = rowAt(0);
    // rowAt returns -1 below the last row, in which case the last row is taken.
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        return;
    if (last < 0)
        last = rows - 1;
    QPainter painter(viewport());
    const int headings = verticalHeader()->width();
    for (int r = first; r <= last; ++r) {
        if (!IsTitleRow(r + 1))
            continue;
        // The rectangle begins left of the viewport by the headings' width, matching the header's
        // span, so the part drawn here continues the header's part.
        const QRect row(-horizontalHeader()->offset() - headings, rowViewportPosition(r),
                        headings + horizontalHeader()->length(), rowHeight(r));
        PaintTitleRow(painter, viewport(), r + 1, row);
    }
}

void CZoGridWnd::SizeToDialog() {
    // Uses the dialog when one is set, otherwise the top-level window. Nothing is done when the
    // grid is not inside it.
    QWidget* frame = m_dialogWidget ? m_dialogWidget.data() : window();
    if (!frame || frame == this || !frame->isAncestorOf(this) || m_fitting)
        return;
    // The resize below raises a dialog Resize that comes back through eventFilter; this flag stops
    // that second, nested fit.
    m_fitting = true;
    // The dialog's right and bottom margins: its layout's, or else 7 dialog units of its font.
    const QFontMetrics fm(frame->font());
    // Dialog units are a quarter of the average character width across and an eighth of the height
    // down. Example: with width 8 and height 16, both margins are 14.
    int marginX = 7 * fm.averageCharWidth() / 4;
    int marginY = 7 * fm.height() / 8;
    if (frame->layout()) {
        marginX = frame->layout()->contentsMargins().right();
        marginY = frame->layout()->contentsMargins().bottom();
    }
    // The grid's offset inside the frame; the space to the right and below it is what can be used.
    const QPoint topLeft = mapTo(frame, QPoint(0, 0));
    // The frame is outside the cells: what is left for them is the space less the frame.
    const int frameSize = 2 * frameWidth();
    const QSize available(frame->width() - marginX - topLeft.x() - frameSize,
                          frame->height() - marginY - topLeft.y() - frameSize);
    const QSize content = ContentSize();
    // A frame with no size yet is not laid out, so the grid asks for its whole content.
    if (available.width() <= 0 || available.height() <= 0)
        m_fit = ZoGridFit{content, false, false};  // not laid out yet
    else
        m_fit = ZoFitGrid(available, content, verticalScrollBar()->sizeHint().width(),
                          horizontalScrollBar()->sizeHint().height());
    m_fitted = true;
    // A needed bar is forced on so the space reserved for it stays; otherwise bars appear as
    // needed.
    setHorizontalScrollBarPolicy(m_fit.horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(m_fit.verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // Once fitted, sizeHint returns the fit plus the frame. The maximum stops a layout from
    // stretching the grid past its content.
    const QSize total = sizeHint();
    setMaximumSize(total);
    resize(total);
    updateGeometry();
    m_fitting = false;
}

QSize CZoGridWnd::sizeHint() const {
    // Before the first fit, the view's own hint is used.
    if (!m_fitted)
        return QTableView::sizeHint();
    return m_fit.size + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize CZoGridWnd::minimumSizeHint() const {
    // A short grid keeps all its rows in view (the editor scrolls the dialog instead); a
    // long one settles for a few rows and scrolls itself.
    const QSize hint = sizeHint();
    // Example: a hint of 600x900 gives a minimum of 480x240.
    return QSize(std::min(hint.width(), 480), std::min(hint.height(), 240));
}

// Starts from a default style that the virtual query fills; the base query leaves it untouched.
CGridCellStyle CZoGridWnd::CellStyle(int row, int col) {
    CGridCellStyle style;
    GetStyleRowCol(row, col, style);
    return style;
}

void CZoGridWnd::GetStyleRowCol(int, int, CGridCellStyle&) {}

// The base grid stores nothing and returns 0, which StoreCell treats as no change.
int CZoGridWnd::StoreStyleRowCol(int, int, const CGridCellValue&) { return 0; }

void CZoGridWnd::OnClickedButtonRowCol(int, int) {}

void CZoGridWnd::StoreCell(int row, int col, const CGridCellValue& value) {
    // If the grid is destroyed during the store, self becomes null and nothing more runs on it.
    QPointer<CZoGridWnd> self(this);
    // List grids report the row's item first, so the history takes that item's text before it
    // changes.
    if (const auto* list = dynamic_cast<const CZoSEGridWndCore*>(this))
        ZoAboutToEdit(list->ItemNodeOfRow(row));
    const int hint = StoreStyleRowCol(row, col, value);
    // A hint of 0 means nothing changed, so there is no redraw and no document update.
    if (!self || hint == 0)
        return;
    // The grid is redrawn before the dialog is told, so it shows the stored value whichever way
    // the dialog reacts.
    Redraw();
    UpdateDoc(hint);
}

void CZoGridWnd::UpdateDoc(int hint) {
    if (CZoSEDlgBase* dialog = Dialog())
        dialog->UpdateDoc(hint);
}

bool CZoGridWnd::GetCurrentCell(int& row, int& col) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    // Converted to the grid's 1-based numbering.
    row = current.row() + 1;
    col = current.column() + 1;
    return true;
}

void CZoGridWnd::SetCurrentCell(int row, int col) {
    // Column 0 is raised to 1, since headings cannot be current. NoUpdate moves the current cell
    // without touching the selection.
    const QModelIndex index = IndexOf(row, std::max(col, 1));
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

std::vector<CZoGridWnd::RowRange> CZoGridWnd::GetSelectedRowRanges() const {
    std::vector<RowRange> ranges;
    const int cols = m_model->columnCount({});
    if (cols == 0 || !selectionModel())
        return ranges;
    std::vector<int> rows;
    // Only ranges spanning every column count as selected rows; partial cell selections are
    // ignored. Example: rows 3 and 4 and row 5 selected give one range from 3 to 5.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        if (r.left() == 0 && r.right() == cols - 1)
            for (int row = r.top(); row <= r.bottom(); ++row)
                rows.push_back(row + 1);
    // Overlapping selection ranges can list a row twice; sorting and removing duplicates let the
    // merge below join neighbours.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (!ranges.empty() && ranges.back().bottom + 1 == row)
            ranges.back().bottom = row;
        else
            ranges.push_back({row, row});
    }
    return ranges;
}

void CZoGridWnd::SelectRows(int top, int bottom) {
    const QModelIndex from = IndexOf(top, 1);
    // Spans every column. Rows outside the grid, or a grid with no columns, give an invalid index
    // and select nothing.
    const QModelIndex to = IndexOf(bottom, m_model->columnCount({}));
    if (from.isValid() && to.isValid())
        selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void CZoGridWnd::ClearSelection() {
    if (selectionModel())
        selectionModel()->clearSelection();
}

// Row 0 or column 0 give an invalid index, because headings are not cells.
QModelIndex CZoGridWnd::IndexOf(int row, int col) const { return m_model->index(row - 1, col - 1); }

QRect CZoGridWnd::CellRect(int row, int col) const { return visualRect(IndexOf(row, col)); }

void CZoGridWnd::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the click has already set the current cell and selection
    // before editing.
    QTableView::mousePressEvent(event);
    // A click activates the cell: editable cells open their editor at once.
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier ||
        state() == QAbstractItemView::EditingState)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return;
    const CGridCellStyle style = CellStyle(index.row() + 1, index.column() + 1);
    // A click on a file cell's button is left to editorEvent, which opens the file dialog instead
    // of the text editor.
    if (style.kind == ZoCellKind::FileName &&
        FileButtonRect(visualRect(index)).contains(event->position().toPoint()))
        return;
    edit(index);
}

bool CZoGridWnd::eventFilter(QObject* watched, QEvent* event) {
    // Before the first fit there is nothing to adjust. The event is not consumed, so the dialog
    // still handles it.
    if (watched == m_dialogWidget.data() && m_fitted &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        SizeToDialog();
    } else if (event->type() == QEvent::Paint && m_corner && watched == m_corner) {
        auto* corner = static_cast<QAbstractButton*>(watched);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.textAlignment = Qt::AlignCenter;
        const CGridCellStyle style = CellStyle(0, 0);
        opt.text = style.DisplayText();
        // A read-only corner uses the same grey as read-only cells.
        if (style.readOnly)
            opt.palette.setColor(QPalette::ButtonText, QColor(160, 160, 160));
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

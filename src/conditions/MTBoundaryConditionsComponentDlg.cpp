/*
 * Shows the form of one boundary: a heading with its title and code, then one row per fraction
 * with a link, the value's type text and the value itself. SetData clears the grid and rebuilds it
 * from the component's items each time it runs. A clicked link carries the fraction number as its
 * target, and OpenFraction selects that item in the host's tree. RowTexts reads the shown texts
 * back by row.
 */
#include "MTBoundaryConditionsComponentDlg.h"

#include "MTBoundaryConditionsKiv.h"
#include "widgets/ZoEditStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

IMPLEMENT_DYNCREATE_DLG(CMTBoundaryConditionsComponentDlg)

namespace {
QString Q(const CString& s) { return QString::fromStdString(s); }

// What a value is, in the words of its form: a constant in the user's unit, or its file.
QString ValueText(const CMTBoundaryConditionsComponentItemKiv& item) {
    // Only type 1 shows a value; for any other type the value cell stays empty next to the type
    // text.
    if (item.Type() != 1)
        return {};
    // A non-zero format means the value comes from a file; with no file chosen the cell reads "no
    // data file chosen".
    if (item.Format() != 0) {
        const CString& file = item.QrdData()->FileName();
        return file.empty() ? QObject::tr("no data file chosen") : QObject::tr("from %1").arg(Q(file));
    }
    CZoEditStyle style;
    style.SetOvuUnitBaseGroup(item.OvuType());
    const CString unit = style.UnitName();
    const QString value = style.Format(item.Constant(), ZoNumberKind::Double);
    // The unit name follows the number unless the unit is empty or "()", in which case the number
    // stands alone.
    return unit.empty() || unit == "()" ? value : QStringLiteral("%1 %2").arg(value, Q(unit));
}
}  // namespace

CMTBoundaryConditionsComponentDlg::CMTBoundaryConditionsComponentDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_boundary(new QLabel(this)), m_values(new QGridLayout) {
    HelpID(5014);
    m_boundary->setObjectName("boundary");
    m_values->setHorizontalSpacing(18);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_boundary);
    layout->addLayout(m_values);
    auto* note = new QLabel(tr("Each fraction's value is edited on its own page."), this);
    note->setEnabled(false);
    layout->addWidget(note);
    layout->addStretch(1);
}

void CMTBoundaryConditionsComponentDlg::SetData() {
    CZoSEDlgBase::SetData();
    auto* component = Section<CMTBoundaryConditionsComponentKiv>();
    m_boundary->setText(component ? tr("Boundary %1, code %2").arg(Q(component->GetTitle())).arg(component->BoundaryCode())
                                  : QString());
    // Takes every old cell out and deletes its label, so rebuilding does not stack rows on top of
    // the old ones.
    while (QLayoutItem* old = m_values->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    if (!component)
        return;
    for (int k = 1; k <= component->GetItemCount(); ++k) {
        const CMTBoundaryConditionsComponentItemKiv* item = component->GetItem(k);
        if (!item)
            continue;
        // The link target is just the number k, which the click handler turns back into an int.
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(k).arg(Q(item->GetTitle()).toHtmlEscaped()), this);
        link->setObjectName(QStringLiteral("fraction%1").arg(k));
        link->setToolTip(tr("Open the page of this value"));
        connect(link, &QLabel::linkActivated, this, [this](const QString& which) { OpenFraction(which.toInt()); });
        // Rows start at 1, so row k holds fraction k, as RowTexts expects.
        m_values->addWidget(link, k, 0);
        m_values->addWidget(new QLabel(Q(item->TypeText()), this), k, 1);
        m_values->addWidget(new QLabel(ValueText(*item), this), k, 2);
    }
    // The empty fourth column takes up the spare width, so the three text columns keep their
    // natural size.
    m_values->setColumnStretch(3, 1);
}

QStringList CMTBoundaryConditionsComponentDlg::RowTexts(int fraction) const {
    QStringList texts;
    for (int c = 0; c < 3; ++c) {
        QLayoutItem* cell = m_values->itemAtPosition(fraction, c);
        // A missing cell or a widget that is not a label gives an empty text, so the list always
        // has three entries.
        auto* label = cell ? qobject_cast<QLabel*>(cell->widget()) : nullptr;
        texts << (label ? label->text() : QString());
    }
    return texts;
}

void CMTBoundaryConditionsComponentDlg::OpenFraction(int fraction) {
    auto* component = Section<CMTBoundaryConditionsComponentKiv>();
    // Does nothing without a section, a host, or an item at that number.
    if (component && Host())
        if (CZoSEKivBase* item = component->GetItem(fraction))
            Host()->SelectTreeItem(item);
}

/*
 * Shows the fraction distribution as a grid with one row per bed layer and one column per
 * fraction, after a leading label column. SetColumns rebuilds the headings only when the model's
 * number of fractions has changed. Each cell reads and writes the share that the fraction in its
 * column has in the layer item of its row.
 */
#include "InitialConditionsFractionDistributionGrid.h"

#include <QHeaderView>

CInitialConditionsFractionDistributionGrid::CInitialConditionsFractionDistributionGrid(
    QWidget* parent)
    : CFemGridWnd(parent) {
    setObjectName("distributionGrid");
}

void CInitialConditionsFractionDistributionGrid::Initialize(
    CZoSEDlgBase* dialog, CInitialConditionsFractionDistributionKiv* list) {
    CFemGridWnd::Initialize(dialog, list);
    QFont bold = verticalHeader()->font();
    bold.setBold(true);
    verticalHeader()->setFont(bold);
    SetColumns();
}

void CInitialConditionsFractionDistributionGrid::SetColumns() {
    const CParameterSelectionKiv* model = ModelDefinition(GetList());
    // A missing model or a negative count gives no fraction columns.
    const int fractions = model ? std::max(model->NumberOfFractions(), 0) : 0;
    if (fractions == m_fractions)
        return;
    m_fractions = fractions;
    // The empty first heading sits over the layer labels; e.g. 3 fractions give "", "Fraction 1",
    // "Fraction 2" and "Fraction 3".
    std::vector<CString> headings{""};
    for (int j = 1; j <= fractions; ++j)
        headings.push_back(FormatString("Fraction %d", j));
    SetColumnHeadings(headings);
}

void CInitialConditionsFractionDistributionGrid::GetStyleRowCol(int row, int col,
                                                                CGridCellStyle& style) {
    // Column 0 of each data row is a fixed label, so row 2 reads "Layer 2".
    if (row > 0 && col == 0) {
        style.SetStatic(FormatString("Layer %d", row));
        return;
    }
    CFemGridWnd::GetStyleRowCol(row, col, style);
}

void CInitialConditionsFractionDistributionGrid::GetItemStyle(
    CInitialConditionsFractionDistributionItemKiv* layer, int, int col, CGridCellStyle& style) {
    // A column beyond the layer's fractions (the number just fell) shows nothing.
    if (const auto* element = layer->GetItem(col))
        style.SetNumber(element->ConstantValue(), CZoEditStyle::Declared(element, "constant_value"),
                        ZoNumberKind::Float)
            .SetToolTip("Share of the fraction in the layer [%]");
    else
        style.SetStatic("").SetReadOnly();
}

int CInitialConditionsFractionDistributionGrid::StoreItem(
    CInitialConditionsFractionDistributionItemKiv* layer, int, int col,
    const CGridCellValue& value) {
    auto* element = layer->GetItem(col);
    // A column with no element, or input that is not a number, stores nothing and returns 0, so no
    // change is reported.
    if (!element || value.kind != ZoCellKind::Number)
        return 0;
    element->ConstantValue(static_cast<float>(value.number));
    return kHintValueChanged;
}

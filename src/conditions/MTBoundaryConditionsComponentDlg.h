#pragma once

#include "widgets/ZoSEDlgBase.h"

class QGridLayout;
class QLabel;

// One boundary: what its fractions' values are, each a link to the value's own form, where
// it is edited.
class CMTBoundaryConditionsComponentDlg : public CZoSEDlgBase {
    Q_OBJECT
public:
    explicit CMTBoundaryConditionsComponentDlg(QWidget* parent = nullptr);
    void SetData() override;

    // Row r (from 1): the link, the type and the value, as shown.
    QStringList RowTexts(int fraction) const;
    // Follows the link of a fraction, as a click does.
    void OpenFraction(int fraction);

private:
    QLabel* m_boundary;
    QGridLayout* m_values;
};

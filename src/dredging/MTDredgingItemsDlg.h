/*
 * Declares the page for a single dredger, made through the dynamic dialog creation its source
 * registers. The class keeps pointers to its child widgets and exposes them through accessors, and
 * the page's actions are public methods. The page is driven by the base class's Initialize and
 * SetData. The map pointer stays null until Initialize finds a dredger.
 */
#pragma once

#include "widgets/ZoSEDlgBase.h"

#include <array>

class CMTDredgingFractionGrid;
class CMTDredgingItemsKiv;
class CMTDredgingMapDlg;
class CZoNumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// One dredger: where its spill is released, its load, the split over the fractions, the
// projection of its track and the time series that gives track, rate and spill.
class CMTDredgingItemsDlg : public CZoSEDlgBase {
    Q_OBJECT
public:
    // Pairs of shown text and pattern separated by '|', ended by "||".
    static constexpr const char* kSelectorFilter =
        "timeseries (*.qrd0) |*.qrd0|All files (*.*) |*.*||";

    explicit CMTDredgingItemsDlg(QWidget* parent = nullptr);
    void Initialize() override;
    void SetData() override;

    // The accessors return the child widgets, which the page owns as their Qt parent.
    QComboBox* SpillBox() const { return m_spill; }
    QLabel* SpillLabel() const { return m_spillLabel; }
    QCheckBox* UpdateDredgerBox() const { return m_updateDredger; }
    CZoNumberEdit* InitialMassEdit() const { return m_initialMass; }
    CZoNumberEdit* MaximumMassEdit() const { return m_maximumMass; }
    CMTDredgingFractionGrid* FractionGrid() const { return m_fractions; }
    QComboBox* ProjectionBox() const { return m_projection; }
    QLineEdit* FileNameEdit() const { return m_fileName; }
    // The index is 0 to 3 and is not checked.
    QLineEdit* ItemEdit(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    QPushButton* SelectButton() const { return m_select; }
    QPushButton* ViewButton() const { return m_view; }
    // The time series made in a table, or the named one changed there.
    QPushButton* NewButton() const { return m_new; }
    QPushButton* EditButton() const { return m_edit; }
    // Null until Initialize finds a dredger.
    CMTDredgingMapDlg* MapPage() const { return m_map; }

    void OnSelect();
    void OnView();
    void OnNew();
    void OnEdit();

private:
    CMTDredgingItemsKiv* Dredger() const;
    void StoreProjection();
    void ShowItems();

    QLabel* m_spillLabel;
    QComboBox* m_spill;
    QCheckBox* m_updateDredger;
    CZoNumberEdit* m_initialMass;
    CZoNumberEdit* m_maximumMass;
    QLabel* m_initialUnit;
    QLabel* m_maximumUnit;
    CMTDredgingFractionGrid* m_fractions;
    QComboBox* m_projection;
    QLineEdit* m_fileName;
    // In the order x, y, rate of dredged mass and spill.
    std::array<QLineEdit*, 4> m_items;
    QPushButton* m_select;
    QPushButton* m_view;
    QPushButton* m_new;
    QPushButton* m_edit;
    CMTDredgingMapDlg* m_map = nullptr;
    // Initialize appends the map or a stretch to this layout.
    QVBoxLayout* m_layout;
};

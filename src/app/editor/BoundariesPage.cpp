// The open boundaries of the mesh, named and coded.
#include "HostListPage.h"

#include "HelpTopics.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"

using namespace hostpage;

namespace {

// Each row is one item of the CBoundaryNamesKiv section: column 0 shows its identifier and column
// 1 its integer code, and the list, new items and the fixed reason all come from that same
// section.
class CBoundariesPage : public CListPage {
public:
    CBoundariesPage() : CListPage(kHelpBoundaries, {tr("Name"), tr("Code")}) {}

protected:
    QString GroupTitle() const override { return tr("Open boundaries of the mesh"); }
    int ColumnWidth(int) const override { return 60; }
    CZoSEKivListBaseInterface* List() const override { return Section<CBoundaryNamesKiv>(); }
    CZoSEKivBase* AppendToList() override { return Section<CBoundaryNamesKiv>()->Append(); }
    QString BaseName() const override { return tr("Boundary"); }
    int MapOverlay() const override { return MapPage()->BoundaryOverlay(); }
    QString FixedReason() const override {
        return QString::fromUtf8(Section<CBoundaryNamesKiv>()->FixedReason());
    }
    // Column 0 gets the identifier; any other column is taken as the code and right-aligned like a
    // number.
    void FillCell(int index, int column, QTableWidgetItem* item) override {
        const CBoundaryNameKiv* b = Section<CBoundaryNamesKiv>()->GetItem(index);
        if (column == 0) {
            item->setText(Q(b->Identifier()));
        } else {
            item->setText(QString::number(b->BoundaryCode()));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    void StoreCell(int index, int column, QTableWidgetItem* item) override {
        CBoundaryNameKiv* b = Section<CBoundaryNamesKiv>()->GetItem(index);
        if (!b)
            return;
        // A name that Rename refuses is replaced by the stored one, because SetData fills the
        // table again from the section.
        if (column == 0) {
            if (!Rename(b, item->text()))
                SetData();
            return;
        }
        // " 12 " is trimmed and parses to 12. Text that does not parse, or a code equal to the
        // stored one, only redraws the stored value, so the document is not marked as changed.
        bool ok = false;
        const int code = item->text().trimmed().toInt(&ok);
        if (ok && code != b->BoundaryCode()) {
            b->BoundaryCode(code);
            UpdateDoc(kHintValueChanged);
        } else {
            SetData();
        }
    }
};

}  // namespace

CZoSEDlgBase* NewBoundariesPage() { return new CBoundariesPage; }

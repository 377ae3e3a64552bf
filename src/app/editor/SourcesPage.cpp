// The hydrodynamic point sources with their positions, with their map.
#include "HostListPage.h"

#include "HelpTopics.h"
#include "hydro/HDSourcesKiv.h"



using namespace hostpage;

namespace {

// A list page over the point sources of CHDSourcesKiv. FillCell shows each source in a row, and
// StoreCell writes an edited cell back into that same source by its index.
class CSourcesPage : public CListPage {
public:
    // The column order set here (Name 0, Included 1, X 2, Y 3) is the one FillCell and StoreCell
    // switch on.
    CSourcesPage() : CListPage(kHelpSources, {tr("Name"), tr("Included"), tr("X"), tr("Y")}) {}

protected:
    QString GroupTitle() const override { return tr("Point sources of the flow model"); }
    int ColumnWidth(int column) const override { return column == 1 ? 0 : 80; }
    CZoSEKivListBaseInterface* List() const override { return Section<CHDSourcesKiv>(); }
    CZoSEKivBase* AppendToList() override { return Section<CHDSourcesKiv>()->Append(); }
    QString BaseName() const override { return tr("Source"); }
    int MapOverlay() const override { return MapPage()->SourceOverlay(); }
    int MinimumWidth() const override { return 560; }
    bool HasGisImport() const override { return true; }
    gis::ImportTarget GisTarget() const override { return {gis::ImportTarget::Kind::Sources, 0}; }
    // Column 0 shows the name and column 1 a check box. Any other column shows a number, X for
    // column 2 and Y otherwise.
    void FillCell(int index, int column, QTableWidgetItem* item) override {
        const CHDSourceItemKiv* s = Section<CHDSourcesKiv>()->GetItem(index);
        switch (column) {
        case 0:
            item->setText(Q(s->Name()));
            break;
        case 1:
            // The cell becomes checkable and not editable, so Included is changed only through its
            // check state and never as text.
            SetFlags(item, (item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            item->setCheckState(s->Include() ? Qt::Checked : Qt::Unchecked);
            break;
        default:
            item->setText(FormatNumber(column == 2 ? s->X() : s->Y()));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // An index with no source is ignored. A name, a check state or a number that cannot be taken
    // makes the page call SetData instead of updating the document.
    void StoreCell(int index, int column, QTableWidgetItem* item) override {
        CHDSourceItemKiv* s = Section<CHDSourcesKiv>()->GetItem(index);
        if (!s)
            return;
        if (column == 0) {
            if (!Rename(s, item->text()))
                SetData();
            return;
        }
        if (column == 1) {
            const bool on = item->checkState() == Qt::Checked;
            // Include() is compared as a number (nonzero means on), so the document is updated
            // only when the check really flips. Setting the same state again costs no update.
            if (on != (s->Include() != 0)) {
                s->Include(on);
                UpdateDoc(kHintValueChanged);
            }
            return;
        }
        bool ok = false;
        // The C locale reads the text, so only a point is a decimal separator: " 2.5 " reads as
        // 2.5 once trimmed, while "2,5" fails.
        const double v = QLocale::c().toDouble(item->text().trimmed(), &ok);
        if (!ok) {
            SetData();
            return;
        }
        // Only columns 2 and 3 reach here. Column 2 is X, and column 3 (or any higher one) is Y.
        if (column == 2)
            s->X(v);
        else
            s->Y(v);
        UpdateDoc(kHintValueChanged);
    }
};

}  // namespace

CZoSEDlgBase* NewSourcesPage() { return new CSourcesPage; }

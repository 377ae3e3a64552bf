/*
 * Creates an output point at the place PlaceOfNewItem gives for the domain, when it gives one, and
 * names it "Point N", where N is one more than the parent list's item count, or 1 if the parent is
 * not a list.
 */
#include "MTOutputCoordItemKiv.h"

#include "fem/DomainKiv.h"
#include "fem/NewItemPlace.h"
#include "setupeditor/ZoSEKivListBase.h"

CMTOutputCoordItemKiv::CMTOutputCoordItemKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("MTOutputCoords", "", parent) {
    if (NewItemPlace place; PlaceOfNewItem(Domain(this), &place)) {
        m_x = place.x;
        m_y = place.y;
        m_z = place.z;
    }
    const auto* list = dynamic_cast<const CZoSEKivListBaseInterface*>(parent);
    m_name = FormatString("Point %d", (list ? list->GetItemCount() : 0) + 1);
}

/*
 * Picks the editing page for a setup-tree node by comparing its address with each node the setup
 * document holds. The first match builds a new page of that kind, and an unmatched node gets null.
 */
#include "HostDataPages.h"

#include "HostPage.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "host/ModuleSelection.h"
#include "host/SetupDocument.h"
#include "hydro/HDDensityKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "hydro/HDWindForcingKiv.h"

CZoSEDlgBase* CreateHostDataPage(CZoSEKivBase* node, const CSetupDocument& doc) {
    // The test compares identity, not content, so a copy of one of these nodes finds no page.
    if (node == doc.GetModuleSelection())
        return NewModulesPage();
    if (node == doc.GetDomain())
        return NewDomainPage();
    if (node == doc.GetBoundaryNames())
        return NewBoundariesPage();
    if (node == doc.GetPeriod())
        return NewPeriodPage();
    if (node == doc.GetSources())
        return NewSourcesPage();
    if (node == doc.GetDensity())
        return NewDensityPage();
    if (node == doc.GetWind())
        return NewWindPage();
    return nullptr;
}

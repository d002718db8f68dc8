#pragma once

#include <vector>

#include <QString>

#include "drawing/layout_node.h"
#include "kp/kp_significators.h"
#include "objects/kp/kp_table_frame.h"

namespace kelvora {

// The KP significator tables: cuspal (each cusp's sub lord and the houses it signifies), general
// by house and by planet, and prime (each planet's houses beside its sub lord's). All take their
// rows from the one signification rule of `kp/kp_significators.h`.

// Cusp, SL, Significators; the cusp label opens its cusp and the sub lord its body on screen.
LayoutNode cuspalSignificatorsTable(const KPTableSettings& settings, const QString& title,
    std::vector<CuspSignificatorRow> rows, const VedicRenderContext& context);

// Cusp, In Star Of Occupants, Occupants, In Star Of Owner, Owner.
LayoutNode generalSignificatorsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<HouseSignificatorRow>& rows, const VedicRenderContext& context);

// Planet, D1 … D4; the planet opens its body.
LayoutNode generalSignificatorPlanetsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<PlanetSignificatorRow>& rows, const VedicRenderContext& context);

// "Starwise", planet, "(sub lord)", "Subwise": the planet's houses and its sub lord's; padding 1.
LayoutNode primeSignificatorsTable(const KPTableSettings& settings, const QString& title,
    std::vector<PrimeSignificatorRow> rows, const VedicRenderContext& context);

} // namespace kelvora

#pragma once

#include "charts/transit_search.h"

namespace kelvora::test {

// The transit settings of the tests: Lahiri, mean nodes, no correction.
inline TransitSettings lahiriSettings()
{
    TransitSettings settings;
    settings.siderealMode = SiderealMode {sidereal_mode::lahiri};
    return settings;
}

} // namespace kelvora::test

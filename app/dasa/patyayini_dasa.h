#pragma once

#include <span>
#include <vector>

#include "dasa/dasa_period.h"

namespace kelvora {

// The lord number of the Ascendant's Patyayini periods.
inline constexpr std::int64_t kPatyayiniAscendant = 100;

// The Patyayini dasa of an annual chart: one dasa year from the annual return divided among the
// seven planets (longitudes Sun .. Saturn) and the Ascendant in proportion to the steps between
// their sorted degrees inside their signs. Eight main periods in time order, each with eight
// sub-periods. Throws ArgumentError unless there are seven finite longitudes, a finite Ascendant
// and a finite year length above 0, and when every degree is 0.
std::vector<DasaPeriod> patyayiniDasaPeriods(
    std::span<const double> longitudes, Moment annualStart, double ascendantLongitude, double yearDays);

} // namespace kelvora

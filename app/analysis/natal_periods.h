#pragma once

#include <vector>

#include "common/moment.h"
#include "dasa/dasa_period.h"
#include "dasa/vimshottari_dasa.h"
#include "settings/app_settings.h"

// The period lists of the natal and the annual layer. Moments are wall times of the chart's place
// held as moments.

namespace kelvora {

// Days of a dasa year by "daysInDasa": 360, 365.25 or 327.85.
double dasaYearDaysOf(const AppSettings& settings);

// The nine natal Vimshottari mahadashas from the Moon, each with its sub-periods to `levels`
// levels (five: down to pran).
VimshottariTree natalPeriodsOf(
    Moment birthLocal, double moonLongitude, const AppSettings& settings, int levels = kVimshottariLevels);

// The nine Muddha (annual Vimshottari) periods of annual year `year`, sharing one dasa year: the
// first lord is the Moon's nakshatra lord moved on by the year, begun before the solar return by
// the part of the nakshatra the annual Moon has crossed. Each has its nine sub-periods.
std::vector<DasaPeriod> muddhaDasaPeriods(
    int year, Moment solarReturnLocal, double annualMoonLongitude, const AppSettings& settings);

} // namespace kelvora

/*
 * Builds the natal and annual dasa periods, both on the year length the settings choose. The
 * annual list starts before the solar return and chains nine periods end to start.
 */
#include "analysis/natal_periods.h"

#include <chrono>
#include <cmath>

#include "astro/nakshatra.h"
#include "common/math_util.h"
#include "dasa/vimshottari_dasa.h"

namespace kelvora {

double dasaYearDaysOf(const AppSettings& settings)
{
    return dasaYearDays(enumMemberText(settings.daysInDasa));
}

VimshottariTree natalPeriodsOf(Moment birthLocal, double moonLongitude, const AppSettings& settings, int levels)
{
    return natalVimshottariPeriods(birthLocal, moonLongitude, dasaYearDaysOf(settings), levels);
}

std::vector<DasaPeriod> muddhaDasaPeriods(
    int year, Moment solarReturnLocal, double annualMoonLongitude, const AppSettings& settings)
{
    const double yearDays = dasaYearDaysOf(settings);
    const double x = annualMoonLongitude / kNakshatraWidth;
    const double nakshatra = std::floor(x);
    // With the Moon at 100 degrees, x is 7.5; in year 30 the first lord is (30 + 7) mod 9 = 1. If
    // that lord has 20 years and the dasa year 360 days, elapsed is 0.5 * 20 * 360 / 120 = 30
    // days.
    const int first = posMod(year + static_cast<int>(nakshatra), 9);
    const double elapsed = (x - nakshatra) * kVimshottariYears[static_cast<std::size_t>(first)] * yearDays / 120.0;

    std::vector<DasaPeriod> periods;
    periods.reserve(9);
    Moment start = std::chrono::floor<std::chrono::seconds>(solarReturnLocal) - durationOfDasaDays(elapsed);
    for (int k = 0; k < 9; ++k) {
        DasaPeriod period;
        period.lord = (first + k) % 9;
        period.start = start;
        period.end
            = start + durationOfDasaDays(kVimshottariYears[static_cast<std::size_t>(period.lord)] * yearDays / 120.0);
        // The split needs the lord, start and end set above.
        splitIntoSubPeriods(period, yearDays);
        start = period.end;
        periods.push_back(std::move(period));
    }
    return periods;
}

} // namespace kelvora

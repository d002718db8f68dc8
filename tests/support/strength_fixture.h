#pragma once

#include <chrono>

#include "astro/body_index.h"
#include "charts/mean_planets.h"
#include "common/math_util.h"
#include "common/moment.h"
#include "vedic/shadbala.h"
#include "vedic/time_lord_points.h"

namespace kelvora::test {

// A made-up chart: the planets at the given longitudes, equal houses from `ascendant`, no
// ayanamsa, and a solar day of 2000-01-01 UTC with sunrise 06:00, noon 12:00, sunset 18:00 and
// the next sunrise at 06:00 on the 2nd; the birth at 09:00, in the first half of the day.
inline ChartStrengthInput chartAt(const PlanetLongitudes& planets, double ascendant = 0.0)
{
    ChartStrengthInput chart;
    chart.planetLongitudes = planets;
    for (int h = 0; h < 12; ++h) {
        chart.cuspLongitudes[static_cast<std::size_t>(h)] = posMod(ascendant + 30.0 * h, 360.0);
    }
    chart.sunrise = momentOfUtc(2000, 1, 1, 6);
    chart.solarNoon = momentOfUtc(2000, 1, 1, 12);
    chart.sunset = momentOfUtc(2000, 1, 1, 18);
    chart.nextSunrise = momentOfUtc(2000, 1, 2, 6);
    chart.birth = momentOfUtc(2000, 1, 1, 9);
    chart.meanPlanets = meanPlanets(chart.birth, 2000);
    chart.timeLords = kalaBalaLordPoints({std::chrono::year(2000) / 1 / 1, 6, 7.5});
    return chart;
}

// A computed chart: 1985-07-15 01:00 UT (06:30 IST, a Monday) at New Delhi, 77.2 E 28.6 N,
// Lahiri ayanamsa, Placidus houses. Swiss Ephemeris 2.10.03 with Debian's swe-basic-data:
//   swetest -b15.7.1985 -ut1:00:00 -sid1 -p0123456 -fPl -head -eswe
//   swetest -b15.7.1985 -ut1:00:00 -sid1 -house77.2,28.6,P -fPl -head -p
//   swetest -b14.7.1985 -ut12:00 -p0 -rise -geopos77.2,28.6,0 -n2 -head
//   swetest -b14.7.1985 -ut12:00 -p0 -metr -geopos77.2,28.6,0 -n2 -head
// The Sun and Mars stand 0.94 degrees apart (the Sun takes no part in war).
inline ChartStrengthInput delhiChart1985()
{
    ChartStrengthInput chart;
    chart.planetLongitudes = {88.8457601, 53.9108850, 89.7809046, 115.3592040, 290.9055141, 45.7964380, 207.9096864};
    chart.cuspLongitudes = {100.0835382, 123.7606974, 151.3293183, 183.3232092, 217.4101276, 250.1325804, 280.0835382,
        303.7606974, 331.3293183, 3.3232092, 37.4101276, 70.1325804};
    chart.ayanamsa = 23.6519264;
    chart.birth = momentOfUtc(1985, 7, 15, 1);
    chart.sunrise = momentOfUtc(1985, 7, 15, 0, 3, 8, 600'000);
    chart.solarNoon = momentOfUtc(1985, 7, 15, 6, 57, 5, 100'000);
    chart.sunset = momentOfUtc(1985, 7, 15, 13, 50, 47, 400'000);
    chart.nextSunrise = momentOfUtc(1985, 7, 16, 0, 3, 39, 700'000);
    chart.meanPlanets = meanPlanets(chart.birth, 1985);
    const double ghatis = static_cast<double>((chart.birth - chart.sunrise).count()) / (24.0 * 60'000'000.0);
    chart.timeLords = kalaBalaLordPoints({std::chrono::year(1985) / 7 / 15, 1, ghatis});
    return chart;
}

} // namespace kelvora::test

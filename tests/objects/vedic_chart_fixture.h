#pragma once

#include <algorithm>
#include <cmath>

#include "objects/vedic_object_settings.h"

namespace kelvora::test {

// A small made-up chart: ascendant at 95° (Cancer), bodies Sun … Fortuna at fixed longitudes,
// equal houses from the ascendant with bhava bounds 15° either side, transit bodies 40° on, and
// ashtakavarga tables whose bindus follow a simple pattern so that sums are known.
inline VedicChartData vedicFixtureChart()
{
    VedicChartData data;
    const double natal[] = {120.0, 33.5, 250.25, 100.0, 8.0, 300.0, 181.0, 45.0, 225.0, 10.0, 20.0, 30.0, 200.0};
    std::vector<ChartPoint> bodies;
    std::vector<ChartPoint> transit;
    for (int i = 0; i < 13; ++i) {
        ChartPoint p;
        p.index = i;
        p.longitude = natal[i];
        p.isGraha = i < 9;
        bodies.push_back(p);
        p.longitude = std::fmod(natal[i] + 40.0, 360.0);
        transit.push_back(p);
    }
    std::vector<HouseCusp> houses;
    std::vector<HouseCusp> transitHouses;
    for (int h = 0; h < 12; ++h) {
        HouseCusp c;
        c.index = h;
        c.kpCusp = std::fmod(95.0 + 30.0 * h, 360.0);
        c.bhavaMiddle = c.kpCusp;
        c.bhavaStart = std::fmod(c.kpCusp + 345.0, 360.0);
        c.bhavaEnd = std::fmod(c.kpCusp + 15.0, 360.0);
        houses.push_back(c);
        c.kpCusp = std::fmod(c.kpCusp + 40.0, 360.0);
        transitHouses.push_back(c);
    }
    data.lists.storeBodies(PositionSetKind::natal, bodies);
    data.lists.storeHouses(PositionSetKind::natal, houses);
    data.lists.storeBodies(PositionSetKind::transit, transit);
    data.lists.storeHouses(PositionSetKind::transit, transitHouses);
    data.atmakaraka = 2; // Mars at 250.25°
    for (int k = 0; k < 8; ++k) {
        std::array<SignValues, 8> table {};
        SignValues totals {};
        SignValues trikona {};
        SignValues ekadhipatiya {};
        for (int row = 0; row < 8; ++row) {
            for (int s = 0; s < 12; ++s) {
                table[row][s] = (row + s + k) % 3 == 0 ? 1 : 0;
                totals[s] += table[row][s];
            }
        }
        for (int s = 0; s < 12; ++s) {
            trikona[s] = std::max(0, totals[s] - 1);
            ekadhipatiya[s] = s % 2 == 0 ? trikona[s] : 0;
        }
        data.ashtakavargaContributions.push_back(table);
        data.ashtakavargaTotals.push_back(totals);
        data.trikonaReduced.push_back(trikona);
        data.ekadhipatiyaReduced.push_back(ekadhipatiya);
    }
    data.gulikaadi = {10.0, 40.0, 70.0, 100.0, 130.0, 160.0, 190.0};
    data.dhoomaadi = {220.0, 250.0, 280.0, 310.0, 340.0};
    data.sunrise = SunriseReckoning {100.0, 12.5};
    return data;
}

} // namespace kelvora::test

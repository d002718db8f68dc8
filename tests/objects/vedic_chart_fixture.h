#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/chart_analysis.h"

namespace kelvora::test {

// A small made-up analysis: ascendant at 95° (Cancer), bodies Sun … Fortuna at fixed longitudes,
// equal houses from the ascendant with bhava bounds 15° either side, transit bodies 40° on, and
// ashtakavarga tables whose bindus follow a simple pattern so that sums are known. Table k of the
// pattern is kind index k (0 ascendant, 1 Sun … 7 Saturn); the analysis keeps the ascendant last.
inline ChartAnalysis vedicFixtureChart()
{
    ChartAnalysis analysis;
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
    analysis.natalPoints = std::make_shared<const std::vector<ChartPoint>>(bodies);
    analysis.natalCusps = std::make_shared<const std::vector<HouseCusp>>(houses);
    analysis.transitPoints = std::make_shared<const std::vector<ChartPoint>>(transit);
    analysis.transitCusps = std::make_shared<const std::vector<HouseCusp>>(transitHouses);

    auto values = std::make_shared<NatalDerivedValues>();
    values->charaKarakas.ranks[0] = 2; // Mars at 250.25°
    for (int row = 0; row < 8; ++row) {
        const int k = row == 7 ? 0 : row + 1;
        PrastaraTable table {};
        SignPointsRow totals;
        SignPointsRow trikona;
        SignPointsRow ekadhipatiya;
        for (int contributor = 0; contributor < 8; ++contributor) {
            for (int s = 0; s < 12; ++s) {
                table[contributor][s] = (contributor + s + k) % 3 == 0 ? 1 : 0;
                totals.points[s] += table[contributor][s];
            }
        }
        for (int s = 0; s < 12; ++s) {
            trikona.points[s] = std::max(0, totals.points[s] - 1);
            ekadhipatiya.points[s] = s % 2 == 0 ? trikona.points[s] : 0;
        }
        values->ashtakavargaPrastara.push_back(table);
        values->binashtakVarga.push_back(totals);
        values->trikonaReductions.push_back(trikona);
        values->ekadhipatiyaReductions.push_back(ekadhipatiya);
    }
    // Gulikaadi points 10°, 40° … 190° for Sun … Saturn, kept out of planet order.
    for (int planet : {3, 0, 6, 1, 5, 2, 4}) {
        PlanetDayPart part;
        part.planet = planet;
        part.ascendantAtStart = 10.0 + 30.0 * planet;
        values->planetDayParts.push_back(part);
    }
    values->shadowPoints = {220.0, 250.0, 280.0, 310.0, 340.0};
    analysis.natalValues = values;

    auto details = std::make_shared<ChartDayDetails>();
    details->sunriseDay.emplace().sunAtSunrise = 100.0;
    details->sunriseDay->ghatisSinceSunrise = 12.5;
    analysis.natalDetails = details;
    return analysis;
}

} // namespace kelvora::test

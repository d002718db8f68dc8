#pragma once

#include <span>
#include <vector>

#include "astro/chart_point.h"

namespace kelvora {

// One body (0 Sun … 8 Ketu) or the ascendant (13) in its sign; retrograde for Sun to Saturn only.
struct ChakraBody {
    int bodyIndex = 0;
    int sign = 0;
    bool retrograde = false;

    friend bool operator==(const ChakraBody&, const ChakraBody&) = default;
};

// What the ashtakavarga wheel and the Sudarshan chakra draw: the three starting signs, the bodies
// (ascendant first) and, for the wheel only, the bindus of the seven planets by sign and their
// contributions (per planet eight rows: Sun … Saturn, then the ascendant, twelve signs each).
struct ChakraModel {
    int ascendantSign = 0;
    int moonSign = 0;
    int sunSign = 0;
    std::vector<ChakraBody> bodies;
    std::vector<std::vector<int>> binduTable;
    std::vector<std::vector<std::vector<int>>> contributionTable;

    friend bool operator==(const ChakraModel&, const ChakraModel&) = default;
};
// The painter reads the same record.
using AshtakavargaChartData = ChakraModel;

// The ashtakavarga a chakra reads: the seven planets' bindu rows and contribution tables.
struct ChakraPoints {
    std::vector<std::vector<int>> rows;
    std::vector<std::vector<std::vector<int>>> tables;
};

// The model of the natal bodies (more than eight) and houses (at least one); `points` only when
// the ashtakavarga is asked for, none then meaning the chart has none. StateErrors "Natal
// positions are unavailable." and "Incomplete Ashtakavarga data." (seven rows of twelve, seven
// tables of eight rows of twelve are needed).
ChakraModel buildChakraModel(
    std::span<const ChartPoint> bodies, std::span<const HouseCusp> houses, bool withPoints, const ChakraPoints* points);

} // namespace kelvora

#pragma once

#include <array>

#include "common/moment.h"

namespace kelvora {

// Mean and apex (sighrocha) longitudes of the planets for the motional strength, by the
// traditional mean-motion rules of shadbala reckoning.
// Sidereal degrees; the Mars, Jupiter and Saturn means are left unreduced (the
// motional strength only takes arcs between them). Index 0 Sun … 6 Saturn; the Sun and Moon get
// no mean or apex longitude of their own (0).
struct MeanPlanets {
    double meanSun = 0.0; // 0 up to 360
    std::array<double, 7> meanLongitude {};
    std::array<double, 7> sighraLongitude {};
};

// The mean planets of a birth instant (UTC). `birthYear` is the chart's civil year; the day
// count runs from 1900-01-01 00:00 UTC plus 0.2111111111111111 day.
// Mars, Jupiter, Saturn: their own mean longitude, the mean Sun as apex. Mercury, Venus: the mean
// Sun as mean longitude, their own apex.
MeanPlanets meanPlanets(Moment birthUtc, int birthYear);

} // namespace kelvora

#pragma once

#include <array>

#include "settings/settings_enums.h"

namespace kelvora {

// Aspect (drishti) strengths of the seven planets Sun to Saturn (index 0 Sun, 1 Moon, 2 Mars,
// 3 Mercury, 4 Jupiter, 5 Venus, 6 Saturn) on each other and on the twelve houses, in virupas
// (60 for a full aspect). The curve is the classical Parashari drishti curve with the special
// aspects of Mars, Jupiter and Saturn; malefics cast negative values.

// The shorter arc between two longitudes, 0 to 180 degrees.
double angularDistance(double a, double b);

// The unsigned aspect value that planet `aspecting` casts across `angle` degrees (the aspected
// longitude minus the aspecting one, 0 up to 360), special aspects included. 0 for angles
// outside 30..300 that no special aspect reaches, and for an angle of 0.
double aspectValue(double angle, int aspecting);

// (Moon − Sun) mod 360 is 180 or more.
bool isMoonWaning(double moonLongitude, double sunLongitude);

// Sidereal longitudes of Sun to Saturn, by index.
using PlanetLongitudes = std::array<double, 7>;

// The aspects of the seven planets on one longitude (a planet's or a house's).
struct AspectList {
    std::array<double, 7> angles {}; // this longitude minus planet l's, plus 360 when negative
    std::array<double, 7> values {}; // signed aspect of planet l on this longitude
    double total = 0.0; // the plain sum of `values`
};

// Aspects on planet `aspected`. A planet casts nothing on itself. The Sun, Mars and Saturn always
// cast negative values and the Moon does while waning; Mercury does when `mercuryNature` is
// `maleficIfWithMalefic` and Mercury shares its sign with the Sun, Mars, Saturn or the waning Moon.
AspectList aspectsOnPlanet(const PlanetLongitudes& planets, int aspected, MercuryNature mercuryNature);

// Aspects on a house from its cusp longitude. Mercury's aspect on a house is never negated.
AspectList aspectsOnHouse(const PlanetLongitudes& planets, double houseLongitude);

// The drik (aspect) strength of an aspect list: a quarter of the total; under `fullWeight` the
// aspects of Jupiter and Mercury count in full. The planets' drik bala and the houses' drishti
// term are both this value.
double drishtiTerm(const AspectList& aspects, JupiterDrikBala weight);

} // namespace kelvora

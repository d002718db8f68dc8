#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "astro/kp_lord_chain.h"

namespace kelvora {

// Astronomical details of an ephemeris body (latitude, speeds, distance, equatorial and horizontal
// position). Its layout belongs to the chart calculation, which defines it; a point only keeps it.
struct BodyAstroDetails;

// One body or point placed on a chart: a planet, a derived point such as Fortuna, or a labelled
// marker of a chart diagram. Created without cached lord chain.
struct ChartPoint {
    // Body index (0 Sun … 8 Ketu, 9 Uranus, 10 Neptune, 11 Pluto, 12 Fortuna, 13 ascendant), or the
    // producer's own ordinal for a derived marker.
    int index = 0;
    double longitude = 0.0; // sidereal degrees, 0 up to 360
    // Present only on points computed from the ephemeris for a moment; immutable once made, so
    // copies of the point may share it.
    std::shared_ptr<const BodyAstroDetails> details;
    bool retrograde = false; // daily motion in longitude not above 0
    bool isGraha = false;
    QString label; // the text of a derived marker; empty for bodies
    // The five-level lord chain, valid only for the longitude it was computed for.
    LordChainCache lordChain;
};

// One house of a chart: its cusp, its bhava bounds and the lord chain of the cusp.
struct HouseCusp {
    int index = 0; // house 0 (first house) to 11
    double kpCusp = 0.0; // cusp longitude, sidereal degrees
    std::optional<double> bhavaMiddle;
    std::optional<double> bhavaStart;
    std::optional<double> bhavaEnd;
    LordChainCache lordChain;
};

} // namespace kelvora

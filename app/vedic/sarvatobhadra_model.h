#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QString>

#include "astro/chart_point.h"

namespace kelvora {

// One body (0 Sun … 8 Ketu) or the ascendant (13) on the 28 nakshatras of the Sarvatobhadra
// chakra.
struct SarvatobhadraMarker {
    int body = 0;
    int nakshatra = 0; // 0 to 27, Abhijit 21
    int pada = 1; // 1 to 4
    bool retrograde = false; // Sun to Saturn only

    friend bool operator==(const SarvatobhadraMarker&, const SarvatobhadraMarker&) = default;
};

// What the Sarvatobhadra chakra draws of a chart: the markers (ascendant first), the Moon's and
// the ascendant's signs, the tithi 1 to 30, the birth weekday (Sunday 0) and the vedha labels
// counted from the Sun and from the Moon, by 28-nakshatra index.
struct SarvatobhadraModel {
    std::vector<SarvatobhadraMarker> markers;
    int moonSign = 0;
    int ascendantSign = 0;
    int tithi = 1;
    std::optional<int> weekday;
    std::map<int, QString> sunVedhaLabels;
    std::map<int, QString> moonVedhaLabels;

    friend bool operator==(const SarvatobhadraModel&, const SarvatobhadraModel&) = default;
};
// The painter reads the same record.
using SarvatobhadraChartData = SarvatobhadraModel;

// A vedha table: counts from the reference nakshatra (itself 1) to label keys.
using VedhaLabelTable = std::array<std::pair<int, const char*>, 8>;
const VedhaLabelTable& sunVedhaTable();
const VedhaLabelTable& moonVedhaTable();

// The 29 boundary longitudes (degrees) of the 28-nakshatra division, Abhijit from 276°40' to
// 280°53'20".
const std::array<double, 29>& nakshatra28Boundaries();

// The 28-nakshatra index and pada 1 to 4 of a longitude in degrees, reduced into [0, 360) first.
// ArgumentError "Finite longitude required." for NaN or infinities.
std::pair<int, int> nakshatra28Of(double longitude);

// The labels of `table` placed by counting from the 27-nakshatra of `longitude`; Abhijit never
// gets one.
std::map<int, QString> vedhaLabelsFrom(const VedhaLabelTable& table, double longitude);

// The model of the natal bodies (at least nine, Sun to Ketu first) and houses (at least one),
// with the weekday of the birth when the chart has a time. StateError "Natal positions
// unavailable." when either list is too short.
SarvatobhadraModel sarvatobhadraVedhaLabels(
    std::span<const ChartPoint> bodies, std::span<const HouseCusp> houses, std::optional<int> weekday);

} // namespace kelvora

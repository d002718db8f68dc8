/*
 * Places a chart's ascendant and grahas on a circle of 28 nakshatras and attaches labels counted
 * from the Sun and the Moon. Marker positions are looked up in uneven boundaries that make room
 * for Abhijit, while labels are counted on the even circle of 27 and then shifted to the 28
 * indices. `sarvatobhadraVedhaLabels` joins both paths into one model after checking that enough
 * bodies and houses are present.
 */
#include "vedic/sarvatobhadra_model.h"

#include <algorithm>
#include <cmath>

#include "astro/nakshatra.h"
#include "astro/varga.h"
#include "charts/birth_star.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

const VedhaLabelTable& sunVedhaTable()
{
    static const VedhaLabelTable table = {{{5, "sbcVidhunmukh"}, {8, "sbcShul"}, {14, "sbcSannipat"},
        {18, "sbcKetuBindu"}, {21, "sbcUlka"}, {22, "sbcKamp"}, {23, "sbcVajra"}, {24, "sbcNirghat"}}};
    return table;
}

const VedhaLabelTable& moonVedhaTable()
{
    static const VedhaLabelTable table = {{{10, "sbcKarma"}, {16, "sbcSanghatik"}, {18, "sbcUday"}, {19, "sbcAadhan"},
        {23, "sbcVinash"}, {25, "sbcManas"}, {26, "sbcRaaj"}, {27, "sbcAbhishek"}}};
    return table;
}

const std::array<double, 29>& nakshatra28Boundaries()
{
    static const std::array<double, 29> boundaries = [] {
        std::array<double, 29> b {};
        for (int k = 0; k <= 20; ++k) {
            b[k] = k * 360.0 / 27.0;
        }
        // Abhijit takes the end of the nakshatra before it and the start of the one after, leaving
        // index 20 with 10 degrees. From here on the even boundaries are stored one slot later, so
        // b[23] is 22 * 360 / 27 = 293.33.
        b[21] = 276.6666666666667;
        b[22] = 280.8888888888889;
        for (int k = 22; k <= 27; ++k) {
            b[k + 1] = k * 360.0 / 27.0;
        }
        return b;
    }();
    return boundaries;
}

std::pair<int, int> nakshatra28Of(double longitude)
{
    if (!std::isfinite(longitude)) {
        throw ArgumentError(QStringLiteral("Finite longitude required."));
    }
    const double x = posMod(longitude, 360.0);
    const auto& b = nakshatra28Boundaries();
    int j = 0;
    while (j < 27 && x >= b[j + 1]) {
        ++j;
    }
    // Each nakshatra is quartered by its own width. For 278 degrees, j is 21 and (278 - 276.67) /
    // 4.22 * 4 is about 1.26, giving pada 2. The cap at 4 guards against rounding at the upper
    // edge.
    const int pada = static_cast<int>(std::floor((x - b[j]) / (b[j + 1] - b[j]) * 4.0)) + 1;
    return {j, std::min(pada, 4)};
}

std::map<int, QString> vedhaLabelsFrom(const VedhaLabelTable& table, double longitude)
{
    const int n = nakshatraPadaOfLongitude(longitude).nakshatra;
    std::map<int, QString> labels;
    for (const auto& [count, key] : table) {
        // The reference nakshatra itself counts as 1, hence the minus one. With n = 15, count 8
        // gives 22, stored as 23, and count 14 wraps to 1.
        const int m = (n + count - 1) % 27;
        // The 27 nakshatras past Uttarashadha sit one place later, behind Abhijit.
        labels[m > 20 ? m + 1 : m] = QString::fromLatin1(key);
    }
    return labels;
}

SarvatobhadraModel sarvatobhadraVedhaLabels(
    std::span<const ChartPoint> bodies, std::span<const HouseCusp> houses, std::optional<int> weekday)
{
    if (bodies.size() <= 8 || houses.empty()) {
        throw StateError(QStringLiteral("Natal positions unavailable."));
    }
    const double ascendant = houses[0].bhavaMiddle.value_or(houses[0].kpCusp);
    SarvatobhadraModel model;
    const auto [ascNakshatra, ascPada] = nakshatra28Of(ascendant);
    model.markers.push_back({13, ascNakshatra, ascPada, false});
    for (int index = 0; index < 9; ++index) {
        const ChartPoint& point = bodies[static_cast<std::size_t>(index)];
        if (!point.isGraha) {
            continue;
        }
        const auto [nakshatra, pada] = nakshatra28Of(point.longitude);
        // The retrograde flag of the last two bodies is dropped even when the chart sets it.
        model.markers.push_back({index, nakshatra, pada, index <= 6 && point.retrograde});
    }
    model.moonSign = signIndexOfLongitude(bodies[1].longitude);
    model.ascendantSign = static_cast<int>(std::floor(posMod(ascendant, 360.0) / 30.0));
    model.tithi = tithiIndex(bodies[0].longitude, bodies[1].longitude) + 1;
    if (weekday) {
        // Wraps any integer into 0 to 6, so 7 becomes 0 and -1 becomes 6.
        model.weekday = posMod(*weekday, 7);
    }
    model.sunVedhaLabels = vedhaLabelsFrom(sunVedhaTable(), bodies[0].longitude);
    model.moonVedhaLabels = vedhaLabelsFrom(moonVedhaTable(), bodies[1].longitude);
    return model;
}

} // namespace kelvora

/*
 * Adds up the strength of each house from its lord's shadbala, its directional strength and the
 * aspects on its cusp. Single-house functions check the index and work out one component at a
 * time, while the whole-chart forms share one template that reads lord strengths from a ready set
 * of seven planets. Everything starts from the cusp longitude: its sign gives both the lord and
 * the directional reference.
 */
#include "vedic/bhava_bala.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

void requireHouse(int house)
{
    if (house < 0 || house > 11) {
        throw ArgumentError(QStringLiteral("House index must be 0 to 11"));
    }
}

double cuspOf(const ChartStrengthInput& chart, int house)
{
    requireHouse(house);
    return chart.cuspLongitudes[static_cast<std::size_t>(house)];
}

double drikOfCusp(const ChartStrengthInput& chart, double cusp)
{
    return drishtiTerm(aspectsOnHouse(chart.planetLongitudes, cusp), chart.settings.jupiterDrikBala);
}

// V is double or optional double. With optional values, an unknown lord strength leaves the total
// empty, while the directional and aspect parts are still filled in.
template <typename V>
std::array<BhavaBalaValues<V>, 12> housesOf(
    const ChartStrengthInput& chart, const std::array<ShadbalaValues<V>, 7>& planets)
{
    std::array<BhavaBalaValues<V>, 12> houses;
    for (int h = 0; h < 12; ++h) {
        const double cusp = chart.cuspLongitudes[static_cast<std::size_t>(h)];
        BhavaBalaValues<V>& house = houses[static_cast<std::size_t>(h)];
        house.lordStrength = planets[static_cast<std::size_t>(signLordOfLongitude(cusp))].totalShadbala;
        house.digBala = bhavaDigBala(cusp, h);
        house.drikBala = drikOfCusp(chart, cusp);
        // Has to be decided at compile time, since the other branch dereferences the lord
        // strength, which does not compile for a plain double.
        if constexpr (std::is_same_v<V, double>) {
            house.total = house.lordStrength + house.digBala + house.drikBala;
        } else if (house.lordStrength) {
            house.total = *house.lordStrength + house.digBala + house.drikBala;
        }
    }
    return houses;
}

} // namespace

int bhavaDigReference(double cuspLongitude)
{
    const double v = posMod(cuspLongitude, 360.0);
    const int sign = static_cast<int>(std::floor(v / 30.0));
    // Exactly 15° belongs to the second half: in Sagittarius 254.9° gives 7 and 255° gives 4.
    const bool firstHalf = posMod(v, 30.0) < 15.0;
    switch (sign) {
    case 7: // Scorpio
        return 1;
    case 0:
    case 1:
    case 4:
        return 4;
    case 2:
    case 5:
    case 6:
    case 10:
        return 7;
    case 8: // Sagittarius: human, then quadruped
        return firstHalf ? 7 : 4;
    case 9: // Capricorn: quadruped, then water
        return firstHalf ? 4 : 10;
    default: // Cancer, Pisces
        return 10;
    }
}

double bhavaDigBala(double cuspLongitude, int houseIndex)
{
    requireHouse(houseIndex);
    // Counts houses from this one to the reference and takes the shorter way round, at most 6.
    // With reference 4, house 4 gets 0, house 10 gets 60, and house 12 gets 40, as 4 − 12 = −8
    // becomes 4.
    const int k = posMod(bhavaDigReference(cuspLongitude) - (houseIndex + 1), 12);
    return std::min(k, 12 - k) * 10.0;
}

double houseLordStrength(const ChartStrengthInput& chart, int house)
{
    return totalShadbala(chart, signLordOfLongitude(cuspOf(chart, house)));
}

double houseDigBala(const ChartStrengthInput& chart, int house)
{
    return bhavaDigBala(cuspOf(chart, house), house);
}

double houseDrikBala(const ChartStrengthInput& chart, int house)
{
    return drikOfCusp(chart, cuspOf(chart, house));
}

double houseBhavaBalaTotal(const ChartStrengthInput& chart, int house)
{
    // Keep the order of addition equal to the one in housesOf: regrouped doubles can round
    // differently, and both routes are meant to agree.
    return houseLordStrength(chart, house) + houseDigBala(chart, house) + houseDrikBala(chart, house);
}

std::array<BhavaBalaComponents, 12> bhavaBalaOfChart(const ChartStrengthInput& chart)
{
    // The planets' strengths are computed once for the chart and shared, as several houses can
    // have the same lord.
    return bhavaBalaOfChart(chart, shadbalaOfChart(chart));
}

std::array<BhavaBalaComponents, 12> bhavaBalaOfChart(
    const ChartStrengthInput& chart, const std::array<ShadbalaComponents, 7>& planets)
{
    return housesOf(chart, planets);
}

std::array<KnownBhavaBalaComponents, 12> bhavaBalaOfChart(
    const ChartStrengthInput& chart, const std::array<KnownShadbalaComponents, 7>& planets)
{
    return housesOf(chart, planets);
}

} // namespace kelvora

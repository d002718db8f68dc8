/*
 * Gathers what the chakra drawings need from natal bodies and houses into one model: the signs of
 * ascendant, Moon and Sun, the placed bodies and, on request, the ashtakavarga tables. Input that
 * is too short or badly shaped throws before a model is returned.
 */
#include "vedic/chakra_model.h"

#include <cmath>

#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

[[noreturn]] void incompletePoints()
{
    throw StateError(QStringLiteral("Incomplete Ashtakavarga data."));
}

// Checks the shape only, not the values; a null pointer counts as incomplete too.
void checkPoints(const ChakraPoints* points)
{
    if (!points || points->rows.size() != 7 || points->tables.size() != 7) {
        incompletePoints();
    }
    for (const auto& row : points->rows) {
        if (row.size() != 12) {
            incompletePoints();
        }
    }
    for (const auto& table : points->tables) {
        if (table.size() != 8) {
            incompletePoints();
        }
        for (const auto& row : table) {
            if (row.size() != 12) {
                incompletePoints();
            }
        }
    }
}

} // namespace

ChakraModel buildChakraModel(
    std::span<const ChartPoint> bodies, std::span<const HouseCusp> houses, bool withPoints, const ChakraPoints* points)
{
    // Bodies are read by position below, 0 as the Sun, 1 as the Moon and up to 8, so nine entries
    // are the minimum.
    if (bodies.size() <= 8 || houses.empty()) {
        throw StateError(QStringLiteral("Natal positions are unavailable."));
    }
    ChakraModel model;
    // The middle of the first bhava takes precedence; the KP cusp stands in when there is none.
    const double ascendant = houses[0].bhavaMiddle.value_or(houses[0].kpCusp);
    model.ascendantSign = static_cast<int>(std::floor(posMod(ascendant, 360.0) / 30.0));
    if (withPoints) {
        checkPoints(points);
        model.binduTable = points->rows;
        model.contributionTable = points->tables;
    }
    model.moonSign = signIndexOfLongitude(bodies[1].longitude);
    model.sunSign = signIndexOfLongitude(bodies[0].longitude);
    model.bodies.push_back({13, model.ascendantSign, false});
    for (int index = 0; index < 9; ++index) {
        const ChartPoint& point = bodies[static_cast<std::size_t>(index)];
        if (point.isGraha) {
            // The number stored is the position in the list, not the point's own index. Positions
            // 7 and 8 are never marked retrograde.
            model.bodies.push_back({index, signIndexOfLongitude(point.longitude), index <= 6 && point.retrograde});
        }
    }
    return model;
}

} // namespace kelvora

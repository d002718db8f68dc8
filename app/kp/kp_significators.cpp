/*
 * Finds which of the nine grahas signify each house at four levels and turns that into table rows.
 * Two scans carry everything: the planets standing in a house, and the planets whose star lord is
 * a given body. houseSignificatorsOf joins them with the house owner, and the row builders use it,
 * directly or through kpLordTableRows, for k from 0 to 11. House arguments named k count from 0,
 * while house numbers written into rows count from 1.
 */
#include "kp/kp_significators.h"

#include <algorithm>

#include <QStringList>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "kp/lord_houses.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// Positions past the ninth are accepted and ignored, since the scans stop at kKpGrahaCount; the
// cusps must be exactly twelve.
void checkInputs(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps)
{
    if (positions.size() < kKpGrahaCount) {
        throw ArgumentError(QStringLiteral("Nine positions are required"));
    }
    if (cusps.size() != 12) {
        throw ArgumentError(QStringLiteral("Twelve houses are required"));
    }
}

int houseOf(const ChartPoint& point, std::span<const HouseCusp> cusps)
{
    return chalitHouseOfLongitude(cusps, false, point.longitude);
}

int starLordOf(std::span<const ChartPoint> positions, int planet)
{
    return pointStarLord(positions[static_cast<size_t>(planet)]);
}

QString labelList(const std::vector<int>& bodies, const KeyTranslator& translate)
{
    QStringList labels;
    for (const int b : bodies) {
        labels << translate(bodyLabel(b));
    }
    return labels.join(QLatin1Char(' ')).trimmed();
}

// Puts the comma only between numbers. Callers pass k + 1 with k rising, so "" becomes "3" and
// then "3,8".
void appendHouse(QString& text, int house)
{
    if (!text.isEmpty()) {
        text += QLatin1Char(',');
    }
    text += QString::number(house);
}

} // namespace

std::vector<int> houseOccupants(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, int k)
{
    checkInputs(positions, cusps);
    std::vector<int> occupants;
    for (int j = 0; j < kKpGrahaCount; ++j) {
        if (houseOf(positions[static_cast<size_t>(j)], cusps) == k) {
            occupants.push_back(j);
        }
    }
    return occupants;
}

std::vector<int> planetsInStarOf(std::span<const ChartPoint> positions, int b)
{
    if (positions.size() < kKpGrahaCount) {
        throw ArgumentError(QStringLiteral("Nine positions are required"));
    }
    std::vector<int> planets;
    for (int j = 0; j < kKpGrahaCount; ++j) {
        if (starLordOf(positions, j) == b) {
            planets.push_back(j);
        }
    }
    return planets;
}

// With occupants 2 and 5, planets 0 and 7 in the star of 2 and planet 4 in the star of 5, the
// result is 0, 7, 4.
std::vector<int> planetsInStarOfOccupants(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, int k)
{
    std::vector<int> result;
    for (const int occupant : houseOccupants(positions, cusps, k)) {
        for (const int planet : planetsInStarOf(positions, occupant)) {
            if (std::find(result.begin(), result.end(), planet) == result.end()) {
                result.push_back(planet);
            }
        }
    }
    return result;
}

int kpHouseOwner(std::span<const HouseCusp> cusps, int k)
{
    if (k < 0 || static_cast<size_t>(k) >= cusps.size()) {
        throw ArgumentError(QStringLiteral("No house %1").arg(k + 1));
    }
    // The sign lord, not the cusp's star lord: the tables and the cusp popup name one owner.
    return planetSignLord(cusps[static_cast<size_t>(k)]);
}

HouseSignificators houseSignificatorsOf(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, int k)
{
    HouseSignificators s;
    // Runs first, so checkInputs rejects wrong input sizes before a cusp is read for the owner.
    s.inStarOfOccupants = planetsInStarOfOccupants(positions, cusps, k);
    s.occupants = houseOccupants(positions, cusps, k);
    s.owner = kpHouseOwner(cusps, k);
    s.inStarOfOwner = planetsInStarOf(positions, s.owner);
    return s;
}

std::vector<KpSignificatorRow> kpLordTableRows(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps)
{
    checkInputs(positions, cusps);
    std::vector<KpSignificatorRow> rows(kKpGrahaCount);
    for (int j = 0; j < kKpGrahaCount; ++j) {
        rows[static_cast<size_t>(j)].subLord = pointSubLord(positions[static_cast<size_t>(j)]);
    }
    for (int k = 0; k < 12; ++k) {
        const HouseSignificators s = houseSignificatorsOf(positions, cusps, k);
        // If planet 2 is the sole occupant and no planet is in its star, the house goes to planet
        // 2. A house without occupants has an empty first level too, so it falls to the planets in
        // the owner's star or to the owner. The list is never empty.
        std::vector<int> level = !s.inStarOfOccupants.empty() ? s.inStarOfOccupants
            : !s.occupants.empty()                            ? s.occupants
            : !s.inStarOfOwner.empty()                        ? s.inStarOfOwner
                                                              : std::vector<int> {s.owner};
        for (const int planet : level) {
            // k rises and a level names a planet once, so the houses come out ascending without
            // repeats; a planet chosen nowhere keeps none.
            rows[static_cast<size_t>(planet)].houses.push_back(k + 1);
        }
    }
    return rows;
}

QString joinHouseNumbers(KpSignificatorRow& row)
{
    LordHousesEntry entry {row.subLord, std::move(row.houses)};
    const QString text = formatHouseList(entry);
    // The list was moved out for formatting; without moving it back the caller's row would lose
    // its houses.
    row.houses = std::move(entry.houses);
    return text;
}

std::vector<CuspSignificatorRow> cuspalSignificatorRows(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps)
{
    const std::vector<KpSignificatorRow> table = kpLordTableRows(positions, cusps);
    std::vector<CuspSignificatorRow> rows;
    for (const HouseCusp& cusp : cusps) {
        const int subLord = positionSubLord(cusp);
        // Table rows are indexed by body, so the sub lord picks its row directly; at() throws for
        // a body beyond the nine.
        rows.push_back({subLord, table.at(static_cast<size_t>(subLord)).houses});
    }
    return rows;
}

std::vector<HouseSignificatorRow> generalSignificatorRows(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, const KeyTranslator& translate)
{
    std::vector<HouseSignificatorRow> rows;
    for (int k = 0; k < 12; ++k) {
        const HouseSignificators s = houseSignificatorsOf(positions, cusps, k);
        rows.push_back({cuspLabel(k), labelList(s.inStarOfOccupants, translate), labelList(s.occupants, translate),
            labelList(s.inStarOfOwner, translate), translate(bodyLabel(s.owner))});
    }
    return rows;
}

std::vector<PlanetSignificatorRow> planetSignificatorRows(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps)
{
    std::vector<PlanetSignificatorRow> rows(kKpGrahaCount);
    for (int j = 0; j < kKpGrahaCount; ++j) {
        rows[static_cast<size_t>(j)].bodyLabel = bodyLabel(j);
    }
    for (int k = 0; k < 12; ++k) {
        const QString n = QString::number(k + 1);
        const HouseSignificators s = houseSignificatorsOf(positions, cusps, k);
        for (const int planet : s.inStarOfOccupants) {
            // Assignment is enough for d1 and d2: a planet has one star lord, and each body stands
            // in one house.
            rows[static_cast<size_t>(planet)].d1 = n;
        }
        for (const int planet : s.occupants) {
            rows[static_cast<size_t>(planet)].d2 = n;
        }
        for (const int planet : s.inStarOfOwner) {
            appendHouse(rows[static_cast<size_t>(planet)].d3, k + 1);
        }
        // An owner can hold several houses, hence appending: if body 2 owns houses 1 and 8, its d4
        // becomes "1,8".
        appendHouse(rows[static_cast<size_t>(s.owner)].d4, k + 1);
    }
    return rows;
}

namespace {

// The place of house g counted from house h + 1, which is the 1st.
int placeFrom(int h, int g)
{
    // h counts from 0 and g from 1, so g - h already includes the starting house: with h = 2, g =
    // 7 gives 5, g = 3 gives 1 and g = 1 wraps to 11.
    return g > h ? g - h : g - h + 12;
}

QString ordinal(int n)
{
    static const char* const ordinals[]
        = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th"};
    return n >= 1 && n <= 12 ? QString::fromLatin1(ordinals[n - 1]) : QString();
}

} // namespace

QString houseRelationText(int h, int g, const KeyTranslator& translate)
{
    return ordinal(placeFrom(h, g)) + QLatin1Char(' ') + translate(QStringLiteral("to")) + QLatin1Char(' ')
        + ordinal(h + 1);
}

HouseRelationTone houseRelationTone(int h, int g)
{
    const int n = placeFrom(h, g);
    // Must precede the general test, which makes every other 12th place negating: h = 1, g = 1
    // gives 1 - 1 + 12 = 12.
    if (n == 12 && h + 1 == 2) {
        return HouseRelationTone::neutral;
    }
    return n == 8 || n == 12 ? HouseRelationTone::negating : HouseRelationTone::supporting;
}

} // namespace kelvora

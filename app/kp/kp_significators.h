#pragma once

#include <span>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "common/key_translator.h"

namespace kelvora {

// The KP significators of the twelve houses. Only the nine grahas (0 Sun … 8 Ketu, the first nine
// positions) take part. A planet's house is `chalitHouseOfLongitude` over the KP cusps, a house's
// owner the lord of its cusp's sign (Rahu and Ketu own none), a planet's star lord element 0 of its
// lord chain. Every function takes twelve cusps and at least nine positions: ArgumentError
// otherwise.

inline constexpr int kKpGrahaCount = 9;

// The grahas standing in house k (0..11), ascending.
std::vector<int> houseOccupants(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, int k);
// The grahas whose star lord is body b, ascending.
std::vector<int> planetsInStarOf(std::span<const ChartPoint> positions, int b);
// For each occupant of house k in ascending order, the grahas in its star: grouped by occupant,
// never sorted again (a planet has one star lord, so none is listed twice).
std::vector<int> planetsInStarOfOccupants(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, int k);
// The lord of the sign of cusp k: 0 Sun … 6 Saturn.
int kpHouseOwner(std::span<const HouseCusp> cusps, int k);

// The four significator levels of one house, strongest first.
struct HouseSignificators {
    std::vector<int> inStarOfOccupants;
    std::vector<int> occupants;
    std::vector<int> inStarOfOwner;
    int owner = 0;

    friend bool operator==(const HouseSignificators&, const HouseSignificators&) = default;
};
HouseSignificators houseSignificatorsOf(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, int k);

// One graha of the signification rule: its sub lord and the houses (1..12) it signifies, ascending.
struct KpSignificatorRow {
    int subLord = 0;
    std::vector<int> houses;

    friend bool operator==(const KpSignificatorRow&, const KpSignificatorRow&) = default;
};
using PrimeSignificatorRow = KpSignificatorRow;

// The one signification rule of every KP table, popup and transit tool: nine rows in body order;
// each house goes to every planet of the first non-empty level among the planets in the star of
// its occupants, its occupants and the planets in the star of its owner, else to its owner alone.
std::vector<KpSignificatorRow> kpLordTableRows(std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps);
inline std::vector<KpSignificatorRow> kpHouseSignifications(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps)
{
    return kpLordTableRows(positions, cusps);
}

// The row's houses sorted in place and joined by "," ("2,6,11"; none: "").
QString joinHouseNumbers(KpSignificatorRow& row);

// A cusp and the houses its sub lord signifies (a copy of the sub lord's row).
struct CuspSignificatorRow {
    int subLord = 0;
    std::vector<int> houses;
};
std::vector<CuspSignificatorRow> cuspalSignificatorRows(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps);

// A house's four levels as translated short labels, each list joined by one blank.
struct HouseSignificatorRow {
    QString houseLabel; // "i" … "xii"
    QString inStarOfOccupants;
    QString occupants;
    QString inStarOfOwner;
    QString owner;
};
std::vector<HouseSignificatorRow> generalSignificatorRows(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps, const KeyTranslator& translate);

// A planet's four levels read planet-wise: d1 the house of its star lord, d2 its own house, d3 the
// houses its star lord owns, d4 the houses it owns (several joined by ",").
struct PlanetSignificatorRow {
    QString bodyLabel; // "Su" … "Ke"
    QString d1, d2, d3, d4;
};
std::vector<PlanetSignificatorRow> planetSignificatorRows(
    std::span<const ChartPoint> positions, std::span<const HouseCusp> cusps);

// How house g (1..12) stands to the selected house h (0..11): "5th to 3rd" ("to" translated), and
// its tone: the 8th and 12th from it negate, except that house 1 seen from house 2 is neutral.
enum class HouseRelationTone { negating, neutral, supporting };
QString houseRelationText(int h, int g, const KeyTranslator& translate);
HouseRelationTone houseRelationTone(int h, int g);

} // namespace kelvora

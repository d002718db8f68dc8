#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "astro/kp_horary_tables.h"
#include "charts/transit_search.h"
#include "common/moment.h"

// The moments a body enters a new sign or KP lord division: the transit report's search, the
// upcoming sub-lord periods and the next entry into a chosen sub-sub division.

namespace kelvora {

// The depth of a transit search: 0 looks at signs only, n above 0 at the n-level KP lord chain.
enum class TransitResolution { sign, star, sub, subSub, sub3, sub4, sub5, sub6, sub7, sub8 };

inline constexpr int kTransitResolutionCount = 10;

inline int transitLevel(TransitResolution resolution)
{
    return static_cast<int>(resolution);
}
// The member name ("sign" … "sub8"); also used in file names.
QString transitResolutionName(TransitResolution resolution);
// A level 0 to 9 as a resolution; ArgumentError outside.
TransitResolution transitResolutionOfLevel(int level);

// The precision of a search at a resolution: 1 µs from "sub3" on, the point's own before.
std::optional<Microseconds> transitTolerance(TransitResolution resolution);

// The state of the body at one instant: its sign (0 Aries) and its lords, star lord first, one per
// level of the resolution (none at "sign").
struct TransitRow {
    Moment instant;
    int sign = 0;
    std::vector<int> lords;

    friend bool operator==(const TransitRow&, const TransitRow&) = default;
};

// The row of a longitude (degrees) at a resolution.
TransitRow transitRowAt(Moment instant, double longitude, TransitResolution resolution);

// The first instant after `instant` at which the body leaves its sign ("sign") or the innermost
// division of its lord chain at the resolution, cut to its sign.
Moment nextResolutionCrossing(BodyTransitCalculator& calculator, Moment instant, TransitResolution resolution);

struct TransitSearchHooks {
    std::function<bool()> cancelled; // true stops the search
    std::function<void(int rows)> progress; // every 32 rows
    std::function<void()> yield; // after each progress report, so that the screen repaints
};

// The rows from `start` (its own state first) and one per change before `end`, in time order.
// ArgumentError "End must be after start"; StateError "Transit report cancelled" when the hook
// asks to stop (no rows are returned), "Transit search did not advance" when a step stays put.
// `longitudeAt` gives the body's sidereal longitude in degrees, `stepFrom` the next change.
std::vector<TransitRow> searchTransits(Moment start, Moment end, const std::function<double(Moment)>& longitudeAt,
    const std::function<Moment(Moment, TransitResolution)>& stepFrom, TransitResolution resolution,
    const TransitSearchHooks& hooks = {});

// The search of one body (0 to 8, or 13 the ascendant) with the given settings; ArgumentError
// naming "planet" for any other body.
std::vector<TransitRow> searchTransitsForBody(int body, Moment start, Moment end, TransitResolution resolution,
    const TransitSettings& settings, const TransitSearchHooks& hooks = {});

// The first moment after `instant` at which the body leaves the division (sub-sub table, else
// sub table) that holds it, with the number of the division entered there.
TransitDivisionAt nextKpDivision(BodyTransitCalculator& calculator, Moment instant, bool subSub = true);
// The moment the body entered the sub-table division that holds it at `instant` (just before that
// boundary, found backwards in time), with that division's number.
TransitDivisionAt previousKpBoundary(BodyTransitCalculator& calculator, Moment instant);

// One sub period of the upcoming transits, or one of its sub-sub periods.
struct KpSubTransit {
    Moment instant;
    int signLord = 0;
    int starLord = 0;
    int subLord = 0;
    std::optional<int> subSubLord; // sub-sub periods only
    std::vector<KpSubTransit> children; // sub periods only: their sub-sub periods, in time order
};

inline constexpr int kUpcomingTransitCount = 10;

// Ten sub periods from `instant`: the one in force there (starting at `instant`) and the next nine,
// each with its sub-sub periods, the first of which starts at the period's instant.
std::vector<KpSubTransit> kpSubTransits(BodyTransitCalculator& calculator, Moment instant);

// The start of the page `direction` (+1 or -1) pages of ten sub periods from `start`: ten sub
// boundaries on, or ten back and then found forwards, so both are crossings of a forward search.
Moment upcomingTransitsPageStart(BodyTransitCalculator& calculator, Moment start, int direction);

// The four choices of the next-division search: sign lord, star lord, sub lord, sub-sub lord.
struct TransitDivisionChoice {
    std::array<std::optional<int>, 4> levelChoices {};
    std::optional<KpSubSubEntry> chosenDivision;
};

// The lords offered at a level (0 to 3) given the choices above it, in order of first appearance
// over the table; empty while a level above is unchosen.
std::vector<int> transitLevelOptions(
    const TransitDivisionChoice& choice, int level, const std::vector<KpSubSubEntry>& table = kpSubSubTable());
// Stores the value at the level, clears every deeper one and finds the division of all four.
void chooseTransitLevel(TransitDivisionChoice& choice, int level, std::optional<int> value,
    const std::vector<KpSubSubEntry>& table = kpSubSubTable());

// The first moment at or after `instant` at which the body lies in the sub-sub division `number`.
// ArgumentError "Unknown subdivision" for a number the table does not hold.
Moment findKpSubdivisionEntry(BodyTransitCalculator& calculator, Moment instant, int number);

} // namespace kelvora

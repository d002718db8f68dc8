/*
 * Finds when a body leaves one sign or lord division for the next, by passing the region around
 * its current longitude to findTransit and going on from the returned crossing. The report runs
 * from searchTransitsForBody through searchTransits to nextResolutionCrossing, which derives each
 * region from the sign or the lord chain. The sub periods, their paging and the entry search take
 * regions from the calculator's division tables instead. The level choice functions only filter a
 * table and need no calculator.
 */
#include "kp/kp_transits.h"

#include <algorithm>
#include <cmath>

#include "astro/body_index.h"
#include "astro/kp_lord_chain.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr int kProgressEvery = 32;

// Indexed by transitLevel, so the names must keep the order of the enum; a name left out at the
// end would become a null pointer.
const char* const kResolutionNames[kTransitResolutionCount]
    = {"sign", "star", "sub", "subSub", "sub3", "sub4", "sub5", "sub6", "sub7", "sub8"};

TransitRegion signRegion(double longitude)
{
    // With signs of 30 degrees, longitude 95 gives floor(95 / 30) = 3 and the region 90 to 120.
    // The last sign ends at 360, not 0, so the upper edge stays above the lower.
    const double lower = kSignWidth * std::floor(normalizeDegrees(longitude) / kSignWidth);
    return {lower, lower + kSignWidth};
}

template <typename Entry> const Entry& entryNumbered(const std::vector<Entry>& table, int number)
{
    const auto found
        = std::find_if(table.begin(), table.end(), [number](const Entry& e) { return e.number == number; });
    if (found == table.end()) {
        throw StateError(QStringLiteral("KP tables are not loaded"));
    }
    return *found;
}

KpSubTransit subSubPeriod(Moment instant, const KpSubSubEntry& row)
{
    return {instant, row.signLord, row.starLord, row.subLord, row.subSubLord, {}};
}

// Leaves out the sub-sub lord, so that all sub-sub divisions of one sub match it.
bool sameSub(const KpSubSubEntry& row, const KpSubTransit& sub)
{
    return row.signLord == sub.signLord && row.starLord == sub.starLord && row.subLord == sub.subLord;
}

// The sub period entered at `instant` (division `number` of the sub table) with its sub-sub
// periods up to the first one that belongs to another sub.
KpSubTransit subPeriod(BodyTransitCalculator& calculator, Moment instant, int number)
{
    const KpSubEntry& row = entryNumbered(kpSubTable(), number);
    KpSubTransit sub {instant, row.signLord, row.starLord, row.subLord, std::nullopt, {}};
    const TransitDivisionAt first = divisionAt(calculator, instant, true);
    const KpSubSubEntry* firstRow = &entryNumbered(kpSubSubTable(), first.number);
    Moment from = instant;
    if (!sameSub(*firstRow, sub)) {
        // The two tables' stored starts differ in their last decimals, so the sub-sub boundary may
        // come a moment after the sub's: the sub's first sub-sub period is the one entered then.
        const TransitDivisionAt next = nextKpDivision(calculator, instant, true);
        firstRow = &entryNumbered(kpSubSubTable(), next.number);
        from = next.instant;
    }
    // The first child takes the period's own instant, even if its division was only entered at the
    // later `from`, so children start exactly with their parent. The search below still goes on
    // from `from`, where the body already lies in that child's division.
    sub.children.push_back(subSubPeriod(instant, *firstRow));
    for (;;) {
        const TransitDivisionAt next = nextKpDivision(calculator, from, true);
        const KpSubSubEntry& entered = entryNumbered(kpSubSubTable(), next.number);
        // The division that ends the loop belongs to the next sub and is not added here.
        if (!sameSub(entered, sub)) {
            return sub;
        }
        sub.children.push_back(subSubPeriod(next.instant, entered));
        from = next.instant;
    }
}

} // namespace

QString transitResolutionName(TransitResolution resolution)
{
    return QString::fromLatin1(kResolutionNames[transitLevel(resolution)]);
}

TransitResolution transitResolutionOfLevel(int level)
{
    if (level < 0 || level >= kTransitResolutionCount) {
        throw ArgumentError(QStringLiteral("Invalid transit resolution: %1").arg(level));
    }
    return static_cast<TransitResolution>(level);
}

std::optional<Microseconds> transitTolerance(TransitResolution resolution)
{
    if (transitLevel(resolution) >= transitLevel(TransitResolution::sub3)) {
        return Microseconds(1);
    }
    return std::nullopt;
}

TransitRow transitRowAt(Moment instant, double longitude, TransitResolution resolution)
{
    // The remainder keeps the sign within 0..11 even if the quotient should round up to 12.
    TransitRow row {instant, static_cast<int>(std::floor(normalizeDegrees(longitude) / kSignWidth)) % 12, {}};
    if (const int level = transitLevel(resolution); level > 0) {
        row.lords = kpLordChain(level, longitude).lords;
    }
    return row;
}

Moment nextResolutionCrossing(BodyTransitCalculator& calculator, Moment instant, TransitResolution resolution)
{
    const double x = calculator.positionAt(instant).longitude;
    const int level = transitLevel(resolution);
    if (level == 0) {
        return calculator.findTransit(instant, signRegion(x));
    }
    const DegreeSpan span = kpLordChain(level, x).span;
    return calculator.findTransit(instant, TransitRegion {span.start, span.end});
}

std::vector<TransitRow> searchTransits(Moment start, Moment end, const std::function<double(Moment)>& longitudeAt,
    const std::function<Moment(Moment, TransitResolution)>& stepFrom, TransitResolution resolution,
    const TransitSearchHooks& hooks)
{
    if (end <= start) {
        throw ArgumentError(QStringLiteral("End must be after start"));
    }
    std::vector<TransitRow> rows;
    Moment t = start;
    // The row at t is stored before the step, so a crossing at `end` or later only stops the loop.
    // With start 0, end 9 and crossings at 5 and 9, the rows are those of 0 and 5.
    while (t < end) {
        if (hooks.cancelled && hooks.cancelled()) {
            throw StateError(QStringLiteral("Transit report cancelled"));
        }
        rows.push_back(transitRowAt(t, longitudeAt(t), resolution));
        const Moment next = stepFrom(t, resolution);
        // A step that returned t itself would otherwise add the same row forever.
        if (next <= t) {
            throw StateError(QStringLiteral("Transit search did not advance"));
        }
        if (rows.size() % kProgressEvery == 0) {
            if (hooks.progress) {
                hooks.progress(static_cast<int>(rows.size()));
            }
            if (hooks.yield) {
                hooks.yield();
            }
        }
        t = next;
    }
    return rows;
}

std::vector<TransitRow> searchTransitsForBody(int body, Moment start, Moment end, TransitResolution resolution,
    const TransitSettings& settings, const TransitSearchHooks& hooks)
{
    if (!((body >= body::sun && body <= body::ketu) || body == body::ascendant)) {
        throw ArgumentError(QStringLiteral("Invalid argument (planet): %1").arg(body));
    }
    BodyTransitCalculator calculator(body, settings, nullptr, transitTolerance(resolution));
    return searchTransits(
        start, end, [&](Moment t) { return calculator.positionAt(t).longitude; },
        [&](Moment t, TransitResolution r) { return nextResolutionCrossing(calculator, t, r); }, resolution, hooks);
}

TransitDivisionAt nextKpDivision(BodyTransitCalculator& calculator, Moment instant, bool subSub)
{
    const int index = regionIndexAt(calculator, instant, subSub);
    const Moment crossing = calculator.findTransit(instant, regionAt(calculator, index, subSub));
    // The new division is looked up at the crossing rather than taken as index + 1, because a body
    // in backward motion leaves through the lower edge and enters the division before.
    return divisionAt(calculator, crossing, subSub);
}

TransitDivisionAt previousKpBoundary(BodyTransitCalculator& calculator, Moment instant)
{
    const int index = regionIndexAt(calculator, instant, false);
    // Time runs backwards in the mirror: the position at t is the body's at 2·instant − t, moving
    // the other way, so its first exit after `instant` is the entry before it.
    TransitSearch mirrored(
        [&calculator, instant](Moment t) {
            // With instant = 100, a mirrored time of 103 reads the body at 100 - 3 = 97. The speed
            // changes sign with the direction of time, so that it agrees with the mirrored
            // positions.
            const TransitPosition p = calculator.positionAt(instant - (t - instant));
            return TransitPosition {p.longitude, -p.speed};
        },
        calculator.searcher().motion());
    const Moment crossing = findTransit(mirrored, instant, regionAt(calculator, index, false));
    // Maps the mirrored crossing back, 103 to 97. The number is that of the division held at
    // `instant`, not of the one before the boundary.
    return {instant - (crossing - instant), calculator.tables().sub[static_cast<std::size_t>(index)].number};
}

std::vector<KpSubTransit> kpSubTransits(BodyTransitCalculator& calculator, Moment instant)
{
    std::vector<KpSubTransit> subs;
    subs.reserve(kUpcomingTransitCount);
    subs.push_back(subPeriod(calculator, instant, divisionAt(calculator, instant, false).number));
    Moment from = instant;
    while (subs.size() < std::size_t(kUpcomingTransitCount)) {
        const TransitDivisionAt next = nextKpDivision(calculator, from, false);
        subs.push_back(subPeriod(calculator, next.instant, next.number));
        from = next.instant;
    }
    return subs;
}

Moment upcomingTransitsPageStart(BodyTransitCalculator& calculator, Moment start, int direction)
{
    Moment t = start;
    if (direction > 0) {
        for (int i = 0; i < kUpcomingTransitCount; ++i) {
            t = nextKpDivision(calculator, t, false).instant;
        }
        return t;
    }
    // Eleven steps, not ten: the first only reaches the entry of the period that holds `start`,
    // and the other ten go back ten periods. That ends just before the wanted boundary, so one
    // forward step then gives the crossing itself.
    for (int i = 0; i <= kUpcomingTransitCount; ++i) {
        t = previousKpBoundary(calculator, t).instant;
    }
    return nextKpDivision(calculator, t, false).instant;
}

std::vector<int> transitLevelOptions(
    const TransitDivisionChoice& choice, int level, const std::vector<KpSubSubEntry>& table)
{
    if (level < 0 || level > 3) {
        return {};
    }
    // Every level above must hold a value, since the comparison below dereferences them; level 0
    // has none above and offers all sign lords.
    for (int above = 0; above < level; ++above) {
        if (!choice.levelChoices[std::size_t(above)]) {
            return {};
        }
    }
    const auto lordAt = [](const KpSubSubEntry& e, int l) {
        switch (l) {
        case 0:
            return e.signLord;
        case 1:
            return e.starLord;
        case 2:
            return e.subLord;
        default:
            return e.subSubLord;
        }
    };
    std::vector<int> options;
    for (const KpSubSubEntry& entry : table) {
        bool matches = true;
        for (int above = 0; above < level && matches; ++above) {
            matches = lordAt(entry, above) == *choice.levelChoices[std::size_t(above)];
        }
        const int lord = lordAt(entry, level);
        // Entries with the chosen sign lord and star lords 8, 8, 5 give the options 8, 5 at level
        // 1.
        if (matches && std::find(options.begin(), options.end(), lord) == options.end()) {
            options.push_back(lord);
        }
    }
    return options;
}

void chooseTransitLevel(
    TransitDivisionChoice& choice, int level, std::optional<int> value, const std::vector<KpSubSubEntry>& table)
{
    if (level < 0 || level > 3) {
        return;
    }
    choice.levelChoices[std::size_t(level)] = value;
    for (int deeper = level + 1; deeper < 4; ++deeper) {
        choice.levelChoices[std::size_t(deeper)].reset();
    }
    // Cleared before the lookup, so a division found for earlier choices cannot outlast a change,
    // whether a level is now empty or the four lords match no entry.
    choice.chosenDivision.reset();
    const auto& c = choice.levelChoices;
    if (!c[0] || !c[1] || !c[2] || !c[3]) {
        return;
    }
    // The first match in table order wins, and it is copied into the choice.
    const auto found = std::find_if(table.begin(), table.end(), [&c](const KpSubSubEntry& e) {
        return e.signLord == *c[0] && e.starLord == *c[1] && e.subLord == *c[2] && e.subSubLord == *c[3];
    });
    if (found != table.end()) {
        choice.chosenDivision = *found;
    }
}

Moment findKpSubdivisionEntry(BodyTransitCalculator& calculator, Moment instant, int number)
{
    const std::vector<TransitDivision>& table = calculator.tables().subSub;
    const auto found
        = std::find_if(table.begin(), table.end(), [number](const TransitDivision& d) { return d.number == number; });
    if (found == table.end()) {
        throw ArgumentError(QStringLiteral("Unknown subdivision"));
    }
    // regionAt takes the place in the table, not the division's number, hence the iterator
    // difference.
    const TransitRegion region = regionAt(calculator, static_cast<int>(found - table.begin()), true);
    const double x = calculator.positionAt(instant).longitude;
    // Measures how far x lies past the lower edge, going round the circle. For a division from 10
    // to 11, x = 10.5 gives 0.5, which is inside, while x = 9 gives 359, which is not. The lower
    // edge counts as inside, the upper does not.
    if (posMod(x - region.lower, 360.0) < region.upper - region.lower) {
        return instant;
    }
    // Leaving the rest of the circle is entering the division, from either side.
    return calculator.findTransit(instant, TransitRegion {region.upper, region.lower + 360.0});
}

} // namespace kelvora

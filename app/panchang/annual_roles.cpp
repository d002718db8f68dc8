/*
 * Works out which weekday decides each annual role of a lunar year, and when Jupiter and Venus
 * stand close enough to the Sun to be combust. annualRoles shares the definition table among three
 * tasks, searches the Upakarma dates itself meanwhile, then merges the parts back into table
 * order. For combustion, combustionSpans hands predicateRuns a yes-or-no test built on
 * combustionAt, so the run search itself knows nothing of planets.
 */
#include "panchang/annual_roles.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/math_util.h"
#include "panchang/panchang_elements.h"
#include "panchang/panchang_workers.h"
#include "panchang/upakarma.h"

namespace kelvora {

namespace {

using std::chrono::hours;
using std::chrono::seconds;

int weekdayOfSunrise(const PanchangContext& context, std::optional<Moment> sunrise)
{
    if (!sunrise) {
        return 0;
    }
    // The date is the local one, not that of UTC: a sunrise at 06:00 in a zone nine hours ahead is
    // 21:00 of the day before in UTC, which would give the wrong weekday.
    const std::chrono::weekday w {std::chrono::sys_days(context.localDate(*sunrise))};
    return static_cast<int>(w.iso_encoding());
}

// The role holders whose definitions' indices leave `group` over `groups`.
std::vector<AnnualRole> annualRoleHolders(
    PanchangContext& context, Moment yearStart, std::size_t group, std::size_t groups)
{
    const Moment s = yearStart + seconds(2);
    std::vector<AnnualRole> roles;
    const auto& definitions = annualRoleDefinitions();
    // With ten definitions and three groups, group 0 takes indices 0, 3, 6 and 9 and group 1 takes
    // 1, 4 and 7. annualRoles relies on this order when it merges.
    for (std::size_t i = group; i < definitions.size(); i += groups) {
        const AnnualRoleDefinition& definition = definitions[i];
        AnnualRole role;
        role.key = QString::fromLatin1(definition.key);
        if (definition.sunLongitude) {
            role.event = findPanchangBoundary(context, PanchangKind::solar, s, *definition.sunLongitude, true);
            role.decidingSunrise = context.sunriseOfDay(role.event);
        } else {
            // The Raja is the lord of the weekday on which the first tithi prevails at sunrise.
            const std::optional<Moment> d0 = context.sunriseOfDay(yearStart);
            const std::optional<Moment> d1 = context.nextRiseOrSet(s, ephemeris_body::sun, true);
            // A tithi is 12° of the Moon's lead over the Sun, counted from the new moon, so the
            // first one ends at 12.0.
            const Moment firstTithiEnd = findPanchangBoundary(context, PanchangKind::tithi, s, 12.0, true);
            role.event = yearStart;
            // The next sunrise decides only when it comes before that end: at 06:00 it does if the
            // tithi ends at 08:00, but not if it ends at 05:00. Otherwise d0 is kept, and if that
            // is empty too the weekday becomes 0.
            role.decidingSunrise = d1 && *d1 < firstTithiEnd ? d1 : d0;
        }
        role.weekday = weekdayOfSunrise(context, role.decidingSunrise);
        roles.push_back(role);
    }
    return roles;
}

} // namespace

// The order of the entries is the order of the roles in the result. The entry without a longitude
// takes the year-start branch in annualRoleHolders.
const std::vector<AnnualRoleDefinition>& annualRoleDefinitions()
{
    static const std::vector<AnnualRoleDefinition> roles = {
        {"annualRaja", std::nullopt},
        {"annualMantri", 0.0},
        {"annualSenadhipati", 120.0},
        {"annualSasyadhipati", 90.0},
        {"annualDhanyadhipati", 240.0},
        {"annualDhanadhipati", 150.0},
        {"annualMeghadhipati", 66.66666666666667},
        {"annualRasadhipati", 180.0},
        {"annualNirasadhipati", 270.0},
        {"annualPhaladhipati", 330.0},
    };
    return roles;
}

AnnualRoles annualRoles(PanchangContext& context, Moment yearStart)
{
    // The Upakarma is the longest chain of searches: it runs here, the role holders beside it in
    // three parts.
    constexpr std::size_t kGroups = 3;
    std::vector<std::unique_ptr<PanchangTask<std::vector<AnnualRole>>>> holders;
    for (std::size_t group = 0; group < kGroups; ++group) {
        holders.push_back(std::make_unique<PanchangTask<std::vector<AnnualRole>>>(context,
            [yearStart, group](PanchangContext& c) { return annualRoleHolders(c, yearStart, group, kGroups); }));
    }
    AnnualRoles result;
    result.year = static_cast<int>(context.localDate(yearStart).year());
    result.upakarma = upakarmaDates(context, yearStart);
    std::vector<std::vector<AnnualRole>> groups;
    for (const auto& part : holders) {
        groups.push_back(part->take(context));
    }
    // Undoes the stride: definition 7 lies in group 7 % 3 = 1 at place 7 / 3 = 2.
    for (std::size_t i = 0; i < annualRoleDefinitions().size(); ++i) {
        result.roles.push_back(std::move(groups[i % kGroups][i / kGroups]));
    }
    return result;
}

CombustionAt combustionAt(PanchangContext& context, int planet, Moment moment)
{
    const double sun = context.sunLongitude(moment);
    const PanchangModeScope modeScope;
    // The sidereal mode must be set before calcBody, or the planet would be measured from another
    // zero point than the Sun.
    context.applyAyanamsa();
    const int flags
        = positionFlags(context.request().settings) | ephemeris_flag::swissEphemeris | ephemeris_flag::speed;
    const BodyPosition position = ephemeris().calcBody(planet, flags, julianDayOfMoment(moment));
    const double longitude = posMod(position.longitude, 360.0);
    CombustionAt at;
    // Folds the difference into the shorter way round the circle: a planet at 355° and the Sun at
    // 5° give 350, then 170 after the shift and wrap, then -10, so 10° apart.
    at.separation = std::fabs(posMod(longitude - sun + 180.0, 360.0) - 180.0);
    if (planet == ephemeris_body::venus) {
        at.orb = position.longitudeSpeed < 0 ? 8.0 : 10.0;
    }
    return at;
}

bool isCombust(PanchangContext& context, int planet, Moment moment)
{
    return combustionAt(context, planet, moment).combust();
}

// Only a change between two neighbouring samples is noticed, so a run that begins and ends between
// them is missed. The test should therefore change slowly against the 4-hour step.
std::vector<PanchangInterval> predicateRuns(const PanchangInterval& span, const std::function<bool(Moment)>& test)
{
    constexpr Microseconds step = hours(4);
    constexpr Microseconds precision {250'000};
    std::vector<PanchangInterval> runs;
    bool holding = test(span.start);
    Moment openedAt = span.start;
    Moment at = span.start;
    while (at < span.end) {
        const Moment next = std::min(at + step, span.end);
        const bool nextHolds = test(next);
        if (nextHolds != holding) {
            Moment low = at;
            Moment high = next;
            // `low` keeps the old answer and `high` the new one, so `high` is a moment already
            // tested in the new state. A full 4-hour step takes 16 halvings to get within 250 ms.
            while (high - low > precision) {
                const Moment middle = low + (high - low) / 2;
                if (test(middle) == holding) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            if (nextHolds) {
                openedAt = high;
            } else {
                runs.push_back({openedAt, high});
            }
            holding = nextHolds;
        }
        at = next;
    }
    // A run still open is closed at the end of the span; an empty span whose start passes the test
    // yields one run of no length.
    if (holding) {
        runs.push_back({openedAt, span.end});
    }
    return runs;
}

KeyedValues<PanchangInterval> combustionSpans(PanchangContext& context, const ObservanceDay& day)
{
    // Neither planet draws away from the Sun or nearer by 2.5° a day (Venus retrograde by about
    // 1.7°): one standing farther from it at sunrise than the widest orb and that motion through
    // the daylight is combust at none of the moments tested, and is not tested further.
    constexpr double kMostSeparationPerDay = 2.5;
    constexpr double kWidestOrb = 11.0;
    const PanchangInterval daylight = daylightOf(day);
    const double daylightDays
        = std::chrono::duration<double, std::chrono::days::period>(daylight.end - daylight.start).count();
    KeyedValues<PanchangInterval> spans;
    const std::pair<const char*, int> planets[]
        = {{"obsGuruCombust", ephemeris_body::jupiter}, {"obsShukraCombust", ephemeris_body::venus}};
    for (const auto& [key, planet] : planets) {
        const CombustionAt atSunrise = combustionAt(context, planet, daylight.start);
        // For a daylight of 12 hours the limit is 11 + 2.5 × 0.5 = 12.25°, beyond which the planet
        // is skipped.
        if (atSunrise.separation - kWidestOrb > kMostSeparationPerDay * daylightDays) {
            continue;
        }
        const auto runs = predicateRuns(daylight, [&, planet = planet](Moment m) {
            return m == daylight.start ? atSunrise.combust() : isCombust(context, planet, m);
        });
        if (!runs.empty()) {
            spans.emplace_back(QString::fromLatin1(key), PanchangInterval {runs.front().start, runs.back().end});
        }
    }
    return spans;
}

} // namespace kelvora

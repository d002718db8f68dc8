/*
 * Lists successive eclipses by repeating an ephemeris search from a start date and converting each
 * raw result into a record with a kind key and optional times. The three public searches differ
 * only in the library call and the converter they hand to one shared loop, which owns the count
 * limit and the step to the next search. Converters read the library's arrays by fixed index, so
 * their offsets must match its layout.
 */
#include "calculators/eclipse_search.h"

#include <algorithm>

#include "calculators/astronomy_calculators.h"

namespace kelvora {

namespace {

constexpr int kLunarKinds = eclipse_type::total | eclipse_type::partial | eclipse_type::penumbral;
// Central and noncentral are accepted by the search but have no key of their own, so the kind
// shown comes from the other flags.
constexpr int kSolarKinds = eclipse_type::central | eclipse_type::noncentral | eclipse_type::total
    | eclipse_type::annular | eclipse_type::partial | eclipse_type::annularTotal;

double startJulianDay(std::chrono::year_month_day date)
{
    return julianDayOfDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())), 0.0, Calendar::gregorian);
}

// A time slot of the library: exactly 0 where the eclipse has no such time.
std::optional<Moment> slotTime(double julianDay)
{
    // The comparison is exact because 0 is a marker here, not a computed time; converting it would
    // show a date thousands of years back.
    if (julianDay == 0.0) {
        return std::nullopt;
    }
    return utcDateTimeFromJulianDay(julianDay);
}

// Runs `search` from the date's 0 h UT `count` times (within the bound), each next one a day after
// the maximum found.
template <typename Result, typename Search, typename Convert>
std::vector<Result> eclipseRun(std::chrono::year_month_day from, int count, Search search, Convert convert)
{
    std::vector<Result> found;
    double julianDay = startJulianDay(from);
    // A count of 0 or less never enters the loop, and 250 stops at 100.
    for (int i = 0; i < std::min(count, kMaximumEclipseCount); ++i) {
        const auto eclipse = search(julianDay);
        if (!eclipse) {
            break;
        }
        found.push_back(convert(*eclipse));
        // Starting again at the maximum could find the same eclipse. A maximum at day 2460409.3
        // restarts at 2460410.3; eclipses of one kind lie at least a lunar month apart, so the day
        // skips none.
        julianDay = eclipse->times[0] + 1.0;
    }
    return found;
}

} // namespace

QString eclipseKindKey(int flags)
{
    struct Kind {
        int flag;
        const char* key;
    };
    // Order decides when several flags are set: total with partial gives "total". The key strings
    // are looked up elsewhere by their exact spelling.
    static constexpr Kind kinds[]
        = {{eclipse_type::total, "total"}, {eclipse_type::partial, "partial"}, {eclipse_type::penumbral, "penumbral"},
            {eclipse_type::annular, "annual"}, {eclipse_type::annularTotal, "annualTotal"}};
    for (const Kind& kind : kinds) {
        if ((flags & kind.flag) != 0) {
            return QLatin1String(kind.key);
        }
    }
    return QStringLiteral("none");
}

LocalEclipseInfo localEclipseInfoFromResult(const LocalEclipse& result)
{
    LocalEclipseInfo info;
    info.kindKey = eclipseKindKey(result.flags);
    info.visibleKey = (result.flags & eclipse_type::visible) != 0 ? QStringLiteral("yes") : QStringLiteral("no");
    info.maximum = utcDateTimeFromJulianDay(result.times[0]);
    for (std::size_t i = 0; i < info.contacts.size(); ++i) {
        // Slot 0 is the maximum, so contacts 0 to 3 come from slots 1 to 4.
        info.contacts[i] = slotTime(result.times[i + 1]);
    }
    info.magnitude = result.attributes[0];
    info.diameterRatio = result.attributes[1];
    info.obscuration = result.attributes[2];
    info.shadowDiameterKm = result.attributes[3];
    // Attributes 4 and 6 are not copied, hence the jumps in the index.
    info.sunAltitude = result.attributes[5];
    info.moonElongation = result.attributes[7];
    return info;
}

EclipsePhases eclipsePhasesFromResult(const GlobalEclipse& result)
{
    EclipsePhases phases;
    phases.kindKey = eclipseKindKey(result.flags);
    phases.maximum = utcDateTimeFromJulianDay(result.times[0]);
    for (std::size_t i = 0; i < phases.phaseTimes.size(); ++i) {
        // Phases 0 to 5 come from slots 2 to 7; slot 1 is not read.
        phases.phaseTimes[i] = slotTime(result.times[i + 2]);
    }
    return phases;
}

std::vector<LocalEclipseInfo> searchLocalSolarEclipses(
    std::chrono::year_month_day from, int count, const GeoPosition& place)
{
    // The place is captured by reference, which holds because the lambda runs only during this
    // call.
    return eclipseRun<LocalEclipseInfo>(
        from, count,
        [&](double julianDay) { return ephemeris().solarEclipseAt(julianDay, ephemeris_flag::swissEphemeris, place); },
        localEclipseInfoFromResult);
}

std::vector<EclipsePhases> searchLunarEclipses(std::chrono::year_month_day from, int count)
{
    return eclipseRun<EclipsePhases>(
        from, count,
        [](double julianDay) {
            return ephemeris().globalLunarEclipse(julianDay, ephemeris_flag::swissEphemeris, kLunarKinds);
        },
        eclipsePhasesFromResult);
}

std::vector<EclipsePhases> searchGlobalSolarEclipses(std::chrono::year_month_day from, int count)
{
    return eclipseRun<EclipsePhases>(
        from, count,
        [](double julianDay) {
            return ephemeris().globalSolarEclipse(julianDay, ephemeris_flag::swissEphemeris, kSolarKinds);
        },
        eclipsePhasesFromResult);
}

std::optional<int> eclipseCountOfText(const QString& text)
{
    bool ok = false;
    // Base 10 refuses "0x10", and a number too large for int also gives none. "-3" is accepted as
    // -3 and later yields an empty list.
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

QString formatEclipseTime(Moment utc)
{
    return clockDateTimeText(localDateTime(utc, 0));
}

} // namespace kelvora

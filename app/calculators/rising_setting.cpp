/*
 * Fills one row for each of seven bodies by chaining two searches: the rising is sought from 0 h
 * UT of the date, and the setting from the rising found. Each event's Julian day then gives the
 * UTC time and the body's longitude at that instant. All position calls share the ephemeris and
 * the sidereal mode that a guard holds for the whole function.
 */
#include "calculators/rising_setting.h"

#include "charts/sidereal_mode.h"

namespace kelvora {

std::vector<RiseSetInfo> computeRisingSetting(
    std::chrono::year_month_day date, const AppSettings& settings, const GeoPosition& place)
{
    struct Row {
        const char* key;
        int body;
    };
    const int node = settings.rahuKetu == NodeType::meanNode ? ephemeris_body::meanNode : ephemeris_body::trueNode;
    const Row rows[] = {{"sun", ephemeris_body::sun}, {"moon", ephemeris_body::moon}, {"mars", ephemeris_body::mars},
        {"mercury", ephemeris_body::mercury}, {"jupiter", ephemeris_body::jupiter}, {"saturn", ephemeris_body::saturn},
        {"rahu", node}};
    int options = 0;
    if (settings.calcOnDiskCenter) {
        options |= rise_event::discCenter;
    }
    // The option switches refraction off, so the setting is tested negated.
    if (!settings.allowForRefraction) {
        options |= rise_event::noRefraction;
    }
    const double start
        = julianDayOfDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), 0.0, Calendar::gregorian);
    Ephemeris& eph = ephemeris();
    // Must stand before the first calcBody call and live past the last one, as the longitudes
    // depend on the mode it sets.
    const SiderealModeGuard guard(siderealModeOf(settings), eph);
    const int flags = positionFlags(settings) | ephemeris_flag::speed;
    const auto event = [&](double from, int body, int kind) {
        return eph.riseTransit(from, body, ephemeris_flag::swissEphemeris, kind | options, place, 0, 0);
    };
    std::vector<RiseSetInfo> found;
    for (const Row& row : rows) {
        RiseSetInfo info;
        info.bodyKey = QLatin1String(row.key);
        // The setting is searched from the rising, so it always follows it.
        if (const auto rise = event(start, row.body, rise_event::rise)) {
            info.riseTime = julianDayToUtcDateTime(Calendar::gregorian, *rise);
            info.riseLongitude = eph.calcBody(row.body, flags, *rise).longitude;
            if (const auto set = event(*rise, row.body, rise_event::set)) {
                info.setTime = julianDayToUtcDateTime(Calendar::gregorian, *set);
                info.setLongitude = eph.calcBody(row.body, flags, *set).longitude;
                // Julian days count in days, so a difference of 0.5 gives 12.0 hours.
                info.akasHours = (*set - *rise) * 24.0;
            }
        }
        // Added even when no rising was found, so the rows keep the table's order and number.
        found.push_back(info);
    }
    return found;
}

} // namespace kelvora

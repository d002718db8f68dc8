#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include <QString>

#include "charts/ephemeris.h"
#include "common/moment.h"
#include "settings/app_settings.h"

// The next rising of the Sun, the Moon, Mars, Mercury, Jupiter, Saturn and Rahu after 0 h UT of a
// date at a place, the setting that follows it, and where the body stood at both.

namespace kelvora {

// One body's row. A body that neither rises nor sets at the place that day has no rising, and
// then nothing else; one that rises and does not set has no setting and no akas.
struct RiseSetInfo {
    QString bodyKey; // "sun" … "rahu"
    std::optional<Moment> riseTime; // UTC, cut to the microsecond
    std::optional<double> riseLongitude; // sidereal degrees at the rising, as the chart computes
    std::optional<Moment> setTime;
    std::optional<double> setLongitude;
    std::optional<double> akasHours; // from rising to setting
};

// The seven rows. The events are those of the upper limb (the disc's centre with
// `calcOnDiskCenter`), without refraction unless `allowForRefraction`; Rahu is the node of
// `rahuKetu`; longitudes are in the settings' sidereal mode (tropical for sayana), which is restored
// afterwards. A library failure throws the ephemeris's StateError.
std::vector<RiseSetInfo> computeRisingSetting(
    std::chrono::year_month_day date, const AppSettings& settings, const GeoPosition& place);

} // namespace kelvora

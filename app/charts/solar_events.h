#pragma once

#include <chrono>
#include <optional>

#include "common/errors.h"
#include "common/moment.h"
#include "settings/app_settings.h"

// Sunrise, sunset, local noon and midnight of the Sun at a place, and the Mandi rise of a chart.

namespace kelvora {

// How the solar events are taken, from the settings of the same names.
struct SolarEventOptions {
    bool calcOnDiskCenter = false; // the centre of the disc instead of its upper limb
    bool allowForRefraction = false; // refraction of the standard atmosphere
};

SolarEventOptions solarEventOptionsOf(const AppSettings& settings);

// The Sun does not rise, set or cross the meridian in the searched day (polar day or night).
class SolarEventUnavailableError : public ArgumentError {
public:
    SolarEventUnavailableError();
};

// The first event of the Sun after `after` at a place (longitude east, latitude north, degrees):
// `swe_rise_trans` with the data files, altitude 0, standard pressure and temperature. Fails
// with SolarEventUnavailableError when there is none within the library's day of search, with a
// the ephemeris's StateError when the library fails.
Moment solarSunrise(Moment after, double longitude, double latitude, const SolarEventOptions& options = {});
Moment solarSunset(Moment after, double longitude, double latitude, const SolarEventOptions& options = {});
Moment solarNoon(Moment after, double longitude, double latitude, const SolarEventOptions& options = {});
Moment solarMidnight(Moment after, double longitude, double latitude, const SolarEventOptions& options = {});

// Whether the solar day of a chart searches its local noon, which only some of its readers need.
enum class SolarNoon { searched, skipped };

// The solar day that holds a birth, without its midnight.
struct SolarDay {
    Moment sunrise; // the last sunrise at or before the birth
    std::optional<Moment> noon; // after that sunrise; none when skipped
    Moment sunset; // after that sunrise
    Moment nextSunrise; // after that sunset
    bool isDayBirth = true; // the birth is not after the sunset

    friend bool operator==(const SolarDay&, const SolarDay&) = default;
};

// The solar day that holds a birth.
struct ChartSolarEvents {
    Moment sunrise; // the last sunrise at or before the birth
    Moment noon; // after that sunrise
    Moment sunset; // after that sunrise
    Moment midnight; // after that sunset
    Moment nextSunrise; // after that sunset
    bool isDayBirth = true; // the birth is not after the sunset

    friend bool operator==(const ChartSolarEvents&, const ChartSolarEvents&) = default;
};

// The solar day of a birth at a place whose clocks read `utcOffsetMinutes` (zone and daylight
// saving together). The sunrise is searched from the start of the birth's local date, and from the
// start of the day before when that one comes after the birth, so that a birth before dawn
// belongs to the previous day, wherever the zone lies.
ChartSolarEvents chartSolarEvents(
    Moment birth, int utcOffsetMinutes, double longitude, double latitude, const SolarEventOptions& options = {});
// The same day without the midnight, one library search fewer, for the chart pages, which do not
// show it; without the noon too when `noon` is skipped.
SolarDay chartSolarDay(Moment birth, int utcOffsetMinutes, double longitude, double latitude,
    const SolarEventOptions& options = {}, SolarNoon noon = SolarNoon::searched);

// The Mandi (Gulika's son, Maandi) rise of a chart: the base (sunrise for a day birth, sunset for a
// night birth) plus the span (the day, or the night up to the next sunrise) times k / 30, rounded
// to the microsecond, where k is 26, 22, 18, 14, 10, 6, 2 for the local weekday of the sunrise from
// Sunday to Saturday, for day and night births alike.
Moment mandiRiseMoment(
    Moment sunrise, Moment sunset, Moment nextSunrise, bool isDayBirth, std::chrono::minutes utcOffset);

} // namespace kelvora

#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include <QString>

#include "charts/ephemeris.h"
#include "common/moment.h"

// The eclipse lists of the astronomy tools: the next solar eclipses seen at a place, and the next
// lunar and solar eclipses anywhere, from 0 h UT of a date. All times are UTC.

namespace kelvora {

// The most eclipses one list holds: each costs a library search, and the list follows every
// keystroke of its count.
inline constexpr int kMaximumEclipseCount = 100;

// The kind of an eclipse by its returned flags, the first set of total, partial, penumbral,
// annular ("annual") and annular-total ("annualTotal"); "none" without any.
QString eclipseKindKey(int flags);

// A solar eclipse as seen at a place.
struct LocalEclipseInfo {
    QString kindKey;
    QString visibleKey; // "yes" or "no"
    Moment maximum;
    std::array<std::optional<Moment>, 4> contacts; // first to fourth; none when not seen
    double magnitude = 0;
    double diameterRatio = 0;
    double obscuration = 0;
    double shadowDiameterKm = 0;
    double sunAltitude = 0; // true altitude at the maximum, degrees
    double moonElongation = 0; // degrees
};

// A lunar or a global solar eclipse: its maximum and three phases, each as begin and end (lunar:
// partial, total, penumbral; solar: the eclipse, totality, the centre line).
struct EclipsePhases {
    QString kindKey;
    Moment maximum;
    std::array<std::optional<Moment>, 6> phaseTimes;
};

LocalEclipseInfo localEclipseInfoFromResult(const LocalEclipse& result);
// The same mapping serves the lunar and the global solar search.
EclipsePhases eclipsePhasesFromResult(const GlobalEclipse& result);

// The first `count` eclipses (none for 0 or less, at most kMaximumEclipseCount) from 0 h UT of
// `from`, each next one searched a day after the previous maximum, so the list ascends without
// repeats. It ends early where the library finds no further eclipse; a library failure throws the
// ephemeris's StateError.
std::vector<LocalEclipseInfo> searchLocalSolarEclipses(
    std::chrono::year_month_day from, int count, const GeoPosition& place);
std::vector<EclipsePhases> searchLunarEclipses(std::chrono::year_month_day from, int count);
std::vector<EclipsePhases> searchGlobalSolarEclipses(std::chrono::year_month_day from, int count);

// A count field's text as a whole decimal number; none for anything else (empty, "-", letters).
std::optional<int> eclipseCountOfText(const QString& text);

// "dd/MM/yyyy HH:mm:ss" of a UTC instant, the seconds cut (proleptic Gregorian dates).
QString formatEclipseTime(Moment utc);

} // namespace kelvora

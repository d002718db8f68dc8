#pragma once

#include <chrono>

#include <QString>
#include <QStringList>

#include "charts/solar_events.h"
#include "common/moment.h"
#include "settings/settings_enums.h"

// The small sky calculators: the ayanamsa of a moment, a ghati count after sunrise as clock time,
// and the local sidereal time at a city.

namespace kelvora {

// The ayanamsa kinds the calculator offers, by their names: "Krishnamurti" first.
const QStringList& ayanamsaKindNames();
// The settings' kind of a name; a name not offered is Krishnamurti.
AyanamsaType ayanamsaKindOf(const QString& kindName);
// The translation key of a name ("Fagan/Bradley" → "fagan"); a name not offered is its own label.
QString ayanamsaLabelKey(const QString& kindName);

// The ayanamsa in degrees at a clock reading taken as Universal Time (Gregorian calendar, the
// fraction of the second dropped), without nutation, in the kind's sidereal mode; the mode of the
// thread is restored afterwards. "custom" and "sayana" are 0.0 without a calculation.
double computeAyanamsaValue(AyanamsaType kind, const LocalDateTime& dateTime);

// The calculator's moment after a calendar pick: the picked day at the old hour, minute and
// second, without a fraction of the second.
LocalDateTime ayanamsaAfterDatePick(const LocalDateTime& current, std::chrono::year_month_day picked);

// A span told in ghatis, palas and vipalas, each 0 to 59.
struct GhatiDuration {
    int ghatis = 0;
    int palas = 0;
    int vipalas = 0;

    friend bool operator==(const GhatiDuration&, const GhatiDuration&) = default;
};

// The ghati field's text read as "G:P:V": a missing group or one that is not a number counts 0,
// every group is held to 0..59.
GhatiDuration parseGhatiDuration(const QString& text);
// "GG:PP:VV", two digits each.
QString ghatiDurationText(const GhatiDuration& duration);
// The clock seconds of a span: 24 minutes a ghati, 24 seconds a pala, 0.4 s a vipala, cut.
std::chrono::seconds ghatiClockSeconds(const GhatiDuration& duration);

// The clock reading at a city (degrees east and north, its zone) the span after the first sunrise
// from the city's midnight starting `date`. The zone's offset at that midnight serves both ways.
// Fails with SolarEventUnavailableError when the Sun does not rise there, with ArgumentError for
// an unknown zone.
LocalDateTime ghatiToClockTime(std::chrono::year_month_day date, double longitude, double latitude,
    const QString& zoneName, const GhatiDuration& duration, const SolarEventOptions& options);

// The universal instant of a clock reading in a zone (ArgumentError for an unknown zone).
Moment universalOfCityClock(const LocalDateTime& clock, const QString& zoneName);
// The local sidereal time in hours [0, 24) at a clock reading of a city at `longitude` degrees east.
double computeLocalSiderealTime(const LocalDateTime& clock, const QString& zoneName, double longitude);

// "dd/MM/yyyy", "HH:mm:ss" and "dd/MM/yyyy HH:mm:ss" of a clock reading (fixed patterns, whatever
// the date order; the seconds cut).
QString toolDateText(std::chrono::year_month_day date);
QString toolTimeText(const LocalDateTime& clock);
QString clockDateTimeText(const LocalDateTime& clock);

} // namespace kelvora

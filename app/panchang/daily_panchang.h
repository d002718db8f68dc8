#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "panchang/annual_roles.h"
#include "panchang/observance_calendar.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_records.h"
#include "panchang/vakya_panchang.h"

// Everything the panchang screens show for one day at one place, computed in one call.

namespace kelvora {

// The lunar and solar calendar dates of the day.
struct CalendarDates {
    LunarMonthInfo amantaMonth;
    LunarMonthInfo purnimantaMonth;
    int vikramChaitradiYear = 0;
    int vikramKartikadiYear = 0;
    int lunarShakaYear = 0;
    int civilShakaYear = 0;
    int civilShakaMonthIndex = 0;
    int civilShakaDay = 1;
    std::optional<SolarMonthDate> tamilSolarDate; // none without the day's sunrise and sunset
    int solarSignIndex = 0;
    int solarMonthDay = 1; // local dates since the Sun's ingress into its sign, the ingress date being 1
    Moment solarIngress {};
    JulianCalendarDate julianDate;
    NationalNirayanaDate nationalNirayana;

    friend bool operator==(const CalendarDates&, const CalendarDates&) = default;
};

struct DailyPanchang {
    Moment moment {}; // the request moment, or the day's sunrise for a sunrise day
    bool sunriseDay = false;
    Microseconds utcOffset {0};
    std::optional<QString> timeZoneName;
    double latitude = 0;
    double longitude = 0;
    int weekday = 0; // 1 Monday … 7 Sunday of the sunrise's local date; 0 without a sunrise
    int moonPada = 1;
    std::optional<Moment> sunrise;
    std::optional<Moment> sunset;
    std::optional<Moment> nextSunrise;
    std::optional<Moment> moonrise;
    std::optional<Moment> moonset;
    KeyedValues<PanchangTransition> values; // "tithi", "nakshatra", "yoga", "karana" at `moment`
    KeyedValues<std::vector<PanchangTransition>> transitions; // the same from sunrise to the next
    VakyaPanchang vakya;
    KeyedValues<PanchangInterval> periods;
    CalendarDates calendar;
    double sunTropical = 0;
    double sunSidereal = 0;
    double ayanamsa = 0;
    QString ayanamsaName; // translation key of the ayanamsa kind ("lahiri")
    std::optional<Moment> localNoon;
    // "solar", "moonSign", "sunNakshatra", "sunPada", "moonPada", "sunDegree", "udayaLagna",
    // "pushkaraNavamsha", "pushkaraBhaga"
    KeyedValues<std::vector<PanchangTransition>> astronomy;
    KeyedValues<std::vector<PanchangInterval>> specialPeriods;
    KeyedValues<std::vector<PanchangInterval>> muhurtaLists;
    KeyedValues<std::vector<LabelledInterval>> labelledPeriods;
    AnnualRoles annualRoles; // of the lunar year holding the day
    std::vector<ObservanceEntry> observances;

    friend bool operator==(const DailyPanchang&, const DailyPanchang&) = default;
};

// Annual roles of lunar years, keyed by the Gregorian year in which each began.
using AnnualRolesCache = std::map<int, AnnualRoles>;

// The value holding at a moment and its span.
using TransitionFunction = std::function<PanchangTransition(Moment)>;

// The successive values from `rangeStart` until `rangeEnd`: the first entry starts where the value
// holding at `rangeStart` began, each later one at the previous entry's end. `maxChanges` changes
// (one entry more) are accepted; one more raises StateError with `tooManyMessage`.
std::vector<PanchangTransition> transitionsThrough(const TransitionFunction& transitionAt, Moment rangeStart,
    Moment rangeEnd, int maxChanges, const QString& tooManyMessage);

// The sidereal Ascendant (degrees, or not finite) at a moment.
using AscendantFunction = std::function<double(Moment)>;

// The Ascendant's sign through [rangeStart, rangeEnd), sampled every 5 minutes (every minute beyond
// 60° of latitude) and narrowed to a quarter second at each change of sign. Empty when a sample is
// not finite or the Ascendant goes back or jumps more than a sign in one step.
std::vector<PanchangTransition> udayaLagnaTransitions(
    const AscendantFunction& ascendantAt, Moment rangeStart, Moment rangeEnd, double latitude);

// Up to this latitude the real Ascendant only moves forward, and by less than a sign in five
// minutes (about 11° at most), so no 5-minute sample of a day can fail.
constexpr double kSteadyAscendantLatitude = 60.0;

// The same list for the real Ascendant: within `kSteadyAscendantLatitude` each change of sign is
// sought from estimates of its moment (or from the same change a stellar day before or after, that
// `memory` knows) instead of every 5-minute sample, and is the first quarter second (of UTC) past
// it, so that it is the same whichever estimates found it; a reading that goes back or is not
// finite, and any higher latitude, gives the sampled list.
// Crossings of Ascendant degrees (sidereal, 0 to 360) known from other days at the same place and
// settings: `guess` predicts where a degree is crossed between two moments, `found` notes one.
struct AscendantMemory {
    std::function<std::optional<Moment>(double degree, Moment from, Moment until)> guess;
    std::function<void(double degree, Moment at)> found;
};

std::vector<PanchangTransition> steadyUdayaLagnaTransitions(const AscendantFunction& ascendantAt, Moment rangeStart,
    Moment rangeEnd, double latitude, const AscendantMemory* memory = nullptr);

// The pushkara navamshas and pushkara bhaga degrees the Ascendant passes through in each sign of
// `udayaLagna`; a bhaga is an entry whose start and end are the same moment.
struct PushkaraSpans {
    std::vector<PanchangTransition> navamsha;
    std::vector<PanchangTransition> bhaga;
};
// Each moment is the first quarter second (of UTC) at which the Ascendant stands at its degree, so
// it is the same whichever estimates found it; `memory` lends and keeps crossings of other days.
PushkaraSpans pushkaraSpans(const AscendantFunction& ascendantAt, const std::vector<PanchangTransition>& udayaLagna,
    const AscendantMemory* memory = nullptr);

// A solar month date from the month's transition (sign and ingresses): a month begins on the local
// date of its ingress when the ingress comes before that date's sunset, else on the next date.
// `sunsetOnDate` gives the first sunset after a local midnight (none in a polar day or night).
std::optional<SolarMonthDate> solarMonthDateOf(const PanchangContext& context, const PanchangTransition& month,
    Moment sunset, const std::function<std::optional<Moment>(Moment)>& sunsetAfter);

// The panchang of the request's day. `annualRolesCache` supplies the annual roles of a lunar year
// already known (keyed by the Gregorian year of its start); it is only read. Fails with the state
// errors of the element searches, "Too many daily Panchang transitions" and "Too many astronomy
// transitions"; nothing partial is returned. The thread's sidereal mode is as before on return.
DailyPanchang dailyPanchangTransitions(PanchangContext& context, const AnnualRolesCache& annualRolesCache = {});

} // namespace kelvora

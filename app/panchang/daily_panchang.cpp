#include "panchang/daily_panchang.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "kp/nakshatra.h"
#include "panchang/calendar_dates.h"
#include "panchang/panchang_elements.h"
#include "panchang/panchang_periods.h"
#include "startup/settings_enums.h"

namespace kelvora {

namespace {

using std::chrono::days;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr Microseconds kSameMoment = seconds(2);
constexpr Microseconds kBisectionLimit = std::chrono::milliseconds(250);
constexpr int kMaxElementChanges = 10;
constexpr int kMaxAstronomyChanges = 20;

constexpr std::array kElementKinds
    = {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga, PanchangKind::karana};
constexpr std::array kAstronomyKinds = {PanchangKind::solar, PanchangKind::moonSign, PanchangKind::sunNakshatra,
    PanchangKind::sunPada, PanchangKind::moonPada, PanchangKind::sunDegree};

// Pushkara navamshas (1-based, of nine in a sign) and the pushkara bhaga degree, by sign mod 4.
constexpr std::array<std::array<int, 2>, 4> kPushkaraNavamshas = {{{7, 9}, {3, 5}, {6, 8}, {1, 3}}};
constexpr std::array<double, 4> kPushkaraBhaga = {21, 14, 24, 7};

int signOf(double longitude)
{
    return static_cast<int>(longitude / 30.0);
}

std::chrono::year_month_day dateOf(WallTime wall)
{
    return std::chrono::year_month_day(std::chrono::floor<days>(wall));
}

int daysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to)
{
    return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

int isoWeekday(WallTime wall)
{
    return static_cast<int>(std::chrono::weekday(std::chrono::floor<days>(wall)).iso_encoding());
}

const std::vector<PanchangTransition>& listOf(
    const KeyedValues<std::vector<PanchangTransition>>& map, PanchangKind kind)
{
    static const std::vector<PanchangTransition> empty;
    const auto* found = findKeyed(map, panchangKindKey(kind));
    return found != nullptr ? *found : empty;
}

// The later end of a bracket of at most a quarter second around the moment at which `degreeAt`,
// rising through [low, high], reaches `x`; `atLow` < x ≤ `atHigh`. Each round probes a quarter
// second around the linear estimate of the crossing, which over minutes of the Ascendant's motion
// lands within that quarter second; a round that does not halve the bracket is followed by a
// halving, so the search never takes more steps than bisection alone.
Moment narrowCrossing(
    const std::function<double(Moment)>& degreeAt, Moment low, Moment high, double atLow, double atHigh, double x)
{
    const auto probe = [&](Moment t) {
        const double value = degreeAt(t);
        if (value >= x) {
            high = t;
            atHigh = value;
        } else {
            low = t;
            atLow = value;
        }
    };
    while (high - low > kBisectionLimit) {
        const Microseconds width = high - low;
        const double share = std::clamp((x - atLow) / (atHigh - atLow), 0.0, 1.0);
        const Moment estimate = low + std::chrono::duration_cast<Microseconds>(width * share);
        const Moment before = std::max(low + Microseconds(1), estimate - kBisectionLimit / 2);
        const Moment after = std::min(high - Microseconds(1), estimate + kBisectionLimit / 2);
        probe(before);
        if (high - low > kBisectionLimit && after > low && after < high) {
            probe(after);
        }
        if (high - low > width / 2 && high - low > kBisectionLimit) {
            probe(low + (high - low) / 2);
        }
    }
    return high;
}

} // namespace

std::vector<PanchangTransition> transitionsThrough(const TransitionFunction& transitionAt, Moment rangeStart,
    Moment rangeEnd, int maxChanges, const QString& tooManyMessage)
{
    std::vector<PanchangTransition> list;
    Moment s = rangeStart;
    while (s < rangeEnd) {
        const PanchangTransition t = transitionAt(s);
        // The n-th change makes entry n + 1.
        if (static_cast<int>(list.size()) > maxChanges) {
            throw StateError(tooManyMessage);
        }
        PanchangTransition entry = t;
        if (!list.empty()) {
            entry.start = list.back().end;
        }
        list.push_back(entry);
        s = t.end + kSameMoment;
    }
    return list;
}

std::vector<PanchangTransition> udayaLagnaTransitions(
    const AscendantFunction& ascendantAt, Moment rangeStart, Moment rangeEnd, double latitude)
{
    const double a = ascendantAt(rangeStart);
    if (!std::isfinite(a)) {
        return {};
    }
    const Microseconds step = std::fabs(latitude) > 60.0 ? minutes(1) : minutes(5);
    std::vector<PanchangTransition> list;
    int sign = signOf(a);
    Moment segmentStart = rangeStart;
    Moment p = rangeStart;
    double previous = a;
    while (p < rangeEnd) {
        const Moment q = std::min(p + step, rangeEnd);
        const double g = ascendantAt(q);
        const double delta = posMod(g - previous + 180.0, 360.0) - 180.0;
        if (!std::isfinite(g) || delta < 0.0 || delta > 30.0) {
            return {};
        }
        if (signOf(g) != sign) {
            // Degrees from the start of the old sign pass 30 at the change.
            const double base = 30.0 * sign;
            const auto degreeAt = [&](Moment t) {
                const double value = ascendantAt(t);
                return std::isfinite(value) ? posMod(value - base, 360.0) : 360.0;
            };
            const Moment high
                = narrowCrossing(degreeAt, p, q, posMod(previous - base, 360.0), posMod(g - base, 360.0), 30.0);
            list.push_back({{segmentStart, high}, sign});
            segmentStart = high;
            sign = signOf(g);
        }
        previous = g;
        p = q;
    }
    if (segmentStart < rangeEnd) {
        list.push_back({{segmentStart, rangeEnd}, sign});
    }
    return list;
}

PushkaraSpans pushkaraSpans(const AscendantFunction& ascendantAt, const std::vector<PanchangTransition>& udayaLagna)
{
    PushkaraSpans spans;
    for (const PanchangTransition& segment : udayaLagna) {
        const int k = segment.index;
        const auto degreeAt = [&](Moment t) { return posMod(ascendantAt(t) - 30.0 * k, 360.0); };
        const double d0 = degreeAt(segment.start);
        const double d1 = std::min(degreeAt(segment.end), 30.0);
        const auto momentAt = [&](double x) {
            if (x <= d0) {
                return segment.start;
            }
            if (x >= d1) {
                return segment.end;
            }
            return narrowCrossing(degreeAt, segment.start, segment.end, d0, degreeAt(segment.end), x);
        };
        for (const int n : kPushkaraNavamshas[k % 4]) {
            const double first = (n - 1) * 10.0 / 3.0;
            const double last = n * 10.0 / 3.0;
            if (first < d1 && last > d0) {
                spans.navamsha.push_back({{momentAt(first), momentAt(last)}, k});
            }
        }
        const double bhaga = kPushkaraBhaga[k % 4];
        if (d0 <= bhaga && bhaga < d1) {
            const Moment at = momentAt(bhaga);
            spans.bhaga.push_back({{at, at}, k});
        }
    }
    return spans;
}

std::optional<SolarMonthDate> solarMonthDateOf(const PanchangContext& context, const PanchangTransition& month,
    Moment sunset, const std::function<std::optional<Moment>(Moment)>& sunsetAfter)
{
    const auto firstDateOf = [&](Moment ingress) -> std::optional<std::chrono::year_month_day> {
        const WallTime wall = context.localWallTime(ingress);
        const std::optional<Moment> dateSunset = sunsetAfter(context.localDayStart(wall, 0));
        if (!dateSunset) {
            return std::nullopt;
        }
        const auto date = std::chrono::floor<days>(wall);
        return std::chrono::year_month_day(ingress < *dateSunset ? date : date + days(1));
    };
    const auto first = firstDateOf(month.start);
    const auto next = firstDateOf(month.end);
    if (!first || !next) {
        return std::nullopt;
    }
    return SolarMonthDate {
        month.index, daysBetween(*first, context.localDate(sunset)) + 1, daysBetween(*first, *next), *first};
}

DailyPanchang dailyPanchangTransitions(PanchangContext& context, const AnnualRolesCache& annualRolesCache)
{
    const PanchangModeScope modeScope;
    const PanchangRequest& request = context.request();
    const AppSettings& settings = request.settings;
    Ephemeris& eph = ephemeris();
    const SiderealMode mode = siderealModeOf(settings);
    const auto useOwnMode = [&] {
        if (eph.siderealMode() != mode) {
            context.applyAyanamsa();
        }
    };
    const auto sunsetAfter = [&](Moment after) { return context.nextRiseOrSet(after, ephemeris_body::sun, false); };

    DailyPanchang day;
    day.sunriseDay = request.sunriseDay;
    day.utcOffset = request.utcOffset;
    day.timeZoneName = request.timeZoneName;
    day.latitude = request.latitude;
    day.longitude = request.longitude;

    // Day frame.
    Moment m = request.moment;
    const WallTime w = context.localWallTime(m);
    const Moment dayStart = context.localDayStart(w, 0);
    const Moment nextDayStart = context.localDayStart(w, 1);
    std::optional<Moment> sunrise = context.nextRiseOrSet(dayStart, ephemeris_body::sun, true);
    if (!request.sunriseDay && sunrise && *sunrise > m) {
        sunrise = context.nextRiseOrSet(context.localDayStart(w, -1), ephemeris_body::sun, true);
    }
    if (request.sunriseDay && sunrise) {
        if (*sunrise < nextDayStart) {
            m = *sunrise;
        } else {
            sunrise.reset();
        }
    }
    if (sunrise) {
        day.sunset = context.nextRiseOrSet(*sunrise, ephemeris_body::sun, false);
        day.nextSunrise = context.nextRiseOrSet(*sunrise + kSameMoment, ephemeris_body::sun, true);
        day.weekday = isoWeekday(context.localWallTime(*sunrise));
    }
    day.moment = m;
    day.sunrise = sunrise;
    const bool fullDay = sunrise && day.nextSunrise;

    // Elements.
    const QString tooManyElements = QStringLiteral("Too many daily Panchang transitions");
    for (const PanchangKind kind : kElementKinds) {
        const auto at = [&](Moment t) { return transitionAt(context, kind, t); };
        day.values.emplace_back(panchangKindKey(kind), at(m));
        day.transitions.emplace_back(panchangKindKey(kind),
            fullDay ? transitionsThrough(at, *sunrise, *day.nextSunrise, kMaxElementChanges, tooManyElements)
                    : std::vector<PanchangTransition> {});
    }

    // Astronomy, from sunrise to sunrise or else midnight to midnight.
    const Moment rangeStart = sunrise ? *sunrise : dayStart;
    const Moment rangeEnd = day.nextSunrise ? *day.nextSunrise : nextDayStart;
    const QString tooManyAstronomy = QStringLiteral("Too many astronomy transitions");
    for (const PanchangKind kind : kAstronomyKinds) {
        const auto at = [&](Moment t) { return transitionAt(context, kind, t); };
        day.astronomy.emplace_back(panchangKindKey(kind),
            transitionsThrough(at, rangeStart, rangeEnd, kMaxAstronomyChanges, tooManyAstronomy));
    }
    const int houseFlags = positionFlags(settings);
    const AscendantFunction ascendantAt = [&](Moment t) {
        useOwnMode();
        const HouseCusps houses
            = eph.housesAtPlace(julianDayOf(t), houseFlags, request.latitude, request.longitude, 'A');
        return posMod(houses.angles[0] - settings.ayanDiffOffset, 360.0);
    };
    std::vector<PanchangTransition> lagna = udayaLagnaTransitions(ascendantAt, rangeStart, rangeEnd, request.latitude);
    PushkaraSpans pushkara = pushkaraSpans(ascendantAt, lagna);
    day.astronomy.emplace_back(QStringLiteral("udayaLagna"), lagna);
    day.astronomy.emplace_back(QStringLiteral("pushkaraNavamsha"), std::move(pushkara.navamsha));
    day.astronomy.emplace_back(QStringLiteral("pushkaraBhaga"), std::move(pushkara.bhaga));

    // Periods and muhurtas.
    if (fullDay) {
        PanchangPeriodInputs inputs;
        inputs.weekday = day.weekday;
        inputs.sunrise = *sunrise;
        inputs.sunset = day.sunset;
        inputs.nextSunrise = day.nextSunrise;
        inputs.previousSunset = context.nextRiseOrSet(*sunrise - days(1), ephemeris_body::sun, false);
        inputs.tithi = listOf(day.transitions, PanchangKind::tithi);
        inputs.nakshatra = listOf(day.transitions, PanchangKind::nakshatra);
        inputs.karana = listOf(day.transitions, PanchangKind::karana);
        inputs.moonSign = listOf(day.astronomy, PanchangKind::moonSign);
        inputs.moonPada = listOf(day.astronomy, PanchangKind::moonPada);
        inputs.sunNakshatra = listOf(day.astronomy, PanchangKind::sunNakshatra);
        inputs.sunDegree = listOf(day.astronomy, PanchangKind::sunDegree);
        inputs.udayaLagna = lagna;
        PanchangPeriods periods = panchangPeriods(inputs);
        day.periods = std::move(periods.periods);
        day.specialPeriods = std::move(periods.specialPeriods);
        day.muhurtaLists = std::move(periods.muhurtaLists);
        day.labelledPeriods = std::move(periods.labelledPeriods);
    }

    // Lunar and solar calendar.
    CalendarDates& calendar = day.calendar;
    calendar.amantaMonth = lunarMonthAt(context, m);
    const double lunation = elementAngle(context, PanchangKind::lunation, m);
    const LunarMonthInfo named
        = lunation >= 180.0 ? lunarMonthAt(context, calendar.amantaMonth.end + kSameMoment) : calendar.amantaMonth;
    calendar.purnimantaMonth = named;
    calendar.purnimantaMonth.start = std::fabs(lunation - 180.0) <= 1e-7
        ? m
        : findPanchangBoundary(context, PanchangKind::lunation, m, 180.0, false);
    calendar.purnimantaMonth.end = findPanchangBoundary(context, PanchangKind::lunation, m, 180.0, true);

    const Moment yearStart = lunarYearStart(context, m, 0);
    const int g = static_cast<int>(dateOf(context.localWallTime(yearStart)).year());
    calendar.vikramChaitradiYear = g + 57;
    calendar.lunarShakaYear = g - 78;
    calendar.vikramKartikadiYear = kartikadiYear(context, m) + 57;

    const std::chrono::year_month_day requestDate = context.localDate(m);
    const CivilShakaDate civil = civilShakaDate(requestDate);
    calendar.civilShakaYear = civil.year;
    calendar.civilShakaMonthIndex = civil.monthIndex;
    calendar.civilShakaDay = civil.day;
    calendar.julianDate = julianCalendarDate(requestDate);
    calendar.nationalNirayana = nationalNirayanaDate(requestDate);

    const PanchangTransition solarMonth = transitionAt(context, PanchangKind::solar, m);
    calendar.solarSignIndex = solarMonth.index;
    calendar.solarIngress = solarMonth.start;
    calendar.solarMonthDay = daysBetween(context.localDate(solarMonth.start), requestDate) + 1;

    // The vakya reckoning, on the same day.
    day.vakya = fullDay ? vakyaPanchangTransitions(m, *sunrise, *day.nextSunrise) : vakyaPanchangTransitions(m);

    // Tamil solar dates: the Tamil calendar is reckoned with Lahiri whatever the panchang ayanamsa.
    if (sunrise && day.sunset) {
        const Moment beforeSunset = *day.sunset - Microseconds(1);
        PanchangRequest lahiriRequest = request;
        lahiriRequest.settings.panchangAyanamsaType = AyanamsaType::lahiri;
        lahiriRequest.sunriseDay = false;
        // With a Lahiri panchang the day's own context (and its positions) serves.
        std::optional<PanchangContext> ownLahiri;
        if (panchangRequestWithDefaults(lahiriRequest) != panchangRequestWithDefaults(request)) {
            ownLahiri.emplace(lahiriRequest);
        }
        PanchangContext& lahiri = ownLahiri ? *ownLahiri : context;
        const auto lahiriSunsetAfter
            = [&](Moment after) { return lahiri.nextRiseOrSet(after, ephemeris_body::sun, false); };
        calendar.tamilSolarDate = solarMonthDateOf(
            lahiri, transitionAt(lahiri, PanchangKind::solar, beforeSunset), *day.sunset, lahiriSunsetAfter);
        context.applyAyanamsa();
        day.vakya.tamilSolarDate = solarMonthDateOf(
            context, vakyaElementAt(QStringLiteral("solar"), beforeSunset), *day.sunset, sunsetAfter);
    }

    // The year's role holders and the day's observances.
    const auto cached = annualRolesCache.find(g);
    day.annualRoles = cached != annualRolesCache.end() ? cached->second : annualRoles(context, yearStart);
    day.observances = observanceCalendar(context, sunrise);
    if (sunrise) {
        for (const DatedObservance& dated : day.annualRoles.upakarma) {
            const auto apart = std::chrono::duration_cast<seconds>(dated.moment - *sunrise);
            if (std::chrono::abs(apart) <= seconds(1)) {
                day.observances.push_back(dated.entry);
            }
        }
    }

    // Positions at the reference moment.
    const SunMoon sunMoon = context.sunMoonLongitudes(m);
    day.moonPada = nakshatraPadaOfLongitude(sunMoon.moon).pada;
    day.sunSidereal = sunMoon.sun;
    const double jd = julianDayOf(m);
    day.sunTropical = posMod(eph.calcBody(ephemeris_body::sun, ephemeris_flag::swissEphemeris, jd).longitude, 360.0);
    useOwnMode();
    day.ayanamsa = (settings.ayanamsaType == AyanamsaType::sayana ? 0.0 : eph.ayanamsaAt(jd)) + settings.ayanDiffOffset;
    day.ayanamsaName = enumMemberText(settings.ayanamsaType);

    // Noon, moonrise and moonset.
    day.localNoon = context.nextSolarTransit(dayStart);
    const Moment searchStart = request.sunriseDay && sunrise ? *sunrise : dayStart;
    const Moment dayEnd = request.sunriseDay && day.nextSunrise ? *day.nextSunrise : nextDayStart;
    const auto keepBefore
        = [&](std::optional<Moment> event) { return event && *event < dayEnd ? event : std::nullopt; };
    day.moonrise = keepBefore(context.nextRiseOrSet(searchStart, ephemeris_body::moon, true));
    day.moonset = keepBefore(context.nextRiseOrSet(searchStart, ephemeris_body::moon, false));
    return day;
}

} // namespace kelvora

#include "panchang/upakarma.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <tuple>
#include <variant>

#include "astro/nakshatra.h"
#include "charts/ephemeris.h"
#include "common/math_util.h"
#include "panchang/annual_roles.h"
#include "panchang/panchang_elements.h"
#include "panchang/panchang_workers.h"

namespace kelvora {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

enum class UpakarmaKind { yajur, rig, sama };

constexpr int kSwissEphemerisFlag = 2;
constexpr int kMaxEclipseSearches = 8;

struct Candidate {
    std::optional<ObservanceDay> day;
    PanchangInterval decidingSpan;
    std::optional<PanchangTransition> n;
};

PanchangInterval pointAt(Moment m)
{
    return {m, m};
}

Moment momentOfDay(double julianDay)
{
    return momentOfJulianDay(julianDay);
}

// A rule part: by nakshatra or tithi, the lunar month, the element's index.
using WindowKey = std::tuple<bool, int, int>;
constexpr WindowKey kShravanaPurnima {false, 4, 14};

// The local midnight that begins the date `n` days from that of `moment`.
Moment localMidnightOf(const PanchangContext& context, Moment moment, int n)
{
    return context.localDayStart(context.localWallTime(moment), n);
}

// The sunrise, sunset and next sunrise of the local date beginning at `localMidnight`; none
// without a sunrise that date (or a sunset before the next).
std::optional<ObservanceDay> dayRecordOf(PanchangContext& context, Moment localMidnight)
{
    const Moment nextMidnight = localMidnightOf(context, localMidnight, 1);
    const auto sunrise = context.nextRiseOrSet(localMidnight, ephemeris_body::sun, true);
    if (!sunrise || *sunrise >= nextMidnight) {
        return std::nullopt;
    }
    const auto sunset = context.nextRiseOrSet(*sunrise, ephemeris_body::sun, false);
    const auto nextSunrise = sunset ? context.nextRiseOrSet(*sunset, ephemeris_body::sun, true) : std::nullopt;
    if (sunset && nextSunrise && *sunset < *nextSunrise) {
        return ObservanceDay {*sunrise, *sunset, *nextSunrise, std::nullopt};
    }
    return std::nullopt;
}

// The visible parts of the eclipses seen at the place with their maximum in `range`: of a lunar
// one its partial phase, so the searches end before eclipses seen in the penumbra alone.
std::vector<PanchangInterval> visibleEclipses(PanchangContext& context, const PanchangInterval& range)
{
    std::vector<PanchangInterval> parts;
    const GeoPosition place {context.request().longitude, context.request().latitude, 0};
    for (const bool lunar : {true, false}) {
        const auto eclipses = ephemeris().eclipsesUntil(lunar, julianDayOfMoment(range.start),
            julianDayOfMoment(range.end), kSwissEphemerisFlag, place, kMaxEclipseSearches, true);
        for (const LocalEclipse& eclipse : eclipses) {
            const auto& t = eclipse.times;
            const double begin = lunar ? t[2] : t[1];
            const double end = lunar ? t[3] : t[4];
            const double rise = lunar ? t[8] : t[5];
            const double set = lunar ? t[9] : t[6];
            if (begin != 0 && end != 0) {
                const double visibleStart = rise != 0 && rise > begin ? rise : begin;
                const double visibleEnd = set != 0 && set < end ? set : end;
                if (visibleStart < visibleEnd) {
                    parts.push_back({momentOfDay(visibleStart), momentOfDay(visibleEnd)});
                }
            }
        }
    }
    return parts;
}

// The ingress and eclipse details of a candidate day.
KeyedValues<PanchangInterval> dayDetailsOf(PanchangContext& context, const ObservanceDay& day,
    const std::optional<ObservanceDay>& previous, const std::vector<PanchangInterval>& eclipses)
{
    KeyedValues<PanchangInterval> details;
    if (!previous) {
        details.emplace_back(QStringLiteral("obsUpakarmaUnavailable"), pointAt(day.sunrise));
        return details;
    }
    const PanchangInterval span {nightFraction(*previous, 0.5, 0.5).start, nightFraction(day, 0.5, 0.5).start};
    const PanchangTransition sign = transitionAt(context, PanchangKind::solar, span.start);
    if (intervalContains(span, sign.start)) {
        details.emplace_back(QStringLiteral("obsSolarIngress"), pointAt(sign.start));
    } else if (intervalContains(span, sign.end)) {
        details.emplace_back(QStringLiteral("obsSolarIngress"), pointAt(sign.end));
    }
    std::optional<PanchangInterval> eclipse;
    for (const auto& part : eclipses) {
        if (intervalContains(span, part.start)) {
            eclipse = part;
        }
    }
    if (eclipse) {
        details.emplace_back(QStringLiteral("obsVisibleEclipse"), *eclipse);
    }
    return details;
}

// One call's view: the place, its day records and the spans of the rule parts, each found once.
class UpakarmaSearch {
public:
    UpakarmaSearch(PanchangContext& context, std::vector<LunarMonthInfo> months)
        : m_context(context)
        , m_months(std::move(months))
    {
        const PanchangInterval range {m_months.front().start - days(2), m_months.back().end + days(2)};
        // With workers the search runs beside the rest until a day's details need it.
        m_eclipseSearch.emplace(context, [range](PanchangContext& c) { return visibleEclipses(c, range); });
        if (!panchangWorkersAvailable()) {
            eclipses();
        }
    }

    const LunarMonthInfo& month(int index) const { return m_months[static_cast<std::size_t>(index - 3)]; }

    // The span of a rule part's tithi or nakshatra in its month (the first one to begin there).
    PanchangTransition windowOf(PanchangContext& context, const WindowKey& key) const
    {
        const auto [byNakshatra, monthIndex, index] = key;
        const PanchangKind kind = byNakshatra ? PanchangKind::nakshatra : PanchangKind::tithi;
        const double target = byNakshatra ? nakshatraLongitude(index) : index * 12.0;
        const Moment crossing = findPanchangBoundary(context, kind, month(monthIndex).start + seconds(2), target, true);
        return transitionAt(context, kind, crossing + seconds(2));
    }

    PanchangTransition window(bool byNakshatra, int monthIndex, int index)
    {
        const WindowKey key = std::make_tuple(byNakshatra, monthIndex, index);
        if (const auto found = m_windows.find(key); found != m_windows.end()) {
            return found->second;
        }
        const PanchangTransition span = windowOf(m_context, key);
        m_windows.emplace(key, span);
        return span;
    }

    // A rule's deciding span: its window, or where it asks a nakshatra too, the part that window
    // shares with the nakshatra's; none when they do not meet.
    std::optional<PanchangInterval> decidingSpan(const UpakarmaRule& rule)
    {
        const PanchangTransition l = window(rule.byNakshatra, rule.month, rule.index);
        if (rule.alsoNakshatra) {
            return intersectIntervals(l, window(true, rule.month, *rule.alsoNakshatra));
        }
        return l;
    }

    // With workers, the windows that are sure to be read (each school's first rule and the
    // Shravana Purnima) and then the day records about them are found at once, as they would be
    // one by one on demand. The later rules are read only when a first day is blocked, and found
    // then; fetching them too cost the first day a third more CPU and ended it no sooner.
    void prefetch()
    {
        // Beside the windows, the Sun's signs through their months, for the records: a candidate
        // day is looked at for an ingress in the sign about the night before it. A month that is
        // neither adhika nor kshaya holds one ingress, so the signs at the months' starts and at
        // the last one's end are all there are; another is found when asked.
        using PrefetchKey = std::variant<WindowKey, Moment>;
        std::vector<PrefetchKey> keys;
        const auto add = [&](const PrefetchKey& key) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(key);
            }
        };
        std::vector<UpakarmaRule> firstRules;
        for (const QString& school : upakarmaSchools()) {
            const UpakarmaRule rule = upakarmaRules(school).front();
            firstRules.push_back(rule);
            add(WindowKey {rule.byNakshatra, rule.month, rule.index});
            if (rule.alsoNakshatra) {
                add(WindowKey {true, rule.month, *rule.alsoNakshatra});
            }
        }
        add(kShravanaPurnima);
        const auto [firstMonth, lastMonth] = std::minmax_element(firstRules.begin(), firstRules.end(),
            [](const UpakarmaRule& a, const UpakarmaRule& b) { return a.month < b.month; });
        for (int monthIndex = firstMonth->month; monthIndex <= lastMonth->month; ++monthIndex) {
            add(month(monthIndex).start + seconds(2));
        }
        add(month(lastMonth->month).end - seconds(2));
        const std::function<PanchangTransition(PanchangContext&, const PrefetchKey&)> findSpan
            = [this](PanchangContext& c, const PrefetchKey& key) {
                  if (const auto* moment = std::get_if<Moment>(&key)) {
                      return transitionAt(c, PanchangKind::solar, *moment);
                  }
                  return windowOf(c, std::get<WindowKey>(key));
              };
        const auto spans = aheadOnPanchangWorkers(m_context, keys, findSpan);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (spans[i] && std::holds_alternative<WindowKey>(keys[i])) {
                m_windows.emplace(std::get<WindowKey>(keys[i]), *spans[i]);
            }
        }
        // A rule chooses among the days about the start of its deciding span (see `daysAround`);
        // the chosen day's previous record and the Japam's next one lie among these but at the
        // ends, where they are found on demand.
        std::vector<Moment> midnights;
        const auto addDaysAbout = [&](Moment moment) {
            for (int n = -1; n <= 1; ++n) {
                const Moment midnight = localMidnightOf(m_context, moment, n);
                if (!m_days.contains(microsecondsSinceEpoch(midnight))
                    && std::find(midnights.begin(), midnights.end(), midnight) == midnights.end()) {
                    midnights.push_back(midnight);
                }
            }
        };
        for (const UpakarmaRule& rule : firstRules) {
            if (const auto deciding = decidingSpan(rule)) {
                addDaysAbout(deciding->start);
            }
        }
        const auto [purnimaByNakshatra, purnimaMonth, purnimaIndex] = kShravanaPurnima;
        addDaysAbout(window(purnimaByNakshatra, purnimaMonth, purnimaIndex).start);
        // Nearly every one of these days is some first rule's candidate, weighed by its
        // combustion and the tithi at its sunrise: those are found with the day (the tithi for
        // the records).
        struct FoundDay {
            std::optional<ObservanceDay> record;
            KeyedValues<PanchangInterval> combustion;
        };
        const std::function<FoundDay(PanchangContext&, const Moment&)> findDay
            = [](PanchangContext& c, const Moment& midnight) {
                  FoundDay found {dayRecordOf(c, midnight), {}};
                  if (found.record) {
                      found.combustion = combustionSpans(c, *found.record);
                      transitionAt(c, PanchangKind::tithi, found.record->sunrise);
                  }
                  return found;
              };
        const auto found = aheadOnPanchangWorkers(m_context, midnights, findDay);
        for (std::size_t i = 0; i < midnights.size(); ++i) {
            if (found[i]) {
                m_days.emplace(microsecondsSinceEpoch(midnights[i]), found[i]->record);
                if (found[i]->record) {
                    m_combustion.emplace(microsecondsSinceEpoch(found[i]->record->sunrise), found[i]->combustion);
                }
            }
        }
    }

    // With workers, what a first rule's day is weighed by and the days found ahead did not give
    // is found for all of them at once: the day before it, or its combustion and the tithi at its
    // sunrise (that for the records), each a part of its own.
    void weighAhead(const std::vector<ObservanceDay>& days)
    {
        enum class Weighing { dayBefore, combustion, tithi };
        using Part = std::pair<Weighing, ObservanceDay>;
        std::vector<Part> parts;
        const auto add = [&](Weighing weighing, const ObservanceDay& day) {
            if (std::find(parts.begin(), parts.end(), Part {weighing, day}) == parts.end()) {
                parts.emplace_back(weighing, day);
            }
        };
        for (const ObservanceDay& day : days) {
            if (!m_days.contains(microsecondsSinceEpoch(localMidnightOf(m_context, day.sunrise, -1)))) {
                add(Weighing::dayBefore, day);
            }
            if (!m_combustion.contains(microsecondsSinceEpoch(day.sunrise))) {
                add(Weighing::combustion, day);
                add(Weighing::tithi, day);
            }
        }
        if (parts.empty()) {
            return;
        }
        using Weighed = std::variant<std::monostate, std::optional<ObservanceDay>, KeyedValues<PanchangInterval>>;
        const std::function<Weighed(PanchangContext&, const Part&)> weigh
            = [](PanchangContext& c, const Part& part) -> Weighed {
            const auto& [weighing, day] = part;
            if (weighing == Weighing::combustion) {
                return combustionSpans(c, day);
            }
            if (weighing == Weighing::tithi) {
                transitionAt(c, PanchangKind::tithi, day.sunrise);
                return {};
            }
            return dayRecordOf(c, localMidnightOf(c, day.sunrise, -1));
        };
        const auto results = aheadOnPanchangWorkers(m_context, parts, weigh);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& [weighing, day] = parts[i];
            if (!results[i]) {
                continue;
            }
            if (weighing == Weighing::combustion) {
                m_combustion.emplace(
                    microsecondsSinceEpoch(day.sunrise), std::get<KeyedValues<PanchangInterval>>(*results[i]));
            } else if (weighing == Weighing::dayBefore) {
                m_days.emplace(microsecondsSinceEpoch(localMidnightOf(m_context, day.sunrise, -1)),
                    std::get<std::optional<ObservanceDay>>(*results[i]));
            }
        }
    }

    std::optional<ObservanceDay> dayRecordAt(Moment localMidnight)
    {
        const auto key = microsecondsSinceEpoch(localMidnight);
        if (const auto found = m_days.find(key); found != m_days.end()) {
            return found->second;
        }
        const std::optional<ObservanceDay> record = dayRecordOf(m_context, localMidnight);
        m_days.emplace(key, record);
        return record;
    }

    std::optional<ObservanceDay> dayRecordOffset(Moment moment, int n)
    {
        return dayRecordAt(localMidnightOf(m_context, moment, n));
    }

    // The records of the day before the date of `moment` to the one after the next. A span that
    // starts on that date is held by the sunrise-to-sunrise day of the day before or of the date
    // itself, and its next day is the date or the one after; a span that holds the sunrise two
    // days on holds the one before it too. So the last day matters only when a day before it has
    // no record, and is found only then.
    std::vector<ObservanceDay> daysAround(Moment moment)
    {
        std::vector<ObservanceDay> result;
        for (int n = -1; n <= 1; ++n) {
            if (const auto record = dayRecordOffset(moment, n)) {
                result.push_back(*record);
            }
        }
        if (result.size() < 3) {
            if (const auto record = dayRecordOffset(moment, 2)) {
                result.push_back(*record);
            }
        }
        return result;
    }

    KeyedValues<PanchangInterval> dayDetails(const ObservanceDay& day)
    {
        const auto key = microsecondsSinceEpoch(day.sunrise);
        if (const auto found = m_details.find(key); found != m_details.end()) {
            return found->second;
        }
        const auto details = dayDetailsOf(m_context, day, dayRecordOffset(day.sunrise, -1), eclipses());
        m_details.emplace(key, details);
        return details;
    }

    KeyedValues<PanchangInterval> combustion(const ObservanceDay& day)
    {
        const auto key = microsecondsSinceEpoch(day.sunrise);
        if (const auto found = m_combustion.find(key); found != m_combustion.end()) {
            return found->second;
        }
        const auto spans = combustionSpans(m_context, day);
        m_combustion.emplace(key, spans);
        return spans;
    }

    bool inDarkHalf(Moment moment)
    {
        const SunMoon sunMoon = m_context.sunMoonLongitudes(moment);
        return posMod(sunMoon.moon - sunMoon.sun, 360.0) >= 180.0;
    }

private:
    PanchangContext& m_context;
    std::vector<LunarMonthInfo> m_months;
    const std::vector<PanchangInterval>& eclipses()
    {
        if (!m_eclipses) {
            m_eclipses = m_eclipseSearch->take(m_context);
        }
        return *m_eclipses;
    }

    std::optional<PanchangTask<std::vector<PanchangInterval>>> m_eclipseSearch;
    std::optional<std::vector<PanchangInterval>> m_eclipses;
    std::map<WindowKey, PanchangTransition> m_windows;
    std::map<std::int64_t, std::optional<ObservanceDay>> m_days;
    std::map<std::int64_t, KeyedValues<PanchangInterval>> m_details;
    std::map<std::int64_t, KeyedValues<PanchangInterval>> m_combustion;
};

std::optional<ObservanceDay> chooseUpakarmaDay(
    UpakarmaKind kind, const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    std::optional<std::size_t> a;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (intervalContains({days[i].sunrise, days[i].nextSunrise}, span.start)) {
            a = i;
            break;
        }
    }
    if (!a || *a + 1 >= days.size()) {
        return std::nullopt;
    }
    const ObservanceDay& dayA = days[*a];
    const ObservanceDay& next = days[*a + 1];
    if (kind == UpakarmaKind::sama) {
        const bool missesNext = !intersectIntervals(span, daylightFraction(next, 0.6, 0.8));
        const bool meetsA = intersectIntervals(span, daylightFraction(dayA, 0.6, 0.8)).has_value();
        return missesNext && meetsA ? dayA : next;
    }
    if (kind == UpakarmaKind::yajur && intervalContains(span, dayA.sunrise)) {
        return dayA;
    }
    const Microseconds reach
        = kind == UpakarmaKind::yajur ? Microseconds(hours(4) + minutes(48)) : Microseconds(hours(2) + minutes(24));
    return span.end >= next.sunrise + reach ? next : dayA;
}

QString entryKeyOf(const QString& school)
{
    if (school == QLatin1String("obsRigSchool")) {
        return QStringLiteral("obsRigUpakarma");
    }
    if (school == QLatin1String("obsSamaSchool")) {
        return QStringLiteral("obsSamaUpakarma");
    }
    if (school == QLatin1String("obsAtharva")) {
        return QStringLiteral("obsAtharvaUpakarma");
    }
    return QStringLiteral("obsYajurUpakarma");
}

bool isBlocking(const QString& key)
{
    return key == QLatin1String("obsSolarIngress") || key == QLatin1String("obsVisibleEclipse")
        || key == QLatin1String("obsUpakarmaUnavailable");
}

} // namespace

const std::vector<QString>& upakarmaSchools()
{
    static const std::vector<QString> schools = {QStringLiteral("obsApastamba"), QStringLiteral("obsBodhayana"),
        QStringLiteral("obsHiranyakeshi"), QStringLiteral("obsKanva"), QStringLiteral("obsMadhyandina"),
        QStringLiteral("obsAtharva"), QStringLiteral("obsRigSchool"), QStringLiteral("obsSamaSchool")};
    return schools;
}

std::vector<UpakarmaRule> upakarmaRules(const QString& school)
{
    const auto tithi = [](int month, int index) { return UpakarmaRule {false, month, index, std::nullopt}; };
    const auto star = [](int month, int index) { return UpakarmaRule {true, month, index, std::nullopt}; };
    if (school == QLatin1String("obsHiranyakeshi")) {
        return {tithi(4, 14), star(4, 12), star(5, 12)};
    }
    if (school == QLatin1String("obsKanva") || school == QLatin1String("obsMadhyandina")) {
        return {tithi(4, 14), UpakarmaRule {false, 4, 4, 12}, tithi(5, 14), tithi(5, 4)};
    }
    if (school == QLatin1String("obsAtharva")) {
        return {tithi(4, 14), tithi(5, 14)};
    }
    if (school == QLatin1String("obsRigSchool")) {
        return {star(4, 21), tithi(4, 4), star(4, 12), star(5, 21), tithi(5, 4), star(5, 12)};
    }
    if (school == QLatin1String("obsSamaSchool")) {
        return {star(5, 12), star(4, 12), tithi(5, 4), tithi(4, 4)};
    }
    return {tithi(4, 14), tithi(5, 14), tithi(3, 14)};
}

// The candidate of one of a school's rules: its deciding span and the day it gives.
Candidate candidateOf(UpakarmaSearch& search, const QString& school, const UpakarmaRule& rule)
{
    Candidate candidate;
    const PanchangTransition l = search.window(rule.byNakshatra, rule.month, rule.index);
    if (rule.alsoNakshatra) {
        candidate.n = search.window(true, rule.month, *rule.alsoNakshatra);
    } else if (rule.byNakshatra) {
        candidate.n = l;
    }
    const std::optional<PanchangInterval> deciding = search.decidingSpan(rule);
    candidate.decidingSpan = deciding ? *deciding : PanchangInterval(l);
    if (!deciding) {
        return candidate;
    }
    const std::vector<ObservanceDay> days = search.daysAround(deciding->start);
    if (school == QLatin1String("obsAtharva")) {
        for (const auto& day : days) {
            if (intervalContains(*deciding, day.sunrise)) {
                candidate.day = day;
                break;
            }
        }
        return candidate;
    }
    const UpakarmaKind kind = school == QLatin1String("obsSamaSchool")  ? UpakarmaKind::sama
        : (school == QLatin1String("obsRigSchool") || rule.byNakshatra) ? UpakarmaKind::rig
                                                                        : UpakarmaKind::yajur;
    candidate.day = chooseUpakarmaDay(kind, *deciding, days);
    if (candidate.day && search.inDarkHalf(candidate.day->sunrise)) {
        candidate.day.reset();
    }
    return candidate;
}

// The candidates of a school's rules in order, each found when first asked: once a school's first
// rules give a clean day its later ones are never looked at, nor their windows and days searched.
class SchoolCandidates {
public:
    SchoolCandidates(UpakarmaSearch& search, const QString& school)
        : m_search(search)
        , m_school(school)
        , m_rules(upakarmaRules(school))
        , m_found(m_rules.size())
    {
    }

    std::size_t size() const { return m_rules.size(); }
    const Candidate& operator[](std::size_t i)
    {
        if (!m_found[i]) {
            m_found[i] = candidateOf(m_search, m_school, m_rules[i]);
        }
        return *m_found[i];
    }

private:
    UpakarmaSearch& m_search;
    QString m_school;
    std::vector<UpakarmaRule> m_rules;
    std::vector<std::optional<Candidate>> m_found;
};

std::vector<DatedObservance> upakarmaDates(PanchangContext& context, Moment yearStart)
{
    std::vector<LunarMonthInfo> months;
    Moment at = yearStart + seconds(2);
    for (int i = 0; i < 9; ++i) {
        const LunarMonthInfo month = lunarMonthAt(context, at);
        at = month.end + seconds(2);
        if (!month.adhika && month.monthIndex >= 3 && month.monthIndex <= 5) {
            months.push_back(month);
            if (month.monthIndex == 5) {
                break;
            }
        }
    }
    if (months.size() != 3 || months[0].monthIndex != 3 || months[1].monthIndex != 4 || months[2].monthIndex != 5) {
        return {};
    }
    UpakarmaSearch search(context, std::move(months));
    if (panchangWorkersAvailable()) {
        search.prefetch();
    }
    std::vector<SchoolCandidates> candidatesBySchool;
    for (const QString& school : upakarmaSchools()) {
        candidatesBySchool.emplace_back(search, school);
    }
    if (panchangWorkersAvailable()) {
        std::vector<ObservanceDay> firstDays;
        for (SchoolCandidates& candidates : candidatesBySchool) {
            if (const auto& day = candidates[0].day) {
                firstDays.push_back(*day);
            }
        }
        search.weighAhead(firstDays);
    }
    std::vector<DatedObservance> result;
    std::size_t schoolIndex = 0;
    for (const QString& school : upakarmaSchools()) {
        SchoolCandidates& candidates = candidatesBySchool[schoolIndex++];
        for (const bool strict : {false, true}) {
            std::optional<std::size_t> chosen;
            std::optional<KeyedValues<PanchangInterval>> blockingDetails;
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (!candidates[i].day) {
                    continue;
                }
                KeyedValues<PanchangInterval> details = search.dayDetails(*candidates[i].day);
                bool clean = std::none_of(
                    details.begin(), details.end(), [](const auto& detail) { return isBlocking(detail.first); });
                if (strict || i > 0) {
                    const auto combust = search.combustion(*candidates[i].day);
                    clean = clean && combust.empty();
                    details.insert(details.end(), combust.begin(), combust.end());
                }
                if (clean) {
                    chosen = i;
                    break;
                }
                if (!blockingDetails) {
                    blockingDetails = details;
                }
            }
            bool shanti = false;
            if (!chosen) {
                for (std::size_t i = 0; i < candidates.size() && !chosen; ++i) {
                    if (candidates[i].day) {
                        chosen = i;
                        shanti = true;
                    }
                }
            }
            if (!chosen) {
                continue;
            }
            const Candidate& pick = candidates[*chosen];
            const ObservanceDay& day = *pick.day;
            ObservanceEntry entry;
            entry.key = entryKeyOf(school);
            entry.anchor = DayAnchor::aparahna;
            entry.rulingTransition = transitionAt(context, PanchangKind::tithi, day.sunrise);
            const PanchangInterval aparahna = daylightFraction(day, 0.6, 0.8);
            if (!shanti) {
                entry.window = aparahna;
            }
            entry.ruleKey = shanti ? QStringLiteral("obsUpakarmaShanti")
                : *chosen == 0     ? QStringLiteral("obsUpakarmaRule")
                                   : QStringLiteral("obsUpakarmaAdjusted");
            entry.extra = pick.n;
            entry.school = school;
            entry.strict = strict;
            if (*chosen > 0 && candidates[0].day) {
                entry.details.emplace_back(QStringLiteral("obsUpakarmaOriginal"), pointAt(candidates[0].day->sunrise));
            }
            entry.details.emplace_back(QStringLiteral("obsUpakarmaDecidingSpan"), pick.decidingSpan);
            entry.details.emplace_back(QStringLiteral("obsUtsarjanaWindow"), daylightFraction(day, 0, 0.5));
            if (!shanti) {
                entry.details.emplace_back(QStringLiteral("obsUpakarmaRiteWindow"), aparahna);
            }
            if (blockingDetails) {
                entry.details.insert(entry.details.end(), blockingDetails->begin(), blockingDetails->end());
            }
            const bool yajur = entry.key == QLatin1String("obsYajurUpakarma");
            result.push_back({day.sunrise, std::move(entry)});
            if (!yajur) {
                continue;
            }
            // Gayatri Japam keeps to the Shravana Purnima wherever the Upakarma moved.
            const auto [purnimaByNakshatra, purnimaMonth, purnimaIndex] = kShravanaPurnima;
            const PanchangTransition purnima = search.window(purnimaByNakshatra, purnimaMonth, purnimaIndex);
            const auto s = chooseUpakarmaDay(UpakarmaKind::yajur, purnima, search.daysAround(purnima.start));
            if (!s) {
                continue;
            }
            std::optional<ObservanceDay> japamDay = s;
            const bool endsInMorning
                = purnima.end >= s->sunrise + hours(4) + minutes(48) && purnima.end <= s->sunrise + hours(6);
            if (!endsInMorning) {
                japamDay = search.dayRecordOffset(s->sunrise, 1);
            }
            if (!japamDay) {
                continue;
            }
            ObservanceEntry japam;
            japam.key = QStringLiteral("obsGayatriJapam");
            japam.anchor = DayAnchor::sunrise;
            japam.rulingTransition = transitionAt(context, PanchangKind::tithi, japamDay->sunrise);
            japam.window = daylightFraction(*japamDay, 0, 0.2);
            japam.ruleKey = QStringLiteral("obsJapamRule");
            japam.school = school;
            japam.strict = strict;
            result.push_back({japamDay->sunrise, std::move(japam)});
        }
    }
    return result;
}

} // namespace kelvora

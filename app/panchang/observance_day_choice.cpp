/*
 * Places a time span, such as a tithi, on one day of a list and turns the result into an
 * observance entry. Spans are half-open, and a day is named by its index in a list ordered by
 * sunrise, so an earlier day has the lower index. The choosers compare the span with a window cut
 * from each day, then fall back to sunrises or to the day in which the span starts. ObservanceWeek
 * holds the list, and its ingress and shraddha builders drop an index that is not the requested
 * day before reading the day.
 */
#include "panchang/observance_day_choice.h"

#include <array>
#include <chrono>
#include <cstdlib>

#include "panchang/panchang_elements.h"

namespace kelvora {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The eighth of fifteen equal parts, used for both daylight and night. With daylight from 6:00 to
// 18:00 it runs from 11:36 to 12:24.
constexpr double kSeventh = 0.4666666666666667; // 7/15
constexpr double kEighth = 0.5333333333333333; // 8/15

// A zero-length interval stands for a moment. intersectIntervals gives none for it, so a point has
// to be tested with intervalContains.
PanchangInterval pointAt(Moment m)
{
    return {m, m};
}

std::int64_t overlapLength(const PanchangInterval& a, const PanchangInterval& b)
{
    const auto o = intersectIntervals(a, b);
    return o ? (o->end - o->start).count() : 0;
}

// The day whose window overlaps the span longest (ties to the earlier), none when none overlaps.
std::optional<int> longestOverlapDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days,
    const std::function<PanchangInterval(const ObservanceDay&)>& windowOf)
{
    std::optional<int> best;
    std::int64_t bestLength = 0;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        const std::int64_t length = overlapLength(span, windowOf(days[i]));
        // Starting from zero with a strict comparison keeps out days without overlap and leaves a
        // tie with the earlier day.
        if (length > bestLength) {
            best = i;
            bestLength = length;
        }
    }
    return best;
}

// Days run from sunrise to next sunrise, so a span starting at 3:00 belongs to the day that began
// the morning before. A start outside the whole list gives none.
std::optional<int> dayHoldingStart(const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        if (intervalContains({days[i].sunrise, days[i].nextSunrise}, span.start)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

QString dayAnchorKey(DayAnchor anchor)
{
    // The enumerator's value is the index, so the names must stay in the order of DayAnchor, which
    // is not the order of the clock. An enumerator added without its name here makes at() throw.
    static const std::array<const char*, 11> names = {"sunrise", "arunodaya", "pratah", "sayana", "daytime", "sangava",
        "madhyahna", "aparahna", "pradosh", "nishita", "moonrise"};
    return QStringLiteral("obsAnchor") + QString::fromLatin1(names.at(static_cast<std::size_t>(anchor)));
}

std::optional<PanchangInterval> intersectIntervals(const PanchangInterval& x, const PanchangInterval& y)
{
    const Moment start = std::max(x.start, y.start);
    const Moment end = std::min(x.end, y.end);
    // Spans that only touch share no time: 6:00 to 8:00 and 8:00 to 9:00 give none.
    if (!(start < end)) {
        return std::nullopt;
    }
    return PanchangInterval {start, end};
}

bool intervalContains(const PanchangInterval& x, Moment m)
{
    return x.start <= m && m < x.end;
}

std::vector<PanchangInterval> intervalMinus(const PanchangInterval& x, const PanchangInterval& y)
{
    const auto o = intersectIntervals(x, y);
    if (!o) {
        return {x};
    }
    // When y covers x neither test below holds and the list stays empty, unlike the case without
    // overlap, which returns x whole. Taking 10:00 to 12:00 from 6:00 to 18:00 leaves 6:00 to
    // 10:00 and 12:00 to 18:00.
    std::vector<PanchangInterval> pieces;
    if (x.start < o->start) {
        pieces.push_back({x.start, o->start});
    }
    if (o->end < x.end) {
        pieces.push_back({o->end, x.end});
    }
    return pieces;
}

PanchangInterval daylightOf(const ObservanceDay& day)
{
    return {day.sunrise, day.sunset};
}
PanchangInterval nightOf(const ObservanceDay& day)
{
    return {day.sunset, day.nextSunrise};
}

PanchangInterval daylightFraction(const ObservanceDay& day, double from, double to)
{
    return fractionOfSpan(day.sunrise, day.sunset, from, to);
}

PanchangInterval nightFraction(const ObservanceDay& day, double from, double to)
{
    return fractionOfSpan(day.sunset, day.nextSunrise, from, to);
}

// Five of the anchors are the fifths of daylight. From 6:00 to 18:00 they meet at 8:24, 10:48,
// 13:12 and 15:36, so aparahna is 13:12 to 15:36.
std::optional<PanchangInterval> anchorWindow(const ObservanceDay& day, DayAnchor anchor)
{
    switch (anchor) {
    case DayAnchor::sunrise:
        return pointAt(day.sunrise);
    case DayAnchor::arunodaya:
        // This window lies before the day's own sunrise, in the night of the preceding day, yet it
        // counts for the day it leads into.
        return PanchangInterval {day.sunrise - minutes(96), day.sunrise};
    case DayAnchor::pratah:
        return daylightFraction(day, 0, 0.2);
    case DayAnchor::sangava:
        return daylightFraction(day, 0.2, 0.4);
    case DayAnchor::madhyahna:
        return daylightFraction(day, 0.4, 0.6);
    case DayAnchor::aparahna:
        return daylightFraction(day, 0.6, 0.8);
    case DayAnchor::sayana:
        return daylightFraction(day, 0.8, 1.0);
    case DayAnchor::daytime:
        return daylightOf(day);
    case DayAnchor::pradosh:
        return nightFraction(day, 0, 0.2);
    case DayAnchor::nishita:
        return nightFraction(day, kSeventh, kEighth);
    case DayAnchor::moonrise:
        if (day.moonrise) {
            return pointAt(*day.moonrise);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Scores each day by how well the span fills its anchor window and lets the choice decide among
// the days that score. Only when no day scores do the sunrise fallbacks apply, so a span that
// misses every window can still get a day.
std::optional<int> chooseObservanceDay(
    const PanchangInterval& span, const std::vector<ObservanceDay>& days, DayAnchor anchor, DayChoice choice)
{
    std::vector<std::pair<int, std::int64_t>> candidates;
    bool anyWindow = false;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        const auto window = anchorWindow(days[i], anchor);
        if (!window) {
            continue;
        }
        anyWindow = true;
        // A point window has no length to measure, so holding it scores 1. Under
        // DayChoice::greatest all such days tie and the earliest wins.
        const std::int64_t score = window->start == window->end ? (intervalContains(span, window->start) ? 1 : 0)
                                                                : overlapLength(span, *window);
        if (score > 0) {
            candidates.emplace_back(i, score);
        }
    }
    if (!candidates.empty()) {
        switch (choice) {
        case DayChoice::first:
            return candidates.front().first;
        case DayChoice::last:
            return candidates.back().first;
        case DayChoice::greatest: {
            auto best = candidates.front();
            for (const auto& c : candidates) {
                // Strictly greater, so equal overlaps keep the earlier candidate.
                if (c.second > best.second) {
                    best = c;
                }
            }
            return best.first;
        }
        }
    }
    // Without a moonrise in the whole list there is nothing to anchor to, and the sunrise
    // fallbacks must not invent a day.
    if (anchor == DayAnchor::moonrise && !anyWindow) {
        return std::nullopt;
    }
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        // The anchorWindow test keeps days without a moonrise out of both fallbacks.
        if (anchorWindow(days[i], anchor) && intervalContains(span, days[i].sunrise)) {
            return i;
        }
    }
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        // Reached when the span holds no usable sunrise. A span from 7:00 to 5:00 the next
        // morning, with sunrise at 6:00, goes to the day on which it began.
        if (anchorWindow(days[i], anchor) && intervalContains({days[i].sunrise, days[i].nextSunrise}, span.start)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> chooseDaylightDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        if (intervalContains(daylightOf(days[i]), span.start)) {
            return i;
        }
    }
    // A span that begins at night goes to the first sunrise it holds, or, if it ends before one,
    // to the day whose night it began in.
    return chooseObservanceDay(span, days, DayAnchor::sunrise, DayChoice::first);
}

std::optional<int> chooseAparahnaDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    const auto best
        = longestOverlapDay(span, days, [](const ObservanceDay& day) { return daylightFraction(day, 0.6, 0.8); });
    return best ? best : dayHoldingStart(span, days);
}

std::optional<int> choosePurvahnaDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    const auto best
        = longestOverlapDay(span, days, [](const ObservanceDay& day) { return daylightFraction(day, 0, 0.5); });
    return best ? best : chooseAparahnaDay(span, days);
}

std::optional<int> chooseSunriseTithiDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    const auto aparahnaDay = chooseAparahnaDay(span, days);
    // chooseAparahnaDay may have returned its fallback, a day whose aparahna the span misses.
    // Testing the overlap again tells the two cases apart.
    if (aparahnaDay && intersectIntervals(span, daylightFraction(days[*aparahnaDay], 0.6, 0.8))) {
        return aparahnaDay;
    }
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        // The sunrise need not lie inside the span. With aparahna from 13:12 to 15:36, a span from
        // 16:00 to 11:00 the next day misses both aparahnas and takes the second day.
        if (days[i].sunrise >= span.start) {
            return i;
        }
    }
    return aparahnaDay;
}

// The three spans follow each other without a gap: 11:36 to 12:24, then to 13:12, then to 15:36
// for daylight from 6:00 to 18:00.
KeyedValues<PanchangInterval> shraddhaSpans(const ObservanceDay& day)
{
    return {
        {QStringLiteral("obsKutup"), daylightFraction(day, kSeventh, kEighth)},
        {QStringLiteral("obsRohina"), daylightFraction(day, kEighth, 0.6)},
        {QStringLiteral("obsAparahna"), daylightFraction(day, 0.6, 0.8)},
    };
}

// Tithis count from 0 and the dark half starts at 15, so its 7th is 15 + 6 = 21.
std::optional<QString> ashtakaShraddhaKey(int month, int tithi, bool adhika)
{
    if (adhika || !(month == 5 || month == 8 || month == 9 || month == 10 || month == 11)) {
        return std::nullopt;
    }
    switch (tithi) {
    case 21:
        return QStringLiteral("obsPurvedyuShraddha");
    case 22:
        return QStringLiteral("obsAshtakaShraddha");
    case 23:
        return QStringLiteral("obsAnvashtakaShraddha");
    default:
        return std::nullopt;
    }
}

GhatasthapanaWindows ghatasthapanaWindows(
    const PanchangInterval& tithiSpan, const ObservanceDay& day, const std::vector<PanchangInterval>& excluded)
{
    GhatasthapanaWindows result;
    const auto morning = intersectIntervals(tithiSpan, daylightFraction(day, 0, 1.0 / 3.0));
    // The midday alternative is not reduced by the excluded spans.
    result.midday = intersectIntervals(tithiSpan, daylightFraction(day, kSeventh, kEighth));
    if (morning) {
        result.permitted.push_back(*morning);
    }
    // Each cut works on the pieces left by the one before, so excluded spans may overlap. From
    // 6:00 to 10:00, cutting 7:00 to 8:00 and then 7:30 to 9:00 leaves 6:00 to 7:00 and 9:00 to
    // 10:00.
    for (const auto& cut : excluded) {
        std::vector<PanchangInterval> next;
        for (const auto& window : result.permitted) {
            for (const auto& piece : intervalMinus(window, cut)) {
                next.push_back(piece);
            }
        }
        result.permitted = std::move(next);
    }
    // Set only when the exclusions used up a morning window that existed. A tithi that misses the
    // morning leaves permitted empty and this false.
    result.exception = morning.has_value() && result.permitted.empty();
    return result;
}

std::vector<PanchangInterval> lagnaWindows(const std::vector<PanchangInterval>& windows,
    const std::vector<PanchangTransition>& lagnaTransitions, std::optional<int> sign)
{
    std::vector<PanchangInterval> result;
    for (const auto& window : windows) {
        for (const auto& lagna : lagnaTransitions) {
            // Signs count from 0, so the dual signs are 2, 5, 8 and 11.
            const bool wanted = sign ? lagna.index == *sign : lagna.index % 3 == 2;
            if (!wanted) {
                continue;
            }
            if (const auto cut = intersectIntervals(window, lagna)) {
                result.push_back(*cut);
            }
        }
    }
    return result;
}

// The context is kept by reference and must outlive the week.
ObservanceWeek::ObservanceWeek(PanchangContext& context, Moment requested, std::vector<ObservanceDay> days)
    : m_context(context)
    , m_requested(requested)
    , m_days(std::move(days))
{
}

bool ObservanceWeek::isRequestedDay(const ObservanceDay& day) const
{
    // The tolerance lets a sunrise that differs slightly from the requested moment still match; a
    // difference of exactly 2 seconds does not.
    return std::abs((day.sunrise - m_requested).count()) < Microseconds(seconds(2)).count();
}

// Accepts none and indexes outside the list, so chooser and offset results can be passed in
// unchecked. The range test must come before m_days is read.
bool ObservanceWeek::isRequestedIndex(std::optional<int> index) const
{
    return index && *index >= 0 && *index < static_cast<int>(m_days.size()) && isRequestedDay(m_days[*index]);
}

int ObservanceWeek::weekday(const ObservanceDay& day) const
{
    // The date is taken in local time because a sunrise can fall on another date in UTC: 6:00 at
    // UTC+9 is 21:00 of the day before.
    const std::chrono::weekday w {std::chrono::sys_days(m_context.localDate(day.sunrise))};
    return static_cast<int>(w.iso_encoding());
}

Moment ObservanceWeek::nextLocalMidnight(const ObservanceDay& day) const
{
    return m_context.localDayStart(m_context.localWallTime(day.sunrise), 1);
}

bool ObservanceWeek::rohiniAtSunrise(const ObservanceDay& day) const
{
    return nakshatraAt(day.sunrise).index == 3;
}

bool ObservanceWeek::rohiniAtMidnight(const ObservanceDay& day) const
{
    return nakshatraAt(nextLocalMidnight(day)).index == 3;
}

std::optional<int> ObservanceWeek::dayAtOffset(std::optional<int> index, int n) const
{
    if (!index) {
        return std::nullopt;
    }
    const int target = *index + n;
    if (target < 0 || target >= static_cast<int>(m_days.size())) {
        return std::nullopt;
    }
    return target;
}

PanchangTransition ObservanceWeek::tithiAt(Moment moment) const
{
    return transitionAt(m_context, PanchangKind::tithi, moment);
}

PanchangTransition ObservanceWeek::nakshatraAt(Moment moment) const
{
    return transitionAt(m_context, PanchangKind::nakshatra, moment);
}

LunarMonthInfo ObservanceWeek::lunarMonthOfTransition(const PanchangTransition& transition)
{
    // The index is the whole key, so the transitions passed must be of one kind and close enough
    // in time that no index recurs.
    for (const auto& [index, month] : m_monthCache) {
        if (index == transition.index) {
            return month;
        }
    }
    const Moment middle = transition.start + (transition.end - transition.start) / 2;
    m_monthCache.emplace_back(transition.index, lunarMonthAt(m_context, middle));
    return m_monthCache.back().second;
}

bool ObservanceWeek::isNavaratriMonth(const PanchangTransition& transition)
{
    // The month is returned by value, so this reference keeps a temporary alive and does not point
    // into the cache.
    const LunarMonthInfo& month = lunarMonthOfTransition(transition);
    return !month.adhika
        && (month.monthIndex == 0 || month.monthIndex == 3 || month.monthIndex == 6 || month.monthIndex == 10);
}

void ObservanceWeek::addIngressEntry(const QString& key, std::optional<int> dayIndex, const QString& ruleKey,
    std::optional<PanchangTransition> extra, std::optional<Moment> ingress, std::optional<PanchangInterval> window)
{
    if (!isRequestedIndex(dayIndex)) {
        return;
    }
    const ObservanceDay& day = m_days[*dayIndex];
    ObservanceEntry entry;
    entry.key = key;
    entry.anchor = DayAnchor::sunrise;
    // The ruling transition is the tithi at sunrise even when an ingress or a star picked the day.
    entry.rulingTransition = tithiAt(day.sunrise);
    entry.window = window ? *window : pointAt(day.sunrise);
    entry.ruleKey = ruleKey;
    entry.extra = extra;
    if (ingress) {
        entry.details.emplace_back(QStringLiteral("obsSolarIngress"), pointAt(*ingress));
    }
    m_entries.push_back(std::move(entry));
}

void ObservanceWeek::addShraddhaEntry(const QString& key, const PanchangTransition& tithiSpan, bool bySunriseTithi,
    bool forenoon, const QString& convention)
{
    // bySunriseTithi outranks forenoon in choosing the day, while forenoon alone decides the rite
    // window and the anchor below.
    const std::optional<int> index = bySunriseTithi ? chooseSunriseTithiDay(tithiSpan, m_days)
        : forenoon                                  ? choosePurvahnaDay(tithiSpan, m_days)
                                                    : chooseAparahnaDay(tithiSpan, m_days);
    if (!isRequestedIndex(index)) {
        return;
    }
    const ObservanceDay& day = m_days[*index];
    const PanchangInterval rite = forenoon ? daylightFraction(day, 0, 0.5) : daylightFraction(day, 0.6, 0.8);
    ObservanceEntry entry;
    entry.key = key;
    entry.anchor = forenoon ? DayAnchor::daytime : DayAnchor::aparahna;
    entry.rulingTransition = bySunriseTithi ? tithiAt(day.sunrise) : tithiSpan;
    // Stays none when the day came from a fallback and the span misses the rite time.
    entry.window = intersectIntervals(tithiSpan, rite);
    entry.ruleKey = convention;
    if (forenoon) {
        entry.details.emplace_back(QStringLiteral("obsPurvahna"), rite);
    } else {
        entry.details = shraddhaSpans(day);
    }
    // The conversion drops the transition's index and keeps its bounds. The line must follow the
    // branches above, since the aparahna branch assigns the whole list.
    entry.details.emplace_back(QStringLiteral("obsRiteSpan"), PanchangInterval(tithiSpan));
    m_entries.push_back(std::move(entry));
}

} // namespace kelvora

#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_records.h"

// The shared pieces with which festivals, fasts and shraddhas are placed on a civil day: the days
// of the week around the requested day, the times of day (anchors) at which a ruling span must
// prevail, the day choice with its tie-breaks, and the entry that a found observance becomes.

namespace kelvora {

// One panchang day of the week around the requested day.
struct ObservanceDay {
    Moment sunrise {};
    Moment sunset {};
    Moment nextSunrise {};
    std::optional<Moment> moonrise; // only when the Moon rises after sunrise and before nextSunrise

    friend bool operator==(const ObservanceDay&, const ObservanceDay&) = default;
};

enum class DayAnchor {
    sunrise,
    arunodaya,
    pratah,
    sayana,
    daytime,
    sangava,
    madhyahna,
    aparahna,
    pradosh,
    nishita,
    moonrise,
};

// "obsAnchor" + the member name ("obsAnchorsunrise" …).
QString dayAnchorKey(DayAnchor anchor);

enum class DayChoice { first, last, greatest };

// The fast-breaking window after a fast.
struct ParanaResult {
    std::optional<PanchangInterval> window;
    Moment hariVasaraEnd {};
    Moment dwadashiEnd {};
    std::optional<QString> note;

    friend bool operator==(const ParanaResult&, const ParanaResult&) = default;
};

// One observance found for a day. Every text is a translation key.
struct ObservanceEntry {
    QString key;
    std::optional<QString> tradition; // "obsSmarta", "obsVaishnava" or "obsIskcon"
    DayAnchor anchor = DayAnchor::sunrise;
    PanchangTransition rulingTransition; // the tithi or yoga that defines the observance
    std::optional<PanchangInterval> window; // the time of the rite
    std::optional<ParanaResult> parana;
    bool isParanaDay = false; // shown on the fast-breaking day after the fast
    std::optional<QString> ruleKey;
    std::optional<PanchangTransition> extra; // a span that qualifies the entry, such as a nakshatra
    std::optional<QString> school;
    bool strict = false;
    KeyedValues<PanchangInterval> details;

    friend bool operator==(const ObservanceEntry&, const ObservanceEntry&) = default;
};

// An observance with the sunrise of the day it falls on.
struct DatedObservance {
    Moment moment {};
    ObservanceEntry entry;

    friend bool operator==(const DatedObservance&, const DatedObservance&) = default;
};

struct GhatasthapanaWindows {
    std::vector<PanchangInterval> permitted;
    std::optional<PanchangInterval> midday;
    bool exception = false;
};

// [later start, earlier end], none when that start is not before that end.
std::optional<PanchangInterval> intersectIntervals(const PanchangInterval& x, const PanchangInterval& y);
// start ≤ m < end.
bool intervalContains(const PanchangInterval& x, Moment m);
// The pieces of `x` before and after its overlap with `y` (x itself when they do not meet); empty
// pieces are left out.
std::vector<PanchangInterval> intervalMinus(const PanchangInterval& x, const PanchangInterval& y);

// Daylight and night of a day, and fractions of them rounded to the microsecond.
PanchangInterval daylightOf(const ObservanceDay& day);
PanchangInterval nightOf(const ObservanceDay& day);
PanchangInterval daylightFraction(const ObservanceDay& day, double from, double to);
PanchangInterval nightFraction(const ObservanceDay& day, double from, double to);

// The time of day at which a rule's span must prevail; a point for sunrise and moonrise, none for
// moonrise on a day without one.
std::optional<PanchangInterval> anchorWindow(const ObservanceDay& day, DayAnchor anchor);

// The day (an index into `days`) on which `span` prevails at the anchor, by the choice.
std::optional<int> chooseObservanceDay(
    const PanchangInterval& span, const std::vector<ObservanceDay>& days, DayAnchor anchor, DayChoice choice);
// The first day in whose daylight the span begins, else by sunrise and first.
std::optional<int> chooseDaylightDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days);
// The day whose aparahna overlaps the span longest (ties to the earlier), else the day in which
// the span begins.
std::optional<int> chooseAparahnaDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days);
// Like the aparahna day against the first half of daylight; the aparahna day when none overlaps.
std::optional<int> choosePurvahnaDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days);
// The aparahna day when its aparahna meets the span; else the first day rising at or after the
// span start; else the aparahna day.
std::optional<int> chooseSunriseTithiDay(const PanchangInterval& span, const std::vector<ObservanceDay>& days);

// {"obsKutup", "obsRohina", "obsAparahna"} of a day.
KeyedValues<PanchangInterval> shraddhaSpans(const ObservanceDay& day);
// "obsPurvedyuShraddha", "obsAshtakaShraddha" or "obsAnvashtakaShraddha" for the dark 7th to 9th of
// the non-adhika months 5, 8, 9, 10 and 11; else none.
std::optional<QString> ashtakaShraddhaKey(int month, int tithi, bool adhika);

// The morning window of the Ghatasthapana less the excluded spans, and the midday alternative.
GhatasthapanaWindows ghatasthapanaWindows(
    const PanchangInterval& tithiSpan, const ObservanceDay& day, const std::vector<PanchangInterval>& excluded);
// The parts of the windows in which the given sign (or, without one, a dual sign) rises.
std::vector<PanchangInterval> lagnaWindows(const std::vector<PanchangInterval>& windows,
    const std::vector<PanchangTransition>& lagnaTransitions, std::optional<int> sign);

// The seven days around one requested sunrise, with the tests and the entry builders the
// observance rules share. Entries are made only for the requested day.
class ObservanceWeek {
public:
    ObservanceWeek(PanchangContext& context, Moment requested, std::vector<ObservanceDay> days);

    PanchangContext& context() const { return m_context; }
    const std::vector<ObservanceDay>& days() const { return m_days; }
    Moment requested() const { return m_requested; }

    // The sunrise lies within 2 seconds of the requested moment.
    bool isRequestedDay(const ObservanceDay& day) const;
    bool isRequestedIndex(std::optional<int> index) const;
    // 1 = Monday … 7 = Sunday, of the day's sunrise in local time.
    int weekday(const ObservanceDay& day) const;
    // The next local midnight after the day's sunrise.
    Moment nextLocalMidnight(const ObservanceDay& day) const;
    // Rohini (nakshatra 3) at the day's sunrise, or at the next local midnight.
    bool rohiniAtSunrise(const ObservanceDay& day) const;
    bool rohiniAtMidnight(const ObservanceDay& day) const;
    // The index n places away, none outside the week.
    std::optional<int> dayAtOffset(std::optional<int> index, int n) const;

    PanchangTransition tithiAt(Moment moment) const;
    PanchangTransition nakshatraAt(Moment moment) const;
    // The lunar month at the transition's midpoint, cached by the transition's index.
    LunarMonthInfo lunarMonthOfTransition(const PanchangTransition& transition);
    // Not adhika, month 0, 3, 6 or 10.
    bool isNavaratriMonth(const PanchangTransition& transition);

    // Entries so far, in the order made.
    const std::vector<ObservanceEntry>& entries() const { return m_entries; }
    std::vector<ObservanceEntry> takeEntries() { return std::move(m_entries); }
    void addEntry(ObservanceEntry entry) { m_entries.push_back(std::move(entry)); }

    // A sunrise-anchored entry (solar ingresses, star rules) on the requested day.
    void addIngressEntry(const QString& key, std::optional<int> dayIndex, const QString& ruleKey,
        std::optional<PanchangTransition> extra = std::nullopt, std::optional<Moment> ingress = std::nullopt,
        std::optional<PanchangInterval> window = std::nullopt);
    // A shraddha by its tithi (or yoga) span, when its day is the requested day.
    void addShraddhaEntry(const QString& key, const PanchangTransition& tithiSpan, bool bySunriseTithi = false,
        bool forenoon = false, const QString& convention = QStringLiteral("obsShannavatiConvention"));

private:
    PanchangContext& m_context;
    Moment m_requested;
    std::vector<ObservanceDay> m_days;
    std::vector<ObservanceEntry> m_entries;
    std::vector<std::pair<int, LunarMonthInfo>> m_monthCache;
};

} // namespace kelvora

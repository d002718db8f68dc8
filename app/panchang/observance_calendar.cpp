/*
 * Finds the observances of one day by looking at the seven local days around it.
 * `observanceCalendar` collects their sunrises and sunsets, adds moonrises when a festival row
 * needs them, and hands the days to `ObservancePasses`. Each pass there finds the tithi, star,
 * yoga or solar sign its rule depends on, chooses the day the rule points to, and adds an entry if
 * the requested day is concerned. Choosing among neighbouring days first is what keeps an
 * observance from being claimed by two days. The passes share the week's tithi spans, the lazily
 * computed star and sign spans, and the entry list in `m_week`.
 */
#include "panchang/observance_calendar.h"

#include <array>
#include <chrono>
#include <cmath>

#include "astro/nakshatra.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/math_util.h"
#include "panchang/daily_panchang.h"
#include "panchang/observance_day_rules.h"
#include "panchang/panchang_elements.h"

namespace kelvora {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

using D = DayAnchor;
using C = DayChoice;

// These are 7/15 and 8/15 of the night, the bounds of the middle one of fifteen equal parts. For a
// night from 18:00 to 06:00 they give 23:36 to 00:24.
constexpr double kSeventh = 0.4666666666666667;
constexpr double kEighth = 0.5333333333333333;

// Equal start and end mark a moment instead of a stretch of time; `spanWithin` tests windows for
// that equality.
PanchangInterval pointAt(Moment m)
{
    return {m, m};
}

// The spans of one element that meet [from, to), in time order.
std::vector<PanchangTransition> spansOf(PanchangContext& context, PanchangKind kind, Moment from, Moment to)
{
    // Spans are kept whole, not cut to the range: the first may begin before `from` and the last
    // may end after `to`. An empty range gives an empty list.
    std::vector<PanchangTransition> spans;
    Moment at = from;
    while (at < to) {
        const PanchangTransition span = transitionAt(context, kind, at);
        spans.push_back(span);
        // Boundaries come from a numerical search, so the next probe is placed two seconds beyond
        // the end. Asking exactly at the end could return the same span again.
        at = span.end + seconds(2);
    }
    return spans;
}

// Returns the first span with the index, or null. A week is much shorter than a lunar month, so a
// tithi index occurs at most once in it. The pointer leads into the given vector and is valid
// while that vector stays unchanged.
const PanchangTransition* spanOfIndex(const std::vector<PanchangTransition>& spans, int index)
{
    for (const auto& span : spans) {
        if (span.index == index) {
            return &span;
        }
    }
    return nullptr;
}

// The rising-sign spans of the daily panchang between two moments.
std::vector<PanchangTransition> risingSignSpans(PanchangContext& context, Moment from, Moment to)
{
    const PanchangModeScope modeScope;
    const auto& request = context.request();
    const int flags = positionFlags(request.settings);
    // Applied before `ascendantAt` is called, since the house computation works with the ayanamsa
    // in force.
    context.applyAyanamsa();
    const AscendantFunction ascendantAt = [&](Moment m) {
        const HouseCusps houses
            = ephemeris().housesAtPlace(julianDayOfMoment(m), flags, request.latitude, request.longitude, 'A');
        // `posMod` keeps the result within one circle after the user's offset is taken off: an
        // ascendant of 1 degree with an offset of 2 becomes 359, not -1.
        return posMod(houses.angles[0] - request.settings.ayanDiffOffset, 360.0);
    };
    return steadyUdayaLagnaTransitions(ascendantAt, from, to, request.latitude);
}

// Names the rows whose day follows from the start of the tithi in daylight instead of the row's
// own anchor. The texts must match the keys in the festival tables, or the row falls back to the
// general choice.
bool isSkandaRow(const QString& key)
{
    return key == QLatin1String("obsSkanda") || key == QLatin1String("obsSooraSamharam")
        || key == QLatin1String("obsSubramanyaShashthi");
}

// Made for one week and one call of `run`. `m_days` refers to the days inside `m_week`, so a copy
// of the object would still refer to the days of the original; build a new one instead.
class ObservancePasses {
public:
    ObservancePasses(PanchangContext& context, Moment requested, std::vector<ObservanceDay> days)
        : m_context(context)
        , m_week(context, requested, std::move(days))
        , m_days(m_week.days())
    {
        // `front` and `back` need at least one day, so the caller must not pass an empty week.
        const Moment from = m_days.front().sunrise;
        const Moment to = m_days.back().nextSunrise;
        m_tithis = spansOf(context, PanchangKind::tithi, from, to);
        for (std::size_t i = 0; i < m_days.size(); ++i) {
            // The index stays empty if no day matches; the passes that work directly on the
            // requested day then add nothing.
            if (m_week.isRequestedDay(m_days[i])) {
                m_requestedIndex = static_cast<int>(i);
            }
        }
    }

    // Entries are added in the order of these calls, so moving a pass changes the order in which
    // they are handed to `m_week`. `takeEntries` gives the collected list away, which makes this a
    // call for one use.
    std::vector<ObservanceEntry> run()
    {
        pitruPaksha();
        tithiShraddhas();
        yogaShraddhas();
        lunarDateFestivals();
        navadurga();
        ghatasthapana();
        navratriAshtami();
        navratriNavami();
        vijayadashami();
        vaishnavaJanmashtami();
        purnimaRules();
        solarIngresses();
        shravanaWeekdays();
        nakshatraObservances();
        chhath();
        ekadashis();
        return m_week.takeEntries();
    }

private:
    LunarMonthInfo monthOf(const PanchangTransition& t) { return m_week.lunarMonthOfTransition(t); }
    bool inMonth(const PanchangTransition& t, int month)
    {
        const LunarMonthInfo info = monthOf(t);
        // A leap month never matches, whatever its index, so a festival tied to a month is not
        // also given in the leap month of that index.
        return !info.adhika && info.monthIndex == month;
    }
    // Callers dereference the index as soon as this returns true, so an empty index has to count
    // as not requested.
    bool requested(std::optional<int> index) const { return m_week.isRequestedIndex(index); }
    // No range check: the index must come from a choice made over `m_days` or from a loop over its
    // size.
    const ObservanceDay& day(int index) const { return m_days[static_cast<std::size_t>(index)]; }

    const std::vector<PanchangTransition>& nakshatras()
    {
        // Computed at the first call and kept, because several passes read the same stars. The
        // returned reference is to the member, not to a copy.
        if (!m_nakshatrasReady) {
            m_nakshatras
                = spansOf(m_context, PanchangKind::nakshatra, m_days.front().sunrise, m_days.back().nextSunrise);
            m_nakshatrasReady = true;
        }
        return m_nakshatras;
    }

    // The span of a tithi within a day's anchor window; a point window gives the point when the
    // tithi holds it.
    std::optional<PanchangInterval> spanWithin(const PanchangInterval& tithi, const ObservanceDay& d, DayAnchor anchor)
    {
        const auto window = anchorWindow(d, anchor);
        if (!window) {
            return std::nullopt;
        }
        // A window without length, such as a single sunrise, has nothing to intersect, so
        // membership decides: the result is the point itself or nothing.
        if (window->start == window->end) {
            return intervalContains(tithi, window->start) ? window : std::nullopt;
        }
        return intersectIntervals(tithi, *window);
    }

    // Fills the fields that the passes have in common. Tradition, extra span, details and parana
    // are set by the caller before the entry goes to `m_week`.
    ObservanceEntry entryOf(const QString& key, DayAnchor anchor, const PanchangTransition& ruling,
        std::optional<PanchangInterval> window, std::optional<QString> ruleKey = std::nullopt)
    {
        ObservanceEntry entry;
        entry.key = key;
        entry.anchor = anchor;
        entry.rulingTransition = ruling;
        entry.window = window;
        entry.ruleKey = std::move(ruleKey);
        return entry;
    }

    void pitruPaksha()
    {
        static const std::array<const char*, 16> keys
            = {"obsShraddhaPurnima", "obsShraddhaPratipada", "obsShraddhaDwitiya", "obsShraddhaTritiya",
                "obsShraddhaChaturthi", "obsShraddhaPanchami", "obsShraddhaShashthi", "obsShraddhaSaptami",
                "obsShraddhaAshtami", "obsShraddhaNavami", "obsShraddhaDashami", "obsShraddhaEkadashi",
                "obsShraddhaDwadashi", "obsShraddhaTrayodashi", "obsShraddhaChaturdashi", "obsShraddhaAmavasya"};
        for (const auto& tithi : m_tithis) {
            // The sixteen keys cover tithis 14 to 29, the full moon and the dark half after it, in
            // month 5. The key is found by subtracting 14: tithi 20 takes position 6,
            // "obsShraddhaShashthi".
            if (tithi.index < 14 || !inMonth(tithi, 5)) {
                continue;
            }
            const auto index = chooseAparahnaDay(tithi, m_days);
            if (!requested(index)) {
                continue;
            }
            // The window is the fourth fifth of daylight, cut to the tithi. With sunrise at 06:00
            // and sunset at 18:00 it runs from 13:12 to 15:36.
            auto entry = entryOf(QString::fromLatin1(keys.at(static_cast<std::size_t>(tithi.index - 14))), D::aparahna,
                tithi, intersectIntervals(tithi, daylightFraction(day(*index), 0.6, 0.8)));
            entry.details = shraddhaSpans(day(*index));
            m_week.addEntry(std::move(entry));
        }
    }

    void tithiShraddhas()
    {
        // The pairs here and in the next table are month index and tithi index, both counted from
        // 0.
        static const std::array<std::pair<int, int>, 14> manvadi = {{{0, 2}, {0, 14}, {2, 14}, {3, 9}, {3, 14}, {4, 22},
            {5, 2}, {6, 8}, {7, 11}, {7, 14}, {9, 10}, {10, 6}, {11, 14}, {11, 29}}};
        static const std::array<std::tuple<int, int, const char*>, 4> yugadi = {{{1, 2, "obsTretaShraddha"},
            {5, 27, "obsKaliShraddha"}, {7, 8, "obsKritaShraddha"}, {10, 29, "obsDwaparaShraddha"}}};
        // The tests are independent, so one tithi can earn several entries: tithi 29 of month 11
        // gives both "obsDarshaShraddha" and "obsManvadiShraddha".
        for (const auto& tithi : m_tithis) {
            const LunarMonthInfo month = monthOf(tithi);
            const int m = month.monthIndex;
            const int t = tithi.index;
            if (t == 29) {
                m_week.addShraddhaEntry(QStringLiteral("obsDarshaShraddha"), tithi);
            }
            if (const auto key = ashtakaShraddhaKey(m, t, month.adhika)) {
                m_week.addShraddhaEntry(*key, tithi);
            }
            // The month is compared by index alone, here and for the yugadi rows. The last
            // argument is true in the bright half: true for the pair 2 and 14, false for 4 and 22.
            for (const auto& [mm, tt] : manvadi) {
                if (mm == m && tt == t) {
                    m_week.addShraddhaEntry(QStringLiteral("obsManvadiShraddha"), tithi, false, t < 15);
                }
            }
            for (const auto& [mm, tt, key] : yugadi) {
                if (mm == m && tt == t) {
                    m_week.addShraddhaEntry(QString::fromLatin1(key), tithi, false, t < 15);
                }
            }
        }
    }

    void yogaShraddhas()
    {
        const auto yogas = spansOf(m_context, PanchangKind::yoga, m_days.front().sunrise, m_days.back().nextSunrise);
        for (const auto& yoga : yogas) {
            // Yogas are counted from 0, so these are the seventeenth and the last of the
            // twenty-seven. The yoga itself, not a tithi, becomes the ruling span.
            if (yoga.index == 16 || yoga.index == 26) {
                m_week.addShraddhaEntry(
                    yoga.index == 16 ? QStringLiteral("obsVyatipataShraddha") : QStringLiteral("obsVaidhritiShraddha"),
                    yoga, true, false, QStringLiteral("obsShraddhaNityaYoga"));
            }
        }
    }

    // Days whose midnight overlaps the Ashtami while Rohini holds in that overlap.
    std::vector<int> rohiniMidnightDays(const PanchangTransition& tithi)
    {
        std::vector<int> result;
        for (int i = 0; i < static_cast<int>(m_days.size()); ++i) {
            const auto overlap = intersectIntervals(tithi, nightFraction(day(i), kSeventh, kEighth));
            if (!overlap) {
                continue;
            }
            for (const auto& star : nakshatras()) {
                // The star has to meet the overlap itself; a star that holds at another time of
                // the same night does not count. The break keeps a day from being listed twice.
                if (star.index == 3 && intersectIntervals(star, *overlap)) {
                    result.push_back(i);
                    break;
                }
            }
        }
        return result;
    }

    // Each row goes through the same steps: find its tithi in the week, check the month, choose
    // the day, and add the entry if that day is the requested one. Two groups of keys choose their
    // day differently, the Skanda rows and "obsJanmashtami".
    void lunarDateFestivals()
    {
        for (const auto* table : {&firstFestivalTable(), &secondFestivalTable()}) {
            for (const FestivalRule& row : *table) {
                const PanchangTransition* tithi = spanOfIndex(m_tithis, row.tithi);
                // A row without a month recurs with every lunar month, leap months included,
                // because `inMonth` is not asked.
                if (!tithi || (row.month && !inMonth(*tithi, *row.month))) {
                    continue;
                }
                const QString key = QString::fromLatin1(row.key);
                std::optional<int> index;
                if (isSkandaRow(key)) {
                    for (int i = 0; i < static_cast<int>(m_days.size()) && !index; ++i) {
                        // Takes the first day whose daylight holds the start of the tithi. A start
                        // at 15:00 selects that day; a start at 22:00 lies in no daylight, so the
                        // sunrise rule below decides.
                        if (intervalContains(daylightOf(day(i)), tithi->start)) {
                            index = i;
                        }
                    }
                    if (!index) {
                        index = chooseObservanceDay(*tithi, m_days, D::sunrise, C::first);
                    }
                } else if (key == QLatin1String("obsJanmashtami")) {
                    // Days on which star 3 meets the midnight part of the tithi take precedence.
                    // The whole week is considered when there is none.
                    const std::vector<int> subset = rohiniMidnightDays(*tithi);
                    if (subset.empty()) {
                        index = chooseObservanceDay(*tithi, m_days, row.anchor, row.choice);
                    } else {
                        std::vector<ObservanceDay> candidates;
                        for (int i : subset) {
                            candidates.push_back(day(i));
                        }
                        if (const auto chosen = chooseObservanceDay(*tithi, candidates, row.anchor, row.choice)) {
                            // The choice is a position in the shortened list and must be turned
                            // back into an index of the week: with subset 3 and 4, a choice of 1
                            // means day 4.
                            index = subset[static_cast<std::size_t>(*chosen)];
                        }
                    }
                } else {
                    index = chooseObservanceDay(*tithi, m_days, row.anchor, row.choice);
                }
                if (!requested(index)) {
                    continue;
                }
                const bool skanda = isSkandaRow(key);
                // For the Skanda rows the window is measured over the daytime, although the entry
                // still names the anchor of the row.
                auto entry = entryOf(
                    key, row.anchor, *tithi, spanWithin(*tithi, day(*index), skanda ? D::daytime : row.anchor));
                if (key == QLatin1String("obsJanmashtami")) {
                    // Marks the entry from the table as one tradition's; `vaishnavaJanmashtami`
                    // adds entries with the same key for two others.
                    entry.tradition = QStringLiteral("obsSmarta");
                }
                if (skanda) {
                    entry.ruleKey = QStringLiteral("obsSkandaConjunctionRule");
                }
                m_week.addEntry(std::move(entry));
            }
        }
    }

    // No day is chosen here: each of the nine tithis that meets the requested day, from sunrise to
    // next sunrise, gets an entry. If tithi 2 ends at 10:00 and tithi 3 follows, the day shows
    // both "obsChandraghanta" and "obsKushmanda".
    void navadurga()
    {
        static const std::array<const char*, 9> keys = {"obsShailaputri", "obsBrahmacharini", "obsChandraghanta",
            "obsKushmanda", "obsSkandamata", "obsKatyayani", "obsKalaratri", "obsMahagauri", "obsSiddhidatri"};
        if (!m_requestedIndex) {
            return;
        }
        const ObservanceDay& today = day(*m_requestedIndex);
        for (const auto& tithi : m_tithis) {
            if (tithi.index > 8 || !m_week.isNavaratriMonth(tithi)) {
                continue;
            }
            if (const auto overlap = intersectIntervals(tithi, {today.sunrise, today.nextSunrise})) {
                m_week.addEntry(entryOf(QString::fromLatin1(keys.at(static_cast<std::size_t>(tithi.index))), D::sunrise,
                    tithi, overlap, QStringLiteral("obsNavadurgaTithi")));
            }
        }
    }

    const PanchangTransition* navratriTithi(int index)
    {
        const PanchangTransition* tithi = spanOfIndex(m_tithis, index);
        // Null either when the week lacks the tithi or when its month is not one of the Navaratri
        // months, so callers need a single test.
        return tithi && m_week.isNavaratriMonth(*tithi) ? tithi : nullptr;
    }

    // Chooses the day by the morning part of tithi 0, then works out the permitted times within
    // it. Excluded stretches are collected first, `ghatasthapanaWindows` turns them into windows,
    // and the rising signs cut those windows further.
    void ghatasthapana()
    {
        const PanchangTransition* pratipada = navratriTithi(0);
        if (!pratipada) {
            return;
        }
        const auto index = chooseObservanceDay(*pratipada, m_days, D::pratah, C::first);
        if (!requested(index)) {
            return;
        }
        const ObservanceDay& today = day(*index);
        const int month = monthOf(*pratipada).monthIndex;
        std::vector<PanchangInterval> excluded;
        const PanchangInterval daylight = daylightOf(today);
        // Star 13 and, below, yoga 26 are the stretches to be avoided. Both are looked for in the
        // chosen day's daylight alone, but are passed on uncut.
        for (const auto& star : nakshatras()) {
            if (star.index == 13 && intersectIntervals(star, daylight)) {
                excluded.push_back(star);
            }
        }
        for (const auto& yoga : spansOf(m_context, PanchangKind::yoga, today.sunrise, today.sunset)) {
            if (yoga.index == 26) {
                excluded.push_back(yoga);
            }
        }
        const GhatasthapanaWindows windows = ghatasthapanaWindows(*pratipada, today, excluded);
        // Rising signs are needed for the first third of daylight: from 06:00 to 10:00 on a day
        // lasting until 18:00.
        const auto lagnas = risingSignSpans(m_context, today.sunrise, daylightFraction(today, 0, 1.0 / 3.0).end);
        // A preferred sign exists for two months, sign 5 for month 6 and sign 11 for month 0. In
        // other months `lagnaWindows` gets none.
        const std::optional<int> sign = month == 6 ? std::optional<int>(5)
            : month == 0                           ? std::optional<int>(11)
                                                   : std::nullopt;
        const auto cuts = lagnaWindows(windows.permitted, lagnas, sign);
        // The rule text follows the outcome: an exception comes first, then the case in which no
        // sign window remains, then the normal rule. The entry has no single window; its times are
        // in the details.
        auto entry = entryOf(QStringLiteral("obsGhatasthapana"), D::pratah, *pratipada, std::nullopt,
            windows.exception  ? QStringLiteral("obsGhatasthapanaException")
                : cuts.empty() ? QStringLiteral("obsGhataLagnaFallback")
                               : QStringLiteral("obsGhataLagnaRule"));
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            // The numbers in the detail names start at 1, so the first window is "obsGhataLagna1".
            entry.details.emplace_back(QStringLiteral("obsGhataLagna%1").arg(i + 1), cuts[i]);
        }
        for (std::size_t i = 0; i < windows.permitted.size(); ++i) {
            entry.details.emplace_back(QStringLiteral("obsGhatasthapanaWindow%1").arg(i + 1), windows.permitted[i]);
        }
        if (windows.midday) {
            entry.details.emplace_back(QStringLiteral("obsGhatasthapanaAbhijit"), *windows.midday);
        }
        m_week.addEntry(std::move(entry));
        // In these two months the same day and tithi also open a second festival, which gets its
        // own entry with the morning window.
        if (month == 3 || month == 10) {
            m_week.addEntry(entryOf(
                month == 3 ? QStringLiteral("obsAshadhaGuptaNavratri") : QStringLiteral("obsMaghaGuptaNavratri"),
                D::pratah, *pratipada, spanWithin(*pratipada, today, D::pratah)));
        }
    }

    void navratriAshtami()
    {
        const PanchangTransition* ashtami = navratriTithi(7);
        if (!ashtami) {
            return;
        }
        // The day is chosen by sunrise, while the window of the entries is the part of the tithi
        // within the morning, so that window can be empty.
        const auto index = chooseObservanceDay(*ashtami, m_days, D::sunrise, C::first);
        if (requested(index)) {
            for (const char* key : {"obsMahaAshtami", "obsKumariPuja"}) {
                m_week.addEntry(entryOf(
                    QString::fromLatin1(key), D::pratah, *ashtami, spanWithin(*ashtami, day(*index), D::pratah)));
            }
        }
        if (monthOf(*ashtami).monthIndex == 6 && m_requestedIndex) {
            const ObservanceDay& today = day(*m_requestedIndex);
            // This test looks at the requested day directly, because the tithi may end on a day
            // other than the one chosen above. The window reaches 24 minutes to either side of the
            // end: 14:10 gives 13:46 to 14:34.
            if (intervalContains({today.sunrise, today.nextSunrise}, ashtami->end)) {
                m_week.addEntry(entryOf(QStringLiteral("obsSandhiPuja"), D::sunrise, *ashtami,
                    PanchangInterval {ashtami->end - minutes(24), ashtami->end + minutes(24)},
                    QStringLiteral("obsSandhiRule")));
            }
        }
    }

    // Makes three separate choices: the day of the main festival by daylight, the day of the fire
    // offering by sunrise, and the day the fast ends by the following tithi. They can fall on
    // different days, so each is compared with the requested day on its own.
    void navratriNavami()
    {
        const PanchangTransition* navami = navratriTithi(8);
        if (!navami) {
            return;
        }
        const auto mergeDay = chooseDaylightDay(*navami, m_days);
        if (requested(mergeDay)) {
            m_week.addEntry(entryOf(QStringLiteral("obsMahaNavami"), D::sunrise, *navami,
                intersectIntervals(*navami, daylightOf(day(*mergeDay))), QStringLiteral("obsNavamiMergeRule")));
        }
        const auto homaDay = chooseObservanceDay(*navami, m_days, D::sunrise, C::first);
        if (requested(homaDay)) {
            const ObservanceDay& today = day(*homaDay);
            const auto span = intersectIntervals(*navami, daylightOf(today));
            // If the tithi has no part in the chosen day's daylight, the entry is still added,
            // with a rule text saying that the window is unavailable and without the detail.
            auto homa = entryOf(QStringLiteral("obsNavamiHoma"), D::daytime, *navami, span,
                span ? QStringLiteral("obsNavamiHomaRule") : QStringLiteral("obsRitualWindowUnavailable"));
            if (span) {
                homa.details.emplace_back(QStringLiteral("obsHomaWindow"), *span);
            }
            m_week.addEntry(std::move(homa));
            // These four entries belong to month 6 and share the day chosen for the fire offering.
            // Two reuse the whole daylight span, one takes the sunrise as a point, and the last is
            // cut to the fourth fifth of daylight.
            if (monthOf(*navami).monthIndex == 6) {
                m_week.addEntry(entryOf(QStringLiteral("obsAyudhaPuja"), D::aparahna, *navami, span));
                m_week.addEntry(entryOf(QStringLiteral("obsSouthSaraswatiPuja"), D::aparahna, *navami, span));
                m_week.addEntry(
                    entryOf(QStringLiteral("obsBengalMahaNavami"), D::sunrise, *navami, pointAt(today.sunrise)));
                m_week.addEntry(entryOf(QStringLiteral("obsDurgaBalidan"), D::aparahna, *navami,
                    intersectIntervals(*navami, daylightFraction(today, 0.6, 0.8))));
            }
        }
        // Asked for directly instead of looked up in `m_tithis`, which may not reach past the end
        // of tithi 8.
        const PanchangTransition dashami = transitionAt(m_context, PanchangKind::tithi, navami->end + seconds(2));
        const auto paranaDay = chooseObservanceDay(dashami, m_days, D::sunrise, C::first);
        if (requested(paranaDay)) {
            // Eating may begin once the day has begun and tithi 8 is over. If it ends at 08:15
            // after a sunrise at 06:10, the moment is 08:15; if it ended the evening before, it is
            // the sunrise.
            const Moment after = std::max(navami->end, day(*paranaDay).sunrise);
            auto parana = entryOf(QStringLiteral("obsNavratriParana"), D::sunrise, dashami, std::nullopt,
                QStringLiteral("obsNavratriParanaRule"));
            parana.details.emplace_back(QStringLiteral("obsParanaAfter"), pointAt(after));
            m_week.addEntry(std::move(parana));
        }
    }

    void vijayadashami()
    {
        const PanchangTransition* dashami = spanOfIndex(m_tithis, 9);
        if (!dashami || !inMonth(*dashami, 6)) {
            return;
        }
        const std::pair<const char*, DayAnchor> rows[] = {
            {"obsDurgaVisarjan", D::daytime}, {"obsVidyarambham", D::sunrise}, {"obsBengalVijayadashami", D::sunrise}};
        // Every row chooses its day by its own anchor, so the three may not share a day. Rows
        // anchored at sunrise show that moment as their window, the other the part of the tithi in
        // daylight.
        for (const auto& [key, anchor] : rows) {
            const auto index = chooseObservanceDay(*dashami, m_days, anchor, C::first);
            if (requested(index)) {
                const auto span = anchor == D::sunrise ? std::optional(pointAt(day(*index).sunrise))
                                                       : spanWithin(*dashami, day(*index), anchor);
                m_week.addEntry(entryOf(QString::fromLatin1(key), anchor, *dashami, span));
            }
        }
    }

    // Adds the entries of two traditions that decide the fast by the star at sunrise and at
    // midnight and by the weekday. `vaishnavaJanmashtamiDay` gets these facts through callbacks
    // that take an index into the week.
    void vaishnavaJanmashtami()
    {
        const PanchangTransition* ashtami = spanOfIndex(m_tithis, 22);
        if (!ashtami || !inMonth(*ashtami, 4)) {
            return;
        }
        const auto fast = vaishnavaJanmashtamiDay(
            *ashtami, m_days, [&](int i) { return m_week.rohiniAtSunrise(day(i)); },
            [&](int i) { return m_week.rohiniAtMidnight(day(i)); }, [&](int i) { return m_week.weekday(day(i)); });
        // The end of the fast is computed from the following day, so without one in the week no
        // entry is made.
        const auto next = m_week.dayAtOffset(fast, 1);
        if (!fast || !next || !(requested(fast) || requested(next))) {
            return;
        }
        std::optional<PanchangTransition> rohini;
        for (const auto& star : nakshatras()) {
            // Looks for a star 3 that begins while the tithi lasts. If it began earlier, `rohini`
            // stays empty, and so does the `extra` of the entry.
            if (star.index == 3 && intervalContains(*ashtami, star.start)) {
                rohini = star;
                break;
            }
        }
        const Moment parana = janmashtamiParanaMoment(
            *ashtami, day(*next), rohini ? std::optional<PanchangInterval>(*rohini) : std::nullopt);
        for (const char* tradition : {"obsVaishnava", "obsIskcon"}) {
            auto entry = entryOf(QStringLiteral("obsJanmashtami"), D::sunrise, *ashtami,
                requested(fast) ? std::optional(nightFraction(day(*fast), kSeventh, kEighth)) : std::nullopt,
                QStringLiteral("obsJanmashtamiMidnight"));
            entry.tradition = QString::fromLatin1(tradition);
            entry.isParanaDay = requested(next);
            entry.extra = rohini;
            entry.details.emplace_back(QStringLiteral("obsParanaAfter"), pointAt(parana));
            m_week.addEntry(std::move(entry));
        }
    }

    // Handles the two full moons whose day depends on the karana called Bhadra: month 4 with one
    // observance, and month 11 with a fire in the evening and a festival on the next day.
    void purnimaRules()
    {
        const PanchangTransition* purnima = spanOfIndex(m_tithis, 14);
        if (!purnima || monthOf(*purnima).adhika) {
            return;
        }
        const int month = monthOf(*purnima).monthIndex;
        if (month != 4 && month != 11) {
            return;
        }
        // A karana is half a tithi, so the one found two seconds after the start is the first half
        // of the full-moon tithi. Its end or its whole span decides which hours are open to the
        // rites.
        const PanchangTransition bhadra = transitionAt(m_context, PanchangKind::karana, purnima->start + seconds(2));
        if (month == 4) {
            if (const auto raksha = rakshaBandhan(*purnima, bhadra.end, m_days); raksha && requested(raksha->day)) {
                m_week.addEntry(entryOf(QStringLiteral("obsRakshaBandhan"), D::aparahna, *purnima, raksha->span));
            }
            return;
        }
        const auto result = holika(*purnima, bhadra, m_days);
        if (!result) {
            return;
        }
        if (m_week.isRequestedDay(result->day)) {
            auto entry = entryOf(QStringLiteral("obsHolika"), D::pradosh, *purnima, result->span, result->note);
            entry.details
                = {{QStringLiteral("obsBhadra"), bhadra}, {QStringLiteral("obsBhadraMukha"), result->bhadraMukha},
                    {QStringLiteral("obsBhadraPunchha"), result->bhadraPunchha}};
            m_week.addEntry(std::move(entry));
        }
        // The second festival belongs to the day after the fire. That day is recognised by its
        // sunrise, which equals the `nextSunrise` of the fire's day.
        for (const auto& d : m_days) {
            if (d.sunrise == result->day.nextSunrise && m_week.isRequestedDay(d)) {
                // By then the next tithi is the one to show, so it becomes the ruling span in
                // place of the full moon.
                const PanchangTransition following
                    = transitionAt(m_context, PanchangKind::tithi, purnima->end + seconds(2));
                m_week.addEntry(entryOf(QStringLiteral("obsHoli"), D::sunrise, following, pointAt(d.sunrise),
                    QStringLiteral("obsHoliFollowing")));
            }
        }
    }

    // Turns the sun's entry into a new sign into the observances of that day and its neighbours.
    // The sun stays about a month in a sign, so a week has one entry at most.
    void solarIngresses()
    {
        const Moment first = m_days.front().sunrise;
        const Moment last = m_days.back().nextSunrise;
        for (const auto& sign : spansOf(m_context, PanchangKind::solar, first, last)) {
            const Moment x = sign.start;
            // The first span normally began before the week. Its start is no event of these days
            // and is passed over.
            if (x < first || x >= last) {
                continue;
            }
            // The same moment is assigned to a day by two rules, one with the limit at sunset and
            // one at the next sunrise. The keys in the switch state by their rule text which one
            // they follow.
            const auto e = ingressDay(x, m_days, IngressDayRule::sunset);
            const auto n = ingressDay(x, m_days, IngressDayRule::nextSunrise);
            // Neighbouring days pass false for the last argument, because the entry into the sign
            // did not happen on them; their entries then do not carry its moment.
            const auto onDay
                = [&](const char* key, std::optional<int> index, const char* rule, bool withIngress = true) {
                      m_week.addIngressEntry(QString::fromLatin1(key), index, QString::fromLatin1(rule), std::nullopt,
                          withIngress ? std::optional(x) : std::nullopt);
                  };
            // The test is needed because the window is taken from the day itself. The later calls
            // hand on the optional index without dereferencing it.
            if (e) {
                m_week.addIngressEntry(QStringLiteral("obsSankrantiShraddha"), e,
                    QStringLiteral("obsShraddhaIngressNote"), std::nullopt, x, daylightOf(day(*e)));
            }
            m_week.addIngressEntry(
                QStringLiteral("obsSankranti%1").arg(sign.index), e, QStringLiteral("obsSolarSunset"), std::nullopt, x);
            switch (sign.index) {
            case 5:
                onDay("obsVishwakarma", e, "obsSolarSunset");
                break;
            case 3:
                onDay("obsDakshinayana", e, "obsSolarSunset");
                break;
            case 9:
                for (const char* key : {"obsPongal", "obsMakara", "obsUttarayan"}) {
                    onDay(key, e, "obsSolarSunset");
                }
                // With the entry on day 3, these two fall on day 2 and the two after them on days
                // 4 and 5.
                for (const char* key : {"obsBhogi", "obsLohri"}) {
                    onDay(key, m_week.dayAtOffset(e, -1), "obsBeforeMakara", false);
                }
                onDay("obsMattuPongal", m_week.dayAtOffset(e, 1), "obsAfterPongal", false);
                onDay("obsKaanumPongal", m_week.dayAtOffset(e, 2), "obsAfterPongal", false);
                break;
            case 0:
                for (const char* key : {"obsPuthandu", "obsBaisakhi", "obsPanaSankranti"}) {
                    onDay(key, e, "obsSolarSunset");
                }
                for (const char* key : {"obsVishu", "obsPohelaBoishakh", "obsBohagBihu"}) {
                    onDay(key, n, "obsSolarMorning");
                }
                onDay("obsGoruBihu", m_week.dayAtOffset(n, -1), "obsBeforeBohag", false);
                break;
            default:
                break;
            }
        }
    }

    // Adds weekday observances of month 4. The month is read at the requested sunrise, and leap
    // months are left out.
    void shravanaWeekdays()
    {
        if (!m_requestedIndex) {
            return;
        }
        const ObservanceDay& today = day(*m_requestedIndex);
        const LunarMonthInfo month = lunarMonthAt(m_context, today.sunrise);
        if (month.adhika || month.monthIndex != 4) {
            return;
        }
        const PanchangTransition ruling = m_week.tithiAt(today.sunrise);
        // A tithi is 12 degrees of distance between moon and sun, so 168 is where tithi 14, the
        // full moon, begins. The search runs forward from the start of the month.
        const Moment reached = findPanchangBoundary(m_context, PanchangKind::tithi, month.start, 168.0, true);
        const PanchangTransition purnima = transitionAt(m_context, PanchangKind::tithi, reached + seconds(2));
        const auto endDayStart = m_context.localDayStart(m_context.localWallTime(purnima.end), 0);
        const auto endDaySunrise = m_context.nextRiseOrSet(endDayStart, ephemeris_body::sun, true);
        auto purnimaDate = m_context.localDate(purnima.end);
        // The full moon is counted on the date of the last sunrise it holds. If it ends at 04:30
        // on the 9th and the sun rises at 06:00, the date becomes the 8th.
        if (!endDaySunrise || !intervalContains(purnima, *endDaySunrise)) {
            purnimaDate = std::chrono::year_month_day {std::chrono::sys_days(purnimaDate) - std::chrono::days(1)};
        }
        const auto todayDate = m_context.localDate(today.sunrise);
        // With false a Friday counts as its own result, which the comparison below relies on. For
        // a full moon on a Wednesday it is the Friday five days earlier.
        if (fridayBefore(purnimaDate, false) == todayDate) {
            m_week.addEntry(entryOf(QStringLiteral("obsVaralakshmi"), D::sunrise, ruling, pointAt(today.sunrise),
                QStringLiteral("obsVaralakshmiRule")));
        }
        const bool purnimaOnFriday = fridayBefore(purnimaDate, false) == purnimaDate;
        // The strict reading differs only when the full moon itself falls on a Friday; it then
        // takes the Friday a week before.
        if (purnimaOnFriday && fridayBefore(purnimaDate, true) == todayDate) {
            m_week.addEntry(entryOf(QStringLiteral("obsVaralakshmiStrict"), D::sunrise, ruling, pointAt(today.sunrise),
                QStringLiteral("obsVaralakshmiStrictRule")));
        }
        // Weekdays count from Sunday as 0, so 2 is Tuesday.
        if (m_week.weekday(today) == 2) {
            m_week.addEntry(entryOf(QStringLiteral("obsMangalaGauri"), D::sunrise, ruling, pointAt(today.sunrise),
                QStringLiteral("obsShravanaTuesday")));
        }
    }

    // Common end of the star passes. The ruling span is the tithi at the chosen day's sunrise,
    // while the star that decided the day goes into `extra`.
    void starEntry(const QString& key, DayAnchor anchor, std::optional<int> index,
        std::optional<PanchangInterval> window, const QString& ruleKey, const PanchangTransition& star,
        KeyedValues<PanchangInterval> details = {})
    {
        if (!requested(index)) {
            return;
        }
        auto entry = entryOf(key, anchor, m_week.tithiAt(day(*index).sunrise), window, ruleKey);
        entry.extra = star;
        entry.details = std::move(details);
        m_week.addEntry(std::move(entry));
    }

    void nakshatraObservances()
    {
        std::vector<PanchangTransition> solarSpans;
        for (const auto& star : std::vector<PanchangTransition>(nakshatras())) {
            const int k = star.index;
            // Month and solar sign are read at the midpoint of the star, so a star that crosses a
            // boundary gets one answer.
            const Moment middle = star.start + (star.end - star.start) / 2;
            if (k == 1 || k == 9) {
                const LunarMonthInfo month = lunarMonthAt(m_context, middle);
                if (month.adhika || month.monthIndex != 5) {
                    continue;
                }
                // 180 degrees is the end of tithi 14. Cutting the star to the time from there to
                // the end of the month leaves its part in the dark half, and the day is chosen by
                // that part alone.
                const Moment fullMoonEnd
                    = findPanchangBoundary(m_context, PanchangKind::tithi, month.start, 180.0, true);
                const auto part = intersectIntervals(star, {fullMoonEnd, month.end});
                if (!part) {
                    continue;
                }
                const auto index = chooseAparahnaDay(*part, m_days);
                if (!requested(index)) {
                    continue;
                }
                auto entry = entryOf(k == 1 ? QStringLiteral("obsBharaniShraddha") : QStringLiteral("obsMaghaShraddha"),
                    D::aparahna, m_week.tithiAt(part->start),
                    intersectIntervals(*part, daylightFraction(day(*index), 0.6, 0.8)));
                entry.extra = star;
                entry.details = shraddhaSpans(day(*index));
                m_week.addEntry(std::move(entry));
                continue;
            }
            if (k >= 18 && k <= 21) {
                saraswati(star, middle);
            }
            if (k == 21) {
                onam(star);
            }
            if (k == 2) {
                karthigai(star, middle);
            }
            // A sign spans 30 degrees: a longitude of 275 gives 9. The remainder turns an exact
            // 360 into sign 0 instead of 12.
            const int sign = static_cast<int>(std::floor(m_context.sunLongitude(middle) / 30.0)) % 12;
            const std::tuple<int, int, const char*> tamil[]
                = {{9, 7, "obsThaipusam"}, {10, 9, "obsMasiMagam"}, {11, 11, "obsPanguniUthiram"}};
            for (const auto& [s, kk, key] : tamil) {
                if (s == sign && kk == k) {
                    starEntry(QString::fromLatin1(key), D::sunrise,
                        chooseObservanceDay(star, m_days, D::sunrise, C::first), std::nullopt,
                        QStringLiteral("obsTamilStarRule"), star);
                }
            }
        }
    }

    void saraswati(const PanchangTransition& star, Moment middle)
    {
        const LunarMonthInfo month = lunarMonthAt(m_context, middle);
        const SunMoon sm = m_context.sunMoonLongitudes(middle);
        // Less than 120 degrees between moon and sun means tithis 0 to 9, so the stars count only
        // in the first ten tithis of month 6.
        if (month.adhika || month.monthIndex != 6 || posMod(sm.moon - sm.sun, 360.0) >= 120.0) {
            return;
        }
        static const std::array<const char*, 4> keys
            = {"obsSaraswatiAvahan", "obsSaraswatiPradhan", "obsSaraswatiBalidan", "obsSaraswatiVisarjan"};
        // Called for stars 18 to 21, which map to positions 0 to 3; `at` throws for an index
        // outside them.
        const QString key = QString::fromLatin1(keys.at(static_cast<std::size_t>(star.index - 18)));
        std::optional<int> index;
        std::optional<PanchangInterval> span;
        QString rule = QStringLiteral("obsSaraswatiNakshatraRule");
        KeyedValues<PanchangInterval> details;
        if (star.index == 18) {
            // The search starts just inside the star, so that it runs forward to boundaries of
            // this pass. The second quarter lies between 18.25 and 18.5 in star units.
            const Moment from = star.start + seconds(2);
            const PanchangInterval pada2 {
                findPanchangBoundary(m_context, PanchangKind::nakshatra, from, nakshatraLongitude(18.25), true),
                findPanchangBoundary(m_context, PanchangKind::nakshatra, from, nakshatraLongitude(18.5), true)};
            details.emplace_back(QStringLiteral("obsMulaSecondPada"), pada2);
            // Star 18 has its own day rule, which may prefer the second quarter. When it finds no
            // day, the ordinary daytime choice supplies one, without a window and with a rule text
            // that says so.
            if (const auto mula = mulaSaraswatiDay(star, pada2, m_days)) {
                index = mula->day;
                span = mula->span;
                rule = mula->secondPada ? QStringLiteral("obsSaraswatiPadaRule")
                                        : QStringLiteral("obsSaraswatiAvahanRule");
            } else {
                index = chooseObservanceDay(star, m_days, D::daytime, C::first);
                rule = QStringLiteral("obsRitualWindowUnavailable");
            }
        } else {
            index = chooseObservanceDay(star, m_days, D::daytime, C::first);
            if (index) {
                span = intersectIntervals(star, daylightOf(day(*index)));
            }
        }
        if (span) {
            details.emplace_back(QStringLiteral("obsSaraswatiRitualWindow"), *span);
        }
        starEntry(key, D::daytime, index, span, rule, star, details);
    }

    void onam(const PanchangTransition& star)
    {
        // The signs are computed once and kept, since they are needed for star 21 alone and not in
        // every week.
        if (!m_solarReady) {
            m_solar = spansOf(m_context, PanchangKind::solar, m_days.front().sunrise, m_days.back().nextSunrise);
            m_solarReady = true;
        }
        const PanchangTransition* leo = spanOfIndex(m_solar, 4);
        if (!leo) {
            return;
        }
        // Star 21 starts at 280 degrees, 21 times 13 1/3. Searching backward from the sun's exit
        // from sign 4 finds the last such start before it.
        const Moment lastShravana = findPanchangBoundary(m_context, PanchangKind::nakshatra, leo->end, 280.0, false);
        // Both moments come from separate searches, so they are compared with a tolerance of two
        // seconds. An earlier star 21 in the same sign lies weeks away and is dropped.
        if (std::chrono::abs(star.start - lastShravana) >= seconds(2)) {
            return;
        }
        std::vector<int> subset;
        std::vector<ObservanceDay> candidates;
        for (int i = 0; i < static_cast<int>(m_days.size()); ++i) {
            // Days whose sunrise lies outside the sign may not be chosen. Their indexes are kept
            // beside the candidates so that the choice can be mapped back to the week.
            if (intervalContains(*leo, day(i).sunrise)) {
                subset.push_back(i);
                candidates.push_back(day(i));
            }
        }
        const auto chosen = chooseObservanceDay(star, candidates, D::madhyahna, C::greatest);
        if (!chosen) {
            return;
        }
        const int index = subset[static_cast<std::size_t>(*chosen)];
        // The window is the middle fifth of daylight, 10:48 to 13:12 for a day from 06:00 to
        // 18:00, cut to the star.
        starEntry(QStringLiteral("obsOnam"), D::madhyahna, index,
            intersectIntervals(star, daylightFraction(day(index), 0.4, 0.6)), QStringLiteral("obsOnamRule"), star);
    }

    void karthigai(const PanchangTransition& star, Moment middle)
    {
        // The monthly name is the default; it is replaced once a year, when this star 2 is the one
        // nearest the full moon in sign 7.
        QString key = QStringLiteral("obsMasikKarthigai");
        const PanchangTransition sign = transitionAt(m_context, PanchangKind::solar, middle);
        if (sign.index == 7) {
            const Moment fullMoon = findPanchangBoundary(m_context, PanchangKind::tithi, sign.start, 180.0, true);
            const PanchangTransition current = transitionAt(m_context, PanchangKind::nakshatra, fullMoon);
            Moment krittika = current.start;
            // Finds the start of the star 2 that belongs to the full moon. If the moon is then in
            // star 3 or 4, star 2 has just passed and the search goes backward; if it is in star
            // 2, its own start serves; otherwise the next one ahead is taken.
            if (current.index == 3 || current.index == 4) {
                krittika
                    = findPanchangBoundary(m_context, PanchangKind::nakshatra, fullMoon, nakshatraLongitude(2), false);
            } else if (current.index != 2) {
                krittika
                    = findPanchangBoundary(m_context, PanchangKind::nakshatra, fullMoon, nakshatraLongitude(2), true);
            }
            if (std::chrono::abs(star.start - krittika) < seconds(2)) {
                key = QStringLiteral("obsKarthigaiDeepam");
            }
        }
        std::optional<int> index;
        std::optional<PanchangInterval> window;
        // Lamps are lit in the evening, so the first day whose sunset lies in the star is taken.
        // If no sunset does, the sunrise rule chooses and the window moves to that sunrise.
        for (int i = 0; i < static_cast<int>(m_days.size()) && !index; ++i) {
            if (intervalContains(star, day(i).sunset)) {
                index = i;
                window = pointAt(day(i).sunset);
            }
        }
        if (!index) {
            index = chooseObservanceDay(star, m_days, D::sunrise, C::first);
            if (index) {
                window = pointAt(day(*index).sunrise);
            }
        }
        starEntry(key, D::sunrise, index, window, QStringLiteral("obsKarthigaiRule"), star);
    }

    void chhath()
    {
        // The four days are placed around the day chosen for tithi 5 of month 7: if that is day 3,
        // they are days 1, 2, 3 and 4. A neighbour outside the week yields an empty index, which
        // is passed on as it is.
        const PanchangTransition* shashthi = spanOfIndex(m_tithis, 5);
        if (!shashthi || !inMonth(*shashthi, 7)) {
            return;
        }
        const auto d = chooseObservanceDay(*shashthi, m_days, D::sunrise, C::first);
        const QString rule = QStringLiteral("obsChhathRule");
        m_week.addIngressEntry(QStringLiteral("obsChhathNahay"), m_week.dayAtOffset(d, -2), rule);
        m_week.addIngressEntry(QStringLiteral("obsChhathKharna"), m_week.dayAtOffset(d, -1), rule);
        // Only this entry has a window, the sunset of the chosen day, so the index must exist
        // before it is used.
        if (d) {
            m_week.addIngressEntry(
                QStringLiteral("obsChhathSandhya"), d, rule, std::nullopt, std::nullopt, pointAt(day(*d).sunset));
        }
        m_week.addIngressEntry(QStringLiteral("obsChhathUsha"), m_week.dayAtOffset(d, 1), rule);
    }

    // More than one sunrise of the local days 0 to 2 from the next Purnima's (or Amavasya's) start
    // falls within it.
    bool pakshavardhini(const PanchangTransition& ekadashi)
    {
        // Tithis of 12 degrees put the start of tithi 14 at 168 and of tithi 29 at 348. The bright
        // half's fast looks ahead to the first, the dark half's to the second.
        const double target = ekadashi.index == 10 ? 168.0 : 348.0;
        const Moment start = findPanchangBoundary(m_context, PanchangKind::tithi, ekadashi.end, target, true);
        const PanchangTransition tithi = transitionAt(m_context, PanchangKind::tithi, start + seconds(2));
        int count = 0;
        // A tithi can last longer than a day. One from 05:50 to 06:20 on the next morning, with
        // sunrise at 06:00, holds two sunrises, and the result is true. A day without a sunrise
        // adds nothing.
        for (int n = 0; n <= 2; ++n) {
            const Moment dayStart = m_context.localDayStart(m_context.localWallTime(tithi.start), n);
            const auto sunrise = m_context.nextRiseOrSet(dayStart, ephemeris_body::sun, true);
            if (sunrise && intervalContains(tithi, *sunrise)) {
                ++count;
            }
        }
        return count > 1;
    }

    // Handles the fasts of tithis 10 and 25. Up to three entries arise from one tithi: one for the
    // special twelfth-day rule, if it applies, and one for each of two traditions. Entries appear
    // on the fast day and on the day after, where they are marked as the end of the fast.
    void ekadashis()
    {
        for (const int index : {10, 25}) {
            const PanchangTransition* ekadashi = spanOfIndex(m_tithis, index);
            if (!ekadashi) {
                continue;
            }
            // Looked up by time rather than in `m_tithis`, so it is there even when tithi 10 or 25
            // ends the week's list.
            const PanchangTransition dwadashi
                = transitionAt(m_context, PanchangKind::tithi, ekadashi->end + seconds(2));
            const LunarMonthInfo month = monthOf(*ekadashi);
            const QString name = ekadashiName(month.monthIndex, index == 25, month.adhika);
            const auto nakshatraAt = [&](Moment m) { return m_week.nakshatraAt(m); };
            if (const auto mhd = mahadvadashi(*ekadashi, dwadashi, m_days, nakshatraAt, pakshavardhini(*ekadashi))) {
                const auto next = m_week.dayAtOffset(mhd->day, 1);
                if (requested(mhd->day) || requested(next)) {
                    const ObservanceDay& fast = day(mhd->day);
                    auto entry
                        = entryOf(name, D::sunrise, *ekadashi, pointAt(fast.sunrise), mahadvadashiNoteKey(mhd->kind));
                    entry.tradition = QStringLiteral("obsIskcon");
                    entry.isParanaDay = requested(next);
                    // The times for ending the fast depend on the following day; at the edge of
                    // the week there is none, and the entry goes without them.
                    if (next) {
                        const ObservanceDay& p = day(*next);
                        const IskconParana parana = iskconParana(mhd->kind, p, m_week.tithiAt(p.sunrise),
                            intervalContains(dwadashi, fast.sunrise), m_week.nakshatraAt(fast.sunrise));
                        // A known end gives a span; otherwise the detail is the moment from which
                        // eating is allowed.
                        if (parana.end) {
                            entry.details.emplace_back(
                                QStringLiteral("obsParana"), PanchangInterval {parana.start, *parana.end});
                        } else {
                            entry.details.emplace_back(QStringLiteral("obsParanaAfter"), pointAt(parana.start));
                        }
                    }
                    m_week.addEntry(std::move(entry));
                }
            }
            const EkadashiDays fasts = ekadashiFastDays(*ekadashi, dwadashi, m_days);
            const std::pair<std::optional<int>, const char*> traditions[]
                = {{fasts.smarta, "obsSmarta"}, {fasts.vaishnava, "obsVaishnava"}};
            // The two traditions may choose the same day or different ones. Each is tested by
            // itself, so a day can be the fast of one and the end of the fast of the other.
            for (const auto& [fast, tradition] : traditions) {
                const auto next = m_week.dayAtOffset(fast, 1);
                if (!fast || !(requested(fast) || requested(next))) {
                    continue;
                }
                auto entry = entryOf(name, D::sunrise, *ekadashi, pointAt(day(*fast).sunrise));
                entry.tradition = QString::fromLatin1(tradition);
                entry.isParanaDay = requested(next);
                if (next) {
                    entry.parana = dwadashiParana(dwadashi, day(*next));
                }
                m_week.addEntry(std::move(entry));
            }
        }
    }

    PanchangContext& m_context;
    // Must be declared before `m_days`, because members are initialised in this order and the
    // reference is taken from it.
    ObservanceWeek m_week;
    const std::vector<ObservanceDay>& m_days;
    std::vector<PanchangTransition> m_tithis;
    std::vector<PanchangTransition> m_nakshatras;
    bool m_nakshatrasReady = false;
    std::vector<PanchangTransition> m_solar;
    bool m_solarReady = false;
    // Position of the requested day in the week; empty when none matched.
    std::optional<int> m_requestedIndex;
};

} // namespace

const std::vector<FestivalRule>& firstFestivalTable()
{
    // The columns are key, tithi from 0 to 29, month or none, anchor and choice. A key may occur
    // twice, as "obsPradosh" does for tithis 12 and 27. `lunarDateFestivals` compares some keys as
    // text, so renaming one here changes how its day is chosen.
    static const std::vector<FestivalRule> rows = {
        {"obsVinayaka", 3, std::nullopt, D::madhyahna, C::first},
        {"obsSankashti", 18, std::nullopt, D::moonrise, C::first},
        {"obsSkanda", 5, std::nullopt, D::sunrise, C::first},
        {"obsDurgaAshtami", 7, std::nullopt, D::sunrise, C::first},
        {"obsKalashtami", 22, std::nullopt, D::pradosh, C::greatest},
        {"obsPradosh", 12, std::nullopt, D::pradosh, C::greatest},
        {"obsPradosh", 27, std::nullopt, D::pradosh, C::greatest},
        {"obsMasikShivaratri", 28, std::nullopt, D::nishita, C::greatest},
        {"obsDarshaAmavasya", 29, std::nullopt, D::aparahna, C::greatest},
        {"obsPurnima", 14, std::nullopt, D::madhyahna, C::greatest},
        {"obsChaitraNavratri", 0, 0, D::sunrise, C::first},
        {"obsUgadi", 0, 0, D::sunrise, C::first},
        {"obsRamaNavami", 8, 0, D::madhyahna, C::greatest},
        {"obsHanumanJayanti", 14, 0, D::sunrise, C::first},
        {"obsAkshayaTritiya", 2, 1, D::sunrise, C::first},
        {"obsBuddhaPurnima", 14, 1, D::sunrise, C::first},
        {"obsGuruPurnima", 14, 3, D::sunrise, C::first},
        {"obsNagPanchami", 4, 4, D::madhyahna, C::greatest},
        {"obsJanmashtami", 22, 4, D::nishita, C::last},
        {"obsGaneshChaturthi", 3, 5, D::madhyahna, C::first},
        {"obsSharadNavratri", 0, 6, D::sunrise, C::first},
        {"obsDussehra", 9, 6, D::aparahna, C::greatest},
        {"obsKarwaChauth", 18, 6, D::moonrise, C::first},
        {"obsDhanteras", 27, 6, D::pradosh, C::greatest},
        {"obsDiwali", 29, 6, D::pradosh, C::greatest},
        {"obsGovardhan", 0, 7, D::sunrise, C::first},
        {"obsBhaiDuj", 1, 7, D::aparahna, C::greatest},
        {"obsGitaJayanti", 10, 8, D::sunrise, C::first},
        {"obsVasantPanchami", 4, 10, D::sunrise, C::first},
        {"obsMahaShivaratri", 28, 10, D::nishita, C::last},
    };
    return rows;
}

// The regional table: 59 rows.
const std::vector<FestivalRule>& secondFestivalTable()
{
    // Same columns as the first table, but every row here names a month. Rows may share tithi and
    // month, and each then gives its own entry, like "obsHartalikaTeej" and "obsGowriHabba".
    static const std::vector<FestivalRule> rows = {
        {"obsSubramanyaShashthi", 5, 8, D::daytime, C::first},
        {"obsUpangLalita", 4, 6, D::madhyahna, C::first},
        {"obsKalparambha", 5, 6, D::pratah, C::first},
        {"obsBilvaNimantran", 5, 6, D::sangava, C::first},
        {"obsDurgaBodhan", 5, 6, D::pradosh, C::first},
        {"obsNavpatrika", 6, 6, D::pratah, C::first},
        {"obsBaliPratipada", 0, 7, D::daytime, C::first},
        {"obsGujaratiNewYear", 0, 7, D::sunrise, C::first},
        {"obsNagulaChavithi", 3, 7, D::sunrise, C::first},
        {"obsLabhPanchami", 4, 7, D::sunrise, C::first},
        {"obsSooraSamharam", 5, 7, D::madhyahna, C::first},
        {"obsKalkiJayanti", 5, 4, D::pradosh, C::first},
        {"obsVarahaJayanti", 2, 5, D::aparahna, C::first},
        {"obsLalitaSaptami", 6, 5, D::sunrise, C::first},
        {"obsDurvaAshtami", 7, 5, D::sunrise, C::first},
        {"obsMahalakshmiBegins", 7, 5, D::sunrise, C::first},
        {"obsMahalakshmiEnds", 22, 5, D::pradosh, C::first},
        {"obsKojagara", 14, 6, D::nishita, C::first},
        {"obsSharadPurnima", 14, 6, D::moonrise, C::first},
        {"obsGopashtami", 7, 7, D::sunrise, C::first},
        {"obsKalabhairavaJayanti", 22, 7, D::pradosh, C::first},
        {"obsVivahaPanchami", 4, 8, D::sunrise, C::first},
        {"obsSakatChauth", 18, 9, D::moonrise, C::first},
        {"obsMauniAmavasya", 29, 9, D::sunrise, C::first},
        {"obsRathaSaptami", 6, 10, D::sunrise, C::first},
        {"obsBhishmaAshtami", 7, 10, D::madhyahna, C::first},
        {"obsSheetalaSaptami", 21, 11, D::sunrise, C::first},
        {"obsSheetalaAshtami", 22, 11, D::sunrise, C::first},
        {"obsGangaur", 2, 0, D::sunrise, C::first},
        {"obsMatsyaJayanti", 2, 0, D::aparahna, C::first},
        {"obsYamunaChhath", 5, 0, D::sunrise, C::first},
        {"obsParashuramaJayanti", 2, 1, D::pradosh, C::first},
        {"obsGangaSaptami", 6, 1, D::madhyahna, C::first},
        {"obsSitaNavami", 8, 1, D::madhyahna, C::first},
        {"obsNarasimhaJayanti", 13, 1, D::sayana, C::last},
        {"obsKurmaJayanti", 14, 1, D::pradosh, C::first},
        {"obsVatSavitri", 29, 1, D::sunrise, C::first},
        {"obsVatPurnima", 14, 2, D::sunrise, C::first},
        {"obsGangaDussehra", 9, 2, D::sunrise, C::first},
        {"obsSnanaYatra", 14, 2, D::sunrise, C::first},
        {"obsRathaYatra", 1, 3, D::sunrise, C::first},
        {"obsHariyaliTeej", 2, 4, D::sunrise, C::first},
        {"obsKajariTeej", 17, 4, D::sunrise, C::first},
        {"obsBahulaChaturthi", 18, 4, D::pradosh, C::first},
        {"obsHalShashthi", 20, 4, D::sunrise, C::first},
        {"obsHartalikaTeej", 2, 5, D::pratah, C::last},
        {"obsGowriHabba", 2, 5, D::pratah, C::last},
        {"obsRishiPanchami", 4, 5, D::madhyahna, C::first},
        {"obsRadhaAshtami", 7, 5, D::madhyahna, C::greatest},
        {"obsVamanaJayanti", 11, 5, D::madhyahna, C::first},
        {"obsAnantChaturdashi", 13, 5, D::sunrise, C::first},
        {"obsGaneshVisarjan", 13, 5, D::sunrise, C::first},
        {"obsAhoiAshtami", 22, 6, D::pradosh, C::first},
        {"obsNarakaChaturdashi", 28, 6, D::arunodaya, C::first},
        {"obsAkshayaNavami", 8, 7, D::sunrise, C::first},
        {"obsTulasiVivah", 11, 7, D::pradosh, C::first},
        {"obsVaikunthaChaturdashi", 13, 7, D::nishita, C::first},
        {"obsTripurariPurnima", 14, 7, D::pradosh, C::first},
        {"obsDattatreyaJayanti", 14, 8, D::pradosh, C::first},
    };
    return rows;
}

namespace {

// The days of the week around `requested`, without their moonrises; none when a day lacks its
// sunrise, sunset or next sunrise.
std::vector<ObservanceDay> weekDaysWithoutMoonrises(PanchangContext& context, Moment requested)
{
    const WallTime wall = context.localWallTime(requested);
    std::vector<ObservanceDay> days;
    // Three days on either side leave room for rules that move an observance to a neighbour or
    // compare several days.
    for (int l = -3; l <= 3; ++l) {
        const Moment dayStart = context.localDayStart(wall, l);
        const Moment nextStart = context.localDayStart(wall, l + 1);
        const Moment afterNext = context.localDayStart(wall, l + 2);
        const auto sunrise = context.nextRiseOrSet(dayStart, ephemeris_body::sun, true);
        const auto nextSunrise = context.nextRiseOrSet(nextStart, ephemeris_body::sun, true);
        // A sunrise has to fall within its own local day; at high latitudes the next one found may
        // be days away. One such day empties the whole week, since the passes expect seven
        // complete days.
        if (!sunrise || !nextSunrise || !(*sunrise < nextStart) || !(*nextSunrise < afterNext)) {
            return {};
        }
        const auto sunset = context.nextRiseOrSet(*sunrise, ephemeris_body::sun, false);
        if (!sunset || !(*sunset < *nextSunrise)) {
            return {};
        }
        // The next sunrise is found by the same call that gives the following day its sunrise, so
        // neighbouring days agree exactly. `purnimaRules` finds the following day by that
        // equality.
        days.push_back({*sunrise, *sunset, *nextSunrise, std::nullopt});
    }
    return days;
}

void addMoonrises(PanchangContext& context, std::vector<ObservanceDay>& days)
{
    for (ObservanceDay& day : days) {
        const auto moonrise = context.nextRiseOrSet(day.sunrise, ephemeris_body::moon, true);
        // A day runs from sunrise to sunrise. If the moon rises at 06:30 and the next sunrise is
        // at 06:00, this day has no moonrise and the field stays empty.
        if (moonrise && *moonrise < day.nextSunrise) {
            day.moonrise = moonrise;
        }
    }
}

// Whether a row timed by moonrise is looked at in the week: its tithi begins or ends there, in
// its month. Only those rows read the days' moonrises.
bool moonriseRowsApply(PanchangContext& context, const std::vector<ObservanceDay>& days)
{
    const std::vector<PanchangTransition> tithis
        = spansOf(context, PanchangKind::tithi, days.front().sunrise, days.back().nextSunrise);
    for (const auto* table : {&firstFestivalTable(), &secondFestivalTable()}) {
        for (const FestivalRule& row : *table) {
            if (row.anchor != D::moonrise) {
                continue;
            }
            const PanchangTransition* tithi = spanOfIndex(tithis, row.tithi);
            if (!tithi) {
                continue;
            }
            // A monthly row needs no further test, which saves finding the lunar month.
            if (!row.month) {
                return true;
            }
            // The moment at which the passes ask the tithi's month, so that they find it kept.
            const LunarMonthInfo month = lunarMonthAt(context, tithi->start + (tithi->end - tithi->start) / 2);
            if (!month.adhika && month.monthIndex == *row.month) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<ObservanceDay> observanceWeekDays(PanchangContext& context, Moment requested)
{
    // Unlike `observanceCalendar`, this looks up the moonrises every time. An incomplete week
    // stays empty, as the loop then has nothing to do.
    std::vector<ObservanceDay> days = weekDaysWithoutMoonrises(context, requested);
    addMoonrises(context, days);
    return days;
}

std::vector<ObservanceEntry> observanceCalendar(PanchangContext& context, std::optional<Moment> sunrise)
{
    if (!sunrise) {
        return {};
    }
    std::vector<ObservanceDay> days = weekDaysWithoutMoonrises(context, *sunrise);
    // Needed before going on: both the check of the moonrise rows and the passes read the first
    // and last day.
    if (days.empty()) {
        return {};
    }
    // Declared here so that it stays in force for the row check, the moonrises and the whole of
    // `run`.
    const PanchangModeScope modeScope;
    // Saves seven moonrise searches in weeks where no row would read them. Days left without a
    // moonrise are then not a sign that the moon did not rise.
    if (moonriseRowsApply(context, days)) {
        addMoonrises(context, days);
    }
    return ObservancePasses(context, *sunrise, std::move(days)).run();
}

} // namespace kelvora

/*
 * Works out the days and time windows of single observances, from Ekadashi fasts and their
 * breaking to Holika and Raksha Bandhan. The functions keep no state: they take spans and a list
 * of days in sunrise order, and answer with list indexes, moments or windows. Star, midnight and
 * weekday lookups come in as callbacks. Most rules try a preferred time first and then weaker
 * ones, so the order of the tests is part of each rule. The kind found by mahadvadashi is what
 * iskconParana later needs to set the fast-breaking window.
 */
#include "panchang/observance_day_rules.h"

#include <array>
#include <chrono>

#include "common/math_util.h"
#include "panchang/panchang_elements.h"

namespace kelvora {

namespace {

using std::chrono::minutes;

constexpr double kThird = 1.0 / 3.0;

int dayCount(const std::vector<ObservanceDay>& days)
{
    return static_cast<int>(days.size());
}

// The indexes come out ascending, and a span longer than a day can give two. As spans are
// half-open, a sunrise on the boundary between two adjoining tithis counts for the later one only.
std::vector<int> daysRisingIn(const PanchangInterval& span, const std::vector<ObservanceDay>& days)
{
    std::vector<int> result;
    for (int i = 0; i < dayCount(days); ++i) {
        if (intervalContains(span, days[i].sunrise)) {
            result.push_back(i);
        }
    }
    return result;
}

std::optional<int> dayHolding(Moment m, const std::vector<ObservanceDay>& days)
{
    for (int i = 0; i < dayCount(days); ++i) {
        if (intervalContains({days[i].sunrise, days[i].nextSunrise}, m)) {
            return i;
        }
    }
    return std::nullopt;
}

Microseconds quarterOf(const PanchangInterval& x)
{
    return (x.end - x.start) / 4;
}

// The midpoint between sunset and next sunrise, not clock midnight: a night from 19:00 to 5:30
// gives 0:15. A fraction of zero width yields the single moment.
Moment nightMiddle(const ObservanceDay& day)
{
    return nightFraction(day, 0.5, 0.5).start;
}

} // namespace

QString mahadvadashiNoteKey(MahadvadashiKind kind)
{
    // The names must stay in the order of MahadvadashiKind, whose value is the index; a value past
    // the end makes at() throw.
    static const std::array<const char*, 10> names = {"Suddha", "Unmilani", "Vyanjuli", "Trisprsa", "Pakshavardhini",
        "Jaya", "Vijaya", "Jayanti", "Papanasini", "UnmilaniTrisprsa"};
    return QStringLiteral("obsMhd") + QString::fromLatin1(names.at(static_cast<std::size_t>(kind)));
}

QString ekadashiName(int monthIndex, bool krishna, bool adhika)
{
    // An adhika month has one name for each half, whatever its index, so this comes before the
    // lookup by month.
    if (adhika) {
        return krishna ? QStringLiteral("ekaParama") : QStringLiteral("ekaPadmini");
    }
    static const std::array<const char*, 12> shukla
        = {"ekaKamada", "ekaMohini", "ekaNirjala", "ekaDevshayani", "ekaShravanaPutrada", "ekaParsva", "ekaPapankusha",
            "ekaDevutthana", "ekaMokshada", "ekaPaushaPutrada", "ekaJaya", "ekaAmalaki"};
    static const std::array<const char*, 12> dark = {"ekaVaruthini", "ekaApara", "ekaYogini", "ekaKamika", "ekaAja",
        "ekaIndira", "ekaRama", "ekaUtpanna", "ekaSaphala", "ekaShattila", "ekaVijaya", "ekaPapamochani"};
    const auto index = static_cast<std::size_t>(posMod(monthIndex, 12));
    return QString::fromLatin1(krishna ? dark.at(index) : shukla.at(index));
}

// Finds the Smarta and Vaishnava fast days from the ekadashi span e and the dwadashi span w. The
// number of sunrises in e decides the case, and a day that would fall outside the list is left
// unset.
EkadashiDays ekadashiFastDays(
    const PanchangInterval& e, const PanchangInterval& w, const std::vector<ObservanceDay>& days)
{
    EkadashiDays result;
    const std::vector<int> s = daysRisingIn(e, days);
    const int n = dayCount(days);
    if (!s.empty()) {
        const int a = s.front();
        result.smarta = a;
        // If w ends by the next sunrise, no dwadashi is left on the morning after day a, so the
        // fast moves one day earlier. With sunrise at 6:00, e ending at 7:00 and w ending at 5:30
        // the next morning is such a case.
        if (a > 0 && a + 1 < n && !(w.end > days[a + 1].sunrise)) {
            result.smarta = a - 1;
        }
        int vaishnava = s.back();
        if (s.size() == 1) {
            // The Vaishnava fast needs e to be running 96 minutes before sunrise. For sunrise at
            // 6:00 that is 4:24: a start at 4:24 keeps day a, a start at 4:30 moves the fast to
            // the next day.
            vaishnava = e.start > days[a].sunrise - minutes(96) ? a + 1 : a;
        }
        if (vaishnava < n) {
            result.vaishnava = vaishnava;
        }
        return result;
    }
    // e began and ended between two sunrises. The loop stops before the last day because the
    // Vaishnava fast needs the day after.
    for (int j = 0; j + 1 < n; ++j) {
        if (intervalContains({days[j].sunrise, days[j].nextSunrise}, e.start)) {
            result.smarta = j;
            result.vaishnava = j + 1;
            break;
        }
    }
    return result;
}

ParanaResult dwadashiParana(const PanchangInterval& w, const ObservanceDay& day)
{
    ParanaResult result;
    result.hariVasaraEnd = w.start + quarterOf(w);
    result.dwadashiEnd = w.end;
    if (w.end > day.sunrise) {
        // The fast is not broken in the first quarter of w. If w runs from 4:00 to 3:00 the next
        // day, that quarter ends at 9:45, after the morning fifth (6:00 to 8:24), so the aparahna
        // from 13:12 is used and noted.
        const PanchangInterval span {std::max(result.hariVasaraEnd, day.sunrise), w.end};
        if (const auto morning = intersectIntervals(span, daylightFraction(day, 0, 0.2))) {
            result.window = morning;
        } else if (const auto afternoon = intersectIntervals(span, daylightFraction(day, 0.6, 0.8))) {
            result.window = afternoon;
            result.note = QStringLiteral("obsAfternoonParana");
        } else {
            result.note = QStringLiteral("obsParanaUnavailable");
        }
    } else {
        // w was over by sunrise, so nothing limits the morning fifth.
        result.window = daylightFraction(day, 0, 0.2);
        result.note = QStringLiteral("obsDwadashiExpired");
    }
    return result;
}

// Tests run from the strongest claim to the weakest: a star on the dwadashi, then a w with two
// sunrises, then pakshavardhini, then the plain dwadashi fast. The ekadashi days come after these,
// and the first sunrise in w is the last resort.
std::optional<MahadvadashiResult> mahadvadashi(const PanchangTransition& e, const PanchangTransition& w,
    const std::vector<ObservanceDay>& days, const std::function<PanchangTransition(Moment)>& nakshatraAt,
    bool pakshavardhini)
{
    const std::vector<int> s = daysRisingIn(e, days);
    const std::vector<int> t = daysRisingIn(w, days);
    // Whether e prevails 96 minutes before the day's sunrise. For a day rising in w this means
    // that e ended within those last 96 minutes.
    const auto passesArunodaya
        = [&](int day) { return intervalContains(e, days[static_cast<std::size_t>(day)].sunrise - minutes(96)); };
    const auto inS = [&](int day) { return std::find(s.begin(), s.end(), day) != s.end(); };
    const int n = dayCount(days);
    if (!t.empty()) {
        const int d = t.front();
        // The tests inside read the days before and after d, so a d at either edge of the list
        // skips them.
        if (d > 0 && d + 1 < n) {
            const PanchangTransition star = nakshatraAt(days[d].sunrise);
            // The star must last from this sunrise past the next one, and w must still hold at
            // sunset. Index 11 is the bright dwadashi alone; the dark one is 26.
            if (w.index == 11 && intervalContains(w, days[d].sunset) && intervalContains(star, days[d + 1].sunrise)) {
                switch (star.index) {
                case 6:
                    return MahadvadashiResult {d, MahadvadashiKind::jaya};
                case 3:
                    return MahadvadashiResult {d, MahadvadashiKind::jayanti};
                case 7:
                    return MahadvadashiResult {d, MahadvadashiKind::papanasini};
                case 21:
                    return MahadvadashiResult {d, MahadvadashiKind::vijaya};
                default:
                    break;
                }
            }
            if (t.size() >= 2 && inS(d - 1) && passesArunodaya(d)) {
                return MahadvadashiResult {d, MahadvadashiKind::vyanjuli};
            }
            if (pakshavardhini) {
                return MahadvadashiResult {d, MahadvadashiKind::pakshavardhini};
            }
            if (!passesArunodaya(d)) {
                return MahadvadashiResult {d, MahadvadashiKind::suddha};
            }
        }
    }
    if (!s.empty()) {
        const int r = s.back();
        if (passesArunodaya(r)) {
            // No sunrise after day r falls in w, because w ends at or before the next one.
            const bool isShort = r + 1 < n && !(w.end > days[r + 1].sunrise);
            if (s.size() >= 2 && passesArunodaya(s[s.size() - 2])) {
                return MahadvadashiResult {
                    r, isShort ? MahadvadashiKind::unmilaniTrisprsa : MahadvadashiKind::unmilani};
            }
            return MahadvadashiResult {r, isShort ? MahadvadashiKind::trisprsa : MahadvadashiKind::suddha};
        }
    }
    // Reached, among other cases, when e began too late to hold 96 minutes before its sunrise, or
    // when d lies at the edge of the list.
    if (!t.empty()) {
        return MahadvadashiResult {t.front(), MahadvadashiKind::suddha};
    }
    return std::nullopt;
}

// Starts from sunrise to the end of the first third of daylight and narrows that by kind. For
// trisprsa that third stands unchanged.
IskconParana iskconParana(MahadvadashiKind kind, const ObservanceDay& paranaDay,
    const PanchangTransition& tithiAtParana, bool dwadashiAtFastSunrise, const PanchangTransition& nakshatraAtFast)
{
    using K = MahadvadashiKind;
    const PanchangTransition& a = tithiAtParana;
    const PanchangTransition& star = nakshatraAtFast;
    Moment start = paranaDay.sunrise;
    const Moment thirdEnd = daylightFraction(paranaDay, 0, kThird).end;
    Moment end = thirdEnd;
    const Moment m = std::min(a.end, thirdEnd);
    switch (kind) {
    case K::trisprsa:
        break;
    case K::jaya:
    case K::papanasini:
    case K::jayanti:
    case K::vijaya:
        if (a.index % 15 == 11) {
            // Both the star and the tithi matter here. With the third ending at 10:00 and the
            // tithi at 13:00, a star ending at 8:00 gives 8:00 to 10:00; one ending at 11:00 gives
            // 11:00 to 13:00, as the third is already over.
            if (star.end < a.end) {
                start = std::max(start, star.end);
                end = star.end < thirdEnd ? m : a.end;
            } else {
                end = m;
            }
        } else if (kind == K::jaya || kind == K::papanasini) {
            // The star must have ended first. If it outlasts the third, the end is dropped below.
            start = std::max(paranaDay.sunrise, star.end);
        } else if (star.end < thirdEnd) {
            end = star.end;
        }
        break;
    default:
        end = m;
        // The first quarter of the tithi is avoided unless the kind or the fast's sunrise exempts
        // it. A tithi from 3:00 to 3:00 the next day delays the start from 6:00 to 9:00.
        if (kind != K::unmilani && kind != K::vyanjuli && !dwadashiAtFastSunrise) {
            start = std::max(start, a.start + quarterOf(a));
        }
        break;
    }
    IskconParana result {start, end};
    // An empty or reversed window keeps its start and loses its end.
    if (!(end > start)) {
        result.end.reset();
    }
    return result;
}

// With several sunrises in k the candidates are narrowed by Rohini at sunrise, then Rohini at
// midnight, then weekday. A filter that would leave nobody is ignored, so some day always remains.
std::optional<int> vaishnavaJanmashtamiDay(const PanchangInterval& k, const std::vector<ObservanceDay>& days,
    const std::function<bool(int)>& rohiniAtSunrise, const std::function<bool(int)>& rohiniAtMidnight,
    const std::function<int(int)>& weekdayOf)
{
    const std::vector<int> l = daysRisingIn(k, days);
    if (l.size() == 1) {
        return l.front();
    }
    // k held no sunrise, so the first day rising at or after its end is taken.
    if (l.empty()) {
        for (int i = 0; i < dayCount(days); ++i) {
            if (days[i].sunrise >= k.end) {
                return i;
            }
        }
        return std::nullopt;
    }
    std::vector<int> kept;
    for (int day : l) {
        if (rohiniAtSunrise(day)) {
            kept.push_back(day);
        }
    }
    const bool allRohini = !kept.empty();
    if (kept.empty()) {
        kept = l;
    }
    if (kept.size() > 1 && allRohini) {
        std::vector<int> atMidnight;
        for (int day : kept) {
            if (rohiniAtMidnight(day)) {
                atMidnight.push_back(day);
            }
        }
        if (!atMidnight.empty()) {
            kept = atMidnight;
        }
    }
    for (int day : kept) {
        const int w = weekdayOf(day);
        // In the numbering of ObservanceWeek::weekday these are Monday and Wednesday.
        if (w == 1 || w == 3) {
            return day;
        }
    }
    return kept.front();
}

Moment janmashtamiParanaMoment(
    const PanchangInterval& k, const ObservanceDay& p, const std::optional<PanchangInterval>& rohini)
{
    const Moment rohiniEnd = rohini ? rohini->end : p.sunrise;
    Moment x = std::max({k.end, rohiniEnd, p.sunrise});
    // Waiting for both ends would pass sunset, so the earlier end is enough. With k ending at
    // 10:00, Rohini at 19:00 and sunset at 18:00, the moment is 10:00. Without Rohini it falls
    // back to sunrise.
    if (x > p.sunset) {
        x = std::max(std::min(k.end, rohiniEnd), p.sunrise);
    }
    return x;
}

std::optional<DaySpan> rakshaBandhan(
    const PanchangInterval& u, Moment bhadraEnd, const std::vector<ObservanceDay>& days)
{
    // Bhadra is excluded throughout; if it outlasts u this span is reversed, no overlap is found
    // and the result is none.
    const PanchangInterval free {bhadraEnd, u.end};
    for (int i = 0; i < dayCount(days); ++i) {
        if (const auto o = intersectIntervals(free, daylightFraction(days[i], 0.6, 0.8))) {
            return DaySpan {i, *o};
        }
    }
    for (int i = 0; i < dayCount(days); ++i) {
        // u must last at least 144 minutes past sunrise, which is the morning fifth of a 12-hour
        // day: 6:00 to 8:24.
        if (days[i].sunrise >= bhadraEnd && days[i].sunrise + minutes(144) <= u.end) {
            if (const auto o = intersectIntervals(free, daylightFraction(days[i], 0, 0.2))) {
                return DaySpan {i, *o};
            }
        }
    }
    // The last resort is the rest of the day in which bhadra ends. If bhadra ends at 20:00 and u
    // at 7:00 the next morning, the window is 20:00 to sunrise at 6:00.
    if (const auto i = dayHolding(bhadraEnd, days)) {
        if (const auto o = intersectIntervals({bhadraEnd, days[*i].nextSunrise}, free)) {
            return DaySpan {*i, *o};
        }
    }
    return std::nullopt;
}

// First picks one of two evenings, the day on which u starts or the next, then looks for the best
// part of that evening outside v. Both days must be in the list.
std::optional<HolikaResult> holika(
    const PanchangInterval& u, const PanchangInterval& v, const std::vector<ObservanceDay>& days)
{
    const auto e = dayHolding(u.start, days);
    if (!e || *e + 1 >= dayCount(days)) {
        return std::nullopt;
    }
    // Both parts are fractions of v. For a v from 8:00 to 20:00 the punchha is 15:48 to 17:00 and
    // the mukha follows until 19:00.
    const PanchangInterval mukha = fractionOfSpan(v.start, v.end, 0.75, 11.0 / 12.0);
    const PanchangInterval punchha = fractionOfSpan(v.start, v.end, 0.65, 0.75);
    const PanchangInterval free {v.end, u.end};
    const auto pradoshOf = [&](int i) { return nightFraction(days[i], 0, 0.2); };
    std::vector<int> p;
    for (int i : {*e, *e + 1}) {
        if (intersectIntervals(pradoshOf(i), u)) {
            p.push_back(i);
        }
    }
    int chosen = *e;
    bool shifted = false;
    if (p.size() == 2) {
        // The first evening wins unless only the second has pradosh time free of v.
        chosen = intersectIntervals(pradoshOf(p[0]), free) || !intersectIntervals(pradoshOf(p[1]), free) ? p[0] : p[1];
    } else if (p.size() == 1) {
        const int t2 = p.front();
        chosen = t2;
        // u meets only the first pradosh, v blocks it and lasts past the middle of the night. The
        // rite moves on only if u reaches the last eighth of the next daylight, 16:30 for 6:00 to
        // 18:00.
        if (t2 == *e && !intersectIntervals(pradoshOf(t2), free) && v.end > nightMiddle(days[t2])
            && u.end >= daylightFraction(days[*e + 1], 7.0 / 8.0, 1.0).start) {
            chosen = *e + 1;
            shifted = true;
        }
    } else {
        // u meets neither pradosh. Marking it as shifted makes the whole pradosh the span, since
        // cutting it with u would leave nothing.
        chosen = u.start <= days[*e].sunset ? *e : *e + 1;
        shifted = true;
    }
    const ObservanceDay& day = days[chosen];
    HolikaResult result {day, std::nullopt, mukha, punchha, {}};
    const PanchangInterval pradosh = pradoshOf(chosen);
    if (shifted) {
        result.span = pradosh;
        result.note = QStringLiteral("obsHolikaShift");
        return result;
    }
    const Moment midnight = nightMiddle(day);
    if (const auto f = intersectIntervals(free, pradosh)) {
        result.span = f;
        result.note = QStringLiteral("obsHolikaFree");
    } else if (v.end > midnight) {
        std::optional<PanchangInterval> tail;
        // v covers the whole evening, so its punchha is accepted, but only where it falls after
        // sunset, before the middle of the night and within u.
        if (const auto evening = intersectIntervals(u, {day.sunset, midnight})) {
            tail = intersectIntervals(*evening, punchha);
        }
        if (tail) {
            result.span = tail;
            result.note = QStringLiteral("obsHolikaTail");
        } else {
            result.note = QStringLiteral("obsHolikaException");
            if (const auto o = intersectIntervals(u, pradosh)) {
                // Without a punchha the pradosh is used less the mukha, taking the earliest piece.
                // If the mukha covers it all, the span stays none.
                const auto pieces = intervalMinus(*o, mukha);
                if (!pieces.empty()) {
                    result.span = pieces.front();
                }
            }
        }
    } else {
        // v ends after the pradosh but not past the middle of the night, so the rite waits for its
        // end.
        result.span = intersectIntervals({v.end, midnight}, u);
        result.note = QStringLiteral("obsHolikaAfterBhadra");
    }
    return result;
}

std::optional<MulaDay> mulaSaraswatiDay(
    const PanchangInterval& m, const PanchangInterval& secondPada, const std::vector<ObservanceDay>& days)
{
    const auto d = dayHolding(m.start, days);
    if (!d) {
        return std::nullopt;
    }
    // The last fifth of daylight on the starting day comes first. If m starts at 19:00 that is
    // missed, and the next day's daylight counts only where it meets secondPada.
    if (const auto evening = intersectIntervals(m, daylightFraction(days[*d], 0.8, 1.0))) {
        return MulaDay {*d, *evening, false};
    }
    if (*d + 1 < dayCount(days)) {
        if (const auto next = intersectIntervals(daylightOf(days[*d + 1]), secondPada)) {
            return MulaDay {*d + 1, *next, true};
        }
    }
    return std::nullopt;
}

std::optional<int> ingressDay(Moment x, const std::vector<ObservanceDay>& days, IngressDayRule rule)
{
    const auto d = dayHolding(x, days);
    if (!d) {
        return std::nullopt;
    }
    // An ingress exactly at sunrise belongs to that day under every rule. With the sunset rule and
    // sunset at 18:00, 17:59 keeps the day and 18:00 passes to the next.
    if (x == days[*d].sunrise || (rule == IngressDayRule::sunset && x < days[*d].sunset)) {
        return d;
    }
    if (*d + 1 < dayCount(days)) {
        return *d + 1;
    }
    return std::nullopt;
}

std::chrono::year_month_day fridayBefore(std::chrono::year_month_day date, bool strict)
{
    const std::chrono::sys_days day {date};
    const int weekday = static_cast<int>(std::chrono::weekday {day}.iso_encoding());
    // Friday is 5, so Monday gives 1 - 5 = -4, which posMod turns into 3 days back. A plain %
    // would keep -4 and step forward instead.
    int back = posMod(weekday - 5, 7);
    if (strict && back == 0) {
        back = 7;
    }
    return std::chrono::year_month_day {day - std::chrono::days(back)};
}

} // namespace kelvora

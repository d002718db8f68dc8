/*
 * Works out the time windows and labels of one panchang day, which runs from sunrise to the next
 * sunrise. panchangPeriods gathers them all: some are fixed fractions of the daylight or the
 * night, others come from lists of transitions whose spans are clipped to the day and then tested
 * or labelled by index. Where several lists decide a label together, the day is cut so that each
 * piece has one index from each list. Neighbouring pieces with the same label are joined again,
 * which relies on their being in time order.
 */
#include "panchang/panchang_periods.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/errors.h"
#include "common/math_util.h"
#include "panchang/panchang_elements.h"

namespace kelvora {

namespace {

// Fifteenths of a span as the tables keep them.
constexpr double kSevenFifteenths = 0.4666666666666667;
// With the constant above it bounds the eighth of fifteen parts, whose middle is exactly the
// middle of the span.
constexpr double kEightFifteenths = 0.5333333333333333;
constexpr double kTenFifteenths = 0.6666666666666666;
constexpr double kElevenFifteenths = 0.7333333333333333;

// Starting ghati (of 60 in the nakshatra's span) of varjyam and amrit kalam, by nakshatra.
constexpr std::array<int, 27> kVarjyamGhati
    = {50, 24, 30, 40, 14, 21, 30, 20, 32, 30, 20, 18, 21, 20, 14, 14, 10, 14, 20, 24, 20, 10, 10, 18, 16, 24, 30};
// A window lasts 4 ghati, so a start of 56 is the latest that still ends within the nakshatra.
// Both tables are read by nakshatra index, and a dropped entry would still compile, shifting the
// rest and leaving a 0 at the end.
constexpr std::array<int, 27> kAmritGhati
    = {42, 48, 54, 52, 38, 35, 54, 44, 56, 54, 44, 42, 45, 44, 38, 38, 34, 38, 44, 48, 44, 34, 34, 42, 40, 48, 54};
constexpr int kMula = 18;
constexpr int kMulaSecondVarjyam = 56;

// Weekdays run from 1 for Monday to 7 for Sunday. Tables that start with Monday are read at
// weekday - 1, those that start with Sunday through sundayFirst.
constexpr int kMonday = 1;
constexpr int kTuesday = 2;
constexpr int kWednesday = 3;
constexpr int kThursday = 4;
constexpr int kSaturday = 6;
constexpr int kSunday = 7;

// Weekday with Sunday as 0.
int sundayFirst(int weekday)
{
    // Only Sunday changes: 7 becomes 0, while 1 to 6 stay as they are.
    return weekday % 7;
}

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

// Parts of eight of the day, Monday first.
constexpr std::array<int, 7> kRahuKalamPart = {2, 7, 5, 6, 4, 3, 8};
constexpr std::array<int, 7> kYamagandaPart = {4, 3, 2, 1, 7, 6, 5};
constexpr std::array<int, 7> kGulikaKalamPart = {6, 5, 4, 3, 2, 1, 7};

PanchangInterval eighthOfDay(Moment sunrise, Moment sunset, int part)
{
    // Parts count from 1. Part 2 of a day from 06:00 to 18:00 is 1/8 to 2/8 of it, so 07:30 to
    // 09:00.
    return dayPart(sunrise, sunset, (part - 1) / 8.0, part / 8.0);
}

bool inList(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Cuts a span to the day. A span that lies outside the day, or only touches its edge, gives
// nothing, so callers see no interval of zero length.
std::optional<PanchangInterval> clipped(const PanchangInterval& span, Moment dayStart, Moment dayEnd)
{
    const PanchangInterval result {std::max(span.start, dayStart), std::min(span.end, dayEnd)};
    if (result.start >= result.end) {
        return std::nullopt;
    }
    return result;
}

// Only the last entry is compared, so entries must arrive in time order. Equal labels with a gap
// between them stay apart.
void appendMerged(std::vector<LabelledInterval>& list, LabelledInterval entry)
{
    if (!list.empty() && list.back().label == entry.label && list.back().end == entry.start) {
        list.back().end = entry.end;
        return;
    }
    list.push_back(std::move(entry));
}

// The moments `dayStart`, `dayEnd` and every start and end of the lists strictly between them.
std::vector<Moment> cutMoments(
    std::initializer_list<const std::vector<PanchangTransition>*> lists, Moment dayStart, Moment dayEnd)
{
    // The set sorts the moments and drops duplicates, so neighbouring cuts differ and no
    // transition of the lists starts or ends between them.
    std::set<Moment> moments = {dayStart, dayEnd};
    for (const auto* list : lists) {
        for (const PanchangTransition& t : *list) {
            for (const Moment m : {t.start, t.end}) {
                if (m > dayStart && m < dayEnd) {
                    moments.insert(m);
                }
            }
        }
    }
    return {moments.begin(), moments.end()};
}

std::optional<int> indexAt(const std::vector<PanchangTransition>& list, Moment moment)
{
    for (const PanchangTransition& t : list) {
        // The start belongs to the span and the end does not, so a moment on a boundary belongs to
        // the later transition. A moment in a gap has no index.
        if (t.start <= moment && moment < t.end) {
            return t.index;
        }
    }
    return std::nullopt;
}

// Five-fold panchaka of a remainder of 9 (shared by the panchaka and the baana labels).
QString fiveFoldLabel(int remainder, const char* mrityu, const char* agni, const char* raja, const char* chora,
    const char* roga, const char* none)
{
    // The remainders 0, 3, 5 and 7 have no label of their own and share the default.
    switch (remainder) {
    case 1:
        return key(mrityu);
    case 2:
        return key(agni);
    case 4:
        return key(raja);
    case 6:
        return key(chora);
    case 8:
        return key(roga);
    default:
        return key(none);
    }
}

int nakshatraDistance(int moonNakshatra, int sunNakshatra)
{
    // Steps forward from the Sun's nakshatra to the Moon's, 0 to 26, wrapping past the last one:
    // Moon 2 and Sun 25 give -23, which becomes 4.
    return posMod(moonNakshatra - sunNakshatra, 27);
}

int foldedDistance(int moonNakshatra, int sunNakshatra)
{
    const int d = nakshatraDistance(moonNakshatra, sunNakshatra);
    // The shorter way round the circle, 0 to 13: a distance of 20 becomes 7.
    return d > 13 ? 27 - d : d;
}

// Position among 28 nakshatras, Abhijit counted after Uttarashadha (20).
int withAbhijit(int nakshatra)
{
    // Indexes 0 to 20 stay and 21 to 26 move up to 22 to 27. Position 21 is left for Abhijit, and
    // no index of the 27 maps to it.
    return nakshatra + (nakshatra > 20 ? 1 : 0);
}

void addIfAny(KeyedValues<std::vector<PanchangInterval>>& map, const char* name, std::vector<PanchangInterval> list)
{
    // An empty list leaves its key out of the map altogether.
    if (!list.empty()) {
        map.emplace_back(key(name), std::move(list));
    }
}

} // namespace

PanchangInterval dayPart(Moment sunrise, Moment sunset, double from, double to)
{
    return fractionOfSpan(sunrise, sunset, from, to);
}

KeyedValues<PanchangInterval> singlePeriods(
    int weekday, Moment sunrise, Moment sunset, std::optional<Moment> nextSunrise, std::optional<Moment> previousSunset)
{
    KeyedValues<PanchangInterval> periods;
    // Guards the table reads at weekday - 1. With any other weekday the three eighths are missing,
    // but the periods below are still made.
    if (weekday >= 1 && weekday <= 7) {
        const auto w = static_cast<std::size_t>(weekday - 1);
        periods.emplace_back(key("rahuKalam"), eighthOfDay(sunrise, sunset, kRahuKalamPart[w]));
        periods.emplace_back(key("yamaganda"), eighthOfDay(sunrise, sunset, kYamagandaPart[w]));
        periods.emplace_back(key("gulikaKalam"), eighthOfDay(sunrise, sunset, kGulikaKalamPart[w]));
    }
    if (weekday != kWednesday) {
        periods.emplace_back(key("abhijit"), dayPart(sunrise, sunset, kSevenFifteenths, kEightFifteenths));
    }
    periods.emplace_back(key("vijayaMuhurta"), dayPart(sunrise, sunset, kTenFifteenths, kElevenFifteenths));
    // These windows are fractions of the coming night, so they need its end. In a night of 12
    // hours the first lasts 72 minutes and the second 24, both starting at sunset.
    if (nextSunrise) {
        periods.emplace_back(key("sayahnaSandhya"), fractionOfSpan(sunset, *nextSunrise, 0.0, 0.1));
        periods.emplace_back(key("godhuliMuhurta"), fractionOfSpan(sunset, *nextSunrise, 0.0, 1.0 / 30.0));
        periods.emplace_back(
            key("nishitaMuhurta"), fractionOfSpan(sunset, *nextSunrise, kSevenFifteenths, kEightFifteenths));
    }
    if (previousSunset) {
        const double m = static_cast<double>((sunrise - *previousSunset).count());
        periods.emplace_back(key("pratahSandhya"), fractionOfSpan(*previousSunset, sunrise, 0.9, 1.0));
        // From 2/15 to 1/15 of the previous night before sunrise, each offset rounded to a whole
        // microsecond. After a night of 12 hours that is 96 to 48 minutes before sunrise.
        periods.emplace_back(key("brahmaMuhurta"),
            PanchangInterval {
                sunrise - Microseconds(std::llround(2.0 * m / 15.0)), sunrise - Microseconds(std::llround(m / 15.0))});
    }
    return periods;
}

std::vector<PanchangInterval> durmuhurtaPeriods(
    int weekday, Moment sunrise, Moment sunset, std::optional<Moment> nextSunrise)
{
    // Numbers of fifteenths of the daylight, counted from 1. Saturday has no case here because its
    // window is added separately below.
    std::vector<int> muhurtas;
    switch (weekday) {
    case kMonday:
        muhurtas = {9, 12};
        break;
    case kTuesday:
        muhurtas = {4};
        break;
    case kWednesday:
        muhurtas = {8};
        break;
    case kThursday:
        muhurtas = {6, 12};
        break;
    case 5:
        muhurtas = {4, 9};
        break;
    case kSunday:
        muhurtas = {14};
        break;
    default:
        break;
    }
    std::vector<PanchangInterval> periods;
    if (weekday == kSaturday) {
        // The first two fifteenths as a single window, 2 / 15 being 0.1333.
        periods.push_back(dayPart(sunrise, sunset, 0.0, 0.13333333333333333));
    }
    for (const int k : muhurtas) {
        // Number 9 covers 8/15 to 9/15; in a day of 12 hours that is 6:24 to 7:12 after sunrise.
        periods.push_back(dayPart(sunrise, sunset, (k - 1) / 15.0, k / 15.0));
    }
    // Tuesday has a second window at night, the seventh fifteenth (6/15 to 7/15). It is left out
    // when the next sunrise is unknown.
    if (weekday == kTuesday && nextSunrise) {
        periods.push_back(fractionOfSpan(sunset, *nextSunrise, 0.4, kSevenFifteenths));
    }
    return periods;
}

std::vector<PanchangInterval> varjyamAmritTables(
    const std::vector<PanchangTransition>& nakshatraList, Moment dayStart, Moment dayEnd, bool amrit)
{
    std::vector<PanchangInterval> windows;
    const auto add = [&](const PanchangTransition& t, int ghati) {
        // The fraction is taken of the whole nakshatra span, not of its part within the day. A
        // start of 50 in a span of 24 hours gives 20:00 to 21:36 after the span's start.
        const PanchangInterval window = fractionOfSpan(t.start, t.end, ghati / 60.0, (ghati + 4) / 60.0);
        // A window that overlaps the day is kept at full length, so it may begin before sunrise or
        // end after the next one. One that only touches the day is dropped.
        if (window.start < dayEnd && window.end > dayStart) {
            windows.push_back(window);
        }
    };
    for (const PanchangTransition& t : nakshatraList) {
        // Skips indexes that would read outside the tables.
        if (t.index < 0 || t.index >= 27) {
            continue;
        }
        const auto k = static_cast<std::size_t>(t.index);
        add(t, amrit ? kAmritGhati[k] : kVarjyamGhati[k]);
        // This nakshatra has two varjyam windows, at ghati 20 from the table and at 56. Amrit
        // kalam has just the one.
        if (!amrit && t.index == kMula) {
            add(t, kMulaSecondVarjyam);
        }
    }
    std::stable_sort(windows.begin(), windows.end(),
        [](const PanchangInterval& a, const PanchangInterval& b) { return a.start < b.start; });
    return windows;
}

std::vector<PanchangInterval> matchingPeriods(
    const std::vector<PanchangTransition>& list, Moment dayStart, Moment dayEnd, const std::function<bool(int)>& test)
{
    std::vector<PanchangInterval> spans;
    for (const PanchangTransition& t : list) {
        if (!test(t.index)) {
            continue;
        }
        if (const auto span = clipped(t, dayStart, dayEnd)) {
            // Neighbouring matches are not joined: nakshatras 8 and 9 both accepted by the test
            // give two spans.
            spans.push_back(*span);
        }
    }
    return spans;
}

std::vector<LabelledInterval> labelPeriods(const std::vector<PanchangTransition>& list, Moment dayStart, Moment dayEnd,
    const std::function<QString(int)>& labelOf)
{
    std::vector<LabelledInterval> entries;
    for (const PanchangTransition& t : list) {
        if (const auto span = clipped(t, dayStart, dayEnd)) {
            // Different indexes can share a label. In agnivasaLabel the remainders 3 and 0 both
            // give "vasaPrithvi", so two successive tithis with them become one entry.
            appendMerged(entries, LabelledInterval {*span, labelOf(t.index)});
        }
    }
    return entries;
}

std::vector<LabelledInterval> pairLabelPeriods(const std::vector<PanchangTransition>& moonList,
    const std::vector<PanchangTransition>& sunList, Moment dayStart, Moment dayEnd,
    const std::function<QString(int, int)>& labelOf)
{
    std::vector<LabelledInterval> pairs;
    for (const PanchangTransition& moon : moonList) {
        for (const PanchangTransition& sun : sunList) {
            // The time both indexes hold together. If the two spans do not meet, the start is not
            // before the end and clipped drops the pair.
            const PanchangInterval common {std::max(moon.start, sun.start), std::min(moon.end, sun.end)};
            if (const auto span = clipped(common, dayStart, dayEnd)) {
                pairs.push_back(LabelledInterval {*span, labelOf(moon.index, sun.index)});
            }
        }
    }
    // appendMerged looks only at the entry before, so the pairs have to be in order of their start
    // first.
    std::stable_sort(pairs.begin(), pairs.end(),
        [](const LabelledInterval& a, const LabelledInterval& b) { return a.start < b.start; });
    std::vector<LabelledInterval> merged;
    for (LabelledInterval& entry : pairs) {
        appendMerged(merged, std::move(entry));
    }
    return merged;
}

std::vector<LabelledInterval> panchakaPeriods(const std::vector<PanchangTransition>& tithiList,
    const std::vector<PanchangTransition>& nakshatraList, const std::vector<PanchangTransition>& lagnaList, int weekday,
    Moment dayStart, Moment dayEnd)
{
    std::vector<LabelledInterval> entries;
    // The label needs all three indexes, so one empty list leaves nothing to label.
    if (tithiList.empty() || nakshatraList.empty() || lagnaList.empty()) {
        return entries;
    }
    const std::vector<Moment> moments = cutMoments({&tithiList, &nakshatraList, &lagnaList}, dayStart, dayEnd);
    for (std::size_t i = 0; i + 1 < moments.size(); ++i) {
        // The middle of a piece lies away from its cuts, so it shows which transition holds
        // throughout the piece.
        const Moment mid = moments[i] + (moments[i + 1] - moments[i]) / 2;
        const auto t = indexAt(tithiList, mid);
        const auto n = indexAt(nakshatraList, mid);
        const auto lagna = indexAt(lagnaList, mid);
        // A piece not covered by all three lists is left as a gap, which also keeps the entries on
        // either side from being joined.
        if (!t || !n || !lagna) {
            continue;
        }
        // Tithi 4, Sunday (0), nakshatra 7 and lagna 2 give 4 + 0 + 7 + 2 + 4 = 17, remainder 8,
        // "rogaPanchaka".
        const int r = posMod(*t + sundayFirst(weekday) + *n + *lagna + 4, 9);
        appendMerged(entries,
            LabelledInterval {{moments[i], moments[i + 1]},
                fiveFoldLabel(r, "mrityuPanchaka", "agniPanchaka", "rajaPanchaka", "choraPanchaka", "rogaPanchaka",
                    "panchakaRahita")});
    }
    return entries;
}

KeyedValues<std::vector<PanchangInterval>> specialYogaPeriods(int weekday,
    const std::vector<PanchangTransition>& tithiList, const std::vector<PanchangTransition>& nakshatraList,
    const std::vector<PanchangTransition>& sunNakshatraList, Moment dayStart, Moment dayEnd)
{
    KeyedValues<std::vector<PanchangInterval>> yogas;
    // A weekday of 0 means no yogas here, whereas specialYogas would throw for it.
    if (weekday == 0) {
        return yogas;
    }
    const std::vector<Moment> moments = cutMoments({&tithiList, &nakshatraList, &sunNakshatraList}, dayStart, dayEnd);
    for (std::size_t i = 0; i + 1 < moments.size(); ++i) {
        const Moment mid = moments[i] + (moments[i + 1] - moments[i]) / 2;
        const auto t = indexAt(tithiList, mid);
        const auto n = indexAt(nakshatraList, mid);
        const auto sn = indexAt(sunNakshatraList, mid);
        if (!t || !n || !sn) {
            continue;
        }
        const PanchangInterval span {moments[i], moments[i + 1]};
        // Yogas can overlap, so each one keeps its own list, in the order in which the yogas first
        // appear. A yoga that continues over a cut, such as a change of tithi that does not affect
        // it, has its last span extended instead of getting a new one.
        for (const QString& yoga : specialYogas(weekday, *t, *n, *sn)) {
            auto found
                = std::find_if(yogas.begin(), yogas.end(), [&](const auto& entry) { return entry.first == yoga; });
            if (found == yogas.end()) {
                yogas.emplace_back(yoga, std::vector<PanchangInterval> {span});
            } else if (found->second.back().end == span.start) {
                found->second.back().end = span.end;
            } else {
                found->second.push_back(span);
            }
        }
    }
    return yogas;
}

QStringList specialYogas(int weekday, int tithi, int nakshatra, int sunNakshatra)
{
    // Checked first because weekday - 1 indexes the arrays below. One index out of range throws,
    // with no partial result.
    if (weekday < 1 || weekday > 7 || tithi < 0 || tithi > 29 || nakshatra < 0 || nakshatra > 26 || sunNakshatra < 0
        || sunNakshatra > 26) {
        throw ArgumentError(QStringLiteral("Invalid Panchang yoga indices"));
    }
    const int n = nakshatra;
    // The tithi counted from 1 within its half, so 1 and 16 both give 2.
    const int q = tithi % 15 + 1;
    QStringList yogas;
    const std::array<std::initializer_list<int>, 7> sarvarthaSiddhi = {{
        {3, 4, 7, 16, 21},
        {0, 2, 8, 25},
        {2, 3, 4, 12, 16},
        {0, 6, 7, 16, 26},
        {0, 6, 16, 21, 26},
        {3, 14, 21},
        {0, 7, 11, 12, 18, 20, 25},
    }};
    if (inList(n, sarvarthaSiddhi[static_cast<std::size_t>(weekday - 1)])) {
        yogas << key("sarvarthaSiddhi");
    }
    // One nakshatra for each weekday, Monday first. Each also stands in that weekday's row above,
    // so this yoga comes together with "sarvarthaSiddhi".
    constexpr std::array<int, 7> kAmritSiddhi = {4, 0, 16, 7, 26, 3, 12};
    if (n == kAmritSiddhi[static_cast<std::size_t>(weekday - 1)]) {
        yogas << key("amritSiddhi");
    }
    if (n == 7 && weekday == kSunday) {
        yogas << key("raviPushya");
    }
    if (n == 7 && weekday == kThursday) {
        yogas << key("guruPushya");
    }
    // Both yogas need the same weekdays and tithis. Their nakshatra lists share no member, so at
    // most one of them is added.
    if ((weekday == kSunday || weekday == kTuesday || weekday == kSaturday) && inList(q, {2, 7, 12})) {
        if (inList(n, {4, 13, 22})) {
            yogas << key("dwipushkara");
        }
        if (inList(n, {2, 6, 11, 15, 20, 24})) {
            yogas << key("tripushkara");
        }
    }
    // Counted from 1 at the Sun's own nakshatra: Moon 9 and Sun 6 give 3 + 1 = 4, which is in the
    // list.
    if (inList(nakshatraDistance(n, sunNakshatra) + 1, {4, 6, 9, 10, 13, 20})) {
        yogas << key("raviYoga");
    }
    if ((q == 1 && n == 18) || (q == 5 && n == 1) || (q == 8 && n == 2) || (q == 9 && n == 3) || (q == 10 && n == 8)) {
        yogas << key("jwalamukhi");
    }
    // Counted from 1 in the circle of 28. Moon 21 and Sun 20 give 22 - 20 + 1 = 3, "vidaalYoga";
    // without the place for Abhijit it would be 2, "aadalYoga". The two lists have no number in
    // common.
    const int c = posMod(withAbhijit(n) - withAbhijit(sunNakshatra), 28) + 1;
    if (inList(c, {2, 7, 9, 14, 16, 21, 23, 28})) {
        yogas << key("aadalYoga");
    }
    if (inList(c, {3, 6, 10, 13, 17, 20, 24, 27})) {
        yogas << key("vidaalYoga");
    }
    return yogas;
}

QString anandadiYogaLabel(int nakshatra, int weekday)
{
    // The key ends in a number from 0 to 27, moved back by 4 for each weekday after Sunday:
    // nakshatra 0 on a Monday gives -4, so "anandadi24".
    return QStringLiteral("anandadi") + QString::number(posMod(withAbhijit(nakshatra) - 4 * sundayFirst(weekday), 28));
}

QString tamilYogaLabel(int nakshatra, int weekday)
{
    // One letter per nakshatra, Sunday first: Amrita, Marana, Prabalarishta, else Siddha.
    static const std::array<const char*, 7> kRows = {"SPSSSSSSSMSASSSMMMASAAMSSAA", "SSMASSASSMSSSPAMSSSMMASSSSS",
        "SSSASMSSSSSASSSMSMASPSSMMAS", "MSASSSSSSSAAMSSSSSMAASPSASM", "ASMMMMASSASMSSASSPSSSSSMSSS",
        "ASSMSSSMMMSSASSSSMAPSMSSSSS", "SSSASSSSMASMMMSSSSSSSSSAMSP"};
    // The weekday picks the row and the nakshatra the letter within it, so a row must keep all 27
    // letters.
    const char letter = kRows[static_cast<std::size_t>(sundayFirst(weekday))][posMod(nakshatra, 27)];
    switch (letter) {
    case 'A':
        return key("tamilAmrita");
    case 'M':
        return key("tamilMarana");
    case 'P':
        return key("tamilPrabalarishta");
    default:
        return key("tamilSiddha");
    }
}

QString agnivasaLabel(int tithi, int weekday)
{
    // Tithi 0 on a Sunday gives -1, which wraps to 3. The remainders 0 and 3 share the default
    // label.
    switch (posMod(tithi + sundayFirst(weekday) - 1, 4)) {
    case 1:
        return key("vasaAkasha");
    case 2:
        return key("vasaPatala");
    default:
        return key("vasaPrithvi");
    }
}

QString shivavasaLabel(int tithi)
{
    static const std::array<const char*, 7> kResidences
        = {"shivaShmashana", "shivaKailash", "shivaGauri", "shivaNandi", "shivaSabha", "shivaBhojana", "shivaKrida"};
    // Adding 7 does not change the remainder. Doubling makes successive tithis move two places:
    // tithis 0 to 6 read entries 0, 2, 4, 6, 1, 3 and 5.
    return key(kResidences[static_cast<std::size_t>(posMod(2 * tithi + 7, 7))]);
}

QString chandraVasaLabel(int moonSign)
{
    static const std::array<const char*, 4> kDirections
        = {"directionEast", "directionSouth", "directionWest", "directionNorth"};
    // The directions repeat every four signs, so signs 0, 4 and 8 all give east.
    return key(kDirections[static_cast<std::size_t>(posMod(moonSign, 4))]);
}

QString baanaLabel(int sunDegree)
{
    // The degree within the sign decides, not the one on the whole circle: 40 is degree 10 of its
    // sign, remainder 1, "baanaMrityu".
    return fiveFoldLabel(
        posMod(sunDegree, 30) % 9, "baanaMrityu", "baanaAgni", "baanaRaja", "baanaChora", "baanaRoga", "baanaNone");
}

QString homahutiLabel(int moonNakshatra, int sunNakshatra)
{
    static const std::array<const char*, 9> kPlanets
        = {"sun", "mercury", "venus", "saturn", "moon", "mars", "jupiter", "rahu", "ketu"};
    // Three nakshatras share a planet. The distance of 0 to 26 divided by 3 gives 0 to 8, which
    // fits the nine entries; a distance of 7 gives 2, "venus".
    return key(kPlanets[static_cast<std::size_t>(nakshatraDistance(moonNakshatra, sunNakshatra) / 3)]);
}

QString jeevanamaLabel(int moonNakshatra, int sunNakshatra)
{
    const int d = foldedDistance(moonNakshatra, sunNakshatra);
    // Distance 9 is an exception inside the upper range, so it has to be tested before d > 8. What
    // remains is 2 to 8 for half and 10 to 13 for full.
    if (d < 2 || d == 9) {
        return key("jeevanZero");
    }
    return key(d > 8 ? "jeevanFull" : "jeevanHalf");
}

QString netramaLabel(int moonNakshatra, int sunNakshatra)
{
    const int d = foldedDistance(moonNakshatra, sunNakshatra);
    // Folded distances 0 to 3 are blind, 4 to 7 have one eye and 8 to 13 have two.
    if (d <= 3) {
        return key("netraBlind");
    }
    return key(d > 7 ? "netraTwoEyes" : "netraOneEye");
}

QString kumbhaChakraLabel(int moonNakshatra, int sunNakshatra)
{
    const int d = nakshatraDistance(moonNakshatra, sunNakshatra);
    if (d == 0) {
        return key("kumbhaMouth");
    }
    // Counted from 1 at the Sun's nakshatra, which the mouth has already taken, so c runs from 2
    // to 27. The four directions and the womb take four places each, the bottom 22 to 24 and the
    // throat 25 to 27.
    const int c = d + 1;
    if (c <= 5) {
        return key("directionEast");
    }
    if (c <= 9) {
        return key("directionSouth");
    }
    if (c <= 13) {
        return key("directionWest");
    }
    if (c <= 17) {
        return key("directionNorth");
    }
    if (c <= 21) {
        return key("kumbhaWomb");
    }
    return key(c > 24 ? "kumbhaThroat" : "kumbhaBottom");
}

QString rahuVasaLabel(int weekday)
{
    static const std::array<const char*, 7> kDirections = {"directionNorthWest", "directionWest", "directionSouthWest",
        "directionSouth", "directionSouthEast", "directionEast", "directionNorth"};
    // Monday first. The wrap keeps the index within the table for any weekday, with 0 read as
    // Sunday.
    return key(kDirections[static_cast<std::size_t>(posMod(weekday - 1, 7))]);
}

QString dishaShoolLabel(int weekday)
{
    static const std::array<const char*, 7> kDirections = {"directionEast", "directionNorth", "directionNorth",
        "directionSouth", "directionWest", "directionEast", "directionWest"};
    return key(kDirections[static_cast<std::size_t>(posMod(weekday - 1, 7))]);
}

PanchangPeriods panchangPeriods(const PanchangPeriodInputs& in)
{
    PanchangPeriods result;
    // The next sunrise ends the day, and without it there is nothing to clip to, so every list
    // stays empty.
    if (!in.nextSunrise) {
        return result;
    }
    const Moment dayStart = in.sunrise;
    const Moment dayEnd = *in.nextSunrise;
    const int w = in.weekday;

    // Only the fractions of daylight and night need the sunset; the periods taken from transitions
    // are made without it.
    if (in.sunset) {
        result.periods = singlePeriods(w, in.sunrise, *in.sunset, in.nextSunrise, in.previousSunset);
    }

    addIfAny(result.specialPeriods, "bhadra",
        matchingPeriods(in.karana, dayStart, dayEnd, [](int index) { return index == 6; }));
    addIfAny(result.specialPeriods, "gandaMoola", matchingPeriods(in.nakshatra, dayStart, dayEnd, [](int index) {
        return inList(index, {0, 8, 9, 17, 18, 26});
    }));
    // Pada 90 is 4 * 22 + 2, so this begins with the third pada of nakshatra 22 and runs to the
    // end of the circle.
    addIfAny(result.specialPeriods, "panchaka",
        matchingPeriods(in.moonPada, dayStart, dayEnd, [](int index) { return index > 89; }));
    addIfAny(result.specialPeriods, "vinchhudo",
        matchingPeriods(in.moonSign, dayStart, dayEnd, [](int index) { return index == 7; }));
    for (auto& entry : specialYogaPeriods(w, in.tithi, in.nakshatra, in.sunNakshatra, dayStart, dayEnd)) {
        result.specialPeriods.push_back(std::move(entry));
    }

    // Unlike the special periods, these lists are added even when empty, so their keys are present
    // once the next sunrise is known.
    result.muhurtaLists.emplace_back(key("varjyam"), varjyamAmritTables(in.nakshatra, dayStart, dayEnd, false));
    result.muhurtaLists.emplace_back(key("amritKalam"), varjyamAmritTables(in.nakshatra, dayStart, dayEnd, true));
    if (in.sunset) {
        result.muhurtaLists.emplace_back(
            key("durmuhurta"), durmuhurtaPeriods(w, in.sunrise, *in.sunset, in.nextSunrise));
    }

    auto& labelled = result.labelledPeriods;
    labelled.emplace_back(key("anandadiYoga"),
        labelPeriods(in.nakshatra, dayStart, dayEnd, [w](int n) { return anandadiYogaLabel(n, w); }));
    labelled.emplace_back(
        key("tamilYoga"), labelPeriods(in.nakshatra, dayStart, dayEnd, [w](int n) { return tamilYogaLabel(n, w); }));
    labelled.emplace_back(
        key("agnivasa"), labelPeriods(in.tithi, dayStart, dayEnd, [w](int t) { return agnivasaLabel(t, w); }));
    labelled.emplace_back(key("shivavasa"), labelPeriods(in.tithi, dayStart, dayEnd, shivavasaLabel));
    // The label depends on the Moon's and the Sun's nakshatra, so it can change in the middle of
    // either span.
    labelled.emplace_back(
        key("homahuti"), pairLabelPeriods(in.nakshatra, in.sunNakshatra, dayStart, dayEnd, homahutiLabel));
    labelled.emplace_back(key("chandraVasa"), labelPeriods(in.moonSign, dayStart, dayEnd, chandraVasaLabel));
    labelled.emplace_back(
        key("panchakaRahita"), panchakaPeriods(in.tithi, in.nakshatra, in.udayaLagna, w, dayStart, dayEnd));
    labelled.emplace_back(
        key("jeevanama"), pairLabelPeriods(in.nakshatra, in.sunNakshatra, dayStart, dayEnd, jeevanamaLabel));
    labelled.emplace_back(
        key("netrama"), pairLabelPeriods(in.nakshatra, in.sunNakshatra, dayStart, dayEnd, netramaLabel));
    labelled.emplace_back(
        key("kumbhaChakra"), pairLabelPeriods(in.nakshatra, in.sunNakshatra, dayStart, dayEnd, kumbhaChakraLabel));
    labelled.emplace_back(key("baana"), labelPeriods(in.sunDegree, dayStart, dayEnd, baanaLabel));
    // These labels depend on the weekday alone and hold for the whole day as one entry. The guard
    // is needed because the label functions would wrap an invalid weekday onto a real one.
    if (w >= 1 && w <= 7) {
        labelled.emplace_back(key("rahuVasa"), std::vector<LabelledInterval> {{{dayStart, dayEnd}, rahuVasaLabel(w)}});
        labelled.emplace_back(
            key("dishaShool"), std::vector<LabelledInterval> {{{dayStart, dayEnd}, dishaShoolLabel(w)}});
    }
    return result;
}

} // namespace kelvora

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "linear_ephemeris.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_elements.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// 1 January 2024, 0 h UT.
const Moment kReference = momentOfUtc(2024, 1, 1);
constexpr double kReferenceJulianDay = 2460310.5;

PanchangRequest ujjain()
{
    PanchangRequest request;
    request.moment = kReference;
    request.latitude = 23.1765;
    request.longitude = 75.7885;
    request.utcOffset = 5h + 30min;
    return request;
}

void expectWithinSecondAfter(Moment found, Moment crossing)
{
    EXPECT_GE(found, crossing - 1us) << isoUtcText(found).toStdString();
    EXPECT_LE(found, crossing + 1s) << isoUtcText(found).toStdString();
}

} // namespace

TEST(PanchangElements, KaranaNumbersOfTheHalfTithis)
{
    struct Case {
        int halfTithi;
        int karana;
    };
    const Case cases[] = {{0, 10}, {1, 0}, {7, 6}, {8, 0}, {56, 6}, {57, 7}, {58, 8}, {59, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfTithi);
        const SunMoon sunMoon {200.0, 200.0 + c.halfTithi * 6.0 + 3.0};
        EXPECT_EQ(elementIndexOf(PanchangKind::karana, sunMoon), c.karana);
    }
    // The other kinds take whole units of their angle.
    const SunMoon sunMoon {350.0, 20.0};
    EXPECT_EQ(elementIndexOf(PanchangKind::tithi, sunMoon), 2);
    EXPECT_EQ(elementIndexOf(PanchangKind::yoga, sunMoon), 0);
    EXPECT_EQ(elementIndexOf(PanchangKind::moonPada, sunMoon), 6);
    EXPECT_EQ(elementIndexOf(PanchangKind::sunDegree, sunMoon), 350);
    EXPECT_EQ(elementIndexOf(PanchangKind::solar, sunMoon), 11);
    EXPECT_EQ(elementIndexOf(PanchangKind::lunation, sunMoon), 0);
    EXPECT_EQ(panchangKindFromKey(QStringLiteral("sunPada")), PanchangKind::sunPada);
    EXPECT_THROW(panchangKindFromKey(QStringLiteral("hora")), ArgumentError);
}

TEST(PanchangElements, TransitionsOnABoundaryAndAFullTurnAhead)
{
    // Elongation 24° at the reference, growing 12° a day: a tithi boundary exactly then.
    test::LinearEphemeris fake(kReferenceJulianDay, 10, 1, 34, 13);
    const EphemerisOverride use(fake.counting);
    PanchangContext context(ujjain());

    const PanchangTransition tithi = transitionAt(context, PanchangKind::tithi, kReference);
    EXPECT_EQ(tithi.start, kReference);
    expectWithinSecondAfter(tithi.end, kReference + 24h);
    EXPECT_EQ(tithi.index, 2);

    const PanchangTransition karana = transitionAt(context, PanchangKind::karana, kReference + 1h);
    EXPECT_EQ(karana.index, 3);
    expectWithinSecondAfter(karana.end, kReference + 12h);
    // Within the resolution of a Julian day near 2024 (about 50 µs), at or before the crossing.
    EXPECT_LE(karana.start, kReference + 100us);
    EXPECT_GE(karana.start, kReference - 1s);

    // The target the angle stands on is a whole lunation away, not `from` itself.
    expectWithinSecondAfter(
        findPanchangBoundary(context, PanchangKind::tithi, kReference, 24.0, true), kReference + std::chrono::days(30));

    const PanchangTransition lunation = transitionAt(context, PanchangKind::lunation, kReference);
    EXPECT_EQ(lunation.index, 0);
    EXPECT_EQ(std::chrono::round<std::chrono::hours>(lunation.end - lunation.start), std::chrono::days(30));
}

TEST(PanchangElements, ABoundaryThatIsNeverReachedFails)
{
    test::LinearEphemeris fake(kReferenceJulianDay, 10, 1, 40, 1); // Moon keeps pace with the Sun
    const EphemerisOverride use(fake.counting);
    PanchangContext context(ujjain());
    try {
        transitionAt(context, PanchangKind::tithi, kReference);
        ADD_FAILURE() << "found";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Panchang boundary not found: tithi"));
    }
}

TEST(PanchangElements, LunarMonthsNamedByTheirIngresses)
{
    struct Case {
        const char* what;
        double sun0;
        double sunPerDay;
        int monthIndex;
        bool adhika;
        std::optional<int> kshaya;
    };
    // New moon at the reference; the next one 30 days later.
    const Case cases[] = {
        {"one ingress", 15, 1, 1, false, std::nullopt},
        {"no ingress", 2, 0.2, 1, true, std::nullopt},
        {"two ingresses", 5, 2, 1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LinearEphemeris fake(kReferenceJulianDay, c.sun0, c.sunPerDay, c.sun0, c.sunPerDay + 12);
        const EphemerisOverride use(fake.counting);
        PanchangContext context(ujjain());
        const LunarMonthInfo month = lunarMonthAt(context, kReference + 240h);
        EXPECT_EQ(month.monthIndex, c.monthIndex);
        EXPECT_EQ(month.adhika, c.adhika);
        EXPECT_EQ(month.kshayaMonthIndex, c.kshaya);
        EXPECT_LE(std::chrono::abs(month.start - kReference), 1s);
        expectWithinSecondAfter(month.end, kReference + std::chrono::days(30));
    }
}

TEST(PanchangElements, LunarYearStartLooksBackForTheMonth)
{
    {
        // The Sun enters a sign every 30 days, 15 days after each new moon.
        test::LinearEphemeris fake(kReferenceJulianDay, 15, 1, 15, 13);
        const EphemerisOverride use(fake.counting);
        PanchangContext context(ujjain());
        EXPECT_LE(std::chrono::abs(lunarYearStart(context, kReference + 240h, 0) - (kReference - 720h)), 1s);
        EXPECT_EQ(kartikadiYear(context, kReference + 240h), 2023);
    }
    {
        // A Sun standing still makes every month adhika.
        test::LinearEphemeris fake(kReferenceJulianDay, 2, 0, 2, 12);
        const EphemerisOverride use(fake.counting);
        PanchangContext context(ujjain());
        try {
            lunarYearStart(context, kReference + 240h, 0);
            ADD_FAILURE() << "found";
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Lunar year start not found"));
        }
    }
}

TEST(PanchangElements, LunarMonthsOfTheEphemeris)
{
    PanchangContext context(ujjain());
    // 2023 had an adhika Shravana (new moons 17 July 18:32 and 16 August 09:38 UT), followed by
    // the nija Shravana; Chaitra 2024 began at the new moon of 8 April 18:21 UT.
    const LunarMonthInfo adhika = lunarMonthAt(context, momentOfUtc(2023, 7, 25));
    EXPECT_EQ(adhika.monthIndex, 4);
    EXPECT_TRUE(adhika.adhika);
    EXPECT_LE(std::chrono::abs(adhika.start - momentOfUtc(2023, 7, 17, 18, 32)), 1min);
    EXPECT_LE(std::chrono::abs(adhika.end - momentOfUtc(2023, 8, 16, 9, 38)), 1min);
    const LunarMonthInfo nija = lunarMonthAt(context, momentOfUtc(2023, 8, 25));
    EXPECT_EQ(nija.monthIndex, 4);
    EXPECT_FALSE(nija.adhika);
    EXPECT_LE(std::chrono::abs(nija.start - adhika.end), 1s);

    EXPECT_LE(
        std::chrono::abs(lunarYearStart(context, momentOfUtc(2024, 6, 1), 0) - momentOfUtc(2024, 4, 8, 18, 21)), 1min);
    EXPECT_EQ(kartikadiYear(context, momentOfUtc(2024, 6, 1)), 2023);
}

TEST(PanchangElements, EveryKindChangesWithinASecondBeforeItsEnd)
{
    PanchangContext context(ujjain());
    const std::pair<PanchangKind, Microseconds> cases[] = {
        {PanchangKind::karana, std::chrono::days(10)},
        {PanchangKind::moonSign, std::chrono::days(10)},
        {PanchangKind::moonPada, std::chrono::days(3)},
        {PanchangKind::sunNakshatra, std::chrono::days(60)},
        {PanchangKind::sunPada, std::chrono::days(30)},
        {PanchangKind::sunDegree, std::chrono::days(10)},
        {PanchangKind::solar, std::chrono::days(366)},
        {PanchangKind::lunation, std::chrono::days(120)},
    };
    for (const auto& [kind, range] : cases) {
        SCOPED_TRACE(panchangKindKey(kind).toStdString());
        const double unit = elementUnit(kind);
        const int units = static_cast<int>(std::lround(360.0 / unit));
        // Whole units of the angle (for karana the half-tithi, whose number the index is).
        const auto unitAt
            = [&](Moment m) { return static_cast<int>(std::floor(elementAngle(context, kind, m) / unit)) % units; };
        Moment cursor = kReference;
        int changes = 0;
        while (cursor < kReference + range) {
            const PanchangTransition t = transitionAt(context, kind, cursor);
            EXPECT_EQ(unitAt(t.end), (unitAt(t.end - 1s) + 1) % units);
            if (kind != PanchangKind::karana) {
                EXPECT_EQ(unitAt(t.end - 1s), t.index);
            }
            cursor = t.end + 2s;
            ++changes;
        }
        EXPECT_GT(changes, 1);
    }
}

TEST(PanchangElements, FractionsOfASpanRoundToTheMicrosecond)
{
    const Moment start = momentOfUtc(2024, 1, 1, 6);
    EXPECT_EQ(fractionOfSpan(start, start + 3us, 0.5, 1.0), (PanchangInterval {start + 2us, start + 3us}));
    const PanchangInterval eighth = fractionOfSpan(start, start + 12h, 1.0 / 8.0, 2.0 / 8.0);
    EXPECT_EQ(eighth, (PanchangInterval {start + 90min, start + 180min}));
}

// The records that days share rest on this: a value's span is the same whole seconds from any
// moment inside it, each end on the second past its crossing (start: the second before it), so a
// span found by one search serves every later one unchanged.
TEST(PanchangElements, ASpanIsTheSameWholeSecondsFromAnyMomentInsideIt)
{
    const std::pair<PanchangKind, Moment> probes[] = {{PanchangKind::tithi, momentOfUtc(2024, 3, 15, 6, 30)},
        {PanchangKind::karana, momentOfUtc(2024, 3, 15, 6, 30)}, {PanchangKind::yoga, momentOfUtc(2024, 6, 1)},
        {PanchangKind::moonPada, momentOfUtc(2024, 6, 1)}, {PanchangKind::sunDegree, momentOfUtc(2024, 6, 1)},
        {PanchangKind::solar, momentOfUtc(2024, 6, 1)}, {PanchangKind::lunation, momentOfUtc(2024, 6, 1)},
        {PanchangKind::nakshatra, momentOfUtc(1950, 6, 1, 12)}}; // before 1970: seconds below zero
    for (const auto& [kind, moment] : probes) {
        SCOPED_TRACE(panchangKindKey(kind).toStdString());
        PanchangContext first(ujjain());
        const PanchangTransition span = transitionAt(first, kind, moment);
        EXPECT_EQ(microsecondsSinceEpoch(span.start) % 1'000'000, 0);
        EXPECT_EQ(microsecondsSinceEpoch(span.end) % 1'000'000, 0);
        const double unit = elementUnit(kind);
        // The crossings lie within the second after the start and the second before the end.
        // (A lunation's one unit is the whole turn: its crossing is where the elongation wraps.)
        const auto unitOf = [&](Moment m) {
            const double angle = elementAngle(first, kind, m);
            return kind == PanchangKind::lunation ? (angle < 180.0 ? 1.0 : 0.0) : std::floor(angle / unit);
        };
        EXPECT_NE(unitOf(span.start), unitOf(span.start + 1s));
        EXPECT_NE(unitOf(span.end - 1s), unitOf(span.end));
        for (const Moment inside : {span.start + 3s, span.start + (span.end - span.start) / 3, span.end - 3s}) {
            PanchangContext fresh(ujjain());
            EXPECT_EQ(transitionAt(fresh, kind, inside), span) << isoUtcText(inside).toStdString();
        }
    }
}

// The bound on which a boundary search decides a whole second without the library: the cubic
// through four six-hour marks of the Sun and Moon, against the library's angle at random moments
// between the middle two (and a second beyond them), for every kind under every panchang ayanamsa, through a year and
// at moments of two centuries. The worst found must stay well inside the bound the search uses.
TEST(PanchangElements, TheMarksCubicStaysWithinItsBound)
{
    constexpr std::int64_t kMark = 6LL * 3600 * 1'000'000;
    const std::int64_t yearStart = microsecondsSinceEpoch(momentOfUtc(2024, 1, 1));
    const std::int64_t yearLength = 366LL * 24 * 3600 * 1'000'000;
    const std::int64_t centuriesStart = microsecondsSinceEpoch(momentOfUtc(1900, 1, 1));
    const std::int64_t centuriesLength = 200LL * yearLength;
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0; // [0, 1)
    };
    const AyanamsaType ayanamsas[] = {AyanamsaType::lahiri, AyanamsaType::krishnamurtiRefined, AyanamsaType::custom,
        AyanamsaType::raman, AyanamsaType::sayana, AyanamsaType::yukteshwar, AyanamsaType::bhasin, AyanamsaType::fagan,
        AyanamsaType::iau2006};
    constexpr int kKinds = 11;
    std::array<double, kKinds> worst {};
    for (const AyanamsaType ayanamsa : ayanamsas) {
        PanchangRequest request = ujjain();
        request.settings.panchangAyanamsaType = ayanamsa;
        PanchangContext context(panchangRequestWithDefaults(request));
        const int moments = ayanamsa == AyanamsaType::lahiri ? 3000 : 300;
        for (int n = 0; n < moments; ++n) {
            const bool inYear = n % 3 != 0;
            const std::int64_t t = inYear
                ? yearStart + static_cast<std::int64_t>(uniform() * static_cast<double>(yearLength))
                : centuriesStart + static_cast<std::int64_t>(uniform() * static_cast<double>(centuriesLength));
            const std::int64_t first = (t >= 0 ? t / kMark : (t - kMark + 1) / kMark) * kMark - kMark;
            std::array<SunMoon, 4> marks {};
            for (int k = 0; k < 4; ++k) {
                marks[static_cast<std::size_t>(k)] = context.sunMoonLongitudes(Moment(Microseconds(first + k * kMark)));
            }
            // The search also reads the cubic a second beyond the middle two marks.
            for (const std::int64_t at : {t, first + kMark - 1'000'000, first + 2 * kMark + 1'000'000}) {
                const SunMoon exact = context.sunMoonLongitudes(Moment(Microseconds(at)));
                const double u = static_cast<double>(at - first) / static_cast<double>(kMark);
                for (int kind = 0; kind < kKinds; ++kind) {
                    const auto k = static_cast<PanchangKind>(kind);
                    const double origin = elementAngleOf(k, marks[0]);
                    std::array<double, 4> motion {};
                    for (std::size_t i = 0; i < 4; ++i) {
                        motion[i] = std::remainder(elementAngleOf(k, marks[i]) - origin, 360.0);
                    }
                    const double library = std::remainder(elementAngleOf(k, exact) - origin, 360.0);
                    const double apart = std::fabs(MarksCubic(motion)(u) - library);
                    worst[static_cast<std::size_t>(kind)] = std::max(worst[static_cast<std::size_t>(kind)], apart);
                }
            }
        }
    }
    for (int kind = 0; kind < kKinds; ++kind) {
        const auto k = static_cast<PanchangKind>(kind);
        SCOPED_TRACE(panchangKindKey(k).toStdString());
        EXPECT_LE(worst[static_cast<std::size_t>(kind)] * 3, markCubicErrorBound(k));
        RecordProperty(panchangKindKey(k).toStdString() + "WorstDegrees",
            QString::number(worst[static_cast<std::size_t>(kind)], 'g', 3).toStdString());
    }
}

namespace {

std::uint64_t nextRandom(std::uint64_t& state)
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
}

PanchangRequest ujjainUnder(AyanamsaType ayanamsa, Moment moment)
{
    PanchangRequest request = ujjain();
    request.settings.panchangAyanamsaType = ayanamsa;
    request.moment = moment;
    return panchangRequestWithDefaults(request);
}

} // namespace

// The angle a span's value is read from without the library: the marks' cubic about the moment,
// against the library's angle, at random moments of a year and of two centuries under several
// ayanamsas. Far from the request the marks are only taken when some calculation has read them.
TEST(PanchangElements, TheAngleFromTheMarksStaysWithinTheCubicsBound)
{
    const std::int64_t yearStart = microsecondsSinceEpoch(momentOfUtc(2024, 1, 1));
    const std::int64_t yearLength = 366LL * 24 * 3600 * 1'000'000;
    const std::int64_t centuriesStart = microsecondsSinceEpoch(momentOfUtc(1900, 1, 1));
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    constexpr int kKinds = 11;
    std::array<double, kKinds> worst {};
    for (const AyanamsaType ayanamsa : {AyanamsaType::lahiri, AyanamsaType::raman, AyanamsaType::sayana,
             AyanamsaType::krishnamurtiRefined, AyanamsaType::fagan}) {
        for (int n = 0; n < 400; ++n) {
            const std::int64_t t = n % 4 != 0
                ? yearStart + static_cast<std::int64_t>(nextRandom(state) % yearLength)
                : centuriesStart + static_cast<std::int64_t>(nextRandom(state) % (200 * yearLength));
            const Moment moment {Microseconds(t)};
            PanchangContext context(ujjainUnder(ayanamsa, moment));
            for (int kind = 0; kind < kKinds; ++kind) {
                const auto k = static_cast<PanchangKind>(kind);
                const std::optional<double> fromMarks = elementAngleFromMarks(context, k, moment);
                ASSERT_TRUE(fromMarks.has_value());
                const double apart = std::fabs(std::remainder(*fromMarks - elementAngle(context, k, moment), 360.0));
                worst[static_cast<std::size_t>(kind)] = std::max(worst[static_cast<std::size_t>(kind)], apart);
            }
        }
    }
    for (int kind = 0; kind < kKinds; ++kind) {
        const auto k = static_cast<PanchangKind>(kind);
        SCOPED_TRACE(panchangKindKey(k).toStdString());
        EXPECT_LE(worst[static_cast<std::size_t>(kind)] * 3, markCubicErrorBound(k));
    }

    const Moment moment = momentOfUtc(2024, 5, 2, 14, 7);
    PanchangContext far(ujjainUnder(AyanamsaType::lahiri, moment + std::chrono::days(20)));
    EXPECT_FALSE(elementAngleFromMarks(far, PanchangKind::tithi, moment).has_value());
    PanchangContext near(ujjainUnder(AyanamsaType::lahiri, moment), far.records());
    EXPECT_TRUE(elementAngleFromMarks(near, PanchangKind::tithi, moment).has_value());
    EXPECT_TRUE(elementAngleFromMarks(far, PanchangKind::nakshatra, moment).has_value());
}

// A span whose value the marks decide, and whose ends they decide or confirm, is the one the search
// from the library's angle finds (a context whose request is far away reads no marks), at random
// moments of a year and at the microsecond after each span's end, where the angle stands nearest a
// boundary, for the day's kinds under several ayanamsas.
TEST(PanchangElements, ASpanFoundFromTheMarksIsTheSearchedOne)
{
    const std::int64_t yearStart = microsecondsSinceEpoch(momentOfUtc(2024, 1, 1));
    const std::int64_t yearLength = 366LL * 24 * 3600 * 1'000'000;
    std::uint64_t state = 0x5851f42d4c957f2dULL;
    const PanchangKind kinds[]
        = {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga, PanchangKind::karana,
            PanchangKind::moonPada, PanchangKind::moonSign, PanchangKind::sunDegree, PanchangKind::sunPada};
    int compared = 0;
    for (const AyanamsaType ayanamsa : {AyanamsaType::lahiri, AyanamsaType::raman, AyanamsaType::sayana}) {
        for (int n = 0; n < 60; ++n) {
            const Moment moment {Microseconds(yearStart + static_cast<std::int64_t>(nextRandom(state) % yearLength))};
            for (const PanchangKind kind : kinds) {
                SCOPED_TRACE(panchangKindKey(kind).toStdString() + " " + isoUtcText(moment).toStdString());
                Moment at = moment;
                for (int step = 0; step < 3; ++step) {
                    PanchangContext fromMarks(ujjainUnder(ayanamsa, at));
                    PanchangContext searched(ujjainUnder(ayanamsa, at + std::chrono::days(30)));
                    const PanchangTransition span = transitionAt(fromMarks, kind, at);
                    ASSERT_EQ(span, transitionAt(searched, kind, at)) << isoUtcText(at).toStdString();
                    ++compared;
                    at = span.end + 1us;
                }
            }
        }
    }
    EXPECT_EQ(compared, 3 * 60 * 8 * 3);
}

// Callers ask at a found start plus two seconds: the records serve that moment (and the one two
// seconds before the end) with what a search from there finds.
TEST(PanchangElements, RecordsServeTheMomentsTwoSecondsInside)
{
    const Moment moment = momentOfUtc(2024, 3, 15, 6, 30);
    for (const PanchangKind kind : {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::solar}) {
        SCOPED_TRACE(panchangKindKey(kind).toStdString());
        PanchangContext first(ujjainUnder(AyanamsaType::lahiri, moment));
        const PanchangTransition span = transitionAt(first, kind, moment);
        for (const Moment inside : {span.start + 2s, span.end - 2s}) {
            PanchangContext served(ujjainUnder(AyanamsaType::lahiri, moment), first.records());
            EXPECT_EQ(transitionAt(served, kind, inside), span);
            EXPECT_EQ(served.cachedMoments(), 0U);
            PanchangContext fresh(ujjainUnder(AyanamsaType::lahiri, moment));
            EXPECT_EQ(transitionAt(fresh, kind, inside), span);
        }
    }
    PanchangContext first(ujjainUnder(AyanamsaType::lahiri, moment));
    const LunarMonthInfo month = lunarMonthAt(first, moment);
    for (const Moment inside : {month.start + 2s, month.end - 2s}) {
        PanchangContext served(ujjainUnder(AyanamsaType::lahiri, moment), first.records());
        EXPECT_EQ(lunarMonthAt(served, inside), month);
        EXPECT_EQ(served.cachedMoments(), 0U);
        PanchangContext fresh(ujjainUnder(AyanamsaType::lahiri, moment));
        EXPECT_EQ(lunarMonthAt(fresh, inside), month);
    }
}

// A boundary search steps a month at once and counts the angle's turns from the mean motion: over
// any step up to the longest it takes, the real motion (summed over steps of a day or two) must
// stay far inside half a turn of the mean motion, at random moments of two centuries under
// several ayanamsas.
TEST(PanchangElements, TheMotionOverALongStepStaysNearTheMeanMotion)
{
    const std::int64_t start = microsecondsSinceEpoch(momentOfUtc(1900, 1, 1));
    const std::int64_t length = 200LL * 366 * 24 * 3600 * 1'000'000;
    std::uint64_t state = 0x2f6b1d34a9c5e871ULL;
    double worst = 0;
    for (const PanchangKind kind : {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga,
             PanchangKind::sunDegree, PanchangKind::solar}) {
        SCOPED_TRACE(panchangKindKey(kind).toStdString());
        const double longest = elementLongestCountedStep(kind);
        const double substep = longest > 100 ? 2.0 : 1.0; // days: far below half a turn of motion
        ASSERT_GE(longest, 45.0); // the search's reach, 400 days for the solar month
        for (const AyanamsaType ayanamsa : {AyanamsaType::lahiri, AyanamsaType::sayana, AyanamsaType::raman}) {
            PanchangContext context(ujjainUnder(ayanamsa, kReference));
            for (int n = 0; n < 25; ++n) {
                const Moment from {Microseconds(start + static_cast<std::int64_t>(nextRandom(state) % length))};
                const double stepDays = longest * static_cast<double>(nextRandom(state) % 1000 + 1) / 1000.0;
                const int pieces = static_cast<int>(std::ceil(stepDays / substep));
                const auto at = [&](int i) {
                    return from + Microseconds(std::llround(stepDays * i / pieces * 86'400'000'000.0));
                };
                double motion = 0;
                for (int i = 0; i < pieces; ++i) {
                    motion += std::remainder(
                        elementAngle(context, kind, at(i + 1)) - elementAngle(context, kind, at(i)), 360.0);
                }
                worst = std::max(worst, std::fabs(motion - elementMeanMotion(kind) * stepDays));
            }
        }
    }
    EXPECT_LE(worst * 3, 180.0);
    RecordProperty("worstDegrees", QString::number(worst, 'g', 3).toStdString());
}

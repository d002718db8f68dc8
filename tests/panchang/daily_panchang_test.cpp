/*
 * Checks the building of a panchang day, from its helper searches up to the full result. The first
 * tests feed made-up value and Ascendant functions to the transition, rising-sign and pushkara
 * searches, so the expected times can be worked out by hand. Later ones build a PanchangContext
 * from a request, pass it to dailyPanchangTransitions and compare the result with known calendar
 * facts, with swetest, or with a second computation made another way. PanchangRecords and the
 * annual roles cache carry results from one day to the next, and several tests require that such
 * sharing changes nothing in the answer.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "common/moment.h"
#include "panchang/daily_panchang.h"
#include "panchang/panchang_context.h"
#include "panchang_request_fixture.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// North and east are positive. The swetest helper below has the same coordinates written out as
// text in its house option, so the two must change together or the comparison would be between
// different places.
constexpr double kUjjainLatitude = 23.18;
constexpr double kUjjainLongitude = 75.79;

PanchangRequest requestAt(Moment moment, double latitude, double longitude, Microseconds offset, bool sunriseDay)
{
    return panchangRequestAt(moment, latitude, longitude, offset, sunriseDay);
}

// With sunriseDay left true, the day's moment is moved to that day's sunrise; with false the
// requested moment is kept, as the test before sunrise relies on. The offset is India's UTC+5:30,
// so 06:30 UTC is 12:00 local.
PanchangRequest ujjainRequest(Moment moment, bool sunriseDay = true)
{
    return requestAt(moment, kUjjainLatitude, kUjjainLongitude, 5h + 30min, sunriseDay);
}

const std::vector<PanchangTransition>& listOf(const KeyedValues<std::vector<PanchangTransition>>& map, const char* key)
{
    // Gives a reference into the map itself, so the DailyPanchang that owns it must outlive the
    // result.
    const auto* found = findKeyed(map, QString::fromLatin1(key));
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be
    // used in a function that returns one. The test goes on with the empty list, which is static
    // so that the reference to it stays valid.
    EXPECT_NE(found, nullptr) << key;
    static const std::vector<PanchangTransition> empty;
    return found != nullptr ? *found : empty;
}

// Values that change every `period` from `origin`, each index one more than the last.
TransitionFunction steppedValues(Moment origin, Microseconds period)
{
    return [origin, period](Moment t) {
        // Integer division rounds toward zero, so a moment less than one period before the origin
        // would also get index 0. Callers put the origin an hour before their range, which keeps
        // the moments in it clear of that.
        const auto n = static_cast<int>(std::chrono::floor<Microseconds>(t - origin) / period);
        return PanchangTransition {{origin + n * period, origin + (n + 1) * period}, n};
    };
}

// An Ascendant that moves at a constant rate from `start`.
AscendantFunction linearAscendant(Moment start, double startDegree, double degreesPerHour)
{
    return [=](Moment t) {
        // Hours as a double keep the fractions: 80 minutes is 1.333, which at 15° an hour adds
        // 20°.
        const double hours = std::chrono::duration<double, std::ratio<3600>>(t - start).count();
        // Wraps at 360° for moments from the start on; fmod keeps the sign of its argument, so a
        // moment far enough before the start would give a negative degree.
        return std::fmod(startDegree + hours * degreesPerHour, 360.0);
    };
}

// The sidereal Ascendant by swetest at a UTC moment at Ujjain (Lahiri, house system A).
double swetestAscendant(Moment moment)
{
    // An offset of 0 keeps the civil time in UTC, which is what the -ut option expects.
    const LocalDateTime utc = civilDateTimeOf(moment, 0);
    const QString date = QStringLiteral("-b%1.%2.%3")
                             .arg(static_cast<unsigned>(utc.date.day()))
                             .arg(static_cast<unsigned>(utc.date.month()))
                             .arg(static_cast<int>(utc.date.year()));
    // The microseconds are the decimals of the second, so they are padded to six digits: 5000 µs
    // must be written .005000, as .5000 would mean half a second. The 250 ms comparisons depend on
    // this.
    const QString time = QStringLiteral("-ut%1:%2:%3.%4")
                             .arg(utc.hour)
                             .arg(utc.minute)
                             .arg(utc.second)
                             .arg(utc.microsecond, 6, 10, QLatin1Char('0'));
    // swetest -bD.M.Y -utH:M:S -house75.79,23.18,A -sid1 -p0 -fPl -head -eswe
    const std::string out
        = test::runSwetest({date, time, QStringLiteral("-house75.79,23.18,A"), QStringLiteral("-sid1"),
            QStringLiteral("-p0"), QStringLiteral("-fPl"), QStringLiteral("-head"), QStringLiteral("-eswe")});
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Ascendant", 0) == 0) {
            // Skips the nine letters of the label; stod then passes over the blanks before the
            // number.
            return std::stod(line.substr(9));
        }
    }
    ADD_FAILURE() << "no Ascendant in swetest output: " << out;
    // Each ordered comparison with NaN is false, so the caller's bounds fail as well instead of
    // passing on a made-up degree.
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TEST(DailyPanchangTransitions, TenChangesAreAcceptedAndTheEleventhFails)
{
    const Moment start = momentOfUtc(2024, 3, 1);
    const Moment end = start + 24h;
    const QString message = QStringLiteral("Too many daily Panchang transitions");
    // Values begin 1 hour before the range: 24 h / period changes follow within it.
    struct Case {
        Microseconds period;
        int entries; // 0: fails
    };
    // The origin lies 60 minutes before the range, so changes fall at multiples of the period
    // below 1500 minutes. A period of 145 minutes fits 10 times, giving 11 entries; about 131.9
    // minutes fits 11 times, one over the limit. With 25 h the first change falls exactly on the
    // range end and doesn't count, leaving one entry.
    const Case cases[] = {{Microseconds(24h) / 10 + 1min, 11}, {Microseconds(24h) / 11 + 1min, 0}, {25h, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period.count());
        const auto at = steppedValues(start - 1h, c.period);
        if (c.entries == 0) {
            // Caught by hand because the text is checked too: the message passed in must come back
            // unchanged in the error.
            try {
                transitionsThrough(at, start, end, 10, message);
                ADD_FAILURE() << "no error";
            } catch (const StateError& error) {
                EXPECT_EQ(error.message(), message);
            }
            continue;
        }
        const auto list = transitionsThrough(at, start, end, 10, message);
        ASSERT_EQ(static_cast<int>(list.size()), c.entries);
        EXPECT_EQ(list.front().start, start - 1h); // the value holding at the range start began before it
        for (std::size_t i = 1; i < list.size(); ++i) {
            // The entries must join without gap or overlap, and the last one may run past the
            // range end, since values keep their own full spans rather than being cut to the
            // range.
            EXPECT_EQ(list[i].start, list[i - 1].end);
            EXPECT_EQ(list[i].index, list[i - 1].index + 1);
        }
        EXPECT_GE(list.back().end, end);
    }
}

TEST(DailyPanchangTransitions, AstronomyBoundIsTwentyChanges)
{
    const Moment start = momentOfUtc(2024, 3, 1);
    const QString message = QStringLiteral("Too many astronomy transitions");
    // The same count with a limit of 20: a period of 73 minutes fits 20 times in 1500 minutes and
    // gives 21 entries, while about 69.6 minutes fits 21 times and must throw. The limit is on
    // changes, so the list may hold one entry more.
    EXPECT_EQ(
        transitionsThrough(steppedValues(start - 1h, Microseconds(24h) / 20 + 1min), start, start + 24h, 20, message)
            .size(),
        21u);
    EXPECT_THROW(
        transitionsThrough(steppedValues(start - 1h, Microseconds(24h) / 21 + 1min), start, start + 24h, 20, message),
        StateError);
}

TEST(UdayaLagna, SignsOfASteadyAscendantAndTheirPushkaraSpans)
{
    const Moment start = momentOfUtc(2024, 3, 1);
    // 15° an hour from 10°: Aries until 1h20m, Taurus until 3h20m, Gemini to the end at 4h.
    const auto ascendant = linearAscendant(start, 10.0, 15.0);
    const auto lagna = udayaLagnaTransitions(ascendant, start, start + 4h, 23.0);
    ASSERT_EQ(lagna.size(), 3u);
    const Moment changes[] = {start + 80min, start + 200min};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lagna[i].index, i);
        // A change is reported at or after the true crossing, by no more than a quarter second.
        // Reported early, the moment would still belong to the old sign.
        EXPECT_GE(lagna[i].end, changes[i]);
        EXPECT_LE(lagna[i].end - changes[i], 250ms);
        EXPECT_EQ(lagna[i + 1].start, lagna[i].end);
    }
    // Unlike the transition lists above, the first and last signs are cut to the range: the first
    // begins at the start although Aries began to rise 40 minutes earlier.
    EXPECT_EQ(lagna[0].start, start);
    EXPECT_EQ(lagna[2].index, 2);
    EXPECT_EQ(lagna[2].end, start + 4h);

    const PushkaraSpans spans = pushkaraSpans(ascendant, lagna);
    // Aries (k mod 4 = 0): navamshas 7 (20°–23°20') and 9 (26°40'–30°), bhaga 21°; Taurus: navamshas
    // 3 and 5, bhaga 14°; Gemini from 0° to 10° only: navamsha 6 and 8 and bhaga 24° are not reached.
    const auto at
        = [&](double degree) { return start + std::chrono::duration_cast<Microseconds>((degree - 10.0) / 15.0 * 1h); };
    struct Expected {
        int sign;
        double from;
        double to;
    };
    const Expected navamshas[]
        = {{0, 20, 70.0 / 3}, {0, 80.0 / 3, 30}, {1, 36.66666666666667, 40}, {1, 43.33333333333333, 46.66666666666667}};
    ASSERT_EQ(spans.navamsha.size(), std::size(navamshas));
    for (std::size_t i = 0; i < spans.navamsha.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spans.navamsha[i].index, navamshas[i].sign);
        EXPECT_LE(std::chrono::abs(spans.navamsha[i].start - at(navamshas[i].from)), 250ms);
        EXPECT_LE(std::chrono::abs(spans.navamsha[i].end - at(navamshas[i].to)), 250ms);
    }
    ASSERT_EQ(spans.bhaga.size(), 2u);
    EXPECT_LE(std::chrono::abs(spans.bhaga[0].start - at(21)), 250ms);
    EXPECT_LE(std::chrono::abs(spans.bhaga[1].start - at(44)), 250ms);
    // A bhaga is a single degree, so its span is one moment with equal start and end, where a
    // navamsha has a width of 3°20'.
    EXPECT_EQ(spans.bhaga[1].start, spans.bhaga[1].end);
}

TEST(UdayaLagna, AFailedStepLeavesTheDayWithoutLagnaOrPushkara)
{
    const Moment start = momentOfUtc(2024, 3, 1);
    const auto steady = linearAscendant(start, 10.0, 15.0);
    // All three follow the steady Ascendant to 40° at 2 h and then break. The first drops to about
    // 35°, still inside Taurus, so going back counts as a failure even without a change of sign.
    // The second jumps to about 80°, past the 30° that a single step may cover.
    const AscendantFunction failures[] = {
        [&](Moment t) { return t > start + 2h ? steady(t) - 5.0 : steady(t); }, // goes back
        [&](Moment t) { return t > start + 2h ? steady(t) + 40.0 : steady(t); }, // more than a sign in a step
        [&](Moment t) { return t > start + 2h ? std::numeric_limits<double>::quiet_NaN() : steady(t); },
    };
    for (const auto& ascendant : failures) {
        const auto lagna = udayaLagnaTransitions(ascendant, start, start + 4h, 23.0);
        // The signs found before the break are dropped as well: a day gets its whole list or none.
        // The pushkara search works from that list, so an empty one must give empty spans.
        EXPECT_TRUE(lagna.empty());
        const PushkaraSpans spans = pushkaraSpans(ascendant, lagna);
        EXPECT_TRUE(spans.navamsha.empty());
        EXPECT_TRUE(spans.bhaga.empty());
    }
}

// Sought by estimates, the real Ascendant's signs are those of the 5-minute samples, each change
// within the quarter second after it; beyond 60° of latitude the samples decide.
TEST(UdayaLagna, TheRealAscendantSoughtByEstimatesHasTheSampledSigns)
{
    // Named so that it lives until the test ends; the Ascendant functions below are called long
    // after this line, and an unnamed guard would be destroyed at once.
    const SiderealModeGuard lahiri(siderealModeOf(AyanamsaType::lahiri));
    const int flags = positionFlags(AyanamsaType::lahiri);
    const Moment start = momentOfUtc(2024, 3, 15, 1, 0);
    const std::pair<double, double> places[] = {{23.18, 75.79}, {-33.87, 151.21}, {59.9, 30.3}, {64.1, -21.9}};
    for (const auto& [latitude, longitude] : places) {
        SCOPED_TRACE(latitude);
        // The place is copied through init captures because C++17 doesn't allow structured
        // bindings to be captured directly.
        const AscendantFunction ascendant = [&, latitude = latitude, longitude = longitude](Moment t) {
            // The first angle is the Ascendant. posMod brings it into 0° to 360°, so that dividing
            // by 30 below gives a sign index from 0 to 11.
            return posMod(ephemeris().housesAtPlace(julianDayOf(t), flags, latitude, longitude, 'A').angles[0], 360.0);
        };
        const auto sampled = udayaLagnaTransitions(ascendant, start, start + 24h, latitude);
        const auto sought = steadyUdayaLagnaTransitions(ascendant, start, start + 24h, latitude);
        ASSERT_EQ(sought.size(), sampled.size());
        // The Earth turns once in about 23h56m, so in 24 hours every sign rises at these
        // latitudes.
        ASSERT_GE(sought.size(), 12u);
        // Of the four places only the one at 64.1° is beyond the limit. There the two lists must
        // be identical, while the others may differ by up to a quarter second at a change.
        if (std::fabs(latitude) > kSteadyAscendantLatitude) {
            EXPECT_EQ(sought, sampled);
        }
        EXPECT_EQ(sought.front().start, start);
        EXPECT_EQ(sought.back().end, start + 24h);
        // Stops before the last entry, whose end is the range end and not a crossing.
        for (std::size_t i = 0; i + 1 < sought.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sought[i].index, sampled[i].index);
            EXPECT_EQ(sought[i + 1].start, sought[i].end);
            EXPECT_LE(std::chrono::abs(sought[i].end - sampled[i].end), 250ms);
            // Brackets the change with the Ascendant itself: at the reported moment the next sign
            // is already rising, and 250 ms earlier the old one still is.
            EXPECT_EQ(static_cast<int>(ascendant(sought[i].end) / 30.0), sought[i + 1].index);
            EXPECT_EQ(static_cast<int>(ascendant(sought[i].end - 250ms) / 30.0), sought[i].index);
        }
    }

    // The changes and the pushkara moments are the first quarter seconds past their crossings, so
    // the next day sought from this day's crossings a stellar day on is the same as sought afresh.
    const SiderealMode lahiriMode = siderealModeOf(AyanamsaType::lahiri);
    // Crossings are filed under the place together with the sidereal mode and flags, since the
    // same degree rises at another moment under another ayanamsa.
    const PanchangRecords::AscendantPlace ujjain {23.18, 75.79, lahiriMode, flags};
    PanchangRecords records;
    // The first function looks for a stored crossing of a degree within a time window and the
    // second stores a new one. Both hold references to the records and the place, which must
    // outlive the memory.
    const AscendantMemory memory {[&](double degree, Moment from, Moment until) {
                                      return records.ascendantCrossingNear(ujjain, degree, from, until);
                                  },
        [&](double degree, Moment at) { records.addAscendantCrossing(ujjain, degree, at); }};
    const AscendantFunction atUjjain = [&](Moment t) {
        return posMod(ephemeris().housesAtPlace(julianDayOf(t), flags, 23.18, 75.79, 'A').angles[0], 360.0);
    };
    const auto lagnaOf = [&](Moment from, const AscendantMemory* with) {
        return steadyUdayaLagnaTransitions(atUjjain, from, from + 24h, 23.18, with);
    };
    const auto firstDay = lagnaOf(start, &memory);
    // Called to fill the memory, so its result is dropped. The next day can then start from the
    // pushkara crossings as well as from those of the signs.
    pushkaraSpans(atUjjain, firstDay, &memory);
    const auto afresh = lagnaOf(start + 24h, nullptr);
    const auto remembered = lagnaOf(start + 24h, &memory);
    EXPECT_EQ(remembered, afresh);
    EXPECT_EQ(pushkaraSpans(atUjjain, remembered, &memory).navamsha, pushkaraSpans(atUjjain, afresh).navamsha);
    // Changes lie on whole quarter seconds since the epoch, not since the start of the search: a
    // crossing at 10.30 s is reported at 10.50 s wherever the search began. That is what lets the
    // remembered and fresh lists be compared exactly.
    for (std::size_t i = 0; i + 1 < afresh.size(); ++i) {
        EXPECT_EQ(microsecondsSinceEpoch(afresh[i].end) % 250'000, 0);
    }
    for (const PanchangTransition& bhaga : pushkaraSpans(atUjjain, afresh).bhaga) {
        EXPECT_EQ(microsecondsSinceEpoch(bhaga.start) % 250'000, 0);
    }

    // A reading that is not finite gives the sampled answer: no list.
    const auto steady = linearAscendant(start, 10.0, 15.0);
    // Finite for the first two hours, so the search gets well under way before it meets the bad
    // reading.
    const AscendantFunction broken
        = [&](Moment t) { return t > start + 2h ? std::numeric_limits<double>::quiet_NaN() : steady(t); };
    EXPECT_TRUE(steadyUdayaLagnaTransitions(broken, start, start + 4h, 23.0).empty());
}

TEST(DailyPanchang, UjjainDayHasItsFrameListsAndAscendantChanges)
{
    // 1 March 2024, 12:00 at Ujjain (a Friday).
    PanchangContext context(ujjainRequest(momentOfUtc(2024, 3, 1, 6, 30)));
    const DailyPanchang day = dailyPanchangTransitions(context);
    // Stops here if one is absent, because all three are dereferenced below.
    ASSERT_TRUE(day.sunrise && day.sunset && day.nextSunrise);
    EXPECT_EQ(day.moment, *day.sunrise);
    EXPECT_EQ(day.weekday, 5);
    EXPECT_EQ(day.ayanamsaName, QStringLiteral("lahiri"));
    EXPECT_LT(*day.sunrise, *day.sunset);
    EXPECT_LT(*day.sunset, *day.nextSunrise);

    QStringList valueKeys;
    for (const auto& [key, value] : day.values) {
        valueKeys << key;
    }
    // Compared as an ordered list, so the order of the keys is fixed along with their names.
    EXPECT_EQ(valueKeys, QStringList({"tithi", "nakshatra", "yoga", "karana"}));
    for (const auto& [key, list] : day.transitions) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_FALSE(list.empty());
        EXPECT_LE(list.front().start, *day.sunrise);
        EXPECT_GE(list.back().end, *day.nextSunrise);
        EXPECT_EQ(list.front(), *findKeyed(day.values, key)); // the value at sunrise opens the list
    }
    QStringList astronomyKeys;
    for (const auto& [key, list] : day.astronomy) {
        astronomyKeys << key;
    }
    EXPECT_EQ(astronomyKeys,
        QStringList({"solar", "moonSign", "sunNakshatra", "sunPada", "moonPada", "sunDegree", "udayaLagna",
            "pushkaraNavamsha", "pushkaraBhaga"}));

    // Every sign rises once in a day at this latitude; each change is where the Ascendant reaches
    // the sign's first degree.
    const auto& lagna = listOf(day.astronomy, "udayaLagna");
    ASSERT_GE(lagna.size(), 12u);
    EXPECT_EQ(lagna.front().start, *day.sunrise);
    EXPECT_EQ(lagna.back().end, *day.nextSunrise);
    for (std::size_t i = 1; i < lagna.size(); ++i) {
        EXPECT_EQ(lagna[i].start, lagna[i - 1].end);
        EXPECT_EQ(lagna[i].index, (lagna[i - 1].index + 1) % 12);
    }
    // The first entry begins at sunrise, which is not a crossing, so the check starts from index 1
    // and takes one more from the middle of the day.
    for (const std::size_t i : {std::size_t(1), lagna.size() / 2}) {
        SCOPED_TRACE(i);
        const double degree = 30.0 * lagna[i].index;
        // remainder gives the signed distance within ±180°, so for Aries a reading of 359.999°
        // counts as -0.001° and not as nearly a full turn. At about 15° an hour the Ascendant
        // moves some 0.001° in 250 ms, hence the narrow bounds on both sides of the change.
        const double after = std::remainder(swetestAscendant(lagna[i].start) - degree, 360.0);
        const double before = std::remainder(swetestAscendant(lagna[i].start - 250ms) - degree, 360.0);
        EXPECT_GE(after, 0.0);
        EXPECT_LT(before, 0.001);
        EXPECT_LT(after, 0.01);
    }
    EXPECT_FALSE(listOf(day.astronomy, "pushkaraNavamsha").empty());
    EXPECT_FALSE(listOf(day.astronomy, "pushkaraBhaga").empty());

    EXPECT_FALSE(day.periods.empty());
    EXPECT_FALSE(day.muhurtaLists.empty());
    EXPECT_FALSE(day.labelledPeriods.empty());
    // Ingress into Aquarius on 13 February 2024: day 18 of Maasi (month of 29 or 30 days).
    ASSERT_TRUE(day.calendar.tamilSolarDate);
    EXPECT_EQ(day.calendar.tamilSolarDate->signIndex, 10);
    // The ingress date is day 1: 13 to 29 February makes 17 days in this leap year, and 1 March is
    // the 18th.
    EXPECT_EQ(day.calendar.tamilSolarDate->day, 18);
    EXPECT_EQ(day.calendar.tamilSolarDate->firstDate, std::chrono::year_month_day(2024y / 2 / 13));
    EXPECT_EQ(day.calendar.solarSignIndex, 10);
    EXPECT_EQ(day.calendar.solarMonthDay, 18);
    ASSERT_TRUE(day.vakya.tamilSolarDate);
    EXPECT_EQ(day.vakya.tamilSolarDate->signIndex, 10);
    // Phalguna 2024 (amanta Magha until 9 March); vikram 2080, shaka 1945.
    EXPECT_EQ(day.calendar.amantaMonth.monthIndex, 10);
    // One ahead of the amanta index, because the purnimanta month already changed at the full moon
    // of 24 February, while the amanta month runs on to the new moon.
    EXPECT_EQ(day.calendar.purnimantaMonth.monthIndex, 11);
    EXPECT_LT(day.calendar.purnimantaMonth.start, day.moment);
    EXPECT_GT(day.calendar.purnimantaMonth.end, day.moment);
    EXPECT_EQ(day.calendar.vikramChaitradiYear, 2080);
    EXPECT_EQ(day.calendar.lunarShakaYear, 1945);
    // A plain difference works because both longitudes are below 360° here, near 341° and 317°.
    // For a date soon after the March equinox the tropical value would have wrapped to 0° first,
    // and the difference would be off by 360°.
    EXPECT_NEAR(day.sunTropical - day.sunSidereal, day.ayanamsa, 1e-6);
    EXPECT_NEAR(day.ayanamsa, 24.19, 0.01);
    ASSERT_TRUE(day.localNoon);
    EXPECT_GT(*day.localNoon, *day.sunrise);
    EXPECT_LT(*day.localNoon, *day.sunset);
}

TEST(DailyPanchang, PolarDayKeepsMidnightAstronomyAndLeavesSunriseValuesEmpty)
{
    // Tromsø at midsummer: the Sun does not set, so there is no sunrise either.
    PanchangContext context(requestAt(momentOfUtc(2024, 6, 21, 10), 69.65, 18.96, 2h, true));
    const DailyPanchang day = dailyPanchangTransitions(context);
    EXPECT_FALSE(day.sunrise);
    // 21 June 2024 is a Friday, which would be 5; with no sunrise to begin the panchang day, the
    // weekday stays 0.
    EXPECT_EQ(day.weekday, 0);
    // There is no sunrise to move to, so the requested moment is kept although sunriseDay is true.
    EXPECT_EQ(day.moment, momentOfUtc(2024, 6, 21, 10));
    for (const auto& [key, list] : day.transitions) {
        EXPECT_TRUE(list.empty()) << key.toStdString();
    }
    // Local midnight at UTC+2. Without a sunrise the astronomy lists cover the civil day, from
    // this moment to 24 hours later.
    const Moment midnight = momentOfUtc(2024, 6, 20, 22);
    for (const char* key : {"solar", "moonSign", "sunDegree"}) {
        const auto& list = listOf(day.astronomy, key);
        ASSERT_FALSE(list.empty()) << key;
        EXPECT_LE(list.front().start, midnight);
        EXPECT_GE(list.back().end, midnight + 24h);
    }
    EXPECT_TRUE(day.periods.empty());
    EXPECT_TRUE(day.muhurtaLists.empty());
    EXPECT_TRUE(day.specialPeriods.empty());
    EXPECT_TRUE(day.labelledPeriods.empty());
    EXPECT_FALSE(day.calendar.tamilSolarDate);
    EXPECT_FALSE(day.vakya.tamilSolarDate);
}

TEST(DailyPanchang, MomentBeforeSunriseBelongsToThePreviousDay)
{
    // 03:00 on Saturday 2 March at Ujjain, before that day's sunrise: Friday's panchang day.
    const Moment early = momentOfUtc(2024, 3, 1, 21, 30);
    PanchangContext context(ujjainRequest(early, false));
    const DailyPanchang day = dailyPanchangTransitions(context);
    PanchangContext friday(ujjainRequest(momentOfUtc(2024, 3, 1, 6, 30)));
    const DailyPanchang expected = dailyPanchangTransitions(friday);
    // The moment stays as requested while the frame around it is Friday's. The lists follow from
    // the frame, so they must equal those of a request made at Friday noon.
    EXPECT_EQ(day.moment, early);
    EXPECT_EQ(day.sunrise, expected.sunrise);
    EXPECT_EQ(day.nextSunrise, expected.nextSunrise);
    EXPECT_EQ(day.weekday, 5);
    EXPECT_EQ(day.transitions, expected.transitions);
}

TEST(DailyPanchang, PanchangAyanamsaDecidesTheSiderealValues)
{
    PanchangRequest request = ujjainRequest(momentOfUtc(2024, 3, 1, 6, 30));
    request.settings.panchangAyanamsaType = AyanamsaType::sayana;
    PanchangContext context(request);
    const DailyPanchang day = dailyPanchangTransitions(context);
    EXPECT_EQ(day.ayanamsaName, QStringLiteral("sayana"));
    // Exactly zero, since sayana means tropical longitudes with nothing subtracted. The Sun near
    // 341° is then in sign 11, where the Lahiri value near 317° gave sign 10.
    EXPECT_EQ(day.ayanamsa, 0.0);
    EXPECT_NEAR(day.sunSidereal, day.sunTropical, 1e-9);
    EXPECT_EQ(day.calendar.solarSignIndex, 11); // tropical Pisces since 20 February
    // The Tamil calendar stays Lahiri.
    ASSERT_TRUE(day.calendar.tamilSolarDate);
    EXPECT_EQ(day.calendar.tamilSolarDate->signIndex, 10);
}

TEST(DailyPanchang, AnnualRolesComeFromTheCacheWhenTheYearIsThere)
{
    PanchangContext context(ujjainRequest(momentOfUtc(2024, 6, 1, 6, 30)));
    const DailyPanchang computed = dailyPanchangTransitions(context);
    // The lunar year that began in April 2024 (Chaitra).
    EXPECT_EQ(computed.annualRoles.year, 2024);
    EXPECT_EQ(computed.annualRoles.roles.size(), 10u);

    AnnualRoles marked = computed.annualRoles;
    // Cut from ten roles to one, a list that a fresh computation would not give. Getting it back
    // shows that the entry for 2024 was used, and the equal observances show that they don't
    // depend on the shortened list.
    marked.roles.resize(1);
    PanchangContext again(ujjainRequest(momentOfUtc(2024, 6, 1, 6, 30)));
    const DailyPanchang fromCache = dailyPanchangTransitions(again, {{2024, marked}});
    EXPECT_EQ(fromCache.annualRoles, marked);
    EXPECT_EQ(fromCache.observances, computed.observances);
}

// Days that share the lunar months looked back through, as the runner's days do, give the same
// panchang as each day alone: across a new moon, the Chaitra and Kartika year starts, and a sayana
// day after sidereal ones (its months are measured on other angles and must not be taken).
TEST(DailyPanchang, DaysSharingLunarMonthsEqualDaysComputedAlone)
{
    struct Case {
        Moment moment;
        bool sayana;
    };
    // The new moon of 8 April falls between the second and third days. The sayana day repeats the
    // moment of a sidereal one, so months stored without regard to the ayanamsa would be picked up
    // there and show as a difference.
    const std::vector<Case> cases = {{momentOfUtc(2024, 3, 15, 6, 30), false}, {momentOfUtc(2024, 4, 7, 6, 30), false},
        {momentOfUtc(2024, 4, 9, 6, 30), false}, {momentOfUtc(2024, 11, 2, 6, 30), false},
        {momentOfUtc(2024, 4, 9, 6, 30), true}};
    const auto shared = std::make_shared<PanchangRecords>();
    AnnualRolesCache annualRoles;
    for (const Case& c : cases) {
        PanchangRequest request = ujjainRequest(c.moment);
        if (c.sayana) {
            request.settings.panchangAyanamsaType = AyanamsaType::sayana;
            // The cache is keyed by year alone, so the sidereal roles for 2024 would otherwise be
            // taken for the sayana day.
            annualRoles.clear();
        }
        PanchangContext sharing(request, shared);
        const DailyPanchang withRecords = dailyPanchangTransitions(sharing, annualRoles);
        annualRoles.emplace(withRecords.annualRoles.year, withRecords.annualRoles);
        // This context gets no shared records and has to find its lunar months itself.
        PanchangContext own(request);
        EXPECT_EQ(dailyPanchangTransitions(own, annualRoles), withRecords) << isoUtcText(c.moment).toStdString();
    }
    // Shows that the records were really filled; if nothing had been stored, the comparisons above
    // would hold without testing any sharing.
    EXPECT_GT(shared->size(), 12u);
}

// The day's rising signs and pushkara moments come from a curve fitted to the library's Ascendant;
// they must be the quarter seconds the library's own sidereal houses give, read afresh at every
// probe, on consecutive days that lend each other crossings, for three ayanamsas and a place near
// the steady latitudes' edge.
TEST(DailyPanchang, AscendantCrossingsAreThoseOfTheLibrarysOwnHouses)
{
    struct Case {
        double latitude;
        double longitude;
        Microseconds offset;
        AyanamsaType ayanamsa;
    };
    const Case cases[] = {{kUjjainLatitude, kUjjainLongitude, 5h + 30min, AyanamsaType::lahiri},
        {59.9, 30.3, 3h, AyanamsaType::raman}, {-33.87, 151.21, 10h, AyanamsaType::sayana}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        // 06:00 UTC is 11:30, 09:00 and 16:00 local at the three places, after sunrise in each, so
        // the panchang day has the same date as the request.
        PanchangRequest request = requestAt(momentOfUtc(2024, 6, 10, 6, 0), c.latitude, c.longitude, c.offset, true);
        request.settings.panchangAyanamsaType = c.ayanamsa;
        // New for each place but kept through its six days, so that from the second day on there
        // are earlier crossings to lend.
        const auto records = std::make_shared<PanchangRecords>();
        for (int d = 0; d < 6; ++d) {
            request.moment = momentOfUtc(2024, 6, 10 + d, 6, 0);
            PanchangContext context(request, records);
            const DailyPanchang day = dailyPanchangTransitions(context);
            ASSERT_TRUE(day.sunrise && day.nextSunrise);
            // Read from the context and not from the request built here, which sets only the
            // panchang ayanamsa; the context must have made that its main ayanamsa, as the next
            // assertion checks.
            const AppSettings& settings = context.request().settings;
            ASSERT_EQ(settings.ayanamsaType, c.ayanamsa);
            const SiderealModeGuard mode(siderealModeOf(settings));
            const int flags = positionFlags(settings);
            const AscendantFunction library = [&](Moment t) {
                return posMod(
                    ephemeris().housesAtPlace(julianDayOf(t), flags, c.latitude, c.longitude, 'A').angles[0], 360.0);
            };
            // No memory is passed, so the reference lists owe nothing to earlier days. As changes
            // lie on fixed quarter seconds, the lists below can be required to be equal and not
            // merely close.
            const auto lagna = steadyUdayaLagnaTransitions(library, *day.sunrise, *day.nextSunrise, c.latitude);
            const PushkaraSpans pushkara = pushkaraSpans(library, lagna);
            EXPECT_EQ(listOf(day.astronomy, "udayaLagna"), lagna) << "day " << d;
            EXPECT_EQ(listOf(day.astronomy, "pushkaraNavamsha"), pushkara.navamsha) << "day " << d;
            EXPECT_EQ(listOf(day.astronomy, "pushkaraBhaga"), pushkara.bhaga) << "day " << d;
        }
    }
}

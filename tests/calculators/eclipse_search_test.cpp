/*
 * Checks the solar and lunar eclipse searches, the conversion of raw results into listed phases,
 * and the reading of the count text. Real searches are compared with eclipses that swetest prints
 * for the same start date, within one second. The rules on counts and on the start of each
 * following search are checked with a fake ephemeris that records the Julian days it is asked
 * about. Conversion is tested on a hand-filled result, so it needs no search.
 */
#include <chrono>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "calculators/eclipse_search.h"
#include "charts/ephemeris.h"
#include "common/errors.h"
#include "support/counting_ephemeris.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

// swetestEclipses passes the same day to swetest as -b1.1.2025; the two must change together, or
// the lists no longer line up.
const auto kStart = std::chrono::year(2025) / 1 / 1;

// The eclipses swetest lists: the kind words and the UT of the maximum of each.
struct SwetestEclipse {
    // This is swetest's own word, such as "penumb" or "hybrid", not a key of the program.
    // expectSameEclipses translates it through a map.
    std::string kind;
    Moment maximum;
};

// Runs swetest for five eclipses and keeps the output lines that match the pattern; others, such
// as lines with contact times, are skipped. A changed output format therefore shows up as a short
// list, which the size check in expectSameEclipses reports.
std::vector<SwetestEclipse> swetestEclipses(const QString& search)
{
    // Lines like "partial solar	29.03.2025	  10:47:25.6	…" and "total lunar eclipse	14.03.2025 …".
    static const std::regex line(R"(^(\w+)\.? (solar|lunar)[^\t]*\t\s*(\d+)\.(\d+)\.(\d+)\t\s*(\d+):(\d+):([\d.]+))");
    std::istringstream lines(
        test::runSwetest({search, QStringLiteral("-b1.1.2025"), QStringLiteral("-n5"), QStringLiteral("-head")}));
    std::vector<SwetestEclipse> found;
    std::string text;
    while (std::getline(lines, text)) {
        std::smatch m;
        if (std::regex_search(text, m, line)) {
            const double seconds = std::stod(m[8]);
            // swetest prints day, month, year, so the groups are taken in reverse for momentOfUtc.
            // Whole seconds are left out of that call and added with their fraction: 25.6 becomes
            // 25600000 microseconds.
            found.push_back({m[1],
                momentOfUtc(std::stoi(m[5]), std::stoi(m[4]), std::stoi(m[3]), std::stoi(m[6]), std::stoi(m[7]))
                    + Microseconds(std::llround(seconds * 1e6))});
        }
    }
    return found;
}

void expectSameEclipses(const std::vector<EclipsePhases>& ours, const std::vector<SwetestEclipse>& theirs,
    const std::map<std::string, QString>& kindKeys)
{
    // The sizes are asserted before the loop because both lists are read with the same index. A
    // fatal failure leaves only this helper, so the calling test goes on to its next comparison.
    ASSERT_EQ(theirs.size(), 5u);
    ASSERT_EQ(ours.size(), 5u);
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(formatEclipseTime(ours[i].maximum).toStdString());
        // A word without an entry in the map makes at() throw, which fails the test instead of
        // passing over an unknown kind.
        EXPECT_EQ(ours[i].kindKey, kindKeys.at(theirs[i].kind));
        // swetest shows tenths of a second of UT; the list shows UTC cut to the second.
        EXPECT_LE(std::chrono::abs(ours[i].maximum - theirs[i].maximum), std::chrono::seconds(1));
    }
}

} // namespace

TEST(EclipseSearch, TheFirstFiveFrom2025AreSwetestsEclipses)
{
    // Oracles: swetest -solecl -b1.1.2025 -n5 -head and swetest -lunecl -b1.1.2025 -n5 -head.
    expectSameEclipses(searchGlobalSolarEclipses(kStart, 5), swetestEclipses(QStringLiteral("-solecl")),
        {{"partial", "partial"}, {"total", "total"}, {"annular", "annual"}, {"hybrid", "annualTotal"}});
    expectSameEclipses(searchLunarEclipses(kStart, 5), swetestEclipses(QStringLiteral("-lunecl")),
        {{"partial", "partial"}, {"total", "total"}, {"penumb", "penumbral"}});
}

TEST(EclipseSearch, KindKeysTakeTheFirstFlagInTheirOrder)
{
    struct Case {
        int flags;
        const char* key;
    };
    // Flags may be combined, and the order of the checks decides: partial wins over annular, and
    // annular over annularTotal. Flags that name no kind, such as visible alone, give "none", just
    // as 0 does.
    const Case cases[] = {{eclipse_type::total | eclipse_type::central, "total"},
        {eclipse_type::partial | eclipse_type::annular, "partial"}, {eclipse_type::penumbral, "penumbral"},
        {eclipse_type::annular | eclipse_type::annularTotal, "annual"}, {eclipse_type::annularTotal, "annualTotal"},
        {eclipse_type::visible, "none"}, {0, "none"}};
    for (const Case& c : cases) {
        EXPECT_EQ(eclipseKindKey(c.flags), QLatin1String(c.key)) << c.flags;
    }
}

TEST(EclipseSearch, CountsAreBoundAndEachSearchStartsADayAfterTheLastMaximum)
{
    CountingEphemeris fake(nullptr);
    std::vector<double> starts;
    // Each answer places the maximum 10.25 days after the requested start and notes that start, so
    // the recorded days show where the next search began.
    fake.globalLunarEclipseAnswer = [&](double julianDay, int flags, int types) -> std::optional<GlobalEclipse> {
        EXPECT_EQ(flags, ephemeris_flag::swissEphemeris);
        EXPECT_EQ(types, 84);
        starts.push_back(julianDay);
        GlobalEclipse eclipse;
        eclipse.flags = eclipse_type::penumbral;
        eclipse.times[0] = julianDay + 10.25;
        return eclipse;
    };
    const EphemerisOverride use(fake);
    // Zero and negative counts give an empty list without asking the ephemeris at all, which the
    // empty starts confirm.
    EXPECT_TRUE(searchLunarEclipses(kStart, 0).empty());
    EXPECT_TRUE(searchLunarEclipses(kStart, -3).empty());
    EXPECT_TRUE(starts.empty());

    // 1000 is cut to kMaximumEclipseCount, and no search is made beyond that number.
    const auto listed = searchLunarEclipses(kStart, 1000);
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(kMaximumEclipseCount));
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(kMaximumEclipseCount));
    EXPECT_DOUBLE_EQ(starts[0], julianDayOfDate(2025, 1, 1, 0));
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // The maximum is at start + 10.25 and the next search begins one day later, hence 11.25.
        // Starting at the maximum itself could find the same eclipse again.
        EXPECT_DOUBLE_EQ(starts[i], starts[i - 1] + 11.25);
        EXPECT_LT(listed[i - 1].maximum, listed[i].maximum);
    }
}

TEST(EclipseSearch, TimesAreCutAndEmptySlotsAreAbsent)
{
    // Before 1972 the library takes UT as UTC, so the maximum is exactly the slot's time.
    LocalEclipse local;
    local.flags = eclipse_type::partial | eclipse_type::visible;
    // 23:59:59.9 has to be cut, since rounding would show midnight of 30 March.
    local.times[0] = julianDayOfDate(1960, 3, 29, 23 + 59 / 60.0 + 59.9 / 3600);
    // Slot 0 holds the maximum and slots 1 to 4 the four contacts, so slot 4 becomes contacts[3].
    // Slots 2 and 3 are not filled in, and their contacts must come out absent, not as a date made
    // from an empty slot.
    local.times[1] = julianDayOfDate(1960, 3, 29, 22);
    local.times[4] = julianDayOfDate(1960, 3, 30, 1 + 0.5 / 3600);
    // The values are read by position: index 3 is the shadow diameter, whose minus sign is kept,
    // index 5 the sun's altitude and index 7 the moon's elongation.
    local.attributes = {0.5, 1.02, 0.4, -120, 0, 12.5, 12.6, 0.3};
    const LocalEclipseInfo info = localEclipseInfoFromResult(local);
    EXPECT_EQ(formatEclipseTime(info.maximum), QStringLiteral("29/03/1960 23:59:59"));
    EXPECT_EQ(info.kindKey, QStringLiteral("partial"));
    EXPECT_EQ(info.visibleKey, QStringLiteral("yes"));
    EXPECT_TRUE(info.contacts[0] && !info.contacts[1] && !info.contacts[2] && info.contacts[3]);
    EXPECT_EQ(formatEclipseTime(*info.contacts[3]), QStringLiteral("30/03/1960 01:00:00"));
    EXPECT_EQ(info.sunAltitude, 12.5); // the true altitude, not the apparent one beside it
    EXPECT_EQ(info.moonElongation, 0.3);
    EXPECT_EQ(info.shadowDiameterKm, -120);
}

TEST(EclipseSearch, LocalEclipsesAtDelhiAreSeenThereAndFailuresCarryTheWrappersMessage)
{
    // Longitude comes first, then latitude, then height.
    const GeoPosition delhi {77.2090, 28.6139, 0};
    const auto found = searchLocalSolarEclipses(kStart, 2, delhi);
    ASSERT_EQ(found.size(), 2u);
    // Oracle: swetest -solecl -local -geopos77.209,28.6139,0 -b1.1.2025 -n2 -head: partial eclipses
    // at 10:59:21.2 UT on 2 August 2027 and 06:02:47.7 UT on 1 June 2030, neither with a 2nd or 3rd
    // contact.
    EXPECT_LE(std::chrono::abs(found[0].maximum - (momentOfUtc(2027, 8, 2, 10, 59, 21) + Microseconds(200000))),
        std::chrono::seconds(1));
    EXPECT_LE(std::chrono::abs(found[1].maximum - (momentOfUtc(2030, 6, 1, 6, 2, 47) + Microseconds(700000))),
        std::chrono::seconds(1));
    for (const LocalEclipseInfo& eclipse : found) {
        EXPECT_EQ(eclipse.kindKey, QStringLiteral("partial"));
        EXPECT_EQ(eclipse.visibleKey, QStringLiteral("yes"));
        EXPECT_TRUE(eclipse.contacts[0] && !eclipse.contacts[1] && !eclipse.contacts[2] && eclipse.contacts[3]);
    }
    // A search that leaves the range of the ephemeris must throw, not return a short list.
    // Catching the error gives access to its message; an exception of another type passes this
    // handler and is reported by GoogleTest as a failure.
    try {
        searchGlobalSolarEclipses(std::chrono::year(5000) / 1 / 1, 5);
        ADD_FAILURE() << "no failure in the year 5000";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QLatin1String(kOutsideEphemerisRangeMessage));
    }
}

TEST(EclipseSearch, CountTexts)
{
    EXPECT_EQ(eclipseCountOfText(QStringLiteral("12")), 12);
    // A negative number is valid text and is returned as it is; the search later turns it into an
    // empty list.
    EXPECT_EQ(eclipseCountOfText(QStringLiteral("-3")), -3);
    // Text that is not a whole number gives no value at all, which keeps it apart from a count of
    // 0.
    for (const char* text : {"", "-", "abc", "1.5"}) {
        EXPECT_FALSE(eclipseCountOfText(QLatin1String(text))) << text;
    }
}

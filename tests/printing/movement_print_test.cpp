/*
 * Checks the moments printed for a run of days, three a day, along with their labels, their
 * grouping into pages and the positions they carry. The clock tests pin the process to UTC, so
 * that a time read from the computer's zone differs visibly from one read from the place's zone.
 * momentsOf strings the days together for the page and position tests. The positions are compared
 * with a formula for Fortuna and with the output of the swetest program.
 */
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <QByteArray>

#include <gtest/gtest.h>

#include "analysis/chart_positions.h"
#include "charts/sidereal_mode.h"
#include "common/math_util.h"
#include "printing/movement_print.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

// Shortest way round the circle, from 0 to 180. A plain difference would fail near 0 degrees: for
// 359.9 and 0.1, d is 359.8 and the result 0.2.
double angleGap(double a, double b)
{
    const double d = posMod(a - b, 360.0);
    return std::min(d, 360.0 - d);
}

// The process runs on UTC while it lives, so that a clock read from the computer instead of the
// place shows.
class ProcessOnUtc {
public:
    ProcessOnUtc()
        : m_saved(qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt)
    {
        // tzset makes the C library read the changed variable again; without it, local time could
        // stay in the old zone. The setting holds for the whole process, so the object must be a
        // named local: a temporary would undo it at once.
        qputenv("TZ", "UTC");
        tzset();
    }
    ~ProcessOnUtc()
    {
        if (m_saved) {
            qputenv("TZ", *m_saved);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set at all. The destructor then removes the variable, since an empty
    // TZ is not the same as none.
    std::optional<QByteArray> m_saved;
};

const DefaultPlace kDelhi {0, 28.6139, 77.2090, QStringLiteral("Asia/Kolkata")};

// Keeps day order and, within a day, the order of movementMomentsOfDay, so moment k of day j
// stands at 3 * j + k.
std::vector<MovementMoment> momentsOf(
    year_month_day first, int days, const DefaultPlace& place, const AppSettings& settings)
{
    std::vector<MovementMoment> all;
    for (int j = 0; j < days; ++j) {
        for (MovementMoment& m : movementMomentsOfDay(first, j, place, settings)) {
            all.push_back(std::move(m));
        }
    }
    return all;
}

} // namespace

TEST(MovementMoments, ThreeADayFromEightOnThePlacesClock)
{
    const ProcessOnUtc utc;
    const year_month_day first = 2027y / March / 1d;
    const auto day0 = movementDayInstants(first, 0, kDelhi.zoneName);
    ASSERT_EQ(day0.size(), 3u);
    // 08:00 in Kolkata (UTC+05:30) is 02:30 UTC.
    EXPECT_EQ(day0[0], momentOfUtc(2027, 3, 1, 2, 30));
    EXPECT_EQ(day0[1] - day0[0], hours(4));
    EXPECT_EQ(day0[2] - day0[0], hours(8));
    EXPECT_EQ(movementDayInstants(first, 2, kDelhi.zoneName)[0], momentOfUtc(2027, 3, 3, 2, 30));
    // 06:30 UTC is 12:00 in Kolkata; a label made from the computer's clock would read 06:30 here.
    EXPECT_EQ(movementMomentLabel(day0[1], kDelhi.zoneName), QStringLiteral("01/03/2027 12:00:00"));

    // Without a zone, or with one the database lacks, the computer's clock (here UTC) counts.
    for (const QString& zone : {QString(), QStringLiteral("Nowhere/Atlantis")}) {
        SCOPED_TRACE(zone.toStdString());
        EXPECT_EQ(movementDayInstants(first, 0, zone)[0], momentOfUtc(2027, 3, 1, 8, 0));
        EXPECT_EQ(movementMomentLabel(momentOfUtc(2027, 3, 1, 16, 0), zone), QStringLiteral("01/03/2027 16:00:00"));
    }
}

TEST(MovementMoments, DaysAfterAClockChangeReadAnHourLater)
{
    // London moves its clocks forward at 01:00 UTC on 28 March 2027; the moments keep 24-hour
    // steps, so from that day on they read 09:00, 13:00 and 17:00.
    const ProcessOnUtc utc;
    const QString london = QStringLiteral("Europe/London");
    const year_month_day first = 2027y / March / 20d;
    const auto label
        = [&](int day, int k) { return movementMomentLabel(movementDayInstants(first, day, london)[k], london); };
    // Day 0 starts at 08:00 UTC, which is also 08:00 in London. Day 8 is 28 March, 8 * 24 hours
    // later: still 08:00 UTC, but now read as 09:00. Day 7 is the last one before the change.
    EXPECT_EQ(label(0, 0), QStringLiteral("20/03/2027 08:00:00"));
    EXPECT_EQ(label(7, 2), QStringLiteral("27/03/2027 16:00:00"));
    EXPECT_EQ(label(8, 0), QStringLiteral("28/03/2027 09:00:00"));
    EXPECT_EQ(label(8, 1), QStringLiteral("28/03/2027 13:00:00"));
    EXPECT_EQ(label(29, 2), QStringLiteral("18/04/2027 17:00:00"));
    EXPECT_EQ(movementDayInstants(first, 8, london)[0], momentOfUtc(2027, 3, 28, 8, 0));
}

TEST(MovementMoments, DaysFieldReadsWholeNumbersElseThirty)
{
    struct Case {
        const char* text;
        int days;
    };
    // Text that is not entirely a whole number gives 30, even when it starts with digits, as 12x
    // does. Zero and negative numbers are whole numbers and come back unchanged.
    const Case cases[] = {{"", 30}, {"abc", 30}, {"2.5", 30}, {"12x", 30}, {"1", 1}, {"45", 45}, {"0", 0}, {"-3", -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(movementDaysOfText(QString::fromLatin1(c.text)), c.days);
    }
}

TEST(MovementMoments, PagesHoldFiveMomentsInOrder)
{
    struct Case {
        int days;
        std::vector<std::size_t> pageSizes;
    };
    // Three moments a day, five to a page: 2 days give 6 moments, so pages of 5 and 1; 30 days
    // give 90, so 18 full pages. The round brackets matter in the last case: vector(18, 5) is
    // eighteen fives, while braces would make a list of two numbers.
    const Case cases[] = {{1, {3}}, {2, {5, 1}}, {30, std::vector<std::size_t>(18, 5)}};
    const AppSettings settings = newSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const auto moments = momentsOf(2027y / March / 1d, c.days, kDelhi, settings);
        ASSERT_EQ(moments.size(), static_cast<std::size_t>(3 * c.days));
        const auto pages = movementPages(moments);
        ASSERT_EQ(pages.size(), c.pageSizes.size());
        // Runs on across pages, so a moment that is skipped, repeated or out of order shows as a
        // wrong title.
        std::size_t next = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            ASSERT_EQ(pages[p].positions.size(), c.pageSizes[p]);
            ASSERT_EQ(pages[p].titles.size(), c.pageSizes[p]);
            for (std::size_t s = 0; s < pages[p].titles.size(); ++s, ++next) {
                EXPECT_EQ(pages[p].titles[s], moments[next].label);
            }
        }
    }
    // No moments give no page at all, not one blank page.
    EXPECT_TRUE(movementPages({}).empty());
}

TEST(MovementPositions, BodiesAgreeWithSwetestAndFortunaFollowsTheAscendant)
{
    AppSettings settings = newSettings();
    // Has to match the -sid1 option given to swetest below, which selects the same Lahiri
    // ayanamsa.
    settings.ayanamsaType = AyanamsaType::lahiri;
    const auto moments = momentsOf(2027y / March / 27d, 2, kDelhi, settings);
    ASSERT_EQ(moments.size(), 6u);
    for (const MovementMoment& m : moments) {
        SCOPED_TRACE(m.label.toStdString());
        ASSERT_EQ(m.positions.size(), 13u);
        EXPECT_EQ(m.positions[12].index, 12);
        const SiderealModeGuard mode(siderealModeOf(settings));
        const double ascendant
            = kpAscendantAt(julianDayOfMoment(m.universal), kDelhi.latitude, kDelhi.longitude, settings);
        // Entry 12 is Fortuna: ascendant + Moon - Sun, with the Sun at entry 0 and the Moon at
        // entry 1. For an ascendant of 10, Moon 20 and Sun 350 the sum is -320, which posMod turns
        // into 40.
        EXPECT_NEAR(angleGap(m.positions[12].longitude,
                        posMod(ascendant + m.positions[1].longitude - m.positions[0].longitude, 360.0)),
            0.0, 1e-9);
    }
    EXPECT_EQ(moments[0].label, QStringLiteral("27/03/2027 08:00:00"));
    EXPECT_EQ(moments[4].label, QStringLiteral("28/03/2027 12:00:00"));

    // Expected values: swetest -bj<jd of 28/03/2027 06:30 UTC> -ut -sid1 -p01 -fPls
    //   -house77.209,28.6139,P -head -eswe (the second day's 12:00 in Delhi)
    const MovementMoment& slot = moments[4];
    EXPECT_EQ(slot.universal, momentOfUtc(2027, 3, 28, 6, 30));
    // swetest takes the longitude before the latitude. Ten decimals of a day are less than 10
    // microseconds, in which the ascendant moves by roughly 4e-8 degrees, well inside the 1e-6
    // allowed below.
    const auto oracle = test::swetestValues(
        test::runSwetest({QStringLiteral("-bj%1").arg(julianDayOfMoment(slot.universal), 0, 'f', 10),
            QStringLiteral("-ut"), QStringLiteral("-sid1"), QStringLiteral("-p01"), QStringLiteral("-fPls"),
            QStringLiteral("-house%1,%2,P").arg(kDelhi.longitude, 0, 'f', 6).arg(kDelhi.latitude, 0, 'f', 6),
            QStringLiteral("-head"), QStringLiteral("-eswe")}));
    ASSERT_EQ(oracle.count("Sun"), 1u);
    ASSERT_EQ(oracle.count("Ascendant"), 1u);
    const double sun = oracle.at("Sun").first;
    const double moon = oracle.at("Moon").first;
    EXPECT_NEAR(angleGap(slot.positions[0].longitude, sun), 0.0, 1e-6);
    EXPECT_NEAR(angleGap(slot.positions[1].longitude, moon), 0.0, 1e-6);
    EXPECT_NEAR(
        angleGap(slot.positions[12].longitude, posMod(oracle.at("Ascendant").first + moon - sun, 360.0)), 0.0, 1e-6);
}

#include <chrono>
#include <regex>

#include <gtest/gtest.h>

#include "calculators/rising_setting.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "support/counting_ephemeris.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

const auto kDate = std::chrono::year(2025) / 1 / 1;
const GeoPosition kChennai {80.27, 13.08, 0};

// The first rising swetest finds from 0 h UT of the date, upper limb without refraction (a day whose
// setting comes first shows "rise -"):
// swetest -b1.1.2025 -rise -p<body> -geopos80.27,13.08,0 -norefrac -n2 -head
Moment swetestRising(const QString& body)
{
    static const std::regex rise(R"(rise\s+(\d+)\.(\d+)\.(\d+)\s+(\d+):(\d+):([\d.]+))");
    const std::string output = test::runSwetest({QStringLiteral("-b1.1.2025"), QStringLiteral("-rise"),
        QStringLiteral("-p") + body, QStringLiteral("-geopos80.27,13.08,0"), QStringLiteral("-norefrac"),
        QStringLiteral("-n2"), QStringLiteral("-head")});
    std::smatch m;
    if (!std::regex_search(output, m, rise)) {
        ADD_FAILURE() << "no rising in: " << output;
        return {};
    }
    return momentOfUtc(std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[1]), std::stoi(m[4]), std::stoi(m[5]))
        + Microseconds(std::llround(std::stod(m[6]) * 1e6));
}

} // namespace

TEST(RisingSetting, SevenRowsRiseAsSwetestFindsAndSetAfterTheirRising)
{
    const auto rows = computeRisingSetting(kDate, AppSettings {}, kChennai);
    const char* keys[] = {"sun", "moon", "mars", "mercury", "jupiter", "saturn", "rahu"};
    const char* swetestBodies[] = {"0", "1", "4", "2", "5", "6", "m"};
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(rows[i].bodyKey, QLatin1String(keys[i]));
        ASSERT_TRUE(rows[i].riseTime && rows[i].setTime && rows[i].akasHours);
        EXPECT_LE(std::chrono::abs(*rows[i].riseTime - swetestRising(QLatin1String(swetestBodies[i]))),
            std::chrono::seconds(1));
        EXPECT_GT(*rows[i].setTime, *rows[i].riseTime);
        using Hours = std::chrono::duration<double, std::ratio<3600>>;
        EXPECT_NEAR(*rows[i].akasHours, Hours(*rows[i].setTime - *rows[i].riseTime).count(), 1e-6);
    }
}

TEST(RisingSetting, TheSearchStartsAtZeroHoursUniversalTime)
{
    // At 135° E the Sun of 1 January rises at about 06:50 local, 21:50 UT of 31 December: the first
    // rising after 0 h UT of the date is the next morning's, at about 20:00 to 22:00 UT of the date.
    const auto rows = computeRisingSetting(kDate, AppSettings {}, {135.0, 35.0, 0});
    const LocalDateTime rise = localDateTime(*rows[0].riseTime, 0);
    EXPECT_EQ(rise.date, kDate);
    EXPECT_GE(rise.hour, 20);
    EXPECT_LE(rise.hour, 22);
}

TEST(RisingSetting, OnlyTheRahuRowFollowsTheNodeAndTheModeIsRestored)
{
    AppSettings mean;
    AppSettings trueNode;
    trueNode.rahuKetu = NodeType::trueNode;
    trueNode.ayanamsaType = mean.ayanamsaType = AyanamsaType::lahiri;
    const SiderealMode before = siderealModeOf(AyanamsaType::raman);
    const SiderealModeGuard outer(before);
    const auto a = computeRisingSetting(kDate, mean, kChennai);
    const auto b = computeRisingSetting(kDate, trueNode, kChennai);
    EXPECT_EQ(ephemeris().siderealMode(), before);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(a[i].riseTime, b[i].riseTime) << i;
        EXPECT_EQ(a[i].riseLongitude, b[i].riseLongitude) << i;
    }
    EXPECT_NE(a[6].riseLongitude, b[6].riseLongitude);
}

TEST(RisingSetting, MissingEventsAndLongSpans)
{
    // A fixture: the Sun never rises, the Moon rises at 18:00 and sets at 06:30 the next day, Mars
    // sets two days and six hours after its rising, the others rise and do not set.
    const double day = julianDayOfDate(2025, 1, 1, 0);
    CountingEphemeris fake(nullptr);
    fake.riseTransitAnswer = [&](double from, int body, int, int event) -> std::optional<double> {
        const bool rise = (event & rise_event::rise) != 0;
        switch (body) {
        case ephemeris_body::sun:
            return std::nullopt;
        case ephemeris_body::moon:
            return rise ? day + 0.75 : from + 0.5208333333333334;
        case ephemeris_body::mars:
            return rise ? day + 0.1 : from + 2.25;
        default:
            return rise ? std::optional<double>(day + 0.2) : std::nullopt;
        }
    };
    fake.calcBodyAnswer = [](int, int, double) { return BodyPosition {}; };
    const EphemerisOverride use(fake);
    const auto rows = computeRisingSetting(kDate, AppSettings {}, kChennai);
    EXPECT_FALSE(rows[0].riseTime || rows[0].riseLongitude || rows[0].setTime || rows[0].akasHours);
    EXPECT_NEAR(*rows[1].akasHours, 12.5, 1e-6);
    EXPECT_NEAR(*rows[2].akasHours, 54.0, 1e-6);
    EXPECT_TRUE(rows[3].riseTime && rows[3].riseLongitude);
    EXPECT_FALSE(rows[3].setTime || rows[3].akasHours);
}

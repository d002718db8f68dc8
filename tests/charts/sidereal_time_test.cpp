#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "charts/sidereal_time.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

// Local sidereal time in hours from swetest's ARMC line (the right ascension of the meridian).
double oracleLocalSiderealTime(const QString& date, const QString& time, double eastLongitude)
{
    const std::string out = test::runSwetest({QStringLiteral("-b") + date, QStringLiteral("-ut") + time,
        QStringLiteral("-p0"), QStringLiteral("-house%1,0,P").arg(eastLongitude)});
    std::smatch m;
    const std::regex armc(R"(ARMC\s+(\d+)°\s*(\d+)'\s*([\d.]+))");
    if (!std::regex_search(out, m, armc)) {
        ADD_FAILURE() << "no ARMC in swetest output:\n" << out;
        return -1.0;
    }
    return (std::stod(m[1]) + std::stod(m[2]) / 60.0 + std::stod(m[3]) / 3600.0) / 15.0;
}

TEST(LocalSiderealTime, AgreesWithTheSwissEphemeris)
{
    struct Case {
        Moment moment;
        double longitude;
        const char* date; // swetest date: "jul" and "greg" name the calendar of the fields
        const char* time;
    };
    const Case cases[] = {
        // swetest -b1.1.2000greg -ut12:00:00 -p0 -house0,0,P
        {momentOfUtc(2000, 1, 1, 12, 0, 0), 0.0, "1.1.2000greg", "12:00:00"},
        {momentOfUtc(1985, 7, 15, 1, 30, 45, 999000), 77.2, "15.7.1985greg", "1:30:45"},
        {momentOfUtc(2024, 3, 20, 23, 59, 59), -122.4, "20.3.2024greg", "23:59:59"},
        {momentOfUtc(2024, 3, 20, 3, 0, 0), 170.0, "20.3.2024greg", "3:00:00"},
        // The reform: 15 October 1582 on is Gregorian, 14 October and before Julian.
        {momentOfUtc(1582, 10, 15, 6, 0, 0), 10.0, "15.10.1582greg", "6:00:00"},
        {momentOfUtc(1582, 10, 14, 6, 0, 0), 10.0, "14.10.1582jul", "6:00:00"},
        {momentOfUtc(1200, 5, 1, 18, 0, 0), -45.0, "1.5.1200jul", "18:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const double lst = localSiderealTime(c.moment, c.longitude);
        EXPECT_GE(lst, 0.0);
        EXPECT_LT(lst, 24.0);
        double expected
            = oracleLocalSiderealTime(QString::fromLatin1(c.date), QString::fromLatin1(c.time), c.longitude);
        EXPECT_NEAR(lst, expected, 1e-7);
    }
}

} // namespace
} // namespace kelvora

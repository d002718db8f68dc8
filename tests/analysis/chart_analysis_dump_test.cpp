#include <sstream>

#include <gtest/gtest.h>

#include "analysis/chart_analysis_dump.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

TEST(AnalysisDump, HoldsEveryLayerDayDetailsDasasAndStrengths)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    const AppSettings settings = newSettings();
    ChartAnalysisCaches caches;
    const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    const auto analysis = computeChartAnalysis(record, settings, environment, caches);
    const Json dump = chartAnalysisJson(*analysis, settings);

    EXPECT_EQ(dump.at("moment"), "1985-07-15T10:30:15Z");
    EXPECT_EQ(dump.at("settings").at("ayanamsaType"), "krishnamurtiRefined");
    for (const char* layer : {"natal", "transit", "progression", "rotated", "annual"}) {
        SCOPED_TRACE(layer);
        const Json& bodies = dump.at("layers").at(layer).at("bodies");
        ASSERT_EQ(bodies.size(), 13u);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(bodies[i].at("index"), static_cast<int>(i));
            for (const char* key :
                {"longitude", "latitude", "speed", "sign", "nakshatra", "pada", "starLord", "subLord"}) {
                EXPECT_TRUE(bodies[i].contains(key)) << key;
            }
        }
        EXPECT_EQ(dump.at("layers").at(layer).at("cusps").size(), 12u);
    }

    // Expected values: swetest -b15.7.1985 -ut10:30:15 -sid5 -p01 -fPls -head -eswe
    // (Swiss Ephemeris 2.10.03, data files of Debian's swe-basic-data)
    std::istringstream oracle(
        test::runSwetest({QStringLiteral("-b15.7.1985"), QStringLiteral("-ut10:30:15"), QStringLiteral("-sid5"),
            QStringLiteral("-p01"), QStringLiteral("-fPls"), QStringLiteral("-head"), QStringLiteral("-eswe")}));
    const Json& natal = dump.at("layers").at("natal").at("bodies");
    for (int body = 0; body < 2; ++body) {
        std::string name;
        double longitude = 0;
        double speed = 0;
        oracle >> name >> longitude >> speed;
        EXPECT_NEAR(natal[body].at("longitude").get<double>(), longitude, 1e-6) << name;
        EXPECT_NEAR(natal[body].at("speed").get<double>(), speed, 1e-6) << name;
    }
    // The Sun at 89.32° is in Gemini, nakshatra Punarvasu (6), pada 3, star lord Jupiter.
    EXPECT_EQ(natal[0].at("sign"), 2);
    EXPECT_EQ(natal[0].at("nakshatra"), 6);
    EXPECT_EQ(natal[0].at("pada"), 3);
    EXPECT_EQ(natal[0].at("starLord"), 4);
    EXPECT_TRUE(dump.at("layers").at("progression").at("bodies")[0].at("latitude").is_null());

    const Json& day = dump.at("dayDetails");
    EXPECT_EQ(day.at("weekday"), "monday");
    EXPECT_LT(day.at("sunrise").get<std::string>(), "1985-07-15T10:30:15Z");
    EXPECT_GT(day.at("nextSunrise").get<std::string>(), "1985-07-15T10:30:15Z");

    const Json& vimshottari = dump.at("dasas").at("vimshottari");
    ASSERT_EQ(vimshottari.size(), 9u);
    EXPECT_EQ(vimshottari[0].at("sub").size(), 9u);
    EXPECT_FALSE(vimshottari[0].at("sub")[0].contains("sub")); // two levels only
    // Dasa periods are given in UTC: the first one ends where the second begins.
    EXPECT_EQ(vimshottari[0].at("end"), vimshottari[1].at("start"));
    for (const char* system : {"yogini", "ashtottari", "jaiminiChara", "jaiminiSthira", "muddha", "patyayini"}) {
        EXPECT_FALSE(dump.at("dasas").at(system).empty()) << system;
    }
    EXPECT_EQ(dump.at("ashtakavarga").size(), 8u);
    EXPECT_EQ(dump.at("shadbala").size(), 7u);
    EXPECT_EQ(dump.at("bhavaBala").size(), 12u);
}

} // namespace
} // namespace kelvora

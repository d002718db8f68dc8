/*
 * Checks the JSON form of a chart analysis in three ways: against swetest for positions and cusps,
 * against its own parts for totals and periods, and against the streamed form byte for byte.
 * Stored fixtures go through fixtureSettings and dumpOf, which build the analysis and its dump
 * from one record. The house check takes the birth moment and place from that analysis, so both
 * sides start from the same input. The clock is fixed at 1 January 2025, 06:30 UTC, so the results
 * do not depend on the day of the run.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/chart_analysis_dump.h"
#include "astro/kp_horary_tables.h"
#include "charts/chart_moment.h"
#include "common/json_stream.h"
#include "common/math_util.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

// Walks one chart's dump from top to bottom: first the shape of the layers, then Sun and Moon
// against swetest, then the day details, dasas and strength lists.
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
        // An assertion rather than an expectation, because the Sun and Moon checks further down
        // index into these lists.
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
    // The option -p01 asks for Sun and Moon, printed in the order of list entries 0 and 1. If the
    // tool prints nothing, the extraction fails, longitude stays 0 and the comparison with the
    // Sun's 89.32 fails.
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
    // 89.32 / 13.333 is 6.7, so nakshatra 6; 89.32 / 3.333 is 26.8, and 26 % 4 + 1 gives pada 3.
    EXPECT_EQ(natal[0].at("nakshatra"), 6);
    EXPECT_EQ(natal[0].at("pada"), 3);
    EXPECT_EQ(natal[0].at("starLord"), 4);
    // Progressed points carry no latitude; the key is present with null, which is why the key
    // check above still passes for this layer.
    EXPECT_TRUE(dump.at("layers").at("progression").at("bodies")[0].at("latitude").is_null());

    const Json& day = dump.at("dayDetails");
    EXPECT_EQ(day.at("weekday"), "monday");
    // The moments are texts of one fixed-width UTC format, so comparing them as strings compares
    // them in time.
    EXPECT_LT(day.at("sunrise").get<std::string>(), "1985-07-15T10:30:15Z");
    EXPECT_GT(day.at("nextSunrise").get<std::string>(), "1985-07-15T10:30:15Z");

    const Json& vimshottari = dump.at("dasas").at("vimshottari");
    // Must hold before the entries 0 and 1 are read below.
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

// The fixture charts of tests/data/dump, with the settings their stored outputs use, and what those
// settings ask of swetest: the ayanamsa number and the letters of the KP and the vedic house system.
struct DumpFixture {
    const char* chart;
    const char* settings; // over the defaults, as kelvora-dump reads it; none for the defaults
    const char* sid;
    char kpSystem;
    char vedicSystem;
};
// A chart may appear twice with different settings. The rows with north_lahiri.json ask swetest
// for another ayanamsa and use the letter P for both house systems, so there the vedic cusps are
// checked as Placidus.
constexpr DumpFixture kDumpFixtures[] = {
    {"delhi.kvra", nullptr, "-sid5", 'P', 'S'},
    {"new_york.kvra", nullptr, "-sid5", 'P', 'S'},
    {"sydney.kvra", nullptr, "-sid5", 'P', 'S'},
    {"reykjavik.kvra", nullptr, "-sid5", 'P', 'S'},
    {"delhi.kvra", "north_lahiri.json", "-sid1", 'P', 'P'},
    {"new_york.kvra", "north_lahiri.json", "-sid1", 'P', 'P'},
    {"horary_delhi.kvra", nullptr, "-sid5", 'P', 'S'},
};

// Lays the fixture's settings over the defaults one top-level key at a time: a key in the file
// replaces the whole default value, and keys it leaves out keep theirs. The merge is done on the
// JSON form so that the result passes through settingsFromJson like stored settings.
AppSettings fixtureSettings(const DumpFixture& fixture)
{
    Json map = settingsToJson(newSettings());
    if (fixture.settings != nullptr) {
        const Json given = parseJson(test::readFile(test::dataPath(QStringLiteral("dump/") + fixture.settings)));
        for (const auto& [key, value] : given.items()) {
            map[key] = value;
        }
    }
    return settingsFromJson(map);
}

// Keeps the analysis beside its dump, because the swetest call needs the birth moment and place as
// numbers while the expectations read the JSON.
struct FixtureDump {
    std::shared_ptr<const ChartAnalysis> analysis;
    Json dump;
};

// Runs a fixture through the whole path from file to dump. The caches are local, so each call
// computes from scratch and no fixture can be served with layers of another.
FixtureDump dumpOf(const DumpFixture& fixture)
{
    // Comes before the analysis because the horary fixture's houses are cast for a degree from
    // these tables.
    loadKpHoraryTables();
    auto record = std::make_shared<ChartRecord>(
        chartRecordFromJson(parseJson(test::readFile(test::dataPath(QStringLiteral("dump/") + fixture.chart)))));
    const AppSettings settings = fixtureSettings(fixture);
    ChartAnalysisCaches caches;
    const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    auto analysis = computeChartAnalysis(record, settings, environment, caches);
    Json dump = chartAnalysisJson(*analysis, settings);
    // The dump has been built from the analysis by now, so handing the pointer over is the last
    // use of it here.
    return {std::move(analysis), std::move(dump)};
}

// Shortest distance between two angles, from 0 to 180. For 1 and 359 the difference -358 becomes
// 2, and the smaller of 2 and 358 is 2; a plain subtraction would report 358 for two neighbouring
// cusps on either side of 0.
double angleGap(double a, double b)
{
    const double d = posMod(a - b, 360.0);
    return std::min(d, 360.0 - d);
}

// The dump written as it goes has the bytes of the whole tree, also where parts are null or left
// out: a polar day without its sunrise, a chart dated after the transit moment (no annual layer
// nor its dasas), and a tree of only the two levels printed.
TEST(AnalysisDump, WrittenAsItGoesHasTheBytesOfTheTree)
{
    // The two flags say what the dump is expected to hold: annual for the annual layer's dasas,
    // sunrise for a sunrise that is not null.
    struct Case {
        const char* name;
        const char* date;
        const char* latitude;
        const char* longitude;
        int vimshottariLevels;
        bool annual, sunrise;
    };
    const Case cases[] = {
        {"Delhi", "15/07/1985", "28.6139", "77.209", kVimshottariLevels, true, true},
        {"Delhi, two levels", "15/07/1985", "28.6139", "77.209", 2, true, true},
        {"Tromso midnight sun", "21/06/1990", "69.65", "18.96", 2, true, false},
        {"after the transit", "15/07/2030", "28.6139", "77.209", 2, false, true},
    };
    const AppSettings settings = newSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own record and caches, so only the fields set below differ from the
        // Delhi chart.
        auto record = std::make_shared<ChartRecord>(test::delhiChart());
        record->date = QString::fromLatin1(c.date);
        record->latitude = QString::fromLatin1(c.latitude);
        record->longitude = QString::fromLatin1(c.longitude);
        ChartAnalysisCaches caches;
        AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
        environment.vimshottariLevels = c.vimshottariLevels;
        const auto analysis = computeChartAnalysis(record, settings, environment, caches);

        char* data = nullptr;
        std::size_t size = 0;
        // The C library grows this buffer itself. The pointer and size are valid only after a
        // flush or close, so they are read after fclose, and the block must be released with free.
        std::FILE* file = open_memstream(&data, &size);
        ASSERT_NE(file, nullptr);
        {
            // The inner block ends the writer's life before the file it writes to is closed.
            JsonStreamWriter writer(file);
            writeChartAnalysisJson(writer, *analysis, settings);
            EXPECT_TRUE(writer.flush());
        }
        std::fclose(file);
        const std::string text(data, size);
        std::free(data);
        const Json tree = chartAnalysisJson(*analysis, settings);
        EXPECT_EQ(text, jsonPretty(tree));
        // Holds for every case, since the smallest request is two levels: nine periods with nine
        // sub-periods each.
        EXPECT_EQ(tree.at("dasas").at("vimshottari").at(0).at("sub").size(), 9u);
        EXPECT_EQ(tree.at("dasas").contains("muddha"), c.annual);
        // With the midnight sun the key stays in the dump with a null value, unlike the annual
        // dasas, whose key is missing altogether.
        EXPECT_EQ(tree.at("dayDetails").at("sunrise").is_null(), !c.sunrise);
    }
}

// Compares the ascendant and both sets of twelve cusps with swetest, and checks the derived sign,
// nakshatra and pada against the longitude.
TEST(AnalysisDump, AscendantAndCuspsAgreeWithSwetest)
{
    for (const DumpFixture& fixture : kDumpFixtures) {
        const FixtureDump result = dumpOf(fixture);
        const ChartAnalysis& chart = *result.analysis;
        const Json& dump = result.dump;
        // swetest -bj<jd> -ut -sid<n> -p0 -fPls -house<lon>,<lat>,<letter> -head -eswe
        // (the KP system, then the vedic one; the horary chart's houses are cast for its table degree,
        // so only its vedic system is checked against the chart's own ascendant below)
        const QString date = QStringLiteral("-bj%1").arg(julianDayOf(chart.birth.universal), 0, 'f', 10);
        // Runs swetest once for one house letter with the date and place of the chart. The tenth
        // decimal of a Julian day is 8.64 microseconds, about 4e-8 degrees of the Earth's turning,
        // so rounding the text does not use up the tolerance of 1e-6. The -house option takes the
        // longitude before the latitude.
        auto oracle = [&](char letter) {
            return test::swetestValues(test::runSwetest({date, QStringLiteral("-ut"), QString::fromLatin1(fixture.sid),
                QStringLiteral("-p0"), QStringLiteral("-fPls"),
                QStringLiteral("-house%1,%2,%3")
                    .arg(chart.birth.place.longitude, 0, 'f', 12)
                    .arg(chart.birth.place.latitude, 0, 'f', 12)
                    .arg(letter),
                QStringLiteral("-head"), QStringLiteral("-eswe")}));
        };
        SCOPED_TRACE(testing::Message() << fixture.chart << " " << (fixture.settings ? fixture.settings : ""));
        const Json& ascendant = dump.at("ascendant");
        const double longitude = ascendant.at("longitude").get<double>();
        // The casts round down to the 0-based part the longitude stands in. For 95 degrees: 95 /
        // 30 gives sign 3, 95 / 13.333 gives nakshatra 7, and 95 / 3.333 gives 28, so 28 % 4 + 1
        // is pada 1.
        EXPECT_EQ(ascendant.at("sign"), static_cast<int>(longitude / 30.0));
        EXPECT_EQ(ascendant.at("nakshatra"), static_cast<int>(longitude / (40.0 / 3.0)));
        EXPECT_EQ(ascendant.at("pada"), static_cast<int>(longitude / (10.0 / 3.0)) % 4 + 1);
        const Json& vedic = dump.at("vedicHouses");
        EXPECT_EQ(vedic.at("houseSystem"), fixture.vedicSystem == 'S' ? "sripati" : "placidus");
        if (std::string(fixture.chart).starts_with("horary")) {
            // Exact equality is intended: the ascendant of a horary chart is its first KP cusp,
            // not a second computation of it.
            EXPECT_EQ(longitude, dump.at("layers").at("natal").at("cusps")[0].get<double>());
            continue;
        }

        const auto kp = oracle(fixture.kpSystem);
        // Without this entry the lookup on the next line would throw instead of reporting a failed
        // expectation.
        ASSERT_EQ(kp.count("Ascendant"), 1u);
        EXPECT_LT(angleGap(longitude, kp.at("Ascendant").first), 1e-6);
        const auto expectedVedic = oracle(fixture.vedicSystem);
        for (int h = 0; h < 12; ++h) {
            SCOPED_TRACE(h + 1);
            const std::string house = "house" + std::to_string(h + 1);
            // angleGap rather than a plain difference, because a cusp near 0 Aries may come out
            // just below 360 on one side.
            EXPECT_LT(angleGap(dump.at("layers").at("natal").at("cusps")[h].get<double>(), kp.at(house).first), 1e-6);
            EXPECT_LT(angleGap(vedic.at("cusps")[h].get<double>(), expectedVedic.at(house).first), 1e-6);
            // Sripati cusps start their houses; the cusps of the other systems are their middles.
            const char* own = fixture.vedicSystem == 'S' ? "bhavaStarts" : "bhavaMiddles";
            EXPECT_EQ(vedic.at(own)[h], vedic.at("cusps")[h]);
            // The index wraps, so the twelfth house (h = 11) ends where the first one starts.
            EXPECT_EQ(vedic.at("bhavaEnds")[h], vedic.at("bhavaStarts")[(h + 1) % 12]);
        }
    }
}

// Adds the printed components up again and compares them with the printed totals, for strengths,
// bindus and the dasa balance. It expects numbers throughout, so a fixture needs a sunrise on its
// day: without one some components are null.
TEST(AnalysisDump, ComponentsAddUpToThePrintedTotals)
{
    for (const DumpFixture& fixture : kDumpFixtures) {
        SCOPED_TRACE(testing::Message() << fixture.chart << " " << (fixture.settings ? fixture.settings : ""));
        const Json dump = dumpOf(fixture).dump;
        const char* const planets[] = {"sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn"};
        const Json& shadbala = dump.at("shadbalaComponents");
        ASSERT_EQ(shadbala.size(), 7u);
        for (std::size_t p = 0; p < 7; ++p) {
            SCOPED_TRACE(planets[p]);
            const Json& c = shadbala[p];
            // Adds the named components of the planet in c.
            auto sum = [&](std::initializer_list<const char*> keys) {
                double total = 0;
                for (const char* key : keys) {
                    total += c.at(key).get<double>();
                }
                return total;
            };
            EXPECT_EQ(c.at("planet"), planets[p]);
            EXPECT_NEAR(sum({"uchcha", "saptavargaja", "ojayugma", "kendradi", "drekkana"}), c.at("sthana"), 1e-9);
            EXPECT_NEAR(sum({"natonnata", "paksha", "tribhaga", "varsha", "masa", "dina", "hora", "ayana", "yuddha"}),
                c.at("kaala"), 1e-9);
            EXPECT_NEAR(sum({"sthana", "dig", "kaala", "cheshta", "naisargika", "drik"}), c.at("total"), 1e-9);
            EXPECT_EQ(c.at("total"), dump.at("shadbala")[p]);
            // 60 points make one rupa, so a total of 390 reads as 6.5 rupas.
            EXPECT_NEAR(c.at("rupas").get<double>() * 60.0, c.at("total"), 1e-9);
            // The ratio is the total over the required minimum: 429 against 390 gives 1.1.
            EXPECT_NEAR(c.at("ratio").get<double>() * c.at("requiredMinimum").get<double>(), c.at("total"), 1e-9);
            // One planet each holds the weekday (45) and hora (60) offices.
            EXPECT_TRUE(c.at("dina") == 0.0 || c.at("dina") == 45.0);
        }
        // Entry 0 is the Sun and entry 3 is Mercury, in the order of the planets array.
        EXPECT_EQ(shadbala[0].at("requiredMinimum"), 390.0);
        EXPECT_EQ(shadbala[3].at("requiredMinimum"), 420.0);

        const Json& bhava = dump.at("bhavaBalaComponents");
        ASSERT_EQ(bhava.size(), 12u);
        for (std::size_t h = 0; h < 12; ++h) {
            EXPECT_EQ(bhava[h].at("house"), static_cast<int>(h) + 1);
            EXPECT_NEAR(bhava[h].at("lordStrength").get<double>() + bhava[h].at("dig").get<double>()
                    + bhava[h].at("drik").get<double>(),
                bhava[h].at("total"), 1e-9);
            EXPECT_EQ(bhava[h].at("total"), dump.at("bhavaBala")[h]);
        }

        // Labelled rows, ascendant first; the unlabelled list keeps it last. The sarva row adds the
        // seven planets' rows: 337 bindus in all.
        const Json& rows = dump.at("ashtakavargaRows");
        ASSERT_EQ(rows.size(), 9u);
        const char* const bodies[] = {"ascendant", "sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn"};
        // These row totals do not depend on the chart, so every fixture must give them. Without
        // the ascendant's 49 they add up to 48 + 49 + 39 + 54 + 56 + 52 + 39 = 337.
        const int totals[] = {49, 48, 49, 39, 54, 56, 52, 39};
        for (std::size_t r = 0; r < 8; ++r) {
            EXPECT_EQ(rows[r].at("body"), bodies[r]);
            // Maps the labelled order to the unlabelled one: row 0 (ascendant) is entry 7, row 1
            // (sun) is entry 0, row 7 (saturn) is entry 6.
            EXPECT_EQ(rows[r].at("points"), dump.at("ashtakavarga")[r == 0 ? 7 : r - 1]);
            EXPECT_EQ(rows[r].at("total"), totals[r]);
        }
        EXPECT_EQ(rows[8].at("body"), "sarva");
        EXPECT_EQ(rows[8].at("total"), 337);
        for (std::size_t sign = 0; sign < 12; ++sign) {
            int sum = 0;
            // Starts at 1 because the ascendant's row does not count towards the sarva row.
            for (std::size_t r = 1; r < 8; ++r) {
                sum += rows[r].at("points")[sign].get<int>();
            }
            EXPECT_EQ(rows[8].at("points")[sign], sum);
        }

        // The balance runs out when the first period ends; years, months and days add up to it.
        const Json& balance = dump.at("vimshottariBalance");
        const Json& first = dump.at("dasas").at("vimshottari")[0];
        EXPECT_EQ(balance.at("lord"), first.at("lord"));
        EXPECT_EQ(balance.at("end"), first.at("end"));
        // Counts in years of 12 months of 30 days: 2 years, 6 months and 18 days are 2 + 0.5 +
        // 0.05 = 2.55. That is also why the days must stay below 30.
        EXPECT_NEAR(balance.at("years").get<double>() + balance.at("months").get<double>() / 12.0
                + balance.at("days").get<double>() / 360.0,
            balance.at("remainingYears"), 1e-9);
        EXPECT_LT(balance.at("days").get<double>(), 30.0);
        // Zero is excluded and one allowed: a birth at the very start of the first period has all
        // of it left.
        EXPECT_GT(balance.at("remainingFraction").get<double>(), 0.0);
        EXPECT_LE(balance.at("remainingFraction").get<double>(), 1.0);

        // Every element at birth holds the birth moment; the weekday is the day details' one.
        const Json& birth = dump.at("birth");
        const std::string moment = dump.at("moment");
        for (const char* element : {"tithi", "nakshatra", "yoga", "karana", "weekday"}) {
            SCOPED_TRACE(element);
            // The start belongs to the element and the end to the next one, so a birth exactly on
            // a boundary counts to the element that begins there.
            EXPECT_LE(birth.at(element).at("start").get<std::string>(), moment);
            EXPECT_GT(birth.at(element).at("end").get<std::string>(), moment);
        }
        EXPECT_EQ(birth.at("weekday").at("key"), dump.at("dayDetails").at("weekday"));
        // The weekday runs from sunrise to sunrise, not from midnight, so its limits must be the
        // same texts as in the day details.
        EXPECT_EQ(birth.at("weekday").at("start"), dump.at("dayDetails").at("sunrise"));
        EXPECT_EQ(birth.at("weekday").at("end"), dump.at("dayDetails").at("nextSunrise"));
        // The Moon's nakshatra in the chart's ayanamsa is the birth nakshatra.
        EXPECT_EQ(birth.at("nakshatra").at("index"), dump.at("layers").at("natal").at("bodies")[1].at("nakshatra"));
    }
}

} // namespace
} // namespace kelvora

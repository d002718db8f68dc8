/*
 * Checks that a body number leads to the right entry of a 13-entry body list, first by the numbers
 * alone and then on a computed chart. The chart test looks the entry up through bodyListIndex and
 * compares it with the stored dump, which is indexed by the body number directly.
 */
#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "astro/body_index.h"
#include "common/json.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

TEST(BodyListIndex, EveryBodyHasItsOwnEntryAndOtherNumbersTheFirst)
{
    for (int body = 0; body <= 12; ++body) {
        EXPECT_EQ(bodyListIndex(body), body) << body;
    }
    // 13 and -1 lie just outside the two ends of the valid range; both fall back to entry 0.
    for (const int other : {13, -1, 14, 100}) {
        EXPECT_EQ(bodyListIndex(other), 0) << other;
    }
}

// The entry selected for Uranus holds Uranus and not Ketu, as the chart dump prints the fixture.
TEST(BodyListIndex, SelectsUranusInTheNatalPointsOfAChart)
{
    const auto record = std::make_shared<ChartRecord>(
        chartRecordFromJson(parseJson(test::readFile(test::dataPath(QStringLiteral("dump/delhi.kvra"))))));
    const Json dumped = parseJson(test::readFile(test::dataPath(QStringLiteral("dump/delhi.json"))));
    ChartAnalysisCaches caches;
    const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    const auto analysis = computeChartAnalysis(record, newSettings(), environment, caches);

    const Json& bodies = dumped.at("layers").at("natal").at("bodies");
    for (const int body : {body::ketu, body::uranus, body::fortuna}) {
        SCOPED_TRACE(body);
        const ChartPoint& point = analysis->natalPoints->at(static_cast<size_t>(bodyListIndex(body)));
        EXPECT_EQ(point.index, body);
        // Exact equality holds only if the stored text keeps enough digits to restore the same
        // double.
        EXPECT_EQ(point.longitude, bodies.at(static_cast<size_t>(body)).at("longitude").get<double>());
    }
    // Uses Ketu's stored longitude as the counterexample, so an index that slipped to Ketu's entry
    // fails here.
    EXPECT_NE(analysis->natalPoints->at(static_cast<size_t>(bodyListIndex(body::uranus))).longitude,
        bodies.at(body::ketu).at("longitude").get<double>());
}

} // namespace
} // namespace kelvora

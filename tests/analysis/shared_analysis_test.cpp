// One analysis read from several threads at once, as the interface thread and a PDF worker do.
// The ThreadSanitizer build (KELVORA_TSAN) runs this file on its own to prove that reading a shared
// analysis writes nothing unguarded.
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "analysis/chart_analysis_dump.h"
#include "astro/kp_lord_chain.h"
#include "support/chart_fixtures.h"

namespace kelvora {
namespace {

constexpr ChartLayer kLayers[]
    = {ChartLayer::natal, ChartLayer::transit, ChartLayer::annual, ChartLayer::progression, ChartLayer::rotated};

struct AnalysisRead {
    std::vector<std::vector<int>> pointChains;
    std::vector<std::vector<int>> copiedPointChains;
    std::vector<std::vector<int>> cuspChains;
    std::string dump;

    friend bool operator==(const AnalysisRead&, const AnalysisRead&) = default;
};

// What the pages and kelvora-dump read of an analysis: the lord chain of every point and cusp,
// of copies of the points (a copy taken while another thread fills the original's chain), and
// the dump JSON.
AnalysisRead readAnalysis(const ChartAnalysis& analysis, const AppSettings& settings)
{
    AnalysisRead read;
    for (const ChartLayer layer : kLayers) {
        for (const ChartPoint& point : analysis.pointsOf(layer)) {
            read.pointChains.push_back(pointLordChain(point));
            read.pointChains.push_back({pointStarLord(point), pointSubLord(point)});
        }
        const std::vector<ChartPoint> copies = analysis.pointsOf(layer);
        for (const ChartPoint& copy : copies) {
            read.copiedPointChains.push_back(pointLordChain(copy));
        }
        for (const HouseCusp& cusp : analysis.cuspsOf(layer)) {
            read.cuspChains.push_back(cuspLordChain(cusp));
            read.cuspChains.push_back({cuspStarLord(cusp), cuspSubLord(cusp)});
        }
    }
    read.dump = chartAnalysisJson(analysis, settings).dump();
    return read;
}

TEST(SharedAnalysis, FourThreadsAtOnceReadWhatOneThreadReads)
{
    const AppSettings settings = newSettings();
    const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    const auto analyse = [&](const std::shared_ptr<ChartRecord>& record) {
        ChartAnalysisCaches caches;
        return computeChartAnalysis(record, settings, environment, caches);
    };
    // The reference comes from a second analysis of the same chart, so that the shared one is
    // first read (and its chains first filled) by the four threads together.
    const auto referenceRecord = std::make_shared<ChartRecord>(test::delhiChart());
    const AnalysisRead expected = readAnalysis(*analyse(referenceRecord), settings);
    ASSERT_EQ(expected.pointChains.size(), 2u * (4 * 13 + 13)); // the rotated layer reads the natal points
    ASSERT_EQ(expected.cuspChains.size(), 2u * 5 * 12);

    const auto record = std::make_shared<ChartRecord>(test::delhiChart());
    const std::shared_ptr<const ChartAnalysis> shared = analyse(record);
    constexpr int kThreads = 4;
    std::vector<AnalysisRead> reads(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            reads[static_cast<std::size_t>(i)] = readAnalysis(*shared, settings);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_TRUE(reads[static_cast<std::size_t>(i)] == expected) << "thread " << i;
    }
}

} // namespace
} // namespace kelvora

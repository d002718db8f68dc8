#include <gtest/gtest.h>

#include "documents/chart_files.h"
#include "program_fixture.h"
#include "startup/view/root_app_state.h"

using namespace kelvora;
using namespace kelvora::test;

// A save in the program goes through the sync service: before any account is connected the chart
// gets its cloud id and birth-data snapshot, the file is written whole, and nothing is queued.
TEST(ProgramChartSync, ASaveGivesTheChartItsCloudIdentityThroughTheSyncService)
{
    FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        auto* root = window.findChild<RootAppState*>();
        ASSERT_TRUE(root && root->documents());
        root->documents()->saveChart();
        const Json saved = readChartFile(chart);
        EXPECT_TRUE(saved.contains("cloudGuid") && saved["cloudGuid"].is_string());
        EXPECT_TRUE(saved.contains("cloudMatch") && saved["cloudMatch"].is_object());
        EXPECT_FALSE(saved.contains("cloudScope"));
    });
}

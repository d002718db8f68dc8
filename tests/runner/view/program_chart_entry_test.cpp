#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "dialogs/view/city_search_field.h"
#include "documents/view/main_screen.h"
#include "program_fixture.h"
#include "runner_fixture.h"
#include "shell/view/main_window.h"
#include "support/test_support.h"
#include "tools_ui/view/date_time_text_field.h"

using namespace kelvora;
using namespace kelvora::test;

// A chart of New York City (city 161410 of the shipped places database, America/New_York) born at
// noon on 15 January 1990 at -05:00. Modified to 15 July, its looked-up city gives the summer offset
// at the cast, as a city picked again would.
TEST(ProgramChartEntry, AModifiedChartMovedIntoSummerCastsAtTheSummerOffset)
{
    const FreshHome home;
    const QString path = chartInHome(home, QStringLiteral("new_york_january.kvra"));
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, path));
        const auto chart = screen.documents().activeChart().value();
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->timeZone, QStringLiteral("-05:00"));

        QTest::keyClick(&screen, Qt::Key_M, Qt::ControlModifier);
        ChartEntryDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = visibleTopLevel<ChartEntryDialog>()) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return dialog->pickedCityId() == 161410; })) << "the city lookup did not answer";
        EXPECT_EQ(dialog->cityField()->text(), QStringLiteral("New York City"));
        // The fields show the chart's own offsets until the cast.
        EXPECT_EQ(dialog->timeZoneField()->text(), QStringLiteral("-05:00"));
        EXPECT_EQ(dialog->dstField()->text(), QStringLiteral("+00:00"));

        QLineEdit* date = dialog->dateField();
        QTest::mouseClick(date, Qt::LeftButton);
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, QStringLiteral("15/07/1990"));
        QTest::mouseClick(dialog->castButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([] { return visibleTopLevel<ChartEntryDialog>() == nullptr; }))
            << "the dialog did not cast";

        EXPECT_EQ(chart->date, QStringLiteral("15/07/1990"));
        EXPECT_EQ(chart->timeZone, QStringLiteral("-05:00"));
        EXPECT_EQ(chart->dstOffset, QStringLiteral("+01:00"));
        const ChartBirth birth = chartBirthOf(*chart);
        EXPECT_EQ(birth.zoneOffset + birth.dstOffset, std::chrono::hours(-4));
        // Noon at -04:00 is 16:00 UT.
        EXPECT_EQ(birth.universal, momentOfUtc(1990, 7, 15, 16, 0, 0));
    });
}

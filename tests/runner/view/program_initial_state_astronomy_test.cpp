#include <QComboBox>
#include <QLineEdit>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "charts/date_time_fields.h"
#include "charts/utc_offset_text.h"
#include "dialogs/view/astronomy_calculator_dialogs.h"
#include "dialogs/view/city_search_field.h"
#include "dialogs/view/eclipse_screens.h"
#include "dialogs/view/rising_setting_screen.h"
#include "dialogs/view/transit_search_tool.h"
#include "panchang_ui/panchang_inputs.h"
#include "panchang_ui/view/panchang_screen.h"
#include "printing/view/transit_report_dialog.h"
#include "program_initial_state_screens.h"

using namespace kelvora;
using namespace kelvora::test;
using namespace std::chrono;

namespace {

constexpr year_month_day kLastOfJanuary {year(2027), January, day(31)};

} // namespace

// Every tool of the present opens on the computer's date even in the last half hour of a month,
// with the default place where it takes one.
TEST(ProgramInitialAstronomyState, TheCalculatorsStartFromTheComputersPresent)
{
    const FreshHome home;
    const LocalDateTime late {kLastOfJanuary, 23, 30, 0};
    const FixedPresent present(momentOfComputerClock(late));
    runProgram([&](MainWindow& window, MainScreen&) {
        const QString defaultCity = applicationPlaceLookup()(applicationDefaultPlace().cityId)->city.name;
        openRegistered<GhatiCalculator>(window, QStringLiteral("ghatiCalculator"), [&](GhatiCalculator& ghati) {
            EXPECT_EQ(ghati.date(), kLastOfJanuary);
            EXPECT_EQ(ghati.ghatiField()->text(), QStringLiteral("00:00:00"));
            EXPECT_EQ(ghati.cityField()->text(), defaultCity);
        });
        openRegistered<AyanamsaCalculator>(
            window, QStringLiteral("ayanamsaCalculator"), [&](AyanamsaCalculator& ayanamsa) {
                QStringList offered;
                for (int i = 0; i < ayanamsa.kindBox()->count(); ++i) {
                    offered << ayanamsa.kindBox()->itemData(i).toString();
                }
                EXPECT_EQ(offered,
                    (QStringList {"Krishnamurti", "Krishnamurti-IAU2006", "Lahiri", "Raman", "Yukteshwar", "Bhasin",
                        "Fagan/Bradley"}));
                EXPECT_EQ(ayanamsa.kindName(), QStringLiteral("Krishnamurti"));
                EXPECT_EQ(ayanamsa.dateTime(), late);
            });
        openRegistered<SiderealTimeCalculator>(
            window, QStringLiteral("siderealTimeCalculator"), [&](SiderealTimeCalculator& sidereal) {
                EXPECT_EQ(sidereal.dateTime(), late);
                EXPECT_EQ(sidereal.cityField()->text(), QString());
            });
        openRegistered<RisingSettingScreen>(window, QStringLiteral("risingSetting"),
            [&](RisingSettingScreen& rising) { EXPECT_EQ(rising.startDate(), kLastOfJanuary); });
        const struct {
            const char* key;
            EclipseList list;
        } eclipses[] = {{"localSolarEclipses", EclipseList::localSolar}, {"lunarEclipses", EclipseList::lunar},
            {"solarEclipses", EclipseList::globalSolar}};
        for (const auto& e : eclipses) {
            SCOPED_TRACE(e.key);
            openRegistered<EclipseListScreen>(window, QLatin1String(e.key), [&](EclipseListScreen& screen) {
                EXPECT_EQ(screen.list(), e.list);
                EXPECT_EQ(screen.startDate(), kLastOfJanuary);
                EXPECT_EQ(screen.eclipseCount(), 5);
                EXPECT_EQ(screen.countField()->text(), QStringLiteral("5"));
                if (screen.cityField()) {
                    EXPECT_EQ(screen.cityField()->text(), QString());
                }
            });
        }
        openRegistered<TransitSearchTool>(window, QStringLiteral("transits"), [&](TransitSearchTool& search) {
            QStringList planets;
            for (int i = 0; i < search.planetBox()->count(); ++i) {
                planets << search.planetBox()->itemData(i).toString();
            }
            EXPECT_EQ(planets,
                (QStringList {
                    "ascendant", "sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu", "ketu"}));
            EXPECT_EQ(search.bodyIndex(), 13) << "the ascendant";
            EXPECT_EQ(search.searchDate(), late);
            for (const auto& level : search.choice().levelChoices) {
                EXPECT_FALSE(level.has_value());
            }
            EXPECT_FALSE(search.choice().chosenDivision);
            EXPECT_FALSE(search.nextTransitAt());
        });
    });
}

// The report starts at the present universal time read in the chart's transit zone (its offset plus
// its daylight saving) and spans exactly one day.
TEST(ProgramInitialAstronomyState, TheTransitReportStartsNowInTheChartsTransitZone)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    const FixedPresent present(momentOfUtc(2027, 1, 31, 20, 0));
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const std::shared_ptr<ChartRecord> active = main.documents().activeChart().value();
        active->view.timeZoneTransitSeconds = 5 * 3600 + 30 * 60;
        active->view.dstOffsetTransitSeconds = 3600;
        openRegistered<TransitReportDialog>(window, QStringLiteral("transitPrint"), [&](TransitReportDialog& report) {
            EXPECT_EQ(report.zoneOffset(), seconds(6 * 3600 + 30 * 60));
            EXPECT_EQ(report.startDateField()->text(), QStringLiteral("01/02/2027"));
            EXPECT_EQ(report.startTimeField()->text(), QStringLiteral("02:30:00"));
            EXPECT_EQ(report.endDateField()->text(), QStringLiteral("02/02/2027"));
            EXPECT_EQ(report.endTimeField()->text(), QStringLiteral("02:30:00"));
            EXPECT_EQ(report.body(), 0);
            EXPECT_EQ(report.resolution(), TransitResolution::sign);
            EXPECT_FALSE(report.busy());
            EXPECT_EQ(report.progressText(), QString());
            EXPECT_FALSE(report.rows());
        });
    });
}

// Near the computer's midnight the panchang shows the date of its place, already the next day in
// a zone ahead of the computer's, with that zone's offset.
TEST(ProgramInitialAstronomyState, ThePanchangOpensOnTheDefaultPlacesOwnDate)
{
    const FreshHome home;
    const FixedPresent present(momentOfComputerClock({kLastOfJanuary, 23, 0, 0}));
    runProgram([&](MainWindow& window, MainScreen&) {
        openRegistered<PanchangScreen>(window, QStringLiteral("panchang"), [&](PanchangScreen& screen) {
            const PanchangInputs& inputs = screen.inputs();
            ASSERT_TRUE(inputs.selectedPlace);
            ASSERT_TRUE(inputs.selectedPlace->city.timeZoneId);
            const QTimeZone zone(inputs.selectedPlace->city.timeZoneId->toUtf8());
            const QDateTime there = toQDateTime(presentInstant()).toTimeZone(zone);
            ASSERT_GT(there.offsetFromUtc(), toQDateTime(presentInstant()).toLocalTime().offsetFromUtc())
                << "the default place's zone must be ahead of the computer's for this case";
            EXPECT_EQ(screen.dateField()->text(), QStringLiteral("01/02/2027"));
            EXPECT_EQ(inputs.dateText, QStringLiteral("01/02/2027"));
            EXPECT_EQ(inputs.placeText, inputs.selectedPlace->city.name);
            EXPECT_EQ(screen.placeField()->text(), inputs.selectedPlace->city.name);
            EXPECT_EQ(inputs.utcText, formatUtcOffset(seconds(there.offsetFromUtc())));
            EXPECT_FALSE(inputs.utcEditedManually);
            EXPECT_FALSE(screen.generatingPdf());
        });
    });
}

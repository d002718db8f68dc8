/*
 * Runs the whole program inside a test and reads the fields of its time-related tools just after
 * they open. A case gives runProgram a callback that receives the main window and main screen;
 * there openRegistered takes a widget type and a key and passes the opened tool to a lambda of
 * checks. FixedPresent pins the clock in the cases whose expected dates depend on it, so those
 * dates can be written out as constants. Order matters: the present, the chart's transit offsets
 * and the date order are set before the tool that shows them is opened. Searches and page builds
 * finish later, so waitFor polls for them before their results are read.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "charts/date_time_fields.h"
#include "charts/transit_search.h"
#include "charts/utc_offset_text.h"
#include "dialogs/view/astronomy_calculator_dialogs.h"
#include "dialogs/view/city_search_field.h"
#include "dialogs/view/eclipse_screens.h"
#include "dialogs/view/rising_setting_screen.h"
#include "dialogs/view/transit_search_tool.h"
#include "documents/view/menu_bar.h"
#include "objects/kp/view/upcoming_transits_panel.h"
#include "panchang_ui/panchang_inputs.h"
#include "panchang_ui/view/panchang_screen.h"
#include "printing/view/transit_report_dialog.h"
#include "program_initial_state_screens.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "settings_ui/view/astronomy_tools_panel.h"

using namespace kelvora;
using namespace kelvora::test;
using namespace std::chrono;

// What the astronomy, panchang and transit screens show first, opened as the program opens them.
// Checked elsewhere: a date-time field that loses the focus while empty stays empty
// (date_time_text_field_test, `LeavingTheFieldCompletesItButLeavesAnEmptyOneEmpty`); the Moon's
// upcoming transits list ten sub periods from the present (main_window_test,
// `TheMoonsRowOfTheKpPageOpensItsPopupWithTheUpcomingTransits`).

namespace {

// A month's last day makes a slip into the next day change the month as well: one day later reads
// 01/02/2027. The day 31 also cannot be mistaken for a month number.
constexpr year_month_day kLastOfJanuary {year(2027), January, day(31)};

} // namespace

// Every tool of the present opens on the computer's date even in the last half hour of a month,
// with the default place where it takes one. The ghati result and the ayanamsa value are not
// blank at first: each screen computes them as it opens (today's sunrise, the present ayanamsa).
TEST(ProgramInitialAstronomyState, TheCalculatorsStartFromTheComputersPresent)
{
    const FreshHome home;
    const LocalDateTime late {kLastOfJanuary, 23, 30, 0};
    // The present is pinned before the program starts, so nothing that runs inside it can read the
    // real clock first. The moment is built from the computer's own wall time, which keeps 31
    // January 23:30 the local reading whatever zone the tests run in.
    const FixedPresent present(momentOfComputerClock(late));
    runProgram([&](MainWindow& window, MainScreen&) {
        // The expected city is looked up from the application's default place instead of being
        // written out, so the check follows that default if it changes.
        const QString defaultCity = applicationPlaceLookup()(applicationDefaultPlace().cityId)->city.name;
        openRegistered<GhatiCalculator>(window, QStringLiteral("ghatiCalculator"), [&](GhatiCalculator& ghati) {
            EXPECT_EQ(ghati.date(), kLastOfJanuary);
            EXPECT_EQ(ghati.ghatiField()->text(), QStringLiteral("00:00:00"));
            EXPECT_EQ(ghati.cityField()->text(), defaultCity);
        });
        openRegistered<AyanamsaCalculator>(
            window, QStringLiteral("ayanamsaCalculator"), [&](AyanamsaCalculator& ayanamsa) {
                QStringList offered;
                // The data stored with each entry is compared, not the text shown. List equality
                // also fixes the order, so moving an entry fails the check just as adding or
                // removing one does.
                for (int i = 0; i < ayanamsa.kindBox()->count(); ++i) {
                    offered << ayanamsa.kindBox()->itemData(i).toString();
                }
                EXPECT_EQ(offered,
                    (QStringList {"Krishnamurti", "Krishnamurti-IAU2006", "Lahiri", "Raman", "Yukteshwar", "Bhasin",
                        "Fagan/Bradley"}));
                EXPECT_EQ(ayanamsa.kindName(), QStringLiteral("Krishnamurti"));
                // The full date and time are compared, so a tool that took the right day but
                // started at midnight would fail here.
                EXPECT_EQ(ayanamsa.dateTime(), late);
            });
        openRegistered<SiderealTimeCalculator>(
            window, QStringLiteral("siderealTimeCalculator"), [&](SiderealTimeCalculator& sidereal) {
                EXPECT_EQ(sidereal.dateTime(), late);
                EXPECT_EQ(sidereal.cityField()->text(), QString());
                EXPECT_EQ(sidereal.resultText(), QString()) << "no place, no sidereal time";
            });
        openRegistered<RisingSettingScreen>(window, QStringLiteral("risingSetting"), [&](RisingSettingScreen& rising) {
            EXPECT_EQ(rising.startDate(), kLastOfJanuary);
            EXPECT_EQ(rising.rows().size(), 7U) << "computed as it opens, for the default place";
        });
        // Each row pairs the key a screen is registered under with the list that screen must
        // report, so a key wired to the wrong list fails on the first check in the loop.
        const struct {
            const char* key;
            EclipseList list;
        } eclipses[] = {{"localSolarEclipses", EclipseList::localSolar}, {"lunarEclipses", EclipseList::lunar},
            {"solarEclipses", EclipseList::globalSolar}};
        for (const auto& e : eclipses) {
            // Adds the key to any failure message from this pass, since the three screens share
            // the same checks.
            SCOPED_TRACE(e.key);
            openRegistered<EclipseListScreen>(window, QLatin1String(e.key), [&](EclipseListScreen& screen) {
                EXPECT_EQ(screen.list(), e.list);
                EXPECT_EQ(screen.startDate(), kLastOfJanuary);
                EXPECT_EQ(screen.eclipseCount(), 5);
                EXPECT_EQ(screen.countField()->text(), QStringLiteral("5"));
                // The place-free lists are searched as the screen opens; the local one waits for a city.
                EXPECT_EQ(screen.eclipses().size(), e.list == EclipseList::localSolar ? 0U : 5U);
                EXPECT_TRUE(screen.localEclipses().empty());
                // The city field may be absent, so its text is read only where the screen has one;
                // where it exists it must start empty, without the default place.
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
            // The body index is not the row in the box: the box offers ten entries, rows 0 to 9,
            // with the ascendant first, yet the ascendant's index is 13. Code that passes one for
            // the other would pick the wrong body.
            EXPECT_EQ(search.bodyIndex(), 13) << "the ascendant";
            EXPECT_EQ(search.searchDate(), late);
            // No level is preset: each choice is an empty optional, which differs from holding a
            // first value.
            for (const auto& level : search.choice().levelChoices) {
                EXPECT_FALSE(level.has_value());
            }
            QStringList captions;
            for (const QLabel* label : search.findChildren<QLabel*>()) {
                captions << label->text();
            }
            // Captions are compared through translate, so the check holds in whichever language
            // the program runs. QStringList::contains matches whole strings, so the caption for
            // sSubLord cannot stand in for the one for subLord; the colon is optional.
            for (const char* level : {"signLord", "starLord", "subLord", "sSubLord"}) {
                EXPECT_TRUE(captions.contains(translate(QLatin1String(level)) + QLatin1Char(':'))
                    || captions.contains(translate(QLatin1String(level))))
                    << level << " in " << captions.join(u'|').toStdString();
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
    // 20:00 UTC is chosen so that the chart's zone is already on the next day: 20:00 plus 6:30
    // gives 02:30 on 1 February.
    const FixedPresent present(momentOfUtc(2027, 1, 31, 20, 0));
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const std::shared_ptr<ChartRecord> active = main.documents().activeChart().value();
        // The offsets are written to the active chart's view before the dialog opens, because the
        // checks read the zone and the start it has on opening. The two add up: 19800 s and 3600 s
        // make 23400 s, or 6:30.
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
            // No rows at all, as opposed to an empty set of rows: nothing has been calculated yet.
            EXPECT_FALSE(report.rows());
        });
    });
}

// The report's preview opens on its first page and builds that page, and only that one, at once.
TEST(ProgramInitialAstronomyState, TheTransitPreviewOpensOnItsFirstPage)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen&) {
        openRegistered<TransitReportDialog>(window, QStringLiteral("transitPrint"), [&](TransitReportDialog& report) {
            // One hour of the Moon by sign.
            report.endDateField()->setText(report.startDateField()->text());
            // With the end date set to the start date, these times cut the span from a full day to
            // 59 minutes 59 seconds, which keeps the calculation short.
            report.endTimeField()->setText(QStringLiteral("23:59:59"));
            report.startTimeField()->setText(QStringLiteral("23:00:00"));
            report.bodyBox()->setCurrentIndex(1);
            report.calculate();
            // The calculation goes on after calculate returns, so the rows can be read only once
            // busy has dropped. A failed ASSERT leaves just this lambda, before the preview is
            // asked for.
            ASSERT_TRUE(waitFor([&] { return !report.busy(); }, 30000));
            ASSERT_TRUE(report.rows()) << report.errorText().toStdString();
            bool shown = false;
            // The timer has to be running before the preview is requested: output returns only
            // after the preview has closed, as the check of shown right after it relies on. The
            // ticks therefore do their work while that call is still in progress. shown is
            // declared before the timer and so outlives it.
            QTimer poll;
            poll.setInterval(10);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* preview = visibleTopLevel<TransitPreviewDialog>();
                if (!preview) {
                    return;
                }
                // Stopping first keeps a further tick from entering this handler again while the
                // waitFor below is waiting.
                poll.stop();
                shown = true;
                // Pages count from 0 inside the dialog and from 1 in the field, so page 0 reads
                // "1".
                EXPECT_EQ(preview->page(), 0);
                EXPECT_EQ(preview->pageField()->text(), QStringLiteral("1"));
                EXPECT_FALSE(preview->printing());
                EXPECT_TRUE(preview->pageBytes().isStarted());
                EXPECT_TRUE(waitFor([&] { return preview->pageBytes().isFinished(); }, 30000));
                // Read after the build has finished: the cache holds page 0 alone, so no
                // neighbouring page was built ahead.
                EXPECT_EQ(preview->cachedPages(), std::vector<int> {0});
                // Closing the preview lets the output call below return.
                preview->reject();
            });
            poll.start();
            report.output(QStringLiteral("preview"));
            EXPECT_TRUE(shown);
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
            // Both ASSERTs come before the dereferences that follow, so a missing place or zone
            // ends the lambda with a failure instead of reading an empty value.
            ASSERT_TRUE(inputs.selectedPlace);
            ASSERT_TRUE(inputs.selectedPlace->city.timeZoneId);
            const QTimeZone zone(inputs.selectedPlace->city.timeZoneId->toUtf8());
            // toTimeZone keeps the instant and changes only the clock it is read on, so the offset
            // is the one in force at that moment, daylight saving included. With the computer on
            // UTC and the place at +05:30, 23:00 on 31 January becomes 04:30 on 1 February.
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

// The time bar shows the active chart's stored date in the user's order and its transit moment on
// the chart's transit clock (an analysed chart always has one); its transit "now" takes the
// program's present, not the computer's clock.
TEST(ProgramInitialAstronomyState, TheTimeBarShowsTheActiveChartsDateAndTransitInTheUsersOrder)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const std::shared_ptr<ChartRecord> active = main.documents().activeChart().value();
        // The stored moment is universal time; with the 6:30 set below it reads 02:30 on 1
        // February.
        active->view.transitDate = momentOfUtc(2027, 1, 31, 20, 0);
        active->view.timeZoneTransitSeconds = 5 * 3600 + 30 * 60;
        active->view.dstOffsetTransitSeconds = 3600;
        const bool monthFirstBefore = globalSettings().monthFirstDate;
        // Set before the time bar opens so that its first texts use it. 07/15/1985 can only be
        // month first, while 02/01/2027 would also pass as a day-first date, so the birth date is
        // what proves the order.
        globalSettings().monthFirstDate = true;
        // This present lies years away from the stored transit of 2027, so after the click the new
        // value cannot be confused with the old one.
        const FixedPresent present(momentOfUtc(2030, 6, 1, 12, 0));
        AstronomyToolsPanel* panel = openTimeBar(window, main);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->chartDateField()->text(), QStringLiteral("07/15/1985")) << "stored 15/07/1985";
        EXPECT_EQ(panel->chartTimeField()->text(), QStringLiteral("16:00:15"));
        EXPECT_EQ(panel->transitDateField()->text(), QStringLiteral("02/01/2027"));
        EXPECT_EQ(panel->transitTimeField()->text(), QStringLiteral("02:30:00"));

        // The click may close the panel and destroy it. QPointer turns null when its widget is
        // deleted, so the wait accepts either a deleted or a hidden panel without touching a
        // dangling pointer.
        const QPointer<AstronomyToolsPanel> open(panel);
        QTest::mouseClick(panel->transitNowButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return open.isNull() || !open->isVisible(); }, 5000));
        EXPECT_EQ(active->view.transitDate, momentOfUtc(2030, 6, 1, 12, 0));
        globalSettings().monthFirstDate = monthFirstBefore;
    });
}

// The upcoming transits of a body's and of a cusp's popup start at the present, on their first
// page with its first row selected, and are searched at once.
TEST(ProgramInitialAstronomyState, TheUpcomingTransitsStartAtThePresentOnTheirFirstPage)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    const LocalDateTime late {kLastOfJanuary, 23, 30, 0};
    const FixedPresent present(momentOfComputerClock(late));
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("KP")));
        QTest::qWait(700); // the cross-fade
        // point does double duty: it decides which popup type to look for, and it is the value the
        // panel must report.
        const struct {
            const char* key;
            const char* within;
            int point;
        } popups[] = {
            {"open:moon", "[#a0024]", 1},
            {"open:cusp1", "", transit_point::firstCusp},
        };
        for (const auto& p : popups) {
            SCOPED_TRACE(p.key);
            ASSERT_TRUE(clickKey(screen, QLatin1String(p.key), QLatin1String(p.within)));
            QPointer<DeferredDialogBody> dialog;
            // The two popup classes are unrelated pointer types to the conditional operator, so
            // both sides are cast to QWidget to give it one common type.
            QWidget* popup = p.point == 1 ? static_cast<QWidget*>(openedPopup<KpBodyPopup>(dialog))
                                          : static_cast<QWidget*>(openedPopup<KpCuspPopup>(dialog));
            ASSERT_TRUE(popup);
            auto* panel = popup->findChild<UpcomingTransitsPanel*>();
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->point(), p.point);
            EXPECT_EQ(panel->start(), presentInstant());
            EXPECT_EQ(panel->stepIndex(), 0);
            // One entry, for step 0, means that no later page has been given a start yet.
            EXPECT_EQ(panel->startByStep(), (std::map<int, Moment> {{0, presentInstant()}}));
            EXPECT_EQ(panel->selectedRow(), 0);
            EXPECT_FALSE(panel->busy());
            EXPECT_EQ(panel->startLabel()->text(), QStringLiteral("31/01/2027 23:30:00"));
            // The search is still allowed to be pending here although busy is already false; the
            // entries are read once pending has cleared.
            ASSERT_TRUE(waitFor([&] { return !panel->pending(); }, 30000));
            ASSERT_TRUE(panel->entries()) << panel->failure().toStdString();
            // The first entry is dated at the present itself, not at the next change after it.
            EXPECT_EQ(panel->entries()->front().instant, presentInstant());
            EXPECT_EQ(panel->listTable()->rowCount(), int(panel->entries()->size()));
            // The dialog is deleted before the next pass, so the cusp's turn does not start with
            // the body's popup still open.
            delete dialog.data();
        }
    });
}

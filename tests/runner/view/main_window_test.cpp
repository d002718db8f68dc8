/*
 * Drives the main window inside the test process with simulated clicks and keys, and checks the
 * state, page, images and files that result. A test takes a FreshHome, writes preferences and
 * fixes the present where it needs them, and then starts the program, which reads them. Most tests
 * hand runProgram a function that receives the window and its main screen; the File menu test
 * supplies its own event loop to runKelvora instead. The steps wait with waitFor until a condition
 * holds, because dialogs, pages and searches appear some time after the input that asks for them.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/moment.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "dialogs/view/city_search_field.h"
#include "dialogs/view/transit_search_tool.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "documents/tour_progress.h"
#include "documents/view/document_page_view.h"
#include "documents/view/document_status_bar.h"
#include "documents/view/home_panel.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "drawing/layout_node.h"
#include "objects/kp/view/upcoming_transits_panel.h"
#include "objects/vedic_table_texts.h"
#include "objects/view/page_viewport_widget.h"
#include "printing/view/transit_report_dialog.h"
#include "program_fixture.h"
#include "runner.h"
#include "runner_fixture.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "shell/file_open_channel.h"
#include "shell/view/main_window.h"
#include "support/test_support.h"
#include "support/view/golden_image.h"
#include "tools_ui/view/date_time_text_field.h"

using namespace kelvora;
using namespace kelvora::test;

TEST(MainWindow, ARecentChartClickedOnTheHomeScreenShowsItsBirthChartPage)
{
    const FreshHome home;
    const QString chart = home.path() + QStringLiteral("/HOME/Documents/charts/delhi.kvra");
    QDir().mkpath(QFileInfo(chart).absolutePath());
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("dump/delhi.kvra")), chart));
    {
        // The preferences are written in a block of their own, so this object is gone before the
        // program starts and works with the same settings.
        SettingsFilePreferences preferences;
        preferences.setValue(QStringLiteral("recentCharts"),
            QStringLiteral(R"([{"id":"delhi-fixture","name":"delhi","path":"%1"}])").arg(chart));
        // The guided tour was seen on an earlier start; its overlay would cover the page.
        TourProgress(preferences, QStringLiteral("main")).markTourStepsSeen(tourStepOrder());
    }
    // The page shows the running periods and the age: the present is fixed so that it draws the same
    // every day.
    fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    // The fixed instant would outlast this test. The guard clears it on every way out, including
    // the early return of a failed ASSERT.
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    runProgram([&](MainWindow& window, MainScreen& screen) {
        // The home screen may still be fading in when the start-up reports ready.
        QPushButton* name = nullptr;
        // A failed ASSERT inside this function returns from the function alone, not from the test.
        // The steps after it are skipped, and the failure is still recorded.
        ASSERT_TRUE(waitFor([&] {
            name = buttonNamed(screen, QStringLiteral("recentChartName"), QStringLiteral("delhi"));
            return name != nullptr;
        }));
        QTest::mouseClick(name, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return screen.bodyState() == BodyState::page; }));
        EXPECT_EQ(screen.documents().activeChart().value()->name, QStringLiteral("delhi"));
        // The cross-fade has ended and the page is drawn.
        QTest::qWait(800);
        const LaidOutNode* laid = screen.pageArea()->page()->viewport()->surface()->laidOut();
        ASSERT_TRUE(laid);
        EXPECT_EQ(keyedNodes(*laid->node, QStringLiteral("vedic-chart")), 2); // rasi and navamsa
        EXPECT_EQ(keyedNodes(*laid->node, QStringLiteral("vedic-table")), 1); // the positions
        EXPECT_TRUE(screen.statusBar()->isVisible());
        // The size is checked before the comparison, so that a window of another size is reported
        // as such and not just as an image that differs.
        const QImage image = settledImage(window);
        EXPECT_EQ(image.size(), QSize(1600, 900));
        expectMatchesReviewedImage(image, QStringLiteral("golden/main_window_birth_chart_page.png"), 150);
    });
}

TEST(MainWindow, QuickChartOnTheHomeScreenShowsThePageOfAChartNamedAfterTheClock)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        QPushButton* quick = nullptr;
        ASSERT_TRUE(waitFor([&] {
            quick = buttonNamed(screen, QStringLiteral("currentChart"));
            return quick != nullptr;
        }));
        EXPECT_EQ(quick->text(), QStringLiteral("Quick Chart"));
        // Now on the default place's clock (Chennai on a fresh start), whatever the computer's zone.
        const QDateTime chennai = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Kolkata"));
        // The date and time are taken over without their zone. The chart's name carries no zone
        // either, so both values are read as the same kind of local time and msecsTo compares two
        // clock faces. With 12:00:00 in Chennai and a name ending in 12-00-01-250 the difference
        // is 1250 ms, whatever zone the computer is in.
        const QDateTime before(chennai.date(), chennai.time());
        QTest::mouseClick(quick, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return screen.bodyState() == BodyState::page; }));
        const auto chart = screen.documents().activeChart().value();
        ASSERT_TRUE(chart);
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d-\d{3}$)"))
                        .match(chart->name)
                        .hasMatch())
            << chart->name.toStdString();
        const QDateTime named = QDateTime::fromString(chart->name, QStringLiteral("dd-MM-yyyy-HH-mm-ss-zzz"));
        // Five seconds are allowed between reading the clock and the program naming the chart
        // after the click.
        EXPECT_LE(std::abs(before.msecsTo(named)), 5000);
        EXPECT_EQ(screen.documents().openDocuments().size(), 1);
        // The quick chart is open but was never a file, and the list of recent charts has to stay
        // empty.
        EXPECT_TRUE(screen.documents().recentCharts().entries().isEmpty());
    });
}

TEST(MainWindow, TheFileMenuOpensAChartClosesItAndEndsTheProgram)
{
    const FreshHome home;
    int created = 0;
    bool driven = false;
    RunnerOptions options;
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    // This function takes the place of the program's event loop: it queues the chooser's answer,
    // shows the window, and returns the exit code of the loop it runs. The answer is queued before
    // any step runs, so it is there when the menu entry asks for a file.
    options.runEventLoop = [&](MainWindow& window, PlatformServices& services) {
        static_cast<FakeFileChooser&>(*services.fileChooser)
            .answers.push_back(dataPath(QStringLiteral("dump/delhi.kvra")));
        window.show();
        window.setWindowState(Qt::WindowNoState);
        window.resize(1600, 900);
        // The steps are a function of their own because a failed ASSERT returns from the innermost
        // function. It then leaves `driven` false, which the caller turns into an exit code.
        const auto drive = [&] {
            MainScreen* screen = nullptr;
            ASSERT_TRUE(waitFor(
                [&] {
                    // The screen is looked up again on each poll, as it may not exist yet while
                    // the program starts. The pointer is tested before it is used, and the wait
                    // may take up to four minutes.
                    screen = mainScreenOf(window);
                    return screen && screen->isVisible() && screen->bodyState() == BodyState::home;
                },
                240000));
            ASSERT_TRUE(clickFileMenuEntry(*screen, QStringLiteral("openChart")));
            ASSERT_TRUE(waitFor([&] { return screen->bodyState() == BodyState::page; }));
            EXPECT_EQ(screen->documents().activeChart().value()->name, QStringLiteral("delhi"));
            // Without cloud sync the File menu still holds the chart's own commands.
            ASSERT_TRUE(clickFileMenuEntry(*screen, QStringLiteral("closeChart")));
            ASSERT_TRUE(waitFor([&] { return screen->bodyState() == BodyState::home; }));
            ASSERT_TRUE(clickFileMenuEntry(*screen, QStringLiteral("exit")));
            driven = true;
        };
        // A zero timer fires once the loop below is running, so the steps work in a live event
        // loop. Called directly, they would run before exec().
        QTimer::singleShot(0, &window, [&] {
            drive();
            if (!driven) {
                QCoreApplication::exit(2); // a step failed: its message is the test's result
            }
        });
        // A window that never closes ends the loop with a code of its own.
        QTimer::singleShot(300000, &window, [] { QCoreApplication::exit(3); });
        return QCoreApplication::exec();
    };
    // These two objects are shared by the whole process and keep their contents between runs. They
    // are reset so that a file or an analysis from an earlier test does not reach this one.
    FileOpenState::instance() = FileOpenState {};
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
    // Zero means that the exit entry ended the loop: a failed step gives 2 and the time limit
    // gives 3.
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 0);
    EXPECT_TRUE(driven);
}

namespace {

ChartEntryDialog* shownChartEntryDialog()
{
    // Qt lists hidden top-level widgets too, so a dialog that was closed but not yet deleted is
    // passed over by the visibility test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ChartEntryDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Replaces the text of a field as the keyboard would: a click, select all, the typed text.
void typeInto(QLineEdit* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Arc seconds within the sign of a "DD°MM'SS\"" text; -1 when it does not read.
int secondsInSign(const QString& text)
{
    // The degrees, minutes and seconds need two digits each. 28°15'30" gives 28 * 3600 + 15 * 60 +
    // 30 = 101730.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral(R"(^(\d\d)°(\d\d)'(\d\d)\"$)")).match(text.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt() : -1;
}

} // namespace

TEST(MainWindow, ANewChartTypedIntoTheDialogShowsItsPageAndIsSavedAsTheSameChart)
{
    const FreshHome home;
    {
        SettingsFilePreferences preferences;
        AppSettings settings = newSettings();
        // The Lahiri ayanamsa matches the -sid1 option given to swetest below. With another one
        // the two longitudes would differ by far more than the tolerance.
        settings.ayanamsaType = AyanamsaType::lahiri;
        preferences.setValue(
            QLatin1String(kSettingsPreferenceKey), QString::fromStdString(jsonCompact(settingsToJson(settings))));
        TourProgress(preferences, QStringLiteral("main")).markTourStepsSeen(tourStepOrder());
    }
    fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    const QString saved = home.path() + QStringLiteral("/independence.kvra");
    runProgram(
        [&](MainWindow& window, MainScreen& shown) {
            MainScreen* screen = &shown;
            QTest::qWait(100);
            QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
            ChartEntryDialog* dialog = nullptr;
            EXPECT_TRUE(waitFor([&] { return (dialog = shownChartEntryDialog()) != nullptr; }));
            // Without the dialog the steps below would use a null pointer, so the function ends
            // here with the failure already recorded.
            if (!dialog) {
                return;
            }
            // The name is typed into whatever widget has the focus, so the field must have it
            // first.
            EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == dialog->nameField(); }));
            // The whole name is selected: typing replaces it.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Independence"));
            typeInto(dialog->dateField(), QStringLiteral("15/08/1947"));
            typeInto(dialog->timeField(), QStringLiteral("05:30:00"));
            EXPECT_EQ(dialog->dateField()->text(), QStringLiteral("15/08/1947"));
            EXPECT_EQ(dialog->timeField()->text(), QStringLiteral("05:30:00"));
            typeInto(dialog->cityField(), QStringLiteral("Chen"));
            QAbstractItemView* list = dialog->cityField()->suggestionList();
            int chennai = -1;
            // The suggestions are read anew on each poll, since they arrive after the typing. An
            // index of -1 means Chennai has not been offered yet. The list must be visible as
            // well, because the next step clicks on it.
            EXPECT_TRUE(waitFor([&] {
                const auto& places = dialog->cityField()->suggestions();
                for (int i = 0; i < places.size(); ++i) {
                    if (places[i].city.name == QStringLiteral("Chennai")) {
                        chennai = i;
                    }
                }
                return chennai >= 0 && list->isVisible();
            }));
            if (chennai < 0) {
                return;
            }
            const QModelIndex row = list->model()->index(chennai, 0);
            // The row may lie outside the visible part of the list. Scrolling comes first so that
            // visualRect gives a point inside the viewport, which is the widget that receives an
            // item view's clicks.
            list->scrollTo(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
            EXPECT_EQ(dialog->cityField()->text(), QStringLiteral("Chennai"));
            EXPECT_EQ(dialog->timeZoneField()->text(), QStringLiteral("+05:30"));
            // Picking the place fills in the zone and moves the focus to the longitude. Return is
            // pressed only after that, and there it casts the chart.
            EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == dialog->longitudeField(); }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

            EXPECT_TRUE(waitFor([&] { return screen->bodyState() == BodyState::page; }));
            EXPECT_EQ(screen->documents().openDocuments().size(), 1);
            const auto chart = screen->documents().activeChart().value();
            if (!chart) {
                ADD_FAILURE() << "no chart";
                return;
            }
            EXPECT_EQ(chart->name, QStringLiteral("Independence"));
            EXPECT_EQ(chart->date, QStringLiteral("15/08/1947"));
            EXPECT_EQ(chart->sex, QStringLiteral("Male"));
            EXPECT_FALSE(shownChartEntryDialog());

            // 05:30 in Chennai is midnight UT.
            // swetest -b15.8.1947 -ut0:00:00 -sid1 -p1 -fPls -house<lon>,<lat>,P -head -eswe
            const auto expected = swetestValues(runSwetest({QStringLiteral("-b15.8.1947"), QStringLiteral("-ut0:00:00"),
                QStringLiteral("-sid1"), QStringLiteral("-p1"), QStringLiteral("-fPls"),
                QStringLiteral("-house%1,%2,P").arg(chart->longitude, chart->latitude), QStringLiteral("-head"),
                QStringLiteral("-eswe")}));
            // The page needs time to replace the home screen before its laid-out nodes are read.
            QTest::qWait(800);
            const LaidOutNode* laid = screen->pageArea()->page()->viewport()->surface()->laidOut();
            if (!laid) {
                ADD_FAILURE() << "no page";
                return;
            }
            const auto rows = tableCellTexts(*laid->node);
            // The rows used below have the indexes 1 and 3, hence at least four.
            EXPECT_GE(rows.size(), 4u);
            for (const auto& [index, name] :
                {std::pair {std::size_t {1}, "Ascendant"}, std::pair {std::size_t {3}, "Moon"}}) {
                SCOPED_TRACE(name);
                // The indexes, the column and the oracle's name are checked before use. A gap
                // counts as a failure, and the loop goes on to the other body.
                if (rows.size() <= index || rows[index].size() < 3 || !expected.count(name)) {
                    ADD_FAILURE() << "no row or no oracle value";
                    continue;
                }
                const double longitude = expected.at(name).first;
                const int shown = secondsInSign(rows[index][2]);
                // swetest gives the longitude in the whole circle and the table gives it within a
                // sign. 100.5° leaves 10.5° after the sign's 30° steps, which is 37800 arc
                // seconds, and a cell of 10°30'00" reads as the same 37800.
                const double oracle = std::fmod(longitude, 30.0) * 3600.0;
                // The table shows whole seconds, so rounding accounts for up to half a second, and
                // the small rest covers floating point error. A cell that does not read gives -1,
                // which is at least 1 away from any oracle value here and so fails.
                EXPECT_LE(std::abs(shown - oracle), 0.5 + 1e-6) << rows[index].join(u'|').toStdString();
            }
            const QImage image = settledImage(window);
            expectMatchesReviewedImage(image, QStringLiteral("golden/main_window_new_chart_page.png"), 150);

            // The offscreen platform does not give the activation back when the dialog closes.
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(screen, Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(saved); }));
            QTest::qWait(100);
            // The file is parsed and written out again before the comparison, so its layout on
            // disk does not matter and its contents do.
            const ChartRecord read = chartRecordFromJson(readChartFile(saved));
            EXPECT_EQ(chartRecordToJson(read).dump(), chartRecordToJson(*chart).dump());
        },
        [&](PlatformServices& services) {
            // Queued while the services are set up, so that the save below gets this path in place
            // of a file dialog.
            static_cast<FakeFileChooser&>(*services.fileChooser).answers.push_back(saved);
        });
}

TEST(MainWindow, TheToolsMenuOpensTheTransitSearchAndTheTransitReport)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(clickToolsMenuEntry(screen, QStringLiteral("transits")));
        TransitSearchTool* search = nullptr;
        ASSERT_TRUE(waitFor([&] { return (search = visibleTopLevel<TransitSearchTool>()) != nullptr; }, 5000));
        EXPECT_EQ(search->bodyIndex(), 13);
        search->close();

        ASSERT_TRUE(clickToolsMenuEntry(screen, QStringLiteral("transitPrint")));
        TransitReportDialog* report = nullptr;
        ASSERT_TRUE(waitFor([&] { return (report = visibleTopLevel<TransitReportDialog>()) != nullptr; }, 5000));
        // One hour of the Moon by sign: its first row is the start, found by the real search.
        report->endDateField()->setText(report->startDateField()->text());
        // The end is set to the last second of the start's own day and the start to 23:00:00,
        // which leaves 59 minutes and 59 seconds to search.
        report->endTimeField()->setText(QStringLiteral("23:59:59"));
        report->startTimeField()->setText(QStringLiteral("23:00:00"));
        report->bodyBox()->setCurrentIndex(1);
        report->calculate();
        // The rows are read straight after calculate(), with no wait between. If there are none,
        // the dialog's error text becomes the message.
        ASSERT_TRUE(report->rows()) << report->errorText().toStdString();
        EXPECT_FALSE(report->rows()->empty());
        report->close();
    });
}

TEST(MainWindow, TheMoonsRowOfTheKpPageOpensItsPopupWithTheUpcomingTransits)
{
    const FreshHome home;
    // Fixed before the program starts, because the first entry of the list is compared with this
    // very instant.
    fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("KP")));
        QTest::qWait(700); // the cross-fade
        ASSERT_TRUE(clickKey(screen, QStringLiteral("open:moon"), QStringLiteral("[#a0024]")));
        // A QPointer becomes null when its object is destroyed, so the delete at the end does
        // nothing if the popup is already gone.
        QPointer<DeferredDialogBody> dialog;
        KpBodyPopup* moon = openedPopup<KpBodyPopup>(dialog);
        ASSERT_TRUE(moon);
        auto* area = moon->findChild<QWidget*>(QStringLiteral("kpUpcomingTransitsArea"));
        ASSERT_TRUE(area);
        auto* panel = area->findChild<UpcomingTransitsPanel*>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->point(), 1);
        // The popup opens before its search has ended. Once the panel is no longer pending it
        // holds either entries or a failure text, and the next check prints the latter.
        ASSERT_TRUE(waitFor([&] { return !panel->pending(); }, 30000));
        ASSERT_TRUE(panel->entries()) << panel->failure().toStdString();
        EXPECT_EQ(panel->entries()->size(), 10u);
        // The list begins at the fixed present itself and not at the first change after it.
        EXPECT_EQ(panel->entries()->front().instant, momentOfUtc(2025, 1, 1, 6, 30, 0));
        EXPECT_EQ(panel->listTable()->rowCount(), 10);
        delete dialog.data();
    });
}

#include <functional>

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/feature_runner.h"
#include "common/platform/preferences.h"
#include "common/view/help_button.h"
#include "common/view/tool_panel_host.h"
#include "documents/view/document_tab_strip.h"
#include "documents/view/guided_tour.h"
#include "documents/view/help_document_view.h"
#include "documents/view/help_window.h"
#include "documents/view/home_panel.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "documents/view/notifications_panel.h"
#include "program_initial_state_screens.h"
#include "settings/translation_service.h"
#include "settings_ui/view/astronomy_tools_panel.h"
#include "shell/view/root_app.h"
#include "startup/data_assets.h"
#include "startup/view/root_app_state.h"
#include "updater/view/check_for_updates_dialog.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

struct Row {
    const char* name;
    std::function<void()> check;
};

void checkRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

HelpWindow* shownHelp(MainWindow& window)
{
    HelpWindow* help = nullptr;
    waitFor([&] { return (help = window.findChild<HelpWindow*>()) && help->isVisible() && help->pages(); }, 10000);
    return help;
}

} // namespace

// The start-up screen's first state (its message, progress and fade) is checked where the start-up
// is driven step by step: root_app_state_test (`reports.front()`) and startup_screen_test (the fade
// from 0). Here: what the window holds before its set-up and what the home shows first.
TEST(ProgramInitialShellState, TheWindowStartsEmptyAndOpensOnAHomeWithNothingOpen)
{
    const FreshHome home;
    chartInHome(home); // the guided tour seen, so that it does not run over the home
    bool rootFound = false;
    bool rootBeforeSetUp = true;
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            auto* strip = window.findChild<DocumentTabStrip*>();
            auto* notifications = window.findChild<NotificationsButton*>();
            checkRows({
                {"application root: nothing until the window is set up",
                    [&] {
                        EXPECT_TRUE(rootFound);
                        EXPECT_FALSE(rootBeforeSetUp);
                    }},
                {"menu cascade: no drop-down open", [&] { EXPECT_TRUE(screen.menuBar()->openPopups().isEmpty()); }},
                {"home workspace: no active chart",
                    [&] {
                        EXPECT_FALSE(screen.documents().activeChart().value());
                        EXPECT_EQ(screen.bodyState(), BodyState::home);
                    }},
                {"home workspace: at the top",
                    [&] {
                        auto* scroll = screen.homeScreen()->findChild<QScrollArea*>();
                        ASSERT_TRUE(scroll);
                        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
                    }},
                {"open-documents switcher: no rows, the new-chart button ready",
                    [&] {
                        ASSERT_TRUE(strip);
                        EXPECT_TRUE(strip->row()->tabs().isEmpty());
                        EXPECT_TRUE(strip->newChartButton()->isEnabled());
                    }},
                {"guided tour: not running, no steps",
                    [&] {
                        ASSERT_TRUE(screen.tourHost());
                        EXPECT_FALSE(screen.tourHost()->running());
                        EXPECT_TRUE(screen.tourHost()->runSteps().isEmpty());
                    }},
                {"notifications: no panel open",
                    [&] {
                        ASSERT_TRUE(notifications);
                        EXPECT_FALSE(notifications->panel());
                    }},
            });
        },
        [&](PlatformServices&) {
            // Called once the window exists, before the event loop sets it up.
            rootBeforeSetUp = false;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* root = top->findChild<RootApp*>()) {
                    rootFound = true;
                    rootBeforeSetUp = root->state() || root->content();
                }
            }
        });
}

// The home's guided tour makes its one attempt after it appears, and does not start while a
// chart preparation holds the progress indicator, nor later once the preparation is over.
TEST(ProgramInitialShellState, TheGuidedTourMakesOneAttemptAndNotDuringAChartPreparation)
{
    const struct {
        const char* name;
        bool preparing;
    } cases[] = {{"nothing being prepared", false}, {"a chart being prepared", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FreshHome home; // the tour not seen yet
        std::optional<ProgressHold> preparation;
        runProgram(
            [&](MainWindow&, MainScreen& screen) {
                TourHost* host = screen.tourHost();
                ASSERT_TRUE(host);
                ASSERT_TRUE(waitFor([&] { return host->progress() && !host->startTimer().isActive(); }, 10000));
                EXPECT_EQ(host->running(), !c.preparing);
                if (c.preparing) {
                    preparation.reset();
                    QCoreApplication::processEvents();
                    EXPECT_FALSE(host->startTimer().isActive()) << "not tried again";
                    EXPECT_FALSE(host->running());
                } else {
                    EXPECT_FALSE(host->runSteps().isEmpty());
                    host->finishGuidedTour();
                }
            },
            [&](PlatformServices&) {
                if (c.preparing) {
                    preparation.emplace(beginProgressHold());
                }
            });
    }
}

// The help window opens on the topic of the control that asked for it, or on "getting-started" from
// the Help menu, with its topic list loaded, an empty search and the page at its top. Its size and
// the fallback of an unknown topic are checked in help_window_test
// (`OpensAtTheRequestedTopicOrAtGettingStarted`).
TEST(ProgramInitialShellState, TheHelpWindowOpensOnTheTopicAskedWithAnEmptySearchAtTheTop)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        const struct {
            const char* from;
            const char* topic;
            std::function<void()> open;
        } openings[] = {
            {"the Help menu", "getting-started",
                [&] { ASSERT_TRUE(clickMenuEntry(screen, QStringLiteral("help"), QStringLiteral("help"))); }},
            {"the time bar's help button", "astronomy-tools",
                [&] {
                    AstronomyToolsPanel* panel = openTimeBar(window, screen);
                    ASSERT_TRUE(panel);
                    auto* button = panel->findChild<HelpButton*>();
                    ASSERT_TRUE(button);
                    QTest::mouseClick(button, Qt::LeftButton);
                }},
        };
        for (const auto& o : openings) {
            SCOPED_TRACE(o.from);
            o.open();
            HelpWindow* help = shownHelp(window);
            ASSERT_TRUE(help);
            EXPECT_EQ(help->currentTopic(), QLatin1String(o.topic));
            EXPECT_EQ(help->errorText(), QString());
            EXPECT_EQ(help->pages()->size(), 29);
            EXPECT_EQ(help->searchField()->text(), QString());
            EXPECT_EQ(help->documentView()->verticalScrollBar()->value(), 0);
            const QPointer<HelpWindow> open(help);
            help->close();
            ASSERT_TRUE(waitFor([&] { return open.isNull() || !open->isVisible(); }, 5000));
            delete open.data();
        }
    });
}

// The update check says that it is checking until its outcome arrives (a download server that
// never answers holds it there).
TEST(ProgramInitialShellState, TheUpdateCheckShowsThatItIsCheckingUntilItsOutcome)
{
    const FreshHome home;
    QTcpServer silent; // accepts the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    runProgram([&](MainWindow& window, MainScreen& screen) {
        SettingsFilePreferences preferences;
        preferences.setValue(
            QLatin1String(kDownloadServerKey), QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()));
        QToolButton* updates = screen.menuBar()->updatesButton();
        ASSERT_TRUE(waitFor([&] { return updates->isVisible(); }, 10000));
        updates->click();
        CheckForUpdatesDialog* check = nullptr;
        ASSERT_TRUE(waitFor([&] { return (check = window.findChild<CheckForUpdatesDialog*>()) != nullptr; }));
        EXPECT_EQ(check->message(), translate(QStringLiteral("uiCheckingForApplicationUpdates")));
        EXPECT_FALSE(check->finished());
        preferences.remove(QLatin1String(kDownloadServerKey));
        delete check;
    });
}

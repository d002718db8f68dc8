#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/view/help_button.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "documents/view/help_window.h"
#include "program_fixture.h"
#include "updater/manual_link.h"
#include "updater/view/check_for_updates_dialog.h"

using namespace kelvora;
using namespace kelvora::test;

// Without a download server there is no index to check and no manual to open; both say so.
TEST(ProgramUpdates, TheUpdateButtonAndTheManualButtonReachTheirScreens)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        QToolButton* updates = screen.menuBar()->updatesButton();
        ASSERT_TRUE(waitFor([&] { return updates->isVisible(); }, 10000));
        updates->click();
        CheckForUpdatesDialog* check = nullptr;
        ASSERT_TRUE(waitFor([&] {
            check = window.findChild<CheckForUpdatesDialog*>();
            return check && check->finished();
        }));
        EXPECT_EQ(check->message(), "Update check failed: App archive URL is not set.");
        EXPECT_FALSE(check->findChild<QPushButton*>("uiCopyDiagnostics")->isVisibleTo(check));
        EXPECT_TRUE(check->findChild<QPushButton*>("uiCheckAgain")->isVisibleTo(check));
        check->findChild<QPushButton*>("close")->click();

        ASSERT_TRUE(screenRegistry().open(QString::fromLatin1(kHelpScreenKey), &window, QString()));
        HelpWindow* help = nullptr;
        ASSERT_TRUE(waitFor([&] {
            help = window.findChild<HelpWindow*>();
            return help != nullptr;
        }));
        auto* manual = help->findChild<QToolButton*>("help-open-manual");
        ASSERT_NE(manual, nullptr);
        manual->click();
        ASSERT_NE(NoticeArea::of(manual), nullptr);
        EXPECT_EQ(NoticeArea::of(manual)->text(), kManualOpenFailure);
        help->close();
    });
}

/*
 * Drives the update check dialog, the download percentage text and the manual button as a user
 * would, by clicking widgets and reading texts. The dialog gets a function that makes its
 * controller, here one reading an unsigned index from a temporary folder, so a check fails without
 * a network. Checks finish through the event loop, so those tests process events until the dialog
 * reports that it is done.
 */
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/view/notice_area.h"
#include "support/test_support.h"
#include "updater/manual_link.h"
#include "updater/stage_fixture.h"
#include "updater/update_controller.h"
#include "updater/view/check_for_updates_dialog.h"
#include "updater/view/manual_button.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

class CheckDialog : public ::testing::Test {
protected:
    // The folder and the fake service belong to the fixture and so outlive the dialogs in the test
    // bodies; the controllers hold a plain pointer to the service.
    QTemporaryDir dir;
    FakeUpdaterService updater;

    UpdateControllerMaker unsignedIndex()
    {
        const QString file = dir.filePath("app-archive.json");
        writeBytes(file, R"({"schemaVersion": 3, "appName": "Kelvora", "items": []})");
        // The file name is captured by value because the maker runs after this method has
        // returned.
        return [this, file] {
            UpdateControllerSetup setup;
            setup.indexUrl = QUrl::fromLocalFile(file);
            setup.updater = &updater;
            setup.markerPath = dir.filePath("support/updater/pending-install.json");
            setup.stagingRoot = dir.filePath("stages");
            return std::make_unique<UpdateController>(setup);
        };
    }

    static bool shown(const QDialog& dialog, const char* name)
    {
        const auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        // The dialogs are never shown, so isVisible would be false for every button. isVisibleTo
        // asks whether the button would appear if the dialog did.
        return button && button->isVisibleTo(&dialog);
    }
};

TEST_F(CheckDialog, AFailedCheckEndsWithItsReasonAndTheThreeButtons)
{
    CheckForUpdatesDialog dialog(unsignedIndex());
    ASSERT_TRUE(processEventsUntil([&] { return dialog.finished(); }));
    EXPECT_EQ(dialog.message(), "Update check failed: The update index is unsigned or uses an untrusted key.");
    EXPECT_TRUE(shown(dialog, "uiCopyDiagnostics"));
    EXPECT_TRUE(shown(dialog, "uiCheckAgain"));
    EXPECT_TRUE(shown(dialog, "close"));

    dialog.findChild<QPushButton*>("uiCopyDiagnostics")->click();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Update check failed."));

    dialog.findChild<QPushButton*>("uiCheckAgain")->click();
    ASSERT_TRUE(processEventsUntil([&] { return dialog.finished(); }));
    EXPECT_EQ(dialog.message(), "Update check failed: The update index is unsigned or uses an untrusted key.");
}

TEST_F(CheckDialog, WithoutAControllerThereIsNothingToCopy)
{
    CheckForUpdatesDialog dialog([] { return std::unique_ptr<UpdateController>(); });
    // Finished straight from the constructor, with no events processed.
    ASSERT_TRUE(dialog.finished());
    EXPECT_FALSE(shown(dialog, "uiCopyDiagnostics"));
    EXPECT_TRUE(shown(dialog, "uiCheckAgain"));
}

TEST(DownloadProgressText, IsRoundedAndUnknownTotalsHaveNone)
{
    // 999 of 1000 is 99.9 percent and rounds to 100; 2000 of 1000 is capped at 100. A total of 0
    // gives no fraction at all.
    EXPECT_EQ(downloadPercentText(*downloadFraction(0, 1000)), "0");
    EXPECT_EQ(downloadPercentText(*downloadFraction(999, 1000)), "100");
    EXPECT_EQ(downloadPercentText(*downloadFraction(2000, 1000)), "100");
    EXPECT_FALSE(downloadFraction(5, 0));
}

TEST(ManualButton, OpensTheDesktopManualOnTheDownloadHostOrSaysWhyNot)
{
    QWidget window;
    auto* place = new QWidget(&window);
    new QHBoxLayout(place);
    // Owned by the window and looked up through it, so no pointer is kept here.
    new NoticeArea(&window);
    std::optional<QUrl> server = QUrl("https://downloads.example.org/base");
    QList<QUrl> launched;
    bool accept = true;
    // Both lambdas capture by reference, so later changes to server and accept take effect at the
    // next click.
    installManualButton(
        place, [&] { return server; },
        [&](const QUrl& url) {
            launched.append(url);
            return accept;
        });
    auto* button = place->findChild<QToolButton*>("help-open-manual");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Manual");
    EXPECT_EQ(button->toolTip(), "Open desktop manual (PDF)");

    button->click();
    // Only the host of the server address is kept; its /base path is replaced.
    EXPECT_EQ(launched, QList<QUrl> {QUrl("https://downloads.example.org/manuals/kelvora-vantel-desktop-manual.pdf")});
    EXPECT_TRUE(NoticeArea::of(&window)->text().isEmpty());

    // The first round has a server but the launch is refused; the second has no server. Both show
    // the same notice and leave the button usable.
    for (const bool noServer : {false, true}) {
        accept = false;
        if (noServer) {
            server.reset();
        }
        button->click();
        EXPECT_EQ(NoticeArea::of(&window)->text(), kManualOpenFailure);
        EXPECT_TRUE(button->isEnabled());
    }
    EXPECT_EQ(launched.size(), 2); // without a server nothing is launched
    EXPECT_EQ(manualButtonLabel(DeviceKind::phone), "Open mobile manual (PDF)");
    // The server was reset in the loop, so the fallback address is used.
    EXPECT_EQ(manualPdfUrl(DeviceKind::phone, server.value_or(QUrl("https://h.example.org")))->path(),
        "/manuals/kelvora-vantel-phone-manual.pdf");
}

} // namespace

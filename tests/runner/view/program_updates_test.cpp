/*
 * Runs the whole program against a loopback HTTPS download server and checks how it finds, offers
 * and installs a release. DownloadHost writes its origin into the settings, so that the start-up
 * and the update checks ask it for assets, index and artifact; TrustedRelease puts a signed
 * release there. OfferAnswers clicks through the offers from a timer while runProgram() or
 * runUpdateCheck() waits. The home, the host, the release and the answers are set up before
 * runProgram(), because the first offer already comes at start-up.
 */
#include <algorithm>
#include <map>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/view/help_button.h"
#include "documents/view/help_window.h"
#include "program_fixture.h"
#include "settings/appearance_scheduler.h"
#include "startup/data_assets.h"
#include "support/loopback_http_server.h"
#include "support/test_certificate_authority.h"
#include "updater/release_fixture.h"
#include "updater/stage_fixture.h"
#include "updater/update_build_settings.h"
#include "updater/view/check_for_updates_dialog.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The program's download server: a loopback HTTPS server with a certificate of the test's own
// authority, which this process trusts, serving the files of release 3.1.0.
class DownloadHost {
public:
    // Open to the tests: the server's script reads it at each request, so a new index or a changed
    // `tamper` takes effect with the next download, even while the program runs.
    ReleaseFiles release;
    LoopbackHttpServer server;

    DownloadHost()
    {
        // Without this the program's own HTTPS requests would refuse the server's certificate.
        m_authority.trustInThisProcess();
        server.serveHttps(m_authority);
        release.origin = server.origin();
        // The start-up takes its asset archives from the download server too: it gets those that ship.
        for (const auto& [name, shipped] : {std::pair {"/assets/googlefonts.zip", ":/assets/fonts/googlefonts.zip"},
                 std::pair {"/assets/tzdata.zip", ":/assets/places/tzdata.zip"}}) {
            QFile file {QString::fromLatin1(shipped)};
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << shipped;
            m_assets[QLatin1String(name)].data = file.readAll();
        }
        // The assets are looked up first and every other path goes to the release. The script
        // keeps `this`, so a host must stay at its address while the server runs.
        server.setScript([this](const LoopbackRequest& request) {
            const auto asset = m_assets.find(request.path());
            return asset != m_assets.end() ? asset->second.reply(request) : release.reply(request);
        });
        // Goes into the settings file of the current home: a FreshHome has to exist by now, and
        // the program has to start afterwards.
        SettingsFilePreferences().setValue(QLatin1String(kDownloadServerKey), server.origin().toString());
    }
    QUrl url(const QString& path) const { return release.url(path); }
    // Counts since the last clearRequests(); requests for assets or the artifact do not add to it.
    int indexRequests() const
    {
        return int(std::count_if(server.requests().begin(), server.requests().end(),
            [](const LoopbackRequest& r) { return r.path() == "/app-archive.json"; }));
    }

private:
    TestCertificateAuthority m_authority;
    std::map<QString, LoopbackByteResource> m_assets;
};

// The release signed with a key that the program's update checks trust for as long as it lives.
class TrustedRelease {
public:
    explicit TrustedRelease(DownloadHost& host, const QString& folder)
    {
        // The order matters: the signed index describes the artifact by its SHA-256, so the
        // artifact has to be in place before signedIndex() is called.
        writeZip(folder + "/release.zip", {{"bin/kelvora", "new program", false, 0755}});
        host.release.artifact = readAll(folder + "/release.zip");
        host.release.index = LoopbackReply::json(host.release.signedIndex());
        setProgramTrustedKeys(host.release.key.trustedKeys());
    }
    // The trusted keys are set for the whole process; left in place they would reach the tests
    // that follow.
    ~TrustedRelease() { setProgramTrustedKeys(std::nullopt); }
};

// Answers each update-available dialog the program shows with the next button of `answers`, and
// notes the buttons each offered, in their order.
class OfferAnswers {
public:
    explicit OfferAnswers(QStringList answers)
        : m_answers(std::move(answers))
    {
        m_poll.setInterval(10);
        // The lambda needs no context object: the timer is a member, so the connection ends
        // together with the object it captures.
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start();
    }
    const QList<QStringList>& offered() const { return m_offered; }

private:
    void answer()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Once the answers are used up, a dialog is neither noted nor clicked and stays open.
            if (top->objectName() != "updateAvailableDialog" || !top->isVisible() || m_answers.isEmpty()) {
                continue;
            }
            QStringList buttons;
            QPushButton* chosen = nullptr;
            for (QPushButton* button : top->findChildren<QPushButton*>()) {
                if (button->isVisible()) {
                    buttons.append(button->objectName());
                    chosen = button->objectName() == m_answers.first() ? button : chosen;
                }
            }
            m_offered.append(buttons);
            // With no visible button of the wanted name the answer is kept, and the same dialog is
            // noted again at the next tick, 10 ms later. A wrong name therefore shows as too many
            // entries in offered().
            if (chosen) {
                // Taken off before the click, so that whatever the click sets off finds the next
                // answer in front.
                m_answers.removeFirst();
                chosen->click();
            }
            // One dialog for each tick: the click may close or delete widgets that the list still
            // points to.
            return;
        }
    }

    QStringList m_answers;
    QList<QStringList> m_offered;
    QTimer m_poll;
};

// The cast is to a reference, so a service of another type throws std::bad_cast instead of giving
// a null pointer.
FakeUpdaterService& fakeUpdater(PlatformServices& services)
{
    return dynamic_cast<FakeUpdaterService&>(*services.updater);
}

// Presses the menu bar's update button and waits for the check dialog that opens to finish.
CheckForUpdatesDialog* runUpdateCheck(MainScreen& screen)
{
    QToolButton* updates = screen.menuBar()->updatesButton();
    if (!waitFor([&] { return updates->isVisible(); }, 10000)) {
        ADD_FAILURE() << "the update button never showed";
        return nullptr;
    }
    updates->click();
    CheckForUpdatesDialog* check = nullptr;
    // The dialog is looked up anew at each try, since it may not exist yet right after the click.
    // The result of the wait is left to the expectation below.
    waitFor([&] { return (check = visibleTopLevel<CheckForUpdatesDialog>()) && check->finished(); });
    EXPECT_TRUE(check && check->finished()) << "the check dialog never finished";
    return check;
}

bool shows(QWidget& dialog, const char* button)
{
    return buttonNamed(dialog, QLatin1String(button)) != nullptr;
}

} // namespace

// The check reaches the real index over HTTPS and stops at its missing signature; the help
// window's manual opens on the download host.
TEST(ProgramUpdates, TheUpdateButtonChecksTheIndexOverHttpsAndTheManualOpensOnTheDownloadHost)
{
    const FreshHome home;
    DownloadHost host;
    host.release.index = LoopbackReply::json(R"({"schemaVersion": 3, "appName": "Kelvora", "items": []})");
    // Filled by the last argument of runProgram(), which has to run before the body that reads it.
    FakeUrlLauncher* launcher = nullptr;
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            // Drops what the start-up asked for, so that the count of 1 below belongs to the
            // button's check alone.
            host.server.clearRequests();
            CheckForUpdatesDialog* check = runUpdateCheck(screen);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->message(), "Update check failed: The update index is unsigned or uses an untrusted key.");
            EXPECT_TRUE(shows(*check, "uiCopyDiagnostics"));
            EXPECT_TRUE(shows(*check, "uiCheckAgain"));
            EXPECT_TRUE(shows(*check, "close"));
            EXPECT_EQ(host.indexRequests(), 1);
            buttonNamed(*check, "close")->click();

            auto* helpMenu = screen.findChild<QWidget*>("menu_help");
            ASSERT_NE(helpMenu, nullptr);
            const auto& menus = screen.menuBar()->menus();
            const auto help = std::find_if(
                menus.begin(), menus.end(), [](const MenuEntry& entry) { return entry.key == QLatin1String("help"); });
            ASSERT_NE(help, menus.end());
            // The popup may be null; `topics` is then null as well and the assertion ends the test
            // before the click.
            MenuPopup* popup = screen.menuBar()->openSubmenu("help", *help, helpMenu);
            auto* topics = popup ? popup->findChild<QWidget*>("menuEntry_help") : nullptr;
            ASSERT_NE(topics, nullptr);
            QTest::mouseClick(topics, Qt::LeftButton);
            HelpWindow* helpWindow = nullptr;
            ASSERT_TRUE(
                waitFor([&] { return (helpWindow = window.findChild<HelpWindow*>()) && helpWindow->isVisible(); }));
            auto* manual = helpWindow->findChild<QToolButton*>("help-open-manual");
            ASSERT_NE(manual, nullptr);
            ASSERT_TRUE(manual->isVisible());
            QTest::mouseClick(manual, Qt::LeftButton);
            ASSERT_NE(launcher, nullptr);
            // Comparing the whole list also shows that the manual was launched once and nothing
            // else was.
            EXPECT_EQ(launcher->launched, QList<QUrl> {host.url("/manuals/kelvora-vantel-desktop-manual.pdf")});
            helpWindow->close();
        },
        [&](PlatformServices& services) { launcher = dynamic_cast<FakeUrlLauncher*>(services.urlLauncher.get()); });
}

// A newer signed release is offered at start-up; skipped there, the next check passes it over.
TEST(ProgramUpdates, AVersionSkippedAtStartUpIsStoredAndPassedOverByTheNextCheck)
{
    const FreshHome home;
    DownloadHost host;
    const TrustedRelease trusted(host, home.path());
    OfferAnswers answers({"uiSkipThisVersion"});
    FakeUpdaterService* updater = nullptr;
    runProgram(
        [&](MainWindow&, MainScreen& screen) {
            // The start-up offer has been answered before this body runs. The assertion is fatal
            // because the next line reads the first entry.
            ASSERT_EQ(answers.offered().size(), 1);
            EXPECT_EQ(answers.offered()[0], QStringList({"uiSkipThisVersion", "notNow", "uiDownloadAndInstall"}));
            ApplicationPreferences stored;
            // Read back from the settings file rather than from the running program; a missing
            // value becomes an empty string.
            readApplicationPreferences(
                SettingsFilePreferences().value(kAppearancePreferenceKey).value_or(QVariant()).toString(), stored);
            EXPECT_EQ(stored.skippedVersion, "3.1.0");

            CheckForUpdatesDialog* check = runUpdateCheck(screen);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->message(), "You are up to date.");
            buttonNamed(*check, "uiCopyDiagnostics")->click();
            // The message alone reads the same as with no release at all; the diagnostics show
            // that 3.1.0 was found and passed over.
            EXPECT_TRUE(QApplication::clipboard()->text().contains("Update 3.1.0 is skipped."));
            EXPECT_EQ(answers.offered().size(), 1);
            buttonNamed(*check, "close")->click();
            EXPECT_TRUE(updater->installs.isEmpty());
        },
        [&](PlatformServices& services) { updater = &fakeUpdater(services); });
}

// From the check dialog: a tampered artifact never reaches the installer; the true one is fetched,
// verified, staged and handed over.
TEST(ProgramUpdates, TheManualCheckInstallsAVerifiedReleaseAndNeverATamperedOne)
{
    const FreshHome home;
    DownloadHost host;
    const TrustedRelease trusted(host, home.path());
    // In the order of the offers: the one at start-up, the check that gets the tampered artifact,
    // and the repeated check that gets the true one.
    OfferAnswers answers({"notNow", "uiDownloadAndInstall", "uiDownloadAndInstall"});
    FakeUpdaterService* updater = nullptr;
    runProgram(
        [&](MainWindow&, MainScreen& screen) {
            ApplicationPreferences stored;
            readApplicationPreferences(
                SettingsFilePreferences().value(kAppearancePreferenceKey).value_or(QVariant()).toString(), stored);
            EXPECT_EQ(stored.skippedVersion, std::nullopt); // "not now" keeps nothing

            // The signed index still offers the release, so the failure comes only after the
            // download, when the artifact's hash is compared.
            host.release.tamper = true;
            CheckForUpdatesDialog* check = runUpdateCheck(screen);
            ASSERT_NE(check, nullptr);
            ASSERT_EQ(answers.offered().size(), 2);
            // A check started by hand offers two buttons, where the start-up offers three,
            // including the one that skips the version.
            EXPECT_EQ(answers.offered()[1], QStringList({"cancel", "uiDownloadAndInstall"}));
            EXPECT_TRUE(check->message().startsWith("Update failed: Artifact SHA-256 mismatch: expected "))
                << check->message().toStdString();
            EXPECT_TRUE(updater->installs.isEmpty());

            host.release.tamper = false;
            // The same dialog checks again, and the third answer accepts its offer.
            buttonNamed(*check, "uiCheckAgain")->click();
            ASSERT_TRUE(waitFor([&] { return check->finished(); }));
            EXPECT_EQ(check->message(), "Update installation started. The application will restart.");
            ASSERT_EQ(updater->installs.size(), 1);
            const QString stage = updater->installs[0].value("stagingPath").toString();
            // The text that TrustedRelease packed into release.zip: the handed-over folder holds
            // the unpacked release.
            EXPECT_EQ(readAll(stage + "/bin/kelvora"), "new program");
            buttonNamed(*check, "close")->click();
        },
        [&](PlatformServices& services) { updater = &fakeUpdater(services); });
}

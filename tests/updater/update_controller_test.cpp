/*
 * Exercises the path of an update from the signed index to the hand-over to the installer, with a
 * loopback server for the artifact and a fake updater service that records installs. The
 * Controller fixture builds a signed release, writes its index to a file and wires up an
 * UpdateController. A test then runs the check, the download and the install in that order and
 * reads status, log and recorded calls. HttpsIndex serves the index over TLS instead. StartupCheck
 * drives the same release through the start-up check, which may install without asking, ask first
 * or let the start go on.
 */
#include <algorithm>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "startup/startup_update_check.h"
#include "support/test_certificate_authority.h"
#include "support/update_signing.h"
#include "updater/download_fixture.h"
#include "updater/failure_message.h"
#include "updater/release_fixture.h"
#include "updater/stage_fixture.h"
#include "updater/update_controller.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Offers release 3.1.0 to an installed 3.0.0. The controllers hold pointers and callbacks into
// this fixture, so they must not outlive the test.
class Controller : public DownloadFixture {
protected:
    ReleaseFiles release;
    // The same key signs the index in writeIndex and supplies the trusted keys in controllerFor,
    // so a signed index is accepted unless a test spoils something.
    const TestSigningKey& key = release.key;
    FakeUpdaterService updater;
    // Read through a callback, so a test can set it at any time before the check asks for it.
    std::optional<QString> skipped;
    QList<QUrl> opened;

    void SetUp() override
    {
        updater.version = "3.0.0+300";
        writeZip(path("release.zip"), {{"bin/kelvora", "new program", false, 0755}});
        release.artifact = readAll(path("release.zip"));
        // The origin is copied here, so a server that is to speak HTTPS must be switched over
        // before this runs.
        release.origin = server.origin();
        server.setScript([this](const LoopbackRequest& request) { return release.reply(request); });
    }

    Json item(bool mandatory = false) const { return release.item(mandatory); }

    // Signs the index as it is passed in, so a test has to make its changes to the JSON before the
    // call. Each call overwrites the same file.
    QUrl writeIndex(Json index, bool sign = true)
    {
        const QString file = path("app-archive.json");
        writeBytes(file, QByteArray::fromStdString((sign ? key.signIndex(std::move(index)) : index).dump()));
        return QUrl::fromLocalFile(file);
    }

    static Json indexOf(const Json& item) { return releaseIndexOf(Json::array({item})); }

    std::unique_ptr<UpdateController> controllerFor(const QUrl& index)
    {
        UpdateControllerSetup setup;
        setup.indexUrl = index;
        setup.updater = &updater;
        // A fixed identity keeps anything that depends on it the same from one run to the next.
        setup.rolloutIdentity = "00000000-0000-4000-8000-000000000001";
        setup.skippedVersion = [this] { return skipped; };
        setup.openUrl = [this](const QUrl& u) {
            opened.append(u);
            return true;
        };
        setup.keys = key.trustedKeys();
        setup.stagingRoot = path("cache/updates");
        setup.markerPath = path("support/updater/pending-install.json");
        // Returns a future that is already finished, so the controller's waits cost the tests no
        // time.
        setup.wait = [](std::chrono::milliseconds) {
            QPromise<void> done;
            done.start();
            // A promise destroyed before it is finished cancels its future, so this has to come
            // before the return.
            done.finish();
            return done.future();
        };
        return std::make_unique<UpdateController>(setup);
    }

    QStringList logMessages(const UpdateController& controller) const
    {
        QStringList all;
        for (const UpdateLogEntry& entry : controller.log().entries()) {
            all.append(entry.message);
        }
        return all;
    }
};

TEST_F(Controller, TheIndexMustComeOverHttpsOrFromAFileWithinItsCap)
{
    // The fixture's server speaks plain HTTP here. The empty request list below shows that the
    // address is refused before any connection carries a request.
    EXPECT_EQ(futureFailure(downloadUpdateIndex(url("/app-archive.json"), key.trustedKeys())),
        "Update index requires HTTPS.");
    EXPECT_TRUE(server.requests().isEmpty());

    const QString file = path("big.json");
    // A file of exactly the limit passes the size check and fails only as JSON, so the limit
    // itself is still allowed. One byte more gives the other message.
    writeBytes(file, QByteArray(kUpdateIndexLimit, ' '));
    EXPECT_EQ(
        futureFailure(downloadUpdateIndex(QUrl::fromLocalFile(file), key.trustedKeys())), "Invalid update index.");
    writeBytes(file, QByteArray(kUpdateIndexLimit + 1, ' '));
    EXPECT_EQ(
        futureFailure(downloadUpdateIndex(QUrl::fromLocalFile(file), key.trustedKeys())), "Update index too large.");

    // The index is the usual valid one and lacks only the signature.
    EXPECT_EQ(futureFailure(downloadUpdateIndex(writeIndex(indexOf(item()), false), key.trustedKeys())),
        "The update index is unsigned or uses an untrusted key.");
}

// The index over TLS from a server whose certificate this process was made to trust.
class HttpsIndex : public Controller {
protected:
    TestCertificateAuthority authority;

    // HTTPS must be on before the base SetUp, which copies the server's origin into the release.
    void SetUp() override
    {
        authority.trustInThisProcess();
        server.serveHttps(authority);
        Controller::SetUp();
    }

    // Counts requests for the index alone, as the same server also answers for the release's other
    // files.
    int indexRequests() const
    {
        return int(std::count_if(server.requests().begin(), server.requests().end(),
            [](const LoopbackRequest& r) { return r.path() == "/app-archive.json"; }));
    }
};

TEST_F(HttpsIndex, IsFetchedOnceACheckWithinItsCapAndOnlyFromATrustedServer)
{
    // Makes sure that the test really runs over TLS and does not pass on plain HTTP.
    ASSERT_EQ(url("/").scheme(), "https");
    release.index = LoopbackReply::json(release.signedIndex());
    auto controller = controllerFor(url("/app-archive.json"));
    const UpdateCheckResult result = awaitFuture(controller->runUpdateCheck());
    ASSERT_EQ(result.outcome, UpdateCheckOutcome::available) << result.error.value_or("").toStdString();
    EXPECT_EQ(indexRequests(), 1);

    struct Case {
        LoopbackReply reply;
        const char* failure;
    };
    const Case cases[] = {
        {{200, QByteArray(kUpdateIndexLimit, ' ')}, "Invalid update index."}, // within the cap, not JSON
        {{200, QByteArray(kUpdateIndexLimit + 1, ' ')}, "Update index too large."},
        {{404, "{}"}, "Update index HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        release.index = c.reply;
        EXPECT_EQ(futureFailure(downloadUpdateIndex(url("/app-archive.json"), key.trustedKeys())), c.failure);
    }

    // A server whose authority nobody trusts never gets the request: verification stays on.
    TestCertificateAuthority stranger;
    LoopbackHttpServer untrusted;
    untrusted.serveHttps(stranger);
    const QString failure = futureFailure(
        downloadUpdateIndex(QUrl(untrusted.origin().toString() + "/app-archive.json"), key.trustedKeys()));
    // The failure must come from the connection. The signature message would mean that the index
    // had been fetched and judged.
    EXPECT_NE(failure, "<no error>");
    EXPECT_NE(failure, "The update index is unsigned or uses an untrusted key.");
    EXPECT_TRUE(untrusted.requests().isEmpty());
}

TEST_F(Controller, ANewerSignedBuildIsStagedAndHandedOverButATamperedOneNever)
{
    auto controller = controllerFor(writeIndex(indexOf(item())));
    const UpdateCheckResult result = awaitFuture(controller->runUpdateCheck());
    ASSERT_EQ(result.outcome, UpdateCheckOutcome::available) << result.error.value_or("").toStdString();
    EXPECT_EQ(result.descriptor->version, "3.1.0");
    // The text "<no error>" stands for a future that finished without an exception.
    EXPECT_EQ(futureFailure(controller->downloadVerifiedUpdate()), "<no error>");
    EXPECT_EQ(controller->currentUpdateStatus().kind, UpdateStatus::Kind::staged);
    controller->installVerifiedUpdate();
    ASSERT_EQ(updater.installs.size(), 1);
    // The updater service is handed the path of the stage, and the program is already unpacked in
    // it.
    const QString stage = updater.installs[0].value("stagingPath").toString();
    EXPECT_EQ(readAll(stage + "/bin/kelvora"), "new program");
    EXPECT_EQ(controller->currentUpdateStatus().kind, UpdateStatus::Kind::installing);
    EXPECT_TRUE(controller->currentUpdateStatus().flag);

    // The server now sends an altered artifact while the signed index keeps the hash of the good
    // one.
    release.tamper = true;
    updater.installs.clear();
    // A new controller is needed because the first has already moved on to installing.
    auto second = controllerFor(writeIndex(indexOf(item())));
    awaitFuture(second->runUpdateCheck());
    // Only the start of the message is compared, as more text may follow it.
    EXPECT_TRUE(futureFailure(second->downloadVerifiedUpdate()).startsWith("Artifact SHA-256 mismatch"));
    EXPECT_EQ(second->currentUpdateStatus().kind, UpdateStatus::Kind::failed);
    // After a failed download there is nothing verified to install, so the call throws and the
    // updater service is not reached.
    EXPECT_THROW(second->installVerifiedUpdate(), StateError);
    EXPECT_TRUE(updater.installs.isEmpty());
}

TEST_F(Controller, AnEnforcedPolicyMakesAFreshInstallRequiredWithoutATamperError)
{
    Json fresh = item(false);
    // An address that is neither http nor https, for the refusal checked at the end.
    fresh["freshInstall"] = Json {{"downloadUrl", "ftp://downloads.example.org/setup"}};
    Json index = indexOf(fresh);
    // The installed 3.0.0 is below the minimum of 3.1.0, and the date of enforcement is long past,
    // so both conditions hold. The policy is added before writeIndex signs, which keeps the
    // signature valid.
    index["supportPolicy"] = Json {{"minimumSupportedVersion", "3.1.0"}, {"enforcedAfter", "2020-01-01T00:00:00Z"}};
    auto controller = controllerFor(writeIndex(index));
    const UpdateCheckResult result = awaitFuture(controller->runUpdateCheck());
    ASSERT_EQ(result.outcome, UpdateCheckOutcome::freshInstallRequired) << result.error.value_or("").toStdString();
    EXPECT_TRUE(controller->currentUpdateStatus().flag);
    EXPECT_EQ(
        futureFailure(controller->downloadVerifiedUpdate()), "This update must be installed from a fresh download.");
    EXPECT_EQ(failureMessage<ArgumentError>([&] { controller->openFreshInstallVerified(); }),
        "Only http(s) URLs can be opened.");
    // The scheme is checked before the callback that would open the address.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Controller, ASkippedVersionEndsIdleUnlessItIsMandatory)
{
    skipped = "3.1.0";
    auto controller = controllerFor(writeIndex(indexOf(item(false))));
    EXPECT_EQ(awaitFuture(controller->runUpdateCheck()).outcome, UpdateCheckOutcome::noUpdate);
    EXPECT_EQ(controller->currentUpdateStatus().kind, UpdateStatus::Kind::idle);
    // The log entry tells a skipped version apart from a check that found nothing newer, since
    // both end with the same outcome.
    EXPECT_TRUE(logMessages(*controller).contains("Update 3.1.0 is skipped."));

    // Same skipped version, but the mandatory mark overrides the user's choice.
    auto mandatory = controllerFor(writeIndex(indexOf(item(true))));
    EXPECT_EQ(awaitFuture(mandatory->runUpdateCheck()).outcome, UpdateCheckOutcome::available);
    EXPECT_TRUE(mandatory->currentUpdateStatus().flag);
}

TEST_F(Controller, AnOlderBuildIsNoUpdate)
{
    updater.version = "3.2.0+320";
    auto controller = controllerFor(writeIndex(indexOf(item())));
    EXPECT_EQ(awaitFuture(controller->runUpdateCheck()).outcome, UpdateCheckOutcome::noUpdate);
    // The index comes from a file, so an empty list means that the artifact was not fetched.
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace

namespace {

// Runs the start-up check with the fixture's release and records what the user would see and be
// asked.
class StartupCheck : public Controller {
protected:
    QList<std::pair<double, QString>> shown;
    bool automatic = true;
    std::optional<StartupUpdateAnswer> answer; // none: no screen to ask on
    QStringList asked;
    QStringList skippedNow; // what the skip choice stored

    // Returns true when an update was handed over, so the start must not go on, and false when it
    // should.
    bool runCheck(const QUrl& index)
    {
        StartupUpdateCheckParts parts;
        parts.setup = [this, index]() -> std::optional<UpdateControllerSetup> {
            UpdateControllerSetup setup;
            setup.indexUrl = index;
            setup.updater = &updater;
            setup.keys = key.trustedKeys();
            setup.stagingRoot = path("cache/updates");
            setup.markerPath = path("support/updater/pending-install.json");
            return setup;
        };
        parts.autoUpdates = [this] { return automatic; };
        // The skipped version goes to the check itself and not into the controller's setup.
        parts.skippedVersion = [this] { return skipped; };
        parts.skipVersion = [this](const QString& version) { skippedNow.append(version); };
        // Without an answer the ask callback stays unset, which stands for a start with no screen.
        if (answer) {
            parts.ask = [this](const QString& version, bool) {
                asked.append(version);
                return *answer;
            };
        }
        // The check is a local object, so its future has to be awaited before this function
        // returns.
        ControllerStartupUpdateCheck check(parts);
        return awaitFuture(check.checkForUpdateAtStartup([this](double f, const QString& t) { shown.append({f, t}); }));
    }
};

TEST_F(StartupCheck, AnAutomaticUpdateIsInstalledWithItsProgressAndAFailureLetsTheStartGoOn)
{
    EXPECT_TRUE(runCheck(writeIndex(indexOf(item()))));
    EXPECT_EQ(updater.installs.size(), 1);
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown.first(), std::make_pair(0.1, QString("uiCheckingForApplicationUpdates")));
    EXPECT_EQ(shown.last(), std::make_pair(0.42, QString("uiApplyingUpdateRestartingClient")));
    // Without translations the key stands, its placeholder long gone: 100 % at 0.4.
    EXPECT_TRUE(shown.contains(std::make_pair(0.4, QString("uiDownloadingUpdate0"))));
    EXPECT_TRUE(shown.contains(std::make_pair(0.41, QString("uiUpdateVerifiedPreparingInstallation"))));

    shown.clear();
    updater.installs.clear();
    // An unsigned index makes the check fail. The result is false and a last progress text, not an
    // exception that would stop the start.
    EXPECT_FALSE(runCheck(writeIndex(indexOf(item()), false)));
    EXPECT_EQ(shown.last(), std::make_pair(0.4, QString("uiUpdateCheckUnavailableContinuingStartup")));

    // Without automatic updates and without a screen to ask on, nothing is installed.
    automatic = false;
    EXPECT_FALSE(runCheck(writeIndex(indexOf(item()))));
    EXPECT_TRUE(updater.installs.isEmpty());
}

} // namespace

namespace {

TEST_F(StartupCheck, TheOfferIsAnsweredAndASkippedVersionIsNotOfferedAgain)
{
    automatic = false;
    struct Case {
        StartupUpdateAnswer answer;
        bool handedOff;
        int installs;
        QStringList skips;
    };
    const Case cases[] = {
        {StartupUpdateAnswer::install, true, 1, {}},
        {StartupUpdateAnswer::later, false, 0, {}},
        {StartupUpdateAnswer::skip, false, 0, {"3.1.0"}},
    };
    // The recorded lists are cleared in each round, since all three cases share one fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        answer = c.answer;
        asked.clear();
        skippedNow.clear();
        updater.installs.clear();
        EXPECT_EQ(runCheck(writeIndex(indexOf(item()))), c.handedOff);
        // The question is put exactly once and names the offered version.
        EXPECT_EQ(asked, QStringList {"3.1.0"});
        EXPECT_EQ(updater.installs.size(), c.installs);
        // A skip is only recorded in skippedNow. The member skipped stays empty, so the offer is
        // open in each round.
        EXPECT_EQ(skippedNow, c.skips);
    }

    // Skipped, even a mandatory release is passed over at start-up.
    skipped = "3.1.0";
    asked.clear();
    // Unlike the controller's own check, the start-up check lets a skip outweigh the mandatory
    // mark. An answer is still set here, so the empty list shows that the question was not put.
    EXPECT_FALSE(runCheck(writeIndex(indexOf(item(true)))));
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace

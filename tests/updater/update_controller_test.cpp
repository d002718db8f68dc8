#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "startup/startup_update_check.h"
#include "support/update_signing.h"
#include "updater/download_fixture.h"
#include "updater/failure_message.h"
#include "updater/stage_fixture.h"
#include "updater/update_controller.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

class Controller : public DownloadFixture {
protected:
    TestSigningKey key;
    FakeUpdaterService updater;
    std::optional<QString> skipped;
    QList<QUrl> opened;
    QByteArray artifact;
    bool tamper = false;

    void SetUp() override
    {
        updater.version = "3.0.0+300";
        writeZip(path("release.zip"), {{"bin/kelvora", "new program", false, 0755}});
        artifact = readAll(path("release.zip"));
        server.setScript([this](const LoopbackRequest& request) -> LoopbackReply {
            if (request.path() == "/release.json") {
                return LoopbackReply::json(QByteArray::fromStdString(descriptor().dump()));
            }
            if (request.path() == "/a.zip") {
                QByteArray body = artifact;
                if (tamper) {
                    body[body.size() - 1] = char(body.back() ^ 1);
                }
                return {200, body};
            }
            return {404};
        });
    }

    Json descriptor() const
    {
        Json d = parseJson(std::string(R"({"schemaVersion": 3, "packageId": "kelvora", "appName": "Kelvora",
            "version": "3.1.0", "buildNumber": 310, "platform": "linux", "channel": "stable",
            "artifact": {"kind": "zip"}, "install": {"strategy": "replaceFiles"},
            "minimumUpdaterVersion": "2.0.0", "generatedAt": "2026-03-01T10:00:00Z"})"));
        d["artifact"]["url"] = url("/a.zip").toString().toStdString();
        d["artifact"]["length"] = artifact.size();
        d["artifact"]["sha256"] = QCryptographicHash::hash(artifact, QCryptographicHash::Sha256).toHex().toStdString();
        return key.signDescriptor(d);
    }

    Json item(bool mandatory = false) const
    {
        return Json {{"version", "3.1.0"}, {"buildNumber", 310}, {"platform", "linux"}, {"channel", "stable"},
            {"mandatory", mandatory}, {"release", url("/release.json").toString().toStdString()}};
    }

    QUrl writeIndex(Json index, bool sign = true)
    {
        const QString file = path("app-archive.json");
        writeBytes(file, QByteArray::fromStdString((sign ? key.signIndex(std::move(index)) : index).dump()));
        return QUrl::fromLocalFile(file);
    }

    static Json indexOf(const Json& item)
    {
        return Json {{"schemaVersion", 3}, {"appName", "Kelvora"}, {"items", Json::array({item})}};
    }

    std::unique_ptr<UpdateController> controllerFor(const QUrl& index)
    {
        UpdateControllerSetup setup;
        setup.indexUrl = index;
        setup.updater = &updater;
        setup.rolloutIdentity = "00000000-0000-4000-8000-000000000001";
        setup.skippedVersion = [this] { return skipped; };
        setup.openUrl = [this](const QUrl& u) {
            opened.append(u);
            return true;
        };
        setup.keys = key.trustedKeys();
        setup.stagingRoot = path("cache/updates");
        setup.markerPath = path("support/updater/pending-install.json");
        setup.wait = [](std::chrono::milliseconds) {
            QPromise<void> done;
            done.start();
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
    EXPECT_EQ(futureFailure(downloadUpdateIndex(url("/app-archive.json"), key.trustedKeys())),
        "Update index requires HTTPS.");
    EXPECT_TRUE(server.requests().isEmpty());

    const QString file = path("big.json");
    writeBytes(file, QByteArray(kUpdateIndexLimit, ' '));
    EXPECT_EQ(
        futureFailure(downloadUpdateIndex(QUrl::fromLocalFile(file), key.trustedKeys())), "Invalid update index.");
    writeBytes(file, QByteArray(kUpdateIndexLimit + 1, ' '));
    EXPECT_EQ(
        futureFailure(downloadUpdateIndex(QUrl::fromLocalFile(file), key.trustedKeys())), "Update index too large.");

    EXPECT_EQ(futureFailure(downloadUpdateIndex(writeIndex(indexOf(item()), false), key.trustedKeys())),
        "The update index is unsigned or uses an untrusted key.");
}

TEST_F(Controller, ANewerSignedBuildIsStagedAndHandedOverButATamperedOneNever)
{
    auto controller = controllerFor(writeIndex(indexOf(item())));
    const UpdateCheckResult result = awaitFuture(controller->runUpdateCheck());
    ASSERT_EQ(result.outcome, UpdateCheckOutcome::available) << result.error.value_or("").toStdString();
    EXPECT_EQ(result.descriptor->version, "3.1.0");
    EXPECT_EQ(futureFailure(controller->downloadVerifiedUpdate()), "<no error>");
    EXPECT_EQ(controller->currentUpdateStatus().kind, UpdateStatus::Kind::staged);
    controller->installVerifiedUpdate();
    ASSERT_EQ(updater.installs.size(), 1);
    const QString stage = updater.installs[0].value("stagingPath").toString();
    EXPECT_EQ(readAll(stage + "/bin/kelvora"), "new program");
    EXPECT_EQ(controller->currentUpdateStatus().kind, UpdateStatus::Kind::installing);
    EXPECT_TRUE(controller->currentUpdateStatus().flag);

    tamper = true;
    updater.installs.clear();
    auto second = controllerFor(writeIndex(indexOf(item())));
    awaitFuture(second->runUpdateCheck());
    EXPECT_TRUE(futureFailure(second->downloadVerifiedUpdate()).startsWith("Artifact SHA-256 mismatch"));
    EXPECT_EQ(second->currentUpdateStatus().kind, UpdateStatus::Kind::failed);
    EXPECT_THROW(second->installVerifiedUpdate(), StateError);
    EXPECT_TRUE(updater.installs.isEmpty());
}

TEST_F(Controller, AnEnforcedPolicyMakesAFreshInstallRequiredWithoutATamperError)
{
    Json fresh = item(false);
    fresh["freshInstall"] = Json {{"downloadUrl", "ftp://downloads.example.org/setup"}};
    Json index = indexOf(fresh);
    index["supportPolicy"] = Json {{"minimumSupportedVersion", "3.1.0"}, {"enforcedAfter", "2020-01-01T00:00:00Z"}};
    auto controller = controllerFor(writeIndex(index));
    const UpdateCheckResult result = awaitFuture(controller->runUpdateCheck());
    ASSERT_EQ(result.outcome, UpdateCheckOutcome::freshInstallRequired) << result.error.value_or("").toStdString();
    EXPECT_TRUE(controller->currentUpdateStatus().flag);
    EXPECT_EQ(
        futureFailure(controller->downloadVerifiedUpdate()), "This update must be installed from a fresh download.");
    EXPECT_EQ(failureMessage<ArgumentError>([&] { controller->openFreshInstallVerified(); }),
        "Only http(s) URLs can be opened.");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Controller, ASkippedVersionEndsIdleUnlessItIsMandatory)
{
    skipped = "3.1.0";
    auto controller = controllerFor(writeIndex(indexOf(item(false))));
    EXPECT_EQ(awaitFuture(controller->runUpdateCheck()).outcome, UpdateCheckOutcome::noUpdate);
    EXPECT_EQ(controller->currentUpdateStatus().kind, UpdateStatus::Kind::idle);
    EXPECT_TRUE(logMessages(*controller).contains("Update 3.1.0 is skipped."));

    auto mandatory = controllerFor(writeIndex(indexOf(item(true))));
    EXPECT_EQ(awaitFuture(mandatory->runUpdateCheck()).outcome, UpdateCheckOutcome::available);
    EXPECT_TRUE(mandatory->currentUpdateStatus().flag);
}

TEST_F(Controller, AnOlderBuildIsNoUpdate)
{
    updater.version = "3.2.0+320";
    auto controller = controllerFor(writeIndex(indexOf(item())));
    EXPECT_EQ(awaitFuture(controller->runUpdateCheck()).outcome, UpdateCheckOutcome::noUpdate);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace

namespace {

class StartupCheck : public Controller {
protected:
    QList<std::pair<double, QString>> shown;
    bool automatic = true;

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
        parts.skippedVersion = [this] { return skipped; };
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
    EXPECT_FALSE(runCheck(writeIndex(indexOf(item()), false)));
    EXPECT_EQ(shown.last(), std::make_pair(0.4, QString("uiUpdateCheckUnavailableContinuingStartup")));

    // Without automatic updates and without a screen to ask on, nothing is installed.
    automatic = false;
    EXPECT_FALSE(runCheck(writeIndex(indexOf(item()))));
    EXPECT_TRUE(updater.installs.isEmpty());
}

} // namespace

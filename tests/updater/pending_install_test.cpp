/*
 * Checks the path an update takes from hand-off to recovery after relaunch, then the replacement
 * of installed files from a stage. The Marker tests share a fixture with one temporary directory
 * and one log: a marker is written as JSON or by installDownloadedUpdate, then read back or passed
 * to recovery with a chosen version and build. A failed recovery keeps the marker and a completed
 * one deletes it, so the order of calls within a test matters. The ApplyStage test works on real
 * files in a directory of its own.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/json.h"
#include "common/platform/fake_platform.h"
#include "updater/apply_update.h"
#include "updater/failure_message.h"
#include "updater/pending_install.h"
#include "updater/release_descriptor.h"
#include "updater/stage_fixture.h"
#include "updater/update_staging.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The update described here is 3.0.0 build 120 on the stable channel; the recovery tests pick
// their running version around that. diagnosticsText is present but null, which isn't the same as
// a missing key.
Json markerJson()
{
    return parseJson(std::string(R"({"createdAt": "2027-01-01T10:00:00Z", "packageVersion": "2.7.0",
        "platform": "linux", "channel": "stable", "appVersion": "2.9.0", "updateVersion": "3.0.0",
        "updateBuildNumber": 120, "stagingPath": "/stage", "diagnosticsText": null})"));
}

class RefusingUpdater : public FakeUpdaterService {
public:
    void installUpdate(const QVariantMap& request) override
    {
        // Recorded before the throw, so a test can still see what was handed over.
        installs.append(request);
        throw StateError(QStringLiteral("This installation is updated by the system's package manager"));
    }
};

class Marker : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the directory and the log start
    // empty and no marker is carried over.
    QTemporaryDir dir;
    UpdateDiagnosticsLog log;
    QString marker() const { return pendingInstallMarkerPath(dir.path()); }
    // Bypasses writePendingInstallMarker, so a test can store a damaged marker, such as one
    // without createdAt.
    void writeMarker(const Json& json) { writeBytes(marker(), QByteArray::fromStdString(json.dump())); }
    // The lambda supplies the version and build that are running after the relaunch. Against
    // markerJson(), 3.0.0 with build 120 completes and 3.0.0 with build 119 fails.
    PendingInstallRecovery recoverWith(const QString& version, const QString& build)
    {
        return recoverPendingInstall(
            marker(), log, [&] { return std::optional<UpdateVersion>(UpdateVersion(version, build)); });
    }
    QStringList messages() const
    {
        // An entry with an error becomes "message | error", so one string comparison covers both;
        // without an error it is the message alone.
        QStringList all;
        for (const UpdateLogEntry& entry : log.entries()) {
            all.append(entry.message + (entry.error ? " | " + *entry.error : QString()));
        }
        return all;
    }
};

TEST_F(Marker, IsWrittenWithNineKeysInOrderAndReadBack)
{
    const Json json = markerJson();
    // The dereference relies on the read finding a marker, which holds because the lambda writes
    // one first.
    PendingInstallMarker written = *([&] {
        writeMarker(json);
        return readPendingInstallMarker(marker());
    }());
    // Removed so that the first write creates the file and the second replaces it.
    QFile::remove(marker());
    writePendingInstallMarker(marker(), written);
    writePendingInstallMarker(marker(), written); // over an existing one
    const QByteArray text = readAll(marker());
    EXPECT_TRUE(text.endsWith("}\n"));
    EXPECT_TRUE(text.startsWith(R"({"createdAt":)"));
    // The closing brace right after null shows that diagnosticsText is the last key, as the check
    // above shows that createdAt is the first.
    EXPECT_TRUE(text.contains(R"("diagnosticsText":null})"));
    EXPECT_EQ(readPendingInstallMarker(marker()), written);
    // A single entry means that replacing the marker left no other visible file beside it.
    EXPECT_EQ(QDir(QFileInfo(marker()).absolutePath()).entryList(QDir::Files), QStringList {"pending-install.json"});
}

TEST_F(Marker, DamagedMarkersAreNamedAndAnotherChannelIsIgnoredAndKept)
{
    struct Case {
        const char* key;
        Json value;
        QString message;
    };
    const Case cases[] = {
        {"createdAt", Json(), "Recovery marker is missing createdAt."},
        {"appVersion", 5, "Recovery marker appVersion must be a string or null."},
        {"channel", "", "Recovery marker is missing channel."},
    };
    for (const Case& c : cases) {
        Json json = markerJson();
        // A null in the table stands for removing the key, so the first case tests a missing
        // createdAt and not a null one.
        if (c.value.is_null()) {
            json.erase(c.key);
        } else {
            json[c.key] = c.value;
        }
        writeMarker(json);
        EXPECT_EQ(failureMessage<KelvoraError>([&] { readPendingInstallMarker(marker()); }), c.message) << c.key;
    }
    writeBytes(marker(), "[]");
    EXPECT_EQ(failureMessage<KelvoraError>([&] { readPendingInstallMarker(marker()); }),
        "Recovery marker must be a JSON object.");

    // A damaged marker is logged and the check goes on; it stays.
    Json noDate = markerJson();
    noDate.erase("createdAt");
    writeMarker(noDate);
    // Version and build both match the update, so a readable marker would give completed here.
    EXPECT_EQ(recoverWith("3.0.0", "120").outcome, PendingInstallRecovery::Outcome::nothing);
    EXPECT_EQ(messages(), QStringList {"Recovery marker read failed. | Recovery marker is missing createdAt."});
    EXPECT_TRUE(QFileInfo::exists(marker()));

    Json beta = markerJson();
    beta["channel"] = "beta";
    writeMarker(beta);
    // The log still holds the entry for the damaged marker, which would make the empty check below
    // fail.
    log.clearUpdateLog();
    // Neither version nor build matches the marker, yet the outcome is nothing and not failed,
    // because its channel is beta.
    EXPECT_EQ(recoverWith("2.9.0", "119").outcome, PendingInstallRecovery::Outcome::nothing);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(marker()));
}

TEST_F(Marker, RecoveryComparesVersionAndBuild)
{
    writeMarker(markerJson());
    // The versions are equal and only the builds differ, 119 against 120, which is enough for the
    // install to count as not done.
    const PendingInstallRecovery stale = recoverWith("3.0.0", "119");
    EXPECT_EQ(stale.outcome, PendingInstallRecovery::Outcome::failed);
    EXPECT_EQ(stale.failure, "Pending install did not complete after relaunch.");
    ASSERT_TRUE(stale.report);
    // The report carries the running version joined with its build, not the marker's appVersion
    // 2.9.0.
    EXPECT_EQ(stale.report->snapshot().appVersion, "3.0.0+119");
    EXPECT_TRUE(QFileInfo::exists(marker()));

    // Needs the marker that the failed attempt above left in place.
    EXPECT_EQ(recoverWith("3.0.0", "120").outcome, PendingInstallRecovery::Outcome::completed);
    EXPECT_FALSE(QFileInfo::exists(marker()));

    // A default marker names no version and matches nothing. With a version but no build, the
    // running build 7 is no obstacle to a match.
    PendingInstallMarker neither;
    EXPECT_FALSE(matchesInstalledVersion(UpdateVersion(QString("3.0.0")), neither));
    neither.updateVersion = "3.0.0";
    EXPECT_TRUE(matchesInstalledVersion(UpdateVersion(QString("3.0.0+7")), neither));
}

TEST_F(Marker, ARefusedHandOffDeletesTheMarkerAndLogsTheFailure)
{
    ReleaseDescriptor selected;
    selected.version = "3.1.0";
    selected.buildNumber = 310;
    RefusingUpdater refusing;
    // The updater's error must reach the caller unchanged, and the marker must be gone by then, or
    // the next recovery would report a failed install that never began.
    EXPECT_EQ(failureMessage<StateError>(
                  [&] { installDownloadedUpdate(refusing, "/stage", selected, marker(), log, QString("3.0.0+300")); }),
        "This installation is updated by the system's package manager");
    ASSERT_EQ(refusing.installs.size(), 1);
    EXPECT_EQ(refusing.installs[0].value("stagingPath"), "/stage");
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_EQ(messages().last(), "Install failed. | This installation is updated by the system's package manager");

    FakeUpdaterService accepting;
    installDownloadedUpdate(accepting, "/stage", selected, marker(), log, QString("3.0.0+300"));
    const auto kept = readPendingInstallMarker(marker());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->updateBuildNumber, 310);
    // The diagnostics text in the marker already holds the hand-off entry, so it was taken after
    // that entry was logged.
    EXPECT_TRUE(kept->diagnosticsText->contains("Install handoff pending."));
    // An empty staging path is refused although this updater accepts requests.
    EXPECT_EQ(failureMessage<StateError>([&] { installDownloadedUpdate(accepting, "", selected, marker(), log, {}); }),
        "No downloaded update is ready to install.");
}

TEST(ApplyStage, ReplacesTheInstallsFilesOnlyFromAVerifiedArtifact)
{
    QTemporaryDir dir;
    const QString install = dir.filePath("install");
    writeBytes(install + "/bin/tool", "old tool");
    writeBytes(install + "/user.txt", "kept");
    // bin/tool replaces an installed file, share/notes.txt is new, and user.txt isn't in the
    // artifact and so must stay. Mode 0755 includes the owner's execute bit checked below.
    const QString stage
        = makeStage(dir.filePath("stage"), {{"bin/tool", "new tool", false, 0755}, {"share/notes.txt", "notes"}});
    applyStagedUpdate(stage, install);
    EXPECT_EQ(readAll(install + "/bin/tool"), "new tool");
    EXPECT_TRUE(QFileInfo(install + "/bin/tool").permission(QFileDevice::ExeOwner));
    EXPECT_EQ(readAll(install + "/share/notes.txt"), "notes");
    EXPECT_EQ(readAll(install + "/user.txt"), "kept");
    // A successful apply removes the stage, so the second part has to make another.
    EXPECT_FALSE(QFileInfo::exists(stage));

    // A changed artifact replaces nothing.
    const QString tampered = makeStage(dir.filePath("stage2"), {{"bin/tool", "evil tool"}});
    QFile zip(tampered + "/artifact.zip");
    // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file.
    ASSERT_TRUE(zip.open(QIODevice::ReadWrite));
    // Overwriting the last byte leaves the length unchanged, so the digest has to catch the
    // change.
    zip.seek(zip.size() - 1);
    zip.write("!");
    zip.close();
    EXPECT_TRUE(failureMessage<KelvoraError>([&] {
        applyStagedUpdate(tampered, install);
    }).startsWith("Artifact SHA-256 mismatch"));
    EXPECT_EQ(readAll(install + "/bin/tool"), "new tool");
}

} // namespace

/*
 * Runs the updater's download, digest check, zip extraction, staging and stage cleanup against a
 * loopback server and a temporary folder. Outcomes are mostly compared as exact message text, with
 * "<no error>" standing for success. The lower steps are tested on their own first; the staging
 * tests then run them together through stageUpdateArtifact, reusing the fetcher and server of the
 * download tests. The server script reads one shared resource object at each request, so a test
 * changes that object before it fetches.
 */
#include <chrono>
#include <filesystem>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/json.h"
#include "updater/artifact_fetch.h"
#include "updater/download_fixture.h"
#include "updater/failure_message.h"
#include "updater/release_descriptor.h"
#include "updater/stage_fixture.h"
#include "updater/update_staging.h"

using namespace kelvora;
using namespace kelvora::test;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// toHex gives lower-case digits, and the mismatch messages below are compared with this text
// character by character.
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class ArtifactFetch : public DownloadFixture {
protected:
    std::vector<std::chrono::milliseconds> waits;
    // The fetcher's delay is replaced by a function that records the wait and hands back a
    // finished future, so retries run without real pauses and their lengths can be compared.
    // finish() has to come before the promise goes out of scope, because a QPromise destroyed
    // unfinished cancels its future.
    ArtifactFetcher fetcher {[this](std::chrono::milliseconds delay) {
        waits.push_back(delay);
        QPromise<void> done;
        done.start();
        done.finish();
        return done.future();
    }};
    LoopbackByteResource resource;
    QString target() const { return path(QStringLiteral("stage/artifact.zip")); }

    void SetUp() override
    {
        // The script captures this rather than a copy of the resource, so flags that a test sets
        // later still shape the replies.
        resource.data = QByteArray(5000, 'k');
        server.setScript([this](const LoopbackRequest& request) { return resource.reply(request); });
    }
    QString fetch() { return futureFailure(fetcher.downloadArtifactHttp(url("/a.zip"), target(), {})); }
};

TEST_F(ArtifactFetch, RetryableStatusesAreRetriedWithDoublingWaitsAndTheLastNamesTheStatus)
{
    // Two 503 answers are followed by a good one: the first failure waits 500 ms, the second 1000
    // ms, and the third request succeeds.
    resource.unavailable = 2;
    EXPECT_EQ(fetch(), "<no error>");
    EXPECT_EQ(readAll(target()), resource.data);
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds> {500ms, 1000ms}));
    EXPECT_FALSE(QFileInfo::exists(target() + ".part"));

    waits.clear();
    // The request list still holds the first download's requests and would spoil the count of 3
    // below.
    server.clearRequests();
    // Three failures use up every attempt, so the third status ends up in the message and no
    // fourth request is sent.
    resource.unavailable = 3;
    EXPECT_EQ(fetch(), "Failed to download " + url("/a.zip").toString() + ": HTTP 503");
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(target() + ".part"));
}

TEST_F(ArtifactFetch, NotFoundIsNotRetried)
{
    resource.notFound = true;
    EXPECT_EQ(fetch(), "Failed to download " + url("/a.zip").toString() + ": HTTP 404");
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(waits.empty());
}

TEST_F(ArtifactFetch, ABodyCutOffIsFetchedAgainFromTheFirstByte)
{
    // The first body stops after 1000 of its 5000 bytes. The second request must carry no Range
    // header, so the bytes of a cut transfer are not built upon, unlike a part file already there
    // when the download starts.
    resource.cutBodies = 1;
    resource.cutAfterBytes = 1000;
    EXPECT_EQ(fetch(), "<no error>");
    EXPECT_EQ(readAll(target()), resource.data);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[1].header("range").isEmpty());
}

TEST_F(ArtifactFetch, APartFileIsResumedAndABadRangeOrAFullAnswerIsHandled)
{
    // With 1200 bytes already on disk the request asks for bytes=1200-, and the remaining 3800
    // complete the file.
    writeBytes(target() + ".part", resource.data.left(1200));
    EXPECT_EQ(fetch(), "<no error>");
    EXPECT_EQ(server.requests().at(0).header("range"), "bytes=1200-");
    EXPECT_EQ(readAll(target()), resource.data);

    // A server that ignores the range restarts the file.
    writeBytes(target() + ".part", QByteArray(1200, 'x'));
    // The part file holds 'x' while the resource is all 'k', so old bytes kept in front of the
    // full answer would show in the comparison.
    resource.ignoreRanges = true;
    EXPECT_EQ(fetch(), "<no error>");
    EXPECT_EQ(readAll(target()), resource.data);

    resource.ignoreRanges = false;
    // The shift makes the reply claim a start of 1210 where 1200 was asked for. Joining it would
    // leave a gap of ten bytes, so the download fails and the part file is removed. Ranges have to
    // be honoured again for this reply to occur.
    resource.contentRangeShift = 10;
    writeBytes(target() + ".part", resource.data.left(1200));
    EXPECT_EQ(fetch(), "Invalid Content-Range for " + url("/a.zip").toString() + ": bytes 1210-4999/5000");
    EXPECT_FALSE(QFileInfo::exists(target() + ".part"));
}

TEST_F(ArtifactFetch, FileUrlsAndOtherSchemes)
{
    // fetchToFile chooses by URL scheme: a file URL is served from disk, with its own message when
    // the source does not exist, and a scheme such as ftp is refused by name.
    const QString source = path(QStringLiteral("share/kelvora.zip"));
    writeBytes(source, "zip bytes");
    EXPECT_EQ(futureFailure(fetchToFile(fetcher, QUrl::fromLocalFile(source), target(), {})), "<no error>");
    EXPECT_EQ(readAll(target()), "zip bytes");
    EXPECT_TRUE(futureFailure(fetchToFile(fetcher, QUrl::fromLocalFile(path("none.zip")), target(), {}))
                    .startsWith("Update file not found"));
    EXPECT_EQ(futureFailure(fetchToFile(fetcher, QUrl("ftp://example.org/a.zip"), target(), {})),
        "Unsupported update URL scheme: ftp");
}

TEST_F(ArtifactFetch, TheDigestCheckTakesTheLengthFirst)
{
    const QByteArray bytes("the artifact");
    ReleaseArtifact artifact {{}, "zip", QUrl("https://downloads.example.org/a.zip"), sha256Hex(bytes), bytes.size()};
    const QString file = path("a.zip");
    struct Case {
        QByteArray content;
        QString message;
    };
    // The text is 12 bytes long. Chopping one byte changes both length and digest, yet the message
    // names the length, which shows the order of the checks. Replacing "t" by "T" keeps the length
    // at 12, so only the digest can catch it.
    const Case cases[] = {
        {bytes, "<no error>"},
        {bytes.chopped(1), "Artifact length mismatch: expected 12, got 11"},
        {QByteArray(bytes).replace(0, 1, "T"),
            "Artifact SHA-256 mismatch: expected " + artifact.sha256 + ", got " + sha256Hex("The artifact")},
    };
    for (const Case& c : cases) {
        writeBytes(file, c.content);
        EXPECT_EQ(failureMessage<KelvoraError>([&] { verifyArtifactDigest(artifact, file); }), c.message);
    }
}

// Moves the modification time back by whole days. last_write_time follows links, so the tests set
// ages on real folders only.
void setAge(const QString& path, int days)
{
    fs::last_write_time(fs::path(path.toStdString()), fs::file_time_type::clock::now() - days * 24h);
}

TEST(StaleStages, OnlyOldStageFoldersGoAndLinksAreNeverFollowed)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("stages");
    const QString outside = dir.filePath("precious");
    for (const QString& folder :
        {root + "/kelvora_update_stage_old", root + "/kelvora_update_stage_new", root + "/other_old", outside}) {
        QDir().mkpath(folder);
    }
    writeBytes(outside + "/keep.txt", "keep");
    // A link inside an old stage, and an old stage name that is itself a link.
    QFile::link(outside, root + "/kelvora_update_stage_old/inner");
    QFile::link(outside, root + "/kelvora_update_stage_link");
    // Ages are set last because creating an entry inside a folder renews its modification time.
    // The link's target is made 30 days old too, so its age gives no reason to spare it. The ages
    // of 8 and 6 days lie on either side of the limit, and other_old shows that age without the
    // name prefix is not enough.
    setAge(outside, 30);
    setAge(root + "/kelvora_update_stage_old", 8);
    setAge(root + "/kelvora_update_stage_new", 6);
    setAge(root + "/other_old", 30);

    removeStaleStagingFolders(root);

    EXPECT_FALSE(QFileInfo::exists(root + "/kelvora_update_stage_old"));
    EXPECT_TRUE(QFileInfo::exists(root + "/kelvora_update_stage_new"));
    EXPECT_TRUE(QFileInfo::exists(root + "/other_old"));
    EXPECT_EQ(readAll(outside + "/keep.txt"), "keep");
    // A root that does not exist must be accepted quietly; an exception here would fail the test.
    removeStaleStagingFolders(dir.filePath("missing"));
}

class Extraction : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString zip() const { return dir.filePath("update.zip"); }
    QString stage() const { return dir.filePath("stage"); }
    QString extract(const std::list<ZipMember>& members)
    {
        writeZip(zip(), members);
        return failureMessage<KelvoraError>([&] { extractUpdateZip(zip(), stage(), "linux"); });
    }
};

TEST_F(Extraction, UnsafeNamesAndLinksAreRefused)
{
    // These cover a climb out of the stage, an absolute path, a drive letter, and a climb written
    // with backslashes, which a check for "/" alone would miss.
    for (const QString name : {"../evil.dll", "/abs.txt", "C:/x", "a\\..\\..\\b"}) {
        EXPECT_EQ(extract({{name, "x"}}), "Unsafe update path: " + name);
    }
    EXPECT_EQ(
        extract({{"ok.txt", "fine"}, {"lib/link", "/etc/passwd", true}}), "Zip entry is a symbolic link: lib/link");
    EXPECT_FALSE(QFileInfo::exists(stage() + "/lib/link"));
}

TEST_F(Extraction, PathsAreNormalisedAndPermissionsAppliedLast)
{
    // "./" names the stage itself and "a/./b.txt" loses its dot part. The bin folder's mode 0555
    // lacks owner write and precedes bin/kelvora, so applying it at once would stop an ordinary
    // user from creating the file inside. Modes therefore have to wait until the contents are
    // written.
    ASSERT_EQ(extract({{"./", {}}, {"a/./b.txt", "b"}, {"bin/", {}, false, 0555}, {"bin/kelvora", "elf", false, 0755},
                  {"notes.txt", "n", false, 0644}}),
        "<no error>");
    EXPECT_EQ(readAll(stage() + "/a/b.txt"), "b");
    EXPECT_EQ(readAll(stage() + "/bin/kelvora"), "elf");
    EXPECT_TRUE(QFileInfo(stage() + "/bin/kelvora").permission(QFileDevice::ExeOwner));
    EXPECT_FALSE(QFileInfo(stage() + "/notes.txt").permission(QFileDevice::ExeOwner));
    EXPECT_FALSE(QFileInfo(stage() + "/bin").permission(QFileDevice::WriteOwner));
    // Owner write is given back so that the temporary folder can delete what is in bin.
    QFile::setPermissions(stage() + "/bin", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class Staging : public ArtifactFetch {
protected:
    QString root() const { return path("cache/updates"); }

    ReleaseDescriptor descriptorFor(const QByteArray& artifact, const QString& kind = "zip")
    {
        // The JSON only has to parse as a valid descriptor. The artifact fields are then
        // overwritten, so that the URL leads to the loopback server and length and digest match
        // the bytes passed in, which need not be the bytes served later.
        Json d = parseJson(std::string(R"({"schemaVersion": 3, "packageId": "kelvora", "appName": "Kelvora",
            "version": "3.1.0", "buildNumber": 310, "platform": "linux", "channel": "stable",
            "artifact": {"kind": "zip", "url": "https://downloads.example.org/a.zip", "length": 1,
            "sha256": "0000000000000000000000000000000000000000000000000000000000000000"},
            "install": {"strategy": "replaceFiles"}, "minimumUpdaterVersion": "2.0.0",
            "generatedAt": "2026-03-01T10:00:00Z"})"));
        ReleaseDescriptor descriptor = readReleaseDescriptor(d);
        descriptor.artifact.kind = kind;
        descriptor.artifact.url = url("/a.zip");
        descriptor.artifact.length = artifact.size();
        descriptor.artifact.sha256 = sha256Hex(artifact);
        return descriptor;
    }
    QStringList stages() const
    {
        return QDir(root()).entryList({"kelvora_update_stage_*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(Staging, AVerifiedZipIsUnpackedIntoAPrivateStageWithItsManifest)
{
    writeZip(path("release.zip"), {{"bin/kelvora", "new program", false, 0755}});
    resource.data = readAll(path("release.zip"));
    const ReleaseDescriptor descriptor = descriptorFor(resource.data);
    const QString staged = awaitFuture(stageUpdateArtifact(fetcher, descriptor, root(), {}));

    EXPECT_TRUE(QFileInfo(staged).fileName().startsWith("kelvora_update_stage_"));
    // The stage is a direct child of the root, and it keeps the downloaded zip and a manifest that
    // reads back equal to the descriptor beside the unpacked files.
    EXPECT_EQ(QFileInfo(staged).absolutePath(), QFileInfo(root()).absoluteFilePath());
    EXPECT_EQ(readAll(staged + "/bin/kelvora"), "new program");
    EXPECT_EQ(readAll(staged + "/artifact.zip"), resource.data);
    EXPECT_EQ(readReleaseDescriptor(parseJson(readAll(staged + "/.kelvora_release_manifest.json").toStdString())),
        descriptor);
    // In Qt's permission flags the two lowest hex digits are group and others, so a zero result
    // means neither has any access.
    EXPECT_EQ(QFileInfo(root()).permissions() & 0x0077, 0) << "the stage root is the owner's alone";
}

TEST_F(Staging, AFailedStagingLeavesNothing)
{
    writeZip(path("release.zip"), {{"a.txt", "a"}});
    resource.data = readAll(path("release.zip"));
    ReleaseDescriptor tampered = descriptorFor(resource.data);
    // Flipping one bit after the descriptor was made keeps the length, so staging gets as far as
    // the digest comparison before it fails.
    resource.data[resource.data.size() - 1] = resource.data.back() ^ 1;
    EXPECT_TRUE(
        futureFailure(stageUpdateArtifact(fetcher, tampered, root(), {})).startsWith("Artifact SHA-256 mismatch"));
    EXPECT_TRUE(stages().isEmpty());

    resource.notFound = true;
    EXPECT_EQ(futureFailure(stageUpdateArtifact(fetcher, tampered, root(), {})),
        "Failed to download " + url("/a.zip").toString() + ": HTTP 404");
    EXPECT_TRUE(stages().isEmpty());
    resource.notFound = false;

    // A good member precedes the bad one, so the stage must disappear even if extraction had
    // already begun. The descriptor is made from this zip, which lets it pass the digest check
    // first.
    writeZip(path("release.zip"), {{"good.txt", "g"}, {"../evil.dll", "e"}});
    resource.data = readAll(path("release.zip"));
    EXPECT_EQ(futureFailure(stageUpdateArtifact(fetcher, descriptorFor(resource.data), root(), {})),
        "Unsafe update path: ../evil.dll");
    EXPECT_TRUE(stages().isEmpty());
}

} // namespace

/*
 * Runs downloadFileResumable against a loopback HTTP server and checks three things after each
 * call: the requests that were sent, the bytes in the data file and the JSON state beside it. The
 * server answers from one LoopbackByteResource, and a test sets its fields to cut, delay or
 * falsify replies. Most resume tests either break a first download or write the two files by hand,
 * then download again and compare the ranges asked for with what the state still lacks. One test
 * starts this same program as a child process and kills it, so the state must hold up without any
 * orderly shutdown. The last tests cover collapseSegmentedState and the progress texts, which need
 * no server.
 */
#include <algorithm>
#include <csignal>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "common/json.h"
#include "updater/download_fixture.h"
#include "updater/resumable_download.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Bytes that differ at every offset within a segment, so that a piece written at the wrong place shows.
QByteArray sourceBytes(qint64 size, int seed = 1)
{
    // The array starts uninitialized because the loop below writes each byte before anyone reads
    // it.
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The shifts and xors below would turn a zero state into zero forever, so the start value must
    // not be zero. The bytes depend on the seed alone: equal arguments give equal bytes, and
    // another seed gives another file.
    quint32 x = 2463534242u + static_cast<quint32>(seed);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low byte of the 32-bit state is kept for each position.
        bytes[i] = static_cast<char>(x);
    }
    return bytes;
}

// One more than a multiple of four, so the split leaves a remainder: three segments of 2,500,000
// bytes and a last one of 2,500,001.
constexpr qint64 kTenMillion = 10'000'001;

// Ties one served resource to one data file and its state file. Reports pile up over all downloads
// of a test, and the server's request list grows until a test clears it.
class ResumableDownload : public DownloadFixture {
protected:
    // The server script reads this member at each request, so a change made between two downloads
    // applies to the next one.
    LoopbackByteResource resource;
    // Received bytes and total in the order they were reported.
    QList<std::pair<qint64, std::optional<qint64>>> reports;

    void SetUp() override
    {
        // The quotes belong to the value: a quoted tag without the W/ prefix is a strong one,
        // which HTTP demands for "if-range".
        resource.etag = "\"v1\"";
        server.setScript([this](const LoopbackRequest& request) { return resource.reply(request); });
    }

    QString dataFile() const { return path(QStringLiteral("asset.zip.part")); }
    // The state's name is the data file's name plus a suffix, which is why collapseSegmentedState
    // needs only the data file's path.
    QString stateFile() const { return dataFile() + QStringLiteral(".http.json"); }
    QUrl assetUrl() const { return url(QStringLiteral("/assets/asset.zip")); }

    // On the download server's host (segmented mode may apply) or elsewhere (single mode only).
    QFuture<void> download(bool onDownloadServer)
    {
        ResumableDownloadOptions options;
        if (onDownloadServer) {
            options.downloadServer = server.origin();
        }
        // The progress callback captures this fixture, so a test has to wait for the future before
        // it ends.
        return downloadFileResumable(
            assetUrl(), dataFile(),
            [this](qint64 received, std::optional<qint64> total) {
                reports.append({received, total});
            },
            options);
    }

    // Lists each request as its method, a space and its range header, in the order the server
    // recorded them. Without a range header the space stays at the end, so a whole-file request
    // reads "GET " and the head request "HEAD ".
    QStringList ranges() const
    {
        QStringList list;
        for (const LoopbackRequest& request : server.requests()) {
            list << QString::fromLatin1(request.method + ' ' + request.header("range"));
        }
        return list;
    }

    Json state() const { return parseJson(readFile(stateFile())); }

    // The ranges a resumption must ask for; what the state calls committed must be on the disk.
    QStringList rangesStillMissing() const
    {
        // Example: a segment from 0 to 2499999 with 1572864 bytes committed yields "GET
        // bytes=1572864-2499999".
        QStringList missing;
        const QByteArray onDisk = readFile(dataFile());
        const Json saved = state();
        for (const Json& chunk : saved["chunks"]) {
            const qint64 start = chunk["start"].get<qint64>();
            const qint64 end = chunk["end"].get<qint64>();
            const qint64 committed = chunk["committed"].get<qint64>();
            // The end offset is inclusive and the committed value is a count, so a full segment
            // has end - start + 1 bytes.
            EXPECT_LE(committed, end - start + 1);
            // Each segment lies in the data file at its own offset in the asset. Comparing inside
            // EXPECT_TRUE keeps megabytes of data out of a failure message.
            EXPECT_TRUE(onDisk.mid(start, committed) == resource.data.mid(start, committed)) << "segment at " << start;
            // In a complete segment start + committed is end + 1, and nothing is left to ask for.
            if (start + committed <= end) {
                missing << QStringLiteral("GET bytes=%1-%2").arg(start + committed).arg(end);
            }
        }
        // The sort is by text, not by number. That is enough, since resumeAndCheck sorts the sent
        // requests the same way.
        missing.sort();
        return missing;
    }

    // Downloads again: after the head and the probe only `expected` is asked for, and the file is whole.
    void resumeAndCheck(const QStringList& expected)
    {
        // Without this the requests of the interrupted download would be counted as part of the
        // resumption.
        server.clearRequests();
        awaitFuture(download(true));
        QStringList segments = ranges().mid(2);
        segments.sort();
        EXPECT_EQ(segments, expected);
        EXPECT_TRUE(readFile(dataFile()) == resource.data);
    }
};

QStringList keysOf(const Json& object)
{
    // Keeps the order in which the object yields its keys, so comparing the list with an expected
    // one checks the order of the keys as well as their names.
    QStringList keys;
    for (const auto& [key, value] : object.items()) {
        keys << QString::fromStdString(key);
    }
    return keys;
}

} // namespace

TEST_F(ResumableDownload, ALargeFileComesInFourRangesAfterTheHeadAndTheProbe)
{
    resource.data = sourceBytes(kTenMillion);
    awaitFuture(download(true));

    const QStringList sent = ranges();
    // Six requests are the head, the probe for byte 0 and four segments. The check has to stop the
    // test on failure, as the slices below rely on it.
    ASSERT_EQ(sent.size(), 6);
    EXPECT_EQ(sent.mid(0, 2), (QStringList {QStringLiteral("HEAD "), QStringLiteral("GET bytes=0-0")}));
    QStringList segments = sent.mid(2);
    // The segments may reach the server in any order, so they are sorted before the comparison.
    segments.sort();
    EXPECT_EQ(segments,
        (QStringList {QStringLiteral("GET bytes=0-2499999"), QStringLiteral("GET bytes=2500000-4999999"),
            QStringLiteral("GET bytes=5000000-7499999"), QStringLiteral("GET bytes=7500000-10000000")}));
    for (const LoopbackRequest& request : server.requests()) {
        // Ranges count bytes of the encoded body. Only with the identity encoding do they match
        // offsets in the file.
        EXPECT_EQ(request.header("accept-encoding"), QByteArray("identity"));
        if (request.method == "GET") {
            // With "if-range" a server whose resource has changed answers with the whole new body
            // instead of a piece that would be mixed with old bytes.
            EXPECT_EQ(request.header("if-range"), QByteArray("\"v1\""));
        }
    }
    EXPECT_TRUE(readFile(dataFile()) == resource.data);

    // The compact six-key form, every segment complete.
    const QByteArray raw = readFile(stateFile());
    const Json saved = parseJson(raw);
    // Writing the parsed state out again must give the same bytes, which rules out extra
    // whitespace on the disk.
    EXPECT_EQ(QByteArray::fromStdString(jsonCompact(saved)), raw);
    EXPECT_EQ(keysOf(saved),
        (QStringList {QStringLiteral("schemaVersion"), QStringLiteral("mode"), QStringLiteral("url"),
            QStringLiteral("validator"), QStringLiteral("total"), QStringLiteral("chunks")}));
    EXPECT_EQ(saved["schemaVersion"], 2);
    EXPECT_EQ(saved["mode"], "segmented");
    EXPECT_EQ(saved["url"], assetUrl().toString().toStdString());
    EXPECT_EQ(saved["total"], kTenMillion);
    const qint64 ends[] = {2499999, 4999999, 7499999, 10000000};
    for (int i = 0; i < 4; ++i) {
        const Json& chunk = saved["chunks"][i];
        EXPECT_EQ(
            keysOf(chunk), (QStringList {QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("committed")}));
        EXPECT_EQ(chunk["end"], ends[i]);
        // A finished segment stays in the state with its full length committed, here 2,500,000 for
        // the first and 2,500,001 for the last.
        EXPECT_EQ(chunk["committed"].get<qint64>(), ends[i] - chunk["start"].get<qint64>() + 1);
    }
    ASSERT_FALSE(reports.isEmpty());
    // The total is already known in the first report, which comes before any byte is counted.
    EXPECT_EQ(reports.front(), (std::pair<qint64, std::optional<qint64>>(0, kTenMillion)));
    EXPECT_EQ(reports.back(), (std::pair<qint64, std::optional<qint64>>(kTenMillion, kTenMillion)));
}

TEST_F(ResumableDownload, DroppedSegmentsResumeFromWhatWasCommitted)
{
    resource.data = sourceBytes(kTenMillion);
    resource.cutBodies = 5; // the probe's and every segment's connection drop mid-body
    // 1,572,864 bytes is less than the smallest segment of 2,500,000, so no segment can finish
    // before its connection drops.
    resource.cutAfterBytes = 1536 * 1024;
    // Only the fact that the download failed is checked, not the wording of the error.
    EXPECT_NE(futureFailure(download(true)), QStringLiteral("<no error>"));

    // A segment whose request reached the server keeps every byte it got before the drop. Qt ends
    // the requests still waiting for a connection with the error of the first one that drops, so
    // on a busy machine a segment may end before it is sent; it then keeps nothing and its range
    // is asked for whole.
    const QStringList sent = ranges();
    const Json saved = state();
    ASSERT_EQ(saved["mode"], "segmented");
    int served = 0;
    for (const Json& chunk : saved["chunks"]) {
        const qint64 start = chunk["start"].get<qint64>();
        const QString range = QStringLiteral("GET bytes=%1-%2").arg(start).arg(chunk["end"].get<qint64>());
        const bool reached = sent.contains(range);
        served += reached ? 1 : 0;
        // A segment holds either all bytes sent before the cut or none; any other count means that
        // received bytes were lost or counted wrongly.
        EXPECT_EQ(chunk["committed"].get<qint64>(), reached ? resource.cutAfterBytes : 0) << "segment at " << start;
    }
    // If no segment had been served, the second download would start from nothing and prove
    // nothing about resuming.
    EXPECT_GE(served, 1);
    const QStringList missing = rangesStillMissing();
    // All four segments are incomplete, whether they were cut or never sent.
    EXPECT_EQ(missing.size(), 4);
    resource.cutBodies = 0; // the cuts that segments never sent left unused
    resumeAndCheck(missing);
}

// Run by the next test in a child process, which it kills in mid-transfer.
TEST(ResumableDownloadChild, DownloadsUntilKilled)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is set only by the parent test, so an ordinary run of the whole program skips
    // this one.
    if (!environment.contains(QStringLiteral("KELVORA_CHILD_DOWNLOAD_URL"))) {
        GTEST_SKIP() << "run by KilledDownloadResumesFromItsState";
    }
    // This test has no fixture, so it sets up the Qt application object itself before any network
    // use.
    ensureCoreApplication();
    const QUrl url(environment.value(QStringLiteral("KELVORA_CHILD_DOWNLOAD_URL")));
    ResumableDownloadOptions options;
    // Giving the asset's own address as the download server allows segmented mode. The parent
    // waits for entries in "chunks", which a single stream never writes.
    options.downloadServer = url;
    awaitFuture(
        downloadFileResumable(url, environment.value(QStringLiteral("KELVORA_CHILD_DOWNLOAD_FILE")), {}, options));
}

TEST_F(ResumableDownload, AKilledDownloadResumesFromItsState)
{
    // The server stays in this process, and only the client runs in the child. The kill therefore
    // ends the download at an arbitrary point while the server lives on for the resumption.
    resource.data = sourceBytes(kTenMillion, 7);
    resource.chunkBytes = 64 * 1024; // slow enough to be killed mid-body
    resource.chunkDelayMs = 10;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVORA_CHILD_DOWNLOAD_URL"), assetUrl().toString());
    environment.insert(QStringLiteral("KELVORA_CHILD_DOWNLOAD_FILE"), dataFile());
    child.setProcessEnvironment(environment);
    // Starts this same test program with a filter that selects the child's download alone.
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ResumableDownloadChild.DownloadsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    const auto someCommitted = [this] {
        // Polled while the child is writing. An empty read means there is no state yet.
        const QByteArray raw = readFile(stateFile());
        if (raw.isEmpty()) {
            return false;
        }
        const Json saved = parseJson(raw);
        int started = 0;
        // A state without "chunks" counts as no segment started.
        for (const Json& chunk : saved.value("chunks", Json::array())) {
            started += chunk["committed"].get<qint64>() > 0 ? 1 : 0;
        }
        // Waiting for two segments makes sure that the killed download had progress at more than
        // one place in the file.
        return started >= 2;
    };
    // The wait also ends when the child stops by itself; the next check then fails with the
    // child's output instead of running into a time-out.
    ASSERT_TRUE(processEventsUntil([&] { return someCommitted() || child.state() == QProcess::NotRunning; }));
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardOutput().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // Once the child is gone nothing writes to the two files any more, so they can be read as a
    // pair.
    child.waitForFinished();

    // SIGKILL leaves no chance to flush or tidy up. The state may lag behind the data file but
    // must not run ahead of it, and this call checks that for each segment.
    const QStringList missing = rangesStillMissing();
    resource.chunkBytes = 0;
    resumeAndCheck(missing);
}

TEST_F(ResumableDownload, ASegmentedStateOfAnotherVersionIsDroppedBeforeAnythingIsFetched)
{
    // The smallest segmented size, 8,388,608 bytes, splits evenly into four segments of 2,097,152.
    resource.data = sourceBytes(kSegmentedMinimum);
    // The old file has the full size but only wrong bytes, so any part kept from it shows in the
    // last comparison.
    writeFile(dataFile(), QByteArray(kSegmentedMinimum, 'o'));
    // A well-formed plan with one finished and one started segment. If it were trusted, the first
    // range would not be requested and the second would start at 2097252.
    const Json chunks = Json::array({{{"start", 0}, {"end", 2097151}, {"committed", 2097152}},
        {{"start", 2097152}, {"end", 4194303}, {"committed", 100}},
        {{"start", 4194304}, {"end", 6291455}, {"committed", 0}},
        {{"start", 6291456}, {"end", 8388607}, {"committed", 0}}});
    // The validator "v0" differs from the resource's "v1", and that alone makes the state useless;
    // address, total and plan all match.
    writeDownloadState(stateFile(),
        {{"schemaVersion", 2}, {"mode", "segmented"}, {"url", assetUrl().toString().toStdString()},
            {"validator", "\"v0\""}, {"total", kSegmentedMinimum}, {"chunks", chunks}});
    awaitFuture(download(true));
    QStringList segments = ranges().mid(2);
    segments.sort();
    // All four ranges are asked for whole, including the one the old state called complete.
    EXPECT_EQ(segments,
        (QStringList {QStringLiteral("GET bytes=0-2097151"), QStringLiteral("GET bytes=2097152-4194303"),
            QStringLiteral("GET bytes=4194304-6291455"), QStringLiteral("GET bytes=6291456-8388607")}));
    EXPECT_TRUE(readFile(dataFile()) == resource.data);
}

TEST_F(ResumableDownload, TimeOutsEndTheTransferAndKeepWhatArrived)
{
    resource.data = sourceBytes(600'000);
    resource.chunkBytes = 300'000;
    resource.chunkDelayMs = 3000; // the second piece comes too late
    ResumableDownloadOptions options;
    // The first piece arrives at once, and the 3000 ms before the second far exceed this limit of
    // 200 ms.
    options.timeouts.idle = std::chrono::milliseconds(200);
    EXPECT_EQ(futureFailure(downloadFileResumable(assetUrl(), dataFile(), {}, options)),
        QStringLiteral("Download from 127.0.0.1 stalled"));
    // Exactly the first piece is on the disk: a time-out ends the transfer without throwing away
    // what was received.
    EXPECT_EQ(QFileInfo(dataFile()).size(), 300'000);
    EXPECT_TRUE(QFileInfo::exists(stateFile()));

    // Now the whole reply is held back, so the wait is for the answer itself and not for more of
    // the body.
    server.setScript([this](const LoopbackRequest& request) {
        LoopbackReply reply = resource.reply(request);
        reply.delayMs = 3000;
        return reply;
    });
    // The idle limit is still 200 ms as well, so the message shows that the wait for an answer is
    // reported as its own kind of time-out.
    options.timeouts.response = std::chrono::milliseconds(200);
    EXPECT_EQ(futureFailure(downloadFileResumable(assetUrl(), dataFile(), {}, options)),
        QStringLiteral("127.0.0.1 did not answer in time"));
    EXPECT_EQ(QFileInfo(dataFile()).size(), 300'000);
}

TEST_F(ResumableDownload, EightMebibytesIsTheSmallestSegmentedFile)
{
    for (const qint64 size : {qint64(8'388'607), qint64(8'388'608)}) {
        SCOPED_TRACE(size);
        // With the files of the first round still there, the second round would not be a fresh
        // download.
        QFile::remove(dataFile());
        QFile::remove(stateFile());
        server.clearRequests();
        // The two sizes give the seeds 3 and 4, so bytes left from one round cannot pass for those
        // of the other.
        resource.data = sourceBytes(size, int(size % 7));
        awaitFuture(download(true));
        const bool segmented = size == kSegmentedMinimum;
        // Segmented mode sends the head, the probe and four ranges. One byte below the limit, the
        // head is followed by a single request for the whole file.
        EXPECT_EQ(ranges().size(), segmented ? 6 : 2) << ranges().join(u',').toStdString();
        EXPECT_EQ(ranges().value(1), segmented ? QStringLiteral("GET bytes=0-0") : QStringLiteral("GET "));
        // The "mode" key appears only in the segmented form of the state, which is how the two
        // forms are told apart.
        EXPECT_EQ(state().contains("mode"), segmented);
        EXPECT_TRUE(readFile(dataFile()) == resource.data);
    }
}

TEST_F(ResumableDownload, AProbeAnsweredWholeFallsBackToASingleStream)
{
    // Large enough for segments to be tried, so the fallback comes from the answer to the probe
    // and not from the size.
    resource.data = sourceBytes(kSegmentedMinimum + 10);
    resource.ignoreRanges = true;
    awaitFuture(download(true));
    // The whole body sent in answer to the probe is not used as the download; a new request
    // without a range fetches the file.
    EXPECT_EQ(
        ranges(), (QStringList {QStringLiteral("HEAD "), QStringLiteral("GET bytes=0-0"), QStringLiteral("GET ")}));
    EXPECT_FALSE(state().contains("mode"));
    EXPECT_TRUE(readFile(dataFile()) == resource.data);
}

TEST_F(ResumableDownload, ASegmentRunningPastItsRangeFails)
{
    resource.data = sourceBytes(kSegmentedMinimum);
    // The segments share one data file. Seven bytes too many after offset 2097151 would land on
    // the start of the second segment, so the download has to fail.
    resource.extraBytes = "surplus";
    EXPECT_EQ(futureFailure(download(true)), QStringLiteral("Segment response exceeded its range."));
}

// HTTP allows only a strong tag in "if-range", so a weak one is passed over in favour of the
// modification date. With neither, the state stores null.
TEST_F(ResumableDownload, TheValidatorIsAStrongTagElseLastModifiedElseNone)
{
    struct Case {
        const char* etag;
        const char* lastModified;
        Json validator;
    };
    const Case cases[] = {
        {"\"strong\"", "Fri, 01 Jan 2027 10:00:00 GMT", "\"strong\""},
        {"W/\"weak\"", "Fri, 01 Jan 2027 10:00:00 GMT", "Fri, 01 Jan 2027 10:00:00 GMT"},
        {"W/\"weak\"", "", nullptr},
        {"", "", nullptr},
    };
    resource.data = sourceBytes(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.etag);
        // Only the data file is removed. The state of the case before stays and must be replaced
        // by the new one.
        QFile::remove(dataFile());
        resource.etag = c.etag;
        resource.lastModified = c.lastModified;
        awaitFuture(download(false));
        const Json expected
            = {{"url", assetUrl().toString().toStdString()}, {"validator", c.validator}, {"total", 1000}};
        // Comparing raw bytes fixes the single-stream form: three keys in this order and no
        // whitespace.
        EXPECT_EQ(readFile(stateFile()), QByteArray::fromStdString(jsonCompact(expected)));
    }
    // Without a validator nothing is resumed: a cut file is fetched again from byte 0.
    QFile file(dataFile());
    // The first 400 bytes are correct, so only the null validator in the state stands against
    // asking for the rest.
    ASSERT_TRUE(file.resize(400));
    server.clearRequests();
    awaitFuture(download(false));
    // Away from the download server neither a head nor a probe is sent.
    EXPECT_EQ(ranges(), QStringList {QStringLiteral("GET ")});
    EXPECT_TRUE(readFile(dataFile()) == resource.data);
}

TEST_F(ResumableDownload, ASingleStreamResumesAtTheEndOfTheFileOrRestartsWhenTheFileChanged)
{
    resource.data = sourceBytes(900'000);
    resource.cutBodies = 1;
    resource.cutAfterBytes = 300'000;
    EXPECT_NE(futureFailure(download(false)), QStringLiteral("<no error>"));
    // The size is read from the disk because the next request must match what was really kept.
    const qint64 kept = QFileInfo(dataFile()).size();
    ASSERT_GT(kept, 0);

    server.clearRequests();
    awaitFuture(download(false));
    ASSERT_EQ(server.requests().size(), 1);
    // The range is left open at the end: with 300,000 bytes kept it reads "bytes=300000-".
    EXPECT_EQ(server.requests()[0].header("range"), "bytes=" + QByteArray::number(kept) + '-');
    EXPECT_EQ(server.requests()[0].header("if-range"), QByteArray("\"v1\""));
    EXPECT_TRUE(readFile(dataFile()) == resource.data);

    // Cut again, then the resource changes: the "if-range" makes the server send it whole.
    ASSERT_TRUE(QFile(dataFile()).resize(100'000));
    QFile::remove(stateFile());
    writeFile(stateFile(),
        QByteArray::fromStdString(
            jsonCompact({{"url", assetUrl().toString().toStdString()}, {"validator", "\"v1\""}, {"total", 900'000}})));
    // Both size and content differ from the first resource. Appending the new body to the 100,000
    // old bytes would give 900,000 bytes instead of 800,000.
    resource.data = sourceBytes(800'000, 2);
    resource.etag = "\"v2\"";
    awaitFuture(download(false));
    EXPECT_TRUE(readFile(dataFile()) == resource.data);
    // The new tag has to be stored, or the next resumption would compare against the resource that
    // is gone.
    EXPECT_EQ(state()["validator"], "\"v2\"");
}

// Each case starts with 1000 correct bytes and a matching state, so the client tries to resume and
// meets one faulty answer. A wrong range start or a 416 rules out this resumption, and the state
// goes. A 503 or 404 says nothing against the stored bytes, and the state stays for a retry.
TEST_F(ResumableDownload, BadResumeAnswersFailAndSomeForgetTheState)
{
    struct Case {
        const char* what;
        std::function<void(LoopbackByteResource&)> fault;
        QString message;
        bool stateKept;
    };
    const Case cases[] = {
        {"wrong start", [](LoopbackByteResource& r) { r.contentRangeShift = 1; },
            QStringLiteral("Invalid asset download resume response. Retry to restart."), false},
        {"416", [](LoopbackByteResource& r) { r.rangeNotSatisfiable = true; },
            QStringLiteral("Asset download returned HTTP 416"), false},
        {"503", [](LoopbackByteResource& r) { r.unavailable = 1; }, QStringLiteral("Asset download returned HTTP 503"),
            true},
        {"404", [](LoopbackByteResource& r) { r.notFound = true; }, QStringLiteral("Asset download returned HTTP 404"),
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the fault of the case before. The tag set in SetUp is lost with it and has to be
        // set again.
        resource = LoopbackByteResource {};
        resource.etag = "\"v1\"";
        resource.data = sourceBytes(500'000);
        writeFile(dataFile(), resource.data.left(1000));
        const QByteArray stored = QByteArray::fromStdString(
            jsonCompact({{"url", assetUrl().toString().toStdString()}, {"validator", "\"v1\""}, {"total", 500'000}}));
        writeFile(stateFile(), stored);
        c.fault(resource);
        EXPECT_EQ(futureFailure(download(false)), c.message);
        EXPECT_EQ(QFileInfo::exists(stateFile()), c.stateKept);
        EXPECT_EQ(QFileInfo(dataFile()).size(), 1000); // the data file is left for the next attempt
    }
    // The next call after a forgotten state starts from byte 0.
    resource = LoopbackByteResource {};
    resource.data = sourceBytes(500'000);
    resource.etag = "\"v1\"";
    // The data file still holds 1000 correct bytes here. Without a state nothing vouches for them,
    // so the whole file is requested.
    QFile::remove(stateFile());
    server.clearRequests();
    awaitFuture(download(false));
    EXPECT_EQ(ranges(), QStringList {QStringLiteral("GET ")});
    EXPECT_TRUE(readFile(dataFile()) == resource.data);
}

TEST_F(ResumableDownload, ACompleteDataFileSendsNoRequest)
{
    resource.data = sourceBytes(2048);
    writeFile(dataFile(), resource.data);
    writeFile(stateFile(),
        QByteArray::fromStdString(
            jsonCompact({{"url", assetUrl().toString().toStdString()}, {"validator", "\"v1\""}, {"total", 2048}})));
    awaitFuture(download(false));
    EXPECT_TRUE(server.requests().isEmpty());
    // One report with the full size is still sent, so a caller's progress display reaches its end
    // without any transfer.
    EXPECT_EQ(reports, (QList<std::pair<qint64, std::optional<qint64>>> {{2048, 2048}}));
}

TEST_F(ResumableDownload, CollapsingKeepsOnlyThePrefixWholeFromTheStart)
{
    const qint64 total = 4000;
    writeFile(dataFile(), QByteArray(total, 'x'));
    // The second chunk has a gap after 120 bytes. The last chunk is complete but lies behind that
    // gap, so a single stream cannot make use of it.
    const Json chunks = Json::array(
        {{{"start", 0}, {"end", 999}, {"committed", 1000}}, {{"start", 1000}, {"end", 1999}, {"committed", 120}},
            {{"start", 2000}, {"end", 2999}, {"committed", 0}}, {{"start", 3000}, {"end", 3999}, {"committed", 1000}}});
    writeDownloadState(stateFile(),
        {{"schemaVersion", 2}, {"mode", "segmented"}, {"url", "u"}, {"validator", "v"}, {"total", total},
            {"chunks", chunks}});
    collapseSegmentedState(dataFile());
    // The whole first chunk and the 120 bytes after it make 1000 + 120 = 1120. The file is cut
    // there because a single stream resumes at the end of the file.
    EXPECT_EQ(QFileInfo(dataFile()).size(), 1120);
    // The state now has the single-stream form, with address, validator and total carried over.
    EXPECT_EQ(readFile(stateFile()), QByteArray(R"({"url":"u","validator":"v","total":4000})"));
    EXPECT_FALSE(QFileInfo::exists(stateFile() + QStringLiteral(".pending")));

    // A chunk list that does not fit the plan keeps nothing.
    writeFile(dataFile(), QByteArray(total, 'x'));
    Json broken = chunks;
    // 5000 committed bytes do not fit into a chunk of 1000.
    broken[1]["committed"] = 5000;
    writeDownloadState(stateFile(),
        {{"schemaVersion", 2}, {"mode", "segmented"}, {"url", "u"}, {"validator", "v"}, {"total", total},
            {"chunks", broken}});
    collapseSegmentedState(dataFile());
    // Even the intact first chunk is given up: one bad entry makes the whole list unusable.
    EXPECT_EQ(QFileInfo(dataFile()).size(), 0);
}

TEST(DownloadProgressMessage, ResumingOnlyWhenBytesWereThereAndTheFirstReportIsAboveZero)
{
    struct Case {
        qint64 before;
        qint64 first;
        const char* text;
    };
    // The third case stands for a restart: 5 bytes were on the disk, but the first report of 0
    // shows that they were not used.
    for (const Case& c : {Case {0, 0, "Downloading fonts"}, Case {0, 10, "Downloading fonts"},
             Case {5, 0, "Downloading fonts"}, Case {5, 10, "Resuming fonts"}}) {
        QStringList texts;
        std::optional<double> last;
        const auto adapter = downloadProgressMessage(
            QStringLiteral("fonts"),
            [&](const QString& text, std::optional<double> fraction) {
                texts << text;
                last = fraction;
            },
            c.before);
        adapter(c.first, 100);
        // The wording is settled by the first report. In the third case this report is above zero
        // too, and the text must still say "Downloading".
        adapter(50, 100);
        EXPECT_EQ(texts, QStringList(2, QString::fromLatin1(c.text))) << c.before << " " << c.first;
        EXPECT_EQ(last, 0.5);
        // Without a total no fraction can be formed, so the old 0.5 must give way to an empty
        // value.
        adapter(60, std::nullopt);
        EXPECT_EQ(last, std::nullopt);
    }
}

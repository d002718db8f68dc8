/*
 * Checks the update log, the problem report made from it and the masking of secrets. Events go
 * into a log with a limited length, a snapshot freezes them with the optional failure and version
 * texts, and the report turns that snapshot into lines of text. Time comes from an injected clock,
 * so the expected timestamps follow from how often the log has read it: once per event and once
 * per snapshot.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/test_support.h"
#include "updater/update_diagnostics.h"

namespace kelvora {
namespace {

// A clock that moves on by one second at each reading.
std::function<Moment()> steppingClock(Moment start)
{
    // The next moment lives inside the lambda, hence mutable; the first reading returns start
    // itself.
    return [next = start]() mutable {
        const Moment now = next;
        next += std::chrono::seconds(1);
        return now;
    };
}

TEST(UpdateDiagnosticsLog, KeepsTheLastEightyAndCountsTheRest)
{
    UpdateDiagnosticsLog log(steppingClock(momentOfUtc(2026, 3, 1, 10)));
    for (int i = 1; i <= 85; ++i) {
        log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::download, QStringLiteral("chunk %1").arg(i));
    }
    EXPECT_EQ(log.entries().size(), 80);
    // 85 events less the 80 kept leaves 5 dropped, so the oldest survivor is number 6.
    EXPECT_EQ(log.entries().first().message, "chunk 6");
    EXPECT_EQ(log.droppedCount(), 5);

    const UpdateProblemReport report(log.snapshotUpdateLog());
    EXPECT_EQ(report.snapshot().omittedEntries, 5);
    const QStringList lines = report.text().split(QLatin1Char('\n'));
    const qsizetype diagnostics = lines.indexOf(QStringLiteral("Diagnostics:"));
    ASSERT_GE(diagnostics, 0);
    EXPECT_EQ(lines[diagnostics + 1], "Entries omitted: 5 older entries");
    // Chunk 6 took the sixth clock reading, five seconds after the start.
    EXPECT_EQ(lines[diagnostics + 2], "[2026-03-01T10:00:05.000Z] INFO download: chunk 6");
    // The heading and the omission line come before the 80 entries, and no line break follows the
    // last one.
    EXPECT_EQ(lines.size(), diagnostics + 2 + 80);

    log.clearUpdateLog();
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(log.droppedCount(), 0);
    // Clearing also resets the dropped count; otherwise the omission line would still appear.
    EXPECT_FALSE(UpdateProblemReport(log.snapshotUpdateLog()).text().contains(QStringLiteral("omitted")));
}

TEST(ProblemReportText, HeaderOptionalLinesEntriesAndMasking)
{
    // The start has microseconds, so timestamps show six digits here instead of three.
    UpdateDiagnosticsLog log(steppingClock(momentOfUtc(2026, 3, 1, 10, 0, 0, 123456)));
    log.logUpdateEvent(UpdateLogLevel::warning, UpdateStage::install, QStringLiteral("helper exited with 3"));
    log.logUpdateEvent(UpdateLogLevel::error, UpdateStage::download,
        QStringLiteral("GET https://h/x?a=1&token=abc&b=2 failed"),
        updateErrorText(StateError(QStringLiteral("Authorization: Bearer abc.def"))));
    // The snapshot takes the third clock reading, which becomes the Generated time. The failure
    // text is masked like the entries.
    const UpdateProblemReport report(log.snapshotUpdateLog(
        QStringLiteral("password=hunter2"), QStringLiteral("2.0.0+200"), QStringLiteral("2.1.0+210"), QString()));
    EXPECT_EQ(report.text(),
        "Update Problem Report\n"
        "Generated: 2026-03-01T10:00:02.123456Z\n"
        "Package version: 2.7.0\n"
        "Platform: linux\n"
        "Channel: stable\n"
        "App version: 2.0.0+200\n"
        "Update version: 2.1.0+210\n"
        "Failure: password=<redacted>\n"
        "\n"
        "Diagnostics:\n"
        "[2026-03-01T10:00:00.123456Z] WARNING install: helper exited with 3\n"
        "[2026-03-01T10:00:01.123456Z] ERROR download: GET https://h/x?a=1&token=<redacted>&b=2 failed\n"
        "  Error: Authorization: <redacted>");

    UpdateDiagnosticsLog empty(steppingClock(momentOfUtc(2026, 3, 1)));
    EXPECT_EQ(UpdateProblemReport(empty.snapshotUpdateLog()).text(),
        "Update Problem Report\nGenerated: 2026-03-01T00:00:00.000Z\nPackage version: 2.7.0\nPlatform: linux\n"
        "Channel: stable\n\nDiagnostics:");
}

TEST(RedactSecrets, HeadersAndNamedValues)
{
    // A masked value ends at white space, an ampersand, a comma or a semicolon. Authorization also
    // swallows the scheme word before the token. Names match in any letter case, and spaces around
    // the colon are normalised.
    const std::pair<const char*, const char*> cases[] = {
        {"apiKey: value", "apiKey: <redacted>"},
        {"apiKey   :value next", "apiKey: <redacted> next"},
        {"https://h/x?a=1&token=abc&b=2", "https://h/x?a=1&token=<redacted>&b=2"},
        {"authorization: Bearer abc123", "authorization: <redacted>"},
        {"AUTHORIZATION:Basic dXNlcjpwYXNz\nnext line", "AUTHORIZATION: <redacted>\nnext line"},
        {"Authorization: Bearer abc x-api-key=k1, rest", "Authorization: <redacted> x-api-key=<redacted>, rest"},
        {"CLIENT_SECRET=s3; user=ann", "CLIENT_SECRET=<redacted>; user=ann"},
        {"credentials: a,b", "credentials: <redacted>,b"},
        {"nothing secret here", "nothing secret here"},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(redactSecrets(QString::fromLatin1(text)), masked) << text;
    }
}

} // namespace
} // namespace kelvora

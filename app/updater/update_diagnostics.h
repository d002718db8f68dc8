#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "common/moment.h"

namespace kelvora {

enum class UpdateLogLevel { info, warning, error };
enum class UpdateStage { check, descriptor, download, install, policy, stage, verify };

QString updateLogLevelName(UpdateLogLevel level); // "info", "warning", "error"
QString updateStageName(UpdateStage stage); // "check", "descriptor", …

// The text an error is reported by: the message of the program's own errors, what() of others.
QString updateErrorText(const std::exception& error);

struct UpdateLogEntry {
    Moment time;
    UpdateLogLevel level = UpdateLogLevel::info;
    UpdateStage stage = UpdateStage::check;
    QString message;
    std::optional<QString> error; // the error's text form
};

// What a problem report shows: the log frozen with the versions involved.
struct ProblemReportSnapshot {
    Moment generated;
    QString packageVersion;
    QString platform;
    QString channel;
    std::optional<QString> appVersion;
    std::optional<QString> updateVersion;
    std::optional<QString> stagingPath;
    std::optional<QString> failure;
    QList<UpdateLogEntry> entries; // the last ones, oldest first
    int omittedEntries = 0;
};

// The in-memory log of the updater's steps: the last 80 entries and how many were dropped.
class UpdateDiagnosticsLog {
public:
    static constexpr int kCapacity = 80;

    // `clock` gives the time of each entry and snapshot.
    explicit UpdateDiagnosticsLog(std::function<Moment()> clock = presentInstant);

    void logUpdateEvent(UpdateLogLevel level, UpdateStage stage, const QString& message,
        const std::optional<QString>& error = std::nullopt);
    void clearUpdateLog();
    ProblemReportSnapshot snapshotUpdateLog(const std::optional<QString>& failure = std::nullopt,
        const std::optional<QString>& appVersion = std::nullopt,
        const std::optional<QString>& updateVersion = std::nullopt,
        const std::optional<QString>& stagingPath = std::nullopt) const;

    const QList<UpdateLogEntry>& entries() const { return m_entries; }
    int droppedCount() const { return m_dropped; }

private:
    std::function<Moment()> m_clock;
    QList<UpdateLogEntry> m_entries;
    int m_dropped = 0;
};

// The plain text of a snapshot that the user copies and sends, with secrets masked; it does not
// end with a line feed.
class UpdateProblemReport {
public:
    explicit UpdateProblemReport(ProblemReportSnapshot snapshot);
    const ProblemReportSnapshot& snapshot() const { return m_snapshot; }
    const QString& text() const { return m_text; }

private:
    ProblemReportSnapshot m_snapshot;
    QString m_text;
};

// Masks authorization header values and the values of names that hold token, signature, password,
// secret, authorization, credential(s) or key, case-insensitively.
QString redactSecrets(const QString& text);

} // namespace kelvora

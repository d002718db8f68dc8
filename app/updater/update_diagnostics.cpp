/*
 * Keeps the updater's latest steps in a bounded in-memory list and turns them into a plain-text
 * report. Log entries are stored as given: masking happens when UpdateProblemReport builds its
 * text, so the list and the snapshot still hold the raw strings. A snapshot copies the list with
 * the versions and the clock's time, and the report is built once from that copy, so later logging
 * does not change it. No lock guards the list, so one log must not be used from several threads at
 * once.
 */
#include "updater/update_diagnostics.h"

#include <utility>

#include <QRegularExpression>
#include <QStringList>

#include "common/errors.h"
#include "updater/update_build_settings.h"
#include "updater/update_stored_values.h"

namespace kelvora {

QString updateLogLevelName(UpdateLogLevel level)
{
    switch (level) {
    case UpdateLogLevel::info:
        return QStringLiteral("info");
    case UpdateLogLevel::warning:
        return QStringLiteral("warning");
    case UpdateLogLevel::error:
        return QStringLiteral("error");
    }
    return {};
}

QString updateStageName(UpdateStage stage)
{
    switch (stage) {
    case UpdateStage::check:
        return QStringLiteral("check");
    case UpdateStage::descriptor:
        return QStringLiteral("descriptor");
    case UpdateStage::download:
        return QStringLiteral("download");
    case UpdateStage::install:
        return QStringLiteral("install");
    case UpdateStage::policy:
        return QStringLiteral("policy");
    case UpdateStage::stage:
        return QStringLiteral("stage");
    case UpdateStage::verify:
        return QStringLiteral("verify");
    }
    return {};
}

QString updateErrorText(const std::exception& error)
{
    // The pointer form of dynamic_cast gives null for foreign exceptions instead of throwing, so
    // they fall through to what(), read as UTF-8.
    if (const auto* own = dynamic_cast<const KelvoraError*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

UpdateDiagnosticsLog::UpdateDiagnosticsLog(std::function<Moment()> clock)
    : m_clock(std::move(clock))
{
}

void UpdateDiagnosticsLog::logUpdateEvent(
    UpdateLogLevel level, UpdateStage stage, const QString& message, const std::optional<QString>& error)
{
    // Makes room before appending, so the list never exceeds kCapacity: the 81st entry pushes out
    // the first and leaves 80 entries with m_dropped at 1.
    if (m_entries.size() >= kCapacity) {
        m_entries.removeFirst();
        ++m_dropped;
    }
    m_entries.append({m_clock(), level, stage, message, error});
}

void UpdateDiagnosticsLog::clearUpdateLog()
{
    m_entries.clear();
    m_dropped = 0;
}

ProblemReportSnapshot UpdateDiagnosticsLog::snapshotUpdateLog(const std::optional<QString>& failure,
    const std::optional<QString>& appVersion, const std::optional<QString>& updateVersion,
    const std::optional<QString>& stagingPath) const
{
    // Filled by position, so the order must match the members of ProblemReportSnapshot. Four
    // neighbours are optional strings, and swapping two of them would still compile.
    ProblemReportSnapshot snapshot {m_clock(), updaterVersionText(), kUpdatePlatform, kUpdateChannel, appVersion,
        updateVersion, stagingPath, failure, m_entries, m_dropped};
    if (snapshot.entries.size() > kCapacity) {
        const auto left = snapshot.entries.size() - kCapacity;
        snapshot.entries.remove(0, left);
        snapshot.omittedEntries += static_cast<int>(left);
    }
    return snapshot;
}

UpdateProblemReport::UpdateProblemReport(ProblemReportSnapshot snapshot)
    : m_snapshot(std::move(snapshot))
{
    // Reads the member because the parameter has been moved from.
    const ProblemReportSnapshot& s = m_snapshot;
    QStringList lines {QStringLiteral("Update Problem Report"),
        QStringLiteral("Generated: ") + storedMomentText(s.generated),
        QStringLiteral("Package version: ") + redactSecrets(s.packageVersion),
        QStringLiteral("Platform: ") + redactSecrets(s.platform),
        QStringLiteral("Channel: ") + redactSecrets(s.channel)};
    for (const auto& [label, value] : {std::pair(QStringLiteral("App version"), &s.appVersion),
             std::pair(QStringLiteral("Update version"), &s.updateVersion),
             std::pair(QStringLiteral("Staging path"), &s.stagingPath)}) {
        // An absent and an empty value both leave the line out, while a failure that is present
        // but empty still gets its line.
        if (*value && !(*value)->isEmpty()) {
            lines.append(label + QStringLiteral(": ") + redactSecrets(**value));
        }
    }
    if (s.failure) {
        lines.append(QStringLiteral("Failure: ") + redactSecrets(*s.failure));
    }
    lines.append(QString());
    lines.append(QStringLiteral("Diagnostics:"));
    if (s.omittedEntries > 0) {
        lines.append(QStringLiteral("Entries omitted: %1 older entries").arg(s.omittedEntries));
    }
    for (const UpdateLogEntry& entry : s.entries) {
        // The four-argument arg() substitutes in one pass, so a "%1" inside a message stays as it
        // is. Masking each message before the lines are joined keeps a name at its end from taking
        // the next line as its value.
        lines.append(QStringLiteral("[%1] %2 %3: %4")
                         .arg(storedMomentText(entry.time), updateLogLevelName(entry.level).toUpper(),
                             updateStageName(entry.stage), redactSecrets(entry.message)));
        if (entry.error) {
            lines.append(QStringLiteral("  Error: ") + redactSecrets(*entry.error));
        }
    }
    // Every line ends with a line feed, and white space at the end of the whole text goes.
    QString text = lines.join(QLatin1Char('\n'));
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    m_text = text;
}

QString redactSecrets(const QString& text)
{
    // Takes the whole header value, blanks included, up to a comma, semicolon, line end or the
    // next secret-like name. The pattern below stops at white space and would mask only "Bearer"
    // in "Authorization: Bearer abc".
    static const QRegularExpression header(
        QStringLiteral("\\b(authorization)\\s*:\\s*([^\\r\\n,;]+?)(?=\\s+[A-Za-z0-9_-]*(?:token|signature|password|"
                       "secret|credentials?|key)[A-Za-z0-9_-]*\\s*[=:]|[\\r\\n,;]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression named(
        QStringLiteral("\\b([A-Za-z0-9_-]*(?:token|signature|password|secret|authorization|credentials?|key)"
                       "[A-Za-z0-9_-]*)\\s*([=:])\\s*([^&\\s,;]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(header, QStringLiteral("\\1: <redacted>"));
    QString result;
    qsizetype last = 0;
    // Built by hand because the separator depends on the match: "api-key : abc" becomes "api-key:
    // <redacted>", "token=abc&x=1" becomes "token=<redacted>&x=1". `last` marks where the uncopied
    // text begins.
    for (auto it = named.globalMatch(masked); it.hasNext();) {
        const auto match = it.next();
        result += QStringView(masked).mid(last, match.capturedStart() - last);
        result += match.captured(1)
            + (match.captured(2) == QLatin1String(":") ? QStringLiteral(": ") : QStringLiteral("="))
            + QStringLiteral("<redacted>");
        last = match.capturedEnd();
    }
    result += QStringView(masked).mid(last);
    return result;
}

} // namespace kelvora

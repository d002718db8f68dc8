#include "updater/pending_install.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/errors.h"
#include "common/platform/updater_service.h"
#include "updater/release_descriptor.h"
#include "updater/update_build_settings.h"
#include "updater/update_stored_values.h"

namespace kelvora {

namespace {

Json optionalJson(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

QString requiredText(const Json& document, const char* key)
{
    const auto it = document.find(key);
    if (it == document.end() || !it->is_string() || it->get<std::string>().empty()) {
        throw ArgumentError(QStringLiteral("Recovery marker is missing %1.").arg(QLatin1String(key)));
    }
    return toQString(*it);
}

std::optional<QString> markerText(const Json& document, const char* key)
{
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw ArgumentError(QStringLiteral("Recovery marker %1 must be a string or null.").arg(QLatin1String(key)));
    }
    return toQString(*it);
}

void renameOrFail(const QString& from, const QString& to)
{
    if (!QFile::rename(from, to)) {
        throw IoError(QStringLiteral("Could not move %1 to %2").arg(from, to));
    }
}

} // namespace

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return updateErrorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString pendingInstallMarkerPath(const QString& supportFolder)
{
    return QDir(supportFolder).filePath(QStringLiteral("updater/pending-install.json"));
}

Json pendingInstallMarkerToJson(const PendingInstallMarker& m)
{
    Json json = Json::object();
    json["createdAt"] = storedMomentText(m.createdAt).toStdString();
    json["packageVersion"] = m.packageVersion.toStdString();
    json["platform"] = m.platform.toStdString();
    json["channel"] = m.channel.toStdString();
    json["appVersion"] = optionalJson(m.appVersion);
    json["updateVersion"] = optionalJson(m.updateVersion);
    json["updateBuildNumber"] = m.updateBuildNumber ? Json(*m.updateBuildNumber) : Json(nullptr);
    json["stagingPath"] = optionalJson(m.stagingPath);
    json["diagnosticsText"] = optionalJson(m.diagnosticsText);
    return json;
}

std::optional<PendingInstallMarker> readPendingInstallMarker(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    }
    Json document;
    try {
        document = parseJson(file.readAll());
    } catch (const std::exception&) {
        document = nullptr;
    }
    if (!document.is_object()) {
        throw ArgumentError(QStringLiteral("Recovery marker must be a JSON object."));
    }
    PendingInstallMarker marker;
    marker.createdAt = parseIsoMoment(requiredText(document, "createdAt"));
    marker.packageVersion = requiredText(document, "packageVersion");
    marker.platform = requiredText(document, "platform");
    marker.channel = requiredText(document, "channel");
    marker.appVersion = markerText(document, "appVersion");
    marker.updateVersion = markerText(document, "updateVersion");
    if (const auto build = document.find("updateBuildNumber"); build != document.end() && !build->is_null()) {
        if (!build->is_number_integer()) {
            throw TypeError(QStringLiteral("Recovery marker updateBuildNumber must be an integer or null."));
        }
        marker.updateBuildNumber = build->get<qint64>();
    }
    marker.stagingPath = markerText(document, "stagingPath");
    marker.diagnosticsText = markerText(document, "diagnosticsText");
    if (marker.channel != kUpdateChannel) {
        return std::nullopt;
    }
    return marker;
}

void writePendingInstallMarker(const QString& path, const PendingInstallMarker& marker)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(folder));
    }
    const QString suffix = QStringLiteral("%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(microsecondsSinceEpoch(fromQDateTime(QDateTime::currentDateTimeUtc())));
    const QString pending = path + QStringLiteral(".pending-") + suffix;
    const QString backup = path + QStringLiteral(".backup-") + suffix;
    struct RemovePending {
        QString path;
        ~RemovePending() { QFile::remove(path); }
    } removePending {pending};
    {
        QFile out(pending);
        const QByteArray text = QByteArray::fromStdString(pendingInstallMarkerToJson(marker).dump()) + '\n';
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush()) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(pending, out.errorString()));
        }
    }
    bool backedUp = false;
    try {
        if (QFileInfo::exists(path)) {
            renameOrFail(path, backup);
            backedUp = true;
        }
        renameOrFail(pending, path);
        if (backedUp && !QFile::remove(backup)) {
            throw IoError(QStringLiteral("Could not delete %1").arg(backup));
        }
    } catch (...) {
        if (!QFileInfo::exists(path) && backedUp && QFileInfo::exists(backup)) {
            QFile::rename(backup, path);
        }
        throw;
    }
}

void clearPendingInstallMarker(const QString& path, UpdateDiagnosticsLog& log)
{
    try {
        if (readPendingInstallMarker(path) && QFileInfo::exists(path) && !QFile::remove(path)) {
            throw IoError(QStringLiteral("Could not delete %1").arg(path));
        }
    } catch (...) {
        log.logUpdateEvent(UpdateLogLevel::warning, UpdateStage::install,
            QStringLiteral("Recovery marker clear failed."), exceptionText(std::current_exception()));
    }
}

bool matchesInstalledVersion(const UpdateVersion& running, const PendingInstallMarker& marker)
{
    std::optional<bool> versionHolds;
    if (marker.updateVersion && !marker.updateVersion->isEmpty()) {
        versionHolds = running.coreText() == *marker.updateVersion
            || (running.text() && running.text()->trimmed() == *marker.updateVersion);
    }
    std::optional<bool> buildHolds;
    if (marker.updateBuildNumber) {
        buildHolds = running.buildNumber() == marker.updateBuildNumber;
    }
    if (!versionHolds && !buildHolds) {
        return false;
    }
    return versionHolds.value_or(true) && buildHolds.value_or(true);
}

std::optional<UpdateVersion> readCurrentAppVersion(UpdaterService& service)
{
    const QVariantMap info = service.currentVersionInfo();
    QString version = info.value(QStringLiteral("version")).toString().trimmed();
    if (version.isEmpty()) {
        version = service.currentVersion().trimmed();
    }
    const QVariant build = info.value(QStringLiteral("buildNumber"));
    if (version.isEmpty() && !build.isValid()) {
        return std::nullopt;
    }
    return UpdateVersion(version.isEmpty() ? std::nullopt : std::optional<QString>(version),
        build.isValid() ? std::optional<QString>(build.toString()) : std::nullopt);
}

PendingInstallRecovery recoverPendingInstall(const QString& markerPath, UpdateDiagnosticsLog& log,
    const std::function<std::optional<UpdateVersion>()>& readRunningVersion)
{
    std::optional<PendingInstallMarker> marker;
    try {
        marker = readPendingInstallMarker(markerPath);
    } catch (...) {
        log.logUpdateEvent(UpdateLogLevel::warning, UpdateStage::install,
            QStringLiteral("Recovery marker read failed."), exceptionText(std::current_exception()));
        return {};
    }
    if (!marker) {
        return {};
    }
    log.clearUpdateLog();
    log.logUpdateEvent(UpdateLogLevel::warning, UpdateStage::install,
        QStringLiteral("Pending install marker found for %1.")
            .arg(marker->updateVersion.value_or(QStringLiteral("unknown update"))));

    const auto failed = [&](const QString& failure, const std::optional<QString>& runningText,
                            const std::optional<QString>& attached) {
        log.logUpdateEvent(UpdateLogLevel::error, UpdateStage::install, failure, attached.value_or(failure));
        PendingInstallRecovery result;
        result.outcome = PendingInstallRecovery::Outcome::failed;
        result.failure = failure;
        result.report.emplace(log.snapshotUpdateLog(
            failure, runningText ? runningText : marker->appVersion, marker->updateVersion, marker->stagingPath));
        return result;
    };
    const QString unverified = QStringLiteral("Could not verify completed install after relaunch.");
    std::optional<UpdateVersion> running;
    try {
        running = readRunningVersion();
    } catch (...) {
        return failed(unverified, marker->appVersion, exceptionText(std::current_exception()));
    }
    if (!running) {
        return failed(unverified, marker->appVersion, std::nullopt);
    }
    const std::optional<QString> runningText = versionDisplayText(*running).value_or(marker->appVersion.value_or(""));
    if (matchesInstalledVersion(*running, *marker)) {
        clearPendingInstallMarker(markerPath, log);
        PendingInstallRecovery result;
        result.outcome = PendingInstallRecovery::Outcome::completed;
        return result;
    }
    return failed(QStringLiteral("Pending install did not complete after relaunch."), runningText, std::nullopt);
}

void installDownloadedUpdate(UpdaterService& service, const QString& stagedPath, const ReleaseDescriptor& selected,
    const QString& markerPath, UpdateDiagnosticsLog& log, const std::optional<QString>& runningVersionText)
{
    if (stagedPath.isEmpty()) {
        throw StateError(QStringLiteral("No downloaded update is ready to install."));
    }
    log.logUpdateEvent(
        UpdateLogLevel::info, UpdateStage::install, QStringLiteral("Install handoff started for %1").arg(stagedPath));
    try {
        PendingInstallMarker marker;
        marker.createdAt = fromQDateTime(QDateTime::currentDateTimeUtc());
        marker.packageVersion = updaterVersionText();
        marker.platform = kUpdatePlatform;
        marker.channel = kUpdateChannel;
        marker.appVersion = runningVersionText;
        marker.updateVersion = selected.version;
        marker.updateBuildNumber = selected.buildNumber;
        marker.stagingPath = stagedPath;
        marker.diagnosticsText = UpdateProblemReport(log.snapshotUpdateLog(QStringLiteral("Install handoff pending."),
                                                         runningVersionText, selected.version, stagedPath))
                                     .text();
        writePendingInstallMarker(markerPath, marker);
    } catch (...) {
        log.logUpdateEvent(UpdateLogLevel::warning, UpdateStage::install,
            QStringLiteral("Recovery marker write failed."), exceptionText(std::current_exception()));
    }
    try {
        service.installUpdate({{QStringLiteral("stagingPath"), stagedPath},
            {QStringLiteral("removedFiles"), QVariantList {}}, {QStringLiteral("allowUnsignedMacOSUpdates"), false}});
    } catch (...) {
        const auto error = std::current_exception();
        clearPendingInstallMarker(markerPath, log);
        log.logUpdateEvent(
            UpdateLogLevel::error, UpdateStage::install, QStringLiteral("Install failed."), exceptionText(error));
        std::rethrow_exception(error);
    }
}

} // namespace kelvora

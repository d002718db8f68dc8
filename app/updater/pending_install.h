#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QString>

#include "common/json.h"
#include "common/moment.h"
#include "updater/update_diagnostics.h"
#include "updater/update_version.h"

namespace kelvora {

class UpdaterService;
struct ReleaseDescriptor;

// Left behind before the hand-off, so that the next start knows which install it was waiting for.
struct PendingInstallMarker {
    Moment createdAt;
    QString packageVersion;
    QString platform;
    QString channel;
    std::optional<QString> appVersion;
    std::optional<QString> updateVersion;
    std::optional<qint64> updateBuildNumber;
    std::optional<QString> stagingPath;
    std::optional<QString> diagnosticsText;
    friend bool operator==(const PendingInstallMarker&, const PendingInstallMarker&) = default;
};

// The text the updater logs an error by (see `updateErrorText`), for any thrown value.
QString exceptionText(std::exception_ptr error);

// "<support>/updater/pending-install.json".
QString pendingInstallMarkerPath(const QString& supportFolder);

// The nine keys in their order, absent values as null.
Json pendingInstallMarkerToJson(const PendingInstallMarker& marker);
// None when the file is missing or belongs to another channel; ArgumentError or TypeError for a
// damaged one.
std::optional<PendingInstallMarker> readPendingInstallMarker(const QString& path);
// Replaces the file through a pending and a backup file, so that a reader sees the old marker or
// the new one.
void writePendingInstallMarker(const QString& path, const PendingInstallMarker& marker);
// Never fails: a marker that cannot be read or deleted is logged and stays.
void clearPendingInstallMarker(const QString& path, UpdateDiagnosticsLog& log);

// Whether the running version is the release the marker was installing.
bool matchesInstalledVersion(const UpdateVersion& running, const PendingInstallMarker& marker);

// The running version as the platform's updater service reports it ("version", "buildNumber").
std::optional<UpdateVersion> readCurrentAppVersion(UpdaterService& service);

// What the check after a relaunch found.
struct PendingInstallRecovery {
    enum class Outcome { nothing, completed, failed };
    Outcome outcome = Outcome::nothing;
    std::optional<QString> failure;
    std::optional<UpdateProblemReport> report;
};

// Examines the marker before any check; never fails. A completed install clears it, a failed one
// is reported and the marker stays.
PendingInstallRecovery recoverPendingInstall(const QString& markerPath, UpdateDiagnosticsLog& log,
    const std::function<std::optional<UpdateVersion>()>& readRunningVersion);

// Writes the marker and hands the stage to the service; when the service refuses, the marker goes,
// "Install failed." is logged and the error passes on.
void installDownloadedUpdate(UpdaterService& service, const QString& stagedPath, const ReleaseDescriptor& selected,
    const QString& markerPath, UpdateDiagnosticsLog& log, const std::optional<QString>& runningVersionText);

} // namespace kelvora

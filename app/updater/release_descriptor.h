#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "common/json.h"
#include "common/moment.h"

namespace kelvora {

struct ReleaseIndexItem;

// The full artifact of a release, or (with "fromVersion") a delta artifact.
struct ReleaseArtifact {
    QString fromVersion; // delta artifacts only
    QString kind;
    QUrl url;
    QString sha256;
    qint64 length = -1; // -1: no length given
    friend bool operator==(const ReleaseArtifact&, const ReleaseArtifact&) = default;
};
using DeltaArtifact = ReleaseArtifact;

struct AuthenticodeRule {
    bool required = false;
    QStringList sha256Thumbprints;
    friend bool operator==(const AuthenticodeRule&, const AuthenticodeRule&) = default;
};

// How a Windows setup program is run.
struct SetupInstallOptions {
    QStringList silentArgs;
    bool inheritInstallDirectory = true;
    QString logFileName = QStringLiteral("kelvora_setup_install.log");
    bool relaunchAfterInstall = true;
    QString requiresElevation = QStringLiteral("auto");
    AuthenticodeRule authenticode;
    friend bool operator==(const SetupInstallOptions&, const SetupInstallOptions&) = default;
};

struct MacosDmgOptions {
    QString appBundleName;
    bool verifyPrimarySignature = true;
    friend bool operator==(const MacosDmgOptions&, const MacosDmgOptions&) = default;
};

struct MacosPkgOptions {
    QString launchMode = QStringLiteral("installerApp");
    QStringList expectedPackageIds;
    bool relaunchAfterInstall = false;
    friend bool operator==(const MacosPkgOptions&, const MacosPkgOptions&) = default;
};

// The "install" object: a strategy and the options of the installers that need them.
struct InstallPlan {
    QString strategy;
    std::optional<SetupInstallOptions> setup;
    std::optional<MacosDmgOptions> macosDmg;
    std::optional<MacosPkgOptions> macosPkg;
    friend bool operator==(const InstallPlan&, const InstallPlan&) = default;
};

// The signature of a release index or a release descriptor.
struct SignatureBlock {
    QString algorithm;
    QString publicKeyId;
    QString value; // base64 of the 64-byte Ed25519 signature
    friend bool operator==(const SignatureBlock&, const SignatureBlock&) = default;
};

// "release.json": one release for one platform.
struct ReleaseDescriptor {
    qint64 schemaVersion = 0;
    QString packageId;
    QString appName;
    QString version;
    std::optional<qint64> buildNumber;
    QString platform;
    QString channel = QStringLiteral("stable");
    ReleaseArtifact artifact;
    InstallPlan install;
    QMap<QString, QString> minimumOS; // operating system → minimum version, trimmed
    QList<DeltaArtifact> deltaArtifacts;
    std::optional<SignatureBlock> signature;
    QString minimumUpdaterVersion;
    Moment generatedAt;
    friend bool operator==(const ReleaseDescriptor&, const ReleaseDescriptor&) = default;
};

// Reads the decoded descriptor and validates it; fails with the first error met (ArgumentError
// with the format's message, TypeError for a member of the wrong JSON type).
ReleaseDescriptor readReleaseDescriptor(const Json& document);
// The format's rules, in their order; ArgumentError with the message of the first that fails.
void validateReleaseDescriptor(const ReleaseDescriptor& descriptor);
// The stored form: defaults filled in, members the format does not name left out. Signed, and
// written beside a staged update.
Json releaseDescriptorToJson(const ReleaseDescriptor& descriptor);

// Fails with ArgumentError when the descriptor is not the release that the index item names.
void matchDescriptorToItem(const ReleaseDescriptor& descriptor, const ReleaseIndexItem& item);

// Whether this updater may apply the release ("minimumUpdaterVersion" blank or not above it); a
// requirement that is not a semantic version fails with the version's parse error.
bool meetsMinimumUpdaterVersion(const ReleaseDescriptor& descriptor);
// The same as a check: UnsupportedOperationError "release.json requires updater <v> or newer.".
void requireMinimumUpdaterVersion(const ReleaseDescriptor& descriptor);

// An artifact URL must be https, http or file (UnsupportedOperationError) and, over HTTP, name a
// host (ArgumentError "Artifact URL must be exact and absolute: <url>").
void checkArtifactUrl(const QUrl& url);

// A relative path inside an update with "\" read as "/" and empty and "." segments dropped; ".."
// anywhere, a leading "/" or a drive prefix fails with ArgumentError "Unsafe update path: <p>".
// The empty text when nothing is left.
QString normaliseUpdatePath(const QString& path);

} // namespace kelvora

#include "updater/release_descriptor.h"

#include <QRegularExpression>

#include "common/errors.h"
#include "updater/release_index.h"
#include "updater/update_build_settings.h"
#include "updater/update_errors.h"
#include "updater/update_stored_values.h"
#include "updater/update_version.h"

namespace kelvora {

namespace {

ArgumentError invalid(const char* message)
{
    return ArgumentError(QString::fromUtf8(message));
}

// An optional list member taken as texts; a non-list fails with `message`.
QStringList optionalTextList(const Json& map, const char* key, const char* message)
{
    const Json* value = presentMember(map, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        throw invalid(message);
    }
    return jsonTextList(*value);
}

ReleaseArtifact readArtifact(const Json& map, bool delta)
{
    ReleaseArtifact artifact;
    if (delta) {
        artifact.fromVersion = optionalText(map, "fromVersion").value_or(QString());
    }
    artifact.kind = optionalText(map, "kind").value_or(QString());
    artifact.url = parseUpdateUrl(optionalText(map, "url").value_or(QString()));
    artifact.sha256 = optionalText(map, "sha256").value_or(QString());
    artifact.length = optionalInteger(map, "length").value_or(-1);
    return artifact;
}

SetupInstallOptions readSetup(const Json& map)
{
    SetupInstallOptions setup;
    setup.silentArgs = optionalTextList(map, "silentArgs", "release.json install.setup.silentArgs must be a list.");
    setup.inheritInstallDirectory = optionalBool(map, "inheritInstallDirectory").value_or(true);
    setup.logFileName = optionalText(map, "logFileName").value_or(setup.logFileName);
    setup.relaunchAfterInstall = optionalBool(map, "relaunchAfterInstall").value_or(true);
    setup.requiresElevation = optionalText(map, "requiresElevation").value_or(setup.requiresElevation);
    if (const Json* authenticode = optionalObject(map, "authenticode")) {
        setup.authenticode.required = optionalBool(*authenticode, "required").value_or(false);
        setup.authenticode.sha256Thumbprints = optionalTextList(*authenticode, "sha256Thumbprints",
            "release.json install.setup.authenticode.sha256Thumbprints must be a list.");
    }
    return setup;
}

InstallPlan readInstall(const Json& map)
{
    InstallPlan plan;
    plan.strategy = optionalText(map, "strategy").value_or(QString());
    if (const Json* setup = optionalObject(map, "setup")) {
        plan.setup = readSetup(*setup);
    }
    if (const Json* dmg = optionalObject(map, "macosDmg")) {
        plan.macosDmg = MacosDmgOptions {optionalText(*dmg, "appBundleName").value_or(QString()),
            optionalBool(*dmg, "verifyPrimarySignature").value_or(true)};
    }
    if (const Json* pkg = optionalObject(map, "macosPkg")) {
        MacosPkgOptions options;
        options.launchMode = optionalText(*pkg, "launchMode").value_or(options.launchMode);
        options.expectedPackageIds = optionalTextList(
            *pkg, "expectedPackageIds", "release.json install.macosPkg.expectedPackageIds must be a list.");
        options.relaunchAfterInstall = optionalBool(*pkg, "relaunchAfterInstall").value_or(false);
        plan.macosPkg = options;
    }
    return plan;
}

QMap<QString, QString> readMinimumOS(const Json& value)
{
    QMap<QString, QString> minimum;
    for (const auto& [key, version] : value.items()) {
        const QString name = QString::fromStdString(key).trimmed();
        const QString text = version.is_null() ? QString() : jsonValueText(version).trimmed();
        if (name.isEmpty() || text.isEmpty()) {
            throw invalid("release.json minimumOS entries must use non-empty strings.");
        }
        minimum.insert(name, text);
    }
    return minimum;
}

bool isLowerHexDigest(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(text).hasMatch();
}

void validateArtifacts(const ReleaseDescriptor& d)
{
    static const QStringList kinds = {
        QStringLiteral("zip"), QStringLiteral("dmg"), QStringLiteral("pkgInstaller"), QStringLiteral("setupInstaller")};
    if (!kinds.contains(d.artifact.kind)) {
        throw ArgumentError(QStringLiteral("Unsupported release artifact kind: ") + d.artifact.kind);
    }
    if (!isLowerHexDigest(d.artifact.sha256)) {
        throw invalid("release.json artifact.sha256 must be 64 lowercase hex characters.");
    }
    if (d.artifact.length < 0) {
        throw invalid("release.json artifact.length is required.");
    }
    for (const DeltaArtifact& delta : d.deltaArtifacts) {
        if (isBlank(delta.fromVersion)) {
            throw invalid("release.json deltaArtifacts.fromVersion is required.");
        }
        if (delta.kind != QLatin1String("bsdiff")) {
            throw ArgumentError(QStringLiteral("Unsupported release delta artifact kind: ") + delta.kind);
        }
        if (!isLowerHexDigest(delta.sha256)) {
            throw invalid("release.json deltaArtifacts.sha256 must be 64 lowercase hex characters.");
        }
        if (delta.length < 0) {
            throw invalid("release.json deltaArtifacts.length is required.");
        }
    }
}

void validateSetup(const SetupInstallOptions& setup)
{
    if (setup.silentArgs.isEmpty()) {
        throw invalid("release.json install.setup.silentArgs must not be empty.");
    }
    if (!setup.silentArgs.contains(QStringLiteral("/VERYSILENT"))
        && !setup.silentArgs.contains(QStringLiteral("/SILENT"))) {
        throw invalid("release.json install.setup.silentArgs must include /VERYSILENT or /SILENT.");
    }
    if (isBlank(setup.logFileName) || setup.logFileName.contains(QLatin1Char('/'))
        || setup.logFileName.contains(QLatin1Char('\\'))) {
        throw invalid("release.json install.setup.logFileName must be a simple file name.");
    }
    static const QStringList elevations = {QStringLiteral("auto"), QStringLiteral("always"), QStringLiteral("never")};
    if (!elevations.contains(setup.requiresElevation)) {
        throw invalid("release.json install.setup.requiresElevation must be auto, always, or never.");
    }
    if (setup.authenticode.required && setup.authenticode.sha256Thumbprints.isEmpty()) {
        throw invalid("release.json install.setup.authenticode.sha256Thumbprints is required when Authenticode is "
                      "required.");
    }
    static const QRegularExpression thumbprint(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    for (const QString& print : setup.authenticode.sha256Thumbprints) {
        if (!thumbprint.match(print).hasMatch()) {
            throw invalid("release.json Authenticode SHA-256 thumbprints must be 64 hex characters.");
        }
    }
}

void validateInstallPlan(const ReleaseDescriptor& d)
{
    const QString& kind = d.artifact.kind;
    const QString& strategy = d.install.strategy;
    const bool onMacos = d.platform == QLatin1String("macos");
    if (isBlank(strategy)) {
        throw invalid("release.json install.strategy is required.");
    }
    if (kind == QLatin1String("setupInstaller") && strategy != QLatin1String("setupInstaller")) {
        throw invalid("release.json setupInstaller artifacts require install.strategy setupInstaller.");
    }
    if (kind == QLatin1String("dmg")) {
        if (!onMacos || strategy != QLatin1String("wholeBundleReplace")) {
            throw invalid("release.json dmg artifacts are only supported for macos wholeBundleReplace.");
        }
        if (!d.install.macosDmg) {
            throw invalid("release.json install.macosDmg is required for dmg artifacts.");
        }
        const QString& name = d.install.macosDmg->appBundleName;
        if (!name.endsWith(QLatin1String(".app")) || name.contains(QLatin1Char('/'))) {
            throw invalid("release.json install.macosDmg.appBundleName must be a simple .app name.");
        }
    }
    if (kind == QLatin1String("pkgInstaller")) {
        if (!onMacos || strategy != QLatin1String("pkgInstaller")) {
            throw invalid("release.json pkgInstaller artifacts require install.strategy pkgInstaller on macos.");
        }
        if (!d.install.macosPkg) {
            throw invalid("release.json install.macosPkg is required for pkgInstaller.");
        }
        if (d.install.macosPkg->launchMode != QLatin1String("installerApp")) {
            throw invalid("release.json install.macosPkg.launchMode must be installerApp.");
        }
        if (d.install.macosPkg->expectedPackageIds.isEmpty()) {
            throw invalid("release.json install.macosPkg.expectedPackageIds must not be empty.");
        }
    }
    if (strategy == QLatin1String("pkgInstaller") && kind != QLatin1String("pkgInstaller")) {
        throw invalid("release.json pkgInstaller strategy is only supported for pkgInstaller artifacts.");
    }
    if (strategy == QLatin1String("setupInstaller")) {
        // Setup programs run only on the platform this updater is built for.
        if (d.platform != kUpdatePlatform || kind != QLatin1String("setupInstaller")) {
            throw invalid("release.json setupInstaller is only supported for windows installer artifacts.");
        }
        if (!d.install.setup) {
            throw invalid("release.json install.setup is required for setupInstaller.");
        }
        validateSetup(*d.install.setup);
    }
}

Json artifactToJson(const ReleaseArtifact& artifact, bool delta)
{
    Json json = Json::object();
    if (delta) {
        json["fromVersion"] = artifact.fromVersion;
    }
    json["kind"] = artifact.kind;
    json["url"] = updateUrlText(artifact.url);
    json["sha256"] = artifact.sha256;
    json["length"] = artifact.length;
    return json;
}

Json textList(const QStringList& texts)
{
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(text);
    }
    return list;
}

Json installToJson(const InstallPlan& plan)
{
    Json json {{"strategy", plan.strategy}};
    if (plan.setup) {
        const SetupInstallOptions& s = *plan.setup;
        Json authenticode {{"required", s.authenticode.required}};
        if (!s.authenticode.sha256Thumbprints.isEmpty()) {
            authenticode["sha256Thumbprints"] = textList(s.authenticode.sha256Thumbprints);
        }
        json["setup"]
            = Json {{"silentArgs", textList(s.silentArgs)}, {"inheritInstallDirectory", s.inheritInstallDirectory},
                {"logFileName", s.logFileName}, {"relaunchAfterInstall", s.relaunchAfterInstall},
                {"requiresElevation", s.requiresElevation}, {"authenticode", authenticode}};
    }
    if (plan.macosDmg) {
        json["macosDmg"] = Json {{"appBundleName", plan.macosDmg->appBundleName},
            {"verifyPrimarySignature", plan.macosDmg->verifyPrimarySignature}};
    }
    if (plan.macosPkg) {
        json["macosPkg"] = Json {{"launchMode", plan.macosPkg->launchMode},
            {"expectedPackageIds", textList(plan.macosPkg->expectedPackageIds)},
            {"relaunchAfterInstall", plan.macosPkg->relaunchAfterInstall}};
    }
    return json;
}

QString buildNumberText(const std::optional<qint64>& number)
{
    return number ? QString::number(*number) : QStringLiteral("null");
}

void requireSame(const char* field, const QString& expected, const QString& got)
{
    if (expected != got) {
        throw ArgumentError(QStringLiteral("release.json %1 does not match app-archive.json: expected %2, got %3.")
                                .arg(QLatin1String(field), expected, got));
    }
}

} // namespace

ReleaseDescriptor readReleaseDescriptor(const Json& document)
{
    if (!document.is_object()) {
        throw TypeError(QStringLiteral("release.json must be a JSON object"));
    }
    ReleaseDescriptor d;
    d.schemaVersion = optionalInteger(document, "schemaVersion").value_or(0);
    d.packageId = optionalText(document, "packageId").value_or(QString());
    d.appName = optionalText(document, "appName").value_or(QString());
    d.version = optionalText(document, "version").value_or(QString());
    d.buildNumber = optionalInteger(document, "buildNumber");
    d.platform = optionalText(document, "platform").value_or(QString());
    d.channel = optionalText(document, "channel").value_or(d.channel);
    if (const Json* artifact = optionalObject(document, "artifact")) {
        d.artifact = readArtifact(*artifact, false);
    }
    if (const Json* install = optionalObject(document, "install")) {
        d.install = readInstall(*install);
    }
    if (const Json* minimumOS = optionalObject(document, "minimumOS", "release.json minimumOS must be an object.")) {
        d.minimumOS = readMinimumOS(*minimumOS);
    }
    if (const Json* deltas = presentMember(document, "deltaArtifacts")) {
        if (!deltas->is_array()) {
            throw invalid("release.json deltaArtifacts must be a list.");
        }
        for (const Json& delta : *deltas) {
            if (!delta.is_object()) {
                throw invalid("release.json deltaArtifacts entries must be objects.");
            }
            d.deltaArtifacts.append(readArtifact(delta, true));
        }
    }
    if (const Json* signature = optionalObject(document, "signature")) {
        d.signature = SignatureBlock {optionalText(*signature, "algorithm").value_or(QString()),
            optionalText(*signature, "publicKeyId").value_or(QString()),
            optionalText(*signature, "value").value_or(QString())};
    }
    d.minimumUpdaterVersion = optionalText(document, "minimumUpdaterVersion").value_or(QString());
    d.generatedAt
        = parseIsoMoment(optionalText(document, "generatedAt").value_or(QStringLiteral("1970-01-01T00:00:00Z")));
    validateReleaseDescriptor(d);
    return d;
}

void validateReleaseDescriptor(const ReleaseDescriptor& d)
{
    if (d.schemaVersion != 3) {
        throw ArgumentError(QStringLiteral("Unsupported release descriptor schema version: %1").arg(d.schemaVersion));
    }
    if (isBlank(d.packageId)) {
        throw invalid("release.json packageId is required.");
    }
    if (isBlank(d.version)) {
        throw invalid("release.json version is required.");
    }
    if (isBlank(d.platform)) {
        throw invalid("release.json platform is required.");
    }
    if (d.buildNumber && *d.buildNumber < 0) {
        throw invalid("release.json buildNumber must be zero or greater when provided.");
    }
    validateArtifacts(d);
    validateInstallPlan(d);
}

Json releaseDescriptorToJson(const ReleaseDescriptor& d)
{
    Json json {
        {"schemaVersion", d.schemaVersion}, {"packageId", d.packageId}, {"appName", d.appName}, {"version", d.version}};
    if (d.buildNumber) {
        json["buildNumber"] = *d.buildNumber;
    }
    json["platform"] = d.platform;
    json["channel"] = d.channel;
    json["artifact"] = artifactToJson(d.artifact, false);
    json["install"] = installToJson(d.install);
    if (d.signature) {
        json["signature"] = Json {{"algorithm", d.signature->algorithm}, {"publicKeyId", d.signature->publicKeyId},
            {"value", d.signature->value}};
    }
    json["minimumUpdaterVersion"] = d.minimumUpdaterVersion;
    if (!d.minimumOS.isEmpty()) {
        Json minimumOS = Json::object();
        for (auto it = d.minimumOS.cbegin(); it != d.minimumOS.cend(); ++it) {
            minimumOS[it.key().toStdString()] = it.value();
        }
        json["minimumOS"] = std::move(minimumOS);
    }
    if (!d.deltaArtifacts.isEmpty()) {
        Json deltas = Json::array();
        for (const DeltaArtifact& delta : d.deltaArtifacts) {
            deltas.push_back(artifactToJson(delta, true));
        }
        json["deltaArtifacts"] = std::move(deltas);
    }
    json["generatedAt"] = storedMomentText(d.generatedAt);
    return json;
}

void matchDescriptorToItem(const ReleaseDescriptor& descriptor, const ReleaseIndexItem& item)
{
    requireSame("version", item.version, descriptor.version);
    requireSame("buildNumber", buildNumberText(item.buildNumber), buildNumberText(descriptor.buildNumber));
    requireSame("platform", item.platform, descriptor.platform);
    requireSame("channel", item.channel, descriptor.channel);
}

bool meetsMinimumUpdaterVersion(const ReleaseDescriptor& descriptor)
{
    if (isBlank(descriptor.minimumUpdaterVersion)) {
        return true;
    }
    return compareUpdateVersions(
               UpdateVersion(updaterVersionText()), UpdateVersion(descriptor.minimumUpdaterVersion.trimmed()))
        >= 0;
}

void requireMinimumUpdaterVersion(const ReleaseDescriptor& descriptor)
{
    if (!meetsMinimumUpdaterVersion(descriptor)) {
        throw UnsupportedOperationError(
            QStringLiteral("release.json requires updater %1 or newer.").arg(descriptor.minimumUpdaterVersion));
    }
}

void checkArtifactUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    const bool overHttp = scheme == QLatin1String("https") || scheme == QLatin1String("http");
    if (!overHttp && scheme != QLatin1String("file")) {
        throw UnsupportedOperationError(QStringLiteral("Unsupported update URL scheme: ") + scheme);
    }
    if (overHttp && url.host().isEmpty()) {
        throw ArgumentError(QStringLiteral("Artifact URL must be exact and absolute: ") + updateUrlText(url));
    }
}

QString normaliseUpdatePath(const QString& path)
{
    static const QRegularExpression drivePrefix(QStringLiteral("^[a-zA-Z]:"));
    QString replaced = path;
    replaced.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList kept;
    for (const QString& segment : replaced.split(QLatin1Char('/'))) {
        if (!segment.isEmpty() && segment != QLatin1String(".")) {
            kept.append(segment);
        }
    }
    if (kept.contains(QStringLiteral("..")) || replaced.startsWith(QLatin1Char('/'))
        || drivePrefix.match(replaced).hasMatch()) {
        throw ArgumentError(QStringLiteral("Unsafe update path: ") + path);
    }
    return kept.join(QLatin1Char('/'));
}

} // namespace kelvora

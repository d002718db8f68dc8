#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

#include "common/json.h"
#include "common/moment.h"

namespace kelvora {

// The index's rule that marks old versions as unsupported from a given instant.
struct SupportPolicy {
    QString minimumSupportedVersion; // kept as written
    Moment enforcedAfter;
    friend bool operator==(const SupportPolicy&, const SupportPolicy&) = default;
};

// A release that cannot be applied in place and must be installed from a fresh download.
struct FreshInstallEntry {
    QUrl downloadUrl;
    std::optional<QString> message;
    friend bool operator==(const FreshInstallEntry&, const FreshInstallEntry&) = default;
};

// A staged rollout: the share of installations, 0 to 100, that the salt admits.
struct RolloutRule {
    int percentage = 0;
    QString salt;
    friend bool operator==(const RolloutRule&, const RolloutRule&) = default;
};

// One published release of one platform and channel, pointing at its descriptor.
struct ReleaseIndexItem {
    QString version;
    std::optional<qint64> buildNumber; // "buildNumber", or "shortVersion" in its absence
    QString platform;
    QString channel = QStringLiteral("stable");
    bool mandatory = false;
    std::optional<FreshInstallEntry> freshInstall;
    QUrl release;
    std::optional<RolloutRule> rollout;
    friend bool operator==(const ReleaseIndexItem&, const ReleaseIndexItem&) = default;
};

// "app-archive.json": the releases of every platform and channel (schema version 3).
struct ReleaseIndex {
    QString appName;
    std::optional<SupportPolicy> supportPolicy;
    QList<ReleaseIndexItem> items;
    friend bool operator==(const ReleaseIndex&, const ReleaseIndex&) = default;
};

// Reads the decoded index; the first failing rule ends it with ArgumentError (the format's own
// message) or TypeError (a member of the wrong JSON type). "signature" is left to its check.
ReleaseIndex readReleaseIndex(const Json& document);

// The serialised forms, members in their stored order.
Json releaseIndexToJson(const ReleaseIndex& index);
Json supportPolicyToJson(const SupportPolicy& policy);
Json releaseIndexItemToJson(const ReleaseIndexItem& item);
Json freshInstallToJson(const FreshInstallEntry& entry);
Json rolloutToJson(const RolloutRule& rule);

} // namespace kelvora

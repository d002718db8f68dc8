#include "updater/release_selection.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCryptographicHash>

#include "updater/update_build_settings.h"

namespace kelvora {

UpdateVersion itemVersion(const ReleaseIndexItem& item)
{
    const bool hasBuild = item.buildNumber && *item.buildNumber >= 1;
    return UpdateVersion(
        item.version, hasBuild ? std::optional<QString>(QString::number(*item.buildNumber)) : std::nullopt);
}

std::optional<ReleaseIndexItem> selectReleaseItem(
    const ReleaseIndex& index, const UpdateVersion& running, const QString& rolloutIdentity)
{
    std::vector<std::pair<UpdateVersion, const ReleaseIndexItem*>> newer;
    for (const ReleaseIndexItem& item : index.items) {
        if (item.platform != kUpdatePlatform || item.channel != kUpdateChannel
            || !isRolloutEligible(item, rolloutIdentity)) {
            continue;
        }
        UpdateVersion version = itemVersion(item);
        if (compareUpdateVersions(version, running) > 0) {
            newer.emplace_back(std::move(version), &item);
        }
    }
    if (newer.empty()) {
        return std::nullopt;
    }
    const auto highest = std::max_element(newer.begin(), newer.end(),
        [](const auto& a, const auto& b) { return compareUpdateVersions(a.first, b.first) < 0; });
    return *highest->second;
}

bool isRolloutEligible(const ReleaseIndexItem& item, const QString& rolloutIdentity)
{
    if (!item.rollout) {
        return true;
    }
    if (item.rollout->percentage >= 100) {
        return true;
    }
    if (item.rollout->percentage < 1 || rolloutIdentity.trimmed().isEmpty()) {
        return false;
    }
    return rolloutBucket(item.rollout->salt, item.channel, rolloutIdentity) < item.rollout->percentage;
}

int rolloutBucket(const QString& salt, const QString& channel, const QString& identity)
{
    const QString text = salt + QLatin1Char('\n') + channel + QLatin1Char('\n') + identity.trimmed();
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    quint32 first = 0;
    for (int i = 0; i < 4; ++i) {
        first = (first << 8) | static_cast<quint8>(digest[i]);
    }
    return static_cast<int>(first % 100);
}

bool isBelowMinimumSupported(const SupportPolicy& policy, const UpdateVersion& running)
{
    return compareUpdateVersions(running, UpdateVersion(policy.minimumSupportedVersion)) < 0;
}

bool isSupportPolicyEnforced(const SupportPolicy& policy, const UpdateVersion& running, Moment now)
{
    return isBelowMinimumSupported(policy, running) && now >= policy.enforcedAfter;
}

} // namespace kelvora

#include "updater/release_index.h"

#include "common/errors.h"
#include "updater/update_stored_values.h"

namespace kelvora {

namespace {

SupportPolicy readSupportPolicy(const Json& map)
{
    const QString minimum = requireNonBlankText(
        map, "minimumSupportedVersion", "supportPolicy.minimumSupportedVersion must be a non-empty string.");
    const QString enforcedAfter
        = requireNonBlankText(map, "enforcedAfter", "supportPolicy.enforcedAfter must be a non-empty ISO-8601 string.");
    return {minimum, parseIsoMoment(enforcedAfter)};
}

FreshInstallEntry readFreshInstall(const Json& map)
{
    const QString downloadUrl
        = requireNonBlankText(map, "downloadUrl", "freshInstall.downloadUrl must be a non-empty string.");
    FreshInstallEntry entry;
    if (const Json* message = presentMember(map, "message")) {
        if (!message->is_string()) {
            throw ArgumentError(QStringLiteral("freshInstall.message must be a string when present."));
        }
        entry.message = toQString(*message);
    }
    entry.downloadUrl = parseUpdateUrl(downloadUrl);
    return entry;
}

RolloutRule readRollout(const Json& map)
{
    const Json* percentage = presentMember(map, "percentage");
    const auto number = percentage ? jsonInteger(*percentage) : std::nullopt;
    if (!number || *number < 0 || *number > 100) {
        throw ArgumentError(QStringLiteral("Release rollout percentage must be an integer from 0 to 100."));
    }
    const QString salt = requireNonBlankText(map, "salt", "Release rollout salt must be a non-empty string.");
    return {static_cast<int>(*number), salt};
}

ReleaseIndexItem readItem(const Json& map)
{
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Invalid type for items"));
    }
    const Json* release = presentMember(map, "release");
    if (!release) {
        throw ArgumentError(QStringLiteral("Release index schema v3 items must include release."));
    }
    ReleaseIndexItem item;
    item.release = parseUpdateUrl(jsonValueText(*release));
    item.version = optionalText(map, "version").value_or(QString());
    item.buildNumber = optionalInteger(map, "buildNumber");
    if (!item.buildNumber) {
        item.buildNumber = optionalInteger(map, "shortVersion");
    }
    item.platform = optionalText(map, "platform").value_or(QString());
    item.channel = optionalText(map, "channel").value_or(item.channel);
    item.mandatory = optionalBool(map, "mandatory").value_or(false);
    if (const Json* freshInstall
        = optionalObject(map, "freshInstall", "Release index freshInstall must be an object.")) {
        item.freshInstall = readFreshInstall(*freshInstall);
    }
    if (const Json* rollout = optionalObject(map, "rollout", "Release index rollout must be an object.")) {
        item.rollout = readRollout(*rollout);
    }
    return item;
}

} // namespace

ReleaseIndex readReleaseIndex(const Json& document)
{
    if (!document.is_object()) {
        throw TypeError(QStringLiteral("Release index must be a JSON object"));
    }
    if (optionalInteger(document, "schemaVersion") != 3) {
        throw ArgumentError(QStringLiteral("Release index must include schemaVersion 3."));
    }
    ReleaseIndex index;
    index.appName = optionalText(document, "appName").value_or(QString());
    if (const Json* policy
        = optionalObject(document, "supportPolicy", "Release index supportPolicy must be an object.")) {
        index.supportPolicy = readSupportPolicy(*policy);
    }
    if (const Json* items = presentMember(document, "items")) {
        if (!items->is_array()) {
            throw TypeError(QStringLiteral("Invalid type for items"));
        }
        for (const Json& element : *items) {
            index.items.append(readItem(element));
        }
    }
    return index;
}

Json supportPolicyToJson(const SupportPolicy& policy)
{
    return Json {{"minimumSupportedVersion", policy.minimumSupportedVersion},
        {"enforcedAfter", storedMomentText(policy.enforcedAfter)}};
}

Json freshInstallToJson(const FreshInstallEntry& entry)
{
    Json json {{"downloadUrl", updateUrlText(entry.downloadUrl)}};
    if (entry.message) {
        json["message"] = *entry.message;
    }
    return json;
}

Json rolloutToJson(const RolloutRule& rule)
{
    return Json {{"percentage", rule.percentage}, {"salt", rule.salt}};
}

Json releaseIndexItemToJson(const ReleaseIndexItem& item)
{
    Json json {{"version", item.version}};
    if (item.buildNumber) {
        json["buildNumber"] = *item.buildNumber;
    }
    json["platform"] = item.platform;
    json["channel"] = item.channel;
    json["mandatory"] = item.mandatory;
    if (item.freshInstall) {
        json["freshInstall"] = freshInstallToJson(*item.freshInstall);
    }
    json["release"] = updateUrlText(item.release);
    if (item.rollout) {
        json["rollout"] = rolloutToJson(*item.rollout);
    }
    return json;
}

Json releaseIndexToJson(const ReleaseIndex& index)
{
    Json json {{"schemaVersion", 3}, {"appName", index.appName}};
    if (index.supportPolicy) {
        json["supportPolicy"] = supportPolicyToJson(*index.supportPolicy);
    }
    Json items = Json::array();
    for (const ReleaseIndexItem& item : index.items) {
        items.push_back(releaseIndexItemToJson(item));
    }
    json["items"] = std::move(items);
    return json;
}

} // namespace kelvora

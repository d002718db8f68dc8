/*
 * Lays stored preferences over the defaults that a new GoogleDriveSettings already carries, and so
 * builds the settings for the Google Drive client.
 */
#include "sync/google_drive_settings.h"

#include "common/platform/preferences.h"

namespace kelvora {

GoogleDriveSettings googleDriveSettings(const Preferences& preferences)
{
    GoogleDriveSettings settings;
    const auto text
        = [&preferences](const QString& key) { return preferences.string(key).value_or(QString()).trimmed(); };
    // The text is trimmed before the test, so an entry of nothing but spaces counts as empty and
    // leaves the default address in place.
    const auto address = [&text](const QString& key, QUrl& target) {
        const QString value = text(key);
        if (!value.isEmpty()) {
            target = QUrl(value);
        }
    };
    address(GoogleDriveSettings::kApiBaseKey, settings.apiBase);
    address(GoogleDriveSettings::kAuthorizationEndpointKey, settings.authorizationEndpoint);
    address(GoogleDriveSettings::kTokenEndpointKey, settings.tokenEndpoint);
    settings.clientId = text(GoogleDriveSettings::kClientIdKey);
    settings.clientSecret = text(GoogleDriveSettings::kClientSecretKey);
    return settings;
}

} // namespace kelvora

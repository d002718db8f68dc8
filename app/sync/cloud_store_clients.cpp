/*
 * Picks the client by an exact, case-sensitive match of the provider name; the Drive client gets
 * borrowed service pointers and its own copy of the settings.
 */
#include "sync/cloud_store_clients.h"

#include "common/platform/preferences.h"
#include "sync/google_drive_client.h"
#include "sync/icloud_channel_client.h"

namespace kelvora {

std::unique_ptr<CloudStoreClient> makeCloudStoreClient(
    const CloudStoreServices& services, const QString& provider, const QString& accountHash)
{
    if (provider == QLatin1String("icloud")) {
        return std::make_unique<ICloudChannelClient>();
    }
    GoogleDriveClientParts parts;
    parts.secureStoreKey = driveSecureStoreKey(accountHash);
    parts.secureStore = services.secureStore;
    parts.urlLauncher = services.urlLauncher;
    // Without preferences, `parts.settings` keeps its default-constructed values and the client is
    // still made.
    if (services.preferences) {
        parts.settings = googleDriveSettings(*services.preferences);
    }
    return std::make_unique<GoogleDriveClient>(std::move(parts));
}

} // namespace kelvora

#pragma once

#include <memory>

#include <QString>

#include "sync/cloud_store_client.h"

namespace kelvora {

class Preferences;
class SecureStore;
class UrlLauncher;

// What the program hands the cloud store clients: the secure store of the refresh tokens, the
// browser for the Google sign-in and the preferences with the Drive settings. Each may be none
// (tests of other parts): a client then fails where it would need it.
struct CloudStoreServices {
    SecureStore* secureStore = nullptr;
    UrlLauncher* urlLauncher = nullptr;
    const Preferences* preferences = nullptr;
};

// The client of a provider for an account: "icloud" the chart-sync channel, any other provider
// Google Drive with the account's refresh token and the Drive settings of the preferences as they
// are now.
std::unique_ptr<CloudStoreClient> makeCloudStoreClient(
    const CloudStoreServices& services, const QString& provider, const QString& accountHash);

} // namespace kelvora

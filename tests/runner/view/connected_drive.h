#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/platform/platform_services.h"
#include "common/platform/preferences.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "support/fake_drive.h"
#include "sync/chart_sync_service.h"
#include "sync/google_drive_client.h"
#include "sync/google_drive_settings.h"
#include "sync/view/scripted_cloud.h"

namespace kelvora::test {

// The user's Google Drive, signed in to before on this computer: the Drive settings of the
// preferences point at the fake Drive, the connection is stored for the program's (empty) identity
// and the Drive holds one chart, "Ravi".
class ConnectedDrive {
public:
    static inline const QString kRefreshToken = QStringLiteral(R"({"refresh_token":"refresh-0"})");

    ConnectedDrive()
    {
        oauth.refreshTokens.insert(QStringLiteral("refresh-0"));
        const QString owner = syncAccountHash({});
        store.values.insert(driveSecureStoreKey(owner), kRefreshToken);
        GoogleDriveClientParts parts;
        parts.secureStoreKey = driveSecureStoreKey(owner);
        parts.secureStore = &store;
        parts.settings = settings();
        GoogleDriveClient client(std::move(parts));
        RevisionRecord record = cloudRecordOf(cloudChartNamed(QStringLiteral("Ravi")));
        record.storagePath = record.id + QStringLiteral(".kvra");
        record.createdAt = QStringLiteral("2026-03-01T10:00:00.000Z");
        record.modifiedAt = record.createdAt;
        const SyncIndexSnapshot snapshot = client.readIndex(owner);
        client.uploadChart(owner, record);
        RevisionEntries entries;
        entries.set(record);
        client.replaceIndex(owner, snapshot, entries);
    }

    // Writes the Drive settings and the stored connection into the program's preferences.
    void configure() const
    {
        SettingsFilePreferences preferences;
        const GoogleDriveSettings s = settings();
        preferences.setValue(GoogleDriveSettings::kApiBaseKey, s.apiBase.toString());
        preferences.setValue(GoogleDriveSettings::kAuthorizationEndpointKey, s.authorizationEndpoint.toString());
        preferences.setValue(GoogleDriveSettings::kTokenEndpointKey, s.tokenEndpoint.toString());
        preferences.setValue(GoogleDriveSettings::kClientIdKey, s.clientId);
        preferences.setValue(QStringLiteral("chartSync.") + syncAccountHash({}),
            QStringLiteral(R"({"provider":"google","account":"perm-1|user@example.com"})"));
    }

    // The refresh token in the program's secure store.
    static void signedIn(PlatformServices& services)
    {
        auto* store = dynamic_cast<MemorySecureStore*>(services.secureStore.get());
        ASSERT_TRUE(store);
        store->values.insert(driveSecureStoreKey(syncAccountHash({})), kRefreshToken);
    }

    FakeDrive drive;
    FakeOAuthProvider oauth {drive};

private:
    GoogleDriveSettings settings() const { return fakeDriveSettings(drive, oauth); }

    MemorySecureStore store;
};

// The cloud entries of the File menu as the menu bar offers them.
inline QStringList fileMenuKeys(MainScreen& screen)
{
    QStringList keys;
    const auto& menus = screen.menuBar()->menus();
    if (!menus.empty()) {
        for (const MenuEntry& entry : menus.front().children) {
            if (entry.key == QLatin1String("syncOpenCloud") || entry.key == QLatin1String("syncBulkImport")) {
                keys << entry.key;
            }
        }
    }
    return keys;
}

} // namespace kelvora::test

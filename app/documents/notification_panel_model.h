#pragma once

#include <vector>

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include "common/json.h"

namespace kelvora {

// The inbox's notifications without the dismissed ones, newest first.
std::vector<Json> visibleNotifications(const std::vector<Json>& notifications);
// How many visible notifications have no "readAt".
int unreadNotificationCount(const std::vector<Json>& notifications);

// Whether a chart-updated notice belongs to the connected storage account: the provider must be the
// payload's; "icloud" then matches, "google" only when the account hash is known and the payload's.
bool notificationMatchesSyncAccount(
    const QString& accountHash, const QString& provider, bool syncConnected, const Json& payload);

// The translation key shown for a failed cloud download: the known sync keys as they are
// ("syncReconnect" as "syncCloudReconnect"), anything else "syncFailed".
QString describeCloudDownloadError(const QString& failure);

// Where the notifications panel opens under its button (`button` in the coordinates of the
// overlay of size `available`, `safe` its safe-area padding): at most 640 wide, right-aligned under
// the button, 12 inside the safe area, at most 650 high.
struct NotificationsPanelPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int maxHeight = 0;
};
NotificationsPanelPlacement notificationsPanelPlacement(
    const QRect& button, const QSize& available, const QMargins& safe);

} // namespace kelvora

/*
 * Works out what the notifications panel shows and where it opens. The functions share no state:
 * they take events, account details or geometry and return a new value. The unread count is built
 * on the visible list, so a dismissed event drops out of both. Account matching and failure texts
 * have a fixed answer for what they do not recognise.
 */
#include "documents/notification_panel_model.h"

#include <algorithm>

namespace kelvora {

namespace {

constexpr int kMaxWidth = 640;
constexpr int kMaxHeight = 650;
constexpr int kInset = 12;
constexpr int kGap = 8;

// std::clamp with a lower bound above the upper one is undefined: the lower bound wins here.
int clampLowFirst(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

std::vector<Json> visibleNotifications(const std::vector<Json>& notifications)
{
    std::vector<Json> visible;
    for (const Json& event : notifications) {
        // An event that is not an object stays in the list, and a missing "dismissed" counts as
        // false.
        if (!(event.is_object() && event.value("dismissed", Json(false)) == true)) {
            visible.push_back(event);
        }
    }
    return visible;
}

int unreadNotificationCount(const std::vector<Json>& notifications)
{
    int count = 0;
    for (const Json& event : visibleNotifications(notifications)) {
        // The presence of "readAt" decides, whatever its value.
        if (event.is_object() && !event.contains("readAt")) {
            ++count;
        }
    }
    return count;
}

bool notificationMatchesSyncAccount(
    const QString& accountHash, const QString& provider, bool syncConnected, const Json& payload)
{
    if (!syncConnected || !payload.is_object()) {
        return false;
    }
    const Json given = payload.value("provider", Json());
    if (!given.is_string() || toQString(given) != provider) {
        return false;
    }
    if (provider == QLatin1String("icloud")) {
        return true;
    }
    if (provider == QLatin1String("google")) {
        const Json hash = payload.value("storageAccountHash", Json());
        // Refusing an empty account hash keeps a payload with an empty hash from matching.
        return !accountHash.isEmpty() && hash.is_string() && toQString(hash) == accountHash;
    }
    return false;
}

QString describeCloudDownloadError(const QString& failure)
{
    if (failure == QLatin1String("syncReconnect")) {
        return QStringLiteral("syncCloudReconnect");
    }
    for (const char* key : {"syncCloudReconnect", "syncOpenDirty", "syncAccountChanged", "uiCloudRevisionChanged"}) {
        if (failure == QLatin1String(key)) {
            return failure;
        }
    }
    return QStringLiteral("syncFailed");
}

NotificationsPanelPlacement notificationsPanelPlacement(
    const QRect& button, const QSize& available, const QMargins& safe)
{
    const int w = available.width();
    const int h = available.height();
    NotificationsPanelPlacement p;
    // With 400 by 800 available, no safe area and a button ending at 380, 50: the width is 376,
    // left would be 4 but is raised to 12, top is 58, and the 730 below it are cut to 650.
    p.width = std::min(kMaxWidth, std::max(0, w - safe.left() - safe.right() - 2 * kInset));
    const int right = button.x() + button.width();
    const int bottom = button.y() + button.height();
    p.left = clampLowFirst(right - p.width, safe.left() + kInset, w - safe.right() - kInset - p.width);
    p.top = clampLowFirst(bottom + kGap, safe.top() + kInset, h - safe.bottom() - kInset);
    p.maxHeight = std::clamp(h - safe.bottom() - p.top - kInset, 0, kMaxHeight);
    return p;
}

} // namespace kelvora

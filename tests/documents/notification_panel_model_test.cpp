/*
 * Tests the plain functions behind the notification panel with literal inputs, without a window or
 * a server: which notices are visible and unread, whether a chart notice belongs to the connected
 * account, which text key a failed download shows, and where the panel goes.
 */
#include <gtest/gtest.h>

#include "documents/notification_panel_model.h"

namespace kelvora {
namespace {

TEST(NotificationPanelModel, DismissedNotificationsAreHiddenAndNotCountedAsUnread)
{
    const std::vector<Json> notifications = {
        {{"id", "new"}},
        {{"id", "read"}, {"readAt", "local"}},
        {{"id", "gone"}, {"dismissed", true}},
        {{"id", "kept"}, {"dismissed", false}},
    };
    const auto visible = visibleNotifications(notifications);
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_EQ(visible[0].at("id"), "new");
    EXPECT_EQ(visible[2].at("id"), "kept");
    // "new" and "kept" count: dismissed set to false hides nothing, and a readAt of "local" marks
    // an event as read just as a time does.
    EXPECT_EQ(unreadNotificationCount(notifications), 2);
    EXPECT_EQ(unreadNotificationCount({}), 0);
}

TEST(NotificationPanelModel, AChartNoticeMatchesOnlyTheConnectedAccountOfItsProvider)
{
    const Json google = {{"provider", "google"}, {"storageAccountHash", "h1"}};
    const Json icloud = {{"provider", "icloud"}, {"storageAccountHash", "other"}};
    struct Case {
        const char* hash;
        const char* provider;
        bool connected;
        Json payload;
        bool matches;
    };
    // google needs equal, non-empty hashes, so two unknown ones do not match. icloud matches with
    // no hash known here and another one in the notice. dropbox fails even with equal hashes, and
    // a payload that is not an object gives false instead of an exception.
    const Case cases[] = {
        {"h1", "google", true, google, true},
        {"h2", "google", true, google, false}, // another storage account
        {"", "google", true, {{"provider", "google"}, {"storageAccountHash", ""}}, false}, // hash unknown
        {"h1", "google", false, google, false}, // not connected
        {"h1", "icloud", true, google, false}, // another provider
        {"", "icloud", true, icloud, true},
        {"h1", "dropbox", true, {{"provider", "dropbox"}, {"storageAccountHash", "h1"}}, false},
        {"h1", "google", true, Json::array(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + " " + c.hash + " " + c.payload.dump());
        EXPECT_EQ(notificationMatchesSyncAccount(
                      QString::fromLatin1(c.hash), QString::fromLatin1(c.provider), c.connected, c.payload),
            c.matches);
    }
}

TEST(NotificationPanelModel, DownloadFailuresShowTheirKeyOrTheGeneralOne)
{
    // Text that is not a known key, such as a system message, must not reach the panel and becomes
    // syncFailed.
    const std::pair<const char*, const char*> cases[] = {
        {"syncReconnect", "syncCloudReconnect"},
        {"syncCloudReconnect", "syncCloudReconnect"},
        {"syncOpenDirty", "syncOpenDirty"},
        {"syncAccountChanged", "syncAccountChanged"},
        {"uiCloudRevisionChanged", "uiCloudRevisionChanged"},
        {"Connection refused", "syncFailed"},
        {"", "syncFailed"},
    };
    for (const auto& [failure, shown] : cases) {
        EXPECT_EQ(describeCloudDownloadError(QString::fromLatin1(failure)), QString::fromLatin1(shown)) << failure;
    }
}

TEST(NotificationPanelModel, ThePanelIsRightAlignedUnderItsButtonAndStaysInsideTheWindow)
{
    struct Case {
        const char* name;
        QRect button;
        QSize available;
        QMargins safe;
        NotificationsPanelPlacement expected;
    };
    // In the wide window the right edge is 900 + 40 = 940, the left 940 - 640 = 300 and the top 10
    // + 36 + 8 = 54. The short one leaves 500 - 54 - 12 = 434 of the usual 650. With the safe area
    // the left is 10 + 12 = 22 and the width 400 - 22 - 32 = 346. Without room the width stops at
    // 0, since 20 - 24 is negative.
    const Case cases[] = {
        {"wide window", QRect(900, 10, 40, 36), QSize(1400, 900), {}, {300, 54, 640, 650}},
        {"short window", QRect(900, 10, 40, 36), QSize(1400, 500), {}, {300, 54, 640, 434}},
        {"button near the left", QRect(20, 10, 40, 36), QSize(1400, 900), {}, {12, 54, 640, 650}},
        {"narrow window", QRect(300, 10, 40, 36), QSize(400, 900), {}, {12, 54, 376, 650}},
        {"safe area", QRect(300, 10, 40, 36), QSize(400, 900), QMargins(10, 60, 20, 30), {22, 72, 346, 650}},
        {"no room", QRect(0, 0, 10, 10), QSize(20, 30), {}, {12, 18, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = notificationsPanelPlacement(c.button, c.available, c.safe);
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.maxHeight, c.expected.maxHeight);
    }
}

} // namespace
} // namespace kelvora

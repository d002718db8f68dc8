/*
 * Flips the shared view refresh toggle twice, expecting one signal per flip and the starting value
 * back, whatever that value was.
 */
#include <gtest/gtest.h>

#include "common/view_refresh.h"

using namespace kelvora;

TEST(ViewRefreshToggle, EachFlipNotifiesOnce)
{
    Observable<bool>& toggle = viewRefreshToggle();
    const bool start = toggle.value();
    int notified = 0;
    const auto connection = QObject::connect(&toggle, &ObservableBase::changed, [&] { ++notified; });

    flipViewRefreshToggle();
    EXPECT_EQ(toggle.value(), !start);
    flipViewRefreshToggle();
    EXPECT_EQ(toggle.value(), start);
    EXPECT_EQ(notified, 2);
    // The toggle outlives this test, but the captured counter does not.
    QObject::disconnect(connection);
}

/*
 * Checks placeSubmenu with literal rectangles: a top-level menu opens below its entry, a nested
 * one beside it, and both are pushed back inside the window.
 */
#include <gtest/gtest.h>

#include "documents/menu_placement.h"

namespace kelvora {
namespace {

TEST(MenuPlacement, FitsEachLevelIntoTheWindow)
{
    struct Case {
        const char* name;
        QRect entry;
        bool nested;
        int entries;
        QPoint expected;
    };
    const QSize window(1000, 600);
    // The default menu is 150 wide. A nested one at 100 goes to 100 + 150 - 10 = 240, ten below
    // the entry's top; at 800 it would end at 1090, so it turns left to 800 - 150 = 650.
    const Case cases[] = {
        {"top level under the strip", {100, 0, 60, 40}, false, 5, {100, 40}},
        {"nested beside its parent", {100, 80, 150, 40}, true, 3, {240, 90}},
        {"top level near the right edge", {900, 0, 60, 40}, false, 5, {850, 40}},
        {"nested left of its parent", {800, 80, 150, 40}, true, 3, {650, 90}},
        {"nested with no room either side, x at most 15", {10, 80, 900, 40}, true, 3, {20, 110}},
        {"nested with no room either side", {100, 80, 850, 40}, true, 3, {0, 110}},
        {"nested taller than the room below", {100, 500, 150, 40}, true, 4, {240, 328}},
        {"nested taller than the whole window", {100, 300, 150, 40}, true, 20, {240, 0}},
        {"nested taller than the window near its top", {100, 12, 150, 40}, true, 20, {240, 22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeSubmenu(c.entry, c.nested, c.entries, window), c.expected);
    }
}

TEST(MenuPlacement, TopLevelStaysInsideTheSafeArea)
{
    // Three entries do not fit into a height of 60, so the vertical limits decide: 60 - 20 - 8 =
    // 32 at the bottom, 10 + 8 = 18 at the top.
    const QSize window(800, 60);
    EXPECT_EQ(placeSubmenu({10, 0, 50, 40}, false, 3, window, QMargins(0, 0, 0, 20)), QPoint(10, 32));
    EXPECT_EQ(placeSubmenu({10, -40, 50, 40}, false, 3, window, QMargins(0, 10, 0, 0)), QPoint(10, 18));
    // A wider menu is aligned by its own width.
    EXPECT_EQ(placeSubmenu({700, 0, 50, 40}, false, 3, {800, 600}, {}, 220), QPoint(580, 40));
}

} // namespace
} // namespace kelvora

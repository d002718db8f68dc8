/*
 * Checks that formatting sorts the entry's own list, joins it with commas and keeps duplicates.
 */
#include <gtest/gtest.h>

#include "kp/lord_houses.h"

namespace kelvora {
namespace {

TEST(FormatHouseList, JoinsTheHousesInNumericOrderAndKeepsTheListSorted)
{
    struct Case {
        std::vector<int> houses;
        const char* text;
        std::vector<int> sorted;
    };
    // The last case tells number order from text order, which would put 10 before 9.
    const Case cases[] = {
        {{11, 2, 6}, "2,6,11", {2, 6, 11}},
        {{}, "", {}},
        {{12}, "12", {12}},
        {{10, 9, 1, 9}, "1,9,9,10", {1, 9, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LordHousesEntry entry {4, c.houses};
        EXPECT_EQ(formatHouseList(entry), QString::fromLatin1(c.text));
        EXPECT_EQ(entry.houses, c.sorted);
        EXPECT_EQ(entry.lord, 4);
    }
}

} // namespace
} // namespace kelvora

/*
 * Formats periods as day-first date ranges with times to the second, and compares them with fixed
 * texts.
 */
#include <gtest/gtest.h>

#include "dasa/dasa_period.h"

namespace kelvora {
namespace {

TEST(DasaPeriodRange, PrintsStartAndEndToTheSecond)
{
    struct Case {
        Moment start;
        Moment end;
        const char* text;
    };
    // The 1969 start lies one microsecond before the epoch, at count -1. Rounding toward zero
    // would print 01/01/1970 00:00:00, so the formatter must round down. Year 812 is padded to
    // four digits.
    const Case cases[] = {
        {momentOfUtc(2020, 1, 1, 6, 30, 0), momentOfUtc(2026, 6, 15, 18, 0, 5),
            "01/01/2020 06:30:00 - 15/06/2026 18:00:05"},
        // The fraction of a second is dropped, also before 1970 where the count is negative.
        {momentOfUtc(1969, 12, 31, 23, 59, 59, 999999), momentOfUtc(2001, 10, 9, 0, 0, 0, 500000),
            "31/12/1969 23:59:59 - 09/10/2001 00:00:00"},
        {momentOfUtc(812, 3, 4, 5, 6, 7), momentOfUtc(812, 3, 4, 5, 6, 7), "04/03/0812 05:06:07 - 04/03/0812 05:06:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatDasaPeriodRange(DasaPeriod {3, c.start, c.end, std::nullopt}), QString::fromLatin1(c.text));
    }
}

} // namespace
} // namespace kelvora

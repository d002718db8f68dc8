#include <vector>

#include <gtest/gtest.h>

#include "astro/kp_horary_tables.h"
#include "charts/chart_moment.h"
#include "kp/period_helpers.h"

using namespace kelvora;
using namespace std::chrono_literals;

TEST(WholeYearsBetween, CountsWhole365DayYearsTowardZero)
{
    const Moment birth = momentOfUtc(1990, 2, 28, 23, 59, 59, 999999);
    struct Case {
        Microseconds span;
        int years;
    };
    const Case cases[] = {
        {std::chrono::days(364), 0},
        {std::chrono::days(365) - 1us, 0},
        {std::chrono::days(365), 1},
        {std::chrono::days(-400), -1},
        {std::chrono::days(-364), 0},
        {std::chrono::days(-730), -2},
        {std::chrono::days(365 * 40 + 10), 40}, // leap days do not make a year
        {0us, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span.count());
        EXPECT_EQ(wholeYearsBetween(birth, birth + c.span), c.years);
    }
}

TEST(FormatUtcOffset, SignHoursAndMinutesWithSecondsDropped)
{
    struct Case {
        Microseconds offset;
        const char* text;
    };
    const Case cases[] = {
        {5h + 30min, "+05:30"},
        {-3h, "-03:00"},
        {0us, "+00:00"},
        {-30min, "-00:30"},
        {5h + 45min + 50s, "+05:45"},
        {-(5h + 45min + 59s), "-05:45"},
        {-59s, "-00:00"},
        {14h, "+14:00"},
        {-(9h + 30min), "-09:30"},
        {125h, "+125:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatUtcOffset(c.offset), QString::fromLatin1(c.text));
    }
}

TEST(FormatUtcOffset, ReadsBackThroughParseUtcOffset)
{
    for (std::chrono::minutes offset = -12h; offset <= 14h; offset += 15min) {
        SCOPED_TRACE(offset.count());
        const QString text = formatUtcOffset(offset);
        EXPECT_EQ(parseUtcOffset(text), offset);
        EXPECT_EQ(formatUtcOffset(parseUtcOffset(text)), text);
    }
}

TEST(SubSubLord, ThirdLordOfThePointsLongitudeAndOfTheCuspsKpCusp)
{
    // Ashwini (Ketu, 0°..13°20'): its Ketu sub spans 7/120 of the star (0°46'40"), split in turn
    // Ketu 0..0.04537°, Venus ..0.17500°, Sun ..0.21389°; the Venus sub then opens with Venus.
    struct Case {
        double longitude;
        int subSubLord;
    };
    const Case cases[] = {{0.01, 8}, {0.1, 5}, {0.2, 0}, {0.8, 5}, {13.3334, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        ChartPoint point;
        point.longitude = c.longitude;
        EXPECT_EQ(pointSubSubLord(point), c.subSubLord);

        HouseCusp cusp;
        cusp.kpCusp = c.longitude;
        cusp.bhavaMiddle = c.longitude + 15.0; // not the cusp: never read
        EXPECT_EQ(positionSubSubLord(cusp), c.subSubLord);
    }
}

namespace {

// The first entry whose four lords match in order, found by reading the table from its start.
int scannedRecordId(const std::vector<KpSubSubEntry>& records, int signLord, int starLord, int subLord, int subSubLord)
{
    for (const KpSubSubEntry& record : records) {
        if (record.signLord == signLord && record.starLord == starLord && record.subLord == subLord
            && record.subSubLord == subSubLord) {
            return record.number;
        }
    }
    return -1;
}

} // namespace

TEST(RecordIdsByKeys, FirstEntryWhoseFourLordsMatchInOrder)
{
    const std::vector<KpSubSubEntry> none;
    EXPECT_EQ(RecordIdsByKeys(none).find(2, 8, 8, 8), -1);

    //                                     number degree sign star sub sub-sub
    const std::vector<KpSubSubEntry> table
        = {{1, 0.0, 2, 8, 8, 8}, {2, 0.05, 2, 8, 8, 5}, {3, 0.2, 2, 8, 5, 8}, {4, 0.3, 2, 8, 8, 5}};
    const RecordIdsByKeys index(table);
    EXPECT_EQ(index.find(2, 8, 8, 5), 2); // entry 4 matches too
    EXPECT_EQ(index.find(2, 8, 5, 8), 3);
    EXPECT_EQ(index.find(8, 2, 8, 8), -1); // the same lords in another order
    EXPECT_EQ(index.find(2, 8, 8, 0), -1);
}

// The index answers as the scan does for every chain of lords in the shipped table of 2,193
// entries: the first of equal lords, -1 for lords no entry has.
TEST(RecordIdsByKeys, AnswersAsTheScanForEveryChainOfLords)
{
    loadKpHoraryTables();
    const std::vector<KpSubSubEntry>& table = kpSubSubTable();
    ASSERT_EQ(table.size(), 2193U);
    const RecordIdsByKeys index(table);
    int found = 0;
    for (int sign = -1; sign <= 9; ++sign) {
        for (int star = 0; star <= 8; ++star) {
            for (int sub = 0; sub <= 8; ++sub) {
                for (int subSub = 0; subSub <= 9; ++subSub) {
                    const int scanned = scannedRecordId(table, sign, star, sub, subSub);
                    ASSERT_EQ(index.find(sign, star, sub, subSub), scanned)
                        << sign << " " << star << " " << sub << " " << subSub;
                    found += scanned >= 0;
                }
            }
        }
    }
    EXPECT_EQ(found, 2193); // each entry's chain of lords is asked
}

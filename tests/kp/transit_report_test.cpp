/*
 * Checks the helpers behind the printed transit report: splitting rows into blocks and pages,
 * turning moments into wall-clock text and back, and building titles, file names and the input
 * signature. The resolution drives much of this, as it sets the blocks per page, the columns and
 * whether a time shows its fraction. Moments are UTC throughout, and the zone offset is applied
 * only when text is written or read.
 */
#include <gtest/gtest.h>

#include "charts/chart_record.h"
#include "kp/transit_report.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

// Returns the key itself, so the expected titles show which keys were asked for, whatever the
// language.
const KeyTranslator echo = [](const QString& key) { return key; };

// A block runs from first up to but not including last, so an empty block has size 0.
std::vector<int> blockSizes(const std::vector<TransitBlock>& page)
{
    std::vector<int> sizes;
    for (const TransitBlock& block : page) {
        sizes.push_back(block.last - block.first);
    }
    return sizes;
}

TEST(TransitReport, PagesHoldThreeTwoOrOneBlocksOf24Rows)
{
    struct Case {
        int rows;
        TransitResolution resolution;
        std::vector<std::vector<int>> pages;
    };
    // Sign, star and sub put three blocks on a page, sub3 two, sub6 and sub8 one. 73 rows at star
    // fill one page of 72 and leave 1 for the next, whose other blocks are present but empty. No
    // rows still give one page with one empty block.
    const Case cases[] = {
        {25, TransitResolution::sub3, {{24, 1}}},
        {25, TransitResolution::sub, {{24, 1, 0}}},
        {73, TransitResolution::star, {{24, 24, 24}, {1, 0, 0}}},
        {150, TransitResolution::sign, {{24, 24, 24}, {24, 24, 24}, {6, 0, 0}}},
        {30, TransitResolution::sub6, {{24}, {6}}},
        {0, TransitResolution::sub8, {{0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto pages = paginateTransitRows(c.rows, c.resolution);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(blockSizes(pages[p]), c.pages[p]) << "page " << p;
        }
        // The count is computed separately and has to agree with the real split.
        EXPECT_EQ(transitPageCount(c.rows, c.resolution), int(c.pages.size()));
    }
    // Rows 145 to 150 of 150 are the third page's first block.
    const auto third = paginateTransitRows(150, TransitResolution::sign)[2].front();
    // Indexes start at 0: two full pages take 2 x 72 = 144 rows, so row 145 has index 144.
    EXPECT_EQ(third.first, 144);
    EXPECT_EQ(third.last, 150);
    EXPECT_EQ(transitRowsPerPage(TransitResolution::subSub), 72);
    EXPECT_EQ(transitRowsPerPage(TransitResolution::sub5), 48);
    EXPECT_EQ(transitRowsPerPage(TransitResolution::sub6), 24);
}

TEST(TransitReport, TimesAndOffsets)
{
    const Moment instant = momentOfUtc(2025, 3, 9, 6, 34, 31, 250017);
    // 06:34:31 plus 5:30 is 12:04:31. The microseconds appear at sub3 and are left out at subSub
    // below.
    EXPECT_EQ(transitTimeText(instant, 5h + 30min, QStringLiteral("dd/MM/yyyy"), TransitResolution::sub3),
        QStringLiteral("09/03/2025 12:04:31.250017"));
    EXPECT_EQ(transitTimeText(instant, -5h, QStringLiteral("MM/dd/yyyy"), TransitResolution::subSub),
        QStringLiteral("03/09/2025 01:34:31"));
    // The sign stands once before the whole offset, so minus five and a half hours reads -05:30,
    // not -06:30.
    EXPECT_EQ(transitOffsetText(QStringLiteral("UTC"), -(5h + 30min)), QStringLiteral("UTC-05:30"));
    EXPECT_EQ(transitOffsetText(QStringLiteral("UTC"), 0s), QStringLiteral("UTC+00:00"));
    EXPECT_EQ(transitOffsetText(QStringLiteral("UTC"), 12h + 45min), QStringLiteral("UTC+12:45"));

    // Typed wall times of the transit zone, back to UTC and out again.
    const auto typed = formatTransitDateTime(QStringLiteral("03/09/2025"), QStringLiteral("01:34:31"), true, -5h);
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, momentOfUtc(2025, 3, 9, 6, 34, 31));
    EXPECT_EQ(transitDateText(*typed, false, -5h), QStringLiteral("09/03/2025"));
    EXPECT_EQ(transitClockText(*typed, -5h), QStringLiteral("01:34:31"));
    // A date that does not exist and a clock without two-digit parts and seconds both give an
    // empty result.
    EXPECT_FALSE(formatTransitDateTime(QStringLiteral("31/02/2025"), QStringLiteral("01:00:00"), false, 0s));
    EXPECT_FALSE(formatTransitDateTime(QStringLiteral("01/02/2025"), QStringLiteral("9:5"), false, 0s));

    ChartViewState view;
    EXPECT_EQ(transitZoneOffset(&view, instant), 0s);
    // Zone and daylight saving add up: 19800 + 3600 = 23400 seconds, or 6:30.
    view.timeZoneTransitSeconds = 19800;
    EXPECT_EQ(transitZoneOffset(&view, instant), 5h + 30min);
    view.dstOffsetTransitSeconds = 3600;
    EXPECT_EQ(transitZoneOffset(&view, instant), 6h + 30min);
}

TEST(TransitReport, NamesTitlesAndSignature)
{
    EXPECT_EQ(transitReportFileName(1, TransitResolution::subSub), QStringLiteral("Transit_moon_subSub.pdf"));
    EXPECT_EQ(transitReportFileName(13, TransitResolution::sign), QStringLiteral("Transit_ascendant_sign.pdf"));
    // An unknown body leaves its name empty, hence the two underscores.
    EXPECT_EQ(transitReportFileName(99, TransitResolution::sign), QStringLiteral("Transit__sign.pdf"));
    EXPECT_EQ(transitBodyAbbreviation(13), QStringLiteral("asc"));
    EXPECT_EQ(transitBodyAbbreviation(14), QString());

    EXPECT_EQ(transitColumnTitles(TransitResolution::sign, echo), QStringList {QStringLiteral("signs")});
    // Four columns have keys of their own, and deeper ones are numbered from 3. Sub5 therefore has
    // 4 + 3 = 7 columns and sub8 has 4 + 6 = 10.
    EXPECT_EQ(transitColumnTitles(TransitResolution::sub5, echo),
        (QStringList {"signs", "starLord", "subLord", "sSubLord", "transitSub 3", "transitSub 4", "transitSub 5"}));
    EXPECT_EQ(transitColumnTitles(TransitResolution::sub8, echo).size(), 10);
    EXPECT_EQ(transitResolutionLabel(TransitResolution::sub, echo), QStringLiteral("signs / starLord / subLord"));
    EXPECT_EQ(transitResolutionLabel(TransitResolution::sub3, echo), QStringLiteral("transitLevel 5 — transitSub 3"));

    const TransitReportHeader header = buildTransitReportHeader(TransitResolution::star, 12, echo, true);
    EXPECT_EQ(header.title, QStringLiteral("transitPrint — fortuna"));
    EXPECT_EQ(header.dateTimeLabel, QStringLiteral("date / time"));
    EXPECT_EQ(header.datePattern, QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(header.signNames.size(), 12);
    EXPECT_EQ(header.lordNames.back(), QStringLiteral("ketu"));
    EXPECT_EQ(buildTransitReportHeader(TransitResolution::star, 13, echo, false).title,
        QStringLiteral("transitPrint — ascendant"));

    // The dates hold slashes themselves, so the signature serves to compare whole inputs and
    // cannot be split back at each slash.
    EXPECT_EQ(transitInputSignature(1, TransitResolution::sub, "01/01/2025", "00:00:00", "02/01/2025", "00:00:00"),
        QStringLiteral("1/2/01/01/2025/00:00:00/02/01/2025/00:00:00"));
}

} // namespace
} // namespace kelvora

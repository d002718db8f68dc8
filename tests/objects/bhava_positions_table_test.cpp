/*
 * Checks how a longitude becomes a sign key with degrees inside that sign, and how those texts
 * fill a table with one row per house. The shared render context hands each translation key back
 * unchanged, so the expectations are raw keys. The table test finds the table node by name inside
 * the frame and compares the paragraphs gathered from one row.
 */
#include <gtest/gtest.h>

#include "objects/positions/bhava_positions_table.h"
#include "objects/vedic_table_frame.h"
#include "vedic_chart_fixture.h"

namespace kelvora {
namespace {

VedicRenderContext context()
{
    VedicRenderContext c;
    c.showMilliSeconds = false;
    c.translate = [](const QString& key) { return key; };
    return c;
}

// Collects texts in the order forEachNode visits them, so comparing with a list checks the order
// of the cells as well as their content.
QStringList paragraphs(const LayoutNode& node)
{
    QStringList texts;
    forEachNode(node, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            texts << n.text.text;
        }
    });
    return texts;
}

TEST(BhavaPositionsTable, LongitudesShowTheirSignAndDegreesWithinIt)
{
    struct Case {
        double longitude;
        const char* sign;
        const char* degree;
    };
    const Case cases[] = {
        {359.5, "pis", "29°30'00\""},
        {60.0, "gem", "00°00'00\""}, // the boundary belongs to the later sign
        {0.0, "ari", "00°00'00\""},
        {95.25, "can", "05°15'00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const BhavaLongitudeTexts texts = bhavaLongitudeTexts(c.longitude, context());
        EXPECT_EQ(texts.signKey, QLatin1String(c.sign));
        EXPECT_EQ(texts.degree, QString::fromUtf8(c.degree));
    }
    EXPECT_TRUE(bhavaLongitudeTexts(std::nullopt, context()).degree.isEmpty());
}

TEST(BhavaPositionsTable, OneRowPerHouseWithNumeralsAndTheDefaultHeader)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    const LayoutNode frame = bhavaPositionsTableOf(VedicObjectSettings {}, chart, false, context());
    const LayoutNode* table = findNode(frame, QStringLiteral("vedic-table"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->children.size(), 13u);
    // Four header texts stand over seven row texts: the numeral, then a sign and a degree for each
    // of the three longitudes.
    EXPECT_EQ(paragraphs(table->children[0]),
        (QStringList {
            QStringLiteral("bhava"), QStringLiteral("arambha"), QStringLiteral("madhya"), QStringLiteral("antya")}));
    // First house: cusp 95°, start 80°, end 110°.
    EXPECT_EQ(paragraphs(table->children[1]),
        (QStringList {QStringLiteral("i"), QStringLiteral("gem"), QStringLiteral("20°00'00\""), QStringLiteral("can"),
            QStringLiteral("05°00'00\""), QStringLiteral("can"), QStringLiteral("20°00'00\"")}));
    EXPECT_EQ(paragraphs(table->children[12]).front(), QStringLiteral("xii"));
    EXPECT_EQ(table->columnWidths[1].flex, 2.0);
    EXPECT_EQ(
        findNode(frame, QStringLiteral("vedic-title"))->children.front().text.text, QStringLiteral("bhavaPositions"));

    // Fewer houses, fewer rows; an index outside the twelve leaves its numeral empty.
    std::vector<HouseCusp> houses = *chart.natalCusps;
    // This works on a copy, so the chart keeps its twelve cusps.
    houses.resize(3);
    houses[2].index = 14;
    const LayoutNode short3 = bhavaPositionsTable(VedicObjectSettings {}, houses, context());
    const LayoutNode* shortTable = findNode(short3, QStringLiteral("vedic-table"));
    ASSERT_EQ(shortTable->children.size(), 4u);
    // The numeral follows the record's index, not its row: counted by row this third house would
    // read iii.
    EXPECT_EQ(paragraphs(shortTable->children[3]).front(), QString());
}

} // namespace
} // namespace kelvora

/*
 * Checks the texts and the layout of the planetary position tables in their narrow and wide forms.
 * Single rows are first tested from chosen longitudes, then whole tables are built from a fixture
 * chart and read back as cell texts. The last test checks that the table's kind decides both the
 * ascendant and the list of bodies it shows. Expected names are mostly translation keys, because
 * keyContext supplies the texts.
 */
#include <gtest/gtest.h>

#include "objects/positions/position_tables.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"
#include "support/chart_point_fixture.h"
#include "vedic_chart_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::tableCellTexts;

TEST(PositionTables, BodyAtTheStartOfLeoShowsMaghaOne)
{
    const std::vector<ChartPoint> chart = test::bodiesAt({120.0});
    const ChartPoint& sun = chart.front();
    // 120° is 4 x 30, the start of the fifth sign, Leo. It is also 9 x 13°20', the start of the
    // tenth nakshatra, Magha, and so its first quarter. The narrow flag is passed to the row and
    // to the context, and the two have to agree.
    const PlanetaryPositionTexts wide = planetaryPositionsRowOf(sun, false, chart, keyContext(false));
    EXPECT_EQ(wide.label, QStringLiteral("sun"));
    EXPECT_EQ(wide.sign, QStringLiteral("leo"));
    EXPECT_EQ(wide.degree, QStringLiteral("00°00'00\""));
    EXPECT_EQ(wide.nakshatra, QStringLiteral("magha 1"));
    EXPECT_EQ(wide.lordships, QStringLiteral("Ke/Ke/Ke"));
    EXPECT_FALSE(wide.dignity.isEmpty());
    EXPECT_FALSE(wide.av3.isEmpty());
    EXPECT_EQ(wide.av5, QStringLiteral("bala")); // first six degrees of an odd sign
    const PlanetaryPositionTexts narrow = planetaryPositionsRowOf(sun, true, chart, keyContext(true));
    EXPECT_EQ(narrow.label, QStringLiteral("Su"));
    EXPECT_EQ(narrow.sign, QStringLiteral("leo"));
    // The narrow table has no column for the dignity, so its text stays empty.
    EXPECT_TRUE(narrow.dignity.isEmpty());

    // Aries and Sagittarius begin their nakshatras too; a longitude that rounds up to the next
    // sign is shown there.
    EXPECT_EQ(ascendantPositionTexts(0.0, false, keyContext(false)).nakshatra, QStringLiteral("ashwini 1"));
    // 240 / 13°20' = 18, so this is the start of the nineteenth nakshatra, Mula.
    EXPECT_EQ(ascendantPositionTexts(240.0, false, keyContext(false)).nakshatra, QStringLiteral("mula 1"));
    // This is 0.00036 seconds of arc short of 60° and rounds to it. The sign has to be taken after
    // rounding; otherwise the row would show Taurus with a degree that belongs to Gemini.
    const PlanetaryPositionTexts rounded = ascendantPositionTexts(59.9999999, true, keyContext(true));
    EXPECT_EQ(rounded.sign, QStringLiteral("gem"));
    EXPECT_EQ(rounded.degree, QStringLiteral("00°00'00\""));
}

TEST(PositionTables, NarrowHasFiveColumnsWideNineAndTheAscendantRowNoDignity)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    for (bool narrow : {true, false}) {
        SCOPED_TRACE(narrow);
        const LayoutNode frame = vedicObjectPlanetaryPositions(
            QStringLiteral("planetaryPositions"), VedicObjectSettings {}, chart, keyContext(narrow));
        const auto rows = tableCellTexts(frame);
        // Asserted because rows up to index 10 are read below.
        ASSERT_EQ(rows.size(), 11u); // header, ascendant, Sun … Ketu
        for (const QStringList& row : rows) {
            EXPECT_EQ(row.size(), narrow ? 5 : 9);
        }
        EXPECT_EQ(rows[0][0], narrow ? QStringLiteral("plnt") : QStringLiteral("Planet"));
        EXPECT_EQ(rows[1][0], narrow ? QStringLiteral("asc") : QStringLiteral("ascendant"));
        EXPECT_EQ(rows[1][1], narrow ? QStringLiteral("can") : QStringLiteral("cancer")); // 95°
        // The degree is counted within the sign: 95 - 90 = 5.
        EXPECT_EQ(rows[1][2], QStringLiteral("05°00'00\""));
        if (!narrow) {
            // Columns 5 to 8 exist only in the wide table. The ascendant leaves them blank but
            // still has the cells, so its row counts nine like the others; the Sun's row fills
            // them.
            for (int c = 5; c < 9; ++c) {
                EXPECT_TRUE(rows[1][c].isEmpty()) << c;
                EXPECT_FALSE(rows[2][c].isEmpty()) << c;
            }
            EXPECT_EQ(rows[0][8], QStringLiteral("av9"));
        }
        EXPECT_EQ(rows[10][0], narrow ? QStringLiteral("Ke") : QStringLiteral("ketu"));
        const LayoutNode* table = findNode(frame, QStringLiteral("vedic-table"));
        EXPECT_EQ(table->columnWidths.size(), narrow ? 5u : 9u);
        EXPECT_EQ(table->columnWidths[3].flex, narrow ? 3.0 : 1.8);
        // Odd body rows are tinted: the Sun's, not the ascendant's.
        EXPECT_FALSE(table->children[1].children[0].fill);
        EXPECT_TRUE(table->children[2].children[0].fill);
    }
}

TEST(PositionTables, KindsPickTheirListsAndAscendantRow)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    EXPECT_EQ(positionTableAscendant(QStringLiteral("planetaryPositions"), chart), 95.0);
    EXPECT_EQ(positionTableAscendant(QStringLiteral("gocharaKundliPlanetaryPositions"), chart), 135.0);
    // Dereferenced without a check, so the fixture chart has to provide a natal sunrise. The three
    // tables below are compared exactly with values computed from this one reckoning.
    const SunriseReckoning sunrise = *natalSunriseOf(chart);
    EXPECT_EQ(positionTableAscendant(QStringLiteral("horaLagnaTable"), chart), horaLagna(sunrise));
    EXPECT_EQ(positionTableAscendant(QStringLiteral("ghatikaLagnaTable"), chart), ghatikaLagna(sunrise));
    EXPECT_EQ(positionTableAscendant(QStringLiteral("bhavaLagnaTable"), chart), bhavaLagna(sunrise));

    // Row 2 is the Sun, after the header and the ascendant. 120° falls in the fifth sign and 160°
    // in the sixth, so a table that used the wrong list would show the wrong sign.
    const auto natal = tableCellTexts(vedicObjectPlanetaryPositions(
        QStringLiteral("horaLagnaTable"), VedicObjectSettings {}, chart, keyContext(true)));
    const auto transit = tableCellTexts(vedicObjectPlanetaryPositions(
        QStringLiteral("gocharaKundliPlanetaryPositions"), VedicObjectSettings {}, chart, keyContext(true)));
    EXPECT_EQ(natal[2][1], QStringLiteral("leo")); // natal Sun 120°
    EXPECT_EQ(transit[2][1], QStringLiteral("vir")); // transit Sun 160°
}

} // namespace
} // namespace kelvora

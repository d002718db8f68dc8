/*
 * Checks the relation and position tables: karakas, lordships, nadiamsha deities, maitri chakras,
 * pinda shodhana, planetary aspects and saptavarga. Most tests place nine bodies at chosen
 * longitudes, build a table and compare its cell texts; where position matters, the longitudes sit
 * at sign or bhava borders. Rules that must hold for any chart, such as mutual relations, are
 * tried on 200 random charts from a fixed seed. The last test ties the keys shown by these tables
 * to the built-in English texts, so a new key needs a text there.
 */
#include <random>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "objects/positions/nadiamsha_deities_table.h"
#include "objects/relations/karaka_table.h"
#include "objects/relations/lordships_table.h"
#include "objects/relations/maitri_chakra_tables.h"
#include "objects/relations/planetary_aspects_table.h"
#include "objects/strength/pinda_shodhana_table.h"
#include "objects/strength/saptavarga_table.h"
#include "objects/vedic_object_content.h"
#include "support/chart_fixtures.h"
#include "support/chart_kind_fixture.h"
#include "support/chart_point_fixture.h"
#include "support/english_texts_fixture.h"
#include "vedic_chart_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::nineBodies;
using test::paddingOf;
using test::tableCellTexts;
using test::tableOf;

// An untinted cell has no fill at all, so a fill that is present but transparent would count as
// tinted.
bool tinted(const LayoutNode& cell)
{
    return cell.fill.has_value();
}

// Gives 0 both for a cell without a paragraph and for a text without a set weight, so a missing
// weight fails the comparison instead of crashing.
int weightOf(const LayoutNode& cell)
{
    const LayoutNode* text = test::cellParagraph(cell);
    return text ? text->text.style->fontWeight.value_or(0) : 0;
}

// Takes the generator by reference, so each call moves it on and yields a new chart. Longitudes
// lie in the range from 0 up to but not including 360.
std::vector<ChartPoint> randomBodies(std::mt19937& random)
{
    std::uniform_real_distribution<double> longitude(0.0, 360.0);
    std::vector<double> longitudes;
    for (int i = 0; i < 9; ++i) {
        longitudes.push_back(longitude(random));
    }
    return test::bodiesAt(longitudes);
}

// ---- Karakas

TEST(KarakaTable, RowsFollowTheStoredOrderAndSkipAnAbsentPutrakaraka)
{
    // Eight longitudes are given; nineBodies fills the ninth with 0.
    const std::vector<ChartPoint> bodies = nineBodies({10.0, 45.5, 70.0, 100.0, 130.0, 160.0, 190.0, 220.0});
    for (KarakaScheme scheme : {KarakaScheme::karaka8, KarakaScheme::karaka7WithRahu, KarakaScheme::karaka7NoRahu}) {
        SCOPED_TRACE(static_cast<int>(scheme));
        const LayoutNode frame
            = karakaTable(VedicObjectSettings {}, charaKarakas(bodies, scheme), bodies, keyContext());
        const auto rows = tableCellTexts(frame);
        const LayoutNode& table = tableOf(frame);
        // With eight karakas putrakaraka is row 5. The schemes of seven leave it out, gnatikaraka
        // moves up into row 5, and the tint must follow the rows as shown. Counting the omitted
        // entry would shift the tint of the last two rows.
        if (scheme == KarakaScheme::karaka8) {
            ASSERT_EQ(rows.size(), 8u);
            EXPECT_EQ(rows[5][0], QStringLiteral("putrakaraka"));
            EXPECT_TRUE(tinted(table.children[5].children[0]));
            EXPECT_EQ(rows[6][0], QStringLiteral("gnatikaraka"));
        } else {
            ASSERT_EQ(rows.size(), 7u);
            EXPECT_EQ(rows[4][0], QStringLiteral("pitrukaraka"));
            EXPECT_EQ(rows[5][0], QStringLiteral("gnatikaraka"));
            EXPECT_EQ(rows[6][0], QStringLiteral("darakaraka"));
            EXPECT_TRUE(tinted(table.children[5].children[0]));
            EXPECT_FALSE(tinted(table.children[6].children[0]));
        }
        EXPECT_EQ(rows[0][0], QStringLiteral("atmakaraka"));
    }
}

// The Sun is placed to have the highest degree within its sign in each case, so row 0 is always
// its row. Rahu's 29.9° does not compete under this scheme.
TEST(KarakaTable, SignAndDegreeOfTheSignificator)
{
    struct Case {
        double longitude;
        const char* sign;
        const char* degree;
    };
    // The last: 29°59'59.7" of Aries rounds to the next sign's start and is shown there.
    const Case cases[] = {{45.5, "tau", "15°30'00\""}, {29.0 + 59.0 / 60.0 + 59.7 / 3600.0, "tau", "00°00'00\""},
        {359.5, "pis", "29°30'00\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const std::vector<ChartPoint> bodies = nineBodies({c.longitude, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 29.9});
        const auto rows = karakaRowTexts(charaKarakas(bodies, KarakaScheme::karaka7NoRahu), bodies, keyContext());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].signKey, QLatin1String(c.sign));
        // The degree sign takes two bytes in UTF-8, so this text needs fromUtf8, while the plain
        // sign keys can be read as Latin-1.
        EXPECT_EQ(rows[0].degree, QString::fromUtf8(c.degree));
    }
}

TEST(KarakaTable, RahuCountsBackwardsAndEqualDegreesGoToTheLowerIndex)
{
    // Rahu at 0°30' of Taurus counts as 29°30' and outranks the Sun at 29°.
    std::vector<ChartPoint> bodies = nineBodies({29.0, 40.0, 70.0, 100.0, 130.0, 160.0, 190.0, 30.5});
    auto rows = karakaRowTexts(charaKarakas(bodies, KarakaScheme::karaka8), bodies, keyContext());
    ASSERT_EQ(rows.size(), 8u);
    // The reversed degree serves only for ranking; the table still shows where Rahu really stands,
    // 00°30' of Taurus.
    EXPECT_EQ(rows[0].signKey, QStringLiteral("tau"));
    EXPECT_EQ(rows[0].degree, QStringLiteral("00°30'00\""));
    EXPECT_EQ(rows[1].degree, QStringLiteral("29°00'00\""));
    // Mars and Jupiter both at 20° in their signs: Mars, the lower index, ranks first.
    bodies = nineBodies({1.0, 2.0, 80.0, 4.0, 140.0, 6.0, 7.0, 29.0});
    // 80° and 140° are both 20° into their signs, Gemini and Leo. Rahu, although at 29°, takes no
    // part in this scheme.
    rows = karakaRowTexts(charaKarakas(bodies, KarakaScheme::karaka7NoRahu), bodies, keyContext());
    EXPECT_EQ(rows[0].signKey, QStringLiteral("gem"));
    EXPECT_EQ(rows[1].signKey, QStringLiteral("leo"));
}

// Both analyses share one set of caches and one chart record. A cached result that ignored the
// karaka scheme would give eight rows the second time as well.
TEST(KarakaTable, ChangingTheSchemeOfAComputedChartChangesTheRows)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    // Fixes the current moment, so the analysis does not depend on when the test runs.
    const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    ChartAnalysisCaches caches;
    AppSettings settings = newSettings();
    VedicContentInputs inputs;
    inputs.context = keyContext();
    settings.karakas = KarakaScheme::karaka8;
    const auto eight = computeChartAnalysis(record, settings, environment, caches);
    // inputs holds a plain pointer, so the analysis must stay alive in its own variable while the
    // content is built.
    inputs.analysis = eight.get();
    EXPECT_EQ(tableCellTexts(vedicObjectContent(VedicObject::karakas, {}, inputs)).size(), 8u);
    settings.karakas = KarakaScheme::karaka7NoRahu;
    const auto seven = computeChartAnalysis(record, settings, environment, caches);
    inputs.analysis = seven.get();
    EXPECT_EQ(tableCellTexts(vedicObjectContent(VedicObject::karakas, {}, inputs)).size(), 7u);
}

// ---- Lordships

using test::fixtureCusps;

// A house's lord is the ruler of the sign on its cusp, but the house it stands in is found from
// the bhava starts. The Sun at 125° shares Leo with the second cusp at 145°, yet the second bhava
// begins only at 130°, so the text says sun in i.
TEST(LordshipsTable, TheRulerIsPlacedByTheBhavaStarts)
{
    // Cusps 115° (Cancer, the Moon's) and 145° (Leo, the Sun's); bhava starts 100°, 130° … 70°.
    const std::vector<HouseCusp> houses = fixtureCusps(115.0);
    struct Case {
        int house;
        int ruler;
        double longitude;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 112.0, "moon in i"}, // in the house it rules
        {1, 0, 125.0, "sun in i"}, // in Leo, the cusp's sign, but before the second bhava's start
        {0, 1, 359.9, "moon in ix"}, // the ninth bhava runs from 340° across 0° Aries to 10°
        {0, 1, 0.1, "moon in ix"},
        {0, 1, 80.0, "moon in xii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The other bodies stay at 0°; only the lord's longitude matters for the text.
        std::vector<ChartPoint> bodies = nineBodies({});
        bodies[static_cast<std::size_t>(c.ruler)].longitude = c.longitude;
        EXPECT_EQ(houseLordPlacementText(houses[static_cast<std::size_t>(c.house)], bodies, houses, keyContext()),
            QLatin1String(c.text));
    }
}

// Covers the two ways in which a placement can fail. If no bhava contains the lord, the text falls
// back to xii; if a bhava start is unknown, the text is empty.
TEST(LordshipsTable, NoBhavaFoundGivesTheTwelfthAndNoBhavaStartAnEmptyValue)
{
    std::vector<HouseCusp> houses = fixtureCusps(115.0);
    for (HouseCusp& house : houses) {
        // Twelve equal starts leave each bhava with no width, so the Moon at 60° lies in none of
        // them.
        house.bhavaStart = 50.0; // no bhava holds any longitude
    }
    std::vector<ChartPoint> bodies = nineBodies({});
    bodies[1].longitude = 60.0;
    EXPECT_EQ(houseLordPlacementText(houses[0], bodies, houses, keyContext()), QStringLiteral("moon in xii"));
    // The missing start belongs to the fourth house, not to the one asked about, and still empties
    // the value.
    houses[3].bhavaStart.reset();
    EXPECT_EQ(houseLordPlacementText(houses[0], bodies, houses, keyContext()), QString());

    const auto rows = tableCellTexts(lordshipsTable(VedicObjectSettings {}, bodies, fixtureCusps(115.0), keyContext()));
    // One row for each house and no header.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0][0], QStringLiteral("i"));
    EXPECT_EQ(rows[11][0], QStringLiteral("xii"));
    // No rules under the rows: a cell is its padded text alone.
    const LayoutNode frame = lordshipsTable(VedicObjectSettings {}, bodies, fixtureCusps(115.0), keyContext());
    const LayoutNode& cell = tableOf(frame).children[1].children[0];
    EXPECT_TRUE(tinted(cell));
    EXPECT_EQ(paddingOf(cell), (Insets {5, 0, 5, 0}));
    // The column inside the cell has one child, the padded text; a rule would be a second.
    EXPECT_EQ(cell.children[0].children.size(), 1u);
}

// ---- Nadiamsha deities

TEST(NadiamshaDeities, OrdinalsCountFromTheStartEndOrMiddleOfTheSign)
{
    // Each sign is split into 150 parts of 0.2°. Aries counts upwards from 0, Taurus downwards
    // from 149, and Gemini upwards from 75 with a wrap after 149. So 30° gives ordinal 149, 59.9°
    // gives 0, 75° is part 75 and wraps to 0, and 89.9° is part 149 and gives 74.
    struct Case {
        double longitude;
        const char* deity;
    };
    const Case cases[]
        = {{0.0, "vasudhaa"}, {0.19, "vasudhaa"}, {0.2, "vaishnavi"}, {30.0, "parameshwari"}, {59.9, "vasudhaa"},
            {60.0, "mahaamaari"}, {75.0, "vasudhaa"}, {89.9, "trailokyamohankari"}, {359.99, "trailokyamohankari"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(nadiamshaDeityKey(nadiamshaOrdinal(c.longitude)), QLatin1String(c.deity));
    }
    // Ordinals run from 0 to 149; both neighbours of that range must give a key instead of reading
    // past the table.
    EXPECT_EQ(nadiamshaDeityKey(150), QStringLiteral("unknown"));
    EXPECT_EQ(nadiamshaDeityKey(-1), QStringLiteral("unknown"));
}

TEST(NadiamshaDeities, NineRowsOfBodyAndDeity)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    VedicRenderContext context = keyContext();
    // Puts the body's index into the colour, so Ketu, body 8, must come out as 0xFF000008. This
    // shows that each row asks for the colour of its own body.
    context.bodyColor = [](int body) { return std::optional<quint32>(0xFF000000u + static_cast<quint32>(body)); };
    const LayoutNode frame = vedicObjectNadiamshaDeities(VedicObjectSettings {}, chart, context);
    const auto rows = tableCellTexts(frame);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], (QStringList {QStringLiteral("sun"), QStringLiteral("parameshwari")})); // 0° Leo
    EXPECT_EQ(rows[8][0], QStringLiteral("ketu"));
    const LayoutNode& ketu = tableOf(frame).children[8].children[0];
    EXPECT_EQ(test::cellParagraph(ketu)->text.style->color, 0xFF000008u);
}

// ---- Maitri chakras

TEST(MaitriChakras, NaisargikCellsListTheNaturalRelations)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    // Columns stand for the planet whose relations are listed, and each row for one kind of
    // relation.
    const auto rows = tableCellTexts(vedicObjectNaisargikMaitri(VedicObjectSettings {}, chart, keyContext()));
    ASSERT_EQ(rows.size(), 4u); // header, friend, enemy, neutral
    EXPECT_EQ(rows[0][1], QStringLiteral("sun"));
    EXPECT_EQ(rows[0][9], QStringLiteral("ketu"));
    EXPECT_EQ(rows[1][0], QStringLiteral("friend"));
    // A space follows each label, the last one included, so the expected texts end in a space.
    EXPECT_EQ(rows[1][1], QStringLiteral("Mo Ma Ju "));
    EXPECT_EQ(rows[2][2], QString()); // the Moon has no natural enemy
    // Ketu's lists are the relation table's: each other body in exactly one of them.
    EXPECT_EQ(rows[1][9], QStringLiteral("Sa "));
    EXPECT_EQ(rows[2][9], QStringLiteral("Su Mo Ra "));
    EXPECT_EQ(rows[3][9], QStringLiteral("Ma Me Ju Ve "));
}

// Temporal relations depend only on the distance in signs. From the Sun, the Moon in the next sign
// is a friend, while Mars in the fifth sign and the planets in the same sign are enemies. Rahu and
// Ketu stand in signs of their own choosing here but appear in neither list.
TEST(MaitriChakras, TatkalikRelationsGoBySigns)
{
    // The Sun in Aries, the Moon in Taurus, Mars in Leo (the 5th) and the other four in Aries.
    std::vector<ChartPoint> bodies = nineBodies({10.0, 40.0, 130.0, 15.0, 20.0, 25.0, 5.0, 200.0, 20.0});
    auto rows = tableCellTexts(tatkalikMaitriTable(VedicObjectSettings {}, bodies, keyContext()));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][1], QStringLiteral("Mo "));
    EXPECT_EQ(rows[2][1], QStringLiteral("Ma Me Ju Ve Sa "));

    // Whole signs: 29.99° Aries and 0.01° Taurus are one sign apart.
    bodies = nineBodies({29.99, 30.01, 200.0, 200.0, 200.0, 200.0, 200.0});
    rows = tableCellTexts(tatkalikMaitriTable(VedicObjectSettings {}, bodies, keyContext()));
    // The two are only 0.02° apart; judged by degrees they would be together and so enemies, but
    // by signs they are neighbours and friends.
    EXPECT_EQ(rows[1][1], QStringLiteral("Mo "));
    EXPECT_EQ(rows[1][2], QStringLiteral("Su "));

    // The fixed seed makes a failing chart repeatable with the same standard library; the chart
    // number is printed with the failure.
    std::mt19937 random(2024);
    for (int chart = 0; chart < 200; ++chart) {
        bodies = randomBodies(random);
        rows = tableCellTexts(tatkalikMaitriTable(VedicObjectSettings {}, bodies, keyContext()));
        for (int b = 0; b < 7; ++b) {
            for (int p = 0; p < 7; ++p) {
                if (p == b) {
                    continue;
                }
                const QString label = bodyLabel(p) + QLatin1Char(' ');
                const QString reverse = bodyLabel(b) + QLatin1Char(' ');
                // Friendship must be mutual: a planet two, three or four signs on sees the other
                // twelve, eleven or ten signs on, and all six places mean friend.
                EXPECT_EQ(rows[1][b + 1].contains(label), rows[1][p + 1].contains(reverse)) << chart << " " << b << p;
            }
        }
    }
}

// Natural and temporal relations are added. For Mars, Mercury is an enemy by nature and a friend
// by place, the Sun the reverse, so both end up neutral. The six rows are the header and five
// grades.
TEST(MaitriChakras, PanchadhaPlacesEveryOtherPlanetInOneRow)
{
    // Mars in Aries with Mercury two signs ahead (temporal friend, natural enemy) and the Sun in
    // its sign (temporal enemy, natural friend).
    std::vector<ChartPoint> bodies = nineBodies({20.0, 100.0, 10.0, 70.0, 250.0, 300.0, 160.0, 45.0, 225.0});
    auto frame = panchadhaMaitriTable(VedicObjectSettings {}, bodies, keyContext());
    auto rows = tableCellTexts(frame);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3][0], QStringLiteral("neutral"));
    // Only the start is compared, since other planets may follow in the same cell.
    EXPECT_TRUE(rows[3][3].startsWith(QStringLiteral("Me Su "))) << rows[3][3].toStdString();
    // Only body rows count for the tint: the 2nd and 4th body rows.
    const LayoutNode& table = tableOf(frame);
    for (std::size_t row = 1; row < table.children.size(); ++row) {
        EXPECT_EQ(tinted(table.children[row].children[0]), row == 2 || row == 4) << row;
    }

    std::mt19937 random(77);
    for (int chart = 0; chart < 200; ++chart) {
        bodies = randomBodies(random);
        rows = tableCellTexts(panchadhaMaitriTable(VedicObjectSettings {}, bodies, keyContext()));
        for (int b = 0; b < 7; ++b) {
            for (int p = 0; p < 9; ++p) {
                int found = 0;
                for (std::size_t row = 1; row <= 5; ++row) {
                    // Splits the cell into whole labels and counts exact matches, so the sum over
                    // the five rows shows both a planet that is missing and one that is listed
                    // twice.
                    found += rows[row][b + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts).count(bodyLabel(p));
                }
                // The expected count is 0 for the planet itself and for Rahu and Ketu, indexes 7
                // and 8, and 1 for each other planet.
                EXPECT_EQ(found, p == b || p > 6 ? 0 : 1) << chart << " " << b << p;
            }
        }
    }
}

TEST(MaitriChakras, TheHeaderIsRuledInTheBorderAndCellsAreParted)
{
    VedicObjectSettings settings;
    settings.borderColor = 0xFF123456;
    settings.borderWidth = 2.0;
    const LayoutNode frame = naisargikMaitriTable(settings, nineBodies({}), keyContext(true));
    const LayoutNode& table = tableOf(frame);
    EXPECT_EQ(tableCellTexts(frame)[0][1], QStringLiteral("Su")); // short names when light
    EXPECT_EQ(table.columnWidths.front().flex, 3.0);
    // Counts the nodes in the border colour that are 2 wide or 2 high. Ten header cells give ten
    // rules below and nine lines between neighbours.
    int rules = 0;
    forEachNode(table.children[0],
        [&](const LayoutNode& n) { rules += n.fill == 0xFF123456u && (n.width == 2.0 || n.height == 2.0); });
    EXPECT_EQ(rules, 10 + 9); // a rule under each header cell and one between neighbours
}

// ---- Pinda shodhana

ChartAnalysis chartWithPindas()
{
    // Copies the derived values before changing them, because they are shared through a pointer.
    // The ascendant comes last in both lists, and no number repeats, so reading the wrong index
    // gives a visibly wrong value.
    ChartAnalysis chart = test::vedicFixtureChart();
    auto values = std::make_shared<NatalDerivedValues>(*chart.natalValues);
    values->rashiPinda = {101, 102, 103, 104, 105, 106, 107, 100}; // Sun … Saturn, ascendant
    values->grahaPinda = {11, 12, 13, 14, 15, 16, 17, 10};
    chart.natalValues = values;
    return chart;
}

TEST(PindaShodhana, RowsOfTheKindsBodyAndTheirSum)
{
    const ChartAnalysis chart = chartWithPindas();
    struct Case {
        const char* key;
        const char* rashi;
        const char* graha;
        const char* sum;
    };
    // The body is taken from the key: Venus is index 5, so 106 and 16 give 122. A key that names
    // no body falls back to the ascendant, 100 and 10, giving 110.
    const Case cases[] = {{"pindaShodhanaVenus", "106", "16", "122"}, {"pindaShodhanaSun", "101", "11", "112"},
        {"pindaShodhanaAscendant", "100", "10", "110"}, {"somethingElse", "100", "10", "110"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto rows = pindaShodhanaRows(chart, QLatin1String(c.key));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].key, QStringLiteral("rashiPinda"));
        EXPECT_EQ(rows[0].value, QLatin1String(c.rashi));
        EXPECT_EQ(rows[1].key, QStringLiteral("grahaPinda"));
        EXPECT_EQ(rows[1].value, QLatin1String(c.graha));
        EXPECT_EQ(rows[2].key, QStringLiteral("shodayaPinda"));
        EXPECT_EQ(rows[2].value, QLatin1String(c.sum));
    }
    VedicContentInputs inputs;
    inputs.analysis = &chart;
    inputs.context = keyContext();
    // Goes through the general entry point to show that the kind's own name serves as both the
    // title and the key that picks the body.
    const LayoutNode frame = vedicObjectContent(VedicObject::pindaShodhanaVenus, {}, inputs);
    EXPECT_EQ(test::nodeText(*findNode(frame, QStringLiteral("vedic-title"))), QStringLiteral("pindaShodhanaVenus"));
    EXPECT_EQ(tableCellTexts(frame)[2], (QStringList {QStringLiteral("shodayaPinda"), QStringLiteral("122")}));
}

TEST(PindaShodhana, AnEmptyRowListShowsTheTitleOverAnEmptyTable)
{
    const LayoutNode frame = vedicObjectPindaShodhana({}, QStringLiteral("pindaShodhanaMoon"), {}, keyContext());
    EXPECT_EQ(test::nodeText(*findNode(frame, QStringLiteral("vedic-title"))), QStringLiteral("pindaShodhanaMoon"));
    // Unlike a frame without data, this one still contains the table node, only without rows.
    EXPECT_TRUE(tableOf(frame).children.empty());
    // Values are shown untranslated, keys translated.
    VedicRenderContext upper = keyContext();
    upper.translate = [](const QString& key) { return key.toUpper(); };
    const auto rows = tableCellTexts(
        vedicObjectPindaShodhana({}, QStringLiteral("pindaShodhanaMoon"), {{"rashiPinda", "abc"}}, upper));
    // The value abc stays in lower case while the key beside it turns to upper case.
    EXPECT_EQ(rows[0], (QStringList {QStringLiteral("RASHIPINDA"), QStringLiteral("abc")}));
}

// ---- Planetary aspects

TEST(PlanetaryAspects, StrengthsOfTheCases)
{
    // ahead is how far the aspected body stands beyond the aspecting one, in degrees. Mars at 90°,
    // Saturn at 60° and Jupiter at 240° reach the full 60.00 through their special aspects; others
    // at 90° and 240° get 45.00 and 30.00. An empty text stands for no aspect.
    struct Case {
        int aspecting;
        double ahead;
        const char* text;
    };
    const Case cases[] = {
        {0, 180.0, "60.00"}, // exactly opposite
        {2, 90.0, "60.00"}, // Mars's 4th-sign aspect
        {5, 90.0, "45.00"}, // the base curve
        {6, 60.0, "60.00"}, // Saturn's 3rd
        {4, 240.0, "60.00"}, // Jupiter's 9th
        {4, 30.0, ""},
        {1, 300.0, ""},
        {6, 330.0, ""},
        {7, 90.0, "45.00"}, // Rahu: the base curve only
        {8, 240.0, "30.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspecting << " " << c.ahead);
        // The Sun is the target unless it is the one aspecting; then the Moon is, so a body is
        // never tested against itself.
        const int aspected = c.aspecting == 0 ? 1 : 0;
        std::vector<ChartPoint> bodies = nineBodies({});
        bodies[static_cast<std::size_t>(c.aspecting)].longitude = 100.0;
        // Wraps past 360°: 100° plus 330° becomes 70°.
        bodies[static_cast<std::size_t>(aspected)].longitude = std::fmod(100.0 + c.ahead, 360.0);
        const auto texts = planetaryAspectsRowOf(bodies[static_cast<std::size_t>(aspected)], bodies);
        // The row belongs to the aspected body, and its entries are indexed by the body that casts
        // the aspect.
        EXPECT_EQ(texts[static_cast<std::size_t>(c.aspecting)], QLatin1String(c.text));
    }
    // Opposite both ways.
    const std::vector<ChartPoint> pair = nineBodies({100.0, 280.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0});
    EXPECT_EQ(planetaryAspectsRowOf(pair[0], pair)[1], QStringLiteral("60.00"));
    EXPECT_EQ(planetaryAspectsRowOf(pair[1], pair)[0], QStringLiteral("60.00"));
}

// The table has a header and nine rows, each with a label and nine values. A body casts no aspect
// on itself, so the cell in row r + 1 and column r + 1 is empty, but it must still exist or the
// columns would shift.
TEST(PlanetaryAspects, SquareTableWithAnEmptyDiagonal)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    const LayoutNode frame = vedicObjectPlanetaryAspects(VedicObjectSettings {}, chart, keyContext(true));
    const auto rows = tableCellTexts(frame);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0][1], QStringLiteral("Su"));
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(rows[static_cast<std::size_t>(r) + 1].size(), 10);
        EXPECT_EQ(rows[static_cast<std::size_t>(r) + 1][r + 1], QString()) << r;
    }
    // Light: value texts at 0.8 of the base size, a narrower label column.
    const LayoutNode& table = tableOf(frame);
    // A base size of 16 gives 12.8 for the values.
    EXPECT_DOUBLE_EQ(*test::cellParagraph(table.children[1].children[1])->text.style->fontSize, 16.0 * 0.8);
    EXPECT_DOUBLE_EQ(table.columnWidths.front().flex, 0.7);
}

// ---- Saptavarga

TEST(Saptavarga, SignNumbersOfTheDivisions)
{
    EXPECT_EQ(saptavargaSignTexts(0.0)[0], QStringLiteral("1"));
    EXPECT_EQ(saptavargaSignTexts(359.99)[0], QStringLiteral("12"));
    // A navamsha spans 3°20', so 3.34° is already in the second; entry 3 is the 1/9 column.
    EXPECT_EQ(saptavargaSignTexts(3.34)[3], QStringLiteral("2")); // the second navamsha of Aries
    // The parts are 10° and about 4.29° wide for the divisions by 3 and 7, so 3.34° is still in
    // the first. For 9, 10, 12 and 16 they are at most 3.33°, so it has passed into the second.
    const auto all = saptavargaSignTexts(3.34);
    EXPECT_EQ(QStringList(all.begin(), all.end()),
        (QStringList {"1", "1", "1", "2", "2", "2", "2"})); // the first part of D3 and D7, the second of the rest
}

// Nine rows: the header, the ascendant and the seven planets. Tinting counts from the ascendant,
// so the Sun's row is the first tinted one.
TEST(Saptavarga, TheAscendantRowComesFirstUntintedAndLightTablesAreLighter)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    for (bool light : {false, true}) {
        SCOPED_TRACE(light);
        const LayoutNode frame = vedicObjectSaptavarga(VedicObjectSettings {}, chart, keyContext(light));
        const auto rows = tableCellTexts(frame);
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[0], (QStringList {"Planet", "1", "1/3", "1/7", "1/9", "1/10", "1/12", "1/16"}));
        EXPECT_EQ(rows[1][0], QStringLiteral("ascendant"));
        EXPECT_EQ(rows[1][1], QStringLiteral("4")); // 95°, Cancer
        EXPECT_EQ(rows[2][0], QStringLiteral("sun"));
        const LayoutNode& table = tableOf(frame);
        EXPECT_FALSE(tinted(table.children[1].children[0]));
        EXPECT_TRUE(tinted(table.children[2].children[0]));
        EXPECT_EQ(weightOf(table.children[0].children[0]), light ? 400 : 700);
        EXPECT_EQ(weightOf(table.children[2].children[0]), light ? 400 : 700);
        // Value cells keep 400 in both contexts; only header and label cells change between 700
        // and 400.
        EXPECT_EQ(weightOf(table.children[2].children[3]), 400);
        for (const LayoutNode& row : table.children) {
            for (std::size_t column = 0; column < row.children.size(); ++column) {
                // A light table uses one padding for all cells, the header included. Otherwise the
                // label column gets the wider insets.
                const Insets expected = light ? Insets::all(1)
                    : column == 0             ? Insets {5, 1, 5, 1}
                                              : Insets {3, 1, 3, 1};
                EXPECT_EQ(paddingOf(row.children[column]), expected);
            }
        }
    }
}

// ---- Every table

TEST(VedicTables, EveryKeyShownHasAnEnglishText)
{
    // Uses the chart with filled pinda values, since one of the kinds below is a pinda table.
    const ChartAnalysis chart = chartWithPindas();
    VedicContentInputs inputs;
    inputs.analysis = &chart;
    inputs.context = keyContext();
    const auto& english = test::builtInEnglishTexts();
    for (VedicObject kind : {VedicObject::karakas, VedicObject::lordships, VedicObject::nadiamshaDeities,
             VedicObject::naisargikMaitriChakra, VedicObject::panchadhaMaitriChakra, VedicObject::tatkalikMaitriChakra,
             VedicObject::pindaShodhanaSaturn, VedicObject::planetaryAspects, VedicObject::saptavarga}) {
        const LayoutNode frame = vedicObjectContent(kind, {}, inputs);
        // Ends the test at the first kind without a table, because an empty frame would hide keys
        // that are never drawn.
        ASSERT_TRUE(findNode(frame, QStringLiteral("vedic-table"))) << memberName(kind).toStdString();
        EXPECT_TRUE(english.contains(memberName(kind))) << memberName(kind).toStdString();
    }
    // A single chart shows at most nine deities, so all 150 ordinals are checked directly.
    for (int ordinal = 0; ordinal < 150; ++ordinal) {
        EXPECT_TRUE(english.contains(nadiamshaDeityKey(ordinal))) << ordinal;
    }
    // Keys used inside rows, such as the word in that joins a lord and its house, are listed by
    // hand and must be extended together with the tables.
    for (const char* key : {"atmakaraka", "amatyakaraka", "bhratrukaraka", "matrukaraka", "pitrukaraka", "putrakaraka",
             "gnatikaraka", "darakaraka", "in", "rashiPinda", "grahaPinda", "shodayaPinda"}) {
        EXPECT_TRUE(english.contains(QLatin1String(key))) << key;
    }
}

} // namespace
} // namespace kelvora

/*
 * Checks the annual-chart tables from single cell texts up to whole objects: sahams, harsha and
 * panchvargeeya strengths, the year lord, tripataki movement and vedhas. Small helpers place
 * bodies and houses at chosen longitudes, so the expected results can be worked out by hand, while
 * the object tests take a ready analysis from the test support and compare what an object shows
 * with a direct call of the function behind it. Cells are compared as text keys, not as translated
 * words. The table text size and the large-layout switch outlive a single test, so the test that
 * changes them puts them back.
 */
#include <cmath>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "astro/astro_names.h"
#include "astro/dignity.h"
#include "drawing/design_text_size.h"
#include "objects/charts/chart_diagram_placements.h"
#include "objects/varshaphala/varshaphala_object_content.h"
#include "objects/varshaphala/varshaphala_tables.h"
#include "objects/vedic_table_frame.h"
#include "support/delhi_analysis.h"
#include "vedic/chart_kind.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::tableCellTexts;

// Marks the point as a graha whatever its index is, so body 9 in the exaltation test differs from
// the nine planets by its index alone.
ChartPoint pointAt(int index, double longitude)
{
    ChartPoint p;
    p.index = index;
    p.longitude = longitude;
    p.isGraha = true;
    return p;
}

// Twelve equal houses whose bhava starts run from 40°: house index h starts at 40 + 30 h.
std::vector<HouseCusp> equalHouses()
{
    std::vector<HouseCusp> houses;
    for (int h = 0; h < 12; ++h) {
        HouseCusp c;
        c.index = h;
        // The last start runs past the end of the zodiac: house index 11 gives 40 + 330 = 370,
        // wrapped to 10.
        c.bhavaStart = std::fmod(40.0 + 30.0 * h, 360.0);
        // No second wrap is needed, because the largest wrapped start is 340 (house index 10) and
        // its cusp 355. A first start other than 40 could need one.
        c.kpCusp = *c.bhavaStart + 15.0;
        c.bhavaMiddle = c.kpCusp;
        houses.push_back(c);
    }
    return houses;
}

// Spaces the forty longitudes evenly and wraps them at 360. From 0 in steps of 9 they run to 351
// and touch all twelve signs; from 1 in steps of 3 they end at 118.
std::array<double, 40> sahamsFrom(double first, double step)
{
    std::array<double, 40> values {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = std::fmod(first + step * static_cast<double>(i), 360.0);
    }
    return values;
}

// The wide layout pairs saham n with saham n + 20: row 1 holds sahams 0 and 20, row 20 holds 19
// and 39. The compact layout gives each saham its own row, so saham n stands in row n + 1 and the
// second half begins at row 21. Row 0 is the header in both.
TEST(SahamsTable, ShowsTwentyRowsOfTwoOrFortyCompactRows)
{
    const auto sahams = sahamsFrom(0.0, 9.0);
    const auto wide = tableCellTexts(sahamsTable({}, sahams, keyContext()));
    ASSERT_EQ(wide.size(), 21u); // header and 20 rows
    EXPECT_EQ(wide[0], (QStringList {"saham", "", "Sign", "Degree", "lord", "saham", "", "Sign", "Degree", "lord"}));
    EXPECT_EQ(wide[1][0], "punya");
    EXPECT_EQ(wide[1][1], "punyaDesc");
    EXPECT_EQ(wide[1][5], "deshantara");
    EXPECT_EQ(wide[20][0], "mrityuSaham");
    EXPECT_EQ(wide[20][5], "ashwa");
    const auto compact = tableCellTexts(sahamsTable({}, sahams, keyContext(true)));
    ASSERT_EQ(compact.size(), 41u);
    for (const QStringList& row : compact) {
        // Five cells are one half of the ten wide columns, and the header row has to shrink with
        // the others.
        EXPECT_EQ(row.size(), 5);
    }
    EXPECT_EQ(compact[21][0], "deshantara");
    EXPECT_EQ(compact[40][0], "ashwa");
}

// Takes both ends of the zodiac and of the index range: saham 0 at 0° is in Aries under Mars,
// saham 39 at 359.5° in Pisces under Jupiter. Abbreviation 13 is the ascendant; the indices 14 and
// -1 give an empty text.
TEST(SahamsTable, WritesSignDegreeAndLord)
{
    const SahamTexts start = sahamTexts(0, 0.0, keyContext());
    EXPECT_EQ(start.signKey, "ari");
    EXPECT_EQ(start.degree, QStringLiteral("00°00'00\""));
    EXPECT_EQ(start.lordKey, "Ma");
    const SahamTexts end = sahamTexts(39, 359.5, keyContext());
    EXPECT_EQ(end.signKey, "pis");
    EXPECT_EQ(end.lordKey, "Ju");
    EXPECT_EQ(planetAbbreviation(13), "asc");
    EXPECT_EQ(planetAbbreviation(14), "");
    EXPECT_EQ(planetAbbreviation(-1), "");
}

// The sign is the one the rounded degree text belongs to; the lord stays that of the longitude.
TEST(SahamsTable, TheSignFollowsTheRoundedDegree)
{
    // Without milliseconds 29°59'59.8" rounds up to 30°, so it reads as Taurus 0° while Mars, lord
    // of Aries, stays. With milliseconds nothing is rounded away and the sign remains Aries; 59.4"
    // rounds down and stays as well. 359°59'59.7" wraps to Aries but keeps Jupiter. At exactly 30°
    // sign and lord change together.
    const struct {
        double longitude;
        bool milliseconds;
        const char* sign;
        const char* degree;
        const char* lord;
    } cases[] = {
        {29.0 + 59.0 / 60 + 59.8 / 3600, false, "tau", "00°00'00\"", "Ma"},
        {29.0 + 59.0 / 60 + 59.8 / 3600, true, "ari", "29°59'59.800\"", "Ma"},
        {29.0 + 59.0 / 60 + 59.4 / 3600, false, "ari", "29°59'59\"", "Ma"},
        {359.0 + 59.0 / 60 + 59.7 / 3600, false, "ari", "00°00'00\"", "Ju"},
        {30.0, false, "tau", "00°00'00\"", "Ve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        VedicRenderContext context = keyContext();
        // The flag sets the unit the degree is rounded to, and through it the sign, so it has to
        // be set before the texts are made.
        context.showMilliSeconds = c.milliseconds;
        const SahamTexts texts = sahamTexts(0, c.longitude, context);
        EXPECT_EQ(texts.signKey, QLatin1String(c.sign));
        EXPECT_EQ(texts.degree, QString::fromUtf8(c.degree));
        EXPECT_EQ(texts.lordKey, QLatin1String(c.lord));
    }
}

TEST(SahamsTable, ShadesTheHeaderAndOddRowsWithTheAccentAndTakesTheTitleFromTheBox)
{
    VedicRenderContext context = keyContext();
    context.themeBaseColor = 0xFF000000;
    context.accentColor = 0xFF1E88E5;
    // The saham texts are left empty because the fill depends on the row index: row 0 has none,
    // row 1 has the accent at 0.05 in all ten cells.
    const std::vector<LayoutNode> row0 = sahamsTableRow(0, {}, {}, {}, context);
    const std::vector<LayoutNode> row1 = sahamsTableRow(1, {}, {}, {}, context);
    EXPECT_FALSE(row0[0].fill.has_value());
    ASSERT_EQ(row1.size(), 10u);
    for (const LayoutNode& cell : row1) {
        EXPECT_EQ(cell.fill, colorWithOpacity(0xFF1E88E5, 0.05));
    }
    const LayoutNode* grid = findNode(sahamsTable({}, sahamsFrom(1.0, 3.0), context), QStringLiteral("vedic-table"));
    ASSERT_TRUE(grid);
    for (const LayoutNode& cell : grid->children[0].children) {
        EXPECT_EQ(cell.fill, colorWithOpacity(0xFF1E88E5, 0.1));
    }
    // With the title shown the body gets 300 - 32 = 268; with it hidden the body gets the full
    // 300, even though the border is still 3. The same settings object serves both cases, so the
    // checks for 268 have to come before showTitle is cleared.
    VedicObjectSettings settings;
    settings.height = 300.0;
    settings.borderWidth = 3.0;
    EXPECT_DOUBLE_EQ(vedicBodyHeight(settings), 268.0);
    const LayoutNode titled = sahamsTable(settings, sahamsFrom(1.0, 3.0), keyContext());
    EXPECT_DOUBLE_EQ(*findNode(titled, QStringLiteral("vedic-body"))->height, 268.0);
    settings.showTitle = false;
    const LayoutNode frame = sahamsTable(settings, sahamsFrom(1.0, 3.0), keyContext());
    EXPECT_EQ(findNode(frame, QStringLiteral("vedic-title")), nullptr);
    EXPECT_DOUBLE_EQ(vedicBodyHeight(settings), 300.0);
    EXPECT_DOUBLE_EQ(*findNode(frame, QStringLiteral("vedic-body"))->height, 300.0);
}

// Works on a size that is kept between calls, so each expectation depends on the calls before it.
// The language rule gives Tamil 15 and brings English back to 16. The start-up checks first need
// the large layout to be on, which this test takes as given and does not set itself.
TEST(TableTextSize, FollowsTheLanguageAndReachesTheSahamCells)
{
    setDesignTextSize(16.0);
    EXPECT_EQ(tableConstantValue(), 16.0);
    applyLanguageTableTextSize(QStringLiteral("ta"));
    EXPECT_EQ(tableConstantValue(), 15.0);
    VedicRenderContext context = keyContext();
    // The cells take their size from the context, so it is filled only after the language has been
    // applied; a context filled earlier would still hold 16.
    context.baseFontSize = tableConstantValue();
    const auto row = sahamsTableRow(0, sahamTexts(0, 10.0, context), sahamTexts(20, 20.0, context), {}, context);
    EXPECT_EQ(test::cellParagraph(row[3])->text.style->fontSize, 15.0);
    applyLanguageTableTextSize(QStringLiteral("en"));
    EXPECT_EQ(tableConstantValue(), 16.0);
    // The start-up rule leaves a large layout alone and gives Tamil 15 on a small one.
    applyStartupTableTextSize(QStringLiteral("ta"));
    EXPECT_EQ(tableConstantValue(), 16.0);
    setLargeLayout(false);
    applyStartupTableTextSize(QStringLiteral("en"));
    EXPECT_EQ(tableConstantValue(), 16.0);
    applyStartupTableTextSize(QStringLiteral("ta"));
    EXPECT_EQ(tableConstantValue(), 15.0);
    // Puts the layout and the size back for the tests that run later. The checks above are EXPECT
    // and not ASSERT, so a failed one still lets control reach these lines.
    setLargeLayout(true);
    setDesignTextSize(16.0);
}

TEST(HarshaBala, DeepExaltationWindow)
{
    struct Case {
        int body;
        double longitude;
        bool expected;
    };
    // The window is one degree wide, closed at its start and open at its end: the Sun counts from
    // 10.0 through 10.999 but not at 9.999 or 11.0. Body 8 (Ketu) has a window too, while body 9
    // has none, even at the Sun's degree.
    for (const Case& c : {Case {0, 10.0, true}, Case {0, 10.999, true}, Case {0, 11.0, false}, Case {0, 9.999, false},
             Case {6, 200.5, true}, Case {8, 225.0, true}, Case {9, 10.0, false}}) {
        EXPECT_EQ(isAtDeepExaltation(pointAt(c.body, c.longitude), c.longitude), c.expected)
            << c.body << " at " << c.longitude;
    }
}

TEST(HarshaBala, FourPartsByHouseDignityGenderAndDay)
{
    // The starts are 40, 70, 100 and so on, so the Moon at 105 falls in the third house (100 to
    // 130), the Sun at 285 in the ninth (280 to 310) and Mercury at 45 in the first.
    const std::vector<HouseCusp> houses = equalHouses();
    const HarshaChart night {houses, false};
    const HarshaChart day {houses, true};
    // The Moon in Cancer, in house 3, by night.
    const ChartPoint moon = pointAt(1, 105.0);
    // Each part gives 5 or 0 here. The Moon earns all four and reaches 4 × 5 = 20; the Sun below
    // earns only the parts for place and for day.
    EXPECT_EQ(harshaPlacePoints(moon, night), 5);
    EXPECT_EQ(harshaOwnOrExaltationPoints(moon), 5);
    EXPECT_EQ(harshaGenderHousePoints(moon, night), 5);
    EXPECT_EQ(harshaDayNightPoints(moon, night), 5);
    EXPECT_EQ(harshaBalaTotal(moon, night), 20);
    // The Sun in Capricorn, in house 9, by day.
    const ChartPoint sun = pointAt(0, 285.0);
    EXPECT_EQ(harshaPlacePoints(sun, day), 5);
    EXPECT_EQ(harshaOwnOrExaltationPoints(sun), 0);
    EXPECT_EQ(harshaGenderHousePoints(sun, day), 0);
    EXPECT_EQ(harshaDayNightPoints(sun, day), 5);
    // Mercury is female: house 1 and the night delight it.
    const ChartPoint mercury = pointAt(3, 45.0);
    EXPECT_EQ(harshaGenderHousePoints(mercury, night), 5);
    EXPECT_EQ(harshaDayNightPoints(mercury, night), 5);
    EXPECT_EQ(harshaDayNightPoints(mercury, day), 0);
    // The total row is bold, the others not.
    std::vector<ChartPoint> bodies;
    for (int i = 0; i < 9; ++i) {
        // The nine longitudes run from 12 to 12 + 37 × 8 = 308, so they need no wrap.
        bodies.push_back(pointAt(i, 12.0 + 37.0 * i));
    }
    const LayoutNode table = harshaBalaTable({}, bodies, night, keyContext());
    const auto texts = tableCellTexts(table);
    // Header, four parts and total make six rows, which puts the total at index 5.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[5][0], "total");
    const LayoutNode* grid = findNode(table, QStringLiteral("vedic-table"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(test::cellParagraph(grid->children[5].children[1])->text.style->fontWeight, 700);
    EXPECT_EQ(test::cellParagraph(grid->children[1].children[1])->text.style->fontWeight, 500);
}

TEST(PanchvargeeyaBala, TwoDecimalTextsOfTheAnnualPlanets)
{
    const auto analysis = test::delhiAnalysis();
    const auto& points = analysis->pointsOf(ChartLayer::annual);
    const auto texts = panchvargeeyaTexts(points);
    // Both texts are rounded. The total may be off by 0.005, which is 0.00125 after the division
    // by 4, and the vishwa by another 0.005; together that is 0.00625, just under the tolerance of
    // 0.0063. Only the seven planets from Sun to Saturn have a column.
    for (std::size_t p = 0; p < 7; ++p) {
        // The vishwas are the unrounded total over 4, each shown to two decimals.
        EXPECT_NEAR(texts[6][p].toDouble(), texts[5][p].toDouble() / 4.0, 0.0063);
        for (const auto& row : texts) {
            EXPECT_TRUE(row[p].contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")))) << qPrintable(row[p]);
        }
    }
    // The year-lord candidates rate the same annual planets.
    for (const YearLordCandidate& c : analysis->annualValues->varsheshwaraCandidates) {
        // A negative planet marks a candidate slot without a planet, and it must not be used as a
        // column index.
        if (c.planet >= 0) {
            EXPECT_EQ(texts[6][static_cast<std::size_t>(c.planet)], QString::number(c.strength, 'f', 2));
        }
    }
}

// The worked chart of the five-fold strength: the Sun at 10° Aries scores 7.5 + 20 + 11.25 + 10 +
// 1.25 = 50 (kshetra Mars in Libra, hudda Venus in Aquarius, its own decanate, navamsha Moon in
// Cancer); Saturn at 20° Aries sits on its debilitation point, an uchcha of 0.
std::vector<ChartPoint> fiftyForTheSun()
{
    // The values stand in planet order, Sun to Ketu. The Sun's score also rests on where its lords
    // stand: Mars at 200 is in Libra, Venus at 300 is at the very start of Aquarius and the Moon
    // at 100 is in Cancer. Moving one of them to another sign can break the total of 50.
    return test::nineBodies({10.0, 100.0, 200.0, 95.0, 250.0, 300.0, 20.0, 160.0, 340.0});
}

TEST(PanchvargeeyaBala, ExactFiftyAndAZeroPartInTwoDecimals)
{
    const std::vector<ChartPoint> points = fiftyForTheSun();
    const auto texts = panchvargeeyaTexts(points);
    // Row 5 is the total and row 6 the vishwas, 50 / 4 = 12.50. Row 1 is the uchcha and column 6
    // Saturn.
    EXPECT_EQ(texts[5][0], "50.00");
    EXPECT_EQ(texts[6][0], "12.50");
    EXPECT_EQ(texts[1][6], "0.00");
    // The table shows the same texts: the total row is row 6, the vishwa row 7 (after the header).
    const auto rows = tableCellTexts(panchvargeeyaBalaTable({}, points, keyContext()));
    // The table adds a header row and a label column, so the text at [1][6] is found at [2][7].
    // Header, five parts, total and vishwa make eight rows.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[6][0], "total");
    EXPECT_EQ(rows[6][1], "50.00");
    EXPECT_EQ(rows[7][1], "12.50");
    EXPECT_EQ(rows[2][7], "0.00");
}

TEST(Varsheshwara, RowsOfTheMunthaAndTheLords)
{
    std::vector<ChartPoint> points;
    for (int i = 0; i < 9; ++i) {
        points.push_back(pointAt(i, 5.0 + 33.0 * i));
    }
    AnnualChartInput input = annualChartInputOf(equalHouses()[0], equalHouses()[3], points, true, 0);
    // Replaces the natal middle of 55 taken from the house. With 0 as the last argument above, the
    // muntha has not moved from the natal ascendant, so 45.5 reads as Taurus 15°30'.
    input.natalAscendantMiddle = 45.5;
    // Five default candidates name no planet, which forces the fallback to the muntha's lord in
    // row 0.
    const std::vector<YearLordCandidate> none(5);
    const auto rows = varsheshwaraRows(none, input, points, keyContext());
    // Year lord, muntha and a heading with an empty value come first, then the five lords in rows
    // 3 to 7.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].value, "venus"); // no candidate left: the muntha lord
    EXPECT_EQ(rows[1].value, QStringLiteral("taurus 15°30'00\""));
    EXPECT_EQ(rows[2].labelKey, "panchadhikaris");
    EXPECT_EQ(rows[2].value, "");
    EXPECT_TRUE(rows[5].value.contains(QRegularExpression(QStringLiteral("^venus \\(\\d+\\.\\d\\d\\)$"))));
    // Janamesha is the natal ascendant's lord (cusp at 55°, Taurus), varshesha the annual one's (145°, Leo).
    EXPECT_TRUE(rows[3].value.startsWith("venus ("));
    EXPECT_TRUE(rows[4].value.startsWith("sun ("));
    // A muntha that rounds to the next sign is shown in it; its lord is still the sign's it stands in.
    input.natalAscendantMiddle = 59.0 + 59.0 / 60 + 59.8 / 3600;
    // 59°59'59.8" rounds to 60° and is shown as Gemini 0°, while Venus is still found from the
    // unrounded longitude in Taurus.
    const auto edge = varsheshwaraRows(none, input, points, keyContext());
    EXPECT_EQ(edge[1].value, QStringLiteral("gemini 00°00'00\""));
    EXPECT_TRUE(edge[5].value.startsWith("venus ("));

    // A lord of five-fold strength 50 shows its vishwas as "(12.50)": the Sun as lord of a Leo
    // annual ascendant.
    const std::vector<ChartPoint> fifty = fiftyForTheSun();
    AnnualChartInput leo = annualChartInputOf(equalHouses()[0], equalHouses()[3], fifty, true, 0);
    leo.annualAscendantCusp = 130.0;
    EXPECT_EQ(varsheshwaraRows(none, leo, fifty, keyContext())[4].value, "sun (12.50)");
}

TEST(Tripataki, MovesPlanetsByTheRunningYear)
{
    struct Case {
        int year;
        std::array<int, 9> moved; // signs from Aries for planets all in Aries
    };
    // The numbers fit a move of year - 1 signs that starts over after 9 years for the Moon, 6 for
    // Mars and the nodes and 4 for the rest, with the nodes going backwards. In year 9 that is 8
    // for the Moon, 8 - 6 = 2 for Mars, 12 - 2 = 10 for the nodes and 0 for the others. Year 0
    // counts as the last year of each cycle: 8, 5, 7 and 3.
    for (const Case& c : {Case {1, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, Case {4, {3, 3, 3, 3, 3, 3, 3, 9, 9}},
             Case {9, {0, 8, 2, 0, 0, 0, 0, 10, 10}}, Case {0, {3, 8, 5, 3, 3, 3, 3, 7, 7}}}) {
        for (int planet = 0; planet < 9; ++planet) {
            EXPECT_EQ(tripatakiSign(planet, 15.0, c.year), c.moved[static_cast<std::size_t>(planet)])
                << "planet " << planet << " year " << c.year;
        }
    }
}

TEST(Tripataki, VedhasNeverListThePlanetAndEntriesStartAtTheAscendant)
{
    std::vector<ChartPoint> points;
    for (int i = 0; i < 9; ++i) {
        // Spreads the bodies over the signs 0, 3, 6 and 9, several to a sign, so that vedhas can
        // arise.
        points.push_back(pointAt(i, 15.0 + 30.0 * ((i * 3) % 12)));
    }
    // Gives each key back unchanged, so the lists hold the same abbreviations that
    // planetAbbreviation returns.
    const KeyTranslator same = [](const QString& key) { return key; };
    for (int planet = 0; planet < 9; ++planet) {
        for (int year : {0, 1, 4, 9, 30}) {
            EXPECT_FALSE(planetVedhas(planet, points, 11, year, same).split(' ').contains(planetAbbreviation(planet)));
        }
    }
    // Everything in one sign: the ascendant there is obstructed by all nine.
    std::vector<ChartPoint> together;
    for (int i = 0; i < 9; ++i) {
        together.push_back(pointAt(i, 15.0));
    }
    // Year 1 moves no planet, so all nine are still in Aries with the ascendant. The lists end in
    // a space after the last name.
    EXPECT_EQ(ascendantVedhas(together, 0, 1, same), "Su Mo Ma Me Ju Ve Sa Ra Ke ");
    EXPECT_EQ(planetVedhas(0, together, 0, 1, same), "Mo Ma Me Ju Ve Sa Ra Ke ");
    // The ascendant is passed as an index from 0 but the entries number the signs from 1: index 11
    // is sign 12, and the next entry wraps to sign 1, where the nine bodies are.
    const auto entries = signsWithPlanetsFromAscendant(together, 11, 1, keyContext());
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0].sign, 12);
    EXPECT_EQ(entries[1].sign, 1);
    EXPECT_EQ(entries[11].sign, 11);
    EXPECT_EQ(entries[1].bodies.size(), 9);
    const auto rows = vedhaRows(together, 0, 1, keyContext());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].labelKey, "moon");
    EXPECT_EQ(rows[1].labelKey, "asc");
}

TEST(VarshaphalaObject, VedhasAndTripatakiEntriesMoveByTheYearOfTheChartShown)
{
    const auto analysis = test::delhiAnalysis();
    const int year = analysis->annualYear + 1; // the running year of the annual chart
    EXPECT_EQ(runningYearOf(*analysis), year);
    std::vector<TripatakiEntry> handed;
    VarshaphalaContentInputs inputs;
    // The inputs hold a plain pointer, so the local analysis has to live until the last content
    // has been built.
    inputs.vedic.analysis = analysis.get();
    inputs.vedic.context = keyContext();
    inputs.tripataki = [&](const std::vector<TripatakiEntry>& entries, const VedicObjectSettings&) {
        handed = entries;
        return boxNode();
    };
    // The returned node is not needed: building the object runs the callback, which leaves the
    // entries in handed.
    varshaphalaObjectContent(VarshPhalaObject::triPatakiChakra, {}, inputs);
    const auto& points = analysis->pointsOf(ChartLayer::annual);
    const int ascendant = signIndexOfValue(analysis->cuspsOf(ChartLayer::annual).at(0).kpCusp);
    // Reduces each entry to its sign and bodies, the parts that the year moves, as pairs that can
    // be compared directly.
    const auto bodiesBySign = [](const std::vector<TripatakiEntry>& entries) {
        std::vector<std::pair<int, QStringList>> out;
        for (const TripatakiEntry& e : entries) {
            out.emplace_back(e.sign, e.bodies);
        }
        return out;
    };
    const auto expected = signsWithPlanetsFromAscendant(points, ascendant, year, keyContext());
    EXPECT_EQ(bodiesBySign(handed), bodiesBySign(expected));
    // The completed years alone, or the unset year 0, would move the Moon and Mars elsewhere.
    for (int wrong : {year - 1, 0}) {
        EXPECT_NE(
            bodiesBySign(handed), bodiesBySign(signsWithPlanetsFromAscendant(points, ascendant, wrong, keyContext())))
            << wrong;
    }
    const auto shown = tableCellTexts(varshaphalaObjectContent(VarshPhalaObject::vedhas, {}, inputs));
    const auto rows = vedhaRows(points, ascendant, year, keyContext());
    // The vedhas table has no header, so its rows match vedhaRows one to one. Equal sizes are
    // asserted first because the loop reads both lists by the same index.
    ASSERT_EQ(shown.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(shown[r], (QStringList {rows[r].labelKey, rows[r].value})) << r;
    }
}

TEST(VarshaphalaObject, EveryKindReachesOneViewOnTheAnnualLayer)
{
    const auto analysis = test::delhiAnalysis();
    VarshaphalaContentInputs inputs;
    inputs.vedic.analysis = analysis.get();
    inputs.vedic.context = keyContext();
    // No drawing callback is set in these inputs, so all 34 kinds have to give a titled frame
    // without one.
    for (long long index = 0; index < 34; ++index) {
        const LayoutNode node = varshaphalaObjectContentOfIndex(index, {}, inputs);
        EXPECT_NE(node.key, QStringLiteral("vedic-error")) << index;
        const LayoutNode* title = findNode(node, QStringLiteral("vedic-title"));
        ASSERT_TRUE(title) << index;
        // The year lord's table is titled by the year lord's name.
        const QString kind = memberName(*memberAt<VarshPhalaObject>(index));
        EXPECT_EQ(test::nodeText(*title), kind == QStringLiteral("yearLord") ? QStringLiteral("varsheshwara") : kind)
            << index;
    }
    EXPECT_EQ(varshaphalaObjectContentOfIndex(200, {}, inputs).key, QStringLiteral("vedic-error"));
    // The annual navamsha is drawn from the annual bodies, not the natal ones.
    const auto annual = varshaphalaChartPlacements(QStringLiteral("navamsha"), *analysis, ChartStyle::southIndian);
    EXPECT_EQ(annual,
        positionsForChartKind(false, QStringLiteral("navamsha"), analysis->pointsOf(ChartLayer::annual),
            analysis->cuspsOf(ChartLayer::annual), false));
    // Guards the choice of layer: the natal placements must differ, or the equality above would
    // not show which bodies were used.
    EXPECT_NE(annual,
        chartDiagramPlacements(
            QStringLiteral("navamsha"), *analysis, LagnaInTransit::lagnaAtTimeOfEvent, ChartStyle::southIndian));
}

} // namespace
} // namespace kelvora

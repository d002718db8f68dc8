/*
 * Exercises the KP significator tables, the aspects grid and the ruling planets, mainly by
 * building a view and comparing the text read back from its cells. The significator and ruling
 * planet tests start from a ChartAnalysis, while the aspects test hands nine longitudes straight
 * to kpAspectsTable. One planet numbering runs through it all: the same index picks a longitude, a
 * grid column after the label column, and a lord. The context from english() decides the wording
 * and the display or print mode.
 */
#include <gtest/gtest.h>

#include "analysis/chart_day_details.h"
#include "analysis/chart_positions.h"
#include "charts/ephemeris.h"
#include "design/design_enums.h"
#include "objects/kp/kp_aspects_table.h"
#include "objects/kp/kp_object.h"
#include "objects/kp/ruling_planets_table.h"
#include "support/chart_fixtures.h"
#include "support/chart_point_fixture.h"
#include "support/english_texts_fixture.h"
#include "vedic_chart_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::tableCellTexts;

constexpr int Su = 0, Mo = 1, Me = 3, Ju = 4;

KPTableSettings tableSettings()
{
    KPTableSettings settings;
    settings.frame.width = 700;
    settings.frame.height = 500;
    return settings;
}

// Replaces the translator of keyContext(), so expected strings are English words. Without an
// argument the mode is display, in which aspect cells carry tooltips.
VedicRenderContext english(DesignMode mode = DesignMode::display)
{
    VedicRenderContext context = keyContext();
    context.translate = test::englishText;
    context.mode = mode;
    return context;
}

KPObjectState stateOf(KPObject member)
{
    KPObjectState state;
    state.member = member;
    state.settings = tableSettings();
    return state;
}

TEST(KpSignificatorTables, TheObjectShowsEachTableUnderItsEnglishHeader)
{
    const ChartAnalysis analysis = test::vedicFixtureChart();
    KpObjectInputs inputs;
    inputs.analysis = &analysis;
    inputs.context = english();
    struct Case {
        KPObject member;
        size_t rows;
        QStringList header;
    };
    // Row counts include the header: 13 is one header and twelve cusps, 10 is one header and nine
    // planets. The two empty strings in the prime header stand over the planet and the bracketed
    // sub lord.
    const Case cases[] = {
        {KPObject::cuspalSignificators, 13, {"Cusp", "SL", "Significators"}},
        {KPObject::generalSignificators, 13,
            {"Cusp", "In Star of Occupants", "Occupants", "In Star of Owner", "Owner"}},
        {KPObject::generalSignificatorPlanets, 10, {"Planet", "D1", "D2", "D3", "D4"}},
        {KPObject::primeSiginificators, 10, {"Starwise", "", "", "Subwise"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.member));
        const auto cells = tableCellTexts(buildKpObjectView(stateOf(c.member), inputs));
        ASSERT_EQ(cells.size(), c.rows);
        EXPECT_EQ(cells[0], c.header);
    }

    // Each prime row: the planet's houses, the planet, its sub lord in brackets and the sub lord's
    // houses, which are that planet's own Starwise text.
    const auto prime = tableCellTexts(buildKpObjectView(stateOf(KPObject::primeSiginificators), inputs));
    // The header is skipped, so starwise[0] is the Sun's text. The list is completed before any
    // comparison, because a sub lord's own row can stand further down the table.
    QStringList starwise;
    for (size_t r = 1; r < prime.size(); ++r) {
        starwise << prime[r][0];
    }
    for (size_t r = 1; r < prime.size(); ++r) {
        const QString sub = prime[r][2].mid(1, prime[r][2].size() - 2);
        const QStringList labels = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke"};
        const qsizetype s = labels.indexOf(sub);
        // indexOf gives -1 for a label outside the nine, and that must not reach starwise as an
        // index.
        ASSERT_GE(s, 0) << prime[r][2].toStdString();
        EXPECT_EQ(prime[r][3], starwise[s]);
    }
    // The cuspal table repeats the houses of the sub lord's prime row.
    const auto cuspal = tableCellTexts(buildKpObjectView(stateOf(KPObject::cuspalSignificators), inputs));
    for (size_t r = 1; r < cuspal.size(); ++r) {
        const QStringList labels = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke"};
        EXPECT_EQ(cuspal[r][2], starwise[labels.indexOf(cuspal[r][1])]);
    }
}

// Finds the first column node, in the order forEachNode visits, whose whole text equals the
// argument. The result points into root and is null when nothing matches.
const LayoutNode* cellWithText(const LayoutNode& root, const QString& text)
{
    const LayoutNode* found = nullptr;
    forEachNode(root, [&](const LayoutNode& node) {
        if (!found && node.kind == LayoutKind::column && test::nodeText(node) == text) {
            found = &node;
        }
    });
    return found;
}

TEST(KpAspectsTable, FullAndCompactCellsAndTheirHints)
{
    std::array<double, 9> longitudes {};
    for (size_t b = 0; b < 9; ++b) {
        longitudes[b] = 3.0 + 40.0 * static_cast<double>(b) + (b == 1 ? 0.5 : 0.0);
    }
    longitudes[Ju] = 123.0; // a trine from the Sun, exact
    const auto full
        = tableCellTexts(kpAspectsTable(tableSettings(), "KP Aspects (Natal)", longitudes, false, english()));
    ASSERT_EQ(full.size(), 10u);
    EXPECT_EQ(full[0][0], QStringLiteral("From → To"));
    EXPECT_EQ(full[0][1], QStringLiteral("\u2600\uFE0F Sun"));
    EXPECT_EQ(full[1][0], QStringLiteral("\u2600\uFE0FSun"));
    EXPECT_EQ(full[1][1], QStringLiteral("-"));
    // Row 0 and column 0 hold labels, so the Sun is row 1 and Jupiter is column 1 + 4 = 5. Their
    // longitudes are 3° and 123°, exactly 120° apart, hence the trine.
    EXPECT_EQ(full[1][1 + Ju], QStringLiteral("△ Trine"));

    const LayoutNode compact = kpAspectsTable(tableSettings(), "KP Aspects (Natal)", longitudes, true, english());
    const auto cells = tableCellTexts(compact);
    EXPECT_EQ(cells[0][0], QString());
    EXPECT_EQ(cells[0][1 + Me], QStringLiteral("\u263F Me"));
    EXPECT_EQ(cells[1][1 + Ju], QStringLiteral("△"));
    const LayoutNode* trine = findNode(compact, QStringLiteral("vedic-table"));
    ASSERT_TRUE(trine);
    // children[0] of the table is the header row, so the indices match those of the text rows.
    // Both trine and cell point into compact, which has to stay alive meanwhile.
    const LayoutNode& cell = trine->children[1].children[1 + Ju];
    EXPECT_EQ(cell.tooltip, QStringLiteral("Trine, Angle: 120.0°, Strength: 1.00"));
    EXPECT_EQ(trine->columnWidths.front(), ColumnWidth::fixedWidth(75));

    const LayoutNode fullTree = kpAspectsTable(tableSettings(), "t", longitudes, false, english());
    EXPECT_EQ(findNode(fullTree, QStringLiteral("vedic-table"))->children[1].children[1 + Ju].tooltip,
        QStringLiteral("Angle: 120.0°, Strength: 1.00"));

    // Print mode keeps the cell texts of the compact grid but leaves every node without a tooltip.
    const LayoutNode printed = kpAspectsTable(tableSettings(), "t", longitudes, true, english(DesignMode::print));
    EXPECT_EQ(tableCellTexts(printed), cells);
    forEachNode(printed, [](const LayoutNode& node) { EXPECT_TRUE(node.tooltip.isEmpty()); });
    EXPECT_FALSE(cellWithText(printed, QStringLiteral("nothing")));
}

// Delhi, Monday 1 April 2024. Sunrise 00:41:02 UT = 06:11 IST:
// swetest -b1.4.2024 -ut0:00 -rise -geopos77.2090,28.6139,0 -p0 -head
ChartAnalysis delhiMorning(int hour, int minute)
{
    // 330 minutes is 5 h 30 min. momentOfUtc is given the wall clock time, so local is a clock
    // reading and subtracting the offset turns it into the true instant: 06:15 becomes 00:45 UT,
    // just after sunrise, and 05:00 becomes 23:30 UT of the previous date.
    const Microseconds ist = std::chrono::minutes(330);
    const Moment local = momentOfUtc(2024, 4, 1, hour, minute, 0);
    const Moment universal = local - ist;
    const AppSettings settings = newSettings();
    const LayerPositions layer = computePlacePositions(julianDayOf(universal), 28.6139, 77.2090, settings);
    ChartAnalysis analysis;
    analysis.natalPoints = std::make_shared<const std::vector<ChartPoint>>(layer.points);
    analysis.natalCusps = std::make_shared<const std::vector<HouseCusp>>(layer.cusps);
    analysis.natalDetails = std::make_shared<const ChartDayDetails>(computeChartDayDetails(local, universal,
        Microseconds::zero(), ist, test::delhiChart(), 28.6139, 77.2090, layer.cusps, layer.points, settings));
    analysis.transitPoints = analysis.natalPoints;
    // The transit side shares the natal points and details but has an empty cusp list. That makes
    // it the incomplete variant, for which rulingPlanetsOfVariant returns nothing in the tests
    // below.
    analysis.transitCusps = std::make_shared<const std::vector<HouseCusp>>();
    analysis.transitDetails = analysis.natalDetails;
    return analysis;
}

// On a day without sunrise (polar day or night) the four lords of the Ascendant and the Moon stand
// and the day lord shows the solar-event text.
TEST(RulingPlanets, ADayWithoutSunriseHasNoDayLord)
{
    ChartAnalysis polar = delhiMorning(6, 15);
    // The shared details are const, so a copy is changed and put in their place.
    auto details = std::make_shared<ChartDayDetails>(*polar.natalDetails);
    details->sunriseDay.reset();
    polar.natalDetails = details;
    const ChartAnalysis daily = delhiMorning(6, 15);
    const std::optional<RulingPlanets> lords = rulingPlanetsOfVariant(&polar, RulingPlanetsVariant::natal);
    ASSERT_TRUE(lords);
    EXPECT_FALSE(lords->dayLord);
    EXPECT_EQ(lords->ascStarLord, rulingPlanetsOfVariant(&daily, RulingPlanetsVariant::natal)->ascStarLord);

    RulingPlanetsSettings settings;
    // The optional variant is false for natal, true for transit and unset for both.
    settings.variant = false;
    const auto rows
        = tableCellTexts(rulingPlanetsView(settings, &polar, english()), QStringLiteral("ruling-planets-table"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4][0], QStringLiteral("Day Lord"));
    EXPECT_TRUE(rows[4][1].startsWith(QStringLiteral("Sunrise or sunset is unavailable"))) << rows[4][1].toStdString();
    EXPECT_NE(rows[0][1], rows[4][1]);
}

TEST(RulingPlanets, DayLordFollowsTheSunriseAndIncompleteDataShowsADash)
{
    const ChartAnalysis before = delhiMorning(5, 0);
    const ChartAnalysis after = delhiMorning(6, 15);
    // At 05:00 the date is already Monday, but sunrise is at 06:11, so the day still belongs to
    // Sunday and the Sun. By 06:15 Monday has begun and the Moon rules.
    EXPECT_EQ(rulingPlanetsOfVariant(&before, RulingPlanetsVariant::natal)->dayLord, Su);
    EXPECT_EQ(rulingPlanetsOfVariant(&after, RulingPlanetsVariant::natal)->dayLord, Mo);
    EXPECT_FALSE(rulingPlanetsOfVariant(&after, RulingPlanetsVariant::transit));
    EXPECT_FALSE(rulingPlanetsOfVariant(nullptr, RulingPlanetsVariant::natal));

    RulingPlanetsSettings settings;
    settings.variant = true;
    const LayoutNode transit = rulingPlanetsView(settings, &after, english());
    EXPECT_EQ(test::nodeText(transit), QStringLiteral("\u2014"));

    settings.variant.reset();
    const LayoutNode both = rulingPlanetsView(settings, &after, english());
    ASSERT_TRUE(findNode(both, QStringLiteral("ruling-planets-natal")));
    EXPECT_EQ(findNode(both, QStringLiteral("ruling-planets-natal"))->width, 300.0);
    EXPECT_TRUE(findNode(both, QStringLiteral("ruling-planets-missing")));
    const auto rows = tableCellTexts(both, QStringLiteral("ruling-planets-table"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4], QStringList({"Day Lord", "Moon"}));
    EXPECT_TRUE(test::nodeText(both).startsWith(QStringLiteral("Natal Ruling Planets")));

    settings.variant = false;
    settings.shortNames = true;
    const auto shortRows
        = tableCellTexts(rulingPlanetsView(settings, &after, english()), QStringLiteral("ruling-planets-table"));
    EXPECT_EQ(shortRows[4][1], QStringLiteral("Mo"));

    // Sign lords and the day lord are never nodes; star lords may be.
    const RulingPlanets lords = *rulingPlanetsOfVariant(&after, RulingPlanetsVariant::natal);
    for (const int lord : {lords.ascSignLord, lords.moonSignLord, *lords.dayLord}) {
        EXPECT_LE(lord, 6);
    }
    EXPECT_EQ(dayLordOfWeekday(4), Ju);
    EXPECT_EQ(weekdayOfKey(QStringLiteral("thursday")), 4);
    // Thursday is 4 in a count that starts with Sunday at 0, so 6 is the last weekday and 7 is
    // refused rather than wrapped round to Sunday.
    EXPECT_THROW(dayLordOfWeekday(7), ArgumentError);
}

TEST(RulingPlanets, NamesShortAndFull)
{
    ChartAnalysis analysis = delhiMorning(6, 15);
    // Put the Moon in Sagittarius (Jupiter's sign) at 245°: Mula, Ketu's star.
    auto points = *analysis.natalPoints;
    // 245° / 30° gives sign index 8, and 245° / 13°20' = 18.4 gives the nineteenth star, where the
    // nine lords start over with Ketu. The day details are still those of the original Moon, so
    // the expected rows depend on its lords being taken from the points.
    points[1].longitude = 245.0;
    analysis.natalPoints = std::make_shared<const std::vector<ChartPoint>>(points);
    RulingPlanetsSettings settings;
    settings.variant = false;
    for (const bool shortNames : {false, true}) {
        settings.shortNames = shortNames;
        const auto rows
            = tableCellTexts(rulingPlanetsView(settings, &analysis, english()), QStringLiteral("ruling-planets-table"));
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[2], QStringList({"Moon Sign Lord", shortNames ? "Ju" : "Jupiter"}));
        EXPECT_EQ(rows[3], QStringList({"Moon Star Lord", shortNames ? "Ke" : "Ketu"}));
    }
}

} // namespace
} // namespace kelvora

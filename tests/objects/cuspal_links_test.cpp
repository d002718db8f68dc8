/*
 * Tests which houses a planet stands for through its cusp lordships, and the texts, tables and
 * views made from them. longitudeWhere scans a sign for a longitude whose lord chain meets a
 * condition and cuspsWhere does this for twelve houses, so a test states the lordships it needs
 * instead of exact degrees. Those cusps go to the signification functions, often with planets from
 * planetsAt. Several table and object tests read the shared Delhi analysis instead and check rules
 * that do not depend on its figures, such as each cusp having one lord at a level.
 */
#include <functional>

#include <gtest/gtest.h>

#include "astro/kp_lord_chain.h"
#include "kp/cuspal_links.h"
#include "objects/cuspal/cuspal_links_object.h"
#include "settings/app_settings.h"
#include "support/chart_point_fixture.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

// These numbers are used both as lords in a chain and as positions in the planet lists and table
// rows, so their order must match both.
constexpr int Su = 0, Mo = 1, Ma = 2, Me = 3, Ju = 4, Ve = 5, Sa = 6, Ra = 7, Ke = 8;

using ChainTest = std::function<bool(const std::vector<int>& chain)>;

// The first longitude in [from, from + 30) whose lord chain passes the test, in steps of 0.01°.
double longitudeWhere(double from, const ChainTest& test)
{
    // The scan covers 0.01° to 29.99° past `from`, leaving out the sign's boundaries. The
    // narrowest sub-sub lord span is 13.3333° × 6/120 × 6/120 = 0.033°, so these steps cannot jump
    // over one; spans of the level below can be narrower than a step.
    for (int i = 1; i < 3000; ++i) {
        const double longitude = from + i * 0.01;
        if (test(fiveLevelLordChain(longitude))) {
            return longitude;
        }
    }
    // This marks the test as failed without stopping it, so a longitude must still be returned.
    ADD_FAILURE() << "no longitude from " << from << " passes";
    return from;
}

// Twelve cusps, each at the first longitude of its sign whose lord chain passes the house's test
// (house 1 first); house h is looked for in sign `signs`[h − 1], by default one sign apart from
// Aries.
std::vector<HouseCusp> cuspsWhere(const std::function<bool(int house, const std::vector<int>& chain)>& test,
    const std::vector<int>& signs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
{
    // The list is in house order, which with a custom `signs` need not be ascending in longitude.
    std::vector<double> longitudes;
    for (int h = 1; h <= 12; ++h) {
        longitudes.push_back(longitudeWhere(
            30.0 * signs[static_cast<size_t>(h - 1)], [&](const std::vector<int>& chain) { return test(h, chain); }));
    }
    return test::cuspsAt(longitudes);
}

// Looks at the first `levels` lords only: 1 is the star lord, 2 adds the sub lord, 3 the sub-sub
// lord. `levels` must not exceed the length of the chain.
bool holds(const std::vector<int>& chain, int lord, int levels)
{
    return std::find(chain.begin(), chain.begin() + levels, lord) != chain.begin() + levels;
}

// The nine planets at the given longitudes (the rest at 200°).
std::vector<ChartPoint> planetsAt(std::vector<double> longitudes)
{
    // Fills a short list up to nine and cuts a longer one down to nine.
    longitudes.resize(9, 200.0);
    return test::bodiesAt(longitudes);
}

// The entries are tried from left to right: 0 asks for star lordships, 1 for sub lordships, 2 for
// sub-sub lordships and 3 for the occupied house. The rest of the order keeps its defaults.
CuspalOrder levels(std::array<int, 4> order)
{
    CuspalOrder o;
    o.levels = order;
    return o;
}

// The default order asks for the sub lordships first, then star, sub-sub and occupied house. Each
// part gives the planet a match at one level and also one at a later level, which must not add its
// house, or removes the earlier matches to reach the last level.
TEST(HousesSignifiedByPlanet, OnlyTheFirstLevelThatYieldsAHouseCounts)
{
    const CuspalOrder defaults = cuspalOrderOf(AppSettings {});
    EXPECT_EQ(defaults.levels, (std::array<int, 4> {1, 0, 2, 3}));
    EXPECT_FALSE(defaults.elimination);
    const std::vector<ChartPoint> planets = planetsAt({});
    const ChartPoint& jupiter = planets[Ju];

    // Sub lord of cusps 3 and 10, whatever its star lordships.
    auto cusps = cuspsWhere([](int h, const std::vector<int>& chain) {
        // Cusp 4 is made to have Jupiter as its star lord. It must stay out of the list, because
        // the sub lordships of 3 and 10 already answer.
        return (h == 3 || h == 10) ? chain[1] == Ju : chain[1] != Ju && (h != 4 || chain[0] == Ju);
    });
    auto houses = housesSignifiedByPlanet(jupiter, cusps, defaults);
    EXPECT_EQ(houseListText(houses), QStringLiteral("3,10"));

    // No sub lordship: the star lordships of cusps 4 and 9 only (cusp 9 in Aquarius, where a
    // Jupiter star lies).
    cusps = cuspsWhere(
        [](int h, const std::vector<int>& chain) {
            // Cusp 6 has Jupiter as its sub-sub lord, a level that must not be reached once the
            // star lordships have given houses.
            return chain[1] != Ju && ((h == 4 || h == 9) == (chain[0] == Ju)) && (h != 6 || chain[2] == Ju);
        },
        {0, 1, 2, 3, 4, 5, 6, 7, 10, 9, 8, 11});
    // Houses 9 and 11 have exchanged signs, since Sagittarius, the usual place of house 9 here,
    // has no Jupiter star for the search to find.
    houses = housesSignifiedByPlanet(jupiter, cusps, defaults);
    EXPECT_EQ(houseListText(houses), QStringLiteral("4,9"));

    // Neither star, sub nor sub-sub lord of any cusp: the house it occupies.
    cusps = cuspsWhere([](int, const std::vector<int>& chain) { return !holds(chain, Ju, 3); });
    // Jupiter is put halfway between cusps 7 and 8 (indexes 6 and 7), well inside house 7.
    std::vector<ChartPoint> placed = planetsAt({0, 0, 0, 0, (cusps[6].kpCusp + cusps[7].kpCusp) / 2.0});
    houses = housesSignifiedByPlanet(placed[Ju], cusps, defaults);
    EXPECT_EQ(houseListText(houses), QStringLiteral("7"));
    // Levels 0, 1, 2, 0 never ask for the occupied house.
    houses = housesSignifiedByPlanet(placed[Ju], cusps, levels({0, 1, 2, 0}));
    EXPECT_EQ(houseListText(houses), QStringLiteral("-"));
}

// With elimination, a house is struck out when a house of the next list is 8th or 12th from it,
// counting the house itself as 1: from 3, house 10 is the 8th. The third list only strikes houses
// from the second and never appears in the result. A house present in both of the first two lists
// is shown once.
TEST(CombinedSignificators, StarLordHousesThenSubLordHousesWithTheOptionalElimination)
{
    struct Case {
        std::vector<int> star, sub, subSub;
        bool elimination;
        QString text;
    };
    const Case cases[] = {
        {{2, 7}, {9, 2}, {}, false, QStringLiteral("2,7,9")},
        {{2, 7}, {9}, {}, true, QStringLiteral("7,9")}, // 9 is 8th from 2
        {{3}, {2, 10}, {}, true, QStringLiteral("2,10")}, // 2 is 12th and 10 is 8th from 3
        {{3}, {2, 10}, {5}, true, QStringLiteral("2")}, // and 5 is 8th from 10
        {{5}, {5, 1}, {12}, true, QStringLiteral("5")}, // C takes 5 and 1 from B; A keeps 5
        {{}, {}, {}, true, QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::vector<int> combined = combineSignificatorHouses(c.star, c.sub, c.subSub, c.elimination);
        EXPECT_EQ(houseListText(combined), c.text);
    }
}

TEST(CuspalLinksTexts, LordTextsAndTitles)
{
    const VedicRenderContext english = [] {
        VedicRenderContext context = test::keyContext();
        context.translate = test::englishText;
        return context;
    }();
    // Jupiter is the sub lord alone at cusps 2, 5 and 11, and at the other cusps it is missing
    // from the first three levels. The default order therefore finds these three houses, while an
    // order asking only for star and sub-sub lordships finds none and, without level 3, does not
    // fall back on the occupied house.
    const auto cusps = cuspsWhere([](int h, const std::vector<int>& chain) {
        return (h == 2 || h == 5 || h == 11) ? chain[1] == Ju && chain[0] != Ju && chain[2] != Ju
                                             : !holds(chain, Ju, 3);
    });
    const std::vector<ChartPoint> planets = planetsAt({});
    const CuspalLinksData data {planets, cusps};
    EXPECT_EQ(lordWithHousesText(Ju, data, CuspalOrder {}, english), QStringLiteral("Ju (2,5,11)"));
    EXPECT_EQ(lordWithHousesText(Ju, data, levels({0, 2, 0, 2}), english), QStringLiteral("Ju (-)"));

    EXPECT_EQ(cuspalLinksTitle(KPChartSource::natal, CuspLinkObject::cuspalSignificationCusp, english),
        QStringLiteral("Natal Advanced Cuspal Signification (Cusp)"));
    EXPECT_EQ(cuspalLinksTitle(KPChartSource::movement, CuspLinkObject::cuspalPoints1, english),
        QStringLiteral("Movement Cuspal Points - SSL"));
    // The object's title never names the chart's kind: a horary chart still reads "Natal".
    CuspalLinksObjectState state;
    state.member = CuspLinkObject::cuspalSignificationCusp;
    const LayoutNode view = buildCuspalLinksObjectView(state, test::delhiAnalysis().get(), CuspalOrder {}, english);
    EXPECT_TRUE(test::nodeText(*findNode(view, QStringLiteral("vedic-title")))
                    .contains(QStringLiteral("Natal Advanced Cuspal Signification (Cusp)")));
}

CuspalLinksData delhiData(KPChartSource source = KPChartSource::natal)
{
    return cuspalLinksDataOf(source, *test::delhiAnalysis());
}

// For link levels 0, 1 and 2 the table grows by one lord column each: five columns, then six, then
// seven. Since each cusp has exactly one lord of a kind, the houses of a column must cover 1 to 12
// without gaps or repeats.
TEST(CuspalPointsTable, EveryCuspHasOneLordOfEachLevelAndTheNodesRuleNoSign)
{
    const CuspalLinksData data = delhiData();
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const auto rows = cuspalPointsRows(data, level, test::keyContext());
        const auto columns = cuspalPointsColumns(level);
        EXPECT_EQ(columns.size(), static_cast<size_t>(5 + level));
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[Ra][1], QStringLiteral("-"));
        EXPECT_EQ(rows[Ke][1], QStringLiteral("-"));
        // Columns 1 (sgl) to the one before "PositedIn": each cusp in exactly one row.
        for (size_t column = 1; column + 1 < columns.size(); ++column) {
            SCOPED_TRACE(columns[column].toStdString());
            // Indexed by house number, so slot 0 stays unused and is left out of the comparison
            // below.
            std::vector<int> seen(13, 0);
            for (const auto& row : rows) {
                if (row[column] == QStringLiteral("-")) {
                    continue;
                }
                for (const QString& house : row[column].split(QLatin1Char(','))) {
                    ++seen[static_cast<size_t>(house.toInt())];
                }
            }
            EXPECT_EQ(std::vector<int>(seen.begin() + 1, seen.end()), std::vector<int>(12, 1));
        }
        EXPECT_EQ(rows[Su].front(), QStringLiteral("Su"));
        EXPECT_EQ(columns.back(), QStringLiteral("PositedIn"));
    }
    EXPECT_EQ(cuspalPointsColumns(2),
        (std::vector<QString> {QStringLiteral("Planet"), QStringLiteral("sgl"), QStringLiteral("stl"),
            QStringLiteral("sl"), QStringLiteral("ssl"), QStringLiteral("sssl"), QStringLiteral("PositedIn")}));
    EXPECT_EQ(cuspalSignificanceColumns(0).size(), 4u);
    EXPECT_EQ(cuspalSignificanceColumns(2).size(), 6u);
}

// A house includes its own cusp and ends just before the next: 90.0° on cusp 4 is house 4, 89.999°
// is still house 3.
TEST(CuspalPointsTable, APlanetOnACuspIsPositedInThatHouse)
{
    const auto cusps = test::cuspsAt({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    const std::vector<ChartPoint> planets = planetsAt({90.0, 89.999});
    const auto rows = cuspalPointsRows({planets, cusps}, 0, test::keyContext());
    EXPECT_EQ(rows[Su].back(), QStringLiteral("4"));
    EXPECT_EQ(rows[Mo].back(), QStringLiteral("3"));
}

TEST(CuspalSignificanceTable, PositionalStrengthAndTheLinkLevels)
{
    const CuspalLinksData data = delhiData();
    const auto rows = cuspalSignificanceRows(data, 0, test::keyContext());
    for (const ChartPoint& planet : data.planets) {
        // A planet is tenanted when some planet, itself included, lies in one of its stars. It
        // then has no positional strength and its last cell is a dash; an untenanted planet gets
        // the cusps linked to it.
        const bool tenanted = std::any_of(data.planets.begin(), data.planets.end(),
            [&](const ChartPoint& p) { return pointStarLord(p) == planet.index; });
        const std::vector<int> strength = positionalStrengthHouses(planet.index, data.cusps, data.planets, 0);
        if (tenanted) {
            EXPECT_EQ(rows[static_cast<size_t>(planet.index)].back(), QStringLiteral("-")) << planet.index;
        } else {
            EXPECT_EQ(strength, cuspsLinkedToLord(planet.index, data.cusps, 0)) << planet.index;
        }
    }
    // The Moon in its own star: no positional strength of its own.
    const auto cusps = test::cuspsAt({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    const double inHasta = 165.0; // Hasta, the Moon's star
    // The others stand at 10° in Ashwini, a star of Ketu, so the Moon is the only planet in a Moon
    // star and loses its strength through its own position alone.
    const std::vector<ChartPoint> planets = planetsAt({10, inHasta, 10, 10, 10, 10, 10, 10, 10});
    EXPECT_TRUE(positionalStrengthHouses(Mo, cusps, planets, 2).empty());

    // A cusp whose sub-sub lord alone is Venus is Venus's from link level 1 on.
    const auto linked = cuspsWhere([](int h, const std::vector<int>& chain) {
        // Venus is kept out of the first four lords of the other cusps, because link level 2 looks
        // one lord deeper than level 1 and could otherwise pick up a second house.
        return h == 6 ? chain[2] == Ve && !holds(chain, Ve, 2) : !holds(chain, Ve, 4);
    });
    EXPECT_TRUE(cuspsLinkedToLord(Ve, linked, 0).empty());
    EXPECT_EQ(cuspsLinkedToLord(Ve, linked, 1), (std::vector<int> {6}));
    EXPECT_EQ(cuspsLinkedToLord(Ve, linked, 2), (std::vector<int> {6}));
}

// The Delhi analysis supplies differing layers, so comparing the first planet and the first cusp
// shows which layer each source reads. The loop then builds the view of each member with the link
// level that belongs to it.
TEST(CuspalLinksObject, SourcesAndMembers)
{
    const ChartAnalysis& analysis = *test::delhiAnalysis();
    // Movement reads the transit planets on the natal cusps, rotated the natal planets on the rotated cusps.
    const CuspalLinksData movement = delhiData(KPChartSource::movement);
    EXPECT_EQ(movement.planets.front().longitude, analysis.transitPoints->front().longitude);
    EXPECT_EQ(movement.cusps.front().kpCusp, analysis.natalCusps->front().kpCusp);
    const CuspalLinksData rotated = delhiData(KPChartSource::rotated);
    EXPECT_EQ(rotated.planets.front().longitude, analysis.natalPoints->front().longitude);
    EXPECT_EQ(rotated.cusps.front().kpCusp, analysis.rotatedCusps->front().kpCusp);

    for (int member = 0; member < memberCount<CuspLinkObject>(); ++member) {
        CuspalLinksObjectState state;
        state.member = *memberAt<CuspLinkObject>(member);
        state.settings.linkLevel = cuspalLinkLevel(state.member);
        const LayoutNode view = buildCuspalLinksObjectView(state, &analysis, CuspalOrder {}, test::keyContext());
        const auto cells = test::tableCellTexts(view);
        SCOPED_TRACE(member);
        ASSERT_FALSE(cells.empty());
        // One header row stands above twelve cusps for the cusp signification, and above nine
        // planets for the other members.
        EXPECT_EQ(cells.size(), state.member == CuspLinkObject::cuspalSignificationCusp ? 13u : 10u);
        // No cell reacts to a tap.
        forEachNode(
            view, [](const LayoutNode& n) { EXPECT_FALSE(n.key.contains(QLatin1Char(':'))) << n.key.toStdString(); });
    }
    EXPECT_EQ(cuspalLinkLevel(CuspLinkObject::cuspalSignificance2), 2);
    EXPECT_EQ(cuspalLinkLevel(CuspLinkObject::cuspalPoints1), 1);

    // Without an analysis: the titled, empty frame.
    const LayoutNode empty = buildCuspalLinksObjectView({}, nullptr, CuspalOrder {}, test::keyContext());
    EXPECT_TRUE(test::tableCellTexts(empty).empty());
    EXPECT_TRUE(findNode(empty, QStringLiteral("vedic-title")));
}

} // namespace
} // namespace kelvora

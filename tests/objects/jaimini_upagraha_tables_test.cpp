/*
 * Checks what is built for the cuspal aspects, the upagraha groups, the Jaimini aspects and the
 * Jaimini special points. The charts come from a fixture, from bare bodies placed by longitude,
 * from random positions with derived values, or from a full computation for a Delhi birth. A
 * builder turns such a chart into a LayoutNode tree, directly or through vedicObjectContent, and
 * the tests read texts, colours, fills and padding back out of it. Under the key context the
 * expected texts are translation keys rather than words.
 */
#include <random>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "astro/astro_names.h"
#include "astro/varga.h"
#include "objects/charts/chart_diagram_placements.h"
#include "objects/cuspal/cuspal_aspects_table.h"
#include "objects/positions/upagraha_tables.h"
#include "objects/relations/jaimini_tables.h"
#include "objects/relations/planetary_aspects_table.h"
#include "objects/vedic_object_content.h"
#include "objects/vedic_table_frame.h"
#include "support/chart_fixtures.h"
#include "support/chart_point_fixture.h"
#include "support/english_texts_fixture.h"
#include "vedic/sign_strengths.h"
#include "vedic_chart_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::nineBodies;
using test::paddingOf;
using test::tableCellTexts;
using test::tableOf;

// The content inputs of a chart with the key context and nothing drawn.
VedicContentInputs inputsOf(const ChartAnalysis* chart)
{
    // The inputs keep only the address of the chart, so the caller has to hold the chart for as
    // long as the inputs are used; the tests pass a local or the get() of a shared pointer they
    // still own.
    VedicContentInputs inputs;
    inputs.analysis = chart;
    inputs.context = keyContext();
    return inputs;
}

// The cell's rules: its right rule is the last child of a row wrapping the cell's column.
bool hasRightRule(const LayoutNode& cell)
{
    return !cell.children.empty() && cell.children.front().kind == LayoutKind::row;
}

// A nullopt result stands both for a cell without a paragraph and for a paragraph that sets no
// colour, so a comparison with a concrete colour fails in either case.
std::optional<quint32> textColor(const LayoutNode& cell)
{
    const LayoutNode* text = test::cellParagraph(cell);
    return text ? text->text.style->color : std::nullopt;
}

QString signNameKeyOf(double longitude)
{
    return signNameKey(signIndexOfLongitude(longitude));
}

// An analysis holding only natal points.
ChartAnalysis chartOfBodies(const std::vector<ChartPoint>& bodies)
{
    // The bodies are copied into a vector the analysis shares, and the fields not set here keep
    // their defaults. Code that needs cusps, day details or derived values must have them added
    // first, as randomJaiminiChart does.
    ChartAnalysis analysis;
    analysis.natalPoints = std::make_shared<const std::vector<ChartPoint>>(bodies);
    return analysis;
}

// Runs the full computation for the Delhi record with only the birth time replaced. The clock is
// pinned to one moment and the caches are local to the call, so two calls share no cached results
// and do not depend on the day the test runs.
std::shared_ptr<const ChartAnalysis> delhiAt(const QString& time)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    record->time = time;
    const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    ChartAnalysisCaches caches;
    return computeChartAnalysis(record, newSettings(), environment, caches);
}

// ---- Cuspal aspects

TEST(CuspalAspects, StrengthsByTheDistanceFromTheBodyToTheHouseMiddle)
{
    // Every body at 100°, the house middle d further on.
    struct Case {
        double d;
        std::vector<const char*> texts; // Sun … Ketu
    };
    // The columns that agree show the common curve; the one that differs shows a planet's full
    // aspect. Mars has 60 in place of 45 at 90° and 210°, Jupiter 60 in place of 30 at 120° and
    // 240°, Saturn 60 in place of 15 at 60° and 270°. From 180° to 300° the common value is (300 −
    // d) / 2, so 299° gives 0.50, and Saturn still has its extra 45 there. A strength of zero is
    // written as an empty text.
    const Case cases[] = {
        {180.0, {"60.00", "60.00", "60.00", "60.00", "60.00", "60.00", "60.00", "60.00", "60.00"}},
        {90.0, {"45.00", "45.00", "60.00", "45.00", "45.00", "45.00", "45.00", "45.00", "45.00"}},
        {270.0, {"15.00", "15.00", "15.00", "15.00", "15.00", "15.00", "60.00", "15.00", "15.00"}},
        {60.0, {"15.00", "15.00", "15.00", "15.00", "15.00", "15.00", "60.00", "15.00", "15.00"}},
        {120.0, {"30.00", "30.00", "30.00", "30.00", "60.00", "30.00", "30.00", "30.00", "30.00"}},
        {240.0, {"30.00", "30.00", "30.00", "30.00", "60.00", "30.00", "30.00", "30.00", "30.00"}},
        {210.0, {"45.00", "45.00", "60.00", "45.00", "45.00", "45.00", "45.00", "45.00", "45.00"}},
        {299.0, {"0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "45.50", "0.50", "0.50"}},
        {300.0, {"", "", "", "", "", "", "", "", ""}},
        {0.0, {"", "", "", "", "", "", "", "", ""}},
        {29.0, {"", "", "", "", "", "", "", "", ""}},
    };
    const std::vector<ChartPoint> bodies = nineBodies(std::vector<double>(9, 100.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        HouseCusp house;
        house.kpCusp = 0.0; // the middle, not the cusp, is aspected
        // For d = 270 the sum 370° wraps to 10°. Had the cusp at 0° been read instead, the
        // distance would be 260° in each case and the texts could not vary with d.
        house.bhavaMiddle = std::fmod(100.0 + c.d, 360.0);
        const std::vector<QString> texts = aspectStrengthTexts(cuspalAspectStrengths(house, bodies));
        ASSERT_EQ(texts.size(), 9u);
        for (std::size_t j = 0; j < 9; ++j) {
            EXPECT_EQ(texts[j], QLatin1String(c.texts[j])) << j;
        }
    }
}

TEST(CuspalAspects, TheBaseCurveIsContinuousAtItsRangeLimits)
{
    // With the Sun at 0° the house middle is itself the distance. The Sun follows the common
    // curve; Saturn would not do, as its 45.50 at 299° is gone at 300°.
    const std::vector<ChartPoint> sun = nineBodies({0.0});
    const auto strengthAt = [&](double d) {
        HouseCusp house;
        house.bhavaMiddle = d;
        return cuspalAspectStrengths(house, sun)[0];
    };
    for (double limit : {30.0, 60.0, 90.0, 120.0, 150.0, 180.0, 300.0}) {
        SCOPED_TRACE(limit);
        // Where two pieces of the curve meet, the strength moves only by about the size of the
        // step, 1e-9, so the tolerance of 1e-6 leaves ample room.
        EXPECT_NEAR(strengthAt(limit - 1e-9), strengthAt(limit), 1e-6);
    }
}

TEST(CuspalAspects, EveryCellIsRuledOnItsRightButTheSunsHeaderCell)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    VedicObjectSettings settings;
    settings.borderWidth = 2.0;
    settings.borderColor = 0xFF112233;
    VedicRenderContext context = keyContext();
    context.bodyColor = [](int body) { return std::optional<quint32>(0xFF000000u + static_cast<quint32>(body)); };
    const LayoutNode frame = vedicObjectCuspalAspects(settings, chart, context);
    EXPECT_EQ(
        findNode(frame, QStringLiteral("vedic-title"))->children.front().text.text, QStringLiteral("cuspalAspects"));
    const LayoutNode& table = tableOf(frame);
    ASSERT_EQ(table.children.size(), 13u);
    EXPECT_EQ(table.columnWidths.size(), 10u);

    const std::vector<QStringList> rows = tableCellTexts(frame);
    EXPECT_EQ(
        rows[0], (QStringList {"", "sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu", "ketu"}));
    const LayoutNode& header = table.children[0];
    for (int column = 0; column < 10; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(hasRightRule(header.children[column]), column != 1);
        EXPECT_EQ(paddingOf(header.children[column]).top, 1.0);
        EXPECT_EQ(paddingOf(header.children[column]).left, column == 0 ? 5.0 : 3.0);
        EXPECT_TRUE(header.children[column].fill.has_value());
    }
    EXPECT_EQ(textColor(header.children[3]), 0xFF000002u); // Mars in its body colour
    for (std::size_t r = 1; r < table.children.size(); ++r) {
        const LayoutNode& row = table.children[r];
        for (const LayoutNode& cell : row.children) {
            EXPECT_TRUE(hasRightRule(cell));
            EXPECT_EQ(paddingOf(cell).top, 0.0);
        }
        EXPECT_EQ(row.children[0].fill.has_value(), r % 2 == 0); // body row r − 1 is odd
    }
    // First house: middle 95°; the Moon at 33.5° lies 61.5° behind it, Mars at 250.25° 204.75°.
    EXPECT_EQ(rows[1][0], QStringLiteral("i"));
    // The common curve has 15.00 at 60° and 45.00 at 90°, one unit a degree between them, so 61.5°
    // gives 15 + 1.5.
    EXPECT_EQ(rows[1][2], QStringLiteral("16.50"));
    // (300 − 204.75) / 2 = 47.625, shown rounded up. Mars has its full aspect at 210°, which this
    // distance has not reached.
    EXPECT_EQ(rows[1][3], QStringLiteral("47.63"));
    EXPECT_EQ(rows[12][0], QStringLiteral("xii"));
}

// ---- Upagrahas

TEST(DhoomaadiTable, RowsOfTheShadowPointsWithTheirStarLords)
{
    // A Sun at 10° puts the first point 133°20' further on, at 143°20'. That is 10° into Purva
    // Phalguni, which begins at 133°20', and with quarters of 3°20' the point stands exactly where
    // the fourth one starts.
    const std::array<double, 5> points = computeShadowPoints(10.0);
    const LayoutNode frame = dhoomaadiTable({}, points, keyContext());
    const std::vector<QStringList> rows = tableCellTexts(frame);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (QStringList {"upagrahas", "lord", "Sign", "Degree", "nakshatra"}));
    // Dhooma at 143°20': the star lord of Purva Phalguni, not the sign lord of Leo.
    EXPECT_EQ(rows[1], (QStringList {"dhooma", "Ve", "leo", "23°20'00\"", "purvaPhalguni 4"}));
    QStringList names;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        names << rows[i][0];
    }
    EXPECT_EQ(names, (QStringList {"dhooma", "vyatipata", "parivesha", "chapa", "upaketu"}));
    EXPECT_EQ(tableOf(frame).columnWidths[4].flex, 3.0);
    EXPECT_EQ(
        findNode(frame, QStringLiteral("vedic-title"))->children.front().text.text, QStringLiteral("dhoomaadiGroup"));

    VedicRenderContext english = keyContext();
    english.translate = test::englishText;
    EXPECT_EQ(tableCellTexts(dhoomaadiTable({}, points, english))[1][4], QStringLiteral("Purva Phalguni 4"));
}

// The rule under test is that sign and degree come from one rounded longitude. Rounding the degree
// alone would print 30° or pair 00°00'00" with the sign before it.
TEST(DhoomaadiTable, ASignIsTheOneItsRoundedDegreeTextBelongsTo)
{
    // The upaketu of a Sun at 0° falls a hair below Pisces and reads 00°00'00": Pisces, not Aquarius.
    const double points[] = {329.9999999999997, 329.9, 330.0};
    const std::vector<QStringList> rows = tableCellTexts(dhoomaadiTable({}, points, keyContext()));
    EXPECT_EQ(rows[1][2], QStringLiteral("pisces"));
    EXPECT_EQ(rows[1][3], QStringLiteral("00°00'00\""));
    // 329.9° lies 29.9° into Aquarius, which is 29°54'00" without a carry, so the sign must not
    // move.
    EXPECT_EQ(rows[2][2], QStringLiteral("aquarius"));
    EXPECT_EQ(rows[2][3], QStringLiteral("29°54'00\""));
    EXPECT_EQ(rows[3][2], QStringLiteral("pisces"));
    EXPECT_EQ(upagrahaLongitudeTexts(59.9999999999, keyContext()).signKey, QStringLiteral("gemini"));
}

TEST(UpagrahaTables, TheLordCellKeepsTheThemesTextColour)
{
    VedicObjectSettings settings;
    settings.foregroundColor = 0xFF204080;
    VedicRenderContext context = keyContext();
    context.themeBaseColor = 0xFF101010;
    const double points[] = {143.5, 200.0};
    PlanetDayPart part;
    part.planet = 6;
    // Both frames live in the braced list until the loop ends, so the references into them stay
    // valid; the span likewise points at the local part.
    for (const LayoutNode& frame :
        {dhoomaadiTable(settings, points, context), gulikaadiTable(settings, std::span(&part, 1), context)}) {
        const LayoutNode& table = tableOf(frame);
        const LayoutNode& row = table.children[1];
        EXPECT_EQ(textColor(row.children[0]), settings.foregroundColor);
        EXPECT_EQ(textColor(row.children[1]), context.themeBaseColor);
        EXPECT_EQ(textColor(row.children[2]), settings.foregroundColor);
        EXPECT_EQ(textColor(table.children[0].children[1]), settings.foregroundColor); // the header's
    }
}

TEST(GulikaadiTable, RowsRunKaalavelaToGulikaWhateverTheirOrderInTime)
{
    // The fixture keeps its parts out of planet order.
    const ChartAnalysis chart = test::vedicFixtureChart();
    const std::vector<QStringList> rows
        = tableCellTexts(vedicObjectContent(VedicObject::gulikaadiGroup, {}, inputsOf(&chart)));
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0],
        (QStringList {"upagrahas", "lord", "duration", "Sign", "Degree", "nakshatra", "Sign", "Degree", "nakshatra"}));
    const char* names[] = {"kaalavela", "paridhi", "mrityu", "ardhaprahara", "yamakantam", "kodanda", "gulika"};
    const char* lords[] = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa"};
    // Here j is the planet index, Sun to Saturn. The fixture's part of planet j starts with the
    // ascendant in sign j, so the sign cell shows that name, lord and longitude moved together
    // into the row.
    for (int j = 0; j < 7; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(rows[j + 1][0], QLatin1String(names[j]));
        EXPECT_EQ(rows[j + 1][1], QLatin1String(lords[j]));
        EXPECT_EQ(rows[j + 1][3], signNameKeyOf(10.0 + 30.0 * j));
    }

    PlanetDayPart part;
    part.start = momentOfUtc(2024, 3, 3, 6, 0, 0);
    part.end = momentOfUtc(2024, 3, 3, 7, 30, 0, 999999); // seconds are cut, not rounded
    EXPECT_EQ(segmentTimeRange(part), QStringLiteral("06:00:00 - 07:30:00"));
    // No parts: the header alone.
    EXPECT_EQ(tableCellTexts(gulikaadiTable({}, {}, keyContext())).size(), 1u);
}

TEST(GulikaadiTable, DayAndNightBirthsShowTheirOwnParts)
{
    struct Case {
        const char* time;
        bool day;
    };
    for (const Case& c : {Case {"16:00:15", true}, Case {"23:10:00", false}}) {
        SCOPED_TRACE(c.time);
        const auto analysis = delhiAt(QLatin1String(c.time));
        const ChartDayDetails& details = *analysis->natalDetails;
        ASSERT_EQ(details.sunrise().isDayBirth, c.day);
        std::vector<PlanetDayPart> parts = analysis->natalValues->planetDayParts;
        ASSERT_EQ(parts.size(), 7u);
        const std::vector<QStringList> rows
            = tableCellTexts(vedicObjectContent(VedicObject::gulikaadiGroup, {}, inputsOf(analysis.get())));
        ASSERT_EQ(rows.size(), 8u);
        for (const PlanetDayPart& part : parts) {
            SCOPED_TRACE(part.planet);
            // The parts may come in another order than the rows, so the row is found by planet,
            // with one added for the heading: Saturn, 6, is row 7.
            const QStringList& row = rows[static_cast<std::size_t>(part.planet) + 1];
            EXPECT_EQ(row[2], segmentTimeRange(part));
            if (c.day) {
                EXPECT_GE(part.start, details.sunrise().localSunrise);
                // The end is compared strictly, so the latest of the seven parts must finish
                // before sunset: they do not fill the whole day. The night case asks the same of
                // the next sunrise.
                EXPECT_LT(part.end, details.sunrise().localSunset);
            } else {
                EXPECT_GE(part.start, details.sunrise().localSunset);
                EXPECT_LT(part.end, details.sunrise().nextLocalSunrise);
            }
            const UpagrahaLongitudeTexts start = upagrahaLongitudeTexts(part.ascendantAtStart, keyContext());
            const UpagrahaLongitudeTexts end = upagrahaLongitudeTexts(part.ascendantAtEnd, keyContext());
            EXPECT_EQ(row.mid(3),
                (QStringList {start.signKey, start.degree, start.nakshatra, end.signKey, end.degree, end.nakshatra}));
        }
    }
}

// ---- Jaimini aspects

TEST(JaiminiAspects, LinesNameTheAspectedPointsInListOrder)
{
    // The Moon in Aries, Mars in Leo, Saturn in Scorpio, the others with the Moon.
    const ChartAnalysis chart = chartOfBodies(nineBodies({5.0, 10.0, 130.0, 15.0, 20.0, 25.0, 220.0, 28.0, 29.0}));
    const ChartPoint& moon = chart.natalPoints->at(1);
    // Aries is movable and aspects the fixed signs except its neighbour Taurus, so Leo with Mars
    // and Scorpio with Saturn count, while the points in Aries itself do not.
    EXPECT_EQ(jaiminiAspectedPoints(moon, chart), (std::vector<int> {2, 6}));
    EXPECT_EQ(jaiminiAspectLine(moon, chart, keyContext()), QStringLiteral("Mo -  Ma, Sa"));
    EXPECT_EQ(jaiminiAspectLine(chart.natalPoints->at(2), chart, keyContext()),
        QStringLiteral("Ma -  Su, Mo, Me, Ju, Ve, Ra, Ke"));
}

// The cases cover both halves of the rule: a movable and a fixed sign aspect each other unless
// they are adjacent, and a dual sign aspects the other duals but not itself.
TEST(JaiminiAspects, TheSignRuleBetweenPairsOfPoints)
{
    struct Case {
        const char* what;
        double a;
        double b;
        bool aspect;
    };
    const Case cases[] = {
        {"Aries and Leo", 10.0, 130.0, true},
        {"Aries and Taurus, adjacent", 10.0, 40.0, false},
        {"Aries and Libra, both movable", 10.0, 190.0, false},
        {"Aries and Gemini, movable and dual", 10.0, 70.0, false},
        {"Gemini and Pisces, both dual", 70.0, 340.0, true},
        {"the same dual sign", 70.0, 80.0, false},
        {"Leo and Cancer, the sign before", 130.0, 100.0, false},
        {"Leo and Capricorn", 130.0, 280.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Body 0 at a, body 5 at b, the others in a's sign, which body 0 does not aspect.
        std::vector<double> longitudes(9, c.a);
        // Body 5 is moved last, over the common filling. In the first case the list is 10°
        // throughout with 130° at index 5, so a hit on 5 can only come from the sign pair tested.
        longitudes[5] = c.b;
        const ChartAnalysis chart = chartOfBodies(nineBodies(longitudes));
        const auto& points = *chart.natalPoints;
        const auto contains = [](const std::vector<int>& list, int body) {
            return std::find(list.begin(), list.end(), body) != list.end();
        };
        EXPECT_EQ(contains(jaiminiAspectedPoints(points[0], chart), 5), c.aspect);
        EXPECT_EQ(contains(jaiminiAspectedPoints(points[5], chart), 0), c.aspect); // mutual
    }
}

// Opposite signs share their modality, and movable or fixed signs do not aspect their own kind, so
// two points 180° apart see each other only in dual signs.
TEST(JaiminiAspects, TheNodesAspectEachOtherInDualSignsOnly)
{
    for (double rahu : {70.0, 160.0, 10.0, 40.0}) {
        SCOPED_TRACE(rahu);
        // Five degrees more stays in the same sign in the four cases, 165° in Virgo for example,
        // so the planets are not aspected and Ketu is the only possible hit.
        std::vector<double> longitudes(9, rahu + 5.0); // the seven planets in Rahu's sign
        longitudes[7] = rahu;
        longitudes[8] = std::fmod(rahu + 180.0, 360.0);
        const ChartAnalysis chart = chartOfBodies(nineBodies(longitudes));
        const bool dual = signModality(static_cast<int>(rahu / 30.0)) == 2;
        const std::vector<int> fromRahu = jaiminiAspectedPoints(chart.natalPoints->at(7), chart);
        EXPECT_EQ(fromRahu == std::vector<int> {8}, dual);
        EXPECT_EQ(fromRahu.empty(), !dual);
    }
}

TEST(JaiminiAspects, CandidatesComeFromThePointsOwnLayer)
{
    ChartAnalysis chart = chartOfBodies(nineBodies(std::vector<double>(9, 10.0)));
    // In transit Mars stands in Leo, aspected from Aries.
    std::vector<double> transit(9, 10.0);
    transit[2] = 130.0;
    chart.transitPoints = std::make_shared<const std::vector<ChartPoint>>(nineBodies(transit));
    EXPECT_EQ(jaiminiAspectedPoints(chart.transitPoints->at(0), chart), (std::vector<int> {2}));
    EXPECT_TRUE(jaiminiAspectedPoints(chart.natalPoints->at(0), chart).empty());
    // A point of no layer reads the natal points.
    ChartPoint loose = chart.transitPoints->at(0);
    // The copy has the same values as the transit Sun but another address, and its result differs,
    // so it is the address that decides the layer. Callers have to pass a reference into the
    // chart's transit vector to get transit aspects.
    EXPECT_TRUE(jaiminiAspectedPoints(loose, chart).empty());
}

TEST(JaiminiAspects, TwoHeadedGroupsInAPaddedColumn)
{
    // Gemini and Sagittarius hold the Sun and Jupiter; Aries the Moon, Leo Mars; the rest in Virgo
    // with Mercury, which the duals aspect too.
    const ChartAnalysis chart
        = chartOfBodies(nineBodies({70.0, 10.0, 130.0, 160.0, 250.0, 165.0, 170.0, 175.0, 178.0}));
    VedicObjectSettings settings;
    settings.foregroundColor = 0xFF304050;
    const LayoutNode frame = jaiminiAspectsList(settings, chart, keyContext());
    EXPECT_FALSE(findNode(frame, QStringLiteral("vedic-table")));
    const LayoutNode* list = findNode(frame, QStringLiteral("vedic-list"));
    ASSERT_TRUE(list);
    QStringList texts;
    std::vector<int> weights;
    forEachNode(*list, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            texts << n.text.text;
            weights.push_back(n.text.style->fontWeight.value_or(0));
            EXPECT_EQ(n.text.style->color, settings.foregroundColor);
        }
    });
    // Mercury in Virgo names only the Sun and Jupiter, since the four points sharing its sign are
    // not aspected. The Moon in Aries and Mars in Leo form the second group.
    EXPECT_EQ(texts,
        (QStringList {"aspectDualsigns", "Su -  Me, Ju, Ve, Sa, Ra, Ke", "Me -  Su, Ju", "Ju -  Su, Me, Ve, Sa, Ra, Ke",
            "Ve -  Su, Ju", "Sa -  Su, Ju", "Ra -  Su, Ju", "Ke -  Su, Ju", "aspectOthersigns", "Mo -  Ma",
            "Ma -  Mo"}));
    EXPECT_EQ(weights, (std::vector<int> {700, 400, 400, 400, 400, 400, 400, 400, 700, 400, 400}));
    const LayoutNode* padding = nullptr;
    forEachNode(*list, [&](const LayoutNode& n) {
        if (!padding && n.kind == LayoutKind::padding) {
            padding = &n;
        }
    });
    ASSERT_TRUE(padding);
    EXPECT_EQ(padding->padding, Insets::all(5.0));

    // All nine in one sign: the two headings alone.
    const ChartAnalysis together = chartOfBodies(nineBodies(std::vector<double>(9, 200.0)));
    QStringList alone;
    // The frame is a temporary that lives until the whole call has finished, long enough for the
    // node found inside it.
    forEachNode(*findNode(jaiminiAspectsList({}, together, keyContext()), QStringLiteral("vedic-list")),
        [&](const LayoutNode& n) {
            if (n.kind == LayoutKind::paragraph) {
                alone << n.text.text;
            }
        });
    EXPECT_EQ(alone, (QStringList {"aspectDualsigns", "aspectOthersigns"}));
}

// ---- Jaimini special points

// A chart of random bodies with its karakas, sign strengths and flags, equal houses from a random
// ascendant and a random birth time in the day.
ChartAnalysis randomJaiminiChart(std::mt19937& random)
{
    // The generator is the caller's, so successive calls give different charts and a fixed seed
    // repeats the run. The standard fixes the output of std::mt19937 but not that of the
    // distributions, so tests built on this chart check rules and not exact positions.
    std::uniform_real_distribution<double> longitude(0.0, 360.0);
    std::vector<double> longitudes;
    for (int i = 0; i < 9; ++i) {
        longitudes.push_back(longitude(random));
    }
    ChartAnalysis chart = chartOfBodies(nineBodies(longitudes));
    const std::vector<ChartPoint>& bodies = *chart.natalPoints;
    const double ascendant = longitude(random);
    std::vector<HouseCusp> houses;
    for (int h = 0; h < 12; ++h) {
        HouseCusp house;
        house.index = h;
        // An ascendant of 350° gives 350° for h = 0 and wraps to 20° for h = 1.
        house.kpCusp = std::fmod(ascendant + 30.0 * h, 360.0);
        house.bhavaMiddle = house.kpCusp;
        houses.push_back(house);
    }
    chart.natalCusps = std::make_shared<const std::vector<HouseCusp>>(houses);
    auto values = std::make_shared<NatalDerivedValues>();
    values->charaKarakas = charaKarakas(bodies, KarakaScheme::karaka8);
    values->signStrengths = signStrengths(bodies, values->charaKarakas);
    values->signFlags = signOccupancyFlags(bodies);
    chart.natalValues = values;
    auto details = std::make_shared<ChartDayDetails>();
    // Puts the Sun half a degree behind its birth position; adding 359.5 instead of subtracting
    // 0.5 keeps the value from going negative, so 0.2° becomes 359.7°. The emplace creates the
    // sunrise record that the next line writes to.
    details->sunriseDay.emplace().sunAtSunrise = std::fmod(longitudes[0] + 359.5, 360.0);
    details->sunriseDay->ghatisSinceSunrise = std::uniform_real_distribution<double>(0.0, 60.0)(random);
    chart.natalDetails = details;
    return chart;
}

TEST(JaiminiSpecialPoints, EightLabelledRowsInTheDefaultBodyStyle)
{
    std::mt19937 random(35);
    const ChartAnalysis chart = randomJaiminiChart(random);
    VedicObjectSettings settings;
    const LayoutNode frame = vedicObjectJaiminiSpecialPoints(settings, chart, keyContext());
    const std::vector<QStringList> rows = tableCellTexts(frame);
    ASSERT_EQ(rows.size(), 8u);
    QStringList labels;
    for (const QStringList& row : rows) {
        labels << row[0];
    }
    EXPECT_EQ(labels,
        (QStringList {"horaLagna", "varnada", "pranpada", "arudha", "upapada", "brahma", "maheshvara", "rudra"}));
    const LayoutNode& table = tableOf(frame);
    EXPECT_EQ(table.columnWidths[0].flex, 1.0);
    EXPECT_EQ(table.columnWidths[1].flex, 2.0);
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        const LayoutNode& row = table.children[static_cast<std::size_t>(r)];
        EXPECT_EQ(row.children[0].fill.has_value(), r % 2 == 1);
        EXPECT_EQ(row.children[1].fill.has_value(), r % 2 == 1);
        EXPECT_EQ(paddingOf(row.children[0]), (Insets {5.0, 0.0, 5.0, 0.0}));
        EXPECT_EQ(paddingOf(row.children[1]), Insets::all(3.0));
    }
    EXPECT_EQ(findNode(frame, QStringLiteral("vedic-title"))->children.front().text.text,
        QStringLiteral("jaiminiSpecialPoints"));
}

TEST(JaiminiSpecialPoints, TextsOfSignsDegreesAndBodies)
{
    JaiminiSpecialPoints points;
    points.horaLagna = 95.5;
    // A plain integer means a sign in varnada, arudha and upapada: 3 is Cancer, 11 Pisces, 0
    // Aries.
    points.varnada = 3;
    points.pranapada = 329.9999999999997; // reads 00°00'00" of Pisces
    points.arudha = 11;
    points.upapada = 0;
    // In these three fields the integer is a body: 5 Venus, 8 Ketu, 6 Saturn.
    points.brahma = 5;
    points.maheshvara = 8;
    points.rudra = 6;
    EXPECT_EQ(jaiminiSpecialPointTexts(points, keyContext()),
        (std::vector<QString> {
            "cancer 05°30'00\"", "cancer", "pisces 00°00'00\"", "pisces", "aries", "venus", "ketu", "saturn"}));
}

TEST(JaiminiSpecialPoints, ValuesFollowTheBirthTimeAndTheCharts)
{
    std::mt19937 random(108);
    ChartAnalysis chart = randomJaiminiChart(random);
    const auto& bodies = *chart.natalPoints;
    const auto& houses = *chart.natalCusps;
    // The chart shares its details, so a change goes into a fresh copy that is then put in their
    // place.
    auto details = std::make_shared<ChartDayDetails>(*chart.natalDetails);
    // At sunrise the hora lagna is the first house's middle; an hour later the Sun plus 30°.
    details->sunriseDay->ghatisSinceSunrise = 0.0;
    chart.natalDetails = details;
    // At exactly zero ghatis the value comes from the first house and not from the Sun, so this
    // start is a case of its own.
    EXPECT_NEAR(*jaiminiSpecialPointsOf(chart).horaLagna, *houses[0].bhavaMiddle, 1e-9);
    details = std::make_shared<ChartDayDetails>(*details);
    details->sunriseDay->ghatisSinceSunrise = 2.5;
    chart.natalDetails = details;
    // 2.5 ghatis × 24 minutes = 60 minutes, worth one sign.
    EXPECT_NEAR(*jaiminiSpecialPointsOf(chart).horaLagna, std::fmod(bodies[0].longitude + 30.0, 360.0), 1e-9);

    // The arudha and the upapada are the padas the "bhavaPadas" and "upapadaLagnaJaimini" charts
    // place for the first and the twelfth house.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const ChartAnalysis other = randomJaiminiChart(random);
        const JaiminiSpecialPoints points = jaiminiSpecialPointsOf(other);
        // House indexes count from zero. Only the sign of the diagram point is compared, since the
        // special point holds a sign and no degree.
        const auto padaSign = [&](const char* key, std::size_t house) {
            return signIndexOfLongitude(chartDiagramPoints(QLatin1String(key), other).points.at(house).longitude);
        };
        EXPECT_EQ(points.arudha, padaSign("bhavaPadas", 0));
        EXPECT_EQ(points.upapada, padaSign("upapadaLagnaJaimini", 11));
        // Saturn and the nodes hand Brahma over to Mars, Mercury and Jupiter.
        EXPECT_GE(points.brahma, 0);
        // Index 5 is Venus, so Saturn, Rahu and Ketu are excluded for Brahma. Rudra may be Saturn
        // but no node, and Maheshvara may be a node too.
        EXPECT_LE(points.brahma, 5);
        EXPECT_GE(points.rudra, 0);
        EXPECT_LE(points.rudra, 6);
        EXPECT_GE(points.maheshvara, 0);
        EXPECT_LE(points.maheshvara, 8);
    }
}

TEST(JaiminiSpecialPoints, AChartLackingItsValuesShowsAnEmptyFrame)
{
    std::mt19937 random(1);
    ChartAnalysis chart = randomJaiminiChart(random);
    // The same gap shows in two ways: the calculation throws StateError, while the object builder
    // still returns a frame, with its title and no table.
    chart.natalDetails.reset();
    EXPECT_THROW(jaiminiSpecialPointsOf(chart), StateError);
    const LayoutNode frame = vedicObjectContent(VedicObject::jaiminiSpecialPoints, {}, inputsOf(&chart));
    EXPECT_TRUE(findNode(frame, QStringLiteral("vedic-title")));
    EXPECT_FALSE(findNode(frame, QStringLiteral("vedic-table")));
}

// On a day without sunrise (polar day or night) the three points reckoned from it show the
// solar-event text and the five others stand.
TEST(JaiminiSpecialPoints, ADayWithoutSunriseLeavesOutOnlyThePointsOfTheSunrise)
{
    std::mt19937 random(3);
    ChartAnalysis chart = randomJaiminiChart(random);
    const JaiminiSpecialPoints daily = jaiminiSpecialPointsOf(chart);
    auto details = std::make_shared<ChartDayDetails>(*chart.natalDetails);
    details->sunriseDay.reset();
    chart.natalDetails = details;
    const JaiminiSpecialPoints polar = jaiminiSpecialPointsOf(chart);
    // An optional tests true when it holds a value, even a sign index of 0, so this checks for
    // absence and not for Aries.
    EXPECT_FALSE(polar.horaLagna || polar.varnada || polar.pranapada);
    EXPECT_EQ(polar.arudha, daily.arudha);
    EXPECT_EQ(polar.brahma, daily.brahma);
    const std::vector<QString> texts = jaiminiSpecialPointTexts(polar, keyContext());
    for (const std::size_t row : {0u, 1u, 2u}) {
        EXPECT_EQ(texts[row], QStringLiteral("solarEventUnavailable"));
    }
    EXPECT_EQ(texts[3], jaiminiSpecialPointTexts(daily, keyContext())[3]);
}

TEST(JaiminiSpecialPoints, TheDelhiChartsArudhaIsItsBhavaPadaOfTheFirstHouse)
{
    const auto analysis = delhiAt(QStringLiteral("16:00:15"));
    const std::vector<QStringList> rows
        = tableCellTexts(vedicObjectContent(VedicObject::jaiminiSpecialPoints, {}, inputsOf(analysis.get())));
    ASSERT_EQ(rows.size(), 8u);
    const int pada
        = signIndexOfLongitude(chartDiagramPoints(QStringLiteral("bhavaPadas"), *analysis).points.at(0).longitude);
    // The start of the sign stands for the whole sign: a pada of 11 gives 330° and the key
    // "pisces".
    EXPECT_EQ(rows[3][1], signNameKeyOf(pada * 30.0));
    for (const char* never : {"saturn", "rahu", "ketu"}) {
        EXPECT_NE(rows[5][1], QLatin1String(never));
    }
}

TEST(JaiminiTables, EveryKeyShownHasAnEnglishText)
{
    std::mt19937 random(7);
    const ChartAnalysis chart = randomJaiminiChart(random);
    ChartAnalysis withUpagrahas = test::vedicFixtureChart();
    VedicContentInputs inputs;
    inputs.context = keyContext();
    inputs.context.translate = test::englishText;
    QStringList unknown;
    for (VedicObject kind : {VedicObject::cuspalAspects, VedicObject::dhoomaadiGroup, VedicObject::gulikaadiGroup,
             VedicObject::jaiminiAspects, VedicObject::jaiminiSpecialPoints}) {
        // The special points need the sunrise details and derived values of the random chart. That
        // chart has no planet day parts, so the gulikaadi table would show its heading alone; it
        // gets the fixture chart instead.
        inputs.analysis = kind == VedicObject::jaiminiSpecialPoints || kind == VedicObject::jaiminiAspects
            ? &chart
            : &withUpagrahas;
        forEachNode(vedicObjectContent(kind, {}, inputs), [&](const LayoutNode& n) {
            if (n.kind == LayoutKind::paragraph && n.text.text.contains(QLatin1Char('?'))) {
                unknown << n.text.text;
            }
        });
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char(' ')).toStdString();
}

} // namespace
} // namespace kelvora

/*
 * Checks the Jamakol chart, its tables and the object that frames them, from one fixed question
 * time. fixtureChart gives the raw inputs, jamakolObjectState turns them and the settings into a
 * state, and the builders make LayoutNode trees from these. The later tests start one step higher,
 * with a chart analysis that passes through buildJamakolObject. Tests that need a special position
 * overwrite fields of the computed state, so such a state need not agree with the chart beside it.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "common/math_util.h"
#include "kp/jamakol_signs.h"
#include "objects/jamakol/jamakol_chart.h"
#include "objects/jamakol/jamakol_object.h"
#include "objects/jamakol/jamakol_tables.h"
#include "settings/app_settings.h"
#include "support/english_texts_fixture.h"
#include "support/fake_measurer.h"
#include "vedic_table_texts.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// A question at 15:30 on the clock of a place 5 h 30 min east, on Tuesday 5 March 2024: sunrise
// 06:40, sunset 18:25, next sunrise 06:39.
JamakolChartInputs fixtureChart()
{
    JamakolChartInputs chart;
    chart.question = momentOfUtc(2024, 3, 5, 10, 0);
    // Local times are held as moments whose UTC reading shows the local clock, so the two question
    // times differ by the place's offset of 5 h 30 min.
    chart.localQuestion = momentOfUtc(2024, 3, 5, 15, 30);
    chart.localSunrise = momentOfUtc(2024, 3, 5, 6, 40);
    chart.localSunset = momentOfUtc(2024, 3, 5, 18, 25);
    chart.nextLocalSunrise = momentOfUtc(2024, 3, 6, 6, 39);
    chart.maandiAscendant = 77.0;
    const double longitudes[] = {321.5, 12.25, 275.0, 300.1, 45.0, 330.0, 333.3, 355.0, 175.0};
    for (int body = 0; body < 9; ++body) {
        ChartPoint point;
        point.index = body;
        point.longitude = longitudes[body];
        // Body 2 is Mars, 7 and 8 are Rahu and Ketu, so the labels can show a planet with the
        // retrograde letter and nodes without it.
        point.retrograde = body == 2 || body >= 7;
        chart.positions.push_back(point);
    }
    return chart;
}

JamakolContext englishContext()
{
    JamakolContext context;
    context.translate = [](const QString& key) { return test::englishText(key); };
    context.baseStyle.fontSize = 14.0;
    return context;
}

JamakolState fixtureState(const AppSettings& settings = AppSettings())
{
    const JamakolChartInputs chart = fixtureChart();
    const std::optional<JamakolState> state = jamakolObjectState(&chart, &settings);
    // ASSERT_TRUE needs a void function, so a missing state is recorded with EXPECT_TRUE and a
    // default one is returned, which spares a read of an empty optional.
    EXPECT_TRUE(state);
    return state.value_or(JamakolState());
}

QString texts(const LayoutNode& node)
{
    return test::nodeText(node);
}

std::vector<QStringList> rowsOf(const LayoutNode& root)
{
    return test::tableCellTexts(root, QStringLiteral("jamakol-table"));
}

// The pointer returned leads into the tree passed in, so it is valid only while that tree lives;
// null means no paragraph.
const LayoutNode* firstParagraph(const LayoutNode& root)
{
    const LayoutNode* found = nullptr;
    forEachNode(root, [&](const LayoutNode& n) {
        if (!found && n.kind == LayoutKind::paragraph) {
            found = &n;
        }
    });
    return found;
}

LayoutNode analysisTable(JamakolObject kind, const Json& properties = Json::object(),
    const JamakolState& state = fixtureState(), const JamakolChartInputs& chart = fixtureChart())
{
    return buildJamakolAnalysisTable(properties, state, chart, kind, englishContext());
}

} // namespace

TEST(JamakolTables, FrameShadesTheHeadingAndEvenRows)
{
    JamakolContext context = englishContext();
    context.accentColor = 0xFF102030;
    const LayoutNode table
        = buildJamakolTable({{"h1", "h2"}, {"a", "b"}, {"c", "d"}}, {1.3, 2.7}, context, /*headingRow=*/true);
    EXPECT_EQ(table.key, "jamakol-table");
    ASSERT_EQ(table.columnWidths.size(), 2u);
    EXPECT_DOUBLE_EQ(table.columnWidths[1].flex, 2.7);
    ASSERT_EQ(table.children.size(), 3u);
    EXPECT_EQ(table.children[0].key, "jamakol-table-heading");
    // The alpha of the accent colour is replaced and its RGB kept: 10 % of 255 rounds to 26, 0x1A,
    // and 4 % to 10, 0x0A.
    EXPECT_EQ(*table.children[0].children[0].fill, 0x1A102030u); // 10 %
    EXPECT_FALSE(table.children[1].children[0].fill);
    EXPECT_EQ(*table.children[2].children[0].fill, 0x0A102030u); // 4 %
    EXPECT_EQ(firstParagraph(table.children[0].children[1])->text.style->fontWeight, 700);
    EXPECT_EQ(firstParagraph(table.children[1].children[0])->text.style->fontWeight, 700);
    EXPECT_EQ(firstParagraph(table.children[1].children[1])->text.style->fontWeight, 400);

    // Without a heading, row 0 is an ordinary even row: it takes the light shade and no key, and
    // an empty width list leaves the columns unset.
    const LayoutNode plain = buildJamakolTable({{"a", "b"}, {"c", "d"}}, {}, context, false);
    EXPECT_EQ(*plain.children[0].children[0].fill, 0x0A102030u);
    EXPECT_TRUE(plain.children[0].key.isEmpty());
    EXPECT_TRUE(plain.columnWidths.empty());
}

TEST(JamakolTables, SignAndDegreeTakesTheShownSign)
{
    const JamakolContext context = englishContext();
    // 29°59'59.7" of Taurus reads as the start of Gemini, not 00°00'00" of Taurus.
    EXPECT_EQ(signAndDegreeText(30.0 + 29.0 + 59.0 / 60.0 + 59.7 / 3600.0, context), "Gemini 00°00'00\"");
    EXPECT_EQ(signAndDegreeText(123.5, context), "Leo 03°30'00\"");
    // The missing 0.00001° is 0.036", so the text rounds to 360° and both degree and sign wrap to
    // the start of Aries.
    EXPECT_EQ(signAndDegreeText(359.99999, context), "Aries 00°00'00\"");
}

TEST(JamakolTables, DateTimesOnTheLocalClock)
{
    JamakolContext context = englishContext();
    const JamakolChartInputs chart = fixtureChart();
    const Moment instant = momentOfUtc(2024, 3, 5, 20, 45, 7);
    EXPECT_EQ(formatJamakolDateTime(instant, chart, context), "06/03/2024 02:15:07");
    context.monthFirstDate = true;
    EXPECT_EQ(formatJamakolDateTime(instant, chart, context), "03/06/2024 02:15:07");
}

TEST(JamakolTables, PositionsRowsAndHouses)
{
    const JamakolContext context = englishContext();
    const std::vector<QStringList> withMaandi = rowsOf(buildJamakolPositionsTable(fixtureState(), context));
    ASSERT_EQ(withMaandi.size(), 13u);
    EXPECT_EQ(
        withMaandi[0], (QStringList {"Planet", "Longitude", "Nakshatra", "House", "Arudam Bhava", "Kavippu Bhava"}));
    EXPECT_EQ(withMaandi[1][0], "Udayam");
    EXPECT_EQ(withMaandi[1][3], "1");
    EXPECT_EQ(withMaandi[4][0], "Maandi");
    EXPECT_EQ(withMaandi[5][0], "Sun");
    EXPECT_EQ(withMaandi[12][0], "Rahu");

    AppSettings settings;
    settings.jamakolMaandiMethod = JamakolMaandiMethod::chartAscendant;
    JamakolChartInputs chart = fixtureChart();
    // With this method Maandi comes from the chart's ascendant, and a NaN there means there is
    // none. The state itself must still exist, as the next line dereferences it; only the Maandi
    // row goes, which moves the Sun up to row 4.
    chart.maandiAscendant = std::numeric_limits<double>::quiet_NaN();
    const JamakolState noMaandi = *jamakolObjectState(&chart, &settings);
    const std::vector<QStringList> rows = rowsOf(buildJamakolPositionsTable(noMaandi, context));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[4][0], "Sun");
    // Each point is in house 1 counted from its own sign.
    EXPECT_EQ(rows[2][4], "1");
    EXPECT_EQ(rows[3][5], "1");
}

TEST(JamakolTables, CalculationDetails)
{
    const JamakolContext context = englishContext();
    const JamakolChartInputs chart = fixtureChart();
    const std::vector<QStringList> clock = rowsOf(formatJamakolDetails(fixtureState(), chart, context));
    QStringList labels;
    for (const QStringList& row : clock) {
        labels << row[0];
    }
    EXPECT_EQ(labels, (QStringList {"Maandi", "Jamam", "Jamam period", "Surya Veedhi", "Udayam", "Arudam", "Kavippu"}));
    // 15:30 is 530 minutes into a day of 705: the seventh jamam, 6 × 88.125 minutes after sunrise
    // to 7 × 88.125 (16:56:52.5, shown to the second).
    EXPECT_EQ(clock[1][1], "Day 7");
    EXPECT_EQ(clock[2][1], "05/03/2024 15:28:45 – 05/03/2024 16:56:52");

    JamakolState tamil = fixtureState();
    tamil.arudamNumber = 27;
    // Sign index 4 is Leo, day 11 of 31. The 732 minutes shared by twelve signs give 61 for a
    // sign; the ten days gone use 61 × 10 / 31 = 19.677419 of them, and 41.322581 remain.
    tamil.tamilSignMinutes = tamilSignMinutes({4, 11, 31}, 732min);
    const std::vector<QStringList> rows = rowsOf(formatJamakolDetails(tamil, chart, context));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], (QStringList {"Arudam number", "27"}));
    EXPECT_EQ(rows[5], (QStringList {"Tamil date", "Leo · 11 / 31"}));
    EXPECT_EQ(rows[6][1], "61");
    EXPECT_EQ(rows[7][1], "19.677419");
    EXPECT_EQ(rows[8][1], "41.322581");
}

TEST(JamakolTables, DignitiesAspectsAndFriendships)
{
    const std::vector<QStringList> dignities = rowsOf(analysisTable(JamakolObject::jamakolDignities));
    ASSERT_EQ(dignities.size(), 9u);
    EXPECT_EQ(dignities[8][0], "Rahu");
    EXPECT_EQ(dignities[8][2], "—");

    const std::vector<QStringList> aspects = rowsOf(analysisTable(JamakolObject::jamakolAspects));
    // Rows 1 to 8 are the eight planets of the ring, marked "Jama", and rows 9 to 17 the nine of
    // the sky, so the sky's Venus, body 5, is row 14.
    ASSERT_EQ(aspects.size(), 18u);
    EXPECT_EQ(aspects[1][0], "Jama Su");
    EXPECT_EQ(aspects[9][0], "Su");
    // The sky's Venus, Saturn and Rahu share Pisces; Mercury and the Sun share Aquarius.
    EXPECT_TRUE(aspects[14][1].endsWith("Sa, Ra"));
    EXPECT_TRUE(aspects[9][1].contains("Me"));

    const std::vector<QStringList> friends = rowsOf(analysisTable(JamakolObject::jamakolRelationships));
    // Seven planets on both axes, without the nodes. The relation is read from row to column and
    // need not be mutual: the Moon's row is neutral to Saturn, while Saturn's row holds the Moon
    // an enemy.
    ASSERT_EQ(friends.size(), 8u);
    EXPECT_EQ(friends[0], (QStringList {"Planet", "Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa"}));
    EXPECT_EQ(
        friends[2], (QStringList {"Mo", "Friend", "Own sign", "Neutral", "Friend", "Neutral", "Neutral", "Neutral"}));
    EXPECT_EQ(friends[7][2], "Enemy");
}

TEST(JamakolTables, FindingsAndTheQuestionHouse)
{
    struct Case {
        Json properties;
        const char* check;
    };
    // A missing house falls back to 10, a fraction is cut, and numbers outside 1 to 12 are drawn
    // to the nearer end: 0 becomes 1 and 14 becomes 12.
    const Case cases[] = {
        {Json::object(), "Kavippu in Karya Bhava (10)"},
        {Json {{"questionHouse", 0}}, "Kavippu in Karya Bhava (1)"},
        {Json {{"questionHouse", 14}}, "Kavippu in Karya Bhava (12)"},
        {Json {{"questionHouse", 4.7}}, "Kavippu in Karya Bhava (4)"},
    };
    for (const Case& c : cases) {
        const std::vector<QStringList> rows = rowsOf(analysisTable(JamakolObject::jamakolFindings, c.properties));
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[2][0], c.check);
    }

    // Udayam in Aries; Mars exalted in Capricorn in both layers.
    JamakolState state = fixtureState();
    // 10° is in Aries, whose lord is Mars, and Capricorn is the tenth sign from there, so one
    // position of Mars answers both the exaltation and the house rule.
    state.udayam = 10.0;
    state.kavippu = 100.0;
    state.arudam = 40.0;
    state.maandi.reset();
    // The ring has its own order, in which Mars is index 1, here 290°; in the sky's positions Mars
    // is index 2. A change to one layer must use that layer's index.
    state.ringLongitudes = {200.0, 290.0, 170.0, 230.0, 25.0, 200.0, 140.0, 95.0};
    JamakolChartInputs chart = fixtureChart();
    chart.positions[2].longitude = 295.0;
    chart.positions[6].longitude = 200.0;
    const std::vector<QStringList> rows
        = rowsOf(analysisTable(JamakolObject::jamakolFindings, Json::object(), state, chart));
    EXPECT_EQ(rows[0], (QStringList {"Rule", "Present", "Phala"}));
    EXPECT_EQ(rows[6], (QStringList {"Udayam lord in Uchcha", "Yes", "Anukula Phala"}));
    EXPECT_EQ(rows[1], (QStringList {"Kavippu in Udayam", "No", "—"}));
    EXPECT_EQ(rows[7][1], "Yes"); // Mars in the 10th
}

TEST(JamakolTables, MotionShowsNoContactPastTheEnd)
{
    JamakolState state = fixtureState();
    state.ringMethod = JamakolRingMethod::solarHalf;
    // The first planet is 10° on from the Udayam and still approaching. The second is 200° on, and
    // the table gives it the 20° beyond a half circle as already crossed.
    state.ringLongitudes = {state.udayam + 10.0, state.udayam + 200.0, 0, 45, 90, 135, 180, 225};
    const std::vector<QStringList> rows = rowsOf(analysisTable(JamakolObject::jamakolMotion, Json::object(), state));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1][0], "Sun");
    EXPECT_EQ(rows[1][1], "Approaching");
    EXPECT_EQ(rows[1][2], "10°00'00\"");
    // At 720 / 705 degrees a minute, 10° takes about 9.8 minutes, so contact falls near 15:40,
    // well before the 18:25 sunset. The 200° below take about 196 minutes, to 18:46.
    EXPECT_NE(rows[1][3], "-");
    // 200 degrees at 720 / 705 degrees a minute meet after the day's sunset.
    EXPECT_EQ(rows[2][1], "Crossed");
    EXPECT_EQ(rows[2][2], "20°00'00\"");
    EXPECT_EQ(rows[2][3], "-");
}

TEST(JamakolChart, BandAndCells)
{
    const JamakolChartGeometry large = jamakolChartGeometry({1000, 1000});
    EXPECT_DOUBLE_EQ(large.band, 36.0);
    // The band runs along both sides, so a cell is (1000 − 2 × 36) / 4 = 232, and (200 − 2 × 12) /
    // 4 = 44 in the small chart.
    EXPECT_DOUBLE_EQ(large.cellWidth, 232.0);
    EXPECT_DOUBLE_EQ(large.cellHeight, 232.0);
    const JamakolChartGeometry small = jamakolChartGeometry({200, 200});
    EXPECT_DOUBLE_EQ(small.band, 12.0);
    EXPECT_DOUBLE_EQ(small.cellWidth, 44.0);

    const LayoutNode grid = buildJamakolChartGrid({1000, 1000}, fixtureState(), fixtureChart(), englishContext());
    EXPECT_EQ(grid.key, "jamakol-chart-grid");
    // Cells are numbered row by row in a grid of four by four: 0 is the top left corner, 15 the
    // bottom right. Number 5 lies in the middle block, which holds no sign.
    const LayoutNode* pisces = findNode(grid, "jamakol-sign-cell-0");
    ASSERT_TRUE(pisces);
    EXPECT_EQ(pisces->position, QPointF(36, 36));
    EXPECT_TRUE(texts(*pisces).startsWith("Pisces · "));
    const LayoutNode* virgo = findNode(grid, "jamakol-sign-cell-15");
    ASSERT_TRUE(virgo);
    EXPECT_EQ(virgo->position, QPointF(3 * 232 + 36, 3 * 232 + 36));
    EXPECT_FALSE(findNode(grid, "jamakol-sign-cell-5"));
}

TEST(JamakolChart, RingLabelsStandBesideTheirSigns)
{
    JamakolState state = fixtureState();
    for (int k = 0; k < 8; ++k) {
        // The ring positions lie 0.00001° short of whole values, so the text rounds up while the
        // place follows the true longitude. For k = 0 this parts the two: the label reads 0°00′00″
        // and yet stands beside Pisces. signAndDegreeText does the opposite and names the sign of
        // the rounded text.
        state.ringLongitudes[static_cast<size_t>(k)] = posMod(359.99999 - 45.0 * k, 360.0);
    }
    const LayoutNode grid = buildJamakolChartGrid({1000, 1000}, state, fixtureChart(), englishContext());
    struct Case {
        int k;
        QPointF at;
        QString text;
    };
    const Case cases[] = {
        {0, {0, 36}, QString::fromUtf8("Su 0°00′00″")}, // Pisces: left band, top slot
        {1, {0, 36 + 232}, QString::fromUtf8("Ma 315°00′00″")}, // Aquarius
        {3, {36 + 232, 1000 - 36}, QString::fromUtf8("Me 225°00′00″")}, // Scorpio: bottom, column 1
        {5, {1000 - 36, 36 + 2 * 232}, QString::fromUtf8("Sa 135°00′00″")}, // Leo: right, row 2
        {7, {36 + 2 * 232, 0}, QString::fromUtf8("Ra 45°00′00″")}, // Taurus: top, column 2
    };
    for (const Case& c : cases) {
        const LayoutNode* label = findNode(grid, QStringLiteral("jamakol-outer-planet-%1").arg(c.k));
        ASSERT_TRUE(label);
        EXPECT_EQ(*label->position, c.at) << c.k;
        EXPECT_TRUE(texts(*label).contains(c.text)) << texts(*label).toStdString();
    }
    EXPECT_EQ(jamakolRingDegreeText(123.0 + 4.0 / 60 + 5.0 / 3600), QString::fromUtf8("123°04′05″"));
}

TEST(JamakolChart, MarkersAndRetrogradeLabels)
{
    const JamakolContext context = englishContext();
    const LayoutNode grid = buildJamakolChartGrid({800, 800}, fixtureState(), fixtureChart(), context);
    for (const char* marker : {"jamakol-marker-UD", "jamakol-marker-AR", "jamakol-marker-KV", "jamakol-marker-Md"}) {
        EXPECT_TRUE(findNode(grid, QLatin1String(marker))) << marker;
    }
    QString all = texts(grid);
    EXPECT_TRUE(all.contains("MaR")); // a retrograde Mars
    EXPECT_TRUE(all.contains("Ra")); // Rahu and Ketu retrograde, shown without "R"
    // The nodes are retrograde in the fixture as well, so these two lines show that the letter is
    // held back for them and not merely unset.
    EXPECT_FALSE(all.contains("RaR"));
    EXPECT_FALSE(all.contains("KeR"));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Day · Jamam 7")));
    EXPECT_TRUE(all.contains("2024-03-05 15:30:00"));

    JamakolState noMaandi = fixtureState();
    noMaandi.maandi.reset();
    const LayoutNode without = buildJamakolChartGrid({800, 800}, noMaandi, fixtureChart(), context);
    EXPECT_FALSE(findNode(without, "jamakol-marker-Md"));
    EXPECT_FALSE(texts(without).contains("Md "));
}

namespace {

// A chart analysis that holds only what the Jamakol object reads.
std::shared_ptr<ChartAnalysis> fixtureAnalysis(std::optional<int> arudamNumber = std::nullopt)
{
    // Copies the fixture's times and positions into the fields of an analysis, so both routes
    // describe one question. The sunrise record is optional and is created by the emplace; the
    // three lines after it write into it.
    const JamakolChartInputs chart = fixtureChart();
    auto details = std::make_shared<ChartDayDetails>();
    details->utMoment = chart.question;
    details->localMoment = chart.localQuestion;
    details->sunriseDay.emplace().localSunrise = chart.localSunrise;
    details->sunriseDay->localSunset = chart.localSunset;
    details->sunriseDay->nextLocalSunrise = chart.nextLocalSunrise;
    details->sunriseDay->maandiLongitude = chart.maandiAscendant;
    details->arudamNumber = arudamNumber;
    auto analysis = std::make_shared<ChartAnalysis>();
    analysis->natalDetails = details;
    analysis->natalPoints = std::make_shared<const std::vector<ChartPoint>>(chart.positions);
    return analysis;
}

// Analysis and settings may be null, which the object answers with a message. The title and the
// body translate through separate contexts, so both are given the same function.
LayoutNode objectView(const Json& properties, const ChartAnalysis* analysis, const AppSettings* settings,
    double width = 500, double height = 400)
{
    const DesignObject object("[#j]", "JamakolWidget", 0, 0, width, height, 0, properties);
    JamakolObjectInputs inputs;
    inputs.analysis = analysis;
    inputs.settings = settings;
    inputs.context = englishContext();
    inputs.titleContext.translate = inputs.context.translate;
    return buildJamakolObject(object, inputs);
}

} // namespace

TEST(JamakolObjectView, KindsAndUnavailableTexts)
{
    const auto analysis = fixtureAnalysis();
    const AppSettings settings;
    // A negative, too large or non-numeric type is treated like 0, the chart, instead of failing.
    for (const Json& type : {Json(9), Json(-1), Json("x"), Json(0)}) {
        const LayoutNode view = objectView(Json {{"objectType", type}}, analysis.get(), &settings);
        EXPECT_TRUE(findNode(view, "jamakol-chart-grid")) << type.dump();
        EXPECT_EQ(texts(*findNode(view, "vedic-title")), "Jamakol Chart");
    }
    const LayoutNode findings = objectView(Json {{"objectType", 7}}, analysis.get(), &settings);
    EXPECT_EQ(texts(*findNode(findings, "vedic-title")), "Prashna Phala");
    EXPECT_TRUE(findNode(findings, "jamakol-table"));

    const QString jamakol = "Calculate a chart with valid sunrise and sunset times to view Jamakol.";
    const QString vakya = "Vakya calculation is not yet available.";
    AppSettings vakyaSettings;
    vakyaSettings.jamakolUdayamMethod = JamakolUdayamMethod::roundedVakyaMonth;
    AppSettings tamilSettings;
    tamilSettings.jamakolUdayamMethod = JamakolUdayamMethod::roundedTamilMonth;
    // Kept in a variable because the cases store raw pointers. 200 is not accepted as an Arudam
    // number, while 27 at the end of the test is.
    const auto badNumber = fixtureAnalysis(200);
    struct Case {
        const ChartAnalysis* analysis;
        const AppSettings* settings;
        QString text;
    };
    // The order of the checks shows here: a missing analysis is reported before the Vakya method,
    // as the second row has it, and Vakya gets its own text only when there is a chart to work on.
    const Case cases[] = {
        {nullptr, &settings, jamakol},
        {nullptr, &vakyaSettings, jamakol},
        {analysis.get(), nullptr, jamakol},
        {analysis.get(), &vakyaSettings, vakya},
        {analysis.get(), &tamilSettings, jamakol}, // no Tamil solar date in the analysis
        {badNumber.get(), &settings, jamakol},
    };
    for (const Case& c : cases) {
        const LayoutNode view = objectView(Json {{"objectType", 3}}, c.analysis, c.settings);
        const LayoutNode* message = findNode(view, "jamakol-unavailable");
        ASSERT_TRUE(message);
        EXPECT_EQ(texts(*message), c.text);
        EXPECT_FALSE(findNode(view, "jamakol-table"));
    }
    // The temporary analysis lives to the end of this statement, which covers the build and the
    // search.
    EXPECT_TRUE(findNode(objectView(Json {{"objectType", 3}}, fixtureAnalysis(27).get(), &settings), "jamakol-table"));
}

TEST(JamakolObjectView, FrameAndTheScaledMessage)
{
    const auto analysis = fixtureAnalysis();
    const AppSettings settings;
    const LayoutNode titled = objectView(Json::object(), analysis.get(), &settings, 500, 400);
    const LayoutNode* body = findNode(titled, "jamakol-body");
    ASSERT_TRUE(body);
    // The title takes 24 and a further 2, leaving 374; with a border of 1 on either side the grid
    // gets 374 − 2 = 372 by 500 − 2 = 498. Without a title the body has the full 400.
    EXPECT_DOUBLE_EQ(*body->height, 400.0 - 24.0 - 2.0);
    EXPECT_DOUBLE_EQ(body->radius, 8.0);
    EXPECT_DOUBLE_EQ(body->border->width, 1.0);
    EXPECT_TRUE(body->clip);
    const LayoutNode* grid = findNode(titled, "jamakol-chart-grid");
    EXPECT_DOUBLE_EQ(*grid->width, 498.0);
    EXPECT_DOUBLE_EQ(*grid->height, 372.0);

    const LayoutNode untitled = objectView(Json {{"showTitle", false}}, analysis.get(), &settings, 500, 400);
    EXPECT_FALSE(findNode(untitled, "vedic-title"));
    EXPECT_DOUBLE_EQ(*findNode(untitled, "jamakol-body")->height, 400.0);

    // 640 wide, scaled as a whole to the smaller of the two ratios.
    test::FakeMeasurer measurer;
    JamakolContext context = englishContext();
    const LayoutNode wide = jamakolUnavailableView("x", {320, 400}, context, &measurer);
    EXPECT_DOUBLE_EQ(wide.children[0].scale, 0.5);
    const LayoutNode flat = jamakolUnavailableView("x", {640, 8.4}, context, &measurer);
    EXPECT_DOUBLE_EQ(flat.children[0].scale, 0.5); // one line of 14 × 1.2 = 16.8
    // The width before scaling remains 640: the text is laid out at that width and only then
    // shrunk.
    EXPECT_DOUBLE_EQ(*flat.children[0].children[0].width, 640.0);
}

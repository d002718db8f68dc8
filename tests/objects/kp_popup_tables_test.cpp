/*
 * Checks the tables shown in the KP popups for cusps, bodies, dasas and detailed lords. delhiData
 * copies the Delhi analysis, applies a test's changes and turns it into popup data, and the table
 * builders then return layout trees that runsOf, textOf and cellText read back. Most expected
 * values are recomputed from the same analysis with the lower-level KP functions, so the tests
 * compare two routes to one answer. Rows follow the order natal, transit, movement, progression,
 * and data.rows uses the same order from index 0. In most tables row 0 is the heading, so chart r
 * stands in table row r + 1.
 */
#include <map>

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "dasa/kp_dasa_periods.h"
#include "kp/lord_houses.h"
#include "objects/kp/kp_popup_tables.h"
#include "support/chart_point_fixture.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "vedic/chart_kind.h"

namespace kelvora {
namespace {

constexpr quint32 kText = 0xFF202020;
constexpr quint32 kAlert = 0xFFE53935;
constexpr quint32 kSuccess = 0xFF43A047;

KpLordCellStyle englishStyle(bool largeScreen = true)
{
    KpLordCellStyle style;
    style.textColor = kText;
    style.borderColor = 0xFFCCCCCC;
    style.context.largeScreen = largeScreen;
    style.context.translate = test::englishText;
    style.context.errorColor = kAlert;
    style.context.successColor = kSuccess;
    // Adding one gives body 0 the value 0xFF000010 instead of plain black, and each body its own
    // colour, none of them equal to the text, alert or success colour.
    style.context.bodyColor
        = [](int body) -> std::optional<quint32> { return 0xFF000000u + static_cast<quint32>((body + 1) << 4); };
    return style;
}

// The Delhi chart's analysis with the given changes, read as the popups read it.
KpPopupData delhiData(const std::function<void(ChartAnalysis&)>& change = {}, QString kind = QStringLiteral("natal"))
{
    // A copy is changed, so the analysis handed out by the fixture stays as it is for other tests.
    // The copy still shares its lists of points and cusps, so a change must replace such a list
    // and not edit it in place.
    auto analysis = std::make_shared<ChartAnalysis>(*test::delhiAnalysis());
    if (change) {
        // The change has to come before kpPopupDataOf, so that what is derived there already
        // reflects it.
        change(*analysis);
    }
    return kpPopupDataOf(analysis, std::move(kind));
}

// Every paragraph of a node, depth first, as plain text with its first coloured run's colour.
struct TextRun {
    QString text;
    quint32 color = 0;
};
// Adds one entry for each non-empty span, not one per paragraph. An index into the result
// therefore counts spans across the whole node, in walk order.
std::vector<TextRun> runsOf(const LayoutNode& node)
{
    std::vector<TextRun> runs;
    forEachNode(node, [&](const LayoutNode& n) {
        if (n.kind != LayoutKind::paragraph) {
            return;
        }
        const auto add = [&](const TextSpan& span) {
            if (!span.text.isEmpty()) {
                runs.push_back({span.text, span.style && span.style->color ? *span.style->color : 0u});
            }
        };
        add(n.text);
        for (const TextSpan& child : n.text.children) {
            add(child);
        }
    });
    return runs;
}

// Joins the runs with nothing between them, so text from neighbouring cells or paragraphs runs
// together. Prefix checks on a whole popup depend on this.
QString textOf(const LayoutNode& node)
{
    QString text;
    for (const TextRun& run : runsOf(node)) {
        text += run.text;
    }
    return text;
}

// Returns the first table met in the walk, which is the outer one if tables are nested. The node
// must contain a table and must outlive the returned reference.
const LayoutNode& tableIn(const LayoutNode& node)
{
    const LayoutNode* table = nullptr;
    forEachNode(node, [&](const LayoutNode& n) {
        if (!table && n.kind == LayoutKind::table) {
            table = &n;
        }
    });
    EXPECT_NE(table, nullptr);
    return *table;
}

QString cellText(const LayoutNode& node, size_t row, size_t column)
{
    // at() throws when a row or column is absent, so a table that is too small fails the test
    // instead of reading past its end.
    return textOf(tableIn(node).children.at(row).children.at(column));
}

QString housesOf(const std::vector<KpSignificatorRow>& rows, int body)
{
    // The rows are indexed by body number, so body 0 reads the Sun's houses.
    std::vector<int> houses = rows.at(static_cast<size_t>(body)).houses;
    return formatHouseList(houses);
}

TEST(KpCuspPopupTables, TitleNamesTheNatalSubLordWithItsNatalHouses)
{
    const KpPopupData data = delhiData();
    const ChartAnalysis& analysis = *data.analysis;
    // Index 0 is the cusp of house 1. Its sub lord and that lord's houses are worked out here from
    // the points and cusps, independently of the rows stored in the popup data.
    const int sub = cuspSubLord(analysis.natalCusps->at(0));
    const auto natalRows = kpHouseSignifications(*analysis.natalPoints, *analysis.natalCusps);
    EXPECT_EQ(kpCuspSubLordTitle(data, 0),
        QStringLiteral("- ") + bodyLabel(sub) + QStringLiteral(" (") + housesOf(natalRows, sub) + QLatin1Char(')'));
}

TEST(KpCuspPopupTables, DetailRowsReadEachKindsCuspAndMovementReadsTheNatalCuspWithItsOwnHouses)
{
    const KpPopupData data = delhiData();
    const KpLordCellStyle style = englishStyle();
    const LayoutNode details = cuspDetailsTable(data, 0, style);
    const ChartAnalysis& analysis = *data.analysis;
    EXPECT_EQ(cellText(details, 0, 1), QStringLiteral("Sign"));
    const std::vector<QString> labels {"Natal", "Transit", "Movement", "Progression"};
    // The natal cusp appears twice because the movement row takes its lords from it. Only the
    // houses in brackets differ, as they come from data.rows[2].
    const HouseCusp* cusps[] = {&analysis.natalCusps->at(0), &analysis.transitCusps->at(0), &analysis.natalCusps->at(0),
        &analysis.progressionCusps->at(0)};
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cellText(details, r + 1, 0), labels[r]);
        const int star = cuspStarLord(*cusps[r]);
        // Column 3 holds the star lord followed by its houses in that row's own chart, so a table
        // that used the natal houses throughout would fail here.
        EXPECT_EQ(cellText(details, r + 1, 3),
            test::englishText(bodyLabel(star)) + QStringLiteral(" (") + housesOf(data.rows[r], star)
                + QLatin1Char(')'));
    }
}

TEST(KpCuspPopupTables, HouseCellsToneTheRelationAndShowTheNatalCuspsLords)
{
    const KpPopupData data = delhiData();
    const KpLordCellStyle style = englishStyle();
    struct Case {
        // h is a cusp index counted from 0, while g is a house number counted from 1.
        int h;
        int g;
        const char* relation;
        quint32 tone;
    };
    // The relation counts houses inclusively from h + 1 to g and wraps at 12: for h = 1 and g = 1,
    // (1 - 2 + 12) % 12 + 1 is 12, hence "12th to 2nd". That case is plain while "12th to 1st" is
    // in the alert colour, so the count alone does not decide the tone.
    for (const Case& c : {Case {0, 1, "(1st to 1st)", kSuccess}, Case {0, 8, "(8th to 1st)", kAlert},
             Case {0, 12, "(12th to 1st)", kAlert}, Case {1, 1, "(12th to 2nd)", kText}}) {
        SCOPED_TRACE(c.relation);
        const std::vector<TextRun> runs = runsOf(cuspSubLordHouseCell(data, c.h, c.g, style));
        // The six runs are the house, a dash, the star lord, a separator, the sub lord and the
        // relation. Only the first and last are checked for the tone.
        ASSERT_EQ(runs.size(), 6u);
        EXPECT_EQ(runs[0].text, QString::number(c.g));
        EXPECT_EQ(runs[0].color, c.tone);
        EXPECT_EQ(runs[1].text, QStringLiteral(" - "));
        // House numbers start at 1 and the list at 0, so house 12 reads index 11.
        const HouseCusp& cusp = data.analysis->natalCusps->at(static_cast<size_t>(c.g - 1));
        EXPECT_EQ(runs[2].text, bodyLabel(cuspStarLord(cusp)));
        EXPECT_EQ(runs[4].text, bodyLabel(cuspSubLord(cusp)));
        EXPECT_EQ(runs[5].text, QLatin1String(c.relation));
        EXPECT_EQ(runs[5].color, c.tone);
    }
}

TEST(KpCuspPopupTables, SubLordTableHasALinePerLongestColumnWithTheSameLordsForAHouseInEveryColumn)
{
    KpPopupData data = delhiData();
    const KpLordCellStyle style = englishStyle();
    // Every kind the natal significations, so that the same houses appear in several columns.
    data.rows[1] = data.rows[2] = data.rows[3] = data.rows[0];
    const LayoutNode table = subLordSignificationsTable(data, 0, style);
    const auto lines = cuspSubLordHouseRows(
        0, *data.analysis->natalCusps, *data.analysis->transitCusps, *data.analysis->progressionCusps, data.rows);
    // The extra row is the heading, which is also why table row r is compared with lines[r - 1].
    ASSERT_EQ(tableIn(table).children.size(), lines.size() + 1);
    std::map<QString, QString> lordsOfHouse;
    int repeats = 0;
    for (size_t r = 1; r < tableIn(table).children.size(); ++r) {
        for (size_t c = 0; c < 4; ++c) {
            const std::vector<TextRun> runs = runsOf(tableIn(table).children[r].children[c]);
            if (runs.empty()) {
                // Columns differ in length, and a short one is padded. A cell without text is
                // accepted only where the computed line has no house for that column.
                EXPECT_FALSE(lines[r - 1][c]);
                continue;
            }
            const QString lords = runs[2].text + runs[3].text + runs[4].text;
            // emplace keeps the lords stored first for a house. A later cell with the same house
            // does not overwrite them, so it is compared with the first one and counted as a
            // repeat.
            const auto [it, added] = lordsOfHouse.emplace(runs[0].text, lords);
            repeats += added ? 0 : 1;
            EXPECT_EQ(it->second, lords) << "house " << runs[0].text.toStdString();
        }
    }
    // Guards against an empty proof: if no house occurred twice, the comparison above would only
    // have compared values with themselves.
    EXPECT_GT(repeats, 0);
}

TEST(KpCuspPopupTables, AHoraryChartLabelsTheFirstRowsOfTheLargeTablesOnly)
{
    const KpPopupData data = delhiData({}, QStringLiteral("horary"));
    const KpLordCellStyle large = englishStyle();
    EXPECT_EQ(cellText(cuspDetailsTable(data, 0, large), 1, 0), QStringLiteral("Horary"));
    EXPECT_EQ(cellText(generalSignificatorsTable(data, 0, large), 1, 0), QStringLiteral("Horary"));
    // This table has one column per chart, so the chart's label is in the heading row. The other
    // three have one row per chart and carry it in row 1.
    EXPECT_EQ(cellText(subLordSignificationsTable(data, 0, large), 0, 0), QStringLiteral("Horary"));
    EXPECT_EQ(cellText(planetLordshipsTable(data, 0, large), 1, 0), QStringLiteral("Horary"));
    // The compact boxes always say "Natal".
    const QString compact = textOf(kpCuspPopupContent(data, 0, englishStyle(false)));
    EXPECT_TRUE(compact.startsWith(QStringLiteral("Natal"))) << compact.left(40).toStdString();
    EXPECT_FALSE(compact.contains(QStringLiteral("Horary")));
}

TEST(KpCuspPopupTables, GeneralSignificatorColumnsHoldTheListsTheirHeadingsName)
{
    const KpPopupData data = delhiData();
    const LayoutNode table = generalSignificatorsTable(data, 0, englishStyle());
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("In Star of Occupants"));
    EXPECT_EQ(cellText(table, 0, 4), QStringLiteral("Owner"));
    const HouseSignificators natal = houseSignificatorsOf(*data.analysis->natalPoints, *data.analysis->natalCusps, 0);
    QString occupants;
    for (const int body : natal.occupants) {
        // The cell writes a space after each body, including the last, so the expected text must
        // end in one too.
        occupants += test::englishText(bodyLabel(body)) + QLatin1Char(' ');
    }
    EXPECT_EQ(cellText(table, 1, 2), occupants);
    // For house significators, movement means natal points against transit cusps. This differs
    // from the cusp details, where the movement row keeps the natal cusp.
    const HouseSignificators movement
        = houseSignificatorsOf(*data.analysis->natalPoints, *data.analysis->transitCusps, 0);
    EXPECT_EQ(cellText(table, 3, 4), test::englishText(bodyLabel(movement.owner)) + QLatin1Char(' '));
}

TEST(KpBodyPopupTables, TitlesNameTheGrahasWithTheirNatalHousesAndTheOthersAlone)
{
    const KpPopupData data = delhiData();
    const KpLordCellStyle style = englishStyle();
    // Bodies from 9 upwards get the bare name, without even an empty pair of brackets.
    EXPECT_EQ(kpBodyTitleText(data, 9, style.context), QStringLiteral("Uranus"));
    EXPECT_EQ(kpBodyTitleText(data, 12, style.context), QStringLiteral("Fortuna"));
    KpPopupData empty = data;
    // A graha without houses keeps its brackets, so "Mars ()" stays distinct from the bare names
    // above.
    empty.rows[0][2].houses.clear();
    EXPECT_EQ(kpBodyTitleText(empty, 2, style.context), QStringLiteral("Mars ()"));
    // The list is deliberately unsorted, since the title is expected to put the houses in
    // ascending order.
    empty.rows[0][0].houses = {9, 1, 5};
    EXPECT_EQ(kpBodyTitleText(empty, 0, style.context), QStringLiteral("Sun (1,5,9)"));
}

TEST(KpBodyPopupTables, OuterBodiesAndFortunaShowOnlyTheSummary)
{
    const KpPopupData data = delhiData();
    for (const int body : {9, 10, 11, 12}) {
        const LayoutNode content = kpBodyPopupContent(data, body, englishStyle());
        EXPECT_TRUE(findNode(content, QStringLiteral("kpPositionSummary")));
        EXPECT_FALSE(findNode(content, QStringLiteral("kpLordships")));
    }
    // The Moon is the counterexample: it shows that the key really exists for a graha, so the
    // absence checks above cannot pass because of a misspelt key.
    EXPECT_TRUE(findNode(kpBodyPopupContent(data, 1, englishStyle()), QStringLiteral("kpLordships")));
}

TEST(KpBodyPopupTables, SummaryMarksARetrogradePointInTheAlertColourAndMovementReadsTheNatalLords)
{
    // The flag stands for a speed not above 0: a stationary body is retrograde.
    const KpPopupData data = delhiData([](ChartAnalysis& a) {
        // The list is reached through a pointer to const data, so it is copied, changed and put
        // back as a new one. Natal and transit get opposite flags, which shows that each row reads
        // its own chart.
        auto natal = *a.natalPoints;
        natal[2].retrograde = true;
        a.natalPoints = std::make_shared<const std::vector<ChartPoint>>(natal);
        auto transit = *a.transitPoints;
        transit[2].retrograde = false;
        a.transitPoints = std::make_shared<const std::vector<ChartPoint>>(transit);
    });
    const LayoutNode summary = kpPositionSummaryTable(data, 2, englishStyle());
    EXPECT_EQ(cellText(summary, 0, 1), QStringLiteral("D/R"));
    const std::vector<TextRun> natal = runsOf(tableIn(summary).children[1].children[1]);
    ASSERT_EQ(natal.size(), 1u);
    EXPECT_EQ(natal[0].text, QStringLiteral("R"));
    EXPECT_EQ(natal[0].color, kAlert);
    const std::vector<TextRun> transit = runsOf(tableIn(summary).children[2].children[1]);
    EXPECT_EQ(transit[0].text, QStringLiteral("D"));
    EXPECT_EQ(transit[0].color, kText);
    // Movement: the natal sign and lords, with the movement chart's houses.
    const auto lordOf = [](const QString& cell) { return cell.section(QLatin1Char(' '), 0, 0); };
    for (size_t column = 2; column <= 5; ++column) {
        EXPECT_EQ(lordOf(cellText(summary, 3, column)), lordOf(cellText(summary, 1, column)));
    }
    const int star = pointStarLord(data.analysis->natalPoints->at(2));
    EXPECT_EQ(cellText(summary, 3, 4),
        test::englishText(bodyLabel(star)) + QStringLiteral(" (") + housesOf(data.rows[2], star) + QLatin1Char(')'));
}

TEST(KpBodyPopupTables, NodesRuleNoSignAndTheSunRulesCuspOneWithALeoAscendant)
{
    const KpPopupData data = delhiData([](ChartAnalysis& a) {
        auto cusps = *a.natalCusps;
        // 125 degrees is 5 degrees into Leo, which spans 120 to 150. Only the first cusp is
        // replaced and the other eleven keep their Delhi values.
        cusps[0] = test::cuspsAt({125.0})[0];
        a.natalCusps = std::make_shared<const std::vector<HouseCusp>>(cusps);
    });
    const KpLordCellStyle style = englishStyle();
    // Bodies 7 and 8 are Rahu and Ketu. They own no sign, so their lordship cells must be present
    // but empty.
    for (const int node : {7, 8}) {
        for (size_t row = 1; row <= 3; ++row) {
            EXPECT_EQ(cellText(planetLordshipsTable(data, node, style), row, 1), QString());
            EXPECT_EQ(cellText(cuspLordshipsTable(data, node, style), row, 1), QString());
        }
    }
    const QString sunCusps = cellText(cuspLordshipsTable(data, 0, style), 1, 1);
    EXPECT_EQ(sunCusps.section(QLatin1Char(','), 0, 0), QStringLiteral("1")) << sunCusps.toStdString();
    std::vector<int> inLeo;
    for (int k = 0; k < 12; ++k) {
        // Sign index 4 is Leo, the Sun's only sign. Another cusp may fall in Leo as well, so the
        // full list is collected from the chart instead of being assumed to be just house 1.
        if (signIndexOfValue(data.analysis->natalCusps->at(static_cast<size_t>(k)).kpCusp) == 4) {
            inLeo.push_back(k + 1);
        }
    }
    EXPECT_EQ(sunCusps, formatHouseList(inLeo));
}

TEST(KpDasaPanel, RowsFollowTheChartsMahadasasWithThePopupBodyInEach)
{
    const KpPopupData data = delhiData();
    const auto mahadasas = data.analysis->vimshottariPeriods->mainPeriods();
    // The first mahadasa is the one running at birth. Its lord is used as the popup's body, so row
    // 1 must pair the same body with itself.
    const int birthLord = bodyOfVimshottariIndex(mahadasas[0].lord);
    const LayoutNode large = dasaBhuktiPanel(data, birthLord, englishStyle());
    const LayoutNode& table = tableIn(large);
    // Nine mahadasas plus the heading row.
    ASSERT_EQ(table.children.size(), 10u);
    EXPECT_EQ(cellText(large, 0, 0), QStringLiteral("Bhukti"));
    const QString own = test::englishText(bodyLabel(birthLord));
    EXPECT_EQ(cellText(large, 1, 0), own + QLatin1Char('/') + own);
    for (size_t i = 0; i < 9; ++i) {
        // The left name changes with the mahadasa while the right one stays the popup's body, so
        // swapping the two would fail in the rows after the first.
        EXPECT_EQ(cellText(large, i + 1, 0),
            test::englishText(bodyLabel(bodyOfVimshottariIndex(mahadasas[i].lord))) + QLatin1Char('/') + own);
    }
    // In the joined text the large panel has no space after the colon and the compact box has one,
    // so the two sizes need different prefixes.
    EXPECT_TRUE(textOf(large).startsWith(QStringLiteral("Dasa:") + formatKpPeriodDateRange(mahadasas[0])));
    // The compact box titles the same range.
    EXPECT_TRUE(textOf(dasaBhuktiPanel(data, birthLord, englishStyle(false)))
                    .startsWith(QStringLiteral("Dasa: ") + formatKpPeriodDateRange(mahadasas[0])));
}

TEST(KpDetailedInfoTables, TheMovementRowOfTheNineLevelTableHasTheNatalRowsLords)
{
    const KpPopupData data = delhiData();
    const LayoutNode table = nineLevelLordTable(data, 1, englishStyle());
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("STL"));
    EXPECT_EQ(cellText(table, 0, 9), QStringLiteral("S9"));
    // The chain starts at the star lord, not the sign lord, so table column 1 corresponds to
    // chain[0] and column 9 to chain[8].
    const std::vector<int> chain = kpLordChain(9, data.analysis->natalPoints->at(1).longitude).lords;
    const auto lordOf = [](const QString& cell) { return cell.section(QLatin1Char(' '), 0, 0); };
    for (size_t level = 1; level <= 9; ++level) {
        EXPECT_EQ(lordOf(cellText(table, 3, level)), lordOf(cellText(table, 1, level)));
        EXPECT_EQ(lordOf(cellText(table, 1, level)), test::englishText(bodyLabel(chain[level - 1])));
        const int lord = chain[level - 1];
        // Keeps what follows the first space, here the bracketed houses. The lords match the natal
        // row, but their houses must come from the movement chart.
        EXPECT_EQ(cellText(table, 3, level).section(QLatin1Char(' '), 1),
            QLatin1Char('(') + housesOf(data.rows[2], lord) + QLatin1Char(')'));
    }
}

TEST(KpDetailedInfoTables, LordChangeTableShowsTheShownLevelsAndEndsOnTheLocalClock)
{
    const Moment start = momentOfUtc(2025, 1, 1, 6, 30, 0);
    LordChangeRow row;
    // The extra 250 milliseconds make the two time formats distinguishable: the six-level table
    // drops them and the nine-level text shows them.
    row.end = momentOfUtc(2025, 1, 1, 8, 15, 30) + std::chrono::milliseconds(250);
    row.signLord = 4;
    // The sign lord is kept apart from the chain, so column 0 shows body 4 and column 5 shows
    // chain[4], which is body 2, Mars. The last four lords are not displayed at six levels.
    row.chain = {8, 5, 0, 1, 2, 7, 4, 6, 3};
    LordChangePager pager;
    pager.start(start);
    // The result is handed in together with the start it belongs to, the same value that was given
    // to start().
    pager.finish(start, {row});
    const LayoutNode six = lordChangeTable(pager, englishStyle());
    QStringList heading;
    for (size_t c = 0; c < 7; ++c) {
        heading << cellText(six, 0, c);
    }
    EXPECT_EQ(heading.join(QLatin1Char(' ')), QStringLiteral("SGL STL SL SSL SSSL S5 Upto"));
    EXPECT_EQ(cellText(six, 1, 0), QStringLiteral("Ju"));
    EXPECT_EQ(cellText(six, 1, 5), QStringLiteral("Ma"));
    // The expected text is computed because the local zone depends on the machine running the
    // test. A fixed string would pass in one zone only.
    const QDateTime local = toQDateTime(row.end).toLocalTime();
    EXPECT_EQ(cellText(six, 1, 6), local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    EXPECT_EQ(lordChangeEndText(row.end, 9), local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")));
    EXPECT_EQ(lordChangeVeilText(6, englishStyle().context), QStringLiteral("Calculating level 6 Transit..."));

    LordChangePager failed;
    failed.start(start);
    failed.fail(start, QStringLiteral("Start is outside transit region"));
    // The whole text is compared, so a failed calculation must show the message alone, with no
    // heading and no rows.
    EXPECT_EQ(
        textOf(lordChangeTable(failed, englishStyle())), QStringLiteral("Error: Start is outside transit region"));
}

} // namespace
} // namespace kelvora

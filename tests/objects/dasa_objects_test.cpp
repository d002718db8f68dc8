/*
 * Builds dasa tables from a computed chart analysis and checks the layout nodes that come out. The
 * Vimshottari tests hand the analysis's period list to a DasaNavigation, build a view from both,
 * and read rows back by node key. A step changes the navigation, not a view already built, so the
 * view has to be built again after it. With a ChartRecord attached, the level also shows in the
 * record, and a different period list sets it back to 0. The current-period tables take a clock
 * moment and no navigation.
 */
#include <gtest/gtest.h>

#include "analysis/current_periods.h"
#include "astro/astro_names.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/dasa/dasa_tables.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

constexpr quint32 kHighlight = 0xFF1E88E5;

// The inputs hold both pointers without owning them, so the analysis and the navigation must
// outlive the table build. Tables that run by the clock pass a null navigation.
DasaTableInputs inputsFor(const ChartAnalysis* analysis, const DasaNavigation* navigation)
{
    DasaTableInputs inputs;
    inputs.analysis = analysis;
    inputs.navigation = navigation;
    inputs.context.translate = test::englishText;
    inputs.highlightColor = kHighlight;
    return inputs;
}

const LayoutNode& tableOf(const LayoutNode& view)
{
    const LayoutNode* table = findNode(view, QStringLiteral("vedic-table"));
    EXPECT_TRUE(table);
    return *table;
}

// The texts of each lord cell's labels, row by row.
std::vector<QStringList> lordLabels(const LayoutNode& view)
{
    std::vector<QStringList> rows;
    // Rows are probed by number until one is missing. A gap in the numbering would therefore cut
    // the list short, and a view without lord cells gives an empty list.
    for (int row = 0;; ++row) {
        const LayoutNode* lords = findNode(view, QStringLiteral("dasa-lords-%1").arg(row));
        if (!lords) {
            return rows;
        }
        QStringList labels;
        for (const TextSpan& span : lords->text.children) {
            labels << span.text;
        }
        rows.push_back(labels);
    }
}

QString rangeText(const LayoutNode& view, int row)
{
    const LayoutNode* range = findNode(view, QStringLiteral("dasa-range-%1").arg(row));
    return range ? range->text.text : QString();
}

// Which body rows carry the running period's tint.
std::vector<int> highlightedRows(const LayoutNode& view)
{
    // 38 becomes the alpha byte and the colour's own alpha is masked off: 0xFF1E88E5 gives
    // 0x261E88E5.
    const quint32 tint = (38u << 24) | (kHighlight & 0x00FFFFFFu);
    std::vector<int> rows;
    const LayoutNode& table = tableOf(view);
    // Child 0 is the header row, so table child r is body row r - 1; the first dasa is child 1 and
    // is reported as 0.
    for (std::size_t r = 1; r < table.children.size(); ++r) {
        if (table.children[r].children[0].fill == tint) {
            rows.push_back(static_cast<int>(r) - 1);
        }
    }
    return rows;
}

LayoutNode vimshottariView(const ChartAnalysis& analysis, const DasaNavigation& navigation)
{
    return vimshottariDasaTable(
        VedicObjectSettings {}, QStringLiteral("Vimshottari Dasa"), inputsFor(&analysis, &navigation));
}

TEST(DasaTableDrill, StepsFromTheDasasDownToThePransAndBack)
{
    const auto analysis = test::delhiAnalysis();
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    DasaNavigation navigation(record);
    navigation.showPeriods(analysis->vimshottariPeriods);

    const LayoutNode top = vimshottariView(*analysis, navigation);
    EXPECT_FALSE(findNode(top, QStringLiteral("dasa-back")));
    const std::vector<QStringList> dasas = lordLabels(top);
    ASSERT_EQ(dasas.size(), 9u);
    for (const QStringList& labels : dasas) {
        EXPECT_EQ(labels.size(), 1);
    }
    const std::vector<int> runningAtTop = highlightedRows(top);
    EXPECT_EQ(runningAtTop.size(), 1u); // the transit moment lies in one dasa

    const VimshottariPeriod& third = (*analysis->vimshottariPeriods)[2];
    ASSERT_TRUE(runDasaAction(navigation, dasaRowActionKey(2)));
    EXPECT_EQ(record->view.dasaLevel, 1);
    const LayoutNode bhuktis = vimshottariView(*analysis, navigation);
    EXPECT_TRUE(findNode(bhuktis, QStringLiteral("dasa-back")));
    const std::vector<QStringList> rows = lordLabels(bhuktis);
    ASSERT_EQ(rows.size(), 9u);
    const QString own = vimshottariLordLabel(static_cast<int>(third.lord));
    // A dasa's first bhukti belongs to the dasa's own lord, so the row names that lord twice: the
    // parent with a slash, then the period itself.
    EXPECT_EQ(rows.front(), (QStringList {own + "/", own}));
    // The last bhukti has to end at exactly the moment its dasa ends; a remainder lost in dividing
    // the dasa would show here.
    EXPECT_EQ(navigation.currentList().back().end, third.end);
    EXPECT_TRUE(rangeText(bhuktis, 8).endsWith(formatDasaDate(third.end)));

    ASSERT_TRUE(runDasaAction(navigation, dasaBackActionKey()));
    const LayoutNode again = vimshottariView(*analysis, navigation);
    EXPECT_EQ(lordLabels(again), dasas);
    EXPECT_EQ(highlightedRows(again), runningAtTop);
    EXPECT_EQ(record->view.dasaLevel, 0);

    // Four steps lead from level 0 to level 4. A row carries one label for each level above it
    // plus its own, which makes 5 labels at the bottom, against 1 at the top and 2 among the
    // bhuktis.
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(navigation.drillIntoPeriod(3));
    }
    const LayoutNode prans = vimshottariView(*analysis, navigation);
    for (const QStringList& labels : lordLabels(prans)) {
        EXPECT_EQ(labels.size(), 5);
    }
    // The prans print to the second and offer no further step.
    EXPECT_EQ(rangeText(prans, 0).size(), QStringLiteral("dd/MM/yyyy HH:mm:ss - dd/MM/yyyy HH:mm:ss").size());
    // The action returns false at the deepest level and leaves the level at 4. The empty key of
    // the first body cell says the same in the layout.
    EXPECT_FALSE(runDasaAction(navigation, dasaRowActionKey(0)));
    EXPECT_EQ(navigation.level(), 4);
    EXPECT_TRUE(tableOf(prans).children[1].children[0].key.isEmpty());
}

TEST(DasaTableDrill, LeavingAtTheTopDoesNothing)
{
    const auto analysis = test::delhiAnalysis();
    DasaNavigation navigation;
    navigation.showPeriods(analysis->vimshottariPeriods);
    int changes = 0;
    // Connected after showPeriods, so a signal from setting the list cannot count; the counter
    // sees just the leave and drill calls.
    QObject::connect(&navigation, &DasaNavigation::dasaChanged, [&] { ++changes; });
    leaveDasaPeriod(navigation);
    EXPECT_EQ(navigation.level(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(navigation.currentList().size(), 9u);
    drillIntoDasaPeriod(navigation, 9); // outside the list
    EXPECT_EQ(changes, 0);
}

TEST(DasaTableDrill, TablesOfOneChartShareTheLevelAndANewListResetsIt)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    const std::shared_ptr<DasaNavigation> navigation = dasaNavigationOf(record);
    EXPECT_EQ(dasaNavigationOf(record), navigation); // one per open chart

    // The caches outlive the single runs, which lets a later analysis reuse the period list of an
    // earlier one. The equal list pointers further down depend on it.
    ChartAnalysisCaches caches;
    AppSettings settings = newSettings();
    // Settings are captured by reference, so the later change of year length reaches the next run.
    // The record's transit date is cleared first, so that the clock's hour can set the transit
    // moment.
    const auto compute = [&](int hour) {
        AnalysisEnvironment environment {
            fallbackDefaultPlace(), [hour] { return momentOfUtc(2025, 1, 1, hour, 0, 0); }};
        record->view.transitDate.reset();
        return computeChartAnalysis(record, settings, environment, caches);
    };
    const auto first = compute(6);
    navigation->showPeriods(first->vimshottariPeriods);
    navigation->drillIntoPeriod(1);
    navigation->drillIntoPeriod(4);

    // Two tables on a page read the one navigation.
    const LayoutNode left = vimshottariView(*first, *navigation);
    const LayoutNode right = vimshottariView(*first, *navigation);
    EXPECT_EQ(lordLabels(left), lordLabels(right));
    EXPECT_EQ(lordLabels(left).front().size(), 3);

    // Another transit moment: the birth, Moon and year length are unchanged, the list is shared.
    const auto later = compute(9);
    // These compare pointers, not contents: a new analysis, but the very same period list. Showing
    // that list again must then keep level 2.
    ASSERT_NE(later, first);
    ASSERT_EQ(later->vimshottariPeriods, first->vimshottariPeriods);
    navigation->showPeriods(later->vimshottariPeriods);
    EXPECT_EQ(navigation->level(), 2);

    // The hour stays 9, so the year length is the one thing that changes; it yields another list,
    // and the drilled level no longer applies.
    settings.daysInDasa = DasaYearLength::days360;
    const auto other = compute(9);
    ASSERT_NE(other->vimshottariPeriods, first->vimshottariPeriods);
    navigation->showPeriods(other->vimshottariPeriods);
    EXPECT_EQ(navigation->level(), 0);
    EXPECT_EQ(record->view.dasaLevel, 0);
    EXPECT_EQ(navigation->currentList().data(), other->vimshottariPeriods->mainPeriods().data());
}

TEST(DasaCurrentPeriod, IsStrictAtBothEnds)
{
    const Moment start = momentOfUtc(2020, 1, 1);
    const Moment end = momentOfUtc(2021, 1, 1);
    struct Case {
        Moment transit;
        bool current;
    };
    // Both ends are excluded: a transit at start or at end is not current, one microsecond inside
    // either is. At the shared boundary of two adjoining periods, neither is current.
    const Case cases[] = {{start, false}, {end, false}, {start + Microseconds(1), true}, {end - Microseconds(1), true},
        {start - Microseconds(1), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isCurrentPeriod(start, end, c.transit), c.current) << isoUtcText(c.transit).toStdString();
    }

    // A transit moment before the first dasa marks no row.
    ChartAnalysis early = *test::delhiAnalysis();
    // `early` is a copy, so moving its transit leaves the analysis it came from alone. A transit
    // at exactly the first start already marks no row; a day earlier must not either.
    early.transit.wall = early.vimshottariPeriods->front().start;
    DasaNavigation navigation;
    navigation.showPeriods(early.vimshottariPeriods);
    EXPECT_TRUE(highlightedRows(vimshottariView(early, navigation)).empty());
    early.transit.wall -= Microseconds(kMicrosecondsPerDay);
    EXPECT_TRUE(highlightedRows(vimshottariView(early, navigation)).empty());
}

TEST(DasaCurrentTables, ListTheRunningPeriodsAtTheClock)
{
    const auto analysis = test::delhiAnalysis();
    const VimshottariTree& tree = *analysis->vimshottariPeriods;
    const auto table = [&](const char* member, Moment now) {
        DasaTableInputs inputs = inputsFor(analysis.get(), nullptr);
        inputs.localNow = now;
        return currentPeriodTable(VedicObjectSettings {}, QLatin1String(member), inputs);
    };
    const auto lordTexts = [](const LayoutNode& view) {
        QStringList texts;
        const LayoutNode* t = findNode(view, QStringLiteral("vedic-table"));
        for (const LayoutNode& row : t ? t->children : std::vector<LayoutNode> {}) {
            forEachNode(row.children[0], [&](const LayoutNode& n) {
                if (n.kind == LayoutKind::paragraph) {
                    texts << n.text.text;
                }
            });
        }
        return texts;
    };

    // The nine dasas, whenever the clock reads, with no header and no mark.
    for (const Moment now : {tree.front().start - Microseconds(1), tree.back().end + Microseconds(1)}) {
        const QStringList dasas = lordTexts(table("currentDasaTable", now));
        // Each row's first cell gives one text, so 9 rather than 10 also shows that there is no
        // header row.
        ASSERT_EQ(dasas.size(), 9);
        EXPECT_EQ(dasas.front(), test::englishText(vimshottariLordKey(static_cast<int>(tree.front().lord))));
    }
    const LayoutNode plain = table("currentDasaTable", tree[1].start);
    EXPECT_EQ(findNode(plain, QStringLiteral("vedic-table"))->columnWidths.size(), 2u);

    // The second dasa starts exactly now: it is not running yet, the bhuktis are the first's.
    const QStringList bhuktis = lordTexts(table("currentBhuktiTable", tree[1].start));
    ASSERT_EQ(bhuktis.size(), 9);
    EXPECT_EQ(bhuktis.front(), test::englishText(vimshottariLordKey(static_cast<int>(tree[0].lord))));
    const QStringList next = lordTexts(table("currentBhuktiTable", tree[1].start + Microseconds(1)));
    EXPECT_EQ(next.front(), test::englishText(vimshottariLordKey(static_cast<int>(tree[1].lord))));
    // Before anything started the table stays empty.
    EXPECT_TRUE(lordTexts(table("currentSookshmaTable", tree.front().start)).isEmpty());
}

TEST(DasaTables, MuddhaRowsNeverDrillAndFollowTheLevelInTheirTexts)
{
    const auto analysis = test::delhiAnalysis();
    ASSERT_TRUE(analysis->muddhaPeriods);
    DasaNavigation navigation;
    navigation.showPeriods(analysis->vimshottariPeriods);
    const auto view = [&] {
        return muddhaDasaTable(
            VedicObjectSettings {}, QStringLiteral("Muddha"), inputsFor(analysis.get(), &navigation));
    };
    const LayoutNode top = view();
    const LayoutNode& table = tableOf(top);
    ASSERT_EQ(table.children.size(), 10u);
    forEachNode(table, [](const LayoutNode& n) { EXPECT_FALSE(n.key.startsWith(QStringLiteral("dasa:"))); });
    EXPECT_EQ(
        rangeText(top, 0), formatDasaDateRange((*analysis->muddhaPeriods)[0].start, (*analysis->muddhaPeriods)[0].end));
    EXPECT_EQ(table.columnWidths[1].flex / table.columnWidths[0].flex, 4.0);
    // The step is taken in the Vimshottari periods, yet row 0 still shows the same Muddha period;
    // the level alone switches its text from the date range to the period range.
    navigation.drillIntoPeriod(0);
    EXPECT_EQ(rangeText(view(), 0), formatDasaPeriodRange((*analysis->muddhaPeriods)[0]));
}

} // namespace
} // namespace kelvora

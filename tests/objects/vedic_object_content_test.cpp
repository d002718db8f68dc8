/*
 * Checks how the 127 vedic object kinds are turned into content: which view a kind is sent to,
 * what frame is built for it, and what appears when the chart or a part of it is absent. The
 * made-up fixture chart supplies the data, and a callback stands in for the diagram drawing, so
 * requests can be counted and their cells read without any drawing. Looping over member indices
 * brings a newly added kind into the tests, but the fixed counts then have to be raised with it.
 */
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "objects/vedic_object_content.h"
#include "objects/vedic_table_frame.h"
#include "support/english_texts_fixture.h"
#include "vedic_chart_fixture.h"

namespace kelvora {
namespace {

TEST(VedicObjectContent, EveryKindReachesOneViewAndTheSharedViewsHaveTheirMembers)
{
    // Counts kinds by view; a view met for the first time starts at 0. The views checked by number
    // below cover 59 + 20 + 5 + 9 + 8 + 2 + 1 + 1 = 105 kinds, and the remaining 22 go to other
    // views.
    QHash<int, int> membersPerView;
    for (int i = 0; i < memberCount<VedicObject>(); ++i) {
        const auto kind = memberAt<VedicObject>(i);
        ASSERT_TRUE(kind);
        ++membersPerView[static_cast<int>(vedicViewOf(*kind))];
    }
    EXPECT_EQ(memberCount<VedicObject>(), 127);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::chartDiagram)), 59);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::divisionalTable)), 20);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::positionTable)), 5);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::ashtakavargaTable)), 9);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::pindaShodhana)), 8);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::chakra)), 2);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::naisargikMaitriChakra)), 1);
    EXPECT_EQ(membersPerView.value(static_cast<int>(VedicView::bhavaPositions)), 1);
    int total = 0;
    for (int count : membersPerView) {
        total += count;
    }
    EXPECT_EQ(total, 127);
    EXPECT_EQ(vedicViewOf(VedicObject::navamshaTable), VedicView::divisionalTable);
    EXPECT_EQ(vedicViewOf(VedicObject::navamsha), VedicView::chartDiagram);
    // Near-equal names lead to different views: the first is drawn as a chart, the one with Table
    // in its name is laid out as a table.
    EXPECT_EQ(vedicViewOf(VedicObject::binashtakVargaAcendant), VedicView::chartDiagram);
    EXPECT_EQ(vedicViewOf(VedicObject::binashtakVargaTableAscendant), VedicView::ashtakavargaTable);
    EXPECT_EQ(vedicViewOf(VedicObject::shadbala), VedicView::shadbalaGraph);
    EXPECT_EQ(vedicViewOf(VedicObject::shadbalaTable), VedicView::shadbalaTable);
}

TEST(VedicObjectContent, EveryIndexBuildsAFrameWithItsTitleAndAnUnknownIndexThePlaceholder)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    VedicContentInputs inputs;
    inputs.analysis = &chart;
    int diagrams = 0;
    // Counts the calls and checks each request. The total of 59 has to equal the number of
    // chartDiagram kinds in the test above, so a kind that skips the callback or calls it twice
    // changes the sum.
    inputs.chartDiagram = [&](const ChartDiagramRequest& request, const VedicObjectSettings&) {
        ++diagrams;
        EXPECT_EQ(request.cells.size(), 12u) << request.kindKey.toStdString();
        EXPECT_TRUE(request.firstFlag);
        EXPECT_FALSE(request.secondFlag);
        LayoutNode node = boxNode();
        node.key = QStringLiteral("diagram");
        return node;
    };
    // With keys given back unchanged, the title can be compared with the member name itself.
    inputs.context.translate = [](const QString& key) { return key; };
    const VedicObjectSettings settings;
    for (int i = 0; i < 127; ++i) {
        const LayoutNode node = vedicObjectContentOfIndex(i, settings, inputs);
        const LayoutNode* title = findNode(node, QStringLiteral("vedic-title"));
        ASSERT_TRUE(title) << i;
        EXPECT_EQ(title->children.front().text.text, memberName(*memberAt<VedicObject>(i))) << i;
        EXPECT_EQ(findNode(node, QStringLiteral("vedic-error")), nullptr);
    }
    EXPECT_EQ(diagrams, 59);

    // 127 is the first index past the end and -1 lies before the start; both have to give the
    // placeholder.
    for (long long index : {127LL, 200LL, -1LL}) {
        const LayoutNode node = vedicObjectContentOfIndex(index, settings, inputs);
        EXPECT_EQ(node.key, QStringLiteral("vedic-error")) << index;
    }
}

TEST(VedicObjectContent, WithoutAChartOrWithAListMissingTheFrameShowsAnEmptyBody)
{
    // No analysis is set at first, so the frame has to be built around a body whose content has no
    // children.
    VedicContentInputs inputs;
    const LayoutNode none = vedicObjectContent(VedicObject::planetaryPositions, {}, inputs);
    EXPECT_TRUE(findNode(none, QStringLiteral("vedic-body"))->children.front().children.empty());

    ChartAnalysis partial = test::vedicFixtureChart();
    // Copies the derived values, empties one list in the copy and puts the copy into the chart, so
    // the other lists stay filled. The day details are dropped as a whole, and the hora lagna
    // object then shows no table.
    auto values = std::make_shared<NatalDerivedValues>(*partial.natalValues);
    values->binashtakVarga.clear();
    partial.natalValues = values;
    partial.natalDetails.reset();
    inputs.analysis = &partial;
    for (VedicObject kind :
        {VedicObject::sarashatakVarga, VedicObject::horaLagnaTable, VedicObject::gocharaBhavaChalit}) {
        const LayoutNode node = vedicObjectContent(kind, {}, inputs);
        EXPECT_TRUE(findNode(node, QStringLiteral("vedic-title"))) << memberName(kind).toStdString();
    }
    EXPECT_EQ(
        findNode(vedicObjectContent(VedicObject::horaLagnaTable, {}, inputs), QStringLiteral("vedic-table")), nullptr);
}

TEST(VedicObjectContent, BuiltViewsShowOnlyKeysWithEnglishTexts)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    VedicContentInputs inputs;
    inputs.analysis = &chart;
    // This lookup marks a key without an English text by a leading question mark, which is what
    // the checks below search for.
    inputs.context.translate = test::englishText;
    QStringList unknown;
    // The cells of a diagram reach only this callback, and the empty box it returns holds no text,
    // so their labels are checked here and not in the node walk below. A marked label such as ?12
    // or ?3P is accepted.
    inputs.chartDiagram = [&](const ChartDiagramRequest& request, const VedicObjectSettings&) {
        for (const ChartCell& sign : request.cells) {
            for (const ChartCellBody& p : sign.bodies) {
                // Numbers and pada labels are shown as they are; the real lookup gives them back.
                static const QRegularExpression shownAsIs(QStringLiteral("^\\?\\d+P?$"));
                if (p.labelKey.startsWith(QLatin1Char('?')) && !shownAsIs.match(p.labelKey).hasMatch()) {
                    unknown << p.labelKey;
                }
            }
        }
        return boxNode();
    };
    for (bool light : {false, true}) {
        // Builds each kind for the large and the small screen, as the two may use different keys.
        inputs.context.largeScreen = !light;
        for (int i = 0; i < 127; ++i) {
            const VedicObject kind = *memberAt<VedicObject>(i);
            const VedicView view = vedicViewOf(kind);
            if (view != VedicView::chartDiagram && view != VedicView::positionTable
                && view != VedicView::bhavaPositions) {
                continue;
            }
            forEachNode(vedicObjectContent(kind, {}, inputs), [&](const LayoutNode& n) {
                if (n.kind == LayoutKind::paragraph && n.text.text.startsWith(QLatin1Char('?'))) {
                    unknown << n.text.text;
                }
            });
        }
    }
    // The same key can turn up in several kinds and on both screens; the failure message names it
    // once.
    unknown.removeDuplicates();
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char(' ')).toStdString();
}

} // namespace
} // namespace kelvora

/*
 * Checks the score and strength graphs at two levels: geometry and colours as numbers, and
 * rendered objects against reviewed images. The numeric tests build graphs straight from items and
 * a context with clearly different colours; score bars scale with the largest score, strength bars
 * with a fixed length per ratio. The object tests go through a registry over the Delhi chart, and
 * one of them compares the graph's ratios with the text of the shadbala table.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "common/number_format.h"
#include "design/design_document_controller.h"
#include "drawing/design_text_size.h"
#include "drawing/view/layout_painter.h"
#include "object_golden.h"
#include "objects/page_objects.h"
#include "objects/strength/shadbala_table.h"
#include "objects/strength/view/strength_graphs.h"
#include "objects/view/object_views.h"
#include "objects/view/vedic_object_view.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

VedicRenderContext graphContext(bool light = false)
{
    VedicRenderContext context;
    // Here light stands for a small screen: it turns the large layout off and changes no colour.
    context.largeScreen = !light;
    // Returning the key unchanged keeps labels independent of any language.
    context.translate = [](const QString& key) { return key; };
    context.accentColor = 0xFF0000AA;
    context.errorColor = 0xFFAA0000;
    context.secondaryTextColor = 0xFF777777;
    return context;
}

std::vector<ScoreGraphItem> scores(std::initializer_list<int> values)
{
    // The items share one label, because the tests that use this helper look at zones and
    // geometry, which come from the values.
    std::vector<ScoreGraphItem> items;
    for (int v : values) {
        items.push_back({QStringLiteral("ari"), QStringLiteral("i"), v});
    }
    return items;
}

TEST(ScoreBarGraph, ZonesLinesAndTheLeftEdge)
{
    const ScoreBarGraph graph(scores({20, 24, 25, 30, 31, 40}), graphContext());
    // Below 25 is the error zone, 25 to 30 inclusive the neutral one, and above 30 the accent one.
    // Each border is tested from both sides.
    EXPECT_EQ(graph.zoneColor(24), QColor::fromRgba(0xFFAA0000));
    EXPECT_EQ(graph.zoneColor(25), QColor::fromRgba(0xFF777777));
    EXPECT_EQ(graph.zoneColor(30), QColor::fromRgba(0xFF777777));
    EXPECT_EQ(graph.zoneColor(31), QColor::fromRgba(0xFF0000AA));

    const ScoreGraphGeometry g = graph.geometry({600, 266});
    // Of the height of 266, 200 is left for bars. The largest score, 40, spans all of it, so the
    // lines, measured from the top, lie at (40 - 30) / 40 * 200 = 50 and (40 - 24) / 40 * 200 =
    // 80.
    EXPECT_DOUBLE_EQ(g.barArea, 200.0);
    EXPECT_DOUBLE_EQ(g.line30, 200.0 / 4);
    EXPECT_DOUBLE_EQ(g.line24, 0.4 * 200.0);
    EXPECT_DOUBLE_EQ(g.bars.back().height(), 200.0); // the largest fills the bar area
    EXPECT_DOUBLE_EQ(g.barsLeft, 100.0);
    // The first bar begins at 112, which is the 100 of barsLeft plus 8 and 4.
    EXPECT_DOUBLE_EQ(g.bars.front().left(), 8.0 + 100.0 + 4.0);

    // A small screen in display mode is compact; print never is.
    EXPECT_DOUBLE_EQ(ScoreBarGraph(scores({30}), graphContext(true)).geometry({600, 266}).barsLeft, 70.0);
    VedicRenderContext print = graphContext(true);
    // The screen stays small and the mode alone changes, which takes barsLeft from 70 back to 100.
    print.mode = DesignMode::print;
    EXPECT_DOUBLE_EQ(ScoreBarGraph(scores({30}), print).geometry({600, 266}).barsLeft, 100.0);

    // With a largest score of 0 there is no scale to divide by, so no bars come out.
    EXPECT_TRUE(ScoreBarGraph(scores({0, 0}), graphContext()).geometry({600, 266}).bars.empty());
}

TEST(StrengthRatioGraph, BarsAreHalfTheAreaPerRatioAndLabelsTakePlanetColours)
{
    const StrengthRatioGraph graph({{"Su", 1.0}, {"Mo", 0.0}, {"Ma", 2.0}}, graphContext(),
        [](int body) -> std::optional<quint32> { return test::testPalette()->colorAt(body); });
    const StrengthGraphGeometry g = graph.geometry({300, 260});
    // Ratio 1.0 takes 100 of the 200 and starts 100 below the top; 2.0 takes all 200 and starts at
    // 0; 0.0 has no height.
    EXPECT_DOUBLE_EQ(g.barArea, 200.0);
    EXPECT_DOUBLE_EQ(g.bars[0].height(), 100.0);
    EXPECT_DOUBLE_EQ(g.bars[0].top(), 100.0);
    EXPECT_DOUBLE_EQ(g.bars[1].height(), 0.0);
    EXPECT_DOUBLE_EQ(g.bars[2].top(), 0.0);
    // labelColor() takes a body index, not a position among the three items. The indexes above 13
    // tried here, 14 and 20, share the colour of 13.
    EXPECT_NE(graph.labelColor(7), graph.labelColor(8));
    EXPECT_EQ(graph.labelColor(14), graph.labelColor(13));
    EXPECT_EQ(graph.labelColor(20), graph.labelColor(13));
}

ObjectKindRegistry graphRegistry()
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    VedicObjectSources sources;
    sources.analysis = test::delhiAnalysis;
    sources.palette = test::testPalette();
    installVedicObjectView(registry, sources);
    return registry;
}

TEST(StrengthRatioGraph, TheShadbalaObjectDrawsTheChartsRatios)
{
    const ObjectKindRegistry registry = graphRegistry();
    const LayoutNode layer = test::singleObjectLayer(
        QStringLiteral("VedicObjectWidget"), storedIndex(VedicObject::shadbala), {420, 300}, registry);
    const LayoutNode* node = findNode(layer, QStringLiteral("vedic-strength-graph"));
    ASSERT_TRUE(node);
    // The node holds its painter through a base type, so the cast both proves which graph was
    // built and gives access to its items.
    const auto* graph = dynamic_cast<const StrengthRatioGraph*>(node->painter.get());
    ASSERT_TRUE(graph);
    const auto rows = shadbalaTableTexts(*test::delhiAnalysis()->natalShadbala, false);
    // Asserted before the loop, which reads items 0 to 6.
    ASSERT_EQ(graph->items().size(), 7u);
    for (std::size_t p = 0; p < 7; ++p) {
        // The table holds text and the graph holds numbers, so each ratio is formatted to two
        // decimals first. Row 24 is the table's row of ratios, with one value per planet.
        EXPECT_EQ(fixed(graph->items()[p].ratio, 2), rows[24].values[p]);
    }
}

TEST(VedicStrengthRender, EachObjectMatchesItsReviewedImage)
{
    test::useChartTestFonts();
    const ObjectKindRegistry registry = graphRegistry();
    test::expectObjectsMatchReviewedImages(QStringLiteral("VedicObjectWidget"), registry,
        {
            {storedIndex(VedicObject::shadbalaTable), {900, 800}, "golden/vedic_shadbala_table.png", "vedic-table"},
            {storedIndex(VedicObject::vimshopakaBala), {900, 180}, "golden/vedic_vimshopaka_wide.png", "vedic-table"},
            {storedIndex(VedicObject::shodashvargaDignities), {900, 480}, "golden/vedic_shodashvarga_dignities.png",
                "vedic-table"},
            {storedIndex(VedicObject::shadbala), {420, 300}, "golden/vedic_shadbala_graph.png", "vedic-strength-graph"},
        });
}

TEST(VedicStrengthRender, NarrowVimshopakaAndTheScoreGraphMatchTheirImages)
{
    test::useChartTestFonts();
    const ObjectKindRegistry registry = graphRegistry();
    // The small layout is on just while the layer is built. It is set back before rendering, since
    // later tests would otherwise build their objects in the small layout too.
    setLargeLayout(false);
    const LayoutNode layer = test::singleObjectLayer(
        QStringLiteral("VedicObjectWidget"), storedIndex(VedicObject::vimshopakaBala), {420, 330}, registry);
    setLargeLayout(true);
    test::expectMatchesReviewedImage(renderToImage(layer, QSizeF(420, 330), 1.0).convertToFormat(QImage::Format_ARGB32),
        QStringLiteral("golden/vedic_vimshopaka_narrow.png"), 150);

    std::vector<ScoreGraphItem> items;
    const char* const signs[] = {"ari", "tau", "gem", "can", "leo", "vir", "lib", "sco", "sag", "cap", "aqu", "pis"};
    // The values add up to 337 and reach every zone: 19, 22 and 24 lie below 25; 31, 33, 35 and 36
    // lie above 30; the other five lie between. The largest, 36, sets the scale.
    const int values[] = {28, 24, 31, 22, 35, 30, 25, 27, 19, 33, 36, 27};
    for (int s = 0; s < 12; ++s) {
        items.push_back({QLatin1String(signs[s]), QString::number(s + 1), values[s]});
    }
    VedicRenderContext context = graphContext();
    // graphContext() does not set an outline colour, so the one used for this image is given here.
    context.outlineColor = 0xFF999999;
    const LayoutNode graph = sizedNode(720.0, 300.0, scoreGraphNode(items, context));
    test::expectMatchesReviewedImage(renderToImage(graph, QSizeF(720, 300), 1.0).convertToFormat(QImage::Format_ARGB32),
        QStringLiteral("golden/vedic_score_graph.png"), 150);
}

} // namespace
} // namespace kelvora

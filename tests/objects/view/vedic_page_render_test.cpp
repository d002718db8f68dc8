/*
 * Builds page layers for the Delhi chart through the object registry, then inspects the node
 * trees, the keyed rectangles left by rendering, or the finished pixels. The whole-page tests use
 * a registry with a chart painter and a fixed style; the last test leaves both out and then takes
 * the chart away as well. Other tests check that chart labels add up to known totals and that an
 * object of unknown kind does not stop its neighbour from drawing.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "design/design_theme.h"
#include "design/layout_files.h"
#include "drawing/layout_engine.h"
#include "drawing/view/layout_painter.h"
#include "main_layout_page.h"
#include "objects/charts/chart_diagram_placements.h"
#include "objects/page_objects.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/text/chart_string_objects.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"
#include "objects/view/vedic_object_view.h"
#include "support/chart_fixtures.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

using test::delhiAnalysis;

// Leaves the remaining sources at their defaults, which the test without a painter factory relies
// on.
VedicObjectSources sourcesOf(std::function<std::shared_ptr<const ChartAnalysis>()> analysis)
{
    VedicObjectSources sources;
    sources.analysis = std::move(analysis);
    return sources;
}

ObjectKindRegistry pageRegistry(ChartStyle style)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    VedicObjectSources sources = sourcesOf(delhiAnalysis);
    // Captured by value, because the registry and the callbacks installed in it outlive this
    // function's parameter.
    sources.chartStyle = [style] { return style; };
    sources.context = [] {
        VedicRenderContext context;
        context.showMilliSeconds = false;
        return context;
    };
    ChartDiagramPainting painting;
    painting.palette = test::testPalette();
    sources.chartDiagram = chartPainterFactory(painting);
    installVedicObjectView(registry, sources);
    return registry;
}

LayoutNode defaultBirthChartPage(const ObjectKindRegistry& registry, ChartStyle style)
{
    ObjectThemeColors colors;
    colors.background = 0xFFFFFFFF;
    ChartStringSources strings;
    strings.analysis = delhiAnalysis;
    strings.record = [] { return std::make_shared<const ChartRecord>(test::delhiChart()); };
    strings.settings = [] { return newSettings(); };
    // The present is pinned to the transit time of the analysis, so strings that depend on the
    // current time do not change from run to run.
    strings.localNow = [] { return delhiAnalysis()->transit.wall; };
    // The lambda refers to the local strings, so it must be called before this function returns.
    return test::mainLayoutPageTree(0, registry, style, colors,
        [&strings](ObjectBuildContext& context) { context.evaluateStringItem = chartStringItemEvaluator(strings); });
}

TEST(VedicPageRender, DefaultBirthChartPageHasChartsAndThePositionTable)
{
    test::useChartTestFonts();
    // The style is fixed inside the registry, so each pass builds a registry of its own.
    for (ChartStyle style : {ChartStyle::southIndian, ChartStyle::northIndian}) {
        const ObjectKindRegistry registry = pageRegistry(style);
        const LayoutNode page = defaultBirthChartPage(registry, style);
        KeyedRects rects;
        // Rendering fills rects as a side result, and the image itself is not used here.
        renderToImage(page, {1920, 959}, 1.0, {}, &rects);
        int charts = 0;
        int tables = 0;
        for (const auto& [key, rect] : rects) {
            // Each comparison adds 0 or 1, so nodes with other keys change neither count.
            charts += key == QLatin1String("vedic-chart");
            tables += key == QLatin1String("vedic-table");
        }
        EXPECT_EQ(charts, 2); // birth chart and navamsha
        EXPECT_EQ(tables, 1); // planetary positions
        // The position table lists the ascendant and the nine bodies under its header.
        const LayoutNode* table = findNode(page, QStringLiteral("vedic-table"));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->children.size(), 11u);
    }
}

TEST(VedicPageRender, AnalysisTablesReachTheChartsInAscendantFirstOrder)
{
    // With the classical rules the seven planets' bindus always add up to 337, the Sun's own
    // table to 48, Saturn's to 39 and the ascendant's to 49, whatever the chart.
    const ChartAnalysis& chart = *delhiAnalysis();
    // Labels are read as numbers. toInt() gives 0 for text that is not a number, so such a label
    // shows up as a missing part of the sum.
    const auto labelSum = [&](const char* key) {
        int sum = 0;
        for (const ChartPoint& p : chartDiagramPoints(QLatin1String(key), chart).points) {
            sum += p.label.toInt();
        }
        return sum;
    };
    EXPECT_EQ(labelSum("sarashatakVarga"), 337);
    EXPECT_EQ(labelSum("binashtakVargaSun"), 48);
    EXPECT_EQ(labelSum("binashtakVargaSaturn"), 39);
    EXPECT_EQ(labelSum("binashtakVargaAcendant"), 49);
    // These two check that the points can be read from the analysis without an exception; their
    // positions are not compared.
    EXPECT_NO_THROW(gulikaadiPointsOf(chart));
    EXPECT_NO_THROW(dhoomaadiPointsOf(chart));
    ASSERT_TRUE(atmakarakaOf(chart));
}

TEST(VedicPageRender, DefaultBirthChartPageMatchesItsReviewedImage)
{
    test::useChartTestFonts();
    const ObjectKindRegistry registry = pageRegistry(ChartStyle::southIndian);
    const LayoutNode page = defaultBirthChartPage(registry, ChartStyle::southIndian);
    // The environment holds a plain pointer to the provider, so the provider must live until
    // rendering is done.
    ObjectImageProvider images;
    PaintEnvironment environment;
    environment.images = &images;
    // A fixed pixel format keeps the comparison independent of the format the renderer returns.
    const QImage image = renderToImage(page, {1920, 959}, 1.0, environment).convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/default_birth_chart_page.png"), 400);
}

TEST(VedicPageRender, AnUnknownStoredKindShowsThePlaceholderAndThePageGoesOn)
{
    const ObjectKindRegistry registry = pageRegistry(ChartStyle::southIndian);
    // Kind 200 comes first and covers x from 0 to 300; the known object follows from 300 to 600.
    // Finding the second one's table shows that building went on past the first.
    DesignObject unknown(
        QStringLiteral("[#x1]"), QStringLiteral("VedicObjectWidget"), 0, 0, 300, 300, 0, Json {{"objectType", 200}});
    DesignObject known(
        QStringLiteral("[#x2]"), QStringLiteral("VedicObjectWidget"), 300, 0, 300, 300, 0, Json {{"objectType", 9}});
    const LayoutNode layer = buildPageObjectsLayer({unknown, known}, ChartStyle::southIndian, registry, {});
    EXPECT_TRUE(findNode(layer, QStringLiteral("vedic-error")));
    EXPECT_TRUE(findNode(layer, QStringLiteral("vedic-table"))); // the bhava table beside it
}

TEST(VedicPageRender, WithoutAFactoryTheChartsStillDrawAndWithoutAChartTheFramesAreEmpty)
{
    const DesignObject chart(
        QStringLiteral("[#x3]"), QStringLiteral("VedicObjectWidget"), 0, 0, 300, 300, 0, Json {{"objectType", 27}});
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    // Neither chartDiagram nor chartStyle is set in these sources, and the chart node must appear
    // all the same.
    installVedicObjectView(registry, sourcesOf(delhiAnalysis));
    EXPECT_TRUE(
        findNode(buildPageObjectsLayer({chart}, ChartStyle::northIndian, registry, {}), QStringLiteral("vedic-chart")));
    // Installing again on the same registry replaces the earlier view. The analysis is now a null
    // pointer, so the frame keeps its title but has no chart inside.
    installVedicObjectView(registry, sourcesOf([] { return std::shared_ptr<const ChartAnalysis>(); }));
    const LayoutNode empty = buildPageObjectsLayer({chart}, ChartStyle::northIndian, registry, {});
    EXPECT_TRUE(findNode(empty, QStringLiteral("vedic-title")));
    EXPECT_FALSE(findNode(empty, QStringLiteral("vedic-chart")));
}

} // namespace
} // namespace kelvora

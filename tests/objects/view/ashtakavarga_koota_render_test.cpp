/*
 * Renders strength objects and the koota table from fixture charts and compares the results with
 * stored golden images. The Vedic object tests go through a registry built from the Delhi sources,
 * which turns an object's stored index and size into a layout tree whose nodes are looked up by
 * key. The koota test calls its table builder directly, with points computed from two stored
 * charts. The graph test reads colours back from the painter, so a wrong zone edge fails without
 * an image comparison.
 */
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "charts/chart_record.h"
#include "drawing/view/layout_painter.h"
#include "object_golden.h"
#include "objects/chakras/koota_table.h"
#include "objects/page_objects.h"
#include "objects/strength/view/strength_graphs.h"
#include "objects/view/object_views.h"
#include "objects/view/vedic_object_view.h"
#include "settings/color_theme.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// The static local parses the theme file once, on the first call. The rendered sources and the
// expected colours both come from this object, so they cannot drift apart.
std::shared_ptr<const ColorTheme> lightTheme()
{
    static const auto theme = std::make_shared<const ColorTheme>(
        readThemeFile(QStringLiteral(KELVORA_SOURCE_DIR "/assets/themes/default_light.json")));
    return theme;
}

// Vedic objects as a page hosts them: the Delhi chart, the test palette and the light theme's
// graph colours.
VedicObjectSources delhiSources()
{
    VedicObjectSources sources;
    // The function itself is stored, not its result, so the analysis is obtained when the sources
    // are asked for it.
    sources.analysis = test::delhiAnalysis;
    sources.palette = test::testPalette();
    sources.theme = lightTheme();
    return sources;
}

ObjectKindRegistry strengthRegistry()
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    installVedicObjectView(registry, delhiSources());
    return registry;
}

TEST(AshtakavargaGraphRender, ScoresTakeTheThemesErrorAndAccentColours)
{
    const ObjectKindRegistry registry = strengthRegistry();
    const LayoutNode layer = test::singleObjectLayer(
        QStringLiteral("VedicObjectWidget"), storedIndex(VedicObject::ashtakVargaGraph), {600, 300}, registry);
    const LayoutNode* node = findNode(layer, QStringLiteral("vedic-score-graph"));
    ASSERT_TRUE(node);
    // The graph pointer is borrowed from the node's painter inside layer, so layer has to stay
    // alive for all the checks below.
    const auto* graph = dynamic_cast<const ScoreBarGraph*>(node->painter.get());
    ASSERT_TRUE(graph);
    const std::optional<quint32> error = lightTheme()->color(QStringLiteral("error"));
    const std::optional<quint32> accent = lightTheme()->color(QStringLiteral("buttonBackground"));
    ASSERT_TRUE(error && accent);
    // With equal colours the checks below could not tell the low zone from the high one.
    ASSERT_NE(*error, *accent);
    // The four scores straddle both edges: 24 still has the error colour and 25 no longer does,
    // while 30 does not yet have the accent and 31 does.
    EXPECT_EQ(graph->zoneColor(24), QColor::fromRgba(*error));
    EXPECT_EQ(graph->zoneColor(31), QColor::fromRgba(*accent));
    EXPECT_NE(graph->zoneColor(25), QColor::fromRgba(*error));
    EXPECT_NE(graph->zoneColor(30), QColor::fromRgba(*accent));
}

TEST(AshtakavargaRender, TablesGraphAndBhavaBalaMatchTheirReviewedImages)
{
    test::useChartTestFonts();
    const ObjectKindRegistry registry = strengthRegistry();
    // Each row gives the stored kind, the object's size, the golden image and the key of a node
    // expected in its tree.
    test::expectObjectsMatchReviewedImages(QStringLiteral("VedicObjectWidget"), registry,
        {
            {storedIndex(VedicObject::binashtakVargaTableSun), {820, 320}, "golden/vedic_binashtakavarga_sun_table.png",
                "vedic-table"},
            {storedIndex(VedicObject::sarashatakVargaTable), {820, 320}, "golden/vedic_sarvashtakavarga_table.png",
                "vedic-table"},
            {storedIndex(VedicObject::ashtakVargaGraph), {640, 320}, "golden/vedic_ashtakavarga_graph.png",
                "vedic-score-graph"},
            {storedIndex(VedicObject::bhavabalaTable), {960, 240}, "golden/vedic_bhavabala_table.png", "vedic-table"},
        });
}

// The natal points of a stored fixture chart, computed as the home screen would.
std::vector<ChartPoint> fixtureChartPoints(const QString& file)
{
    QFile in(test::dataPath(file));
    // EXPECT is used because a fatal ASSERT needs a function returning void; a failed open is
    // reported and the function carries on.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    auto record = std::make_shared<ChartRecord>(chartRecordFromJson(parseJson(in.readAll())));
    // The clock always returns 06:30 UTC on 1 January 2025, so nothing computed from the current
    // moment changes between runs.
    AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    ChartAnalysisCaches caches;
    // The points are returned by value, so they outlive the local caches and the analysis they
    // came from.
    return computeChartAnalysis(record, newSettings(), environment, caches)->pointsOf(ChartLayer::natal);
}

TEST(KootaRender, TheTableOfTwoFixtureChartsMatchesItsReviewedImage)
{
    test::useChartTestFonts();
    const MatchPair pair {QStringLiteral("Delhi"), QStringLiteral("New York"),
        fixtureChartPoints(QStringLiteral("dump/delhi.kvra")),
        fixtureChartPoints(QStringLiteral("dump/new_york.kvra"))};
    const QSize size(820, 250);
    const VedicRenderContext context = vedicPageContext(delhiSources(), test::objectPageContext());
    const LayoutNode tree = sizedNode(size.width(), size.height(), kootaTable(pair, context));
    ASSERT_TRUE(findNode(tree, QStringLiteral("koota-table")));
    // Converting to one fixed pixel format keeps the comparison independent of the format the
    // renderer chose.
    const QImage image = renderToImage(tree, QSizeF(size), 1.0).convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/koota_delhi_new_york.png"), 150);
}

} // namespace
} // namespace kelvora

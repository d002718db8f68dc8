/*
 * Builds the porutham, six-by-eight and KP match tables for a Delhi and a New York chart and
 * compares each with a stored image. The single test loads the fonts, both analyses and the light
 * theme context first, then sends every table through expectTableImage, which sizes it, looks for
 * its content key and paints it.
 */
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"
#include "common/json.h"
#include "drawing/view/layout_painter.h"
#include "matchmaking_render_context.h"
#include "object_page_fixture.h"
#include "objects/chakras/dasa_porutham_table.h"
#include "objects/chakras/kp_match_table.h"
#include "objects/chakras/six_by_eight_table.h"
#include "objects/view/vedic_object_view.h"
#include "settings/color_theme.h"
#include "support/matchmaking_fixture.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

using test::fixtureAnalysis;
using test::lightThemeContext;

void expectTableImage(const LayoutNode& table, QSize size, const QString& contentKey, const QString& golden)
{
    // One test calls this helper several times, so the trace tells which image a failure belongs
    // to.
    SCOPED_TRACE(golden.toStdString());
    const LayoutNode tree = sizedNode(size.width(), size.height(), table);
    // A failed ASSERT returns from this helper only, so the remaining tables are still checked. It
    // also requires the helper to return void.
    ASSERT_TRUE(findNode(tree, contentKey));
    const QImage image = renderToImage(tree, QSizeF(size), 1.0).convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, golden, 150);
}

TEST(MatchmakingTablesRender, TheThreeTablesOfTwoFixtureChartsMatchTheirReviewedImages)
{
    test::useChartTestFonts();
    const auto delhi = fixtureAnalysis(QStringLiteral("dump/delhi.kvra"));
    const auto newYork = fixtureAnalysis(QStringLiteral("dump/new_york.kvra"));
    const VedicRenderContext context = lightThemeContext();
    // This table works from the natal points alone, while the other two take the whole analyses.
    const MatchPair pair {QStringLiteral("Delhi"), QStringLiteral("New York"), delhi->pointsOf(ChartLayer::natal),
        newYork->pointsOf(ChartLayer::natal)};
    expectTableImage(dasaPoruthamTable(pair, context), {640, 360}, QStringLiteral("porutham-table"),
        QStringLiteral("golden/dasa_porutham_delhi_new_york.png"));
    expectTableImage(
        sixByEightTable({QStringLiteral("Delhi"), QStringLiteral("New York"), delhi, newYork, false}, context),
        {480, 260}, QStringLiteral("six-by-eight-table"), QStringLiteral("golden/six_by_eight_delhi_new_york.png"));
    // The same pair with the last flag true, in a narrower and taller area: 360 by 380 instead of
    // 480 by 260.
    expectTableImage(
        sixByEightTable({QStringLiteral("Delhi"), QStringLiteral("New York"), delhi, newYork, true}, context),
        {360, 380}, QStringLiteral("six-by-eight-table"),
        QStringLiteral("golden/six_by_eight_compact_delhi_new_york.png"));
    // The moment is passed in and fixed, so the image does not depend on when the test runs.
    const KpMatchCharts charts {
        QStringLiteral("Delhi"), QStringLiteral("New York"), delhi, newYork, momentOfUtc(2025, 1, 1, 12)};
    expectTableImage(kpMatchComparisonTable(charts, context), {900, 380}, QStringLiteral("kp-match-table"),
        QStringLiteral("golden/kp_match_delhi_new_york.png"));
}

} // namespace
} // namespace kelvora

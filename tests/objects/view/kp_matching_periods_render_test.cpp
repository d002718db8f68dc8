/*
 * Renders the KP matching page for a fixed pair of charts and a fixed moment and compares it with
 * a stored image. The width is given and the height follows from the content.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "drawing/view/layout_painter.h"
#include "matchmaking_render_context.h"
#include "objects/chakras/kp_matching_periods_view.h"
#include "objects/chakras/view/kp_matching_chart.h"
#include "objects/view/matchmaking_screen.h"
#include "support/matchmaking_fixture.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

TEST(KpMatchingPeriodsRender, TheFixturePairsPageMatchesItsReviewedImage)
{
    test::useChartTestFonts();
    const MatchmakingCharts pair = test::delhiNewYorkPair();
    const KpMatchingPeriodsInput input {pair, pair.boyAnalysis, momentOfUtc(2025, 1, 1, 12)};
    const LayoutNode page
        = kpMatchingPeriodsView(input, test::lightThemeContext(), kpMatchingChartPainters(test::testPalette()));
    const QSizeF size = layoutSizeAtWidth(page, kKpMatchingPageWidth);
    EXPECT_EQ(size.width(), kKpMatchingPageWidth);
    // A broad range for the height that follows from the content. A collapsed or runaway layout is
    // reported here as a number before the images are compared.
    EXPECT_GT(size.height(), 900.0);
    EXPECT_LT(size.height(), 2000.0);
    const QImage image = renderToImage(page, size, 1.0).convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/kp_matching_delhi_sita.png"), 400);
}

} // namespace
} // namespace kelvora

/*
 * Runs the whole program on a chart and checks that the texts fitted into its objects stay
 * readable. An object is found by its key in the laid-out tree of the shown page, and the helpers
 * walk down from there to a painter or to the texts with their font sizes. The South chart's hit
 * regions are measured against its cells, and the drawn object is compared with a stored image.
 * The page must be open and laid out first, because the checks read that tree in place.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "documents/view/document_page_view.h"
#include "documents/view/main_screen.h"
#include "drawing/layout_engine.h"
#include "drawing/south_chart_geometry.h"
#include "drawing/text_fit.h"
#include "drawing/view/south_chart_painter.h"
#include "objects/view/page_viewport_widget.h"
#include "program_fixture.h"
#include "settings/app_settings.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Searches depth first and tests a node before its children, so an outer painter wins over one
// nested in it. Null when nothing in the subtree has a painter.
const LaidOutNode* painterNodeUnder(const LaidOutNode& node)
{
    if (node.node->painter) {
        return &node;
    }
    for (const LaidOutNode& child : node.children) {
        if (const LaidOutNode* found = painterNodeUnder(child)) {
            return found;
        }
    }
    return nullptr;
}

// The sizes of every text drawn below a node, with the text.
void textSizes(const LaidOutNode& node, std::vector<std::pair<QString, double>>& sizes)
{
    // Empty texts and texts without a style are left out. A styled text without a font size is
    // kept as 0, so it falls below any positive floor instead of going unnoticed.
    if (node.node->kind == LayoutKind::paragraph && !node.text.text.isEmpty() && node.text.style) {
        sizes.emplace_back(node.text.text, node.text.style->fontSize.value_or(0));
    }
    for (const LaidOutNode& child : node.children) {
        textSizes(child, sizes);
    }
}

// The fitted texts of an object on the shown page stay at the readable floor or above.
void expectReadable(MainScreen& screen, const QString& object)
{
    const LaidOutNode* laid = findLaidOut(*pageSurface(screen)->laidOut(), object);
    ASSERT_TRUE(laid) << object.toStdString();
    const double floor = readableFontFloor(textFitSettingsFrom(globalSettings()));
    std::vector<std::pair<QString, double>> sizes;
    textSizes(*laid, sizes);
    // Without this an object with no texts would pass, as the loop below would have nothing to
    // check.
    ASSERT_FALSE(sizes.empty());
    for (const auto& [text, size] : sizes) {
        // The tiny allowance keeps a size fitted exactly to the floor from failing on
        // floating-point rounding.
        EXPECT_GE(size, floor - 1e-9) << text.toStdString();
    }
}

} // namespace

// The Hora chart puts every body in one of two signs: the South style's crowded cells.
TEST(ProgramChartCells, TheSouthHoraChartKeepsEveryLabelInsideItsCell)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("Divisional Charts")));
        QTest::qWait(800); // the cross-fade has ended
        LayoutSurface* surface = pageSurface(screen);
        const QString hora = QStringLiteral("[#a002d]");
        const LaidOutNode* object = findLaidOut(*surface->laidOut(), hora);
        ASSERT_TRUE(object);
        const LaidOutNode* chartNode = painterNodeUnder(*object);
        ASSERT_TRUE(chartNode);
        const auto painter = std::dynamic_pointer_cast<const SouthChartPainter>(chartNode->node->painter);
        ASSERT_TRUE(painter); // the chart style of a fresh start

        const auto& regions = painter->chartHitRegions();
        size_t drawn = 0;
        size_t crowded = 0;
        for (const auto& [cell, list] : regions) {
            // The cell is widened by 0.1 on each side for rounding: a cell from 0 to 25 accepts a
            // label from -0.1 to 25.1.
            const QRectF room = southCellBox(cell, chartNode->size).adjusted(-0.1, -0.1, 0.1, 0.1);
            for (const auto& region : list) {
                EXPECT_TRUE(room.contains(region.rect)) << "cell " << cell;
            }
            drawn += list.size();
            crowded = std::max(crowded, list.size());
        }
        EXPECT_EQ(drawn, 10u); // the nine bodies and the ascendant, none cut away
        EXPECT_GE(crowded, 5u);
        expectReadable(screen, hora); // its title too

        QRectF page;
        for (const auto& [key, rect] : keyedRects(*surface->laidOut())) {
            if (key == hora) {
                page = rect;
            }
        }
        // Layout rectangles are in page units and the grab is in widget pixels. With a surface
        // 1200 wide showing a page 800 wide, sx is 1.5 and an x of 100 lands at pixel 150.
        const double sx = surface->width() / surface->pageSize().width();
        const double sy = surface->height() / surface->pageSize().height();
        const QRect shown(
            qRound(page.x() * sx), qRound(page.y() * sy), qRound(page.width() * sx), qRound(page.height() * sy));
        const QImage image = surface->grab(shown).toImage().convertToFormat(QImage::Format_ARGB32);
        expectMatchesReviewedImage(image, QStringLiteral("golden/program_south_hora_chart.png"), 60);
    });
}

TEST(ProgramChartCells, FittedTablesAndStringsStayReadable)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        QTest::qWait(300);
        expectReadable(screen, QStringLiteral("[#a000f]")); // "Dasa Balance"
        ASSERT_TRUE(showPage(screen, QStringLiteral("Strength")));
        QTest::qWait(300);
        expectReadable(screen, QStringLiteral("[#a0028]")); // the shadbala table
    });
}

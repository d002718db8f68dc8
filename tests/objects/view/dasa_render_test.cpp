/*
 * Checks the dasa tables and the dasa print pages by building layout trees from the Delhi test
 * chart and comparing their renderings with stored golden images, and clicks through a live
 * surface to test the taps. In the table tests one DasaNavigation is shared by the registry and
 * the test body, so a drill or a tap changes the level that the next tree is built for. A tree
 * that already exists does not follow the navigation, which is why dasaLayer is called again after
 * a change of level.
 */
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "drawing/layout_engine.h"
#include "drawing/view/layout_painter.h"
#include "object_page_fixture.h"
#include "objects/dasa/dasa_print_pages.h"
#include "objects/dasa/view/dasa_object_view.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

const QSize kTableSize(360, 330);

ObjectKindRegistry dasaRegistry(std::shared_ptr<DasaNavigation> navigation)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    DasaObjectSources sources;
    sources.page.analysis = test::delhiAnalysis;
    sources.page.palette = test::testPalette();
    // The lambda holds its own shared_ptr, so the navigation lives as long as this source does,
    // and each call hands out the very object that the test steps.
    sources.navigation = [navigation] { return navigation; };
    // The clock is fixed at noon UTC on 1 January 2025, so whatever the view derives from the
    // current moment is the same on every run and the golden images stay comparable.
    sources.localNow = [] { return momentOfUtc(2025, 1, 1, 12); };
    installDasaObjectView(registry, sources);
    return registry;
}

LayoutNode dasaLayer(const ObjectKindRegistry& registry, DasaObject member = DasaObject::vimsottariDasa)
{
    return test::singleObjectLayer(QStringLiteral("DasaObjectWidget"), storedIndex(member), kTableSize, registry);
}

DasaPrintInputs delhiPrintInputs(const std::shared_ptr<const ChartRecord>& record)
{
    // Header and font are set here because both can change the rendered page, and with it the
    // match with the golden images.
    AppSettings settings = newSettings();
    settings.printHeader = QStringLiteral("Kelvora Test Print");
    settings.documentFontFamily = QStringLiteral("Noto Sans");
    return dasaPrintInputsOf(test::delhiAnalysis(), record, settings);
}

TEST(DasaTablesRender, TheVimshottariTableAtLevelsZeroAndTwo)
{
    test::useChartTestFonts();
    const auto navigation = std::make_shared<DasaNavigation>();
    const ObjectKindRegistry registry = dasaRegistry(navigation);
    const LayoutNode top = dasaLayer(registry);
    ASSERT_TRUE(findNode(top, QStringLiteral("vedic-table")));
    EXPECT_EQ(navigation->currentList().size(), 9u); // the builder handed it the analysis's list
    test::expectMatchesReviewedImage(renderToImage(top, QSizeF(kTableSize), 1.0).convertToFormat(QImage::Format_ARGB32),
        QStringLiteral("golden/dasa_vimshottari_level0.png"), 150);

    // Two drills take the navigation from level 0 to level 2. The tree in `top` still shows level
    // 0, so the layer is built anew from the same registry.
    navigation->drillIntoPeriod(3);
    navigation->drillIntoPeriod(2);
    const LayoutNode anthras = dasaLayer(registry);
    ASSERT_TRUE(findNode(anthras, QStringLiteral("dasa-back")));
    test::expectMatchesReviewedImage(
        renderToImage(anthras, QSizeF(kTableSize), 1.0).convertToFormat(QImage::Format_ARGB32),
        QStringLiteral("golden/dasa_vimshottari_level2.png"), 150);
}

TEST(DasaTablesRender, TapsOnTheShownPageStepTheNavigationAndRebuildIt)
{
    test::useChartTestFonts();
    const auto navigation = std::make_shared<DasaNavigation>();
    const ObjectKindRegistry registry = dasaRegistry(navigation);
    LayoutSurface surface;
    int rebuilds = 0;
    // Puts a tree for the current level on the surface and counts the calls, so the test can tell
    // one rebuild per tap from none or several.
    const auto rebuild = [&] {
        ++rebuilds;
        surface.setTree(dasaLayer(registry), QSizeF(kTableSize));
    };
    surface.setTree(dasaLayer(registry), QSizeF(kTableSize));
    surface.resize(kTableSize);
    PageTaps taps;
    addDasaTaps(taps, navigation, rebuild);
    surface.setTaps(taps);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));

    // Reads the laid-out tree at the time of the call, so it finds the nodes of the latest
    // rebuild. An unknown key records a failure and yields the point (0, 0).
    const auto centreOf = [&](const QString& key) {
        const auto rects = keyedRects(*surface.laidOut());
        for (const auto& [k, rect] : rects) {
            if (k == key) {
                return rect.center();
            }
        }
        ADD_FAILURE() << "no node " << key.toStdString();
        return QPointF();
    };
    QTest::mouseClick(&surface, Qt::LeftButton, {}, centreOf(QStringLiteral("dasa-lords-2")).toPoint());
    EXPECT_EQ(navigation->level(), 1);
    EXPECT_EQ(rebuilds, 1);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, centreOf(QStringLiteral("dasa-back")).toPoint());
    EXPECT_EQ(navigation->level(), 0);
    EXPECT_EQ(rebuilds, 2);

    // The Muddha rows do not react.
    surface.setTree(dasaLayer(registry, DasaObject::muddhaDasa), QSizeF(kTableSize));
    // The taps are still installed and centreOf fails if the row is absent, so a missing action
    // here means that the row exists but has none.
    EXPECT_FALSE(surface.actionAt(centreOf(QStringLiteral("dasa-lords-2"))));
}

TEST(DasaPrintRender, TheLevelZeroPagesOfTheDelhiChart)
{
    test::useChartTestFonts();
    const auto record = std::make_shared<const ChartRecord>(test::delhiChart());
    const DasaPrintInputs inputs = delhiPrintInputs(record);
    struct Case {
        const char* report;
        const char* golden;
    };
    const Case cases[] = {
        {"vimshottariDasa", "golden/dasa_print_vimshottari.png"},
        {"ashtottariDasa", "golden/dasa_print_ashtottari.png"},
        {"yoginiDasa1", "golden/dasa_print_yogini1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const std::optional<LayoutNode> page = dasaPrintPageFor(QLatin1String(c.report), inputs);
        // The page is dereferenced below, so this must be an ASSERT. A report without a page ends
        // the test, and the cases after it do not run.
        ASSERT_TRUE(page);
        const QImage image
            = renderToImage(*page, QSizeF(kDasaPageWidth, kDasaPageHeight), 0.5).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(c.golden), 400);
    }
}

} // namespace
} // namespace kelvora

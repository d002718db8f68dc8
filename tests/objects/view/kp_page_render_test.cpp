/*
 * Tests the default KP page in two ways: which points open when its cells and chart labels are
 * tapped, and how the page looks in two chart styles. A registry with KP sources turns the bundled
 * layout into a tree, a surface lays the tree out, and clicks are aimed at the centres of nodes
 * keyed "open:...". The controller takes part twice, when the registry builds the keys and when
 * the surface handles a tap. A printing controller must suppress the reaction in both places.
 */
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "design/design_theme.h"
#include "design/layout_files.h"
#include "drawing/layout_engine.h"
#include "drawing/page_taps.h"
#include "drawing/view/layout_painter.h"
#include "main_layout_page.h"
#include "objects/kp/kp_table_frame.h"
#include "objects/kp/view/kp_object_view.h"
#include "objects/page_objects.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

const QSizeF kPage(1920, 959);
// The ids of the default KP page's objects: the chart, the cuspal and the planetary positions.
const QString kChartId = QStringLiteral("[#a0022]");
const QString kCuspalId = QStringLiteral("[#a0023]");

// The controller tells the KP object whether it is built for the screen or for printing, which
// decides whether its cells get "open:" keys. The rendering test passes null.
ObjectKindRegistry kpRegistry(ChartStyle style, const DesignDocumentController* controller)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    KpObjectSources sources;
    sources.page.analysis = test::delhiAnalysis;
    sources.page.chartStyle = [style] { return style; };
    sources.page.palette = test::testPalette();
    sources.page.controller = controller;
    installKpObjectView(registry, sources);
    return registry;
}

// The third page of the bundled main layout: KP chart, cuspal and planetary positions on top, the
// significator tables below.
LayoutNode defaultKpPage(const ObjectKindRegistry& registry, ChartStyle style)
{
    // Fixed colours keep the reviewed images independent of the application's themes.
    ObjectThemeColors colors;
    colors.foreground = 0xFF1B1E23;
    colors.background = 0xFFFFFFFF;
    colors.border = 0xFFC9CED6;
    colors.titleBackground = 0xFFE2E8F3;
    colors.titleForeground = 0xFF1B1E23;
    // The page index counts from zero, so 2 is the third page.
    return test::mainLayoutPageTree(2, registry, style, colors);
}

// Centres of the nodes keyed `key` inside the object `objectId`.
std::vector<QPointF> centresOf(const LaidOutNode& laid, const QString& objectId, const QString& key)
{
    // The object's rectangle and the candidates are collected first and compared afterwards, so
    // their order in the tree does not matter. The filter is needed because several objects can
    // use the same key. If the object is missing, its rectangle stays empty, contains no point,
    // and the result is empty.
    QRectF object;
    std::vector<QRectF> found;
    for (const auto& [k, rect] : keyedRects(laid)) {
        if (k == objectId) {
            object = rect;
        } else if (k == key) {
            found.push_back(rect);
        }
    }
    std::vector<QPointF> centres;
    for (const QRectF& r : found) {
        if (object.contains(r.center())) {
            centres.push_back(r.center());
        }
    }
    return centres;
}

struct TappedPage {
    explicit TappedPage(const DesignDocumentController* controller, LayoutNode tree, QSizeF size = kPage)
    {
        surface.setTree(std::move(tree), size);
        surface.resize(size.toSize());
        PageTaps taps;
        // Records the opened kinds in order in place of showing popups. The callback holds this
        // object's address, so the page must stay where it was constructed.
        taps.opener = [this](BodyKind kind) { opened.push_back(kind); };
        surface.setTaps(taps, controller);
        surface.show();
        // Mouse events and cursor changes are simulated on the real widget, so its window has to
        // be exposed first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&surface));
    }
    void click(QPointF at) { QTest::mouseClick(&surface, Qt::LeftButton, {}, at.toPoint()); }
    Qt::CursorShape cursorAt(QPointF at)
    {
        QTest::mouseMove(&surface, at.toPoint());
        return surface.cursor().shape();
    }
    LayoutSurface surface;
    std::vector<BodyKind> opened;
};

TEST(KpPageTaps, CellsAndChartBodiesOpenTheirPointsOnScreen)
{
    test::useChartTestFonts();
    DesignDocumentController screen(nullptr, nullptr, {});
    const ObjectKindRegistry registry = kpRegistry(ChartStyle::southIndian, &screen);
    TappedPage page(&screen, defaultKpPage(registry, ChartStyle::southIndian));
    // Refers to the layout held by the surface, so it must not be used after another tree is set.
    const LaidOutNode& laid = *page.surface.laidOut();

    const auto rahu = centresOf(laid, kCuspalId, QStringLiteral("open:rahu"));
    ASSERT_FALSE(rahu.empty()) << "no Rahu lord among the Delhi cusps";
    EXPECT_EQ(page.cursorAt(rahu.front()), Qt::PointingHandCursor);
    page.click(rahu.front());
    const auto fourth = centresOf(laid, kCuspalId, QStringLiteral("open:cusp4"));
    ASSERT_EQ(fourth.size(), 1u); // the label "IV"
    page.click(fourth.front());
    EXPECT_EQ(page.opened, (std::vector<BodyKind> {BodyKind::rahu, BodyKind::cusp4}));

    // A title does not react.
    const QPointF title = findLaidOut(laid, kCuspalId)->rect().topLeft() + QPointF(40, 10);
    EXPECT_EQ(page.cursorAt(title), Qt::ArrowCursor);
    page.click(title);
    EXPECT_EQ(page.opened.size(), 2u);

    // The chart's painter names its labels with the same keys.
    const LaidOutNode* chart = nullptr;
    // Labels drawn by a painter have no nodes of their own, so their regions are asked from the
    // painter in its local coordinates. Offsets are relative to the parent; summing them on the
    // way down gives the page position to click.
    const std::function<void(const LaidOutNode&, QPointF)> walk = [&](const LaidOutNode& n, QPointF origin) {
        if (!chart && n.node->kind == LayoutKind::painter && n.node->painter) {
            for (const auto& [name, region] : n.node->painter->hitRegions(n.size)) {
                if (name == QStringLiteral("open:sun")) {
                    chart = &n;
                    page.click(origin + n.offset + region.center());
                    // This leaves just the current node. The walk goes on through the siblings,
                    // and the chart pointer set above keeps it from clicking a second time.
                    return;
                }
            }
        }
        for (const auto& child : n.children) {
            walk(child, origin + n.offset);
        }
    };
    walk(laid, {});
    ASSERT_TRUE(chart);
    EXPECT_EQ(page.opened.back(), BodyKind::sun);
}

TEST(KpPageTaps, AnAscendantLordCellOpensTheFirstCusp)
{
    VedicRenderContext context;
    context.translate = [](const QString& key) { return key; };
    VedicObjectSettings settings;
    // Body number 13 is the ascendant here. It has no popup kind of its own in this check: its
    // cell must open the first cusp.
    LayoutNode cell = sizedNode(120, 30, kpLordCell(13, 0, 3, settings, context));
    // Without a controller there is no printing document, so the cell still reacts.
    TappedPage page(nullptr, std::move(cell), {120, 30});
    page.click({20, 10});
    EXPECT_EQ(page.opened, (std::vector<BodyKind> {BodyKind::cusp1}));
}

TEST(KpPageTaps, APrintedPageDoesNotReact)
{
    test::useChartTestFonts();
    DesignDocumentController screen(nullptr, nullptr, {});
    const auto print = DesignDocumentController::copyForPrinting(screen);
    // Where the cells are on screen.
    const ObjectKindRegistry shown = kpRegistry(ChartStyle::southIndian, &screen);
    // This surface is never shown; setting the tree with a size is enough to get the positions
    // from its layout.
    LayoutSurface onScreen;
    onScreen.setTree(defaultKpPage(shown, ChartStyle::southIndian), kPage);
    const auto fourth = centresOf(*onScreen.laidOut(), kCuspalId, QStringLiteral("open:cusp4"));
    ASSERT_EQ(fourth.size(), 1u);

    const ObjectKindRegistry printed = kpRegistry(ChartStyle::southIndian, print.get());
    LayoutNode printedTree = defaultKpPage(printed, ChartStyle::southIndian);
    // The first barrier: a tree built for printing carries no "open:" keys at all.
    forEachNode(printedTree, [](const LayoutNode& n) { EXPECT_FALSE(n.key.startsWith(QLatin1String("open:"))); });
    TappedPage page(print.get(), std::move(printedTree));
    EXPECT_EQ(page.cursorAt(fourth.front()), Qt::ArrowCursor);
    page.click(fourth.front());
    EXPECT_TRUE(page.opened.empty());

    // Even keys a page kept from the screen do nothing while its document prints.
    TappedPage kept(print.get(), defaultKpPage(shown, ChartStyle::southIndian));
    // The second barrier: this tree comes from the screen registry and still has its keys, so it
    // is the surface that must refuse because of the printing controller.
    EXPECT_EQ(kept.cursorAt(fourth.front()), Qt::ArrowCursor);
    kept.click(fourth.front());
    EXPECT_TRUE(kept.opened.empty());
}

TEST(KpPageRender, TheDefaultKpPageMatchesItsReviewedImages)
{
    test::useChartTestFonts();
    for (const auto& [style, golden] : {std::pair {ChartStyle::southIndian, "golden/kp_default_page_south.png"},
             std::pair {ChartStyle::northIndian, "golden/kp_default_page_north.png"}}) {
        SCOPED_TRACE(golden);
        const ObjectKindRegistry registry = kpRegistry(style, nullptr);
        const LayoutNode page = defaultKpPage(registry, style);
        // The environment keeps a pointer to the provider, so the provider has to live until the
        // page is painted.
        ObjectImageProvider images;
        PaintEnvironment environment;
        environment.images = &images;
        const QImage image = renderToImage(page, kPage, 1.0, environment).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(golden), 400);
    }
}

} // namespace
} // namespace kelvora

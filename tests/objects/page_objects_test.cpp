/*
 * Follows page objects from stored data to the laid-out page: which are shown in a chart style,
 * when they cross the print margins, how they reflow into one column, and how the object layer and
 * printed page are built and measured. Layout tests build a node tree, run it through layoutTree
 * with a fake measurer and look up rectangles by key. The remaining tests cover resizing by drag,
 * viewport scaling and objects that grow with their content. Tests that need real layouts use a
 * fixture whose controller is loaded over a temporary directory.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "design/page_layout.h"
#include "drawing/layout_engine.h"
#include "objects/page_objects.h"
#include "objects/page_viewport.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

// The counter gives each object its own id, padded to five digits such as [#00001], so that tests
// can match results to inputs by id. It runs on across tests, so the number depends on which ran
// before; compare with the object's own id, never with a literal.
DesignObject at(const char* type, double x, double y, double w, double h, Json properties = Json::object())
{
    static int next = 0;
    return DesignObject(QStringLiteral("[#%1]").arg(++next, 5, 10, QLatin1Char('0')), QString::fromLatin1(type), x, y,
        w, h, 0, properties);
}

TEST(ChartingStyle, ShownInTheMatchingStyleOnly)
{
    // A missing style, null and 2 show the object in both chart styles. 0 hides it in the south
    // Indian style and 1 in the north Indian one, while an unknown number such as 7 hides it in
    // both.
    struct Case {
        Json properties;
        bool south, north;
    };
    const Case cases[] = {
        {Json::object(), true, true},
        {{{"chartingStyle", nullptr}}, true, true},
        {{{"chartingStyle", 2}}, true, true},
        {{{"chartingStyle", 0}}, false, true},
        {{{"chartingStyle", 1}}, true, false},
        {{{"chartingStyle", 7}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties.dump());
        const DesignObject o = at("TextWidget", 0, 0, 10, 10, c.properties);
        EXPECT_EQ(isChartingStyleShown(o, ChartStyle::southIndian), c.south);
        EXPECT_EQ(isChartingStyleShown(o, ChartStyle::northIndian), c.north);
    }
}

TEST(PrintedPage, MarginTestsAtTheExactGuides)
{
    // An edge lying exactly on a guide does not count as crossing, so the comparison has to be
    // strict. On the right it is x plus width that counts: 1100 + 100 = 1200 is past 1165.0095.
    EXPECT_FALSE(crossesLeftMargin(at("TextWidget", 74.99047619047619, 0, 10, 10)));
    EXPECT_TRUE(crossesLeftMargin(at("TextWidget", 74.98, 0, 10, 10)));
    EXPECT_FALSE(crossesRightMargin(at("TextWidget", 1165.009523809524 - 100, 0, 100, 10)));
    EXPECT_TRUE(crossesRightMargin(at("TextWidget", 1100, 0, 100, 10)));
    EXPECT_FALSE(crossesLeftMargin(at("TextWidget", 100, 5, 10, 10))); // the top margin never counts
    // The guide's node keys in the printed page contain this same text, so a change in number
    // formatting would also break lookups by key.
    EXPECT_EQ(shortestNumberText(PrintedPageGeometry::leftGuide), QStringLiteral("74.99047619047619"));
}

TEST(Reflow, OneColumnAtTheDefaultWidth)
{
    // The 600 wide objects shrink to 378, a factor of 0.63, which makes a height of 100 into 63.
    // Text heights are not scaled, but 20 is raised to 30. The input is deliberately out of order:
    // the result sorts by y, then x, then list position.
    const QList<DesignObject> objects = {at("VedicObjectWidget", 0, 100, 600, 100), at("ImageWidget", 0, 300, 600, 100),
        at("TextWidget", 50, 500, 100, 40), at("TextWidget", 10, 500, 100, 20), at("TextWidget", 10, 500, 100, 50)};
    const QList<DesignObject> out = reflowPageObjects(objects);
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(out[0].width, 378.0);
    EXPECT_EQ(out[0].height, 75.0); // max(100 x 0.63, 75)
    EXPECT_EQ(out[1].height, 63.0); // an image keeps its shape
    EXPECT_EQ(out[2].height, 30.0); // 20 high, x 10, first in the list of the two at x 10
    EXPECT_EQ(out[3].height, 50.0);
    EXPECT_EQ(out[4].height, 40.0); // x 50 after x 10
    EXPECT_EQ(out[2].id, objects[3].id);
    EXPECT_EQ(out[0].y, 12.0);
    // Each object starts 12 below the end of the one before, so the second is at 12 + 75 + 12 =
    // 99.
    EXPECT_EQ(out[1].y, 12.0 + 75 + 12);
    EXPECT_EQ(objects[0].width, 600.0); // the stored page is not changed
}

TEST(ObjectsLayer, UnregisteredKindsAndFailingBuildersGiveEmptyBoxes)
{
    test::FakeMeasurer measurer;
    ObjectKindRegistry registry;
    // This builder throws on purpose; the layer has to catch the error so that one bad object does
    // not take the whole page down.
    registry.registerObjectKind(QStringLiteral("TextWidget"), QStringLiteral("uiText"),
        [](const DesignObject&, const ObjectBuildContext&) -> std::optional<LayoutNode> {
            throw TypeError(QStringLiteral("Invalid value"));
        });
    // One object of an unregistered kind, one hidden in the south Indian style and one whose
    // builder throws. The hidden one leaves no box at all, while the other two keep their place
    // and size.
    const QList<DesignObject> objects = {at("NoSuchWidget", 10, 20, 120, 80),
        at("TextWidget", 200, 20, 50, 40, {{"chartingStyle", 0}}), at("TextWidget", 300, 20, 50, 40)};
    const LayoutNode layer = buildPageObjectsLayer(objects, ChartStyle::southIndian, registry, {});
    const LaidOutNode laid = layoutTree(layer, Constraints::tight({1000, 500}), measurer);
    const auto rects = keyedRects(laid);
    ASSERT_EQ(rects.size(), 3u); // the layer and the two shown objects
    EXPECT_EQ(rects[1], std::make_pair(objects[0].id, QRectF(10, 20, 120, 80)));
    EXPECT_EQ(rects[2], std::make_pair(objects[2].id, QRectF(300, 20, 50, 40)));
    EXPECT_TRUE(laid.children[0].children.empty());
}

// Loads the controller over a fresh temporary directory, so saved layouts of the user play no
// part. The directory is declared first and therefore destroyed last, after the controller and the
// files object that use it.
class ShippedLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = std::make_shared<LayoutFiles>(dir.path());
        controller = std::make_unique<DesignDocumentController>(files, nullptr, [](const QString& k) { return k; });
        controller->load();
    }
    QTemporaryDir dir;
    std::shared_ptr<LayoutFiles> files;
    std::unique_ptr<DesignDocumentController> controller;
};

TEST_F(ShippedLayouts, PrintedPageNamesAndGuides)
{
    controller->setDesignMode(DesignMode::print);
    // Asserted because the current print layout is used as an index into this list below.
    ASSERT_FALSE(controller->printLayouts().isEmpty());
    const auto tr = [](const QString& key) { return QStringLiteral("T:") + key; };
    const PrintedPageTexts texts
        = printedPageTexts(*controller, ChartStyle::southIndian, QStringLiteral("Head"), {}, tr);
    const PageLayout& layout = controller->printLayouts()[controller->currentPrintLayout()];
    EXPECT_EQ(texts.templateName, layout.name);
    // The page name is filled only when the layout has two or more pages; a single page gives an
    // empty string.
    EXPECT_EQ(texts.pageName, layout.pages.size() >= 2 ? layout.pages[controller->currentPrintPage()].name : QString());
    EXPECT_EQ(texts.credit, QStringLiteral("T:uiCreatedUsingKelvoraVantel"));

    PrintedPageTexts warned = texts;
    warned.leftWarning = true;
    test::FakeMeasurer measurer;
    // The sized node stands for the page content, and its presence is what brings in the side
    // guides looked up below.
    const LayoutNode page = buildPrintedPage(warned, {}, sizedNode({}, {}), {}, {});
    const LaidOutNode laid = layoutTree(page, Constraints::loose({2000, 2000}), measurer);
    EXPECT_EQ(laid.size, QSizeF(1240, 1754));
    const LayoutNode* left = findNode(page, QStringLiteral("print-side-guide-74.99047619047619"));
    const LayoutNode* right = findNode(page, QStringLiteral("print-side-guide-1165.009523809524"));
    ASSERT_TRUE(left && right);
    // Only the side with the warning turns red; the right guide must keep another colour.
    EXPECT_EQ(left->fill, 0xFFF44336u);
    EXPECT_NE(right->fill, 0xFFF44336u);
    const QRectF header = findLaidOut(laid, QStringLiteral("print-header"))->rect();
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("print-body"))->rect().top(), PrintedPageGeometry::bandHeight);
    EXPECT_GT(header.width(), 0);
    // Without content the body shows the page's objects and no guides.
    EXPECT_FALSE(findNode(
        buildPrintedPage(texts, {}, std::nullopt, {}, {}), QStringLiteral("print-side-guide-74.99047619047619")));
}

TEST_F(ShippedLayouts, ResizeKeepsTheCornerAndStaysOnThePage)
{
    ObjectResize resize(*controller, {1240, 1754});
    const DesignObject far = at("TextWidget", 1000, 1500, 100, 100);
    resize.startResize(far, {0, 0});
    // The drag asks for 600 x 600, but the page leaves 1240 - 1000 = 240 across and 1754 - 1500 =
    // 254 down. The size is cut and the corner stays where it is.
    const auto grown = resize.updateResize(far, {500, 500});
    resize.endResize();
    ASSERT_TRUE(grown);
    EXPECT_EQ(QSizeF(grown->width, grown->height), QSizeF(240, 254));
    EXPECT_EQ(QPointF(grown->x, grown->y), QPointF(1000, 1500));
    EXPECT_FALSE(resize.updateResize(far, {1, 1})); // outside a drag

    const DesignObject near = at("TextWidget", 100, 100, 300, 300);
    resize.startResize(near, {0, 0});
    // 300 - 400 would be negative, so the size stops at the minimum of 50 x 30.
    const auto shrunk = resize.updateResize(near, {-400, -400});
    resize.endResize();
    EXPECT_EQ(QSizeF(shrunk->width, shrunk->height), QSizeF(50, 30));
}

TEST(PageViewport, ScalesZoomAndFitHeight)
{
    // The scale comes from the width, 620 / 1240 = 0.5, and applies to both axes. The height
    // becomes 877, more than the 600 in view.
    PageViewportGeometry g = pageViewportGeometry({1240, 1754}, 1, {620, 600}, false);
    EXPECT_EQ(g.scaleX, 0.5);
    EXPECT_EQ(g.scaleY, 0.5);
    EXPECT_EQ(g.content, QSizeF(620, 877));
    // Zoom is capped at 4, so the width is 1240 x 0.5 x 4 = 2480.
    g = pageViewportGeometry({1240, 1754}, 7, {620, 600}, false);
    EXPECT_EQ(g.zoom, 4.0);
    EXPECT_EQ(g.content, QSizeF(2480, 3508));
    // With the last argument true the requested zoom of 0.5 is ignored and 1 is used.
    g = pageViewportGeometry({1920, 959}, 0.5, {1920, 959}, true);
    EXPECT_EQ(g.scaleX, 1.0);
    EXPECT_EQ(g.scaleY, 1.0);
    EXPECT_EQ(g.zoom, 1.0);
    EXPECT_EQ(g.toPage({310, 400}), QPointF(310, 400));
}

TEST(AutoHeightObject, GrowsOnlyPastHalfAUnit)
{
    // 300.4 is only 0.4 over the current height and is ignored, which keeps tiny measuring
    // differences from causing another layout. 360 raises the height to 364, four above the
    // measured value, and a later 350 does not shrink it again.
    AutoHeightObject host(at("VedicObjectWidget", 0, 0, 200, 300), 2);
    EXPECT_FALSE(host.onObjectMeasured(300.4));
    EXPECT_EQ(host.height(), 300.0);
    EXPECT_TRUE(host.onObjectMeasured(360));
    EXPECT_EQ(host.height(), 364.0);
    EXPECT_FALSE(host.onObjectMeasured(350));
    EXPECT_EQ(host.height(), 364.0);
    EXPECT_EQ(host.sizedObject().height, 364.0);
}

} // namespace
} // namespace kelvora

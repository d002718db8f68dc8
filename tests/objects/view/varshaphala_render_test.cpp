
/*
 * Builds page layers that hold a single Varshaphala object over the Delhi chart and checks the
 * resulting node trees and images. A registry first receives the design object kinds and then the
 * Varshaphala view, and layers are built through it from an object's stored properties. The tests
 * cover a missing kind, a kind outside the list and reviewed images of the tables and the annual
 * chart.
 */
#include <gtest/gtest.h>

#include "object_golden.h"
#include "objects/page_objects.h"
#include "objects/varshaphala/view/varshaphala_object_view.h"
#include "objects/vedic_table_texts.h"
#include "objects/view/object_views.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora {
namespace {

// Varshaphala objects as a page hosts them: the Delhi chart, the test palette, South Indian charts.
ObjectKindRegistry varshaphalaRegistry()
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    VedicObjectSources sources;
    // The function is handed over uncalled, so the view can ask for the analysis when it needs it.
    sources.analysis = test::delhiAnalysis;
    sources.palette = test::testPalette();
    sources.chartStyle = [] { return ChartStyle::southIndian; };
    installVarshaphalaObjectView(registry, sources);
    return registry;
}

LayoutNode objectLayer(const Json& properties, QSize size, const ObjectKindRegistry& registry)
{
    // The object sits at the origin and has the same size as the node around it, so no other
    // object or offset affects the layout.
    const DesignObject object(QStringLiteral("[#v]"), QStringLiteral("VarshaphalaObjectWidget"), 0, 0, size.width(),
        size.height(), 0, properties);
    return sizedNode(size.width(), size.height(),
        buildPageObjectsLayer({object}, ChartStyle::southIndian, registry, test::objectPageContext()));
}

TEST(VarshaphalaRender, AnObjectWithoutItsKindShowsHarshaBala)
{
    const ObjectKindRegistry registry = varshaphalaRegistry();
    const LayoutNode absent = objectLayer(Json::object(), {500, 240}, registry);
    // The same object with its kind stored explicitly is the reference: the default is checked by
    // comparing title and cells, not against fixed wording.
    const LayoutNode harsha
        = objectLayer(Json {{"objectType", storedIndex(VarshPhalaObject::harshaBala)}}, {500, 240}, registry);
    const LayoutNode* title = findNode(absent, QStringLiteral("vedic-title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(test::nodeText(*title), test::nodeText(*findNode(harsha, QStringLiteral("vedic-title"))));
    const auto rows = test::tableCellTexts(absent);
    EXPECT_EQ(rows, test::tableCellTexts(harsha));
    ASSERT_EQ(rows.size(), 6u); // the header, four parts and the total
    // A stored kind outside the list is the error placeholder, not a guess.
    const LayoutNode wrong = objectLayer(Json {{"objectType", 200}}, {500, 240}, registry);
    EXPECT_TRUE(findNode(wrong, QStringLiteral("vedic-error")));
    // Checked as well as the placeholder, because the error has to take the table's place and not
    // stand beside it.
    EXPECT_FALSE(findNode(wrong, QStringLiteral("vedic-table")));
}

TEST(VarshaphalaRender, EachTableAndTheAnnualChartMatchTheirReviewedImages)
{
    // Fonts are set before anything is built or drawn, since glyph shapes and widths enter the
    // compared pixels.
    test::useChartTestFonts();
    const ObjectKindRegistry registry = varshaphalaRegistry();
    // A row gives the stored kind, the object's size, the image file and the key of the node that
    // kind draws: vedic-chart for the annual chart, vedic-table for the others.
    test::expectObjectsMatchReviewedImages(QStringLiteral("VarshaphalaObjectWidget"), registry,
        {
            {storedIndex(VarshPhalaObject::sahams), {1000, 640}, "golden/varshaphala_sahams.png", "vedic-table"},
            {storedIndex(VarshPhalaObject::harshaBala), {640, 230}, "golden/varshaphala_harsha_bala.png",
                "vedic-table"},
            {storedIndex(VarshPhalaObject::panchvargeeyaBala), {800, 320}, "golden/varshaphala_panchvargeeya_bala.png",
                "vedic-table"},
            {storedIndex(VarshPhalaObject::yearLord), {420, 300}, "golden/varshaphala_varsheshwara.png", "vedic-table"},
            {storedIndex(VarshPhalaObject::vedhas), {480, 300}, "golden/varshaphala_vedhas.png", "vedic-table"},
            {storedIndex(VarshPhalaObject::varshphalaChart), {420, 450}, "golden/varshaphala_annual_chart.png",
                "vedic-chart"},
        });
}

} // namespace
} // namespace kelvora

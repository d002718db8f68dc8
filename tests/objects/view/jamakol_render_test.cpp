/*
 * Renders the Jamakol objects through the same registry a page uses and checks both the layout
 * tree and the painted image. An analysis with a fixed clock and a ring method go into the object
 * sources, the registry builds the layer for one object kind, and the layer is searched for nodes
 * and text or painted. The analysis is computed once and shared, while a registry is made anew for
 * each ring method. A null analysis leads to a message in place of the object.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "drawing/view/layout_painter.h"
#include "object_page_fixture.h"
#include "objects/jamakol/view/jamakol_object_view.h"
#include "objects/page_objects.h"
#include "objects/view/object_views.h"
#include "settings/app_settings.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// The Delhi fixture cast as a Jamakol question with the Arudam number 27.
std::shared_ptr<const ChartAnalysis> jamakolAnalysis()
{
    // The lambda runs on the first call only; later calls return the same immutable analysis and
    // skip the calculation.
    static const auto analysis = [] {
        auto record = std::make_shared<ChartRecord>(test::delhiChart());
        record->chartType = ChartKind::jamakol;
        record->number = QStringLiteral("27");
        // The environment's present moment is fixed, so the result does not depend on the day the
        // tests run.
        AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
        ChartAnalysisCaches caches;
        return computeChartAnalysis(record, newSettings(), environment, caches);
    }();
    return analysis;
}

ObjectKindRegistry jamakolRegistry(JamakolRingMethod ringMethod, std::shared_ptr<const ChartAnalysis> analysis)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    JamakolObjectSources sources;
    // The sources are callbacks that own what they captured, so the returned registry can outlive
    // this function's arguments. A null analysis is allowed and stands for a chart without one.
    sources.analysis = [analysis] { return analysis; };
    sources.settings = [ringMethod] {
        auto settings = std::make_shared<AppSettings>(newSettings());
        settings->jamakolRingMethod = ringMethod;
        return std::shared_ptr<const AppSettings>(settings);
    };
    sources.palette = test::testPalette();
    installJamakolObjectView(registry, sources);
    return registry;
}

LayoutNode objectLayer(JamakolObject kind, QSize size, const ObjectKindRegistry& registry)
{
    // The kind is passed as its stored number, the way a saved page object names it.
    return test::singleObjectLayer(QStringLiteral("JamakolWidget"), storedIndex(kind), size, registry);
}

// Joins the paragraphs in tree order with a bar after each. A label and the value next to it can
// then be matched as one piece, such as "Arudam number|27|", which a bare search for 27 would not
// prove.
QString allText(const LayoutNode& root)
{
    QString text;
    forEachNode(root, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            text += n.text.text + QLatin1Char('|');
        }
    });
    return text;
}

TEST(JamakolRender, TheRegisteredObjectReadsTheChartAndTurnsTheSideLabels)
{
    const ObjectKindRegistry registry = jamakolRegistry(JamakolRingMethod::fixedSixClock, jamakolAnalysis());
    EXPECT_EQ(registry.find(QStringLiteral("JamakolWidget"))->labelKey, QStringLiteral("jamakol"));
    const LayoutNode layer = objectLayer(JamakolObject::jamakolChart, {600, 600}, registry);
    ASSERT_TRUE(findNode(layer, QStringLiteral("jamakol-chart-grid")));
    int painters = 0;
    int rows = 0;
    for (int k = 0; k < 8; ++k) {
        const LayoutNode* label = findNode(layer, QStringLiteral("jamakol-outer-planet-%1").arg(k));
        ASSERT_TRUE(label);
        bool painted = false;
        // A label counts as painted when there is a painter node anywhere below it, since the
        // turned text is drawn by a painter and not laid out as a paragraph.
        forEachNode(*label, [&](const LayoutNode& n) { painted = painted || n.kind == LayoutKind::painter; });
        const double x = label->position->x();
        // In the 600 wide chart, labels at the far left or beyond 500 lie in the side bands and
        // must be painted; the ones in between must stay ordinary text.
        const bool side = x < 1.0 || x > 500.0; // the left and right bands
        EXPECT_EQ(painted, side) << k;
        painters += painted ? 1 : 0;
        rows += painted ? 0 : 1;
    }
    EXPECT_EQ(painters + rows, 8);
    // The calculation details show the chart's own Arudam number.
    const LayoutNode details = objectLayer(JamakolObject::jamakolCalculations, {500, 400}, registry);
    EXPECT_TRUE(allText(details).contains(QStringLiteral("Arudam number|27|")));

    const ObjectKindRegistry empty = jamakolRegistry(JamakolRingMethod::fixedSixClock, nullptr);
    const LayoutNode none = objectLayer(JamakolObject::jamakolDignities, {500, 200}, empty);
    EXPECT_TRUE(allText(none).contains(
        QStringLiteral("Calculate a chart with valid sunrise and sunset times to view Jamakol.")));
    // The message layer has to be paintable too, not just present in the tree.
    const QImage image = renderToImage(none, QSizeF(500, 200), 1.0);
    EXPECT_FALSE(image.isNull());
}

TEST(JamakolRender, ChartDignitiesAndFindingsMatchTheirReviewedImages)
{
    // The fonts must be set before any layout, because text widths decide both line breaks and
    // pixels.
    test::useChartTestFonts();
    struct Case {
        JamakolRingMethod method;
        JamakolObject kind;
        QSize size;
        const char* golden;
    };
    // Both ring methods for each of the three objects, so a change that affects one method alone
    // shows up under its own image name.
    const Case cases[] = {
        {JamakolRingMethod::fixedSixClock, JamakolObject::jamakolChart, {640, 640},
            "golden/jamakol_chart_six_clock.png"},
        {JamakolRingMethod::solarHalf, JamakolObject::jamakolChart, {640, 640}, "golden/jamakol_chart_solar_half.png"},
        {JamakolRingMethod::fixedSixClock, JamakolObject::jamakolDignities, {620, 300},
            "golden/jamakol_dignities_six_clock.png"},
        {JamakolRingMethod::solarHalf, JamakolObject::jamakolDignities, {620, 300},
            "golden/jamakol_dignities_solar_half.png"},
        {JamakolRingMethod::fixedSixClock, JamakolObject::jamakolFindings, {620, 300},
            "golden/jamakol_findings_six_clock.png"},
        {JamakolRingMethod::solarHalf, JamakolObject::jamakolFindings, {620, 300},
            "golden/jamakol_findings_solar_half.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const ObjectKindRegistry registry = jamakolRegistry(c.method, jamakolAnalysis());
        const LayoutNode layer = objectLayer(c.kind, c.size, registry);
        // Stops before the comparison if the layer fell back to the message, which gives a clearer
        // failure than a differing image.
        ASSERT_FALSE(findNode(layer, QStringLiteral("jamakol-unavailable")));
        const QImage image = renderToImage(layer, QSizeF(c.size), 1.0).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(c.golden), 150);
    }
}

} // namespace
} // namespace kelvora

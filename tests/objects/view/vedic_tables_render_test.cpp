/*
 * Lays out one Vedic object at a time as a page would host it, then checks either the styles and
 * fills in the layout tree or the painted pixels against a stored image. Both tests build a
 * registry with tableRegistry and hand it to objectLayer, which returns the tree for one kind at
 * one size. The controller given to the registry decides between display and print. Text size and
 * large layout are process-wide settings, so they must be set before objectLayer runs.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "drawing/design_text_size.h"
#include "drawing/view/contrast_shade.h"
#include "drawing/view/layout_painter.h"
#include "object_page_fixture.h"
#include "objects/page_objects.h"
#include "objects/view/object_views.h"
#include "objects/view/theme_colors.h"
#include "objects/view/vedic_object_view.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

constexpr quint32 kForeground = test::kPageForeground;
constexpr quint32 kBackground = test::kPageBackground;

// Vedic objects as a page hosts them: the Delhi chart, the test palette, no context of their own.
ObjectKindRegistry tableRegistry(const DesignDocumentController* controller = nullptr)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    VedicObjectSources sources;
    sources.analysis = test::delhiAnalysis;
    sources.palette = test::testPalette();
    // A raw pointer, so the caller keeps the controller alive while the registry is in use; null
    // leaves the objects in display mode.
    sources.controller = controller;
    installVedicObjectView(registry, sources);
    return registry;
}

LayoutNode objectLayer(VedicObject kind, QSize size, const ObjectKindRegistry& registry)
{
    return test::singleObjectLayer(QStringLiteral("VedicObjectWidget"), storedIndex(kind), size, registry);
}

// The match is on the whole text, and the first hit in visiting order wins; the callback cannot
// end the walk, so later hits are passed over. The result points into root, so the tree must
// outlive it; no match gives null.
const LayoutNode* firstParagraph(const LayoutNode& root, const QString& text)
{
    const LayoutNode* found = nullptr;
    forEachNode(root, [&](const LayoutNode& n) {
        if (!found && n.kind == LayoutKind::paragraph && n.text.text == text) {
            found = &n;
        }
    });
    return found;
}

TEST(VedicTablesRender, TheHostFillsTheContextFromThePage)
{
    const ObjectKindRegistry onScreen = tableRegistry();
    DesignDocumentController screen(nullptr, nullptr, {});
    const auto print = DesignDocumentController::copyForPrinting(screen);
    const ObjectKindRegistry printed = tableRegistry(print.get());
    const double size = designTextSize();
    setDesignTextSize(13.0);
    setLargeLayout(false);
    const LayoutNode light = objectLayer(VedicObject::nadiamshaDeities, {400, 300}, onScreen);
    const LayoutNode full = objectLayer(VedicObject::nadiamshaDeities, {400, 300}, printed);
    // Put back before the first ASSERT, which would leave the test at once and pass the changed
    // size on to later tests.
    setLargeLayout(true);
    setDesignTextSize(size);

    // Display mode on a small screen is light, print never is; both at the design text size.
    const LayoutNode* sunLight = firstParagraph(light, QStringLiteral("Sun"));
    const LayoutNode* sunPrint = firstParagraph(full, QStringLiteral("Sun"));
    ASSERT_TRUE(sunLight && sunPrint);
    EXPECT_EQ(sunLight->text.style->fontWeight, 400);
    EXPECT_EQ(sunPrint->text.style->fontWeight, 700);
    EXPECT_DOUBLE_EQ(*sunPrint->text.style->fontSize, 13.0);
    // The body's palette colour made legible on the objects' background.
    const QColor sun = contrastingShade(
        QColor::fromRgba(test::testPalette()->colors[0]), QColor::fromRgba(kForeground), QColor::fromRgba(kBackground));
    EXPECT_EQ(sunPrint->text.style->color, sun.rgba());
    // The odd rows take the theme's base colour at 5 %.
    const LayoutNode* table = findNode(full, QStringLiteral("vedic-table"));
    ASSERT_TRUE(table);
    const quint32 tint = *table->children[1].children[0].fill;
    // The fill is ARGB with alpha in the top byte: the low 24 bits stay the plain base colour, and
    // 5 % of 255 is 12.75, rounded to 13.
    EXPECT_EQ(tint & 0x00FFFFFFu, themeForeground(nullptr).rgba() & 0x00FFFFFFu);
    EXPECT_EQ(tint >> 24, 13u);
}

TEST(VedicTablesRender, EachTableMatchesItsReviewedImage)
{
    // Fonts are set before any layout, since glyph widths decide line breaks and positions and so
    // the pixels compared.
    test::useChartTestFonts();
    const ObjectKindRegistry registry = tableRegistry();
    struct Case {
        VedicObject kind;
        QSize size;
        const char* golden;
        // Name of a node that must be in the tree before the image is compared, so an object laid
        // out without content fails here. Only the Jaimini aspects, a list, override it.
        const char* content = "vedic-table";
    };
    const Case cases[] = {
        {VedicObject::karakas, {380, 260}, "golden/vedic_karakas.png"},
        {VedicObject::lordships, {380, 300}, "golden/vedic_lordships.png"},
        {VedicObject::nadiamshaDeities, {380, 240}, "golden/vedic_nadiamsha_deities.png"},
        {VedicObject::naisargikMaitriChakra, {1240, 170}, "golden/vedic_naisargik_maitri.png"},
        {VedicObject::panchadhaMaitriChakra, {1000, 240}, "golden/vedic_panchadha_maitri.png"},
        {VedicObject::tatkalikMaitriChakra, {1240, 140}, "golden/vedic_tatkalik_maitri.png"},
        {VedicObject::pindaShodhanaSun, {320, 140}, "golden/vedic_pinda_shodhana_sun.png"},
        {VedicObject::planetaryAspects, {900, 320}, "golden/vedic_planetary_aspects.png"},
        {VedicObject::saptavarga, {560, 280}, "golden/vedic_saptavarga.png"},
        {VedicObject::cuspalAspects, {760, 345}, "golden/vedic_cuspal_aspects.png"},
        {VedicObject::dhoomaadiGroup, {600, 160}, "golden/vedic_dhoomaadi.png"},
        {VedicObject::gulikaadiGroup, {1280, 210}, "golden/vedic_gulikaadi.png"},
        {VedicObject::jaiminiAspects, {420, 300}, "golden/vedic_jaimini_aspects.png", "vedic-list"},
        {VedicObject::jaiminiSpecialPoints, {420, 230}, "golden/vedic_jaimini_special_points.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const LayoutNode layer = objectLayer(c.kind, c.size, registry);
        ASSERT_TRUE(findNode(layer, QLatin1String(c.content)));
        // The image takes the size used for the layout, and the conversion gives the comparison
        // one fixed pixel format whatever the painter used.
        const QImage image = renderToImage(layer, QSizeF(c.size), 1.0).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(c.golden), 150);
    }
}

} // namespace
} // namespace kelvora

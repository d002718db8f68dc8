/*
 * Builds the KP significator, aspect and ruling-planet views from the Delhi analysis and compares
 * most of them with stored images. In the helpers, delhiView joins a KPObjectState with fixed
 * colours from stateOf and a render context from englishContext, and buildKpObjectView turns the
 * two into a LayoutNode tree. That tree is either painted into an image or laid out by a
 * LayoutSurface that answers hint lookups. Each test calls useGlyphFonts before it builds
 * anything, because the registered fonts decide how the text comes out.
 */
#include <algorithm>
#include <functional>

#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "drawing/view/layout_painter.h"
#include "kp/kp_aspects.h"
#include "objects/kp/kp_aspects_table.h"
#include "objects/kp/kp_object.h"
#include "objects/kp/view/ruling_planets_view.h"
#include "objects/view/page_viewport_widget.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// The symbol and emoji faces the program ships in its font archive, from Debian's fonts-noto-core
// and fonts-noto-color-emoji.
void useGlyphFonts()
{
    test::useChartTestFonts();
    // The static initialiser runs once per process, so later tests do not register the same files
    // again.
    static const bool once = [] {
        for (const char* file : {"NotoSansSymbols-Regular.ttf", "NotoSansSymbols2-Regular.ttf", "NotoColorEmoji.ttf"}) {
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/") + file);
        }
        return true;
    }();
    (void)once;
}

VedicRenderContext englishContext(DesignMode mode = DesignMode::display)
{
    VedicRenderContext context;
    context.mode = mode;
    context.translate = test::englishText;
    context.themeBaseColor = 0xFF1B1E23;
    // The palette is fetched on each call, so the lambda captures nothing and stays valid after
    // this function returns.
    context.bodyColor = [](int body) -> std::optional<quint32> { return test::testPalette()->colorAt(body); };
    return context;
}

KPObjectState stateOf(KPObject member, double width, double height)
{
    // The colours are opaque ARGB values set one by one, so the golden images do not depend on the
    // frame's defaults for them.
    KPObjectState state;
    state.member = member;
    state.settings.frame.width = width;
    state.settings.frame.height = height;
    state.settings.frame.foregroundColor = 0xFF1B1E23;
    state.settings.frame.titleForegroundColor = 0xFF1B1E23;
    state.settings.frame.backgroundColor = 0xFFFFFFFF;
    state.settings.frame.titleBackgroundColor = 0xFFE2E8F3;
    state.settings.frame.borderColor = 0xFFC9CED6;
    state.settings.frame.titleBorderColor = 0xFFC9CED6;
    return state;
}

LayoutNode delhiView(KPObject member, double width, double height, DesignMode mode = DesignMode::display)
{
    KpObjectInputs inputs;
    // This bare pointer shares no ownership, so the analysis has to be kept alive elsewhere until
    // the view is built.
    inputs.analysis = test::delhiAnalysis().get();
    inputs.context = englishContext(mode);
    return buildKpObjectView(stateOf(member, width, height), inputs);
}

TEST(KpSignificatorsRender, TablesAndGridsOfTheDelhiChartMatchTheirReviewedImages)
{
    useGlyphFonts();
    struct Case {
        KPObject member;
        QSizeF size;
        const char* golden;
    };
    // Each size is used twice, as the frame of the object and as the area handed to renderToImage,
    // so changing one calls for a new golden image.
    const Case cases[] = {
        {KPObject::cuspalSignificators, {360, 340}, "golden/kp_cuspal_significators.png"},
        {KPObject::generalSignificators, {620, 380}, "golden/kp_general_significators.png"},
        {KPObject::generalSignificatorPlanets, {360, 280}, "golden/kp_general_significator_planets.png"},
        {KPObject::primeSiginificators, {300, 280}, "golden/kp_prime_significators.png"},
        {KPObject::aspects, {1180, 420}, "golden/kp_aspects_full.png"},
        {KPObject::smallAspects, {640, 420}, "golden/kp_aspects_compact.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const LayoutNode view = delhiView(c.member, c.size.width(), c.size.height());
        const QImage image = renderToImage(view, c.size, 1.0).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(c.golden), 300);
    }
}

TEST(KpSignificatorsRender, EveryGlyphOfTheGridsIsInAShippedFace)
{
    useGlyphFonts();
    std::vector<QRawFont> faces;
    for (const QString& family : aspectGlyphFonts()) {
        QFont font(family);
        font.setPixelSize(16);
        // A QRawFont answers for one physical face, while text drawn with a QFont may fall back to
        // another font and hide a missing glyph.
        faces.push_back(QRawFont::fromFont(font));
    }
    QStringList glyphs;
    for (int b = 0; b < 9; ++b) {
        glyphs << aspectPlanetGlyph(b);
    }
    for (const AspectKind& kind : aspectKinds()) {
        glyphs << kind.glyph;
    }
    for (const QString& glyph : glyphs) {
        // toUcs4 joins surrogate pairs, so a symbol above U+FFFF is checked as one character. Only
        // the first code point counts, and front needs a glyph string that is not empty.
        const char32_t first = glyph.toUcs4().front();
        const bool found = std::any_of(faces.begin(), faces.end(),
            [&](const QRawFont& face) { return face.isValid() && face.supportsCharacter(first); });
        EXPECT_TRUE(found) << glyph.toStdString();
    }
}

TEST(KpSignificatorsRender, TheSurfaceShowsAnAspectHintOnScreenOnly)
{
    useGlyphFonts();
    const LayoutNode view = delhiView(KPObject::smallAspects, 640, 300);
    const QSizeF size(640, 300);
    LayoutSurface surface;
    surface.resize(640, 300);
    surface.setTree(view, size);
    // Find a hit cell and ask the surface for the hint at its centre.
    const LaidOutNode* laid = surface.laidOut();
    std::optional<QPointF> centre;
    QString expected;
    // Offsets are relative to the parent, so the walk adds them up on the way down: a cell at (10,
    // 5) in a parent at (100, 40) lies at (110, 45), and with a size of 20 by 20 its centre is
    // (120, 55). The first node with a hint wins.
    std::function<void(const LaidOutNode&, QPointF)> walk = [&](const LaidOutNode& node, QPointF origin) {
        const QPointF at = origin + node.offset;
        if (!centre && !node.node->tooltip.isEmpty()) {
            centre = at + QPointF(node.size.width() / 2, node.size.height() / 2);
            expected = node.node->tooltip;
        }
        for (const auto& child : node.children) {
            walk(child, at);
        }
    };
    walk(*laid, {});
    ASSERT_TRUE(centre);
    EXPECT_TRUE(expected.contains(QStringLiteral(", Angle: ")));
    EXPECT_EQ(surface.tooltipAt(*centre), expected);
    EXPECT_EQ(surface.tooltipAt(QPointF(2, 2)), QString());

    // A hint a tree kept from the screen does not show while its document prints.
    DesignDocumentController screen(nullptr, nullptr, {});
    // The tree stays the same and only the controller changes, so the empty answer below comes
    // from printing. The surface gets a bare pointer, which is why the copy is held in a local.
    const auto print = DesignDocumentController::copyForPrinting(screen);
    surface.setTaps(PageTaps {}, print.get());
    EXPECT_EQ(surface.tooltipAt(*centre), QString());
}

TEST(RulingPlanetsViewWidget, ShowsBothTablesOfTheOpenChart)
{
    useGlyphFonts();
    RulingPlanetsSettings settings;
    RulingPlanetsView view(
        settings, [] { return test::delhiAnalysis(); }, [] { return englishContext(); });
    view.resize(700, 260);
    // Smart pointers compare by address, so this expects the very instance the fixture returns,
    // not an equal copy.
    EXPECT_EQ(view.rulingPlanetsData(), test::delhiAnalysis());
    const LayoutNode& tree = view.tree();
    EXPECT_TRUE(findNode(tree, QStringLiteral("ruling-planets-natal")));
    EXPECT_TRUE(findNode(tree, QStringLiteral("ruling-planets-transit")));
    // grab paints the widget without showing it, at the size set by resize above.
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/kp_ruling_planets.png"), 300);
}

} // namespace
} // namespace kelvora

/*
 * Checks the chakra objects at three levels: the layout trees built for a chart or for none, the
 * inputs a page derives from its sources, and the painted pixels. Small helpers assemble settings,
 * chakra factories and an identity translator into content inputs; the tests then find nodes by
 * key and read state back from their painters. The golden image test skips the object content and
 * calls the chakra factories itself. Design editing is a global switch, so the test that turns it
 * on must turn it off again.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "design/design_document_controller.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/planet_palette.h"
#include "drawing/view/ashtakavarga_grid_painter.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/qt_text.h"
#include "drawing/view/sarvatobhadra_chakra_painter.h"
#include "drawing/view/tripataki_chakra_painter.h"
#include "objects/chakras/chakra_objects.h"
#include "objects/chakras/view/chakra_object_views.h"
#include "objects/varshaphala/varshaphala_object_content.h"
#include "objects/vedic_object_content.h"
#include "objects/view/vedic_object_view.h"
#include "settings/translation_service.h"
#include "support/delhi_analysis.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// Colours are opaque 0xAARRGGBB values. The border width keeps its default, and the inset check
// reads it from here instead of assuming a number.
VedicObjectSettings chakraSettings()
{
    VedicObjectSettings settings;
    settings.width = 500;
    settings.height = 526;
    settings.foregroundColor = 0xFF224466;
    settings.borderColor = 0xFF808080;
    settings.backgroundColor = 0xFFF4F0E8;
    return settings;
}

// Translation returns the key unchanged, so tests can look for text such as sarvatoBhadraChakra
// without depending on a language.
VedicRenderContext keysContext()
{
    VedicRenderContext context;
    context.translate = [](const QString& key) { return key; };
    return context;
}

// The analysis is a borrowed pointer that the caller must keep alive while the content is built;
// null stands for an object with no chart.
VedicContentInputs inputsFor(const ChartAnalysis* analysis, ChakraInputs chakras)
{
    VedicContentInputs inputs;
    inputs.analysis = analysis;
    inputs.context = keysContext();
    inputs.chakras = std::move(chakras);
    return inputs;
}

// Leaving the colours out gives the case without a theme, where the wheel falls back to the
// foreground colour. Passing interactive as false gives a wheel without tap regions.
ChakraInputs painters(std::optional<PlanetColours> colours = std::nullopt, bool interactive = true)
{
    ChakraInputs inputs;
    inputs.wheel = chakraWheelFactory([](const QString& key) { return key; });
    inputs.sarvatobhadra = sarvatobhadraChakraFactory([](const QString& key) { return key; });
    inputs.planetColours = colours;
    inputs.interactive = interactive;
    return inputs;
}

// Returns null both when the key is absent and when the node holds another painter type, so
// callers assert on one pointer. That pointer belongs to root and must not outlive it.
template <typename Painter> const Painter* painterIn(const LayoutNode& root, const char* key)
{
    const LayoutNode* node = findNode(root, QString::fromLatin1(key));
    return node ? dynamic_cast<const Painter*>(node->painter.get()) : nullptr;
}

// The whole plain text of a node has to match; a title that is merely part of a longer text does
// not count.
bool showsText(const LayoutNode& root, const QString& text)
{
    bool found = false;
    forEachNode(root, [&](const LayoutNode& node) { found = found || plainText(node.text) == text; });
    return found;
}

TEST(ChakraObjectViews, WithoutAChartTitlesAndPlaceholders)
{
    const VedicObjectSettings settings = chakraSettings();
    for (VedicObject kind : {VedicObject::sarvachanchaChakra, VedicObject::sudarshanChakra}) {
        const LayoutNode node = vedicObjectContent(kind, settings, inputsFor(nullptr, painters()));
        EXPECT_TRUE(showsText(node, memberName(kind)));
        EXPECT_NE(findNode(node, QStringLiteral("chakra-no-data")), nullptr);
        EXPECT_EQ(findNode(node, QStringLiteral("chakra-wheel")), nullptr);
    }
    const LayoutNode node
        = vedicObjectContent(VedicObject::sarvatoBhadraChakra, settings, inputsFor(nullptr, painters()));
    EXPECT_TRUE(showsText(node, QStringLiteral("sarvatoBhadraChakra")));
    const auto* painter = painterIn<SarvatobhadraChakraPainter>(node, "chakra-sarvatobhadra");
    ASSERT_NE(painter, nullptr);
    // Unlike the two wheels above, this chakra keeps its painter when there is no chart, and the
    // absence shows as an empty optional.
    EXPECT_FALSE(painter->data().has_value());
}

TEST(ChakraObjectViews, IncompleteAshtakavargaOnlyHidesTheSarvachancha)
{
    // The analysis is copied before it is changed, so the one other tests get from delhiAnalysis
    // keeps its natal values.
    auto analysis = std::make_shared<ChartAnalysis>(*test::delhiAnalysis());
    // There is still a chart, but without natal values. The Sarvachancha falls back to its
    // placeholder, while the Sudarshan keeps its wheel and turns showAshtakavarga off.
    analysis->natalValues = nullptr;
    const VedicObjectSettings settings = chakraSettings();
    const LayoutNode sarvachancha
        = vedicObjectContent(VedicObject::sarvachanchaChakra, settings, inputsFor(analysis.get(), painters()));
    EXPECT_NE(findNode(sarvachancha, QStringLiteral("chakra-no-data")), nullptr);
    const LayoutNode sudarshan
        = vedicObjectContent(VedicObject::sudarshanChakra, settings, inputsFor(analysis.get(), painters()));
    const auto* wheel = painterIn<AshtakavargaGridPainter>(sudarshan, "chakra-wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->inputs().showAshtakavarga);
    // The Sudarshan body takes the object's background, the Sarvachancha's stays white.
    EXPECT_EQ(findNode(sudarshan, QStringLiteral("chakra-body"))->fill, settings.backgroundColor);
    EXPECT_EQ(findNode(sarvachancha, QStringLiteral("chakra-body"))->fill, 0xFFFFFFFFu);
}

TEST(ChakraObjectViews, PlanetColoursTapsAndInsets)
{
    const auto analysis = test::delhiAnalysis();
    const VedicObjectSettings settings = chakraSettings();
    const LayoutNode plain
        = vedicObjectContent(VedicObject::sarvachanchaChakra, settings, inputsFor(analysis.get(), painters()));
    const auto* wheel = painterIn<AshtakavargaGridPainter>(plain, "chakra-wheel");
    ASSERT_NE(wheel, nullptr);
    // No planet colours were passed, so all fourteen bodies take the foreground colour of the
    // settings.
    EXPECT_EQ(wheel->inputs().bodyColours, std::vector<QColor>(14, QColor::fromRgba(settings.foregroundColor)));
    EXPECT_EQ(wheel->inputs().data.binduTable.size(), 7u);
    // Comparing one cell with the analysis shows that the table is filled from the chart's own
    // bindus, which a check on its size alone would miss.
    EXPECT_EQ(wheel->inputs().data.binduTable[0][0], analysis->natalValues->binashtakVarga[0].points[0]);
    // Tap regions depend on the painted size, so the same 400 by 400 is used here and for the
    // non-interactive wheel below; only the flag explains the different result.
    EXPECT_FALSE(wheel->hitRegions(QSizeF(400, 400)).empty());
    const LayoutNode sarva
        = vedicObjectContent(VedicObject::sarvatoBhadraChakra, settings, inputsFor(analysis.get(), painters()));
    const auto* sbc = painterIn<SarvatobhadraChakraPainter>(sarva, "chakra-sarvatobhadra");
    ASSERT_NE(sbc, nullptr);
    ASSERT_TRUE(sbc->data().has_value());
    EXPECT_EQ(sbc->data()->markers.front().body, 13);

    const PlanetColours themed = test::testPalette()->colors;
    const LayoutNode printed = vedicObjectContent(
        VedicObject::sudarshanChakra, settings, inputsFor(analysis.get(), painters(themed, false)));
    const auto* quiet = painterIn<AshtakavargaGridPainter>(printed, "chakra-wheel");
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(quiet->hitRegions(QSizeF(400, 400)).empty());
    // With a palette the first body takes the palette's first colour instead of the foreground.
    EXPECT_EQ(quiet->inputs().bodyColours[0], QColor::fromRgba(themed[0]));
    // The wheel sits inside the border plus one.
    const LayoutNode* body = findNode(printed, QStringLiteral("chakra-body"));
    ASSERT_NE(body, nullptr);
    // Asserting the count first keeps the index into children valid on the next line.
    ASSERT_EQ(body->children.size(), 1u);
    EXPECT_EQ(body->children[0].padding, Insets::all(settings.borderWidth + 1));
}

TEST(ChakraObjectViews, PageInputsFollowModeEditingAndTheme)
{
    VedicObjectSources sources;
    // Default sources carry no palette, which must give an empty optional rather than a set of
    // default colours.
    ChakraInputs inputs = chakraInputsOf(sources, {});
    EXPECT_TRUE(inputs.interactive);
    EXPECT_FALSE(inputs.planetColours.has_value());
    setDesignEditingActive(true);
    EXPECT_FALSE(chakraInputsOf(sources, {}).interactive);
    // The flag outlives this test, so it is reset at once. The check before it is an EXPECT, which
    // lets the test reach this line even when it fails.
    setDesignEditingActive(false);
    sources.palette = test::testPalette();
    EXPECT_EQ(chakraInputsOf(sources, {}).planetColours, test::testPalette()->colors);

    // Without theme colours the Sarvatobhadra bodies are black.
    const auto analysis = test::delhiAnalysis();
    const LayoutNode node = sarvatobhadraObjectContent(chakraSettings(), keysContext(), analysis.get(), painters());
    const auto* sbc = painterIn<SarvatobhadraChakraPainter>(node, "chakra-sarvatobhadra");
    ASSERT_NE(sbc, nullptr);
    for (const auto& cell : sbc->buildSarvatobhadraCells()) {
        if (cell.group == QLatin1String("planets")) {
            EXPECT_EQ(cell.textColour, QColor(Qt::black));
        }
    }
}

// The painter is given the image's own width and height as its size, so the drawing fills the
// image whatever dimensions a test picks.
QImage paintPainter(const PainterParticipant& painter, int width, int height)
{
    QImage image = test::blankImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    painter.paint(p, QSizeF(width, height));
    return image;
}

// The body names as the user reads them.
std::vector<TripatakiEntry> delhiTripataki(const ChartAnalysis& analysis)
{
    // The annual chart supplies both the points and the cusps here. The sign holding the first
    // cusp is the ascendant from which the entries are counted.
    const auto& houses = analysis.cuspsOf(ChartLayer::annual);
    VedicRenderContext context;
    // Real translations are used instead of bare keys, because these names end up as pixels in the
    // golden image.
    context.translate = [](const QString& key) { return translate(key); };
    return signsWithPlanetsFromAscendant(
        analysis.pointsOf(ChartLayer::annual), signIndexOfValue(houses[0].kpCusp), runningYearOf(analysis), context);
}

TEST(ChakraObjectViews, GoldenImagesOfTheDelhiChart)
{
    test::useChartTestFonts();
    const auto analysis = test::delhiAnalysis();
    const KeyTranslator keys = [](const QString& key) { return key; };
    const PlanetColours colours = test::testPalette()->colors;

    SarvatobhadraViewRequest sbc;
    sbc.languageCode = QStringLiteral("en");
    const SarvatobhadraModel model = sarvatobhadraVedhaLabels(*analysis);
    // The request stores only the model's address, so the model is a named local that lives until
    // the node has been built and painted.
    sbc.model = &model;
    sbc.planetColours = colours;
    const LayoutNode sbcNode = sarvatobhadraChakraFactory()(sbc);
    test::expectMatchesReviewedImage(
        paintPainter(*sbcNode.painter, 800, 800), QStringLiteral("golden/sarvatobhadra_delhi.png"), 400);

    // The same flag selects the chart data, the request and the golden image. The three must
    // agree, or one wheel would be compared with the other's picture.
    for (bool sarvachancha : {true, false}) {
        const ChakraModel wheel = chakraChartData(*analysis, sarvachancha);
        ChakraViewRequest request;
        // The model lives for one pass of the loop, so its node is built and painted within that
        // same pass.
        request.model = &wheel;
        request.sarvachancha = sarvachancha;
        request.textColour = 0xFF222222;
        request.lineColour = 0xFF5A6B7C;
        request.planetColours = colours;
        const LayoutNode node = chakraWheelFactory()(request);
        test::expectMatchesReviewedImage(paintPainter(*node.painter, 700, 700),
            sarvachancha ? QStringLiteral("golden/ashtakavarga_wheel_delhi.png")
                         : QStringLiteral("golden/sudarshan_chakra_delhi.png"),
            400);
    }

    VedicObjectSettings settings = chakraSettings();
    settings.foregroundColor = 0xFF1B1E23;
    const LayoutNode tripataki = tripatakiChakraFactory()(delhiTripataki(*analysis), settings);
    const auto* painter = painterIn<TripatakiChakraPainter>(tripataki, "chakra-tripataki");
    ASSERT_NE(painter, nullptr);
    // Checking for twelve entries first makes missing chart data fail with a clear count rather
    // than as an image difference.
    ASSERT_EQ(painter->entries().size(), 12u);
    test::expectMatchesReviewedImage(
        paintPainter(*painter, 600, 500), QStringLiteral("golden/tripataki_delhi.png"), 400);
}

} // namespace
} // namespace kelvora

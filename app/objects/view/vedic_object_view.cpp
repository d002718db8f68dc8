/*
 * Turns a stored vedic object into a layout node. The builder merges its own sources with those of
 * the page, then derives the page values (context, analysis, chart style, diagram factory) and
 * passes them with the object's settings to `vedicObjectContent`. Chart diagrams come back through
 * the factory, which wraps a North or South painter in a square node. The sources are captured
 * once, but their callbacks run again on each build, so a rebuilt object picks up the current
 * state.
 */
#include "objects/view/vedic_object_view.h"

#include <algorithm>

#include <QColor>

#include "analysis/chart_analysis.h"
#include "analysis/current_chart_analysis.h"
#include "design/design_document_controller.h"
#include "drawing/chart_cell.h"
#include "drawing/design_text_size.h"
#include "drawing/font_service.h"
#include "drawing/planet_palette.h"
#include "drawing/theme_palettes.h"
#include "drawing/view/contrast_shade.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/south_chart_painter.h"
#include "objects/chakras/view/chakra_object_views.h"
#include "objects/strength/view/strength_graphs.h"
#include "objects/vedic_object_settings.h"
#include "objects/vedic_table_frame.h"
#include "objects/view/theme_colors.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

// The node of a chart painter made from its inputs and the colours, palette, fonts and texts of
// the page.
template <typename Painter>
LayoutNode chartPainterNode(typename Painter::Inputs inputs, const ChartDiagramPainting& painting)
{
    // These five fields are overwritten for both painter types; a caller sets only what is
    // specific to its own, such as the cells.
    inputs.foreground = QColor::fromRgba(painting.foreground);
    inputs.background = QColor::fromRgba(painting.background);
    inputs.palette = painting.palette;
    inputs.translate = painting.translate;
    inputs.fonts = painting.fonts;
    auto painter = std::make_shared<Painter>(std::move(inputs));
    LayoutNode node = painterNode(painter);
    // The same instance draws and takes part in the fitting, so what the auto-fit box does to the
    // participant reaches the painter that is drawn.
    node.fitParticipant = painter;
    return node;
}

} // namespace

ChartDiagramFactory chartPainterFactory(ChartDiagramPainting painting)
{
    return [painting = std::move(painting)](const ChartDiagramRequest& request, const VedicObjectSettings& settings) {
        // The border is taken off both sides of the shorter dimension: width 300, body height 200
        // and border 2 give 200 - 4 = 196. A frame narrower than its borders, such as width 3 with
        // border 2, would give -1 and is held at 0.
        const double side
            = std::max(0.0, std::min(settings.width, vedicBodyHeight(settings)) - 2.0 * settings.borderWidth);
        std::vector<ChartCell> cells = request.cells;
        LayoutNode node;
        // Every style other than North Indian takes the South painter.
        if (request.chartStyle == ChartStyle::northIndian) {
            NorthChartPainter::Inputs inputs;
            inputs.cells = std::move(cells);
            inputs.mode = painting.controller ? painting.controller->mode() : DesignMode::display;
            node = chartPainterNode<NorthChartPainter>(std::move(inputs), painting);
        } else {
            SouthChartPainter::Inputs inputs;
            inputs.cells = std::make_shared<const std::vector<ChartCell>>(std::move(cells));
            inputs.showDegrees = request.secondFlag;
            inputs.controller = painting.controller;
            node = chartPainterNode<SouthChartPainter>(std::move(inputs), painting);
        }
        node.key = QStringLiteral("vedic-chart");
        return sizedNode(side, side, std::move(node));
    };
}

namespace {

// The sources' palette, else the application theme's while one is selected.
std::shared_ptr<const PlanetPalette> bodyPalette(const VedicObjectSources& sources)
{
    // The theme's palette is copied into a new shared object, so closures that hold the result do
    // not depend on the attached sets staying in place.
    if (sources.palette) {
        return sources.palette;
    }
    const ThemeColorSets* sets = attachedThemeColorSets();
    return sets ? std::make_shared<const PlanetPalette>(sets->planets) : nullptr;
}

} // namespace

VedicObjectSources withPageSources(VedicObjectSources sources, const ObjectBuildContext& build)
{
    // Own sources win over the page's. Only the analysis, controller, palette and theme are filled
    // in here; the defaults for chart style, context and diagram factory are chosen in
    // `vedicPageValues`. As only empty members are filled, merging already merged sources with the
    // same build changes nothing, which lets the functions below each merge again.
    if (const PageSources* page = build.page.get()) {
        if (!sources.analysis) {
            sources.analysis = page->analysis;
        }
        if (!sources.controller) {
            sources.controller = page->controller;
        }
        if (!sources.palette) {
            sources.palette = page->palette;
        }
        if (!sources.theme) {
            sources.theme = page->theme;
        }
    }
    return sources;
}

VedicRenderContext vedicPageContext(const VedicObjectSources& own, const ObjectBuildContext& build)
{
    const VedicObjectSources sources = withPageSources(own, build);
    VedicRenderContext context;
    context.mode = sources.controller ? sources.controller->mode() : DesignMode::display;
    context.largeScreen = isLargeLayout();
    context.baseFontSize = designTextSize();
    context.themeBaseColor = themeForeground(nullptr).rgba();
    context.themeDividerColor = themeDivider(nullptr).rgba();
    context.showMilliSeconds = globalSettings().showMilliSeconds;
    context.translate = build.translate;
    context.accentColor = themeAccent(nullptr).rgba();
    context.outlineColor = themeDivider(nullptr).rgba();
    context.panelColor = themeSurface(nullptr).rgba();
    context.secondaryTextColor = themeForeground(nullptr).rgba();
    if (sources.theme) {
        // Runs after the application colours are in place, so whatever it sets replaces them.
        applyThemeGraphColors(context, *sources.theme);
    }
    if (const auto palette = bodyPalette(sources)) {
        const QColor foreground = QColor::fromRgba(build.colors.foreground);
        const QColor background = QColor::fromRgba(build.colors.background);
        // The palette and both colours are captured by value because the context can be used after
        // this function returns. Without a palette `bodyColor` stays unset.
        context.bodyColor = [palette, foreground, background](int body) -> std::optional<quint32> {
            return contrastingShade(QColor::fromRgba(palette->colorAt(body)), foreground, background).rgba();
        };
    }
    return context;
}

TextStyle objectBaseTextStyle(const ObjectBuildContext& build)
{
    TextStyleRequest request;
    request.color = build.colors.foreground;
    request.fontSize = designTextSize();
    return appTextStyle(request, build.font);
}

VedicPageValues vedicPageValues(const VedicObjectSources& own, const ObjectBuildContext& build)
{
    const VedicObjectSources sources = withPageSources(own, build);
    VedicPageValues values;
    values.context = sources.context ? sources.context() : vedicPageContext(sources, build);
    // A context from the callback may lack a translator; it then gets the build's, while one it
    // brought along is kept. This comes before the diagram painting below, which takes its
    // translator from the finished context.
    if (!values.context.translate && build.translate) {
        values.context.translate = build.translate;
    }
    values.analysis = sources.analysis ? sources.analysis() : currentChartAnalysis();
    values.chartStyle = sources.chartStyle ? sources.chartStyle() : globalSettings().chartType;
    // A supplied factory is used as it is, so the build's colours and the palette do not reach it
    // from here.
    if (sources.chartDiagram) {
        values.chartDiagram = sources.chartDiagram;
    } else {
        ChartDiagramPainting painting;
        painting.foreground = build.colors.foreground;
        painting.background = build.colors.background;
        painting.translate = values.context.translate;
        painting.palette = bodyPalette(sources);
        painting.controller = sources.controller;
        values.chartDiagram = chartPainterFactory(std::move(painting));
    }
    return values;
}

ObjectViewBuilder vedicObjectViewBuilder(VedicObjectSources sources)
{
    return [own = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const VedicObjectSources sources = withPageSources(own, build);
        const VedicObjectSettings settings = vedicObjectSettingsOf(object, build);
        // `page` owns the analysis, while `inputs` holds only a raw pointer to it, so `page` has
        // to stay in scope until the content is built.
        const VedicPageValues page = vedicPageValues(sources, build);
        VedicContentInputs inputs;
        inputs.context = page.context;
        inputs.analysis = page.analysis.get();
        inputs.lagnaInTransit = globalSettings().lagnaInTransit;
        inputs.chartStyle = page.chartStyle;
        inputs.chartDiagram = page.chartDiagram;
        // Captures its own reference to the palette, so the graph factory does not rely on the
        // merged sources of this build. With no palette it answers with no colour for any body.
        inputs.strengthGraph = strengthGraphFactory([palette = sources.palette](int body) -> std::optional<quint32> {
            if (!palette) {
                return std::nullopt;
            }
            return palette->colorAt(body);
        });
        inputs.scoreGraph = scoreGraphNode;
        inputs.chakras = chakraInputsOf(sources, page.context.translate);
        const std::optional<VedicObject> kind = storedVedicObjectKind(object);
        // An unrecognised kind still yields a node, so the object keeps a visible placeholder in
        // its own settings.
        if (!kind) {
            return vedicErrorPlaceholder(settings, inputs.context);
        }
        return vedicObjectContent(*kind, settings, inputs);
    };
}

void installVedicObjectView(ObjectKindRegistry& registry, VedicObjectSources sources)
{
    const auto* entry = registry.find(QStringLiteral("VedicObjectWidget"));
    // The label is read into its own string before the registration below replaces the entry, so
    // the kind keeps its current label; the fixed key serves only when the kind was not registered
    // yet.
    const QString label = entry ? entry->labelKey : QStringLiteral("uiVedicObject");
    registry.registerObjectKind(QStringLiteral("VedicObjectWidget"), label, vedicObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

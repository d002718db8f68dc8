#pragma once

#include <functional>
#include <memory>

#include "objects/object_kinds.h"
#include "objects/vedic_object_content.h"

namespace kelvora {

class DesignDocumentController;
class FontService;
struct ChartAnalysis;
struct PlanetPalette;
struct ColorTheme;

// Where the vedic objects of a page take what is not their own: the analysis of the active
// document, the chart style, the table context (mode, screen class, theme colours) and the diagram
// painters.
struct VedicObjectSources {
    std::function<std::shared_ptr<const ChartAnalysis>()> analysis; // none: the current analysis
    std::function<ChartStyle()> chartStyle; // none: the "chartType" setting
    std::function<VedicRenderContext()> context; // none: `vedicPageContext` of the page
    ChartDiagramFactory chartDiagram; // none: the painters in the object's colours and the palette
    const DesignDocumentController* controller = nullptr; // the page's document; none: display mode
    std::shared_ptr<const PlanetPalette> palette; // the theme's body colours; none: labels in the text colour
    std::shared_ptr<const ColorTheme> theme; // the graph colours; none: those of the application palette
};

// The sources with every member they leave empty taken from the page's sources of the build.
VedicObjectSources withPageSources(VedicObjectSources sources, const ObjectBuildContext& build);

// The table context of a page: the document's mode, the screen class, `designTextSize()` as the
// base size, the base and divider colours of the application theme, the angle setting, the page's
// translator and each body's palette colour made legible on the objects' background (an index
// outside the palette takes the ascendant's).
VedicRenderContext vedicPageContext(const VedicObjectSources& sources, const ObjectBuildContext& build);

// The page objects' base text: the build's foreground colour at `designTextSize()` in the page's font.
TextStyle objectBaseTextStyle(const ObjectBuildContext& build);

// What the North and South chart painters of the diagrams draw with.
struct ChartDiagramPainting {
    std::shared_ptr<const PlanetPalette> palette; // none: every label in the foreground colour
    quint32 foreground = 0xFF000000;
    quint32 background = 0xFFFFFFFF;
    const DesignDocumentController* controller = nullptr;
    KeyTranslator translate;
    const FontService* fonts = nullptr;
};

// Chart diagrams drawn by the North or South painter in the largest square of the frame's body;
// the painters join the object's auto-fit box.
ChartDiagramFactory chartPainterFactory(ChartDiagramPainting painting);

// What the objects of a page read in one build: the table context, the analysis, the chart style
// and the diagram painters, each from the sources or else the page's own.
struct VedicPageValues {
    VedicRenderContext context;
    std::shared_ptr<const ChartAnalysis> analysis;
    ChartStyle chartStyle = ChartStyle::southIndian;
    ChartDiagramFactory chartDiagram;
};
VedicPageValues vedicPageValues(const VedicObjectSources& sources, const ObjectBuildContext& build);

// The builder of "VedicObjectWidget" objects: reads the kind and the settings of the object and
// returns its content. A stored kind outside the member list shows the error placeholder.
ObjectViewBuilder vedicObjectViewBuilder(VedicObjectSources sources);

// Registers that builder in place of the vedic kind's current one.
void installVedicObjectView(ObjectKindRegistry& registry, VedicObjectSources sources);

} // namespace kelvora

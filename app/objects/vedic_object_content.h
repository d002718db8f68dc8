#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "drawing/layout_node.h"
#include "objects/chakras/chakra_objects.h"
#include "objects/graph_items.h"
#include "objects/vedic_object_settings.h"
#include "settings/settings_enums.h"

namespace kelvora {

struct AppSettings;
struct ChartAnalysis;

// The view that serves each kind of vedic object. Every kind reaches exactly one; kinds that share
// a view (the chart diagrams, the divisional tables, the pinda shodhana tables …) are told apart by
// their kind key.
enum class VedicView {
    chartDiagram,
    divisionalTable,
    positionTable,
    ashtakavargaTable,
    pindaShodhana,
    ashtakavargaGraph,
    shadbalaGraph,
    chakra,
    sarvatobhadraChakra,
    karakas,
    lordships,
    nadiamshaDeities,
    naisargikMaitriChakra,
    panchadhaMaitriChakra,
    planetaryAspects,
    shodashvargaDignities,
    shashtiamshaDeities,
    signsOccupiedBy16Divisions,
    specialAscendants,
    tatkalikMaitriChakra,
    vimshopakaBala,
    saptavarga,
    shadbalaTable,
    bhavabalaTable,
    bhavaPositions,
    cuspalAspects,
    dhoomaadiGroup,
    gulikaadiGroup,
    jaiminiAspects,
    jaiminiSpecialPoints,
};

VedicView vedicViewOf(VedicObject kind);

// What a chart diagram view receives: the kind key (its title key), the twelve cells in the chart
// style and the two flags of the diagram view (the first set, the second clear).
struct ChartDiagramRequest {
    QString kindKey;
    std::vector<ChartCell> cells;
    ChartStyle chartStyle = ChartStyle::southIndian;
    bool firstFlag = true;
    bool secondFlag = false;
};
// Makes the diagram node drawn inside the frame's body; the view layer supplies the painters.
using ChartDiagramFactory = std::function<LayoutNode(const ChartDiagramRequest&, const VedicObjectSettings&)>;

struct VedicContentInputs {
    const ChartAnalysis* analysis = nullptr; // none: no calculated chart yet
    LagnaInTransit lagnaInTransit = LagnaInTransit::lagnaAtTimeOfEvent;
    ChartStyle chartStyle = ChartStyle::southIndian;
    VedicRenderContext context;
    ChartDiagramFactory chartDiagram; // none: the diagram's body stays empty
    StrengthGraphFactory strengthGraph; // none: the shadbala graph's body stays empty
    ScoreGraphFactory scoreGraph; // none: the ashtakavarga graph's body stays empty
    ChakraInputs chakras; // the chakra painters and colours
    const AppSettings* settings = nullptr; // none: the global settings (the house strengths read them)
};

// The content of a vedic object of a kind: the view of its kind in the vedic frame. A kind whose
// view is not built yet, a missing chart or a chart lacking a list the view reads shows the frame
// with its title and an empty body.
LayoutNode vedicObjectContent(VedicObject kind, const VedicObjectSettings& settings, const VedicContentInputs& inputs);

// The content of a stored "objectType" index: outside the member list the error placeholder.
LayoutNode vedicObjectContentOfIndex(
    long long index, const VedicObjectSettings& settings, const VedicContentInputs& inputs);

// The placeholder of an object whose kind cannot be shown: the frame titled "uiVedicObject" with
// the "uiUnknownObjectKind" text in its body. Key "vedic-error".
LayoutNode vedicErrorPlaceholder(const VedicObjectSettings& settings, const VedicRenderContext& context);

} // namespace kelvora

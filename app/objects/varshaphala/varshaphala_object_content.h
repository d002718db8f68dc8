#pragma once

#include <functional>
#include <vector>

#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "objects/varshaphala/varshaphala_tables.h"
#include "objects/vedic_object_content.h"

namespace kelvora {

// The view serving each of the 34 kinds of the varshaphala object; all of them show the annual
// layer of the analysis.
enum class VarshaphalaView {
    chartDiagram,
    divisionalTable,
    bhavaPositions,
    planetaryPositions,
    harshaBala,
    panchvargeeyaBala,
    sahams,
    triPatakiChakra,
    vedhas,
    yearLord,
};

VarshaphalaView varshaphalaViewOf(VarshPhalaObject kind);

// The running year of the annual chart shown: its completed years plus one (the record's unset
// year is already replaced by the completed years).
int runningYearOf(const ChartAnalysis& analysis);

// The twelve cells of a chart kind drawn on the annual bodies and houses, in the chart style.
std::vector<ChartCell> varshaphalaChartPlacements(
    const QString& kindKey, const ChartAnalysis& analysis, ChartStyle chartStyle, const KeyTranslator& translate = {});

// Draws the tripataki chakra of twelve entries in the frame's body; none: the body stays empty.
using TripatakiFactory = std::function<LayoutNode(const std::vector<TripatakiEntry>&, const VedicObjectSettings&)>;

struct VarshaphalaContentInputs {
    VedicContentInputs vedic;
    TripatakiFactory tripataki;
};

// The content of a kind: its view in the vedic frame. No annual layer (no chart, or a year before
// birth) shows the titled frame with an empty body.
LayoutNode varshaphalaObjectContent(
    VarshPhalaObject kind, const VedicObjectSettings& settings, const VarshaphalaContentInputs& inputs);
// The content of a stored "objectType" index: outside the member list the error placeholder.
LayoutNode varshaphalaObjectContentOfIndex(
    long long index, const VedicObjectSettings& settings, const VarshaphalaContentInputs& inputs);

} // namespace kelvora

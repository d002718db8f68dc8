#pragma once

#include "calculators/numerology.h"
#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "drawing/text_style.h"
#include "objects/object_kinds.h"
#include "objects/vedic_object_settings.h"

// The "NumerologyWidget" design object: one element of the numerology reading of the current
// chart's birth date, chosen by "objectType", in the common object frame.

namespace kelvora {

class TextMeasurer;

// The element of a stored "objectType": any number truncated; outside 0 … 7 the Lo Shu grid.
NumerologyElement numerologyObjectElement(const Json& properties);

struct NumerologyObjectInputs {
    const ChartRecord* chart = nullptr; // the current chart; none: no chart open
    VedicRenderContext titleContext; // the title bar's weight and translation
    ObjectThemeColors colors; // title bar, frame and body
    TextStyle baseStyle; // the object font size in the text colour
    TextMeasurer* measurer = nullptr; // sizes narrow columns and grid digits; none: flexible columns
};

// A result as a table (key "numerology-table") with its notes, or as a 3×3 grid (key
// "numerology-grid") with its notes. Columns weighted 2 or more share the free width; narrower
// weights are as wide as their widest cell when a measurer is given.
LayoutNode numerologyResultView(const NumerologyResult& result, quint32 borderColor, quint32 headerBackground,
    const TextStyle& baseStyle, TextMeasurer* measurer, double width);

// The object's view: the title bar (when "showTitle" is missing or true) and a gap of 2, then a
// box with a 1-pixel border and corner radius 8, clipped (key "numerology-body"), holding the
// result or the centred message "numNatalRequired" or "numSelectTransitDate" (key
// "numerology-message").
LayoutNode buildNumerologyObject(const DesignObject& object, const NumerologyObjectInputs& inputs);

} // namespace kelvora

#pragma once

#include <optional>

#include "design/design_enums.h"
#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "kp/jamakol_state.h"
#include "objects/jamakol/jamakol_tables.h"
#include "objects/vedic_object_settings.h"

// The "JamakolWidget" design object: one of eight views of the Jamakol reading of the current
// chart, chosen by "objectType", in the common object frame.

namespace kelvora {

class TextMeasurer;
struct AppSettings;

// The kind of a stored "objectType": 0 … 7, anything else the chart.
JamakolObject jamakolObjectKind(const Json& properties);

// The state of the chart under the settings; none without either, or when the computation
// rejects its inputs (any of its argument errors).
std::optional<JamakolState> jamakolObjectState(const JamakolChartInputs* chart, const AppSettings* settings);

struct JamakolObjectInputs {
    const ChartAnalysis* analysis = nullptr; // none: no calculated chart
    const AppSettings* settings = nullptr; // none: no settings loaded
    JamakolContext context;
    VedicRenderContext titleContext; // the title bar's weight and translation
    ObjectThemeColors colors; // title bar, frame and body
    TextMeasurer* measurer = nullptr; // sizes the unavailable text; none: one line of its size
};

// The unavailable text laid out 640 wide and scaled as a whole to fit `body`, centred. Key
// "jamakol-unavailable".
LayoutNode jamakolUnavailableView(
    const QString& text, QSizeF body, const JamakolContext& context, TextMeasurer* measurer);

// The object's view: the title bar (when "showTitle" is missing or true) and a gap of 2, then the
// body in a box with a 1-pixel border and corner radius 8, clipped. Keys "jamakol-body".
LayoutNode buildJamakolObject(const DesignObject& object, const JamakolObjectInputs& inputs);

} // namespace kelvora

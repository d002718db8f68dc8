#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QString>

#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"
#include "vedic/chakra_model.h"
#include "vedic/sarvatobhadra_model.h"

namespace kelvora {

struct ChartAnalysis;

// The wheel data of the natal chart: with the seven planets' bindu rows and contribution tables
// for the Sarvachancha chakra, without them for the Sudarshan chakra. StateErrors as
// `buildChakraModel`; an analysis without its ashtakavarga is incomplete.
ChakraModel chakraChartData(const ChartAnalysis& analysis, bool isSarvachancha);
// The Sarvatobhadra data of the natal chart, the weekday that of the birth on its own clock.
SarvatobhadraModel sarvatobhadraVedhaLabels(const ChartAnalysis& analysis);

using PlanetColours = std::array<quint32, 14>;

// What a chakra wheel is drawn with inside its body box.
struct ChakraViewRequest {
    const ChakraModel* model = nullptr;
    bool sarvachancha = true;
    quint32 textColour = 0xFF000000;
    quint32 lineColour = 0xFF000000;
    PlanetColours planetColours {};
    bool interactive = false; // taps open a body's details
};
using ChakraViewFactory = std::function<LayoutNode(const ChakraViewRequest&)>;

struct SarvatobhadraViewRequest {
    QString languageCode;
    const SarvatobhadraModel* model = nullptr; // none: the figure without the chart
    PlanetColours planetColours {};
};
using SarvatobhadraViewFactory = std::function<LayoutNode(const SarvatobhadraViewRequest&)>;

// What the chakra objects take from their page: the painters, the theme's planet colours (none:
// the object's text colour for the wheels, black for the Sarvatobhadra), whether taps open
// bodies, and the interface language.
struct ChakraInputs {
    ChakraViewFactory wheel; // none: the body stays empty
    SarvatobhadraViewFactory sarvatobhadra;
    std::optional<PlanetColours> planetColours;
    bool interactive = false;
    QString languageCode = QStringLiteral("en");
};

// The Sarvachancha or Sudarshan chakra object: the title strip, a gap of 2 and the body box
// (white for the Sarvachancha, the object's background for the Sudarshan) holding the wheel
// inset by the border width plus 1, or the "nadiNoData" text when there is no data.
LayoutNode chakraObjectContent(bool sarvachancha, const VedicObjectSettings& settings,
    const VedicRenderContext& context, const ChartAnalysis* analysis, const ChakraInputs& inputs);
// The Sarvatobhadra object: the title strip, a gap of 2 and the chakra over the whole body.
LayoutNode sarvatobhadraObjectContent(const VedicObjectSettings& settings, const VedicRenderContext& context,
    const ChartAnalysis* analysis, const ChakraInputs& inputs);

} // namespace kelvora

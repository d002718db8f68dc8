/*
 * Builds the layout tree of a misc object by gathering chart data, colours, text style and drawing
 * helpers into one set of inputs for buildMiscObject(). The builder owns its sources and calls
 * their callbacks on each build, so a rebuild reads the chart as it is then.
 * installMiscObjectView() registers that builder under the object's kind.
 */
#include "objects/view/misc_object_view.h"

#include <cmath>

#include "analysis/chart_analysis.h"
#include "analysis/chart_positions.h"
#include "analysis/current_chart_analysis.h"
#include "common/errors.h"
#include "design/design_document_controller.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/sky/view/sky_view_painter.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

namespace {

// Text that coordinateOf() rejects with ArgumentError, or that gives an infinite or NaN value,
// becomes none; other exceptions pass through.
std::optional<double> coordinateOrNone(const QString& text)
{
    try {
        const double value = coordinateOf(text);
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

} // namespace

ObjectViewBuilder miscObjectViewBuilder(MiscObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        VedicObjectSources own;
        own.analysis = sources.analysis;
        own.controller = sources.controller;
        own.palette = sources.palette;
        const VedicObjectSources vedic = withPageSources(own, build);
        const PageSources* page = build.page.get();
        // The current chart's analysis stands in only when there is no callback; a callback that
        // returns null leaves the natal inputs unset.
        const std::shared_ptr<const ChartAnalysis> analysis
            = vedic.analysis ? vedic.analysis() : currentChartAnalysis();
        // An explicit record source wins over the page's; with neither, the chart id and
        // coordinates keep their defaults.
        const auto& recordOf = sources.record ? sources.record : (page ? page->record : nullptr);
        const std::shared_ptr<const ChartRecord> record = recordOf ? recordOf() : nullptr;
        MiscObjectInputs inputs;
        inputs.titleContext = vedicPageContext(vedic, build);
        if (analysis) {
            inputs.natalPoints = analysis->natalPoints.get();
            inputs.natalCusps = analysis->natalCusps.get();
        }
        if (record) {
            inputs.chartId = record->id;
            inputs.latitude = coordinateOrNone(record->latitude);
            inputs.longitude = coordinateOrNone(record->longitude);
        }
        inputs.colors = build.colors;
        for (int i = 0; i < 14; ++i) {
            // Each of the 14 slots gets a colour: the foreground fills in when there is no colour
            // function or it has none for that index.
            const std::optional<quint32> colour
                = inputs.titleContext.bodyColor ? inputs.titleContext.bodyColor(i) : std::nullopt;
            inputs.bodyColours[static_cast<std::size_t>(i)] = colour.value_or(build.colors.foreground);
        }
        // Without a controller the object is interactive; with one, only in display mode.
        inputs.interactive = !vedic.controller || vedic.controller->mode() == DesignMode::display;
        inputs.baseStyle = objectBaseTextStyle(build);
        // The measurer lives on this call's stack, so its pointer must not be used once the build
        // returns.
        QtTextMeasurer measurer(fontService());
        inputs.measurer = &measurer;
        inputs.painter = sources.painter ? sources.painter : skyViewPainterFactory();
        inputs.sessions = sources.sessions ? sources.sessions : (page ? page->sky : nullptr);
        return buildMiscObject(object, inputs);
    };
}

void installMiscObjectView(ObjectKindRegistry& registry, MiscObjectSources sources)
{
    // An entry already registered keeps its label key, copied here before the registry is changed.
    const auto* entry = registry.find(QStringLiteral("MiscObjectsWidget"));
    const QString label = entry ? entry->labelKey : QStringLiteral("uiMiscObject");
    registry.registerObjectKind(QStringLiteral("MiscObjectsWidget"), label, miscObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

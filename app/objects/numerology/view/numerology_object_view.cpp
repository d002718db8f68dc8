/*
 * Supplies the page with a builder for numerology objects and registers it. On each call the
 * builder finds the chart, collects title context, colours and text style, and passes them to
 * buildNumerologyObject().
 */
#include "objects/numerology/view/numerology_object_view.h"

#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

ObjectViewBuilder numerologyObjectViewBuilder(NumerologyObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        std::shared_ptr<const ChartRecord> record;
        // A record function in the sources decides alone: if it returns no chart, the active chart
        // is not tried. With neither function the chart stays null.
        if (sources.record) {
            record = sources.record();
        } else if (build.activeChart) {
            record = build.activeChart();
        }
        VedicObjectSources vedic;
        vedic.controller = sources.controller;
        NumerologyObjectInputs inputs;
        // record and the measurer below are locals that must outlive the build, since the inputs
        // only point to them.
        inputs.chart = record.get();
        inputs.titleContext = vedicPageContext(vedic, build);
        inputs.colors = build.colors;
        inputs.baseStyle = objectBaseTextStyle(build);
        QtTextMeasurer measurer(fontService());
        inputs.measurer = &measurer;
        return buildNumerologyObject(object, inputs);
    };
}

void installNumerologyObjectView(ObjectKindRegistry& registry, NumerologyObjectSources sources)
{
    const auto* entry = registry.find(QStringLiteral("NumerologyWidget"));
    // Copied before registering overwrites the entry.
    const QString label = entry ? entry->labelKey : QStringLiteral("numerology");
    registry.registerObjectKind(
        QStringLiteral("NumerologyWidget"), label, numerologyObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

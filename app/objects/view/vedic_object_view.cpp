#include "objects/view/vedic_object_view.h"

#include "objects/vedic_object_settings.h"

namespace kelvora {

ObjectViewBuilder vedicObjectViewBuilder(VedicObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const VedicObjectSettings settings = vedicObjectSettingsOf(object, build);
        VedicContentInputs inputs;
        inputs.context = sources.context ? sources.context() : VedicRenderContext {};
        if (!inputs.context.translate && build.translate) {
            inputs.context.translate = build.translate;
        }
        std::shared_ptr<const VedicChartData> chart = sources.chart ? sources.chart() : nullptr;
        inputs.chart = chart.get();
        inputs.chartStyle = sources.chartStyle ? sources.chartStyle() : ChartStyle::southIndian;
        inputs.chartDiagram = sources.chartDiagram;
        const std::optional<VedicObject> kind = storedVedicObjectKind(object);
        if (!kind) {
            return vedicErrorPlaceholder(settings, inputs.context);
        }
        return vedicObjectContent(*kind, settings, inputs);
    };
}

void installVedicObjectView(ObjectKindRegistry& registry, VedicObjectSources sources)
{
    const auto* entry = registry.find(QStringLiteral("VedicObjectWidget"));
    const QString label = entry ? entry->labelKey : QStringLiteral("uiVedicObject");
    registry.registerObjectKind(QStringLiteral("VedicObjectWidget"), label, vedicObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

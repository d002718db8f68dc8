/*
 * Connects the KP object kind to the page's data: the registered builder fetches the page values,
 * chart record and movement slots anew for each view and hands them to buildKpObjectView.
 */
#include "objects/view/kp_object_view.h"

namespace kelvora {

ObjectViewBuilder kpObjectViewBuilder(KpObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const KPObjectState state = kpObjectStateOf(object, build);
        const VedicPageValues page = vedicPageValues(sources.page, build);
        // Held until the view is built, because the inputs take only raw pointers to the record
        // and, from `page`, to the analysis.
        const std::shared_ptr<const ChartRecord> record = sources.record ? sources.record() : nullptr;
        KpObjectInputs inputs;
        inputs.context = page.context;
        inputs.analysis = page.analysis.get();
        inputs.record = record.get();
        inputs.chartStyle = page.chartStyle;
        inputs.chartDiagram = page.chartDiagram;
        inputs.slots = sources.movementSlots ? sources.movementSlots() : nullptr;
        return buildKpObjectView(state, inputs);
    };
}

void installKpObjectView(ObjectKindRegistry& registry, KpObjectSources sources)
{
    const auto* entry = registry.find(QStringLiteral("KPObjectWidget"));
    // A label registered earlier is kept, so installing this builder does not rename the kind.
    const QString label = entry ? entry->labelKey : QStringLiteral("uiKPObject");
    registry.registerObjectKind(QStringLiteral("KPObjectWidget"), label, kpObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

/*
 * Connects KP page objects to the object registry. On each call the registered builder gathers the
 * object's state, the page values, the chart record and the movement slots, and passes them to
 * buildKpObjectView. For the record and the slots, a source given at installation wins over the
 * page's own.
 */
#include "objects/kp/view/kp_object_view.h"

namespace kelvora {

std::shared_ptr<const ChartRecord> kpSourceRecord(const KpObjectSources& sources, const ObjectBuildContext& build)
{
    if (sources.record) {
        return sources.record();
    }
    return build.page && build.page->record ? build.page->record() : nullptr;
}

ObjectViewBuilder kpObjectViewBuilder(KpObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const KPObjectState state = kpObjectStateOf(object, build);
        const VedicPageValues page = vedicPageValues(sources.page, build);
        // Held in a local because inputs carries only a raw pointer; page does the same for the
        // analysis.
        const std::shared_ptr<const ChartRecord> record = kpSourceRecord(sources, build);
        KpObjectInputs inputs;
        inputs.context = page.context;
        inputs.analysis = page.analysis.get();
        inputs.record = record.get();
        inputs.chartStyle = page.chartStyle;
        inputs.chartDiagram = page.chartDiagram;
        const auto& slots
            = sources.movementSlots ? sources.movementSlots : (build.page ? build.page->movementSlots : nullptr);
        inputs.slots = slots ? slots() : nullptr;
        return buildKpObjectView(state, inputs);
    };
}

void installKpObjectView(ObjectKindRegistry& registry, KpObjectSources sources)
{
    // Keeps the label the kind already has, so that installing changes only the builder.
    const auto* entry = registry.find(QStringLiteral("KPObjectWidget"));
    const QString label = entry ? entry->labelKey : QStringLiteral("uiKPObject");
    registry.registerObjectKind(QStringLiteral("KPObjectWidget"), label, kpObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

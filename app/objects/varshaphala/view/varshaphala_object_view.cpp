/*
 * Connects the varshaphala content to the object registry: the builder gathers settings, page
 * values and drawing callbacks at each call and hands them to the content function.
 */
#include "objects/varshaphala/view/varshaphala_object_view.h"

#include "analysis/chart_analysis.h"
#include "objects/chakras/view/chakra_object_views.h"
#include "objects/vedic_object_settings.h"
#include "settings/app_settings.h"

namespace kelvora {

ObjectViewBuilder varshaphalaObjectViewBuilder(VedicObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const VedicObjectSettings settings = varshaphalaObjectSettingsOf(object, build);
        const VedicPageValues page = vedicPageValues(sources, build);
        VarshaphalaContentInputs inputs;
        inputs.vedic.context = page.context;
        // A plain pointer into `page`, which has to live until the content has been built.
        inputs.vedic.analysis = page.analysis.get();
        inputs.vedic.lagnaInTransit = globalSettings().lagnaInTransit;
        inputs.vedic.chartStyle = page.chartStyle;
        inputs.vedic.chartDiagram = page.chartDiagram;
        inputs.tripataki = tripatakiChakraFactory();
        // An object whose stored kind is not recognised still gets a visible placeholder instead
        // of no node.
        const std::optional<VarshPhalaObject> kind = storedVarshaphalaObjectKind(object);
        if (!kind) {
            return vedicErrorPlaceholder(settings, inputs.vedic.context);
        }
        return varshaphalaObjectContent(*kind, settings, inputs);
    };
}

void installVarshaphalaObjectView(ObjectKindRegistry& registry, VedicObjectSources sources)
{
    // The label is copied out before registering, so the kind keeps its current title; the
    // fallback key applies only if it was not registered yet.
    const auto* entry = registry.find(QStringLiteral("VarshaphalaObjectWidget"));
    const QString label = entry ? entry->labelKey : QStringLiteral("uiVarshaphalaObject");
    registry.registerObjectKind(
        QStringLiteral("VarshaphalaObjectWidget"), label, varshaphalaObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

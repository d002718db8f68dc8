/*
 * Connects the cuspal links tables to a page. On each build the builder reads the object's state,
 * the page values and the cuspal order and hands them to the view; installing it registers that
 * builder under the object's type name.
 */
#include "objects/cuspal/view/cuspal_links_object_view.h"

#include "settings/app_settings.h"

namespace kelvora {

ObjectViewBuilder cuspalLinksObjectViewBuilder(CuspalLinksObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const CuspalLinksObjectState state = cuspalLinksObjectStateOf(object, build);
        const VedicPageValues page = vedicPageValues(sources.page, build);
        const CuspalOrder order
            = sources.settings ? cuspalOrderOf(*sources.settings()) : cuspalOrderOf(globalSettings());
        return buildCuspalLinksObjectView(state, page.analysis.get(), order, page.context);
    };
}

void installCuspalLinksObjectView(ObjectKindRegistry& registry, CuspalLinksObjectSources sources)
{
    const auto* entry = registry.find(QStringLiteral("CuspalLinksObjectWidget"));
    // The label the kind already has is copied into the new registration; the literal key serves
    // when the registry has no entry for it.
    const QString label = entry ? entry->labelKey : QStringLiteral("uiCuspalLinksObject");
    registry.registerObjectKind(
        QStringLiteral("CuspalLinksObjectWidget"), label, cuspalLinksObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora

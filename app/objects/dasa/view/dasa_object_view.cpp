/*
 * Builds the view of a dasa object and connects its taps. The builder returned here runs once for
 * each object built: it reads the object's state, takes the page values, brings the navigation up
 * to date with the analysis's periods and hands both to the table code. Taps come back through the
 * "dasa:" handler, which steps that navigation and then asks for the page to be rebuilt.
 */
#include "objects/dasa/view/dasa_object_view.h"

#include "objects/text/chart_string_evaluator.h"
#include "objects/view/theme_colors.h"

namespace kelvora {

ObjectViewBuilder dasaObjectViewBuilder(DasaObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const DasaObjectState state = dasaObjectStateOf(object, build);
        const VedicPageValues page = vedicPageValues(sources.page, build);
        // A navigation given with the sources wins over the page's own; with neither, the tables
        // get a null navigation.
        const auto& navigate
            = sources.navigation ? sources.navigation : (build.page ? build.page->dasaNavigation : nullptr);
        const std::shared_ptr<DasaNavigation> navigation = navigate ? navigate() : nullptr;
        if (navigation && page.analysis) {
            navigation->showPeriods(page.analysis->vimshottariPeriods);
        }
        DasaTableInputs inputs;
        // The inputs only borrow these pointers; `page` and `navigation` are locals that hold the
        // objects until the table has been built.
        inputs.analysis = page.analysis.get();
        inputs.navigation = navigation.get();
        inputs.context = page.context;
        inputs.highlightColor = themeAccent(nullptr).rgba();
        inputs.localNow = sources.localNow ? sources.localNow() : systemLocalNow();
        return dasaTableViewFor(state.frame, state.member, inputs);
    };
}

void installDasaObjectView(ObjectKindRegistry& registry, DasaObjectSources sources)
{
    const auto* entry = registry.find(QStringLiteral("DasaObjectWidget"));
    // The label is taken from the present entry before the registration below replaces it, so the
    // kind keeps its label.
    const QString label = entry ? entry->labelKey : QStringLiteral("currentDasaTable");
    registry.registerObjectKind(QStringLiteral("DasaObjectWidget"), label, dasaObjectViewBuilder(std::move(sources)));
}

void addDasaTaps(PageTaps& taps, std::weak_ptr<DasaNavigation> navigation, std::function<void()> rebuild)
{
    taps.handlers[QLatin1String(kDasaActionScheme)]
        = [navigation = std::move(navigation), rebuild = std::move(rebuild)](const QString& key) {
              // The handler holds the navigation weakly, so a tap that arrives after its chart is
              // gone does nothing.
              if (const std::shared_ptr<DasaNavigation> held = navigation.lock()) {
                  if (runDasaAction(*held, key) && rebuild) {
                      rebuild();
                  }
              }
          };
}

} // namespace kelvora

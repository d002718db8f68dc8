/*
 * Connects the object kinds with the code that draws them, and a shown page with the code that
 * answers its taps. Start-up registers the kinds first and then lets each family install its view.
 * For a page on screen, `pageTapsOf` gathers the handlers of the families into one `PageTaps`, all
 * drawing on the sources of the same build context.
 */
#include "objects/view/object_views.h"

#include "common/view/screen_registry.h"
#include "objects/cuspal/view/cuspal_links_object_view.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/dasa/view/dasa_object_view.h"
#include "objects/image_object.h"
#include "objects/jamakol/view/jamakol_object_view.h"
#include "objects/kp/view/kp_object_view.h"
#include "objects/kp/view/kp_popups.h"
#include "objects/misc_object.h"
#include "objects/nadi/view/nadi_object_view.h"
#include "objects/numerology/view/numerology_object_view.h"
#include "objects/text/text_objects.h"
#include "objects/varshaphala/view/varshaphala_object_view.h"
#include "objects/view/misc_object_view.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

void registerDesignObjectKinds(ObjectKindRegistry& registry)
{
    for (const DesignObjectKindInfo& kind : designObjectKinds()) {
        const QString type = QLatin1String(kind.typeName);
        // Stays empty for a kind that none of the branches below matches.
        ObjectViewBuilder builder;
        if (type == QLatin1String("TextWidget")) {
            builder = buildTextObjectView;
        } else if (type == QLatin1String("ImageWidget")) {
            builder = buildImageObjectView;
        } else if (isStringKind(type)) {
            builder = buildStringObjectView;
        }
        registry.registerObjectKind(type, QLatin1String(kind.labelKey), std::move(builder));
    }
}

void installProgramObjectViews(ObjectKindRegistry& registry)
{
    // Has to come first: the installers work on registered kinds, and the one for miscellaneous
    // objects, for instance, keeps the label given here.
    registerDesignObjectKinds(registry);
    installVedicObjectView(registry, {});
    installDasaObjectView(registry, {});
    installVarshaphalaObjectView(registry, {});
    installKpObjectView(registry, {});
    installNadiObjectView(registry, {});
    installCuspalLinksObjectView(registry, {});
    installJamakolObjectView(registry, {});
    installMiscObjectView(registry, {});
    installNumerologyObjectView(registry, {});
    registerRulingPlanetsPanel(screenRegistry());
}

PageTaps pageTapsOf(QWidget* parent, const ObjectBuildContext& build, std::function<void()> rebuild)
{
    PageTaps taps;
    // A build without page sources gets empty ones, so the dasa and sky handlers are left out
    // below.
    const PageSources page = build.page ? *build.page : PageSources {};
    KpPopupSources popups;
    popups.analysis = page.analysis;
    popups.record = page.record;
    // Holds its own copy of the build context, because the popups ask for it long after this
    // function has returned.
    popups.context = [build] { return vedicPageContext({}, build); };
    addKpPopupTaps(taps, parent, std::move(popups));
    KpObjectSources nadi;
    nadi.page = withPageSources({}, build);
    nadi.record = page.record;
    addNadiTaps(taps, parent, std::move(nadi));
    // The navigation is asked for once, now, and the taps keep working on the result. Without it
    // `rebuild` is never used.
    if (page.dasaNavigation) {
        addDasaTaps(taps, page.dasaNavigation(), std::move(rebuild));
    }
    if (page.sky) {
        page.sky->addTo(taps);
    }
    return taps;
}

} // namespace kelvora

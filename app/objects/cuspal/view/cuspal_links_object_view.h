#pragma once

#include <functional>
#include <memory>

#include "objects/cuspal/cuspal_links_object.h"
#include "objects/object_kinds.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

struct AppSettings;

// Where the cuspal links objects of a page take what is not their own: the page values of the
// vedic objects and the settings of the cuspal order and elimination, read at each build.
struct CuspalLinksObjectSources {
    VedicObjectSources page;
    std::function<std::shared_ptr<const AppSettings>()> settings; // none: the global settings
};

// The builder of "CuspalLinksObjectWidget" objects.
ObjectViewBuilder cuspalLinksObjectViewBuilder(CuspalLinksObjectSources sources);

// Registers that builder for "CuspalLinksObjectWidget", keeping the kind's label.
void installCuspalLinksObjectView(ObjectKindRegistry& registry, CuspalLinksObjectSources sources);

} // namespace kelvora

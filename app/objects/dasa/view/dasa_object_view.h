#pragma once

#include <functional>
#include <memory>

#include "drawing/page_taps.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/dasa/dasa_tables.h"
#include "objects/object_kinds.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

// Where the dasa objects of a page take what is not their own: the page values the vedic objects
// read, the navigation of the open chart and the present on the clock.
struct DasaObjectSources {
    VedicObjectSources page;
    std::function<std::shared_ptr<DasaNavigation>()> navigation; // none: level 0 of the analysis
    std::function<Moment()> localNow; // none: the system clock
};

// The builder of "DasaObjectWidget" objects. It hands the navigation the analysis's Vimshottari
// list first, so that a recalculation with a new list returns the tables to level 0.
ObjectViewBuilder dasaObjectViewBuilder(DasaObjectSources sources);

// Registers that builder in place of the dasa kind's current one.
void installDasaObjectView(ObjectKindRegistry& registry, DasaObjectSources sources);

// Sends the "dasa:" taps of a shown page to the navigation, then `rebuild` (the page) when a
// step was taken.
void addDasaTaps(PageTaps& taps, std::weak_ptr<DasaNavigation> navigation, std::function<void()> rebuild);

} // namespace kelvora

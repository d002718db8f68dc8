#pragma once

#include <functional>
#include <memory>

#include "objects/kp/kp_object.h"
#include "objects/object_kinds.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

// Where the KP objects of a page take what is not their own: the page values the vedic objects
// read, the record of the open chart and, on a movement print page, its slots.
struct KpObjectSources {
    VedicObjectSources page;
    std::function<std::shared_ptr<const ChartRecord>()> record; // none: a natal chart
    std::function<const MovementSlots*()> movementSlots; // none: not a movement print
};

// The open chart's record: the sources' own, else the page's; none without either.
std::shared_ptr<const ChartRecord> kpSourceRecord(const KpObjectSources& sources, const ObjectBuildContext& build);

// The builder of "KPObjectWidget" objects: reads the object with `readKpViewSettings` and returns
// the view of its member.
ObjectViewBuilder kpObjectViewBuilder(KpObjectSources sources);

// Registers that builder in place of the KP kind's current one.
void installKpObjectView(ObjectKindRegistry& registry, KpObjectSources sources);

} // namespace kelvora

#pragma once

#include "objects/object_kinds.h"
#include "objects/varshaphala/varshaphala_object_content.h"
#include "objects/view/vedic_object_view.h"

namespace kelvora {

// The builder of "VarshaphalaObjectWidget" objects: the kind and settings of the object with the
// page values of the vedic objects; a stored kind outside the member list shows the error
// placeholder.
ObjectViewBuilder varshaphalaObjectViewBuilder(VedicObjectSources sources);

// Registers that builder in place of the varshaphala kind's current one.
void installVarshaphalaObjectView(ObjectKindRegistry& registry, VedicObjectSources sources);

} // namespace kelvora

#pragma once

#include "objects/object_kinds.h"

namespace kelvora {

// Fills the registry with the fourteen kinds in their order. Text, string and image objects
// draw here; the other kinds register an empty box until their renderers replace it.
void registerDesignObjectKinds(ObjectKindRegistry& registry);

} // namespace kelvora

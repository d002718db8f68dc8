#pragma once

#include "objects/object_kinds.h"

namespace kelvora {

// Fills the registry with the fourteen kinds in their order. Text, string and image objects
// draw here; the other kinds register an empty box until their renderers replace it.
void registerDesignObjectKinds(ObjectKindRegistry& registry);

// The kinds with every object view of the program over the process-wide chart analysis, as the
// start-up installs them.
void installProgramObjectViews(ObjectKindRegistry& registry);

} // namespace kelvora

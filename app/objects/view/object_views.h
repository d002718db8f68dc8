#pragma once

#include <functional>

#include "drawing/page_taps.h"
#include "objects/object_kinds.h"

class QWidget;

namespace kelvora {

// Fills the registry with the fourteen kinds in their order. Text, string and image objects
// draw here; the other kinds register an empty box until their renderers replace it.
void registerDesignObjectKinds(ObjectKindRegistry& registry);

// The kinds with every object view of the program over the process-wide chart analysis, as the
// start-up installs them.
void installProgramObjectViews(ObjectKindRegistry& registry);

// The taps of a page shown on screen, over its page sources: the details of a point (the KP
// popups, from tables, chart diagrams and chakras alike), the Nadi analyses, the steps of the
// dasa tables and the sky views. Dialogs open over `parent`; `rebuild` draws the page again after
// a dasa step.
PageTaps pageTapsOf(QWidget* parent, const ObjectBuildContext& build, std::function<void()> rebuild);

} // namespace kelvora

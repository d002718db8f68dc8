#pragma once

#include <functional>
#include <memory>

#include "objects/misc_object.h"
#include "objects/object_kinds.h"

namespace kelvora {

class DesignDocumentController;
struct ChartAnalysis;
struct ChartRecord;
struct PlanetPalette;

// Where the miscellaneous objects of a page take what is not their own.
struct MiscObjectSources {
    std::function<std::shared_ptr<const ChartAnalysis>()> analysis; // none: the current analysis
    std::function<std::shared_ptr<const ChartRecord>()> record; // the open chart; none: no place
    std::shared_ptr<const PlanetPalette> palette; // none: bodies in the text colour
    const DesignDocumentController* controller = nullptr; // none: display mode
    // The live views of the page's planetariums; none: every planetarium is static.
    std::shared_ptr<SkySessions> sessions;
    SkyPainterFactory painter; // none: `skyViewPainterFactory`
};

// The builder of "MiscObjectsWidget" objects. Planetariums react only while the document shows its
// pages on screen (display mode) and the page has sessions.
ObjectViewBuilder miscObjectViewBuilder(MiscObjectSources sources);

// Registers that builder for "MiscObjectsWidget", keeping the kind's label.
void installMiscObjectView(ObjectKindRegistry& registry, MiscObjectSources sources);

} // namespace kelvora

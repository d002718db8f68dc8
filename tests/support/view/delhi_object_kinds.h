#pragma once

#include "objects/view/object_views.h"
#include "objects/view/vedic_object_view.h"
#include "support/delhi_analysis.h"

namespace kelvora::test {

// The design object kinds, the vedic objects among them drawing the Delhi chart in the South
// Indian style with the default diagram painting.
inline void registerDelhiObjectKinds(ObjectKindRegistry& registry)
{
    registerDesignObjectKinds(registry);
    VedicObjectSources sources;
    sources.analysis = [] { return delhiAnalysis(); };
    sources.chartStyle = [] { return ChartStyle::southIndian; };
    sources.chartDiagram = chartPainterFactory(ChartDiagramPainting {});
    installVedicObjectView(registry, sources);
}

} // namespace kelvora::test

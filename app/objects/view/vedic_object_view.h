#pragma once

#include <functional>
#include <memory>

#include "objects/object_kinds.h"
#include "objects/vedic_object_content.h"

namespace kelvora {

// Where the vedic objects of a page take what is not their own: the chart of the active document,
// the chart style, the table context (mode, screen class, theme colours) and the diagram painters.
struct VedicObjectSources {
    std::function<std::shared_ptr<const VedicChartData>()> chart; // none or null: no chart yet
    std::function<ChartStyle()> chartStyle; // none: South Indian
    std::function<VedicRenderContext()> context; // none: display mode on a large screen
    ChartDiagramFactory chartDiagram; // none: chart bodies stay empty
};

// The builder of "VedicObjectWidget" objects: reads the kind and the settings of the object and
// returns its content. A stored kind outside the member list shows the error placeholder.
ObjectViewBuilder vedicObjectViewBuilder(VedicObjectSources sources);

// Registers that builder in place of the vedic kind's current one.
void installVedicObjectView(ObjectKindRegistry& registry, VedicObjectSources sources);

} // namespace kelvora

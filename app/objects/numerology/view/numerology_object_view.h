#pragma once

#include <functional>
#include <memory>

#include "objects/numerology/numerology_object.h"

namespace kelvora {

class DesignDocumentController;

// Where the numerology objects of a page take the chart and the document (for the title's weight).
struct NumerologyObjectSources {
    // The current chart; none: the build context's active chart.
    std::function<std::shared_ptr<const ChartRecord>()> record;
    const DesignDocumentController* controller = nullptr; // none: display mode
};

// The builder of "NumerologyWidget" objects.
ObjectViewBuilder numerologyObjectViewBuilder(NumerologyObjectSources sources);

// Registers that builder for "NumerologyWidget", keeping the kind's label.
void installNumerologyObjectView(ObjectKindRegistry& registry, NumerologyObjectSources sources);

} // namespace kelvora

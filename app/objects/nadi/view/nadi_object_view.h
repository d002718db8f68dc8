#pragma once

#include <functional>
#include <memory>

#include "drawing/page_taps.h"
#include "objects/kp/view/kp_object_view.h"
#include "objects/nadi/nadi_object.h"
#include "objects/object_kinds.h"

class QWidget;

namespace kelvora {

// The builder of "NadiWidget" objects: the page values of the KP objects, the tables measured with
// the page's text measurer (none: the application's fonts).
ObjectViewBuilder nadiObjectViewBuilder(KpObjectSources sources, std::shared_ptr<TextMeasurer> measurer = {});

// Registers that builder for "NadiWidget", keeping the kind's label.
void installNadiObjectView(
    ObjectKindRegistry& registry, KpObjectSources sources, std::shared_ptr<TextMeasurer> measurer = {});

// Sends the "nadi:" taps of a shown page to the analysis dialogs, opened over `parent` on the data
// of the page's analysis at the moment of the tap.
void addNadiTaps(PageTaps& taps, QWidget* parent, KpObjectSources sources);

} // namespace kelvora

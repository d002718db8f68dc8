#pragma once

#include "common/observable.h"

namespace kelvora {

// The shared switch that makes views lay out again after a change of language, chart style or
// document font. Only its change matters: it starts true and `flipViewRefreshToggle` negates it.
Observable<bool>& viewRefreshToggle();
void flipViewRefreshToggle();

} // namespace kelvora

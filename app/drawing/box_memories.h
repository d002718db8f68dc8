#pragma once

#include "drawing/layout_node.h"

namespace kelvora {

// A view builds its layout tree anew whenever what it shows may have changed, while what its
// boxes learned belongs to the view: this hands each auto-fit and scaled content box of
// `rebuilt` the memory of its counterpart in `previous`, the node of the same kind and key at the
// same place (among siblings: the one with the same key, else the one in the same position among
// the unkeyed ones).
//
// - An auto-fit box whose fit settings are equal in every field, or that both take the layout's
//   default, keeps its fit state with the sizes it measured and fitted: laid out again for the
//   same texts and room it uses them without a new search. Other settings leave it the fresh
//   state it was built with.
// - A scaled content box built for the same content height keeps its measurement, so that it
//   neither lays out again nor reports the height again after its next paint; another height, or
//   one that is not a number, measures afresh. Either way the rebuilt box's callback is the one
//   called from then on.
void keepBoxMemories(const LayoutNode& previous, LayoutNode& rebuilt);

} // namespace kelvora

#pragma once

#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "objects/object_kinds.h"

namespace kelvora {

// "topLeft" … "bottomRight" as factors from -1 to 1; any other name centres (exact match).
Alignment alignmentFromName(const QString& name);

// The box of a text object: the object's size, inner padding 8, the text wrapped at the width
// in its own family, size and colour, placed by the alignment, with the decoration.
LayoutNode buildTextObjectBox(const DesignObject& object, const TextViewSettings& settings);

// The boxes of a string object. Wide title: the title (weight 500) in exactly half the width and
// the value in the rest, padding 3. Split: title and value each (width / 2 - 6) wide, padding 3,
// or the value alone with padding 8. Both aligned to the top and transparent.
LayoutNode buildWideTitleStringBox(
    const DesignObject& object, const StringViewSettings& settings, const StringItem& item);
LayoutNode buildSplitStringBox(const DesignObject& object, const StringViewSettings& settings, const StringItem& item);

// Natal strings take the wide-title layout, varshaphala and transit strings the split one.
bool usesWideTitleLayout(const QString& typeName);

// The builders registered for the four kinds.
std::optional<LayoutNode> buildTextObjectView(const DesignObject& object, const ObjectBuildContext& context);
std::optional<LayoutNode> buildStringObjectView(const DesignObject& object, const ObjectBuildContext& context);

} // namespace kelvora

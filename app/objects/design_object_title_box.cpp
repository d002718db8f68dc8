/*
 * Builds the title box of a design object, with a height that grows with its border.
 */
#include "objects/design_object_title_box.h"

#include "drawing/text_style.h"

namespace kelvora {

double designObjectTitleHeight(double borderWidth)
{
    // Each unit of border beyond 1 adds 2 to the height, one for each edge: a border of 3 gives
    // 28.
    return (borderWidth - 1.0) * 2.0 + 24.0;
}

int designObjectTitleWeight(DesignMode mode, bool smallLayout)
{
    // Both conditions must hold for 500; display mode on a large layout stays at 700.
    return mode == DesignMode::display && smallLayout ? 500 : 700;
}

LayoutNode designObjectTitleBox(const DesignObjectTitleBox& box)
{
    TextStyle style;
    style.color = box.textColor;
    style.fontSize = 16.0;
    style.fontWeight = box.fontWeight;
    LayoutNode title
        = sizedNode(box.width, designObjectTitleHeight(box.borderWidth), textNode(box.label, style, TextAlign::center));
    title.fill = box.fillColor;
    title.border = BorderSide {box.borderColor, box.borderWidth};
    title.radius = box.cornerRadius;
    title.alignment = Alignment {0, 0};
    title.key = QStringLiteral("object-title");
    return title;
}

} // namespace kelvora

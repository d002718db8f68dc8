#pragma once

#include <QString>

#include "design/design_enums.h"
#include "drawing/layout_node.h"

namespace kelvora {

// The framed title above a design object whose "showTitle" is on: a filled, bordered, rounded box
// of the object's width with the label centred at size 16. Objects pass a corner radius of 8 and
// a border of 1. Node key "object-title" unless the caller sets its own.
struct DesignObjectTitleBox {
    QString label; // already translated
    quint32 textColor = 0xFFFFFFFF;
    quint32 borderColor = 0xFF000000;
    quint32 fillColor = 0xBF014C81;
    double cornerRadius = 8.0;
    double borderWidth = 1.0;
    double width = 300.0;
    int fontWeight = 700;
};

// (border width − 1) × 2 + 24: 24 for the usual border of 1.
double designObjectTitleHeight(double borderWidth);

// 700; 500 while a design document is in display mode on a phone-sized layout.
int designObjectTitleWeight(DesignMode mode, bool smallLayout);

LayoutNode designObjectTitleBox(const DesignObjectTitleBox& box);

} // namespace kelvora

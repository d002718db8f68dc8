#pragma once

#include <limits>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "drawing/layout_node.h"
#include "drawing/text_fit.h"

namespace kelvora {

// The room a parent gives a child: a range of widths and heights (maximum may be infinite).
struct Constraints {
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    double minWidth = 0, maxWidth = infinity, minHeight = 0, maxHeight = infinity;

    static Constraints tight(QSizeF size) { return {size.width(), size.width(), size.height(), size.height()}; }
    static Constraints loose(QSizeF size) { return {0, size.width(), 0, size.height()}; }
    static Constraints unbounded() { return {}; }

    bool boundedWidth() const { return maxWidth < infinity; }
    bool boundedHeight() const { return maxHeight < infinity; }
    QSizeF constrain(QSizeF size) const;
    Constraints deflate(const Insets& insets) const;
    Constraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
    bool operator==(const Constraints&) const = default;
};

// A node placed by `layoutTree`: its size and its offset in the parent's coordinates. Under a
// scaled node the child's coordinates are unscaled (`scale` says by how much they are drawn).
struct LaidOutNode {
    const LayoutNode* node = nullptr; // the tree must outlive its layout
    QPointF offset;
    QSizeF size;
    std::vector<LaidOutNode> children;
    TextSpan text; // paragraph: the text as drawn (restyled by an auto-fit box above it)
    QSizeF textSize; // paragraph: the laid-out text, before the constraints cut it
    std::vector<double> columnWidths; // table
    std::vector<double> rowHeights; // table

    QRectF rect() const { return {offset, size}; }
};

// Lays `root` out within `constraints`. Auto-fit boxes search their font sizes here, with the
// measurer for every text; `language` enters their fit key (the interface language).
LaidOutNode layoutTree(const LayoutNode& root, const Constraints& constraints, TextMeasurer& measurer,
    const QString& language = QString());

// The rectangle of every keyed node in the root's coordinates (scales applied), in tree order.
std::vector<std::pair<QString, QRectF>> keyedRects(const LaidOutNode& root);
// The laid-out node with this key, or null.
const LaidOutNode* findLaidOut(const LaidOutNode& root, const QString& key);

// What lies under a point (root coordinates, scales applied), outermost first: the keys of the
// keyed nodes that contain it, then the names of the hit regions of a painter under it.
QStringList hitTest(const LaidOutNode& root, QPointF point);

// The lowest finite bottom edge of anything inside a scaled node's child, in the child's
// unscaled coordinates (at least the child's own height).
double measureScaledContent(const LaidOutNode& scaled);
// Measures every scaled node of a laid-out tree after it was painted: a changed height is
// remembered and reported to its callback. True when the tree must be laid out again.
bool updateScaledContent(const LaidOutNode& root);

// The fonts changed (a local family finished loading): every auto-fit box below `root`
// forgets its measurements and searches again at its next layout.
void fontsChanged(const LayoutNode& root);

} // namespace kelvora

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
    // Drawn within its own rectangle: an auto-fit box whose texts do not fit even at its smallest
    // size, and each of its paragraphs whose text overflows its room.
    bool clip = false;

    QRectF rect() const { return {offset, size}; }
};

// How a paragraph's text is laid out, the same when it is measured and when it is painted: the
// node's alignment, direction, text scale, line limit and ellipsis (an unwrapped text that ends in
// an ellipsis is one line cut at the width), and the line width: `width` when the text wraps or
// may be cut, else infinite. The fonts come from the text's own styles.
struct ParagraphTextParams {
    TextMeasurer::Params params;
    double maxWidth = Constraints::infinity;

    bool operator==(const ParagraphTextParams&) const = default;
};
ParagraphTextParams paragraphTextParams(const LayoutNode& paragraph, double width);

// Lays `root` out within `constraints`. Auto-fit boxes search their font sizes here, with the
// measurer for every text; a box without fit settings of its own fits with `defaultFit` (the
// application's, from `textFitSettingsFrom`).
LaidOutNode layoutTree(const LayoutNode& root, const Constraints& constraints, TextMeasurer& measurer,
    const TextFitSettings& defaultFit = {});

// The rectangle of every keyed node in the root's coordinates (scales applied), in tree order.
std::vector<std::pair<QString, QRectF>> keyedRects(const LaidOutNode& root);
// The laid-out node with this key, or null.
const LaidOutNode* findLaidOut(const LaidOutNode& root, const QString& key);

// What lies under a point (root coordinates, scales applied), outermost first: the keys of the
// keyed nodes that contain it, then the names of the hit regions of a painter under it.
QStringList hitTest(const LaidOutNode& root, QPointF point);
// The hover hint of the innermost node under a point that carries one; empty where none does.
QString tooltipAt(const LaidOutNode& root, QPointF point);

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

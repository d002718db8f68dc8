/*
 * Assembles layout nodes as plain values, works out where a picture lands in its box, and walks
 * finished trees. Builders set the kind and the few fields it needs, leaving the rest at their
 * defaults for the caller to change on the result. Children come in by value and are moved into
 * their parent, so a tree grows from the leaves up and each parent owns its subtree. Painters, fit
 * settings and box memories sit behind shared pointers instead, so a copied node shares them with
 * its source.
 */
#include "drawing/layout_node.h"

#include <algorithm>

namespace kelvora {

namespace {

LayoutNode withChildren(LayoutKind kind, std::vector<LayoutNode> children)
{
    LayoutNode node;
    node.kind = kind;
    node.children = std::move(children);
    return node;
}

} // namespace

LayoutNode columnNode(std::vector<LayoutNode> children, double spacing)
{
    LayoutNode node = withChildren(LayoutKind::column, std::move(children));
    node.spacing = spacing;
    // Replaces the field's default of `center`; `rowNode` keeps that default, so the two builders
    // align their children differently.
    node.crossAxisAlignment = CrossAxisAlignment::start;
    return node;
}

LayoutNode rowNode(std::vector<LayoutNode> children, double spacing)
{
    LayoutNode node = withChildren(LayoutKind::row, std::move(children));
    node.spacing = spacing;
    return node;
}

LayoutNode tableNode(std::vector<std::vector<LayoutNode>> rows, std::vector<ColumnWidth> columnWidths)
{
    LayoutNode node;
    node.kind = LayoutKind::table;
    node.columnWidths = std::move(columnWidths);
    node.children.reserve(rows.size());
    for (auto& cells : rows) {
        // The row's box only carries its cells. Rows keep the cell counts they came with, so their
        // lengths may differ.
        LayoutNode row = withChildren(LayoutKind::box, std::move(cells));
        node.children.push_back(std::move(row));
    }
    return node;
}

LayoutNode paddingNode(Insets insets, LayoutNode child)
{
    LayoutNode node;
    node.kind = LayoutKind::padding;
    node.padding = insets;
    node.children.push_back(std::move(child));
    return node;
}

// Without a child, `children` stays empty, so code that reads a box's child has to check first.
LayoutNode boxNode(std::optional<LayoutNode> child)
{
    LayoutNode node;
    node.kind = LayoutKind::box;
    if (child) {
        node.children.push_back(std::move(*child));
    }
    return node;
}

LayoutNode sizedNode(std::optional<double> width, std::optional<double> height, std::optional<LayoutNode> child)
{
    LayoutNode node = boxNode(std::move(child));
    node.width = width;
    node.height = height;
    return node;
}

LayoutNode paragraphNode(TextSpan text, TextAlign align, bool softWrap)
{
    LayoutNode node;
    node.kind = LayoutKind::paragraph;
    node.text = std::move(text);
    node.textAlign = align;
    node.softWrap = softWrap;
    return node;
}

LayoutNode textNode(const QString& text, const TextStyle& style, TextAlign align)
{
    TextSpan span;
    span.text = text;
    span.style = style;
    return paragraphNode(std::move(span), align);
}

LayoutNode painterNode(std::shared_ptr<const PainterParticipant> painter)
{
    LayoutNode node;
    node.kind = LayoutKind::painter;
    node.painter = std::move(painter);
    return node;
}

LayoutNode imageNode(const QString& mode, const QString& source, ImageFit fit)
{
    LayoutNode node;
    node.kind = LayoutKind::image;
    node.imageMode = mode;
    node.imageSource = source;
    node.imageFit = fit;
    return node;
}

LayoutNode stackNode(std::vector<LayoutNode> children)
{
    return withChildren(LayoutKind::stack, std::move(children));
}

// Marks the child itself instead of wrapping it: the tree gains no level, and a second call
// replaces the offset.
LayoutNode positioned(QPointF position, LayoutNode child)
{
    child.position = position;
    return child;
}

LayoutNode expanded(LayoutNode child, int flex)
{
    child.flex = flex;
    return child;
}

LayoutNode autoFitNode(LayoutNode child, std::shared_ptr<const TextFitSettings> settings)
{
    LayoutNode node = withChildren(LayoutKind::autoFit, {});
    node.children.push_back(std::move(child));
    node.fitSettings = std::move(settings);
    // Each call makes a fresh memory, so a rebuilt box knows no earlier search unless the old
    // memory is carried over to it.
    node.fitMemory = std::make_shared<AutoFitMemory>();
    return node;
}

LayoutNode scaledNode(LayoutNode child, double scale, std::function<void(double)> onHeightChanged, double contentHeight)
{
    LayoutNode node = withChildren(LayoutKind::scaled, {});
    node.children.push_back(std::move(child));
    node.scale = scale;
    node.scaledMemory = std::make_shared<ScaledContentMemory>();
    node.scaledMemory->onHeightChanged = std::move(onHeightChanged);
    node.scaledMemory->contentHeight = contentHeight;
    return node;
}

QRectF fittedImageRect(QSizeF image, const QRectF& box, ImageFit fit)
{
    // Must come before the divisions below: a zero or negative width or height on either side
    // gives an empty rectangle.
    if (image.isEmpty() || box.isEmpty()) {
        return {};
    }
    // For a 200 x 100 picture in a 100 x 100 box at the origin, sx is 0.5 and sy is 1. Cover takes
    // 1 and draws 200 x 100 from x = -50; contain takes 0.5 and draws 100 x 50 from y = 25.
    const double sx = box.width() / image.width();
    const double sy = box.height() / image.height();
    QSizeF size;
    switch (fit) {
    case ImageFit::cover:
        size = image * std::max(sx, sy);
        break;
    case ImageFit::contain:
        size = image * std::min(sx, sy);
        break;
    case ImageFit::fill:
        size = box.size();
        break;
    case ImageFit::fitWidth:
        size = image * sx;
        break;
    case ImageFit::fitHeight:
        size = image * sy;
        break;
    case ImageFit::none:
        size = image;
        break;
    case ImageFit::scaleDown:
        size = image * std::min(1.0, std::min(sx, sy));
        break;
    }
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height()};
}

void forEachNode(const LayoutNode& root, const std::function<void(const LayoutNode&)>& visit)
{
    visit(root);
    for (const auto& child : root.children) {
        forEachNode(child, visit);
    }
}

// Searches depth first and stops at the first match, so of two nodes with the same key the earlier
// in tree order wins. An empty key matches the first unnamed node. The pointer leads into the tree
// itself and lasts only as long as that node stays in place.
const LayoutNode* findNode(const LayoutNode& root, const QString& key)
{
    if (root.key == key) {
        return &root;
    }
    for (const auto& child : root.children) {
        if (const LayoutNode* found = findNode(child, key)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace kelvora

#pragma once

#include <vector>

#include <QStringList>

#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora::test {

// Display mode, a large screen unless `light`, angles in whole seconds, every key shown as itself.
inline VedicRenderContext keyContext(bool light = false)
{
    VedicRenderContext context;
    context.mode = DesignMode::display;
    context.largeScreen = !light;
    context.showMilliSeconds = false;
    context.translate = [](const QString& key) { return key; };
    return context;
}

// The text of a cell: its paragraphs in tree order.
inline QString nodeText(const LayoutNode& node)
{
    QString text;
    forEachNode(node, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            text += n.text.text;
        }
    });
    return text;
}

// The texts of the rows of a framed table, header first (when it has one).
inline std::vector<QStringList> tableCellTexts(
    const LayoutNode& frame, const QString& tableKey = QStringLiteral("vedic-table"))
{
    std::vector<QStringList> rows;
    const LayoutNode* table = findNode(frame, tableKey);
    if (!table) {
        return rows;
    }
    for (const LayoutNode& row : table->children) {
        QStringList cells;
        for (const LayoutNode& cell : row.children) {
            cells << nodeText(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// The first paragraph of a cell, or null.
inline const LayoutNode* cellParagraph(const LayoutNode& cell)
{
    const LayoutNode* found = nullptr;
    forEachNode(cell, [&](const LayoutNode& n) {
        if (!found && n.kind == LayoutKind::paragraph) {
            found = &n;
        }
    });
    return found;
}

} // namespace kelvora::test

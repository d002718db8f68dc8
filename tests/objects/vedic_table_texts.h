#pragma once

#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"
#include "support/chart_point_fixture.h"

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

// The table of a frame; a failure when it has none.
inline const LayoutNode& tableOf(const LayoutNode& frame)
{
    const LayoutNode* table = findNode(frame, QStringLiteral("vedic-table"));
    EXPECT_TRUE(table);
    return *table;
}

// The padding of a cell: its first padding node.
inline Insets paddingOf(const LayoutNode& cell)
{
    Insets insets;
    bool found = false;
    forEachNode(cell, [&](const LayoutNode& n) {
        if (!found && n.kind == LayoutKind::padding) {
            insets = n.padding;
            found = true;
        }
    });
    return insets;
}

// Sun … Ketu at the given longitudes, the rest at 0.
inline std::vector<ChartPoint> nineBodies(std::vector<double> longitudes)
{
    longitudes.resize(9, 0.0);
    return bodiesAt(longitudes);
}

} // namespace kelvora::test

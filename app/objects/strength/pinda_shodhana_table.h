#pragma once

#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The pinda shodhana tables of the eight kinds "pindaShodhanaAscendant", "pindaShodhanaSun" …
// "pindaShodhanaSaturn": named values in two columns (2, 1), titled by the kind key.

struct PindaShodhanaRow {
    QString key; // translated when shown
    QString value; // shown as it is
};

// "rashiPinda", "grahaPinda" and "shodayaPinda" (their sum) of the kind's body, whole numbers in
// decimal. The body is the kind index of the key (`vedicKindIndex`): any key not ending in a
// planet's name reads the ascendant's pindas. StateError when the analysis lacks the lists.
std::vector<PindaShodhanaRow> pindaShodhanaRows(const ChartAnalysis& analysis, const QString& kindKey);

// One row in the frame's row pattern: the key bold (medium when light), the value regular.
std::vector<LayoutNode> pindaShodhanaRow(
    int row, const PindaShodhanaRow& pair, const VedicObjectSettings& settings, const VedicRenderContext& context);

// The framed table of rows given ready; no rows: the title over an empty table.
LayoutNode vedicObjectPindaShodhana(const VedicObjectSettings& settings, const QString& kindKey,
    const std::vector<PindaShodhanaRow>& rows, const VedicRenderContext& context);

} // namespace kelvora

#pragma once

#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"
#include "vedic/chara_karakas.h"

namespace kelvora {

// The chara karaka table: for each karaka of the stored order its key, the sign short key of its
// significator and the significator's degree within that sign. Three columns (2, 1, 2), no header.

// The texts of one row; keys untranslated.
struct KarakaRowTexts {
    QString karakaKey;
    QString signKey;
    QString degree;
};

// The rows in karaka order, atmakaraka first. A rank without a body (−1: the putrakaraka under
// the seven-karaka schemes) gives no row, so the rows after it move up one index. The sign is the
// one the degree text is shown in: a longitude that rounds up to 00°00'00" belongs to the next.
std::vector<KarakaRowTexts> karakaRowTexts(
    const CharaKarakas& karakas, std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// One row in the frame's row pattern; karaka and sign keys translated.
std::vector<LayoutNode> karakaRow(
    int row, const KarakaRowTexts& texts, const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode karakaTable(const VedicObjectSettings& settings, const CharaKarakas& karakas,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// The framed "karakas" table of the natal chart. StateError without the natal values.
LayoutNode vedicObjectKarakas(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora

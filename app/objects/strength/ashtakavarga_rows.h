#pragma once

#include <array>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The rows of the ashtakavarga point tables as plain texts: the binashtakavarga of one body from
// its own sign on, the sarvashtakavarga from Aries on, and the sarvashtakavarga by house from the
// ascendant. Labels are keys, translated by the view that draws them.

struct AshtakavargaTableRow {
    QString label;
    std::array<QString, 12> cells;
    QString total;
    int body = 13; // whose colour the label takes: 0 Sun … 6 Saturn, 13 the ascendant
};

// The rows of one of the nine kinds ("sarashatakVargaTable", "binashtakVargaTableSun" …
// "binashtakVargaTableAscendant"); ArgumentError "Invalid field: <key>" for any other key.
std::vector<AshtakavargaTableRow> ashtakavargaTableRows(
    const QString& kindKey, const ChartAnalysis& analysis, const VedicRenderContext& context);

// Ten rows of the table of kind index k (0 ascendant, 1 Sun … 7 Saturn): the header of sign
// numbers from the body's sign, the contributors Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon,
// ascendant, and the total row.
std::vector<AshtakavargaTableRow> buildAshtakavargaBinduRows(
    int kindIndex, const ChartAnalysis& analysis, const VedicRenderContext& context);

// Ten rows: the header "1" … "12", the ascendant's bindus, Sun to Saturn, and the total of the
// seven planets (the ascendant left out).
std::vector<AshtakavargaTableRow> sarvashtakavargaRows(
    const ChartAnalysis& analysis, const VedicRenderContext& context);

struct HouseTotalRow {
    QString signKey;
    QString houseKey;
    int total = 0;
};
// Aries to Pisces: the seven planets' bindus in the sign and its house from the ascendant's sign.
std::vector<HouseTotalRow> sarvashtakavargaByHouse(const ChartAnalysis& analysis);

} // namespace kelvora

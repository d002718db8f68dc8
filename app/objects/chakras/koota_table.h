#pragma once

#include <array>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The eight-fold (ashtakoota) agreement of a boy's and a girl's birth charts, 36 points at most.
// Every class is read from the Moon of each chart. Its total row and score tables are shared with
// the other matching tables.

// The pair being matched; each chart's point at index 1 is its Moon.
struct MatchPair {
    QString boyName;
    QString girlName;
    std::vector<ChartPoint> boyChart;
    std::vector<ChartPoint> girlChart;
};

// The Moon's longitude of a chart of the pair; ArgumentError naming `whose` chart when it has none.
double matchMoonLongitude(const std::vector<ChartPoint>& chart, const char* whose);

// Points of a boy's class (row) against a girl's (column): gana, Moon-sign lords Sun to Saturn and
// yoni. The tables are not symmetric. An index outside a table throws ArgumentError.
double lookupKootaScoreA(int boyGana, int girlGana);
double lookupKootaScoreB(int boyMoonSignLord, int girlMoonSignLord);
double lookupKootaScoreC(int boyYoni, int girlYoni);
double vashyaPoints(int boyVashya, int girlVashya);

// Tara count 1 to 27 of the boy's Moon nakshatra counted from the girl's, and its tara 0 (janma) to 8.
int taraCount(int boyNakshatra, int girlNakshatra);
int taraIndexOfCount(int count);
QString taraKey(int tara); // "janma" .. "paramaMaitra"
// Tara points of a count: 0 for the third, fifth and seventh tara of each round of nine, else 3.
double taraScore(int count);
// Bhakoot points: 0 when the girl's sign is the 2nd, 5th or 6th from the boy's (4 with a graha
// maitri of exactly 5), else 7.
double bhakootScore(int boySign, int girlSign, double maitri);

// One koota as the table shows it: keys of the koota, the two classes, the dosha and what the
// koota signifies (empty keys leave their cells empty), the maximum and the points gained.
struct KootaRowTexts {
    QString kootaKey;
    QString boyKey;
    QString girlKey;
    QString maximum;
    QString gained;
    QString doshaKey;
    QString significanceKey;
};

// The eight kootas of a pair, varna first, nadi last; ArgumentError when a chart has no Moon.
std::array<KootaRowTexts, 8> kootaRows(const MatchPair& pair);

// The two running totals of one build of the table.
struct KootaTotals {
    double maximum = 0.0;
    double gained = 0.0;
};

// Adds the row's maximum and gained points to the totals and returns its seven cells.
std::vector<LayoutNode> kootaRow(
    KootaTotals& totals, int row, const KootaRowTexts& texts, const VedicRenderContext& context);

// A bold row of `cellCount` cells: "total", the maximum in cell 3, the points gained in cell 4.
std::vector<LayoutNode> kootaTotalRow(
    const VedicRenderContext& context, int cellCount, const QString& gained, const QString& maximum);

// Points written as the matching tables show them, with two decimals.
QString kootaPoints(double value);
// Cell padding of the matching tables: 5 beside the first column and 3 beside the others, 1 above
// and below header cells.
Insets kootaPadding(int column, bool header);
// A left-aligned text in the theme's base colour and size.
LayoutNode kootaText(const QString& text, const VedicRenderContext& context, int weight);
// How a matching table's header differs from the koota table's: its text weight, the lines of the
// two names, margins of 1 all round (light screens) and the first right-aligned column (-1: none).
struct KootaHeaderLook {
    int weight = 700;
    int nameLines = 1;
    bool narrow = false;
    int rightAlignedFrom = -1;
};
// A tinted header row of translated keys; cells 1 and 2 (the boy and the girl) end with an
// ellipsis, are keyed `keyPrefix` + "-boy" / "-girl" and show the names as their hover hints.
std::vector<LayoutNode> kootaHeaderRow(const std::vector<QString>& columnKeys, const QString& boyName,
    const QString& girlName, const QString& keyPrefix, const VedicRenderContext& context,
    const KootaHeaderLook& look = {});
// The table keyed `keyPrefix` + "-table" in a rounded, outlined box keyed `keyPrefix` + "-box", in a
// column aligned at its start.
LayoutNode kootaTableBox(LayoutNode table, const QString& keyPrefix, const VedicRenderContext& context);

// The whole table (header, eight kootas, total) in a rounded box. The "boy" and "girl" header
// cells are keyed "koota-boy" and "koota-girl" and show the names as their hover hints. Key
// "koota-table" for the table, "koota-box" for the box.
LayoutNode kootaTable(const MatchPair& pair, const VedicRenderContext& context);

} // namespace kelvora

#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "calculators/matchmaking_pair.h"
#include "charts/chart_record.h"
#include "common/moment.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"
#include "settings/settings_enums.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// The KP matching page of a couple: the two name blocks, both rasi charts around a middle panel,
// each person's running dasa, bhukti and antara at a reference moment, and the porutham,
// six-by-eight and KP comparison tables. 1100 wide; built afresh from its inputs every time.

inline constexpr double kKpMatchingPageWidth = 1100.0;

// Draws one rasi chart (sign cells, Aries first for South, house 1 first for North) in the style.
using KpMatchingChartFactory = std::function<LayoutNode(std::vector<ChartCell> cells, ChartStyle style)>;

struct KpMatchingPeriodsInput {
    MatchmakingCharts pair; // boy (male) first, then girl (female)
    std::shared_ptr<const ChartAnalysis> middle; // the analysis of the middle panel (the screen's chart)
    Moment reference; // the clock reading the running periods and the ages are taken at
    bool monthFirstDate = false;
    ChartStyle chartStyle = ChartStyle::southIndian;
};

// The three lines' values of one person: for "dasa", "bhukti" and "anthra", the period running at
// `reference` (its start at or before it, its end after it) as the translated lord, two blanks and
// "start - end" dates ("MM/dd/yyyy" month first, else "dd/MM/yyyy"); "—" for a level with none.
std::array<QString, 3> kpMatchingPeriodValues(
    const ChartAnalysis* analysis, Moment reference, bool monthFirstDate, const KeyTranslator& translate);

// The age text of a chart at `reference`: "Y years M months D days" with the unit words translated;
// empty when the stored "dd/MM/yyyy HH:mm:ss" does not read.
QString kpMatchingAgeText(const ChartRecord& record, Moment reference, const KeyTranslator& translate);

// The person's header cell: the name in bold 19 (keyed "kp-matching-name-" + the sex field),
// then the age text in 16.
LayoutNode computeKpMatchingAges(const ChartRecord& record, Moment reference, const VedicRenderContext& context);

// The sign cells of a person's rasi chart: bodies Sun to Ketu of the natal chart, labelled with
// their translated label and "R" for a retrograde Sun to Saturn.
std::vector<ChartCell> kpMatchingChartCells(
    const ChartAnalysis& analysis, ChartStyle style, const KeyTranslator& translate);

// The whole page. Keys "kp-matching-periods-Male" / "-Female" for the periods columns,
// "kp-matching-chart-Male" / "-Female" for the charts. ArgumentError when a chart or analysis of
// the pair is missing.
LayoutNode kpMatchingPeriodsView(
    const KpMatchingPeriodsInput& input, const VedicRenderContext& context, const KpMatchingChartFactory& chart);

} // namespace kelvora

#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "common/moment.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The KP (Krishnamurti) matching of a boy's and a girl's charts: ten tests of 0 to 100 % over the
// natal cusps, bodies, ruling planets and running Vimshottari lords, and their average.

struct KpMatchCharts {
    QString boyName;
    QString girlName;
    std::shared_ptr<const ChartAnalysis> boyChart;
    std::shared_ptr<const ChartAnalysis> girlChart;
    Moment localNow; // the present on the clock, for the running periods
};

struct KpMatchTestResult {
    QString boyText;
    QString girlText;
    double score = 0.0; // percent
};

// Score from one lord (row) to another (column), bodies Sun 0 to Saturn 6: the partners' relation
// of the first test (0, 50, 100) and the first to seventh sub lord relation of one chart (0, 25, 50).
double kpPartnerRelationScore(int from, int to);
double kpSeventhRelationScore(int from, int to);

// Score of the arc from the first longitude to the second (degrees), by the first band it falls in.
double kpArcScore(double from, double to);

// Sign lord of the first cusp and of the Moon, star lord of each, and the lord of the birth's
// weekday (Sunday the Sun … Saturday Saturn), as body indices.
std::vector<int> kpRulingPlanets(const ChartAnalysis& chart);

// Test `test` (0 to 9) of the pair: the two texts and the score; a number outside gives empty
// texts and 0.
KpMatchTestResult kpMatchTest(const KpMatchCharts& charts, int test, const VedicRenderContext& context);

// The average of ten test scores summing to `sum` (percent), with two decimals and "%".
QString kpMatchAverageText(double sum);

// One test row; adds its score to the running sum.
std::vector<LayoutNode> kpMatchRow(
    double& sum, const KpMatchCharts& charts, int test, const VedicRenderContext& context);

// Header, ten tests and the average in a rounded box; the sum starts from 0 on every build. Keys
// "kp-match-table", "kp-match-box", "kp-match-boy", "kp-match-girl".
LayoutNode kpMatchComparisonTable(const KpMatchCharts& charts, const VedicRenderContext& context);

} // namespace kelvora

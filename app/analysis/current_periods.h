#pragma once

#include "analysis/chart_analysis.h"

// The Vimshottari periods running at a moment, one level deeper each: the last period of a level
// whose start lies strictly before the moment (the periods are in time order, so a period that
// starts exactly then is not running yet), always among the sub-periods of the level above.
// `localNow` is the present as the clock reads it, held as a moment, like the periods' moments.
// None when the analysis has no periods or no period of the level has started.

namespace kelvora {

const VimshottariPeriod* currentDasaPeriod(const ChartAnalysis& analysis, Moment localNow);
const VimshottariPeriod* currentBhuktiPeriod(const ChartAnalysis& analysis, Moment localNow);
const VimshottariPeriod* currentAnthraPeriod(const ChartAnalysis& analysis, Moment localNow);
const VimshottariPeriod* currentSookshmaPeriod(const ChartAnalysis& analysis, Moment localNow);
const VimshottariPeriod* currentPranPeriod(const ChartAnalysis& analysis, Moment localNow);

// The running period at a depth, 0 dasa to 4 pran; none for any other depth.
const VimshottariPeriod* currentVimshottariPeriod(const ChartAnalysis& analysis, int depth, Moment localNow);

} // namespace kelvora

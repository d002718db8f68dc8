/*
 * Finds the period running at a local moment by walking down the period tree, one level per depth
 * from 0 to 4. The named functions only fix the depth. Results are pointers into the analysis's
 * periods, not copies, and null when there is none.
 */
#include "analysis/current_periods.h"

namespace kelvora {

namespace {

// Needs periods in ascending order of start, as it stops at the first that has not begun. One
// starting exactly at `now` does not count yet. Ends are not looked at, so after the last period
// that one is still returned.
const VimshottariPeriod* lastStartedBefore(std::span<const VimshottariPeriod> periods, Moment now)
{
    const VimshottariPeriod* running = nullptr;
    for (const VimshottariPeriod& period : periods) {
        if (!(period.start < now)) {
            break;
        }
        running = &period;
    }
    return running;
}

} // namespace

const VimshottariPeriod* currentVimshottariPeriod(const ChartAnalysis& analysis, int depth, Moment localNow)
{
    if (!analysis.vimshottariPeriods || depth < 0 || depth > 4) {
        return nullptr;
    }
    const VimshottariPeriod* period = lastStartedBefore(analysis.vimshottariPeriods->mainPeriods(), localNow);
    // Depth 0 skips the loop and depth 2 descends twice. A level with no started period gives null
    // and ends the descent.
    for (int level = 1; period && level <= depth; ++level) {
        period = lastStartedBefore(period->subPeriods, localNow);
    }
    return period;
}

const VimshottariPeriod* currentDasaPeriod(const ChartAnalysis& analysis, Moment localNow)
{
    return currentVimshottariPeriod(analysis, 0, localNow);
}

const VimshottariPeriod* currentBhuktiPeriod(const ChartAnalysis& analysis, Moment localNow)
{
    return currentVimshottariPeriod(analysis, 1, localNow);
}

const VimshottariPeriod* currentAnthraPeriod(const ChartAnalysis& analysis, Moment localNow)
{
    return currentVimshottariPeriod(analysis, 2, localNow);
}

const VimshottariPeriod* currentSookshmaPeriod(const ChartAnalysis& analysis, Moment localNow)
{
    return currentVimshottariPeriod(analysis, 3, localNow);
}

const VimshottariPeriod* currentPranPeriod(const ChartAnalysis& analysis, Moment localNow)
{
    return currentVimshottariPeriod(analysis, 4, localNow);
}

} // namespace kelvora

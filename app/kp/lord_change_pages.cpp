/*
 * Builds pages of consecutive lord periods and steps through them. The free functions chain rows,
 * each starting where the one before ended. The pager computes nothing itself: load either selects
 * a cached page or records a pending start, and the caller then hands the outcome for that same
 * start to finish or fail. An outcome whose start is no longer pending is dropped.
 */
#include "kp/lord_change_pages.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"

namespace kelvora {

LordChangeRow lordChangeRowAt(BodyTransitCalculator& calculator, Moment start, int levelCount)
{
    const double x = calculator.positionAt(start).longitude;
    // The lords are read to nine levels whatever the level count. The span uses one level fewer
    // than levelCount because the sign lord counts as a level: 6 gives chain depth 5, 10 gives 9.
    const LordChain chain = kpLordChain(9, x);
    const int depth = std::clamp(levelCount - 1, 5, 9);
    const DegreeSpan span = kpLordChain(depth, x).span;
    LordChangeRow row;
    row.end = calculator.findTransit(start, TransitRegion {span.start, span.end});
    row.signLord = signLordOfLongitude(x);
    std::copy_n(chain.lords.begin(), std::min<size_t>(chain.lords.size(), row.chain.size()), row.chain.begin());
    return row;
}

std::vector<LordChangeRow> computeLordChangePage(BodyTransitCalculator& calculator, Moment start, int levelCount)
{
    std::vector<LordChangeRow> rows;
    rows.reserve(kLordChangeRowsPerPage);
    Moment from = start;
    for (int i = 0; i < kLordChangeRowsPerPage; ++i) {
        rows.push_back(lordChangeRowAt(calculator, from, levelCount));
        from = rows.back().end;
    }
    return rows;
}

const std::vector<LordChangeRow>* LordChangePager::rowsShown() const
{
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_pages.size()) {
        return nullptr;
    }
    return &m_pages[static_cast<size_t>(m_current)].rows;
}

void LordChangePager::load(Moment start)
{
    const auto cached = std::find_if(
        m_pages.begin(), m_pages.end(), [start](const LordChangePage& page) { return page.start == start; });
    if (cached != m_pages.end()) {
        // Selecting a cached page also withdraws a pending computation, so its late result no
        // longer matches in finish and cannot move the view.
        m_current = static_cast<int>(cached - m_pages.begin());
        m_calculating = false;
        m_pending.reset();
        m_error.reset();
        return;
    }
    m_calculating = true;
    m_pending = start;
}

void LordChangePager::finish(Moment start, std::vector<LordChangeRow> rows)
{
    if (m_pending != start) {
        return; // overtaken by a level change
    }
    if (!rows.empty()) {
        m_pages.push_back({start, std::move(rows)});
        m_current = static_cast<int>(m_pages.size()) - 1;
    }
    m_error.reset();
    m_calculating = false;
    m_pending.reset();
}

void LordChangePager::fail(Moment start, QString message)
{
    if (m_pending != start) {
        return;
    }
    m_error = std::move(message);
    m_calculating = false;
    m_pending.reset();
}

void LordChangePager::previous()
{
    if (m_current >= 1) {
        --m_current;
        m_error.reset();
    }
}

void LordChangePager::next(Moment now)
{
    // The cast comes before the subtraction: with no pages both sides are -1 and the test fails,
    // where an unsigned size minus one would wrap.
    if (m_current < static_cast<int>(m_pages.size()) - 1) {
        ++m_current;
        m_error.reset();
        return;
    }
    if (m_pages.empty() || m_pages.back().rows.empty()) {
        load(now);
        return;
    }
    load(m_pages.back().rows.back().end);
}

void LordChangePager::changeLevel(int levelCount, Moment now)
{
    m_levelCount = std::clamp(levelCount, kLordChangeMinLevels, kLordChangeMaxLevels);
    start(now);
}

void LordChangePager::start(Moment now)
{
    // The pages must go before load, which matches by start alone and would otherwise reuse a page
    // computed for another level count.
    m_pages.clear();
    m_current = -1;
    m_error.reset();
    load(now);
}

} // namespace kelvora

/*
 * Supplies small lookups for charts: elapsed 365-day years, the third lord of a chain, and the
 * number of a horary entry found by its four lords. RecordIdsByKeys copies and sorts the entries
 * once, so the source table is not needed afterwards.
 */
#include "kp/period_helpers.h"

#include <algorithm>
#include <cstdint>

namespace kelvora {

namespace {

constexpr std::int64_t kMicrosecondsPerYear = 365 * kMicrosecondsPerDay;

} // namespace

int wholeYearsBetween(Moment from, Moment to)
{
    // Integer division drops the part year: 729 days give 1, 730 give 2 and -364 give 0.
    return static_cast<int>((to - from).count() / kMicrosecondsPerYear);
}

int pointSubSubLord(const ChartPoint& point)
{
    return pointLordChain(point)[2];
}

int positionSubSubLord(const HouseCusp& cusp)
{
    return positionLordChain(cusp)[2];
}

RecordIdsByKeys::RecordIdsByKeys(std::span<const KpSubSubEntry> records)
{
    m_entries.reserve(records.size());
    for (const KpSubSubEntry& record : records) {
        m_entries.push_back({{record.signLord, record.starLord, record.subLord, record.subSubLord}, record.number});
    }
    // The sort must be stable: lower_bound in find lands on the first of equal keys, which is then
    // the earliest in the table.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const auto& left, const auto& right) { return left.first < right.first; });
}

int RecordIdsByKeys::find(int signLord, int starLord, int subLord, int subSubLord) const
{
    const std::array<int, 4> keys {signLord, starLord, subLord, subSubLord};
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), keys,
        [](const auto& entry, const std::array<int, 4>& wanted) { return entry.first < wanted; });
    return found != m_entries.end() && found->first == keys ? found->second : -1;
}

} // namespace kelvora

#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "astro/kp_horary_tables.h"
#include "charts/utc_offset_text.h"
#include "common/moment.h"

namespace kelvora {

// Whole years of 365 days of 86,400 s from `from` to `to`, truncated toward zero (negative when
// `to` comes first): the year number of an annual chart.
int wholeYearsBetween(Moment from, Moment to);

// The sub-sub lord (third lord of the chain, a body index) of a chart point and of a house cusp.
int pointSubSubLord(const ChartPoint& point);
int positionSubSubLord(const HouseCusp& cusp);

// The number of the first entry of a KP horary table whose sign, star, sub and sub-sub lords are
// the four keys in that order, -1 when none is; the entries sorted by the four lords so that each
// look-up is a binary search: a chart asks several in the table of 2,193 entries.
class RecordIdsByKeys {
public:
    explicit RecordIdsByKeys(std::span<const KpSubSubEntry> records);
    int find(int signLord, int starLord, int subLord, int subSubLord) const;

private:
    // The lords and the number of each entry; of equal lords the first in the table comes first.
    std::vector<std::pair<std::array<int, 4>, int>> m_entries;
};

} // namespace kelvora

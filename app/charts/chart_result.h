#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "astro/chart_point.h"
#include "charts/chart_record.h"
#include "common/json.h"

// The computed chart as the chart calculation fills it, and the small helpers around it.

namespace kelvora {

// One computed chart: its natal body and house lists and the tri-rashi lords of the annual chart.
struct ChartResult {
    std::vector<ChartPoint> natalPlanets;
    std::vector<HouseCusp> natalHouses;
    // Planet (0 Sun .. 6 Saturn) of each sign, Aries first, by day and by night.
    std::array<int, 12> dayTriRashiLords {};
    std::array<int, 12> nightTriRashiLords {};
    int counter = 0;
};

// A chart result with the tri-rashi tables filled and no lists yet.
ChartResult newChartResult();

// Store the natal bodies (the natal houses) on the result. None stores an empty list.
void bindNatalPlanets(ChartResult& result, std::optional<std::vector<ChartPoint>> planets);
void bindNatalHouses(ChartResult& result, std::optional<std::vector<HouseCusp>> houses);

// The one reader of the questioner's number of a Jamakol chart: its `number` text taken as a whole
// number, none when the text is absent or is no number; none for every other kind of chart. The
// range 1..108 is the callers' check.
std::optional<int> arudamNumber(const ChartRecord& chart);

// Values kept per chart record for as long as the record lives: an entry goes when the last
// owner of its record lets the record go, and a lookup never sees a record that died.
template <typename Value> class WeakChartCache {
public:
    WeakChartCache() { m_entries.reserve(8); }

    const Value* find(const std::shared_ptr<const ChartRecord>& record)
    {
        dropDead();
        const auto found = position(record);
        return found == m_entries.end() ? nullptr : &found->second;
    }

    void insert(const std::shared_ptr<const ChartRecord>& record, Value value)
    {
        dropDead();
        const auto found = position(record);
        if (found != m_entries.end()) {
            found->second = std::move(value);
        } else {
            m_entries.emplace_back(record, std::move(value));
        }
    }

    std::size_t size()
    {
        dropDead();
        return m_entries.size();
    }

private:
    using Entry = std::pair<std::weak_ptr<const ChartRecord>, Value>;

    void dropDead()
    {
        std::erase_if(m_entries, [](const Entry& entry) { return entry.first.expired(); });
    }

    typename std::vector<Entry>::iterator position(const std::shared_ptr<const ChartRecord>& record)
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [&record](const Entry& entry) {
            return !entry.first.owner_before(record) && !record.owner_before(entry.first);
        });
    }

    std::vector<Entry> m_entries;
};

// A computed chart with the birth data it was computed from, so that an edit of the record shows.
struct ComputedChart {
    Json keyData;
    std::shared_ptr<const ChartResult> result;
};
using ComputedChartCache = WeakChartCache<ComputedChart>;

} // namespace kelvora

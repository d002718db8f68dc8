/*
 * Maps bodies to Vimshottari lords and back through one table, and uses the mapping to find a
 * body's periods. Both lookups turn the body into a lord index first, then scan at most nine
 * mahadasas and format the dates of the match.
 */
#include "dasa/kp_dasa_periods.h"

#include <algorithm>
#include <array>

namespace kelvora {

namespace {

// Body index of each Vimshottari index.
constexpr std::array<int, 9> kBodyOfIndex {8, 5, 0, 1, 2, 7, 4, 6, 3};
// `span::first` must not be asked for more elements than there are, so each use takes the minimum
// with the size.
constexpr std::size_t kNine = 9;

} // namespace

int vimshottariIndexOfBody(int body)
{
    if (body < 0 || body > 7) {
        return 0;
    }
    // The table read backwards: body 1 stands at position 3, so its index is 3. Bodies 0..7 all
    // occur in it, so the search always succeeds.
    return static_cast<int>(std::find(kBodyOfIndex.begin(), kBodyOfIndex.end(), body) - kBodyOfIndex.begin());
}

int bodyOfVimshottariIndex(std::int64_t index)
{
    return index >= 0 && index < 9 ? kBodyOfIndex[static_cast<std::size_t>(index)] : 0;
}

QString formatKpPeriodDateRange(const VimshottariPeriod& period)
{
    return formatDasaDateRange(period.start, period.end);
}

QString mahadasaRangeOfBody(std::span<const VimshottariPeriod> mahadasas, int body)
{
    // An out-of-range body becomes index 0 and so yields the range of that lord, not "".
    const int lord = vimshottariIndexOfBody(body);
    for (const VimshottariPeriod& mahadasa : mahadasas.first(std::min(mahadasas.size(), kNine))) {
        if (mahadasa.lord == lord) {
            return formatKpPeriodDateRange(mahadasa);
        }
    }
    return {};
}

std::vector<BhuktiEntry> bhuktisOfBody(std::span<const VimshottariPeriod> mahadasas, int body)
{
    const int lord = vimshottariIndexOfBody(body);
    std::vector<BhuktiEntry> entries;
    for (const VimshottariPeriod& mahadasa : mahadasas.first(std::min(mahadasas.size(), kNine))) {
        const auto bhuktis = mahadasa.subPeriods.first(std::min(mahadasa.subPeriods.size(), kNine));
        const auto own = std::find_if(
            bhuktis.begin(), bhuktis.end(), [lord](const VimshottariPeriod& bhukti) { return bhukti.lord == lord; });
        // A mahadasa without a matching sub-period adds no entry, so the result can be shorter
        // than the list; `mahadasaLord` tells which one an entry belongs to.
        if (own != bhuktis.end()) {
            entries.push_back({mahadasa.lord, formatKpPeriodDateRange(*own)});
        }
    }
    return entries;
}

} // namespace kelvora

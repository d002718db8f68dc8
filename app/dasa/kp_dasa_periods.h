#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QString>

#include "dasa/vimshottari_dasa.h"

namespace kelvora {

// When a graha rules in the chart's Vimshottari cycle, as the KP body popup lists it. Periods
// store their lords as Vimshottari indexes (0 Ketu, 1 Venus, 2 Sun, 3 Moon, 4 Mars, 5 Rahu,
// 6 Jupiter, 7 Saturn, 8 Mercury), bodies are body indexes (0 Sun … 8 Ketu).

// Body 0..7 to its Vimshottari index; Ketu and any other index give 0 (Ketu).
int vimshottariIndexOfBody(int body);
// Vimshottari index 0..8 to its body; any other index gives 0 (Sun).
int bodyOfVimshottariIndex(std::int64_t index);

// "dd/MM/yyyy - dd/MM/yyyy" whatever the user's date order.
QString formatKpPeriodDateRange(const VimshottariPeriod& period);

// The range of the body's own mahadasa among the first nine; "" when none is its.
QString mahadasaRangeOfBody(std::span<const VimshottariPeriod> mahadasas, int body);

// The body's bhukti in each of the first nine mahadasas, in their order.
struct BhuktiEntry {
    std::int64_t mahadasaLord = 0; // Vimshottari index
    QString range;

    friend bool operator==(const BhuktiEntry&, const BhuktiEntry&) = default;
};
std::vector<BhuktiEntry> bhuktisOfBody(std::span<const VimshottariPeriod> mahadasas, int body);

} // namespace kelvora

#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "kp/kp_significators.h"

namespace kelvora {

// Over which planets and cusps a body rules, and at which level: the lordship filters of the KP
// body popup. Planet filters scan the nine grahas and give body indexes, cusp filters scan the
// twelve cusps and give cusp numbers 1..12; both ascending. Rahu and Ketu rule no sign.

std::vector<int> planetsInSignOf(std::span<const ChartPoint> positions, int body);
// `planetsInStarOf` (kp_significators.h) is the star-level filter.
std::vector<int> planetsInSubOf(std::span<const ChartPoint> positions, int body);
std::vector<int> cuspsInSignOf(std::span<const HouseCusp> cusps, int body);
std::vector<int> cuspsInStarOf(std::span<const HouseCusp> cusps, int body);
std::vector<int> cuspsInSubOf(std::span<const HouseCusp> cusps, int body);

// Cusp numbers sorted in place and joined by "," ("1,5,9"; none: "").
QString cuspNumbersText(std::vector<int>& cusps);

// The chart kinds the KP popups read, in the order their tables show them.
enum class KpChartKind { natal, transit, movement, progression };
inline constexpr std::array kKpPopupKinds {
    KpChartKind::natal, KpChartKind::transit, KpChartKind::movement, KpChartKind::progression};

// One line of the cusp popup's sub-lord table: a house number per chart kind, in the order of
// `kKpPopupKinds`, or none where that kind's column has run out.
using CuspSubLordHouseRow = std::array<std::optional<int>, 4>;

// The houses signified by the sub lord of house h (0..11) in each kind: natal and movement read
// the natal cusp's sub lord, transit and progression their own cusp's; `rows` are the
// significator rows of each kind (`kKpPopupKinds` order). Each column ascending from the top.
std::vector<CuspSubLordHouseRow> cuspSubLordHouseRows(int h, std::span<const HouseCusp> natalCusps,
    std::span<const HouseCusp> transitCusps, std::span<const HouseCusp> progressionCusps,
    const std::array<std::vector<KpSignificatorRow>, 4>& rows);

} // namespace kelvora

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <QString>

#include "dasa/dasa_period.h"

namespace kelvora {

// Levels of a full natal Vimshottari tree: the main periods and four below them.
inline constexpr int kVimshottariLevels = 5;

// Translation key of a natal Vimshottari level: 0 "dasa", 1 "bhukti", 2 "anthra", 3 "sookshma",
// 4 "pran"; "" for any other depth.
QString vimshottariLevelKey(int depth);

// One period of a natal Vimshottari tree. Its sub-periods are a range of the tree's array, in time
// order, empty at the pran level; they live as long as the tree.
struct VimshottariPeriod {
    std::int64_t lord = 0;
    Moment start;
    Moment end;
    std::span<const VimshottariPeriod> subPeriods;
};

// Natal Vimshottari main periods (lord 0..8) with their nine bhukti periods each, each with nine
// anthra, each of those with nine sookshma and each of those with nine pran periods: 66,429
// records for nine main periods. All of them sit in one array sized up front, level after level
// and each level in time order. Below a main period every moment is its start plus an offset that
// depends only on its lord, its length and the year length, so the offsets are worked out once in
// a process for each such main period and a build adds the start to them.
// Iterates as the list of main periods. Moving keeps the ranges valid; copying is not offered.
class VimshottariTree {
public:
    // `mainPeriods` give lord, start and end (their sub-periods are ignored); `yearDays` is the
    // dasa year length (`dasaYearDays`). `levels` (1 to 5) are kept, the main periods counted:
    // those of the deepest have no sub-periods, and the upper ones are the same as in a full tree.
    // Throws ArgumentError for a lord outside 0..8 or levels outside 1..5.
    VimshottariTree(std::span<const VimshottariPeriod> mainPeriods, double yearDays, int levels = kVimshottariLevels);
    VimshottariTree(VimshottariTree&&) = default;
    VimshottariTree& operator=(VimshottariTree&&) = default;

    std::span<const VimshottariPeriod> mainPeriods() const { return {m_periods.get(), m_mainCount}; }
    // Every record, the main periods first, then each deeper level.
    std::span<const VimshottariPeriod> allPeriods() const { return {m_periods.get(), m_size}; }

    std::size_t size() const { return m_mainCount; }
    bool empty() const { return m_mainCount == 0; }
    int levels() const { return m_levels; }
    const VimshottariPeriod& operator[](std::size_t k) const { return m_periods[k]; }
    const VimshottariPeriod& front() const { return m_periods[0]; }
    const VimshottariPeriod& back() const { return m_periods[m_mainCount - 1]; }
    auto begin() const { return mainPeriods().begin(); }
    auto end() const { return mainPeriods().end(); }

private:
    // The records are written once, each in place: storage that is not zeroed first saves a
    // pass over 2.6 MB.
    struct Release {
        void operator()(VimshottariPeriod* periods) const noexcept;
    };
    std::unique_ptr<VimshottariPeriod[], Release> m_periods;
    std::size_t m_size = 0;
    std::size_t m_mainCount = 0;
    int m_levels = kVimshottariLevels;
};

// Fills a Varshaphala Muddha main period (lord 0..8) with its nine sub-periods, the Vimshottari
// scheme compressed into one dasa year; they carry no sub-period lists.
void splitIntoSubPeriods(DasaPeriod& period, double yearDays);

// The Vimshottari dasa running at birth, from the Moon's longitude: the lord of the Moon's
// nakshatra (Vimshottari index 0..8), the part of the nakshatra the Moon has crossed (0 to 1), the
// part still ahead (the balance, 1 − crossed) and that balance in years of the lord's dasa.
struct VimshottariBalance {
    int lord = 0;
    double elapsedFraction = 0;
    double remainingFraction = 0;
    double remainingYears = 0;
};
VimshottariBalance vimshottariBalanceAtBirth(double moonLongitude);

// The nine natal Vimshottari main periods, each with its four levels of sub-periods. The first
// belongs to the lord of the Moon's nakshatra and began before birth by the part of that
// nakshatra the Moon had already crossed; the birth moment counts to the whole second. A caller
// that reads only the upper levels asks for fewer `levels` (1 to 5).
VimshottariTree natalVimshottariPeriods(
    Moment birth, double moonLongitude, double yearDays, int levels = kVimshottariLevels);

} // namespace kelvora

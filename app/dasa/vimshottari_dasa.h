#pragma once

#include <vector>

#include <QString>

#include "dasa/dasa_period.h"

namespace kelvora {

// Translation key of a natal Vimshottari level: 0 "dasa", 1 "bhukti", 2 "anthra", 3 "sookshma",
// 4 "pran"; "" for any other depth.
QString vimshottariLevelKey(int depth);

// Fills a natal Vimshottari main period (lord 0..8) with its nine bhukti periods, each with its
// nine anthra, each of those with nine sookshma and each of those with nine pran periods; pran
// periods carry no sub-period list. The list is created when absent and must be empty.
// `yearDays` is the dasa year length (`dasaYearDays`). Throws ArgumentError for a lord outside 0..8.
void subPeriodsOf(DasaPeriod& period, double yearDays);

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
// nakshatra the Moon had already crossed; the birth moment counts to the whole second.
std::vector<DasaPeriod> natalVimshottariPeriods(Moment birth, double moonLongitude, double yearDays);

} // namespace kelvora

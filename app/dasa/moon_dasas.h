#pragma once

#include <vector>

#include <QString>

#include "dasa/dasa_period.h"

namespace kelvora {

// The Ashtottari dasa: eight lords over 108 years (one cycle), each main period with eight
// sub-periods. Lords are planet numbers (0 Sun .. 6 Saturn, 7 Rahu). Throws ArgumentError
// for a non-finite Moon longitude or a year length that is not finite and above 0.
std::vector<DasaPeriod> ashtottariDasaPeriods(Moment birth, double moonLongitude, double yearDays);

// The Yogini dasa: eight yoginis over 36 years, three cycles (24 main periods), each main period
// with eight sub-periods. Lords are yogini indexes (0 Mangala .. 7 Sankata). Throws ArgumentError
// as the Ashtottari builder does, with its own message.
std::vector<DasaPeriod> yoginiDasaPeriods(Moment birth, double moonLongitude, double yearDays);

// Translation key of a yogini index ("yoginiMangala" .. "yoginiSankata"); "" outside 0..7.
QString yoginiKey(std::int64_t yogini);

} // namespace kelvora

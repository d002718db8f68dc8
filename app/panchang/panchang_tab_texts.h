#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "panchang/daily_panchang.h"

// What the personal and observances tabs tell, shared by the screen and the printed report:
// chandrabalam and tarabalam through the day, and the detail lines of an observance.

namespace kelvora {

// The Moon's sign (chandrabalam) or nakshatra (tarabalam) spans that overlap the sunrise day,
// clipped to it. The day runs from sunrise to the next sunrise; without a sunrise from the local
// midnight of the day's date, and without a next sunrise for 24 hours.
std::vector<PanchangTransition> balamDaySpans(const DailyPanchang& day, bool chandrabalam);

// The birth signs (0 to 11) or birth nakshatras (0 to 26), ascending, that have `status`
// ("favorable", "unfavorable" or "pujaNeeded") while the span's value holds.
std::vector<int> balamStatusIndexes(bool chandrabalam, const PanchangTransition& span, const QString& status);

// The tara key ("Janma" .. "Parama Mitra") of a birth nakshatra while the Moon is in `transit`.
QString taraKey(int transit, int birth);

// The nakshatra padas of the sign from which the Moon in `moonSign` stands eighth:
// "Ashwini (Pada 1, 2, 3, 4) · Bharani (Pada 1, 2, 3, 4) · Krittika (Pada 1)".
QString ashtamaChandraPadas(int moonSign);

using MomentFormatter = std::function<QString(std::optional<Moment>)>;
using UptoFormatter = std::function<QString(const PanchangInterval&)>;

// The lines that explain an observance: its description, school, tithi and nakshatra with their
// ends, rule, named spans, anchor or fallback note, rite span and fast-breaking times.
QStringList observanceDetailLines(
    const ObservanceEntry& observance, const MomentFormatter& moment, const UptoFormatter& upto);

// The upakarma scope note applies: an entry of a Vedic school, or a Rig or Sama upakarma.
bool isUpakarmaScopeObservance(const ObservanceEntry& observance);

} // namespace kelvora

#pragma once

#include <chrono>
#include <optional>

#include <QString>

#include "common/moment.h"

// Completion of typed dates and times: a field holding "5" or "9:5" becomes the full canonical
// text before anything reads it. Dates are "dd/MM/yyyy", or "MM/dd/yyyy" when the user chose
// month first; times are "HH:mm:ss" on a 24-hour clock.

namespace kelvora {

// True exactly when the whole text is a time "HH:mm:ss" with hours 00..23 and minutes and seconds
// 00..59. Only checks.
bool parseTimeOfDayText(const QString& text);

// The canonical time completed from a typed one ("9" → "09:00:00", "9::7" → "09:00:07"), or none.
std::optional<QString> splitTimeText(const QString& text);

// The canonical date, in the given order, completed from a typed one, with `today` filling what
// is missing ("5" → the 5th of this month; a lone "1" is the 10th: day texts are read as the
// first digit of a two-digit day first). None when nothing fits.
std::optional<QString> parseDateText(const QString& text, bool monthFirst, std::chrono::year_month_day today);

// A date-time text read with a Qt date pattern ("dd/MM/yyyy HH:mm:ss") as the clock reading it
// is, free of any time zone (so no daylight-saving gap can drop it); none when it does not read.
std::optional<LocalDateTime> parseLocalDateTime(const QString& pattern, const QString& text);

// The clock reading of a chart's date "dd/MM/yyyy" and time "HH:mm:ss"; a fraction of a second
// after "." (digits only) is read and dropped. None when either does not read.
std::optional<LocalDateTime> parseDateTimeText(const QString& date, const QString& time);

} // namespace kelvora

#pragma once

#include <QString>

namespace kelvora {

// Hours as "hh:mm:ss" (seconds rounded, carried into minutes and hours), or with
// `showMilliSeconds` as "hh:mm:ss.mmm"; a negative value gets a leading "-". The hours take
// two digits at least.
QString formatHoursHms(double hours, bool showMilliSeconds);

// Signed decimal degrees of the first `12°34'56.7"N` form found in the text; S and W are
// negative. ArgumentError "Invalid DMS format: <text>" when there is none.
double parseDmsText(const QString& text);

} // namespace kelvora

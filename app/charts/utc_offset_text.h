#pragma once

#include <QString>

#include "common/moment.h"

namespace kelvora {

// "+HH:MM" or "-HH:MM" ("+" for zero), hours and minutes of the offset's magnitude with the
// seconds dropped; `parseUtcOffset` (charts/chart_moment.h) reads it back.
QString formatUtcOffset(Microseconds offset);

} // namespace kelvora

#include "settings_ui/default_location.h"

#include <chrono>

#include "charts/time_zone.h"
#include "common/moment.h"

namespace kelvora {

void keepTransitClockInZone(ChartViewState& view, const QString& zoneName)
{
    if (!view.transitDate || !view.timeZoneTransitSeconds || !view.dstOffsetTransitSeconds || zoneName.isEmpty()) {
        return;
    }
    using std::chrono::seconds;
    // The clock reading as if it were universal time, so that whole seconds of old local mean
    // times are kept exactly.
    const Moment clock = *view.transitDate + seconds(*view.timeZoneTransitSeconds + *view.dstOffsetTransitSeconds);
    const LocalDateTime reading = localDateTime(clock, 0);
    const seconds standard = standardOffsetOfZone(zoneName, reading);
    const seconds daylight = daylightOffsetOfZone(zoneName, reading);
    view.transitDate = clock - standard - daylight;
    view.timeZoneTransitSeconds = int(standard.count());
    view.dstOffsetTransitSeconds = int(daylight.count());
}

} // namespace kelvora

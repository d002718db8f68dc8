#pragma once

#include "common/moment.h"
#include "panchang/panchang_records.h"

namespace kelvora {

// A request for the panchang of one moment at a place with a fixed UTC offset.
inline PanchangRequest panchangRequestAt(
    Moment moment, double latitude, double longitude, Microseconds offset, bool sunriseDay = false)
{
    PanchangRequest request;
    request.moment = moment;
    request.latitude = latitude;
    request.longitude = longitude;
    request.utcOffset = offset;
    request.sunriseDay = sunriseDay;
    return request;
}

} // namespace kelvora

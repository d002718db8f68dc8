/*
 * Holds a place and a lookup in function-local statics built on first use, so code running during
 * static initialisation can call in too; both getters return copies, which a later set leaves
 * unchanged.
 */
#include "analysis/application_default_place.h"

#include "common/errors.h"
#include "common/moment.h"

namespace kelvora {

namespace {

DefaultPlace& slot()
{
    static DefaultPlace place = fallbackDefaultPlace();
    return place;
}

PlaceLookup& lookupSlot()
{
    static PlaceLookup lookup;
    return lookup;
}

} // namespace

DefaultPlace applicationDefaultPlace()
{
    return slot();
}

void setApplicationDefaultPlace(const DefaultPlace& place)
{
    slot() = place;
}

LocalDateTime nowAtApplicationDefaultPlace()
{
    const QString zone = slot().zoneName;
    // Read once, so the fallback after an unknown zone shows the same instant as the first
    // attempt.
    const Moment now = presentInstant();
    if (!zone.isEmpty()) {
        try {
            return nowAtDefaultCity(zone, now);
        } catch (const ArgumentError&) {
            // An unknown zone: the computer's clock below.
        }
    }
    return nowAtDefaultCity(std::nullopt, now);
}

PlaceLookup applicationPlaceLookup()
{
    return lookupSlot();
}

void setApplicationPlaceLookup(PlaceLookup lookup)
{
    lookupSlot() = std::move(lookup);
}

} // namespace kelvora

#include "analysis/application_default_place.h"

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

PlaceLookup applicationPlaceLookup()
{
    return lookupSlot();
}

void setApplicationPlaceLookup(PlaceLookup lookup)
{
    lookupSlot() = std::move(lookup);
}

} // namespace kelvora

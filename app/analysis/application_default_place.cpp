#include "analysis/application_default_place.h"

namespace kelvora {

namespace {

DefaultPlace& slot()
{
    static DefaultPlace place = fallbackDefaultPlace();
    return place;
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

} // namespace kelvora

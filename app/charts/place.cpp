/*
 * Joins the stored names with commas, the one-line form reusing the two-line form's second line.
 */
#include "charts/place.h"

namespace kelvora {

QString placeOneLineText(const Place& place)
{
    return place.city.name + QStringLiteral(", ") + placeSecondLineText(place);
}

QString placeSecondLineText(const Place& place)
{
    return place.state.name + QStringLiteral(", ") + place.country.name;
}

} // namespace kelvora

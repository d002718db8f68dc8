#pragma once

#include <functional>

#include <QFuture>
#include <QList>
#include <QString>

#include "charts/place.h"

namespace kelvora {

// The place search of the place fields: the cities whose name begins with the text, in name order
// (the places database's `searchPlaces`, which gives nothing for fewer than 3 characters). The
// answer arrives through the future; the search itself runs off the user-interface thread.
using PlaceSearch = std::function<QFuture<QList<Place>>(const QString& text)>;

// The places database's `insertCity`: the new city's id.
using CityInsert = std::function<QFuture<qint64>(const City& city)>;

} // namespace kelvora

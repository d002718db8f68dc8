#pragma once

#include <optional>

#include <QString>

namespace kelvora {

// One row of the places database's `cities` table.
struct City {
    qint64 id = 0;
    QString name;
    qint64 stateId = 0;
    double latitude = 0; // degrees north
    double longitude = 0; // degrees east
    std::optional<QString> timeZoneId; // IANA zone ("Asia/Kolkata"); none when the row has no zone
    friend bool operator==(const City&, const City&) = default;
};

// A first-level division of a country.
struct State {
    qint64 id = 0;
    QString name;
    friend bool operator==(const State&, const State&) = default;
};

struct Country {
    QString name;
    friend bool operator==(const Country&, const Country&) = default;
};

// A city with its state and country, as the place fields offer it.
struct Place {
    City city;
    State state;
    Country country;
    friend bool operator==(const Place&, const Place&) = default;
};

// "Chennai, Tamil Nadu, India": a place on one line.
QString placeOneLineText(const Place& place);

// "Tamil Nadu, India": the second line under the city name when a place takes two lines.
QString placeSecondLineText(const Place& place);

} // namespace kelvora

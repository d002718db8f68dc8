#pragma once

#include <vector>

#include <QString>

namespace kelvora {

// One lord of a KP significator or lordship table with the houses it signifies or owns, in the
// order the table found them.
struct LordHousesEntry {
    int lord = 0; // a body index in the KP tables' numbering
    std::vector<int> houses;

    friend bool operator==(const LordHousesEntry&, const LordHousesEntry&) = default;
};

// The houses in ascending order joined with "," ("2,6,11"; none gives ""). Sorts the entry's own
// list, which keeps that order afterwards. Every KP table and lord cell prints houses through this.
QString formatHouseList(LordHousesEntry& entry);
// The same for a bare list of house or cusp numbers, sorted in place.
QString formatHouseList(std::vector<int>& houses);

} // namespace kelvora

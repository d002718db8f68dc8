#pragma once

// Body indexes of the program's point lists: the planets in weekday-lord order, the nodes, the
// outer planets and Fortuna (not the Swiss Ephemeris body numbers; see charts/ephemeris.h).
namespace kelvora::body {

inline constexpr int sun = 0;
inline constexpr int moon = 1;
inline constexpr int mars = 2;
inline constexpr int mercury = 3;
inline constexpr int jupiter = 4;
inline constexpr int venus = 5;
inline constexpr int saturn = 6;
inline constexpr int rahu = 7;
inline constexpr int ketu = 8;
inline constexpr int uranus = 9;
inline constexpr int neptune = 10;
inline constexpr int pluto = 11;
inline constexpr int fortuna = 12;

} // namespace kelvora::body

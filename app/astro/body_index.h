#pragma once

// Body indexes of the program's point lists: the planets in weekday-lord order, the nodes, the
// outer planets, Fortuna and the ascendant (not the Swiss Ephemeris body numbers; the ephemeris
// wrapper maps them in `ephemerisBodyOf`, charts/ephemeris.h).
namespace kelvora::body {

// Unscoped inside a namespace: `body::moon` reads as before and indexes the point lists without
// a cast.
enum Body : int {
    sun = 0,
    moon = 1,
    mars = 2,
    mercury = 3,
    jupiter = 4,
    venus = 5,
    saturn = 6,
    rahu = 7,
    ketu = 8,
    uranus = 9,
    neptune = 10,
    pluto = 11,
    fortuna = 12,
    ascendant = 13, // the first house cusp where a list places it after the bodies
};

} // namespace kelvora::body

namespace kelvora {
using body::Body;

// The entry of a body in a chart's position lists, which hold one entry for every body 0 .. 12 in
// index order (Uranus too has its own): the body's own index; any other number, the ascendant
// included, gives entry 0.
constexpr int bodyListIndex(int body)
{
    return body >= body::sun && body <= body::fortuna ? body : 0;
}

} // namespace kelvora

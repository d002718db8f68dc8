#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "astro/chart_point.h"

namespace kelvora {

// A planet of a chart: its number (0 Sun, 1 Moon, 2 Mars, 3 Mercury, 4 Jupiter, 5 Venus, 6 Saturn,
// 7 and higher Rahu, Ketu and the other bodies) and its sidereal longitude in degrees.
struct PlanetRecord {
    PlanetRecord(int planet, double longitude)
        : planet(planet)
        , longitude(longitude)
    {
    }
    PlanetRecord(const ChartPoint& point)
        : planet(point.index)
        , longitude(point.longitude)
    {
    }

    int planet = 0;
    double longitude = 0.0;
};

// The sidereal longitudes of one chart's planets, indexed by planet number, read from plain
// longitudes or from a chart's point list; entries 0 to 6 must be Sun to Saturn. The five-fold
// strength judges every lord by the signs of this list. A view: the list must outlive it.
class PlanetLongitudes {
public:
    PlanetLongitudes(std::span<const double> longitudes)
        : m_longitudes(longitudes)
    {
    }
    PlanetLongitudes(std::span<const ChartPoint> points)
        : m_points(points)
    {
    }
    template <std::size_t N>
    PlanetLongitudes(const std::array<double, N>& longitudes)
        : m_longitudes(longitudes)
    {
    }
    PlanetLongitudes(const std::vector<double>& longitudes)
        : m_longitudes(longitudes)
    {
    }
    PlanetLongitudes(const std::vector<ChartPoint>& points)
        : m_points(points)
    {
    }

    std::size_t size() const { return m_points.empty() ? m_longitudes.size() : m_points.size(); }
    double operator[](int planet) const
    {
        const auto i = static_cast<std::size_t>(planet);
        return m_points.empty() ? m_longitudes[i] : m_points[i].longitude;
    }

private:
    std::span<const double> m_longitudes;
    std::span<const ChartPoint> m_points;
};

// Tajika five-fold (panchvargeeya) strength of one of the seven planets in the annual chart, 0 to 80:
// kshetra (30) + uchcha (20) + hudda (15) + drekkana (10) + navamsha (5), added in this order.
double panchvargeeyaBala(const PlanetRecord& planet, PlanetLongitudes planets);
double panchvargeeyaKshetraBala(const PlanetRecord& planet, PlanetLongitudes planets);
double panchvargeeyaUchchaBala(const PlanetRecord& planet);
double panchvargeeyaHuddaBala(const PlanetRecord& planet, PlanetLongitudes planets);
double panchvargeeyaDrekkanaBala(const PlanetRecord& planet, PlanetLongitudes planets);
double panchvargeeyaNavamshaBala(const PlanetRecord& planet, PlanetLongitudes planets);

// The five-fold strength in vishwas: a quarter of the total, at most 20.
double vishwaBala(const PlanetRecord& planet, PlanetLongitudes planets);

// The share of `maximum` that the lord of a division gives the planet in it: all of it when the planet
// is its own lord, else by the lord's sign counted from the planet's (both from the list): 3rd, 5th,
// 9th, 11th three quarters; same, 4th, 7th, 10th a quarter; 2nd, 6th, 8th, 12th a half.
double lordRelationPoints(const PlanetRecord& planet, int lord, PlanetLongitudes planets, double maximum);

// Lord of the Chaldean decanate of a longitude: Aries Mars, Sun, Venus; Taurus Mercury, Moon,
// Saturn; … Pisces Saturn, Jupiter, Mars.
int chaldeanDrekkanaLord(double longitude);

// Lord of the Tajika term (hudda) that a degree within the given sign (0..11) falls in; a band runs
// from its lower bound inclusive to its upper bound exclusive.
int huddaLord(int sign, double degreeInSign);

} // namespace kelvora

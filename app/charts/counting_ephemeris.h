/*
 * Wraps another ephemeris and counts the calls that pass through it. Each counted override raises
 * its counter and then hands its arguments unchanged to the wrapped object, whose result goes
 * straight back to the caller. The getters of the sidereal mode and the topocentric place are
 * forwarded without a count. Counters start at zero and are never reset, so a fresh measurement
 * needs a new object or the difference of two readings.
 */
#pragma once

#include "charts/ephemeris.h"

namespace kelvora {

// An ephemeris that counts the calls it forwards, so that a test can prove how many calculations
// (or that none) reached the library. Install it with `EphemerisOverride`.
class CountingEphemeris final : public Ephemeris {
public:
    // Forwards to `inner`, by default the calling thread's ephemeris at construction.
    explicit CountingEphemeris(Ephemeris& inner = ephemeris())
        : m_inner(inner)
    {
    }

    BodyPosition calcBody(int body, int flags, double julianDayUt) override
    {
        // Counting comes before forwarding, so a call that ends in an exception is still counted;
        // the other counted methods keep the same order.
        ++m_calcBodyCalls;
        return m_inner.calcBody(body, flags, julianDayUt);
    }
    void setSiderealMode(const SiderealMode& mode) override
    {
        // This class holds no mode of its own: the setting goes to the wrapped ephemeris, and
        // `siderealMode` reads it back from there.
        ++m_setSiderealModeCalls;
        m_inner.setSiderealMode(mode);
    }
    SiderealMode siderealMode() const override { return m_inner.siderealMode(); }
    double ayanamsaAt(double julianDayUt) override
    {
        ++m_ayanamsaCalls;
        return m_inner.ayanamsaAt(julianDayUt);
    }
    void setTopocentricPlace(const GeoPosition& place) override
    {
        ++m_setTopocentricPlaceCalls;
        m_inner.setTopocentricPlace(place);
    }
    GeoPosition topocentricPlace() const override { return m_inner.topocentricPlace(); }
    std::optional<double> riseTransit(double julianDayUt, int body, int flags, int event, const GeoPosition& place,
        double pressure, double temperature) override
    {
        ++m_riseTransitCalls;
        return m_inner.riseTransit(julianDayUt, body, flags, event, place, pressure, temperature);
    }
    HouseCusps housesFromArmc(double armc, double latitude, double obliquity, char houseSystem) override
    {
        // Shares its counter with `housesAtPlace`, so one call of each makes `houseCalls` 2.
        ++m_houseCalls;
        return m_inner.housesFromArmc(armc, latitude, obliquity, houseSystem);
    }
    HouseCusps housesAtPlace(
        double julianDayUt, int flags, double latitude, double longitude, char houseSystem) override
    {
        ++m_houseCalls;
        return m_inner.housesAtPlace(julianDayUt, flags, latitude, longitude, houseSystem);
    }
    double sunCrossing(double longitude, double julianDayUt, int flags) override
    {
        // Sun and moon crossings go into one counter and cannot be told apart afterwards.
        ++m_crossingCalls;
        return m_inner.sunCrossing(longitude, julianDayUt, flags);
    }
    double moonCrossing(double longitude, double julianDayUt, int flags) override
    {
        ++m_crossingCalls;
        return m_inner.moonCrossing(longitude, julianDayUt, flags);
    }
    HorizontalCoordinates equatorialToHorizontal(
        double julianDayUt, const GeoPosition& place, double rightAscension, double declination) override
    {
        ++m_horizontalCalls;
        return m_inner.equatorialToHorizontal(julianDayUt, place, rightAscension, declination);
    }
    std::optional<LocalEclipse> solarEclipseAt(double julianDayUt, int flags, const GeoPosition& place) override
    {
        // Solar and lunar calls share this counter, and a call that returns none counts too.
        ++m_eclipseCalls;
        return m_inner.solarEclipseAt(julianDayUt, flags, place);
    }
    std::optional<LocalEclipse> lunarEclipseAt(double julianDayUt, int flags, const GeoPosition& place) override
    {
        ++m_eclipseCalls;
        return m_inner.lunarEclipseAt(julianDayUt, flags, place);
    }
    int horizontalCalls() const { return m_horizontalCalls; }
    int eclipseCalls() const { return m_eclipseCalls; }

    int calcBodyCalls() const { return m_calcBodyCalls; }
    int setSiderealModeCalls() const { return m_setSiderealModeCalls; }
    int ayanamsaCalls() const { return m_ayanamsaCalls; }
    int setTopocentricPlaceCalls() const { return m_setTopocentricPlaceCalls; }
    int riseTransitCalls() const { return m_riseTransitCalls; }
    int houseCalls() const { return m_houseCalls; }
    int crossingCalls() const { return m_crossingCalls; }
    // Every call that calculates (positions, ayanamsa, houses, rising, crossings); state setters
    // are not counted here.
    int calculations() const
    {
        // Horizontal and eclipse calls stay outside this sum and have their own getters. Three
        // `calcBody` calls, one `ayanamsaAt` and one `solarEclipseAt` give 4 here.
        return m_calcBodyCalls + m_ayanamsaCalls + m_riseTransitCalls + m_houseCalls + m_crossingCalls;
    }

private:
    // Held by reference and not owned, so the wrapped ephemeris must outlive this object.
    Ephemeris& m_inner;
    int m_calcBodyCalls = 0;
    int m_setSiderealModeCalls = 0;
    int m_ayanamsaCalls = 0;
    int m_setTopocentricPlaceCalls = 0;
    int m_riseTransitCalls = 0;
    int m_houseCalls = 0;
    int m_crossingCalls = 0;
    int m_horizontalCalls = 0;
    int m_eclipseCalls = 0;
};

} // namespace kelvora

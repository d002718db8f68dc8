#pragma once

#include <cmath>
#include <optional>

#include "charts/ephemeris.h"

namespace kelvora::test {

// A Sun and a Moon moving at constant speeds from given longitudes at a reference Julian day, so
// that boundaries fall on exactly known moments. Every rising or setting comes `riseAfterDays`
// after the start of its search (none when unset).
class LinearEphemeris final : public Ephemeris {
public:
    LinearEphemeris(double referenceJulianDay, double sun0, double sunPerDay, double moon0, double moonPerDay)
        : m_reference(referenceJulianDay)
        , m_sun0(sun0)
        , m_sunPerDay(sunPerDay)
        , m_moon0(moon0)
        , m_moonPerDay(moonPerDay)
    {
    }

    BodyPosition calcBody(int body, int, double julianDayUt) override
    {
        const double days = julianDayUt - m_reference;
        BodyPosition position;
        position.longitude = body == ephemeris_body::sun ? m_sun0 + m_sunPerDay * days : m_moon0 + m_moonPerDay * days;
        position.longitude -= 360.0 * std::floor(position.longitude / 360.0);
        return position;
    }
    void setSiderealMode(const SiderealMode& mode) override { m_mode = mode; }
    SiderealMode siderealMode() const override { return m_mode; }
    double ayanamsaAt(double) override { return 0; }
    void setTopocentricPlace(const GeoPosition& place) override { m_place = place; }
    GeoPosition topocentricPlace() const override { return m_place; }
    std::optional<double> riseTransit(
        double julianDayUt, int, int, int event, const GeoPosition&, double, double) override
    {
        lastEvent = event;
        if (!riseAfterDays) {
            return std::nullopt;
        }
        return julianDayUt + *riseAfterDays;
    }

    std::optional<double> riseAfterDays = 0.25;
    int lastEvent = 0;

private:
    double m_reference;
    double m_sun0;
    double m_sunPerDay;
    double m_moon0;
    double m_moonPerDay;
    SiderealMode m_mode;
    GeoPosition m_place;
};

} // namespace kelvora::test

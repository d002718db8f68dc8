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
        ++m_calcBodyCalls;
        return m_inner.calcBody(body, flags, julianDayUt);
    }
    void setSiderealMode(const SiderealMode& mode) override
    {
        ++m_setSiderealModeCalls;
        m_inner.setSiderealMode(mode);
    }
    SiderealMode siderealMode() const override { return m_inner.siderealMode(); }
    double ayanamsaAt(double julianDayUt) override
    {
        ++m_ayanamsaCalls;
        return m_inner.ayanamsaAt(julianDayUt);
    }
    void setTopocentricPlace(const TopocentricPlace& place) override
    {
        ++m_setTopocentricPlaceCalls;
        m_inner.setTopocentricPlace(place);
    }
    TopocentricPlace topocentricPlace() const override { return m_inner.topocentricPlace(); }

    int calcBodyCalls() const { return m_calcBodyCalls; }
    int setSiderealModeCalls() const { return m_setSiderealModeCalls; }
    int ayanamsaCalls() const { return m_ayanamsaCalls; }
    int setTopocentricPlaceCalls() const { return m_setTopocentricPlaceCalls; }
    // Every call that calculates (positions and ayanamsa); state setters are not counted here.
    int calculations() const { return m_calcBodyCalls + m_ayanamsaCalls; }

private:
    Ephemeris& m_inner;
    int m_calcBodyCalls = 0;
    int m_setSiderealModeCalls = 0;
    int m_ayanamsaCalls = 0;
    int m_setTopocentricPlaceCalls = 0;
};

} // namespace kelvora

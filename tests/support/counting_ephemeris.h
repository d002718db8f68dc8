/*
 * Stands between the code under test and an ephemeris, recording what passes through. Each
 * calculating call raises a counter first, then either returns what the test's function gives or
 * goes on to the inner ephemeris, whose absence raises StateError. Setting the sidereal mode or
 * the observer is logged, passed on when there is an inner ephemeris, and kept locally as well.
 * The matching getters prefer the inner ephemeris, so the local copies matter only for a detached
 * double.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "charts/ephemeris.h"
#include "common/errors.h"

namespace kelvora {

// The ephemeris double of the tests. It counts the calls that reach it and answers each one from
// the function its test set for that call, or else forwards it to the inner ephemeris (by default
// the calling thread's ephemeris at construction), so that a test can prove how many calculations,
// or that none, reached the library. A detached double (`CountingEphemeris(nullptr)`) has no inner
// ephemeris: it keeps the sidereal mode and the observer itself and fails with StateError on any
// call that its test did not answer. Install it with `EphemerisOverride`.
class CountingEphemeris final : public Ephemeris {
public:
    // The inner ephemeris is held by plain pointer and not owned, so it must outlive this double.
    explicit CountingEphemeris(Ephemeris& inner = ephemeris())
        : m_inner(&inner)
    {
    }
    // Leaves m_inner at its null initialiser, which is what the other methods test to see that the
    // double is detached.
    explicit CountingEphemeris(std::nullptr_t) { }

    // The answers a test sets; an empty one forwards.
    std::function<BodyPosition(int body, int flags, double julianDayUt)> calcBodyAnswer;
    // Serves both ayanamsaAt and meanAyanamsaAt, so a function set here cannot tell which of the
    // two was called.
    std::function<double(double julianDayUt)> ayanamsaAnswer;
    // Receives neither the place nor the pressure and temperature of the call; a test that depends
    // on them has to let the call forward.
    std::function<std::optional<double>(double julianDayUt, int body, int flags, int event)> riseTransitAnswer;
    std::function<double(double longitude, double julianDayUt, int flags)> sunCrossingAnswer;
    std::function<double(double longitude, double julianDayUt, int flags)> moonCrossingAnswer;
    std::function<std::optional<LocalEclipse>(double julianDayUt, int flags, const GeoPosition& place)>
        solarEclipseAnswer;
    std::function<std::optional<LocalEclipse>(double julianDayUt, int flags, const GeoPosition& place)>
        lunarEclipseAnswer;
    std::function<std::optional<GlobalEclipse>(double julianDayUt, int flags, int types)> globalSolarEclipseAnswer;
    std::function<std::optional<GlobalEclipse>(double julianDayUt, int flags, int types)> globalLunarEclipseAnswer;

    // Every sidereal mode and observer set, in order.
    std::vector<SiderealMode> modesSet;
    std::vector<GeoPosition> placesSet;

    BodyPosition calcBody(int body, int flags, double julianDayUt) override
    {
        // The counter rises before the answer is sought, here and in the other calculating
        // methods, so a call that ends in an exception is counted too.
        ++m_calcBodyCalls;
        // Only the chosen branch of the conditional runs, so inner() cannot throw when the test
        // has set an answer.
        return calcBodyAnswer ? calcBodyAnswer(body, flags, julianDayUt)
                              : inner("calcBody").calcBody(body, flags, julianDayUt);
    }
    void setSiderealMode(const SiderealMode& mode) override
    {
        ++m_setSiderealModeCalls;
        // Logged before forwarding, so the mode appears in modesSet even if the inner ephemeris
        // throws.
        modesSet.push_back(mode);
        if (m_inner != nullptr) {
            m_inner->setSiderealMode(mode);
        }
        // Kept in both cases, but siderealMode() reads it only when there is no inner ephemeris.
        m_mode = mode;
    }
    // Asks the inner ephemeris rather than the local copy, so a mode set on it directly, past this
    // double, is seen as well.
    SiderealMode siderealMode() const override { return m_inner != nullptr ? m_inner->siderealMode() : m_mode; }
    double ayanamsaAt(double julianDayUt) override
    {
        ++m_ayanamsaCalls;
        return ayanamsaAnswer ? ayanamsaAnswer(julianDayUt) : inner("ayanamsaAt").ayanamsaAt(julianDayUt);
    }
    double meanAyanamsaAt(double julianDayUt) override
    {
        // Shares its counter with ayanamsaAt: one call of each makes ayanamsaCalls() return 2.
        ++m_ayanamsaCalls;
        return ayanamsaAnswer ? ayanamsaAnswer(julianDayUt) : inner("meanAyanamsaAt").meanAyanamsaAt(julianDayUt);
    }
    void setTopocentricPlace(const GeoPosition& place) override
    {
        ++m_setTopocentricPlaceCalls;
        placesSet.push_back(place);
        if (m_inner != nullptr) {
            m_inner->setTopocentricPlace(place);
        }
        // As with the sidereal mode, this copy is what a detached double reports back; otherwise
        // topocentricPlace() asks the inner ephemeris.
        m_place = place;
    }
    GeoPosition topocentricPlace() const override { return m_inner != nullptr ? m_inner->topocentricPlace() : m_place; }
    std::optional<double> riseTransit(double julianDayUt, int body, int flags, int event, const GeoPosition& place,
        double pressure, double temperature) override
    {
        ++m_riseTransitCalls;
        // The test's function sees four of the seven arguments, while the inner ephemeris gets
        // them all.
        return riseTransitAnswer
            ? riseTransitAnswer(julianDayUt, body, flags, event)
            : inner("riseTransit").riseTransit(julianDayUt, body, flags, event, place, pressure, temperature);
    }
    HouseCusps housesFromArmc(double armc, double latitude, double obliquity, char houseSystem) override
    {
        // House calculations have no answer function, so on a detached double both house methods
        // count the call and then throw StateError.
        ++m_houseCalls;
        return inner("housesFromArmc").housesFromArmc(armc, latitude, obliquity, houseSystem);
    }
    HouseCusps housesAtPlace(
        double julianDayUt, int flags, double latitude, double longitude, char houseSystem) override
    {
        ++m_houseCalls;
        return inner("housesAtPlace").housesAtPlace(julianDayUt, flags, latitude, longitude, houseSystem);
    }
    double sunCrossing(double longitude, double julianDayUt, int flags) override
    {
        ++m_crossingCalls;
        return sunCrossingAnswer ? sunCrossingAnswer(longitude, julianDayUt, flags)
                                 : inner("sunCrossing").sunCrossing(longitude, julianDayUt, flags);
    }
    double moonCrossing(double longitude, double julianDayUt, int flags) override
    {
        ++m_crossingCalls;
        return moonCrossingAnswer ? moonCrossingAnswer(longitude, julianDayUt, flags)
                                  : inner("moonCrossing").moonCrossing(longitude, julianDayUt, flags);
    }
    HorizontalCoordinates equatorialToHorizontal(
        double julianDayUt, const GeoPosition& place, double rightAscension, double declination) override
    {
        // This also has no answer function and needs an inner ephemeris; its counter is separate
        // from those summed in calculations().
        ++m_horizontalCalls;
        return inner("equatorialToHorizontal").equatorialToHorizontal(julianDayUt, place, rightAscension, declination);
    }
    std::optional<LocalEclipse> solarEclipseAt(double julianDayUt, int flags, const GeoPosition& place) override
    {
        // Local and global eclipse searches, solar and lunar alike, raise this one counter, so
        // eclipseCalls() does not show which kind was asked for.
        ++m_eclipseCalls;
        return solarEclipseAnswer ? solarEclipseAnswer(julianDayUt, flags, place)
                                  : inner("solarEclipseAt").solarEclipseAt(julianDayUt, flags, place);
    }
    std::optional<LocalEclipse> lunarEclipseAt(double julianDayUt, int flags, const GeoPosition& place) override
    {
        ++m_eclipseCalls;
        return lunarEclipseAnswer ? lunarEclipseAnswer(julianDayUt, flags, place)
                                  : inner("lunarEclipseAt").lunarEclipseAt(julianDayUt, flags, place);
    }
    std::optional<GlobalEclipse> globalSolarEclipse(double julianDayUt, int flags, int types) override
    {
        ++m_eclipseCalls;
        return globalSolarEclipseAnswer ? globalSolarEclipseAnswer(julianDayUt, flags, types)
                                        : inner("globalSolarEclipse").globalSolarEclipse(julianDayUt, flags, types);
    }
    std::optional<GlobalEclipse> globalLunarEclipse(double julianDayUt, int flags, int types) override
    {
        ++m_eclipseCalls;
        return globalLunarEclipseAnswer ? globalLunarEclipseAnswer(julianDayUt, flags, types)
                                        : inner("globalLunarEclipse").globalLunarEclipse(julianDayUt, flags, types);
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
        // Two calcBody calls and one housesAtPlace call give 3. Horizontal conversions and eclipse
        // searches are not part of the sum; check horizontalCalls() and eclipseCalls() as well
        // when a test must show that nothing was calculated.
        return m_calcBodyCalls + m_ayanamsaCalls + m_riseTransitCalls + m_houseCalls + m_crossingCalls;
    }

private:
    // The one place where a missing inner ephemeris is detected. The name passed in serves only
    // the error message, for example "The test gave no answer for calcBody".
    Ephemeris& inner(const char* call) const
    {
        if (m_inner == nullptr) {
            throw StateError(QStringLiteral("The test gave no answer for ") + QLatin1String(call));
        }
        return *m_inner;
    }

    // Null marks a detached double. The constructors alone set it, so a double does not change
    // between forwarding and detached during its life.
    Ephemeris* m_inner = nullptr;
    SiderealMode m_mode;
    GeoPosition m_place;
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

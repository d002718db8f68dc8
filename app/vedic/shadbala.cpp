/*
 * Calculates the strength components of the seven planets Sun to Saturn and their sums. An
 * `Evaluator` bound to one chart holds the formulas; the public single functions check the planet
 * index and call one formula each, while the two whole-chart functions run all of them. Parts that
 * depend on sunrise, sunset or noon throw when the solar day is unknown, and the reader passed to
 * the whole-chart path decides whether that error escapes or becomes an empty value. Planetary war
 * needs the other strengths of both planets first, so it is calculated from sums that leave it
 * out.
 */
#include "vedic/shadbala.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/chart_point.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "settings/app_settings.h"
#include "vedic/sputa.h"

namespace kelvora {

namespace {

using namespace body;

// Converts without a range check, so the caller must already have a valid, non-negative index.
std::size_t at(int planet)
{
    return static_cast<std::size_t>(planet);
}

// The fixed tables here have seven entries, so this check must come before any lookup with an
// index from outside.
void requirePlanet(int planet)
{
    if (planet < sun || planet > saturn) {
        throw ArgumentError(QStringLiteral("Planet index must be 0 to 6"));
    }
}

// Moolatrikona stretches of Sun to Saturn, lower bound included, upper excluded.
struct Stretch {
    double lower;
    double upper;
};
// These are degrees of the whole zodiac, not of a sign: the Moon's 34 to 50 is 4 to 20 degrees of
// Taurus.
constexpr std::array<Stretch, 7> moolatrikona
    = {{{120.0, 140.0}, {34.0, 50.0}, {0.0, 12.0}, {166.0, 170.0}, {240.0, 250.0}, {180.0, 195.0}, {300.0, 320.0}}};

// Disc diameters of the planets for planetary war (Surya Siddhanta), in minutes of arc.
constexpr std::array<double, 7> discDiameters = {0.0, 0.0, 9.4, 6.6, 190.4, 16.6, 158.0};

// Kranti khandas: minutes of declination gained over each 15 degrees from the equinox.
constexpr std::array<double, 6> declinationSteps = {362.0, 341.0, 299.0, 236.0, 150.0, 52.0};

// The house in which each planet has no directional strength (0-based).
constexpr std::array<int, 7> zeroStrengthHouse = {3, 9, 3, 6, 6, 9, 0};

// The points of a varga sign lord by its compound relation with the planet.
constexpr double greatFriendPoints = 22.5;
constexpr double friendPoints = 15.0;
constexpr double neutralPoints = 7.5;
constexpr double enemyPoints = 3.75;
constexpr double greatEnemyPoints = 1.875;

bool contains(const std::vector<int>& list, int body)
{
    return std::find(list.begin(), list.end(), body) != list.end();
}

// The tick count is divided by the microseconds in an hour. The result is negative when `to` is
// the earlier moment.
double hoursBetween(Moment from, Moment to)
{
    return static_cast<double>((to - from).count()) / 3'600'000'000.0;
}

// Sums in the order given, so that a complete shadbala adds to the last bit as the single
// functions do; a sum over an unknown value is unknown.
double sumOf(std::initializer_list<double> values)
{
    // Starts from the first value, so the list must not be empty.
    double sum = *values.begin();
    for (const double* v = values.begin() + 1; v != values.end(); ++v) {
        sum += *v;
    }
    return sum;
}

// The emptiness test runs over the whole list before anything is dereferenced, so one unknown part
// never yields a partial sum.
std::optional<double> sumOf(std::initializer_list<std::optional<double>> values)
{
    if (std::any_of(values.begin(), values.end(), [](const std::optional<double>& v) { return !v; })) {
        return std::nullopt;
    }
    double sum = **values.begin();
    for (const std::optional<double>* v = values.begin() + 1; v != values.end(); ++v) {
        sum += **v;
    }
    return sum;
}

// How a component that needs the day's solar events is read: as it is, or unknown where the
// day has none.
struct ReadAll {
    template <typename F> double operator()(const F& f) const { return f(); }
};

// Only the missing solar day becomes an empty value. Other errors, such as an invalid solar-event
// interval, still reach the caller.
struct ReadWhereKnown {
    template <typename F> std::optional<double> operator()(const F& f) const
    {
        try {
            return f();
        } catch (const SolarEventUnavailableError&) {
            return std::nullopt;
        }
    }
};

// The components of one chart, each evaluated on demand as the single functions describe.
class Evaluator {
public:
    // Builds chart points for the relation and sign helpers, which take points instead of bare
    // longitudes. Only index and longitude are filled in; the other fields keep their defaults.
    explicit Evaluator(const ChartStrengthInput& chart)
        : m_chart(chart)
    {
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            m_points[i].index = static_cast<int>(i);
            m_points[i].longitude = chart.planetLongitudes[i];
        }
    }

    double longitude(int planet) const { return m_chart.planetLongitudes[at(planet)]; }

    // Measures the distance from the debilitation point, folded to 0 to 180 degrees, so the score
    // runs from 0 there to 60 opposite. A planet 200 degrees past the point folds to 160 and
    // scores 53.33. The single addition of 360 relies on both longitudes lying in [0, 360).
    double uchcha(int planet) const
    {
        double x = longitude(planet) - debilitationPoints[at(planet)];
        if (x < 0.0) {
            x += 360.0;
        }
        if (x > 180.0) {
            x = 360.0 - x;
        }
        return x / 3.0;
    }

    std::array<double, 7> saptavargaScores(int planet) const
    {
        const ChartPoint& point = m_points[at(planet)];
        // The relations come from the natal positions once and serve all seven vargas; only the
        // sign lord changes from one varga to the next.
        const CompoundRelations relations = compoundRelations(point, m_points);
        const double lon = longitude(planet);
        const std::array<double, 7> vargaLongitudes
            = {lon, vargaPosition(Varga::d2, lon).longitude, vargaPosition(Varga::d3, lon).longitude,
                vargaPosition(Varga::d7, lon).longitude, planetNavamshaLongitude(lon),
                vargaPosition(Varga::d12, lon).longitude, vargaPosition(Varga::d30, lon).longitude};
        std::array<double, 7> scores {};
        for (std::size_t k = 0; k < vargaLongitudes.size(); ++k) {
            const double v = vargaLongitudes[k];
            const Stretch& stretch = moolatrikona[at(planet)];
            // Moolatrikona counts only in the natal chart, at index 0. It is tested before the own
            // sign because a stretch such as the Sun's in Leo lies inside its own sign and would
            // otherwise score 30.
            if (k == 0 && v >= stretch.lower && v < stretch.upper) {
                scores[k] = 45.0;
            } else if (isInOwnSign(point, v, false)) {
                scores[k] = 30.0;
            } else {
                // A lord found in none of the five lists leaves the score at 0.
                const int lord = signLordOfLongitude(v);
                if (contains(relations.greatFriends, lord)) {
                    scores[k] = greatFriendPoints;
                } else if (contains(relations.friends, lord)) {
                    scores[k] = friendPoints;
                } else if (contains(relations.neutrals, lord)) {
                    scores[k] = neutralPoints;
                } else if (contains(relations.enemies, lord)) {
                    scores[k] = enemyPoints;
                } else if (contains(relations.extremeEnemies, lord)) {
                    scores[k] = greatEnemyPoints;
                }
            }
        }
        return scores;
    }

    double saptavargaja(int planet) const
    {
        double sum = 0.0;
        for (double score : saptavargaScores(planet)) {
            sum += score;
        }
        return sum;
    }

    // Adds 15 points for the natal sign and 15 for the navamsha sign when the parity suits the
    // planet. The Sun in Aries (index 0) with its navamsha in Taurus (index 1) gets 15.
    double ojaYugma(int planet) const
    {
        const int s = signIndexOfLongitude(longitude(planet));
        const int n = planetNavamshaSign(m_points[at(planet)]);
        // The Moon and Venus gain in even signs (odd index), the others in odd signs.
        const int strongParity = planet == moon || planet == venus ? 1 : 0;
        return (s % 2 == strongParity ? 15.0 : 0.0) + (n % 2 == strongParity ? 15.0 : 0.0);
    }

    double kendradi(int planet) const
    {
        // Houses are counted here by whole signs from the sign of the first cusp. With that cusp
        // at 95 degrees (sign 3) and the planet in sign 0, d is 9, an angle, which scores 60.
        const int firstHouseSign = static_cast<int>(std::floor(m_chart.cuspLongitudes[0] / 30.0));
        const int d = posMod(signIndexOfLongitude(longitude(planet)) - firstHouseSign, 12);
        switch (d % 3) {
        case 0:
            return 60.0;
        case 1:
            return 30.0;
        default:
            return 15.0;
        }
    }

    double drekkana(int planet) const
    {
        // The decanate is 0, 1 or 2 within the sign. Longitude 47 is 17 degrees into its sign, so
        // k is 1, which scores for Mercury and Saturn.
        const int k = static_cast<int>(std::trunc(posMod(longitude(planet), 30.0) / 10.0));
        static constexpr std::array<int, 7> strongDecanate = {0, 2, 0, 1, 0, 2, 1};
        return k == strongDecanate[at(planet)] ? 15.0 : 0.0;
    }

    double sthana(int planet) const
    {
        // The order of the terms must match the sum in `components`, since floating-point addition
        // can differ in the last bit when reordered.
        return uchcha(planet) + saptavargaja(planet) + ojaYugma(planet) + kendradi(planet) + drekkana(planet);
    }

    // A planet on the point where it has no directional strength scores 0, and each 3 degrees away
    // from it add one point, so 90 degrees give 30.
    double dig(int planet) const
    {
        const std::size_t house = at(zeroStrengthHouse[at(planet)]);
        double point = m_chart.cuspLongitudes[house];
        // The kendra longitudes are required only when the setting asks for something other than
        // the cusp; a chart without them works in cusp mode.
        if (m_chart.settings.houseInDigbala != HouseInDigbala::useCusp) {
            if (!m_chart.kendraLongitudes) {
                throw StateError(QStringLiteral("House kendra longitudes are not set"));
            }
            point = (*m_chart.kendraLongitudes)[house];
        }
        return angularDistance(longitude(planet), point) / 3.0;
    }

    // Signals the missing day by exception, so the formulas can return plain numbers and leave the
    // handling to the reader.
    void requireSolarDay() const
    {
        if (!m_chart.solarDayKnown) {
            throw SolarEventUnavailableError();
        }
    }

    double natonnata(int planet) const
    {
        // Mercury's value does not depend on the time of day, so it is returned before the solar
        // day is required and stays known without one.
        if (planet == mercury) {
            return 60.0;
        }
        requireSolarDay();
        const double t = hoursBetween(m_chart.solarNoon, m_chart.birth);
        // Folds the time to hours from the nearest noon, 0 to 12. A birth 20 hours after noon
        // gives x = 4, so the Sun, Jupiter and Venus get 40 and the Moon, Mars and Saturn get 20.
        const double x = std::fabs(posMod(t + 12.0, 24.0) - 12.0);
        return planet == sun || planet == jupiter || planet == venus ? 60.0 - 5.0 * x : 5.0 * x;
    }

    double paksha(int planet) const
    {
        // The separation of Moon and Sun is folded to 0 at new moon and 180 at full moon. At 120
        // degrees Jupiter gets 40, Saturn 20 and the Moon, whose share is doubled, 80.
        double m = posMod(longitude(moon) - longitude(sun), 360.0);
        if (m > 180.0) {
            m = 360.0 - m;
        }
        if (planet == moon) {
            return 2.0 * m / 3.0;
        }
        bool benefic = planet == jupiter || planet == venus;
        if (planet == mercury) {
            // Unless the setting makes Mercury benefic in all cases, it turns malefic by sharing a
            // sign with a malefic or with the Sun.
            benefic = m_chart.settings.mercInPakshabala == MercuryNature::alwaysBenefic
                || !(sharesSignWithMalefic(m_points[mercury], m_points)
                    || signIndexOfLongitude(longitude(sun)) == signIndexOfLongitude(longitude(mercury)));
        }
        return benefic ? m / 3.0 : 60.0 - m / 3.0;
    }

    double tribhaga(int planet) const
    {
        if (!m_chart.solarDayKnown && planet == jupiter) {
            return 60.0; // Jupiter owns every third
        }
        requireSolarDay();
        const ChartStrengthInput& c = m_chart;
        // The day includes the sunrise and excludes the sunset, so a birth exactly at sunset
        // belongs to the night.
        const bool dayBirth = c.birth >= c.sunrise && c.birth < c.sunset;
        const Moment start = dayBirth ? c.sunrise : c.sunset;
        const std::int64_t length = ((dayBirth ? c.sunset : c.nextSunrise) - start).count();
        // Rejecting an empty or negative span also keeps the division below from dividing by zero.
        if (length < 1) {
            throw StateError(QStringLiteral("Invalid solar-event interval"));
        }
        // Integer division truncates toward zero; a birth before the span start clamps to 0.
        const std::int64_t third = std::clamp<std::int64_t>((c.birth - start).count() * 3 / length, 0, 2);
        // Parts 1 to 3 are the day and 4 to 6 the night; slot 0 of the table is a filler. With
        // sunrise at 6:00, sunset at 18:00 and birth at 11:00, 5 * 3 / 12 truncates to 1, giving
        // part 2, the Sun's.
        const int part = static_cast<int>(third) + (dayBirth ? 1 : 4);
        // Lords of the thirds: the day's Mercury, Sun, Saturn; the night's Moon, Venus, Mars.
        static constexpr std::array<int, 7> partLord = {-1, mercury, sun, saturn, moon, venus, mars};
        return planet == jupiter || partLord[at(part)] == planet ? 60.0 : 0.0;
    }

    // The year and month lords are read without asking for the solar day, so these two stay
    // available when the weekday and hora lords do not.
    double varsha(int planet) const { return m_chart.timeLords.yearLordPoints[at(planet)]; }
    double masa(int planet) const { return m_chart.timeLords.monthLordPoints[at(planet)]; }
    // The weekday and the hora run from the sunrise.
    double dina(int planet) const
    {
        requireSolarDay();
        return m_chart.timeLords.weekdayLordPoints[at(planet)];
    }
    double hora(int planet) const
    {
        requireSolarDay();
        return m_chart.timeLords.horaLordPoints[at(planet)];
    }

    AyanaValues ayana(int planet) const
    {
        // Adding the ayanamsa turns the sidereal longitude into a tropical one, because
        // declination is measured from the equinox. The branches below then reduce it to e, the
        // distance to the nearest equinox, 0 to 90 degrees.
        const double m = posMod(longitude(planet) + m_chart.ayanamsa, 360.0);
        double e = m;
        if (m >= 90.0 && m < 180.0) {
            e = 180.0 - m;
        } else if (m >= 180.0 && m < 270.0) {
            e = m - 180.0;
        } else if (m >= 270.0) {
            e = 360.0 - m;
        }
        // Sums the full 15-degree steps and interpolates within the next. For m = 100, e is 80 and
        // c is 5: 1388 minutes plus a third of 52 give about 23.42 degrees. At e = 90, c is 6 and
        // the loop has already taken all the steps; the cap on the index below only keeps the
        // lookup in range.
        const int c = static_cast<int>(std::floor(e / 15.0));
        double g = 0.0;
        for (int i = 0; i < c && i < 6; ++i) {
            g += declinationSteps[at(i)];
        }
        const double f = declinationSteps[at(std::min(c, 5))];
        double declination = ((e / 15.0 - c) * 15.0 * f / 15.0 + g) / 60.0;
        const bool south = m >= 180.0;
        // The sign expresses gain or loss for the planet, not north or south: the Moon and Saturn
        // lose in the north, the four others named here in the south, and Mercury keeps a positive
        // value on both sides.
        if (((planet == sun || planet == mars || planet == jupiter || planet == venus) && south)
            || ((planet == moon || planet == saturn) && !south)) {
            declination = -declination;
        }
        // The steps add up to 1440 minutes, or 24 degrees, so the range from -24 to 24 maps to 0
        // to 60 points, doubled for the Sun.
        double strength = (24.0 + declination) / 48.0 * 60.0;
        if (planet == sun) {
            strength *= 2.0;
        }
        return {declination, strength};
    }

    // Strength before the war: positional, directional and the temporal parts up to the hora lord.
    double preWarStrength(int planet) const
    {
        // The ayana part is left out along with the war share itself, and including the latter
        // would make the calculation depend on its own result.
        return sthana(planet) + dig(planet) + natonnata(planet) + paksha(planet) + tribhaga(planet) + varsha(planet)
            + masa(planet) + dina(planet) + hora(planet);
    }

    bool withinOneDegree(int a, int b) const
    {
        const double d = angularDistance(longitude(a), longitude(b));
        // Both bounds are exclusive: planets at exactly the same longitude are not at war, since
        // neither would be the one ahead. `warShare` skips the same pairs.
        return d > 0.0 && d < 1.0;
    }

    bool atWar(int planet) const
    {
        // The Sun and Moon take no part in war. The test uses longitudes alone, so it works
        // without the solar day.
        if (planet < mars) {
            return false;
        }
        for (int j = mars; j <= saturn; ++j) {
            if (j != planet && withinOneDegree(planet, j)) {
                return true;
            }
        }
        return false;
    }

    // The war shares of every pair closer than one degree: the difference of the pre-war
    // strengths over the difference of the disc diameters goes from the planet of greater
    // longitude to the one of smaller longitude.
    double warShare(int planet, const std::array<double, 7>& preWar) const
    {
        std::array<double, 7> shares {};
        for (int j = mars; j <= saturn; ++j) {
            for (int l = j + 1; l <= saturn; ++l) {
                // The signed separation is taken through the 0-degree point: planets at 359.8 and
                // 0.3 give 0.5, not -359.5.
                const double a = posMod(longitude(l) - longitude(j) + 180.0, 360.0) - 180.0;
                if (a == 0.0 || std::fabs(a) >= 1.0) {
                    continue;
                }
                // Mars at 100.2 with 300 points and Venus at 100.6 with 336 give 36 / 7.2 = 5, so
                // Mars gains 5 and Venus loses 5. The diameters of Mars to Saturn all differ, so
                // the divisor is not zero.
                const double w
                    = std::fabs(preWar[at(j)] - preWar[at(l)]) / std::fabs(discDiameters[at(j)] - discDiameters[at(l)]);
                const int gainer = a > 0.0 ? j : l;
                const int loser = a > 0.0 ? l : j;
                shares[at(gainer)] += w;
                shares[at(loser)] -= w;
            }
        }
        return shares[at(planet)];
    }

    double yuddha(int planet) const
    {
        if (!atWar(planet)) {
            return 0.0;
        }
        // Only the planet and its opponents need strengths. Other pairs may be worked out from
        // zeros in `warShare`, but they change only their own entries, not the one returned for
        // this planet.
        std::array<double, 7> preWar {};
        for (int j = mars; j <= saturn; ++j) {
            if (j == planet || withinOneDegree(planet, j)) {
                preWar[at(j)] = preWarStrength(j);
            }
        }
        return warShare(planet, preWar);
    }

    // The war share comes in as an argument, so the caller decides how it is obtained.
    double kaala(int planet, double yuddhaValue) const
    {
        return natonnata(planet) + paksha(planet) + tribhaga(planet) + varsha(planet) + masa(planet) + dina(planet)
            + hora(planet) + ayana(planet).ayanaBala + yuddhaValue;
    }

    double cheshtaKendraOf(int planet) const
    {
        if (planet == sun) {
            return angularDistance(longitude(sun) + m_chart.ayanamsa + 90.0, 0.0);
        }
        if (planet == moon) {
            return angularDistance(longitude(moon), longitude(sun));
        }
        const double mean = m_chart.meanPlanets.meanLongitude[at(planet)];
        // Halfway from the mean to the true longitude along the shorter way. With mean 350 and
        // true 10 the difference is 20 and the midpoint 360; a plain average would give 180.
        const double mid = mean + (posMod(longitude(planet) - mean + 180.0, 360.0) - 180.0) / 2.0;
        return angularDistance(m_chart.meanPlanets.sighraLongitude[at(planet)], mid);
    }

    // The Sun and Moon get 0 here, although `cheshtaKendraOf` has an angle for them.
    double cheshta(int planet) const { return planet >= mars ? cheshtaKendraOf(planet) / 3.0 : 0.0; }

    double drik(int planet) const
    {
        return drishtiTerm(aspectsOnPlanet(m_chart.planetLongitudes, planet, m_chart.settings.mercInDrigbala),
            m_chart.settings.jupiterDrikBala);
    }

    double total(int planet) const
    {
        return sthana(planet) + dig(planet) + kaala(planet, yuddha(planet)) + cheshta(planet) + naisargikaBala(planet)
            + drik(planet);
    }

    // Every component of every planet; `read` reads those that need the day's solar events.
    template <typename V, typename Read> std::array<ShadbalaValues<V>, 7> chartComponents(Read read) const
    {
        // The pre-war strengths of all warring planets at once; a planet's war share only reads
        // the pairs it belongs to, so the shares equal those of `yuddhaBala`.
        std::optional<std::array<double, 7>> preWar;
        // Computed at the first warring planet and then reused. It is called inside `read`, so a
        // missing solar day is handled there; the cache then stays empty and each further warring
        // planet comes out unknown too.
        auto warringPreWar = [&]() -> const std::array<double, 7>& {
            if (!preWar) {
                std::array<double, 7> strengths {};
                for (int j = mars; j <= saturn; ++j) {
                    if (atWar(j)) {
                        strengths[at(j)] = preWarStrength(j);
                    }
                }
                preWar = strengths;
            }
            return *preWar;
        };
        std::array<ShadbalaValues<V>, 7> result;
        for (int p = sun; p <= saturn; ++p) {
            // A planet outside any war has a known share of 0 even when the solar day is missing.
            const V yuddhaValue = atWar(p) ? read([&] { return warShare(p, warringPreWar()); }) : V(0.0);
            result[at(p)] = components<V>(p, yuddhaValue, read);
        }
        return result;
    }

    template <typename V, typename Read> ShadbalaValues<V> components(int planet, V yuddhaValue, Read read) const
    {
        // Only values obtained through `read` can be unknown. Without a solar day the weekday and
        // hora parts are missing, so the kaala sum and the total become unknown too, while the
        // positional and directional strengths remain.
        ShadbalaValues<V> c;
        c.uchchaBala = uchcha(planet);
        c.saptavargajaBala = saptavargaja(planet);
        c.ojaYugmaBala = ojaYugma(planet);
        c.kendradiBala = kendradi(planet);
        c.drekkanaBala = drekkana(planet);
        c.sthanaBala = sumOf({c.uchchaBala, c.saptavargajaBala, c.ojaYugmaBala, c.kendradiBala, c.drekkanaBala});
        c.digBala = dig(planet);
        c.natonnataBala = read([&] { return natonnata(planet); });
        c.pakshaBala = paksha(planet);
        c.tribhagaBala = read([&] { return tribhaga(planet); });
        c.varshaBala = varsha(planet);
        c.masaBala = masa(planet);
        c.dinaBala = read([&] { return dina(planet); });
        c.horaBala = read([&] { return hora(planet); });
        const AyanaValues ayanaPair = ayana(planet);
        c.declination = ayanaPair.declination;
        c.ayanaBala = ayanaPair.ayanaBala;
        c.yuddhaBala = yuddhaValue;
        c.kaalaBala = sumOf({c.natonnataBala, c.pakshaBala, c.tribhagaBala, c.varshaBala, c.masaBala, c.dinaBala,
            c.horaBala, c.ayanaBala, c.yuddhaBala});
        c.cheshtaKendra = cheshtaKendraOf(planet);
        // Kept for all seven planets, while the strength below is 0 for the Sun and Moon.
        c.cheshtaValue = cheshtaKendraOf(planet) / 3.0;
        c.cheshtaBala = planet >= mars ? c.cheshtaValue : V(0.0);
        c.naisargikaBala = naisargikaBala(planet);
        c.drikBala = drik(planet);
        c.totalShadbala = sumOf({c.sthanaBala, c.digBala, c.kaalaBala, c.cheshtaBala, c.naisargikaBala, c.drikBala});
        return c;
    }

private:
    // Held by reference, so the chart must outlive the evaluator. The callers here use a temporary
    // evaluator within a single expression.
    const ChartStrengthInput& m_chart;
    std::array<ChartPoint, 7> m_points;
};

// The index is checked before the formula runs, because the formulas index their tables unchecked.
// The result is returned by value, so nothing refers to the temporary evaluator afterwards.
template <typename F> auto evaluate(const ChartStrengthInput& chart, int planet, F f)
{
    requirePlanet(planet);
    return f(Evaluator(chart), planet);
}

} // namespace

StrengthSettings strengthSettingsOf(const AppSettings& settings)
{
    // The values are passed by position, so their order must follow that of `StrengthSettings`.
    return {settings.houseInDigbala, settings.mercInDrigbala, settings.mercInPakshabala, settings.jupiterDrikBala};
}

double uchchaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.uchcha(p); });
}

std::array<double, 7> saptavargajaScores(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.saptavargaScores(p); });
}

double saptavargajaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.saptavargaja(p); });
}

double ojaYugmaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.ojaYugma(p); });
}

double kendradiBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.kendradi(p); });
}

double drekkanaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.drekkana(p); });
}

double sthanaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.sthana(p); });
}

double digBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.dig(p); });
}

// Throws `SolarEventUnavailableError` when the solar day is unknown, except for Mercury.
double natonnataBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.natonnata(p); });
}

double pakshaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.paksha(p); });
}

// Without a solar day this still answers for Jupiter and throws for the other planets.
double tribhagaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.tribhaga(p); });
}

double varshaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.varsha(p); });
}

double masaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.masa(p); });
}

double dinaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.dina(p); });
}

double horaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.hora(p); });
}

AyanaValues ayanaValues(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.ayana(p); });
}

double ayanaBala(const ChartStrengthInput& chart, int planet)
{
    return ayanaValues(chart, planet).ayanaBala;
}

// Gives 0 for a planet not at war; for one at war it needs the solar day, because the strengths
// compared include the time-based parts.
double yuddhaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.yuddha(p); });
}

double kaalaBala(const ChartStrengthInput& chart, int planet)
{
    // The war share is worked out first and passed in, as `total` does, so both arrive at the same
    // kaala value.
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.kaala(p, e.yuddha(p)); });
}

double cheshtaKendra(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.cheshtaKendraOf(p); });
}

double cheshtaValue(const ChartStrengthInput& chart, int planet)
{
    return cheshtaKendra(chart, planet) / 3.0;
}

double cheshtaBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.cheshta(p); });
}

// Unlike the functions that take a chart, this returns 0 for an index outside Sun to Saturn
// instead of throwing.
double naisargikaBala(int planet)
{
    return planet >= sun && planet <= saturn ? naisargikaStrengths[at(planet)] : 0.0;
}

double drikBala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.drik(p); });
}

double totalShadbala(const ChartStrengthInput& chart, int planet)
{
    return evaluate(chart, planet, [](const Evaluator& e, int p) { return e.total(p); });
}

// Yields plain numbers, so a missing solar day fails the whole chart with an exception.
std::array<ShadbalaComponents, 7> shadbalaOfChart(const ChartStrengthInput& chart)
{
    return Evaluator(chart).chartComponents<double>(ReadAll {});
}

// Runs the same formulas with optional values, so a missing solar day empties only the parts that
// depend on it.
std::array<KnownShadbalaComponents, 7> shadbalaWhereKnown(const ChartStrengthInput& chart)
{
    return Evaluator(chart).chartComponents<std::optional<double>>(ReadWhereKnown {});
}

} // namespace kelvora

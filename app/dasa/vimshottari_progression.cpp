#include "dasa/vimshottari_progression.h"

#include <array>
#include <cmath>
#include <limits>

#include "astro/nakshatra.h"
#include "common/math_util.h"
#include "dasa/dasa_period.h"

namespace kelvora {

namespace {

double timeScale(double day, double month, double year)
{
    return year + month / 12.0 + day / 360.0;
}

// Years of the nakshatra of `lord`, summed from its 81 anthra parts; the lords follow the cycle
// in the direction of the walk (`step` +1 forward, −1 backward).
double nakshatraYears(int lord, int step)
{
    const auto y = [](int index) { return kVimshottariYears[static_cast<std::size_t>(posMod(index, 9))]; };
    double sum = 0.0;
    for (int b = 0; b < 9; ++b) {
        const int bhukti = lord + step * b;
        for (int c = 0; c < 9; ++c) {
            sum += y(lord) * y(bhukti) * y(bhukti + step * c) / 14'400.0;
        }
    }
    return sum;
}

// `nakshatraYears` of every lord in both directions, summed once in a process: a walk of decades
// asks them again at each nakshatra.
double keptNakshatraYears(int lord, int step)
{
    static const std::array<std::array<double, 9>, 2> kept = [] {
        std::array<std::array<double, 9>, 2> years {};
        for (int l = 0; l < 9; ++l) {
            years[0][static_cast<std::size_t>(l)] = nakshatraYears(l, 1);
            years[1][static_cast<std::size_t>(l)] = nakshatraYears(l, -1);
        }
        return years;
    }();
    return kept[step > 0 ? 0 : 1][static_cast<std::size_t>(lord)];
}

struct CyclePlace {
    int lord = 0; // Vimshottari index of the point's nakshatra lord
    double fraction = 0.0; // part of that nakshatra already behind the point, 0 up to 1
};

CyclePlace cyclePlace(double longitude)
{
    const double q = longitude / 120.0;
    const double p = (q - std::floor(q)) * 9.0;
    // A longitude a hair below a cycle boundary can round p up to 9: it stays in the last nakshatra.
    const int lord = std::min(static_cast<int>(std::floor(p)), 8);
    return {lord, p - lord};
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

} // namespace

double vimshottariProgressedLongitude(double birthDay, double birthMonth, double birthYear, double targetDay,
    double targetMonth, double targetYear, double longitude)
{
    // Guarded because the walk below would never reach an infinite or NaN target.
    if (!allFinite({birthDay, birthMonth, birthYear, targetDay, targetMonth, targetYear, longitude})) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const CyclePlace place = cyclePlace(longitude);
    const double lordYears = kVimshottariYears[static_cast<std::size_t>(place.lord)];
    const double passed = place.fraction * lordYears;
    const double entered = longitude - passed * kNakshatraWidth / lordYears;
    double since = timeScale(birthDay, birthMonth, birthYear) - passed;
    const double target = timeScale(targetDay, targetMonth, targetYear);
    for (int n = 0;; ++n) {
        const int lord = (place.lord + n) % 9;
        const double years = keptNakshatraYears(lord, 1);
        if (target <= since + years) {
            const double progressed
                = (target - since) * kNakshatraWidth / kVimshottariYears[static_cast<std::size_t>(lord)]
                + n * kNakshatraWidth + entered;
            return posMod(progressed, 360.0);
        }
        since += years;
    }
}

double vimshottariProgressedLongitudeBackward(double birthDay, double birthMonth, double birthYear, double targetDay,
    double targetMonth, double targetYear, double longitude)
{
    if (!allFinite({birthDay, birthMonth, birthYear, targetDay, targetMonth, targetYear, longitude})) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const CyclePlace place = cyclePlace(longitude);
    const double lordYears = kVimshottariYears[static_cast<std::size_t>(place.lord)];
    // A backward point entered its nakshatra at the nakshatra's end.
    const double passed = lordYears - place.fraction * lordYears;
    const double entered = longitude + passed * kNakshatraWidth / lordYears;
    double since = timeScale(birthDay, birthMonth, birthYear) - passed;
    const double target = timeScale(targetDay, targetMonth, targetYear);
    // The walk goes on through as many cycles of nine nakshatras as the target needs.
    for (int n = 0;; ++n) {
        const int lord = posMod(place.lord - n, 9);
        const double years = keptNakshatraYears(lord, -1);
        if (target <= since + years) {
            const double progressed = entered - n * kNakshatraWidth
                - (target - since) * kNakshatraWidth / kVimshottariYears[static_cast<std::size_t>(lord)];
            return posMod(progressed, 360.0);
        }
        since += years;
    }
}

} // namespace kelvora

#include "analysis/solar_return.h"

#include <cmath>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr std::int64_t kMeanYearSeconds = 31'558'356; // 365.25875 days
constexpr double kSiderealYearDays = 365.25636;
constexpr double kBracketDays = 10.0;
constexpr double kTolerance = 1e-9;
constexpr int kMaxRounds = 64;

} // namespace

Moment findSolarReturn(Moment birthLocal, int year, Microseconds totalOffset, const AppSettings& settings)
{
    if (year < 0) {
        throw ArgumentError(QStringLiteral("Must be non-negative"));
    }
    if (year == 0) {
        return birthLocal;
    }
    if (settings.useMeanSolarReturn) {
        return birthLocal + std::chrono::seconds(static_cast<std::int64_t>(year) * kMeanYearSeconds);
    }

    const SiderealModeGuard mode(siderealModeOf(settings));
    const int flags = positionFlags(settings) | ephemeris_flag::speed;
    Ephemeris& e = ephemeris();
    const Moment universal = birthLocal - totalOffset;
    const double w = julianDayOf(universal);
    const double natalSun = e.calcBody(ephemeris_body::sun, flags, w).longitude;
    // Signed distance of the Sun ahead of its natal longitude, in (-180, 180].
    const auto distance = [&](double longitude) { return posMod(longitude - natalSun + 180.0, 360.0) - 180.0; };

    const double expected = w + year * kSiderealYearDays;
    const double bracketLow = expected - kBracketDays;
    const double bracketHigh = expected + kBracketDays;
    double low = bracketLow;
    double high = bracketHigh;

    double guess = expected;
    try {
        const double crossing = e.sunCrossing(natalSun, low, flags);
        if (std::isfinite(crossing) && crossing > low && crossing < high) {
            guess = crossing;
        }
    } catch (const KelvoraError&) {
        // A failed crossing search only costs the iteration its head start.
    }

    bool found = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        const BodyPosition sun = e.calcBody(ephemeris_body::sun, flags, guess);
        const double q = distance(sun.longitude);
        found = q == 0.0 || std::abs(q) < kTolerance;
        if (found || high - low < kTolerance) {
            break;
        }
        if (q >= 0.0) {
            high = guess;
        } else {
            low = guess;
        }
        guess -= q / sun.longitudeSpeed;
        if (!std::isfinite(guess) || guess <= low || guess >= high) {
            guess = (low + high) / 2.0;
        }
    }
    // The Sun never turns back and moves about a degree a day: a return found a day or more inside
    // the bracket means the Sun stands behind its natal longitude at the bracket's start and ahead
    // at its end, so the bracket's own positions are asked only when that is in doubt.
    if (!(found && guess - bracketLow > 1.0 && bracketHigh - guess > 1.0)
        && (distance(e.calcBody(ephemeris_body::sun, flags, bracketLow).longitude) >= 0.0
            || distance(e.calcBody(ephemeris_body::sun, flags, bracketHigh).longitude) <= 0.0)) {
        throw StateError(QStringLiteral("Solar return is outside the anniversary bracket"));
    }
    return universal + Microseconds(std::llround((guess - w) * static_cast<double>(kMicrosecondsPerDay))) + totalOffset;
}

} // namespace kelvora

#include "vedic/sputa.h"

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr std::size_t kSun = 0, kMoon = 1, kMars = 2, kJupiter = 4, kVenus = 5;

bool hasNatalBodies(std::span<const double> natal)
{
    return natal.size() > kVenus;
}

double sumOfThree(double a, double b, double c)
{
    return posMod(a + b + c, 360.0);
}

QString positionText(double longitude, bool showMilliSeconds, const KeyTranslator& translate)
{
    return formatAngleDms(longitude, false, showMilliSeconds) + QLatin1Char(' ')
        + translate(signNameKey(shownSignIndex(longitude, showMilliSeconds)));
}

} // namespace

double planetNavamshaLongitude(double longitude)
{
    return navamshaPosition(longitude).longitude;
}

QString kshetraSputaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    return positionText(sumOfThree(natal[kMoon], natal[kMars], natal[kJupiter]), showMilliSeconds, translate);
}

QString kshetraSputaNavamshaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    const double sum = sumOfThree(natal[kMoon], natal[kMars], natal[kJupiter]);
    return positionText(planetNavamshaLongitude(sum), showMilliSeconds, translate);
}

QString beejaSputaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    return positionText(sumOfThree(natal[kSun], natal[kJupiter], natal[kVenus]), showMilliSeconds, translate);
}

QString beejaSputaNavamshaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    const double sum = sumOfThree(planetNavamshaLongitude(natal[kSun]), planetNavamshaLongitude(natal[kJupiter]),
        planetNavamshaLongitude(natal[kVenus]));
    return positionText(planetNavamshaLongitude(sum), showMilliSeconds, translate);
}

} // namespace kelvora

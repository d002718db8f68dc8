/*
 * Builds the kshetra and beeja sputa texts by adding three natal longitudes, optionally moving to
 * navamsha positions, and formatting the result. Each text function first checks that enough
 * longitudes are present and returns an empty string otherwise. All of them end in the same
 * formatting helper, so the layout of the four texts is decided in one place.
 */
#include "vedic/sputa.h"

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/varga.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

bool hasNatalBodies(std::span<const double> natal)
{
    // Venus is the highest index read here, so one size check covers both sums.
    return natal.size() > body::venus;
}

double sumOfThree(double a, double b, double c)
{
    return posMod(a + b + c, 360.0);
}

QString positionText(double longitude, bool showMilliSeconds, const KeyTranslator& translate)
{
    // Both calls must get the same precision flag; otherwise a position just short of a sign
    // boundary could show the degrees of one sign with the name of another.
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
    return positionText(
        sumOfThree(natal[body::moon], natal[body::mars], natal[body::jupiter]), showMilliSeconds, translate);
}

QString kshetraSputaNavamshaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    // The navamsha is taken once, after adding; the beeja variant below also converts the three
    // terms before adding, so the two cannot share this step.
    const double sum = sumOfThree(natal[body::moon], natal[body::mars], natal[body::jupiter]);
    return positionText(planetNavamshaLongitude(sum), showMilliSeconds, translate);
}

QString beejaSputaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    return positionText(
        sumOfThree(natal[body::sun], natal[body::jupiter], natal[body::venus]), showMilliSeconds, translate);
}

QString beejaSputaNavamshaText(std::span<const double> natal, bool showMilliSeconds, const KeyTranslator& translate)
{
    if (!hasNatalBodies(natal)) {
        return {};
    }
    const double sum = sumOfThree(planetNavamshaLongitude(natal[body::sun]),
        planetNavamshaLongitude(natal[body::jupiter]), planetNavamshaLongitude(natal[body::venus]));
    return positionText(planetNavamshaLongitude(sum), showMilliSeconds, translate);
}

} // namespace kelvora

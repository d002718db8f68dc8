/*
 * The Sun's and Moon's longitudes of one layer pass through a shared helper to the astro
 * functions, which turn the pair, or the Moon alone, into an index or a translated text. Nothing
 * is stored between calls, so a result follows the points the analysis holds at that time.
 */
#include "analysis/chart_layer_names.h"

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "charts/birth_star.h"
#include "common/errors.h"

namespace kelvora {

namespace {

struct SunAndMoon {
    double sun = 0;
    double moon = 0;
};

SunAndMoon sunAndMoonOf(const ChartAnalysis& analysis, ChartLayer layer)
{
    const std::vector<ChartPoint>& points = analysis.pointsOf(layer);
    // Both entries are read by position without a bounds check, so a shorter list has to stop
    // here.
    if (points.size() < 2) {
        throw StateError(QStringLiteral("The layer has no Sun and Moon"));
    }
    return {points[0].longitude, points[1].longitude};
}

} // namespace

int chartTithiIndex(const ChartAnalysis& analysis, ChartLayer layer)
{
    const SunAndMoon p = sunAndMoonOf(analysis, layer);
    return tithiIndex(p.sun, p.moon);
}

int chartYogaIndex(const ChartAnalysis& analysis, ChartLayer layer)
{
    const SunAndMoon p = sunAndMoonOf(analysis, layer);
    return yogaIndexOf(p.sun, p.moon);
}

int chartKaranaIndex(const ChartAnalysis& analysis, ChartLayer layer)
{
    const SunAndMoon p = sunAndMoonOf(analysis, layer);
    return karanaIndexOf(p.sun, p.moon);
}

QString nakshatraWithPada(const ChartAnalysis& analysis, const KeyTranslator& translate, ChartLayer layer)
{
    return nakshatraPadaText(sunAndMoonOf(analysis, layer).moon, translate);
}

} // namespace kelvora

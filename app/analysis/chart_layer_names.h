#pragma once

#include <QString>

#include "analysis/chart_analysis.h"
#include "common/key_translator.h"

// Tithi, yoga, karana and the Moon's nakshatra of one layer of an analysis, read from its Sun
// (entry 0) and Moon (entry 1). A layer without its points throws StateError, as `pointsOf` does.

namespace kelvora {

int chartTithiIndex(const ChartAnalysis& analysis, ChartLayer layer = ChartLayer::natal); // 0 to 29
int chartYogaIndex(const ChartAnalysis& analysis, ChartLayer layer = ChartLayer::natal); // 0 to 26
int chartKaranaIndex(const ChartAnalysis& analysis, ChartLayer layer = ChartLayer::natal); // 0 to 10

// The translated nakshatra of the layer's Moon, a blank and its pada ("Rohini 2").
QString nakshatraWithPada(
    const ChartAnalysis& analysis, const KeyTranslator& translate, ChartLayer layer = ChartLayer::natal);

} // namespace kelvora

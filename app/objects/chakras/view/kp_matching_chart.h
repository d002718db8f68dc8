#pragma once

#include <memory>

#include "objects/chakras/kp_matching_periods_view.h"

namespace kelvora {

class DesignDocumentController;
class FontService;
struct PlanetPalette;

// The rasi charts of the KP matching page: the North or South painter in black on white, labels
// in the palette's colours (none: black) at size 12.
KpMatchingChartFactory kpMatchingChartPainters(std::shared_ptr<const PlanetPalette> palette,
    const DesignDocumentController* controller = nullptr, const FontService* fonts = nullptr);

} // namespace kelvora

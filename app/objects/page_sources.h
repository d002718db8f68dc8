#pragma once

#include <functional>
#include <memory>

namespace kelvora {

class DasaNavigation;
class DesignDocumentController;
class SkySessions;
struct ChartAnalysis;
struct ChartRecord;
struct ColorTheme;
struct MovementSlots;
struct PlanetPalette;

// What the objects of one page read besides their own properties, assembled once for the page
// (the screen, the design canvas and the print path each build one) and handed to every object
// view through its build context. An object view that was registered with sources of its own
// uses those; every member left empty here is taken from the page.
struct PageSources {
    // The analysis the page shows; none: the current chart analysis.
    std::function<std::shared_ptr<const ChartAnalysis>()> analysis;
    // The open chart's record (its kind titles the KP and Nadi tables, its place the sky).
    std::function<std::shared_ptr<const ChartRecord>()> record;
    // The page's document: display on screen, edit in the design editors, print for paper.
    const DesignDocumentController* controller = nullptr;
    std::shared_ptr<const PlanetPalette> palette; // the colour theme's body colours
    std::shared_ptr<const ColorTheme> theme; // the graph colours
    // The Vimshottari navigation of the open chart.
    std::function<std::shared_ptr<DasaNavigation>()> dasaNavigation;
    std::shared_ptr<SkySessions> sky; // the live views of the page's planetariums; none: static
    std::function<const MovementSlots*()> movementSlots; // a movement print page only
};

} // namespace kelvora

/*
 * Supplies the KP matching page with a function that draws prepared sign cells as a North or South
 * chart. The style picks the painter at each call, and any style other than North gets the South
 * one. Both painters receive the palette and an identity translator, and both nodes carry the same
 * key.
 */
#include "objects/chakras/view/kp_matching_chart.h"

#include <QColor>

#include "design/design_document_controller.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/south_chart_painter.h"

namespace kelvora {

KpMatchingChartFactory kpMatchingChartPainters(
    std::shared_ptr<const PlanetPalette> palette, const DesignDocumentController* controller, const FontService* fonts)
{
    // The labels are translated already: the painters show them as they are.
    const KeyTranslator asIs = [](const QString& text) { return text; };
    // The palette is shared, but controller and fonts are captured as plain pointers, so they must
    // outlive the factory and the painters made from it. The North painter receives the mode as
    // read at this call; the South painter receives the controller itself.
    return [palette = std::move(palette), controller, fonts, asIs](std::vector<ChartCell> cells, ChartStyle style) {
        LayoutNode node;
        if (style == ChartStyle::northIndian) {
            NorthChartPainter::Inputs inputs;
            inputs.cells = std::move(cells);
            inputs.foreground = Qt::black;
            inputs.background = Qt::white;
            inputs.palette = palette;
            inputs.mode = controller ? controller->mode() : DesignMode::display;
            inputs.translate = asIs;
            inputs.fonts = fonts;
            node = painterNode(std::make_shared<NorthChartPainter>(std::move(inputs)));
        } else {
            SouthChartPainter::Inputs inputs;
            // The South painter takes its cells as a shared constant vector, the North painter by
            // value; moving avoids a copy in either case.
            inputs.cells = std::make_shared<const std::vector<ChartCell>>(std::move(cells));
            inputs.foreground = Qt::black;
            inputs.background = Qt::white;
            inputs.palette = palette;
            inputs.controller = controller;
            inputs.translate = asIs;
            inputs.textSize = 12.0;
            inputs.fonts = fonts;
            node = painterNode(std::make_shared<SouthChartPainter>(std::move(inputs)));
        }
        node.key = QStringLiteral("kp-matching-diagram");
        return node;
    };
}

} // namespace kelvora

/*
 * Builds the factories that turn chakra requests into layout nodes, each node backed by a newly
 * made painter. A factory captures its translator once and then copies what it needs out of every
 * request, converting packed colours to QColor on the way. The nodes also carry their painter as
 * fit participant. chakraInputsOf joins the wheel and Sarvatobhadra factories with page state:
 * planet colours, interactivity and language code.
 */
#include "objects/chakras/view/chakra_object_views.h"

#include "astro/astro_names.h"
#include "design/design_document_controller.h"
#include "drawing/font_service.h"
#include "drawing/planet_palette.h"
#include "drawing/view/ashtakavarga_grid_painter.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/sarvatobhadra_chakra_painter.h"
#include "drawing/view/tripataki_chakra_painter.h"
#include "objects/vedic_table_frame.h"
#include "objects/view/vedic_object_view.h"
#include "settings/translation_service.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

std::vector<QColor> coloursOf(const PlanetColours& colours)
{
    std::vector<QColor> list;
    for (quint32 colour : colours) {
        list.push_back(QColor::fromRgba(colour));
    }
    return list;
}

// One shared painter serves both as the node's painter and as its fit participant, so fitting acts
// on the same object that draws.
template <typename Painter> LayoutNode fittingPainterNode(std::shared_ptr<Painter> painter, const QString& key)
{
    LayoutNode node = painterNode(painter);
    node.fitParticipant = painter;
    node.key = key;
    return node;
}

} // namespace

ChakraViewFactory chakraWheelFactory(KeyTranslator translate)
{
    // The loops below call the translator without testing it, so the optional argument goes
    // through translatorOrService when the factory is made, not at each request.
    return [translate = translatorOrService(std::move(translate))](const ChakraViewRequest& request) {
        AshtakavargaGridPainter::Inputs inputs;
        // The model is copied without a null test: a wheel request must carry one, whereas the
        // Sarvatobhadra request may leave it out.
        inputs.data = *request.model;
        inputs.showAshtakavarga = request.sarvachancha;
        inputs.textColour = QColor::fromRgba(request.textColour);
        inputs.lineColour = QColor::fromRgba(request.lineColour);
        inputs.bodyColours = coloursOf(request.planetColours);
        // Labels are appended in index order, bodies 0 to 13 and then signs 0 to 11, so a label's
        // position in its list is its body or sign number.
        for (int body = 0; body < 14; ++body) {
            inputs.bodyLabels << translate(bodyLabel(body));
        }
        for (int sign = 0; sign < 12; ++sign) {
            inputs.signLabels << translate(signAbbreviation(sign));
        }
        inputs.interactive = request.interactive;
        return fittingPainterNode(
            std::make_shared<AshtakavargaGridPainter>(std::move(inputs)), QStringLiteral("chakra-wheel"));
    };
}

SarvatobhadraViewFactory sarvatobhadraChakraFactory(KeyTranslator translate)
{
    return [translate = std::move(translate)](const SarvatobhadraViewRequest& request) {
        FontService& fonts = fontService();
        // The family is requested only when local fonts are in use, and before the painter is
        // made.
        if (fonts.useLocalFonts()) {
            fonts.ensureLocalFamily(QStringLiteral("Noto Sans Devanagari"));
        }
        // Stays empty when the request has no model; the painter is still created and receives the
        // empty optional.
        std::optional<SarvatobhadraChartData> data;
        if (request.model) {
            data = *request.model;
        }
        return fittingPainterNode(std::make_shared<SarvatobhadraChakraPainter>(request.languageCode, std::move(data),
                                      coloursOf(request.planetColours), translate),
            QStringLiteral("chakra-sarvatobhadra"));
    };
}

TripatakiFactory tripatakiChakraFactory()
{
    return [](const std::vector<TripatakiEntry>& entries, const VedicObjectSettings& settings) {
        // The entries are copied into the painter's own entry type and held by a shared pointer,
        // so the painter does not depend on the caller's vector after this call.
        auto list = std::make_shared<std::vector<TripatakiChakraPainter::TripatakiEntry>>();
        for (const TripatakiEntry& entry : entries) {
            list->push_back({entry.sign, entry.bodies});
        }
        auto painter
            = std::make_shared<TripatakiChakraPainter>(std::move(list), QColor::fromRgba(settings.foregroundColor));
        return vedicBodyFill(settings, fittingPainterNode(painter, QStringLiteral("chakra-tripataki")));
    };
}

ChakraInputs chakraInputsOf(const VedicObjectSources& sources, KeyTranslator translate)
{
    ChakraInputs inputs;
    // Passed by copy because the next factory needs the translator too; moving it here would leave
    // that one with a moved-from value.
    inputs.wheel = chakraWheelFactory(translate);
    inputs.sarvatobhadra = sarvatobhadraChakraFactory(translate);
    if (sources.palette) {
        inputs.planetColours = sources.palette->colors;
    }
    // A page without a controller counts as display mode. Even in display mode, an active design
    // editor switches interaction off.
    const DesignMode mode = sources.controller ? sources.controller->mode() : DesignMode::display;
    inputs.interactive = mode == DesignMode::display && !designEditingActive();
    // The painters need a language code, so an empty one becomes "en".
    const QString code = translationService().currentRecord().code;
    inputs.languageCode = code.isEmpty() ? QStringLiteral("en") : code;
    return inputs;
}

} // namespace kelvora

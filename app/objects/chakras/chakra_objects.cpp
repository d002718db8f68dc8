/*
 * Turns a chart analysis into the layout of a chakra object: title items first, then one body box
 * of the object's width. Data runs from the analysis through a model builder into a request, which
 * a factory supplied by the page turns into the drawn node. The two model functions let StateError
 * out; the two content functions catch it and carry on without a model. Requests point at a model
 * held in the content function's own frame, so a factory has to finish with that pointer before it
 * returns.
 */
#include "objects/chakras/chakra_objects.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "analysis/chart_analysis.h"
#include "common/errors.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

std::vector<int> rowOf(const std::array<int, 12>& row)
{
    return {row.begin(), row.end()};
}

// The seven planets' rows of the analysis (its eighth rows are the ascendant's).
std::optional<ChakraPoints> chakraPointsOf(const ChartAnalysis& analysis)
{
    // An analysis without natal values gives no points at all, which chakraChartData passes on as
    // a null pointer instead of an empty set.
    if (!analysis.natalValues) {
        return std::nullopt;
    }
    const NatalDerivedValues& values = *analysis.natalValues;
    ChakraPoints points;
    // Each list is checked against its own size, so a short one adds fewer entries instead of
    // being read past its end. Five rows and seven tables, for example, come out as just that.
    for (std::size_t planet = 0; planet < 7; ++planet) {
        if (planet < values.binashtakVarga.size()) {
            points.rows.push_back(rowOf(values.binashtakVarga[planet].points));
        }
        if (planet < values.ashtakavargaPrastara.size()) {
            std::vector<std::vector<int>> table;
            for (const BinduRow& row : values.ashtakavargaPrastara[planet]) {
                table.push_back(rowOf(row));
            }
            points.tables.push_back(std::move(table));
        }
    }
    return points;
}

// Views a shared list without copying it, a null pointer becoming an empty span. The span owns
// nothing, so the analysis must outlive its use.
template <typename T> std::span<const T> listOf(const std::shared_ptr<const std::vector<T>>& list)
{
    return list ? std::span<const T>(*list) : std::span<const T>();
}

LayoutNode objectColumn(std::vector<LayoutNode> items, const VedicObjectSettings& settings)
{
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::center;
    column.mainAxisAlignment = MainAxisAlignment::start;
    return sizedNode(settings.width, settings.height, std::move(column));
}

// Stands in when the page gives no planet colours: the one colour fills all 14 slots.
PlanetColours uniformColours(quint32 colour)
{
    PlanetColours colours;
    colours.fill(colour);
    return colours;
}

} // namespace

ChakraModel chakraChartData(const ChartAnalysis& analysis, bool isSarvachancha)
{
    // Null reaches the builder both when no points are wanted and when they are missing, so the
    // flag has to go along to tell the two apart. The optional is a named local to keep the
    // pointer valid during the call.
    const std::optional<ChakraPoints> points = isSarvachancha ? chakraPointsOf(analysis) : std::nullopt;
    return buildChakraModel(
        listOf(analysis.natalPoints), listOf(analysis.natalCusps), isSarvachancha, points ? &*points : nullptr);
}

SarvatobhadraModel sarvatobhadraVedhaLabels(const ChartAnalysis& analysis)
{
    // Rounds down, not towards zero, so births before 1970 keep their own day: 18:00 on 31
    // December 1969 is 6 hours before the epoch and floors to day -1, a Wednesday. c_encoding
    // counts from Sunday as 0, which makes that 3.
    const auto day = std::chrono::floor<std::chrono::days>(analysis.birth.local());
    const int weekday = static_cast<int>(std::chrono::weekday(day).c_encoding());
    return sarvatobhadraVedhaLabels(listOf(analysis.natalPoints), listOf(analysis.natalCusps), weekday);
}

LayoutNode chakraObjectContent(bool sarvachancha, const VedicObjectSettings& settings,
    const VedicRenderContext& context, const ChartAnalysis* analysis, const ChakraInputs& inputs)
{
    std::optional<ChakraModel> model;
    if (analysis) {
        try {
            model = chakraChartData(*analysis, sarvachancha);
        } catch (const StateError&) {
            // A chart without its positions or ashtakavarga shows the no-data text.
        }
    }
    const QString key = sarvachancha ? QStringLiteral("sarvachanchaChakra") : QStringLiteral("sudarshanChakra");
    std::vector<LayoutNode> items = vedicTitleItems(settings, key, context);
    std::optional<LayoutNode> content;
    // Without a model the text is shown, even if there is a wheel factory. With a model but no
    // factory the content stays unset and the body box is still drawn.
    if (!model) {
        LayoutNode text = vedicCellText(context.tr(QStringLiteral("nadiNoData")), settings, context,
            vedicValueWeight(context), std::nullopt, TextAlign::center);
        text.key = QStringLiteral("chakra-no-data");
        LayoutNode centred = boxNode(std::move(text));
        centred.alignment = Alignment {0, 0};
        content = std::move(centred);
    } else if (inputs.wheel) {
        ChakraViewRequest request;
        request.model = &*model;
        request.sarvachancha = sarvachancha;
        request.textColour = settings.foregroundColor;
        request.lineColour = settings.borderColor;
        request.planetColours = inputs.planetColours.value_or(uniformColours(settings.foregroundColor));
        request.interactive = inputs.interactive;
        const double inset = settings.borderWidth + 1;
        // With a width of 300 and a border of 1 the inset is 2 and the wheel gets 296. The lower
        // bound of 0 keeps a very small object from asking for a negative size.
        content = paddingNode(Insets::all(inset),
            sizedNode(std::max(0.0, settings.width - 2 * inset), std::max(0.0, vedicBodyHeight(settings) - 2 * inset),
                inputs.wheel(request)));
    }
    LayoutNode body = sizedNode(settings.width, std::max(0.0, vedicBodyHeight(settings)), std::move(content));
    body.fill = sarvachancha ? 0xFFFFFFFF : settings.backgroundColor;
    body.border = BorderSide {settings.borderColor, settings.borderWidth};
    body.radius = settings.titleBorderRadius;
    body.clip = true;
    body.key = QStringLiteral("chakra-body");
    items.push_back(std::move(body));
    return objectColumn(std::move(items), settings);
}

LayoutNode sarvatobhadraObjectContent(const VedicObjectSettings& settings, const VedicRenderContext& context,
    const ChartAnalysis* analysis, const ChakraInputs& inputs)
{
    std::optional<SarvatobhadraModel> model;
    if (analysis) {
        try {
            model = sarvatobhadraVedhaLabels(*analysis);
        } catch (const StateError&) {
            // Drawn without the chart.
        }
    }
    std::vector<LayoutNode> items = vedicTitleItems(settings, QStringLiteral("sarvatoBhadraChakra"), context);
    std::optional<LayoutNode> content;
    // Calling an empty std::function would throw, hence the test. A missing model, by contrast,
    // doesn't stop the drawing: the request then carries null.
    if (inputs.sarvatobhadra) {
        SarvatobhadraViewRequest request;
        request.languageCode = inputs.languageCode;
        request.model = model ? &*model : nullptr;
        request.planetColours = inputs.planetColours.value_or(uniformColours(0xFF000000));
        content = sizedNode(settings.width, std::max(0.0, vedicBodyHeight(settings)), inputs.sarvatobhadra(request));
    }
    LayoutNode body = sizedNode(settings.width, std::max(0.0, vedicBodyHeight(settings)), std::move(content));
    body.key = QStringLiteral("chakra-body");
    items.push_back(std::move(body));
    return objectColumn(std::move(items), settings);
}

} // namespace kelvora

/*
 * Builds a Jamakol object: a titled frame around the chart, the positions, the calculations or one
 * of the analysis tables. The chart inputs come from the analysis, and one Jamakol state is
 * computed from them and the settings for whichever kind is shown. If no state can be had, a
 * notice scaled to the body takes the place of the content, so the object still has its frame.
 */
#include "objects/jamakol/jamakol_object.h"

#include <algorithm>

#include "analysis/chart_analysis.h"
#include "common/errors.h"
#include "drawing/text_fit.h"
#include "objects/jamakol/jamakol_chart.h"
#include "objects/object_kinds.h"
#include "objects/vedic_table_frame.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

constexpr double kUnavailableWidth = 640.0;

bool showsTitle(const Json& properties)
{
    const auto it = properties.find("showTitle");
    // Only an explicit false hides the title; a missing value or one that is not a boolean counts
    // as true.
    return it == properties.end() || !it->is_boolean() || it->get<bool>();
}

// Monday 1 .. Sunday 7 of a clock reading, mod 7: Sunday 0.
int sundayFirstWeekday(Moment local)
{
    // Rounding down to the day keeps the date right for times before 1970 too, where cutting
    // toward zero would give the next day.
    return static_cast<int>(std::chrono::weekday(std::chrono::floor<std::chrono::days>(local)).iso_encoding()) % 7;
}

} // namespace

JamakolObject jamakolObjectKind(const Json& properties)
{
    return static_cast<JamakolObject>(readIndexOrFirst(properties, "objectType", 0, memberCount<JamakolObject>() - 1));
}

std::optional<JamakolState> jamakolObjectState(const JamakolChartInputs* chart, const AppSettings* settings)
{
    // The check for empty positions also protects the call of `front()` further down.
    if (!chart || !settings || chart->positions.empty()) {
        return std::nullopt;
    }
    std::optional<TamilMonthDay> tamilDate;
    // Under `roundedVakyaMonth` the Tamil date stays empty, even if the chart has one.
    if (settings->jamakolUdayamMethod != JamakolUdayamMethod::roundedVakyaMonth && chart->tamilSolarDate) {
        const TamilSolarDate& date = *chart->tamilSolarDate;
        tamilDate = TamilMonthDay {date.month, date.day, date.monthLength};
    }
    // A number given with the question decides the arudam; without it the clock minutes do.
    const JamakolArudamMethod source
        = chart->arudamNumber ? JamakolArudamMethod::number108 : JamakolArudamMethod::clockMinutes;
    try {
        // The weekday passed is that of `localSunrise`, not that of the question's own date.
        return computeJamakolState(source, chart->arudamNumber, chart->question, chart->localQuestion,
            settings->jamakolMaandiMethod, chart->instantOf(chart->nextLocalSunrise), chart->maandiAscendant,
            chart->positions.front().longitude, settings->jamakolRingMethod, sundayFirstWeekday(chart->localSunrise),
            chart->instantOf(chart->localSunrise), chart->instantOf(chart->localSunset), tamilDate,
            settings->jamakolUdayamMethod);
    } catch (const ArgumentError&) {
        // Inputs rejected with an `ArgumentError` end as "no state", which the caller shows as a
        // notice; other exceptions pass through.
        return std::nullopt;
    }
}

LayoutNode jamakolUnavailableView(
    const QString& text, QSizeF body, const JamakolContext& context, TextMeasurer* measurer)
{
    const TextStyle style = context.style(context.baseStyle.fontSize.value_or(16.0), 400);
    LayoutNode paragraph = textNode(text, style, TextAlign::center);
    // Without a measurer the text is taken to be one line high: 16 × 1.2 = 19.2 at the default
    // size.
    double height = style.fontSize.value_or(16.0) * 1.2;
    if (measurer) {
        TextMeasurer::Params params;
        params.align = TextAlign::center;
        height = measurer->measure(paragraph.text, params, kUnavailableWidth).height();
    }
    // The smaller ratio wins, so the text fits both ways. A body of 320 by 200 and a text 40 high
    // give min(0.5, 5) = 0.5. The floor of 1 on the height prevents a division by zero.
    const double scale
        = std::max(0.0, std::min(body.width() / kUnavailableWidth, body.height() / std::max(1.0, height)));
    LayoutNode scaled = scaledNode(sizedNode(kUnavailableWidth, std::nullopt, std::move(paragraph)), scale);
    LayoutNode box = boxNode(std::move(scaled));
    box.alignment = Alignment {0, 0};
    box.key = QStringLiteral("jamakol-unavailable");
    return box;
}

LayoutNode buildJamakolObject(const DesignObject& object, const JamakolObjectInputs& inputs)
{
    const JamakolObject kind = jamakolObjectKind(object.properties);
    const bool title = showsTitle(object.properties);

    const VedicObjectSettings frame = themedObjectFrame(inputs.colors, object.width, object.height, title);
    TitledObjectBody titled = titledObjectBody(frame, memberName(kind), inputs.titleContext);
    // Read here because `titled` is moved away in the last line.
    const QSizeF inner(std::max(0.0, object.width - 2.0), std::max(0.0, titled.bodyHeight - 2.0));

    const std::optional<JamakolChartInputs> chart = jamakolChartInputsOf(inputs.analysis);
    const std::optional<JamakolState> state = jamakolObjectState(chart ? &*chart : nullptr, inputs.settings);
    const JamakolContext& context = inputs.context;
    LayoutNode content;
    // A state exists only if the chart inputs did, so the other branch may dereference `chart`
    // without a check of its own.
    if (!state) {
        // The vakya notice needs natal details as well; without a calculated chart the general one
        // is shown.
        const bool vakya = inputs.settings && inputs.analysis && inputs.analysis->natalDetails
            && inputs.settings->jamakolUdayamMethod == JamakolUdayamMethod::roundedVakyaMonth;
        content = jamakolUnavailableView(
            context.tr(vakya ? QStringLiteral("vakyaUnavailable") : QStringLiteral("jamakolUnavailable")), inner,
            context, inputs.measurer);
    } else {
        switch (kind) {
        case JamakolObject::jamakolChart:
            content = buildJamakolChartGrid(inner, *state, *chart, context);
            break;
        case JamakolObject::jamakolPositions:
            content = buildJamakolPositionsTable(*state, context);
            break;
        case JamakolObject::jamakolCalculations:
            content = formatJamakolDetails(*state, *chart, context);
            break;
        default:
            content = buildJamakolAnalysisTable(object.properties, *state, *chart, kind, context);
            break;
        }
        // The chart is already laid out for the whole inner area; the tables are put in a column
        // that starts at the top and stretches them to the full width.
        if (kind != JamakolObject::jamakolChart) {
            content = columnNode({std::move(content)});
            content.crossAxisAlignment = CrossAxisAlignment::stretch;
            content.mainAxisAlignment = MainAxisAlignment::start;
        }
    }
    return titledObjectColumn(std::move(titled), frame, std::move(content), QStringLiteral("jamakol-body"));
}

} // namespace kelvora

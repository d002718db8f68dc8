/*
 * Builds one record per house from the chart and its planets' shadbala, then draws the records as
 * a table whose columns are the houses. Control runs from the chart analysis to the chart input,
 * on to the records, the table and finally the frame. Strengths that cannot be known travel as
 * empty optionals and become the solar-event text only when a cell is written. The drishti row is
 * recomputed from the stored aspects, so the Jupiter weight passed for drawing has to be the one
 * used for the totals.
 */
#include "objects/strength/house_strength_table.h"

#include <cmath>
#include <functional>

#include "analysis/current_chart_analysis.h"
#include "astro/astro_names.h"
#include "common/number_format.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"
#include "vedic/bhava_bala.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// The whole degree within the sign, truncated: 29.999 is 29, never 30.
int wholeDegreeInSign(double longitude)
{
    // Floor rather than truncation brings negative longitudes into 0 to 30 as well: -10 gives -10
    // + 30 = 20, and 95.7 gives 95.7 - 90 = 5.7, shown as 5.
    const double inSign = longitude - 30.0 * std::floor(longitude / 30.0);
    return static_cast<int>(std::floor(inSign));
}

} // namespace

double houseDrishtiBala(const HouseStrengthRecord& house, JupiterDrikBala weight)
{
    return drishtiTerm(house.aspects, weight);
}

namespace {

// Serves both public overloads: V is a plain or an optional double, and either converts to the
// optional `lordStrength` and `total`, so an unknown value stays unknown instead of turning into
// 0.
template <typename V>
std::array<HouseStrengthRecord, 12> recordsOf(
    const ChartStrengthInput& chart, const std::array<ShadbalaValues<V>, 7>& shadbala)
{
    const std::array<BhavaBalaValues<V>, 12> bala = bhavaBalaOfChart(chart, shadbala);
    std::array<HouseStrengthRecord, 12> houses;
    for (int h = 0; h < 12; ++h) {
        const auto i = static_cast<std::size_t>(h);
        HouseStrengthRecord& house = houses[i];
        house.house = h;
        house.longitude = chart.cuspLongitudes[i];
        // Reads the longitude stored in the line before, so the order of these two assignments
        // matters.
        house.aspects = aspectsOnHouse(chart.planetLongitudes, house.longitude);
        house.lordStrength = bala[i].lordStrength;
        house.digBala = bala[i].digBala;
        house.total = bala[i].total;
    }
    return houses;
}

} // namespace

std::array<HouseStrengthRecord, 12> houseStrengthRecords(
    const ChartStrengthInput& chart, const std::array<ShadbalaComponents, 7>& shadbala)
{
    return recordsOf(chart, shadbala);
}

std::array<HouseStrengthRecord, 12> houseStrengthRecords(
    const ChartStrengthInput& chart, const std::array<KnownShadbalaComponents, 7>& shadbala)
{
    return recordsOf(chart, shadbala);
}

LayoutNode houseTable(const VedicObjectSettings& settings, const std::array<HouseStrengthRecord, 12>& houses,
    JupiterDrikBala weight, const VedicRenderContext& context)
{
    using Value = std::function<QString(const HouseStrengthRecord&)>;
    // One spec is one table row: `value` yields the text for a house, `fill` tints the whole row,
    // `valueWeight` applies to the twelve houses but not to the label, and `rule` draws the border
    // rule below.
    struct RowSpec {
        QString label;
        Value value;
        int valueWeight;
        std::optional<quint32> fill;
        bool rule;
    };
    const QString unavailable = context.tr(QString::fromLatin1(kSolarEventUnavailableKey));
    // Returns the translated text for a missing value; the cell builder below recognises it by
    // comparing with the same string.
    const auto strength = [&](const std::optional<double>& value) { return value ? fixed(*value, 2) : unavailable; };
    const quint32 headerTint = vedicHeaderTint(context);
    const quint32 degreeTint = vedicOddRowTint(context);
    const std::vector<RowSpec> specs = {
        {QStringLiteral(" "), [&](const HouseStrengthRecord& h) { return context.tr(cuspLabel(h.house)); }, 700,
            headerTint, true},
        {context.tr(QStringLiteral("Sign")),
            [&](const HouseStrengthRecord& h) { return context.tr(signAbbreviation(signIndexOfValue(h.longitude))); },
            500, std::nullopt, false},
        {context.tr(QStringLiteral("Degree")),
            [&](const HouseStrengthRecord& h) { return context.tr(QString::number(wholeDegreeInSign(h.longitude))); },
            500, degreeTint, true},
        {context.tr(QStringLiteral("fromLord")), [&](const HouseStrengthRecord& h) { return strength(h.lordStrength); },
            500, std::nullopt, false},
        {context.tr(QStringLiteral("digBala")), [](const HouseStrengthRecord& h) { return fixed(h.digBala, 2); }, 500,
            std::nullopt, false},
        {context.tr(QStringLiteral("drishti")),
            [weight](const HouseStrengthRecord& h) { return fixed(houseDrishtiBala(h, weight), 2); }, 500, std::nullopt,
            false},
        {context.tr(QStringLiteral("total")), [&](const HouseStrengthRecord& h) { return strength(h.total); }, 700,
            std::nullopt, false},
    };
    std::vector<std::vector<LayoutNode>> rows;
    for (const RowSpec& spec : specs) {
        const std::optional<BorderSide> rule
            = spec.rule ? std::optional(vedicBorderRule(settings)) : std::optional<BorderSide>();
        // The column number only selects the padding, wider for the label in column 0.
        auto cell = [&](const QString& text, int column, int fontWeight) {
            const Insets padding = column == 0 ? Insets {5, 1, 5, 1} : Insets {3, 1, 3, 1};
            LayoutNode content = vedicCellText(text, settings, context, fontWeight);
            if (text == unavailable) {
                // One line, cut short: the row keeps the height of the rows of figures.
                content.softWrap = false;
                content.ellipsis = true;
            }
            return vedicCell(std::move(content), {padding, spec.fill, rule, {}});
        };
        std::vector<LayoutNode> cells;
        cells.push_back(cell(spec.label, 0, 700));
        // Houses 0 to 11 fill columns 1 to 12, behind the label.
        for (int h = 0; h < 12; ++h) {
            cells.push_back(cell(spec.value(houses[static_cast<std::size_t>(h)]), h + 1, spec.valueWeight));
        }
        rows.push_back(std::move(cells));
    }
    // Thirteen widths for the label and twelve houses; a change in the number of cells needs a
    // change here too.
    std::vector<double> widths {1.5};
    widths.insert(widths.end(), 12, 1.0);
    LayoutNode column = columnNode({vedicTable(std::move(rows), widths)});
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    return column;
}

LayoutNode bhavaBalaTableObject(const VedicObjectSettings& settings, const std::array<HouseStrengthRecord, 12>& houses,
    JupiterDrikBala weight, const VedicRenderContext& context)
{
    LayoutNode table = houseTable(settings, houses, weight, context);
    // The offset is the title's height plus 2 plus the gap, and applies only when the title is
    // hidden; with a title the table is handed to the frame as it is.
    if (!settings.showTitle) {
        table = paddingNode({0, vedicTitleHeight(settings) + 2.0 + kVedicTitleGap, 0, 0}, std::move(table));
    }
    return vedicTableFrame(settings, QStringLiteral("bhavabalaTable"), context, std::move(table));
}

LayoutNode vedicObjectBhavaBala(const VedicObjectSettings& settings, const ChartAnalysis& analysis,
    const AppSettings& appSettings, const VedicRenderContext& context)
{
    // With neither form of shadbala there is nothing to compute from: a day without sunrise gets
    // the frame that says so, any other cause an empty frame.
    if (!analysis.natalShadbala && !analysis.natalShadbalaWhereKnown) {
        return natalDayWithoutSunrise(analysis)
            ? vedicSolarEventUnavailableFrame(settings, QStringLiteral("bhavabalaTable"), context)
            : vedicTableFrame(settings, QStringLiteral("bhavabalaTable"), context, std::nullopt);
    }
    const ChartStrengthInput chart = chartStrengthInputOf(analysis, appSettings);
    // The complete shadbala takes precedence. If it is absent, the return above guarantees that
    // the partial one is present, so the dereference holds.
    const std::array<HouseStrengthRecord, 12> houses = analysis.natalShadbala
        ? houseStrengthRecords(chart, *analysis.natalShadbala)
        : houseStrengthRecords(chart, *analysis.natalShadbalaWhereKnown);
    // The weight comes from the same chart input the records were built from, which keeps the
    // drishti row in step with the term inside the total.
    return bhavaBalaTableObject(settings, houses, chart.settings.jupiterDrikBala, context);
}

} // namespace kelvora

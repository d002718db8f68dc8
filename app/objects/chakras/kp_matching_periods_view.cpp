/*
 * Lays out the KP matching page for two people as a tree of layout nodes: names with ages, both
 * charts with an optional summary between them, the running periods and three comparison tables.
 * kpMatchingPeriodsView checks its input, then adds the rows from top to bottom, with helpers that
 * return nodes or texts and keep no state. One reference moment feeds the ages, the periods and
 * the KP table, so they all speak of the same time. Drawing a chart is left to the factory passed
 * in, which receives cells whose labels are already translated and marked.
 */
#include "objects/chakras/kp_matching_periods_view.h"

#include <span>

#include <QDate>
#include <QTime>

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "common/calendar_age.h"
#include "common/errors.h"
#include "objects/chakras/dasa_porutham_table.h"
#include "objects/chakras/koota_table.h"
#include "objects/chakras/kp_match_table.h"
#include "objects/chakras/six_by_eight_table.h"
#include "objects/charts/chart_kind_placements.h"

namespace kelvora {

namespace {

// A chart, the middle panel and the second chart take 455 + 190 + 455 = 1100 across. The rows of
// ages and periods leave a gap as wide as the middle panel, so each person's texts stay in line
// with that person's chart.
constexpr double kPersonWidth = 455.0;
constexpr double kMiddleWidth = 190.0;
constexpr double kChartHeight = 390.0;
constexpr quint32 kSectionBorder = 0xFF9E9E9E; // grey 158 of 255

// Shown for a period level that has nothing running.
const QString kDash = QStringLiteral("\u2014");

KeyTranslator translatorOf(const VedicRenderContext& context)
{
    return context.translator();
}

LayoutNode styledText(const QString& text, const VedicRenderContext& context, double size, int weight,
    TextAlign align = TextAlign::center)
{
    TextStyle style;
    style.color = context.themeBaseColor;
    style.fontSize = size;
    style.fontWeight = weight;
    return textNode(text, style, align);
}

// The lord key of a Vimshottari period: 0 "ketu" … 8 "mercury"; empty outside.
QString periodLordKey(std::int64_t lord)
{
    // The range is checked on the 64-bit value before the cast, so a large number cannot shrink
    // into a valid lord.
    return lord >= 0 && lord < 9 ? vimshottariLordKey(static_cast<int>(lord)) : QString();
}

// Prints the date as the moment holds it. The offset is 0 because these moments already carry
// local clock time, and a second shift could move the day. The 7th of March 1994 gives
// "07/03/1994", or "03/07/1994" with the month first.
QString periodDate(Moment moment, bool monthFirstDate)
{
    const LocalDateTime clock = localDateTime(moment, 0);
    const QString day = QStringLiteral("%1").arg(static_cast<unsigned>(clock.date.day()), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(static_cast<unsigned>(clock.date.month()), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(static_cast<int>(clock.date.year()), 4, 10, QLatin1Char('0'));
    return monthFirstDate ? month + QLatin1Char('/') + day + QLatin1Char('/') + year
                          : day + QLatin1Char('/') + month + QLatin1Char('/') + year;
}

// Starts count as inside, ends as outside, so a boundary moment belongs to the later period.
const VimshottariPeriod* runningAt(std::span<const VimshottariPeriod> periods, Moment reference)
{
    // Returns the first match, or null for an empty list or a reference outside all periods. The
    // pointer leads into the caller's list and lasts only as long as that list.
    for (const VimshottariPeriod& period : periods) {
        if (period.start <= reference && period.end > reference) {
            return &period;
        }
    }
    return nullptr;
}

LayoutNode sized(double width, std::optional<double> height, LayoutNode child)
{
    return sizedNode(width, height, std::move(child));
}

// Birth date and time, the ascendant's sign and the Moon's nakshatra of an analysis.
LayoutNode chartSummary(const ChartAnalysis& analysis, double width, bool monthFirstDate,
    const VedicRenderContext& context, const QString& name = {})
{
    const LocalDateTime clock = localDateTime(analysis.birth.local(), 0);
    std::vector<LayoutNode> lines;
    // Without a name the title line is left out, as both callers on this page do.
    if (!name.isEmpty()) {
        LayoutNode title = styledText(name, context, 14, 700);
        title.maxLines = 1;
        title.ellipsis = true;
        lines.push_back(std::move(title));
    }
    lines.push_back(styledText(periodDate(analysis.birth.local(), monthFirstDate), context, 13, 500));
    lines.push_back(styledText(QStringLiteral("%1:%2:%3")
                                   .arg(clock.hour, 2, 10, QLatin1Char('0'))
                                   .arg(clock.minute, 2, 10, QLatin1Char('0'))
                                   .arg(clock.second, 2, 10, QLatin1Char('0')),
        context, 13, 500));
    // The ascendant line needs cusps and the Moon line needs at least two bodies; when either is
    // missing its line is dropped and the rest of the summary remains.
    if (analysis.natalCusps && !analysis.natalCusps->empty()) {
        // Each sign spans 30 degrees and counts from 0: a cusp at 95 gives 3, Cancer. The
        // remainder brings a value of exactly 360 back to 0.
        const int sign = static_cast<int>(analysis.natalCusps->front().kpCusp / 30.0) % 12;
        lines.push_back(
            styledText(context.tr(QStringLiteral("asc")) + QStringLiteral(": ") + context.tr(signNameKey(sign)),
                context, 13, 400));
    }
    if (analysis.natalPoints && analysis.natalPoints->size() > 1) {
        // The Moon is body 1. The circle has 27 equal parts, so a longitude of 100 gives 100 * 27
        // / 360 = 7.5 and index 7. Multiplying first avoids dividing by the rounded width of one
        // part.
        const int nakshatra = static_cast<int>((*analysis.natalPoints)[1].longitude * 27.0 / 360.0) % 27;
        lines.push_back(
            styledText(context.tr(QStringLiteral("moon")) + QStringLiteral(": ") + context.tr(nakshatraKey(nakshatra)),
                context, 13, 400));
    }
    LayoutNode column = columnNode(std::move(lines), 2);
    // The column is only as tall as its lines, which lets the box around it centre the whole
    // block.
    column.mainAxisMax = false;
    column.crossAxisAlignment = CrossAxisAlignment::stretch; // each line centred in the panel
    return sized(width, std::nullopt, std::move(column));
}

QString sexKeySuffix(bool male)
{
    return male ? QStringLiteral("Male") : QStringLiteral("Female");
}

LayoutNode personChart(const ChartAnalysis& analysis, bool male, const KpMatchingPeriodsInput& input,
    const VedicRenderContext& context, const KpMatchingChartFactory& chart)
{
    // The cells are prepared for the same style that the factory is told to draw; the two have to
    // agree, since the placement differs by style.
    LayoutNode diagram
        = chart(kpMatchingChartCells(analysis, input.chartStyle, translatorOf(context)), input.chartStyle);
    LayoutNode framed = boxNode(std::move(diagram));
    framed.border = BorderSide {0xFF000000, 1.0};
    std::vector<LayoutNode> layers {sized(kPersonWidth, kChartHeight, std::move(framed))};
    // The South grid leaves its middle free; the North diamond has a house there.
    if (input.chartStyle == ChartStyle::southIndian) {
        LayoutNode centre = boxNode(chartSummary(analysis, 245.0, input.monthFirstDate, context));
        centre.alignment = Alignment {0, 0};
        // Added after the framed chart so that it lies on top of it.
        layers.push_back(std::move(centre));
    }
    LayoutNode stack = sized(kPersonWidth, kChartHeight, stackNode(std::move(layers)));
    stack.key = QStringLiteral("kp-matching-chart-") + sexKeySuffix(male);
    return stack;
}

LayoutNode periodsColumn(
    const ChartAnalysis& analysis, bool male, const KpMatchingPeriodsInput& input, const VedicRenderContext& context)
{
    static const QString levels[] = {QStringLiteral("dasa"), QStringLiteral("bhukti"), QStringLiteral("anthra")};
    // The values come in the order dasa, bhukti, anthra, the same as the levels above, and are
    // paired with them by position.
    const std::array<QString, 3> values
        = kpMatchingPeriodValues(&analysis, input.reference, input.monthFirstDate, translatorOf(context));
    std::vector<LayoutNode> lines;
    for (int level = 0; level < 3; ++level) {
        lines.push_back(styledText(context.tr(levels[level]) + QStringLiteral(": ") + values[level], context, 16, 400));
    }
    LayoutNode column = sized(kPersonWidth, std::nullopt, columnNode(std::move(lines), 2));
    // The sized node wraps the column, so the flag has to go to its only child and not to the
    // wrapper.
    column.children.front().mainAxisMax = false;
    column.key = QStringLiteral("kp-matching-periods-") + sexKeySuffix(male);
    return column;
}

LayoutNode sectionTitle(const QString& key, const VedicRenderContext& context)
{
    LayoutNode box = boxNode(styledText(context.tr(key), context, 20, 700));
    box.border = BorderSide {kSectionBorder, 1.0};
    box.padding = Insets::symmetric(0, 3);
    box.key = QStringLiteral("kp-matching-title-") + key;
    return box;
}

LayoutNode section(const QString& key, LayoutNode panel, const VedicRenderContext& context)
{
    LayoutNode column = columnNode({sectionTitle(key, context), std::move(panel)});
    // Stretches the title's bordered box to the width of the panel below it.
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    return column;
}

} // namespace

// Walks down one level at a time: the main period running at the reference is printed, then its
// sub-periods are searched, then theirs. The lists are viewed through spans and not copied, so the
// analysis must stay alive during the call.
std::array<QString, 3> kpMatchingPeriodValues(
    const ChartAnalysis* analysis, Moment reference, bool monthFirstDate, const KeyTranslator& translate)
{
    // Every level starts as a dash, so a missing analysis or missing periods give three dashes:
    // the span stays empty and the first search finds nothing.
    std::array<QString, 3> values {kDash, kDash, kDash};
    std::span<const VimshottariPeriod> periods;
    if (analysis && analysis->vimshottariPeriods) {
        periods = analysis->vimshottariPeriods->mainPeriods();
    }
    for (QString& value : values) {
        const VimshottariPeriod* period = runningAt(periods, reference);
        if (!period) {
            // Deeper levels depend on this one, so the search ends here and they keep their
            // dashes. With a dasa running but no bhukti found, the result is one period and two
            // dashes.
            break;
        }
        value = translate(periodLordKey(period->lord)) + QStringLiteral("  ")
            + periodDate(period->start, monthFirstDate) + QStringLiteral(" - ")
            + periodDate(period->end, monthFirstDate);
        // The next pass searches only inside the period just found, so the three values always
        // nest.
        periods = period->subPeriods;
    }
    return values;
}

QString kpMatchingAgeText(const ChartRecord& record, Moment reference, const KeyTranslator& translate)
{
    // The stored form, whatever order the user reads dates in.
    const QDate birthDate = QDate::fromString(record.date, QStringLiteral("dd/MM/yyyy"));
    const QTime birthTime = QTime::fromString(record.time, QStringLiteral("HH:mm:ss"));
    // Date and time must both parse or the text is empty, although the age itself is counted from
    // the dates alone.
    if (!birthDate.isValid() || !birthTime.isValid()) {
        return {};
    }
    // Only the calendar day of the reference is used, read without an offset because it is already
    // local.
    const LocalDateTime clock = localDateTime(reference, 0);
    const QDate on(static_cast<int>(clock.date.year()), static_cast<int>(static_cast<unsigned>(clock.date.month())),
        static_cast<int>(static_cast<unsigned>(clock.date.day())));
    const CalendarAge age = ageBetween(birthDate, on);
    // Each arg fills the lowest marker still open, so the calls must follow the order on screen:
    // "31 years 4 months 12 days".
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(age.years)
        .arg(translate(QStringLiteral("years")))
        .arg(age.months)
        .arg(translate(QStringLiteral("months")))
        .arg(age.days)
        .arg(translate(QStringLiteral("days")));
}

LayoutNode computeKpMatchingAges(const ChartRecord& record, Moment reference, const VedicRenderContext& context)
{
    LayoutNode name = styledText(record.name, context, 19, 700, TextAlign::start);
    name.maxLines = 1;
    name.ellipsis = true;
    name.key = QStringLiteral("kp-matching-name-") + record.sex;
    LayoutNode age
        = styledText(kpMatchingAgeText(record, reference, translatorOf(context)), context, 16, 400, TextAlign::end);
    // The name takes the space the age leaves over, so a long name is cut with an ellipsis while
    // the age stays whole.
    return rowNode({expanded(std::move(name)), std::move(age)}, 8);
}

std::vector<ChartCell> kpMatchingChartCells(
    const ChartAnalysis& analysis, ChartStyle style, const KeyTranslator& translate)
{
    std::vector<ChartPoint> bodies;
    for (const ChartPoint& point : analysis.pointsOf(ChartLayer::natal)) {
        // Keeps Sun to Saturn and the two nodes, 0 to 8; other points of the layer do not reach
        // the chart.
        if (point.index >= 0 && point.index <= 8) {
            bodies.push_back(point);
        }
    }
    const std::vector<HouseCusp>& houses = analysis.cuspsOf(ChartLayer::natal);
    // The South style gets its cells by sign position and any other style through the general
    // placement; both work from the same bodies and cusps.
    std::vector<ChartCell> cells = style == ChartStyle::southIndian
        ? positionsForChartKind(false, QStringLiteral("lagna"), bodies, houses, false)
        : chartKindPlacements(false, QStringLiteral("lagna"), bodies, houses, false);
    for (ChartCell& cell : cells) {
        for (ChartCellBody& body : cell.bodies) {
            bool marked = false;
            for (const ChartPoint& point : bodies) {
                // Compares untranslated keys, so it has to run before the label is replaced below.
                // The kind must match as well as the label; a body that matches no point is
                // translated without a mark.
                if (body.labelKey == bodyLabel(point.index) && body.kind == bodyKindOfIndex(point.index)) {
                    // Rahu and Ketu always move backward; only Sun to Saturn take the mark.
                    marked = point.index < 7 && point.retrograde;
                    break;
                }
            }
            // From here on the label is finished display text and no longer a key, so it must not
            // be translated or looked up again.
            body.labelKey = translate(body.labelKey) + (marked ? QStringLiteral("R") : QString());
        }
    }
    return cells;
}

LayoutNode kpMatchingPeriodsView(
    const KpMatchingPeriodsInput& input, const VedicRenderContext& context, const KpMatchingChartFactory& chart)
{
    const MatchmakingCharts& pair = input.pair;
    // All four pointers are dereferenced below without further checks: the records give names and
    // birth data, the analyses the charts and periods.
    if (!pair.boyChart || !pair.girlChart || !pair.boyAnalysis || !pair.girlAnalysis) {
        throw ArgumentError(QStringLiteral("The KP matching page needs both charts and their analyses"));
    }
    const ChartAnalysis& boy = *pair.boyAnalysis;
    const ChartAnalysis& girl = *pair.girlAnalysis;
    const auto gap = [](double width) { return sizedNode(width, 0.0); };
    const auto vertical = [](double height) { return sizedNode(std::nullopt, height); };

    std::vector<LayoutNode> page;
    page.push_back(
        rowNode({sized(kPersonWidth, std::nullopt, computeKpMatchingAges(*pair.boyChart, input.reference, context)),
            gap(kMiddleWidth),
            sized(kPersonWidth, std::nullopt, computeKpMatchingAges(*pair.girlChart, input.reference, context))}));
    page.push_back(vertical(6));

    // An empty box stands in when there is no middle analysis, and the fixed size around it keeps
    // the girl's chart in its place.
    LayoutNode middle = boxNode();
    if (input.middle) {
        middle = boxNode(chartSummary(*input.middle, kMiddleWidth, input.monthFirstDate, context));
        middle.alignment = Alignment {0, 0};
    }
    page.push_back(sized(kKpMatchingPageWidth, kChartHeight,
        rowNode({personChart(boy, true, input, context, chart), sized(kMiddleWidth, kChartHeight, std::move(middle)),
            personChart(girl, false, input, context, chart)})));
    page.push_back(vertical(12));

    page.push_back(rowNode(
        {periodsColumn(boy, true, input, context), gap(kMiddleWidth), periodsColumn(girl, false, input, context)}));
    page.push_back(vertical(18));

    // Names come from the records and bodies from the analyses, the boy's first in both.
    const MatchPair moons {
        pair.boyChart->name, pair.girlChart->name, boy.pointsOf(ChartLayer::natal), girl.pointsOf(ChartLayer::natal)};
    // The first table gets 8 parts of the free width and the second 3, so of 1100 units left over
    // they would take 800 and 300.
    LayoutNode sections = rowNode(
        {expanded(section(QStringLiteral("dasaPoortham"), dasaPoruthamTable(moons, context), context), 8),
            expanded(section(QStringLiteral("sixbyeight"),
                         sixByEightTable(
                             {pair.boyChart->name, pair.girlChart->name, pair.boyAnalysis, pair.girlAnalysis, true},
                             context),
                         context),
                3)},
        6);
    // The two tables can differ in height; aligning at the start keeps their titles on one line.
    sections.crossAxisAlignment = CrossAxisAlignment::start;
    page.push_back(std::move(sections));
    page.push_back(vertical(8));

    // The reference goes in as the present, so the last KP test looks up its running lords at the
    // same moment as the period columns above.
    const KpMatchCharts kp {
        pair.boyChart->name, pair.girlChart->name, pair.boyAnalysis, pair.girlAnalysis, input.reference};
    page.push_back(section(QStringLiteral("kpDasaPorutham"), kpMatchComparisonTable(kp, context), context));

    LayoutNode column = columnNode(std::move(page));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    // Fixes the page width here, which gives the stretched rows and tables a definite width to
    // fill; the height follows the content.
    LayoutNode root = sized(kKpMatchingPageWidth, std::nullopt, std::move(column));
    root.key = QStringLiteral("kp-matching-page");
    return root;
}

} // namespace kelvora

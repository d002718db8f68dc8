/*
 * Turns the stored settings of a Nadi object and a chart analysis into the node tree that is drawn
 * for it. buildNadiObjectView drives the work: nadiSourceData gathers bodies and cusps,
 * nadiCoordinatesOf computes the rows, nadiTableModel makes the cells, layoutNadiTable finds the
 * row height and font size, and nadiTableNode builds the nodes from them. A chart member with data
 * leaves this path early and hands a request to the diagram factory. Body numbers double as
 * indices into the longitudes, so positions must stay in body order from zero. nadiActionKey and
 * nadiActionOf translate between tap targets and node keys.
 */
#include "objects/nadi/nadi_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/kp/kp_object.h"
#include "objects/kp/kp_table_frame.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// Bodies are numbered 0 to 11; nadiSourceData drops points from 12 upward.
constexpr int kBodies = 12; // Sun to Pluto
// Each step halves the search range: for a row 30 high, the range of 29.9 shrinks to less than
// 0.001 after 15 steps.
constexpr int kFitSteps = 15;
// Stands in the aspects table where there is no mark. addActions compares cell texts with it to
// leave those cells without a tap.
const QString kNone = QStringLiteral("\u2014");

QString shortLabel(int body, const VedicRenderContext& context)
{
    return vedicKeyText(bodyLabel(body), context);
}

QString joined(const std::vector<int>& houses)
{
    QStringList parts;
    for (const int h : houses) {
        parts << QString::number(h);
    }
    return parts.join(QLatin1Char(','));
}

// These cells have no body, so they are drawn in the plain foreground colour and addActions skips
// them.
std::vector<NadiCell> headerCells(const std::vector<QString>& keys, const VedicRenderContext& context)
{
    std::vector<NadiCell> cells;
    for (const QString& key : keys) {
        cells.push_back({context.tr(key), std::nullopt, std::nullopt});
    }
    return cells;
}

// The action stays empty here; addActions fills it in later, when the cell's row and column are
// known.
NadiCell cell(QString text, std::optional<int> body = std::nullopt)
{
    return {std::move(text), body, std::nullopt};
}

// Taps: a body cell opens its body; otherwise the first three cells of a cusp row open the cusp,
// and a mark of the aspects table opens the row's caster.
void addActions(NadiTableModel& model, KPChartSource source)
{
    for (size_t r = 0; r < model.rows.size(); ++r) {
        for (size_t c = 0; c < model.rows[r].size(); ++c) {
            NadiCell& item = model.rows[r][c];
            if (r == 0 && !item.body) {
                continue; // a header without a body is only a name
            }
            // The body test comes first, so a cell with a body opens that body in every table, the
            // column headings of the aspects table included.
            if (item.body) {
                item.action = NadiAction {source, false, *item.body};
            } else if (model.member == NadiObject::nadiCuspalPositions && c < 3) {
                // Row 0 is the header, so row 4 stands for cusp 3.
                item.action = NadiAction {source, true, static_cast<int>(r) - 1};
            } else if (model.member == NadiObject::nadiAspects && c > 0 && item.text != kNone) {
                // A mark has no body of its own; the caster is the body of the first cell in its
                // row.
                if (const std::optional<int> caster = model.rows[r][0].body) {
                    item.action = NadiAction {source, false, *caster};
                }
            }
        }
    }
}

TextSpan spanOf(const QString& text, const TextStyle& style)
{
    return TextSpan {text, style, {}, false};
}

// Size, weight and colour replace those of the base, and the rest, such as the family, is kept.
// nadiTextFits and nadiTableNode both style their cells through here, so that measuring and
// drawing start from the same base.
TextStyle cellStyle(const TextStyle& base, double size, int weight, quint32 color)
{
    TextStyle style = base;
    style.fontSize = size;
    style.fontWeight = weight;
    style.color = color;
    return style;
}

} // namespace

NadiObjectState nadiObjectStateOf(const DesignObject& object, const ObjectBuildContext& build)
{
    NadiObjectState state;
    // Numbers are clamped before the lookup, so a member added at the end of either enum cannot be
    // reached until its upper limit here is raised. The fallback covers an index that has no
    // member.
    state.member = memberAt<NadiObject>(readClampedIndex(object.properties, "objectType", 0, 5))
                       .value_or(NadiObject::nadiCoordinates);
    state.source = memberAt<KPChartSource>(readClampedIndex(object.properties, "sourceType", 0, 4))
                       .value_or(KPChartSource::natal);
    state.frame = vedicObjectSettingsOf(object, build);
    return state;
}

NadiSourceData nadiSourceData(KPChartSource source, const ChartAnalysis* analysis)
{
    NadiSourceData data;
    if (!analysis) {
        return data;
    }
    try {
        for (const ChartPoint& point : kpSourcePositions(source, *analysis)) {
            if (point.index < kBodies) {
                data.positions.push_back(point);
            }
        }
        const std::span<const HouseCusp> cusps = kpSourceCusps(source, *analysis);
        data.cusps.assign(cusps.begin(), cusps.end());
    } catch (const StateError&) {
        // Positions may already have been collected when the cusps turn out to be unavailable.
        // Returning a fresh value drops them, so that a failure leaves both lists empty.
        return {};
    }
    return data;
}

// Keeps one entry per position in the same order, so entry n is the longitude of body n as long as
// the positions run from body 0 without gaps. nadiTableModel and the dialogs index by body and
// rely on this.
std::vector<double> nadiLongitudes(const NadiSourceData& data)
{
    std::vector<double> longitudes;
    for (const ChartPoint& point : data.positions) {
        longitudes.push_back(point.longitude);
    }
    return longitudes;
}

// The longitudes, stars and subs run parallel to data.positions: entry n of each is about the same
// point. Nine positions with 12 cusps are enough for rows, while 8 positions or 11 cusps give an
// empty result, which buildNadiObjectView shows as missing data.
std::vector<NadiCoordinates> nadiCoordinatesOf(const NadiSourceData& data)
{
    if (data.positions.size() <= 8 || data.cusps.size() != 12) {
        return {};
    }
    std::vector<double> cusps;
    for (const HouseCusp& cusp : data.cusps) {
        cusps.push_back(cusp.kpCusp);
    }
    std::vector<int> stars;
    std::vector<int> subs;
    for (const ChartPoint& point : data.positions) {
        stars.push_back(pointStarLord(point));
        subs.push_back(pointSubLord(point));
    }
    return computeNadiCoordinates(cusps, nadiLongitudes(data), stars, subs);
}

NadiPositionTexts nadiPositionTexts(double longitude)
{
    // Whole seconds, whatever the angle setting of the other tables.
    return {signAbbreviation(shownSignIndex(longitude, false)), formatAngleDms(longitude, false, false)};
}

QString nadiObjectTitle(
    NadiObject member, KPChartSource source, const ChartRecord* record, const VedicRenderContext& context)
{
    return kpTableTitle(memberName(member), kpTableSourceKey(source, record), context);
}

// The three texts are filled in by one call, so a percent sign inside a name is not taken for a
// place marker, and %4 is left for the number. Body 4 ends in body:4 and cusp 3 in cusp:3.
QString nadiActionKey(const NadiAction& action)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(QLatin1String(kNadiActionScheme), memberName(action.source),
            action.cusp ? QStringLiteral("cusp") : QStringLiteral("body"))
        .arg(action.index);
}

// Reads back what nadiActionKey writes. A key with another scheme, a missing part, an unknown
// source, a third part other than body or cusp, or an index outside 0 to 11 gives none, so the
// function can also be asked about keys of other nodes.
std::optional<NadiAction> nadiActionOf(const QString& key)
{
    const QStringList parts = key.split(QLatin1Char(':'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kNadiActionScheme)) {
        return std::nullopt;
    }
    std::optional<KPChartSource> source;
    for (int i = 0; i < memberCount<KPChartSource>(); ++i) {
        if (memberName(*memberAt<KPChartSource>(i)) == parts[1]) {
            source = memberAt<KPChartSource>(i);
        }
    }
    bool ok = false;
    const int index = parts[3].toInt(&ok);
    if (!source || !ok || index < 0 || index >= 12
        || (parts[2] != QLatin1String("body") && parts[2] != QLatin1String("cusp"))) {
        return std::nullopt;
    }
    return NadiAction {*source, parts[2] == QLatin1String("cusp"), index};
}

// Each row must have as many cells as there are weights, because nadiTextFits and nadiTableNode
// match the two by column number.
NadiTableModel nadiTableModel(NadiObject member, KPChartSource source, const std::vector<NadiCoordinates>& rows,
    const NadiSourceData& data, bool display, const VedicRenderContext& context)
{
    NadiTableModel model;
    model.member = member;
    const std::vector<double> longitudes = nadiLongitudes(data);
    switch (member) {
    case NadiObject::nadiCuspalPositions:
        model.weights = {1.0, 1.0, 1.6, 1.3, 1.3};
        model.rows.push_back(headerCells({QStringLiteral("Cusp"), QStringLiteral("Sign"), QStringLiteral("Degree"),
                                             QStringLiteral("nadiStarLord"), QStringLiteral("nadiSubLord")},
            context));
        // This table is read from the cusps directly and not from the rows; only the two lord
        // cells carry a body.
        for (size_t k = 0; k < data.cusps.size(); ++k) {
            const HouseCusp& cusp = data.cusps[k];
            const int star = positionStarLord(cusp);
            const int sub = positionSubLord(cusp);
            const NadiPositionTexts position = nadiPositionTexts(cusp.kpCusp);
            model.rows.push_back({cell(vedicKeyText(cuspLabel(static_cast<int>(k)), context)),
                cell(vedicKeyText(position.signKey, context)), cell(position.degree),
                cell(shortLabel(star, context), star), cell(shortLabel(sub, context), sub)});
        }
        break;
    case NadiObject::nadiPlanetaryPositions:
        model.weights = {1.0, 1.0, 1.6, 0.7, 1.3, 1.3};
        model.rows.push_back(
            headerCells({QStringLiteral("Planet"), QStringLiteral("Sign"), QStringLiteral("Degree"),
                            QStringLiteral("nadiHouse"), QStringLiteral("nadiStarLord"), QStringLiteral("nadiSubLord")},
                context));
        for (const NadiCoordinates& row : rows) {
            const double longitude = longitudes[static_cast<size_t>(row.body)];
            const NadiPositionTexts position = nadiPositionTexts(longitude);
            model.rows.push_back(
                {cell(shortLabel(row.body, context), row.body), cell(vedicKeyText(position.signKey, context)),
                    cell(position.degree), cell(QString::number(houseByCuspStarts(data.cusps, longitude))),
                    cell(shortLabel(row.starLord, context), row.starLord),
                    cell(shortLabel(row.subLord, context), row.subLord)});
        }
        break;
    case NadiObject::nadiAspects: {
        // One column holds the casters and one more stands for each target. With 12 rows that
        // makes 13 columns and a weight sum of 13.7, so in a box 685 wide the first gets 85 and
        // each of the others 50.
        model.weights.assign(rows.size() + 1, 1.0);
        // "From → To" is twice as wide as a body's short label: at one share it is cut.
        model.weights.front() = 1.7;
        std::vector<NadiCell> header {cell(context.tr(QStringLiteral("fromTo")))};
        for (const NadiCoordinates& row : rows) {
            header.push_back(cell(shortLabel(row.body, context), row.body));
        }
        model.rows.push_back(std::move(header));
        for (const NadiCoordinates& caster : rows) {
            std::vector<NadiCell> line {cell(shortLabel(caster.body, context), caster.body)};
            for (const NadiCoordinates& target : rows) {
                std::optional<QString> mark;
                // A body is not tested against itself, so the diagonal shows the dash, as do pairs
                // without a mark.
                if (target.body != caster.body) {
                    mark = nadiAspectMark(caster.body, longitudes[static_cast<size_t>(caster.body)],
                        longitudes[static_cast<size_t>(target.body)]);
                }
                line.push_back(cell(mark.value_or(kNone)));
            }
            model.rows.push_back(std::move(line));
        }
        model.legend = context.tr(QStringLiteral("nadiAspectLegend"));
        break;
    }
    case NadiObject::nadiCoordinates:
    case NadiObject::nadiChart:
    case NadiObject::nadiBhavaChalit:
        // The chart members share the cells of the coordinates table, and resetting the member
        // keeps later steps in line with those cells. buildNadiObjectView does not bring them
        // here, since it leaves their rows empty.
        model.member = NadiObject::nadiCoordinates;
        model.weights = {1.0, 2.0, 1.2, 2.0, 1.2, 2.0};
        model.rows.push_back(
            headerCells({QStringLiteral("Planet"), QStringLiteral("nadiHouses"), QStringLiteral("nadiStarLord"),
                            QStringLiteral("nadiHouses"), QStringLiteral("nadiSubLord"), QStringLiteral("nadiHouses")},
                context));
        for (const NadiCoordinates& row : rows) {
            // Each house list carries the body it belongs to, so it takes that body's colour and
            // opens the same analysis as the label before it.
            model.rows.push_back({cell(shortLabel(row.body, context), row.body), cell(joined(row.houses), row.body),
                cell(shortLabel(row.starLord, context), row.starLord), cell(joined(row.starLordHouses), row.starLord),
                cell(shortLabel(row.subLord, context), row.subLord), cell(joined(row.subLordHouses), row.subLord)});
        }
        break;
    }
    // Actions come last because addActions goes by the finished rows and by model.member, which
    // the switch may have changed.
    if (display) {
        addActions(model, source);
    }
    return model;
}

bool nadiTextFits(const NadiTableModel& model, double size, QSizeF inner, double rowHeight, TextMeasurer& measurer,
    const TextStyle& base)
{
    double sum = 0;
    for (const double w : model.weights) {
        sum += w;
    }
    // The row height includes the rule, 1 high, that nadiTableNode puts at the foot of each cell,
    // so the text may not use all of it.
    const double maxHeight = std::max(rowHeight - 3.0, 0.0);
    // All texts are measured at 700, the heaviest weight the table draws, although plain cells are
    // drawn at 500. The colour is only there to complete the style.
    const TextStyle style = cellStyle(base, size, 700, 0xFF000000);
    for (const auto& row : model.rows) {
        for (size_t c = 0; c < row.size() && c < model.weights.size(); ++c) {
            // With weights that sum to 9.4 and a width of 470, a column of weight 2.0 gets 100 and
            // its text at most 92. The 8 makes room for the padding of 4 on either side in
            // nadiTableNode and has to change with it.
            const double maxWidth = std::max(inner.width() * model.weights[c] / sum - 8.0, 0.0);
            // The infinite width keeps the text on one line; with a limit it could wrap and pass
            // the width test.
            const QSizeF laid
                = measurer.measure(spanOf(row[c].text, style), {}, std::numeric_limits<double>::infinity());
            if (laid.width() > maxWidth || laid.height() > maxHeight) {
                return false;
            }
        }
    }
    return true;
}

NadiTableLayout layoutNadiTable(
    const NadiTableModel& model, QSizeF inner, TextMeasurer& measurer, const TextStyle& base)
{
    NadiTableLayout layout;
    const double height = inner.height();
    // In a box 400 high the legend gets min(32, 24) = 24, and a header with 12 rows shares the
    // other 376, about 28.9 each.
    layout.legendHeight = model.member == NadiObject::nadiAspects ? std::min(0.08 * height, 24.0) : 0.0;
    // Counting at least one row avoids a division by zero for an empty model.
    const double count = static_cast<double>(std::max<size_t>(model.rows.size(), 1));
    layout.rowHeight = std::max((height - layout.legendHeight) / count, 0.0);
    // The halving relies on every size below a fitting one fitting too. low moves only to sizes
    // that passed the test, so the result is a tested size or, when none passed, the starting 0.1.
    // high starts at 1 or more, which keeps the range in order even for a row height of zero.
    double low = 0.1;
    double high = std::max(layout.rowHeight, 1.0);
    for (int step = 0; step < kFitSteps; ++step) {
        const double mid = (low + high) / 2.0;
        if (nadiTextFits(model, mid, inner, layout.rowHeight, measurer, base)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    layout.fontSize = low;
    if (!model.legend.isEmpty()) {
        const QSizeF laid = measurer.measure(
            spanOf(model.legend, cellStyle(base, 12.0, 400, 0xFF000000)), {}, std::numeric_limits<double>::infinity());
        // The legend is measured once at 12 and scaled by the tighter of the two ratios, never
        // above 1. A text 600 wide in a box 308 wide gets 300 / 600 = 0.5 and so size 6, if the
        // height allows it. The tests for zero keep an empty measurement from dividing by zero.
        double scale = 1.0;
        if (laid.width() > 0) {
            scale = std::min(scale, std::max(inner.width() - 8.0, 0.0) / laid.width());
        }
        if (laid.height() > 0) {
            scale = std::min(scale, layout.legendHeight / laid.height());
        }
        layout.legendFontSize = 12.0 * scale;
    }
    return layout;
}

LayoutNode nadiTableNode(const NadiTableModel& model, const NadiTableLayout& layout, QSizeF inner,
    const NadiTableColors& colors, const VedicRenderContext& context, const TextStyle& base)
{
    std::vector<ColumnWidth> widths;
    for (const double w : model.weights) {
        // Weights become whole shares, 1.6 giving 16. The weights of nadiTableModel have at most
        // one decimal, so the columns keep the proportions that nadiTextFits measured; a weight of
        // 1.25 would round to 13 and no longer match.
        widths.push_back(ColumnWidth::flexible(std::round(w * 10.0)));
    }
    std::vector<std::vector<LayoutNode>> rows;
    for (size_t r = 0; r < model.rows.size(); ++r) {
        // The header gets the stronger tint and rows 2, 4, 6 and so on the weaker one; odd rows
        // have no fill.
        std::optional<quint32> tint;
        if (r == 0) {
            tint = colorWithOpacity(colors.themeForeground, 0.10);
        } else if (r % 2 == 0) {
            tint = colorWithOpacity(colors.themeForeground, 0.05);
        }
        std::vector<LayoutNode> cells;
        for (size_t c = 0; c < model.rows[r].size(); ++c) {
            const NadiCell& item = model.rows[r][c];
            const int weight = item.body || r == 0 ? 700 : 500;
            quint32 color = colors.foreground;
            if (item.body) {
                color = vedicBodyColor(*item.body, context).value_or(colors.foreground);
            }
            const bool centred = model.member == NadiObject::nadiAspects && c > 0;
            LayoutNode text = paragraphNode(spanOf(item.text, cellStyle(base, layout.fontSize, weight, color)),
                centred ? TextAlign::center : TextAlign::left, false);
            LayoutNode inside = boxNode(paddingNode(Insets {4, 0, 4, 0}, std::move(text)));
            inside.alignment = Alignment {centred ? 0.0 : -1.0, 0.0};
            LayoutNode rule = sizedNode(std::nullopt, 1.0);
            rule.fill = colors.border;
            // The text part takes the height left above the rule, so the rule sits at the foot and
            // the cell as a whole keeps the common row height.
            LayoutNode column = columnNode(nodeList(expanded(std::move(inside)), std::move(rule)));
            column.crossAxisAlignment = CrossAxisAlignment::stretch;
            LayoutNode box = sizedNode(std::nullopt, layout.rowHeight, std::move(column));
            box.fill = tint;
            if (item.action) {
                // The key sits on the outer box and not on the text, so it covers the whole cell.
                box.key = nadiActionKey(*item.action);
            }
            cells.push_back(std::move(box));
        }
        rows.push_back(std::move(cells));
    }
    LayoutNode table = tableNode(std::move(rows), std::move(widths));
    table.key = QStringLiteral("nadi-table");
    std::vector<LayoutNode> items {std::move(table)};
    if (!model.legend.isEmpty()) {
        LayoutNode legend
            = paragraphNode(spanOf(model.legend, cellStyle(base, layout.legendFontSize, 400, colors.foreground)),
                TextAlign::left, false);
        LayoutNode line = sizedNode(inner.width(), layout.legendHeight, paddingNode(Insets {4, 0, 4, 0}, legend));
        line.alignment = Alignment {-1.0, 0.0};
        line.key = QStringLiteral("nadi-legend");
        items.push_back(std::move(line));
    }
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    return sizedNode(inner.width(), inner.height(), std::move(column));
}

// The border counts on both sides: a frame 300 wide with a border of 2 leaves 296. A border too
// thick for the box gives 0 instead of a negative size.
QSizeF nadiInnerSize(const VedicObjectSettings& frame)
{
    const double inset = 2.0 * frame.borderWidth;
    return {std::max(frame.width - inset, 0.0), std::max(vedicBodyHeight(frame) - inset, 0.0)};
}

LayoutNode buildNadiObjectView(const NadiObjectState& state, const NadiObjectInputs& inputs)
{
    const VedicRenderContext& context = inputs.context;
    const QString title = nadiObjectTitle(state.member, state.source, inputs.record, context);
    const NadiSourceData data = nadiSourceData(state.source, inputs.analysis);
    const bool chart = state.member == NadiObject::nadiChart || state.member == NadiObject::nadiBhavaChalit;
    // Positions are filled only when there is an analysis, which is what permits dereferencing
    // inputs.analysis below. A chart member without this data goes on to the message instead.
    if (chart && !data.positions.empty() && data.cusps.size() == 12) {
        ChartDiagramRequest request;
        request.chartStyle = inputs.chartStyle;
        request.secondFlag = true; // degrees below the labels, as the KP natal chart
        request.kindKey = state.member == NadiObject::nadiChart ? QStringLiteral("lagna") : QStringLiteral("chalit");
        request.cells = sourceChartPlacements(request.kindKey, state.source, *inputs.analysis, std::nullopt,
            inputs.chartStyle, LagnaInTransit::lagnaAtTimeOfEvent);
        std::optional<LayoutNode> diagram;
        if (inputs.chartDiagram) {
            diagram = inputs.chartDiagram(request, state.frame);
        }
        return kpTableFrame(state.frame, title, context, std::move(diagram));
    }
    const QSizeF inner = nadiInnerSize(state.frame);
    const std::vector<NadiCoordinates> rows = chart ? std::vector<NadiCoordinates> {} : nadiCoordinatesOf(data);
    // Three cases end in the same message: a chart member without data, a table without rows, and
    // a missing measurer, without which no font size can be found.
    if (rows.empty() || !inputs.measurer) {
        TextStyle style = inputs.baseStyle;
        style.color = state.frame.foregroundColor;
        style.fontSize = context.baseFontSize;
        LayoutNode message = textNode(context.tr(QStringLiteral("nadiNoData")), style, TextAlign::center);
        message.key = QStringLiteral("nadi-no-data");
        LayoutNode box = sizedNode(inner.width(), inner.height(), std::move(message));
        box.alignment = Alignment {0.0, 0.0};
        return kpTableFrame(state.frame, title, context, std::move(box));
    }
    const NadiTableModel model
        = nadiTableModel(state.member, state.source, rows, data, context.mode == DesignMode::display, context);
    // The node below must get the same model, inner size and base style as this layout, or texts
    // could outgrow the cells they were measured for.
    const NadiTableLayout layout = layoutNadiTable(model, inner, *inputs.measurer, inputs.baseStyle);
    NadiTableColors colors;
    colors.foreground = state.frame.foregroundColor;
    colors.border = state.frame.borderColor;
    colors.themeForeground = context.themeBaseColor;
    return kpTableFrame(
        state.frame, title, context, nadiTableNode(model, layout, inner, colors, context, inputs.baseStyle));
}

} // namespace kelvora

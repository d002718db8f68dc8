/*
 * Builds the layout trees of the cusp popup, the body popup, the nine-level lord table and the
 * lord change table. kpPopupDataOf comes first: it works out the significator rows for the kinds
 * in kKpPopupKinds, and the builders that take a KpPopupData read those rows and the shared
 * analysis without changing either. Body numbers double as indexes into the point lists and
 * significator rows. House arguments named h count from zero, those named g from one. In the popup
 * sections largeScreen chooses between wide tables and stacked boxes, while the nine-level and
 * lord change tables have a single form.
 */
#include "objects/kp/kp_popup_tables.h"

#include <cmath>

#include <QDateTime>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "dasa/kp_dasa_periods.h"
#include "kp/lord_houses.h"
#include "objects/vedic_table_frame.h"
#include "settings/translation_service.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr double kTextSize = 15.0;
constexpr double kBoxTextSize = 13.0;
constexpr double kBoxLabelWidth = 95.0;

// Kind values index four-entry arrays such as KpPopupData::rows and the key list in
// compactKindLabel, so the enum has to run natal, transit, movement, progression from zero.
// Reordering it would put houses and titles under the wrong kind.
size_t kindIndex(KpChartKind kind)
{
    return static_cast<size_t>(kind);
}

// Without a colour the text takes the style's own text colour, so callers pass std::nullopt when
// they only want to change the size that follows it.
TextStyle styled(
    const KpLordCellStyle& style, int weight, std::optional<quint32> color = std::nullopt, double size = kTextSize)
{
    TextStyle text;
    text.color = color.value_or(style.textColor);
    text.fontSize = size;
    text.fontWeight = weight;
    return text;
}

TextSpan spanOf(const QString& text, TextStyle style)
{
    TextSpan span;
    span.text = text;
    span.style = style;
    return span;
}

// Used for headings and for the lord cells of the two tables that have no compact form, so those
// turn from bold to regular on a small screen.
int labelWeight(const KpLordCellStyle& style)
{
    return style.context.largeScreen ? 700 : 400;
}

// Bodies for which vedicBodyColor gives no colour fall back to the plain text colour, so a caller
// can pass a body number without checking first.
quint32 bodyColour(int body, const KpLordCellStyle& style)
{
    return vedicBodyColor(body, style.context).value_or(style.textColor);
}

LayoutNode cell(LayoutNode content, std::optional<quint32> fill, const KpLordCellStyle& style)
{
    return vedicCell(
        std::move(content), {Insets::symmetric(5.0, 2.0), fill, BorderSide {style.borderColor, 1.0}, std::nullopt});
}

LayoutNode spanCell(TextSpan span, std::optional<quint32> fill, const KpLordCellStyle& style)
{
    return cell(paragraphNode(std::move(span), TextAlign::left), fill, style);
}

// Rows count from zero: row 0 stays unfilled, row 1 gets a 5% tint of the text colour, row 2 is
// unfilled again. Every cell of a row must be given the same index, or the stripe breaks up.
std::optional<quint32> oddTint(size_t row, const KpLordCellStyle& style)
{
    return row % 2 == 1 ? std::optional(colorWithOpacity(style.textColor, 0.05)) : std::nullopt;
}

// A shaded heading row of translated keys.
std::vector<LayoutNode> headingRow(const std::vector<QString>& keys, const KpLordCellStyle& style)
{
    std::vector<LayoutNode> cells;
    for (const QString& key : keys) {
        cells.push_back(spanCell(spanOf(vedicKeyText(key, style.context),
                                     styled(style, labelWeight(style), colorWithOpacity(style.textColor, 0.87))),
            colorWithOpacity(style.textColor, 0.1), style));
    }
    return cells;
}

LayoutNode sectionTitle(const QString& key, const KpLordCellStyle& style)
{
    return textNode(style.context.tr(key), styled(style, 700), TextAlign::left);
}

LayoutNode gap(double height)
{
    return sizedNode(std::nullopt, height);
}

// Names the root of a section. The compact and large variants of a section carry the same key, so
// code that looks a section up by key need not know which layout was built.
LayoutNode keyed(LayoutNode node, const char* key)
{
    node.key = QLatin1String(key);
    return node;
}

// A bordered box of the compact layouts: a shaded title and label-value lines.
LayoutNode labelledBox(
    const QString& title, std::vector<std::pair<QString, LayoutNode>> lines, const KpLordCellStyle& style)
{
    // The lines are taken by value because each value node is moved out into its row. With no
    // lines the box still shows its shaded title.
    std::vector<LayoutNode> items;
    LayoutNode head = boxNode(textNode(title, styled(style, 700, std::nullopt, 14.0), TextAlign::left));
    head.fill = colorWithOpacity(style.textColor, 0.06);
    head.padding = Insets::symmetric(8.0, 4.0);
    items.push_back(std::move(head));
    for (auto& [label, value] : lines) {
        // The label column has a fixed width, so the values of stacked boxes start at the same x
        // position. The value is expanded into what is left of the row.
        LayoutNode labelNode
            = sizedNode(kBoxLabelWidth, std::nullopt, textNode(label, styled(style, 600, std::nullopt, kBoxTextSize)));
        LayoutNode line = rowNode(nodeList(std::move(labelNode), expanded(std::move(value))));
        // Start alignment keeps the label level with the first line of a value that wraps, such as
        // a long house list.
        line.crossAxisAlignment = CrossAxisAlignment::start;
        items.push_back(paddingNode(Insets::symmetric(8.0, 3.0), std::move(line)));
    }
    LayoutNode column = columnNode(std::move(items));
    // Stretching lets the shaded title span the whole box, and mainAxisMax off keeps the box only
    // as high as its lines.
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    LayoutNode box = boxNode(std::move(column));
    box.border = BorderSide {style.borderColor, 1.0};
    return box;
}

// Body keys as a wrap of untranslated labels in their colours (compact boxes).
LayoutNode bodyWrap(const std::vector<int>& bodies, const KpLordCellStyle& style, bool translated, double size)
{
    TextSpan line;
    // The translated flag decides the wording: general significators pass true, planet lordships
    // pass false and show the raw label. Each body is its own span so that it can have its own
    // colour, and the space after it separates it from the next one and gives the paragraph a
    // place to wrap.
    for (const int body : bodies) {
        const QString key = bodyLabel(body);
        line.children.push_back(spanOf((translated ? vedicKeyText(key, style.context) : key) + QLatin1Char(' '),
            styled(style, 600, bodyColour(body, style), size)));
    }
    return paragraphNode(std::move(line), TextAlign::left);
}

// "Ma (2,7,11)" with the lord's key untranslated, for the compact boxes.
LayoutNode lordWithHouses(int lord, const QString& houses, const KpLordCellStyle& style)
{
    return paragraphNode(spanOf(bodyLabel(lord) + QStringLiteral(" (") + houses + QLatin1Char(')'),
                             styled(style, 600, bodyColour(lord, style), kBoxTextSize)),
        TextAlign::left);
}

LayoutNode plainBoxText(const QString& text, const KpLordCellStyle& style)
{
    return textNode(text, styled(style, 400, std::nullopt, kBoxTextSize), TextAlign::left);
}

// Turns the rows of the four kinds into the form that kpLordTable takes. The position b of a row
// is written out as its body number, so the rows must stay in body order with no gaps.
std::array<std::vector<LordHousesEntry>, 4> lordHousesOf(const KpPopupData& data)
{
    std::array<std::vector<LordHousesEntry>, 4> houses;
    for (size_t k = 0; k < 4; ++k) {
        for (size_t b = 0; b < data.rows[k].size(); ++b) {
            houses[k].push_back({static_cast<int>(b), data.rows[k][b].houses});
        }
    }
    return houses;
}

QString kindLabel(const KpPopupData& data, KpChartKind kind, const VedicRenderContext& context)
{
    // On a large screen the natal kind is titled with the popup's own natalKindKey; the other
    // kinds have fixed keys. Progression leaves the switch and is handled by the final return, so
    // that path also gives a value for anything unmatched.
    switch (kind) {
    case KpChartKind::natal:
        return kpNatalKindLabel(data, context);
    case KpChartKind::transit:
        return context.tr(QStringLiteral("transit"));
    case KpChartKind::movement:
        return context.tr(QStringLiteral("movement"));
    case KpChartKind::progression:
        break;
    }
    return context.tr(QStringLiteral("progression"));
}

// The compact boxes always say "natal" for the chart itself.
QString compactKindLabel(KpChartKind kind, const VedicRenderContext& context)
{
    // The order must match the KpChartKind values, since kindIndex picks the entry: index 2 has to
    // be movement.
    static const char* const keys[] = {"natal", "transit", "movement", "progression"};
    return context.tr(QLatin1String(keys[kindIndex(kind)]));
}

// Colours house g by its relation to the zero-based house h: error colour when negating, success
// colour when supporting, plain text colour when neutral.
quint32 toneColour(int h, int g, const KpLordCellStyle& style)
{
    switch (houseRelationTone(h, g)) {
    case HouseRelationTone::negating:
        return style.context.errorColor;
    case HouseRelationTone::supporting:
        return style.context.successColor;
    case HouseRelationTone::neutral:
        break;
    }
    return style.textColor;
}

const HouseCusp& kindCusp(const ChartAnalysis& analysis, KpChartKind kind, int h)
{
    // A movement entry describes the natal cusp itself, whereas kpKindCusps answers movement with
    // the transit cusps used for its significations. Without this swap the movement box would
    // repeat the transit position.
    const KpChartKind own = kind == KpChartKind::movement ? KpChartKind::natal : kind;
    // The index h counts from zero, and at() throws std::out_of_range for a house outside the list
    // instead of reading past its end.
    return kpKindCusps(analysis, own).at(static_cast<size_t>(h));
}

const ChartPoint& kindPoint(const ChartAnalysis& analysis, KpChartKind kind, int body)
{
    // No swap is needed as in kindCusp, because kpKindPoints already maps movement to the natal
    // points. A body beyond the list throws.
    return kpKindPoints(analysis, kind).at(static_cast<size_t>(body));
}

// The lines of a compact position box: the sign, its sign, star and sub lords with their houses
// in the kind, and the nakshatra with its pada.
std::vector<std::pair<QString, LayoutNode>> positionLines(
    const KpPopupData& data, KpChartKind kind, double longitude, const KpLordCellStyle& style)
{
    // The houses are looked up per kind, so the same lord can show different houses in the natal
    // and movement boxes even though both stand at the same longitude.
    const auto houses = [&](int lord) { return lordWithHouses(lord, kpSignifiedHouses(data, kind, lord), style); };
    // The chain starts at the star lord: entry 0 is the star lord and entry 1 the sub lord, so a
    // depth of 2 is enough. The sign lord is not part of it and is worked out separately.
    const std::vector<int> chain = kpLordChain(2, longitude).lords;
    std::vector<std::pair<QString, LayoutNode>> lines;
    lines.emplace_back(style.context.tr(QStringLiteral("Sign")),
        plainBoxText(vedicKeyText(signAbbreviation(signIndexOfValue(longitude)), style.context), style));
    lines.emplace_back(style.context.tr(QStringLiteral("signLord")), houses(signLordOfLongitude(longitude)));
    lines.emplace_back(style.context.tr(QStringLiteral("starLord")), houses(chain[0]));
    lines.emplace_back(style.context.tr(QStringLiteral("subLord")), houses(chain[1]));
    lines.emplace_back(style.context.tr(QStringLiteral("nakshatra")),
        plainBoxText(nakshatraPadaText(longitude, style.context.translator()), style));
    return lines;
}

// The lordship tables have no movement row.
constexpr std::array kLordshipKinds {KpChartKind::natal, KpChartKind::transit, KpChartKind::progression};

} // namespace

// Movement shares the natal points; only its cusps differ, as kpKindCusps shows. The result is a
// reference tied to the analysis, which has to outlive its use.
const std::vector<ChartPoint>& kpKindPoints(const ChartAnalysis& analysis, KpChartKind kind)
{
    switch (kind) {
    case KpChartKind::transit:
        return analysis.pointsOf(ChartLayer::transit);
    case KpChartKind::progression:
        return analysis.pointsOf(ChartLayer::progression);
    case KpChartKind::natal:
    case KpChartKind::movement:
        break;
    }
    return analysis.pointsOf(ChartLayer::natal);
}

// Movement takes the transit cusps, so together with kpKindPoints it means natal points judged
// against transit houses. Changing the mapping in one of the two functions changes every movement
// row and list.
const std::vector<HouseCusp>& kpKindCusps(const ChartAnalysis& analysis, KpChartKind kind)
{
    switch (kind) {
    case KpChartKind::transit:
    case KpChartKind::movement:
        return analysis.cuspsOf(ChartLayer::transit);
    case KpChartKind::progression:
        return analysis.cuspsOf(ChartLayer::progression);
    case KpChartKind::natal:
        break;
    }
    return analysis.cuspsOf(ChartLayer::natal);
}

std::vector<KpSignificatorRow> significatorRowsForKind(const ChartAnalysis& analysis, KpChartKind kind)
{
    return kpHouseSignifications(kpKindPoints(analysis, kind), kpKindCusps(analysis, kind));
}

// Call this before any table builder, with a non-null analysis, since the pointer is dereferenced
// at once. The rows are kept in the result so that the tables can look houses up many times
// without working them out again.
KpPopupData kpPopupDataOf(std::shared_ptr<const ChartAnalysis> analysis, QString natalKindKey)
{
    KpPopupData data;
    data.natalKindKey = std::move(natalKindKey);
    for (const KpChartKind kind : kKpPopupKinds) {
        data.rows[kindIndex(kind)] = significatorRowsForKind(*analysis, kind);
    }
    // The pointer is moved only after the loop, because the loop still reads through it. The
    // stored shared pointer then keeps the analysis alive as long as the popup data.
    data.analysis = std::move(analysis);
    return data;
}

// Gives the houses of a body in one kind as text. A body below zero or beyond the rows gives an
// empty string, so callers that add brackets show "()" for it and need no check of their own.
QString kpSignifiedHouses(const KpPopupData& data, KpChartKind kind, int body)
{
    const std::vector<KpSignificatorRow>& rows = data.rows[kindIndex(kind)];
    if (body < 0 || static_cast<size_t>(body) >= rows.size()) {
        return {};
    }
    std::vector<int> houses = rows[static_cast<size_t>(body)].houses;
    return formatHouseList(houses);
}

QString kpNatalKindLabel(const KpPopupData& data, const VedicRenderContext& context)
{
    return context.tr(context.largeScreen ? data.natalKindKey : QStringLiteral("natal"));
}

// Builds a title such as "- Ma (2,7,11)": the sub lord of the natal cusp h, then the houses that
// lord signifies in the natal kind. The index h counts from zero.
QString kpCuspSubLordTitle(const KpPopupData& data, int h)
{
    const int lord = cuspSubLord(kindCusp(*data.analysis, KpChartKind::natal, h));
    return QStringLiteral("- ") + bodyLabel(lord) + QStringLiteral(" (")
        + kpSignifiedHouses(data, KpChartKind::natal, lord) + QLatin1Char(')');
}

LayoutNode cuspDetailsTable(const KpPopupData& data, int h, const KpLordCellStyle& style)
{
    if (!style.context.largeScreen) {
        std::vector<LayoutNode> boxes;
        for (const KpChartKind kind : kKpPopupKinds) {
            // For movement this gives the natal cusp longitude with the houses of the movement
            // rows, so its box differs from the natal one only in the title and the houses.
            std::vector<std::pair<QString, LayoutNode>> lines
                = positionLines(data, kind, kindCusp(*data.analysis, kind, h).kpCusp, style);
            boxes.push_back(labelledBox(compactKindLabel(kind, style.context), std::move(lines), style));
        }
        return keyed(columnNode(std::move(boxes), 6.0), "kpCuspDetails");
    }
    // Only three longitudes are set, since movement has no position of its own, but the houses are
    // passed for all four kinds.
    KpLordTableInput input;
    input.natalKindKey = data.natalKindKey;
    input.natal = kindCusp(*data.analysis, KpChartKind::natal, h).kpCusp;
    input.transit = kindCusp(*data.analysis, KpChartKind::transit, h).kpCusp;
    input.progression = kindCusp(*data.analysis, KpChartKind::progression, h).kpCusp;
    input.houses = lordHousesOf(data);
    return keyed(kpLordTable(std::move(input), style), "kpCuspDetails");
}

LayoutNode generalSignificatorsTable(const KpPopupData& data, int h, const KpLordCellStyle& style)
{
    // Filled in kKpPopupKinds order and later read through kindIndex, so that list must hold the
    // kinds in enum order, starting from the first. A different order would show one kind's bodies
    // under another's title.
    std::vector<HouseSignificators> levels;
    for (const KpChartKind kind : kKpPopupKinds) {
        levels.push_back(
            houseSignificatorsOf(kpKindPoints(*data.analysis, kind), kpKindCusps(*data.analysis, kind), h));
    }
    // The first three keys pair by index with the body lists below, and the fourth goes with the
    // owner, which is a single body and not a list.
    const std::vector<QString> keys {QStringLiteral("InStarOfOccupants"), QStringLiteral("Occupants"),
        QStringLiteral("InStarOfOwner"), QStringLiteral("Owner")};
    if (!style.context.largeScreen) {
        std::vector<LayoutNode> items;
        items.push_back(textNode(style.context.tr(QStringLiteral("GeneralSignificators")), styled(style, 700)));
        for (const KpChartKind kind : kKpPopupKinds) {
            const HouseSignificators& level = levels[kindIndex(kind)];
            std::vector<std::pair<QString, LayoutNode>> lines;
            const std::vector<int>* lists[] = {&level.inStarOfOccupants, &level.occupants, &level.inStarOfOwner};
            for (size_t i = 0; i < 3; ++i) {
                lines.emplace_back(style.context.tr(keys[i]), bodyWrap(*lists[i], style, true, 14.0));
            }
            // The owner is wrapped in a one-element list so that it goes through the same
            // colouring and translation as the other lines.
            lines.emplace_back(style.context.tr(keys[3]), bodyWrap({level.owner}, style, true, 14.0));
            LayoutNode box = labelledBox(compactKindLabel(kind, style.context), std::move(lines), style);
            items.push_back(std::move(box));
        }
        return keyed(columnNode(std::move(items), 6.0), "kpGeneralSignificators");
    }
    std::vector<std::vector<LayoutNode>> rows;
    // One extra entry stands over the column of kind labels, giving five heading cells for the
    // five weights passed to vedicTable.
    std::vector<QString> heading {QString()};
    heading.insert(heading.end(), keys.begin(), keys.end());
    rows.push_back(headingRow(heading, style));
    for (const KpChartKind kind : kKpPopupKinds) {
        const HouseSignificators& level = levels[kindIndex(kind)];
        rows.push_back(kpSignificatorRow(kindLabel(data, kind, style.context), level.inStarOfOccupants, level.occupants,
            level.inStarOfOwner, level.owner, style));
    }
    LayoutNode table = vedicTable(std::move(rows), {1.3, 2.0, 2.0, 2.0, 1.0});
    LayoutNode box = boxNode(std::move(table));
    box.border = BorderSide {style.borderColor, 1.0};
    return keyed(std::move(box), "kpGeneralSignificators");
}

// Writes one house as its number, the star and sub lords of its cusp, and its relation to house h.
// The lords come from the natal cusp in every column, also for transit, movement and progression;
// only the choice of houses differs by kind.
LayoutNode cuspSubLordHouseCell(const KpPopupData& data, int h, int g, const KpLordCellStyle& style)
{
    const quint32 tone = toneColour(h, g, style);
    // House numbers g start at one while the cusp list starts at zero, so g = 7 reads entry 6.
    // Passing g = 0 would make the index negative, which at() rejects with an exception.
    const HouseCusp& cusp = kindCusp(*data.analysis, KpChartKind::natal, g - 1);
    const int star = cuspStarLord(cusp);
    const int sub = cuspSubLord(cusp);
    // The fixed widths here and around the lords keep the dashes and brackets of stacked cells in
    // line, whether the number has one digit or two.
    LayoutNode number = sizedNode(18.0, std::nullopt, textNode(QString::number(g), styled(style, 500, tone)));
    TextSpan lords;
    lords.children.push_back(spanOf(bodyLabel(star), styled(style, 500, bodyColour(star, style))));
    lords.children.push_back(spanOf(QStringLiteral("/"), styled(style, 500)));
    lords.children.push_back(spanOf(bodyLabel(sub), styled(style, 500, bodyColour(sub, style))));
    LayoutNode row = rowNode(nodeList(std::move(number), textNode(QStringLiteral(" - "), styled(style, 500)),
        sizedNode(50.0, std::nullopt, paragraphNode(std::move(lords), TextAlign::left, false)),
        textNode(QLatin1Char('(') + houseRelationText(h, g, style.context.translator()) + QLatin1Char(')'),
            styled(style, 500, tone))));
    row.mainAxisMax = false;
    return row;
}

// Each row from cuspSubLordHouseRows has one optional house per kind, read with kindIndex. Kinds
// can list different numbers of houses, so a row may be filled in one column and blank in another.
LayoutNode subLordSignificationsTable(const KpPopupData& data, int h, const KpLordCellStyle& style)
{
    const std::vector<CuspSubLordHouseRow> lines = cuspSubLordHouseRows(h,
        kpKindCusps(*data.analysis, KpChartKind::natal), kpKindCusps(*data.analysis, KpChartKind::transit),
        kpKindCusps(*data.analysis, KpChartKind::progression), data.rows);
    const auto houseCell = [&](const std::optional<int>& g) {
        // A missing house becomes an empty node of height 18 and not a missing cell, so the large
        // table keeps four cells in every row and the slot keeps its height.
        return g ? cuspSubLordHouseCell(data, h, *g, style) : sizedNode(std::nullopt, 18.0);
    };
    if (!style.context.largeScreen) {
        std::vector<LayoutNode> boxes;
        for (const KpChartKind kind : kKpPopupKinds) {
            std::vector<LayoutNode> items;
            LayoutNode head
                = boxNode(textNode(compactKindLabel(kind, style.context), styled(style, 700, std::nullopt, 14.0)));
            head.fill = colorWithOpacity(style.textColor, 0.06);
            head.padding = Insets::symmetric(8.0, 4.0);
            items.push_back(std::move(head));
            for (const CuspSubLordHouseRow& line : lines) {
                items.push_back(paddingNode(Insets::symmetric(8.0, 2.0), houseCell(line[kindIndex(kind)])));
            }
            LayoutNode column = columnNode(std::move(items));
            column.crossAxisAlignment = CrossAxisAlignment::stretch;
            column.mainAxisMax = false;
            LayoutNode box = boxNode(std::move(column));
            box.border = BorderSide {style.borderColor, 1.0};
            boxes.push_back(std::move(box));
        }
        return keyed(columnNode(std::move(boxes), 6.0), "kpSubLordTable");
    }
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> heading;
    for (const KpChartKind kind : kKpPopupKinds) {
        heading.push_back(spanCell(spanOf(kindLabel(data, kind, style.context),
                                       styled(style, labelWeight(style), colorWithOpacity(style.textColor, 0.87))),
            colorWithOpacity(style.textColor, 0.1), style));
    }
    rows.push_back(std::move(heading));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<LayoutNode> cells;
        for (const KpChartKind kind : kKpPopupKinds) {
            cells.push_back(cell(houseCell(lines[i][kindIndex(kind)]), oddTint(i, style), style));
        }
        rows.push_back(std::move(cells));
    }
    return keyed(vedicTable(std::move(rows), {1.0, 1.0, 1.0, 1.0}), "kpSubLordTable");
}

// Stacks the three sections of a cusp popup from top to bottom. Only the last gets a title here:
// the compact general significators bring their own, and the gaps are wider on a small screen.
LayoutNode kpCuspPopupContent(const KpPopupData& data, int h, const KpLordCellStyle& style)
{
    std::vector<LayoutNode> items;
    items.push_back(cuspDetailsTable(data, h, style));
    items.push_back(gap(style.context.largeScreen ? 4.0 : 10.0));
    items.push_back(generalSignificatorsTable(data, h, style));
    items.push_back(gap(style.context.largeScreen ? 8.0 : 10.0));
    items.push_back(sectionTitle(QStringLiteral("significatorswithStSb"), style));
    items.push_back(gap(style.context.largeScreen ? 2.0 : 6.0));
    items.push_back(subLordSignificationsTable(data, h, style));
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    return keyed(std::move(column), "kpCuspPopup");
}

// Bodies from 0 to kKpGrahaCount - 1 get their natal houses in brackets after the name. Other
// bodies show the name alone, in line with kpBodyPopupContent, which leaves the lordship sections
// out for them.
QString kpBodyTitleText(const KpPopupData& data, int body, const VedicRenderContext& context)
{
    const QString name = vedicKeyText(bodyFullNameKey(body), context);
    if (body < 0 || body >= kKpGrahaCount) {
        return name;
    }
    return name + QStringLiteral(" (") + kpSignifiedHouses(data, KpChartKind::natal, body) + QLatin1Char(')');
}

// Serves bodies outside the graha range as well, as long as each kind's point list has an entry
// for them; otherwise the lookup in kindPoint throws.
LayoutNode kpPositionSummaryTable(const KpPopupData& data, int body, const KpLordCellStyle& style)
{
    const ChartAnalysis& analysis = *data.analysis;
    if (!style.context.largeScreen) {
        std::vector<LayoutNode> boxes;
        for (const KpChartKind kind : kKpPopupKinds) {
            const ChartPoint& point = kindPoint(analysis, kind, body);
            std::vector<std::pair<QString, LayoutNode>> lines;
            // The D/R line goes in before the position lines so that it heads the box. R is drawn
            // in the error colour and D in the normal text colour.
            lines.emplace_back(QStringLiteral("D/R"),
                textNode(point.retrograde ? QStringLiteral("R") : QStringLiteral("D"),
                    styled(style, 400, point.retrograde ? std::optional(style.context.errorColor) : std::nullopt,
                        kBoxTextSize)));
            for (auto& line : positionLines(data, kind, point.longitude, style)) {
                lines.push_back(std::move(line));
            }
            // Here the compact natal box is titled with natalKindKey, unlike the other compact
            // sections, which use the fixed natal key from compactKindLabel.
            const QString title = kind == KpChartKind::natal ? style.context.tr(data.natalKindKey)
                                                             : compactKindLabel(kind, style.context);
            boxes.push_back(labelledBox(title, std::move(lines), style));
        }
        return keyed(columnNode(std::move(boxes), 6.0), "kpPositionSummary");
    }
    KpLordTableInput input;
    input.natalKindKey = data.natalKindKey;
    input.natal = kindPoint(analysis, KpChartKind::natal, body).longitude;
    input.transit = kindPoint(analysis, KpChartKind::transit, body).longitude;
    input.progression = kindPoint(analysis, KpChartKind::progression, body).longitude;
    input.houses = lordHousesOf(data);
    // All flags start false, then each kind copies the flag of its point. Movement ends up with
    // the natal flag because kindPoint gives it the natal point.
    std::array<bool, 4> retrograde {};
    for (const KpChartKind kind : kKpPopupKinds) {
        retrograde[kindIndex(kind)] = kindPoint(analysis, kind, body).retrograde;
    }
    input.retrograde = retrograde;
    return keyed(kpLordTable(std::move(input), style), "kpPositionSummary");
}

namespace {

using PlanetFilter = std::vector<int> (*)(std::span<const ChartPoint>, int);
using CuspFilter = std::vector<int> (*)(std::span<const HouseCusp>, int);
// The two filter tables and kLordKeys share one index: 0 is sign, 1 is star, 2 is sub. An entry
// added or moved in one has to be changed in all three, along with the loops that stop at 3.
constexpr PlanetFilter kPlanetFilters[] = {planetsInSignOf, planetsInStarOf, planetsInSubOf};
constexpr CuspFilter kCuspFilters[] = {cuspsInSignOf, cuspsInStarOf, cuspsInSubOf};
const char* const kLordKeys[] = {"signLord", "starLord", "subLord"};

// Three kinds by three levels: each cell a list of planets or cusp numbers.
template <typename MakeCell, typename MakeBoxValue>
LayoutNode lordshipTable(const KpPopupData& data, const char* key, const KpLordCellStyle& style, MakeCell makeCell,
    MakeBoxValue makeBoxValue)
{
    // Only one callback runs per layout: makeBoxValue for the compact boxes, makeCell for the
    // table. Both are called before this function returns, so callers may capture their arguments
    // by reference.
    if (!style.context.largeScreen) {
        std::vector<LayoutNode> boxes;
        // Movement is left out of these kinds. With its natal points and transit cusps it would
        // only repeat the natal planets and the transit cusp numbers.
        for (const KpChartKind kind : kLordshipKinds) {
            std::vector<std::pair<QString, LayoutNode>> lines;
            for (size_t level = 0; level < 3; ++level) {
                lines.emplace_back(style.context.tr(QLatin1String(kLordKeys[level])), makeBoxValue(kind, level));
            }
            boxes.push_back(labelledBox(compactKindLabel(kind, style.context), std::move(lines), style));
        }
        return keyed(columnNode(std::move(boxes), 6.0), key);
    }
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(headingRow(
        {QString(), QStringLiteral("signLord"), QStringLiteral("starLord"), QStringLiteral("subLord")}, style));
    for (const KpChartKind kind : kLordshipKinds) {
        std::vector<LayoutNode> cells;
        cells.push_back(
            spanCell(spanOf(kindLabel(data, kind, style.context), styled(style, 700)), std::nullopt, style));
        for (size_t level = 0; level < 3; ++level) {
            cells.push_back(cell(makeCell(kind, level), std::nullopt, style));
        }
        rows.push_back(std::move(cells));
    }
    return keyed(vedicTable(std::move(rows), {1.0, 1.0, 1.0, 1.0}), key);
}

} // namespace

// Lists, per kind and level, the planets that have the given body as their sign, star or sub lord.
LayoutNode planetLordshipsTable(const KpPopupData& data, int body, const KpLordCellStyle& style)
{
    // Both callbacks below use this lookup, so the two layouts list the same planets. They differ
    // in the label, which is translated in the table and raw in the boxes.
    const auto planets = [&](KpChartKind kind, size_t level) {
        return kPlanetFilters[level](kpKindPoints(*data.analysis, kind), body);
    };
    return lordshipTable(
        data, "kpPlanetLordships", style,
        [&](KpChartKind kind, size_t level) {
            TextSpan line;
            for (const int planet : planets(kind, level)) {
                line.children.push_back(spanOf(vedicKeyText(bodyLabel(planet), style.context) + QLatin1Char(' '),
                    styled(style, 700, bodyColour(planet, style))));
            }
            return paragraphNode(std::move(line), TextAlign::left);
        },
        [&](KpChartKind kind, size_t level) { return bodyWrap(planets(kind, level), style, false, kBoxTextSize); });
}

// The cusp counterpart of planetLordshipsTable: the same grid, with the numbers of the cusps whose
// sign, star or sub lord is the given body, written as one text per cell.
LayoutNode cuspLordshipsTable(const KpPopupData& data, int body, const KpLordCellStyle& style)
{
    const auto numbers = [&](KpChartKind kind, size_t level) {
        std::vector<int> cusps = kCuspFilters[level](kpKindCusps(*data.analysis, kind), body);
        return cuspNumbersText(cusps);
    };
    return lordshipTable(
        data, "kpCuspLordships", style,
        [&](KpChartKind kind, size_t level) {
            return textNode(numbers(kind, level), styled(style, 700), TextAlign::left);
        },
        [&](KpChartKind kind, size_t level) { return plainBoxText(numbers(kind, level), style); });
}

LayoutNode dasaBhuktiPanel(const KpPopupData& data, int body, const KpLordCellStyle& style)
{
    // An analysis may come without periods. The span then stays empty, and the range and the
    // entries are looked up in an empty list.
    std::span<const VimshottariPeriod> mahadasas;
    if (data.analysis->vimshottariPeriods) {
        mahadasas = data.analysis->vimshottariPeriods->mainPeriods();
    }
    const QString range = mahadasaRangeOfBody(mahadasas, body);
    const std::vector<BhuktiEntry> entries = bhuktisOfBody(mahadasas, body);
    const bool large = style.context.largeScreen;
    const double size = large ? kTextSize : kBoxTextSize;
    const auto lords = [&](const BhuktiEntry& entry) {
        // The entry stores the mahadasa lord as a Vimshottari index, which is not a body number.
        // It must be converted before it is used for a label or a colour. The second lord of the
        // pair is the popup's own body.
        const int lord = bodyOfVimshottariIndex(entry.mahadasaLord);
        const auto key = [&](int b) { return large ? vedicKeyText(bodyLabel(b), style.context) : bodyLabel(b); };
        TextSpan line;
        line.children.push_back(spanOf(key(lord), styled(style, large ? 700 : 500, bodyColour(lord, style), size)));
        line.children.push_back(
            spanOf(QStringLiteral("/"), styled(style, 500, colorWithOpacity(style.textColor, 0.87), size)));
        line.children.push_back(spanOf(key(body), styled(style, 500, bodyColour(body, style), size)));
        return paragraphNode(std::move(line), TextAlign::left);
    };
    if (!large) {
        std::vector<std::pair<QString, LayoutNode>> lines;
        for (const BhuktiEntry& entry : entries) {
            // Box labels are plain strings, so the coloured pair is flattened to its text, such as
            // "Ma/" followed by the label of the body, and the colours are dropped.
            lines.emplace_back(plainText(lords(entry).text), plainBoxText(entry.range, style));
        }
        return keyed(labelledBox(style.context.tr(QStringLiteral("dasa")) + QStringLiteral(": ") + range,
                         std::move(lines), style),
            "kpDasaPanel");
    }
    std::vector<LayoutNode> items;
    LayoutNode rangeText = textNode(range, styled(style, 500), TextAlign::left);
    // A body's period text can be longer than the narrow panel. It is cut after two lines, and the
    // tooltip keeps the full text within reach.
    rangeText.maxLines = 2;
    rangeText.ellipsis = true;
    rangeText.tooltip = range;
    LayoutNode header
        = rowNode({textNode(style.context.tr(QStringLiteral("dasa")) + QLatin1Char(':'), styled(style, 700)),
                      expanded(std::move(rangeText))},
            8.0);
    header.crossAxisAlignment = CrossAxisAlignment::start;
    items.push_back(std::move(header));
    items.push_back(gap(4.0));
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(headingRow({QStringLiteral("bhukti"), QStringLiteral("period")}, style));
    for (size_t i = 0; i < entries.size(); ++i) {
        rows.push_back({cell(lords(entries[i]), oddTint(i, style), style),
            spanCell(spanOf(entries[i].range, styled(style, 500)), oddTint(i, style), style)});
    }
    items.push_back(vedicTable(std::move(rows), {1.0, 3.0}));
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    // The fixed width matters in kpBodyPopupContent, where the panel shares a row with the
    // expanded lordship column, which takes the space left over.
    return keyed(sizedNode(290.0, std::nullopt, std::move(column)), "kpDasaPanel");
}

// Puts the position summary first, then, for bodies 0 to kKpGrahaCount - 1 only, the lordship
// tables and the dasa panel. Other bodies get the summary alone.
LayoutNode kpBodyPopupContent(const KpPopupData& data, int body, const KpLordCellStyle& style)
{
    std::vector<LayoutNode> items;
    items.push_back(kpPositionSummaryTable(data, body, style));
    if (body >= 0 && body < kKpGrahaCount) {
        const bool large = style.context.largeScreen;
        std::vector<LayoutNode> lordships;
        lordships.push_back(sectionTitle(QStringLiteral("planetLordships"), style));
        lordships.push_back(planetLordshipsTable(data, body, style));
        lordships.push_back(gap(large ? 4.0 : 10.0));
        lordships.push_back(sectionTitle(QStringLiteral("cuspLordships"), style));
        lordships.push_back(cuspLordshipsTable(data, body, style));
        LayoutNode column = columnNode(std::move(lordships), large ? 0.0 : 5.0);
        column.crossAxisAlignment = CrossAxisAlignment::stretch;
        column.mainAxisMax = false;
        items.push_back(gap(large ? 4.0 : 10.0));
        // On a large screen the lordships and the dasa panel stand side by side, aligned at the
        // top because their heights differ. On a small screen the panel follows below.
        if (large) {
            LayoutNode side
                = rowNode({expanded(paddingNode(Insets {0.0, 0.0, 8.0, 0.0}, keyed(std::move(column), "kpLordships"))),
                              dasaBhuktiPanel(data, body, style)},
                    8.0);
            side.crossAxisAlignment = CrossAxisAlignment::start;
            items.push_back(std::move(side));
        } else {
            items.push_back(keyed(std::move(column), "kpLordships"));
            items.push_back(gap(10.0));
            items.push_back(dasaBhuktiPanel(data, body, style));
        }
    }
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    return keyed(std::move(column), "kpBodyPopup");
}

namespace {

// Entry 0 belongs to the sign lord, and entry n to chain position n - 1, so "ssl" at index 3 heads
// the lord at chain[2]. The ten entries cap the level count of any table that reads its headings
// here.
const char* const kLevelKeys[] = {"sgl", "stl", "sl", "ssl", "sssl", "s5", "s6", "s7", "s8", "s9"};

} // namespace

LayoutNode nineLevelLordTable(const KpPopupData& data, int body, const KpLordCellStyle& style)
{
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<QString> heading {QString()};
    // Starts at 1 because this table shows no sign lord. The nine headings then match the nine
    // lords of the chain.
    for (int level = 1; level < 10; ++level) {
        heading.push_back(QLatin1String(kLevelKeys[level]));
    }
    rows.push_back(headingRow(heading, style));
    for (const KpChartKind kind : kKpPopupKinds) {
        // Movement uses the natal longitude, so its chain repeats the natal one; the houses in
        // brackets are what sets the two rows apart.
        const LordChain chain = kpLordChain(9, kindPoint(*data.analysis, kind, body).longitude);
        std::vector<LayoutNode> cells;
        cells.push_back(spanCell(
            spanOf(kindLabel(data, kind, style.context), styled(style, labelWeight(style))), std::nullopt, style));
        for (const int lord : chain.lords) {
            TextSpan text;
            text.children.push_back(spanOf(vedicKeyText(bodyLabel(lord), style.context) + QLatin1Char(' '),
                styled(style, labelWeight(style), bodyColour(lord, style))));
            text.children.push_back(spanOf(QLatin1Char('(') + kpSignifiedHouses(data, kind, lord) + QLatin1Char(')'),
                styled(style, 500, bodyColour(lord, style))));
            cells.push_back(spanCell(std::move(text), std::nullopt, style));
        }
        rows.push_back(std::move(cells));
    }
    std::vector<double> weights {1.2};
    // Grows the list from one weight to ten: 1.2 for the kind label, which stays in place, and 1.0
    // for each of the nine lords.
    weights.resize(10, 1.0);
    return keyed(vedicTable(std::move(rows), weights), "kpNineLevelLords");
}

// Shows the end in local time, to the second for up to eight levels and to the millisecond from
// nine on. Without the extra digits, two changes within the same second would read alike.
QString lordChangeEndText(Moment end, int levelCount)
{
    return toQDateTime(end).toLocalTime().toString(
        levelCount > 8 ? QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// With a level count of 5 the text is the translated "calculatingLevel", then "5", the translated
// "transit" and three dots.
QString lordChangeVeilText(int levelCount, const VedicRenderContext& context)
{
    return context.tr(QStringLiteral("calculatingLevel")) + QLatin1Char(' ') + QString::number(levelCount)
        + QLatin1Char(' ') + context.tr(QStringLiteral("transit")) + QStringLiteral("...");
}

LayoutNode lordChangeTable(const LordChangePager& pager, const KpLordCellStyle& style)
{
    // An error is shown only while nothing is running. Once a new calculation starts, the message
    // from the last one gives way to the table heading.
    if (pager.error() && !pager.calculating()) {
        const QString text = fillTranslationArgs(style.context.tr(QStringLiteral("uiError0")), {*pager.error()});
        LayoutNode error = boxNode(textNode(text, styled(style, 500, style.context.errorColor), TextAlign::center));
        error.alignment = Alignment {0.0, 0.0};
        return keyed(std::move(error), "kpLordChangeError");
    }
    // This count sets the number of headings, of lord cells per row and of weights, each with one
    // more for the end time. The three must stay equal. With 3 levels the headings are sgl, stl,
    // sl and upto.
    const int levels = pager.levelCount();
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<QString> heading;
    for (int level = 0; level < levels; ++level) {
        heading.push_back(QLatin1String(kLevelKeys[level]));
    }
    heading.push_back(QStringLiteral("upto"));
    rows.push_back(headingRow(heading, style));
    // The pager may have no rows yet, in which case the pointer is null. Then, and during a
    // calculation, the table has only its heading, so old rows are not shown as if they were
    // current.
    if (const std::vector<LordChangeRow>* shown = pager.rowsShown(); shown && !pager.calculating()) {
        for (size_t i = 0; i < shown->size(); ++i) {
            const LordChangeRow& row = (*shown)[i];
            std::vector<LayoutNode> cells;
            for (int level = 0; level < levels; ++level) {
                // Level 0 is the sign lord, which is held outside the chain, so level n reads
                // chain[n - 1]. Each row's chain needs at least one entry fewer than the level
                // count.
                const int lord = level == 0 ? row.signLord : row.chain[static_cast<size_t>(level - 1)];
                cells.push_back(spanCell(spanOf(vedicKeyText(bodyLabel(lord), style.context),
                                             styled(style, labelWeight(style), bodyColour(lord, style))),
                    oddTint(i, style), style));
            }
            cells.push_back(
                spanCell(spanOf(lordChangeEndText(row.end, levels), styled(style, 700)), oddTint(i, style), style));
            rows.push_back(std::move(cells));
        }
    }
    // The round brackets matter: they ask for that many weights of 1.0, where braces would make a
    // list of two values. The end time then gets double width for its longer text.
    std::vector<double> weights(static_cast<size_t>(levels), 1.0);
    weights.push_back(2.0);
    return keyed(vedicTable(std::move(rows), weights), "kpLordChangeTable");
}

} // namespace kelvora

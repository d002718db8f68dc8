/*
 * Grades a planet's place in a set of divisional charts, adds weighted points for each grade to a
 * strength of at most 20, and lays the results out as a table. For each scheme, vimshopakaOf walks
 * the scheme's vargas, converts the natal longitude, classes it against the lord of the sign
 * reached and looks up the points. The table computes all totals first as texts and then arranges
 * them by scheme or, in a light context, by planet. The schemes' weight lists are shared static
 * data that nothing here modifies.
 */
#include "objects/strength/vimshopaka_table.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/dignity.h"
#include "astro/planet_relations.h"
#include "common/number_format.h"
#include "objects/positions/varga_tables.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// Weight × share for own, great friend, friend, neutral, enemy, great enemy, written out.
using Products = std::array<double, 6>;
// The shares are 1, 0.9, 0.75, 0.5, 0.35 and 0.25, so a weight of 4.5 gives a great friend 4.05.
// The position in the row is the grade, read by pointsOf.
constexpr Products w6 = {6, 5.4, 4.5, 3, 2.1, 1.5};
constexpr Products w5 = {5, 4.5, 3.75, 2.5, 1.75, 1.25};
constexpr Products w45 = {4.5, 4.05, 3.375, 2.25, 1.575, 1.125};
constexpr Products w4 = {4, 3.6, 3, 2, 1.4, 1};
constexpr Products w35 = {3.5, 3.15, 2.625, 1.75, 1.225, 0.875};
constexpr Products w3 = {3, 2.7, 2.25, 1.5, 1.05, 0.75};
constexpr Products w25 = {2.5, 2.25, 1.875, 1.25, 0.875, 0.625};
constexpr Products w2 = {2, 1.8, 1.5, 1, 0.7, 0.5};
constexpr Products w15 = {1.5, 1.35, 1.125, 0.75, 0.525, 0.375};
constexpr Products w1 = {1, 0.9, 0.75, 0.5, 0.35, 0.25};
constexpr Products w05 = {0.5, 0.45, 0.375, 0.25, 0.175, 0.125};

// Points at one of the constant rows above, which live as long as the program, so copies of an
// entry stay valid.
struct SchemeVarga {
    std::optional<Varga> varga; // none: the rasi
    const Products* products;
};

// The vargas of each scheme in the order they are added.
const std::vector<SchemeVarga>& schemeVargas(VimshopakaScheme scheme)
{
    // Each list is built once, on first use, and returned by reference. The weights of every
    // scheme must add up to 20 for the totals to be comparable: here 6 + 2 + 4 + 5 + 2 + 1.
    // Changing one weight means balancing it with another.
    static const std::vector<SchemeVarga> shad = {{std::nullopt, &w6}, {Varga::d2, &w2}, {Varga::d3, &w4},
        {Varga::d9, &w5}, {Varga::d12, &w2}, {Varga::d30, &w1}};
    static const std::vector<SchemeVarga> sapta = {{std::nullopt, &w5}, {Varga::d2, &w2}, {Varga::d3, &w3},
        {Varga::d9, &w45}, {Varga::d12, &w2}, {Varga::d30, &w1}, {Varga::d7, &w25}};
    static const std::vector<SchemeVarga> dasha
        = {{std::nullopt, &w3}, {Varga::d2, &w15}, {Varga::d3, &w15}, {Varga::d9, &w15}, {Varga::d12, &w15},
            {Varga::d30, &w15}, {Varga::d7, &w15}, {Varga::d10, &w15}, {Varga::d16, &w15}, {Varga::d60, &w5}};
    static const std::vector<SchemeVarga> shodasha = {{std::nullopt, &w35}, {Varga::d2, &w1}, {Varga::d3, &w1},
        {Varga::d9, &w3}, {Varga::d12, &w05}, {Varga::d30, &w1}, {Varga::d7, &w05}, {Varga::d10, &w05},
        {Varga::d16, &w2}, {Varga::d60, &w4}, {Varga::d20, &w05}, {Varga::d24, &w05}, {Varga::d27, &w05},
        {Varga::d4, &w05}, {Varga::d40, &w05}, {Varga::d45, &w05}};
    switch (scheme) {
    case VimshopakaScheme::shadvarga:
        return shad;
    case VimshopakaScheme::saptavarga:
        return sapta;
    case VimshopakaScheme::dashavarga:
        return dasha;
    case VimshopakaScheme::shodashvarga:
        break;
    }
    return shodasha;
}

double pointsOf(const Products& products, VimshopakaClass vargaClass)
{
    // Uses the class's numeric value as the index, so VimshopakaClass has to keep the order of the
    // products: own, great friend, friend, neutral, enemy, great enemy. A value past these six
    // earns 0 instead of reading outside the array.
    const auto index = static_cast<std::size_t>(vargaClass);
    return index < products.size() ? products[index] : 0.0;
}

bool holds(const std::vector<int>& list, int body)
{
    return std::find(list.begin(), list.end(), body) != list.end();
}

// Parallel to the keys below and to the first index of the table's totals; all three must keep the
// same order and length.
constexpr VimshopakaScheme kSchemes[] = {VimshopakaScheme::shadvarga, VimshopakaScheme::saptavarga,
    VimshopakaScheme::dashavarga, VimshopakaScheme::shodashvarga};
const char* const kSchemeKeys[] = {"shadaVarga", "saptaVarga", "dashaVarga", "shodashVarga"};

struct VimshopakaLook {
    int headerWeight;
    int labelWeight;
    int valueWeight;
};

// A light context gets thinner header and value texts; the label weight is the same in both.
VimshopakaLook lookOf(const VedicRenderContext& context)
{
    return context.light() ? VimshopakaLook {500, 500, 300} : VimshopakaLook {700, 500, 500};
}

// A cell of the grid: the border rule on its right unless it is the last of its row.
LayoutNode gridCell(
    LayoutNode content, bool last, std::optional<quint32> fill, BorderSide bottom, const VedicObjectSettings& settings)
{
    std::optional<BorderSide> right;
    if (!last) {
        right = vedicBorderRule(settings);
    }
    return vedicCell(std::move(content), {Insets {3, 1, 3, 1}, fill, bottom, right});
}

std::vector<LayoutNode> gridRow(int row, const QString& label, std::optional<quint32> labelColor,
    std::span<const QString> values, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const VimshopakaLook look = lookOf(context);
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const BorderSide divider = vedicDividerRule(context);
    std::vector<LayoutNode> cells;
    // The label cell counts as the last of its row only when no values follow, and then has no
    // rule on its right.
    cells.push_back(gridCell(vedicCellText(label, settings, context, look.labelWeight, labelColor), values.empty(),
        tint, divider, settings));
    for (std::size_t i = 0; i < values.size(); ++i) {
        cells.push_back(
            gridCell(vedicCellText(values[i], settings, context, look.valueWeight, std::nullopt, TextAlign::center),
                i + 1 == values.size(), tint, divider, settings));
    }
    return cells;
}

// Unlike gridRow, closes the row with the border rule instead of the divider and lets each text
// carry its own colour. The first cell, above the row labels, is aligned left and the others are
// centred.
std::vector<LayoutNode> headerRow(const std::vector<std::pair<QString, std::optional<quint32>>>& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        cells.push_back(gridCell(vedicCellText(texts[i].first, settings, context, lookOf(context).headerWeight,
                                     texts[i].second, i == 0 ? TextAlign::left : TextAlign::center),
            i + 1 == texts.size(), vedicHeaderTint(context), vedicBorderRule(settings), settings));
    }
    return cells;
}

} // namespace

VimshopakaClass vimshopakaClassOf(const ChartPoint& point, double vargaLongitude, const CompoundRelations& relations)
{
    // Tested before the relations, so own sign or deep exaltation at the varga longitude wins
    // whatever the sign's lord is to the planet.
    if (isInOwnSign(point, vargaLongitude, false) || isAtDeepExaltation(point, vargaLongitude)) {
        return VimshopakaClass::own;
    }
    // From here only the lord of the sign reached in the varga matters. The lists are searched
    // from best to worst, so a lord found in two of them would take the better grade; a lord in
    // none of them gives the class none.
    const int lord = signLordOfLongitude(vargaLongitude);
    if (holds(relations.greatFriends, lord)) {
        return VimshopakaClass::greatFriend;
    }
    if (holds(relations.friends, lord)) {
        return VimshopakaClass::friendly;
    }
    if (holds(relations.neutrals, lord)) {
        return VimshopakaClass::neutral;
    }
    if (holds(relations.enemies, lord)) {
        return VimshopakaClass::enemy;
    }
    if (holds(relations.extremeEnemies, lord)) {
        return VimshopakaClass::greatEnemy;
    }
    return VimshopakaClass::none;
}

double vargaPoints(VimshopakaScheme scheme, std::optional<Varga> varga, VimshopakaClass vargaClass)
{
    for (const SchemeVarga& entry : schemeVargas(scheme)) {
        // An empty varga equals only the empty entry, so passing none asks for the rasi. A varga
        // the scheme does not use falls through to 0. In the shadvarga scheme d9 weighs 5, so a
        // friend's sign there gives 3.75.
        if (entry.varga == varga) {
            return pointsOf(*entry.products, vargaClass);
        }
    }
    return 0.0;
}

double vimshopakaOf(VimshopakaScheme scheme, const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    // The relations come from the given bodies once and serve every varga; only the sign lord
    // looked up in them changes. They are not worked out again from varga positions.
    const CompoundRelations relations = compoundRelations(point, bodies);
    double total = 0.0;
    for (const SchemeVarga& entry : schemeVargas(scheme)) {
        const double at = vargaLongitudeOf(entry.varga, point.longitude);
        // Shadvarga example: own sign in the rasi gives 6, and neutral in the other five gives 1 +
        // 2 + 2.5 + 1 + 0.5 = 7, a total of 13.
        total += pointsOf(*entry.products, vimshopakaClassOf(point, at, relations));
    }
    return total;
}

double shadvargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return vimshopakaOf(VimshopakaScheme::shadvarga, point, bodies);
}

double saptavargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return vimshopakaOf(VimshopakaScheme::saptavarga, point, bodies);
}

double dashavargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return vimshopakaOf(VimshopakaScheme::dashavarga, point, bodies);
}

double shodashvargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return vimshopakaOf(VimshopakaScheme::shodashvarga, point, bodies);
}

std::vector<LayoutNode> vimshopakaSchemeRow(int row, const QString& schemeKey, const std::array<QString, 9>& values,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // The row number only chooses the tint here, and the label gets no colour of its own.
    return gridRow(row, vedicKeyText(schemeKey, context), std::nullopt, values, settings, context);
}

std::vector<LayoutNode> vimshopakaBodyRow(int row, const QString& bodyKey, const std::array<QString, 4>& values,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // The row number is also the body number for the label colour, so rows have to be passed in
    // body order.
    return gridRow(row, vedicKeyText(bodyKey, context), vedicBodyColor(row, context), values, settings, context);
}

LayoutNode vimshopakaTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    // Only the first nine bodies get a column or row, and the entry at index b is shown under the
    // name of body b, so the list must be in body order. With fewer bodies the table keeps its
    // full shape and the missing cells stay empty texts.
    const std::size_t count = std::min<std::size_t>(bodies.size(), 9);
    // totals[scheme][body]
    std::array<std::array<QString, 9>, 4> totals;
    for (std::size_t s = 0; s < 4; ++s) {
        for (std::size_t b = 0; b < count; ++b) {
            // The whole list goes along as the basis for the relations, including bodies after the
            // ninth.
            totals[s][b] = fixed(vimshopakaOf(kSchemes[s], bodies[b], bodies), 2);
        }
    }
    std::vector<std::vector<LayoutNode>> rows;
    // The wide layout has one row per scheme and one column per body. Its header starts with an
    // empty text above the scheme names, and the ten column widths below stand for that label
    // column plus the nine bodies.
    if (!context.light()) {
        std::vector<std::pair<QString, std::optional<quint32>>> header = {{QString(), std::nullopt}};
        for (int body = 0; body < 9; ++body) {
            header.emplace_back(vedicKeyText(bodyFullNameKey(body), context), vedicBodyColor(body, context));
        }
        rows.push_back(headerRow(header, settings, context));
        for (std::size_t s = 0; s < 4; ++s) {
            rows.push_back(
                vimshopakaSchemeRow(static_cast<int>(s), QLatin1String(kSchemeKeys[s]), totals[s], settings, context));
        }
        return vedicTableFrame(settings, QStringLiteral("vimshopakaBala"), context,
            vedicTable(std::move(rows), {1.5, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0}));
    }
    // The light layout swaps the axes: nine body rows with four scheme columns, so five widths.
    // The totals are therefore read as totals[scheme][b] with the body fixed along a row.
    std::vector<std::pair<QString, std::optional<quint32>>> header = {{QString(), std::nullopt}};
    for (const char* key : kSchemeKeys) {
        header.emplace_back(vedicKeyText(QLatin1String(key), context), std::nullopt);
    }
    rows.push_back(headerRow(header, settings, context));
    for (std::size_t b = 0; b < 9; ++b) {
        rows.push_back(vimshopakaBodyRow(static_cast<int>(b), bodyLabel(static_cast<int>(b)),
            {totals[0][b], totals[1][b], totals[2][b], totals[3][b]}, settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("vimshopakaBala"), context, vedicTable(std::move(rows), {1.5, 2.0, 2.0, 2.0, 2.5}));
}

LayoutNode vedicObjectVimshopaka(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    // Both the graded planets and the relations between them are taken from the natal layer.
    return vimshopakaTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora

/*
 * Lays out natal positions in divisional charts as tables: dignities and signs across sixteen
 * divisions, full positions in one chosen varga, and the deities of the half-degree parts. The
 * vedicObject functions read the natal bodies, and where needed the ascendant, from the analysis
 * and pass them to a table function that builds rows and frames them. The two sixteen-division
 * tables share one builder and differ in the function that supplies the cell keys. Those tables
 * place bodies by list position, whereas the other two label and colour each row by the point's
 * own index.
 */
#include "objects/positions/varga_tables.h"

#include <cmath>

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/dignity.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/positions/position_tables.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// One list drives both sixteen-division tables, so moving an entry moves its row in each of them.
// The key is also the row's label, translated when the row is built. The header's extern
// declaration gives this constant external linkage; without it a namespace-level const would be
// local to its source file.
const std::array<ShodashvargaDivision, 16> kShodashvargaDivisions = {{
    {"janma", std::nullopt},
    {"hora", Varga::d2},
    {"drekkana", Varga::d3},
    {"chaturthamsa", Varga::d4},
    {"sapthamsa", Varga::d7},
    {"navamsha", Varga::d9},
    {"dashamsha", Varga::d10},
    {"dwadashamsa", Varga::d12},
    {"shodasamsa", Varga::d16},
    {"vimsamsa", Varga::d20},
    {"chaturvimsamsa", Varga::d24},
    {"saptavimsamsa", Varga::d27},
    {"trimsamsa", Varga::d30},
    {"khavedamsa", Varga::d40},
    {"akshavedamsa", Varga::d45},
    {"shashtiamsha", Varga::d60},
}};

namespace {

// The key arrays of the sixteen-division tables are declared with a literal 9, so this count
// cannot grow alone: filling them would run past their end.
constexpr int kBodies = 9; // Sun … Ketu

// Taking more elements than a span holds is undefined, hence the minimum. A list of twelve points
// yields the first nine, a list of five yields all five.
std::span<const ChartPoint> nineBodies(std::span<const ChartPoint> bodies)
{
    return bodies.first(std::min<std::size_t>(bodies.size(), kBodies));
}

// The header of the sixteen-division tables: an empty cell, then the bodies in their colours.
std::vector<LayoutNode> bodyHeaderRow(const VedicObjectSettings& settings, const VedicRenderContext& context,
    int weight, const std::function<Insets(int column)>& padding)
{
    std::vector<LayoutNode> cells;
    cells.push_back(vedicCell(vedicCellText(QString(), settings, context, weight),
        {padding(0), vedicHeaderTint(context), vedicBorderRule(settings), {}}));
    // All nine headings are written whatever the length of the body list, matching the nine keys
    // of each row below. Body 0 stands in column 1, because column 0 holds the division labels.
    for (int body = 0; body < kBodies; ++body) {
        cells.push_back(vedicCell(vedicCellText(vedicKeyText(vedicBodyNameKey(body, context), context), settings,
                                      context, weight, vedicBodyColor(body, context), TextAlign::center),
            {padding(body + 1), vedicHeaderTint(context), vedicBorderRule(settings), {}}));
    }
    return cells;
}

// Header and body rows both take their insets from here, which keeps their cells aligned. Only the
// label column depends on the theme; the nine body columns use the same narrow insets in every
// theme.
Insets dignityPadding(int column, const VedicRenderContext& context)
{
    if (column > 0) {
        return {0, 1, 0, 1};
    }
    return context.light() ? Insets::all(1) : Insets {5, 1, 5, 1};
}

using KeysOfDivision = std::array<QString, 9> (*)(std::optional<Varga>, std::span<const ChartPoint>);

// Calls the key function once per division with the whole body list, and leaves trimming to nine
// to that function. The weights need one entry for the label column and one for each of the nine
// bodies.
LayoutNode sixteenDivisionTable(const QString& titleKey, KeysOfDivision keys, int headerWeight,
    const std::vector<double>& weights, const VedicObjectSettings& settings, std::span<const ChartPoint> bodies,
    const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    // The lambda holds the context by reference, which is enough because the header row calls it
    // only while the cells are being built.
    rows.push_back(bodyHeaderRow(
        settings, context, headerWeight, [&context](int column) { return dignityPadding(column, context); }));
    for (std::size_t i = 0; i < kShodashvargaDivisions.size(); ++i) {
        const ShodashvargaDivision& division = kShodashvargaDivisions[i];
        rows.push_back(shodashvargaDignityRow(
            static_cast<int>(i), QLatin1String(division.key), keys(division.varga, bodies), settings, context));
    }
    return vedicTableFrame(settings, titleKey, context, vedicTable(std::move(rows), weights));
}

// Listed in the counting order of the odd signs; the even signs reach it through a mirrored index.
// Several keys occur more than once, "kaala" at 14, 31 and 43 for example, so a key does not lead
// back to a single index.
constexpr const char* kShashtiamshaDeities[60] = {"ghora", "rakshasa", "deva", "kubera", "yaksha", "kinnara",
    "bhrashta", "kulaghna", "garala", "vahni_shashti", "maya", "purishaka", "apampathi", "marut_shashti", "kaala",
    "sarpa", "amrita", "indu", "mridu", "komala", "heramba", "brahma_shashti", "vishnu", "maheswara", "deva",
    "ardra_shashti", "kalinasa", "kshiteesa", "kamalakara", "gulika_shashti", "mrithyu", "kaala", "davagani", "ghora",
    "yama", "kantaka", "sudha", "amrita", "poornachandra", "vishadagdha", "kulanasa", "vamsakshaya", "utpata", "kaala",
    "saumya", "komala", "seetala", "karaladamshtra", "chandramukhi", "praveena", "kalapavaka", "dandayudha", "nirmala",
    "saumya", "kroora", "atiseetala", "sudha", "payodhi", "bhramana", "chandrarekha"};

struct DivisionalKind {
    const char* key;
    Varga varga;
};

// The lookup compares whole keys, so the order here has no effect. The list is not the sixteen
// divisions with a suffix: it adds D5, D6, D8, D11 and D150 and has no entry for D1.
constexpr DivisionalKind kDivisionalKinds[] = {
    {"horaTable", Varga::d2},
    {"drekkanaTable", Varga::d3},
    {"chaturthamsaTable", Varga::d4},
    {"shashthamsaTable", Varga::d6},
    {"sapthamsaTable", Varga::d7},
    {"navamshaTable", Varga::d9},
    {"dashamshaTable", Varga::d10},
    {"dwadashamsaTable", Varga::d12},
    {"shodasamsaTable", Varga::d16},
    {"vimsamsaTable", Varga::d20},
    {"chaturvimsamsaTable", Varga::d24},
    {"saptavimsamsaTable", Varga::d27},
    {"trimsamsaTable", Varga::d30},
    {"khavedamsaTable", Varga::d40},
    {"shashtiamshaTable", Varga::d60},
    {"akshavedamsaTable", Varga::d45},
    {"panchamshaTable", Varga::d5},
    {"ashtamshaTable", Varga::d8},
    {"ekadashamshaTable", Varga::d11},
    {"nadiamsaTable", Varga::d150},
};

} // namespace

double vargaLongitudeOf(std::optional<Varga> varga, double longitude)
{
    // An empty varga means the birth chart itself, so the longitude passes through unchanged.
    return varga ? vargaPosition(*varga, longitude).longitude : longitude;
}

std::vector<LayoutNode> shodashvargaDignityRow(int row, const QString& vargaKey, const std::array<QString, 9>& cellKeys,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // Tint and divider are worked out once for the row, so the label and its nine values always
    // match.
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const BorderSide divider = vedicDividerRule(context);
    std::vector<LayoutNode> cells;
    cells.push_back(
        vedicCell(vedicCellText(vedicKeyText(vargaKey, context), settings, context, vedicLabelWeight(context)),
            {dignityPadding(0, context), tint, divider, {}}));
    // Array position i goes to column i + 1. An empty key still produces a cell, which keeps later
    // bodies under their own headings.
    for (std::size_t i = 0; i < cellKeys.size(); ++i) {
        cells.push_back(vedicCell(vedicCellText(vedicKeyText(cellKeys[i], context), settings, context,
                                      vedicValueWeight(context), std::nullopt, TextAlign::center),
            {dignityPadding(static_cast<int>(i) + 1, context), tint, divider, {}}));
    }
    return cells;
}

// Position i in the list is taken as body i, so the list must run from Sun to Ketu. With fewer
// than nine points the remaining keys stay empty.
std::array<QString, 9> shodashvargaDignityKeys(std::optional<Varga> varga, std::span<const ChartPoint> bodies)
{
    std::array<QString, 9> keys;
    const std::span<const ChartPoint> nine = nineBodies(bodies);
    for (std::size_t i = 0; i < nine.size(); ++i) {
        // The dignity is judged at the varga longitude, but the point itself and the full,
        // untrimmed list are passed along as well.
        keys[i] = dignityKey(nine[i], vargaLongitudeOf(varga, nine[i].longitude), bodies);
    }
    return keys;
}

std::array<QString, 9> shodashvargaSignKeys(std::optional<Varga> varga, std::span<const ChartPoint> bodies)
{
    std::array<QString, 9> keys;
    const std::span<const ChartPoint> nine = nineBodies(bodies);
    for (std::size_t i = 0; i < nine.size(); ++i) {
        // The sign comes from the exact longitude. No degrees are shown beside it, so there is no
        // rounded text it would have to agree with.
        keys[i] = signAbbreviation(signIndexOfValue(vargaLongitudeOf(varga, nine[i].longitude)));
    }
    return keys;
}

LayoutNode shodashvargaDignitiesTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    // Ten weights for ten columns, with the label column twice as wide as a body column.
    return sixteenDivisionTable(QStringLiteral("shodashvargaDignities"), shodashvargaDignityKeys,
        vedicLabelWeight(context), {2.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, settings, bodies, context);
}

LayoutNode signsIn16DivisionsTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    // The eleventh weight names no column; the table has ten.
    return sixteenDivisionTable(QStringLiteral("signsOccupiedBy16Divisions"), shodashvargaSignKeys,
        context.light() ? 400 : 700, {2.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, settings, bodies, context);
}

LayoutNode vedicObjectShodashvargaDignities(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return shodashvargaDignitiesTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

LayoutNode vedicObjectSignsIn16Divisions(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return signsIn16DivisionsTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

// The match is exact and case-sensitive: "navamshaTable" gives D9, while the row key "navamsha" of
// the sixteen divisions gives none.
std::optional<Varga> divisionalVargaOfKind(const QString& kindKey)
{
    for (const DivisionalKind& kind : kDivisionalKinds) {
        if (kindKey == QLatin1String(kind.key)) {
            return kind.varga;
        }
    }
    return std::nullopt;
}

double divisionalLongitudeOfKind(double longitude, const QString& kindKey)
{
    const std::optional<Varga> varga = divisionalVargaOfKind(kindKey);
    // 0.0 is also a real longitude, the start of Aries, so a caller that must tell an unknown key
    // apart has to ask divisionalVargaOfKind.
    return varga ? vargaPosition(*varga, longitude).longitude : 0.0;
}

// All texts are taken from the longitude inside the varga, not from the natal one. Label and sign
// remain keys for the row function to translate; the other three are final, so translating them
// there again would be wrong.
DivisionalPositionTexts divisionalPositionTexts(int body, double vargaLongitude, const VedicRenderContext& context)
{
    const KeyTranslator translate = context.translator();
    return {bodyLabel(body), signAbbreviation(shownSign(vargaLongitude, context)),
        formatAngleDms(vargaLongitude, false, context.showMilliSeconds), nakshatraPadaLabel(vargaLongitude, translate),
        lordChainLabel(vargaLongitude, translate)};
}

std::vector<LayoutNode> divisionalPositionRow(int row, int body, const DivisionalPositionTexts& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const BorderSide divider = vedicDividerRule(context);
    const double first = context.light() ? 1.0 : 5.0;
    const double other = context.light() ? 1.0 : 3.0;
    std::vector<LayoutNode> cells;
    cells.push_back(vedicCell(vedicCellText(vedicKeyText(texts.labelKey, context), settings, context,
                                  vedicLabelWeight(context), vedicBodyColor(body, context)),
        {{first, 0, first, 0}, tint, divider, {}}));
    // The order of this list is the column order after the label and must follow the headings in
    // divisionalPositionsTable.
    for (const QString& text : {vedicKeyText(texts.signKey, context), texts.degree, texts.nakshatra, texts.lordships}) {
        cells.push_back(vedicCell(vedicCellText(text, settings, context, vedicValueWeight(context)),
            {{other, 0, other, 0}, tint, divider, {}}));
    }
    return cells;
}

// The kind key serves twice, choosing the varga for every row and naming the table's title.
LayoutNode divisionalPositionsTable(const QString& kindKey, const VedicObjectSettings& settings, double ascendant,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    const double first = context.light() ? 1.0 : 5.0;
    const double other = context.light() ? 1.0 : 3.0;
    const QString headers[] = {context.light() ? QStringLiteral("plnt") : QStringLiteral("Planet"),
        QStringLiteral("Sign"), QStringLiteral("Degree"), QStringLiteral("nakshatra"), QStringLiteral("lordships")};
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> header;
    for (int column = 0; column < 5; ++column) {
        const double side = column == 0 ? first : other;
        header.push_back(vedicCell(
            vedicCellText(vedicKeyText(headers[column], context), settings, context, vedicLabelWeight(context)),
            {{side, 1, side, 1}, vedicHeaderTint(context), vedicBorderRule(settings), {}}));
    }
    rows.push_back(std::move(header));
    // The ascendant opens the table under body index 13, which selects its label and colour. It
    // takes row 0, so body i of the list gets row i + 1 and the row tints keep alternating.
    rows.push_back(divisionalPositionRow(
        0, 13, divisionalPositionTexts(13, divisionalLongitudeOfKind(ascendant, kindKey), context), settings, context));
    const std::span<const ChartPoint> nine = nineBodies(bodies);
    for (std::size_t i = 0; i < nine.size(); ++i) {
        const ChartPoint& point = nine[i];
        // Label and colour follow the point's own index, so they stay right even if the list is in
        // another order.
        rows.push_back(divisionalPositionRow(static_cast<int>(i) + 1, point.index,
            divisionalPositionTexts(point.index, divisionalLongitudeOfKind(point.longitude, kindKey), context),
            settings, context));
    }
    return vedicTableFrame(settings, kindKey, context, vedicTable(std::move(rows), {0.8, 0.6, 1.1, 2.2, 1.3}));
}

const HouseCusp& natalAscendantCusp(const ChartAnalysis& analysis)
{
    const auto& houses = analysis.cuspsOf(ChartLayer::natal);
    // Calling front() on an empty list is undefined, so this case is turned into a StateError
    // first.
    if (houses.empty()) {
        throw StateError(QStringLiteral("The house list is empty"));
    }
    return houses.front();
}

LayoutNode vedicObjectDivisionalPositions(const QString& kindKey, const VedicObjectSettings& settings,
    const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    // The kpCusp longitude of the first house serves as the ascendant; the cusp's varga position
    // is computed later, along with those of the bodies.
    return divisionalPositionsTable(
        kindKey, settings, natalAscendantCusp(analysis).kpCusp, analysis.pointsOf(ChartLayer::natal), context);
}

int shashtiamshaIndex(double longitude)
{
    // Degrees within the sign divided into halves: 37.3 leaves 7.3, and 7.3 / 0.5 = 14.6 gives
    // part 14. The cap at 59 keeps the result inside the deity list should the remainder round up
    // to a full 30.
    const int part = std::min(59, static_cast<int>(std::floor(posMod(longitude, 30.0) / 0.5)));
    // Sign indices start at 0, so the even signs are the odd indices. 37.3 lies in Taurus, index
    // 1, and part 14 becomes 59 - 14 = 45, "komala"; 7.3 in Aries stays 14, "kaala".
    return posMod(signIndexOfValue(longitude), 2) == 1 ? 59 - part : part;
}

QString shashtiamshaDeityKey(int index)
{
    // The range test must come before the array access. "unknown" is itself a key and is
    // translated in the row like a deity's name.
    return index >= 0 && index < 60 ? QLatin1String(kShashtiamshaDeities[index]) : QStringLiteral("unknown");
}

std::vector<LayoutNode> shashtiamshaDeityRow(int row, int body, const QString& labelKey, const QString& deityKey,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const BorderSide divider = vedicDividerRule(context);
    // The insets are the same in every theme here, unlike those of the divisional rows.
    return {vedicCell(vedicCellText(vedicKeyText(labelKey, context), settings, context, vedicLabelWeight(context),
                          vedicBodyColor(body, context)),
                {{5, 0, 5, 0}, tint, divider, {}}),
        vedicCell(vedicCellText(vedicKeyText(deityKey, context), settings, context, vedicValueWeight(context)),
            {{3, 0, 3, 0}, tint, divider, {}})};
}

LayoutNode shashtiamshaDeitiesTable(const VedicObjectSettings& settings, double ascendant,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    // This table has no heading row; the ascendant comes first as row 0. Its label is a fixed key,
    // while the bodies get their full-name keys from their index.
    rows.push_back(shashtiamshaDeityRow(
        0, 13, QStringLiteral("ascendant"), shashtiamshaDeityKey(shashtiamshaIndex(ascendant)), settings, context));
    const std::span<const ChartPoint> nine = nineBodies(bodies);
    for (std::size_t i = 0; i < nine.size(); ++i) {
        // The index is computed from the natal longitude directly; no varga position is involved.
        rows.push_back(shashtiamshaDeityRow(static_cast<int>(i) + 1, nine[i].index, bodyFullNameKey(nine[i].index),
            shashtiamshaDeityKey(shashtiamshaIndex(nine[i].longitude)), settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("shashtiamshaDeities"), context, vedicTable(std::move(rows), {1.0, 5.0}));
}

LayoutNode vedicObjectShashtiamshaDeities(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return shashtiamshaDeitiesTable(
        settings, natalAscendantCusp(analysis).kpCusp, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora

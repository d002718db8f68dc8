/*
 * Builds the planetary position tables and supplies the sign, nakshatra and lord labels they are
 * made of. The kind key selects the chart layer and the way the ascendant is found; each row is
 * then gathered as a set of texts and only afterwards turned into cells. One narrow flag decides
 * the column count, so header, weights, texts and cells all have to be built with the same value
 * of it.
 */
#include "objects/positions/position_tables.h"

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/avastha.h"
#include "astro/dignity.h"
#include "astro/nakshatra.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// The position in the list is the state number, so reordering a list changes what a state is
// called. An index outside it gives an empty string, which the row builder shows as a blank cell.
QString keyAt(std::initializer_list<const char*> keys, int index)
{
    if (index < 0 || index >= static_cast<int>(keys.size())) {
        return {};
    }
    return QLatin1String(*(keys.begin() + index));
}

QString signKey(int sign, bool narrow)
{
    return narrow ? signAbbreviation(sign) : signNameKey(sign);
}

QString bodyKey(int body, bool narrow)
{
    return narrow ? bodyLabel(body) : bodyFullNameKey(body);
}

QString degreeText(double longitude, const VedicRenderContext& context)
{
    return formatAngleDms(longitude, false, context.showMilliSeconds);
}

bool isNarrow(const VedicRenderContext& context)
{
    return context.light();
}

} // namespace

int shownSign(double longitude, const VedicRenderContext& context)
{
    // The negated form also catches NaN, for which both comparisons are false. 360 itself counts
    // as outside.
    if (!(longitude >= 0.0 && longitude < 360.0)) {
        return signIndexOfLongitude(longitude);
    }
    // Needs the same milliseconds setting as the degree text. 59.9999 is 29°59'59.64" of sign 1:
    // without milliseconds it shows as the start of sign 2, with them it stays in sign 1.
    return shownSignIndex(longitude, context.showMilliSeconds);
}

QString nakshatraPadaLabel(double longitude, const KeyTranslator& translate)
{
    return nakshatraPadaText(longitude, translate);
}

QString pointNakshatraPadaLabel(const ChartPoint& point, const KeyTranslator& translate)
{
    return nakshatraPadaLabel(point.longitude, translate);
}

namespace {

QString chainLabel(const std::vector<int>& chain, const KeyTranslator& translate)
{
    QStringList parts;
    // A chain shorter than three gives just the labels it has, and an empty one an empty text.
    // Without a translator the untranslated label keys are joined.
    for (size_t i = 0; i < chain.size() && i < 3; ++i) {
        const QString key = bodyLabel(chain[i]);
        parts << (translate ? translate(key) : key);
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace

QString lordChainLabel(double longitude, const KeyTranslator& translate)
{
    return chainLabel(fiveLevelLordChain(longitude), translate);
}

// Takes the chain from the whole point, not from its bare longitude as lordChainLabel does; the
// ascendant row has no point and uses that one.
QString pointLordChainLabel(const ChartPoint& point, const KeyTranslator& translate)
{
    return chainLabel(pointLordChain(point), translate);
}

QString av3Key(int state)
{
    return keyAt({"awake", "dream", "sleep"}, state);
}

QString av5Key(int state)
{
    return keyAt({"mrita", "vriddha", "yuva", "kumara", "bala"}, state);
}

QString av9Key(int state)
{
    return keyAt({"deepta", "swastha", "pramudita", "santa", "deena", "khala", "dukhita", "vikala"}, state);
}

PlanetaryPositionTexts planetaryPositionsRowOf(
    const ChartPoint& point, bool narrow, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    const KeyTranslator translate = context.translator();
    PlanetaryPositionTexts t;
    t.label = bodyKey(point.index, narrow);
    t.sign = signKey(shownSign(point.longitude, context), narrow);
    t.degree = degreeText(point.longitude, context);
    // This text and the lord chain combine several parts, so they are translated here; the single
    // keys stay untranslated until the row builder.
    t.nakshatra = pointNakshatraPadaLabel(point, translate);
    t.lordships = pointLordChainLabel(point, translate);
    // The narrow row never reads these four texts, so they are not worked out for it. They depend
    // on the other bodies too, except av5, which needs the point alone.
    if (!narrow) {
        t.dignity = dignityKey(point, point.longitude, bodies);
        t.av3 = av3Key(avasthaAv3(point, bodies));
        t.av5 = av5Key(avasthaAv5(point));
        t.av9 = av9Key(avasthaAv9(point, bodies));
    }
    return t;
}

PlanetaryPositionTexts ascendantPositionTexts(double longitude, bool narrow, const VedicRenderContext& context)
{
    const KeyTranslator translate = context.translator();
    // Dignity and avasthas stay empty in the wide layout as well; the row builder still makes
    // cells for them, so this row has nine columns like the others.
    PlanetaryPositionTexts t;
    t.label = narrow ? QStringLiteral("asc") : QStringLiteral("ascendant");
    t.sign = signKey(shownSign(longitude, context), narrow);
    t.degree = degreeText(longitude, context);
    t.nakshatra = nakshatraPadaLabel(longitude, translate);
    t.lordships = lordChainLabel(longitude, translate);
    return t;
}

std::vector<LayoutNode> planetaryPositionsRow(int row, const PlanetaryPositionTexts& texts, bool narrow,
    std::optional<quint32> labelColor, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const int label = vedicLabelWeight(context);
    const int value = vedicValueWeight(context);
    // Empty texts bypass the translator and stay blank.
    const auto keyText = [&](const QString& key) { return key.isEmpty() ? QString() : context.tr(key); };
    // The order has to match the header columns after the label: four values here and four more
    // when wide, which with the label makes five or nine cells.
    std::vector<QString> values = {keyText(texts.sign), texts.degree, texts.nakshatra, texts.lordships};
    if (!narrow) {
        values.insert(
            values.end(), {keyText(texts.dignity), keyText(texts.av3), keyText(texts.av5), keyText(texts.av9)});
    }
    std::vector<LayoutNode> cells;
    cells.push_back(vedicBodyCell(vedicCellText(keyText(texts.label), settings, context, label, labelColor), row, 0,
        context, VedicRowPattern::adaptive));
    for (size_t i = 0; i < values.size(); ++i) {
        // Column 0 is the label, so value i stands in column i + 1.
        cells.push_back(vedicBodyCell(vedicCellText(values[i], settings, context, value), row, static_cast<int>(i + 1),
            context, VedicRowPattern::adaptive));
    }
    return cells;
}

namespace {

ChartLayer layerOf(const QString& key)
{
    if (key == QLatin1String("gocharaKundliPlanetaryPositions")) {
        return ChartLayer::transit;
    }
    if (key == QLatin1String("planetaryPositionsVarshphala")) {
        return ChartLayer::annual;
    }
    // Any other key reads the natal lists. That includes the three lagna tables, which therefore
    // show the natal bodies and differ in their ascendant row.
    return ChartLayer::natal;
}

SunriseReckoning sunriseOf(const ChartAnalysis& analysis)
{
    const std::optional<SunriseReckoning> sunrise = natalSunriseOf(analysis);
    // These tables cannot be built without a sunrise, so its absence is an error here.
    if (!sunrise) {
        throw StateError(QStringLiteral("The sunrise of the chart is not available"));
    }
    return *sunrise;
}

} // namespace

double positionTableAscendant(const QString& key, const ChartAnalysis& analysis)
{
    // The lagna kinds have to be tested before the house lookup: layerOf maps them to natal, so
    // they would otherwise get the first natal cusp.
    if (key == QLatin1String("bhavaLagnaTable")) {
        return bhavaLagna(sunriseOf(analysis));
    }
    if (key == QLatin1String("ghatikaLagnaTable")) {
        return ghatikaLagna(sunriseOf(analysis));
    }
    if (key == QLatin1String("horaLagnaTable")) {
        return horaLagna(sunriseOf(analysis));
    }
    const auto& houses = analysis.cuspsOf(layerOf(key));
    // front() on an empty vector is undefined, hence the check first.
    if (houses.empty()) {
        throw StateError(QStringLiteral("The house list is empty"));
    }
    return houses.front().kpCusp;
}

LayoutNode vedicObjectPlanetaryPositions(const QString& key, const VedicObjectSettings& settings,
    const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    const bool narrow = isNarrow(context);
    std::vector<QString> columns = {narrow ? QStringLiteral("plnt") : QStringLiteral("Planet"), QStringLiteral("Sign"),
        QStringLiteral("Degree"), QStringLiteral("nakshatra"), QStringLiteral("lordships")};
    // One weight per column, in header order. The narrow weights add up to 8.0, of which the
    // nakshatra column has 3.0, as its text is a name with a pada.
    std::vector<double> weights = narrow ? std::vector<double> {1.0, 0.8, 1.5, 3.0, 1.7}
                                         : std::vector<double> {1.0, 1.0, 1.0, 1.8, 1.2, 1.2, 1.0, 1.0, 1.0};
    if (!narrow) {
        columns.insert(columns.end(),
            {QStringLiteral("dignity"), QStringLiteral("av3"), QStringLiteral("av5"), QStringLiteral("av9")});
    }
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(vedicHeaderRow(columns, settings, context, VedicRowPattern::adaptive));

    // Throws when the longitude cannot be found, so no table is returned without its ascendant
    // row.
    const double ascendant = positionTableAscendant(key, analysis);
    rows.push_back(planetaryPositionsRow(
        0, ascendantPositionTexts(ascendant, narrow, context), narrow, context.themeBaseColor, settings, context));

    const auto& bodies = analysis.pointsOf(layerOf(key));
    for (size_t i = 0; i < bodies.size() && i < 9; ++i) {
        const ChartPoint& point = bodies[i];
        // Row 0 is the ascendant, so body i stands in row i + 1, while its colour is looked up by
        // i: the first body has row 1 and colour 0.
        const int row = static_cast<int>(i) + 1;
        std::optional<quint32> color;
        if (context.bodyColor) {
            color = context.bodyColor(row - 1);
        }
        // The full body list goes along, not just the nine shown, because dignity and avasthas are
        // judged against it.
        rows.push_back(planetaryPositionsRow(
            row, planetaryPositionsRowOf(point, narrow, bodies, context), narrow, color, settings, context));
    }
    return vedicTableFrame(settings, key, context, vedicTable(std::move(rows), weights));
}

} // namespace kelvora

/*
 * Builds the tables that link planets and cusps through their sign, star, sub and deeper lords.
 * cuspalLinksObjectStateOf turns a design object into a member, a source and a link level.
 * buildCuspalLinksObjectView then gets planets and cusps from cuspalLinksDataOf and lets
 * memberTable choose a builder. Each builder pairs headings with rows of text made by a separate
 * function and passes both to linksTable, which makes the cells. Headings, weights and row texts
 * must agree in number and order, so a new column goes into all three.
 */
#include "objects/cuspal/cuspal_links_object.h"

#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "kp/period_helpers.h"
#include "objects/kp/kp_object.h"
#include "objects/vedic_table_frame.h"

// Every member must reach its table: a member added without one fails the build.
#pragma GCC diagnostic error "-Wswitch"

namespace kelvora {

namespace {

constexpr size_t kPlanets = 9;

QString lordLabel(int body, const VedicRenderContext& context)
{
    return vedicKeyText(bodyLabel(body), context);
}

QString listText(std::vector<int> houses)
{
    return houseListText(houses);
}

// A header row, then body rows whose first cell takes the palette colour of its row position.
LayoutNode linksTable(const CuspalLinksTableSettings& settings, const QString& title,
    const std::vector<QString>& headerTexts, const std::vector<double>& weights,
    const std::vector<std::vector<QString>>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> cells;
    std::vector<LayoutNode> header;
    const int headerWeight = kpCellWeight(KpCellRole::header, context);
    for (size_t c = 0; c < headerTexts.size(); ++c) {
        header.push_back(vedicHeaderCell(vedicCellText(headerTexts[c], settings.frame, context, headerWeight),
            static_cast<int>(c), settings.frame, context, VedicRowPattern::compact));
    }
    cells.push_back(std::move(header));
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<LayoutNode> line;
        // Counts body rows from 0, without the header: rows[0] is the second line of the table but
        // has the tint and colour of row 0.
        const int row = static_cast<int>(r);
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const bool first = c == 0;
            const int weight = first ? kpCellWeight(KpCellRole::rowLabel, context) : 500;
            const std::optional<quint32> color = first ? vedicBodyColor(row, context) : std::nullopt;
            line.push_back(vedicBodyCell(vedicCellText(rows[r][c], settings.frame, context, weight, color), row,
                static_cast<int>(c), context, VedicRowPattern::compact));
        }
        cells.push_back(std::move(line));
    }
    return kpTableFrame(settings.frame, title, context, vedicTable(std::move(cells), weights));
}

std::vector<QString> translated(const std::vector<QString>& keys, const VedicRenderContext& context)
{
    std::vector<QString> texts;
    for (const QString& key : keys) {
        texts.push_back(context.tr(key));
    }
    return texts;
}

// Makes a heading such as "stl of sl" from three separate translations, in this fixed word order.
QString ofSubLord(const QString& key, const VedicRenderContext& context)
{
    return context.tr(key) + QLatin1Char(' ') + context.tr(QStringLiteral("of")) + QLatin1Char(' ')
        + context.tr(QStringLiteral("sl"));
}

// The three link levels of a family share one builder, and there settings.linkLevel decides the
// columns, not the member. The two must therefore agree, which cuspalLinksObjectStateOf ensures by
// deriving one from the other. `order` matters only to the two signification tables.
LayoutNode memberTable(const CuspalLinksObjectState& state, const CuspalLinksData& data, const CuspalOrder& order,
    const VedicRenderContext& context)
{
    switch (state.member) {
    case CuspLinkObject::cuspalSignificance:
    case CuspLinkObject::cuspalSignificance1:
    case CuspLinkObject::cuspalSignificance2:
        return buildCuspalSignificanceTable(state.settings, data, context);
    case CuspLinkObject::cuspalPoints:
    case CuspLinkObject::cuspalPoints1:
    case CuspLinkObject::cuspalPoints2:
        return buildCuspalPointsTable(state.settings, data, context);
    case CuspLinkObject::cuspalSignificationCusp:
        return buildCuspSignificationTable(state.settings, data, order, context);
    case CuspLinkObject::cuspalSignificationPlanet:
        return buildPlanetSignificationTable(state.settings, data, order, context);
    }
    // Reached only by a value outside the enum. It stands after the switch and not under a default
    // label, which would keep -Wswitch from reporting a member without a case.
    return buildCuspalPointsTable(state.settings, data, context);
}

// The reverse of cuspalLinkLevel for the points family, used to find the title. Levels above 2
// count as 2, and those below 1 give the base member.
CuspLinkObject pointsMember(int linkLevel)
{
    return linkLevel >= 2 ? CuspLinkObject::cuspalPoints2
        : linkLevel == 1  ? CuspLinkObject::cuspalPoints1
                          : CuspLinkObject::cuspalPoints;
}

// The same mapping for the significance family. The signification members have level 0 as well, so
// a level cannot name them and their builders pass the member directly.
CuspLinkObject significanceMember(int linkLevel)
{
    return linkLevel >= 2 ? CuspLinkObject::cuspalSignificance2
        : linkLevel == 1  ? CuspLinkObject::cuspalSignificance1
                          : CuspLinkObject::cuspalSignificance;
}

} // namespace

CuspalLinksObjectState cuspalLinksObjectStateOf(const DesignObject& object, const ObjectBuildContext& build)
{
    const TableViewSettings table = readCuspalLinksViewSettings(object, build);
    CuspalLinksObjectState state;
    // A member that memberAt cannot resolve falls back to the points table, so the state still
    // names a table that can be drawn.
    state.member = memberAt<CuspLinkObject>(table.member).value_or(CuspLinkObject::cuspalPoints);
    const KPTableSettings kp = kpTableSettingsOf(table, object);
    state.settings.frame = kp.frame;
    state.settings.source = kp.source;
    // Has to follow the reading of the member, from which it is derived. A level out of step would
    // show one member with the columns and title of another.
    state.settings.linkLevel = cuspalLinkLevel(state.member);
    return state;
}

// Tells how many lords below the sub lord a table shows: 1 adds the "ssl" column, 2 adds "sssl" as
// well. The rows of the signification members do not read the level.
int cuspalLinkLevel(CuspLinkObject member)
{
    switch (member) {
    case CuspLinkObject::cuspalSignificance1:
    case CuspLinkObject::cuspalPoints1:
        return 1;
    case CuspLinkObject::cuspalSignificance2:
    case CuspLinkObject::cuspalPoints2:
        return 2;
    case CuspLinkObject::cuspalSignificance:
    case CuspLinkObject::cuspalPoints:
    case CuspLinkObject::cuspalSignificationCusp:
    case CuspLinkObject::cuspalSignificationPlanet:
        return 0;
    }
    return 0;
}

QString cuspalLinksTitleKey(CuspLinkObject member)
{
    return memberName(member);
}

QString cuspalLinksTitle(KPChartSource source, CuspLinkObject member, const VedicRenderContext& context)
{
    return context.tr(memberName(source)) + QLatin1Char(' ') + context.tr(cuspalLinksTitleKey(member));
}

// Checks the sizes that the row functions rely on. Positions after the ninth are cut off, while
// the cusps must be exactly twelve. The planets are a view of the source's positions, so the
// analysis has to outlive the result.
CuspalLinksData cuspalLinksDataOf(KPChartSource source, const ChartAnalysis& analysis)
{
    CuspalLinksData data;
    const std::span<const ChartPoint> positions = kpSourcePositions(source, analysis);
    data.cusps = kpSourceCusps(source, analysis);
    if (positions.size() < kPlanets || data.cusps.size() != 12) {
        throw StateError(QStringLiteral("The cuspal links need nine planets and twelve cusps"));
    }
    data.planets = positions.first(kPlanets);
    return data;
}

QString lordWithHousesText(
    int body, const CuspalLinksData& data, const CuspalOrder& order, const VedicRenderContext& context)
{
    QString houses = QStringLiteral("-");
    // A body outside the planet slots, such as -1 or 9, has no position to find houses for, so its
    // list stays a dash. The body index is used as the slot, which requires the planets to stand
    // in index order.
    if (body >= 0 && static_cast<size_t>(body) < data.planets.size()) {
        houses = listText(housesSignifiedByPlanet(data.planets[static_cast<size_t>(body)], data.cusps, order));
    }
    return lordLabel(body, context) + QStringLiteral(" (") + houses + QLatin1Char(')');
}

std::vector<std::vector<QString>> cuspSignificationRows(
    const CuspalLinksData& data, const CuspalOrder& order, const VedicRenderContext& context)
{
    std::vector<std::vector<QString>> rows;
    for (const HouseCusp& cusp : data.cusps) {
        const int sub = positionSubLord(cusp);
        // From here the row follows the sub lord and not the cusp: the star, sub and sub-sub lords
        // are those of the sub lord's own position. With sub lord 4 they are read from planets[4],
        // so `sub` must be a slot from 0 to 8.
        const ChartPoint& lord = data.planets[static_cast<size_t>(sub)];
        rows.push_back({vedicKeyText(cuspLabel(cusp.index), context), lordWithHousesText(sub, data, order, context),
            lordWithHousesText(pointStarLord(lord), data, order, context),
            lordWithHousesText(pointSubLord(lord), data, order, context),
            lordWithHousesText(pointSubSubLord(lord), data, order, context),
            listText(combinedSignificators(data.planets, data.cusps, sub, order))});
    }
    return rows;
}

std::vector<std::vector<QString>> planetSignificationRows(
    const CuspalLinksData& data, const CuspalOrder& order, const VedicRenderContext& context)
{
    std::vector<std::vector<QString>> rows;
    for (const ChartPoint& planet : data.planets) {
        const int p = planet.index;
        // The sign lord comes first and the planet second, as in the headings of
        // buildPlanetSignificationTable. The last cell asks for the significators of the planet
        // itself, where the cusp table asks for those of the cusp's sub lord.
        rows.push_back({lordWithHousesText(planetSignLord(planet), data, order, context),
            lordWithHousesText(p, data, order, context),
            lordWithHousesText(pointStarLord(planet), data, order, context),
            lordWithHousesText(pointSubLord(planet), data, order, context),
            lordWithHousesText(pointSubSubLord(planet), data, order, context),
            listText(combinedSignificators(data.planets, data.cusps, p, order))});
    }
    return rows;
}

std::vector<QString> cuspalPointsColumns(int linkLevel)
{
    // Gives five columns at level 0, six at level 1 and seven at level 2. "PositedIn" is added
    // after the optional keys so that it stays last, as its cell does in cuspalPointsRows.
    std::vector<QString> keys {
        QStringLiteral("Planet"), QStringLiteral("sgl"), QStringLiteral("stl"), QStringLiteral("sl")};
    if (linkLevel >= 1) {
        keys.push_back(QStringLiteral("ssl"));
    }
    if (linkLevel >= 2) {
        keys.push_back(QStringLiteral("sssl"));
    }
    keys.push_back(QStringLiteral("PositedIn"));
    return keys;
}

std::vector<QString> cuspalSignificanceColumns(int linkLevel)
{
    // There is no "sgl" column here, so the count is four, five or six by level.
    // cuspalSignificanceRows adds its cells under the same two conditions.
    std::vector<QString> keys {QStringLiteral("Planet"), QStringLiteral("stl"), QStringLiteral("sl")};
    if (linkLevel >= 1) {
        keys.push_back(QStringLiteral("ssl"));
    }
    if (linkLevel >= 2) {
        keys.push_back(QStringLiteral("sssl"));
    }
    keys.push_back(QStringLiteral("PosStrength"));
    return keys;
}

std::vector<std::vector<QString>> cuspalPointsRows(
    const CuspalLinksData& data, int linkLevel, const VedicRenderContext& context)
{
    std::vector<std::vector<QString>> rows;
    for (const ChartPoint& planet : data.planets) {
        const int p = planet.index;
        // Reads the links backwards: for planet p it collects the cusps whose sign, star or sub
        // lord is p. One cusp can therefore stand in several columns of the same row.
        std::vector<QString> row {lordLabel(p, context), listText(cuspsWithSignLord(p, data.cusps)),
            listText(cuspsWithStarLord(p, data.cusps)), listText(cuspsWithSubLord(p, data.cusps))};
        if (linkLevel >= 1) {
            row.push_back(listText(cuspsWithSubSubLord(p, data.cusps)));
        }
        if (linkLevel >= 2) {
            row.push_back(listText(cuspsWithSubSubSubLord(p, data.cusps)));
        }
        // The house comes back counted from 0, so a planet in the first house is shown as 1.
        row.push_back(QString::number(chalitHouseOfLongitude(data.cusps, false, planet.longitude) + 1));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<QString>> cuspalSignificanceRows(
    const CuspalLinksData& data, int linkLevel, const VedicRenderContext& context)
{
    // The lord columns show house lists only, without the lord's label.
    std::vector<std::vector<QString>> rows;
    for (const ChartPoint& planet : data.planets) {
        // The lord changes from column to column, but linkLevel is the same throughout. A higher
        // level thus goes into the lookups of the "stl" and "sl" columns too, besides adding
        // columns of its own.
        const auto linked = [&](int lord) { return listText(cuspsLinkedToLord(lord, data.cusps, linkLevel)); };
        std::vector<QString> row {
            lordLabel(planet.index, context), linked(pointStarLord(planet)), linked(pointSubLord(planet))};
        if (linkLevel >= 1) {
            row.push_back(linked(pointSubSubLord(planet)));
        }
        if (linkLevel >= 2) {
            row.push_back(linked(pointSubSubSubLord(planet)));
        }
        row.push_back(listText(positionalStrengthHouses(planet.index, data.cusps, data.planets, linkLevel)));
        rows.push_back(std::move(row));
    }
    return rows;
}

LayoutNode buildCuspSignificationTable(const CuspalLinksTableSettings& settings, const CuspalLinksData& data,
    const CuspalOrder& order, const VedicRenderContext& context)
{
    // The three "of sl" headings name lords of the sub lord and not of the cusp. Their order is
    // that of the cells in cuspSignificationRows, and the six weights passed below follow it too.
    const std::vector<QString> header {context.tr(QStringLiteral("Cusp")), context.tr(QStringLiteral("sl")),
        ofSubLord(QStringLiteral("stl"), context), ofSubLord(QStringLiteral("sl"), context),
        ofSubLord(QStringLiteral("ssl"), context), context.tr(QStringLiteral("significators"))};
    return linksTable(settings, cuspalLinksTitle(settings.source, CuspLinkObject::cuspalSignificationCusp, context),
        header, {2, 3, 3, 3, 3, 4}, cuspSignificationRows(data, order, context), context);
}

LayoutNode buildPlanetSignificationTable(const CuspalLinksTableSettings& settings, const CuspalLinksData& data,
    const CuspalOrder& order, const VedicRenderContext& context)
{
    // These six columns are fixed: the sub-sub lord is shown whatever linkLevel says.
    const std::vector<QString> header
        = translated({QStringLiteral("sgl"), QStringLiteral("planet"), QStringLiteral("stl"), QStringLiteral("sl"),
                         QStringLiteral("ssl"), QStringLiteral("significators")},
            context);
    return linksTable(settings, cuspalLinksTitle(settings.source, CuspLinkObject::cuspalSignificationPlanet, context),
        header, {3, 3, 3, 3, 3, 4}, planetSignificationRows(data, order, context), context);
}

LayoutNode buildCuspalPointsTable(
    const CuspalLinksTableSettings& settings, const CuspalLinksData& data, const VedicRenderContext& context)
{
    // The keys give both the headings and the number of weights, so a higher level widens the two
    // together, and the rows get the same level. The title also comes from the level, through
    // pointsMember.
    const std::vector<QString> keys = cuspalPointsColumns(settings.linkLevel);
    return linksTable(settings, cuspalLinksTitle(settings.source, pointsMember(settings.linkLevel), context),
        translated(keys, context), std::vector<double>(keys.size(), 3.0),
        cuspalPointsRows(data, settings.linkLevel, context), context);
}

LayoutNode buildCuspalSignificanceTable(
    const CuspalLinksTableSettings& settings, const CuspalLinksData& data, const VedicRenderContext& context)
{
    const std::vector<QString> keys = cuspalSignificanceColumns(settings.linkLevel);
    std::vector<double> weights(keys.size(), 3.0);
    // Makes the planet column narrower than the lists: at level 0 the weights are 2, 3, 3, 3.
    // front() needs an element, and the column function returns at least four keys.
    weights.front() = 2.0;
    return linksTable(settings, cuspalLinksTitle(settings.source, significanceMember(settings.linkLevel), context),
        translated(keys, context), weights, cuspalSignificanceRows(data, settings.linkLevel, context), context);
}

LayoutNode buildCuspalLinksObjectView(const CuspalLinksObjectState& state, const ChartAnalysis* analysis,
    const CuspalOrder& order, const VedicRenderContext& context)
{
    if (analysis) {
        // The table is built inside the try as well, so either error thrown by a row function also
        // leads to the empty frame. Exceptions of other types pass on to the caller.
        try {
            return memberTable(state, cuspalLinksDataOf(state.settings.source, *analysis), order, context);
        } catch (const StateError&) {
            // a list is missing or short: the empty frame below
        } catch (const ArgumentError&) {
        }
    }
    // Also the result when there is no analysis. The title follows the chosen member, so the empty
    // frame keeps the heading its table would have.
    return kpTableFrame(
        state.settings.frame, cuspalLinksTitle(state.settings.source, state.member, context), context, std::nullopt);
}

} // namespace kelvora

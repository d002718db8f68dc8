/*
 * Builds two framed tables of points derived from the natal chart, one from bare longitudes and
 * one from timed parts of the day or night. The vedicObject functions fetch the values from the
 * analysis and pass them to a table function, which adds a header row and then one row per value.
 * Cells must be appended from left to right, because the longitude cells take their column from
 * the number of cells already in the row. Names stay untranslated keys until a row function
 * translates them, while times, degrees and nakshatras arrive there as finished text.
 */
#include "objects/positions/upagraha_tables.h"

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "objects/positions/position_tables.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// An index outside the list gives an empty key, so a row without a known name is still built
// instead of reading past the array.
QString keyAt(std::span<const char* const> keys, int index)
{
    if (index < 0 || index >= static_cast<int>(keys.size())) {
        return {};
    }
    return QLatin1String(keys[static_cast<std::size_t>(index)]);
}

// The moment already holds wall-clock time, so it is split with offset 0; a real offset would
// shift it a second time. Hours 6, minutes 5, seconds 9 give "06:05:09".
QString clockText(Moment wallTime)
{
    const LocalDateTime t = localDateTime(wallTime, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'))
        .arg(t.second, 2, 10, QLatin1Char('0'));
}

LayoutNode cell(LayoutNode text, int row, int column, const VedicRenderContext& context)
{
    return vedicBodyCell(std::move(text), row, column, context, VedicRowPattern::compact);
}

// The name and lord cells that open both tables; the lord in the theme's own text colour.
std::vector<LayoutNode> openingCells(int row, const QString& nameKey, const QString& lordKey,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells;
    cells.push_back(cell(vedicCellText(vedicKeyText(nameKey, context), settings, context, 700), row, 0, context));
    cells.push_back(cell(vedicCellText(vedicKeyText(lordKey, context), settings, context, 500, context.themeBaseColor),
        row, 1, context));
    return cells;
}

void appendLongitudeCells(std::vector<LayoutNode>& cells, int row, const UpagrahaLongitudeTexts& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    for (const QString& text : {vedicKeyText(texts.signKey, context), texts.degree, texts.nakshatra}) {
        // The next free column, read before the push. After the two opening cells the three texts
        // land in columns 2 to 4; in the longer row, which has a time cell first, they land in 3
        // to 5 and, on the second call, in 6 to 8.
        const int column = static_cast<int>(cells.size());
        cells.push_back(cell(vedicCellText(text, settings, context, 500), row, column, context));
    }
}

} // namespace

QString dhoomaadiKey(int position)
{
    return keyAt(kShadowPointKeys, position);
}

QString gulikaadiKey(int lord)
{
    // Indexed by lord, not by row: lord 0 gives "kaalavela" and lord 6 gives "gulika".
    static constexpr std::array<const char*, 7> keys
        = {"kaalavela", "paridhi", "mrityu", "ardhaprahara", "yamakantam", "kodanda", "gulika"};
    return keyAt(keys, lord);
}

UpagrahaLongitudeTexts upagrahaLongitudeTexts(double longitude, const VedicRenderContext& context)
{
    // The sign is taken after rounding, like the degree text. A longitude just below 60 whose text
    // rounds up is therefore shown at the start of Gemini, not at 0 degrees of Taurus.
    return {signNameKey(shownSign(longitude, context)), formatAngleDms(longitude, false, context.showMilliSeconds),
        nakshatraPadaText(longitude, context.translator())};
}

QString starLordKey(double longitude)
{
    // Only the first of the five levels is used. 140 degrees lies in Purva Phalguni (133°20' to
    // 146°40'), so the result is "Ve".
    return bodyLabel(fiveLevelLordChain(longitude).front());
}

QString segmentTimeRange(const PlanetDayPart& part)
{
    return clockText(part.start) + QStringLiteral(" - ") + clockText(part.end);
}

std::vector<LayoutNode> dhoomaadiRow(int row, const QString& nameKey, const QString& lordKey,
    const UpagrahaLongitudeTexts& point, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells = openingCells(row, nameKey, lordKey, settings, context);
    appendLongitudeCells(cells, row, point, settings, context);
    return cells;
}

std::vector<LayoutNode> gulikaadiRow(int row, const QString& nameKey, const QString& lordKey, const QString& timeRange,
    const UpagrahaLongitudeTexts& start, const UpagrahaLongitudeTexts& end, const VedicObjectSettings& settings,
    const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells = openingCells(row, nameKey, lordKey, settings, context);
    cells.push_back(cell(vedicCellText(timeRange, settings, context, 500), row, 2, context));
    appendLongitudeCells(cells, row, start, settings, context);
    appendLongitudeCells(cells, row, end, settings, context);
    return cells;
}

LayoutNode dhoomaadiTable(
    const VedicObjectSettings& settings, std::span<const double> points, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(vedicHeaderRow({QStringLiteral("upagrahas"), QStringLiteral("lord"), QStringLiteral("Sign"),
                                      QStringLiteral("Degree"), QStringLiteral("nakshatra")},
        settings, context, VedicRowPattern::compact));
    // Row numbers start at 0 below the header, so the first point has row 0. The same number picks
    // the name, which ties the order of the points to the order of the name keys.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i);
        rows.push_back(dhoomaadiRow(row, dhoomaadiKey(row), starLordKey(points[i]),
            upagrahaLongitudeTexts(points[i], context), settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("dhoomaadiGroup"), context, vedicTable(std::move(rows), {1.7, 1.0, 1.5, 1.5, 3.0}));
}

LayoutNode gulikaadiTable(
    const VedicObjectSettings& settings, std::span<const PlanetDayPart> parts, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    const QString sign = QStringLiteral("Sign");
    const QString degree = QStringLiteral("Degree");
    const QString nakshatra = QStringLiteral("nakshatra");
    rows.push_back(vedicHeaderRow({QStringLiteral("upagrahas"), QStringLiteral("lord"), QStringLiteral("duration"),
                                      sign, degree, nakshatra, sign, degree, nakshatra},
        settings, context, VedicRowPattern::compact));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PlanetDayPart& part = parts[i];
        // Name and lord both come from the part's planet, so reordering the parts moves whole rows
        // but cannot pair a time with the wrong name.
        rows.push_back(gulikaadiRow(static_cast<int>(i), gulikaadiKey(part.planet), bodyLabel(part.planet),
            segmentTimeRange(part), upagrahaLongitudeTexts(part.ascendantAtStart, context),
            upagrahaLongitudeTexts(part.ascendantAtEnd, context), settings, context));
    }
    return vedicTableFrame(settings, QStringLiteral("gulikaadiGroup"), context,
        vedicTable(std::move(rows), {2.3, 1.0, 3.0, 2.0, 1.5, 3.3, 2.0, 1.5, 3.3}));
}

LayoutNode vedicObjectDhoomaadi(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return dhoomaadiTable(settings, dhoomaadiPointsOf(analysis), context);
}

LayoutNode vedicObjectGulikaadi(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    // The parts are a temporary vector that lives until this call returns; the table turns them
    // into texts and keeps no view of them. A natal day without a sunrise ends here with
    // SolarEventUnavailableError.
    return gulikaadiTable(settings, planetDayPartsOf(analysis), context);
}

} // namespace kelvora

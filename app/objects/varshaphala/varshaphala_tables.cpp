/*
 * Builds the texts and layout nodes of the annual chart's tables, from chart points, longitudes
 * and house cusps to framed cells. The rule functions yield plain numbers, keys or label-and-value
 * rows; the table functions wrap those in cells and pass them to the shared vedic table frame. The
 * year-lord and vedha tables take rows prepared beforehand, while the sahams, harsha and
 * panchvargeeya tables work out their own values. Bodies are looked up by position, so the lists
 * must start with Sun to Saturn, followed by Rahu and Ketu for the vedhas. Only the table text
 * size is kept between calls.
 */
#include "objects/varshaphala/varshaphala_tables.h"

#include <algorithm>
#include <cmath>

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/dignity.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "drawing/design_text_size.h"
#include "objects/vedic_table_frame.h"
#include "vedic/panchvargeeya_bala.h"

namespace kelvora {

namespace {

// Tied to the array of 40 longitudes that sahamsTable takes and to the offset of 20 it uses for
// the right half, so all three must change together.
constexpr int kSahamCount = 40;

// The position here is the saham index, so the order must match that of the longitudes handed to
// sahamsTable. Each key also yields the key of its meaning, by a suffix.
constexpr const char* kSahamKeys[kSahamCount]
    = {"punya", "guru", "yasha", "mitra", "mahatmya", "aasha", "rajya", "pitru", "samarthya", "bhratru", "gaurava",
        "matru", "putra", "jeeva", "karma", "roga", "kali", "shashtra", "bandhu", "mrityuSaham", "deshantara", "artha",
        "paradara", "vanija", "karya", "vivaha", "santapa", "shraddha", "prasava", "preeti", "labha", "vyapara",
        "jalghata", "jadya", "satru", "jalapatan", "bandhana", "aparmrityu", "krishi", "ashwa"};

// The position is the body index. The array size is deduced and planetAbbreviation checks against
// it, so an appended entry becomes reachable without another change.
constexpr const char* kAbbreviations[]
    = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke", "Ur", "Ne", "Pl", "Fo", "asc"};

// Houses of delight (0-based) of Sun to Saturn.
constexpr int kDelightHouses[7] = {8, 2, 5, 0, 10, 4, 11};

// True for Moon, Mercury, Venus and Saturn. Any other index, also one beyond 6, comes out as not
// female, which is why the harsha rules reject indexes outside 0 to 6 before they rely on this.
bool isFemale(int planet)
{
    return planet == 1 || planet == 3 || planet == 5 || planet == 6;
}

// The result is used as a 0-based house, comparable with kDelightHouses: 0 stands for the first
// house and 11 for the twelfth.
int houseOf(const ChartPoint& point, const HarshaChart& chart)
{
    return chalitHouseOfLongitude(chart.houses, true, point.longitude);
}

// QString::number ignores the interface language, so the decimal sign is a point everywhere.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Without a colour the cell text is left to the default that vedicCellText applies.
LayoutNode centred(const QString& text, const VedicObjectSettings& settings, const VedicRenderContext& context,
    int weight, std::optional<quint32> color = std::nullopt)
{
    return vedicCellText(text, settings, context, weight, color, TextAlign::center);
}

// Label column and the seven planet columns Sun to Saturn; the header names in each body's colour.
std::vector<LayoutNode> planetHeaderRow(const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const int weight = vedicLabelWeight(context);
    std::vector<LayoutNode> cells;
    cells.push_back(vedicHeaderCell(
        vedicCellText(QString(), settings, context, weight), 0, settings, context, VedicRowPattern::adaptive));
    // Column 0 is the label column, so planet p sits in column p + 1, as in the harsha body rows.
    for (int planet = 0; planet < 7; ++planet) {
        cells.push_back(vedicHeaderCell(centred(context.tr(vedicBodyNameKey(planet, context)), settings, context,
                                            weight, vedicBodyColor(planet, context)),
            planet + 1, settings, context, VedicRowPattern::adaptive));
    }
    return cells;
}

// Eight weights, one for each cell of planetHeaderRow; only the label column's share varies.
std::vector<double> planetColumnWeights(double labelWeight)
{
    return {labelWeight, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
}

// A two-column table of label keys and values: labels bold, values at weight 500.
LayoutNode labelValueTable(const VedicObjectSettings& settings, const QString& titleKey,
    const std::vector<YearLordRow>& rows, const std::vector<double>& weights, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> table;
    // The row index starts at 0 for the first entry because these tables have no header row; it
    // goes to vedicBodyCell for the row's look.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const auto cell = [&](const QString& text, int column, int weight) {
            return vedicBodyCell(
                vedicCellText(text, settings, context, weight), row, column, context, VedicRowPattern::adaptive);
        };
        table.push_back(
            {cell(vedicKeyText(rows[i].labelKey, context), 0, vedicLabelWeight(context)), cell(rows[i].value, 1, 500)});
    }
    return vedicTableFrame(settings, titleKey, context, vedicTable(std::move(table), weights));
}

// The signs in which another body obstructs the moved one. The 0-based house picks one of three
// patterns by its remainder: moved sign 10 in house 4 has 4 % 3 = 1 and gives 10, 11, 2 and 5.
// Step 0 is the moved sign itself, so a body sharing it counts as well. Both arguments must not be
// negative, since % keeps the sign and a negative house would land in the default pattern.
std::array<int, 4> vedhaSigns(int movedSign, int house)
{
    const auto at = [movedSign](int step) { return (movedSign + step) % 12; };
    switch (house % 3) {
    case 0:
        return {at(0), at(3), at(6), at(9)};
    case 1:
        return {at(0), at(1), at(4), at(7)};
    default:
        return {at(0), at(5), at(8), at(11)};
    }
}

// The short keys of the planets 0..8 other than `skip` moved into one of the signs.
QString obstructingPlanets(std::span<const ChartPoint> annualPoints, const std::array<int, 4>& signs, int skip,
    int runningYear, const KeyTranslator& tr)
{
    QString text;
    // Stops at the end of a shorter list; bodies beyond index 8 are ignored.
    for (int j = 0; j < 9 && j < static_cast<int>(annualPoints.size()); ++j) {
        if (j == skip) {
            continue;
        }
        // The other body is moved by the same running year before the comparison, because the
        // signs passed in are positions after the move for a planet, not natal ones.
        const int moved = tripatakiSign(j, annualPoints[static_cast<std::size_t>(j)].longitude, runningYear);
        if (std::find(signs.begin(), signs.end(), moved) != signs.end()) {
            const QString key = planetAbbreviation(j);
            // An empty translator leaves the key as it stands. The blank follows each name, so a
            // non-empty result ends with one.
            text += (tr ? tr(key) : key) + QLatin1Char(' ');
        }
    }
    return text;
}

// Folds the longitude into 0 up to 360 first, since fmod keeps the sign of its argument: -10
// becomes 350, and 725 becomes 5. The second fmod brings back values that the addition lifted to
// 360 or more.
int signOf(double longitude)
{
    return signIndexOfValue(std::fmod(std::fmod(longitude, 360.0) + 360.0, 360.0));
}

// The sahams table is shaded with the theme's accent, not the base colour of the other tables:
// the header at 10 %, odd body rows at 5 %.
LayoutNode sahamsHeaderCell(
    LayoutNode content, int column, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // The ordinary header cell is built first and only its fill is replaced, so its other
    // properties stay those of the other tables.
    LayoutNode cell = vedicHeaderCell(std::move(content), column, settings, context, VedicRowPattern::adaptive);
    cell.fill = colorWithOpacity(themeAccentColor(context), 0.1);
    return cell;
}

LayoutNode sahamsBodyCell(LayoutNode content, int row, int column, const VedicRenderContext& context)
{
    LayoutNode cell = vedicBodyCell(std::move(content), row, column, context, VedicRowPattern::adaptive);
    // Even rows are set to no fill explicitly, which removes whatever tint vedicBodyCell gave
    // them.
    cell.fill = row % 2 == 1 ? std::optional(colorWithOpacity(themeAccentColor(context), 0.05)) : std::nullopt;
    return cell;
}

} // namespace

double tableConstantValue()
{
    return designTextSize();
}

// Writes the size on every call, so changing from Tamil to another language restores 16. The code
// must equal "ta" exactly; a longer locale name counts as another language.
void applyLanguageTableTextSize(const QString& languageCode)
{
    setDesignTextSize(languageCode == QLatin1String("ta") ? 15.0 : 16.0);
}

// Unlike the language rule above, this one leaves the current size untouched when its condition
// fails.
void applyStartupTableTextSize(const QString& languageCode)
{
    if (languageCode == QLatin1String("ta") && !isLargeLayout()) {
        setDesignTextSize(15.0);
    }
}

bool isDisplayMode(const VedicRenderContext& context)
{
    return context.mode == DesignMode::display;
}

// Gives the key, not a translated text; callers translate it where needed.
QString planetAbbreviation(int body)
{
    if (body < 0 || body >= static_cast<int>(std::size(kAbbreviations))) {
        return {};
    }
    return QLatin1String(kAbbreviations[body]);
}

QString sahamKey(int index)
{
    return index >= 0 && index < kSahamCount ? QLatin1String(kSahamKeys[index]) : QString();
}

QString sahamMeaningKey(int index)
{
    const QString key = sahamKey(index);
    // "punya" gives "punyaDesc". An index out of range stays empty instead of turning into a bare
    // suffix.
    return key.isEmpty() ? key : key + QStringLiteral("Desc");
}

// The same showMilliSeconds flag goes to the sign and to the degree text, so both follow one
// rounding. The five values are placed by position and must keep the field order of SahamTexts.
SahamTexts sahamTexts(int index, double longitude, const VedicRenderContext& context)
{
    // The sign the rounded degree text belongs to; the lord is that of the longitude itself.
    return {sahamKey(index), sahamMeaningKey(index),
        signAbbreviation(shownSignIndex(longitude, context.showMilliSeconds)),
        formatAngleDms(longitude, false, context.showMilliSeconds), planetAbbreviation(signLordOfLongitude(longitude))};
}

// The right texts are ignored in a light context, so the caller may pass an empty value there. The
// number of cells must agree with the header and weights that sahamsTable chooses from the same
// flag.
std::vector<LayoutNode> sahamsTableRow(int row, const SahamTexts& left, const SahamTexts& right,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const bool compact = context.light();
    std::vector<LayoutNode> cells;
    // Appends five cells starting at column `first`. The lighter weights, 400 and 300 in place of
    // 700 and 500, belong to the compact form.
    const auto half = [&](const SahamTexts& texts, int first, bool lightWeights) {
        const int label = lightWeights ? 400 : 700;
        const int value = lightWeights ? 300 : 500;
        const auto cell = [&](LayoutNode content, int column) {
            cells.push_back(sahamsBodyCell(std::move(content), row, first + column, context));
        };
        cell(vedicCellText(vedicKeyText(texts.key, context), settings, context, label), 0);
        cell(vedicCellText(vedicKeyText(texts.meaningKey, context), settings, context, value), 1);
        cell(centred(vedicKeyText(texts.signKey, context), settings, context, value), 2);
        cell(centred(texts.degree, settings, context, value), 3);
        cell(centred(vedicKeyText(texts.lordKey, context), settings, context, value), 4);
    };
    half(left, 0, compact);
    // The right half continues at column 5, which makes ten cells in the row.
    if (!compact) {
        half(right, 5, false);
    }
    return cells;
}

LayoutNode sahamsTable(
    const VedicObjectSettings& settings, const std::array<double, 40>& sahams, const VedicRenderContext& context)
{
    const bool compact = context.light();
    // The empty second title stands over the meaning column.
    std::vector<QString> header {
        QStringLiteral("saham"), QString(), QStringLiteral("Sign"), QStringLiteral("Degree"), QStringLiteral("lord")};
    if (!compact) {
        // Two sahams a row: the header twice (copied first: a vector cannot insert its own range).
        const std::vector<QString> half = header;
        header.insert(header.end(), half.begin(), half.end());
    }
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> headerCells;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // Key and meaning are left-aligned, while sign, degree and lord are centred, as in the
        // body cells. The remainder by 5 repeats this for the second half.
        const TextAlign align = i % 5 < 2 ? TextAlign::left : TextAlign::center;
        headerCells.push_back(sahamsHeaderCell(vedicCellText(vedicKeyText(header[i], context), settings, context,
                                                   vedicLabelWeight(context), std::nullopt, align),
            static_cast<int>(i % 5), settings, context));
    }
    rows.push_back(std::move(headerCells));
    // In the wide form r runs from 0 to 19 and the last row shows sahams 19 and 39. In the compact
    // form r runs to 39, one saham a row.
    const int count = compact ? kSahamCount : kSahamCount / 2;
    for (int r = 0; r < count; ++r) {
        const SahamTexts left = sahamTexts(r, sahams[static_cast<std::size_t>(r)], context);
        // The choice also guards the array: in the compact form r + 20 would pass the last element
        // from r = 20 onwards.
        const SahamTexts right
            = compact ? SahamTexts {} : sahamTexts(r + 20, sahams[static_cast<std::size_t>(r + 20)], context);
        rows.push_back(sahamsTableRow(r, left, right, settings, context));
    }
    // The parentheses matter: they make ten weights of 1.0, whereas braces would make a vector of
    // the two values 10.0 and 1.0. The count has to match the cells of a row.
    const std::vector<double> weights
        = compact ? std::vector<double> {1.8, 2.2, 1.0, 2.0, 1.0} : std::vector<double>(10, 1.0);
    return vedicTableFrame(settings, QStringLiteral("sahams"), context, vedicTable(std::move(rows), weights));
}

// The range check comes first because the index then selects from the seven delight houses. The
// Sun, index 0, earns its 5 only at 0-based house 8, the ninth house.
int harshaPlacePoints(const ChartPoint& point, const HarshaChart& chart)
{
    if (point.index < 0 || point.index > 6) {
        return 0;
    }
    return houseOf(point, chart) == kDelightHouses[point.index] ? 5 : 0;
}

int harshaOwnOrExaltationPoints(const ChartPoint& point)
{
    // The || binds before the conditional, so meeting both conditions still gives 5, not 10.
    return isInOwnSign(point, point.longitude, false) || isAtDeepExaltation(point, point.longitude) ? 5 : 0;
}

int harshaGenderHousePoints(const ChartPoint& point, const HarshaChart& chart)
{
    if (point.index < 0 || point.index > 6) {
        return 0;
    }
    // Integer division groups the 0-based houses in threes: house 6 gives 6 / 3 = 2, an even
    // group, so the Moon earns 5 there and the Sun 0. House 3 gives group 1, where Mars earns 5.
    const int house = houseOf(point, chart);
    // Houses 1-3 and 7-9 delight the female planets, 4-6 and 10-12 the male ones.
    const bool femaleHouse = (house / 3) % 2 == 0;
    return femaleHouse == isFemale(point.index) ? 5 : 0;
}

int harshaDayNightPoints(const ChartPoint& point, const HarshaChart& chart)
{
    if (point.index < 0 || point.index > 6) {
        return 0;
    }
    // The inequality pairs day with male and night with female: a day birth gives the Sun 5 and
    // the Moon 0, a night birth the reverse.
    return chart.dayBirth != isFemale(point.index) ? 5 : 0;
}

// A multiple of 5 from 0 to 20. For a point outside Sun to Saturn, three of the parts are 0 and
// only the own-sign or exaltation part can contribute.
int harshaBalaTotal(const ChartPoint& point, const HarshaChart& chart)
{
    return harshaPlacePoints(point, chart) + harshaOwnOrExaltationPoints(point) + harshaGenderHousePoints(point, chart)
        + harshaDayNightPoints(point, chart);
}

// The column comes from the position in the list but the points from the point's own index, so the
// first seven bodies must stand in the order Sun to Saturn to fit the header.
LayoutNode harshaBalaTable(const VedicObjectSettings& settings, std::span<const ChartPoint> bodies,
    const HarshaChart& chart, const VedicRenderContext& context)
{
    static const char* const labels[] = {"first", "second", "third", "fourth", "total"};
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(planetHeaderRow(settings, context));
    for (int row = 0; row < 5; ++row) {
        const bool total = row == 4;
        // The total row takes the label weight so that it stands out from the four parts.
        const int valueWeight = total ? vedicLabelWeight(context) : vedicValueWeight(context);
        std::vector<LayoutNode> cells;
        cells.push_back(vedicBodyCell(
            vedicCellText(context.tr(QLatin1String(labels[row])), settings, context, vedicLabelWeight(context)), row, 0,
            context, VedicRowPattern::adaptive));
        for (int planet = 0; planet < 7 && planet < static_cast<int>(bodies.size()); ++planet) {
            const ChartPoint& point = bodies[static_cast<std::size_t>(planet)];
            // The order of these choices must follow the labels array above. The last branch is
            // the total, which adds up the same four functions.
            const int points = row == 0 ? harshaPlacePoints(point, chart)
                : row == 1              ? harshaOwnOrExaltationPoints(point)
                : row == 2              ? harshaGenderHousePoints(point, chart)
                : row == 3              ? harshaDayNightPoints(point, chart)
                                        : harshaBalaTotal(point, chart);
            cells.push_back(vedicBodyCell(centred(QString::number(points), settings, context, valueWeight), row,
                planet + 1, context, VedicRowPattern::adaptive));
        }
        rows.push_back(std::move(cells));
    }
    return vedicTableFrame(settings, QStringLiteral("harshaBala"), context,
        vedicTable(std::move(rows), planetColumnWeights(context.light() ? 1.5 : 1.0)));
}

// Indexed by row first and planet second. The row order must match the labels in
// panchvargeeyaBalaTable. If fewer than seven bodies are given, the remaining columns stay empty
// strings.
std::array<std::array<QString, 7>, 7> panchvargeeyaTexts(std::span<const ChartPoint> bodies)
{
    std::array<std::array<QString, 7>, 7> texts;
    // Built once from the whole list and shared by all columns, since all parts but uchcha also
    // take the other bodies' longitudes.
    const PlanetLongitudes planets(bodies);
    for (int planet = 0; planet < 7 && planet < static_cast<int>(bodies.size()); ++planet) {
        const PlanetRecord record(bodies[static_cast<std::size_t>(planet)]);
        const auto p = static_cast<std::size_t>(planet);
        texts[0][p] = twoDecimals(panchvargeeyaKshetraBala(record, planets));
        texts[1][p] = twoDecimals(panchvargeeyaUchchaBala(record));
        texts[2][p] = twoDecimals(panchvargeeyaHuddaBala(record, planets));
        texts[3][p] = twoDecimals(panchvargeeyaDrekkanaBala(record, planets));
        texts[4][p] = twoDecimals(panchvargeeyaNavamshaBala(record, planets));
        // Total and vishwa come from their own calls on the record, not from adding up the rounded
        // texts above.
        texts[5][p] = twoDecimals(panchvargeeyaBala(record, planets));
        texts[6][p] = twoDecimals(vishwaBala(record, planets));
    }
    return texts;
}

LayoutNode panchvargeeyaBalaTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    static const char* const labels[] = {"kshetra", "uchcha", "hudda", "drekkana", "navamsha", "total", "vishwa"};
    const auto texts = panchvargeeyaTexts(bodies);
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(planetHeaderRow(settings, context));
    for (int row = 0; row < 7; ++row) {
        // Rows 4 and 5 are navamsha and total; they take the border rule in place of the divider
        // rule. Only the total is also set in the label weight.
        const bool strongRule = row == 4 || row == 5;
        const int weight = row == 5 ? vedicLabelWeight(context) : vedicValueWeight(context);
        const VedicCellLook look {{3.0, 3.0, 3.0, 3.0}, vedicRowTint(row, context),
            strongRule ? vedicBorderRule(settings) : vedicDividerRule(context), std::nullopt};
        // The label cell copies the row's tint and rule, and only its padding differs.
        VedicCellLook labelLook = look;
        labelLook.padding = {5.0, 3.0, 5.0, 3.0};
        std::vector<LayoutNode> cells;
        cells.push_back(
            vedicCell(vedicCellText(context.tr(QLatin1String(labels[row])), settings, context, weight), labelLook));
        // Runs over all seven columns whatever the number of bodies, so each row keeps eight
        // cells, blank where a text is empty.
        for (std::size_t planet = 0; planet < 7; ++planet) {
            cells.push_back(
                vedicCell(centred(texts[static_cast<std::size_t>(row)][planet], settings, context, weight), look));
        }
        rows.push_back(std::move(cells));
    }
    return vedicTableFrame(settings, QStringLiteral("panchvargeeyaBala"), context,
        vedicTable(std::move(rows), planetColumnWeights(context.light() ? 1.8 : 1.0)));
}

QString yearLordCell(int planet, std::span<const ChartPoint> annualPoints, const VedicRenderContext& context)
{
    QString text = vedicKeyText(bodyFullNameKey(planet), context);
    // A planet outside the list keeps its name without a strength. For one inside, a vishwa of
    // 11.256 adds " (11.26)" to the name.
    if (planet >= 0 && planet < static_cast<int>(annualPoints.size())) {
        const double vishwa
            = vishwaBala(PlanetRecord(annualPoints[static_cast<std::size_t>(planet)]), PlanetLongitudes(annualPoints));
        text += QStringLiteral(" (") + twoDecimals(vishwa) + QLatin1Char(')');
    }
    return text;
}

std::vector<YearLordRow> varsheshwaraRows(std::span<const YearLordCandidate> candidates, const AnnualChartInput& input,
    std::span<const ChartPoint> annualPoints, const VedicRenderContext& context)
{
    // Computed once, so the position shown and the lord of the munthesha row rest on the same
    // longitude.
    const double muntha = munthaLongitude(input);
    const auto lord = [&](int planet) { return yearLordCell(planet, annualPoints, context); };
    return {
        {QStringLiteral("varsheshwara"), vedicKeyText(bodyFullNameKey(yearLordOf(candidates, input)), context)},
        {QStringLiteral("muntha"),
            vedicKeyText(signNameKey(shownSignIndex(muntha, context.showMilliSeconds)), context) + QLatin1Char(' ')
                + formatAngleDms(muntha, false, context.showMilliSeconds)},
        {QStringLiteral("panchadhikaris"), QString()},
        // The natal ascendant's lord and the annual ascendant's, as the year-lord candidates take them.
        {QStringLiteral("janamesha"), lord(signLordOfLongitude(input.natalAscendantCusp))},
        {QStringLiteral("varshesha"), lord(signLordOfLongitude(input.annualAscendantCusp))},
        {QStringLiteral("munthesha"), lord(signLordOfLongitude(muntha))},
        {QStringLiteral("rasipati"), lord(dayNightSignLord(input))},
        {QStringLiteral("triRashipati"), lord(triRashiLord(input))},
    };
}

LayoutNode varsheshwaraTable(
    const VedicObjectSettings& settings, const std::vector<YearLordRow>& rows, const VedicRenderContext& context)
{
    return labelValueTable(settings, QStringLiteral("varsheshwara"), rows, {1.0, 1.0}, context);
}

// In year 1 of a cycle a body stays in its sign, and each further year moves it by one. In running
// year 30 the Moon has 30 % 9 = 3 and goes two signs forward, from 11 to (11 + 3 - 1) % 12 = 1.
int tripatakiSign(int planet, double longitude, int runningYear)
{
    const int cycle = planet == 1 ? 9 : (planet == 2 || planet == 7 || planet == 8) ? 6 : 4;
    // The second remainder keeps r from being negative if the year is: -1 in a cycle of 4 gives 3.
    int r = ((runningYear % cycle) + cycle) % cycle;
    // A multiple of the cycle is its last year, not a year zero. For the Moon, year 36 gives r = 9
    // and so a move of eight signs.
    if (r == 0) {
        r = cycle;
    }
    const int sign = signOf(longitude);
    if (planet == 7 || planet == 8) {
        // Adding 12 is needed because the difference can be negative. Rahu in sign 2 in running
        // year 30 has r = 6, so 2 - 5 = -3 becomes 9.
        return ((sign - (r - 1)) % 12 + 12) % 12;
    }
    return (sign + r - 1) % 12;
}

QString planetVedhas(
    int planet, std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const KeyTranslator& tr)
{
    if (planet < 0 || planet >= static_cast<int>(annualPoints.size())) {
        return {};
    }
    const int moved = tripatakiSign(planet, annualPoints[static_cast<std::size_t>(planet)].longitude, runningYear);
    // The 0-based house counted from the ascendant after the move: moved sign 1 with ascendant 10
    // gives -9, which becomes 3.
    const int house = ((moved - ascendantSign) % 12 + 12) % 12;
    // The planet is skipped because its own moved sign is the first vedha sign, so it would
    // otherwise always obstruct itself.
    return obstructingPlanets(annualPoints, vedhaSigns(moved, house), planet, runningYear, tr);
}

QString ascendantVedhas(
    std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const KeyTranslator& tr)
{
    // The ascendant is not moved by the running year and counts as house 0, so ascendant 2 looks
    // at signs 2, 5, 8 and 11. The skip value -1 matches no body, so all nine are considered.
    return obstructingPlanets(annualPoints, vedhaSigns(ascendantSign, 0), -1, runningYear, tr);
}

// Rahu and Ketu get no row of their own, yet they can appear among the obstructing bodies of the
// others.
std::vector<YearLordRow> vedhaRows(
    std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const VedicRenderContext& context)
{
    const KeyTranslator tr = context.translator();
    const auto planet = [&](const char* key, int index) {
        return YearLordRow {QLatin1String(key), planetVedhas(index, annualPoints, ascendantSign, runningYear, tr)};
    };
    return {planet("moon", 1), {QStringLiteral("asc"), ascendantVedhas(annualPoints, ascendantSign, runningYear, tr)},
        planet("sun", 0), planet("mars", 2), planet("mercury", 3), planet("jupiter", 4), planet("venus", 5),
        planet("saturn", 6)};
}

LayoutNode vedhasTable(
    const VedicObjectSettings& settings, const std::vector<YearLordRow>& rows, const VedicRenderContext& context)
{
    // The value column is four times as wide because it may hold a list of several bodies.
    return labelValueTable(settings, QStringLiteral("vedhas"), rows, {1.0, 4.0}, context);
}

// Twelve steps visit each sign once, so a body lands in exactly one entry, provided ascendantSign
// is 0 to 11. A sign without bodies keeps its entry with an empty list, so positions in the result
// stay fixed.
std::vector<TripatakiEntry> signsWithPlanetsFromAscendant(
    std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const VedicRenderContext& context)
{
    std::vector<TripatakiEntry> entries;
    for (int step = 0; step < 12; ++step) {
        const int sign = (ascendantSign + step) % 12;
        TripatakiEntry entry;
        // Comparisons use the 0-based sign; only the stored number is 1-based. With ascendant sign
        // 10 the entries are numbered 11, 12, 1, 2 and so on.
        entry.sign = sign + 1;
        for (int planet = 0; planet < 9 && planet < static_cast<int>(annualPoints.size()); ++planet) {
            if (tripatakiSign(planet, annualPoints[static_cast<std::size_t>(planet)].longitude, runningYear) == sign) {
                // Bodies are added in index order, with short names in a light context and full
                // names otherwise.
                entry.bodies << context.tr(context.light() ? planetAbbreviation(planet) : bodyFullNameKey(planet));
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace kelvora

/*
 * Turns a computed Jamakol state into the texts and table layouts its views show.
 * jamakolChartInputsOf first reduces a chart analysis to the few times and positions needed, and
 * jamakolAnalysisOf later joins those inputs with a state into a reading. Row builders then make
 * plain lists of translated strings, which buildJamakolTable frames with shading, rules and column
 * widths. JamakolContext travels through these calls and supplies the translation, text style,
 * colours and date order. Clock readings and instants share one moment type, so the inputs' local
 * offset has to be applied exactly once when going from one to the other.
 */
#include "objects/jamakol/jamakol_tables.h"

#include <cmath>

#include "analysis/chart_analysis.h"
#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "common/math_util.h"
#include "kp/jamakol_signs.h"
#include "objects/object_kinds.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// Upper limit on the chart points copied into the inputs; points from index 9 on are left out.
constexpr int kSkyBodies = 9;

// Replaces the alpha byte and keeps the RGB part, so an alpha already in the colour is dropped,
// not multiplied. `opacity` has to lie in 0..1 to fit the byte. 0.1 gives lround(25.5) = 26, and
// 0.04 gives 10.
quint32 withOpacity(quint32 argb, double opacity)
{
    const auto alpha = static_cast<quint32>(std::lround(255.0 * opacity));
    return (alpha << 24) | (argb & 0x00FFFFFFu);
}

// The house of a sign counted from the whole sign of a reference longitude.
int houseFrom(int sign, double reference)
{
    // The count is inclusive, so the reference's own sign is house 1. posMod keeps the difference
    // in 0..11 when the sign comes before the reference: sign 2 from reference sign 10 is
    // posMod(-8, 12) + 1 = 5.
    return posMod(sign - jamakolWholeSign(reference), 12) + 1;
}

QString number(long long value)
{
    return QString::number(value);
}

// Pads with a zero to two places, 7 becoming "07"; a longer number is not cut.
QString twoDigits(long long value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fullName(int body, const JamakolContext& context)
{
    return context.tr(bodyFullNameKey(body));
}

// The houses of a sign from Udayam, Arudam and Kavippu.
QStringList housesOf(int sign, const JamakolState& state)
{
    // This order has to match the last three headings of the dignity and positions tables, because
    // cells and headings are paired by position only.
    return {number(houseFrom(sign, state.udayam)), number(houseFrom(sign, state.arudam)),
        number(houseFrom(sign, state.kavippu))};
}

// The flag reaches readSign for ring bodies only; a sky body is read with false whatever the
// setting.
int bodySign(const JamakolBody& body, bool flag)
{
    return readSign(body.isRing && flag, body.longitude);
}

// One row for each ring body, in the order of the analysis. The same flag goes into the sign and
// the dignity, so both columns of a row rest on one reading of the longitude.
std::vector<QStringList> dignityRows(
    const JamakolAnalysis& analysis, const JamakolState& state, bool flag, const JamakolContext& context)
{
    std::vector<QStringList> rows {{context.tr(QStringLiteral("Planet")), context.tr(QStringLiteral("Sign")),
        context.tr(QStringLiteral("jamakolDignity")), context.tr(QStringLiteral("jamakolHouse")),
        context.tr(QStringLiteral("jamakolArudamBhava")), context.tr(QStringLiteral("jamakolKavipuBhava"))}};
    for (const JamakolBody& body : analysis.bodies) {
        if (!body.isRing) {
            continue;
        }
        const int sign = bodySign(body, flag);
        QStringList row {fullName(body.body, context), context.tr(signNameKey(sign)),
            jamakolStatusText(planetDignity(body.body, flag, body.longitude), context)};
        row << housesOf(sign, state);
        rows.push_back(row);
    }
    return rows;
}

// Builds a 7 by 7 matrix for bodies 0 to 6 that depends on no chart. The row is the first argument
// and the column the second, so naturalRelation(0, 3) stands in row "Su", column "Me". The
// diagonal is filled too, by asking for a body's relation to itself.
std::vector<QStringList> relationRows(const JamakolContext& context)
{
    QStringList heading {context.tr(QStringLiteral("Planet"))};
    for (int body = 0; body < 7; ++body) {
        heading << context.tr(jamakolShortNameKey(body));
    }
    std::vector<QStringList> rows {heading};
    for (int body = 0; body < 7; ++body) {
        QStringList row {context.tr(jamakolShortNameKey(body))};
        for (int other = 0; other < 7; ++other) {
            row << jamakolStatusText(naturalRelation(body, other), context);
        }
        rows.push_back(row);
    }
    return rows;
}

// The prefix tells a ring body from a sky body with the same short name when both stand in one
// list.
QString aspectLabel(const JamakolBody& body, const JamakolContext& context)
{
    const QString shortName = context.tr(jamakolShortNameKey(body.body));
    return body.isRing ? context.tr(QStringLiteral("jamakolJama")) + QLatin1Char(' ') + shortName : shortName;
}

std::vector<QStringList> aspectRows(const JamakolAnalysis& analysis, bool flag, const JamakolContext& context)
{
    std::vector<QStringList> rows {{context.tr(QStringLiteral("Planet")),
        context.tr(QStringLiteral("jamakolConjunctions")), context.tr(QStringLiteral("jamakolAspectColumn"))}};
    // Signs are read once up front; the pair loop relies on signs[k] belonging to
    // analysis.bodies[k].
    std::vector<int> signs;
    for (const JamakolBody& body : analysis.bodies) {
        signs.push_back(bodySign(body, flag));
    }
    for (size_t i = 0; i < analysis.bodies.size(); ++i) {
        QStringList together;
        QStringList aspected;
        for (size_t j = 0; j < analysis.bodies.size(); ++j) {
            // Only the entry itself is left out, by position and not by body number, so a ring
            // planet can still be listed with its sky counterpart.
            if (i == j) {
                continue;
            }
            if (signs[i] == signs[j]) {
                together << aspectLabel(analysis.bodies[j], context);
            }
            // An aspect is directed: the row's body casts it and the other receives it, so the
            // argument order matters here, unlike in the conjunction test.
            if (castsAspect(analysis.bodies[i].body, signs[i], signs[j])) {
                aspected << aspectLabel(analysis.bodies[j], context);
            }
        }
        rows.push_back({aspectLabel(analysis.bodies[i], context), together.join(QStringLiteral(", ")),
            aspected.join(QStringLiteral(", "))});
    }
    return rows;
}

// motion.state is translated as a complete key, without the prefix that jamakolStatusText adds. A
// motion without a contact time shows "-".
std::vector<QStringList> motionRows(
    const JamakolAnalysis& analysis, const JamakolChartInputs& chart, const JamakolContext& context)
{
    std::vector<QStringList> rows {
        {context.tr(QStringLiteral("Planet")), context.tr(QStringLiteral("jamakolMotionState")),
            context.tr(QStringLiteral("jamakolSeparation")), context.tr(QStringLiteral("jamakolContactTime"))}};
    for (const JamakolMotion& motion : analysis.motions) {
        rows.push_back(
            {fullName(motion.body, context), context.tr(motion.state), formatAngleDms(motion.separation, false, false),
                motion.contact ? formatJamakolDateTime(*motion.contact, chart, context) : QStringLiteral("-")});
    }
    return rows;
}

// Shows a fixed checklist, not the list of rules found: each entry of `findings` gets a row
// whether or not its rule is present, and a rule whose key is not in the list gets none.
std::vector<QStringList> findingRows(const JamakolAnalysis& analysis, int questionHouse, const JamakolContext& context)
{
    struct Finding {
        const char* rule;
        const char* check;
    };
    static const Finding findings[] = {
        {"jamakolRuleKavippuUdayam", "jamakolCheckKavippuUdayam"},
        {"jamakolRuleKavippuQuestion", "jamakolCheckKarya"},
        {"jamakolRuleArudam", "jamakolCheckArudam"},
        {"jamakolRuleLordKavippu", "jamakolCheckLordKavippu"},
        {"jamakolRuleLordDebilitated", "jamakolCheckNeecha"},
        {"jamakolRuleLordExalted", "jamakolCheckUchcha"},
        {"jamakolRuleSuccessConnection", "jamakolCheckConnection"},
        {"jamakolRuleMaandi", "jamakolCheckMaandi"},
    };
    std::vector<QStringList> rows {{context.tr(QStringLiteral("jamakolRule")),
        context.tr(QStringLiteral("jamakolPresent")), context.tr(QStringLiteral("jamakolPhala"))}};
    for (const Finding& finding : findings) {
        QString check = context.tr(QLatin1String(finding.check));
        // qstrcmp compares the characters, where == would compare two addresses. Only this label
        // takes the house: for question house 7, "{0}" in its translation becomes "7".
        if (qstrcmp(finding.check, "jamakolCheckKarya") == 0) {
            check.replace(QStringLiteral("{0}"), number(questionHouse));
        }
        // If several rules share the key, the first one in the analysis decides the verdict.
        const JamakolRule* first = nullptr;
        for (const JamakolRule& rule : analysis.rules) {
            if (rule.key == QLatin1String(finding.rule)) {
                first = &rule;
                break;
            }
        }
        if (!first) {
            rows.push_back({check, context.tr(QStringLiteral("no")), context.tr(QStringLiteral("jamakolUndefined"))});
            continue;
        }
        // A rule that is present without a verdict is shown as an obstacle, the same as an
        // unfavourable one.
        const bool support = first->favourable.value_or(false);
        rows.push_back({check, context.tr(QStringLiteral("yes")),
            context.tr(support ? QStringLiteral("jamakolSupport") : QStringLiteral("jamakolObstacle"))});
    }
    return rows;
}

} // namespace

QString JamakolContext::tr(const QString& key) const
{
    return translator()(key);
}

// tr comes through here as well, so the fallback for an unset `translate` is decided in one place.
KeyTranslator JamakolContext::translator() const
{
    VedicRenderContext render; // its fallback is the process-wide translation
    render.translate = translate;
    return render.translator();
}

// Two cases end in the text colour: no function is set, which has to be tested because calling an
// empty std::function throws, or the function has no colour for this body.
quint32 JamakolContext::colorOfBody(int body) const
{
    const std::optional<quint32> color = bodyColor ? bodyColor(body) : std::nullopt;
    return color.value_or(textColor);
}

// Size, weight and colour are filled in on each call, the colour with textColor when none is
// given; other attributes are left to baseStyle.
TextStyle JamakolContext::style(double fontSize, int weight, std::optional<quint32> color) const
{
    TextStyle over;
    over.fontSize = fontSize;
    over.fontWeight = weight;
    over.color = color.value_or(textColor);
    return mergeTextStyle(baseStyle, over);
}

// Gives complete inputs or none. The tests run left to right, so each pointer or optional is
// checked before the next one reads through it.
std::optional<JamakolChartInputs> jamakolChartInputsOf(const ChartAnalysis* analysis)
{
    // A day without sunrise or sunset (polar day or night) has no jamakol.
    if (!analysis || !analysis->natalDetails || !analysis->natalDetails->sunriseDay || !analysis->natalPoints
        || analysis->natalPoints->empty()) {
        return std::nullopt;
    }
    const ChartDayDetails& details = *analysis->natalDetails;
    const SunriseDayDetails& day = *details.sunriseDay;
    JamakolChartInputs chart;
    chart.question = details.utMoment;
    chart.localQuestion = details.localMoment;
    chart.localSunrise = day.localSunrise;
    chart.localSunset = day.localSunset;
    chart.nextLocalSunrise = day.nextLocalSunrise;
    chart.arudamNumber = details.arudamNumber;
    chart.tamilSolarDate = details.tamilSolarDate;
    chart.maandiAscendant = day.maandiLongitude;
    const auto& points = *analysis->natalPoints;
    // Points are taken by position, so natalPoints has to begin with the wanted bodies. The
    // smaller of the two counts keeps the end iterator in range when there are fewer than nine.
    chart.positions.assign(points.begin(), points.begin() + std::min<std::ptrdiff_t>(kSkyBodies, std::ssize(points)));
    return chart;
}

// The size is that of the base style, or 14 when it sets none. Each text becomes one cell, so the
// rows of a table should have equal lengths.
std::vector<LayoutNode> jamakolTableRow(const QStringList& texts, bool heading, const JamakolContext& context)
{
    const double size = context.baseStyle.fontSize.value_or(14.0);
    std::vector<LayoutNode> cells;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int weight = heading || i == 0 ? 700 : 400;
        cells.push_back(paddingNode(Insets::symmetric(6, 4), textNode(texts[i], context.style(size, weight))));
    }
    return cells;
}

LayoutNode buildJamakolTable(const std::vector<QStringList>& rows, const std::vector<double>& columnWeights,
    const JamakolContext& context, bool headingRow)
{
    std::vector<std::vector<LayoutNode>> cells;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool heading = headingRow && r == 0;
        std::optional<quint32> fill;
        if (heading) {
            fill = withOpacity(context.accentColor, 0.1);
        } else if (r % 2 == 0) {
            // The index counts the heading: with one, rows 2, 4 and so on are tinted; without one,
            // row 0 is tinted too.
            fill = withOpacity(context.accentColor, 0.04);
        }
        const bool last = r + 1 == rows.size();
        std::vector<LayoutNode> row;
        // The returned vector lives until the loop ends, so its nodes can be moved out.
        for (LayoutNode& text : jamakolTableRow(rows[r], heading, context)) {
            // The box takes the cell's whole area, together with the fill alignment set below,
            // while the text stays at the left and vertically centred. Shading therefore reaches
            // the full row height beside a taller cell.
            LayoutNode centred = boxNode(std::move(text));
            centred.alignment = Alignment {-1, 0};
            VedicCellLook look;
            look.fill = fill;
            if (!last) {
                look.bottomRule = BorderSide {context.borderColor, 1.0};
            }
            row.push_back(vedicCell(expanded(std::move(centred)), look));
        }
        cells.push_back(std::move(row));
    }
    std::vector<ColumnWidth> widths;
    // Weights are relative: {1.3, 2.7} shares the width as 32.5 % and 67.5 %.
    for (const double weight : columnWeights) {
        widths.push_back(ColumnWidth::flexible(weight));
    }
    LayoutNode table = tableNode(std::move(cells), std::move(widths));
    table.cellAlignment = CellVerticalAlignment::fill;
    table.key = QStringLiteral("jamakol-table");
    // The emptiness test protects front() when no rows were passed.
    if (headingRow && !table.children.empty()) {
        table.children.front().key = QStringLiteral("jamakol-table-heading");
    }
    return table;
}

// The name comes from shownSignIndex, not from jamakolWholeSign, so that it follows the rounding
// of the degrees beside it.
QString signAndDegreeText(double longitude, const JamakolContext& context)
{
    return context.tr(signNameKey(shownSignIndex(longitude, false))) + QLatin1Char(' ')
        + formatAngleDms(longitude, false, false);
}

// Placeholders are replaced one after another over the whole text. The inserted values are digits,
// so no later step can match inside them, and case-sensitive matching keeps "MM" for months apart
// from "mm" for minutes.
QString jamakolClockText(Moment localReading, const QString& pattern)
{
    using namespace std::chrono;
    // floor rounds towards the earlier day, so the time of day is not negative before 1970 either:
    // one hour before the epoch is the previous day at 23:00.
    const auto day = floor<days>(localReading);
    const year_month_day date(day);
    const hh_mm_ss<Microseconds> time(localReading - day);
    QString text = pattern;
    text.replace(
        QStringLiteral("yyyy"), QStringLiteral("%1").arg(static_cast<int>(date.year()), 4, 10, QLatin1Char('0')));
    text.replace(QStringLiteral("MM"), twoDigits(static_cast<unsigned>(date.month())));
    text.replace(QStringLiteral("dd"), twoDigits(static_cast<unsigned>(date.day())));
    text.replace(QStringLiteral("HH"), twoDigits(time.hours().count()));
    text.replace(QStringLiteral("mm"), twoDigits(time.minutes().count()));
    // Fractions of a second are cut off, not rounded: 59.9 seconds show as "59".
    text.replace(QStringLiteral("ss"), twoDigits(time.seconds().count()));
    return text;
}

// Expects a UT instant; a reading already on the local clock would be shifted twice.
QString formatJamakolDateTime(Moment instant, const JamakolChartInputs& chart, const JamakolContext& context)
{
    return jamakolClockText(instant + chart.localOffset(),
        context.monthFirstDate ? QStringLiteral("MM/dd/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

LayoutNode buildJamakolPositionsTable(const JamakolState& state, const JamakolContext& context)
{
    std::vector<QStringList> rows {
        {context.tr(QStringLiteral("Planet")), context.tr(QStringLiteral("jamakolLongitude")),
            context.tr(QStringLiteral("nakshatra")), context.tr(QStringLiteral("jamakolHouse")),
            context.tr(QStringLiteral("jamakolArudamBhava")), context.tr(QStringLiteral("jamakolKavipuBhava"))}};
    // Houses are counted from jamakolWholeSign, the same reduction houseFrom applies to its
    // reference, so the Udayam row has house 1 in its first house column.
    const auto add = [&](const QString& label, double longitude) {
        QStringList row {
            label, signAndDegreeText(longitude, context), nakshatraPadaText(longitude, context.translator())};
        row << housesOf(jamakolWholeSign(longitude), state);
        rows.push_back(row);
    };
    add(context.tr(QStringLiteral("jamakolUdayam")), state.udayam);
    add(context.tr(QStringLiteral("jamakolArudam")), state.arudam);
    add(context.tr(QStringLiteral("jamakolKavippu")), state.kavippu);
    // Without a Maandi the row is left out here, while the details table keeps its row and shows
    // the undefined text.
    if (state.maandi) {
        add(context.tr(QStringLiteral("jamakolMaandi")), *state.maandi);
    }
    // ringLongitudes runs parallel to kJamakolRingOrder, not to body numbers, so one k has to
    // index both.
    for (size_t k = 0; k < kJamakolRingOrder.size(); ++k) {
        add(fullName(kJamakolRingOrder[k], context), state.ringLongitudes[k]);
    }
    return buildJamakolTable(rows, {1.2, 1.7, 1.6, 0.9, 0.9, 0.9}, context);
}

// Builds label and value pairs. The Arudam number and the Tamil date rows appear only when the
// state has them, so the row count varies.
LayoutNode formatJamakolDetails(
    const JamakolState& state, const JamakolChartInputs& chart, const JamakolContext& context)
{
    std::vector<QStringList> rows;
    const auto add = [&](const char* key, const QString& value) {
        rows.push_back({context.tr(QLatin1String(key)), value});
    };
    if (state.arudamNumber) {
        add("jamakolArudamNumber", number(*state.arudamNumber));
    }
    add("jamakolMaandi",
        state.maandi ? signAndDegreeText(*state.maandi, context) : context.tr(QStringLiteral("jamakolUndefined")));
    const QString half = context.tr(state.isNight ? QStringLiteral("jamakolNight") : QStringLiteral("jamakolDay"));
    add("jamakolPeriod", half + QLatin1Char(' ') + number(state.jamaNumber));
    add("jamakolJamamPeriod",
        formatJamakolDateTime(state.jamaStart, chart, context) + QStringLiteral(" – ")
            + formatJamakolDateTime(state.jamaEnd, chart, context));
    add("jamakolVeedhi", context.tr(signNameKey(state.veedhi)));
    // These four rows come and go together. The month serves as a sign index for its name, so day
    // 5 of a 31-day month reads as the sign, then "· 5 / 31".
    if (state.tamilSignMinutes) {
        const TamilSignMinutes& minutes = *state.tamilSignMinutes;
        add("jamakolTamilDate",
            context.tr(signNameKey(minutes.date.month)) + QStringLiteral(" · ") + number(minutes.date.day)
                + QStringLiteral(" / ") + number(minutes.date.daysInMonth));
        add("jamakolSignMinutes", number(minutes.minutesPerSign));
        add("jamakolAdjustmentMinutes", QString::number(minutes.adjustmentMinutes, 'f', 6));
        add("jamakolFirstSignMinutes", QString::number(minutes.firstSignMinutes, 'f', 6));
    }
    add("jamakolUdayam", signAndDegreeText(state.udayam, context));
    add("jamakolArudam", signAndDegreeText(state.arudam, context));
    add("jamakolKavippu", signAndDegreeText(state.kavippu, context));
    // Without a heading, row 0 is data: it is tinted as an even row and only its label is bold.
    return buildJamakolTable(rows, {1.3, 2.7}, context, false);
}

int jamakolQuestionHouse(const Json& properties)
{
    // readClampedIndex handles the default and the upper bound; max lifts a 0 to 1, as houses
    // start at 1.
    return std::max(1, readClampedIndex(properties, "questionHouse", 10, 12));
}

JamakolAnalysis jamakolAnalysisOf(
    const JamakolState& state, const JamakolChartInputs& chart, const JamakolContext& context, int questionHouse)
{
    // A night half runs from sunset to the next sunrise, a day half from sunrise to sunset. All
    // are local readings, so instantOf converts them before `end` is passed along with the UT
    // question.
    const Moment start = chart.instantOf(state.isNight ? chart.localSunset : chart.localSunrise);
    const Moment end = chart.instantOf(state.isNight ? chart.nextLocalSunrise : chart.localSunset);
    // Counts are microseconds: a half of 12 hours is 43,200,000,000 / 60,000,000 = 720 minutes.
    const double halfMinutes = static_cast<double>((end - start).count()) / 60'000'000.0;
    std::vector<JamakolBody> sky;
    for (const ChartPoint& point : chart.positions) {
        sky.push_back({point.index, point.longitude, false});
    }
    return analyseJamakol(
        state, context.functionalSigns, end, chart.question, chart.localQuestion, questionHouse, halfMinutes, sky);
}

// The question house is read once and used for both the analysis and the findings text, so the
// house judged is the house shown.
LayoutNode buildJamakolAnalysisTable(const Json& properties, const JamakolState& state, const JamakolChartInputs& chart,
    JamakolObject kind, const JamakolContext& context)
{
    const int questionHouse = jamakolQuestionHouse(properties);
    const JamakolAnalysis analysis = jamakolAnalysisOf(state, chart, context, questionHouse);
    const bool flag = context.functionalSigns;
    switch (kind) {
    case JamakolObject::jamakolDignities:
        return buildJamakolTable(dignityRows(analysis, state, flag, context), {1.4, 1.0, 1.2, 0.9, 0.9, 0.9}, context);
    case JamakolObject::jamakolRelationships:
        return buildJamakolTable(relationRows(context), {}, context);
    case JamakolObject::jamakolAspects:
        return buildJamakolTable(aspectRows(analysis, flag, context), {1.3, 2.3, 2.3}, context);
    case JamakolObject::jamakolMotion:
        return buildJamakolTable(motionRows(analysis, chart, context), {1.0, 1.2, 1.0, 2.2}, context);
    // Findings also answer for a kind not named above, so callers have to handle the other views
    // before coming here.
    default:
        return buildJamakolTable(findingRows(analysis, questionHouse, context), {3.0, 0.6, 1.4}, context);
    }
}

// Indexed by body number. A number outside 0..13 gives a null string instead of a read past the
// array, so the bound has to change with the list.
QString jamakolShortNameKey(int body)
{
    static const char* const keys[]
        = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke", "Ur", "Ne", "Pl", "Fo", "asc"};
    return body >= 0 && body < 14 ? QLatin1String(keys[body]) : QString();
}

// "jamakolUndefined" is already a whole translation key; other statuses are suffixes that need the
// prefix to form one.
QString jamakolStatusText(const QString& statusKey, const JamakolContext& context)
{
    if (statusKey == QLatin1String("jamakolUndefined")) {
        return context.tr(statusKey);
    }
    return context.tr(QStringLiteral("jamakolStatus") + statusKey);
}

} // namespace kelvora

/*
 * Builds the translated label and value rows of the panchang tabs from one calculated day, and
 * groups a tab's rows into titled sections. buildPanchangRows first creates a list for each tab,
 * then makes the general rows and routes them by key, and last adds the rows that belong to a
 * single tab. The key of a row is therefore what decides its tab and its section, and in nearly
 * all cases its label. The order of the steps matters, because the clean-up of the periods tab
 * also covers rows routed there earlier. sectionPanchangRows works afterwards on one finished
 * list.
 */
#include "panchang/panchang_rows.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QStringList>

#include "astro/angle_format.h"
#include "common/math_util.h"
#include "common/number_format.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QString kDash = QStringLiteral("—");
const QString kDot = QStringLiteral(" · ");

QString t(const char* key)
{
    return translate(QLatin1String(key));
}

// The key serves twice, as the translation key of the label and as the name by which the row is
// later routed and sectioned.
PanchangRow row(const QString& key, const QString& value)
{
    return {key, translate(key), value};
}

PanchangRow row(const char* key, const QString& value)
{
    return row(QLatin1String(key), value);
}

// The index is part of the translation key: 5 reads "samvatsara5".
QString samvatsaraName(int index)
{
    return translate(QStringLiteral("samvatsara") + QString::number(index));
}

QString yearWithSamvatsara(int year, int index)
{
    return QString::number(year) + kDot + samvatsaraName(index);
}

// An absent duration becomes the dash, so it cannot be taken for a length of zero.
QString durationText(std::optional<Microseconds> duration)
{
    return duration ? formatDuration(*duration) : kDash;
}

// The tithi index at the day's reference moment; 0 without one.
int tithiAtSunrise(const KeyedValues<PanchangTransition>& values)
{
    const PanchangTransition* tithi = findKeyed(values, QStringLiteral("tithi"));
    return tithi ? tithi->index : 0;
}

// Tithis 0–14 are the waxing half and 15–29 the waning half, so 14 is still shukla and 15 is the
// first krishna. A missing tithi arrives as 0 and reads as shukla.
QString pakshaName(int tithi)
{
    return t(tithi > 14 ? "krishna" : "shukla");
}

// True from 90° up to but not including 270°, the half of the circle in which the Sun moves south.
// The caller chooses the zodiac by passing a tropical or a sidereal longitude.
bool isAyanaDakshin(double longitude)
{
    return longitude >= 90.0 && longitude < 270.0;
}

bool inKeys(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        if (key == QLatin1String(k)) {
            return true;
        }
    }
    return false;
}

// Used for both the calendars and the vakya tab, each with its own solar date. Month, day and year
// name come from that one date, so the two rows agree.
std::vector<PanchangRow> tamilRows(const SolarMonthDate& month)
{
    return {row("tamilMonth",
                translate(QStringLiteral("tamilMonth") + QString::number(month.signIndex)) + kDot + t("day")
                    + QLatin1Char(' ') + QString::number(month.day)),
        row("tamilYear", samvatsaraName(tamilSamvatsaraIndex(month)))};
}

// Names the event that fixes a role. Two roles have an event of their own; the others use the sign
// at the Sun's longitude in their definition. A role without such a longitude, or an unknown key,
// gives an empty string.
QString roleEventName(const QString& roleKey)
{
    if (roleKey == QLatin1String("annualRaja")) {
        return t("chaitra") + QLatin1Char(' ') + t("shukla") + QLatin1Char(' ') + t("pratipad");
    }
    if (roleKey == QLatin1String("annualMeghadhipati")) {
        return t("ardra");
    }
    for (const AnnualRoleDefinition& definition : annualRoleDefinitions()) {
        if (roleKey == QLatin1String(definition.key) && definition.sunLongitude) {
            // Turns degrees into a sign index: 270 / 30 gives 9, and 360 / 30 gives 12, which
            // posMod brings back to 0. Rounding keeps a longitude a hair below a boundary, such as
            // 269.9999, on the intended sign.
            return translate(panchangSignKey(posMod(int(std::lround(*definition.sunLongitude / 30.0)), 12)));
        }
    }
    return {};
}

// The value has three lines: the lord with its weekday and meaning, the event with its time, and
// the sunrise that decides the role.
PanchangRow annualRoleRow(const PanchangView& view, const AnnualRole& role)
{
    const QString planet = planetOfLordKey(role.weekday);
    QString lord = planet.isEmpty() ? kDash : translate(planet);
    // Weekday 0 stands for no weekday, so the line then goes straight from the lord to the
    // meaning.
    if (role.weekday != 0) {
        lord += kDot + translate(weekdayKey(role.weekday));
    }
    lord += kDot + translate(role.key + QStringLiteral("Meaning"));
    return row(role.key,
        QStringList {lord, roleEventName(role.key) + kDot + view.formatPanchangMoment(role.event),
            t("rulingSunrise") + QStringLiteral(": ") + view.formatPanchangMoment(role.decidingSunrise)}
            .join(QLatin1Char('\n')));
}

// A template because a vector of a derived span type does not convert to a vector of
// PanchangInterval, although each span does.
template <typename Span> QString rangeLines(const PanchangView& view, const std::vector<Span>& spans)
{
    QStringList lines;
    for (const Span& span : spans) {
        lines << formatPanchangRange(view, span);
    }
    return lines.join(QLatin1Char('\n'));
}

QString namedRangeLines(const PanchangView& view, const std::vector<LabelledInterval>& periods,
    const std::function<bool(const LabelledInterval&)>& keep = {})
{
    QStringList lines;
    for (const LabelledInterval& period : periods) {
        // Without a filter each period is listed. The first test is needed because calling an
        // empty std::function throws.
        if (!keep || keep(period)) {
            lines << translate(period.label) + kDot + formatPanchangRange(view, period);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString valueLines(const PanchangView& view, const QString& kind, const std::vector<PanchangTransition>& spans)
{
    QStringList lines;
    for (const PanchangTransition& span : spans) {
        lines << view.panchangValueName(kind, span.index) + view.uptoSuffix(span);
    }
    return lines.join(QLatin1Char('\n'));
}

// Stage 1: the rows every tab draws from, before they are routed.
std::vector<PanchangRow> generalRows(const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    const CalendarDates& calendar = day.calendar;
    const LocalDateTime local = view.dayLocalTime();
    std::vector<PanchangRow> rows;

    const QString when = formatUserDate(local.date) + QLatin1Char(' ') + formatClockTime(local, true);
    const QString where = formatLongitudeDirection(day.longitude, true, translationService()) + QStringLiteral(", ")
        + formatLatitudeDirection(day.latitude, translationService());
    // The two phrases have separate keys because they take different arguments: three with a place
    // label, two without.
    rows.push_back(row("calculatedFor",
        view.placeLabel() ? translateWithArgs(QStringLiteral("uiAtPlace"), {when, *view.placeLabel(), where})
                          : translateWithArgs(QStringLiteral("uiAtCoordinates"), {when, where})));
    rows.push_back(row("vara", day.weekday == 0 ? kDash : translate(weekdayKey(day.weekday))));
    rows.push_back(row("paksha", pakshaName(tithiAtSunrise(day.values))));
    // This row and the next apply one test to two longitudes that differ by the ayanamsa, so they
    // can disagree near a turning point. With an ayanamsa of 24°, a tropical 92° is dakshinayan
    // while the sidereal 68° is uttarayan.
    rows.push_back(row("drikAyana", t(isAyanaDakshin(day.sunTropical) ? "dakshinayan" : "uttarayan")));
    rows.push_back(row("traditionalAyana", t(isAyanaDakshin(day.sunSidereal) ? "dakshinayan" : "uttarayan")));
    // The Sun is north of the equator for tropical longitudes from 0° to just under 180°; exactly
    // 180° already counts as dakshin.
    rows.push_back(row("gola", t(day.sunTropical < 180.0 ? "uttar" : "dakshin")));
    rows.push_back(row("drikRitu", translate(rituKey(drikRituIndex(day)))));
    // Two lunar months share a season: months 0 and 1 give ritu 0, months 10 and 11 give ritu 5.
    rows.push_back(row("lunarRitu", translate(rituKey(calendar.amantaMonth.monthIndex / 2))));
    rows.push_back(row("dayLength", durationText(dayLength(day))));
    rows.push_back(row("nightLength", durationText(nightLength(day))));
    // The element name becomes the row key, and the report later finds the tithi, nakshatra, yoga
    // and karana rows by it.
    for (const auto& [element, span] : day.values) {
        rows.push_back(row(element, view.panchangValueName(element, span.index) + view.uptoSuffix(span)));
    }
    rows.push_back(row("sunrise", view.formatPanchangMoment(day.sunrise)));
    rows.push_back(row("sunset", view.formatPanchangMoment(day.sunset)));
    rows.push_back(row("nextSunrise", view.formatPanchangMoment(day.nextSunrise)));
    rows.push_back(row("moonrise", view.formatPanchangMoment(day.moonrise)));
    rows.push_back(row("moonset", view.formatPanchangMoment(day.moonset)));
    for (const auto& [key, span] : day.periods) {
        rows.push_back(row(key, formatPanchangRange(view, span)));
    }
    rows.push_back(
        row("amanta", lunarMonthName(calendar.amantaMonth) + kDot + view.formatUptoEnd(calendar.amantaMonth)));
    rows.push_back(row(
        "purnimanta", lunarMonthName(calendar.purnimantaMonth) + kDot + view.formatUptoEnd(calendar.purnimantaMonth)));
    rows.push_back(
        row("vikramChaitradi", yearWithSamvatsara(calendar.vikramChaitradiYear, vikramSamvatsaraIndex(day))));
    rows.push_back(
        row("vikramKartikadi", yearWithSamvatsara(calendar.vikramKartikadiYear, gujaratiSamvatsaraIndex(day))));
    rows.push_back(row("lunarShaka", yearWithSamvatsara(calendar.lunarShakaYear, lunarShakaSamvatsaraIndex(day))));
    rows.push_back(row("civilShaka",
        QString::number(calendar.civilShakaDay) + QStringLiteral(" / ")
            + translate(lunarMonthKey(calendar.civilShakaMonthIndex)) + QStringLiteral(" / ")
            + QString::number(calendar.civilShakaYear)));
    rows.push_back(row("solarMonth",
        translate(panchangSignKey(calendar.solarSignIndex)) + kDot + t("day") + QLatin1Char(' ')
            + QString::number(calendar.solarMonthDay)));
    rows.push_back(row("solarIngress", view.formatPanchangMoment(calendar.solarIngress)));
    rows.push_back(row("gregorianDate", formatUserDate(local.date)));
    const JulianCalendarDate& julian = calendar.julianDate;
    const QString julianDay = padded(julian.day, 2);
    const QString julianMonth = padded(julian.month, 2);
    // The setting only swaps day and month; the year stays last. The 5th of March starts "05/03"
    // or, month first, "03/05".
    rows.push_back(row("julianDate",
        (globalSettings().monthFirstDate ? julianMonth + QLatin1Char('/') + julianDay
                                         : julianDay + QLatin1Char('/') + julianMonth)
            + QLatin1Char('/') + QString::number(julian.year)));
    for (const auto& [element, spans] : day.transitions) {
        // An element without spans gets no row, not an empty one.
        if (spans.empty()) {
            continue;
        }
        QStringList lines;
        for (const PanchangTransition& span : spans) {
            lines << view.panchangValueName(element, span.index) + kDot + t("upto") + QLatin1Char(' ')
                    + view.formatPanchangMoment(span.end);
        }
        // Built without row() because these rows share one key while each label also names its
        // element.
        rows.push_back({QStringLiteral("dailyTransitions"), t("dailyTransitions") + kDot + translate(element),
            lines.join(QLatin1Char('\n'))});
    }
    return rows;
}

// Stage 2: the tab of a general row, by its key.
QString routeOf(const PanchangRow& r, const DailyPanchang& day)
{
    // The fixed lists are tested before the lookup in the day's periods, so a key found in both
    // would go to the tab named here.
    if (inKeys(r.key,
            {"amanta", "purnimanta", "vikramChaitradi", "vikramKartikadi", "lunarShaka", "civilShaka", "solarMonth",
                "solarIngress", "gregorianDate", "julianDate"})) {
        return QStringLiteral("calendarsTab");
    }
    if (inKeys(r.key,
            {"sunrise", "sunset", "nextSunrise", "moonrise", "moonset", "dayLength", "nightLength", "drikAyana",
                "traditionalAyana", "gola", "drikRitu", "lunarRitu"})) {
        return QStringLiteral("dailyPanchang");
    }
    // Asks the day itself, so a new single period reaches the periods tab with no key to add here.
    if (findKeyed(day.periods, r.key)) {
        return QStringLiteral("periodsTab");
    }
    // Whatever is left belongs to the daily tab, such as vara, paksha, the elements and the daily
    // transitions.
    return QStringLiteral("dailyPanchang");
}

// Returns the list under the key and appends an empty one if there is none. Appending can move the
// vector's storage, which would invalidate references returned earlier.
PanchangRows& tab(PanchangTabRows& tabs, const char* key)
{
    for (auto& [k, rows] : tabs) {
        if (k == QLatin1String(key)) {
            return rows;
        }
    }
    return tabs.emplace_back(QLatin1String(key), PanchangRows {}).second;
}

void addCalendarRows(PanchangRows& rows, const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    const CalendarDates& calendar = day.calendar;
    rows.push_back(
        row("gujaratiSamvat", yearWithSamvatsara(calendar.vikramKartikadiYear, gujaratiSamvatsaraIndex(day))));
    // Kali years run 3179 ahead of Shaka years: Shaka 1946 is Kali 5125. The nationalNirayana row
    // below goes the other way and subtracts the same number.
    rows.push_back(row("kaliyugaYear", QString::number(calendar.lunarShakaYear + 3179)));
    rows.push_back(row("kaliAhargana", QString::number(kaliAhargana(view))));
    const NationalNirayanaDate& nirayana = calendar.nationalNirayana;
    rows.push_back(row("nationalNirayana",
        QString::number(nirayana.day) + QStringLiteral(" / ") + translate(lunarMonthKey(nirayana.monthNameIndex))
            + QStringLiteral(" / ") + QString::number(nirayana.kaliYear) + QLatin1Char(' ') + t("kaliEra")
            + QStringLiteral(" (") + QString::number(nirayana.kaliYear - 3179) + QLatin1Char(' ') + t("shakaEra")
            + QLatin1Char(')')));
    // The same day number as in the solarMonth row, shown alone.
    rows.push_back(row("pravishte", QString::number(calendar.solarMonthDay)));
    rows.push_back(row("julianDayNumber", fixed(julianDayUt(day), 6)));
    rows.push_back(row("modifiedJulianDay", fixed(modifiedJulianDay(day), 6)));
    rows.push_back(row("rataDie", QString::number(rataDie(view))));
}

// Treats missing data in two ways: muhurta lists, special periods and baana leave no row behind,
// while the labelled rows of the last loop are always added.
void addPeriodRows(PanchangRows& rows, const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    for (const char* key : {"amritKalam", "varjyam", "durmuhurta"}) {
        const auto* spans = findKeyed(day.muhurtaLists, QLatin1String(key));
        // The dash does not reach the finished tab: the clean-up further down removes the row.
        rows.push_back(row(key, spans && !spans->empty() ? rangeLines(view, *spans) : kDash));
    }
    for (const char* key :
        {"bhadra", "gandaMoola", "panchaka", "vinchhudo", "sarvarthaSiddhi", "amritSiddhi", "raviPushya", "guruPushya",
            "dwipushkara", "tripushkara", "raviYoga", "jwalamukhi", "aadalYoga", "vidaalYoga"}) {
        const auto* spans = findKeyed(day.specialPeriods, QLatin1String(key));
        if (spans && !spans->empty()) {
            rows.push_back(row(key, rangeLines(view, *spans)));
        }
    }
    if (const auto* baana = findKeyed(day.labelledPeriods, QStringLiteral("baana"))) {
        // Spans labelled "baanaNone" only mark times without a baana. They are filtered out, and
        // the row is added only if another label occurs.
        const auto named = [](const LabelledInterval& p) { return p.label != QLatin1String("baanaNone"); };
        if (std::any_of(baana->begin(), baana->end(), named)) {
            rows.push_back(row("baana", namedRangeLines(view, *baana, named)));
        }
    }
    // Goes over the whole list, so it also removes single periods routed here earlier that have
    // nothing to show. It has to stay ahead of the loop below, whose rows may keep their dash.
    std::erase_if(rows,
        [](const PanchangRow& r) { return r.value.isEmpty() || r.value == kDash || r.value == QLatin1String("N/A"); });
    for (const char* key : {"anandadiYoga", "tamilYoga", "jeevanama", "netrama", "homahuti", "agnivasa", "shivavasa",
             "chandraVasa", "dishaShool", "rahuVasa", "kumbhaChakra"}) {
        const auto* periods = findKeyed(day.labelledPeriods, QLatin1String(key));
        rows.push_back(row(key, periods ? namedRangeLines(view, *periods) : kDash));
    }
}

void addDailyRows(PanchangRows& rows, const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    rows.push_back(row("madhyahna", view.formatPanchangMoment(day.localNoon)));
    rows.push_back(row("ayanamsa", translate(day.ayanamsaName) + kDot + formatAyanamsaValue(day.ayanamsa)));
    for (const auto& [kind, spans] : day.astronomy) {
        // Any kind not named here gets a row, so a list added to `astronomy` only as input for
        // other rows must be named too. The rising signs have their row in intervalRows.
        if (!inKeys(kind, {"udayaLagna", "sunDegree", "pushkaraNavamsha", "pushkaraBhaga"})) {
            rows.push_back(row(kind, valueLines(view, kind, spans)));
        }
    }
}

// Stage 4: the table-based panchang.
PanchangRows vakyaRows(const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    const VakyaPanchang& vakya = day.vakya;
    PanchangRows rows;
    // Without a Tamil date the tab simply starts at paksha.
    if (vakya.tamilSolarDate) {
        rows = tamilRows(*vakya.tamilSolarDate);
    }
    rows.push_back(row("paksha", pakshaName(tithiAtSunrise(vakya.values))));
    const PanchangTransition* nakshatraAtSunrise = findKeyed(vakya.values, QStringLiteral("nakshatra"));
    for (const char* key : {"tithi", "nakshatra", "yoga", "karana"}) {
        const QString element = QLatin1String(key);
        std::vector<PanchangTransition> spans;
        // The full list is used only when `sunriseDay` is set and the list has entries; otherwise
        // the single value is shown. If that is missing too, the row is still added, with an empty
        // value.
        if (const auto* list = findKeyed(vakya.transitions, element); day.sunriseDay && list && !list->empty()) {
            spans = *list;
        } else if (const PanchangTransition* value = findKeyed(vakya.values, element)) {
            spans.push_back(*value);
        }
        QStringList lines;
        for (const PanchangTransition& span : spans) {
            QString line;
            if (element == QLatin1String("nakshatra")) {
                line = translate(panchangNakshatraKey(span.index));
                // `moonPada` is one number that goes with the nakshatra in `values`, so a
                // different nakshatra later in the list is shown without a pada.
                if (nakshatraAtSunrise && nakshatraAtSunrise->index == span.index) {
                    line += QLatin1Char(' ') + QString::number(vakya.moonPada) + QLatin1Char(' ') + t("pada");
                }
            } else {
                line = view.panchangValueName(element, span.index);
            }
            lines << line + view.uptoSuffix(span);
        }
        rows.push_back(row(element, lines.join(QLatin1Char('\n'))));
    }
    return rows;
}

// Stage 5: the rising signs and the panchaka-free periods.
PanchangRows intervalRows(const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    PanchangRows rows;
    const auto* lagna = findKeyed(day.astronomy, QStringLiteral("udayaLagna"));
    // A missing list and an empty one give the same message, so the tab still has a udayaLagna
    // row.
    if (!lagna || lagna->empty()) {
        rows.push_back(row("udayaLagna", t("lagnaUnavailable")));
    } else {
        QStringList lines;
        for (const PanchangTransition& span : *lagna) {
            lines << translate(panchangSignKey(span.index)) + view.uptoSuffix(span);
        }
        rows.push_back(row("udayaLagna", lines.join(QLatin1Char('\n'))));
    }
    const auto* rahita = findKeyed(day.labelledPeriods, QStringLiteral("panchakaRahita"));
    QStringList lines;
    // The conditional yields a temporary, a copy of the list or an empty one, which the range-for
    // keeps alive for the loop.
    for (const LabelledInterval& period : rahita ? *rahita : std::vector<LabelledInterval> {}) {
        lines << translate(period.label) + kDot + view.formatUptoEnd(period);
    }
    // The dash marks a missing list; a list that exists but is empty gives an empty value.
    rows.push_back(row("panchakaRahita", rahita ? lines.join(QLatin1Char('\n')) : kDash));
    return rows;
}

} // namespace

// buildPanchangRows makes its lists from these keys, and a general row whose target is not among
// them would be dropped. The list is built on the first call and shared by later ones.
const QStringList& panchangTabKeys()
{
    static const QStringList keys = {QStringLiteral("dailyPanchang"), QStringLiteral("calendarsTab"),
        QStringLiteral("vakyaTab"), QStringLiteral("periodsTab"), QStringLiteral("intervalsTab"),
        QStringLiteral("personalTab"), QStringLiteral("observancesTab")};
    return keys;
}

const QStringList& annualRoleKeys()
{
    // Taken from the role definitions, so a role added there also falls into its own section in
    // sectionPanchangRows.
    static const QStringList keys = [] {
        QStringList list;
        for (const AnnualRoleDefinition& definition : annualRoleDefinitions()) {
            list << QLatin1String(definition.key);
        }
        return list;
    }();
    return keys;
}

// Also used by the report, so ranges read the same in both places.
QString formatPanchangRange(const PanchangView& view, const PanchangInterval& span)
{
    return view.formatPanchangMoment(span.start) + QStringLiteral(" – ") + t("upto") + QLatin1Char(' ')
        + view.formatPanchangMoment(span.end);
}

// The lists for personalTab and observancesTab are created but stay empty here. Within a tab, rows
// keep the order in which the steps below add them.
PanchangTabRows buildPanchangRows(const PanchangView& view)
{
    const DailyPanchang& day = view.day();
    PanchangTabRows tabs;
    for (const QString& key : panchangTabKeys()) {
        tabs.emplace_back(key, PanchangRows {});
    }
    for (PanchangRow& r : generalRows(view)) {
        // Has to be worked out before the move below, which empties the row and its key.
        const QString target = routeOf(r, day);
        for (auto& [k, rows] : tabs) {
            if (k == target) {
                rows.push_back(std::move(r));
                break;
            }
        }
    }
    // This reference and `periods` stay valid through the later tab() calls only because a list
    // for each key already exists, so none of those calls appends.
    PanchangRows& calendars = tab(tabs, "calendarsTab");
    if (day.calendar.tamilSolarDate) {
        for (PanchangRow& r : tamilRows(*day.calendar.tamilSolarDate)) {
            calendars.push_back(std::move(r));
        }
    }
    for (const AnnualRole& role : day.annualRoles.roles) {
        calendars.push_back(annualRoleRow(view, role));
    }
    PanchangRows& periods = tab(tabs, "periodsTab");
    addDailyRows(tab(tabs, "dailyPanchang"), view);
    addCalendarRows(calendars, view);
    // Has to follow the routing loop, since its clean-up covers the single periods placed in this
    // list there.
    addPeriodRows(periods, view);
    tab(tabs, "vakyaTab") = vakyaRows(view);
    tab(tabs, "intervalsTab") = intervalRows(view);
    return tabs;
}

// Works in three passes: it files each kept row under a section, picks the order of the sections
// for the tab, and copies out those that received rows. Sections without rows do not appear.
PanchangTabRows sectionPanchangRows(const QString& tabKey, const PanchangRows& rows, const DailyPanchang& day)
{
    const auto* sunPada = findKeyed(day.astronomy, QStringLiteral("sunPada"));
    const bool sunPadas = sunPada && !sunPada->empty();
    const auto sectionOf = [&tabKey](const QString& key) -> QString {
        if (tabKey == QLatin1String("dailyPanchang")) {
            if (inKeys(key, {"calculatedFor", "ayanamsa"})) {
                return QStringLiteral("calculatedFor");
            }
            if (inKeys(key, {"sunrise", "sunset", "nextSunrise", "moonrise", "moonset"})) {
                return QStringLiteral("sectionSunriseMoonrise");
            }
            if (inKeys(key,
                    {"drikAyana", "traditionalAyana", "gola", "drikRitu", "lunarRitu", "dayLength", "nightLength",
                        "madhyahna"})) {
                return QStringLiteral("sectionRituAyana");
            }
            // The default for the daily tab, so a row with a new key lands among the main
            // elements.
            return QStringLiteral("panchang");
        }
        if (tabKey == QLatin1String("calendarsTab")) {
            if (annualRoleKeys().contains(key)) {
                return QStringLiteral("sectionMantriMandala");
            }
            if (inKeys(key,
                    {"amanta", "purnimanta", "vikramChaitradi", "vikramKartikadi", "gujaratiSamvat", "lunarShaka",
                        "solarMonth", "pravishte", "solarIngress"})) {
                return QStringLiteral("sectionLunarMonth");
            }
            // Calendar rows not named above go here, such as the Julian date, the day counts and
            // the Tamil month and year.
            return QStringLiteral("sectionOtherCalendars");
        }
        if (tabKey == QLatin1String("periodsTab")) {
            if (inKeys(key, {"anandadiYoga", "tamilYoga", "jeevanama", "netrama"})) {
                return QStringLiteral("sectionAnandadiTamil");
            }
            if (inKeys(key,
                    {"homahuti", "agnivasa", "shivavasa", "chandraVasa", "dishaShool", "rahuVasa", "kumbhaChakra"})) {
                return QStringLiteral("nivasTab");
            }
            if (inKeys(key,
                    {"rahuKalam", "yamaganda", "gulikaKalam", "varjyam", "durmuhurta", "bhadra", "gandaMoola",
                        "panchaka", "vinchhudo", "jwalamukhi", "aadalYoga", "vidaalYoga", "baana"})) {
                return QStringLiteral("sectionInauspicious");
            }
            // Any other key of the periods tab counts as auspicious, so a new inauspicious period
            // must be added to the list above.
            return QStringLiteral("sectionAuspicious");
        }
        // Other tabs are not divided: their rows form one section under the tab's own key.
        return tabKey;
    };

    PanchangTabRows found;
    for (const PanchangRow& r : rows) {
        // Daily transitions and Moon padas are left out of the sections. The Sun's nakshatra row
        // is dropped only when there are Sun padas, whose row then takes its place.
        if (rowHasLabel(r, QStringLiteral("dailyTransitions")) || rowHasLabel(r, QStringLiteral("moonPada"))
            || (rowHasLabel(r, QStringLiteral("sunNakshatra")) && sunPadas)) {
            continue;
        }
        PanchangRow kept = r;
        if (rowHasLabel(r, QStringLiteral("sunPada"))) {
            // Rebuilt through row(), so the pada lines get the sunNakshatra label and are
            // sectioned under that key.
            kept = row("sunNakshatra", r.value);
        }
        const QString section = sectionOf(kept.key);
        // Looked up again for each row, since adding a section to `found` can move its storage and
        // leave an older pointer invalid.
        auto* rowsOf = [&]() -> PanchangRows* {
            for (auto& [k, list] : found) {
                if (k == section) {
                    return &list;
                }
            }
            return nullptr;
        }();
        if (!rowsOf) {
            rowsOf = &found.emplace_back(section, PanchangRows {}).second;
        }
        rowsOf->push_back(std::move(kept));
    }

    QStringList order;
    if (tabKey == QLatin1String("dailyPanchang")) {
        order = {QStringLiteral("calculatedFor"), QStringLiteral("sectionSunriseMoonrise"), QStringLiteral("panchang"),
            QStringLiteral("sectionRituAyana")};
    } else if (tabKey == QLatin1String("calendarsTab")) {
        order = {QStringLiteral("sectionLunarMonth"), QStringLiteral("sectionMantriMandala"),
            QStringLiteral("sectionOtherCalendars")};
    } else {
        // For the two tabs above, the order names each section their rows can get. Here the
        // sections not named, such as nivasTab, follow in the order in which their first row
        // appeared.
        order = {QStringLiteral("sectionAuspicious"), QStringLiteral("sectionInauspicious")};
        for (const auto& entry : found) {
            if (!order.contains(entry.first)) {
                order << entry.first;
            }
        }
    }
    PanchangTabRows sections;
    for (const QString& key : order) {
        if (const PanchangRows* list = findKeyed(found, key)) {
            sections.emplace_back(key, *list);
        }
    }
    return sections;
}

QString panchangSectionTitle(const QString& key, const DailyPanchang& day)
{
    if (key == QLatin1String("calculatedFor")) {
        // An empty title means that the section is printed without a heading.
        return {};
    }
    if (key == QLatin1String("sectionMantriMandala")) {
        // The annual roles belong to a year, so their heading carries the Chaitradi Vikram year.
        return translate(key) + QLatin1Char(' ') + QString::number(day.calendar.vikramChaitradiYear);
    }
    return translate(key);
}

} // namespace kelvora

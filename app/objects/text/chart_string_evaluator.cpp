/*
 * Turns the key of one chart string into a translated label and a value text. Numerology keys go
 * to their own calculation; other keys are looked up in the table of rules(), whose entries are
 * plain functions over an Evaluation, the bundle of inputs, analysis, day details and layer built
 * for a single call. The family picks the layer, and the layer picks the day details. Wall-clock
 * times travel as a Moment that already holds the local reading, so they are split with offset 0.
 * A rule that meets unusable data may throw, and evaluateChartString then keeps the finished label
 * and leaves the value empty or explanatory.
 */
#include "objects/text/chart_string_evaluator.h"

#include <cmath>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QHash>

#include "analysis/chart_layer_names.h"
#include "analysis/current_chart_analysis.h"
#include "analysis/current_periods.h"
#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "calculators/numerology.h"
#include "charts/chart_moment.h"
#include "charts/date_time_text.h"
#include "charts/sidereal_time.h"
#include "common/calendar_age.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "drawing/time_texts.h"
#include "panchang/panchang_names.h"
#include "settings/translation_service.h"
#include "vedic/sputa.h"

namespace kelvora {

namespace {

// The 27 nakshatras divide the circle equally: 360 / 27 = 13.333… degrees.
constexpr double kNakshatraSpan = 13.333333333333334;

// Holds references to the caller's inputs, analysis and day details, so it must not outlive the
// call that builds it. evaluateChartString has checked the analysis and details for null by then,
// but the record only for rules that ask for it.
struct Evaluation {
    const ChartStringInputs& inputs;
    const ChartAnalysis& analysis;
    const ChartDayDetails& details;
    ChartLayer layer;
    KeyTranslator translate;

    bool ms() const { return inputs.settings.showMilliSeconds; }
    QString tr(const QString& key) const { return translate(key); }
    const std::vector<ChartPoint>& points() const { return analysis.pointsOf(layer); }
    // The Sun is point 0 and the Moon point 1 of a layer. at() makes a layer without them throw
    // std::out_of_range, which evaluateChartString catches.
    double sun() const { return points().at(0).longitude; }
    double moon() const { return points().at(1).longitude; }
    // Dereferences without a check, so each rule that reaches it, even through a helper such as
    // birthClockMoment, must set readsRecord.
    const ChartRecord& record() const { return *inputs.record; }
    // A local clock reading from either source, not universal time: it may be compared with
    // birthClockMoment but not with details.utMoment.
    Moment now() const { return inputs.localNow ? inputs.localNow() : systemLocalNow(); }
    // "dd/MM/yyyy" and the weekday in the interface language.
    QString datedWeekday() const { return details.dateText + QLatin1Char(' ') + tr(details.weekdayKey); }
};

using ValueRule = QString (*)(const Evaluation&);

// One table entry. The value is a bare function pointer, so the lambdas in the table cannot
// capture anything and get all they need through the Evaluation.
struct Rule {
    const char* labelKey; // null: the key itself
    ValueRule value;
    // When set, a missing record ends the evaluation with the label alone, before the rule can
    // dereference it.
    bool readsRecord = false;
};

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Offset 0 because the moment already carries the wall reading; applying a zone here would shift
// it a second time and could change the day.
QString dateText(Moment wall)
{
    const LocalDateTime t = localDateTime(wall, 0);
    return two(static_cast<int>(static_cast<unsigned>(t.date.day()))) + QLatin1Char('/')
        + two(static_cast<int>(static_cast<unsigned>(t.date.month()))) + QLatin1Char('/')
        + QStringLiteral("%1").arg(static_cast<int>(t.date.year()), 4, 10, QLatin1Char('0'));
}

QString clockText(Moment wall)
{
    const LocalDateTime t = localDateTime(wall, 0);
    return two(t.hour) + QLatin1Char(':') + two(t.minute) + QLatin1Char(':') + two(t.second);
}

double clockHours(Moment wall)
{
    const LocalDateTime t = localDateTime(wall, 0);
    return t.hour + t.minute / 60.0 + t.second / 3600.0;
}

// The angle in its sign, a blank and the sign it is shown in (a text rounded up to 00°00'00"
// belongs to the next sign).
QString signRelative(double longitude, bool ms)
{
    return formatAngleDms(longitude, false, ms);
}

// Must get the same ms flag as the signRelative call it is paired with, since the precision of the
// rounding decides whether an angle at the end of a sign is shown in the next one. The longitude
// is first brought into 0..360, so 365 counts as 5.
int shownSign(double longitude, bool ms)
{
    return shownSignIndex(posMod(longitude, 360.0), ms);
}

QString coordinateText(double value, bool ms, int degreeDigits, char positive, char negative)
{
    return formatAngleDms(std::abs(value), true, ms, degreeDigits) + QLatin1Char(value < 0 ? negative : positive);
}

// The birth as the record's clock read it, held as a moment: the one the analysis cast.
Moment birthClockMoment(const Evaluation& e)
{
    // The natal details are needed whatever layer the string is about. The message reads the
    // record, so callers need one even on this failing path.
    if (!e.analysis.natalDetails) {
        throw ArgumentError(
            QStringLiteral("Invalid chart date or time: ") + e.record().date + QLatin1Char(' ') + e.record().time);
    }
    return e.analysis.natalDetails->localMoment;
}

QDate civilDate(Moment wall)
{
    const LocalDateTime t = localDateTime(wall, 0);
    return QDate(static_cast<int>(t.date.year()), static_cast<int>(static_cast<unsigned>(t.date.month())),
        static_cast<int>(static_cast<unsigned>(t.date.day())));
}

QString ageOf(const Evaluation& e)
{
    // Whole calendar dates are compared, so the hour of birth has no effect on the age.
    return ageText(ageBetween(civilDate(birthClockMoment(e)), civilDate(e.now())));
}

// The lord and the end date of the period running now, where depth 0 is the dasa and 4 the pran.
// No running period gives an empty text, not an error.
QString periodText(const Evaluation& e, int depth)
{
    const VimshottariPeriod* period = currentVimshottariPeriod(e.analysis, depth, e.now());
    if (!period) {
        return {};
    }
    return e.tr(vimshottariLordKey(static_cast<int>(period->lord))) + QStringLiteral(" - ") + dateText(period->end);
}

// What was left of the first dasa at birth, as years, months and days. The span from birth to the
// end of the first period is split by the year length chosen in the settings; without periods the
// text is empty.
QString dasaBalance(const Evaluation& e)
{
    if (!e.analysis.vimshottariPeriods || e.analysis.vimshottariPeriods->empty()) {
        return {};
    }
    const Moment birth = birthClockMoment(e);
    const VimshottariPeriod& first = e.analysis.vimshottariPeriods->front();
    const auto days = static_cast<double>((first.end - birth).count() / kMicrosecondsPerDay);
    // Starting values for the 327-day choice, whose case below changes nothing. Each month length
    // is a twelfth of its year (27.3208… × 12 = 327.85), which keeps the month count below 12; a
    // new year length needs its matching month.
    double yearLength = 327.85;
    double monthLength = 27.320833333333336;
    switch (e.inputs.settings.daysInDasa) {
    case DasaYearLength::days360:
        yearLength = 360;
        monthLength = 30;
        break;
    case DasaYearLength::days365:
        yearLength = 365.25;
        monthLength = 30.4375;
        break;
    case DasaYearLength::days327:
        break;
    }
    // With 1000 days and a year of 365.25: 2 whole years leave 269.5, cut to 269 days; 269 /
    // 30.4375 gives 8 months, and 269 - 243.5 = 25.5 is cut to 25 days. Fractions are dropped at
    // each step, never rounded up.
    const double inYears = days / yearLength;
    const double years = std::floor(inYears);
    const double rest = std::trunc((inYears - years) * yearLength);
    const double months = std::floor(rest / monthLength);
    const double restDays = std::trunc(rest - months * monthLength);
    const auto number = [](double n) { return QString::number(static_cast<long long>(n)); };
    return QStringList {e.tr(vimshottariLordKey(static_cast<int>(first.lord))), number(years),
        e.tr(QStringLiteral("years")), number(months), e.tr(QStringLiteral("months")), number(restDays),
        e.tr(QStringLiteral("days"))}
        .join(QLatin1Char(' '));
}

// Natal strings work from the record's own clock time, offsets and longitude, while transit and
// annual strings take universal time and longitude from their day details.
QString siderealTime(const Evaluation& e)
{
    Moment universal;
    double longitude = e.details.longitude;
    if (e.layer == ChartLayer::natal) {
        // The birth as the record states it, read afresh from its texts.
        universal = birthClockMoment(e);
        // Local clock time less the daylight and zone offsets is universal time. Both have to come
        // off: a birth at 12:00 with zone +05:30 and daylight +01:00 is 05:30 universal.
        universal -= parseUtcOffset(e.record().dstOffset);
        universal -= parseUtcOffset(e.record().timeZone);
        bool ok = false;
        longitude = e.record().longitude.toDouble(&ok);
        if (!ok) {
            throw ArgumentError(QStringLiteral("Invalid double: ") + e.record().longitude);
        }
    } else {
        universal = e.details.utMoment;
    }
    return formatAngleDms(localSiderealTime(universal, longitude), true, e.ms());
}

double lmtCorrectionOf(const Evaluation& e)
{
    // The longitude goes through its display text and back, so the correction belongs to the
    // coordinate as shown, and the milliseconds setting can change it slightly.
    return localMeanTimeCorrection(e.details.timeZoneText, e.details.dstText,
        parseDmsText(coordinateText(e.details.longitude, e.ms(), 3, 'E', 'W')));
}

// Maps the minutes and seconds of the clock onto the zodiac: every five minutes of the hour make
// one sign, and each second in them is 0.1 degree. At 17 min 30 s the sign index is 17 / 5 = 3 and
// the angle (2 × 60 + 30) × 0.1 = 15 degrees. The most it reaches is 299 × 0.1 = 29.9, so the
// angle stays inside the sign.
QString aarudam(const Evaluation& e)
{
    const LocalDateTime t = localDateTime(e.details.localMoment, 0);
    const double degrees = ((t.minute % 5) * 60 + t.second) * 0.1;
    return signRelative(degrees, e.ms()) + QStringLiteral(" - ") + e.tr(signNameKey(t.minute / 5));
}

QString ayanGola(const Evaluation& e)
{
    // The halves of the year follow the tropical Sun, so the ayanamsa is added back to the
    // sidereal longitude. A Sun at 80 with an ayanamsa of 24 stands at 104, giving ayana 0 and
    // gola 1. Each range includes its start and excludes its end: exactly 270 is ayana 1, exactly
    // 180 is gola 0.
    const double tropicalSun = posMod(e.sun() + e.details.ayanamsaValue, 360.0);
    const int ayana = tropicalSun >= 90.0 && tropicalSun < 270.0 ? 0 : 1;
    const int gola = tropicalSun < 180.0 ? 1 : 0;
    return e.tr(ayanaKey(ayana)) + QLatin1Char('/') + e.tr(golaKey(gola));
}

// Degrees the Moon has covered in its nakshatra, from 0 up to the span. A Moon at 45 has 3 full
// nakshatras (40 degrees) behind it, which leaves 5; "bhabhog" shows the remaining 8.333….
double bhayatDegrees(const Evaluation& e)
{
    const double moon = e.moon();
    return moon - std::floor(moon / kNakshatraSpan) * kNakshatraSpan;
}

// Keeps the order of the layer's points, so the Sun and Moon stay at indexes 0 and 1 for the sputa
// functions.
std::vector<double> layerLongitudes(const Evaluation& e)
{
    std::vector<double> longitudes;
    for (const ChartPoint& p : e.points()) {
        longitudes.push_back(p.longitude);
    }
    return longitudes;
}

QString bodyName(const Evaluation& e, int body)
{
    return e.tr(bodyFullNameKey(body));
}

// Built once, on the first call, and shared by all evaluations afterwards; it is never changed, so
// references to its rules stay valid. Adding a string takes one entry here, with readsRecord set
// if its function touches the record.
const QHash<QString, Rule>& rules()
{
    static const QHash<QString, Rule> table = {
        {QStringLiteral("personName"),
            {"name",
                [](const Evaluation& e) {
                    // A horary chart shows its number first and the name in brackets; a missing
                    // number leaves that place blank.
                    return isHoraryChart(e.record()) ? e.record().number.value_or(QString()) + QStringLiteral(" - (")
                            + e.details.name + QLatin1Char(')')
                                                     : e.details.name;
                },
                true}},
        {QStringLiteral("nameDetails"),
            {"name",
                [](const Evaluation& e) {
                    QString text = e.details.name + QStringLiteral(" - ") + e.datedWeekday() + QLatin1Char(' ')
                        + e.details.timeText + QStringLiteral(", ") + e.details.placeText + QStringLiteral(". ");
                    // Horary charts close with their number and other charts with the age. Only
                    // the age needs the natal details, so a horary chart gets its text without
                    // them.
                    if (isHoraryChart(e.record())) {
                        return text + e.tr(QStringLiteral("number")) + QStringLiteral(": ")
                            + e.record().number.value_or(QString());
                    }
                    return text + e.tr(QStringLiteral("age")) + QStringLiteral(": ") + ageOf(e);
                },
                true}},
        {QStringLiteral("age"), {nullptr, ageOf, true}},
        {QStringLiteral("date"), {nullptr, [](const Evaluation& e) { return e.datedWeekday(); }}},
        {QStringLiteral("time"), {nullptr, [](const Evaluation& e) { return e.details.timeText; }}},
        {QStringLiteral("gender"), {nullptr, [](const Evaluation& e) { return e.details.sex; }}},
        {QStringLiteral("place"), {nullptr, [](const Evaluation& e) { return e.details.placeText; }}},
        {QStringLiteral("latitude"),
            {nullptr, [](const Evaluation& e) { return coordinateText(e.details.latitude, e.ms(), 2, 'N', 'S'); }}},
        {QStringLiteral("longitude"),
            {nullptr, [](const Evaluation& e) { return coordinateText(e.details.longitude, e.ms(), 3, 'E', 'W'); }}},
        {QStringLiteral("timeZone"), {nullptr, [](const Evaluation& e) { return e.details.timeZoneText; }}},
        {QStringLiteral("dst"), {nullptr, [](const Evaluation& e) { return e.details.dstText; }}},
        {QStringLiteral("gmt"), {nullptr, [](const Evaluation& e) { return dateText(e.details.utMoment); }}},
        {QStringLiteral("hinduWeekday"),
            {nullptr, [](const Evaluation& e) { return e.tr(e.details.sunrise().weekdayKey); }}},
        {QStringLiteral("ascendantNumber"),
            {nullptr, [](const Evaluation& e) { return QString::number(e.details.ascendantHoraryNumber); }}},
        {QStringLiteral("moonNumber"),
            {nullptr, [](const Evaluation& e) { return QString::number(e.details.moonHoraryNumber); }}},
        {QStringLiteral("ascendant"),
            {nullptr,
                [](const Evaluation& e) {
                    // The first cusp is the ascendant. A layer without cusps throws from at() and
                    // so yields an empty value.
                    const double l = e.analysis.cuspsOf(e.layer).at(0).kpCusp;
                    return signRelative(l, e.ms()) + QLatin1Char(' ') + e.tr(signNameKey(shownSign(l, e.ms())));
                }}},
        {QStringLiteral("ayanamsa"),
            {nullptr, [](const Evaluation& e) { return signRelative(e.details.ayanamsaValue, e.ms()); }}},
        {QStringLiteral("obliquity"),
            {nullptr, [](const Evaluation& e) { return formatHoursHms(e.details.eclipticObliquity, e.ms()); }}},
        {QStringLiteral("sunrise"),
            {nullptr, [](const Evaluation& e) { return clockText(e.details.sunrise().localSunrise); }}},
        {QStringLiteral("sunset"),
            {nullptr, [](const Evaluation& e) { return clockText(e.details.sunrise().localSunset); }}},
        {QStringLiteral("nextdaySunrise"),
            {nullptr, [](const Evaluation& e) { return clockText(e.details.sunrise().nextLocalSunrise); }}},
        {QStringLiteral("sunriseDegree"),
            {nullptr,
                [](const Evaluation& e) {
                    const double d = e.details.sunrise().sunAtSunrise;
                    return signRelative(d, e.ms()) + QLatin1Char(' ') + e.tr(signAbbreviation(shownSign(d, e.ms())));
                }}},
        {QStringLiteral("sunsetDegree"),
            {nullptr,
                [](const Evaluation& e) {
                    const double d = e.details.sunrise().sunAtSunset;
                    return signRelative(d, e.ms()) + QLatin1Char(' ') + e.tr(signAbbreviation(shownSign(d, e.ms())));
                }}},
        {QStringLiteral("mandiRising"),
            {nullptr,
                [](const Evaluation& e) {
                    return dateText(e.details.sunrise().maandiMoment) + QLatin1Char(' ')
                        + clockText(e.details.sunrise().maandiMoment);
                }}},
        {QStringLiteral("ishtkaal"),
            {nullptr,
                [](const Evaluation& e) {
                    // Ghatis divide by 60 twice just as hours do, so the hour format fits them:
                    // 12.5 becomes 12 ghatis and 30 sixtieths.
                    return formatHoursHms(e.details.sunrise().ghatisSinceSunrise, e.ms()) + QLatin1Char(' ')
                        + e.tr(QStringLiteral("ghati"));
                }}},
        {QStringLiteral("akas"),
            {nullptr,
                [](const Evaluation& e) {
                    // The length of the half of the day the birth falls in: sunrise to sunset for
                    // a day birth, sunset to the next sunrise for a night birth.
                    const Microseconds length = e.details.sunrise().isDayBirth
                        ? e.details.sunrise().localSunset - e.details.sunrise().localSunrise
                        : e.details.sunrise().nextLocalSunrise - e.details.sunrise().localSunset;
                    // Cut to whole seconds before the conversion to hours; 45000 seconds give
                    // 12.5.
                    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
                    return formatHoursHms(static_cast<double>(seconds.count()) / 3600.0, e.ms());
                }}},
        {QStringLiteral("siderealTime"), {nullptr, siderealTime, true}},
        {QStringLiteral("lmtCorrection"),
            {nullptr, [](const Evaluation& e) { return formatHoursHms(lmtCorrectionOf(e), e.ms()); }}},
        {QStringLiteral("lmt"),
            {nullptr,
                [](const Evaluation& e) {
                    // Kept on the clock face: a birth just after midnight has
                    // its mean time on the day before.
                    return formatHoursHms(posMod(clockHours(e.details.localMoment) - lmtCorrectionOf(e), 24.0), e.ms());
                }}},
        {QStringLiteral("aarudam"), {nullptr, aarudam}},
        {QStringLiteral("ayanGola"), {nullptr, ayanGola}},
        {QStringLiteral("rashi"),
            {nullptr,
                [](const Evaluation& e) { return e.tr(signNameKey(signIndexOfValue(posMod(e.moon(), 360.0)))); }}},
        {QStringLiteral("rashish"),
            {nullptr, [](const Evaluation& e) { return bodyName(e, signLordOfLongitude(e.moon())); }}},
        {QStringLiteral("nakshatra"),
            {nullptr, [](const Evaluation& e) { return nakshatraWithPada(e.analysis, e.translate, e.layer); }}},
        {QStringLiteral("bhayat"),
            {nullptr, [](const Evaluation& e) { return formatHoursHms(bhayatDegrees(e), e.ms()); }}},
        {QStringLiteral("bhabhog"),
            {nullptr, [](const Evaluation& e) { return formatHoursHms(kNakshatraSpan - bhayatDegrees(e), e.ms()); }}},
        {QStringLiteral("varna"), {nullptr, [](const Evaluation& e) { return e.tr(varnaKey(moonVarna(e.moon()))); }}},
        {QStringLiteral("vashya"),
            {nullptr, [](const Evaluation& e) { return e.tr(vashyaKey(moonVashya(e.moon()))); }}},
        {QStringLiteral("yoni"), {nullptr, [](const Evaluation& e) { return e.tr(yoniKey(moonYoni(e.moon()).yoni)); }}},
        {QStringLiteral("gana"), {nullptr, [](const Evaluation& e) { return e.tr(ganaKey(moonGana(e.moon()))); }}},
        {QStringLiteral("nadi"), {nullptr, [](const Evaluation& e) { return e.tr(nadiKey(moonNadi(e.moon()))); }}},
        {QStringLiteral("tithi"),
            {nullptr,
                [](const Evaluation& e) {
                    return formatTithiName(chartTithiIndex(e.analysis, e.layer), e.translate);
                }}},
        {QStringLiteral("karana"),
            {nullptr, [](const Evaluation& e) { return e.tr(karanaKey(chartKaranaIndex(e.analysis, e.layer))); }}},
        {QStringLiteral("yoga"),
            {nullptr, [](const Evaluation& e) { return e.tr(yogaKey(chartYogaIndex(e.analysis, e.layer))); }}},
        {QStringLiteral("zeroRashi"),
            {nullptr,
                [](const Evaluation& e) { return zeroRashiText(chartTithiIndex(e.analysis, e.layer), e.translate); }}},
        {QStringLiteral("yogaPoint"),
            {nullptr,
                [](const Evaluation& e) {
                    // Angle and sign name come from the same longitude and ms flag, so they agree
                    // at a sign boundary; here the sign comes first.
                    const double p = yogaPointLongitude(e.sun(), e.moon());
                    return e.tr(signNameKey(shownSign(p, e.ms()))) + QLatin1Char(' ') + signRelative(p, e.ms());
                }}},
        {QStringLiteral("yogi"),
            {nullptr, [](const Evaluation& e) { return bodyName(e, yogiLord(e.sun(), e.moon())); }}},
        {QStringLiteral("avYogi"),
            {nullptr, [](const Evaluation& e) { return bodyName(e, avayogiLord(yogiLord(e.sun(), e.moon()))); }}},
        {QStringLiteral("yogaPointLord"),
            {nullptr, [](const Evaluation& e) { return bodyName(e, yogaPointSignLord(e.sun(), e.moon())); }}},
        {QStringLiteral("beejaSputa"),
            {nullptr, [](const Evaluation& e) { return beejaSputaText(layerLongitudes(e), e.ms(), e.translate); }}},
        {QStringLiteral("beejaSputaNavamsha"),
            {nullptr,
                [](const Evaluation& e) { return beejaSputaNavamshaText(layerLongitudes(e), e.ms(), e.translate); }}},
        {QStringLiteral("kshetraSputa"),
            {nullptr, [](const Evaluation& e) { return kshetraSputaText(layerLongitudes(e), e.ms(), e.translate); }}},
        {QStringLiteral("kshetraSputaNavamsha"),
            {nullptr,
                [](const Evaluation& e) { return kshetraSputaNavamshaText(layerLongitudes(e), e.ms(), e.translate); }}},
        {QStringLiteral("dasaBalance"), {nullptr, dasaBalance, true}},
        {QStringLiteral("currentDasa"), {"dasa", [](const Evaluation& e) { return periodText(e, 0); }}},
        {QStringLiteral("currentBhukti"), {"bhukti", [](const Evaluation& e) { return periodText(e, 1); }}},
        {QStringLiteral("currentAnthra"), {"anthra", [](const Evaluation& e) { return periodText(e, 2); }}},
        {QStringLiteral("currentSookshma"), {"sookshma", [](const Evaluation& e) { return periodText(e, 3); }}},
        {QStringLiteral("currentPran"), {"pran", [](const Evaluation& e) { return periodText(e, 4); }}},
    };
    return table;
}

// Natal leaves the switch for the final return, which also serves a value outside the enumeration.
ChartLayer layerOf(ChartStringFamily family)
{
    switch (family) {
    case ChartStringFamily::transit:
        return ChartLayer::transit;
    case ChartStringFamily::annual:
        return ChartLayer::annual;
    case ChartStringFamily::natal:
        break;
    }
    return ChartLayer::natal;
}

// Returns a pointer the analysis still owns, valid only while the analysis lives. Null means the
// chart has no day details for that layer, and callers must test for it.
const ChartDayDetails* detailsOf(const ChartAnalysis& analysis, ChartLayer layer)
{
    switch (layer) {
    case ChartLayer::transit:
        return analysis.transitDetails.get();
    case ChartLayer::annual:
        return analysis.annualDetails.get();
    default:
        return analysis.natalDetails.get();
    }
}

} // namespace

ChartStringFamily chartStringFamilyOf(const QString& typeName)
{
    if (typeName == QLatin1String("TransitStringWidget")) {
        return ChartStringFamily::transit;
    }
    if (typeName == QLatin1String("VarshaphalaStringWidget")) {
        return ChartStringFamily::annual;
    }
    return ChartStringFamily::natal;
}

// The summed offsets are in minutes, hence the division by 60; the Earth turns 15 degrees an hour,
// hence the 15. Zone +05:30 without daylight time at 77.25 east gives 5.5 - 5.15 = 0.35 hours, or
// 21 minutes. West longitudes must be negative.
double localMeanTimeCorrection(const QString& zoneText, const QString& dstText, double eastLongitude)
{
    const double offsetHours = static_cast<double>((parseUtcOffset(zoneText) + parseUtcOffset(dstText)).count()) / 60.0;
    return offsetHours - eastLongitude / 15.0;
}

// Adds the computer's UTC offset for this very instant, daylight time included, to the instant
// itself. The result is a clock reading to be split with offset 0, no longer a point in universal
// time.
Moment systemLocalNow()
{
    const Moment instant = presentInstant();
    const QDateTime now = toQDateTime(instant).toLocalTime();
    return instant + std::chrono::seconds(now.offsetFromUtc());
}

ChartStringValue evaluateChartString(
    const QString& key, bool showLabel, const ChartStringInputs& inputs, ChartStringFamily family)
{
    const KeyTranslator translate
        = inputs.translate ? inputs.translate : KeyTranslator([](const QString& k) { return kelvora::translate(k); });
    ChartStringValue result;
    result.showLabel = showLabel;
    // Handled before the table and the analysis check, because these keys need only the record's
    // dates. The record may be null here; without a profile the value becomes a translated notice.
    if (isNumerologyTokenKey(key)) {
        result.label = translate(key) + QLatin1Char(':');
        const ChartRecord* record = inputs.record.get();
        const std::optional<NumerologyProfile> profile = activeNatalDateNumbers(record);
        result.value = profile ? numerologyTokenValue(key, *profile, numerologyReferenceDate(record), translate)
                               : translate(QStringLiteral("numNatalRequired"));
        return result;
    }
    const auto it = rules().constFind(key);
    // An unknown key returns with label and value both empty; only showLabel is filled in.
    if (it == rules().constEnd()) {
        return result;
    }
    const Rule& rule = it.value();
    QString labelKey = rule.labelKey ? QLatin1String(rule.labelKey) : key;
    if (key == QLatin1String("personName") && inputs.record && isHoraryChart(*inputs.record)) {
        labelKey = QStringLiteral("number"); // a horary chart is known by its number
    }
    result.label = translate(labelKey) + QLatin1Char(':');
    // The label is already set, so an object without a chart still shows its caption.
    if (!inputs.analysis || (rule.readsRecord && !inputs.record)) {
        return result;
    }
    const ChartLayer layer = layerOf(family);
    const ChartDayDetails* details = detailsOf(*inputs.analysis, layer);
    if (!details) {
        return result;
    }
    // The value is assigned only once the rule has returned, so a rule that throws leaves it
    // empty. Exceptions of types not caught below go on to the caller.
    try {
        result.value = rule.value(Evaluation {inputs, *inputs.analysis, *details, layer, translate});
    } catch (const SolarEventUnavailableError&) {
        result.value = translate(QString::fromLatin1(kSolarEventUnavailableKey)); // polar day or night
    } catch (const KelvoraError& error) {
        // A layer or record the chart lacks leaves this one value empty; the page goes on.
        qWarning("Chart string %s not evaluated: %s", qPrintable(key), qPrintable(error.message()));
    } catch (const std::out_of_range&) {
        // Reached when at() finds too few points or cusps in the layer.
        qWarning("Chart string %s not evaluated: the layer is incomplete", qPrintable(key));
    }
    return result;
}

} // namespace kelvora

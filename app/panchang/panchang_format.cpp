/*
 * Turns panchang values into translation keys, translated names, clock and date texts, and
 * calendar counts. Key functions look an index up in a fixed table or a name helper, and name
 * functions translate the key at the moment of the call. The view adds the day: a moment goes
 * through its offset to a local clock reading, and the reading's date is compared with the day's
 * own before the text is written. The functions at the end do arithmetic on the day's stored
 * numbers and moments, and nothing here changes the day.
 */
#include "panchang/panchang_format.h"

#include <array>
#include <cmath>

#include <QVariantList>

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "charts/time_zone.h"
#include "common/math_util.h"
#include "common/number_format.h"
#include "panchang/panchang_names.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

using namespace std::chrono;

constexpr std::array<const char*, 12> kLunarMonthKeys = {"chaitra", "vaishakha", "jyeshtha", "ashadha", "shravana",
    "bhadrapada", "ashwina", "kartika", "margashirsha", "pausha", "maghaMonth", "phalguna"};
constexpr std::array<const char*, 7> kWeekdayKeys
    = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
constexpr std::array<const char*, 6> kRituKeys = {"vasanta", "grishma", "varsha", "sharad", "hemanta", "shishira"};
// Lords are numbered from 1 and this table from 0, so the lookup subtracts one; lord 0 becomes -1
// and gives an empty key.
constexpr std::array<const char*, 7> kLordKeys = {"moon", "mars", "mercury", "jupiter", "venus", "saturn", "sun"};

constexpr std::int64_t kMicrosecondsPerMinute = 60'000'000LL;

// The position in a table is the index itself, so reordering a table renames its values. The size
// is deduced from the table, which keeps the range test right when its length changes.
template <std::size_t N> QString keyAt(const std::array<const char*, N>& keys, int index)
{
    return index >= 0 && std::size_t(index) < N ? QLatin1String(keys[std::size_t(index)]) : QString();
}

// Floor division, so that moments before 1970 round like those after.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // Integer division truncates toward zero, so a quotient with a remainder and unlike signs is
    // one too high: -90 by 60 gives -1 and is lowered to -2.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t daysFromEpoch(year_month_day date)
{
    return sys_days(date).time_since_epoch().count();
}

} // namespace

QString panchangSignKey(int sign)
{
    return signNameKey(sign);
}

QString panchangNakshatraKey(int nakshatra)
{
    return nakshatraKey(nakshatra);
}

QString lunarMonthKey(int month)
{
    return keyAt(kLunarMonthKeys, month);
}

QString weekdayKey(int weekday)
{
    return keyAt(kWeekdayKeys, posMod(weekday, 7));
}

QString rituKey(int ritu)
{
    return keyAt(kRituKeys, ritu);
}

QString planetOfLordKey(int lord)
{
    return keyAt(kLordKeys, lord - 1);
}

QString signOrNakshatraName(bool isSign, int index)
{
    return translate(isSign ? signNameKey(index) : nakshatraKey(index));
}

QString lunarMonthName(const LunarMonthInfo& month)
{
    QString text = month.adhika ? translate(QStringLiteral("adhika")) + QLatin1Char(' ') : QString();
    text += translate(lunarMonthKey(month.monthIndex));
    if (month.kshayaMonthIndex) {
        text += QStringLiteral(" (") + translate(QStringLiteral("kshaya")) + QStringLiteral(": ")
            + translate(lunarMonthKey(*month.kshayaMonthIndex)) + QLatin1Char(')');
    }
    return text;
}

QString formatDuration(Microseconds duration)
{
    // The hours are not wrapped at 24. For example, 47109 seconds give 13 hours, then 785 % 60 = 5
    // minutes and 9 seconds.
    const std::int64_t seconds = duration.count() / 1'000'000;
    return QString::number(seconds / 3600) + QLatin1Char(':') + padded(seconds / 60 % 60, 2) + QLatin1Char(':')
        + padded(seconds % 60, 2);
}

QString formatClockTime(const LocalDateTime& local, bool withSeconds)
{
    const int h = local.hour % 12 == 0 ? 12 : local.hour % 12;
    QString text = padded(h, 2) + QLatin1Char(':') + padded(local.minute, 2);
    if (withSeconds) {
        text += QLatin1Char(':') + padded(local.second, 2);
    }
    return text + QLatin1Char(' ') + translate(local.hour > 11 ? QStringLiteral("uiPM") : QStringLiteral("uiAM"));
}

QString monthShortName(int month)
{
    return translate(QStringLiteral("uiMonthShort") + QString::number(month));
}

QString ordinalDayText(int day)
{
    QString suffix = QStringLiteral("uiOrdinalOther");
    // 11, 12 and 13 keep the general suffix although they end in 1, 2 and 3; 21, 22 and 23 go by
    // their last digit.
    if (day < 11 || day > 13) {
        switch (day % 10) {
        case 1:
            suffix = QStringLiteral("uiOrdinalFirst");
            break;
        case 2:
            suffix = QStringLiteral("uiOrdinalSecond");
            break;
        case 3:
            suffix = QStringLiteral("uiOrdinalThird");
            break;
        default:
            break;
        }
    }
    return translateWithArgs(QStringLiteral("uiOrdinalDay"), {day, translate(suffix)});
}

QString formatAyanamsaValue(double value)
{
    return formatAngleDms(std::fabs(value), true, false, 1);
}

LocalDateTime PanchangView::panchangLocalTime(Moment moment) const
{
    // The offset is already added to the moment, so the reading is taken with zero and the offset
    // enters only once.
    return localDateTime(moment + offsetAt(moment), 0);
}

seconds PanchangView::offsetAt(Moment moment) const
{
    if (m_day->timeZoneName) {
        // The zone is asked at the moment itself, so two times on either side of a clock change
        // each get their own offset. Without a zone, one fixed offset serves all moments.
        return zoneOffsetsAt(*m_day->timeZoneName, moment).total();
    }
    return duration_cast<seconds>(m_day->utcOffset);
}

QString PanchangView::panchangValueName(const QString& elementKey, int index) const
{
    if (elementKey == QLatin1String("tithi")) {
        return formatTithiName(index, [](const QString& key) { return translate(key); });
    }
    if (elementKey == QLatin1String("nakshatra")) {
        QString text = translate(nakshatraKey(index));
        const PanchangTransition* atSunrise = findKeyed(m_day->values, QStringLiteral("nakshatra"));
        // The stored pada belongs to the nakshatra at sunrise, so another nakshatra of the same
        // day is named without one.
        if (atSunrise && atSunrise->index == index) {
            text += QLatin1Char(' ') + QString::number(m_day->moonPada) + QLatin1Char(' ')
                + translate(QStringLiteral("pada"));
        }
        return text;
    }
    if (elementKey == QLatin1String("yoga")) {
        return translate(yogaKey(index));
    }
    if (elementKey == QLatin1String("solar") || elementKey == QLatin1String("moonSign")
        || elementKey == QLatin1String("udayaLagna")) {
        return translate(signNameKey(index));
    }
    if (elementKey == QLatin1String("sunNakshatra")) {
        return translate(nakshatraKey(index));
    }
    if (elementKey == QLatin1String("sunPada") || elementKey == QLatin1String("moonPada")) {
        // Four padas make a nakshatra: index 5 is pada 2 of nakshatra 1, and 107 is pada 4 of
        // nakshatra 26. Outside 0 to 107 the name is empty, but the pada number is still written.
        const QString name = index >= 0 && index <= 107 ? translate(nakshatraKey(index / 4)) : QString();
        return name + QLatin1Char(' ') + QString::number(posMod(index, 4) + 1) + QLatin1Char(' ')
            + translate(QStringLiteral("pada"));
    }
    // Keys not matched above end here, so a new element needs its own branch or its index will be
    // read as a karana.
    return translate(karanaKey(index));
}

QString PanchangView::formatPanchangMoment(std::optional<Moment> moment) const
{
    if (!moment) {
        return QStringLiteral("—");
    }
    // Adding half a minute before the floor rounds to the nearest minute, with 30 seconds going
    // up. This comes before the date comparison, so 23:59:40 becomes midnight and carries the next
    // day's date.
    const std::int64_t minutes
        = floorDiv(microsecondsSinceEpoch(*moment) + kMicrosecondsPerMinute / 2, kMicrosecondsPerMinute);
    const LocalDateTime local = panchangLocalTime(momentFromMicroseconds(minutes * kMicrosecondsPerMinute));
    const QString text = formatClockTime(local);
    if (local.date == dayLocalTime().date) {
        return text;
    }
    return translateWithArgs(QStringLiteral("uiDatedTime"),
        {text, ordinalDayText(int(unsigned(local.date.day()))), monthShortName(int(unsigned(local.date.month())))});
}

QString PanchangView::formatUptoEnd(const PanchangInterval& span) const
{
    return translate(QStringLiteral("upto")) + QLatin1Char(' ') + formatPanchangMoment(span.end);
}

QString PanchangView::uptoSuffix(const PanchangInterval& span) const
{
    // When the next sunrise is unknown, the end is written however late it falls.
    if (m_day->nextSunrise && span.end >= *m_day->nextSunrise) {
        return {};
    }
    return QLatin1Char(' ') + formatUptoEnd(span);
}

QString formatUserDate(year_month_day date)
{
    const QString day = padded(unsigned(date.day()), 2);
    const QString month = padded(unsigned(date.month()), 2);
    const QString year = padded(int(date.year()), 4);
    return globalSettings().monthFirstDate ? month + QLatin1Char('/') + day + QLatin1Char('/') + year
                                           : day + QLatin1Char('/') + month + QLatin1Char('/') + year;
}

int vikramSamvatsaraIndex(const DailyPanchang& day)
{
    // The year offsets differ between the three lunar counts, so they can't share one. Here year
    // 2080 gives 2089 mod 60 = 49.
    return posMod(day.calendar.vikramChaitradiYear + 9, 60);
}

int gujaratiSamvatsaraIndex(const DailyPanchang& day)
{
    return posMod(day.calendar.vikramKartikadiYear + 8, 60);
}

int lunarShakaSamvatsaraIndex(const DailyPanchang& day)
{
    return posMod(day.calendar.lunarShakaYear + 11, 60);
}

int tamilSamvatsaraIndex(const SolarMonthDate& tamilMonth)
{
    const int year = int(tamilMonth.firstDate.year());
    // Signs 9 to 11 open after the Gregorian new year but still belong to the year before. A month
    // of sign 9 starting in January 2024 gives 2024 - 1 - 1987 = 36, while sign 0 in April 2024
    // gives 37.
    return posMod(year - (tamilMonth.signIndex > 8 ? 1 : 0) - 1987, 60);
}

std::int64_t kaliAhargana(const PanchangView& view)
{
    // The constant is the count on 1970-01-01, the zero of the epoch days.
    return daysFromEpoch(view.dayLocalTime().date) + 1852122;
}

std::int64_t rataDie(const PanchangView& view)
{
    // The final one makes the count inclusive of the first day, so 1970-01-01 gives 719163.
    return daysFromEpoch(view.dayLocalTime().date) - daysFromEpoch(year(1) / January / 1) + 1;
}

double julianDayUt(const DailyPanchang& day)
{
    // Uses the moment without the local offset, unlike the two day counts above, which follow the
    // local date. At this size a double resolves about 40 microseconds.
    return double(microsecondsSinceEpoch(day.moment)) / double(kMicrosecondsPerDay) + kUnixEpochJulianDay;
}

double modifiedJulianDay(const DailyPanchang& day)
{
    return julianDayUt(day) - 2400000.5;
}

std::optional<Microseconds> dayLength(const DailyPanchang& day)
{
    if (!day.sunrise || !day.sunset) {
        return std::nullopt;
    }
    return *day.sunset - *day.sunrise;
}

std::optional<Microseconds> nightLength(const DailyPanchang& day)
{
    if (!day.sunset || !day.nextSunrise) {
        return std::nullopt;
    }
    // The night runs on to the following sunrise, so it can be missing on a day whose own sunrise
    // and sunset are both known.
    return *day.nextSunrise - *day.sunset;
}

int drikRituIndex(const DailyPanchang& day)
{
    // The shift by 30 puts the start of season 0 at 330 degrees, so it spans the wrap at 360: 330
    // gives 0, 329 gives 5 and 100 gives 130 / 60, floored to 2. The result fits the index that
    // the season key lookup takes.
    return int(std::floor(posMod(day.sunTropical + 30.0, 360.0) / 60.0));
}

} // namespace kelvora

/*
 * Turns plain inputs into the numbers and texts of the sky calculators, keeping no state beyond
 * constant tables. A kind name leads through one table to an ayanamsa type, whose value is read at
 * a Julian day while that type's sidereal mode is set. City readings pass through a zone offset in
 * whole minutes to a universal instant, from which a sunrise or a sidereal time is computed.
 */
#include "calculators/astronomy_calculators.h"

#include <algorithm>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "charts/sidereal_time.h"
#include "charts/time_zone.h"
#include "common/number_format.h"

namespace kelvora {

namespace {

struct AyanamsaKind {
    const char* name;
    AyanamsaType type;
    const char* labelKey;
};

// Row order is the order of the offered names, so the first row stays the default kind. One row
// ties the shown name, the settings type and the translation key together.
constexpr AyanamsaKind kAyanamsaKinds[] = {
    {"Krishnamurti", AyanamsaType::krishnamurtiRefined, "krishnamurtiRefined"},
    {"Krishnamurti-IAU2006", AyanamsaType::iau2006, "iau2006"},
    {"Lahiri", AyanamsaType::lahiri, "lahiri"},
    {"Raman", AyanamsaType::raman, "raman"},
    {"Yukteshwar", AyanamsaType::yukteshwar, "yukteshwar"},
    {"Bhasin", AyanamsaType::bhasin, "bhasin"},
    {"Fagan/Bradley", AyanamsaType::fagan, "fagan"},
};

// Compares exactly, case included. Null means the name is not offered, and each caller picks its
// own fallback.
const AyanamsaKind* ayanamsaKindNamed(const QString& name)
{
    const auto* found = std::find_if(std::begin(kAyanamsaKinds), std::end(kAyanamsaKinds),
        [&](const AyanamsaKind& kind) { return name == QLatin1String(kind.name); });
    return found == std::end(kAyanamsaKinds) ? nullptr : found;
}

// A chrono month converts only to unsigned, and only explicitly, hence the two casts; the day
// below is the same.
int fieldOf(std::chrono::month month)
{
    return static_cast<int>(static_cast<unsigned>(month));
}

int fieldOf(std::chrono::day day)
{
    return static_cast<int>(static_cast<unsigned>(day));
}

// The cast cuts toward zero: an offset of 5 h 53 min 28 s becomes 353 minutes, and its negative
// becomes -353.
int offsetMinutesOf(std::chrono::seconds offset)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(offset).count());
}

} // namespace

const QStringList& ayanamsaKindNames()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QStringList names = [] {
        QStringList list;
        for (const AyanamsaKind& kind : kAyanamsaKinds) {
            list << QLatin1String(kind.name);
        }
        return list;
    }();
    return names;
}

AyanamsaType ayanamsaKindOf(const QString& kindName)
{
    const AyanamsaKind* kind = ayanamsaKindNamed(kindName);
    return kind ? kind->type : AyanamsaType::krishnamurtiRefined;
}

QString ayanamsaLabelKey(const QString& kindName)
{
    const AyanamsaKind* kind = ayanamsaKindNamed(kindName);
    return kind ? QLatin1String(kind->labelKey) : kindName;
}

double computeAyanamsaValue(AyanamsaType kind, const LocalDateTime& dateTime)
{
    if (kind == AyanamsaType::custom || kind == AyanamsaType::sayana) {
        return 0.0;
    }
    // The reading as a decimal hour: 06:30:36 gives 6 + 0.5 + 0.01 = 6.51.
    const double hour = dateTime.hour + dateTime.minute / 60.0 + dateTime.second / 3600.0;
    const double julianDay = julianDayOfDate(static_cast<int>(dateTime.date.year()), fieldOf(dateTime.date.month()),
        fieldOf(dateTime.date.day()), hour, Calendar::gregorian);
    // The guard needs a name: an unnamed temporary would end at the semicolon, before the value is
    // read in this mode.
    const SiderealModeGuard guard(siderealModeOf(kind));
    return ephemeris().meanAyanamsaAt(julianDay);
}

LocalDateTime ayanamsaAfterDatePick(const LocalDateTime& current, std::chrono::year_month_day picked)
{
    return {picked, current.hour, current.minute, current.second, 0};
}

// "75:10" gives 59, 10, 0: the first group is clamped and the absent third counts 0. Groups after
// the third are ignored, and "-3" is clamped to 0.
GhatiDuration parseGhatiDuration(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const auto group = [&](int index) {
        bool ok = false;
        const int value = index < parts.size() ? parts[index].toInt(&ok) : 0;
        return ok ? std::clamp(value, 0, 59) : 0;
    };
    return {group(0), group(1), group(2)};
}

QString ghatiDurationText(const GhatiDuration& duration)
{
    return QStringLiteral("%1:%2:%3")
        .arg(padded(duration.ghatis, 2), padded(duration.palas, 2), padded(duration.vipalas, 2));
}

std::chrono::seconds ghatiClockSeconds(const GhatiDuration& duration)
{
    // 2.5 vipalas make a clock second: 2 × vipalas / 5 in whole numbers cuts as the division does.
    const long long vipalas = 3600LL * duration.ghatis + 60LL * duration.palas + duration.vipalas;
    // One ghati is 3600 vipalas, so 7200 / 5 = 1440 s. The largest span, 59:59:59, is 215999
    // vipalas and gives 86399 s, just under a day.
    return std::chrono::seconds(vipalas * 2 / 5);
}

LocalDateTime ghatiToClockTime(std::chrono::year_month_day date, double longitude, double latitude,
    const QString& zoneName, const GhatiDuration& duration, const SolarEventOptions& options)
{
    // The offset is looked up once, for midnight, and used again for the result, so a clock change
    // later that day does not shift the reading.
    LocalDateTime midnightClock;
    midnightClock.date = date;
    const int offset = offsetMinutesOf(zoneOffsetsAtLocal(zoneName, midnightClock).total());
    const Moment midnight = momentOfCivilDate(
        static_cast<int>(date.year()), fieldOf(date.month()), fieldOf(date.day()), Microseconds(0), offset);
    const Moment sunrise = solarSunrise(midnight, longitude, latitude, options);
    // The result may fall on the next date: a sunrise at 06:00 plus 50 ghatis (20 hours) reads
    // 02:00 the day after.
    return civilDateTimeOf(sunrise + ghatiClockSeconds(duration), offset);
}

Moment universalOfCityClock(const LocalDateTime& clock, const QString& zoneName)
{
    // Here the offset is that of the reading itself, not of its midnight, so the same zone can
    // give different offsets on one date.
    const int offset = offsetMinutesOf(zoneOffsetsAtLocal(zoneName, clock).total());
    const Microseconds timeOfDay = std::chrono::hours(clock.hour) + std::chrono::minutes(clock.minute)
        + std::chrono::seconds(clock.second) + Microseconds(clock.microsecond);
    return momentOfCivilDate(
        static_cast<int>(clock.date.year()), fieldOf(clock.date.month()), fieldOf(clock.date.day()), timeOfDay, offset);
}

double computeLocalSiderealTime(const LocalDateTime& clock, const QString& zoneName, double longitude)
{
    return localSiderealTime(universalOfCityClock(clock, zoneName), longitude);
}

QString toolDateText(std::chrono::year_month_day date)
{
    // All three parts go into one arg call and are replaced in a single pass; 7 March 2024 gives
    // 07/03/2024.
    return QStringLiteral("%1/%2/%3")
        .arg(
            padded(fieldOf(date.day()), 2), padded(fieldOf(date.month()), 2), padded(static_cast<int>(date.year()), 4));
}

QString toolTimeText(const LocalDateTime& clock)
{
    return QStringLiteral("%1:%2:%3").arg(padded(clock.hour, 2), padded(clock.minute, 2), padded(clock.second, 2));
}

QString clockDateTimeText(const LocalDateTime& clock)
{
    return toolDateText(clock.date) + QLatin1Char(' ') + toolTimeText(clock);
}

} // namespace kelvora

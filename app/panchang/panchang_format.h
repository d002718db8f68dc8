#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <QString>

#include "common/moment.h"
#include "panchang/daily_panchang.h"

// The words and number texts of the panchang: element names by index, moments of the day on a
// 12-hour clock (with the date when they fall on another day), "upto" texts of spans and the
// calendar numbers. Every name is a translation key looked up at the moment of formatting, so the
// texts follow the current language.

namespace kelvora {

// Name keys by index; an index outside the table gives "".
QString panchangSignKey(int sign); // "aries" .. "pisces"
QString panchangNakshatraKey(int nakshatra); // "ashwini" .. "revati"
QString lunarMonthKey(int month); // "chaitra" .. "phalguna", "maghaMonth" for 10
QString weekdayKey(int weekday); // weekday mod 7: 0 "sunday", 1 "monday" .. 6 "saturday"
QString rituKey(int ritu); // 0 "vasanta" .. 5 "shishira"
QString planetOfLordKey(int lord); // 1 "moon" .. 6 "saturn", 7 "sun"; "" otherwise

// The translated sign (isSign) or nakshatra of an index.
QString signOrNakshatraName(bool isSign, int index);

// "Adhika " before an intercalary month, the month's name, and " (Kshaya: <month>)" when a month
// is skipped in it.
QString lunarMonthName(const LunarMonthInfo& month);

// Hours unpadded, minutes and seconds of two digits, the fraction of a second dropped: "13:05:09".
QString formatDuration(Microseconds duration);

// hh:mm (or hh:mm:ss) on the 12-hour clock, midnight and noon as 12, with the translated
// "uiAM" / "uiPM".
QString formatClockTime(const LocalDateTime& local, bool withSeconds = false);
QString monthShortName(int month); // 1 .. 12
// "21st": "uiOrdinalDay" filled with the day and its translated suffix.
QString ordinalDayText(int day);

// The ayanamsa as an absolute angle "24°12'05\"", the degrees unpadded.
QString formatAyanamsaValue(double value);

// A day and the place label shown with it; the formatters that need the day's clock, its next
// sunrise or its values at sunrise. The day must outlive the view.
class PanchangView {
public:
    explicit PanchangView(const DailyPanchang& day, std::optional<QString> placeLabel = std::nullopt)
        : m_day(&day)
        , m_placeLabel(std::move(placeLabel))
    {
    }

    const DailyPanchang& day() const { return *m_day; }
    const std::optional<QString>& placeLabel() const { return m_placeLabel; }

    // The clock reading of a moment: in the day's zone when it has one, else at its UTC offset.
    LocalDateTime panchangLocalTime(Moment moment) const;
    // The offset from UTC at a moment by the same rule.
    std::chrono::seconds offsetAt(Moment moment) const;
    LocalDateTime dayLocalTime() const { return panchangLocalTime(m_day->moment); }

    // The name of an element's value: tithis with their half, the nakshatra at sunrise with its
    // pada, pada indexes 0 to 107 as nakshatra and pada, signs, yogas; any other key a karana.
    QString panchangValueName(const QString& elementKey, int index) const;

    // The moment rounded to the minute on the 12-hour clock, with "uiDatedTime" when it falls on
    // another local date than the day; "—" for none.
    QString formatPanchangMoment(std::optional<Moment> moment) const;
    // "Upto" and the span's end.
    QString formatUptoEnd(const PanchangInterval& span) const;
    // " Upto <end>", or "" when the span lasts to the next sunrise or beyond.
    QString uptoSuffix(const PanchangInterval& span) const;

private:
    const DailyPanchang* m_day;
    std::optional<QString> m_placeLabel;
};

// The date of a clock reading in the user's order, "dd/MM/yyyy" or "MM/dd/yyyy".
QString formatUserDate(std::chrono::year_month_day date);

// Calendar numbers of a day.
int vikramSamvatsaraIndex(const DailyPanchang& day); // (Vikram Chaitradi year + 9) mod 60
int gujaratiSamvatsaraIndex(const DailyPanchang& day); // (Vikram Kartikadi year + 8) mod 60
int lunarShakaSamvatsaraIndex(const DailyPanchang& day); // (lunar Shaka year + 11) mod 60
// The Tamil year of a Tamil month date: the Gregorian year of its first date, Thai to Panguni
// counting with the year before, from Prabhava in 1987.
int tamilSamvatsaraIndex(const SolarMonthDate& tamilMonth);
// Days from the Kali era's start to the day's local date.
std::int64_t kaliAhargana(const PanchangView& view);
// Days of the proleptic Gregorian calendar to the day's local date, 0001-01-01 being 1.
std::int64_t rataDie(const PanchangView& view);
double julianDayUt(const DailyPanchang& day);
double modifiedJulianDay(const DailyPanchang& day);
std::optional<Microseconds> dayLength(const DailyPanchang& day);
std::optional<Microseconds> nightLength(const DailyPanchang& day);
int drikRituIndex(const DailyPanchang& day); // floor(((tropical Sun + 30) mod 360) / 60)

} // namespace kelvora

#pragma once

#include <array>
#include <optional>

#include "common/moment.h"
#include "settings/settings_enums.h"

// The state of a Jamakol (Tamil horary) question: the four points Udayam, Arudam, Kavippu and
// Maandi, the jamam that holds the question and the ring of eight jama bodies turning back
// against the zodiac through each day and night. Pure: every input is passed in.

namespace kelvora {

// Body ids of the jama ring in its fixed order: Sun, Mars, Jupiter, Mercury, Venus, Saturn, Moon,
// Rahu. Ring position k always means the k-th of these.
inline constexpr std::array<int, 8> kJamakolRingOrder = {0, 2, 4, 3, 5, 6, 1, 7};

// The three fields of a Tamil solar date the rounded month modes read.
struct TamilMonthDay {
    int month = 0; // solar sign of the month, 0 Aries .. 11 Pisces
    int day = 1; // 1 on the month's first date
    int daysInMonth = 30;

    friend bool operator==(const TamilMonthDay&, const TamilMonthDay&) = default;
};

// Rounded sign lengths of a Tamil-month Udayam: every sign lasts `minutesPerSign` except the
// first after the start of the half, shortened by the part of the month already gone.
struct TamilSignMinutes {
    TamilMonthDay date;
    int minutesPerSign = 1;
    double adjustmentMinutes = 0;
    double firstSignMinutes = 0; // minutesPerSign − adjustmentMinutes
};

struct JamakolState {
    double udayam = 0;
    double arudam = 0;
    double kavippu = 0;
    std::array<double, 8> ringLongitudes {}; // in ring order
    int veedhi = 0; // 0 or 1, shown as the sign name of that index
    int jamaNumber = 1; // 1..8
    std::optional<double> maandi;
    std::optional<int> arudamNumber; // only when the Arudam came from it
    bool isNight = false;
    Moment jamaStart;
    Moment jamaEnd;
    JamakolRingMethod ringMethod = JamakolRingMethod::fixedSixClock;
    JamakolUdayamMethod udayamMethod = JamakolUdayamMethod::equalSolarHalf;
    std::optional<TamilSignMinutes> tamilSignMinutes; // the two rounded Tamil-month modes only
};

// Minutes per sign of a solar half of `halfLength`: ArgumentError "Invalid Tamil solar date" for
// a date outside its limits (month 0..11, 29..33 days, day 1..days), "Solar half is too short"
// when the rounded minutes fall below 1.
TamilSignMinutes tamilSignMinutes(const TamilMonthDay& date, Microseconds halfLength);

// The Udayam longitude `elapsed` after the start of the solar half.
double tamilMonthUdayam(const TamilSignMinutes& minutes, Microseconds elapsed);

// The state of a question. `localQuestion` is the chart's wall-clock reading held as a moment
// (its UTC fields read the place's clock, its weekday that of the clock); `sunriseWeekday` is the
// weekday of the day's sunrise, Sunday 0. ArgumentError with one of five messages:
// "Jamakol requires the sunrise day containing the question.", "Arudam number must be between 1
// and 108", "Tamil solar date is required", "Invalid Tamil solar date", "Solar half is too short".
JamakolState computeJamakolState(JamakolArudamMethod arudamSource, std::optional<int> arudamNumber, Moment question,
    Moment localQuestion, JamakolMaandiMethod maandiMethod, Moment nextSunrise, double maandiAscendant,
    double sunLongitude, JamakolRingMethod ringMethod, int sunriseWeekday, Moment sunrise, Moment sunset,
    std::optional<TamilMonthDay> tamilDate, JamakolUdayamMethod udayamMethod);

// Clock minutes of a wall-clock reading: hour × 60 + minute + the seconds and their fractions.
double jamakolClockMinutes(Moment localQuestion);

} // namespace kelvora

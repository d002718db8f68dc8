/*
 * Computes the state of a question from the times, the Sun's longitude and the chosen methods.
 * computeJamakolState first checks that the question lies in the given sunrise day, then picks the
 * day or night half, whose start and length drive the jama and, depending on the methods, Udayam
 * and the ring. Kavippu is derived from Udayam and Arudam, so both have to be set before it. The
 * rounded month modes go through tamilSignMinutes and tamilMonthUdayam and leave their sign
 * lengths in the state.
 */
#include "kp/jamakol_state.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr double kMicrosPerMinute = 60'000'000.0;
// Ghatis after the day's start at which Maandi rises, by day index Sunday .. Saturday.
constexpr std::array<int, 7> kMaandiGhatis = {26, 22, 18, 14, 10, 6, 2};

[[noreturn]] void fail(const char* message)
{
    throw ArgumentError(QString::fromLatin1(message));
}

// An id outside the ring would give 8; the callers' weekday lords 0 to 6 are all in it.
int ringPositionOf(int body)
{
    const auto it = std::find(kJamakolRingOrder.begin(), kJamakolRingOrder.end(), body);
    return static_cast<int>(it - kJamakolRingOrder.begin());
}

// Monday 1 .. Sunday 7 of a wall-clock reading held as a moment.
int isoWeekdayOf(Moment local)
{
    return static_cast<int>(std::chrono::weekday(std::chrono::floor<std::chrono::days>(local)).iso_encoding());
}

} // namespace

double jamakolClockMinutes(Moment localQuestion)
{
    const auto day = std::chrono::floor<std::chrono::days>(localQuestion);
    const double micros = static_cast<double>((localQuestion - day).count());
    return micros / kMicrosPerMinute;
}

TamilSignMinutes tamilSignMinutes(const TamilMonthDay& date, Microseconds halfLength)
{
    if (date.month < 0 || date.month > 11 || date.day < 1 || date.daysInMonth < 29 || date.daysInMonth > 33
        || date.day > date.daysInMonth) {
        fail("Invalid Tamil solar date");
    }
    const double halfMinutes = static_cast<double>(halfLength.count()) / kMicrosPerMinute;
    // Whole minutes per sign: a half of 725 minutes gives 60, and one of 5 minutes rounds to 0 and
    // is refused, which also keeps later divisions off zero.
    const long long perSign = std::llround(halfMinutes / 12.0);
    if (perSign < 1) {
        fail("Solar half is too short");
    }
    TamilSignMinutes minutes;
    minutes.date = date;
    minutes.minutesPerSign = static_cast<int>(perSign);
    // On day 16 of 30 with 60 minutes per sign, 15 * 60 / 30 = 30 minutes are already gone and the
    // first sign has 30 left.
    minutes.adjustmentMinutes = static_cast<double>((date.day - 1) * minutes.minutesPerSign) / date.daysInMonth;
    minutes.firstSignMinutes = minutes.minutesPerSign - minutes.adjustmentMinutes;
    return minutes;
}

double tamilMonthUdayam(const TamilSignMinutes& minutes, Microseconds elapsed)
{
    const double elapsedMinutes = static_cast<double>(elapsed.count()) / kMicrosPerMinute;
    const double monthPart = static_cast<double>(minutes.date.day - 1) / minutes.date.daysInMonth;
    // Month 0, day 16 of 30 and 30 minutes elapsed at 60 per sign give (0.5 + 0.5) * 30 = 30
    // degrees, the next sign's start, just when firstSignMinutes runs out.
    return posMod(minutes.date.month * 30.0 + (monthPart + elapsedMinutes / minutes.minutesPerSign) * 30.0, 360.0);
}

JamakolState computeJamakolState(JamakolArudamMethod arudamSource, std::optional<int> arudamNumber, Moment question,
    Moment localQuestion, JamakolMaandiMethod maandiMethod, Moment nextSunrise, double maandiAscendant,
    double sunLongitude, JamakolRingMethod ringMethod, int sunriseWeekday, Moment sunrise, Moment sunset,
    std::optional<TamilMonthDay> tamilDate, JamakolUdayamMethod udayamMethod)
{
    // The day is half open: sunrise belongs to it, the next sunrise does not. The strict order of
    // the three times also makes both halves longer than zero, so dividing by halfLength is
    // defined.
    if (!std::isfinite(sunLongitude) || sunriseWeekday < 0 || sunriseWeekday > 6 || !(sunrise < sunset)
        || !(sunset < nextSunrise) || question < sunrise || !(question < nextSunrise)) {
        fail("Jamakol requires the sunrise day containing the question.");
    }
    JamakolState state;
    state.ringMethod = ringMethod;
    state.udayamMethod = udayamMethod;

    // A question exactly at sunset already belongs to the night.
    state.isNight = !(question < sunset);
    const Moment halfStart = state.isNight ? sunset : sunrise;
    const Moment halfEnd = state.isNight ? nextSunrise : sunset;
    const double elapsed = static_cast<double>((question - halfStart).count());
    const double halfLength = static_cast<double>((halfEnd - halfStart).count());

    // 200 minutes into a 720-minute half is 2.22 eighths, so jama is 2, its number 3 and its span
    // minutes 180 to 270. The clamp guards against rounding at the edges.
    const int jama = std::clamp(static_cast<int>(std::floor(elapsed / halfLength * 8.0)), 0, 7);
    state.jamaStart = halfStart + Microseconds(std::llround(jama * halfLength / 8.0));
    state.jamaEnd = halfStart + Microseconds(std::llround((jama + 1) * halfLength / 8.0));
    state.jamaNumber = jama + 1;

    const double clock = jamakolClockMinutes(localQuestion);
    if (arudamSource == JamakolArudamMethod::number108) {
        if (!arudamNumber || *arudamNumber < 1 || *arudamNumber > 108) {
            fail("Arudam number must be between 1 and 108");
        }
        state.arudam = (*arudamNumber - 1) * 3.3333333333333335; // the start of that pada
        state.arudamNumber = arudamNumber;
    } else {
        // Follows the minute hand at 6 degrees a minute and ignores the hour: 10:20:30 gives 20.5
        // * 6 = 123.
        state.arudam = posMod(posMod(clock, 60.0) * 6.0, 360.0);
    }

    // The night counts as the weekday four days on, so Sunday 0 becomes 4 and Wednesday 3 wraps to
    // 0. The index serves both the Maandi table and, as a body id, the ring's lord.
    const int dayIndex = (sunriseWeekday + (state.isNight ? 4 : 0)) % 7;
    if (maandiMethod == JamakolMaandiMethod::sunOffset) {
        state.maandi = posMod(
            kMaandiGhatis[static_cast<size_t>(dayIndex)] * 6.0 + sunLongitude + (state.isNight ? 180.0 : 0.0), 360.0);
    } else if (std::isfinite(maandiAscendant)) {
        state.maandi = posMod(maandiAscendant, 360.0);
    }

    const double sun = posMod(sunLongitude, 360.0);
    const int sunSign = std::min(11, static_cast<int>(std::floor(sun / 30.0)));
    switch (udayamMethod) {
    case JamakolUdayamMethod::equalSolarHalf:
        state.udayam = posMod(sun + elapsed / halfLength * 360.0, 360.0);
        break;
    case JamakolUdayamMethod::fixedHour:
        // This speed ignores the half's length, so in a 13-hour half Udayam runs 30 degrees past
        // the Sun's place.
        state.udayam = posMod(sun + elapsed / 3'600'000'000.0 * 30.0, 360.0);
        break;
    case JamakolUdayamMethod::roundedTamilMonth:
    case JamakolUdayamMethod::roundedVakyaMonth: {
        if (!tamilDate) {
            fail("Tamil solar date is required");
        }
        const TamilSignMinutes minutes = tamilSignMinutes(*tamilDate, halfEnd - halfStart);
        state.udayam = tamilMonthUdayam(minutes, question - halfStart);
        state.tamilSignMinutes = minutes;
        break;
    }
    }

    state.veedhi = (sunSign == 0 || sunSign == 5 || sunSign == 6 || sunSign == 11) ? 1 : 0;
    // With udayam 100, veedhi 1 and arudam 50 this is (3 + 1) * 30 - 50 + 30 = 100.
    state.kavippu = posMod((std::floor(state.udayam / 30.0) + state.veedhi) * 30.0 - state.arudam + 30.0, 360.0);

    int lord = 0;
    double base = 0;
    if (ringMethod == JamakolRingMethod::fixedSixClock) {
        // The ring turns back half a degree per clock minute from 06:00 and starts again every
        // twelve hours; before 06:00 the previous weekday still rules.
        lord = posMod(isoWeekdayOf(localQuestion) % 7 - (clock < 360.0 ? 1 : 0), 7);
        // 10:00 is clock 600 and gives -120; 05:00 wraps to 660 minutes and gives -330.
        base = -(posMod(clock - 360.0, 720.0) * 0.5);
    } else {
        lord = dayIndex;
        base = -(elapsed / halfLength * 360.0);
    }
    const int lordPosition = ringPositionOf(lord);
    for (int k = 0; k < 8; ++k) {
        // The lord sits at base and each later ring position 45 degrees further back: with the
        // lord at position 2 and base -90, position 2 is at 270 and position 3 at 225.
        state.ringLongitudes[static_cast<size_t>(k)] = posMod(base - (k - lordPosition) * 45.0, 360.0);
    }
    return state;
}

} // namespace kelvora

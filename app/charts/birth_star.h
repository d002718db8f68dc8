#pragma once

#include <QTimeZone>

#include "common/moment.h"
#include "settings/app_settings.h"

namespace kelvora {

// Tithi 0 (Shukla Pratipada) to 29 (Amavasya): whole 12° steps of the Moon ahead of the Sun.
int tithiIndex(double sunLongitude, double moonLongitude);

struct BirthStarAndPaksha {
    int nakshatra = 0; // 0 to 26
    bool darkHalf = false; // krishna paksha
};

// The Moon's nakshatra (corrected by the settings' `ayanDiffOffset`) and the paksha at a chart's
// universal moment (`chartUniversalMoment`, read once by the caller), in the settings' ayanamsa;
// the thread's sidereal mode is left as it was. StateError "Chart settings are not loaded."
// without settings; StateError for a library failure.
BirthStarAndPaksha birthStarAndPaksha(Moment universal, const AppSettings* settings);

struct WeekdayAndPaksha {
    int weekday = 0; // Sunday 0 to Saturday 6, in the zone given
    bool darkHalf = false;
};

// Weekday of `moment` in `zone` (the default city's zone, else the computer's) and the paksha then;
// the paksha needs no ayanamsa, so the positions are tropical.
WeekdayAndPaksha currentWeekdayAndPaksha(const QTimeZone& zone, Moment moment);

} // namespace kelvora

/*
 * Turns the ayanamsa setting into the two things the ephemeris needs for sidereal positions: a
 * mode, set on the calling thread's ephemeris, and a flag passed with each calculation. The mode
 * alone changes no position; a calculation becomes sidereal only when its flags ask for it, so
 * mode and flags must come from the same settings.
 */
#include "charts/sidereal_mode.h"

namespace kelvora {

SiderealMode siderealModeOf(AyanamsaType type, int startYear, int startMonth, int startDay, double startAyanamsa)
{
    switch (type) {
    case AyanamsaType::krishnamurtiRefined:
        return {sidereal_mode::krishnamurti};
    case AyanamsaType::custom:
        return {sidereal_mode::userDefined, sidereal_mode::optionUserReferenceInUt,
            julianDayOfDate(startYear, startMonth, startDay, 0.0), startAyanamsa};
    case AyanamsaType::lahiri:
        return {sidereal_mode::lahiri};
    case AyanamsaType::raman:
        return {sidereal_mode::raman};
    case AyanamsaType::sayana:
        return {sidereal_mode::userDefined};
    case AyanamsaType::yukteshwar:
        return {sidereal_mode::yukteshwar};
    case AyanamsaType::bhasin:
        return {sidereal_mode::bhasin};
    case AyanamsaType::fagan:
        return {sidereal_mode::faganBradley};
    case AyanamsaType::iau2006:
        return {sidereal_mode::iau2006};
    }
    // Reached only by a value that matches no case; it yields a default-constructed mode instead
    // of an error, so a new ayanamsa type needs its own case above.
    return {};
}

SiderealMode siderealModeOf(const AppSettings& settings)
{
    return siderealModeOf(settings.ayanamsaType, settings.userDefinedStartYear, settings.userDefinedStartMonth,
        settings.userDefinedStartDay, settings.userDefinedStartAyan);
}

void applySiderealMode(const AppSettings& settings)
{
    ephemeris().setSiderealMode(siderealModeOf(settings));
}

int positionFlags(AyanamsaType type)
{
    return ephemeris_flag::swissEphemeris | (type == AyanamsaType::sayana ? 0 : ephemeris_flag::sidereal);
}

int positionFlags(const AppSettings& settings)
{
    return positionFlags(settings.ayanamsaType);
}

} // namespace kelvora

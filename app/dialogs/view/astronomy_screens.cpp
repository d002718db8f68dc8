/*
 * Registers, for a set of screen keys, functions that build an astronomy dialog on demand. When a
 * screen is asked for, its function gathers a fresh environment, builds the dialog over the
 * top-level window of the asking widget and opens it without blocking. From then on the dialog
 * looks after its own lifetime and is deleted when it closes.
 */
#include "dialogs/view/astronomy_screens.h"

#include <functional>

#include "analysis/application_default_place.h"
#include "common/view/screen_registry.h"
#include "dialogs/view/astronomy_calculator_dialogs.h"
#include "dialogs/view/eclipse_screens.h"
#include "dialogs/view/rising_setting_screen.h"

namespace kelvora {

namespace {

AstronomyToolEnvironment programEnvironment(const PlaceSearch& search)
{
    AstronomyToolEnvironment environment;
    environment.search = search;
    if (const PlaceLookup lookup = applicationPlaceLookup()) {
        // Without a lookup the default city stays unset, and the tool starts with no city.
        environment.defaultCity = lookup(applicationDefaultPlace().cityId);
    }
    return environment;
}

} // namespace

void installAstronomyScreens(ScreenRegistry& registry, PlaceSearch search)
{
    using Make = std::function<AstronomyToolDialog*(AstronomyToolEnvironment, QWidget*)>;
    const auto add = [&](const char* key, Make make) {
        // Captures copies, because this runs after installAstronomyScreens has returned and its
        // parameters and locals are gone.
        registry.add(QLatin1String(key), [search, make](QWidget* parent) {
            AstronomyToolDialog* dialog = make(programEnvironment(search), parent ? parent->window() : nullptr);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
    };
    add("ayanamsaCalculator", [](AstronomyToolEnvironment e, QWidget* p) { return new AyanamsaCalculator(e, p); });
    add("ghatiCalculator", [](AstronomyToolEnvironment e, QWidget* p) { return new GhatiCalculator(e, p); });
    add("siderealTimeCalculator",
        [](AstronomyToolEnvironment e, QWidget* p) { return new SiderealTimeCalculator(e, p); });
    // The list is fixed here and the rest arrives at opening, so one dialog class serves three
    // keys.
    const auto eclipses = [](EclipseList list) {
        return [list](AstronomyToolEnvironment e, QWidget* p) { return new EclipseListScreen(list, e, p); };
    };
    add("lunarEclipses", eclipses(EclipseList::lunar));
    add("solarEclipses", eclipses(EclipseList::globalSolar));
    add("localSolarEclipses", eclipses(EclipseList::localSolar));
    add("risingSetting", [](AstronomyToolEnvironment e, QWidget* p) { return new RisingSettingScreen(e, p); });
}

} // namespace kelvora

/*
 * Holds the program-wide page registry, built on the first call and shared by each later caller.
 */
#include "settings_ui/view/settings_page_registry.h"

namespace kelvora {

SettingsPageRegistry& settingsPageRegistry()
{
    static SettingsPageRegistry registry;
    return registry;
}

} // namespace kelvora

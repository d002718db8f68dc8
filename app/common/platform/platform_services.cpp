/*
 * Builds the set of platform services from a factory's callables, one after another, and logs each
 * name as it goes.
 */
#include "common/platform/platform_services.h"

namespace kelvora {

PlatformServices registerPlatformServices(const PlatformServiceFactory& factory)
{
    PlatformServices services;
    auto make = [&services](auto& slot, const auto& create, const char* name) {
        // Every callable must be set, as an empty std::function throws when called. The name is
        // appended only once creation has returned.
        slot = create();
        services.registrationOrder.append(QLatin1String(name));
    };
    make(services.windowFrame, factory.windowFrame, "windowFrame");
    make(services.updater, factory.updater, "updater");
    make(services.fileChooser, factory.fileChooser, "fileChooser");
    make(services.secureStore, factory.secureStore, "secureStore");
    make(services.printing, factory.printing, "printing");
    make(services.share, factory.share, "share");
    make(services.urlLauncher, factory.urlLauncher, "urlLauncher");
    return services;
}

} // namespace kelvora

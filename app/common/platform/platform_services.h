#pragma once

#include <functional>
#include <memory>

#include <QStringList>

#include "common/platform/file_chooser.h"
#include "common/platform/printing_service.h"
#include "common/platform/secure_store.h"
#include "common/platform/share_service.h"
#include "common/platform/updater_service.h"
#include "common/platform/url_launcher.h"
#include "common/platform/window_frame.h"

namespace kelvora {

// The platform services the program hands to the application, created once at start.
struct PlatformServices {
    std::unique_ptr<WindowFrame> windowFrame;
    std::unique_ptr<UpdaterService> updater;
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<PrintingService> printing;
    std::unique_ptr<ShareService> share;
    std::unique_ptr<UrlLauncher> urlLauncher;
    QStringList registrationOrder; // names, in the order the services were created
};

// Makes each service; the program gives the Qt implementations, tests give fakes.
struct PlatformServiceFactory {
    std::function<std::unique_ptr<WindowFrame>()> windowFrame;
    std::function<std::unique_ptr<UpdaterService>()> updater;
    std::function<std::unique_ptr<FileChooser>()> fileChooser;
    std::function<std::unique_ptr<SecureStore>()> secureStore;
    std::function<std::unique_ptr<PrintingService>()> printing;
    std::function<std::unique_ptr<ShareService>()> share;
    std::function<std::unique_ptr<UrlLauncher>()> urlLauncher;
};

// Creates the seven services in their fixed order: window frame, updater, file chooser, secure
// store, printing, share, URL launcher.
PlatformServices registerPlatformServices(const PlatformServiceFactory& factory);

} // namespace kelvora

#pragma once

#include <functional>
#include <memory>

#include "startup/startup_services.h"
#include "updater/update_controller.h"

namespace kelvora {

// What the user answered in the update-available dialog shown at start-up.
enum class StartupUpdateAnswer { install, skip, later };

struct StartupUpdateCheckParts {
    // A fresh controller's setup for each check; none (or no index URL): no check.
    std::function<std::optional<UpdateControllerSetup>()> setup;
    std::function<bool()> autoUpdates;
    std::function<std::optional<QString>()> skippedVersion;
    std::function<void(const QString&)> skipVersion; // stores and saves "skippedVersion"
    // Shows the update-available dialog; none: no screen to show it on ("later").
    std::function<StartupUpdateAnswer(const QString& version, bool freshInstall)> ask;
    std::function<QString(const QString& key)> translate;
};

class Preferences;
class UrlLauncher;

// This installation's rollout identity: a random UUID made once and kept in the preferences.
QString updateRolloutIdentity(Preferences& preferences);
// The setup of a controller over the "downloadServer" preference; none without a server.
std::optional<UpdateControllerSetup> updateControllerSetup(
    Preferences& preferences, UpdaterService* updater, UrlLauncher* launcher, const QString& supportFolder);

// The check before the start-up sequence: recovery, the verified check, then install without
// asking (the "autoUpdates" preference), after asking, or not at all. No update error stops the
// start-up.
class ControllerStartupUpdateCheck : public StartupUpdateCheck {
public:
    explicit ControllerStartupUpdateCheck(StartupUpdateCheckParts parts);
    QFuture<bool> checkForUpdateAtStartup(const StartupProgress& progress) override;

private:
    StartupUpdateCheckParts m_parts;
};

} // namespace kelvora

#pragma once

#include <QString>

#include "settings/app_settings.h"

namespace kelvora {

class Preferences;
class FileWriteSteps;

// Preferences key of the stored settings: the JSON text of `settingsToJson`.
inline constexpr char kSettingsPreferenceKey[] = "settings";
// File in the support folder that keeps a stored settings text that could not be read.
inline constexpr char kBrokenSettingsFileName[] = "settings.broken.json";

enum class StoredSettingsState {
    absent, // nothing stored: a first run
    loaded, // the stored settings were read
    broken, // the stored text could not be read; a reset to the defaults is offered
};

struct StoredSettings {
    StoredSettingsState state = StoredSettingsState::absent;
    AppSettings settings; // the stored record when loaded, else the first-run values
    QString error; // broken: why the text could not be read
    QString keptCopyPath; // broken: where the text is kept; empty when it could not be written
    QString brokenText; // broken: the stored text itself

    bool resetOffered() const { return state == StoredSettingsState::broken; }
};

// Reads the stored settings. A text that is not a settings map does not throw: it is reported as
// broken and copied to the support folder, so that a later reset never loses it.
StoredSettings readStoredSettings(const Preferences& preferences, const QString& supportFolder);

// Makes sure the broken text is kept in the support folder, then stores the first-run settings
// and returns them. Throws IoError, storing nothing, when the copy cannot be written.
AppSettings resetStoredSettings(Preferences& preferences, const StoredSettings& broken, const QString& supportFolder);
AppSettings resetStoredSettings(
    Preferences& preferences, const StoredSettings& broken, const QString& supportFolder, FileWriteSteps& steps);

// Writes the settings under "settings".
void storeSettings(Preferences& preferences, const AppSettings& settings);

} // namespace kelvora

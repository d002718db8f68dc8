#pragma once

#include <QString>

#include "settings/app_settings.h"

namespace kelvora {

class Preferences;
class FileWriteSteps;

// Preferences key of the stored settings: the JSON text of `settingsToJson`.
inline constexpr char kSettingsPreferenceKey[] = "settings";
// Preferences key that keeps the stored bytes that could not be read when the support folder
// cannot hold their copy.
inline constexpr char kBrokenSettingsPreferenceKey[] = "brokenSettings";
// Files in the support folder that keep what could not be read: a stored settings text, or the
// whole preferences file when the store itself could not be read.
inline constexpr char kBrokenSettingsFileName[] = "settings.broken.json";
inline constexpr char kBrokenPreferencesFileName[] = "preferences.broken.ini";

enum class StoredSettingsState {
    absent, // nothing stored: a first run
    loaded, // the stored settings were read
    broken, // the stored value or the store could not be read; a reset to the defaults is offered
};

struct StoredSettings {
    StoredSettingsState state = StoredSettingsState::absent;
    AppSettings settings; // the stored record when loaded, else the first-run values
    QString error; // broken: why it could not be read
    // broken: the stored value byte for byte, or the whole store when `wholeStore`.
    QByteArray brokenBytes;
    bool wholeStore = false; // broken: the store itself could not be read (a malformed file)
    QString keptCopyPath; // broken: the copy in the support folder; empty when it could not be written
    bool keptInPreferences = false; // broken: the copy went to kBrokenSettingsPreferenceKey instead

    bool resetOffered() const { return state == StoredSettingsState::broken; }
};

// Reads the stored settings. A stored value that is not one settings text, and a store that could
// not be read, do not throw: they are reported as broken and their bytes are copied to the support
// folder, or under kBrokenSettingsPreferenceKey when the folder cannot be written, so that a later
// reset never loses them. This is all that start-up needs to call before offering the reset.
StoredSettings readStoredSettings(Preferences& preferences, const QString& supportFolder);

// Makes sure the broken bytes are kept (in the support folder, else in the preferences), then
// stores the first-run settings and returns them. Throws IoError, storing nothing, when neither
// can keep them.
AppSettings resetStoredSettings(Preferences& preferences, const StoredSettings& broken, const QString& supportFolder);
AppSettings resetStoredSettings(
    Preferences& preferences, const StoredSettings& broken, const QString& supportFolder, FileWriteSteps& steps);

// Writes the settings under "settings".
void storeSettings(Preferences& preferences, const AppSettings& settings);

} // namespace kelvora

#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "charts/chart_record.h"
#include "common/observable.h"
#include "settings/app_settings.h"
#include "settings/appearance_scheduler.h"

namespace kelvora {

class DocumentPrompts;
class Preferences;

// What the settings dialog stores and applies to.
struct SettingsServices {
    Preferences* preferences = nullptr; // required: the store of "settings"
    AppearanceScheduler* appearance = nullptr; // the live scheduler; none: appearance is not adopted
    Observable<std::shared_ptr<ChartRecord>>* activeChart = nullptr; // none: no chart to recompute
    DocumentPrompts* prompts = nullptr; // the window's notices; none: nothing shown
    // Makes the document font's files usable before the record names it; none: the font service's
    // local files, when it serves them. Throws when the family cannot be loaded.
    std::function<void(const QString& family)> loadFont;
};

// What a successful Save hands to the apply step; it refers to nothing of the dialog.
struct SettingsChange {
    bool calculationChanged = false; // a stored key outside the view-only ones differs
    bool fontChanged = false; // the document font family or its sizes differ
    bool familyChanged = false; // the document font family differs
    bool appearanceChanged = false;
    AppSettings newSettings;
    ApplicationPreferences appearance; // a further copy of the dialog's appearance copy
};

// Makes the family's files usable through `services.loadFont`, else the font service's local files
// when it serves them (system families need nothing). Throws when the family cannot be loaded.
void loadDocumentFont(const SettingsServices& services, const QString& family);

// Sets the active chart to none and back, so that every view of it recomputes; nothing without one.
void reannounceActiveChart(Observable<std::shared_ptr<ChartRecord>>& activeChart);

// Compares the working record with the live one; `appearanceChanged` is the caller's.
SettingsChange classifySettingsChange(const AppSettings& live, const AppSettings& working);

// Loads the font when its family changed, makes the record live, adopts the appearance, and
// re-announces the active chart or flips the view-refresh switch as the change needs. The first
// failing step stops the rest and reaches the caller.
void applySettingsChanges(const SettingsChange& change, const SettingsServices& services);

// The apply step after the store: under the preparing-view overlay when charts are recomputed or
// fonts changed; a failure becomes the notice "uiSettingsSavedButCouldNotUpdateView0".
void applySavedSettings(const SettingsChange& change, const SettingsServices& services);

// Shows a notice for the usual 4 seconds through the window's notices, when there are any.
void showSettingsNotice(const SettingsServices& services, const QString& text);

} // namespace kelvora

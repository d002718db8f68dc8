/*
 * Carries a settings change into the running program. The classification compares two records and
 * sets flags, and the apply step acts on those flags in a fixed order: font, live record,
 * appearance, then the views. The font comes first so that a family that fails to load leaves the
 * live record as it was, and the views come last so that they read the new record. The outer
 * function adds the overlay and turns a failure into a notice.
 */
#include "settings_ui/settings_apply.h"

#include "common/errors.h"
#include "common/failure_text.h"
#include "common/preparing_view.h"
#include "common/view_refresh.h"
#include "documents/document_prompts.h"
#include "drawing/font_service.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_maps.h"

namespace kelvora {

void loadDocumentFont(const SettingsServices& services, const QString& family)
{
    if (services.loadFont) {
        services.loadFont(family);
        return;
    }
    FontService& fonts = fontService();
    if (!fonts.useLocalFonts()) {
        return; // system families need no loading
    }
    fonts.ensureLocalFamily(family);
    fonts.finishPendingLoads();
    // The family is asked for again once the pending loads are finished, and only this second
    // answer is checked for failure.
    const FontService::LocalLoad& load = fonts.ensureLocalFamily(family);
    if (load.state == FontService::LocalLoad::State::failed) {
        throw IoError(load.error);
    }
}

void reannounceActiveChart(Observable<std::shared_ptr<ChartRecord>>& activeChart)
{
    // The local pointer keeps the chart alive while the observable holds none.
    if (auto chart = activeChart.value()) {
        activeChart.setValue(nullptr);
        activeChart.setValue(std::move(chart));
    }
}

SettingsChange classifySettingsChange(const AppSettings& live, const AppSettings& working)
{
    SettingsChange change;
    change.calculationChanged = calculationSnapshot(live) != calculationSnapshot(working);
    change.familyChanged = live.documentFontFamily != working.documentFontFamily;
    // A new family also counts as a font change, so it both loads the font and flips the refresh
    // switch.
    change.fontChanged = change.familyChanged || live.minimumFontSize != working.minimumFontSize
        || live.maximumFontSize != working.maximumFontSize
        || live.allowDifferentFontSizes != working.allowDifferentFontSizes;
    change.newSettings = working;
    return change;
}

void applySettingsChanges(const SettingsChange& change, const SettingsServices& services)
{
    if (change.familyChanged) {
        loadDocumentFont(services, change.newSettings.documentFontFamily);
    }
    globalSettings() = change.newSettings;
    if (change.appearanceChanged && services.appearance) {
        adoptAppPreferences(*services.appearance, change.appearance);
    }
    if (change.calculationChanged && services.activeChart) {
        reannounceActiveChart(*services.activeChart);
    }
    if (change.fontChanged) {
        flipViewRefreshToggle();
    }
}

void applySavedSettings(const SettingsChange& change, const SettingsServices& services)
{
    try {
        if (change.calculationChanged || change.fontChanged) {
            runWithPreparingView([&] { applySettingsChanges(change, services); });
        } else {
            applySettingsChanges(change, services);
        }
    } catch (...) {
        // No step is undone here: when a step after the font load fails, the new record is already
        // live.
        showSettingsNotice(services,
            translateWithArgs(
                QStringLiteral("uiSettingsSavedButCouldNotUpdateView0"), {failureText(std::current_exception())}));
    }
}

void showSettingsNotice(const SettingsServices& services, const QString& text)
{
    if (services.prompts) {
        services.prompts->showNotice(text, kNoticeDuration);
    }
}

} // namespace kelvora

#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QString>

#include "common/json.h"
#include "settings/app_settings.h"
#include "settings/appearance_scheduler.h"

namespace kelvora {

// The stored form of a settings record: the same 48 keys and order that "settings" keeps, so the
// dialog's comparisons and deep copies never disagree with the store.
inline Json calculationSettingsToJson(const AppSettings& settings)
{
    return settingsToJson(settings);
}

// The seven appearance values the settings dialog compares, under names of their own; never stored.
Json appPreferencesToJson(const ApplicationPreferences& appearance);

// The stored keys whose change needs no recalculation of charts.
inline constexpr std::array<std::string_view, 8> viewOnlySettingKeys
    = {"documentFontFamily", "minimumFontSize", "maximumFontSize", "allowDifferentFontSizes", "printHeader",
        "printFooter", "monthFirstDate", "showDateTimePickers"};

// The seven text fields of the settings dialog, parsed only on Save.
enum class SettingsField { startYear, startMonth, startDay, startAyan, ayanDiffOffset, printHeader, printFooter };

struct SettingsFieldTexts {
    QString startYear;
    QString startMonth;
    QString startDay;
    QString startAyan; // 8 decimals when filled from a record
    QString ayanDiffOffset; // 8 decimals when filled from a record
    QString printHeader;
    QString printFooter;

    QString& operator[](SettingsField field);
    const QString& operator[](SettingsField field) const;
    bool operator==(const SettingsFieldTexts&) const = default;
};

// The fields as the dialog fills them from a record.
SettingsFieldTexts settingsFieldTexts(const AppSettings& settings);

// The parsers of the numeric fields, shared by the change snapshot and Save. An integer is an
// optional sign and decimal digits within the range of int; a decimal is a finite number.
std::optional<int> parseSettingsInteger(const QString& text);
std::optional<double> parseSettingsDecimal(const QString& text);

// The JSON text of [the working record with the seven fields' texts in place, the appearance map].
// A numeric field that parses enters as its number, any other as its text, so a field edited and
// typed back gives the first text again.
QString generalSettingsToJson(
    const AppSettings& working, const SettingsFieldTexts& fields, const ApplicationPreferences& appearance);

// The JSON text of the stored form without the view-only keys.
QString calculationSnapshot(const AppSettings& settings);

// A deep copy through the stored form, as the store would give it back.
AppSettings copySettings(const AppSettings& settings);

// The appearance values of the live scheduler for the dialog to edit: a plain record, no timers,
// and no skipped update version (that stays the live scheduler's own).
ApplicationPreferences copyAppearanceScheduler(const AppearanceScheduler& scheduler);
ApplicationPreferences copyAppearanceScheduler(const ApplicationPreferences& preferences);

// Copies the seven appearance values into the live scheduler, keeping its skipped version, then
// stores them and applies the theme they select. A failing store reaches the caller.
void adoptAppPreferences(AppearanceScheduler& target, const ApplicationPreferences& source);

} // namespace kelvora

#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include "settings/app_settings.h"
#include "settings/appearance_scheduler.h"
#include "settings_ui/settings_apply.h"
#include "settings_ui/settings_maps.h"

namespace kelvora {

// The categories of the settings dialog in the order of its rail, and the pages under
// "appSettings".
const QStringList& settingsCategories();
const QStringList& appSettingsPages();
// The translation key a category or page is labelled with.
QString settingsLabelKey(const QString& key);

// The state of one opening of the settings dialog: private copies of the settings record and of
// the appearance values, the seven text fields, the chosen page and the change tracking. Nothing
// here reaches the live settings before `saveSettings` has stored them.
class SettingsForm : public QObject {
    Q_OBJECT
public:
    // Copies `live` and `appearance`; `initialCategory` may name a category or an "appSettings" page.
    SettingsForm(const AppSettings& live, const ApplicationPreferences& appearance,
        const QString& initialCategory = QStringLiteral("calculation"), QObject* parent = nullptr);

    const QString& category() const { return m_category; }
    const QString& subCategory() const { return m_subCategory; }
    void selectCategory(const QString& key);
    void selectSubCategory(const QString& key);

    // What the pages edit; after writing they call `updateHasChanges`.
    AppSettings& workingSettings() { return m_working; }
    const AppSettings& workingSettings() const { return m_working; }
    ApplicationPreferences& appearanceCopy() { return m_appearance; }
    const ApplicationPreferences& appearanceCopy() const { return m_appearance; }

    const QString& fieldText(SettingsField field) const { return m_fields[field]; }
    const SettingsFieldTexts& fieldTexts() const { return m_fields; }
    void setFieldText(SettingsField field, const QString& text);

    bool hasChanges() const { return m_hasChanges; }
    bool saving() const { return m_saving; }
    const QString& initialSnapshot() const { return m_initialSnapshot; }
    void updateHasChanges();

    // The handlers of the appearance controls, on the copy; each refreshes the unsaved flag.
    void setThemeFamily(const std::optional<QString>& family);
    void setDarkMode(bool on);
    void setAppearanceAuto(bool on);
    void setRestoreTabs(std::optional<RestoreTabsChoice> choice);
    void setAutoUpdates(bool on);
    // The time a picker of the light start (dark start) opens at, and what it picked.
    QTime lightStartTime() const;
    QTime lightEndTime() const;
    void pickLightStart(const std::optional<QTime>& time);
    void pickLightEnd(const std::optional<QTime>& time);

    // The Save action up to the store. Returns the change to apply once the settings are stored;
    // none when there was nothing to save, `validate` (the chart text page's form) refused, a number
    // did not read (a notice says so) or the store failed (a notice says why, the edits stay).
    std::optional<SettingsChange> saveSettings(
        const SettingsServices& services, const std::function<bool()>& validate = {});

Q_SIGNALS:
    // The unsaved flag, the saving flag or the chosen page changed.
    void changed();

private:
    bool readNumbers(const SettingsServices& services);
    static QTime timeOfMinutes(int minutes);

    QString m_category = QStringLiteral("calculation");
    QString m_subCategory = QStringLiteral("typography");
    ApplicationPreferences m_appearance;
    AppSettings m_working;
    SettingsFieldTexts m_fields;
    QString m_initialSnapshot;
    QString m_initialAppearanceJson;
    QString m_initialStartAyanText;
    QString m_initialAyanDiffOffsetText;
    bool m_startAyanEdited = false; // the text was changed at some time, even if typed back
    bool m_ayanDiffOffsetEdited = false;
    bool m_hasChanges = false;
    bool m_saving = false;
};

} // namespace kelvora

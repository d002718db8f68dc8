#pragma once

#include <functional>

#include <QHash>
#include <QString>

class QWidget;

namespace kelvora {

class SettingsForm;

// One page of the settings dialog as built for the current form. `validate`, when set, runs before
// Save and stops it by returning false (the page shows its own messages).
struct SettingsPage {
    QWidget* widget = nullptr;
    std::function<bool()> validate;
};

// Builds a page under `parent` that edits the form's copies and calls `form.updateHasChanges()`
// (or `setFieldText`) after each edit; it never touches the live settings.
using SettingsPageFactory = std::function<SettingsPage(SettingsForm& form, QWidget* parent)>;

// The pages of the settings dialog by category or "appSettings" page key; the folders that own a
// page register it at start-up. A key without a page shows "uiNoSettingsAvailableFor0".
class SettingsPageRegistry {
public:
    // Registers or replaces the page of `key`; an empty factory removes it.
    void add(const QString& key, SettingsPageFactory factory)
    {
        if (factory) {
            m_pages.insert(key, std::move(factory));
        } else {
            m_pages.remove(key);
        }
    }
    const SettingsPageFactory* find(const QString& key) const
    {
        const auto it = m_pages.constFind(key);
        return it == m_pages.cend() ? nullptr : &*it;
    }

private:
    QHash<QString, SettingsPageFactory> m_pages;
};

// The program's pages.
SettingsPageRegistry& settingsPageRegistry();

} // namespace kelvora

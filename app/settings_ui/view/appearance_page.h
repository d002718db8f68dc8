#pragma once

#include <functional>
#include <optional>

#include <QTime>

#include "settings_ui/settings_apply.h"
#include "settings_ui/view/settings_page_widget.h"

class QPushButton;

namespace kelvora {

// Asks for a time of day, opening at `initial`; none when cancelled.
using AppearanceTimePicker = std::function<std::optional<QTime>(QTime initial, QWidget* parent)>;

// A 24-hour time picker in a small dialog.
std::optional<QTime> pickTimeOfDay(QTime initial, QWidget* parent);

// Opens the picker at the stored light start (dark start) and stores what is picked in the copy.
void pickAppearanceTime(SettingsForm& form, bool isLightStart, QWidget* parent, const AppearanceTimePicker& picker);

// The "appearance" page: theme, dark mode, the schedule, tab restore and updates, on the
// dialog's appearance copy; the themes listed are those the live scheduler has loaded.
class AppearancePage : public SettingsPageWidget {
    Q_OBJECT
public:
    AppearancePage(
        SettingsForm& form, SettingsServices services, QWidget* parent, AppearanceTimePicker picker = pickTimeOfDay);

    QPushButton* lightStartRow() const { return m_lightStart; }
    QPushButton* darkStartRow() const { return m_darkStart; }

protected:
    void buildRows() override;

private:
    QPushButton* addTimeRow(const QString& key, QTime time, bool isLightStart);

    SettingsServices m_services;
    AppearanceTimePicker m_picker;
    QPushButton* m_lightStart = nullptr;
    QPushButton* m_darkStart = nullptr;
};

} // namespace kelvora

#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QToolButton>

#include "settings_ui/settings_apply.h"

namespace kelvora {

// Asks the user for a family, starting at the current one; none when nothing was picked.
using FontPicker = std::function<std::optional<QString>(QWidget* parent, const QString& currentFamily)>;

// The menu bar's font button: changes the document font at once, without the settings dialog.
// Disabled while a change it started is stored and applied.
class ChangeFontButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 19;

    // `picker` none: the font chooser.
    explicit ChangeFontButton(SettingsServices services, FontPicker picker = {}, QWidget* parent = nullptr);

    bool fontChangeRunning() const { return m_running; }

    // Picks a family; a different one is stored (a copy of the live record, before anything is
    // applied), then loaded, made live and the views refreshed under the preparing-view overlay.
    // A failure shows "uiCouldNotChangeFont0"; the pages then keep their font until the next start.
    void changeDocumentFont();

private:
    void setRunning(bool running);

    SettingsServices m_services;
    FontPicker m_picker;
    bool m_running = false;
};

// Puts a ChangeFontButton into the menu bar's font place.
ChangeFontButton* placeChangeFontButton(QWidget* fontPlace, const SettingsServices& services);

} // namespace kelvora

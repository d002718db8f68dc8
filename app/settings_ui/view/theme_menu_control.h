#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "settings/appearance_scheduler.h"

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;

namespace kelvora {

// The colours of one entry of the theme menu, from the entry's own theme: the box in
// "menuBackground", its edge in "menuActive" for the current theme and "menuBorder" for the
// others, the swatch and the check mark in "menuActive", the name in "menuText".
struct ThemeMenuEntryColors {
    QColor background;
    QColor border;
    QColor active;
    QColor text;
};
ThemeMenuEntryColors themeMenuEntryColors(const ColorTheme& theme, bool current);

// One entry of the theme menu: the base theme's id and name, drawn in `colors`.
struct ThemeMenuEntry {
    QString id;
    QString name;
    ThemeMenuEntryColors colors;
    bool current = false;
};

// The base themes in family order; in light brightness each takes its light variant's colours
// where that is loaded. A theme lacking a menu colour fails with the error naming it.
std::vector<ThemeMenuEntry> themeMenuEntries(const ThemeCatalog& catalog);

// A family's theme as it shows in the current brightness: its light variant in light mode.
const ColorTheme& shownVariant(const ThemeCatalog& catalog, const ColorTheme& dark);

// The menu bar's theme button and dark-mode switch over the live scheduler; a choice is stored
// at once.
class ThemeMenuControl : public QWidget {
    Q_OBJECT
public:
    explicit ThemeMenuControl(AppearanceScheduler& scheduler, QWidget* parent = nullptr);

    QToolButton* themeButton() const { return m_button; }
    QCheckBox* darkSwitch() const { return m_dark; }
    QLabel* brightnessIcon() const { return m_icon; }
    // The menu as it opens now; its entries are widgets named "themeEntry-<id>".
    QMenu* buildMenu();
    void chooseTheme(const QString& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // Runs a change of the scheduler; a failed write is shown at the theme button.
    void runShowingFailure(const std::function<void()>& step);

    AppearanceScheduler& m_scheduler;
    QToolButton* m_button;
    QLabel* m_icon;
    QCheckBox* m_dark;
    QPointer<QMenu> m_menu;
};

// Puts the control into the menu bar's place for it.
ThemeMenuControl* placeThemeMenuControl(QWidget* place, AppearanceScheduler& scheduler);

} // namespace kelvora

#pragma once

#include <functional>
#include <vector>

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "documents/menu_model.h"
#include "documents/view/chart_toolbar.h"
#include "documents/view/notifications_panel.h"

class QLabel;
class QHBoxLayout;
class QShortcut;
class QToolButton;
class QVBoxLayout;

namespace kelvora {

class MenuBar;
class ScreenRegistry;
class WindowFrame;

// One level of a drop-down: its entries in a column that scrolls when too high, faded in.
class MenuPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;
    // The shadow of a surface two steps above the window.
    static constexpr int kShadowBlur = 8;
    static constexpr int kShadowOffset = 2;
    static constexpr int kShadowAlpha = 70;
    MenuPopup(MenuBar& bar, QString path, std::vector<MenuEntry> entries, QWidget* window);
    const QString& path() const { return m_path; }
    const std::vector<MenuEntry>& entries() const { return m_entries; }
    QWidget* row(int index) const { return m_rows.value(index); }
    int current() const { return m_current; }
    void setCurrent(int index);
    // The first entry that can be chosen becomes current.
    void selectFirst();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    MenuBar& m_bar;
    QString m_path;
    std::vector<MenuEntry> m_entries;
    QList<QWidget*> m_rows;
    int m_current = -1;
};

// The strip of top-level menus: 40 high with lines above and below, scrolled sideways by a mouse
// drag when the menus do not fit.
class MenuStrip : public QScrollArea {
    Q_OBJECT
public:
    explicit MenuStrip(QWidget* parent = nullptr);
    QHBoxLayout* row() const { return m_row; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    int m_pressX = -1;
    int m_pressScroll = 0;
    bool m_dragging = false;
};

// What the bar works with; `state` is read on every rebuild.
struct MenuBarParts {
    bool designMode = false;
    std::function<MenuState()> state;
    MenuCommands commands;
    ScreenRegistry* registry = nullptr; // none: `screenRegistry()`
    std::function<int()> documentCount;
    WindowFrame* frame = nullptr; // the caption buttons' window; none: they act on the widget's window
    NotificationsParts notifications; // no inbox: no notifications button
};

// The application menu bar: logo and title, the menu strip with its hover drop-downs, the places
// of the appearance, font and notification controls, the update check, matchmaking, the chart
// toolbar, settings and the caption buttons.
class MenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 55;
    static constexpr int kOpenDelayMs = 30;
    static constexpr int kCloseDelayMs = 60;

    explicit MenuBar(MenuBarParts parts, QWidget* parent = nullptr);
    ~MenuBar() override;
    void rebuild();

    MenuStrip* strip() const { return m_strip; }
    QList<QToolButton*> menuButtons() const { return m_menuButtons; }
    QList<QToolButton*> toolButtons() const { return m_toolbar->buttons(); }
    ChartToolbar* toolbar() const { return m_toolbar; }
    QToolButton* matchmakingButton() const { return m_matchmaking; }
    QToolButton* settingsButton() const { return m_settings; }
    QToolButton* updatesButton() const { return m_updates; }
    QLabel* title() const { return m_title; }
    // The open drop-downs, the top level first.
    QList<MenuPopup*> openPopups() const;
    MenuPopup* popupOf(const QString& path) const;
    const std::vector<MenuEntry>& menus() const { return m_menus; }
    QWidget* themePlace() const { return m_themePlace; }
    QWidget* fontPlace() const { return m_fontPlace; }
    QWidget* notificationsPlace() const { return m_notificationsPlace; }

    // The hover rules: an entered entry keeps its chain open and opens its submenu after 30 ms;
    // 60 ms after an exit every drop-down off the kept chain closes.
    void entryEntered(const QString& path, const MenuEntry* entry, QWidget* box);
    void popupEntered(const QString& path);
    void pointerLeft();
    // Opens the submenu of `entry` under the box at once; nothing when it is open already.
    MenuPopup* openSubmenu(const QString& path, const MenuEntry& entry, QWidget* box);
    void closeFrom(const QString& path);
    void closeAll();
    void choose(const MenuEntry& entry);
    // Opens the registered matchmaking screen in the window's one matchmaking host; the screen
    // fills the host given as its parent and closes by deleting it.
    void openMatchmakingWindow();
    QWidget* matchmakingWindow() const { return m_matchmakingWindow; }
    QToolButton* maximizeButton() const { return m_maximize; }

    // Keyboard access, as a desktop menu bar: Alt with a menu's mnemonic opens it, F10 the first;
    // the keys go to the bar in front when a screen with a bar of its own covers this one.
    // The mnemonic of top-level menu `index`: the first letter of its label no earlier menu took.
    QChar mnemonic(int index) const { return m_mnemonics.value(index); }
    // Opens top-level menu `index` with the keyboard in it; a menu without entries takes the
    // focus on its button. Nothing when `index` is out of range or the menu is disabled.
    void openMenuByKeyboard(int index);
    // The next (`step` 1) or previous (-1) enabled top-level menu after `from`, opened so.
    void moveMenu(int from, int step);
    int menuIndexOf(const QString& path) const;
    // Whether the keyboard is in one of the open drop-downs or on a top-level button.
    bool keyboardInMenus() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindKeys();
    void openMnemonic(QChar letter);
    // The bar that takes the window's menu keys: this one unless a screen laid over it has one.
    MenuBar* barInFront();
    // The maximize button turns into restore while the window is maximized.
    void followWindowState();
    void keep(const QString& path);
    // Closes the drop-downs without touching the keyboard focus.
    void dropPopups();
    void closeCheck();
    QToolButton* iconButton(const QString& icon, const QString& tooltip);
    ScreenRegistry& registry() const;

    MenuBarParts m_parts;
    std::vector<MenuEntry> m_menus;
    MenuStrip* m_strip;
    QLabel* m_title;
    ChartToolbar* m_toolbar;
    QWidget* m_themePlace;
    QWidget* m_fontPlace;
    QWidget* m_notificationsPlace;
    QToolButton* m_updates;
    QToolButton* m_matchmaking;
    QToolButton* m_settings;
    QToolButton* m_maximize;
    QToolButton* m_minimize;
    QToolButton* m_close;
    QPointer<QWidget> m_watchedWindow;
    QList<QToolButton*> m_menuButtons;
    QList<QChar> m_mnemonics;
    QList<QShortcut*> m_keys;
    QPointer<QWidget> m_focusBefore; // where the keyboard was before a menu took it
    std::vector<std::pair<QString, QPointer<MenuPopup>>> m_open;
    QSet<QString> m_keepOpen;
    QTimer m_openTimer;
    std::function<void()> m_pendingOpen;
    QString m_pendingPath;
    QPointer<QWidget> m_matchmakingWindow;
};

} // namespace kelvora

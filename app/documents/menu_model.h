#pragma once

#include <functional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "design/page_layout.h"

namespace kelvora {

class DesignDocumentController;
class OpenDocuments;

inline constexpr char kMenuDivider[] = "_divider";

// One entry of the menu strip: a command, a submenu (non-empty `children`) or a divider.
struct MenuEntry {
    QString key; // the text key, or "_divider"; a layout entry is "layout" and its index
    QString label; // already translated
    QString icon; // a Material icon of the assets; none: the row starts with its label
    bool enabled = true;
    std::function<void()> action;
    std::vector<MenuEntry> children;

    bool isDivider() const { return key == QLatin1String(kMenuDivider); }
    bool hasChildren() const { return !children.empty(); }
};

// One icon button of the tool group; its panel is registered under `key`.
struct ToolButtonEntry {
    QString key;
    QString label; // the tool's translated name
    QString tooltip; // its name; a disabled tool's also says what it waits for
    bool enabled = false;
    QString icon; // the Material icon of the assets
    QString image; // the chart-style picture of "chartingType", shown in place of the icon
};

// What the menus read of the window: taken afresh for every build of the bar.
struct MenuState {
    bool chartActive = false;
    QStringList layoutNames; // the screen layouts in their order
    QList<DesignObject> pageObjects; // of the page the active chart shows; empty without one
    bool designDirty = false;
    bool designSaving = false;
    bool syncReady = false;
    bool syncBusy = false;
    bool northChartStyle = true;
};

// The document and design commands behind the entries; an empty one does nothing.
struct MenuCommands {
    std::function<void()> newChart;
    std::function<void()> openChart;
    std::function<void()> modifyChart;
    std::function<void()> closeChart;
    std::function<void()> saveChart;
    std::function<void()> saveChartAs; // as a copy; skipped without an active chart
    std::function<void()> exit;
    std::function<void(int index)> switchLayout;
    std::function<void()> newLayout;
    std::function<void()> renameLayout;
    std::function<void()> deleteLayout;
    std::function<void()> saveDesign;
    std::function<void()> exitDesignMode;
};

// Screens, dialogs and panels reached by key; an entry whose key is not registered is left out.
struct MenuScreens {
    std::function<bool(const QString& key)> registered; // none: nothing is registered
    std::function<void(const QString& key, const QString& argument)> open;
};

// The current page of the active chart's current screen layout, from the chart's stored view.
QList<DesignObject> activeChartPageObjects(OpenDocuments& documents, const DesignDocumentController& controller);
MenuState menuStateOf(OpenDocuments& documents, const DesignDocumentController& controller, bool syncReady,
    bool syncBusy, bool northChartStyle);

bool pageHasVarshaphalaObject(const MenuState& state);
// A Nadi, KP or cuspal links object whose "sourceType" is 2.
bool pageHasRotatableObject(const MenuState& state);

// The top-level entries of the menu strip: the main screen's menus, or the design screen's.
std::vector<MenuEntry> buildMenus(
    bool designMode, const MenuState& state, const MenuCommands& commands, const MenuScreens& screens);

// The eight tool buttons in their order, each registered panel with its enabled rule.
std::vector<ToolButtonEntry> buildToolButtons(const MenuState& state, const MenuScreens& screens);

// The document after (`step` 1) or before (`step` -1) the active one, wrapping around; the first
// (or last) when none is active. -1 with fewer than two documents.
int neighbourDocumentIndex(const QStringList& documentIds, const QString& activeId, int step);

} // namespace kelvora

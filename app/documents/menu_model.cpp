#include "documents/menu_model.h"

#include <QVariantList>

#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "documents/open_documents.h"
#include "objects/kp/movement_print_objects.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

MenuEntry divider()
{
    MenuEntry entry;
    entry.key = QString::fromLatin1(kMenuDivider);
    entry.label = entry.key;
    entry.enabled = false;
    return entry;
}

MenuEntry command(const QString& key, const QString& label, std::function<void()> action, bool enabled = true)
{
    MenuEntry entry;
    entry.key = key;
    entry.label = label;
    entry.enabled = enabled;
    entry.action = std::move(action);
    return entry;
}

MenuEntry submenu(const QString& key, const QString& label, std::vector<MenuEntry> children)
{
    MenuEntry entry;
    entry.key = key;
    entry.label = label;
    entry.children = std::move(children);
    return entry;
}

// "{0}   Ctrl+N" filled with the translated name of the command.
QString withShortcut(const QString& shortcutKey, const QString& nameKey)
{
    return translateWithArgs(shortcutKey, {translate(nameKey)});
}

// Guards a command so that a missing one does nothing.
std::function<void()> run(const std::function<void()>& action)
{
    return [action] {
        if (action) {
            action();
        }
    };
}

class ScreenEntries {
public:
    explicit ScreenEntries(const MenuScreens& screens)
        : m_screens(screens)
    {
    }
    bool registered(const QString& key) const { return m_screens.registered && m_screens.registered(key); }
    // Appends the entry of a registered screen; one that is not registered is left out.
    void add(std::vector<MenuEntry>& list, const QString& key, const QString& label, bool enabled = true,
        const QString& argument = {}, const QString& icon = {}) const
    {
        if (!registered(key)) {
            return;
        }
        auto open = m_screens.open;
        list.push_back(command(
            key, label,
            [open, key, argument] {
                if (open) {
                    open(key, argument);
                }
            },
            enabled));
        list.back().icon = icon;
    }
    void add(std::vector<MenuEntry>& list, const char* key, bool enabled = true, const QString& icon = {}) const
    {
        const QString name = QString::fromLatin1(key);
        add(list, name, translate(name), enabled, {}, icon);
    }

private:
    const MenuScreens& m_screens;
};

// Drops dividers that would lead, trail or double up once unregistered entries are left out.
std::vector<MenuEntry> tidyDividers(std::vector<MenuEntry> entries)
{
    std::vector<MenuEntry> out;
    for (auto& entry : entries) {
        if (entry.isDivider() && (out.empty() || out.back().isDivider())) {
            continue;
        }
        out.push_back(std::move(entry));
    }
    if (!out.empty() && out.back().isDivider()) {
        out.pop_back();
    }
    return out;
}

void addLayoutEntries(std::vector<MenuEntry>& list, const MenuState& state, const MenuCommands& commands)
{
    for (int i = 0; i < state.layoutNames.size(); ++i) {
        auto switchLayout = commands.switchLayout;
        list.push_back(command(QStringLiteral("layout%1").arg(i), state.layoutNames[i], [switchLayout, i] {
            if (switchLayout) {
                switchLayout(i);
            }
        }));
    }
}

void addTopMenu(std::vector<MenuEntry>& menus, const char* key, std::vector<MenuEntry> children)
{
    children = tidyDividers(std::move(children));
    if (!children.empty()) {
        const QString name = QString::fromLatin1(key);
        menus.push_back(submenu(name, translate(name), std::move(children)));
    }
}

std::vector<MenuEntry> mainMenus(const MenuState& state, const MenuCommands& commands, const ScreenEntries& screens)
{
    std::vector<MenuEntry> menus;
    const bool chart = state.chartActive;
    const bool syncOpen = !state.syncBusy;

    std::vector<MenuEntry> file;
    file.push_back(command(QStringLiteral("newChart"),
        withShortcut(QStringLiteral("ui0CtrlN"), QStringLiteral("newChart")), run(commands.newChart)));
    file.push_back(command(QStringLiteral("openChart"),
        withShortcut(QStringLiteral("ui0CtrlO"), QStringLiteral("openChart")), run(commands.openChart)));
    if (state.syncReady) {
        screens.add(file, "syncOpenCloud", syncOpen, QStringLiteral("cloud_download"));
    }
    // Modify, close and save need an active chart only: a user without a drive saves through the
    // menu too. The cloud entries around them keep the sync condition.
    if (chart) {
        file.push_back(command(QStringLiteral("modiyChart"),
            withShortcut(QStringLiteral("ui0CtrlM"), QStringLiteral("modiyChart")), run(commands.modifyChart)));
        file.push_back(
            command(QStringLiteral("closeChart"), translate(QStringLiteral("closeChart")), run(commands.closeChart)));
        file.push_back(command(QStringLiteral("saveChart"),
            withShortcut(QStringLiteral("ui0CtrlS"), QStringLiteral("saveChart")), run(commands.saveChart)));
    }
    if (state.syncReady) {
        screens.add(file, "syncBulkImport", syncOpen, QStringLiteral("playlist_add"));
    }
    auto saveAs = commands.saveChartAs;
    file.push_back(command(QStringLiteral("saveChartAs"), translate(QStringLiteral("saveChartAs")), [saveAs, chart] {
        if (chart && saveAs) {
            saveAs();
        }
    }));
    file.push_back(divider());
    if (chart) {
        screens.add(file, "printLayouts");
        screens.add(file, "print");
        screens.add(file, QStringLiteral("movementPrint"),
            movementPrintTitle([](const QString& key) { return translate(key); }));
        file.push_back(divider());
    }
    file.push_back(command(QStringLiteral("exit"), translate(QStringLiteral("exit")), run(commands.exit)));
    addTopMenu(menus, "file", std::move(file));

    if (chart) {
        std::vector<MenuEntry> layouts;
        addLayoutEntries(layouts, state, commands);
        addTopMenu(menus, "chart", std::move(layouts));
    }

    std::vector<MenuEntry> numerology;
    for (const char* key : {"numDateCalculator", "numNameCalculator", "numPyramid", "numNameCompare",
             "numDateCompatibility", "numNumberCalculator"}) {
        screens.add(numerology, key);
    }
    addTopMenu(menus, "numerology", std::move(numerology));

    std::vector<MenuEntry> tools;
    for (const char* key : {"transits", "transitPrint", "panchang", "panchPakshi", kMenuDivider, "ayanamsaCalculator",
             kMenuDivider, "ghatiCalculator", "siderealTimeCalculator", kMenuDivider, "lunarEclipses", "solarEclipses",
             "localSolarEclipses", kMenuDivider, "risingSetting"}) {
        if (QLatin1String(key) == QLatin1String(kMenuDivider)) {
            tools.push_back(divider());
        } else {
            screens.add(tools, key);
        }
    }
    if (chart) {
        tools.push_back(divider());
        screens.add(tools, "designMode");
        screens.add(tools, "uiPrintLayoutDesign");
    }
    addTopMenu(menus, "tools", std::move(tools));

    std::vector<MenuEntry> help;
    screens.add(help, QStringLiteral("help"), QStringLiteral("Help topics"));
    screens.add(help, "tourReplay");
    addTopMenu(menus, "help", std::move(help));
    return menus;
}

std::vector<MenuEntry> designMenus(const MenuState& state, const MenuCommands& commands, const ScreenEntries& screens)
{
    std::vector<MenuEntry> menus;
    screens.add(menus, QStringLiteral("help"), QStringLiteral("Help"), true, QStringLiteral("design"));
    screens.add(menus, "tourReplay");

    std::vector<MenuEntry> chart;
    addLayoutEntries(chart, state, commands);
    chart.push_back(divider());
    chart.push_back(
        command(QStringLiteral("newLayout"), translate(QStringLiteral("newLayout")), run(commands.newLayout)));
    chart.push_back(
        command(QStringLiteral("renameLayout"), translate(QStringLiteral("renameLayout")), run(commands.renameLayout)));
    chart.push_back(divider());
    chart.push_back(
        command(QStringLiteral("deleteLayout"), translate(QStringLiteral("deleteLayout")), run(commands.deleteLayout)));
    addTopMenu(menus, "chart", std::move(chart));

    const QString saveKey = state.designDirty ? QStringLiteral("uiUpdateDesign2") : QStringLiteral("uiUpdateDesign");
    const bool canSave = state.designDirty && !state.designSaving;
    auto save = commands.saveDesign;
    menus.push_back(command(
        saveKey, translate(saveKey),
        [save, canSave] {
            if (canSave && save) {
                save();
            }
        },
        canSave));
    menus.push_back(command(
        QStringLiteral("exitDesignMode"), translate(QStringLiteral("exitDesignMode")), run(commands.exitDesignMode)));
    return menus;
}

bool hasObjectOf(const MenuState& state, const std::function<bool(const DesignObject&)>& test)
{
    if (!state.chartActive) {
        return false;
    }
    return std::any_of(state.pageObjects.begin(), state.pageObjects.end(), test);
}

} // namespace

QList<DesignObject> activeChartPageObjects(OpenDocuments& documents, const DesignDocumentController& controller)
{
    const auto& chart = documents.activeChart().value();
    if (!chart) {
        return {};
    }
    const auto& layouts = controller.mainLayouts();
    if (chart->view.layout < 0 || chart->view.layout >= layouts.size()) {
        return {};
    }
    const auto& pages = layouts[chart->view.layout].pages;
    if (chart->view.page < 0 || chart->view.page >= pages.size()) {
        return {};
    }
    return pages[chart->view.page].objects;
}

MenuState menuStateOf(OpenDocuments& documents, const DesignDocumentController& controller, bool syncReady,
    bool syncBusy, bool northChartStyle)
{
    MenuState state;
    state.chartActive = documents.activeChart().value() != nullptr;
    for (const auto& layout : controller.mainLayouts()) {
        state.layoutNames << shownDesignName(layout.name);
    }
    state.pageObjects = activeChartPageObjects(documents, controller);
    state.designDirty = controller.hasUnsavedChanges();
    state.designSaving = controller.saving();
    state.syncReady = syncReady;
    state.syncBusy = syncBusy;
    state.northChartStyle = northChartStyle;
    return state;
}

bool pageHasVarshaphalaObject(const MenuState& state)
{
    return hasObjectOf(
        state, [](const DesignObject& object) { return object.type == QLatin1String("VarshaphalaObjectWidget"); });
}

bool pageHasRotatableObject(const MenuState& state)
{
    return hasObjectOf(state, [](const DesignObject& object) {
        if (object.type != QLatin1String("NadiWidget") && object.type != QLatin1String("KPObjectWidget")
            && object.type != QLatin1String("CuspalLinksObjectWidget")) {
            return false;
        }
        const auto found
            = object.properties.is_object() ? object.properties.find("sourceType") : object.properties.end();
        return found != object.properties.end() && found->is_number() && found->get<double>() == 2.0;
    });
}

std::vector<MenuEntry> buildMenus(
    bool designMode, const MenuState& state, const MenuCommands& commands, const MenuScreens& screens)
{
    const ScreenEntries entries(screens);
    return designMode ? designMenus(state, commands, entries) : mainMenus(state, commands, entries);
}

std::vector<ToolButtonEntry> buildToolButtons(const MenuState& state, const MenuScreens& screens)
{
    const bool chart = state.chartActive;
    // What a disabled tool waits for, named in its tooltip.
    const char* needsChart = "uiToolNeedsAnOpenChart";
    const char* needsVarshaphala = chart ? "uiToolNeedsAVarshaphalaObject" : needsChart;
    const char* needsRotatable = chart ? "uiToolNeedsARotatedChartObject" : needsChart;
    const struct {
        const char* key;
        const char* icon;
        bool enabled;
        const char* waitsFor;
    } buttons[] = {
        {"varshphalYear", "calendar_month", pageHasVarshaphalaObject(state), needsVarshaphala},
        {"rotateOn", "rotate_right", pageHasRotatableObject(state), needsRotatable},
        {"rulingPlanets", "star_outline", chart, needsChart},
        {"vimsottariDasa", "timeline", chart, needsChart},
        {"timebar", "schedule", chart, needsChart},
        {"defaultLocation", "place", true, nullptr},
        {"chartingType", "dashboard_customize", true, nullptr},
        {"changeLanguage", "translate", true, nullptr},
    };
    std::vector<ToolButtonEntry> out;
    for (const auto& button : buttons) {
        const QString key = QString::fromLatin1(button.key);
        if (!screens.registered || !screens.registered(key)) {
            continue;
        }
        ToolButtonEntry entry;
        entry.key = key;
        entry.label = translate(key);
        entry.enabled = button.enabled;
        entry.tooltip = button.enabled || !button.waitsFor
            ? entry.label
            : translateWithArgs(QString::fromLatin1(button.waitsFor), {entry.label});
        entry.icon = QString::fromLatin1(button.icon);
        if (key == QLatin1String("chartingType")) {
            entry.image = state.northChartStyle ? QStringLiteral(":/assets/north-chart.png")
                                                : QStringLiteral(":/assets/south-chart.png");
        }
        out.push_back(std::move(entry));
    }
    return out;
}

int neighbourDocumentIndex(const QStringList& documentIds, const QString& activeId, int step)
{
    const int count = int(documentIds.size());
    if (count < 2) {
        return -1;
    }
    const int at = int(documentIds.indexOf(activeId));
    if (at < 0) {
        return step > 0 ? 0 : count - 1;
    }
    return ((at + step) % count + count) % count;
}

} // namespace kelvora

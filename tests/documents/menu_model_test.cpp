/*
 * Checks the menus and tool buttons built from a MenuState, and how that state is read from the
 * open documents and the layouts. The builders take plain values and callbacks, so Screens and
 * Calls stand in for the program and write down what an action would have done. Tests build the
 * entries, compare their keys or labels in order, then run actions and read the records. Entries
 * are often picked by position, so a menu that appears or disappears shifts the indexes used after
 * it.
 */
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/platform/fake_platform.h"
#include "design/design_test_support.h"
#include "documents/menu_model.h"
#include "documents/open_documents.h"
#include "support/chart_fixtures.h"

namespace kelvora {
namespace {

// Searches one level only, so pass a menu's children to find an entry in it. The pointer refers
// into the given vector, which must outlive it. A key that occurs twice, such as "_divider", gives
// its first entry. A missing key gives null, which the callers here dereference unchecked.
const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, const QString& key)
{
    for (const auto& entry : entries) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Dividers are listed too, as "_divider", so a comparison also fixes where they stand.
QStringList labels(const std::vector<MenuEntry>& entries)
{
    QStringList out;
    for (const auto& entry : entries) {
        out << entry.label;
    }
    return out;
}

QStringList keys(const std::vector<MenuEntry>& entries)
{
    QStringList out;
    for (const auto& entry : entries) {
        out << entry.key;
    }
    return out;
}

// Every screen registered unless named in `missing`; opened keys and arguments are recorded.
struct Screens {
    // Looked up each time registered is called, so it has to be filled before the menus are built.
    QSet<QString> missing;
    // Each item is key, bar, argument. An empty argument leaves the bar at the end, as in
    // "uiPrintLayoutDesign|".
    QStringList opened;
    // The callbacks hold a pointer to this object, so it must outlive every menu built from them.
    MenuScreens screens()
    {
        MenuScreens s;
        s.registered = [this](const QString& key) { return !missing.contains(key); };
        s.open = [this](const QString& key, const QString& argument) { opened << key + QLatin1Char('|') + argument; };
        return s;
    }
};

struct Calls {
    // Names are added in the order the commands run, so tests can check order and repeats as well
    // as presence.
    QStringList ran;
    // As with Screens, the callbacks point back to this object, which must outlive the menus.
    MenuCommands commands()
    {
        MenuCommands c;
        c.newChart = [this] { ran << QStringLiteral("new"); };
        c.openChart = [this] { ran << QStringLiteral("open"); };
        c.modifyChart = [this] { ran << QStringLiteral("modify"); };
        c.closeChart = [this] { ran << QStringLiteral("close"); };
        c.saveChart = [this] { ran << QStringLiteral("save"); };
        c.saveChartAs = [this] { ran << QStringLiteral("saveAs"); };
        c.exit = [this] { ran << QStringLiteral("exit"); };
        // The index is part of the record, so a test can tell which layout was asked for: 1 gives
        // "layout1".
        c.switchLayout = [this](int i) { ran << QStringLiteral("layout%1").arg(i); };
        c.saveDesign = [this] { ran << QStringLiteral("saveDesign"); };
        return c;
    }
};

// Id, position and size are fixed because the checks here turn on the type and properties alone.
DesignObject object(const QString& type, const Json& properties = Json::object())
{
    return DesignObject(QStringLiteral("o"), type, 0, 0, 10, 10, 0, properties);
}

// An active chart with two layouts and everything else at its default: no sync, nothing unsaved,
// no page objects.
MenuState chartState()
{
    MenuState state;
    state.chartActive = true;
    state.layoutNames = {QStringLiteral("Rasi"), QStringLiteral("KP")};
    return state;
}

TEST(MenuModel, WithoutAChartFileHasTheFixedEntriesAndToolsEndAtRisingSetting)
{
    Screens screens;
    Calls calls;
    const auto menus = buildMenus(false, MenuState {}, calls.commands(), screens.screens());
    EXPECT_EQ(keys(menus), (QStringList {"file", "numerology", "tools", "help"}));
    const auto& file = menus[0].children;
    EXPECT_EQ(labels(file),
        (QStringList {"New Chart   Ctrl+N", "Open Chart   Ctrl+O", "Save Chart As…", "_divider", "Exit"}));
    // Dividers are ordinary entries in the list, told apart by their key and by being disabled.
    EXPECT_FALSE(file[3].enabled);
    EXPECT_EQ(menus[2].children.back().label, QStringLiteral("Rising/Setting"));
    EXPECT_EQ(labels(menus[3].children), (QStringList {"Help topics", "Replay Tour"}));

    // The entry is listed without a chart, but running it must not reach the save command.
    findEntry(file, QStringLiteral("saveChartAs"))->action();
    EXPECT_TRUE(calls.ran.isEmpty());
    file[0].action();
    // Exit is last in the file menu, and ran shows that the two actions above reached their own
    // commands and nothing more.
    file.back().action();
    EXPECT_EQ(calls.ran, (QStringList {"new", "exit"}));
}

TEST(MenuModel, AChartAddsItsCommandsPrintingLayoutsAndDesignEntries)
{
    Screens screens;
    Calls calls;
    // The chart menu is second when a chart is active, which moves numerology, tools and help one
    // place on from the test above.
    const auto menus = buildMenus(false, chartState(), calls.commands(), screens.screens());
    EXPECT_EQ(keys(menus), (QStringList {"file", "chart", "numerology", "tools", "help"}));
    // Without a drive the chart's own commands are there; the cloud entries are not.
    EXPECT_EQ(keys(menus[0].children),
        (QStringList {"newChart", "openChart", "modiyChart", "closeChart", "saveChart", "saveChartAs", "_divider",
            "printLayouts", "print", "movementPrint", "_divider", "exit"}));
    EXPECT_EQ(
        findEntry(menus[0].children, QStringLiteral("movementPrint"))->label, QStringLiteral("Print Movement Chart"));
    findEntry(menus[0].children, QStringLiteral("saveChart"))->action();
    findEntry(menus[0].children, QStringLiteral("closeChart"))->action();
    EXPECT_EQ(calls.ran, (QStringList {"save", "close"}));
    // Clears the earlier commands so that the next comparison sees the layout switch alone.
    calls.ran.clear();
    EXPECT_EQ(labels(menus[1].children), (QStringList {"Rasi", "KP"}));
    // The chart menu lists the layouts by name, and the position is what reaches the command: the
    // second entry, KP, switches to layout 1.
    menus[1].children[1].action();
    EXPECT_EQ(calls.ran, (QStringList {"layout1"}));
    const auto& tools = menus[3].children;
    EXPECT_EQ(labels(tools).mid(tools.size() - 3), (QStringList {"_divider", "Design Mode", "Print Layout Design"}));
    tools.back().action();
    EXPECT_EQ(screens.opened, (QStringList {"uiPrintLayoutDesign|"}));
    // The same entry that did nothing without a chart now runs its command.
    findEntry(menus[0].children, QStringLiteral("saveChartAs"))->action();
    EXPECT_EQ(calls.ran.last(), QStringLiteral("saveAs"));
}

TEST(MenuModel, AReadySyncAddsCloudEntriesAndTheChartCommands)
{
    Screens screens;
    Calls calls;
    // A sync in progress must change whether the cloud entries are enabled, not which entries are
    // listed.
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        MenuState state = chartState();
        state.syncReady = true;
        state.syncBusy = busy;
        // Copies the children on purpose: the menus are a temporary that ends with this statement,
        // so a reference into them would dangle.
        const auto file = buildMenus(false, state, calls.commands(), screens.screens())[0].children;
        EXPECT_EQ(labels(file).mid(0, 8),
            (QStringList {"New Chart   Ctrl+N", "Open Chart   Ctrl+O", "Open from Cloud", "Modify Chart   Ctrl+M",
                "Close Chart", "Save Chart   Ctrl+S", "Import Charts to Cloud", "Save Chart As…"}))
            << labels(file).join(',').toStdString();
        EXPECT_EQ(findEntry(file, QStringLiteral("syncOpenCloud"))->enabled, !busy);
        EXPECT_EQ(findEntry(file, QStringLiteral("syncBulkImport"))->enabled, !busy);
        // A busy sync blocks the cloud entries but not the chart's own commands.
        EXPECT_TRUE(findEntry(file, QStringLiteral("closeChart"))->enabled);
        // Only the cloud entries carry an icon, each one of the shipped set.
        for (const MenuEntry& entry : file) {
            SCOPED_TRACE(entry.key.toStdString());
            const QString icon = entry.key == QLatin1String("syncOpenCloud") ? QStringLiteral("cloud_download")
                : entry.key == QLatin1String("syncBulkImport")               ? QStringLiteral("playlist_add")
                                                                             : QString();
            EXPECT_EQ(entry.icon, icon);
            if (!icon.isEmpty()) {
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/icons/material/%1.svg").arg(icon)));
            }
        }
    }
    // The cloud entries depend on the sync alone, so they appear without a chart, while modify,
    // close and save do not.
    MenuState noChart;
    noChart.syncReady = true;
    EXPECT_EQ(keys(buildMenus(false, noChart, calls.commands(), screens.screens())[0].children),
        (QStringList {"newChart", "openChart", "syncOpenCloud", "syncBulkImport", "saveChartAs", "_divider", "exit"}));
}

TEST(MenuModel, UnregisteredScreensAreLeftOutWithTheirDividersAndMenus)
{
    Screens screens;
    // The list takes out every numerology and help screen, so those two menus have nothing left
    // and must vanish. It also removes the printing and design entries, so their dividers must go
    // as well.
    screens.missing = {"printLayouts", "print", "movementPrint", "numDateCalculator", "numNameCalculator", "numPyramid",
        "numNameCompare", "numDateCompatibility", "numNumberCalculator", "ayanamsaCalculator", "help", "tourReplay",
        "designMode", "uiPrintLayoutDesign"};
    Calls calls;
    const auto menus = buildMenus(false, chartState(), calls.commands(), screens.screens());
    EXPECT_EQ(keys(menus), (QStringList {"file", "chart", "tools"}));
    // One divider is left, the one before exit; the printing group took its own with it.
    EXPECT_EQ(keys(menus[0].children),
        (QStringList {
            "newChart", "openChart", "modiyChart", "closeChart", "saveChart", "saveChartAs", "_divider", "exit"}));
    // Four tools remain ahead of the divider, so it stands at index 4 and the next group starts
    // right after it.
    EXPECT_EQ(keys(menus[2].children).mid(4, 2), (QStringList {"_divider", "ghatiCalculator"}));
    // With both design entries gone, no divider may trail at the end of the menu.
    EXPECT_EQ(menus[2].children.back().key, QStringLiteral("risingSetting"));
}

TEST(MenuModel, DesignVariantSavesOnlyWhileDirtyAndNotSaving)
{
    Screens screens;
    struct Case {
        bool dirty;
        bool saving;
        const char* key;
        bool enabled;
    };
    // Unsaved changes switch the key from uiUpdateDesign to uiUpdateDesign2. A save in progress
    // keeps the second key but disables the entry.
    for (const Case c : {Case {false, false, "uiUpdateDesign", false}, Case {true, false, "uiUpdateDesign2", true},
             Case {true, true, "uiUpdateDesign2", false}}) {
        SCOPED_TRACE(c.key);
        Calls calls;
        MenuState state = chartState();
        state.designDirty = c.dirty;
        state.designSaving = c.saving;
        const auto menus = buildMenus(true, state, calls.commands(), screens.screens());
        // The design variant is one flat row: help, the tour, saving and exit are entries of their
        // own here, not children of a menu.
        EXPECT_EQ(keys(menus), (QStringList {"help", "tourReplay", "chart", c.key, "exitDesignMode"}));
        EXPECT_EQ(menus[0].label, QStringLiteral("Help"));
        EXPECT_EQ(labels(menus[2].children),
            (QStringList {"Rasi", "KP", "_divider", "New Layout", "Rename Layout", "_divider", "Delete Layout"}));
        EXPECT_EQ(menus[3].enabled, c.enabled);
        EXPECT_EQ(menus[4].label, QStringLiteral("Exit Design Mode"));
        // Run even when the entry is disabled, to show that the action itself holds back and does
        // not rely on the view to block it.
        menus[3].action();
        EXPECT_EQ(calls.ran.contains(QStringLiteral("saveDesign")), c.enabled);
        // Help opens at the design topic here, passed as the argument after the bar.
        menus[0].action();
        EXPECT_EQ(screens.opened.last(), QStringLiteral("help|design"));
    }
}

TEST(MenuModel, RotatableAndVarshaphalaObjectsEnableTheirToolButtons)
{
    struct Case {
        const char* name;
        QList<DesignObject> objects;
        bool chart;
        bool rotate;
        bool varshaphala;
    };
    // Rotation needs both a fitting type and sourceType 2: the value 1, a missing key or another
    // type is not enough. The last row has both objects but no chart, and the missing chart wins.
    const Case cases[] = {
        {"nadi 2", {object("NadiWidget", {{"sourceType", 2}})}, true, true, false},
        {"kp 2", {object("KPObjectWidget", {{"sourceType", 2}})}, true, true, false},
        {"cuspal 2", {object("CuspalLinksObjectWidget", {{"sourceType", 2}})}, true, true, false},
        {"nadi 1", {object("NadiWidget", {{"sourceType", 1}})}, true, false, false},
        {"nadi without key", {object("NadiWidget")}, true, false, false},
        {"other kind with 2", {object("VedicObjectWidget", {{"sourceType", 2}})}, true, false, false},
        {"varshaphala among others", {object("VedicObjectWidget"), object("VarshaphalaObjectWidget")}, true, false,
            true},
        {"no chart", {object("NadiWidget", {{"sourceType", 2}}), object("VarshaphalaObjectWidget")}, false, false,
            false},
    };
    Screens screens;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuState state;
        state.chartActive = c.chart;
        state.pageObjects = c.objects;
        EXPECT_EQ(pageHasRotatableObject(state), c.rotate);
        EXPECT_EQ(pageHasVarshaphalaObject(state), c.varshaphala);
        const auto buttons = buildToolButtons(state, screens.screens());
        // The count is asserted because the lines below index the list. The first two places
        // belong to the Varshaphal year and rotation.
        ASSERT_EQ(buttons.size(), 8u);
        EXPECT_EQ(buttons[0].enabled, c.varshaphala);
        EXPECT_EQ(buttons[1].enabled, c.rotate);
    }
}

TEST(MenuModel, ToolButtonsOneToFiveNeedAChart)
{
    Screens screens;
    for (const bool chart : {false, true}) {
        SCOPED_TRACE(chart);
        MenuState state;
        state.chartActive = chart;
        const auto buttons = buildToolButtons(state, screens.screens());
        QStringList order;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            order << buttons[i].key;
            // The first two buttons also depend on the page's objects and are covered by the test
            // above. Indexes 2 to 4 follow the chart; from 5 on the buttons are enabled either
            // way.
            if (i >= 2) {
                EXPECT_EQ(buttons[i].enabled, i >= 5 || chart) << i;
            }
        }
        EXPECT_EQ(order,
            (QStringList {"varshphalYear", "rotateOn", "rulingPlanets", "vimsottariDasa", "timebar", "defaultLocation",
                "chartingType", "changeLanguage"}));
    }
    // An unregistered screen loses its button altogether instead of leaving a disabled one.
    screens.missing = {"timebar"};
    EXPECT_EQ(buildToolButtons(MenuState {}, screens.screens()).size(), 7u);
}

TEST(MenuModel, EachToolHasItsOwnIconAndADisabledOneSaysWhatItWaitsFor)
{
    Screens screens;
    const DesignObject nadi = object(QStringLiteral("NadiWidget"), Json::object({{"sourceType", 2}}));
    const DesignObject annual = object(QStringLiteral("VarshaphalaObjectWidget"));
    struct Case {
        const char* name;
        bool chart;
        QList<DesignObject> objects;
        QStringList tooltips; // the first five tools'; the last three never wait
    };
    // Without a chart the first two tools ask for a chart, not for a page object. Once a chart is
    // open they name the object they need, and the other three are ready.
    const Case cases[] = {
        {"no chart", false, {},
            {"Varshaphal Year: open a chart to use it", "Rotate: open a chart to use it",
                "Ruling Planets: open a chart to use it", "Vimshottari Dasa: open a chart to use it",
                "Timebar: open a chart to use it"}},
        {"a page without either object", true, {},
            {"Varshaphal Year: needs a page with a Varshaphala object",
                "Rotate: needs a page with a Nadi, KP or cuspal links object on the rotated chart", "Ruling Planets",
                "Vimshottari Dasa", "Timebar"}},
        {"a page with both", true, {nadi, annual},
            {"Varshaphal Year", "Rotate", "Ruling Planets", "Vimshottari Dasa", "Timebar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuState state;
        state.chartActive = c.chart;
        state.pageObjects = c.objects;
        const auto buttons = buildToolButtons(state, screens.screens());
        ASSERT_EQ(buttons.size(), 8u);
        QStringList tooltips;
        QSet<QString> icons;
        for (const ToolButtonEntry& button : buttons) {
            tooltips << button.tooltip;
            // Ties the two together in both directions: an enabled button shows its bare label,
            // and a disabled one must show something longer than that.
            EXPECT_EQ(button.tooltip == button.label, button.enabled) << button.key.toStdString();
            EXPECT_FALSE(button.icon.isEmpty());
            icons.insert(button.icon);
        }
        EXPECT_EQ(tooltips.mid(0, 5), c.tooltips);
        EXPECT_EQ(tooltips.mid(5), (QStringList {"Set Default Location", "Charting Type", "Change Language"}));
        // The set drops repeats, so eight icons for eight buttons means that no two share one.
        EXPECT_EQ(icons.size(), 8);
    }
}

// Fills the prompts that the services need in a test that is not about dialogs. A save prompt is
// answered with cancel, and messages and notices are dropped.
class SilentPrompts : public DocumentPrompts {
public:
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::cancel; }
    void showMessage(const QString&, const QString&, const QString&) override { }
    void showNotice(const QString&, std::chrono::milliseconds) override { }
};

TEST(MenuState, PageObjectsFollowTheActiveChartsStoredView)
{
    test::LayoutControllerFolder layouts(2);
    DesignDocumentController& controller = layouts.loadController({});
    MemoryPreferences preferences;
    FakeFileChooser chooser;
    SilentPrompts prompts;
    CurrentChartAnalysis analysis;
    DocumentServices services;
    // The services hold addresses of these locals. They are declared before docs and so destroyed
    // after it, which keeps the pointers valid for as long as docs lives.
    services.preferences = &preferences;
    services.fileChooser = &chooser;
    services.prompts = &prompts;
    services.analysis = &analysis;
    OpenDocuments docs(std::move(services));
    // With no document open there is no active chart, and the result is an empty list.
    EXPECT_TRUE(activeChartPageObjects(docs, controller).isEmpty());
    // The test keeps its own pointer to the record it puts in the document, so changing the view
    // further down also changes what the document shows.
    auto chart = std::make_shared<ChartRecord>(test::delhiChart());
    chart->view.layout = 1;
    docs.addDocument(newOpenDocument(chart, chart->id));
    const MenuState state = menuStateOf(docs, controller, true, false, false);
    EXPECT_TRUE(state.chartActive);
    EXPECT_EQ(state.layoutNames, (QStringList {"a", "b"}));
    // The stored view selects layout 1 and leaves the page alone, so the objects expected are
    // those of that layout's first page.
    EXPECT_EQ(state.pageObjects, controller.mainLayouts()[1].pages[0].objects);
    EXPECT_EQ(state.pageObjects.size(), 2);
    // Only two layouts exist. An index past them gives no objects; it is not moved to the nearest
    // layout here.
    chart->view.layout = 5;
    EXPECT_TRUE(activeChartPageObjects(docs, controller).isEmpty());
}

TEST(MenuModel, NeighbourDocumentWrapsAround)
{
    const QStringList three {"a", "b", "c"};
    // Steps past either end wrap: from c, index 2, one step on gives 0, and from a one step back
    // gives 2.
    EXPECT_EQ(neighbourDocumentIndex(three, "c", 1), 0);
    EXPECT_EQ(neighbourDocumentIndex(three, "a", -1), 2);
    EXPECT_EQ(neighbourDocumentIndex(three, "a", 1), 1);
    // An id that is not in the list starts from the edge: forward gives the first document,
    // backward the last.
    EXPECT_EQ(neighbourDocumentIndex(three, "x", 1), 0);
    EXPECT_EQ(neighbourDocumentIndex(three, "x", -1), 2);
    // A single document has no neighbour to move to, so it gives -1 just as an empty list does,
    // not its own index.
    EXPECT_EQ(neighbourDocumentIndex({"a"}, "a", 1), -1);
    EXPECT_EQ(neighbourDocumentIndex({}, "", -1), -1);
}

} // namespace
} // namespace kelvora

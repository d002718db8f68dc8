/*
 * Checks on a real birth-chart page which objects follow the document font settings and when they
 * are fitted again. The fixture opens a new document on the main screen with a ready analysis, and
 * its helpers read the laid-out tree: the auto-fit boxes without fixed settings, the families
 * drawn inside them and the number of searches each box has made. A test changes the global
 * settings, sends a notice through the refresh toggle, a dialog save, a button or a chart
 * activation, and reads the tree again. Reading runs the pending events first, since a notice may
 * only schedule the new layout.
 */
#include <memory>
#include <set>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "common/view_refresh.h"
#include "documents/view/document_page_view.h"
#include "documents/view/main_screen.h"
#include "documents/view/main_screen_fixture.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/south_chart_painter.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"
#include "settings_ui/settings_apply.h"
#include "settings_ui/view/change_font_button.h"
#include "settings_ui/view/quick_panels.h"
#include "support/delhi_analysis.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The name the font service draws `family` under (the family itself until local files serve it).
QString served(const QString& family)
{
    // Expected families go through this function as well, so a comparison holds whether or not
    // local files already serve the family under another name.
    return fontService().styleForFamily(family, 400, FontStyle::normal).fontFamily.value_or(QString());
}

// The birth-chart page of new charts over the shipped layouts, every chart showing the Delhi analysis.
class DocumentFontScopeTest : public MainScreenFixture {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        globalSettings() = newSettings();
        controller->load();
        installProgramObjectViews(registry);
        MainScreenParts parts;
        parts.registry = &registry;
        parts.compute = [](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
            // Answers within the call, so the page has its analysis without waiting for a worker.
            done(delhiAnalysis(), nullptr);
        };
        showScreen(std::move(parts), 1400);
        first = openNew(QStringLiteral("First"));
        // A fatal failure in SetUp keeps the test body from running, so surface() below is reached
        // only with a page on screen.
        ASSERT_EQ(screen->bodyState(), BodyState::page);
    }
    void TearDown() override
    {
        MainScreenFixture::TearDown();
        // The global settings outlive the test, and these tests change the font, the sizes and the
        // chart style.
        globalSettings() = newSettings();
    }

    // Follows the chain without null checks, so a page must be the body shown, as SetUp asserts.
    LayoutSurface& surface() const { return *screen->pageArea()->page()->viewport()->surface(); }

    // The page laid out as it is drawn next, after what the notifications started has run.
    const LaidOutNode& laidPage()
    {
        // A changed setting shows in the tree only once the queued work has run. Fetch the tree
        // again after each change instead of keeping an earlier reference.
        QCoreApplication::processEvents();
        const LaidOutNode* laid = surface().laidOut();
        EXPECT_TRUE(laid);
        return *laid;
    }

    // The fit boxes of the scoped objects (those taking the document font, not fixed settings).
    std::vector<std::shared_ptr<AutoFitMemory>> scopedBoxes()
    {
        std::vector<std::shared_ptr<AutoFitMemory>> boxes;
        forEachNode(*laidPage().node, [&](const LayoutNode& node) {
            // A box with fitSettings of its own is fixed and does not follow the document font.
            // The memory is shared, so holding it here lets a test see later whether the page
            // still uses the same object.
            if (node.kind == LayoutKind::autoFit && !node.fitSettings && node.fitMemory) {
                boxes.push_back(node.fitMemory);
            }
        });
        EXPECT_GE(boxes.size(), 3u) << "the rasi, the navamsa and the positions table";
        return boxes;
    }
    static std::vector<int> searches(const std::vector<std::shared_ptr<AutoFitMemory>>& boxes)
    {
        // Copies the numbers out, because the boxes go on counting; comparing a box with itself
        // later would show no difference.
        std::vector<int> counts;
        for (const auto& box : boxes) {
            counts.push_back(box->searches);
        }
        return counts;
    }

    // The families the page's fitted texts are drawn in: every text run below a scoped box, and the
    // family each box lends to the chart painters inside it.
    std::set<QString> fittedFamilies()
    {
        std::set<QString> families;
        // A lambda cannot name itself, so it is passed in as its own first argument. The explicit
        // void return type is needed for the recursive call to compile.
        const auto visit = [&](const auto& self, const LaidOutNode& laid, bool fitted) -> void {
            // Once inside a scoped box everything below counts as fitted, even a nested box that
            // has fixed settings.
            const bool scoped = fitted || (laid.node->kind == LayoutKind::autoFit && !laid.node->fitSettings);
            if (scoped && laid.node->kind == LayoutKind::paragraph) {
                for (const StyledRun& run : flattenSpan(laid.text)) {
                    // Blank runs and icon glyphs are left out: the first show nothing and the
                    // second use an icon family whatever the document font is.
                    if (!run.text.trimmed().isEmpty() && !isIconFamily(run.style.fontFamily.value_or(QString()))) {
                        families.insert(run.style.fontFamily.value_or(QString()));
                    }
                }
            }
            for (const LaidOutNode& child : laid.children) {
                self(self, child, scoped);
            }
        };
        visit(visit, laidPage(), false);
        for (const auto& box : scopedBoxes()) {
            // Charts are painted, not laid out as paragraphs, so their family is read from the
            // box's last fit. A box that has no state yet contributes nothing.
            if (box->state) {
                families.insert(served(box->state->settings.fontFamily));
            }
        }
        return families;
    }

    SettingsServices settingsServices()
    {
        SettingsServices services;
        services.preferences = &preferences;
        services.activeChart = &documents->activeChart();
        // The loader does nothing, so a font change goes through here without fetching any file.
        services.loadFont = [](const QString&) {};
        return services;
    }
    // What the settings dialog's Save applies once it has stored `working`.
    void saveInDialog(const AppSettings& working)
    {
        // The change is classified by comparing `working` with the settings still in force.
        // Callers must therefore edit a copy; editing globalSettings() first would leave no
        // difference to apply.
        applySavedSettings(classifySettingsChange(globalSettings(), working), settingsServices());
    }

    ObjectKindRegistry registry;
    std::shared_ptr<OpenDocument> first;
};

// How many chart diagrams of each style the page draws.
std::pair<int, int> northAndSouthCharts(const LaidOutNode& root)
{
    std::pair<int, int> counts;
    forEachNode(*root.node, [&](const LayoutNode& node) {
        // A node without a painter gives a null pointer, which both casts pass over, so it counts
        // for neither style.
        if (dynamic_cast<const NorthChartPainter*>(node.painter.get())) {
            ++counts.first;
        } else if (dynamic_cast<const SouthChartPainter*>(node.painter.get())) {
            ++counts.second;
        }
    });
    return counts;
}

} // namespace

TEST_F(DocumentFontScopeTest, AStoredFamilyTheServiceDoesNotKnowIsDrawnAsRoboto)
{
    globalSettings().documentFontFamily = QStringLiteral("Lato");
    // Writing to the global settings announces nothing by itself; the flip makes the page lay
    // itself out again.
    flipViewRefreshToggle();
    EXPECT_EQ(fittedFamilies(), std::set<QString> {served(QStringLiteral("Lato"))});

    // Starting from Lato shows that the unknown name really falls back to Roboto and does not just
    // keep the family drawn before.
    globalSettings().documentFontFamily = QStringLiteral("No Such Family 7");
    flipViewRefreshToggle();
    EXPECT_EQ(fittedFamilies(), std::set<QString> {served(QStringLiteral("Roboto"))});
}

TEST_F(DocumentFontScopeTest, ANewMinimumSizeRefitsEveryScopedObjectAndAPrintHeaderNone)
{
    const auto boxes = scopedBoxes();
    // The search counts before any change are the baseline for both halves of the test.
    const std::vector<int> fitted = searches(boxes);

    AppSettings header = globalSettings();
    header.printHeader = QStringLiteral("Kelvora test header");
    saveInDialog(header);
    // Equal counts mean the saved header caused no new size search in any box.
    EXPECT_EQ(searches(scopedBoxes()), fitted);
    // Laid out again for other reasons, the boxes keep what they found while the four values stay.
    flipViewRefreshToggle();
    EXPECT_EQ(searches(scopedBoxes()), fitted);

    AppSettings smaller = globalSettings();
    smaller.minimumFontSize = 7;
    saveInDialog(smaller);
    const auto after = scopedBoxes();
    // Asserted before the loop, which indexes both lists with the same i.
    ASSERT_EQ(after.size(), boxes.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i], boxes[i]); // the same objects, not rebuilt ones
        // Only growth is required, as the number of searches one refit takes is not fixed here.
        EXPECT_GT(after[i]->searches, fitted[i]);
        ASSERT_TRUE(after[i]->state);
        EXPECT_EQ(after[i]->state->settings.minimumFontSize, 7);
    }
}

TEST_F(DocumentFontScopeTest, ActivatingAnotherChartRenewsTheSettingsOfEveryScopedObject)
{
    // Opening the second document makes it the active one, so activating the first below is a real
    // change of chart.
    const auto second = openNew(QStringLiteral("Second"));
    const std::vector<int> fitted = searches(scopedBoxes());
    // Changed without a notice of its own: the next chart activation must bring it in.
    globalSettings().maximumFontSize = 17;
    documents->activateDocument(first);
    ASSERT_EQ(documents->activeChart().value(), first->chart);
    const auto boxes = scopedBoxes();
    ASSERT_EQ(boxes.size(), fitted.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(boxes[i]->state);
        // The limit of 17 was set silently, so finding it in every box shows that the activation
        // itself renewed the settings.
        EXPECT_EQ(boxes[i]->state->settings.maximumFontSize, 17);
        EXPECT_GT(boxes[i]->searches, 0);
    }
}

TEST_F(DocumentFontScopeTest, AFontChangeRepaintsTheBirthChartPageInTheNewFamily)
{
    ASSERT_EQ(fittedFamilies(), std::set<QString> {served(QStringLiteral("Roboto"))});
    ChangeFontButton button(
        settingsServices(), [](QWidget*, const QString&) { return std::optional<QString>(QStringLiteral("Lato")); });
    // Goes through the button's whole path, from the store to the refresh, and not through a
    // direct write to the settings.
    button.changeDocumentFont();
    EXPECT_EQ(fittedFamilies(), std::set<QString> {served(QStringLiteral("Lato"))});
}

TEST_F(DocumentFontScopeTest, TheNorthIndianChartingTypeRedrawsTheOpenPageWithTheNorthChart)
{
    // Set explicitly, so the starting style does not depend on what new settings hold.
    globalSettings().chartType = ChartStyle::southIndian;
    flipViewRefreshToggle();
    const auto [northBefore, southBefore] = northAndSouthCharts(laidPage());
    EXPECT_EQ(northBefore, 0);
    // At least the rasi and the navamsa.
    EXPECT_GE(southBefore, 2);

    QuickPanelServices services;
    services.preferences = &preferences;
    services.activeChart = &documents->activeChart();
    ChartingTypePanel panel(services, [] {});
    // One click stores the style and refreshes the views; the open page has to follow without
    // being reopened.
    panel.choice(QStringLiteral("northIndian"))->click();
    const auto [north, south] = northAndSouthCharts(laidPage());
    // Every south chart has been replaced by exactly one north chart: with two before, two north
    // and no south must be found.
    EXPECT_EQ(north, southBefore);
    EXPECT_EQ(south, 0);
}

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "dasa/dasa_range.h"
#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "dialogs/view/dasa_range_dialog.h"
#include "documents/design_layouts.h"
#include "documents/view/design_screen.h"
#include "documents/view/print_layout_designer.h"
#include "objects/object_kinds.h"
#include "objects/view/design_canvas.h"
#include "objects/view/object_palette.h"
#include "printing/print_bundle_store.h"
#include "printing/view/print_bundle_chooser.h"
#include "printing/view/print_bundle_editor.h"
#include "printing/view/print_preview_pager.h"
#include "printing/view/print_preview_panel.h"
#include "program_initial_state_screens.h"
#include "settings/translation_service.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

PageLayout layoutNamed(const char* id, const char* fixedReport = nullptr)
{
    Json layout = {{"id", id}, {"name", id},
        {"pages", Json::array({{{"id", std::string(id) + "-p"}, {"name", "P1"}, {"widgets", Json::array()}}})}};
    if (fixedReport) {
        layout["fixedReport"] = fixedReport;
    }
    return pageLayoutFromJson(layout);
}

} // namespace

// The print design screen of the program, asked for a selected layout beyond the list, works on the
// last layout, or on the first editable one when the last is a fixed report; the document's own
// layouts and the design-editing flag are given back as they were. Layouts that are all fixed
// reports gain one editable layout: documents/view/design_screen_test.cpp
// (`AllFixedReportsGiveOneNewLayoutInTheWorkingCopyOnly`).
TEST(ProgramInitialPrintState, ThePrintDesignerSelectsTheClampedLayoutUnlessItIsAFixedReport)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const struct {
            const char* third;
            const char* thirdReport;
            int selected;
        } cases[] = {{"c", nullptr, 2}, {"dasa", "vimshottariDasa", 0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.third);
            DesignDocumentController& document = main.controller();
            document.replacePrintLayouts({layoutNamed("a"), layoutNamed("b"), layoutNamed(c.third, c.thirdReport)}, 7);
            const bool editingBefore = designEditingActive();
            openRegistered<PrintLayoutDesigner>(
                window, QStringLiteral("uiPrintLayoutDesign"), [&](PrintLayoutDesigner& designer) {
                    const DesignDocumentController& working = designer.workingController();
                    ASSERT_EQ(working.printLayouts().size(), 3) << "an editable layout is there: none added";
                    EXPECT_EQ(working.currentPrintLayout(), c.selected);
                    EXPECT_EQ(working.printLayouts().at(c.selected).id, QLatin1String(c.selected == 2 ? c.third : "a"));
                    EXPECT_EQ(working.mode(), DesignMode::print);
                    EXPECT_EQ(activeDesignerController(), &working);
                    EXPECT_TRUE(designEditingActive());
                    EXPECT_NE(&working, &document) << "a working copy";
                });
            ASSERT_TRUE(waitFor([&] { return !shownScreen<PrintLayoutDesigner>(window); }, 5000));
            EXPECT_EQ(designEditingActive(), editingBefore);
            EXPECT_EQ(document.printLayouts().size(), 3);
        }
    });
}

// The design editor opens on the chart's page with nothing selected, no guide or band shown and
// its palette at (20, 20), and holds the design-editing flag while it is open.
TEST(ProgramInitialPrintState, TheDesignEditorStartsWithoutASelectionAndItsPaletteAtTheCorner)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        openRegistered<DesignScreen>(window, QStringLiteral("designMode"), [&](DesignScreen& design) {
            DesignPageArea* area = design.pageArea();
            ASSERT_NE(area, nullptr);
            ASSERT_NE(area->canvas(), nullptr);
            EXPECT_TRUE(area->canvas()->selectedIds().isEmpty());
            EXPECT_FALSE(area->canvas()->guideObjectId());
            EXPECT_FALSE(area->canvas()->bandRect());
            EXPECT_EQ(&area->canvas()->controller(), &main.controller());
            EXPECT_EQ(area->canvas()->accessibleName(), QStringLiteral("Design canvas")) << "its focus node's label";
            EXPECT_EQ(area->canvas()->propertyPanel(), nullptr) << "nothing selected, no property panel";
            ASSERT_NE(area->palette(), nullptr);
            EXPECT_EQ(area->palette()->position(), QPointF(20, 20));
            EXPECT_TRUE(designEditingActive());
        });
    });
}

// The layout print of the File menu opens maximised and idle on the document's selected print
// layout (the dialog's own rule; the window keeps no selection of its own), and its pager on the
// first page, "1" in its page field, at the fit scale with nothing panned.
TEST(ProgramInitialPrintState, TheChartPrintWindowStartsMaximisedOnTheFirstLayoutAndPage)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const int current = main.controller().currentPrintLayout();
        bool driven = false;
        whenShown<PrintPreviewPanel>(window, [&](PrintPreviewPanel& panel) {
            const auto finished = qScopeGuard([&] { driven = true; });
            EXPECT_TRUE(panel.isMaximised());
            EXPECT_EQ(panel.size(), printDialogRect(window.size(), true).size()) << "the whole window";
            auto* layouts = panel.findChild<QComboBox*>(QStringLiteral("chart-preview-layout"));
            ASSERT_TRUE(layouts);
            EXPECT_EQ(layouts->currentIndex(), current) << "the layout the document has selected";
            EXPECT_EQ(panel.printCopy().currentPrintLayout(), current);
            ASSERT_TRUE(waitFor([&] { return panel.pager() && panel.pager()->imageLoaded(); }));
            EXPECT_FALSE(panel.isBusy());
            PrintPreviewPager& pager = *panel.pager();
            EXPECT_EQ(pager.pageIndex(), 0);
            EXPECT_EQ(pager.findChild<QLineEdit*>(QStringLiteral("chart-page-number"))->text(), QStringLiteral("1"));
            EXPECT_EQ(pager.scale(), 1.0);
            EXPECT_EQ(pager.view()->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(pager.view()->verticalScrollBar()->value(), 0);
        });
        ASSERT_TRUE(clickFileMenuEntry(main, QStringLiteral("printLayouts")));
        ASSERT_TRUE(waitFor([&] { return driven; }));
    });
}

// The bundle print loads the saved bundles at once and chooses the first; the editor of a new
// bundle starts with an empty name, an empty search and every print layout offered, none chosen.
// A file that does not read shows the load failure, and Retry reads it again.
TEST(ProgramInitialPrintState, TheBundlePrintLoadsTheBundlesAndChoosesTheFirst)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const PrintBundleStore store;
        const QList<PrintBundle> saved = store.loadPrintBundles();
        ASSERT_GE(saved.size(), 2) << "the bundles the program ships";

        openRegistered<PrintPreviewPanel>(window, QStringLiteral("print"), [&](PrintPreviewPanel& panel) {
            auto* chooser = panel.findChild<PrintBundleChooser*>();
            ASSERT_TRUE(chooser);
            EXPECT_FALSE(chooser->loading());
            EXPECT_TRUE(chooser->errorText().isEmpty());
            ASSERT_EQ(chooser->bundles().size(), saved.size());
            EXPECT_EQ(chooser->selectedId(), saved.first().id);
            EXPECT_EQ(chooser->selection()->currentText(), saved.first().name);
            EXPECT_TRUE(panel.isMaximised());

            bool edited = false;
            QTimer::singleShot(0, &panel, [&] {
                ASSERT_TRUE(waitFor([&] { return visibleTopLevel<PrintBundleEditor>() != nullptr; }, 5000));
                PrintBundleEditor& editor = *visibleTopLevel<PrintBundleEditor>();
                edited = true;
                EXPECT_EQ(editor.nameField()->text(), QString());
                EXPECT_EQ(editor.filterField()->text(), QString());
                EXPECT_TRUE(editor.printOrder().isEmpty());
                const auto rows = editor.availableRows();
                EXPECT_EQ(rows.size(), panel.printCopy().printLayouts().size());
                EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.checked; }));
                editor.reject();
            });
            chooser->newButton()->click();
            EXPECT_TRUE(edited);
            EXPECT_EQ(chooser->bundles().size(), saved.size()) << "a cancelled editor saves nothing";
        });

        writeFile(store.printBundleFile(), "{");
        // Once Retry has read the file, the bundle print runs in the load panel's place.
        std::optional<QString> chosenAfterRetry;
        QTimer after;
        QObject::connect(&after, &QTimer::timeout, [&] {
            if (auto* panel = shownScreen<PrintPreviewPanel>(window)) {
                after.stop();
                if (auto* chooser = panel->findChild<PrintBundleChooser*>()) {
                    chosenAfterRetry = chooser->selectedId();
                }
                panel->reject();
            }
        });
        after.start(20);
        openRegistered<PrintBundleLoadPanel>(window, QStringLiteral("print"), [&](PrintBundleLoadPanel& load) {
            EXPECT_EQ(
                load.message(), QStringLiteral("Could not load saved print bundles. Retry to load the file safely."));
            store.savePrintBundles(saved);
            load.retryButton()->click();
            EXPECT_TRUE(waitFor([&] { return !load.isVisible(); }, 5000)) << "accepted once loaded";
        });
        ASSERT_TRUE(waitFor([&] { return chosenAfterRetry.has_value(); }, 10000));
        EXPECT_EQ(chosenAfterRetry, saved.first().id);
    });
}

// Every design object kind is registered once and offered in the editor's palette under its
// title. Checked elsewhere: the image's three sample pictures (design/view/property_panel_test.cpp),
// the mounted-view count a chart view raises and gives back (shell/view/preparing_view_overlay_test.cpp
// and the screen release test of this folder).
TEST(ProgramInitialPrintState, TheDesignPaletteOffersTheFourteenObjectKinds)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        const struct {
            const char* typeName;
            const char* titleKey;
        } kinds[] = {{"TransitStringWidget", "uiTransitStrings"}, {"VarshaphalaStringWidget", "uiVarshaphalaStrings"},
            {"NatalStringWidget", "uiNatalStrings"}, {"TextWidget", "uiText"}, {"DasaObjectWidget", "currentDasaTable"},
            {"VarshaphalaObjectWidget", "uiVarshaphalaObject"}, {"VedicObjectWidget", "uiVedicObject"},
            {"CuspalLinksObjectWidget", "uiCuspalLinksObject"}, {"KPObjectWidget", "uiKPObject"},
            {"ImageWidget", "uiImage"}};
        const auto& entries = objectKindRegistry().entries();
        EXPECT_EQ(entries.size(), 14u);
        openRegistered<DesignScreen>(window, QStringLiteral("designMode"), [&](DesignScreen& design) {
            ObjectPalette* palette = design.pageArea()->palette();
            ASSERT_TRUE(palette);
            for (const auto& kind : kinds) {
                SCOPED_TRACE(kind.typeName);
                const auto entry = std::find_if(entries.begin(), entries.end(),
                    [&](const auto& e) { return e.typeName == QLatin1String(kind.typeName); });
                ASSERT_NE(entry, entries.end());
                EXPECT_EQ(entry->labelKey, QLatin1String(kind.titleKey));
                EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                              [&](const auto& e) { return e.typeName == QLatin1String(kind.typeName); }),
                    1);
                auto* shown = palette->findChild<QLabel*>(QStringLiteral("paletteEntry-") + kind.typeName);
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->text(), translate(QLatin1String(kind.titleKey)));
            }
            EXPECT_EQ(palette->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^paletteEntry-"))).size(),
                static_cast<qsizetype>(entries.size()));
        });
    });
}

// A print of a Vimshottari range layout asks for its range first: the level's date field holds
// today at the default place, its page count 1, nothing marked wrong.
TEST(ProgramInitialPrintState, TheDasaRangeOfAPrintStartsTodayForOnePage)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    const FixedPresent present(momentOfUtc(2027, 1, 27, 9, 0));
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        main.controller().replacePrintLayouts({layoutNamed("bhukti", "vimshottariBhukti")}, 0);
        bool asked = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* range = visibleTopLevel<DasaRangeDialog>()) {
                asked = true;
                ASSERT_EQ(range->levels(), std::vector<DasaRangeLevel>({DasaRangeLevel::anthra}));
                EXPECT_EQ(range->dateField(DasaRangeLevel::anthra)->text(), QStringLiteral("27/01/2027"));
                EXPECT_EQ(range->pagesField(DasaRangeLevel::anthra)->text(), QStringLiteral("1"));
                EXPECT_FALSE(range->errorLabel(DasaRangeLevel::anthra, true)->isVisible());
                EXPECT_FALSE(range->errorLabel(DasaRangeLevel::anthra, false)->isVisible());
                EXPECT_FALSE(range->result());
                range->reject();
            } else if (auto* panel = shownScreen<PrintPreviewPanel>(window); panel && asked) {
                driver.stop();
                panel->reject();
            }
        });
        driver.start(20);
        ASSERT_TRUE(clickFileMenuEntry(main, QStringLiteral("printLayouts")));
        EXPECT_TRUE(waitFor([&] { return asked && !driver.isActive(); }, 20000));
    });
}

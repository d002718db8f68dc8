#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "documents/design_layouts.h"
#include "documents/view/design_screen.h"
#include "documents/view/print_layout_designer.h"
#include "objects/view/design_canvas.h"
#include "objects/view/object_palette.h"
#include "program_initial_state_screens.h"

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
// layouts and the design-editing flag are given back as they were.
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
            ASSERT_NE(area->palette(), nullptr);
            EXPECT_EQ(area->palette()->position(), QPointF(20, 20));
            EXPECT_TRUE(designEditingActive());
        });
    });
}

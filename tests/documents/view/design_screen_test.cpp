/*
 * Tests the page bar, the print layout designer and the full design editor against real
 * controllers, with scripted prompts in place of dialogs. LayoutsFixture loads a controller from
 * JSON made by layoutJson(), and DesignerFixture puts a PrintLayoutDesigner on top, which edits a
 * working copy and hands it to the document's controller on saving. The checks therefore compare
 * two controllers, the working one and the document's. The last test goes through the main screen,
 * saves to a temporary folder and reads the result back with a new controller.
 */
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/view/screen_registry.h"
#include "design/design_document_controller.h"
#include "design/design_test_support.h"
#include "design/layout_files.h"
#include "design/view/property_panel.h"
#include "documents/design_layouts.h"
#include "documents/view/design_dialogs.h"
#include "documents/view/design_screen.h"
#include "documents/view/main_screen_fixture.h"
#include "documents/view/print_layout_designer.h"
#include "objects/view/design_canvas.h"
#include "objects/view/object_palette.h"
#include "objects/view/object_views.h"
#include "settings/translation_service.h"
#include "support/delhi_analysis.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Answers the save-or-discard question from a script (cancel once it runs out).
class ScriptedDesignAnswers : public DesignPrompts {
public:
    std::deque<SaveChoice> choices;
    // Runs while the question counts as open, which lets a test do something in the middle of it,
    // such as a second click on exit.
    std::function<void()> whileAsking;
    int questions = 0;
    int failures = 0;

    SaveChoice askSaveDesignChanges() override
    {
        // Counted before the callback runs, so a question asked from inside the callback would
        // show up in the count as well.
        ++questions;
        if (whileAsking) {
            whileAsking();
        }
        // An unexpected question is answered with cancel, which keeps the editor open and makes
        // the test fail at its visibility check instead of reading from an empty queue.
        if (choices.empty()) {
            return SaveChoice::cancel;
        }
        const SaveChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    void showDesignSaveFailed() override { ++failures; }
    std::optional<QString> askNewLayoutName() override { return std::nullopt; }
    std::optional<QString> askRenamedLayoutName(const QString&) override { return std::nullopt; }
    bool confirmDeleteLayout() override { return false; }
};

// Ids are built from the layout's id and the page index, names count from 1. For "m" with 2 pages
// this gives pages m0 and m1, named P1 and P2, holding the objects m-o0 and m-o1. Tests rely on
// these ids and names.
Json layoutJson(const QString& id, int pages, const char* fixedReport = nullptr)
{
    Json list = Json::array();
    for (int i = 0; i < pages; ++i) {
        list.push_back({{"id", id + QString::number(i)}, {"name", "P" + std::to_string(i + 1)},
            {"widgets",
                Json::array({designObjectToJson(DesignObject(id + QStringLiteral("-o") + QString::number(i),
                    QStringLiteral("VedicObjectWidget"), 100, 100, 300, 300))})}});
    }
    Json layout = {{"id", id}, {"name", id}, {"pages", list}};
    // The key is left out entirely for an ordinary layout, so its presence is what marks a fixed
    // report.
    if (fixedReport) {
        layout["fixedReport"] = fixedReport;
    }
    return layout;
}

using ChartView = test::FakeChart;

// A loaded controller over layouts of the test's making, in a support folder of its own.
struct LayoutsFixture {
    // Declared ahead of the controller so that the folder, the assets, the chart and the registry
    // are still there when the controller is destroyed. The reader below captures this fixture and
    // the controller holds the chart's address.
    QTemporaryDir folder;
    QHash<QString, QByteArray> assets;
    ChartView chart;
    ObjectKindRegistry registry;
    std::unique_ptr<DesignDocumentController> controller;

    LayoutsFixture(const Json& main, const Json& print)
    {
        registerDesignObjectKinds(registry);
        // The two assets differ in shape: the main one is a bare array of layouts, the print one
        // an object with a version and the array under "layouts".
        assets[LayoutFiles::mainAssetName] = jsonPrettyBytes(main);
        assets[LayoutFiles::printAssetName] = jsonPrettyBytes(Json {{"version", 1}, {"layouts", print}});
        LayoutAssetReader reader = [this](const QString& name) {
            // A missing asset is reported by an exception, so a wrong name cannot pass for an
            // empty file.
            if (!assets.contains(name)) {
                throw IoError(QStringLiteral("Asset not found: %1").arg(name));
            }
            return assets.value(name);
        };
        // The temporary folder starts out empty, so the layouts the tests see come from the assets
        // above.
        controller = std::make_unique<DesignDocumentController>(
            std::make_shared<LayoutFiles>(folder.path(), reader), nullptr, DesignTranslator {});
        controller->setActiveChart(&chart);
        controller->load();
    }
};

QList<QToolButton*> tabDeletes(const PageBar& bar)
{
    return bar.findChildren<QToolButton*>(QStringLiteral("pageTabDelete"));
}

TEST(PageBar, DeleteButtonDeletesTheSelectedObjectOrAsksForThePage)
{
    LayoutsFixture f(
        Json::array({layoutJson(QStringLiteral("m"), 2)}), Json::array({layoutJson(QStringLiteral("q"), 1)}));
    f.controller->ensureEditHistory();
    QStringList asked;
    // Captured by reference in the prompt, so changing it later changes the answer the existing
    // bar gets.
    bool confirm = false;
    PageBarPrompts prompts;
    prompts.confirmDeletePage = [&](const QString& name) {
        asked << name;
        return confirm;
    };
    prompts.newPageName = [] { return std::optional<QString>(QStringLiteral("  Third  ")); };
    PageBar bar(*f.controller, nullptr, true, prompts);
    auto* remove = bar.findChild<QToolButton*>(QStringLiteral("pageBarDelete"));
    EXPECT_EQ(remove->text(), translate(QStringLiteral("uiDeletePage")));

    f.controller->setSelectedObjectId(QStringLiteral("m-o0"));
    bar.rebuild();
    // Looked up again because the rebuild may have replaced the button, and the earlier pointer
    // must not be used after it.
    remove = bar.findChild<QToolButton*>(QStringLiteral("pageBarDelete"));
    EXPECT_EQ(remove->text(), translate(QStringLiteral("uiDeleteSelectedWidget")));
    bar.deleteCurrent();
    EXPECT_TRUE(asked.isEmpty()) << "no dialog for an object";
    EXPECT_TRUE(f.controller->currentPage()->objects.isEmpty());

    // The selected object is gone, so the same command now applies to the page. P1 is asked about
    // twice, first declined and then confirmed.
    bar.deleteCurrent();
    EXPECT_EQ(asked, QStringList {"P1"});
    EXPECT_EQ(f.controller->currentLayout()->pages.size(), 2) << "declined";
    confirm = true;
    bar.deleteCurrent();
    EXPECT_EQ(f.controller->currentLayout()->pages.size(), 1);

    // The prompt returns "  Third  ", and the page gets the trimmed name.
    bar.newPage();
    ASSERT_EQ(f.controller->currentLayout()->pages.size(), 2);
    EXPECT_EQ(f.controller->currentLayout()->pages.last().name, QStringLiteral("Third"));
}

TEST(PageBar, TabDeleteButtonsOnlyInTheEditorAboveAHundredPages)
{
    // 101 is the first count above the limit. The fixture with exactly 100 pages further down
    // shows that the limit itself gives no tab buttons.
    LayoutsFixture f(
        Json::array({layoutJson(QStringLiteral("m"), 101)}), Json::array({layoutJson(QStringLiteral("q"), 1)}));
    PageBar editor(*f.controller, nullptr, true);
    PageBar readOnly(*f.controller, nullptr, false);
    EXPECT_EQ(tabDeletes(editor).size(), 101);
    EXPECT_TRUE(tabDeletes(readOnly).isEmpty());
    EXPECT_EQ(readOnly.findChild<QToolButton*>(QStringLiteral("pageBarNewPage")), nullptr);
    // The bar was made without prompts of the test's own, so a tab button has to delete directly:
    // 101 pages become 100.
    tabDeletes(editor)[3]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.controller->currentLayout()->pages.size(), 100) << "deleted without a question";

    LayoutsFixture hundred(
        Json::array({layoutJson(QStringLiteral("m"), 100)}), Json::array({layoutJson(QStringLiteral("q"), 1)}));
    // The temporary bar lives until the end of the full expression, so its children still exist
    // when the list is tested for emptiness.
    EXPECT_TRUE(tabDeletes(PageBar(*hundred.controller, nullptr, true)).isEmpty());
}

TEST(PageDialogs, ANameOfSpacesKeepsTheDialogOpen)
{
    LayoutNameDialog dialog(
        QStringLiteral("uiNewPage"), QStringLiteral("save"), QString(), nullptr, QStringLiteral("getting-started"));
    // Shown with show() and not exec(), so the test keeps control and can press the buttons in
    // turn.
    dialog.show();
    dialog.nameField()->setText(QStringLiteral("   "));
    dialog.confirmButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    // A refused confirm must leave no name behind, or a caller reading it later would get spaces.
    EXPECT_FALSE(dialog.chosenName().has_value());
    dialog.nameField()->setText(QStringLiteral(" Notes "));
    dialog.confirmButton()->click();
    EXPECT_EQ(dialog.chosenName(), QStringLiteral("Notes"));
}

// The designer refers to the controller and registry of the base. Derived members are destroyed
// before the base's, so both outlive it.
struct DesignerFixture : LayoutsFixture {
    std::shared_ptr<ScriptedDesignAnswers> answers = std::make_shared<ScriptedDesignAnswers>();
    std::unique_ptr<PrintLayoutDesigner> designer;
    QString typedName = QStringLiteral("   ");
    QStringList askedNames; // title key and initial text of each name prompt

    explicit DesignerFixture(const Json& print)
        : LayoutsFixture(Json::array({layoutJson(QStringLiteral("m"), 1)}), print)
    {
        PrintDesignerParts parts;
        parts.registry = &registry;
        parts.prompts = answers;
        // Reads typedName at the time of the call, so a test sets it just before pressing a
        // button. Each request is logged as title key, colon and initial text; an add prompt with
        // no initial text gives "uiAddPrintLayout:".
        parts.askName = [this](const QString& title, const QString& initial) {
            askedNames << title + QLatin1Char(':') + initial;
            return std::optional<QString>(typedName);
        };
        designer = std::make_unique<PrintLayoutDesigner>(*controller, std::move(parts));
        designer->resize(1200, 900);
        designer->show();
    }
    // The names as the chooser lists them, which can be fewer than the controller's layouts,
    // because fixed reports are not offered for editing.
    QStringList chooserNames() const
    {
        QStringList names;
        for (int i = 0; i < designer->layoutChooser()->count(); ++i) {
            names << designer->layoutChooser()->itemText(i);
        }
        return names;
    }
};

TEST(PrintLayoutDesigner, AllFixedReportsGiveOneNewLayoutInTheWorkingCopyOnly)
{
    DesignerFixture f(Json::array({layoutJson(QStringLiteral("dasa"), 1, "vimshottariDasa"),
        layoutJson(QStringLiteral("annual"), 1, "annualDasa")}));
    DesignDocumentController& working = f.designer->workingController();
    // Both given layouts are fixed reports, which leaves nothing to edit. The designer therefore
    // adds an ordinary one, making 2 + 1 = 3, and selects it at index 2.
    ASSERT_EQ(working.printLayouts().size(), 3);
    EXPECT_EQ(working.printLayouts().last().name, translate(QStringLiteral("uiPage1")));
    EXPECT_EQ(working.currentLayoutIndex(), 2);
    EXPECT_EQ(f.controller->printLayouts().size(), 2) << "the document is unchanged";
    EXPECT_EQ(f.chooserNames(), QStringList {translate(QStringLiteral("uiPage1"))}) << "no fixed report listed";
    // The active designer is program-wide state, set while a designer exists. The end of this test
    // checks that destroying the designer clears it again.
    EXPECT_EQ(activeDesignerController(), &working);
    EXPECT_TRUE(designEditingActive());
    // The one listed layout has a single page, so neither the layout nor the page may be deleted.
    EXPECT_FALSE(f.designer->deleteLayoutButton()->isEnabled());
    EXPECT_FALSE(f.designer->deletePageButton()->isEnabled());

    // A blank name adds nothing; the layout and page commands change the working copy only.
    f.designer->promptPrintDesignName(
        QStringLiteral("uiAddPage"), QString(), [&](const QString& name) { working.addPage(name); });
    // The fixture's typedName is still three spaces, so the prompt must not call the function that
    // would add the page.
    EXPECT_EQ(working.currentLayout()->pages.size(), 1);
    working.addPage(QStringLiteral("Second"));
    EXPECT_EQ(f.designer->updateButton()->text(), translate(QStringLiteral("uiUpdateDesign2")));
    EXPECT_TRUE(f.designer->updateButton()->isEnabled());
    EXPECT_EQ(f.controller->printLayouts().size(), 2);

    // Saving is the step that carries the working copy over to the document: the added layout
    // arrives with its second page, and the update button goes back to its unchanged text and is
    // disabled.
    ASSERT_TRUE(f.designer->savePrintDesignMode());
    EXPECT_EQ(f.controller->printLayouts().size(), 3);
    EXPECT_EQ(f.controller->printLayouts().last().pages.size(), 2);
    EXPECT_EQ(f.designer->updateButton()->text(), translate(QStringLiteral("uiUpdateDesign")));
    EXPECT_FALSE(f.designer->updateButton()->isEnabled());

    f.designer.reset();
    EXPECT_EQ(activeDesignerController(), nullptr);
    EXPECT_FALSE(designEditingActive());
}

TEST(PrintLayoutDesigner, ExitAsksOnlyForUnsavedChangesAndIgnoresASecondClick)
{
    DesignerFixture f(
        Json::array({layoutJson(QStringLiteral("report"), 1), layoutJson(QStringLiteral("dasa"), 1, "muddhaDasa")}));
    DesignDocumentController& working = f.designer->workingController();
    EXPECT_EQ(f.chooserNames(), QStringList {"report"});

    // With a change: the question, and cancel keeps the designer open with the document as it was.
    working.addPage(QStringLiteral("Extra"));
    // Shows that the callback really ran, as the question count alone would also be 1 if the
    // second click had not taken place.
    int nested = 0;
    f.answers->whileAsking = [&] {
        f.designer->exitButton()->click(); // a second click while the question is open
        ++nested;
    };
    // No choice is scripted yet, so the question is answered with cancel. The second click arrives
    // while this exit is still running and must be ignored, or it would ask again from inside the
    // question.
    f.designer->exitButton()->click();
    EXPECT_EQ(f.answers->questions, 1) << "the second click asked nothing";
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(f.designer->isVisible());
    EXPECT_EQ(f.controller->printLayouts().first().pages.size(), 1);

    // A close request runs the same exit: discard hands over the saved copy and closes.
    f.answers->whileAsking = {};
    f.answers->choices = {SaveChoice::discard};
    f.designer->close();
    EXPECT_EQ(f.answers->questions, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.designer->isVisible());
    // The added page existed only in the working copy, and discarding must not let it reach the
    // document, which keeps its single page.
    EXPECT_EQ(f.controller->printLayouts().first().pages.size(), 1);
}

TEST(PrintLayoutDesigner, ExitWithoutChangesClosesWithoutAQuestion)
{
    DesignerFixture f(Json::array({layoutJson(QStringLiteral("report"), 1)}));
    f.designer->exitButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.answers->questions, 0);
    // Leaving hides the designer without deleting it, as the fixture owns it. That is why its
    // canvas can still be read afterwards.
    EXPECT_FALSE(f.designer->isVisible());
    // The A4 canvas with its side margin.
    DesignCanvas* canvas = f.designer->pageArea()->canvas();
    EXPECT_EQ(canvas->pageSize(), QSizeF(1240, 1754));
    EXPECT_DOUBLE_EQ(canvas->sideMargin(), 74.99047619047619);
}

TEST(PrintLayoutDesigner, NamePromptsTrimAndExitCopiesTheLayoutsBack)
{
    DesignerFixture f(Json::array({layoutJson(QStringLiteral("report"), 1)}));
    DesignDocumentController& working = f.designer->workingController();
    f.typedName = QStringLiteral(" X ");
    f.designer->findChild<QToolButton*>(QStringLiteral("printAddLayout"))->click();
    ASSERT_EQ(working.printLayouts().size(), 2);
    EXPECT_EQ(working.printLayouts().last().name, QStringLiteral("X"));
    // A blank answer to the rename prompt must leave the name as it was.
    f.typedName = QStringLiteral("  ");
    f.designer->findChild<QToolButton*>(QStringLiteral("printRenameLayout"))->click();
    EXPECT_EQ(working.currentLayout()->name, QStringLiteral("X"));
    // Adding starts from an empty text, renaming from the current name, which is already trimmed.
    EXPECT_EQ(f.askedNames, (QStringList {"uiAddPrintLayout:", "uiRenamePrintLayout:X"}));

    // Saved, then left without further changes: no question, and the document gets copies.
    ASSERT_TRUE(f.designer->savePrintDesignMode());
    // With no answers left, a question here would be cancelled and the designer would stay
    // visible, so a wrong question fails in two places.
    f.answers->choices = {};
    f.designer->exitButton()->click();
    EXPECT_EQ(f.answers->questions, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.designer->isVisible());
    ASSERT_EQ(f.controller->printLayouts().size(), 2);
    EXPECT_EQ(f.controller->printLayouts().last().name, QStringLiteral("X"));
    // The names match but the objects must be different ones, so that later changes to one
    // controller's layouts do not show in the other's.
    EXPECT_NE(&f.controller->printLayouts().last(), &working.printLayouts().last());
    EXPECT_FALSE(designEditingActive());
}

TEST(PrintLayoutDesigner, PrintButtonsOpenBothPrintDialogsFromTheDesigner)
{
    DesignerFixture f(Json::array({layoutJson(QStringLiteral("report"), 1)}));
    QStringList opened;
    for (const QString& key : {QStringLiteral("print"), QStringLiteral("printLayouts")}) {
        // The screen registry is shared by the whole program, and these openers capture locals of
        // the test by reference. They are removed before the test ends, as a later call would
        // otherwise reach variables that are gone.
        screenRegistry().add(key, [&opened, key, &f](QWidget* parent) {
            EXPECT_EQ(parent, f.designer.get());
            opened << key;
        });
    }
    f.designer->bundlePrintButton()->click();
    f.designer->layoutPrintButton()->click();
    screenRegistry().remove(QStringLiteral("print"));
    screenRegistry().remove(QStringLiteral("printLayouts"));
    EXPECT_EQ(opened, (QStringList {"print", "printLayouts"}));
}

// The whole editor on the real main screen over a support folder of its own.
class DesignEditorEndToEnd : public MainScreenFixture {
protected:
    std::shared_ptr<ScriptedDesignAnswers> answers = std::make_shared<ScriptedDesignAnswers>();

    // Called once for the first run and again for the restart. It loads whatever controller the
    // fixture holds at that moment, before the screen is built on it.
    MainScreen& start()
    {
        controller->load();
        MainScreenParts parts;
        parts.designPrompts = answers;
        // The analysis is completed at once inside the call, with no error, so the page does not
        // depend on a background calculation finishing in time.
        parts.compute = [](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
            done(delhiAnalysis(), nullptr);
        };
        return showScreen(std::move(parts), 1400);
    }
};

TEST_F(DesignEditorEndToEnd, APaletteObjectSetInThePanelIsThereAfterARestart)
{
    MainScreen& s = start();
    chooser.answers = {chartFile(*namedChart(QStringLiteral("Layout")), QStringLiteral("layout.kvra"))};
    documents->openChartFileCommand();
    QCoreApplication::processEvents();
    ASSERT_EQ(s.bodyState(), BodyState::page);

    // Opened by its registry key with the main screen as parent, the same route the program's
    // commands can take, and not by building the screen directly.
    ASSERT_TRUE(screenRegistry().open(QStringLiteral("designMode"), &s));
    DesignScreen* design = s.designScreen();
    ASSERT_NE(design, nullptr);
    QCoreApplication::processEvents();
    const int before = int(controller->currentPage()->objects.size());

    // Drop a vedic object from the palette onto the page.
    DesignCanvas* canvas = design->pageArea()->canvas();
    // The drag events below keep a bare pointer to this data, so it has to live until the drop has
    // been handled.
    std::unique_ptr<QMimeData> data(design->pageArea()->palette()->dragDataFor(QStringLiteral("VedicObjectWidget")));
    const QPointF where = canvas->pageToWidget({600, 300});
    // Qt delivers a drag as enter, move and drop, and the canvas gets them in that order. They are
    // sent straight to it, so no system drag with its own event loop is needed.
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(where.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &drop);
    QCoreApplication::processEvents();
    ASSERT_EQ(int(controller->currentPage()->objects.size()), before + 1);
    // Copied, because the page and its objects are replaced when the layouts are loaded again
    // after the restart.
    const QString id = controller->currentPage()->objects.last().id;

    // Choose the planetary positions table in the panel.
    PropertyPanel* panel = canvas->propertyPanel();
    ASSERT_NE(panel, nullptr);
    // The dropped object has become the selection, so the panel edits it without a further click.
    EXPECT_EQ(panel->selection().first().id, id);
    panel->openChoiceList(QStringLiteral("objectType"));
    ASSERT_NE(panel->choiceList(), nullptr);
    // The list is narrowed by typing and Return takes the match, which tests the search along with
    // the setting.
    QTest::keyClicks(panel->choiceList()->searchField(), QStringLiteral("planetary positions"));
    QTest::keyClick(panel->choiceList()->searchField(), Qt::Key_Return);
    // The property is stored as the member's index and not as its text, so both comparisons use
    // this number.
    const int member = int(storedIndex(VedicObject::planetaryPositions));
    EXPECT_EQ(propertyOrDefault(controller->currentPage()->objects.last(), QStringLiteral("objectType"), Json()),
        Json(member));

    // Leave the editor saving the changes.
    answers->choices = {SaveChoice::save};
    design->close();
    QCoreApplication::processEvents();
    // The closed screen is removed by a deferred deletion, which processEvents() alone may leave
    // waiting; the null check below needs it carried out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(answers->questions, 1);
    EXPECT_EQ(s.designScreen(), nullptr);

    // Start again on the same support folder.
    screen.reset();
    // The new controller shares nothing with the old one except the folder and the preferences, so
    // the object can be found later only if the save reached the disk.
    controller = std::make_shared<DesignDocumentController>(
        std::make_shared<LayoutFiles>(layouts.path()), &preferences, DesignTranslator {});
    start();
    bool found = false;
    for (const PageLayout& layout : controller->mainLayouts()) {
        for (const LayoutPage& page : layout.pages) {
            for (const DesignObject& object : page.objects) {
                // Id, type and chosen value must match on the same object. Finding the id alone
                // would not show that the setting made in the panel was saved too.
                found = found
                    || (object.id == id && object.type == QLatin1String("VedicObjectWidget")
                        && propertyOrDefault(object, QStringLiteral("objectType"), Json()) == Json(member));
            }
        }
    }
    EXPECT_TRUE(found);
}

} // namespace

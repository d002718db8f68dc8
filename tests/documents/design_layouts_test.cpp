/*
 * Checks the commands that switch, create, rename, delete and save design layouts, and the
 * question asked before unsaved design changes are left behind. Each test loads a controller over
 * a temporary folder, scripts the dialog answers, runs a command, and then compares the
 * controller's lists, the chart's position and the files on disk. Counters in the scripted prompts
 * show whether a dialog was opened at all. The editing flag and the active designer controller are
 * shared beyond a single fixture, so tests that set them have to reset them.
 */
#include <deque>

#include <QDir>

#include <gtest/gtest.h>

#include "design/design_test_support.h"
#include "documents/design_layouts.h"

using namespace kelvora;

namespace {

// Answers the design dialogs from a script and counts what was shown.
class ScriptedDesignPrompts : public DesignPrompts {
public:
    // False plays a window that is already gone, where no question or failure message may be
    // shown.
    bool isMounted = true;
    std::deque<SaveChoice> choices; // cancel once it runs out
    std::optional<QString> name; // the new or renamed layout's name; none: cancelled
    bool confirmDelete = true;
    int saveQuestions = 0;
    int saveFailures = 0;
    int deleteQuestions = 0;
    QStringList renameShown; // the names the rename dialog opened with

    bool mounted() const override { return isMounted; }
    SaveChoice askSaveDesignChanges() override
    {
        // Counted before the script is consulted, so a question that ends in cancel for lack of an
        // answer still counts.
        ++saveQuestions;
        if (choices.empty()) {
            return SaveChoice::cancel;
        }
        const SaveChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    void showDesignSaveFailed() override { ++saveFailures; }
    std::optional<QString> askNewLayoutName() override { return name; }
    std::optional<QString> askRenamedLayoutName(const QString& current) override
    {
        renameShown << current;
        return name;
    }
    bool confirmDeleteLayout() override
    {
        // Declined deletions count too, so the total tells how often the dialog opened, not how
        // many layouts went.
        ++deleteQuestions;
        return confirmDelete;
    }
};

// Keeps only the notices; the other two prompts are given neutral answers because the tests here
// do not look at them.
class RecordingNotices : public DocumentPrompts {
public:
    QStringList notices;
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::cancel; }
    void showMessage(const QString&, const QString&, const QString&) override { }
    void showNotice(const QString& text, std::chrono::milliseconds) override { notices << text; }
};

struct DesignFixture : kelvora::test::LayoutControllerFolder {
    ScriptedDesignPrompts prompts;

    DesignFixture()
        : LayoutControllerFolder(1)
    {
    }
    // The editing flag outlives the fixture. Clearing it here keeps a test that stops early from
    // affecting the next one.
    ~DesignFixture() { setDesignEditingActive(false); }

    DesignDocumentController& load() { return loadController({}); }
    QStringList names(bool screen) const
    {
        QStringList list;
        // True lists the screen layouts, false the print layouts, both from memory and therefore
        // including unsaved edits.
        for (const PageLayout& l : screen ? controller->mainLayouts() : controller->printLayouts()) {
            list << l.name;
        }
        return list;
    }
    QString storedName(const QString& file, int index) const
    {
        // Parses the file afresh, so a match proves that the name reached the disk and not just
        // the controller.
        return toQString(readLayoutList(parseJson(folder.read(file)))[static_cast<size_t>(index)]["name"]);
    }
};

} // namespace

TEST(SwitchLayout, ValidIndexesShowTheirFirstPageAndOthersChangeNothing)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    // The new page becomes the current one. Starting from page 1 makes the later return to page 0
    // visible.
    c.addPage(QStringLiteral("Two"));
    ASSERT_EQ(f.chart.page, 1);
    int changes = 0;
    QObject::connect(&c, &DesignDocumentController::changed, [&changes] { ++changes; });
    // With two screen layouts, 2 is the first index past the end; -1 and 7 lie further outside.
    for (const int index : {-1, 2, 7}) {
        switchLayout(c, index);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(std::pair(f.chart.layout, f.chart.page), std::pair(0, 1));
    switchLayout(c, 1);
    EXPECT_EQ(std::pair(f.chart.layout, f.chart.page), std::pair(1, 0));
    // Layout and page both moved, yet listeners were told just once.
    EXPECT_EQ(changes, 1);

    // From here on the same switchLayout call works on the print list, which has its own current
    // layout and page.
    c.setDesignMode(DesignMode::print);
    switchLayout(c, 2);
    EXPECT_EQ(c.currentPrintLayout(), 2);
    EXPECT_EQ(c.currentPrintPage(), 0);
    EXPECT_EQ(f.chart.layout, 1) << "print layouts are shared, the chart keeps its own";
    // A fixed report is not chosen while a design screen is open, and is otherwise.
    setDesignEditingActive(true);
    switchLayout(c, 0);
    EXPECT_EQ(c.currentPrintLayout(), 2);
    setDesignEditingActive(false);
    switchLayout(c, 0);
    EXPECT_EQ(c.currentPrintLayout(), 0);
}

TEST(LayoutCommands, CreateAndRenameTakeTheDialogsNameAndSaveAtOnce)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    // No name is scripted yet, so the dialog reports a cancel and no layout may be added.
    createLayoutCommand(c, f.prompts); // cancelled
    EXPECT_EQ(f.names(true), (QStringList {"a", "b"}));

    f.prompts.name = QStringLiteral("Mine");
    createLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(true), (QStringList {"a", "b", "Mine"}));
    // The new layout is appended after a and b, giving index 2, and is selected at its first page.
    EXPECT_EQ(std::pair(f.chart.layout, f.chart.page), std::pair(2, 0));
    // saveDesign was not called here, so the command itself must have written the file.
    EXPECT_EQ(f.storedName(LayoutFiles::mainFileName, 2), QStringLiteral("Mine"));

    f.prompts.name = QStringLiteral("Ours");
    renameLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.prompts.renameShown, QStringList {"Mine"});
    EXPECT_EQ(f.storedName(LayoutFiles::mainFileName, 2), QStringLiteral("Ours"));

    // In print mode a fixed report is never renamed: the dialog does not even open.
    c.setDesignMode(DesignMode::print);
    switchLayout(c, 0);
    renameLayoutCommand(c, f.prompts);
    // Still the one entry from the screen rename above, which shows that the dialog stayed closed.
    EXPECT_EQ(f.prompts.renameShown.size(), 1);
    EXPECT_EQ(f.names(false)[0], QStringLiteral("fixed"));
    switchLayout(c, 1);
    renameLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(false)[1], QStringLiteral("Ours"));
    EXPECT_EQ(f.storedName(LayoutFiles::printFileName, 1), QStringLiteral("Ours"));
}

TEST(LayoutCommands, DeleteRefusesTheLastScreenLayoutAndTheLastEditablePrintLayout)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    // Deleting from layout 1, page 1 makes the jump to layout 0, page 0 visible in both numbers.
    switchLayout(c, 1);
    c.addPage(QStringLiteral("Two"));
    ASSERT_EQ(std::pair(f.chart.layout, f.chart.page), std::pair(1, 1));

    f.prompts.confirmDelete = false;
    deleteLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(true).size(), 2) << "cancelled";
    f.prompts.confirmDelete = true;
    deleteLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(true), QStringList {"a"});
    EXPECT_EQ(std::pair(f.chart.layout, f.chart.page), std::pair(0, 0));
    // One question was declined and one confirmed. The refusals below come before the question, so
    // they leave the count at 2.
    EXPECT_EQ(f.prompts.deleteQuestions, 2);
    deleteLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(true), QStringList {"a"}) << "the last screen layout stays";
    EXPECT_EQ(f.prompts.deleteQuestions, 2) << "nothing asked";

    c.setDesignMode(DesignMode::print);
    switchLayout(c, 0);
    deleteLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.prompts.deleteQuestions, 2) << "a fixed report is never deleted";
    // The last of three print layouts. After its removal the selection must go to index 1, because
    // index 0 is the fixed report.
    switchLayout(c, 2);
    deleteLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(false), (QStringList {"fixed", "p1"}));
    EXPECT_EQ(c.currentPrintLayout(), 1) << "the first layout that is not a fixed report";
    EXPECT_EQ(c.currentPrintPage(), 0);
    deleteLayoutCommand(c, f.prompts);
    EXPECT_EQ(f.names(false), (QStringList {"fixed", "p1"})) << "the only editable print layout stays";
    // Two questions for the screen layouts and one for the print layout just deleted; the refused
    // last attempt adds none.
    EXPECT_EQ(f.prompts.deleteQuestions, 3);
}

TEST(DesignSave, OnlyTheChangedFileIsRewrittenThroughATemporaryThatNeverStays)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    // The raw bytes are kept, so even a rewrite with equal content but different formatting would
    // be noticed.
    const QByteArray mainBefore = f.folder.read(LayoutFiles::mainFileName);
    EXPECT_TRUE(saveDesign(c, f.prompts)) << "nothing to save";
    // Opens the edit history before the first edit, so that the rename can count as an unsaved
    // change.
    c.ensureEditHistory();
    c.setDesignMode(DesignMode::print);
    c.renameCurrentLayout(QStringLiteral("Edited"));
    // Forgets earlier writes, so the list checked below belongs to this save alone.
    f.steps.written.clear();

    EXPECT_TRUE(saveDesign(c, f.prompts));
    // The new content goes to a .pending file first, which then replaces the real one. A failure
    // halfway therefore leaves the old file whole.
    EXPECT_EQ(f.steps.written, QStringList {LayoutFiles::printFileName + ".pending"});
    EXPECT_EQ(f.folder.read(LayoutFiles::mainFileName), mainBefore);
    EXPECT_EQ(f.storedName(LayoutFiles::printFileName, 1), QStringLiteral("Edited"));
    EXPECT_EQ(f.folder.files(QStringLiteral("*.pending*")), QStringList());
    EXPECT_FALSE(c.hasUnsavedChanges());
    EXPECT_EQ(f.prompts.saveFailures, 0);
}

TEST(DesignSave, AFailedWriteRemovesItsTemporaryKeepsTheDesignDirtyAndIsShown)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    c.ensureEditHistory();
    c.renameCurrentLayout(QStringLiteral("Edited"));
    // The temporary gets written but cannot take the place of the real file, which is the moment
    // when both exist.
    f.steps.failReplace = true;
    EXPECT_FALSE(saveDesign(c, f.prompts));
    EXPECT_EQ(f.prompts.saveFailures, 1);
    EXPECT_TRUE(c.hasUnsavedChanges());
    // The running mark has to be released after a failure as well, or later saves would be
    // refused.
    EXPECT_FALSE(c.saving());
    EXPECT_EQ(f.folder.files(QStringLiteral("*.pending*")), QStringList());
    // The old name is still on disk, so the failed save did not damage the stored layouts.
    EXPECT_EQ(f.storedName(LayoutFiles::mainFileName, 0), QStringLiteral("a"));

    // Gone from the screen, the failure is not shown; the design stays dirty all the same.
    f.prompts.isMounted = false;
    EXPECT_FALSE(saveDesign(c, f.prompts));
    EXPECT_EQ(f.prompts.saveFailures, 1);
    EXPECT_TRUE(c.hasUnsavedChanges());
}

TEST(DesignSave, WhileASaveRunsBothTheLeaveCheckAndASecondSaveGiveFalse)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    c.ensureEditHistory();
    c.renameCurrentLayout(QStringLiteral("Edited"));
    std::optional<bool> leave;
    std::optional<bool> second;
    // Runs in the middle of the outer save and calls back into the controller, as a click during a
    // slow write might.
    f.steps.duringWrite = [&] {
        // The nested calls are made once, even if the hook runs again for a further write.
        if (leave) {
            return;
        }
        EXPECT_TRUE(c.saving());
        leave = askSaveOrDiscard(c, f.prompts);
        second = saveDesign(c, f.prompts);
    };
    EXPECT_TRUE(saveDesign(c, f.prompts));
    // An empty optional does not equal false, so these two checks also prove that the hook ran.
    EXPECT_EQ(leave, false);
    EXPECT_EQ(second, false);
    // The leave check gave false without asking, since the save under way has not settled the
    // changes yet.
    EXPECT_EQ(f.prompts.saveQuestions, 0);
}

TEST(DesignLeaveCheck, AnswersOfTheSavePrompt)
{
    DesignFixture f;
    DesignDocumentController& c = f.load();
    EXPECT_TRUE(askSaveOrDiscard(c, f.prompts)) << "no edit open";
    c.ensureEditHistory();
    EXPECT_TRUE(askSaveOrDiscard(c, f.prompts)) << "nothing changed";
    EXPECT_EQ(f.prompts.saveQuestions, 0);

    // Two renames and one undo leave an entry on each side of the history, so the discard below
    // has to clear both undo and redo.
    c.renameCurrentLayout(QStringLiteral("One"));
    c.renameCurrentLayout(QStringLiteral("Two"));
    c.undoDesignEdit();
    ASSERT_TRUE(c.canUndo());
    ASSERT_TRUE(c.canRedo());

    // The script is empty, so the prompt answers cancel: the screen stays and the edit is kept.
    EXPECT_FALSE(askSaveOrDiscard(c, f.prompts)) << "closed without a choice";
    EXPECT_TRUE(c.hasUnsavedChanges());
    f.prompts.isMounted = false;
    EXPECT_FALSE(askSaveOrDiscard(c, f.prompts)) << "the window is gone";
    // Only the first of the two calls asked; with the window gone the answer is false straight
    // away.
    EXPECT_EQ(f.prompts.saveQuestions, 1);
    f.prompts.isMounted = true;

    f.prompts.choices = {SaveChoice::discard};
    EXPECT_TRUE(askSaveOrDiscard(c, f.prompts));
    // Discarding brings back the saved names, so One and the undone Two are both gone.
    EXPECT_EQ(f.names(true), (QStringList {"a", "b"}));
    EXPECT_FALSE(c.hasUnsavedChanges());
    EXPECT_FALSE(c.canUndo());
    EXPECT_FALSE(c.canRedo());

    c.renameCurrentLayout(QStringLiteral("Kept"));
    f.prompts.choices = {SaveChoice::save};
    EXPECT_TRUE(askSaveOrDiscard(c, f.prompts));
    EXPECT_EQ(f.storedName(LayoutFiles::mainFileName, 0), QStringLiteral("Kept"));

    c.renameCurrentLayout(QStringLiteral("Failing"));
    // The user chose to save but the write fails, so leaving must be refused or the edit would be
    // lost.
    f.steps.failReplace = true;
    f.prompts.choices = {SaveChoice::save};
    EXPECT_FALSE(askSaveOrDiscard(c, f.prompts)) << "a failed save keeps the screen open";
    EXPECT_EQ(f.prompts.saveFailures, 1);
}

TEST(DesignLeaveCheck, TheWindowsCloseAsksOnceAControllerIsSet)
{
    DesignFixture f;
    auto prompts = std::make_shared<ScriptedDesignPrompts>();
    DesignChangesGuard guard(prompts);
    EXPECT_TRUE(guard.mayLeaveWindow()) << "no controller yet";
    // The fixture owns the controller, so this pointer gets a deleter that does nothing; a normal
    // one would delete it a second time.
    std::shared_ptr<DesignDocumentController> controller(&f.load(), [](DesignDocumentController*) {});
    guard.setController(controller);
    controller->ensureEditHistory();
    controller->renameCurrentLayout(QStringLiteral("Edited"));
    // No answer is scripted, so the prompt cancels and the window has to stay open.
    EXPECT_FALSE(guard.mayLeaveWindow());
    EXPECT_EQ(prompts->saveQuestions, 1);
    prompts->choices = {SaveChoice::discard};
    EXPECT_TRUE(guard.mayLeaveWindow());
    controller.reset();
    EXPECT_TRUE(guard.mayLeaveWindow()) << "the controller is gone";
}

TEST(SetAsideLayoutFiles, AreNamedOnceInANotice)
{
    DesignFixture f;
    // Written before the controller loads, since loading is what finds the unreadable file and
    // moves it aside.
    f.folder.write(LayoutFiles::mainFileName, "{not json");
    DesignDocumentController& c = f.load();
    RecordingNotices notices;
    announceSetAsideLayoutFiles(c, notices);
    ASSERT_EQ(notices.notices.size(), 1);
    // The ending of the new name varies, so the file is found by pattern and its real name is used
    // in the expected text.
    const QStringList aside = f.folder.files(QStringLiteral("main_layout.json.corrupt-*"));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(notices.notices[0],
        QStringLiteral("These layout files could not be read and were kept aside: ")
            + QDir::toNativeSeparators(f.folder.path(aside[0])));
    // The first call used up the list, so repeating it must not show the notice again.
    announceSetAsideLayoutFiles(c, notices);
    EXPECT_EQ(notices.notices.size(), 1);
}

TEST(DesignLeaveCheck, AnOpenPrintDesignerIsAskedInsteadOfTheDocumentsController)
{
    DesignFixture f;
    auto prompts = std::make_shared<ScriptedDesignPrompts>();
    DesignChangesGuard guard(prompts);
    std::shared_ptr<DesignDocumentController> controller(&f.load(), [](DesignDocumentController*) {});
    guard.setController(controller);
    controller->ensureEditHistory();
    controller->renameCurrentLayout(QStringLiteral("Edited"));
    // The copy has an edit history of its own. The document's unsaved rename does not make it
    // dirty.
    auto working = DesignDocumentController::copyForPrintLayouts(*controller);
    working->ensureEditHistory();
    setActiveDesignerController(working.get());
    EXPECT_TRUE(guard.mayLeaveWindow()) << "the working copy has nothing unsaved";
    EXPECT_EQ(prompts->saveQuestions, 0);
    // Has to happen before the copy is destroyed, because only a plain pointer to it was
    // registered. The guard then turns back to the document's controller, whose rename is still
    // unsaved.
    setActiveDesignerController(nullptr);
    EXPECT_FALSE(guard.mayLeaveWindow());
    EXPECT_EQ(prompts->saveQuestions, 1);
}

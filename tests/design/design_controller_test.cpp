/*
 * Tests the document controller against real layout files in a test folder: loading, the rules for
 * editing, and the undo history with its save. A test prepares assets, files and preferences in a
 * Fixture, calls load(), and then drives the controller and checks its state, the files or the
 * recorded chart position. Without an edit history a change goes to the file at once. After
 * ensureEditHistory() changes are recorded instead, and saveDesignEdit() writes them. Log messages
 * are gathered in a list shared by the whole file.
 */
#include <utility>

#include <QSet>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "common/platform/preferences.h"
#include "design/design_test_support.h"
#include "support/hostile_json.h"

using namespace kelvora;
using kelvora::test::FakeChart;
using kelvora::test::idsOf;
using kelvora::test::LayoutFolder;
using kelvora::test::layoutListText;
using kelvora::test::printDocumentText;
using kelvora::test::RecordingSteps;

namespace {

// Kept at file scope because a Qt message handler is a plain function pointer and cannot carry an
// object of its own.
QStringList g_messages;

void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// Catches what the controller logs while it lives.
struct LogCapture {
    // The handler that was installed before, put back on destruction so that later tests log as
    // usual.
    QtMessageHandler previous;
    LogCapture()
        : previous(qInstallMessageHandler(captureMessages))
    {
        // The list outlives a capture, so messages from an earlier one would otherwise satisfy
        // contains().
        g_messages.clear();
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    bool contains(const QString& text) const
    {
        return std::any_of(g_messages.cbegin(), g_messages.cend(), [&](const QString& m) { return m.contains(text); });
    }
};

// Gives real text for one key and returns the others unchanged, so a test that finds "Page 1"
// knows the name went through translation.
QString translateKey(const QString& key)
{
    return key == QLatin1String("uiPage1") ? QStringLiteral("Page 1") : key;
}

struct Fixture : kelvora::test::LayoutControllerFolder {
    Fixture()
        : LayoutControllerFolder(3)
    {
    }

    // Call this after the files, assets and preferences are in place, because the controller reads
    // them here. The page size of 400 by 300 is set afterwards, and the clamped positions in the
    // tests depend on it.
    DesignDocumentController& load()
    {
        loadController(translateKey);
        controller->setPageSize(QSizeF(400, 300));
        return *controller;
    }

    // The ids come in stacking order, from the bottom object to the topmost one.
    QStringList objectIds() const
    {
        QStringList ids;
        for (const DesignObject& o : controller->designObjectSource()) {
            ids.append(o.id);
        }
        return ids;
    }
};

// The default rectangle lies within the 400 by 300 page and above the smallest size, so fitting
// leaves it as it is.
DesignObject object(const QString& id, double x = 0, double y = 0, double w = 100, double h = 100)
{
    return DesignObject(id, QStringLiteral("VedicObjectWidget"), x, y, w, h);
}

} // namespace

TEST(DesignController, LoadSelectsTheSecondPrintLayoutAndTheDefaultTheme)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(c.mainLayouts().size(), 2);
    ASSERT_EQ(c.printLayouts().size(), 3);
    // The first print layout is a fixed report, so the selection starts at index 1, the first one
    // that can be edited.
    EXPECT_EQ(c.currentPrintLayout(), 1);
    ASSERT_EQ(c.designThemes().size(), 1);
    EXPECT_EQ(c.selectedTheme()->id, QStringLiteral("default"));
    EXPECT_EQ(f.objectIds(), (QStringList {"ao1", "ao2", "ao3"}));

    Fixture single;
    single.folder.assets[LayoutFiles::printAssetName] = printDocumentText(1, layoutListText({"only"}));
    // With one print layout there is no index 1, and the selection falls back to 0.
    EXPECT_EQ(single.load().currentPrintLayout(), 0);
}

TEST(DesignController, StoredThemesAndZoom)
{
    Fixture f;
    DesignTheme dark = defaultDesignTheme(translateKey);
    dark.id = QStringLiteral("dark");
    dark.textColor = 0xFFFFFFFF;
    // Three entries are stored but two themes come out: the unreadable text is dropped, and the
    // stored default does not appear a second time beside the built-in one.
    f.preferences.setValue(QStringLiteral("customThemes"),
        QStringList {QString::fromStdString(jsonCompact(designThemeToJson(defaultDesignTheme(translateKey)))),
            QStringLiteral("not a theme"), QString::fromStdString(jsonCompact(designThemeToJson(dark)))});
    f.preferences.setValue(QStringLiteral("selectedThemeId"), QStringLiteral("dark"));
    // One zoom is out of range and the other is stored as text: 9.0 is cut to 4.0, and "2.5" is
    // read as a number.
    f.preferences.setValue(QStringLiteral("renderDocumentZoom"), 9.0);
    f.preferences.setValue(QStringLiteral("designDocumentZoom"), QStringLiteral("2.5"));
    DesignDocumentController& c = f.load();
    EXPECT_EQ(c.designThemes().size(), 2);
    EXPECT_EQ(c.selectedTheme()->textColor, 0xFFFFFFFFu);
    EXPECT_EQ(c.renderZoom(), 4.0);
    EXPECT_EQ(c.designZoom(), 2.5);

    struct Case {
        double value;
        double zoom;
    };
    // The range is 1 to 4, and NaN ends at the upper limit instead of being kept. The valid 1.7
    // comes last because the checks below expect it as the stored value.
    for (const Case& z : {Case {0.5, 1.0}, Case {6, 4.0}, Case {qInf(), 4.0}, Case {qQNaN(), 4.0}, Case {1.7, 1.7}}) {
        c.setDocumentZoom(false, z.value);
        EXPECT_EQ(c.renderZoom(), z.zoom) << z.value;
    }
    EXPECT_EQ(f.preferences.value(QStringLiteral("renderDocumentZoom"))->toDouble(), 1.7);
    // The user's change in this run wins over the stored value at a later load.
    f.preferences.setValue(QStringLiteral("renderDocumentZoom"), 3.0);
    c.loadDocumentZoom();
    EXPECT_EQ(c.renderZoom(), 1.7);
    // The flag false picked the render zoom in the calls above, so the design zoom still has its
    // loaded value.
    EXPECT_EQ(c.designZoom(), 2.5);
}

TEST(DesignController, ObjectsAreFittedToThePage)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    c.addObject(object(QStringLiteral("[#00001]"), 0, 0, 20, 10));
    c.addObject(object(QStringLiteral("[#00002]"), 390, 0, 50, 50));
    const QList<DesignObject> objects = c.designObjectSource();
    // Three objects were loaded, so the added ones are at 3 and 4. The first grows from 20 by 10
    // to the smallest size, 50 by 30. The second would reach 390 + 50 = 440 on a page of 400, so
    // it moves left to 350.
    EXPECT_EQ(objectRect(objects[3]), QRectF(0, 0, 50, 30));
    EXPECT_EQ(objectRect(objects[4]), QRectF(350, 0, 50, 50));
    EXPECT_EQ(c.selectedObjectId(), QStringLiteral("[#00002]"));
    // Outside a design edit every change is written at once.
    EXPECT_EQ(readLayoutList(parseJson(f.folder.read(LayoutFiles::mainFileName)))[0]["pages"][0]["widgets"].size(), 5u);
}

TEST(DesignController, IdsStayUniqueInTheDocument)
{
    Fixture f;
    Json stored = parseJson(layoutListText({"a"}, 3));
    // The first object with the id keeps it and the later one is renamed, so references to ao1
    // still mean the lower object.
    stored[0]["pages"][0]["widgets"][2]["id"] = "ao1"; // a duplicate in the user's file
    f.folder.write(LayoutFiles::mainFileName, jsonPrettyBytes(stored));
    DesignDocumentController& c = f.load();
    const QStringList loaded = f.objectIds();
    EXPECT_EQ(loaded.size(), 3);
    EXPECT_EQ(QSet<QString>(loaded.begin(), loaded.end()).size(), 3);
    EXPECT_EQ(loaded[0], QStringLiteral("ao1"));

    // An object arriving with an id the document already has gets a new one; deleting it leaves the other.
    c.insertObjects({object(QStringLiteral("ao1"), 10, 10), object(QStringLiteral("bo4"), 20, 20)});
    const QStringList after = f.objectIds();
    ASSERT_EQ(after.size(), 5);
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()).size(), 5);
    EXPECT_NE(after[3], QStringLiteral("ao1"));
    EXPECT_NE(after[4], QStringLiteral("bo4")) << "bo4 is an object of another layout";
    EXPECT_EQ(c.selectedObjectId(), after[4]);
    // Deletion goes by id. Had the inserted object kept ao1, this call would have removed the
    // loaded one as well.
    c.deleteObjects({after[3]});
    EXPECT_EQ(f.objectIds().size(), 4);
    EXPECT_EQ(f.objectIds()[0], QStringLiteral("ao1"));
}

TEST(DesignController, FixedReportLayoutsAreReadOnlyOnEveryPath)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    c.setDesignMode(DesignMode::print);
    c.selectLayout(0);
    ASSERT_EQ(c.currentLayout()->fixedReport, QStringLiteral("vimshottariDasa"));
    c.setSelectedObjectId(QStringLiteral("fixedo1"));
    // Taken after the mode, layout and selection are set, so a difference found later can come
    // from the operations alone.
    const QString before = c.layoutSnapshot();
    const QByteArray fileBefore = f.folder.read(LayoutFiles::printFileName);

    DesignObject moved = c.designObjectSource()[0];
    // Gives the replacement a visible difference; with an unchanged object, the replace and update
    // cases would pass even if they were carried out.
    moved.x = 200;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"renameCurrentLayout", [&] { c.renameCurrentLayout(QStringLiteral("x")); }},
        {"deleteCurrentLayout", [&] { c.deleteCurrentLayout(); }},
        {"addPage", [&] { c.addPage(QStringLiteral("x")); }},
        {"renamePage", [&] { c.renamePage(0, QStringLiteral("x")); }},
        {"addObject", [&] { c.addObject(object(QStringLiteral("[#00001]"))); }},
        {"replaceObject", [&] { c.replaceObject(moved); }},
        {"updateObjects", [&] { c.updateObjects({moved}); }},
        {"insertObjects", [&] { c.insertObjects({object(QStringLiteral("[#00001]"))}); }},
        {"deleteObjects", [&] { c.deleteObjects({QStringLiteral("fixedo1")}); }},
        {"deleteSelectedObject", [&] { c.deleteSelectedObject(); }},
        {"reorderObjects", [&] { c.reorderObjects({QStringLiteral("fixedo1")}, LayerCommand::front); }},
        {"moveObjectLayer", [&] { c.moveObjectLayer(QStringLiteral("fixedo1"), LayerCommand::front); }},
        {"setObjectProperty",
            [&] { c.setObjectProperty({QStringLiteral("fixedo1")}, QStringLiteral("showTitle"), false); }},
    };
    // The operations run one after another on the same controller without a reset. That works
    // because each has to leave the snapshot and the selection as they were.
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        run();
        EXPECT_EQ(c.layoutSnapshot(), before);
        EXPECT_EQ(c.selectedObjectId(), QStringLiteral("fixedo1"));
    }
    EXPECT_EQ(f.folder.read(LayoutFiles::printFileName), fileBefore);

    // Adding a layout is allowed while a fixed report is selected, since it does not alter the
    // report. The new one goes to the end, index 3, and becomes the current layout.
    c.addLayout(QStringLiteral("Mine"));
    EXPECT_EQ(c.currentPrintLayout(), 3);
    EXPECT_EQ(c.currentLayout()->name, QStringLiteral("Mine"));
    EXPECT_EQ(c.currentLayout()->pages[0].name, QStringLiteral("Page 1"));

    // While a design editor is open the fixed report cannot be chosen.
    setDesignEditingActive(true);
    c.selectLayout(0);
    EXPECT_EQ(c.currentPrintLayout(), 3);
    // The flag is set by a free function and not on this controller, so it has to be cleared here
    // or it could stay on for later tests. The checks before it use EXPECT, which does not leave
    // the test early.
    setDesignEditingActive(false);
}

TEST(DesignController, LayoutAndPageDeletionEdges)
{
    Fixture f;
    f.folder.assets[LayoutFiles::mainAssetName] = layoutListText({"a"});
    DesignDocumentController& c = f.load();
    c.deleteCurrentLayout();
    EXPECT_EQ(c.mainLayouts().size(), 1) << "the only screen layout stays";

    c.addPage(QStringLiteral("Two"));
    // A new page becomes the current one, and deleting it moves the chart back to the page before.
    EXPECT_EQ(f.chart.page, 1);
    c.deletePage(1);
    EXPECT_EQ(f.chart.page, 0);
    EXPECT_EQ(c.designObjectPage().size(), 1);
    c.deletePage(0);
    EXPECT_EQ(c.designObjectPage().size(), 1) << "the last page stays";

    c.setDesignMode(DesignMode::print);
    c.selectLayout(2);
    c.deleteCurrentLayout(); // p2 goes: two editable layouts existed
    EXPECT_EQ(c.printLayouts().size(), 2);
    // Index 0 is the fixed report, so the selection goes to 1 and not to the start of the list.
    EXPECT_EQ(c.currentPrintLayout(), 1) << "the first layout without a fixed report";
    c.deleteCurrentLayout();
    // Two print layouts are left, but the fixed report does not count as editable, so the other
    // one cannot be deleted.
    EXPECT_EQ(c.printLayouts().size(), 2) << "the only editable print layout stays";
}

TEST(DesignController, Restacking)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    const QString a = QStringLiteral("ao1"), b = QStringLiteral("ao2"), o3 = QStringLiteral("ao3");
    struct Case {
        QSet<QString> ids;
        LayerCommand command;
        QStringList order;
    };
    // The order runs from bottom to top and starts as a, b, o3. Selected objects keep their
    // relative order: with a and o3 moved forward, a passes b while o3 is already on top. In the
    // last case the result is b, o3, a whatever order the set lists its ids in.
    const Case cases[] = {
        {{b}, LayerCommand::forward, {a, o3, b}},
        {{b, o3}, LayerCommand::forward, {a, b, o3}},
        {{a, b}, LayerCommand::backward, {a, b, o3}},
        {{a, o3}, LayerCommand::forward, {b, a, o3}},
        {{a, o3}, LayerCommand::front, {b, a, o3}},
        {{o3, b}, LayerCommand::back, {b, o3, a}},
    };
    // Bringing the three to the front in turn gives a, b, o3 from any starting order, because each
    // one lands above those moved before it.
    const auto reset = [&] {
        for (const QString& id : {a, b, o3}) {
            c.reorderObjects({id}, LayerCommand::front);
        }
    };
    for (const Case& k : cases) {
        reset();
        ASSERT_EQ(f.objectIds(), (QStringList {a, b, o3}));
        c.reorderObjects(k.ids, k.command);
        EXPECT_EQ(f.objectIds(), k.order) << memberName(k.command).toStdString();
    }

    reset();
    c.setSelectedObjectId(std::nullopt);
    // Here o3 is already on top. The call selects its object when the order changes, so an
    // unchanged stack must leave the selection empty.
    c.moveObjectLayer(o3, LayerCommand::front);
    EXPECT_EQ(c.selectedObjectId(), std::nullopt) << "no change, no selection";
    c.moveObjectLayer(a, LayerCommand::forward);
    EXPECT_EQ(f.objectIds(), (QStringList {b, a, o3}));
    EXPECT_EQ(c.selectedObjectId(), a);
}

TEST(DesignController, UnreadableFileIsKeptAsideAndNeverOverwritten)
{
    const QByteArray full = layoutListText({"mine1", "mine2"}, 4);
    // The first text is cut in the middle of its JSON. Its expected message is empty, so just the
    // common prefix of the log line is checked.
    const std::pair<const char*, QByteArray> cases[] = {
        {"", full.left(full.size() / 2)},
        // Nested under a key nothing reads, it once overflowed the stack at every start.
        {"JSON nesting exceeds limit.",
            R"([{"id": "mine", "name": "Mine", "pages": [], "note": )" + test::nestedLists(100000) + "}]"},
    };
    for (const auto& [message, unreadable] : cases) {
        SCOPED_TRACE(message);
        Fixture f;
        f.folder.write(LayoutFiles::mainFileName, unreadable);
        // Has to exist before load(), because the file is read and the error logged there.
        LogCapture log;
        DesignDocumentController& c = f.load();
        EXPECT_TRUE(log.contains(QStringLiteral("Error reading layouts: ") + QLatin1String(message)));

        ASSERT_EQ(c.mainLayouts().size(), 1);
        EXPECT_EQ(c.mainLayouts()[0].name, QStringLiteral("Default"));
        const QStringList aside = f.folder.files(LayoutFiles::mainFileName + ".corrupt-*");
        ASSERT_EQ(aside.size(), 1);
        // The set-aside file must hold the unreadable content byte for byte, as it is the user's
        // own copy of the layouts.
        EXPECT_EQ(f.folder.read(aside[0]), unreadable);
        EXPECT_EQ(c.takeSetAsideLayoutFiles(), QStringList {f.folder.path(aside[0])});
        EXPECT_TRUE(c.takeSetAsideLayoutFiles().isEmpty()) << "the user is told once";

        // Forces a write of the main file. The new file then holds just the default layout, and
        // the set-aside one is still unchanged.
        c.addPage(QStringLiteral("Two"));
        EXPECT_EQ(f.folder.read(aside[0]), unreadable);
        EXPECT_EQ(idsOf(f.folder.read(LayoutFiles::mainFileName)), QStringList {c.mainLayouts()[0].id});
    }
}

TEST(DesignController, EmptyStoredDocumentFallsBackToDefault)
{
    Fixture f;
    // This is valid JSON but not a layout list, so it passes the parser and is refused by the
    // check that follows.
    f.folder.write(LayoutFiles::mainFileName, "{}");
    LogCapture log;
    DesignDocumentController& c = f.load();
    EXPECT_TRUE(log.contains(QStringLiteral("Error reading layouts: Invalid layout list")));
    ASSERT_EQ(c.mainLayouts().size(), 1);
    EXPECT_EQ(c.mainLayouts()[0].name, QStringLiteral("Default"));
    EXPECT_EQ(c.mainLayouts()[0].pages[0].name, QStringLiteral("Page 1"));
}

TEST(DesignEditHistory, UndoKeepsAtMostOneHundredSteps)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    const QByteArray fileBefore = f.folder.read(LayoutFiles::mainFileName);
    // From here on changes go to the history instead of the file, which is why the file still
    // equals fileBefore after 101 edits.
    c.ensureEditHistory();
    DesignObject moving = c.designObjectSource()[0];
    // A different y for each edit tells the states apart. The undo stack holds the states before
    // the edits: the original, then y 1 to y 100. That is one more than the limit, so the original
    // is dropped and 100 undos end at y 1.
    for (int i = 1; i <= 101; ++i) {
        moving.y = i;
        c.replaceObject(moving);
    }
    EXPECT_EQ(c.editHistory()->undoStack().size(), 100);
    EXPECT_TRUE(c.hasUnsavedChanges());
    EXPECT_EQ(f.folder.read(LayoutFiles::mainFileName), fileBefore) << "recorded, not written";

    for (int i = 0; i < 100; ++i) {
        c.undoDesignEdit();
    }
    EXPECT_FALSE(c.canUndo());
    EXPECT_EQ(c.designObjectSource()[0].y, 1.0) << "the oldest step was dropped";
    c.redoDesignEdit();
    EXPECT_EQ(c.designObjectSource()[0].y, 2.0);
    EXPECT_EQ(c.revision(), 101);
}

// Undo and the session save listen to the announcement: it must find the change recorded.
TEST(DesignEditHistory, AnAnnouncedEditIsAlreadyRecorded)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    c.ensureEditHistory();
    const QString a = QStringLiteral("ao1"), o3 = QStringLiteral("ao3");
    // Each operation works on the result of the one before, and has to change something. Moving a
    // to the front gives b, o3, a; moving o3 to the back gives o3, b, a; deleting a leaves o3, b.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"updateObjects",
            [&] {
                DesignObject moved = c.designObjectSource()[0];
                moved.x += 5;
                c.updateObjects({moved});
            }},
        {"reorderObjects", [&] { c.reorderObjects({a}, LayerCommand::front); }},
        {"moveObjectLayer", [&] { c.moveObjectLayer(o3, LayerCommand::back); }},
        {"deleteObjects", [&] { c.deleteObjects({a}); }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        const QString before = c.layoutSnapshot();
        QStringList heard;
        // Compares the history with the document at the moment of the signal. A comparison after
        // the call would not show whether the recording came too late for listeners.
        const auto connection = QObject::connect(&c, &DesignDocumentController::changed,
            [&] { heard << (c.editHistory()->current() == c.layoutSnapshot() ? "recorded" : "stale"); });
        run();
        // The slot holds a reference to heard, which ends with this pass of the loop, so it is
        // disconnected before an assertion can leave the test.
        QObject::disconnect(connection);
        ASSERT_NE(c.layoutSnapshot(), before);
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_FALSE(heard.contains(QStringLiteral("stale"))) << heard.join(u' ').toStdString();
        // The state before the operation is on top of the undo stack, so one undo leads back to
        // it.
        EXPECT_EQ(c.editHistory()->undoStack().constLast(), before);
    }
}

TEST(DesignEditHistory, AGestureIsOneStepAndUndoClosesIt)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    c.ensureEditHistory();
    const QString start = c.layoutSnapshot();
    // While the batch is open, replacements change the document but add no undo step. Closing it
    // turns the five moves into one step from the start to x 50.
    c.beginEditBatch();
    DesignObject moving = c.designObjectSource()[0];
    for (int i = 1; i <= 5; ++i) {
        moving.x = 10.0 * i;
        c.replaceObject(moving);
    }
    EXPECT_FALSE(c.canUndo()) << "still dragging";
    // Undo closes the open batch first, so the whole drag becomes the step that is undone. Redo
    // then brings back its last position, 50, and not one of the positions between.
    c.undoDesignEdit(); // pressed while the drag runs
    EXPECT_EQ(c.layoutSnapshot(), start);
    EXPECT_TRUE(c.canRedo());
    c.redoDesignEdit();
    EXPECT_EQ(c.designObjectSource()[0].x, 50.0);

    c.beginEditBatch();
    moving.x = 60;
    c.replaceObject(moving);
    c.closeEditBatch();
    // One step is the redone drag and the other is the batch just closed.
    EXPECT_EQ(c.editHistory()->undoStack().size(), 2);
    EXPECT_FALSE(c.editHistory()->batching());
}

TEST(DesignEditHistory, RestoreClampsIndexesAndSelection)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    c.ensureEditHistory();
    c.selectLayout(1);
    c.addPage(QStringLiteral("Two"));
    ASSERT_EQ(f.chart.layout, 1);
    ASSERT_EQ(f.chart.page, 1);
    c.addObject(object(QStringLiteral("[#00009]")));
    // The undo takes away the added object, which was selected, so the selection has to be cleared
    // with it.
    c.undoDesignEdit();
    EXPECT_EQ(c.selectedObjectId(), std::nullopt) << "the selected object no longer exists";
    // This removes the added page. The chart stood on page 1 of a layout that now has a single
    // page, so the index goes back to 0.
    c.undoDesignEdit();
    EXPECT_EQ(f.chart.page, 0) << "clamped to the pages of the restored layout";
    c.revertDesignEdit();
    EXPECT_FALSE(c.hasUnsavedChanges());
    EXPECT_FALSE(c.canRedo());
}

TEST(DesignEditHistory, SaveWritesOnlyWhatChangedAndMarksWhatWasWritten)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    const QByteArray mainBefore = f.folder.read(LayoutFiles::mainFileName);
    c.ensureEditHistory();
    c.setDesignMode(DesignMode::print);
    c.renameCurrentLayout(QStringLiteral("Renamed"));
    // Drops the writes recorded so far, so that the list shows what this save writes.
    f.steps.written.clear();
    c.saveDesignEdit();
    // The new content goes to a pending file that then replaces the real one. The screen layouts
    // did not change, so their file is not written.
    EXPECT_EQ(f.steps.written, QStringList {LayoutFiles::printFileName + ".pending"});
    EXPECT_EQ(f.folder.read(LayoutFiles::mainFileName), mainBefore);
    EXPECT_EQ(f.folder.files(QStringLiteral("*.pending*")), QStringList());
    EXPECT_FALSE(c.hasUnsavedChanges());
    EXPECT_FALSE(c.saving());
    EXPECT_EQ(readLayoutList(parseJson(f.folder.read(LayoutFiles::printFileName)))[1]["name"], "Renamed");

    // An edit made while the file is being written was not written, so it stays unsaved.
    c.renameCurrentLayout(QStringLiteral("Again"));
    // A flag rather than clearing the callback from inside itself, which would destroy it mid-call.
    bool renamed = false;
    f.steps.duringWrite = [&] {
        // Exchange returns the old value, so the rename happens at the first write and not at
        // later ones, although the callback stays installed.
        if (!std::exchange(renamed, true)) {
            c.renameCurrentLayout(QStringLiteral("During"));
        }
    };
    c.saveDesignEdit();
    // The file has "Again" while the document already says "During". Marking the current state as
    // saved instead of the written one would lose that difference.
    EXPECT_TRUE(c.hasUnsavedChanges());
    EXPECT_EQ(readLayoutList(parseJson(f.folder.read(LayoutFiles::printFileName)))[1]["name"], "Again");

    // A failed write is passed on and leaves the edit unsaved.
    f.steps.failReplace = true;
    EXPECT_THROW(c.saveDesignEdit(), IoError);
    EXPECT_TRUE(c.hasUnsavedChanges());
    // The saving state must end even when the save throws; the retry below then writes the edit
    // that was still unsaved.
    EXPECT_FALSE(c.saving());
    f.steps.failReplace = false;
    c.saveDesignEdit();
    EXPECT_FALSE(c.hasUnsavedChanges());
    EXPECT_EQ(readLayoutList(parseJson(f.folder.read(LayoutFiles::printFileName)))[1]["name"], "During");

    c.endDesignEdit();
    EXPECT_EQ(c.editHistory(), nullptr);
    EXPECT_EQ(c.pageSize(), std::nullopt);
}

TEST(DesignController, PrintCopiesAreDeepAndClamped)
{
    Fixture f;
    DesignDocumentController& c = f.load();
    c.setDesignMode(DesignMode::print);
    c.selectLayout(2);
    c.selectPage(0);
    auto copy = DesignDocumentController::copyForPrintLayouts(c);
    EXPECT_EQ(copy->mode(), DesignMode::print);
    EXPECT_TRUE(copy->loaded());
    EXPECT_EQ(copy->currentPrintLayout(), 2);
    // A shallow copy would let this change reach the original's object, where the key did not
    // exist before.
    copy->setObjectProperty({QStringLiteral("p2o7")}, QStringLiteral("showTitle"), false);
    EXPECT_FALSE(c.designObjectSource()[0].properties.contains("showTitle")) << "the source is untouched";
    // This kind of copy starts at index 0 although the source stands at 2, unlike the copy above,
    // which keeps the source's index.
    EXPECT_EQ(DesignDocumentController::copyForPrinting(c)->currentPrintLayout(), 0);
}

/*
 * Drives a real DesignCanvas with synthetic mouse, key, drop and menu events and checks what
 * arrives in the document controller: positions, sizes, order, selection and undo steps.
 * CanvasFixture builds the chain from layout files through the controller to the canvas, and its
 * helpers turn page coordinates into events and read the results back from the controller's object
 * list. That list is in page order, with pasted objects at the end, so many expectations depend on
 * the index. The clipboard and its paste count lie outside the fixture and outlast it, so the
 * tests that use them first copy, clear or set the text themselves.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "design/design_clipboard.h"
#include "design/design_commands.h"
#include "design/design_geometry.h"
#include "design/design_test_support.h"
#include "objects/view/design_canvas.h"
#include "objects/view/design_canvas_commands.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"

namespace kelvora {
namespace {

using test::layoutsWith;

using test::FakeChart;
using test::LayoutFolder;

DesignObject box(const QString& id, double x, double y, double width, double height)
{
    return DesignObject(id, QStringLiteral("TextWidget"), x, y, width, height);
}

// A real canvas over a controller whose current page holds the given objects, in an open design
// edit (so that changes are recorded for undo).
struct CanvasFixture {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // canvas goes before the controller and registry it was given, and the controller before the
    // chart it points to.
    LayoutFolder folder;
    FakeChart chart;
    ObjectKindRegistry registry;
    std::unique_ptr<DesignDocumentController> controller;
    std::unique_ptr<DesignCanvas> canvas;

    explicit CanvasFixture(const QList<DesignObject>& objects, QSizeF pageSize = {1920, 959}, double sideMargin = 0,
        bool fixedReport = false)
    {
        registerDesignObjectKinds(registry);
        // The same objects go into the main layout and into the print layout "q", so a test finds
        // them whichever of the two modes the fixture ends up in.
        folder.assets[LayoutFiles::mainAssetName] = layoutsWith(QStringLiteral("m"), objects);
        const QByteArray print = layoutsWith(QStringLiteral("q"), objects, fixedReport);
        // layoutsWith yields a JSON array, and its element 0 is the layout itself. The print list
        // therefore holds an empty layout "e" followed by "q", which alone carries the fixedReport
        // flag.
        Json list = Json::array({parseJson(layoutsWith(QStringLiteral("e"), {}))[0], parseJson(print)[0]});
        folder.assets[LayoutFiles::printAssetName] = test::printDocumentText(1, jsonPrettyBytes(list));
        controller = std::make_unique<DesignDocumentController>(
            std::make_shared<LayoutFiles>(folder.dir.path(), folder.reader()), nullptr, DesignTranslator {});
        controller->setActiveChart(&chart);
        controller->load();
        if (fixedReport) {
            controller->setDesignMode(DesignMode::print); // the fixed report is the current print layout
        }
        controller->ensureEditHistory();
        ObjectBuildContext context;
        context.designTheme = defaultDesignTheme({});
        canvas = std::make_unique<DesignCanvas>(*controller, registry, context, pageSize, sideMargin);
        canvas->show();
        canvas->activateWindow();
        // The window has to be shown and activated before focus can take effect. The key helper
        // below does not depend on it, because it sends its events straight to the canvas.
        canvas->setFocus();
    }

    // Returns a copy of the object as it is now, so a caller has to ask again after each change.
    // An unknown id records a failure and gives a box at (-1, -1) without size, which lets the
    // test run on to its other checks.
    DesignObject object(const QString& id) const
    {
        for (const DesignObject& o : controller->designObjectSource()) {
            if (o.id == id) {
                return o;
            }
        }
        ADD_FAILURE() << "no object " << id.toStdString();
        return box(id, -1, -1, 0, 0);
    }
    QPointF at(const QString& id) const
    {
        const DesignObject o = object(id);
        return {o.x, o.y};
    }
    // Lists the positions in page order, so a change of stacking order shows up here as well as a
    // move.
    QList<QPointF> positions() const
    {
        QList<QPointF> result;
        for (const DesignObject& o : controller->designObjectSource()) {
            result.append({o.x, o.y});
        }
        return result;
    }
    QStringList ids() const
    {
        QStringList result;
        for (const DesignObject& o : controller->designObjectSource()) {
            result.append(o.id);
        }
        return result;
    }
    QStringList selectionIds() const
    {
        QStringList result;
        for (const DesignObject& o : canvas->canvasSelection()) {
            result.append(o.id);
        }
        return result;
    }

    // Pointer steps at page positions (the canvas is unscaled).
    void press(QPointF page, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(canvas.get(), Qt::LeftButton, modifiers, page.toPoint());
    }
    void moveTo(QPointF page) { QTest::mouseMove(canvas.get(), page.toPoint()); }
    void release(QPointF page, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, modifiers, page.toPoint());
    }
    void click(QPointF page, Qt::KeyboardModifiers modifiers = {})
    {
        press(page, modifiers);
        release(page, modifiers);
    }
    // A drag from `from` whose pointer ends `by` away, first moving far enough to count as one.
    void dragStart(QPointF from, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        // The 30 units down are only a passing position. The tests show that a later move counts
        // from the press point, so this detour leaves no trace in the end position.
        moveTo(from + QPointF(0, 30));
    }
    void drag(QPointF from, QPointF by, Qt::KeyboardModifiers modifiers = {})
    {
        dragStart(from, modifiers);
        moveTo(from + by);
        release(from + by, modifiers);
    }
    // Sends the key directly to the canvas, whichever widget has the focus, and returns whether
    // the event was accepted. Tests use the result to tell a key that was handled without effect
    // from one that was passed on.
    bool key(int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(canvas.get(), &event);
        return event.isAccepted();
    }
    void selectAll() { key(Qt::Key_A, Qt::ControlModifier); }
};

// ---- Pointer drags and drops -------------------------------------------------------------------

TEST(DesignCanvasDrag, TheSelectionsTopLeftLandsOnTheGrid)
{
    CanvasFixture f({box(QStringLiteral("a"), 12, 7, 100, 50)});
    const QPointF grip(50, 20);
    f.dragStart(grip);
    // Each offset counts from the grip, not from the step before. An offset of 1 takes the corner
    // (12, 7) to (13, 7), and the nearest point on the grid of 5 is (15, 5); an offset of -5 gives
    // (7, 7) and so (5, 5).
    const std::pair<QPointF, QPointF> steps[] = {
        {{1, 0}, {15, 5}},
        {{-2, 0}, {10, 5}},
        {{-5, 0}, {5, 5}},
    };
    for (const auto& [by, expected] : steps) {
        f.moveTo(grip + by);
        EXPECT_EQ(f.at(QStringLiteral("a")), expected);
    }
    EXPECT_EQ(f.canvas->guideObjectId(), QStringLiteral("a"));
    f.release(grip + QPointF(-5, 0));
    EXPECT_FALSE(f.canvas->guideObjectId());

    // The whole drag is one undo step.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // Undo brings back (12, 7), which is off the grid, so the position before the drag is restored
    // exactly and not snapped again.
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(12, 7));
    EXPECT_FALSE(f.controller->canUndo());
}

TEST(DesignCanvasDrag, AGroupStopsAtThePageEdgeKeepingItsSpacing)
{
    CanvasFixture f({box(QStringLiteral("a"), 1500, 100, 100, 100), box(QStringLiteral("b"), 1700, 150, 100, 100)});
    f.selectAll();
    // The group spans x from 1500 to 1800 on a page 1920 wide, so only 120 of the 400 units are
    // left. Both objects move by those 120 and stay 200 apart.
    f.drag({1550, 150}, {400, 0});
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(1620, 100));
    EXPECT_EQ(f.at(QStringLiteral("b")), QPointF(1820, 150));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.positions(), (QList<QPointF> {{1500, 100}, {1700, 150}}));
}

TEST(DesignCanvasDrag, UndoPressedMidDragRestoresThePage)
{
    CanvasFixture f({box(QStringLiteral("a"), 100, 100, 100, 100)});
    f.dragStart({150, 150});
    f.moveTo({300, 250});
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(250, 200));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(100, 100));
    // The button is still down when undo runs. Releasing it afterwards must not apply the drag
    // again or record a step, or the redo entry checked below would be lost.
    f.release({300, 250});
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(100, 100));
    EXPECT_FALSE(f.controller->canUndo());
    EXPECT_TRUE(f.controller->canRedo());
}

TEST(DesignCanvasDrag, ADragCutShortByTheWindowGoingIsOneUndoStep)
{
    CanvasFixture f({box(QStringLiteral("a"), 100, 100, 100, 100)});
    f.dragStart({150, 150});
    f.moveTo({250, 150});
    // Hiding the canvas means that no release will arrive. The drag has to end here, with its
    // guide removed and its undo batch closed, or later edits would fall into the same batch.
    f.canvas->hide();
    EXPECT_FALSE(f.canvas->guideObjectId());
    EXPECT_FALSE(f.controller->editHistory()->batching());
    EXPECT_TRUE(f.controller->canUndo());
    f.controller->undoDesignEdit();
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(100, 100));
    EXPECT_FALSE(f.controller->canUndo());
}

TEST(DesignCanvasDrop, ADroppedObjectIsFittedSnappedAndSelected)
{
    // The drop point becomes the object's top-left corner, which is then fitted to the page and
    // put on the grid. At x 1702 a box 300 wide would overrun 1920, so it lands at 1920 - 300 =
    // 1620; in the second case -7 is raised to 0 and 3 snaps to 5.
    for (const auto& [reported, expected] :
        {std::pair {QPointF(1702, 10), QPointF(1620, 10)}, std::pair {QPointF(-7, 3), QPointF(0, 5)}}) {
        CanvasFixture f({});
        QMimeData* data = DesignCanvas::objectMimeData(box(QStringLiteral("[#00d00]"), 0, 0, 300, 300));
        QDragEnterEvent enter(reported.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.canvas.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(reported, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.canvas.get(), &drop);
        EXPECT_EQ(f.at(QStringLiteral("[#00d00]")), expected);
        EXPECT_EQ(f.selectionIds(), QStringList {QStringLiteral("[#00d00]")});
        EXPECT_EQ(f.controller->selectedObjectId(), QStringLiteral("[#00d00]"));
        // The two events only point to the data and no QDrag has taken it over, so the test
        // deletes it, and only after the drop has been handled.
        delete data;
    }
}

TEST(DesignCanvasViewport, FollowsTheViewportsScaleAndZoom)
{
    CanvasFixture f({box(QStringLiteral("a"), 400, 200, 200, 100)});
    PageViewport viewport;
    viewport.resize(1000, 700);
    viewport.show();
    f.canvas->showIn(viewport);
    viewport.setZoom(2);
    const PageViewportGeometry geometry = viewport.geometryNow();
    // The page scale that fits the viewport and the zoom multiply. 1000 / 1920 is about 0.52, so a
    // zoom of 2 brings the product near 1, which the two assertions confirm before it is used.
    const double scale = geometry.scaleX * geometry.zoom;
    ASSERT_GT(scale, 0.9);
    ASSERT_LT(scale, 1.1);
    EXPECT_EQ(f.canvas->size(), QSize(qCeil(1920 * scale), qCeil(959 * scale)));
    EXPECT_EQ(f.canvas->hostOf(QStringLiteral("a"))->pos(), QPointF(400 * scale, 200 * scale).toPoint());
    EXPECT_EQ(f.canvas->widgetToPage(f.canvas->pageToWidget({500, 250})), QPointF(500, 250));
    // A drag in window pixels moves the object by the page distance.
    const QPointF grip = f.canvas->pageToWidget({450, 250});
    QTest::mousePress(f.canvas.get(), Qt::LeftButton, {}, grip.toPoint());
    // The first move only starts the drag. The second ends 100 * scale pixels from the grip, which
    // is 100 page units, so x goes from 400 to 500.
    QTest::mouseMove(f.canvas.get(), (grip + QPointF(0, 40)).toPoint());
    QTest::mouseMove(f.canvas.get(), (grip + QPointF(100 * scale, 0)).toPoint());
    QTest::mouseRelease(f.canvas.get(), Qt::LeftButton, {}, (grip + QPointF(100 * scale, 0)).toPoint());
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(500, 200));
    // The viewport is declared after the fixture and is destroyed first, and a QWidget deletes its
    // children. A canvas still inside it would then be deleted a second time by the fixture's
    // unique_ptr.
    f.canvas->setParent(nullptr); // the fixture owns the canvas
}

// ---- Selection ---------------------------------------------------------------------------------

TEST(DesignCanvasSelection, ClickSelectsOneAndDragMovesAll)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 100, 100), box(QStringLiteral("b"), 200, 0, 100, 100),
        box(QStringLiteral("c"), 400, 0, 100, 100)});
    f.selectAll();
    ASSERT_EQ(f.selectionIds().size(), 3);
    EXPECT_FALSE(f.canvas->hostOf(QStringLiteral("b"))->handle()); // no handle with several selected
    // Pressing on an object that is already selected keeps the whole selection, so the drag moves
    // all three. The plain click that follows, without a drag, narrows the selection to b.
    f.drag({250, 50}, {50, 100});
    EXPECT_EQ(f.positions(), (QList<QPointF> {{50, 100}, {250, 100}, {450, 100}}));
    f.click({250, 150});
    EXPECT_EQ(f.selectionIds(), QStringList {QStringLiteral("b")});
    EXPECT_TRUE(f.canvas->hostOf(QStringLiteral("b"))->handle());
}

TEST(DesignCanvasSelection, ShiftClickOnThePrimaryHandsItToTheFirstRemaining)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 100, 100), box(QStringLiteral("b"), 200, 0, 100, 100),
        box(QStringLiteral("c"), 400, 0, 100, 100)});
    f.click({50, 50});
    f.click({250, 50}, Qt::ShiftModifier);
    f.click({450, 50}, Qt::ShiftModifier);
    EXPECT_EQ(f.selectionIds(), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(f.controller->selectedObjectId(), QStringLiteral("c"));
    // Each Shift+click made the object just added the primary one, so c is primary here. Taking c
    // out passes that role to a, the first in the remaining selection, and not to b, which was
    // added last.
    f.click({450, 50}, Qt::ShiftModifier);
    EXPECT_EQ(f.selectionIds(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(f.controller->selectedObjectId(), QStringLiteral("a"));
}

TEST(DesignCanvasSelection, RubberBandNeedsAPositiveOverlapAndAddsWithControl)
{
    CanvasFixture f({box(QStringLiteral("a"), 100, 100, 100, 100), box(QStringLiteral("b"), 400, 100, 100, 100)});
    // The band ends at (100, 100), where it touches a's corner without covering any area, and
    // touching is not enough to select.
    f.drag({10, 10}, {90, 90}); // ends on a's top-left corner
    EXPECT_TRUE(f.selectionIds().isEmpty());
    EXPECT_FALSE(f.canvas->bandRect());

    f.click({150, 150});
    f.dragStart({350, 300}, Qt::ControlModifier);
    f.moveTo({450, 150});
    // The pointer moved up and to the right, from (350, 300) to (450, 150), yet the rectangle has
    // a positive width and height. It covers 50 by 50 units of b, which spans x 400 to 500 and y
    // 100 to 200, and none of a.
    EXPECT_EQ(f.canvas->bandRect(), QRectF(350, 150, 100, 150));
    f.release({450, 150}, Qt::ControlModifier);
    EXPECT_EQ(f.selectionIds(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    // Adding b with the band leaves the primary role with a, unlike a Shift+click, which gives it
    // to the object clicked.
    EXPECT_EQ(f.controller->selectedObjectId(), QStringLiteral("a"));

    f.drag({350, 300}, {100, -150}); // without Control the band replaces the selection
    EXPECT_EQ(f.selectionIds(), QStringList {QStringLiteral("b")});
}

TEST(DesignCanvasSelection, ObjectsOfTheOtherChartStyleAreNeitherShownNorSelected)
{
    DesignObject north = box(QStringLiteral("n"), 0, 0, 100, 100);
    // A chartingStyle of 0 ties this object to a style other than the southIndian one set below.
    // The object a has no such property and stays visible.
    north.properties["chartingStyle"] = 0;
    CanvasFixture f({north, box(QStringLiteral("a"), 200, 0, 100, 100)});
    f.canvas->setChartStyle(ChartStyle::southIndian);
    f.selectAll();
    EXPECT_EQ(f.selectionIds(), QStringList {QStringLiteral("a")});
    EXPECT_FALSE(f.canvas->hostOf(QStringLiteral("n")));
}

// ---- Clipboard ---------------------------------------------------------------------------------

TEST(DesignCanvasClipboard, PastesStepFromTheCopiedObjectsWithFreshIds)
{
    CanvasFixture f({box(QStringLiteral("a"), 10, 10, 50, 50), box(QStringLiteral("b"), 100, 50, 50, 50)});
    f.selectAll();
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(designPasteCount(), 0);
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_V, Qt::ControlModifier);
    // A copy resets the count to 0, and paste number n lands 16 * n to the right and below the
    // copied positions: a goes from (10, 10) to (26, 26) and then to (42, 42). The offset counts
    // from the copied objects, not from the latest paste.
    EXPECT_EQ(f.positions(), (QList<QPointF> {{10, 10}, {100, 50}, {26, 26}, {116, 66}, {42, 42}, {132, 82}}));
    QStringList ids = f.ids();
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 6);
    // Only the objects of the second paste, at indexes 4 and 5, are selected, so Duplicate below
    // works on them.
    EXPECT_EQ(f.selectionIds(), f.ids().mid(4));

    // Duplicate leaves the count alone, and so does a copy of nothing.
    f.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(designPasteCount(), 2);
    f.key(Qt::Key_Escape);
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(designPasteCount(), 2);
    // Duplicate adds 16 to the selected objects themselves: (42, 42) becomes (58, 58), and (132,
    // 82) becomes (148, 98).
    EXPECT_EQ(f.positions().mid(6), (QList<QPointF> {{58, 58}, {148, 98}}));
}

TEST(DesignCanvasClipboard, PageMenuPastesAtThePointerClampedToThePage)
{
    CanvasFixture f(
        {box(QStringLiteral("a"), 10, 10, 100, 100), box(QStringLiteral("b"), 110, 10, 100, 50)}, {600, 450});
    f.selectAll();
    f.key(Qt::Key_C, Qt::ControlModifier);
    f.key(Qt::Key_Escape);
    QStringList offered;
    // showCanvasMenu returns only when the menu has closed, so the check is queued beforehand and
    // runs in the menu's own event loop. The ASSERT in it leaves just the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            offered.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text().startsWith(QStringLiteral("Paste"))) {
                menu->setActiveAction(action);
            }
        }
        EXPECT_GE(menu->width(), 300);
        EXPECT_LE(menu->width(), 400);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    showCanvasMenu(f.canvas.get(), f.canvas->mapToGlobal(QPoint(500, 400)), *f.controller);
    EXPECT_EQ(offered,
        (QStringList {
            QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"), QStringLiteral("Paste\tCtrl+V")}));
    // The copied pair spans 200 by 100 units. With its corner at the pointer (500, 400) it would
    // overrun the 600 by 450 page, so the corner moves back to (400, 350), and b keeps its
    // distance of 100 from a.
    EXPECT_EQ(f.positions().mid(2), (QList<QPointF> {{400, 350}, {500, 350}}));
}

TEST(DesignCanvasClipboard, ForeignOrInvalidDocumentsPasteNothing)
{
    CanvasFixture f({box(QStringLiteral("a"), 10, 10, 50, 50)});
    // Builds a document that differs from a valid one only in its chartingStyle, so a refusal can
    // come from nothing else. It is tried with 3 and with the string "2", which tests the value
    // and the type.
    const auto withStyle = [](const Json& style) {
        Json document = parseJson(designClipboardText({box(QStringLiteral("x"), 0, 0, 60, 60)}).toUtf8());
        document["widgets"][0]["properties"]["chartingStyle"] = style;
        return QString::fromStdString(jsonCompact(document));
    };
    const QString good = designClipboardText({box(QStringLiteral("x"), 0, 0, 60, 60)});
    const QString texts[] = {QString(good).replace(QStringLiteral("-v1"), QStringLiteral("-v2")),
        QString(good).replace(QStringLiteral("kelvora-design"), QStringLiteral("kelvora-Design")), withStyle(3),
        withStyle("2"), QStringLiteral("not json")};
    for (const QString& text : texts) {
        QGuiApplication::clipboard()->setText(text);
        f.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.ids(), QStringList {QStringLiteral("a")}) << text.toStdString();
    }
    QGuiApplication::clipboard()->setText(good);
    // The unchanged text does paste, which shows that the refusals above come from the single
    // change made in each text and not from the base document.
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.ids().size(), 2);
}

TEST(DesignCanvasClipboard, CutFillsTheClipboardBeforeRemoving)
{
    CanvasFixture f({box(QStringLiteral("a"), 10, 10, 50, 50)});
    QGuiApplication::clipboard()->clear();
    QStringList idsWhenCopied;
    // The slot notes which objects exist when the clipboard changes. If the cut removed them
    // first, the list would be empty at that moment.
    const auto connection
        = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] { idsWhenCopied = f.ids(); });
    f.click({20, 20});
    f.key(Qt::Key_X, Qt::ControlModifier);
    // The clipboard outlives this test, while the lambda refers to local variables, so the
    // connection must be cut before they go out of scope.
    QObject::disconnect(connection);
    EXPECT_EQ(idsWhenCopied, QStringList {QStringLiteral("a")});
    EXPECT_TRUE(f.ids().isEmpty());
    EXPECT_TRUE(f.selectionIds().isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("\"id\":\"a\"")));
}

TEST(DesignCanvasClipboard, AFixedReportCopiesButNeitherPastesNorDeletes)
{
    // The last argument puts the fixture in print mode, with the fixed report as the current
    // layout.
    CanvasFixture f({box(QStringLiteral("a"), 10, 10, 50, 50)}, {1240, 1754}, 0, true);
    ASSERT_FALSE(f.controller->isCurrentLayoutEditable());
    QGuiApplication::clipboard()->clear();
    f.click({20, 20});
    f.key(Qt::Key_C, Qt::ControlModifier);
    // Copying only reads the page, so it still works. The three keys after it would each change
    // the page and must leave neither a change nor an undo step.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("{\"format\"")));
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_Delete);
    f.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f.ids(), QStringList {QStringLiteral("a")});
    EXPECT_FALSE(f.controller->canUndo());
}

// ---- Commands ----------------------------------------------------------------------------------

TEST(DesignCanvasCommands, SpacingAndItsDisabledCase)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 50, 50), box(QStringLiteral("b"), 100, 0, 60, 50),
        box(QStringLiteral("c"), 300, 0, 70, 50)});
    f.selectAll();
    runEditCommand(f.canvas.get(), AlignCommand::horizontal, *f.controller);
    // The outer objects stay put and the free space is shared out. The span of 370 less the widths
    // 50 + 60 + 70 leaves 190, or 95 for each gap, so b starts at 50 + 95 = 145.
    EXPECT_EQ(f.positions(), (QList<QPointF> {{0, 0}, {145, 0}, {300, 0}}));

    // Here the widths add up to 600 within a span of 500, so there is no space to share out. The
    // command then does nothing, even when it is requested from the controller without the menu.
    CanvasFixture crowded({box(QStringLiteral("a"), 0, 0, 200, 50), box(QStringLiteral("b"), 150, 0, 200, 50),
        box(QStringLiteral("c"), 300, 0, 200, 50)});
    crowded.selectAll();
    const std::unique_ptr<QMenu> menu(buildSelectionMenu(crowded.canvas->canvasSelection(), nullptr));
    ASSERT_EQ(menu->actions().size(), 17);
    EXPECT_FALSE(menu->actions()[15]->isEnabled());
    EXPECT_TRUE(menu->actions()[14]->isEnabled());
    crowded.controller->requestCommand(AlignCommand::horizontal);
    EXPECT_EQ(crowded.positions(), (QList<QPointF> {{0, 0}, {150, 0}, {300, 0}}));
    crowded.controller->requestCommand(AlignCommand::top);
    crowded.controller->requestCommand(LayerCommand::back);
    // All tops are already at 0, and sending the whole selection to the back keeps its inner
    // order, so both commands leave this list as it was.
    EXPECT_EQ(crowded.positions(), (QList<QPointF> {{0, 0}, {150, 0}, {300, 0}}));
}

TEST(DesignCanvasCommands, SameWidthStopsAtThePageEdgeAndDuplicateStaysInside)
{
    CanvasFixture f({box(QStringLiteral("r"), 0, 0, 300, 50), box(QStringLiteral("o"), 250, 100, 100, 50)}, {402, 600});
    f.selectAll();
    f.controller->setSelectedObjectId(QStringLiteral("r"));
    runEditCommand(f.canvas.get(), AlignCommand::width, *f.controller);
    // r is the primary object and its width of 300 is the one to match, but o starts at 250 and
    // has only 402 - 250 = 152 units up to the page edge. That limit holds for the whole
    // selection, so r shrinks to 152 as well.
    EXPECT_EQ(f.object(QStringLiteral("r")).width, 152);
    EXPECT_EQ(f.object(QStringLiteral("o")).width, 152);

    CanvasFixture edge({box(QStringLiteral("a"), 390, 10, 12, 40)}, {402, 600});
    edge.click({395, 20});
    edge.key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(edge.ids().size(), 2);
    // The copy lands 16 below, moved back onto the page (and made the smallest object width).
    const DesignObject copy = edge.object(edge.ids()[1]);
    // Sideways the copy would start at 390 + 16 = 406, beyond the page width of 402, so only y
    // shows the full step of 16.
    EXPECT_EQ(copy.y, 26);
    EXPECT_TRUE(QRectF(0, 0, 402, 600).contains(objectRect(copy))) << copy.x << " " << copy.width;
}

TEST(DesignCanvasCommands, SelectionMenuRunsTheChosenCommand)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 100, 100), box(QStringLiteral("b"), 200, 0, 100, 100)});
    f.click({50, 50});
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            // The labels are gathered before Return closes the menu, so they can be checked after
            // showSelectionMenu has returned.
            offered.append(action->text());
        }
        menu->setActiveAction(menu->actions()[4]); // Bring to Front
        QTest::keyClick(menu, Qt::Key_Return);
    });
    showSelectionMenu(f.canvas.get(), QStringLiteral("a"), f.canvas->mapToGlobal(QPoint(50, 50)), *f.controller);
    ASSERT_EQ(offered.size(), 8);
    EXPECT_EQ(offered[0], QStringLiteral("Copy\tCtrl+C"));
    EXPECT_EQ(offered[4], QStringLiteral("Bring to Front"));
    // Objects later in the list lie in front, so bringing a to the front moves it behind b in this
    // order.
    EXPECT_EQ(f.ids(), (QStringList {QStringLiteral("b"), QStringLiteral("a")}));
}

// ---- Keyboard ----------------------------------------------------------------------------------

TEST(DesignCanvasKeyboard, ShiftResizesWhileEverySelectedObjectCan)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 52, 40), box(QStringLiteral("b"), 100, 0, 300, 40)});
    f.click({10, 10});
    f.click({150, 10}, Qt::ControlModifier);
    // Each press takes one unit off both widths. After two presses a has reached its smallest
    // width of 50, and the third press changes neither object, although b could still shrink;
    // otherwise the two would no longer resize in step.
    for (const auto& [narrow, wide] : {std::pair {51.0, 299.0}, std::pair {50.0, 298.0}, std::pair {50.0, 298.0}}) {
        f.key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(f.object(QStringLiteral("a")).width, narrow);
        EXPECT_EQ(f.object(QStringLiteral("b")).width, wide);
    }
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.object(QStringLiteral("a")).height, 41);
}

TEST(DesignCanvasKeyboard, AltStepsOnTheGrid)
{
    CanvasFixture f({box(QStringLiteral("a"), 12, 7, 100, 50)});
    f.click({50, 30});
    // Only the axis of the arrow snaps. Right takes x from 12 to the next grid line at 15, and
    // Left takes it a full step back to 10, while y stays at 7 until the first Down brings it to
    // 10.
    const std::pair<int, QPointF> steps[]
        = {{Qt::Key_Right, {15, 7}}, {Qt::Key_Left, {10, 7}}, {Qt::Key_Down, {10, 10}}, {Qt::Key_Down, {10, 15}}};
    for (const auto& [key, expected] : steps) {
        f.key(key, Qt::AltModifier);
        EXPECT_EQ(f.at(QStringLiteral("a")), expected);
    }
    EXPECT_FALSE(f.canvas->guideObjectId());
}

TEST(DesignCanvasKeyboard, ControlSnapsToTheInnerAreaAndShowsGuidesForAWhile)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 100, 100)}, {1000, 800});
    f.click({50, 50});
    // Each press goes on to the next stop. The object is 100 wide on a page of 1000: at 400 its
    // right edge meets the middle, at 450 it is centred, at 500 its left edge meets the middle,
    // and at 900 it touches the right side, where a further press has no effect.
    for (const double x : {400.0, 450.0, 500.0, 900.0, 900.0}) {
        f.key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(f.at(QStringLiteral("a")).x(), x);
    }
    EXPECT_EQ(f.canvas->guideObjectId(), QStringLiteral("a"));
    // The extra 200 ms let the timer that hides the guides fire before the check.
    QTest::qWait(DesignCanvas::kGuideMilliseconds + 200);
    EXPECT_FALSE(f.canvas->guideObjectId());
}

TEST(DesignCanvasKeyboard, PrintModeControlKeepsTheSideMargin)
{
    const double margin = 74.99047619047619;
    CanvasFixture f({box(QStringLiteral("a"), 100, 100, 100, 100)}, {1240, 1754}, margin);
    f.click({150, 150});
    f.key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f.at(QStringLiteral("a")).x(), margin);
    // The margin is the last stop for Control, so a second press stays there and does not go on to
    // the page edge.
    f.key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f.at(QStringLiteral("a")).x(), margin);
    // Plain arrows move by one unit and ignore the margin. From just under 75 it takes 75 presses
    // to reach the edge, and the remaining ones show that x stops at 0.
    for (int i = 0; i < 80; ++i) {
        f.key(Qt::Key_Left);
    }
    EXPECT_EQ(f.at(QStringLiteral("a")).x(), 0);
}

TEST(DesignCanvasKeyboard, KeysThatChangeNothingOrAreNotOursPassOrRecordNothing)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 10, 100, 100)});
    EXPECT_FALSE(f.key(Qt::Key_Left)); // nothing selected
    f.click({50, 50});
    const int undoSteps = f.controller->editHistory()->undoStack().size();
    // The object is already at the left edge, so the key is accepted but moves nothing, and no
    // empty undo step may be recorded.
    EXPECT_TRUE(f.key(Qt::Key_Left));
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(0, 10));
    EXPECT_EQ(f.controller->editHistory()->undoStack().size(), undoSteps);
    EXPECT_FALSE(f.key(Qt::Key_Right, Qt::MetaModifier));
    EXPECT_FALSE(f.key(Qt::Key_F));
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(0, 10));
    // Key releases reach the canvas too and must not count as a second press.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(f.canvas.get(), &up);
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(0, 10));
}

TEST(DesignCanvasKeyboard, HeldPasteRunsOnceAndHeldUndoRepeats)
{
    CanvasFixture f({box(QStringLiteral("a"), 0, 0, 100, 100)});
    f.click({50, 50});
    f.key(Qt::Key_C, Qt::ControlModifier);
    f.key(Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        // The repeats are accepted, so they are not passed on to another widget, but they paste
        // nothing.
        EXPECT_TRUE(f.key(Qt::Key_V, Qt::ControlModifier, true));
    }
    EXPECT_EQ(f.ids().size(), 2);

    f.key(Qt::Key_Right);
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.positions()[1], QPointF(18, 16));
    // The first undo takes back only an arrow move. Reaching the state before the paste depends on
    // the two held repeats, so the copy would still be there if they were ignored.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    f.key(Qt::Key_Z, Qt::ControlModifier, true);
    f.key(Qt::Key_Z, Qt::ControlModifier, true);
    EXPECT_EQ(f.ids().size(), 1);
    f.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.ids().size(), 2);
}

TEST(DesignCanvasKeyboard, KeysTypedIntoATextFieldNeverReachTheCanvas)
{
    CanvasFixture f({box(QStringLiteral("a"), 100, 100, 100, 100)});
    f.click({150, 150});
    auto* field = new QLineEdit(f.canvas.get());
    field->show();
    field->setFocus();
    // A widget has the focus only in an active window, so without this wait the focus check below
    // could fail for reasons unrelated to the canvas.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.canvas.get()));
    ASSERT_EQ(QApplication::focusWidget(), field);
    // The field leaves these keys to its parents, the canvas among them.
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Escape);
    // Had the canvas acted on the keys, Up would have moved the object to y 99 and Escape would
    // have cleared the selection.
    EXPECT_EQ(f.at(QStringLiteral("a")), QPointF(100, 100));
    EXPECT_EQ(f.selectionIds(), QStringList {QStringLiteral("a")});
}

} // namespace
} // namespace kelvora

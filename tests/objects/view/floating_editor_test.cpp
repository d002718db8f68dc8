/*
 * Exercises the property panel and the object palette that float over a design canvas, and the
 * guard that can refuse to close a screen. The fixture loads a one-page layout through a real
 * document controller and puts a half-scale canvas into a window, so an object at (200, 600)
 * appears at (100, 300). Selecting goes through both canvas and controller. The controller's
 * canvas rectangle is the shared state between the two floating widgets: the palette publishes its
 * place there and the panel reads it to keep clear. Positions are therefore checked as window
 * coordinates worked out from the object's page coordinates.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "design/design_commands.h"
#include "design/design_test_support.h"
#include "design/view/property_panel.h"
#include "objects/view/design_canvas.h"
#include "objects/view/object_palette.h"
#include "objects/view/object_views.h"

namespace kelvora {
namespace {

using test::FakeChart;
using test::LayoutFolder;

// Builds the stored form of a layout file: an array with one layout whose id is the prefix and
// whose one page has the prefix plus "p" as id. Different prefixes keep the ids of the main and
// the print layouts apart.
QByteArray layoutsWith(const QString& prefix, const QList<DesignObject>& objects)
{
    Json widgets = Json::array();
    for (const DesignObject& object : objects) {
        widgets.push_back(designObjectToJson(object));
    }
    Json page = {{"id", prefix + QStringLiteral("p")}, {"name", "Page 1"}, {"widgets", widgets}};
    Json layout = {{"id", prefix}, {"name", prefix}, {"pages", Json::array({page})}};
    return jsonPrettyBytes(Json::array({layout}));
}

// A canvas at half scale at the top-left of a window that is the panel's overlay, with the
// palette floating over the same window.
struct EditorFixture {
    LayoutFolder folder;
    FakeChart chart;
    ObjectKindRegistry registry;
    std::unique_ptr<DesignDocumentController> controller;
    // Declared after the controller and the registry, so it is destroyed before them. Its child
    // canvas goes with it while the objects that the canvas was given by reference still exist.
    QWidget window;
    DesignCanvas* canvas = nullptr;

    EditorFixture(const QList<DesignObject>& objects, QSize windowSize)
    {
        // The order matters from here on: the kinds and both assets must be in place before the
        // controller loads, and the canvas is created last from the loaded document.
        registerDesignObjectKinds(registry);
        folder.assets[LayoutFiles::mainAssetName] = layoutsWith(QStringLiteral("m"), objects);
        folder.assets[LayoutFiles::printAssetName]
            = test::printDocumentText(1, jsonPrettyBytes(parseJson(layoutsWith(QStringLiteral("q"), {}))));
        controller = std::make_unique<DesignDocumentController>(
            std::make_shared<LayoutFiles>(folder.dir.path(), folder.reader()), nullptr, DesignTranslator {});
        controller->setActiveChart(&chart);
        controller->load();
        controller->ensureEditHistory();
        window.resize(windowSize);
        ObjectBuildContext context;
        context.designTheme = defaultDesignTheme({});
        canvas = new DesignCanvas(*controller, registry, context, {1920, 959}, 0, &window);
        canvas->setScale(0.5, 0.5);
        window.show();
    }
    // Sets the selection on the canvas and the first id on the controller; an empty list clears
    // the controller's id. The events are processed so that panel and palette have reacted before
    // the caller looks at them.
    void select(const QStringList& ids)
    {
        canvas->setSelectedIds(ids);
        controller->setSelectedObjectId(ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.first()));
        QCoreApplication::processEvents();
    }
};

DesignObject at(const char* id, const char* type, double x, double y, double w = 200, double h = 100)
{
    return DesignObject(QString::fromLatin1(id), QString::fromLatin1(type), x, y, w, h);
}

TEST(FloatingPropertyPanel, SizedByKindAndPlacedBesideTheSelection)
{
    EditorFixture wide({at("t", "TextWidget", 200, 600)}, {1200, 900});
    wide.select({"t"});
    PropertyPanel* panel = wide.canvas->propertyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(1116, 108));
    // The identity joins the selected id and the document revision, here "t-" followed by the
    // revision number.
    EXPECT_EQ(panel->identity(), QStringLiteral("t-") + QString::number(wide.controller->revision()));
    // The selection's top is 300 in the window: the panel stands above it.
    EXPECT_EQ(panel->y(), 300 - 108 - 8);
    EXPECT_EQ(wide.controller->selectedObjects().value().size(), 1);
    // The page rectangle (200, 600, 200, 100) at scale 0.5.
    EXPECT_EQ(wide.controller->selectionBounds().value(), QRectF(100, 300, 100, 50));

    EditorFixture narrow({at("t", "TextWidget", 200, 200)}, {816, 900});
    narrow.select({"t"});
    ASSERT_NE(narrow.canvas->propertyPanel(), nullptr);
    // The window of 816 leaves 800 with 8 free on both sides. That is less than the 1116 of the
    // wide case, and the panel grows from 108 to 176 in height.
    EXPECT_EQ(narrow.canvas->propertyPanel()->size(), QSize(800, 176));

    // 100 below the top is too little room above a 108-high panel: it goes 8 below the object.
    EditorFixture vedic({at("v", "VedicObjectWidget", 200, 200)}, {1200, 900});
    vedic.select({"v"});
    ASSERT_NE(vedic.canvas->propertyPanel(), nullptr);
    // The object covers y 100 to 150 in the window. Standing above would need 108 + 8 = 116, so
    // the panel starts at 158, in line with the object's left edge at 100.
    EXPECT_EQ(vedic.canvas->propertyPanel()->geometry(), QRect(100, 150 + 8, 580, 108));
}

TEST(FloatingPropertyPanel, UnknownKindPublishesTheSelectionWithoutAPanel)
{
    EditorFixture f({at("x", "SomeFutureWidget", 200, 200), at("v", "VedicObjectWidget", 800, 200)}, {1200, 900});
    f.select({"x"});
    // Without a registered kind there is nothing to build a panel from, yet the selection must
    // still reach the controller for its other readers.
    EXPECT_EQ(f.canvas->propertyPanel(), nullptr);
    ASSERT_EQ(f.controller->selectedObjects().value().size(), 1);
    EXPECT_EQ(f.controller->selectedObjects().value().first().id, QStringLiteral("x"));
    f.select({});
    EXPECT_TRUE(f.controller->selectedObjects().value().isEmpty());
    // With nothing selected the bounds are absent, not an empty rectangle.
    EXPECT_FALSE(f.controller->selectionBounds().value().has_value());
}

TEST(FloatingPropertyPanel, AvoidsThePaletteUntilDraggedAndANewSelectionResets)
{
    EditorFixture f({at("a", "VedicObjectWidget", 200, 600), at("b", "VedicObjectWidget", 1200, 600)}, {1400, 900});
    // A palette rectangle where the panel would stand above the selection.
    f.controller->canvasRectangle().setValue(QRectF(50, 150, 300, 120));
    f.select({"a"});
    PropertyPanel* panel = f.canvas->propertyPanel();
    ASSERT_NE(panel, nullptr);
    // Above the selection the panel would cover y 184 to 292 from x 100, which cuts the palette's
    // rectangle of x 50 to 350 and y 150 to 270. The selection ends at 350, so the panel goes 8
    // below that.
    EXPECT_EQ(panel->y(), 350 + 8) << "below the selection, off the palette";

    // The user drags the panel up by 10: it stays where dragged, over the palette.
    auto* handle = panel->findChild<QWidget*>(QStringLiteral("propertyPanelDragHandle"));
    // The events are sent to the panel itself, so the centre of the handle has to be mapped into
    // the panel's coordinates.
    const QPoint grip = handle->mapTo(panel, handle->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, grip, panel->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(panel, &press);
    const QPoint moved = grip + QPoint(0, -10);
    // A move changes no button, hence NoButton, while the held left button is passed in the button
    // state that marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, moved, panel->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(panel, &move);
    EXPECT_EQ(f.canvas->panelOffset(), QPointF(0, -10));
    // The offset counts from the place above the selection, 184, and not from the 358 where the
    // panel stood to avoid the palette. Once there is an offset the palette is no longer avoided,
    // so the result is 174.
    EXPECT_EQ(panel->y(), 300 - 108 - 8 - 10);

    // The same selection keeps the panel and its offset; another selection starts afresh.
    f.controller->canvasRectangle().setValue(QRectF(60, 150, 300, 120));
    EXPECT_EQ(f.canvas->propertyPanel(), panel);
    EXPECT_EQ(panel->y(), 300 - 108 - 8 - 10);
    f.select({"a", "b"});
    EXPECT_EQ(f.canvas->panelOffset(), QPointF());
    // The panel is fetched again because the new selection may have replaced the widget that the
    // earlier pointer refers to.
    ASSERT_NE(f.canvas->propertyPanel(), nullptr);
    EXPECT_EQ(f.canvas->propertyPanel()->selection().size(), 2);
}

TEST(ObjectPalette, ToolbarCardSizeAndRequests)
{
    EditorFixture f({at("a", "VedicObjectWidget", 200, 200)}, {1600, 900});
    ObjectPalette palette(*f.controller, f.registry, &f.window);
    QCoreApplication::processEvents();
    // The 17 commands and three more buttons; Undo is at index 0 and Paste at index 2.
    ASSERT_EQ(palette.toolbarButtons().size(), 20);
    EXPECT_EQ(palette.toolbarButtons()[0]->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(palette.toolbarButtons()[2]->toolTip(), QStringLiteral("Paste"));
    EXPECT_EQ(palette.height(), 728) << "17 commands and 14 kinds";
    EXPECT_EQ(palette.pos(), QPoint(20, 20));
    EXPECT_EQ(f.registry.entries().size(), 14u);
    EXPECT_EQ(palette.findChildren<QLabel*>().size() >= 14, true);
    // Published in window coordinates after the frame.
    EXPECT_EQ(f.controller->canvasRectangle().value(), QRectF(QPointF(20, 20), QSizeF(palette.size())));

    // Paste is enabled with nothing selected, the commands are not.
    EXPECT_TRUE(palette.toolbarButtons()[2]->isEnabled());
    EXPECT_FALSE(palette.toolbarButtons()[3]->isEnabled());
    // Requests are counters, so a click is recognised by the value going up by one.
    const int pastes = f.controller->pasteRequests().value();
    palette.toolbarButtons()[2]->click();
    EXPECT_EQ(f.controller->pasteRequests().value(), pastes + 1);

    f.select({"a"});
    QToolButton* copy = palette.findChild<QToolButton*>(QStringLiteral("toolbar-uiCopy"));
    ASSERT_TRUE(copy->isEnabled());
    const int n = f.controller->commandRequest().value().sequence;
    copy->click();
    // The sequence number rises with both clicks, so two copies in a row remain two distinct
    // requests although the command is the same.
    EXPECT_EQ(f.controller->commandRequest().value().sequence, n + 1);
    copy->click();
    EXPECT_EQ(f.controller->commandRequest().value().sequence, n + 2);
    EXPECT_EQ(f.controller->commandRequest().value().command, std::optional<DesignCommand>(EditCommand::copy));

    // A palette drag carries a new object of its kind for the canvas.
    std::unique_ptr<QMimeData> data(palette.dragDataFor(QStringLiteral("VedicObjectWidget")));
    const DesignObject dragged
        = designObjectFromJson(parseJson(data->data(QString::fromLatin1(DesignCanvas::kObjectMimeType))));
    EXPECT_EQ(dragged.type, QStringLiteral("VedicObjectWidget"));
    // The dragged object needs an id of its own, or dropping it would clash with an object already
    // on the page.
    EXPECT_NE(dragged.id, QStringLiteral("a"));
}

TEST(ObjectPalette, MovesOffASingleNewSelectionOnly)
{
    // The object lies under the card at (20, 20): the card goes to its right (no room on its left).
    EditorFixture f({at("a", "VedicObjectWidget", 100, 100), at("b", "VedicObjectWidget", 1500, 1200)}, {1600, 900});
    ObjectPalette palette(*f.controller, f.registry, &f.window);
    QCoreApplication::processEvents();
    f.select({"a"});
    // The object covers x 50 to 150 in the window, so the card's left edge goes to 150 plus a gap
    // of 8, and its y stays at 20.
    EXPECT_EQ(palette.pos(), QPoint(50 + 100 + 8, 20));
    // Puts the card back over the object, so that a further evasion would show as a changed
    // position.
    palette.setPosition({20, 20});
    f.select({"a", "b"});
    EXPECT_EQ(palette.pos(), QPoint(20, 20)) << "a second object moves nothing";
    f.select({"a"});
    EXPECT_EQ(palette.pos(), QPoint(20, 20)) << "back to the first object moves nothing";
}

TEST(ObjectPalette, AreaTooSmallClampsTheCard)
{
    EditorFixture f({}, {150, 500});
    ObjectPalette palette(*f.controller, f.registry, &f.window);
    // The 728 high card cannot fit into a window of 150 by 500, so it falls back to the margin of
    // 8 in place of its usual (20, 20).
    EXPECT_EQ(palette.pos(), QPoint(8, 8));
}

TEST(EditorExitGuard, AClosesOnlyWhenTheLeaveProcedureAllows)
{
    QWidget screen;
    bool allow = false;
    int asked = 0;
    // The answer is captured by reference, so the test can change it between two closes, and the
    // counter shows that the procedure really was asked.
    auto* guard = new EditorExitGuard(&screen, [&] {
        ++asked;
        return allow;
    });
    screen.show();
    screen.close();
    // Lets work queued by the close run before the visibility is checked, so a delayed close would
    // be noticed as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(asked, 1);
    allow = true;
    screen.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard->mayClose());
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
} // namespace kelvora

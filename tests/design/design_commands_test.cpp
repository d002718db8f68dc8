/*
 * Exercises the design editor's operations on plain object lists, without a controller: aligning
 * and spacing, the command menu, the stacking order, the clipboard and edge snapping. The tests
 * build small lists with box(), pass them to free functions and compare exact coordinates, ids or
 * row counts. Aligning and restacking change the given list in place, while duplicating and
 * pasting return new objects. List order is stacking order, with the last object on top. The paste
 * count is kept outside the objects, so the test that reads it resets it first.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "design/design_clipboard.h"
#include "design/design_commands.h"
#include "design/design_geometry.h"
#include "design/design_snapping.h"
#include "design/design_test_support.h"

using namespace kelvora;

namespace {

DesignObject box(const char* id, double x, double y, double width, double height)
{
    return DesignObject(QString::fromLatin1(id), QStringLiteral("TextWidget"), x, y, width, height);
}

// The values come in list order, not from left to right, so a test sees both where an object went
// and that the list was not sorted.
QList<double> xs(const QList<DesignObject>& objects)
{
    QList<double> values;
    for (const DesignObject& o : objects) {
        values.append(o.x);
    }
    return values;
}

TEST(AlignCommands, SpacingEvenlyOnlyWhenTheObjectsFitSideBySide)
{
    QList<DesignObject> spaced {box("a", 0, 0, 50, 10), box("c", 300, 0, 70, 10), box("b", 100, 0, 60, 10)};
    ASSERT_TRUE(canDistribute(spaced, true));
    // The outer objects stay and the middle one moves: the extent is 370, the widths add up to
    // 180, and the remaining 190 makes two gaps of 95. Object b lands at 0 + 50 + 95 = 145.
    applyAlignCommand(spaced, spaced[0], AlignCommand::horizontal, {1000, 1000});
    EXPECT_EQ(xs(spaced), (QList<double> {0, 300, 145})); // gap 95, list order kept

    // Extent 500 is less than the 600 of three 200-wide objects.
    QList<DesignObject> crowded {box("a", 0, 0, 200, 10), box("b", 150, 0, 200, 10), box("c", 300, 0, 200, 10)};
    EXPECT_FALSE(canDistribute(crowded, true));
    EXPECT_FALSE(isCommandEnabled(AlignCommand::horizontal, crowded));
    applyAlignCommand(crowded, crowded[0], AlignCommand::horizontal, {1000, 1000});
    EXPECT_EQ(xs(crowded), (QList<double> {0, 150, 300}));
    // Two objects have plenty of room here (an extent of 110 for widths of 20), but there is none
    // between them to space out.
    EXPECT_FALSE(canDistribute({box("a", 0, 0, 10, 10), box("b", 100, 0, 10, 10)}, true));
}

// Edge commands line up on the outermost edge of the selection, so the reference can move too: for
// right, the edges are at 300 and 350, and the reference goes to x 50. Size commands start from
// the reference's size, but what does not fit the other object is cut for both.
TEST(AlignCommands, EdgesAndSizesAgainstTheReferenceAndThePage)
{
    struct Case {
        AlignCommand command;
        QRectF first;
        QRectF second;
    };
    const Case cases[] = {
        {AlignCommand::left, {10, 20, 300, 50}, {10, 100, 100, 80}},
        {AlignCommand::right, {50, 20, 300, 50}, {250, 100, 100, 80}},
        {AlignCommand::top, {0, 20, 300, 50}, {250, 20, 100, 80}},
        {AlignCommand::bottom, {0, 130, 300, 50}, {250, 100, 100, 80}},
        // The reference is 300 wide, but the other object has only 152 to the page's edge.
        {AlignCommand::width, {0, 20, 152, 50}, {250, 100, 152, 80}},
        {AlignCommand::height, {0, 20, 300, 50}, {250, 100, 100, 50}},
        {AlignCommand::size, {0, 20, 152, 50}, {250, 100, 152, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(memberName(c.command).toStdString());
        QList<DesignObject> objects {box("r", 0, 20, 300, 50), box("o", 250, 100, 100, 80)};
        if (c.command == AlignCommand::left) {
            // Puts the selection's left edge at 10, so that lining up on it cannot be mistaken for
            // a move to the page's edge at 0.
            objects[0].x = 10;
        }
        applyAlignCommand(objects, objects[0], c.command, {402, 600});
        EXPECT_EQ(objectRect(objects[0]), c.first);
        EXPECT_EQ(objectRect(objects[1]), c.second);
    }
}

TEST(CommandMenu, RowsFollowTheSelection)
{
    ASSERT_EQ(commandMenuEntries().size(), 17u);
    EXPECT_TRUE(buildCommandMenuItems({}).isEmpty());

    const QList<CommandMenuItem> one = buildCommandMenuItems({box("a", 0, 0, 60, 60)});
    // With a single object the alignment rows are left out rather than shown disabled, so the list
    // ends with a layer command at index 7.
    ASSERT_EQ(one.size(), 8);
    EXPECT_EQ(one[0].labelKey, QStringLiteral("uiCopy"));
    EXPECT_EQ(one[0].hintKey, QStringLiteral("uiCtrlCmdC"));
    EXPECT_EQ(one[3].labelKey, QStringLiteral("delete"));
    EXPECT_EQ(one[3].icon, QStringLiteral("delete_outline"));
    EXPECT_EQ(one[7].labelKey, QStringLiteral("uiMoveToBack"));
    EXPECT_FALSE(one[4].hintKey); // layer commands show no hint

    const QList<CommandMenuItem> two = buildCommandMenuItems({box("a", 0, 0, 60, 60), box("b", 100, 0, 60, 60)});
    ASSERT_EQ(two.size(), 17);
    for (int row = 0; row < 17; ++row) {
        // The last two rows are present but disabled; the first of them is horizontal spacing,
        // which two objects cannot have.
        EXPECT_EQ(two[row].enabled, row < 15) << row + 1;
    }
    EXPECT_EQ(two[15].command, DesignCommand(AlignCommand::horizontal));
    // Pasting needs no selection, whereas copying has nothing to work on without one.
    EXPECT_TRUE(isCommandEnabled(EditCommand::paste, {}));
    EXPECT_FALSE(isCommandEnabled(EditCommand::copy, {}));
}

TEST(CommandMenu, ForwardOnTheTopmostChangesNothing)
{
    QList<DesignObject> objects {box("a", 0, 0, 60, 60), box("b", 0, 0, 60, 60)};
    // The return value tells whether the order changed: b is last in the list, so it is already on
    // top.
    EXPECT_FALSE(moveObjectInStack(objects, QStringLiteral("b"), LayerCommand::forward));
    EXPECT_EQ(objects[1].id, QStringLiteral("b"));
    EXPECT_TRUE(moveObjectInStack(objects, QStringLiteral("b"), LayerCommand::back));
    EXPECT_EQ(objects[0].id, QStringLiteral("b"));
}

TEST(DesignClipboard, DuplicateStaysOnThePageWithFreeIds)
{
    resetDesignPasteCount();
    const QList<DesignObject> objects {box("a", 390, 10, 10, 40), box("b", 392, 30, 10, 40)};
    const QList<DesignObject> copies = duplicateObjects(objects, {402, 300}, {});
    ASSERT_EQ(copies.size(), 2);
    // The copies shift as one group, which keeps their relative places. The originals span 390 to
    // 402, the full way to the page's edge, so x cannot grow, while y goes from 10 to 26.
    EXPECT_EQ(objectsBounds(copies), QRectF(390, 26, 12, 60));
    EXPECT_NE(copies[0].id, copies[1].id);
    EXPECT_FALSE(copies[0].id == QStringLiteral("a") || copies[1].id == QStringLiteral("b"));
    EXPECT_EQ(designPasteCount(), 0);
    EXPECT_TRUE(duplicateObjects({}, {402, 300}, {}).isEmpty());
}

TEST(DesignClipboard, PastedIdsAreDrawnUntilFreeInTheDocument)
{
    // The document already uses the first ids drawn; they must be drawn again, not repeated.
    QSet<QString> refused;
    // Refuses ids until five different ones are in the set, then lets the rest through. A repeated
    // id would not grow the set and so would not count.
    const auto taken = [&refused](const QString& id) {
        if (refused.size() < 5) {
            refused.insert(id);
            return true;
        }
        return false;
    };
    const QString text = designClipboardText({box("a", 0, 0, 60, 60), box("b", 100, 0, 60, 60)});
    const QList<DesignObject> pasted = decodeClipboardObjects(text, {500, 500}, QPointF(0, 0), taken);
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(refused.size(), 5);
    EXPECT_FALSE(refused.contains(pasted[0].id));
    EXPECT_FALSE(refused.contains(pasted[1].id));
    EXPECT_NE(pasted[0].id, pasted[1].id);
}

TEST(DesignClipboard, OnlyValidDocumentsPaste)
{
    const QString good = designClipboardText({box("a", 10, 10, 60, 60)});
    EXPECT_TRUE(good.startsWith(QStringLiteral("{\"format\":\"kelvora-design-widgets-v1\",\"widgets\":[")));
    // Sets the style in parsed JSON so that it keeps its type: the number 2 and the string "2"
    // give different documents, and of those two just the number pastes.
    const auto withStyle = [](const Json& style) {
        Json document = parseJson(designClipboardText({box("a", 10, 10, 60, 60)}).toUtf8());
        document["widgets"][0]["properties"]["chartingStyle"] = style;
        return QString::fromStdString(jsonCompact(document));
    };
    QString wrongFormat = good;
    wrongFormat.replace(QStringLiteral("widgets-v1"), QStringLiteral("widgets-v2"));
    // The text replacements rely on the exact compact spelling, such as "width":60.0. If the
    // output were spelled differently, a replacement would change nothing, the document would stay
    // valid and its case would fail.
    const std::optional<QString> bad[] = {std::nullopt, QString(), QStringLiteral("[]"), QStringLiteral("{"),
        wrongFormat, QString(good).replace(QStringLiteral("\"kelvora"), QStringLiteral("\"Kelvora")),
        QStringLiteral("{\"format\":\"kelvora-design-widgets-v1\",\"widgets\":[]}"),
        QStringLiteral("{\"format\":\"kelvora-design-widgets-v1\",\"widgets\":{}}"), withStyle(3), withStyle("2"),
        withStyle(1.5), QString(good).replace(QStringLiteral("\"width\":60.0"), QStringLiteral("\"width\":0.0"))};
    for (const auto& text : bad) {
        SCOPED_TRACE(text.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_TRUE(decodeClipboardObjects(text, {500, 500}, QPointF(0, 0), {}).isEmpty());
    }
    EXPECT_EQ(decodeClipboardObjects(withStyle(2), {500, 500}, QPointF(0, 0), {}).size(), 1);
}

TEST(EdgeSnapping, AnchorsAndGridSteps)
{
    // The anchors are start, middle and end along the axis: 10, 10 + 100 / 2 and 10 + 100.
    EXPECT_EQ(rectAnchors(QRectF(10, 20, 100, 50), true), (std::array<double, 3> {10, 60, 110}));
    EXPECT_EQ(rectAnchors(QRectF(10, 20, 100, 50), false), (std::array<double, 3> {20, 45, 70}));
    struct Case {
        double from;
        bool forward;
        double to;
    };
    // The target is the next multiple of 5 in the given direction. A value already on the grid
    // moves a whole step, so 15 goes to 20 or 10, and 0 may go below zero.
    for (const Case c : {Case {12, true, 15}, Case {12, false, 10}, Case {15, true, 20}, Case {15, false, 10},
             Case {7, true, 10}, Case {10, true, 15}, Case {0, false, -5}}) {
        EXPECT_EQ(gridStepTarget(c.from, c.forward), c.to) << c.from;
    }
}

TEST(EdgeSnapping, ObjectsInTheBandWinOverNearerDistantOnes)
{
    const QRectF moving(0, 0, 100, 100);
    // A distant object whose left edge is nearer, and one in the band further on.
    const QList<QRectF> others {QRectF(130, 500, 50, 50), QRectF(300, 50, 50, 50)};
    // The right edge goes from 100 to 300. The other object's left edge is just 30 away, but its
    // rows 500 to 550 do not meet the moving object's 0 to 100.
    EXPECT_EQ(edgeSnapMoveOffset(moving, others, {1000, 1000}, {1, 0}), QPointF(200, 0));
    EXPECT_EQ(edgeSnapMoveOffset(moving, {QRectF(130, 500, 50, 50)}, {1000, 1000}, {1, 0}), QPointF(30, 0));
    // Nothing ahead but the area: its centre, then its far edge.
    EXPECT_EQ(edgeSnapMoveOffset(QRectF(0, 0, 100, 100), {}, {1000, 1000}, {0, 1}), QPointF(0, 400));
    // The lower edge already lies on the area's far edge at 1000, so nothing is ahead and the
    // offset is zero.
    EXPECT_EQ(edgeSnapMoveOffset(QRectF(0, 900, 100, 100), {}, {1000, 1000}, {0, 1}), QPointF(0, 0));

    // Resizing reaches the next line ahead, never below the smallest width.
    EXPECT_EQ(edgeSnapResizeStep(moving, {QRectF(120, 0, 40, 40)}, {1000, 1000}, {1, 0}), 20);
    EXPECT_EQ(edgeSnapResizeStep(moving, {}, {1000, 1000}, {1, 0}), 400);
    // Pulling the right edge back to a line of that object would leave a width of 30 or less, so
    // the step is 0.
    EXPECT_EQ(edgeSnapResizeStep(moving, {QRectF(20, 0, 10, 10)}, {1000, 1000}, {-1, 0}), 0);
}

} // namespace

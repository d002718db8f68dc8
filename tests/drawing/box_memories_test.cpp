/*
 * Lays out a tree, builds a new one and lets keepBoxMemories pass the remembered results of the
 * old tree to matching boxes of the new one. The order is fixed: the old tree is laid out first,
 * memories are handed over next, and the new tree is laid out last. Auto-fit boxes remember a font
 * size search, scaled boxes remember a measured content height. Pointer comparisons show whether a
 * memory was shared, and counters show whether work was repeated.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "drawing/box_memories.h"
#include "drawing/layout_engine.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

// Takes the node by value, so the key is set on a copy and the caller's node stays as it was.
LayoutNode keyed(LayoutNode node, const char* key)
{
    node.key = QString::fromLatin1(key);
    return node;
}

// A page of two objects, each an auto-fit box of two texts that fits them below its maximum.
LayoutNode page(const TextFitSettings& settings, const QString& firstText = QStringLiteral("abcdefgh"))
{
    // The key goes on the outermost node of the object, which is the level where the children of
    // the page are matched. The auto-fit box inside it carries no key of its own.
    const auto object = [&](const char* key, const QString& text) {
        const LayoutNode content = columnNode({textNode(text, {}), textNode(QStringLiteral("xyz"), {})});
        return keyed(
            positioned({0, 0}, sizedNode(60, 80, autoFitNode(content, std::make_shared<TextFitSettings>(settings)))),
            key);
    };
    return stackNode({object("a", firstText), object("b", QStringLiteral("abc"))});
}

// Relies on the nesting built by page(): the object's first child is the auto-fit box. If page()
// gains or loses a wrapper, this path must follow. The reference points into the shared memory, so
// its address tells whether two trees use the same one.
const AutoFitMemory& memoryOf(const LayoutNode& page, size_t object)
{
    return *page.children.at(object).children.front().fitMemory;
}

// Collects the sizes depth first, parents before children, so for page() the order is the two
// texts of object a, then those of b. A paragraph without a style or size yields -1, which cannot
// be mistaken for a fitted size.
std::vector<double> fontSizes(const LaidOutNode& laid)
{
    std::vector<double> sizes;
    std::function<void(const LaidOutNode&)> visit = [&](const LaidOutNode& node) {
        if (node.node->kind == LayoutKind::paragraph) {
            sizes.push_back(node.text.style ? node.text.style->fontSize.value_or(-1) : -1);
        }
        for (const auto& child : node.children) {
            visit(child);
        }
    };
    visit(laid);
    return sizes;
}

// Font sizes may run from 10 to 30. Each call returns a new value, so equal settings in two trees
// are equal by content and not by being the same object.
TextFitSettings settings()
{
    return TextFitSettings {QStringLiteral("Roboto"), 10, 30, false, QStringLiteral("en")};
}

TEST(AutoFitMemories, ARebuildWithEqualSettingsLaysOutAtTheFittedSizesWithoutSearching)
{
    const Constraints room = Constraints::tight({200, 200});
    test::FakeMeasurer measurer;
    const LayoutNode first = page(settings());
    const std::vector<double> fitted = fontSizes(layoutTree(first, room, measurer));
    ASSERT_EQ(memoryOf(first, 0).searches, 1);
    ASSERT_LT(fitted.front(), 30.0); // the search cut the size

    LayoutNode rebuilt = page(settings());
    // Must run before the rebuilt tree is laid out; afterwards the new boxes would already have
    // searched with memories of their own.
    keepBoxMemories(first, rebuilt);
    // Compares addresses: the memory is shared, not copied.
    EXPECT_EQ(&memoryOf(rebuilt, 0), &memoryOf(first, 0));
    EXPECT_EQ(&memoryOf(rebuilt, 1), &memoryOf(first, 1));
    // Clears the calls made by the first search, so the count below belongs to the rebuilt tree
    // alone.
    measurer.calls = 0;
    EXPECT_EQ(fontSizes(layoutTree(rebuilt, room, measurer)), fitted);
    // The counter lives in the shared memory and still shows the search of the first tree; a
    // second search would make it 2.
    EXPECT_EQ(memoryOf(rebuilt, 0).searches, 1);
    EXPECT_EQ(memoryOf(rebuilt, 1).searches, 1);
    // Laid out again: each of the four texts measured once at its kept size, no trials.
    EXPECT_EQ(measurer.calls, 4);

    // New texts in a kept state are fitted anew; the other object still keeps its size.
    LayoutNode changed = page(settings(), QStringLiteral("abcdefghijklmnop"));
    keepBoxMemories(rebuilt, changed);
    layoutTree(changed, room, measurer);
    // The memory has passed from first to rebuilt to changed, so the new search for the longer
    // text raises the same counter from 1 to 2.
    EXPECT_EQ(memoryOf(changed, 0).searches, 2);
    EXPECT_EQ(memoryOf(changed, 1).searches, 1);
}

TEST(AutoFitMemories, AChangeOfAnySettingGivesAFreshFitState)
{
    const Constraints room = Constraints::tight({200, 200});
    const auto change = [](void (*edit)(TextFitSettings&)) {
        TextFitSettings s = settings();
        edit(s);
        return s;
    };
    // Each entry differs from settings() in one field, so a field left out of the comparison would
    // fail its own row.
    const TextFitSettings changes[] = {
        change([](TextFitSettings& s) { s.allowDifferentFontSizes = true; }),
        change([](TextFitSettings& s) { s.fontFamily = QStringLiteral("Noto Sans"); }),
        change([](TextFitSettings& s) { s.minimumFontSize = 8; }),
        change([](TextFitSettings& s) { s.maximumFontSize = 24; }),
        change([](TextFitSettings& s) { s.language = QStringLiteral("ta"); }),
    };
    for (const TextFitSettings& other : changes) {
        SCOPED_TRACE(other.fontFamily.toStdString() + " " + std::to_string(other.minimumFontSize) + " "
            + std::to_string(other.maximumFontSize) + " " + std::to_string(other.allowDifferentFontSizes) + " "
            + other.language.toStdString());
        test::FakeMeasurer measurer;
        const LayoutNode first = page(settings());
        layoutTree(first, room, measurer);
        // This copy keeps the old state alive, so it can be compared with the new one and checked
        // for changes after the second layout.
        const std::shared_ptr<TextFitState> oldState = memoryOf(first, 0).state;

        LayoutNode rebuilt = page(other);
        keepBoxMemories(first, rebuilt);
        EXPECT_NE(&memoryOf(rebuilt, 0), &memoryOf(first, 0));
        // A fresh memory has no state until the first layout creates one.
        EXPECT_FALSE(memoryOf(rebuilt, 0).state);
        layoutTree(rebuilt, room, measurer);
        ASSERT_TRUE(memoryOf(rebuilt, 0).state);
        EXPECT_NE(memoryOf(rebuilt, 0).state, oldState);
        EXPECT_EQ(memoryOf(rebuilt, 0).state->settings, other);
        EXPECT_EQ(memoryOf(rebuilt, 0).searches, 1);
        EXPECT_EQ(oldState->settings, settings()); // the old state is not changed over
    }
}

TEST(AutoFitMemories, BoxesAreMatchedByKeyThenByPlaceAndKind)
{
    // An empty key means the box is unkeyed.
    const auto box = [](const char* key) {
        LayoutNode node = autoFitNode(textNode(QStringLiteral("t"), {}));
        node.key = QString::fromLatin1(key);
        return node;
    };
    const LayoutNode previous = stackNode({box("a"), box("b"), box(""), box(""), sizedNode(10, 10)});
    // Reordered, one keyed box added, the second unkeyed one now a plain box, a box where there was none.
    LayoutNode rebuilt = stackNode({box("b"), box("c"), box("a"), box(""), sizedNode(10, 10), box("")});
    keepBoxMemories(previous, rebuilt);
    // Box b moved from index 1 to 0 and its memory followed the key.
    EXPECT_EQ(rebuilt.children[0].fitMemory, previous.children[1].fitMemory);
    EXPECT_EQ(rebuilt.children[2].fitMemory, previous.children[0].fitMemory);
    // Unkeyed children are paired by their order among themselves, not by index in the parent: the
    // first unkeyed box sits at 3 here and at 2 in the previous tree.
    EXPECT_EQ(rebuilt.children[3].fitMemory, previous.children[2].fitMemory);
    // Index 1 has a key that was not there before. Index 5 is the third unkeyed child, and its
    // counterpart is the plain sized node, so the kinds differ.
    for (const size_t fresh : {1u, 5u}) {
        for (const auto& old : previous.children) {
            EXPECT_NE(rebuilt.children[fresh].fitMemory, old.fitMemory) << fresh;
        }
    }
    // Boxes that both take the layout's default settings are equal; one with its own is not.
    LayoutNode own = stackNode({box("a"), box("b")});
    // Having settings of its own sets a box apart from one that takes the layout's defaults, even
    // when those settings are default-constructed.
    own.children[0].fitSettings = std::make_shared<TextFitSettings>();
    keepBoxMemories(previous, own);
    EXPECT_NE(own.children[0].fitMemory, previous.children[0].fitMemory);
    EXPECT_EQ(own.children[1].fitMemory, previous.children[1].fitMemory);
    // A parent of another key or kind hands nothing down.
    LayoutNode column = columnNode({box("a")});
    // The child has the same key as before, but its parent is a column where there was a stack, so
    // the children are never compared.
    keepBoxMemories(previous, column);
    EXPECT_NE(column.children[0].fitMemory, previous.children[0].fitMemory);
}

TEST(ScaledContentMemories, TheSameHeightKeepsTheMeasurementAndTakesTheNewCallback)
{
    test::FakeMeasurer measurer;
    const Constraints room = Constraints::loose({1000, 1000});
    std::vector<std::pair<int, double>> reports;
    // Each callback logs its own number beside the height, so the list shows which tree's callback
    // was used.
    const auto reporter = [&](int which) { return [&reports, which](double h) { reports.emplace_back(which, h); }; };
    // A 100 x 50 object whose content hangs down to `bottom`.
    const auto object = [](double bottom) {
        // The inner node is 20 high and starts at bottom - 20. For object(80) it spans 60 to 80
        // and so hangs 30 below the object's height of 50.
        return sizedNode(100, 50, stackNode({positioned({0, bottom - 20}, sizedNode(10, 20))}));
    };

    const LayoutNode first = scaledNode(object(80), 2, reporter(1), 50);
    // The layout started from the given height of 50, while the content reaches 80. The difference
    // is reported, and true asks for another layout.
    EXPECT_TRUE(updateScaledContent(layoutTree(first, room, measurer)));
    EXPECT_EQ(reports, (std::vector<std::pair<int, double>> {{1, 80}}));

    // Same height: laid out at the kept measurement, no new layout asked for, nothing reported.
    LayoutNode same = scaledNode(object(80), 2, reporter(2), 50);
    keepBoxMemories(first, same);
    const LaidOutNode laid = layoutTree(same, room, measurer);
    // The kept height of 80 and the width of 100, both at scale 2.
    EXPECT_EQ(laid.size, QSizeF(200, 160));
    EXPECT_FALSE(updateScaledContent(laid));
    EXPECT_EQ(reports.size(), 1u);

    // Content that grew in a kept box is reported through the newest callback alone.
    LayoutNode taller = scaledNode(object(90), 2, reporter(3), 50);
    keepBoxMemories(same, taller);
    // The memory is still the one from the first tree, handed on through same.
    EXPECT_EQ(taller.scaledMemory, first.scaledMemory);
    EXPECT_TRUE(updateScaledContent(layoutTree(taller, room, measurer)));
    EXPECT_EQ(reports, (std::vector<std::pair<int, double>> {{1, 80}, {3, 90}}));
}

TEST(ScaledContentMemories, AnotherOrNoHeightMeasuresAfresh)
{
    test::FakeMeasurer measurer;
    const Constraints room = Constraints::loose({1000, 1000});
    const LayoutNode content = sizedNode(100, 50, stackNode({positioned({0, 60}, sizedNode(10, 20))}));
    const double nan = std::nan("");
    // NaN stands for no given height. It is unequal to itself, so two trees without a height do
    // not match either and both measure from the start.
    for (const auto& [before, after] : {std::pair {50.0, 60.0}, std::pair {nan, nan}, std::pair {50.0, nan}}) {
        SCOPED_TRACE(std::to_string(before) + " -> " + std::to_string(after));
        int firstReports = 0;
        const LayoutNode first = scaledNode(
            content, 1, [&](double) { ++firstReports; }, before);
        updateScaledContent(layoutTree(first, room, measurer));
        std::vector<double> reports;
        LayoutNode rebuilt = scaledNode(
            content, 1, [&](double h) { reports.push_back(h); }, after);
        keepBoxMemories(first, rebuilt);
        EXPECT_NE(rebuilt.scaledMemory, first.scaledMemory);
        EXPECT_TRUE(updateScaledContent(layoutTree(rebuilt, room, measurer)));
        // The inner node starts at 60 and is 20 high, so the content ends at 80 whatever height
        // was given.
        EXPECT_EQ(reports, std::vector<double> {80});
        // The one report comes from the first tree's own layout; the rebuilt tree must not call
        // the old callback.
        EXPECT_EQ(firstReports, 1);
    }
}

} // namespace
} // namespace kelvora

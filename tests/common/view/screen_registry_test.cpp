/*
 * Exercises separate local registries that map a key to an opener callback. Adding, replacing and
 * removing entries emit a change signal, while opening looks the key up, runs its callback with
 * the given parent and optional argument, and reports whether there was one. Keys keep the order
 * in which they were first added, and an empty callback counts as a removal.
 */
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/view/screen_registry.h"

using namespace kelvora;

TEST(ScreenRegistry, OpensWhatIsRegisteredAndKeepsTheFirstOrder)
{
    ScreenRegistry registry;
    int changes = 0;
    QObject::connect(&registry, &ScreenRegistry::changed, [&] { ++changes; });
    QStringList opened;
    QWidget window;
    QWidget* seenParent = nullptr;

    registry.add("panchang", [&](QWidget* parent) {
        opened << "panchang";
        seenParent = parent;
    });
    registry.add("transits", [&](QWidget*) { opened << "transits"; });
    // Replacing an opener keeps its place.
    registry.add("panchang", [&](QWidget* parent) {
        opened << "panchang again";
        seenParent = parent;
    });

    // The second add under "panchang" leaves it ahead of "transits" instead of moving it to the
    // end.
    EXPECT_EQ(registry.keys(), (QStringList {"panchang", "transits"}));
    EXPECT_TRUE(registry.open("panchang", &window));
    EXPECT_EQ(seenParent, &window);
    // An unknown key returns false and runs nothing, so the list below holds a single entry.
    EXPECT_FALSE(registry.open("solarEclipses"));
    EXPECT_EQ(opened, (QStringList {"panchang again"}));
    // Two new entries and one replacement make three signals; opening sends none.
    EXPECT_EQ(changes, 3);
}

TEST(ScreenRegistry, AnEmptyOpenerOrRemoveTakesTheEntryAway)
{
    ScreenRegistry registry;
    registry.add("panchang", [](QWidget*) {});
    registry.add("transits", [](QWidget*) {});
    int changes = 0;
    // Connected after the two adds, so the count covers removals alone.
    QObject::connect(&registry, &ScreenRegistry::changed, [&] { ++changes; });

    registry.add("panchang", {});
    registry.remove("transits");
    registry.remove("never registered");

    EXPECT_FALSE(registry.contains("panchang"));
    EXPECT_TRUE(registry.keys().isEmpty());
    // The empty opener and the first remove signal once each; removing an unknown key changes
    // nothing and stays silent.
    EXPECT_EQ(changes, 2);
}

TEST(ScreenRegistry, AnOpenerMayReplaceItself)
{
    ScreenRegistry registry;
    int runs = 0;
    registry.add("settings", [&](QWidget*) {
        ++runs;
        // This replaces the entry whose callback is still running, so open() must cope with its
        // entry changing during the call. The second open reaches the new, empty callback, and the
        // count stays at 1.
        registry.add("settings", [](QWidget*) {});
    });
    EXPECT_TRUE(registry.open("settings"));
    EXPECT_TRUE(registry.open("settings"));
    EXPECT_EQ(runs, 1);
}

TEST(ScreenRegistry, OpenersWithoutAnArgumentIgnoreTheOneGiven)
{
    ScreenRegistry registry;
    QStringList opened;
    registry.add(QStringLiteral("transits"), [&](QWidget*) { opened << QStringLiteral("transits"); });
    registry.addWithArgument(
        QStringLiteral("help"), [&](QWidget*, const QString& topic) { opened << QStringLiteral("help:") + topic; });
    EXPECT_TRUE(registry.open(QStringLiteral("transits"), nullptr, QStringLiteral("kp")));
    // Without an argument the opener still runs and gets an empty topic, which gives "help:".
    EXPECT_TRUE(registry.open(QStringLiteral("help")));
    EXPECT_TRUE(registry.open(QStringLiteral("help"), nullptr, QStringLiteral("kp")));
    EXPECT_FALSE(registry.open(QStringLiteral("ghati"), nullptr, QStringLiteral("kp")));
    EXPECT_EQ(opened, (QStringList {QStringLiteral("transits"), QStringLiteral("help:"), QStringLiteral("help:kp")}));
    registry.addWithArgument(QStringLiteral("help"), {});
    EXPECT_FALSE(registry.contains(QStringLiteral("help")));
}

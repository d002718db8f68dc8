/*
 * Checks how help pages are found, loaded, listed, searched and linked, and how the help window is
 * resized. Loading goes through a reader function passed in by the caller, so one test reads the
 * real assets while another makes a single page fail. The list and search tests pass their own
 * small set of pages, so they need no loading first.
 */
#include <gtest/gtest.h>

#include "common/help_topics.h"
#include "documents/help_pages.h"

namespace kelvora {
namespace {

// Takes the ids from the topic table itself, so a topic added there is checked for a page without
// a change here.
QStringList topicIds()
{
    QStringList ids;
    for (const HelpTopic& topic : helpTopics()) {
        ids << topic.id;
    }
    return ids;
}

TEST(HelpPages, EveryShippedTopicLoadsFromItsDeviceDocument)
{
    QStringList paths;
    // Records each requested path before reading it, so the choice of device document can be
    // checked as well as the text.
    const HelpPages loaded = loadHelpPages(QStringLiteral(":/assets"), [&](const QString& path) {
        paths << path;
        return readHelpAsset(path);
    });
    // The pages are dereferenced below, so a failed load must end the test here and print its
    // error.
    ASSERT_TRUE(loaded.pages) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.isEmpty());
    // A new topic needs this count raised as well as its page added.
    EXPECT_EQ(loaded.pages->size(), 29);
    for (const QString& id : topicIds()) {
        SCOPED_TRACE(id.toStdString());
        // Each page is a real document with its banner, not an empty placeholder.
        EXPECT_TRUE(loaded.pages->value(id).startsWith(QStringLiteral("# "))) << id.toStdString();
        EXPECT_GT(loaded.pages->value(id).size(), 400);
    }
    // No device is named in the call, and the desktop document is the one read: design keeps its
    // plain name, getting-started takes the desktop suffix.
    EXPECT_TRUE(paths.contains(QStringLiteral(":/assets/help/design.md")));
    EXPECT_TRUE(paths.contains(QStringLiteral(":/assets/help/getting-started-desktop.md")));
    EXPECT_FALSE(paths.contains(QStringLiteral(":/assets/help/getting-started.md")));
}

TEST(HelpPages, DocumentNamesFollowTheDeviceVariants)
{
    struct Case {
        const char* topic;
        DeviceKind device;
        const char* document;
    };
    // A suffix depends on both topic and device: design has one for the phone but not for the
    // tablet, and kp keeps its plain name on the phone.
    const Case cases[] = {
        {"getting-started", DeviceKind::desktop, "getting-started-desktop"},
        {"getting-started", DeviceKind::tablet, "getting-started-tablet"},
        {"design", DeviceKind::desktop, "design"},
        {"design", DeviceKind::phone, "design-phone"},
        {"design", DeviceKind::tablet, "design"},
        {"shortcuts", DeviceKind::desktop, "shortcuts"},
        {"shortcuts", DeviceKind::phone, "shortcuts-phone"},
        {"settings", DeviceKind::tablet, "settings-tablet"},
        {"kp", DeviceKind::phone, "kp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(helpTopicForDevice(QString::fromLatin1(c.topic), c.device), QString::fromLatin1(c.document));
    }
}

TEST(HelpPages, OneMissingPageFailsTheWholeLoad)
{
    const HelpPages loaded
        = loadHelpPages(QStringLiteral(":/assets"), [](const QString& path) -> std::optional<QString> {
              // One unreadable page is enough: the result has no pages at all, and the message
              // does not say which page failed.
              if (path.endsWith(QLatin1String("/ghati.md"))) {
                  return std::nullopt;
              }
              return QStringLiteral("# page");
          });
    EXPECT_FALSE(loaded.pages);
    EXPECT_EQ(loaded.error, QStringLiteral("Unable to load help. Please retry."));
}

TEST(HelpPages, ListOrderGroupsTopicsWithTheirLeadersFirst)
{
    // The order is part of the contract, so the whole list is compared and not just its members.
    const QStringList expected
        = QStringLiteral("getting-started glossary design printing shortcuts settings account "
                         "kp vedic varshaphala panch-pakshi jamakol panchang matchmaking "
                         "numerology numerology-date numerology-name numerology-pyramid numerology-comparison "
                         "numerology-compatibility numerology-number "
                         "transits ayanamsa ghati sidereal-time eclipses rise-set nadi astronomy-tools")
              .split(QLatin1Char(' '));
    EXPECT_EQ(helpTopicList({}, {}), expected);
    // A query of blanks counts as no query and lists every topic.
    EXPECT_EQ(helpTopicList(QStringLiteral("   "), {}), expected);
    EXPECT_EQ(helpTopicGroup(QStringLiteral("nadi")), QStringLiteral("TIMING & CALCULATORS"));
    // An id that is not in the table falls into the same group as nadi instead of giving an empty
    // name.
    EXPECT_EQ(helpTopicGroup(QStringLiteral("unknown")), QStringLiteral("TIMING & CALCULATORS"));
}

TEST(HelpPages, SearchMatchesTitlesAndPagesWhateverTheCaseAndBlanks)
{
    const QHash<QString, QString> pages {
        {QStringLiteral("panchang"), QStringLiteral("The day's Rahu kalam and the nazhigai.")},
        {QStringLiteral("kp"), QStringLiteral("Sub lords.")},
    };
    // Neither page below contains "ghati", so this match comes from the topic itself and works
    // without its page text.
    EXPECT_EQ(helpTopicList(QStringLiteral("ghati"), pages), QStringList {QStringLiteral("ghati")});
    EXPECT_EQ(helpTopicList(QStringLiteral("  GHATI "), pages), QStringList {QStringLiteral("ghati")});
    EXPECT_EQ(helpTopicList(QStringLiteral("nazhigai"), pages), QStringList {QStringLiteral("panchang")});
    EXPECT_TRUE(helpTopicList(QStringLiteral("zzqx"), pages).isEmpty());
    // A topic whose page has not loaded counts as empty.
    EXPECT_FALSE(matchesHelpSearch(QStringLiteral("vedic"), QStringLiteral("sub lords"), pages));
    EXPECT_TRUE(matchesHelpSearch(QStringLiteral("kp"), QStringLiteral("SUB LORDS"), pages));
}

TEST(HelpPages, OnlyRelativeMarkdownLinksToKnownTopicsOpenATopic)
{
    struct Case {
        const char* target;
        std::optional<QString> topic;
    };
    // The folder part of a relative target is ignored, so "docs/kp.md" opens kp. A scheme, a
    // missing .md ending, a trailing slash or an unknown name gives no topic.
    const Case cases[] = {
        {"panchang.md", QStringLiteral("panchang")},
        {"docs/kp.md", QStringLiteral("kp")},
        {"../help/getting-started.md", QStringLiteral("getting-started")},
        {"https://example.com/kp.md", std::nullopt},
        {"file://kp.md", std::nullopt},
        {"kp", std::nullopt},
        {"unknown.md", std::nullopt},
        {"kp.md/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(helpLinkTopic(QString::fromLatin1(c.target)), c.topic);
    }
}

TEST(HelpPages, ResizingMovesBothSidesAndKeepsTheLimits)
{
    const QSize screen(1800, 1000);
    // The arguments after the screen are the horizontal and vertical direction of the dragged
    // edge, then the movement. The size changes by twice the movement: 1120 + 2 * 10 = 1140.
    EXPECT_EQ(resizeHelpWindow({1120, 800}, screen, 1, 0, {10, 0}), QSize(1140, 800));
    EXPECT_EQ(resizeHelpWindow({1120, 800}, screen, -1, 0, {10, 0}), QSize(1100, 800));
    EXPECT_EQ(resizeHelpWindow({1120, 800}, screen, 1, 1, {10, 7}), QSize(1140, 814));
    // A direction of 0 ignores that axis, so the 50 is dropped and the height becomes 800 - 2 * 10
    // = 780.
    EXPECT_EQ(resizeHelpWindow({1120, 800}, screen, 0, -1, {50, 10}), QSize(1120, 780));
    // Both results fall under the least size: 600 - 200 = 400 is raised to 560, and 400 - 200 =
    // 200 to 360.
    EXPECT_EQ(resizeHelpWindow({600, 400}, screen, 1, 1, {-100, -100}), QSize(560, 360));
    EXPECT_EQ(resizeHelpWindow({1700, 900}, screen, 1, 1, {100, 100}), QSize(1800, 1000));
    // A screen smaller than the least size gives its own size as the least.
    EXPECT_EQ(resizeHelpWindow({500, 300}, {500, 300}, 1, 1, {-100, -100}), QSize(500, 300));
    // A stored size larger than the screen first shrinks to it.
    EXPECT_EQ(resizeHelpWindow({3000, 800}, screen, 1, 0, {-10, 0}), QSize(1780, 800));
}

} // namespace
} // namespace kelvora

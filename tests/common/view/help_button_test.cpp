/*
 * Checks the help topics' tooltips and the button that opens the help window. The fixture, the
 * button and the test share the program-wide screen registry: an entry under the help key makes
 * the button visible, a click runs that entry with the topic, and removing it hides the button
 * again. The tooltip is looked up from the topic id alone, so it is right even while nothing is
 * registered.
 */
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/help_topics.h"
#include "common/view/help_button.h"
#include "common/view/screen_registry.h"

using namespace kelvora;

namespace {

// Leaves the program's registry without a help window, as each test finds it.
struct HelpButtonTest : ::testing::Test {
    const QString key = QString::fromLatin1(kHelpScreenKey);
    void SetUp() override { screenRegistry().remove(key); }
    void TearDown() override { screenRegistry().remove(key); }
};

} // namespace

TEST(HelpTopics, TheTooltipNamesTheTopicOrGettingStarted)
{
    struct Case {
        const char* id;
        const char* tooltip;
    };
    // The last three ids match no topic: an unknown one, an empty one, and "Ghati", because the
    // lookup is case-sensitive. Their fallback text is shorter than the tooltip of the real topic
    // "getting-started".
    for (const Case& c :
        {Case {"ghati", "Help: Ghati Calculator"}, Case {"getting-started", "Help: Getting started and chart files"},
            Case {"settings", "Help: All settings explained"}, Case {"no-such-topic", "Help: Getting started"},
            Case {"", "Help: Getting started"}, Case {"Ghati", "Help: Getting started"}}) {
        EXPECT_EQ(helpButtonTooltip(QString::fromLatin1(c.id)), QString::fromLatin1(c.tooltip)) << c.id;
    }
    EXPECT_EQ(helpTopics().size(), 29u);
    EXPECT_EQ(helpTopics().front().id, QStringLiteral("transits"));
    EXPECT_EQ(helpTopics().back().id, QStringLiteral("account"));
}

TEST_F(HelpButtonTest, HiddenUntilAHelpWindowIsRegisteredThenOpensItAtItsTopic)
{
    QWidget dialog;
    // Declared after the dialog, so it is destroyed first; a child on the stack that outlived its
    // parent would be deleted twice.
    TitledHelpRow row(QStringLiteral("Settings"), QStringLiteral("settings"), &dialog);
    HelpButton* button = row.helpButton();
    dialog.show();
    // Once the window is exposed, a hidden button can be put down to the empty registry and not to
    // an unshown dialog.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Help: All settings explained"));
    EXPECT_EQ(button->iconSize(), QSize(20, 20));
    EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("Settings"));

    QStringList opened;
    QWidget* seenParent = nullptr;
    // Adding the entry must reach the existing button without the dialog being shown again. The
    // opener holds references to this test's locals, so it has to be gone before they are.
    screenRegistry().addWithArgument(key, [&](QWidget* parent, const QString& topic) {
        opened << topic;
        seenParent = parent;
    });
    EXPECT_TRUE(button->isVisible());
    row.resize(400, 40);
    // Lets the layout apply the new size before the geometry is read.
    QCoreApplication::processEvents();
    // The title fills the row and the button stands at its end.
    EXPECT_GT(row.titleLabel()->width(), button->width());
    EXPECT_GT(button->geometry().left(), row.titleLabel()->geometry().right());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList {QStringLiteral("settings")});
    EXPECT_EQ(seenParent, &dialog);

    // An unknown topic still opens the window; the window itself falls back to its default.
    HelpButton unknown(QStringLiteral("no-such-topic"), &dialog);
    EXPECT_EQ(unknown.toolTip(), QStringLiteral("Help: Getting started"));
    unknown.click();
    EXPECT_EQ(opened.back(), QStringLiteral("no-such-topic"));

    screenRegistry().remove(key);
    EXPECT_FALSE(button->isVisible());
    button->click(); // nothing registered: nothing opens
    // One opening came from the mouse click and one from the unknown topic; the last click added
    // none.
    EXPECT_EQ(opened.size(), 2);
}

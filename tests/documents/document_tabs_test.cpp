/*
 * Checks the tab strip's logic without drawing a tab: the texts and roles derived from open
 * documents, the signature that tells when the layout is stale, the scroll offset that reveals the
 * active tab, and the guard against closing a tab twice. The first three tests open documents
 * through the shared fixture and take snapshots with documentTabs, while the last two call their
 * helpers directly with plain values. A snapshot does not follow later edits, so tests build a new
 * one after a change.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "documents/document_tabs.h"
#include "documents/documents_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

TEST_F(DocumentsTest, TabTextsFollowTheTitleRuleAndTheUnsavedMarker)
{
    make();
    // A name made only of blanks counts as no name, so the tab shows Unnamed person.
    const auto blank = openNew(QStringLiteral("  "));
    const QString path = chartFile(*namedChart(QStringLiteral("Asha")), QStringLiteral("asha.kvra"));
    documents->openChartPath(path);
    const auto saved = documents->openDocuments().back();

    const QList<DocumentTab> tabs = documentTabs(*documents, std::nullopt);
    ASSERT_EQ(tabs.size(), 2);
    struct Case {
        int index;
        const char* title;
        // Null stands for the saved chart's tip, which contains a temporary path and so cannot be
        // a literal.
        const char* toolTip;
        const char* accessible;
        const char* entry;
        bool active;
    };
    const QString savedTip = QStringLiteral("Asha\n") + path;
    // The unsaved state is written out for screen readers but shown as an asterisk in the list
    // entry. The title and the tip stay free of it.
    const Case cases[] = {
        {0, "Unnamed person", "Unnamed person", "Unnamed person, unsaved changes", "Unnamed person *", false},
        {1, "Asha", nullptr, "Asha", "Asha", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const DocumentTab& tab = tabs[c.index];
        EXPECT_EQ(tab.title, QString::fromUtf8(c.title));
        EXPECT_EQ(tabToolTip(tab), c.toolTip ? QString::fromUtf8(c.toolTip) : savedTip);
        EXPECT_EQ(tabAccessibleName(tab), QString::fromUtf8(c.accessible));
        EXPECT_EQ(tabTitleWithMarker(tab), QString::fromUtf8(c.entry));
        EXPECT_EQ(tab.active, c.active);
    }

    // An edit of the saved chart makes it dirty: the marker comes back.
    saved->chart->name = QStringLiteral("Asha K");
    const DocumentTab edited = documentTabs(*documents, std::nullopt)[1];
    EXPECT_EQ(tabAccessibleName(edited), QStringLiteral("Asha K, unsaved changes"));
    EXPECT_EQ(tabTitleWithMarker(edited), QStringLiteral("Asha K *"));
    EXPECT_EQ(blank->chart->name, QStringLiteral("  ")) << "the title never changes the chart";
}

TEST_F(DocumentsTest, RolesComeFromTheMatchmakingPair)
{
    make();
    const auto boy = openNew(QStringLiteral("Ravi"));
    const auto girl = openNew(QStringLiteral("Mira"));
    const auto other = openNew(QStringLiteral("Other"));
    const MatchmakingPair pair {boy->id, girl->id};
    const auto tabs = documentTabs(*documents, pair);
    EXPECT_EQ(tabs[0].role, MatchRole::boy);
    EXPECT_EQ(tabs[1].role, MatchRole::girl);
    EXPECT_EQ(tabs[2].role, MatchRole::none);
    // The same document has no role once no pair is given: the role belongs to the pair, not to
    // the document.
    EXPECT_EQ(documentTabs(*documents, std::nullopt)[0].role, MatchRole::none);
    EXPECT_EQ(matchRoleText(MatchRole::girl), QStringLiteral("Girl"));
    // With one id on both sides the boy's side wins, so a tab never needs two roles.
    EXPECT_EQ(matchRoleOf(other->id, MatchmakingPair {other->id, other->id}), MatchRole::boy);
}

TEST_F(DocumentsTest, TheSignatureChangesWithWidthActiveChartIdentityAndTitle)
{
    make();
    openNew(QStringLiteral("One"));
    const auto two = openNew(QStringLiteral("Two"));
    const auto tabs = documentTabs(*documents, std::nullopt);
    const QString base = tabLayoutSignature(800, two->id, tabs);
    // A second snapshot of unchanged documents gives the same signature, so rebuilding the tabs
    // does not by itself force a new layout.
    EXPECT_EQ(tabLayoutSignature(800, two->id, documentTabs(*documents, std::nullopt)), base);
    EXPECT_NE(tabLayoutSignature(801, two->id, tabs), base);
    EXPECT_NE(tabLayoutSignature(800, QStringLiteral("other"), tabs), base);
    auto renamed = tabs;
    renamed[0].title = QStringLiteral("Uno");
    EXPECT_NE(tabLayoutSignature(800, two->id, renamed), base);
    // A document with the same title but another identity (a saved copy in the same place).
    auto replaced = tabs;
    // Id and title both match the old document, so only the identity of the object can make the
    // signatures differ.
    replaced[1].document = newOpenDocument(namedChart(QStringLiteral("Two")), two->id);
    EXPECT_NE(tabLayoutSignature(800, two->id, replaced), base);
}

TEST(RevealActiveTab, TargetsForTabsLeftRightWiderAndInsideTheView)
{
    struct Case {
        const char* what;
        // The current scroll offset, the tab's start and width, the visible width, the largest
        // possible offset and the expected result, all in one unit.
        double offset, start, width, view, max, target;
        bool scrolls;
    };
    // A tab beyond the right edge needs its end plus 24 in view: 1000 + 160 + 24 - 800 = 384. For
    // the appended tab, 1760 + 200 + 24 - 800 = 1184 is cut to the maximum of 1160. A tab of 190
    // plus 24 exceeds a view of 200, so its start is shown instead. From 383.6 the distance to 384
    // is 0.4, too little to scroll; from 383.4 it is 0.6.
    const Case cases[] = {
        {"left of the view: its start", 500, 200, 160, 800, 2000, 200, true},
        {"partly left of the view: its start", 500, 420, 160, 800, 2000, 420, true},
        {"right of the view: its end plus 24", 0, 1000, 160, 800, 2000, 384, true},
        {"newly appended at the end: clamped to the range", 0, 1760, 200, 800, 1160, 1160, true},
        {"wider than the view: its start", 0, 1000, 240, 200, 2000, 1000, true},
        {"width plus the margin wider than the view", 0, 1000, 190, 200, 2000, 1000, true},
        {"inside the view with the margin: stays", 100, 300, 160, 800, 2000, 100, false},
        {"less than half a pixel short: stays", 383.6, 1000, 160, 800, 2000, 384, false},
        {"more than half a pixel short: scrolls", 383.4, 1000, 160, 800, 2000, 384, true},
        {"nothing to scroll", 0, 0, 160, 800, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double target = revealTabOffset(c.offset, c.start, c.width, c.view, c.max);
        EXPECT_DOUBLE_EQ(target, c.target);
        EXPECT_EQ(revealNeedsScroll(c.offset, target), c.scrolls);
    }
}

TEST(TabCloser, ACloseRequestedWhileOneRunsIsDroppedAndAFailureReleasesTheTab)
{
    TabCloser closer;
    const auto document = newOpenDocument(namedChart(QStringLiteral("A")), QStringLiteral("a"));
    int runs = 0;
    closer.closeTabOnce(document, [&] {
        ++runs;
        EXPECT_TRUE(closer.closing(document.get()));
        // Requested from inside the running close, as a second click during a prompt might do. It
        // is dropped, not queued, so runs stays at 1.
        closer.closeTabOnce(document, [&] { ++runs; });
    });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(closer.closing(document.get()));

    // The exception reaches the caller, and the closing mark is removed on the way out. If it
    // stayed, the tab could never be closed again.
    EXPECT_THROW(closer.closeTabOnce(document, [] { throw std::runtime_error("prompt failed"); }), std::runtime_error);
    EXPECT_FALSE(closer.closing(document.get()));
    // A further close runs normally, after both a finished and a failed one.
    closer.closeTabOnce(document, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

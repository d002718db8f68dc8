/*
 * Drives the document tab strip in a real window with synthesized mouse and help events, and
 * compares what it shows with the state of the documents controller. The tests open charts through
 * the fixture, wait in settle() until rebuilds and animations have ended, and then read geometry,
 * tool tips, menu entries or pixels. settle(), row() and the helpers built on them use the strip
 * that show() stored, so a strip must be placed before any of them runs. One test needs no strip
 * and checks only how the layout controller follows the active document.
 */
#include <QAccessible>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include "calculators/matchmaking_pair.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "documents/design_layouts.h"
#include "documents/documents_fixture.h"
#include "documents/main_body_state.h"
#include "documents/view/document_tab_strip.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// A window holding only the tab strip, as the main screen places it.
class TabStripTest : public DocumentsTest {
protected:
    // The strip is placed into this window and reached through the raw pointer below, which no
    // longer points at anything usable once the window is reset.
    std::unique_ptr<QWidget> window;
    DocumentTabStrip* strip = nullptr;

    // The window is left to each test, because widths differ and some tests open their documents
    // before the strip exists.
    void SetUp() override { make(); }
    void TearDown() override
    {
        // The strip was built on *documents, so its window goes while the fixture still holds
        // them.
        window.reset();
        // The pair is reached through a free function and not through the fixture, so a value set
        // by one test would otherwise still be there in the next.
        matchmakingPair().setValue(std::nullopt);
    }

    // Replaces any earlier window and returns once the strip has come to rest, so callers can read
    // geometry at once.
    DocumentTabStrip& show(int width)
    {
        window = std::make_unique<QWidget>();
        // The empty last argument is the colour lookup; the easing test passes a function there.
        strip = placeDocumentTabStrip(window.get(), *documents, {});
        window->resize(width, DocumentTabRow::kHeight);
        window->show();
        // This function returns a value, so the ASSERT macros, which return void, cannot be used
        // here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return *strip;
    }
    // Lets the frames after a rebuild run, and any reveal animation end.
    void settle()
    {
        // Several rounds are needed because handling one event can post another. Checking the
        // animations too early would find them stopped simply because they had not started.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        // Scroll, height and colour run as separate animations, so all three must have stopped. A
        // timeout after 2000 ms fails the test but lets it run on.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                return strip->scrollAnimation()->state() == QAbstractAnimation::Stopped
                    && strip->barHeightAnimation()->state() == QAbstractAnimation::Stopped
                    && strip->barColorAnimation()->state() == QAbstractAnimation::Stopped;
            },
            2000));
        // Delivers whatever the end of the animations has posted, such as layout or paint events.
        QCoreApplication::processEvents();
    }
    DocumentTabRow& row() const { return *strip->row(); }
    // The rectangles are in the row's own coordinates, which is what QTest expects when the click
    // is sent to the row.
    QPoint centreOf(int index) const { return row().tabRect(index).center().toPoint(); }
    QPoint closeOf(int index) const { return row().closeButtonRect(index).center().toPoint(); }
    bool fullyShown(int index) const
    {
        // Half a pixel of tolerance absorbs fractional tab positions: in a row 700 wide a tab
        // ending at 700.4 counts as shown, one ending at 700.6 does not.
        const QRectF tab = row().tabRect(index);
        return tab.left() >= -0.5 && tab.right() <= row().width() + 0.5;
    }
    QString toolTipAt(const QPoint& at)
    {
        // Sending the event directly skips the hover delay, and it is handled before sendEvent
        // returns, so the text can be read on the next line.
        QHelpEvent help(QEvent::ToolTip, at, row().mapToGlobal(at));
        QCoreApplication::sendEvent(&row(), &help);
        return QToolTip::text();
    }
};

} // namespace

// Follows two documents, one read from a file and one unsaved with a blank name, through every
// place that names them: tool tips, accessible names and the list menu.
TEST_F(TabStripTest, ShownWhileDocumentsAreOpenWithTitlesToolTipsAndAccessibleTabs)
{
    show(900);
    EXPECT_FALSE(strip->isVisible()) << "no document open";
    const QString path = chartFile(*namedChart(QStringLiteral("Asha")), QStringLiteral("asha.kvra"));
    documents->openChartPath(path);
    // A name of spaces only counts as no name and is shown as "Unnamed person".
    openNew(QStringLiteral("  "));
    settle();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->height(), 34);
    EXPECT_FALSE(strip->listButton()->isVisible());
    EXPECT_EQ(strip->listButton()->toolTip(), QStringLiteral("Select an open document"));
    EXPECT_EQ(strip->newChartButton()->toolTip(), QStringLiteral("New Chart"));

    for (int i = 0; i < 2; ++i) {
        const QRectF tab = row().tabRect(i);
        EXPECT_GE(tab.width(), 160);
        EXPECT_LE(tab.width(), 240);
    }
    // A document with a file has its path on a second line; the unsaved one below has its title
    // alone.
    EXPECT_EQ(toolTipAt(centreOf(0)), QStringLiteral("Asha\n") + path);
    EXPECT_EQ(toolTipAt(centreOf(1)), QStringLiteral("Unnamed person"));
    // The close button has its own tool tip although it lies inside the tab's rectangle.
    EXPECT_EQ(toolTipAt(closeOf(1)), QStringLiteral("Close Unnamed person"));

    // The close button is on the active tab only, until the pointer is over another one.
    EXPECT_FALSE(row().showsCloseButton(0));
    // Index 1 is active because it was opened last.
    EXPECT_TRUE(row().showsCloseButton(1));
    QTest::mouseMove(&row(), centreOf(0));
    EXPECT_TRUE(row().showsCloseButton(0));

    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(&row());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 2);
    EXPECT_EQ(tabs->child(0)->text(QAccessible::Name), QStringLiteral("Asha"));
    EXPECT_FALSE(tabs->child(0)->state().selected);
    // Screen readers get the unsaved state in words, where the list menu further down uses " *".
    EXPECT_EQ(tabs->child(1)->text(QAccessible::Name), QStringLiteral("Unnamed person, unsaved changes"));
    EXPECT_TRUE(tabs->child(1)->state().selected);
    EXPECT_EQ(tabs->indexOfChild(tabs->child(1)), 1);

    // A click selects; the list shows the same titles and markers.
    QTest::mouseClick(&row(), Qt::LeftButton, {}, centreOf(0));
    EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("Asha"));
    EXPECT_TRUE(tabs->child(0)->state().selected);
    QStringList entries;
    for (const QAction* entry : strip->documentsMenu()->actions()) {
        // Folding the check mark into the text lets one comparison cover titles, order and checked
        // state.
        entries << entry->text() + (entry->isChecked() ? QStringLiteral(" (checked)") : QString());
    }
    EXPECT_EQ(entries, (QStringList {QStringLiteral("Asha (checked)"), QStringLiteral("Unnamed person *")}));

    // Asha came from a file and is unchanged, so no answer is queued for it. The unnamed document
    // then moves to the front and needs the discard.
    documents->closeDocument(documents->openDocuments().front());
    prompts.answers = {SaveChoice::discard};
    documents->closeDocument(documents->openDocuments().front());
    settle();
    EXPECT_FALSE(strip->isVisible());
}

// The closed tab lies between two others, so a mix-up of indexes after the removal would show as a
// wrong active chart.
TEST_F(TabStripTest, MiddleClickClosesThatTabAndTheActiveOneStaysActive)
{
    show(900);
    const auto first = openNew(QStringLiteral("First"));
    const auto second = openNew(QStringLiteral("Second"));
    const auto third = openNew(QStringLiteral("Third"));
    documents->activateDocument(third);
    settle();
    prompts.answers = {SaveChoice::discard};
    QTest::mouseClick(&row(), Qt::MiddleButton, {}, centreOf(1));
    EXPECT_EQ(documents->openDocuments(), (QList {first, third}));
    EXPECT_EQ(documents->activeChart().value(), third->chart);
    EXPECT_EQ(prompts.asked.size(), 1);
    settle();
    // The documents change at once, but the row's tabs are read only after the rebuild has had
    // time to run.
    EXPECT_EQ(row().tabs().size(), 2);
}

// The second click is made from inside the first one's prompt, which is the only moment when the
// close is still under way.
TEST_F(TabStripTest, ASecondClickOnTheCloseButtonWhileItsPromptIsOpenAsksNothing)
{
    show(900);
    openNew(QStringLiteral("Kept"));
    const auto dirty = openNew(QStringLiteral("Dirty"));
    settle();
    // Taken once, so that the nested click hits the very same point.
    const QPoint close = closeOf(1);
    prompts.whileAsking = [&] { QTest::mouseClick(&row(), Qt::LeftButton, {}, close); };
    QTest::mouseClick(&row(), Qt::LeftButton, {}, close); // the prompt is cancelled
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(documents->openDocuments().contains(dirty));

    // Once that close has ended the button works again.
    prompts.whileAsking = nullptr;
    prompts.answers = {SaveChoice::discard};
    QTest::mouseClick(&row(), Qt::LeftButton, {}, close);
    // The count runs over the whole test: one question from the first close and one from this.
    EXPECT_EQ(prompts.asked.size(), 2);
    EXPECT_FALSE(documents->openDocuments().contains(dirty));
}

TEST_F(TabStripTest, ManyTabsShowTheListButtonAndTheChosenEntryScrollsFullyIntoView)
{
    show(1200);
    QList<std::shared_ptr<OpenDocument>> opened;
    // Twelve tabs of at least 160 need 1920, well over the 1200 available, so the row has to
    // scroll.
    for (int i = 1; i <= 12; ++i) {
        opened << openNew(QStringLiteral("Chart %1").arg(i));
    }
    settle();
    EXPECT_TRUE(strip->tabsOverflow());
    EXPECT_TRUE(strip->listButton()->isVisible());
    EXPECT_GT(row().scrollOffset(), 0.0);
    EXPECT_TRUE(fullyShown(11)) << "the newly opened tab is brought into view";
    EXPECT_NEAR(row().tabRect(11).right(), row().width(), 0.5) << "the margin is cut at the end of the row";

    QMenu* menu = strip->documentsMenu();
    ASSERT_EQ(menu->actions().size(), 12);
    EXPECT_TRUE(menu->actions()[11]->isChecked());
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Chart 1 *"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(documents->activeChart().value(), opened[0]->chart);
    settle();
    // Choosing the first entry scrolls all the way back, not just until part of the tab shows.
    EXPECT_DOUBLE_EQ(row().scrollOffset(), 0.0);
    EXPECT_TRUE(fullyShown(0));

    // The menu is asked for again after the active chart has changed, instead of relying on
    // entries taken before.
    menu = strip->documentsMenu();
    menu->actions()[6]->trigger();
    settle();
    EXPECT_TRUE(fullyShown(6));

    // Each of the ten charts closed below is unsaved and uses up one answer. The two left need at
    // most 480 of the 1200.
    prompts.answers.assign(10, SaveChoice::discard);
    for (int i = 2; i < 12; ++i) {
        documents->closeDocument(opened[i]);
    }
    settle();
    EXPECT_FALSE(strip->tabsOverflow());
    EXPECT_FALSE(strip->listButton()->isVisible());
    // An offset kept from the crowded row would leave the remaining tabs shifted out of view.
    EXPECT_DOUBLE_EQ(row().scrollOffset(), 0.0);
}

TEST_F(TabStripTest, TheNewChartButtonOpensTheChartEntryDialog)
{
    show(900);
    openNew(QStringLiteral("One"));
    settle();
    // Set before the click, since this is the chart the entry step hands back when the button asks
    // for one.
    nextNewChart = namedChart(QStringLiteral("Two"));
    QTest::mouseClick(strip->newChartButton(), Qt::LeftButton);
    ASSERT_EQ(documents->openDocuments().size(), 2);
    EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("Two"));
}

// Layout and page belong to the document: changing them for the second must leave the first where
// it was, and returning must restore both.
TEST_F(TabStripTest, EachDocumentKeepsItsOwnLayoutAndPage)
{
    QTemporaryDir folder;
    DesignDocumentController controller(std::make_shared<LayoutFiles>(folder.path()), &preferences, {});
    ActiveChartRecordView view(*documents);
    controller.setActiveChart(&view);
    controller.load();
    const auto first = openNew(QStringLiteral("First"));
    const auto second = openNew(QStringLiteral("Second"));
    controller.addLayout(QStringLiteral("Own"));
    // The added layout is taken to be the last one, so with three layouts its index is 2. The
    // check below makes sure it differs from layout 0.
    const int own = static_cast<int>(controller.mainLayouts().size()) - 1;
    ASSERT_GT(own, 0);
    // Going to 0 and back makes the new layout current whether or not adding it already did.
    switchLayout(controller, 0);
    switchLayout(controller, own);
    controller.addPage(QStringLiteral("Extra"));
    const int extraPage = controller.currentPageIndex();
    ASSERT_GT(extraPage, 0);

    documents->activateDocument(first);
    EXPECT_EQ(controller.currentLayoutIndex(), 0);
    EXPECT_EQ(controller.currentPageIndex(), 0);
    documents->activateDocument(second);
    EXPECT_EQ(controller.currentLayoutIndex(), own);
    EXPECT_EQ(controller.currentPageIndex(), extraPage);
    // The view is declared after the controller and so is destroyed first; the controller must let
    // go of it before that.
    controller.setActiveChart(nullptr);
}

// The picture covers a file-backed tab, the active tab and a hovered unnamed one, with the two
// matchmaking icons on the first two.
TEST_F(TabStripTest, ThreeChartsMatchTheReviewedImage)
{
    // A function-local static runs its initializer once per process, so the fonts are registered a
    // single time even if the test is repeated.
    static const bool fonts = [] {
        for (const char* file : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}) {
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/") + file);
        }
        return true;
    }();
    (void)fonts;
    const QString path = chartFile(*namedChart(QStringLiteral("Asha Verma")), QStringLiteral("asha.kvra"));
    documents->openChartPath(path);
    const auto boy = openNew(QStringLiteral("Ravi Kumar"));
    openNew(QStringLiteral("  "));
    documents->activateDocument(boy);
    // The active chart at index 1 is the boy and the one at index 0 the girl, which the icon tool
    // tips below confirm.
    matchmakingPair().setValue(MatchmakingPair {boy->id, documents->openDocuments().front()->id});
    show(760);
    QFont font(QStringLiteral("Noto Sans"));
    strip->setFont(font);
    // Rebuilds after the font change so that the tabs are laid out with the font the image
    // expects.
    strip->rebuild();
    settle();
    EXPECT_EQ(toolTipAt(row().faceIconRect(1).center().toPoint()), QStringLiteral("Boy"));
    EXPECT_EQ(toolTipAt(row().faceIconRect(0).center().toPoint()), QStringLiteral("Girl"));
    QTest::mouseMove(&row(), centreOf(2)); // hovered: its close button shows
    EXPECT_TRUE(row().showsCloseButton(2));
    const QImage image = strip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // toImage() counts device pixels, so this size also requires a device pixel ratio of 1.
    EXPECT_EQ(image.size(), QSize(760, 34));
    expectMatchesReviewedImage(image, QStringLiteral("golden/document_tab_strip.png"), 60);
}

TEST_F(TabStripTest, TheBarEasesInAndOutOfViewAndBetweenColours)
{
    show(900);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->barHeight(), 0);

    openNew(QStringLiteral("Asha"));
    EXPECT_TRUE(strip->isVisible());
    // Checked before settle(), which would let the animation finish.
    EXPECT_EQ(strip->barHeightAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(strip->barHeightAnimation()->duration(), 200);
    EXPECT_LT(strip->barHeight(), DocumentTabRow::kHeight);
    settle();
    EXPECT_EQ(strip->height(), DocumentTabRow::kHeight);

    // A new bar colour is eased to, not jumped to.
    const QColor before = strip->barColor();
    // The document stays open, so the new strip starts with a tab and takes its first colour
    // without easing.
    window.reset();
    strip = nullptr;
    window = std::make_unique<QWidget>();
    bool dark = false;
    // The lookup captures dark by reference, so flipping the flag changes what the next rebuild
    // reads. Names outside the prefix get nullopt and no override.
    strip = placeDocumentTabStrip(window.get(), *documents, [&](const QString& name) -> std::optional<quint32> {
        if (dark && name.startsWith(QStringLiteral("documentTab"))) {
            return 0xff202020u;
        }
        return std::nullopt;
    });
    window->resize(900, DocumentTabRow::kHeight);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
    EXPECT_EQ(strip->barColor(), before) << "the first colour is taken at once";
    dark = true;
    strip->rebuild();
    EXPECT_EQ(strip->barColorAnimation()->state(), QAbstractAnimation::Running);
    settle();
    EXPECT_NE(strip->barColor(), before);

    prompts.answers = {SaveChoice::discard};
    documents->closeDocument(documents->openDocuments().front());
    // Hiding is eased too, so the strip is checked only after the height has run down to 0.
    settle();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->barHeight(), 0);
}

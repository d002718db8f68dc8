/*
 * Checks the help window, its buttons and its page renderer: topic choice, loading errors, search,
 * links, resizing, maximizing and closing. Most tests build a ShownHelp, which shows the window
 * with a fixed screen size and waits for the opening animation, so sizes can be compared exactly.
 * The window turns links and list clicks into a topic change, and the document view then renders
 * that topic's page. The renderer tests use the view alone with small pages of their own, and the
 * last test compares the whole window with a stored image.
 */
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/help_topics.h"
#include "common/view/help_button.h"
#include "common/view/screen_registry.h"
#include "documents/view/help_document_view.h"
#include "documents/view/help_window.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// A fixed area larger than the 1120 by 800 window, so the expected sizes do not depend on the
// display the tests run on.
const QSize kScreen(1800, 1000);

// Leaves the page reader at its default, so the windows show the real help pages.
HelpWindowParts roomyParts()
{
    HelpWindowParts parts;
    parts.availableArea = [] { return kScreen; };
    return parts;
}

// A help window shown on its own, as the tests drive it.
struct ShownHelp {
    std::unique_ptr<HelpWindow> window;
    // Returns only when the frame is at rest. The window opens smaller than its full size, so a
    // size read earlier would vary with timing.
    explicit ShownHelp(const QString& topic, HelpWindowParts parts = roomyParts())
        : window(std::make_unique<HelpWindow>(topic, std::move(parts)))
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->frameAnimating(); }, 1000));
    }
    HelpWindow* operator->() const { return window.get(); }
};

// Sends press, move and release straight to the handle, each handled before the next is sent, so
// the new size can be read as soon as this returns.
void drag(QWidget* handle, QPoint by)
{
    const QPoint local(2, 2);
    // Worked out once before the press. The handle moves as the window resizes, so mapping again
    // later would add that movement to the drag.
    const QPoint global = handle->mapToGlobal(local);
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    // In Qt a move names no button as its cause but lists the left one as held; a release is the
    // reverse, with left as the cause and none held.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(local + by), QPointF(global + by), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local + by), QPointF(global + by), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

TEST(HelpWindow, OpensAtTheRequestedTopicOrAtGettingStarted)
{
    ShownHelp help(QStringLiteral("kp"));
    EXPECT_EQ(help->currentTopic(), QStringLiteral("kp"));
    EXPECT_EQ(help->size(), QSize(1120, 800));
    EXPECT_EQ(help->titleLabel()->text(), QStringLiteral("Kelvora Vantel Help · desktop"));
    ASSERT_TRUE(help->pages());
    // pages() holds the whole set of topics, not just the one on show.
    EXPECT_EQ(help->pages()->size(), 29);
    EXPECT_TRUE(help->documentView()->toPlainText().startsWith(QStringLiteral("\uFFFC")) // the topic's icon
        || help->documentView()->toPlainText().contains(QStringLiteral("KP, cuspal links and body popups")));
    EXPECT_TRUE(help->documentView()->toPlainText().contains(QStringLiteral("Cuspal links")));

    // An unknown topic falls back to the first page instead of an empty window, and the button's
    // tool tip below uses the same fallback.
    ShownHelp unknown(QStringLiteral("no-such-topic"));
    EXPECT_EQ(unknown->currentTopic(), QStringLiteral("getting-started"));
    EXPECT_TRUE(unknown->documentView()->toPlainText().contains(QStringLiteral("The home screen")));
    EXPECT_EQ(HelpButton(QStringLiteral("no-such-topic")).toolTip(), QStringLiteral("Help: Getting started"));
}

// Help loads as a whole: one unreadable page out of the set leaves no pages at all, even for
// topics that could be read.
TEST(HelpWindow, AMissingPageShowsTheErrorUntilARetryFindsEveryPage)
{
    bool missing = true;
    HelpWindowParts parts = roomyParts();
    // Fails for one page only and passes the others to the normal reader. The flag is captured by
    // reference, so the test can mend the page between two retries.
    parts.read = [&](const QString& path) -> std::optional<QString> {
        if (missing && path.endsWith(QLatin1String("/design.md"))) {
            return std::nullopt;
        }
        return readHelpAsset(path);
    };
    ShownHelp help(QStringLiteral("design"), parts);
    auto* error = help->findChild<QLabel*>(QStringLiteral("helpError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Unable to load help. Please retry."));
    // No partial set is kept, so callers can take a null pages() to mean that help is not loaded.
    EXPECT_FALSE(help->pages());
    EXPECT_FALSE(help->bodyWidget()->isVisible());
    EXPECT_TRUE(help->documentView()->toPlainText().isEmpty());

    auto* retry = help->findChild<QPushButton*>(QStringLiteral("helpRetry"));
    QTest::mouseClick(retry, Qt::LeftButton);
    // A failed retry leaves the error and its button in place, which the next click relies on.
    EXPECT_EQ(error->text(), QStringLiteral("Unable to load help. Please retry.")); // still missing
    missing = false;
    QTest::mouseClick(retry, Qt::LeftButton);
    // Lets pending layout and show events run before visibility is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(help->pages());
    EXPECT_TRUE(help->errorText().isEmpty());
    EXPECT_TRUE(help->bodyWidget()->isVisible());
    EXPECT_TRUE(help->documentView()->toPlainText().contains(QStringLiteral("Design Mode and print layouts")));
}

TEST(HelpWindow, SearchFiltersTheGroupedListAndKeepsTheCurrentPage)
{
    ShownHelp help(QStringLiteral("kp"));
    const QStringList full = help->visibleTopics();
    // With no pages and no search text the function lists every topic, so this also fixes the
    // order of the unfiltered list.
    EXPECT_EQ(full, helpTopicList({}, {}));
    EXPECT_EQ(full.first(), QStringLiteral("getting-started"));

    help->searchField()->setText(QStringLiteral("ghati"));
    const QStringList ghati = help->visibleTopics();
    EXPECT_TRUE(ghati.contains(QStringLiteral("ghati")));
    EXPECT_LT(ghati.size(), full.size());
    // Spaces around the word and its case make no difference: this finds exactly what "ghati"
    // found.
    help->searchField()->setText(QStringLiteral("  GHATI "));
    EXPECT_EQ(help->visibleTopics(), ghati);

    // A word that stands only inside the panchang page.
    help->searchField()->setText(QStringLiteral("pongal"));
    // The word is not in a title, so the match shows that page texts are searched too.
    EXPECT_EQ(help->visibleTopics(), QStringList {QStringLiteral("panchang")});
    EXPECT_FALSE(help->noMatchLabel()->isVisible());

    help->searchField()->setText(QStringLiteral("qqzzxx"));
    EXPECT_TRUE(help->visibleTopics().isEmpty());
    EXPECT_TRUE(help->noMatchLabel()->isVisible());
    EXPECT_EQ(help->noMatchLabel()->text(), QStringLiteral("No matching topics. Try another word."));
    // The hidden row's page stays.
    EXPECT_EQ(help->currentTopic(), QStringLiteral("kp"));
    EXPECT_EQ(help->documentView()->topic(), QStringLiteral("kp"));
    EXPECT_TRUE(help->documentView()->toPlainText().contains(QStringLiteral("Cuspal links")));

    help->searchField()->clear();
    EXPECT_EQ(help->visibleTopics(), full);
    // The search is cleared first so that the row is back in the list and can take the click.
    QTest::mouseClick(help->topicRow(QStringLiteral("ghati")), Qt::LeftButton);
    EXPECT_EQ(help->currentTopic(), QStringLiteral("ghati"));
    EXPECT_TRUE(help->topicRow(QStringLiteral("ghati"))->isChecked());
    // Only one row is checked at a time.
    EXPECT_FALSE(help->topicRow(QStringLiteral("kp"))->isChecked());
}

// A link is followed only if it is relative, ends in .md and names a known topic; anything else
// leaves the page as it is.
TEST(HelpWindow, LinksOpenOnlyRelativePagesOfKnownTopics)
{
    ShownHelp help(QStringLiteral("getting-started"));
    struct Case {
        const char* target;
        const char* opens; // the topic after following it from "getting-started"
    };
    // "docs/kp.md" opens kp, so the folder is ignored. The web address ends in the same file name
    // but is refused for its scheme, and "kp" is refused for lacking the ending.
    const Case cases[] = {
        {"panchang.md", "panchang"},
        {"docs/kp.md", "kp"},
        {"https://example.com/kp.md", "getting-started"},
        {"kp", "getting-started"},
        {"missing.md", "getting-started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each case starts again from the same page, so a refused link shows as still being on
        // "getting-started".
        help->selectHelpTopic(QStringLiteral("getting-started"));
        help->followHelpLink(QString::fromLatin1(c.target));
        EXPECT_EQ(help->currentTopic(), QString::fromLatin1(c.opens));
    }

    // The page's own link buttons go through the same door.
    help->selectHelpTopic(QStringLiteral("getting-started"));
    HelpDocumentView* view = help->documentView();
    // The view numbers its links and uses the position in linkTargets() as the anchor, so the
    // third link has the address "2". indexOf gives -1 for a missing link, which the check below
    // catches.
    const int shortcuts = int(view->linkTargets().indexOf(QStringLiteral("shortcuts.md")));
    ASSERT_GE(shortcuts, 0);
    Q_EMIT view->anchorClicked(QUrl(QString::number(shortcuts)));
    EXPECT_EQ(help->currentTopic(), QStringLiteral("shortcuts"));
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("Ctrl+Shift+Tab")));
}

TEST(HelpWindow, EdgesResizeAroundTheCentreWithinTheScreen)
{
    ShownHelp help(QStringLiteral("kp"));
    // The two numbers are the horizontal and vertical direction, each -1, 0 or 1: "1-0" is the
    // right edge and "0--1" the top.
    auto* right = help->findChild<QWidget*>(QStringLiteral("help-resize-1-0"));
    ASSERT_TRUE(right);
    // Three by three directions without the middle one leaves eight handles.
    EXPECT_EQ(help->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^help-resize-"))).size(), 8);
    EXPECT_EQ(
        help->findChild<QWidget*>(QStringLiteral("help-resize-1-1"))->toolTip(), QStringLiteral("Drag to resize help"));
    // The centre stays fixed, so the opposite edge moves as well and the width grows by twice the
    // drag: 1120 + 2 * 10 = 1140.
    drag(right, {10, 0});
    EXPECT_EQ(help->size(), QSize(1140, 800));
    auto* top = help->findChild<QWidget*>(QStringLiteral("help-resize-0--1"));
    // Dragging the top edge upwards makes the window taller: 800 + 2 * 15 = 830.
    drag(top, {0, -15});
    EXPECT_EQ(help->size(), QSize(1140, 830));
    // Far beyond the smallest width, so the result is held at 560 instead of turning negative.
    drag(right, {-2000, 0});
    EXPECT_EQ(help->width(), 560);

    // On a screen narrower than that, the screen is the limit.
    HelpWindowParts small;
    small.availableArea = [] { return QSize(500, 700); };
    ShownHelp narrow(QStringLiteral("kp"), small);
    // 24 less than the 500 available.
    EXPECT_EQ(narrow->width(), 476);
    // The usual minimum of 560 does not fit here, so the minimum drops to 476 as well and the drag
    // inwards has no effect.
    drag(narrow->findChild<QWidget*>(QStringLiteral("help-resize-1-0")), {-100, 0});
    EXPECT_EQ(narrow->width(), 476);
}

TEST(HelpWindow, MaximizeFillsTheScreenAndRestoreBringsTheSizeBack)
{
    ShownHelp help(QStringLiteral("kp"));
    QToolButton* maximize = help->maximizeButton();
    EXPECT_EQ(maximize->objectName(), QStringLiteral("help-maximize"));
    EXPECT_EQ(maximize->toolTip(), QStringLiteral("Maximize help window"));
    QTest::mouseClick(maximize, Qt::LeftButton);
    EXPECT_TRUE(help->maximized());
    // The size is eased, so it must not be compared until the animation has ended.
    EXPECT_TRUE(help->frameAnimating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help->frameAnimating(); }, 1000));
    // Maximized, the window takes the full area, without the gap an ordinary window keeps on a
    // small screen.
    EXPECT_EQ(help->size(), kScreen);
    EXPECT_EQ(help->cornerRadius(), 0);
    // An empty mask means no clipping, which goes with the corner radius of 0.
    EXPECT_TRUE(help->mask().isEmpty());
    EXPECT_EQ(maximize->toolTip(), QStringLiteral("Restore help window"));
    // A maximized window cannot be resized by its edges, so the handles are hidden until it is
    // restored.
    EXPECT_FALSE(help->findChild<QWidget*>(QStringLiteral("help-resize-1-0"))->isVisible());
    QTest::mouseClick(maximize, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help->frameAnimating(); }, 1000));
    // Back to the size from before, not to one worked out from the screen.
    EXPECT_EQ(help->size(), QSize(1120, 800));
    EXPECT_TRUE(help->findChild<QWidget*>(QStringLiteral("help-resize-1-0"))->isVisible());
}

// Tests both sides of the limit: 679 stacks the list and the page, 680 puts them side by side.
TEST(HelpWindow, ABodyNarrowerThan680StacksTheListAboveThePage)
{
    ShownHelp help(QStringLiteral("kp"));
    EXPECT_TRUE(help->listBesidePage());
    help->resize(679, 700);
    QCoreApplication::processEvents();
    // Makes sure the body is as wide as the window, since the limit applies to the body.
    ASSERT_EQ(help->bodyWidget()->width(), 679);
    EXPECT_FALSE(help->listBesidePage());
    QWidget* list = help->findChild<QWidget*>(QStringLiteral("helpTopicList"));
    // The page is mapped into the body's coordinates so that the two positions can be compared.
    EXPECT_LT(list->geometry().bottom(), help->documentView()->mapTo(help->bodyWidget(), QPoint(0, 0)).y());
    help->resize(680, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(help->listBesidePage());
    EXPECT_EQ(list->width(), HelpWindow::kListWidth);
}

TEST(HelpWindow, HelpButtonsAndTheMenuOpenTheRegisteredWindow)
{
    installHelpWindow(screenRegistry());
    // The registry is shared by the whole process. The guard removes the entry even when an ASSERT
    // leaves the test early.
    const auto unregister = qScopeGuard([] { screenRegistry().remove(QString::fromLatin1(kHelpScreenKey)); });
    QWidget parent;
    parent.resize(1200, 900);
    parent.show();
    // Owned by its parent, which is on the stack and deletes it.
    auto* button = new HelpButton(QStringLiteral("panchang"), &parent);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Help: Panchang and calendars"));
    QTest::mouseClick(button, Qt::LeftButton);
    auto* window = parent.findChild<HelpWindow*>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->currentTopic(), QStringLiteral("panchang"));
    ASSERT_TRUE(window->barrier());
    EXPECT_TRUE(window->barrier()->isVisible());
    window->close();
    // close() only schedules the deletion, and no event loop returns here to carry it out, so the
    // pending deletions are delivered by hand. Otherwise findChild would still find the old
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(parent.findChild<HelpWindow*>());
    // The Help menu opens it without a topic: at "getting-started".
    ASSERT_TRUE(screenRegistry().open(QString::fromLatin1(kHelpScreenKey), &parent, QString()));
    window = parent.findChild<HelpWindow*>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->currentTopic(), QStringLiteral("getting-started"));
    window->close();
}

// Follows one window from its opening frame to the click that closes it, with a button beneath to
// show whether that click gets through.
TEST(HelpWindow, OpensFromItsInsetWithRoundedCornersAndAClickOutsideClosesIt)
{
    QWidget parent;
    parent.resize(1600, 1000);
    bool parentPressed = false;
    auto* underneath = new QPushButton(QStringLiteral("under"), &parent);
    // Covers the point (50, 50) that is clicked below, so a click that gets through presses it.
    underneath->setGeometry(0, 0, 200, 100);
    QObject::connect(underneath, &QPushButton::pressed, [&] { parentPressed = true; });
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // A QPointer turns null when the window is deleted, which is how the closing is recognised
    // below.
    QPointer<HelpWindow> help = showHelpWindow(&parent, QStringLiteral("kp"), roomyParts());
    ASSERT_EQ(parent.findChild<HelpWindow*>(), help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.data()));

    // 12 in from every side at first, the full box 100 ms later.
    EXPECT_TRUE(help->frameAnimating());
    // Only an upper limit, because the exact width depends on how far the animation has come.
    EXPECT_LE(help->width(), 1120);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help->frameAnimating(); }, 1000));
    EXPECT_EQ(help->size(), QSize(1120, 800));
    EXPECT_EQ(help->cornerRadius(), 24);
    // With a radius of 24 the corner's circle is centred on (24, 24). The point (2, 2) is 22 away
    // in both directions, about 31 in all, so it is cut off.
    EXPECT_FALSE(help->mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(help->mask().contains(QPoint(1117, 797)));
    EXPECT_TRUE(help->mask().contains(QPoint(24, 24)));
    // The middle of the top edge is kept, so only the corners are clipped.
    EXPECT_TRUE(help->mask().contains(QPoint(560, 0)));

    // A click inside leaves it open; a click on the window beneath closes it and reaches nothing
    // there.
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, QPoint(560, 400));
    QCoreApplication::processEvents();
    EXPECT_TRUE(help && help->isVisible());
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(help);
    EXPECT_FALSE(parentPressed);
    // A barrier left behind would go on swallowing the clicks meant for the parent window.
    EXPECT_FALSE(parent.findChild<QWidget*>(QStringLiteral("help-barrier")));
    // With help gone the window takes clicks again.
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(parentPressed);
}

// The weights and texts the renderer gives the characters of a one-page document.
struct Rendered {
    HelpDocumentView view;
    explicit Rendered(const QString& page) { view.showHelpMarkdown(page, QStringLiteral("kp")); }
    // Looks at the first place the text occurs, so the words tested must be unique on the page.
    // Returns -1 if the text is missing, which is no real weight.
    int weightAt(const QString& text) const
    {
        const QTextDocument* document = view.document();
        const int at = int(document->toPlainText().indexOf(text));
        if (at < 0) {
            return -1;
        }
        // QTextCursor takes only a non-const document; the cursor just reads here.
        QTextCursor cursor(const_cast<QTextDocument*>(document));
        // charFormat() describes the character before the cursor, so the position is one past the
        // first letter.
        cursor.setPosition(at + 1);
        return cursor.charFormat().fontWeight();
    }
};

TEST(HelpDocumentView, PagesShowAsTextWithTheirWeightsAndNoMarkup)
{
    // One page with bold, code, raw HTML, a line with two links, a numbered item and a bullet.
    Rendered page(QStringLiteral("Plain **bold** and `code` end\n<b>x</b> <img src=x>\n\n"
                                 "Go [Panchang](panchang.md) or else [KP](kp.md)\n10. tenth\n- bullet"));
    const QString text = page.view.toPlainText();
    EXPECT_EQ(page.weightAt(QStringLiteral("bold")), 700);
    EXPECT_EQ(page.weightAt(QStringLiteral("code")), 700);
    EXPECT_EQ(page.weightAt(QStringLiteral("Plain")), 400);
    // HTML in a page is shown as typed and not interpreted.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>x</b> <img src=x>")));
    EXPECT_FALSE(text.contains(QStringLiteral("**")));
    // On a line with links the words between them are dropped and only the links remain.
    EXPECT_FALSE(text.contains(QStringLiteral("or else")));
    EXPECT_TRUE(text.contains(QStringLiteral("Panchang")));
    EXPECT_EQ(page.view.linkTargets(), (QStringList {QStringLiteral("panchang.md"), QStringLiteral("kp.md")}));
    EXPECT_TRUE(text.contains(QStringLiteral("tenth")));
    // Selectable and copyable, never opening a link itself.
    EXPECT_TRUE(page.view.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(page.view.openLinks());
    EXPECT_FALSE(page.view.openExternalLinks());
    QString followed;
    QObject::connect(&page.view, &HelpDocumentView::linkFollowed, [&](const QString& t) { followed = t; });
    // An anchor that is not a link number is ignored, so nothing is reported.
    Q_EMIT page.view.anchorClicked(QUrl(QStringLiteral("https://example.com")));
    EXPECT_TRUE(followed.isEmpty());
    // Counts from 0, so 1 is the second link.
    page.view.pressLink(1);
    EXPECT_EQ(followed, QStringLiteral("kp.md"));
}

TEST(HelpDocumentView, LineBreaksStayInABlockAndBlankLinesAddOneGap)
{
    // Finds the block whose text is exactly the line and returns the space below it.
    const auto gapAfter = [](const QString& page, const QString& line) {
        Rendered r(page);
        for (QTextBlock block = r.view.document()->begin(); block.isValid(); block = block.next()) {
            if (block.text() == line) {
                return block.blockFormat().bottomMargin();
            }
        }
        // Tells a line that was not found from one with a gap of 0.
        return -1.0;
    };
    EXPECT_EQ(gapAfter(QStringLiteral("one\ntwo"), QStringLiteral("one")), 0.0);
    // Two blank lines in a row still give a single gap of 12, not 24.
    EXPECT_EQ(gapAfter(QStringLiteral("one\n\n\ntwo"), QStringLiteral("one")), 12.0);
    // A line holding only spaces counts as blank.
    EXPECT_EQ(gapAfter(QStringLiteral("one\n   \ntwo"), QStringLiteral("one")), 12.0);
}

TEST(HelpWindow, GettingStartedLooksAsReviewed)
{
    ShownHelp help(QStringLiteral("getting-started"));
    QTest::qWait(50);
    const QImage image = help->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A different size, such as from a display with a scale factor, fails here before the pictures
    // are compared.
    EXPECT_EQ(image.size(), QSize(1120, 800));
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/help_window_getting_started.png"), 400);
}

} // namespace
} // namespace kelvora

/*
 * Puts a PreparingViewOverlay on a small page and drives it through a PreparingViewTracker of the
 * test's own, so the process-wide tracker does not take part. The overlay counts as a host of the
 * tracker while its page is shown; with a host, run() raises the card, calls the action and hides
 * the card again. A hold taken from the tracker keeps the card down until it is released. The last
 * test covers TranslatedLabel, which takes its text from a TranslationService and follows its
 * changes.
 */
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "common/preparing_view.h"
#include "settings/translation_service.h"
#include "settings/view/translated_label.h"
#include "shell/view/preparing_view_overlay.h"

using namespace kelvora;

namespace {

// A page that counts its paints and the clicks that reach it.
class Page : public QWidget {
public:
    int paints = 0;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    // Qt hands a mouse press that a child widget ignores on to its parent, so this count would
    // rise if the overlay let a press through.
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

} // namespace

TEST(PreparingViewOverlay, ShowsItsCardOverAShownPageWhileAnActionRuns)
{
    PreparingViewTracker tracker;
    auto page = std::make_unique<Page>();
    page->resize(600, 400);
    auto* overlay = new PreparingViewOverlay(page.get(), tracker);
    EXPECT_EQ(tracker.overlayHosts(), 0); // a hidden page cannot show it
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_EQ(tracker.overlayHosts(), 1);
    EXPECT_FALSE(overlay->isVisible());

    // Read after the window is exposed, so the paints of the first showing are not taken for the
    // one expected inside run().
    const int paintsBefore = page->paints;
    bool visibleDuringAction = false;
    QString cardText;
    runWithPreparingView([&] {}); // the process-wide tracker has no host here: nothing happens
    // The results are kept in variables outside the action: had run() skipped it,
    // visibleDuringAction would still be false and the test would fail.
    tracker.run([&] {
        visibleDuringAction = overlay->isVisible();
        EXPECT_GT(page->paints, paintsBefore); // drawn before the action blocks the event loop
        EXPECT_EQ(overlay->geometry(), page->rect());
        const auto* label = overlay->card()->findChild<QLabel*>();
        cardText = label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    });
    EXPECT_TRUE(visibleDuringAction);
    EXPECT_EQ(cardText, translate(QStringLiteral("uiPreparingView")));
    EXPECT_EQ(page->clicks, 0);
    EXPECT_FALSE(overlay->isVisible());

    page->hide();
    EXPECT_EQ(tracker.overlayHosts(), 0);
    page->show();
    EXPECT_EQ(tracker.overlayHosts(), 1);
    // Deleted by hand while the page is still shown, so the count can fall only because the
    // overlay itself is gone.
    delete overlay;
    EXPECT_EQ(tracker.overlayHosts(), 0);
}

TEST(PreparingViewOverlay, AReleasedHoldShowsTheCardAtOnceAndWithoutAHostNothingIsCounted)
{
    PreparingViewTracker tracker;
    auto page = std::make_unique<Page>();
    page->resize(600, 400);
    auto* overlay = new PreparingViewOverlay(page.get(), tracker);

    // The page is hidden: no host, so a preparation is not counted and shows nothing.
    tracker.run([&] {
        EXPECT_EQ(tracker.runningJobs(), 0);
        EXPECT_FALSE(overlay->isVisibleTo(page.get()));
    });

    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    PreparingViewSuppression held = tracker.suppressPreparingView();
    // Two runs are nested: the end of the inner one must leave the card up, since the outer one
    // still runs, and the end of the outer one takes it down.
    tracker.run([&] {
        tracker.run([&] {
            EXPECT_FALSE(overlay->isVisible());
            held.release();
            EXPECT_TRUE(overlay->isVisible()); // no event loop turn needed
            // Releasing the same hold again must change nothing.
            held.release();
            EXPECT_TRUE(overlay->isVisible());
        });
        EXPECT_TRUE(overlay->isVisible());
    });
    EXPECT_FALSE(overlay->isVisible());
}

TEST(TranslatedLabel, ShowsCatalogTextsAsPlainTextAndFollowsTheLanguage)
{
    TranslationService service;
    service.builtInEnglish().translations.insert(QStringLiteral("uiGreeting"), QStringLiteral("<b>Hello</b> {0}"));
    // Both the catalog text and the argument carry tags, which a label left on Qt::AutoText could
    // render as markup, hence the check of the format beside that of the string.
    TranslatedLabel label(QStringLiteral("uiGreeting"), {QStringLiteral("<i>you</i>")}, service);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QStringLiteral("<b>Hello</b> <i>you</i>"));

    service.builtInEnglish().translations.insert(QStringLiteral("uiGreeting"), QStringLiteral("Hi {0}"));
    service.selectLanguage(QStringLiteral("en")); // a language change notifies the labels
    EXPECT_EQ(label.text(), QStringLiteral("Hi <i>you</i>"));
}

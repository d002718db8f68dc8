/*
 * Renders the startup screen offscreen in its progress and error states and compares each picture
 * with a stored golden image, after checking which child widgets are visible. Both of those tests
 * set the state first and then call shot(), which shows the screen, waits for the fade and grabs
 * it. The last test needs no screen: it checks the line limit of StartupParagraph directly.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "settings/translation_service.h"
#include "startup/view/startup_screen.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

using namespace kelvora;

namespace {

// The screen at a fixed size in Noto Sans, faded in.
QImage shot(StartupScreen& screen)
{
    test::useChartTestFonts();
    // Application-wide, so the font outlives this screen and stays set for tests that run later in
    // the process.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    screen.resize(800, 520);
    screen.show();
    // Opacity must reach 1.0 before the grab, or the picture would hold a half-faded frame; the
    // wait ends after 3 seconds at the latest.
    const bool fadedIn = QTest::qWaitFor([&] { return screen.opacity() == 1.0; }, 3000);
    EXPECT_TRUE(fadedIn);
    return screen.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(StartupScreen, MidWayShowsTheNameTheBarAndTheStep)
{
    StartupScreen screen;
    screen.setProgress(0.55, translate(QStringLiteral("uiConfiguringLocationDatabase")));
    EXPECT_EQ(screen.opacity(), 0.0); // fades in from transparent
    const QImage image = shot(screen);
    // Meaningful only after shot(): children of a window not yet shown report isVisible() as false
    // anyway.
    EXPECT_FALSE(screen.findChild<QPushButton*>(QStringLiteral("startupRetry"))->isVisible());
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/startup_screen_progress.png"), 150);
}

TEST(StartupScreen, TheErrorScreenShowsTheFailureAndItsWaysOut)
{
    StartupScreen screen;
    screen.setError(QStringLiteral("The support-folder timezone database is missing or invalid. Existing databases "
                                   "are preserved to protect user changes."),
        true);
    const QImage image = shot(screen);
    EXPECT_TRUE(screen.findChild<QPushButton*>(QStringLiteral("startupRetry"))->isVisible());
    EXPECT_EQ(screen.findChild<QPushButton*>(QStringLiteral("startupDownloadAgain"))->text(),
        QStringLiteral("Download assets again"));
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("startupProgress"))->isVisible());
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/startup_screen_error.png"), 150);
}

TEST(StartupScreen, ALongFailureIsCutAfterTwelveLinesWithAnEllipsis)
{
    StartupParagraph paragraph(13, 1.4, 12);
    paragraph.resize(200, 400);
    paragraph.setText(QStringLiteral("word ").repeated(400));
    const QStringList lines = paragraph.shownLines();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    // 12 lines of 13 * 1.4 = 18.2 make 218.4, rounded up to 219.
    EXPECT_EQ(paragraph.heightForWidth(200), static_cast<int>(std::ceil(12 * 13 * 1.4)));
    paragraph.setText(QStringLiteral("short"));
    EXPECT_EQ(paragraph.shownLines(), QStringList {QStringLiteral("short")});
}

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "objects/view/matchmaking_screen.h"
#include "printing/view/matchmaking_pdf.h"
#include "support/matchmaking_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

// Gives each key back as its own text, so the expected texts in these tests are keys such as
// "export" or "kpMatching".
const KeyTranslator asKey = [](const QString& key) { return key; };

// A blank picture holds no text, so whatever pdftotext finds on a page was put there by the
// composer.
QByteArray whitePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sizes are in points and follow page order, so sizes[i] and pages[i] describe the same page.
struct PdfFacts {
    QString info;
    QStringList pages; // the text of each page, laid out as on the page
    QList<QSizeF> sizes;
};

// The tools read from a file, so the bytes go into a temporary folder that disappears on return;
// the facts are plain copies and stay valid.
PdfFacts factsOf(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("matchmaking.pdf"));
    test::writeFile(path, pdf);
    PdfFacts facts;
    // With a page range, pdfinfo prints one numbered size line for each page. Without it there is
    // a single "Page size" line that carries no number, and the pattern below would find nothing.
    facts.info = test::programOutput(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), path});
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto match = size.globalMatch(facts.info); match.hasNext();) {
        const auto m = match.next();
        facts.sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    // The "-" sends the text to standard output, where a form feed closes each page. Two pages
    // therefore split into three pieces, the last one empty.
    facts.pages
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
              .split(QChar(0x0C));
    facts.pages.removeLast(); // after the last page's form feed
    return facts;
}

// "n / N"; the text tool may drop the blanks Qt's PDF engine draws as glyph positions.
QRegularExpression pageNumber(int page, int pages)
{
    return QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(page).arg(pages));
}

TEST(MatchingPdfFileName, CleansEachNameAndFallsBackToBoyAndGirl)
{
    // Each forbidden or control character becomes its own underscore, so ">:" turns into two.
    // Blanks and dots are trimmed from both ends, which makes "Sita" of " Sita... " and leaves
    // nothing of ". . ", where the fallback name steps in.
    const struct {
        QString boy;
        QString girl;
        QString file;
    } cases[] = {
        {QStringLiteral("Ravi Kumar"), QStringLiteral("Sita?"), QStringLiteral("Ravi Kumar-Sita_.pdf")},
        {QStringLiteral(". . "), QStringLiteral("  ..  "), QStringLiteral("Boy-Girl.pdf")},
        {QStringLiteral("A<b>:c\"d"), QStringLiteral("e/f\\g|h*i"), QStringLiteral("A_b__c_d-e_f_g_h_i.pdf")},
        {QStringLiteral("Ravi\tKumar\x01"), QStringLiteral(" Sita... "), QStringLiteral("Ravi_Kumar_-Sita.pdf")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchingPdfFileName(c.boy, c.girl), c.file) << c.boy.toStdString();
    }
}

TEST(MatchmakingOutputOptions, DialogDefaultsLocksAndStoresOnlyOnConfirmation)
{
    MemoryPreferences preferences;
    QWidget screen;
    // Shows that the callback ran to its end; if it were skipped, none of the expectations inside
    // would be tested.
    bool checked = false;
    // The callback plays the user: its return value confirms the dialog when true and cancels it
    // when false.
    const auto answer = showMatchmakingOutputOptions(
        &screen, false, false, preferences, asKey, [&](MatchmakingOutputOptionsDialog& dialog) {
            // Nothing stored: four sections, separate pages, the traditional sections chosen.
            EXPECT_TRUE(dialog.sectionsChoice()->isChecked());
            for (const QString& key : matchmakingSectionKeys()) {
                EXPECT_TRUE(dialog.sectionBox(key)->isChecked()) << key.toStdString();
            }
            EXPECT_TRUE(dialog.separatePagesSwitch()->isChecked());
            EXPECT_EQ(dialog.mainAction()->text(), QStringLiteral("export"));
            // No section: no output.
            for (const QString& key : matchmakingSectionKeys()) {
                dialog.sectionBox(key)->setChecked(false);
            }
            EXPECT_FALSE(dialog.mainAction()->isEnabled());
            // KP matching needs none and locks them.
            dialog.kpMatchingChoice()->setChecked(true);
            EXPECT_TRUE(dialog.mainAction()->isEnabled());
            EXPECT_FALSE(dialog.sectionBox(QStringLiteral("kpdp"))->isEnabled());
            EXPECT_FALSE(dialog.separatePagesSwitch()->isEnabled());
            dialog.sectionsChoice()->setChecked(true);
            // Ticked in the reverse of the order expected below, so the answer and the stored list
            // must not depend on the order of the clicks.
            dialog.sectionBox(QStringLiteral("sixbyeight"))->setChecked(true);
            dialog.sectionBox(QStringLiteral("ashtkoot"))->setChecked(true);
            dialog.separatePagesSwitch()->setChecked(false);
            EXPECT_EQ(dialog.separatePagesSubtitle()->text(), QStringLiteral("Single continuous page"));
            checked = true;
            return true;
        });
    ASSERT_TRUE(checked);
    const MatchmakingOutputOptions expected {false, {QStringLiteral("ashtkoot"), QStringLiteral("sixbyeight")}, false};
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(preferences.value(QStringLiteral("matchmaking.output.sections.v1"))->toStringList(),
        (QStringList {QStringLiteral("ashtkoot"), QStringLiteral("sixbyeight")}));
    // Reading the preferences back must give the same options that the dialog returned.
    EXPECT_EQ(loadMatchmakingOutputOptions(preferences), expected);

    // Cancel: no answer and nothing stored.
    const auto cancelled = showMatchmakingOutputOptions(
        &screen, true, false, preferences, asKey, [](MatchmakingOutputOptionsDialog& dialog) {
            dialog.kpMatchingChoice()->setChecked(true);
            return false;
        });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(loadMatchmakingOutputOptions(preferences), expected);

    // An unknown stored name reads as the known ones.
    preferences.setValue(QStringLiteral("matchmaking.output.sections.v1"),
        QStringList {QStringLiteral("kpdp"), QStringLiteral("navamsha"), QStringLiteral("ashtkoot")});
    EXPECT_EQ(
        loadMatchmakingSections(preferences), (std::set<QString> {QStringLiteral("ashtkoot"), QStringLiteral("kpdp")}));
}

TEST(ComposeMatchmakingPdf, PageKindsSizesHeaderAndFooters)
{
    const QList<QByteArray> fonts;
    const QString names = QStringLiteral("boy: Ravi   |   girl: Sita");
    // One continuous page: 200 + the drawn heights + 16 between. 794 pixels wide draw at
    // 793.89 points, so the heights come out a few hundredths under 300, 200 and 100.
    const PdfFacts continuous
        = factsOf(composeMatchmakingPdf({whitePng(794, 300), whitePng(794, 200), whitePng(794, 100)}, fonts,
            QStringLiteral("Credit line"), QString(), QString(), false, false, names, QStringLiteral("Matchmaking")));
    ASSERT_EQ(continuous.sizes.size(), 1);
    EXPECT_NEAR(continuous.sizes[0].width(), 841.89, 0.5); // the PDF engine writes whole points
    // The sum is 200 + 600 + 2 * 16 = 832. Scaling by 793.89 / 794 brings the pictures to about
    // 599.92 and the page to about 831.92, within the tolerance.
    EXPECT_NEAR(continuous.sizes[0].height(), 832, 0.2);
    EXPECT_TRUE(continuous.info.contains(QStringLiteral("Kelvora Matchmaking")));

    // Separate pages: landscape A4, "n / N" over the document, a blank header adds no line.
    const PdfFacts separate = factsOf(
        composeMatchmakingPdf({whitePng(1100, 300), whitePng(1100, 900)}, fonts, QStringLiteral("Credit line"),
            QStringLiteral("Footer words"), QStringLiteral("   "), false, true, names, QStringLiteral("Matchmaking")));
    // At full width the second picture is taller in proportion than a landscape A4 page (900 /
    // 1100 against 595 / 842). It must shrink to fit its page and not run on to a third.
    ASSERT_EQ(separate.sizes.size(), 2);
    for (int page = 0; page < 2; ++page) {
        EXPECT_NEAR(separate.sizes[page].width(), 841.89, 0.5); // the PDF engine writes whole points
        EXPECT_NEAR(separate.sizes[page].height(), 595.28, 0.5); // the PDF engine writes whole points
        const QStringList lines = separate.pages[page].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front().trimmed(), QStringLiteral("Matchmaking"));
        EXPECT_TRUE(separate.pages[page].contains(pageNumber(page + 1, 2))) << separate.pages[page].toStdString();
        EXPECT_TRUE(separate.pages[page].contains(QStringLiteral("Footer words")));
        // The layout mode changes the number of blanks between words, so both sides are reduced to
        // single blanks before the comparison.
        EXPECT_TRUE(separate.pages[page].simplified().contains(names.simplified()))
            << separate.pages[page].toStdString();
    }

    // A print header stands above the title; KP matching is one portrait page.
    const PdfFacts kp = factsOf(composeMatchmakingPdf({whitePng(1100, 1500)}, fonts, QStringLiteral("Credit line"),
        QString(), QStringLiteral("Astro Centre"), true, true, names, QStringLiteral("KP Matching")));
    ASSERT_EQ(kp.sizes.size(), 1);
    EXPECT_NEAR(kp.sizes[0].width(), 595.28, 0.5); // the PDF engine writes whole points
    EXPECT_NEAR(kp.sizes[0].height(), 841.89, 0.5); // the PDF engine writes whole points
    EXPECT_EQ(
        kp.pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts).front().trimmed(), QStringLiteral("Astro Centre"));
    EXPECT_TRUE(kp.pages[0].contains(pageNumber(1, 1)));

    try {
        // Reaching the next line means that nothing was thrown. An exception of another type
        // passes the handler by and fails the test as well.
        composeMatchmakingPdf({whitePng(10, 10), whitePng(10, 10)}, fonts, {}, {}, {}, true, true, names, {});
        ADD_FAILURE() << "two pictures composed for KP matching";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("KP Matching needs one composed page"));
    }
}

TEST(RenderMatchmakingTableImage, CapturesTheContentAndRefusesOneTallerThan4000)
{
    LayoutNode content = sizedNode(600.0, 250.0);
    content.key = QStringLiteral("content");
    const QImage image = QImage::fromData(renderMatchmakingTableImage(content, QStringLiteral("content")));
    EXPECT_EQ(image.size(), QSize(1100, 250)); // the full width, as in a scroll view
    // Two separate causes share one message: the first node is one unit over the height limit, and
    // the second has a good height but no node with the requested key.
    for (const auto& [height, key] : {std::pair {4001.0, "content"}, std::pair {100.0, "elsewhere"}}) {
        LayoutNode node = sizedNode(600.0, height);
        node.key = QStringLiteral("content");
        try {
            renderMatchmakingTableImage(node, QString::fromLatin1(key));
            ADD_FAILURE() << height;
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unable to render matchmaking table within page bounds"));
        }
    }
}

// The screen of the fixture pair, with the output action given by the test.
class MatchmakingOutputTest : public ::testing::Test {
protected:
    // The callbacks capture this and read the members when they run, so a test can still change
    // options or fontSize after the setup.
    void SetUp() override
    {
        // The charts are made once for the whole run, and each test works on its own copy.
        static const MatchmakingCharts fixture = test::delhiNewYorkPair();
        pair = fixture;
        output.preferences = &preferences;
        output.translate = asKey;
        output.pdf.printing = &printing;
        output.notice = [this](const QString& text) { notices << text; };
        output.runOptions = [this](MatchmakingOutputOptionsDialog& dialog) {
            // Checked while the options are open: the screen must already count as busy, with
            // printing disabled, so that no second output can start.
            EXPECT_TRUE(screen->producingOutput());
            EXPECT_FALSE(screen->printButton()->isEnabled());
            if (options) {
                options(dialog);
            }
            return true;
        };
        output.preview = [this](QWidget*, PdfPreviewRequest request) { previews.push_back(std::move(request)); };
        output.printHeader = [] { return QString(); };
        output.printFooter = [] { return QString(); };
        MatchmakingScreenServices services;
        services.translate = asKey;
        services.context = [this] {
            VedicRenderContext context;
            context.translate = asKey;
            context.baseFontSize = fontSize;
            return context;
        };
        // A fixed clock keeps the screen independent of the day on which the tests run.
        services.localNow = [] { return momentOfUtc(2025, 1, 1, 12); };
        // Both buttons arrive here and differ just in the print flag.
        services.output = [this](MatchmakingScreen& s, bool print) { buildMatchingPdf(s, print, output); };
        screen = std::make_unique<MatchmakingScreen>(services, pair);
    }

    MatchmakingCharts pair;
    MemoryPreferences preferences;
    FakePrintingService printing;
    MatchmakingOutputServices output;
    // Left empty, the dialog is confirmed as it opens, with its default choices.
    std::function<void(MatchmakingOutputOptionsDialog&)> options;
    std::vector<PdfPreviewRequest> previews;
    QStringList notices;
    double fontSize = 12;
    // Declared last and so destroyed first, while the preferences, the output services and the
    // charts its callbacks refer to are still alive.
    std::unique_ptr<MatchmakingScreen> screen;
};

TEST_F(MatchmakingOutputTest, ExportShowsTheSectionsOfBothNamesAndPrintSendsTheKpPage)
{
    // click() runs the whole output before it returns, so the preview can be checked without
    // waiting.
    screen->exportButton()->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("delhi-Sita.pdf"));
    EXPECT_EQ(previews[0].titleKey, QStringLiteral("matchmaking"));
    EXPECT_EQ(previews[0].pageLayout.orientation(), QPageLayout::Landscape);
    const PdfFacts sections = factsOf(previews[0].bytes);
    // With nothing stored, the dialog starts with four sections on separate pages, hence four
    // pages.
    EXPECT_EQ(sections.sizes.size(), 4);
    EXPECT_TRUE(sections.pages[0].contains(QStringLiteral("boy: delhi")));
    EXPECT_TRUE(sections.pages[0].contains(QStringLiteral("girl: Sita")));
    EXPECT_FALSE(screen->producingOutput());
    EXPECT_TRUE(notices.isEmpty());

    // Set only now, after the export above has used the defaults.
    options = [](MatchmakingOutputOptionsDialog& dialog) { dialog.kpMatchingChoice()->setChecked(true); };
    screen->printButton()->click();
    ASSERT_EQ(printing.printed.size(), 1);
    const PdfFacts kp = factsOf(printing.printed[0]);
    ASSERT_EQ(kp.sizes.size(), 1);
    // Narrower than high: the KP page is portrait, unlike the landscape sections.
    EXPECT_LT(kp.sizes[0].width(), kp.sizes[0].height());
    EXPECT_TRUE(kp.pages[0].contains(QStringLiteral("kpMatching")));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u' ').toStdString();
}

TEST_F(MatchmakingOutputTest, ASectionTallerThanThePageBoundFailsWithTheNotice)
{
    fontSize = 400; // the koota table's rows grow far past 4000
    screen->selectTab(0);
    // The height limit makes the table renderer throw; buildMatchingPdf must turn that into one
    // notice, with no preview.
    screen->exportButton()->click();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(notices, QStringList {QStringLiteral("Unable to prepare matchmaking output. Please try again.")});
    // The busy mark has to be cleared after a failure too, otherwise the user could not try again.
    EXPECT_FALSE(screen->producingOutput());
    EXPECT_TRUE(screen->exportButton()->isEnabled());
}

} // namespace
} // namespace kelvora

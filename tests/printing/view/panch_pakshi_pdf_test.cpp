/*
 * Tests the Panch Pakshi report from its parameters to the PDF bytes, and the output actions and
 * dialog around it. A shared parameter set holds a day and a night schedule; the tests either
 * inspect the blocks and rows built from it or write the finished document to a temporary
 * directory and read it back with pdfinfo, pdffonts and pdftotext. The output tests share a
 * fixture whose fakes stand in for the printer, the file chooser and the preview, so that errors
 * can be set off on demand. Font files are read from absolute system paths.
 */
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/fake_platform.h"
#include "common/view/screen_registry.h"
#include "printing/view/panch_pakshi_pdf.h"
#include "support/english_texts_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using test::englishText;

const QString kRoboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");

QList<QByteArray> robotoFonts()
{
    return {test::readFile(kRoboto + QStringLiteral("Roboto-Regular.ttf")),
        test::readFile(kRoboto + QStringLiteral("Roboto-Bold.ttf"))};
}

KeyTranslator english()
{
    return [](const QString& key) { return englishText(key); };
}

// The Tamil names of the five birds as the almanacs print them; every other key in English.
KeyTranslator tamil()
{
    // The map is static, so the returned lambda can use it without a capture and stays valid after
    // this function returns.
    static const QHash<QString, QString> catalog {
        {QStringLiteral("ppVulture"), QStringLiteral("வல்லூறு")},
        {QStringLiteral("ppOwl"), QStringLiteral("ஆந்தை")},
        {QStringLiteral("ppCrow"), QStringLiteral("காகம்")},
        {QStringLiteral("ppCock"), QStringLiteral("கோழி")},
        {QStringLiteral("ppPeacock"), QStringLiteral("மயில்")},
    };
    return [](const QString& key) { return catalog.value(key, englishText(key)); };
}

// The terms are fixed strings in their short form: "Sun" is printed as Sunday. The translator
// reaches the labels alone, so the Tamil test changes the printed names but not the terms.
PakshiReportParams vultureSundayShukla(const KeyTranslator& translate = english())
{
    PakshiReportParams params;
    params.methodTerm = QStringLiteral("Kakath Pujandar Method");
    params.birdTerm = QStringLiteral("Vulture");
    params.weekdayTerm = QStringLiteral("Sun");
    params.schedulePaksha = QStringLiteral("Shukla");
    // Day first, night second: the two calls differ only in the fourth argument, and the order
    // here is the order of the pages.
    params.schedules = {computePanchPakshi(0, 0, 0, 0, 0), computePanchPakshi(0, 0, 0, 1, 0)};
    params.labels = panchPakshiLabels(translate);
    return params;
}

// The written report with the output of the tools. Here pages holds the text of the pages and not
// their number, and it ends with an empty entry because pdftotext closes the last page with a form
// feed too. The directory is deleted with the object.
struct WrittenPdf {
    QTemporaryDir dir;
    QString path;
    QString info;
    QString meta;
    QString fonts;
    QStringList pages;
};

// Makes the four tool calls up front, so a test pays for them even if it reads a single field. The
// texts are copies and can be kept, while path needs the returned object alive.
std::unique_ptr<WrittenPdf> written(const QByteArray& pdf)
{
    auto out = std::make_unique<WrittenPdf>();
    out->path = out->dir.filePath(QStringLiteral("pakshi.pdf"));
    test::writeFile(out->path, pdf);
    out->info = test::programOutput(QStringLiteral("pdfinfo"), {out->path});
    out->meta = test::programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), out->path});
    out->fonts = test::programOutput(QStringLiteral("pdffonts"), {out->path});
    out->pages
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out->path, QStringLiteral("-")})
              .split(QChar(0x0C));
    return out;
}

// The day section on page 1 and the night on page 2, each with its title, subject lines, named
// birds, table and the footer counted over the document.
TEST(PanchPakshiPdf, DayPageThenNightPage)
{
    PakshiReportParams params = vultureSundayShukla();
    params.subjectLine = QStringLiteral("Anuradha | Birth Paksha: Krishna Paksha");
    params.headerText = QStringLiteral("Sri Ganesha Astrology");
    params.footerText = QStringLiteral("Printed for the family");
    const auto pdf = written(buildPanchPakshiPdf(params, robotoFonts()));
    EXPECT_TRUE(pdf->info.contains(QStringLiteral("Panch Pakshi"))) << pdf->info.toStdString();
    EXPECT_TRUE(pdf->info.contains(QStringLiteral("595 x 842 pts (A4)")));
    // The newline at the end of the pattern keeps a count such as 20 from matching.
    EXPECT_TRUE(pdf->info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    EXPECT_TRUE(pdf->meta.contains(QStringLiteral("<rdf:li>Kelvora Vantel</rdf:li>"))) << pdf->meta.toStdString();
    const QString day = pdf->pages.value(0);
    const QString night = pdf->pages.value(1);
    EXPECT_TRUE(day.contains(QStringLiteral("Panch Pakshi - Day")));
    EXPECT_FALSE(day.contains(QStringLiteral("Panch Pakshi - Night")));
    EXPECT_TRUE(night.contains(QStringLiteral("Panch Pakshi - Night")));
    EXPECT_TRUE(day.contains(QStringLiteral("Kelvora Vantel | 1/2")));
    EXPECT_TRUE(night.contains(QStringLiteral("Kelvora Vantel | 2/2")));
    // What belongs to the whole report must be repeated on both pages. The night's clock starts at
    // 06:00 again, so its first period reads 06:00 - 08:24 just like the day's.
    for (const QString& page : {day, night}) {
        EXPECT_TRUE(page.contains(QStringLiteral("Sri Ganesha Astrology")));
        EXPECT_TRUE(page.contains(QStringLiteral("Printed for the family")));
        EXPECT_TRUE(page.contains(QStringLiteral("Kakath Pujandar Method")));
        EXPECT_TRUE(page.contains(QStringLiteral("Anuradha | Birth Paksha: Krishna Paksha")));
        EXPECT_TRUE(page.contains(QStringLiteral("Birth Pakshi: Vulture | Sunday | Shukla Paksha")));
        EXPECT_TRUE(page.contains(QStringLiteral("1) 06:00 - 08:24")));
        EXPECT_TRUE(page.contains(QStringLiteral("Vulture-Eat")));
    }
    EXPECT_TRUE(day.contains(QStringLiteral("Padu Pakshi: Owl | Bharana Pakshi: Crow")));
    // The second sub-period starts where the first, of 36 minutes, ends: 06:00 and 36 minutes give
    // 06:36, and 30 minutes more give 07:06.
    EXPECT_TRUE(day.contains(QStringLiteral("06:36 - 07:06")));

    // The cells are set at 8 points, below the title's 17.
    const QString boxes
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf->path, QStringLiteral("-")});
    // Gives the height in points of the first word whose whole text equals the argument, as bottom
    // minus top, or -1 if there is none. The word is escaped because it becomes part of a pattern.
    const auto heightOf = [&boxes](const QString& word) {
        const QRegularExpression box(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">%1<")
                                         .arg(QRegularExpression::escape(word)));
        const auto m = box.match(boxes);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
    };
    // The lower bound is needed as well: a missing word gives -1, which would pass the upper bound
    // alone. The box follows the line height of the font and not exactly the text size, hence a
    // range around 8.
    EXPECT_GT(heightOf(QStringLiteral("Vulture-Eat")), 7);
    EXPECT_LT(heightOf(QStringLiteral("Vulture-Eat")), 10.5);
    EXPECT_GT(heightOf(QStringLiteral("Day")), 17);
}

// The blocks of a section: empty header and subject texts leave no lines; the table has the
// printed titles, 8-point cells and the nine relative widths.
TEST(PanchPakshiPdf, SectionBlocksAndRows)
{
    const PakshiReportParams params = vultureSundayShukla();
    const ReportPdfWriter writer({});
    const ReportSection plain = buildPakshiPdfPage(params, 0, params.schedules[0], writer);
    PakshiReportParams full = params;
    full.headerText = QStringLiteral("Header");
    full.subjectLine = QStringLiteral("Subject");
    const ReportSection both = buildPakshiPdfPage(full, 0, full.schedules[0], writer);
    // The header and the subject line add one block each, and nothing else may change between the
    // two sections.
    EXPECT_EQ(both.blocks.size(), plain.blocks.size() + 2);
    // The table closes the section, so it is found at the back. The pointer refers into plain,
    // which has to stay alive while it is used.
    const auto* table = std::get_if<ReportTable>(&plain.blocks.back());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->header,
        (QStringList {QStringLiteral("Yamam / Time"), QStringLiteral("Main bird job"), QStringLiteral("Apahara"),
            QStringLiteral("Minutes"), QStringLiteral("Time"), QStringLiteral("Relation"), QStringLiteral("Power"),
            QStringLiteral("Effect"), QStringLiteral("Rating")}));
    EXPECT_EQ(table->textSize, 8);
    ASSERT_EQ(table->columnWeights.size(), 9U);
    // The ratio is tested and not the weights themselves, since it stays 3 whatever common factor
    // scales them.
    EXPECT_DOUBLE_EQ(table->columnWeights[0] / table->columnWeights[3], 3.0); // 1.5 against 0.5
    for (double weight : table->columnWeights) {
        EXPECT_GE(weight, 2); // every column shares the width
    }
    // Five periods of five sub-periods give 25 rows. The number and time of a period stand in the
    // first row of its group, so row 4, the last of the first group, has an empty first cell and
    // row 5 opens the second period.
    ASSERT_EQ(table->rows.size(), 25);
    EXPECT_EQ(table->rows[0],
        (QStringList {QStringLiteral("1) 06:00 - 08:24"), QStringLiteral("Vulture-Eat"), QStringLiteral("Vulture-Eat"),
            QStringLiteral("36"), QStringLiteral("06:00 - 06:36"), QStringLiteral("Same"), QStringLiteral("0.56"),
            QStringLiteral("Good"), QStringLiteral("****")}));
    EXPECT_TRUE(table->rows[4][0].isEmpty());
    EXPECT_FALSE(table->rows[5][0].isEmpty());

    // A label map without an entry prints the English term; Sleep with Walk prints "-".
    PakshiReportParams bare = params;
    bare.labels.clear();
    // Period 4 starts after three periods of 144 minutes: 06:00 and 432 minutes give 13:12, and it
    // ends at 15:36. The sub-period starts at minute 900 of the day, which is 15:00, and its 30
    // minutes end at 15:30. The 3 is printed as Sleep, and the two 1s as Owl and Walk.
    const PakshiSubPeriod sleepWalk {4, 3, 1, 1, 900, 30, QStringLiteral("Enemy")};
    EXPECT_EQ(buildPakshiPdfRow(bare, sleepWalk, true),
        (QStringList {QStringLiteral("4) 13:12 - 15:36"), QStringLiteral("Vulture-Sleep"), QStringLiteral("Owl-Walk"),
            QStringLiteral("30"), QStringLiteral("15:00 - 15:30"), QStringLiteral("Enemy"), QStringLiteral("0.08"),
            QStringLiteral("Very Bad"), QStringLiteral("-")}));
}

// Roboto has no Tamil letters, so the bird names need the third face in the list while the English
// labels stay in Roboto; the document must therefore use both. The check goes by the font list of
// pdffonts and not by the extracted Tamil text.
TEST(PanchPakshiPdf, TamilBirdsUseTheTamilFace)
{
    QList<QByteArray> fonts = robotoFonts();
    fonts << test::readFile(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansTamil-Regular.ttf"));
    const auto pdf = written(buildPanchPakshiPdf(vultureSundayShukla(tamil()), fonts));
    EXPECT_TRUE(pdf->fonts.contains(QStringLiteral("NotoSansTamil"))) << pdf->fonts.toStdString();
    EXPECT_TRUE(pdf->fonts.contains(QStringLiteral("Roboto")));
    EXPECT_TRUE(pdf->pages.value(0).contains(QStringLiteral("Padu Pakshi: ")));
}

// With no font data the writer names Helvetica as its sole family and as the bold one. The report
// must still have its two pages and text that can be extracted.
TEST(PanchPakshiPdf, WithoutFontFilesTheDefaultFaceStillGivesText)
{
    const ReportPdfWriter writer({});
    EXPECT_EQ(writer.families(), QStringList {QStringLiteral("Helvetica")});
    EXPECT_EQ(writer.boldFamily(), QStringLiteral("Helvetica"));
    const auto pdf = written(buildPanchPakshiPdf(vultureSundayShukla(), {}));
    EXPECT_TRUE(pdf->pages.value(0).contains(QStringLiteral("Panch Pakshi - Day")));
    EXPECT_TRUE(pdf->pages.value(1).contains(QStringLiteral("Kelvora Vantel | 2/2")));
}

// One selection is changed step by step, so values set for one source are still there for the next
// unless they are replaced.
TEST(PanchPakshiPdf, SubtitleOfEachSource)
{
    auto chart = std::make_shared<ChartRecord>();
    chart->name = QStringLiteral("Ravi");
    chart->date = QStringLiteral("15/07/1985");
    chart->time = QStringLiteral("16:00:15");
    chart->timeZone = QStringLiteral("+05:30");
    chart->dstOffset = QStringLiteral("+00:00");
    PanchPakshiSelection selection;
    selection.source = PakshiInput::chart;
    selection.chart = chart;
    EXPECT_EQ(panchPakshiSubtitle(selection, english()),
        QStringLiteral("Ravi | 15/07/1985 16:00:15 | UTC +05:30 | DST +00:00"));
    // Star numbers count from 0: 4 is Mrigashira, the fifth, and 16 below is Anuradha, the
    // seventeenth. The flag is true for Krishna Paksha and false for Shukla Paksha.
    selection.birth = BirthStarAndPaksha {4, true};
    EXPECT_EQ(panchPakshiSubtitle(selection, english()),
        QStringLiteral("Ravi | 15/07/1985 16:00:15 | UTC +05:30 | DST +00:00 | %1 | Birth Paksha: Krishna Paksha")
            .arg(englishText(QStringLiteral("mrigashira"))));
    selection.source = PakshiInput::nakshatra;
    selection.chart = nullptr;
    selection.birth = BirthStarAndPaksha {16, false};
    EXPECT_EQ(panchPakshiSubtitle(selection, english()),
        englishText(QStringLiteral("anurada")) + QStringLiteral(" | Birth Paksha: Shukla Paksha"));
    // The birth star is still set here, so the empty result shows that the source decides, not the
    // data that happens to be present.
    selection.source = PakshiInput::bird;
    EXPECT_TRUE(panchPakshiSubtitle(selection, english()).isEmpty());
}

// GoogleTest builds a new fixture for each test, so printed documents, a stored preview and a
// changed print outcome don't carry over.
class PanchPakshiOutput : public ::testing::Test {
protected:
    FakePrintingService printing;
    FakeFileChooser chooser;
    std::optional<PdfPreviewRequest> previewed;
    QWidget screen;

    // The returned services point at members of the fixture and must not be used after it is gone.
    // The header and footer texts are empty, and the preview request is stored instead of shown.
    PanchPakshiOutputServices services()
    {
        PanchPakshiOutputServices s;
        s.pdf.printing = &printing;
        s.pdf.chooser = &chooser;
        s.translate = english();
        s.loadFonts = [] { return robotoFonts(); };
        s.printHeaderAndFooter = [] { return std::pair(QString(), QString()); };
        s.preview = [this](QWidget*, PdfPreviewRequest request) { previewed = std::move(request); };
        return s;
    }

    // Gives the terms alone, from which the output has to work out the day and the night. The
    // weekday must be the short term "Sun"; the failure test below changes just that field.
    static PanchPakshiSelection selection()
    {
        PanchPakshiSelection s;
        s.methodTerm = QStringLiteral("Kakath Pujandar Method");
        s.birdTerm = QStringLiteral("Vulture");
        s.weekdayTerm = QStringLiteral("Sun");
        s.schedulePaksha = QStringLiteral("Shukla");
        return s;
    }
};

// Print hands over finished PDF bytes, while export makes a preview request whose file name joins
// the bird, weekday and paksha terms with hyphens.
TEST_F(PanchPakshiOutput, PrintsAndPreviewsUnderTheFileName)
{
    const PanchPakshiOutputActions actions = panchPakshiOutputActions(services());
    actions.print(&screen, selection());
    ASSERT_EQ(printing.printed.size(), 1);
    EXPECT_TRUE(printing.printed.front().startsWith("%PDF"));
    actions.exportPdf(&screen, selection());
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->title, QStringLiteral("Panch-Pakshi-Vulture-Sun-Shukla.pdf"));
    EXPECT_EQ(previewed->kind, QStringLiteral("panchPakshi"));
    // The object returned by written() lives until the end of this statement, so its page text can
    // be read without keeping it.
    EXPECT_EQ(written(previewed->bytes)->pages.value(1).count(QStringLiteral("Panch Pakshi - Night")), 1);
}

TEST_F(PanchPakshiOutput, FailuresReachTheDialog)
{
    PanchPakshiSelection unknown = selection();
    // "Sunday" is the printed name and not the term, so no index is found and the message ends in
    // -1.
    unknown.weekdayTerm = QStringLiteral("Sunday");
    // The message is checked as well as the type, hence a try block. ADD_FAILURE covers the case
    // where nothing is thrown, in which the catch block would be skipped unnoticed.
    try {
        outputPanchPakshiPdf(&screen, unknown, true, services());
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("(weekday)"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(QStringLiteral(": -1")));
    }
    // The bad term must be reported before anything goes to the printer.
    EXPECT_TRUE(printing.printed.isEmpty());
    printing.outcome = PrintOutcome::failed;
    // With true the report is printed, so the failed outcome set above comes back as an error.
    EXPECT_THROW(outputPanchPakshiPdf(&screen, selection(), true, services()), StateError);
    PanchPakshiOutputServices broken = services();
    broken.loadFonts = []() -> QList<QByteArray> { throw IoError(QStringLiteral("no fonts")); };
    // With false the export path is taken, and the font loader's error must pass through it too.
    EXPECT_THROW(outputPanchPakshiPdf(&screen, selection(), false, broken), IoError);
}

// open() returns while the modal dialog is still up, so the test can go on and find it as a child
// of the window. A new dialog starts with the choice by bird.
TEST(PanchPakshiScreen, TheRegistryOpensTheDialog)
{
    ScreenRegistry registry;
    registerPanchPakshiScreen(registry, QStringLiteral("/nonexistent"));
    QWidget window;
    ASSERT_TRUE(registry.open(QStringLiteral("panchPakshi"), &window));
    auto* dialog = window.findChild<PanchPakshiDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->chooseBy(), PakshiInput::bird);
    dialog->close();
}

} // namespace
} // namespace kelvora

/*
 * Tests the numerology PDF output from the section data to the finished bytes. Some tests build a
 * document, write it to a temporary directory and read it back with pdfinfo, pdftotext and
 * pdftoppm, so those programs and the Roboto files must be installed. Others look at the report
 * blocks before rendering, or drive the print and export actions through a fake printing service
 * and a captured preview request. The last two open the calculator dialogs through a screen
 * registry; the very last also changes the present instant and the default place, and puts them
 * back on leaving.
 */
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "calculators/numerology_calculators.h"
#include "common/errors.h"
#include "common/moment.h"
#include "common/platform/fake_platform.h"
#include "common/view/screen_registry.h"
#include "printing/view/numerology_pdf.h"
#include "support/english_texts_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using test::englishText;

// The faces come from an absolute path of the installed system fonts, regular first and bold
// second. Tests that render a whole document pass this list on; the block-level test gives the
// writer an empty list instead.
QList<QByteArray> systemFonts()
{
    const QString roboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
    return {test::readFile(roboto + QStringLiteral("Roboto-Regular.ttf")),
        test::readFile(roboto + QStringLiteral("Roboto-Bold.ttf"))};
}

// A PDF on disk together with what the command line tools report about it. The QTemporaryDir
// deletes its directory when it is destroyed, so path can be used only while this object lives;
// the pyramid test also puts its rendered page in there.
struct WrittenPdf {
    QTemporaryDir dir;
    QString path;
    int pages = 0;
    QString info;
    QStringList pageTexts;
};

// Writes the bytes to disk and runs the tools once, so the tests can compare plain strings. The
// result is held by pointer, which keeps the temporary directory in one place while it passes to
// the caller.
std::unique_ptr<WrittenPdf> written(const QByteArray& pdf)
{
    auto out = std::make_unique<WrittenPdf>();
    out->path = out->dir.filePath(QStringLiteral("numerology.pdf"));
    test::writeFile(out->path, pdf);
    out->info = test::programOutput(QStringLiteral("pdfinfo"), {out->path});
    // Takes what follows "Pages:" up to the end of that line, so "Pages:   4" gives 4. If the
    // label is missing the text is empty and toInt returns 0, which the tests' lower bounds on the
    // page count then reject.
    out->pages = out->info.section(QStringLiteral("Pages:"), 1).trimmed().section(QLatin1Char('\n'), 0, 0).toInt();
    // pdftotext ends each page with a form feed, so index 0 is page 1 and one empty entry follows
    // the last page. That is why the page count comes from pdfinfo and not from the size of this
    // list.
    out->pageTexts
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out->path, QStringLiteral("-")})
              .split(QChar(0x0C));
    return out;
}

KeyTranslator english()
{
    return [](const QString& key) { return englishText(key); };
}

// Numbers the rows from Row0 to Row(rows - 1), so that a test can tell from the text which part of
// the table landed on a page. The unequal weights 1 and 3 let a test see whether they are carried
// over to the report table.
NumerologySection tableSection(const QString& title, int rows)
{
    NumerologySection section;
    section.title = title;
    section.header = {QStringLiteral("Element"), QStringLiteral("Number")};
    section.columnWeights = {1, 3};
    for (int i = 0; i < rows; ++i) {
        section.rows.push_back({QStringLiteral("Row%1").arg(i), QString::number(i)});
    }
    section.notes = {QStringLiteral("A note")};
    return section;
}

// Every section starts a page; the footer counts pages over the whole document; title and author
// are set.
TEST(NumerologyPdf, OneSectionAPageRunWithTheDocumentFooter)
{
    // The 90 rows of the middle section force a page break inside a section, while the short ones
    // around it show that a new section shares no page. With four pages the order at indexes 0 to
    // 3 is First, Second, Second, Third.
    const std::vector<NumerologySection> sections {tableSection(QStringLiteral("First"), 3),
        tableSection(QStringLiteral("Second"), 90), tableSection(QStringLiteral("Third"), 2)};
    const auto pdf = written(buildNumerologyPdf(sections, systemFonts(), QStringLiteral("Name Analyzer")));
    EXPECT_TRUE(pdf->info.contains(QStringLiteral("Name Analyzer"))) << pdf->info.toStdString();
    EXPECT_TRUE(pdf->info.contains(QStringLiteral("595 x 842 pts (A4)")));
    const QString meta = test::programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf->path});
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Kelvora Vantel</rdf:li>"))) << meta.toStdString();
    ASSERT_GE(pdf->pages, 4); // the second section runs over more than one page
    const int pages = pdf->pages;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        // QStringList::value gives an empty string for an index out of range, so a lost page shows
        // as a failed check and not as a crash.
        EXPECT_TRUE(pdf->pageTexts.value(p).contains(QStringLiteral("Kelvora Vantel | %1/%2").arg(p + 1).arg(pages)));
    }
    EXPECT_TRUE(pdf->pageTexts.value(0).contains(QStringLiteral("First")));
    EXPECT_FALSE(pdf->pageTexts.value(0).contains(QStringLiteral("Second")));
    EXPECT_TRUE(pdf->pageTexts.value(1).contains(QStringLiteral("Second")));
    EXPECT_FALSE(pdf->pageTexts.value(pages - 2).contains(QStringLiteral("Third")));
    EXPECT_TRUE(pdf->pageTexts.value(pages - 2).contains(QStringLiteral("Row89")));
    EXPECT_TRUE(pdf->pageTexts.value(pages - 1).contains(QStringLiteral("Third")));
    EXPECT_TRUE(pdf->pageTexts.value(pages - 1).contains(QStringLiteral("A note")));
}

// The blocks of one section: the title at 18 points, the grid as a centred 3×3 table of repeated
// digits at least 70 high, the data table with the section's weights, then the notes.
TEST(NumerologyPdf, SectionContentOfAGridAndOfATable)
{
    // An empty font list is enough here, as the blocks are examined before anything is rendered.
    const ReportPdfWriter writer({});
    NumerologySection grid;
    grid.title = QStringLiteral("Lo Shu Grid");
    // gridLayout lists the digits by cell, row after row, and digitCounts is indexed by the digit
    // itself. Here 1 occurs three times, 2 once and 9 twice: the first row 4, 9, 2 becomes empty,
    // "9 9", "2", and the cell of 1 in the last row becomes "1 1 1". Index 0 belongs to no cell of
    // this layout.
    grid.gridLayout = std::array<int, 9> {4, 9, 2, 3, 5, 7, 8, 1, 6};
    grid.digitCounts = std::array<int, 10> {0, 3, 1, 0, 0, 0, 0, 0, 0, 2};
    grid.notes = {QStringLiteral("Missing: 3, 4"), QStringLiteral("Complete lines: —")};
    const ReportSection content = buildSectionPdfContent(grid, writer);
    ASSERT_GE(content.blocks.size(), 4U);
    const auto* title = std::get_if<ReportHeading>(&content.blocks[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, QStringLiteral("Lo Shu Grid"));
    EXPECT_EQ(title->size, 18);
    // The loop keeps a pointer into content.blocks, so content has to outlive it. A second table
    // in the section would fail the nullptr check made on each table found.
    const ReportTable* table = nullptr;
    QStringList notes;
    for (const ReportBlock& block : content.blocks) {
        if (const auto* t = std::get_if<ReportTable>(&block)) {
            EXPECT_EQ(table, nullptr);
            table = t;
        } else if (const auto* p = std::get_if<ReportParagraph>(&block)) {
            notes << p->text;
        }
    }
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->header.isEmpty());
    EXPECT_TRUE(table->centred);
    EXPECT_GE(table->minRowHeight, 70);
    EXPECT_EQ(table->rows,
        (QList<QStringList> {{QString(), QStringLiteral("9 9"), QStringLiteral("2")}, {QString(), QString(), QString()},
            {QString(), QStringLiteral("1 1 1"), QString()}}));
    EXPECT_EQ(notes, grid.notes);

    const NumerologySection data = tableSection(QStringLiteral("Core"), 2);
    const ReportSection dataContent = buildSectionPdfContent(data, writer);
    const ReportTable* dataTable = nullptr;
    for (const ReportBlock& block : dataContent.blocks) {
        if (const auto* t = std::get_if<ReportTable>(&block)) {
            dataTable = t;
        }
        // holds_alternative has to come first, because std::get throws on a block of another type.
        EXPECT_FALSE(std::holds_alternative<ReportDrawing>(block) && std::get<ReportDrawing>(block).height == 24)
            << "a table section draws no pyramid boxes";
    }
    ASSERT_NE(dataTable, nullptr);
    EXPECT_EQ(dataTable->header, data.header);
    EXPECT_EQ(dataTable->columnWeights, data.columnWeights);
    EXPECT_FALSE(dataTable->centred);
}

// The width is capped at 30: ten letters would have room for about 54.7 points each but get 30.
// Longer rows share the text width evenly, as 30 × 18.23 and 200 × 2.735 both come to about 547.
TEST(NumerologyPdf, PyramidCellWidthAndFileName)
{
    EXPECT_DOUBLE_EQ(numerologyPyramidCellWidth(10), 30.0);
    EXPECT_NEAR(numerologyPyramidCellWidth(30), 18.23, 0.01);
    EXPECT_NEAR(numerologyPyramidCellWidth(200), 2.735, 0.001); // below 4, so the row fits
    EXPECT_LE(200 * numerologyPyramidCellWidth(200), kNumerologyPdfTextWidth);
    // The file name loses its outer spaces and keeps the inner ones, and "/" and ":" each become
    // "_".
    EXPECT_EQ(numerologyPdfFileName(QStringLiteral(" Name / Analyzer: ")), QStringLiteral("Name _ Analyzer_.pdf"));
}

// The name analyzer's three sections give at least three pages, counted on each.
TEST(NumerologyPdf, NameAnalyzerDocument)
{
    NumerologyInputs inputs;
    inputs.kind = QStringLiteral("numNameCalculator");
    inputs.name = QStringLiteral("John");
    // Runs the real calculator in place of made-up sections. A long section can take more than one
    // page, so the footer's total is compared with the count from pdfinfo and not with a fixed 3.
    const NumerologyOutcome outcome = calculateNumerology(inputs, english());
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.sections.size(), 3U);
    const auto pdf = written(
        buildNumerologyPdf(outcome.sections, systemFonts(), englishText(QStringLiteral("numNameCalculator"))));
    ASSERT_GE(pdf->pages, 3);
    EXPECT_TRUE(pdf->pageTexts.value(1).contains(QStringLiteral("Kelvora Vantel | 2/%1").arg(pdf->pages)))
        << pdf->pageTexts.value(1).toStdString();
    if (pdf->pages == 3) {
        EXPECT_TRUE(pdf->pageTexts.value(1).contains(QStringLiteral("Kelvora Vantel | 2/3")));
    }
}

// A 200-letter name's pyramid stays inside the page's margins: no word and no ink beyond them.
TEST(NumerologyPdf, TwoHundredLetterPyramidFitsThePageWidth)
{
    NumerologyInputs inputs;
    inputs.kind = QStringLiteral("numPyramid");
    inputs.name = QString(200, QLatin1Char('M'));
    // Puts one vowel among the consonants; the length stays at 200, the same as in the cell width
    // test above.
    inputs.name.replace(100, 1, QLatin1Char('A'));
    inputs.birthDate = QStringLiteral("29/11/1990");
    const NumerologyOutcome outcome = calculateNumerology(inputs, english());
    ASSERT_FALSE(outcome.error) << outcome.error->toStdString();
    ASSERT_FALSE(outcome.sections.empty());
    // Makes sure a pyramid opens the document, as the ink check below looks at the first page
    // alone.
    ASSERT_TRUE(outcome.sections.front().pyramid);
    const auto pdf = written(buildNumerologyPdf(outcome.sections, systemFonts(), QStringLiteral("Name Pyramid")));
    ASSERT_GT(pdf->pages, 1);

    const QString boxes
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf->path, QStringLiteral("-")});
    // The -bbox output gives a rectangle in points for each word. Captures 1 and 3 are its left
    // and right edges, and the whole match is printed when a check fails.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)<"));
    int words = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        ++words;
        // Half a point on either side allows for rounding; 595.28 is the width of an A4 page in
        // points.
        EXPECT_GE(m.captured(1).toDouble(), kNumerologyPdfMargin - 0.5) << m.captured(0).toStdString();
        EXPECT_LE(m.captured(3).toDouble(), 595.28 - kNumerologyPdfMargin + 0.5) << m.captured(0).toStdString();
    }
    // Guards the loop: if the pattern matched nothing, the margin checks would pass without having
    // run.
    EXPECT_GT(words, 200);

    // The boxes themselves: nothing drawn in the side margins of the first page.
    test::programOutput(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-png"), pdf->path, pdf->dir.filePath(QStringLiteral("page"))});
    // At 72 dots per inch one pixel is one point, so columns can be compared with the margins
    // directly. pdftoppm appends the page number to the given prefix, padded to the digits of the
    // document's page count, so this name holds for up to nine pages.
    const QImage page(pdf->dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    int inked = 0;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Greys of 200 and above count as paper, which leaves out faint edge smoothing. The
            // side strips are 22 pixels wide: x from 0 to 21, and from width - 22 to width - 1.
            if (qGray(page.pixel(x, y)) < 200) {
                ++inked;
                if (x < 22 || x > page.width() - 23) {
                    ++outside;
                }
            }
        }
    }
    // A blank image would have no ink outside either, so a minimum of ink is required as well.
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(outside, 0);
}

// Print hands the document to the printing service; a failed print is an error for the dialog.
TEST(NumerologyPdf, PrintActionNamesTheJobAfterTheTitle)
{
    // The services hold raw pointers to these two fakes, so the fakes must stay in scope for as
    // long as the actions are used.
    FakePrintingService printing;
    FakeFileChooser chooser;
    NumerologyOutputServices services;
    services.pdf.printing = &printing;
    services.pdf.chooser = &chooser;
    services.translate = english();
    services.loadFonts = [] { return systemFonts(); };
    std::optional<PdfPreviewRequest> previewed;
    // Stores the request instead of showing it, so the export can be checked without a user.
    services.preview = [&](QWidget*, PdfPreviewRequest request) { previewed = std::move(request); };
    const NumerologyOutputActions actions = numerologyOutputActions(services);
    QWidget screen;
    const std::vector<NumerologySection> sections {tableSection(QStringLiteral("Only"), 2)};
    actions.print(&screen, QStringLiteral("numNumberCalculator"), sections);
    ASSERT_EQ(printing.printed.size(), 1);
    EXPECT_TRUE(printing.printed.front().startsWith("%PDF"));
    actions.exportPdf(&screen, QStringLiteral("numNumberCalculator"), sections);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->title, englishText(QStringLiteral("numNumberCalculator")) + QStringLiteral(".pdf"));
    EXPECT_EQ(previewed->kind, QStringLiteral("numNumberCalculator"));
    printing.outcome = PrintOutcome::failed;
    EXPECT_THROW(actions.print(&screen, QStringLiteral("numNumberCalculator"), sections), StateError);
    // The printing service is still set to fail here, which would give a StateError. Getting the
    // IoError instead shows that the fonts are loaded before the document reaches the printer, and
    // that the loader's error passes through to the caller.
    NumerologyOutputServices broken = services;
    broken.loadFonts = []() -> QList<QByteArray> { throw IoError(QStringLiteral("no fonts")); };
    EXPECT_THROW(numerologyOutputActions(broken).print(&screen, QStringLiteral("numPyramid"), sections), IoError);
}

// The six calculators open their dialog from the registry, as the numerology menu does.
TEST(NumerologyPdf, RegistryOpensTheSixCalculators)
{
    ScreenRegistry registry;
    registerNumerologyScreens(registry, QStringLiteral("/nonexistent"));
    // Keeps the loop below from passing on an empty or shortened list.
    ASSERT_EQ(numerologyCalculatorKinds().size(), 6);
    for (const QString& kind : numerologyCalculatorKinds()) {
        SCOPED_TRACE(kind.toStdString());
        // A new window for each kind, so findChild can't return the dialog of the round before.
        QWidget window;
        EXPECT_TRUE(registry.open(kind, &window));
        auto* dialog = window.findChild<NumerologyCalculatorDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->kind(), kind);
        dialog->close();
    }
}

// "Today" of the calculators is the default place's date: at 11:00 UT on 1 January 2025 it is
// already 2 January at Kiritimati (+14) and still 1 January at Pago Pago (-11). The default place
// takes whichever of the two differs from the computer's own date.
TEST(NumerologyPdf, TheCalculatorsStartFromTodayAtTheDefaultPlace)
{
    const Moment present = momentOfUtc(2025, 1, 1, 11, 0, 0);
    fixPresentInstant(present);
    const DefaultPlace saved = applicationDefaultPlace();
    // The instant and the place are shared beyond this test. The guard puts both back on leaving
    // the scope, including the early return of a failed ASSERT.
    const auto restore = qScopeGuard([&] {
        fixPresentInstant(std::nullopt);
        setApplicationDefaultPlace(saved);
    });
    // On a computer set to UTC the date is 1 January, so Kiritimati is chosen and the field must
    // read 02/01/2025, day first. On one at +13 it is already 2 January, so Pago Pago is chosen,
    // where it is exactly midnight, and 01/01/2025 is expected. Either way a dialog that took the
    // computer's date would fail.
    const bool computerOnTheFirst = toQDateTime(present).toLocalTime().date() == QDate(2025, 1, 1);
    DefaultPlace place = saved;
    place.zoneName = computerOnTheFirst ? QStringLiteral("Pacific/Kiritimati") : QStringLiteral("Pacific/Pago_Pago");
    // Has to come before the dialog is opened, as the test reads the date the dialog starts with.
    setApplicationDefaultPlace(place);

    ScreenRegistry registry;
    registerNumerologyScreens(registry, QStringLiteral("/nonexistent"));
    QWidget window;
    ASSERT_TRUE(registry.open(QStringLiteral("numDateCalculator"), &window));
    auto* dialog = window.findChild<NumerologyCalculatorDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->referenceDateField(), nullptr);
    EXPECT_EQ(dialog->referenceDateField()->text(),
        computerOnTheFirst ? QStringLiteral("02/01/2025") : QStringLiteral("01/01/2025"));
    dialog->close();
}

} // namespace
} // namespace kelvora

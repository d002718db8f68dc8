/*
 * Writes reports with ReportPdfWriter and reads them back through the command line tools pdfinfo,
 * pdftotext and pdffonts, which have to be installed. A test fills sections with blocks, calls
 * write(), stores the bytes in a temporary folder and checks the text page by page. The first test
 * covers fonts, metadata, a long table and page numbers; the second covers page breaks and a
 * section's own bands.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "printing/view/report_pdf_writer.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

// Four faces read from fixed system folders, with the regular Roboto in both the first and the
// third place. The three Roboto entries form one family, so families() lists two names for four
// files.
QList<QByteArray> systemFonts()
{
    const QString roboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
    const QString noto = QStringLiteral("/usr/share/fonts/truetype/noto/");
    return {test::readFile(roboto + QStringLiteral("Roboto-Regular.ttf")),
        test::readFile(roboto + QStringLiteral("Roboto-Bold.ttf")),
        test::readFile(roboto + QStringLiteral("Roboto-Regular.ttf")),
        test::readFile(noto + QStringLiteral("NotoSansDevanagari-Regular.ttf"))};
}

// A long table runs onto further pages with its header again, each page numbered out of the whole
// document; the Devanagari text is drawn with the script face, and the metadata is set.
TEST(ReportPdfWriter, SectionsTablesAndPageNumbersOfTheWholeDocument)
{
    ReportPdfWriter writer(systemFonts());
    EXPECT_EQ(writer.families(), (QStringList {QStringLiteral("Roboto"), QStringLiteral("Noto Sans Devanagari")}));
    writer.setTitle(QStringLiteral("Panchang Report"));
    writer.setAuthor(QStringLiteral("Kelvora Vantel"));
    writer.setSubject(QStringLiteral("Daily panchang"));
    writer.setHeader(QStringLiteral("Print Header"));
    writer.setFooter(QStringLiteral("Print Footer"));
    ReportTable table {{QStringLiteral("Tithi"), QStringLiteral("Ends")}, {}};
    // Eighty rows are more than one page holds. The minutes are padded to two digits and wrap at
    // 60, so rows 5 and 65 both end at "06:05"; the row label is what tells them apart.
    for (int i = 0; i < 80; ++i) {
        table.rows.append(
            {QStringLiteral("Row%1").arg(i), QStringLiteral("06:%1").arg(i % 60, 2, 10, QLatin1Char('0'))});
    }
    writer.addSection(
        {{ReportHeading {QStringLiteral("Panchang")}, ReportParagraph {QStringLiteral("तिथि और नक्षत्र")}, table}});
    QImage image(100, 50, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::red);
    const QByteArray icon
        = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    writer.addSection({{ReportHeading {QStringLiteral("Second")}, ReportImage {image, 100}, ReportIcon {icon, 16}}});
    const QByteArray pdf = writer.write();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    test::writeFile(path, pdf);
    const QString info = test::programOutput(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QStringLiteral("Panchang Report"))) << info.toStdString();
    const QString meta = test::programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Kelvora Vantel</rdf:li>"))) << meta.toStdString();
    EXPECT_TRUE(meta.contains(QStringLiteral("Daily panchang"))) << meta.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
    // Takes the text after "Pages:", drops the padding and reads the first line as a number:
    // "Pages:   3" followed by further lines gives 3. Text that does not parse gives 0 and stops
    // at the assert.
    const int pages = info.section(QStringLiteral("Pages:"), 1).trimmed().section(QLatin1Char('\n'), 0, 0).toInt();
    ASSERT_GE(pages, 3); // the table runs over two pages, the second section has its own
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. The loop therefore runs to the count from pdfinfo and not to the size of the list.
    const QStringList pageTexts
        = test::programOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QChar(0x0C));
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const QString& page = pageTexts.value(p);
        // pdftotext joins "n / N" without its narrow spaces.
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(p + 1).arg(pages))))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Print Header")));
        EXPECT_TRUE(page.contains(QStringLiteral("Print Footer")));
    }
    EXPECT_TRUE(pageTexts.value(1).contains(QStringLiteral("Tithi"))); // the header again
    // The second section takes the last page, so the table ends on the page before it. value()
    // gives an empty string for a missing page, which fails the check instead of reading out of
    // range.
    EXPECT_TRUE(pageTexts.value(pages - 2).contains(QStringLiteral("Row79")));
    EXPECT_TRUE(pageTexts.value(pages - 1).contains(QStringLiteral("Second")));
    const QString fonts = test::programOutput(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansDevanagari"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("Roboto"))) << fonts.toStdString();
}

// A page break point starts a new page only when less room than it asks for is left; the
// section's own bands stand in for the writer's header and footer.
TEST(ReportPdfWriter, PageBreakPointsAndBandsOfASection)
{
    // Builds a document whose first block is an empty drawing of the given height, followed by a
    // break point that asks for 80 points and a paragraph. The writer's header is set just to show
    // that the section's bands replace it. The text is read before the temporary folder goes away
    // with the lambda.
    const auto pagesOf = [](double filled) {
        ReportPdfWriter writer({});
        writer.setMargins(QMarginsF(36, 30, 36, 30));
        writer.setHeader(QStringLiteral("WriterHeader"));
        ReportSection section;
        section.header = {ReportBandRow {{QStringLiteral("BandTitle"), {19}}, {QStringLiteral("BandTab"), {10}}},
            ReportBandRule {Qt::darkCyan, 1.2}, ReportBandSpace {12}};
        section.footer = {ReportBandRow {{QStringLiteral("BandCredit"), {7}}, {QString(), {8}}, true}};
        section.blocks = {ReportDrawing {filled, [](QPainter&, const QRectF&) {}}, ReportPageBreak {80},
            ReportParagraph {QStringLiteral("After")}};
        writer.addSection(section);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("breaks.pdf"));
        test::writeFile(path, writer.write());
        return test::programOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QChar(0x0C));
    };
    // The body runs from about 60 to 810 points: 750 points.
    const QStringList roomy = pagesOf(600);
    EXPECT_TRUE(roomy.value(0).contains(QStringLiteral("After")));
    const QStringList crowded = pagesOf(700);
    EXPECT_FALSE(crowded.value(0).contains(QStringLiteral("After")));
    EXPECT_TRUE(crowded.value(1).contains(QStringLiteral("After")));
    for (const QString& page : {crowded.value(0), crowded.value(1)}) {
        EXPECT_TRUE(page.contains(QStringLiteral("BandTitle")));
        EXPECT_TRUE(page.contains(QStringLiteral("BandCredit")));
        EXPECT_FALSE(page.contains(QStringLiteral("WriterHeader")));
    }
    // The page number still counts the whole document when the section brings its own footer.
    EXPECT_TRUE(crowded.value(1).contains(QRegularExpression(QStringLiteral("\\b2 ?/ ?2\\b"))));
}

} // namespace
} // namespace kelvora

/*
 * Builds panchang PDFs and judges the finished bytes from outside: they are written to a temporary
 * file and read back through the pdfinfo, pdftotext and pdffonts programs, which must be
 * installed. A second group drives outputPanchangPdf with fake printing and file choosing,
 * counting builds to show when the PDF kept in the state is used again and when it is made anew.
 * These tests share one state across several calls, so the order of the calls matters. The last
 * test loads the icon files themselves.
 */
#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/fake_platform.h"
#include "panchang/panchang_day_fixture.h"
#include "printing/view/panchang_pdf.h"
#include "settings/app_settings.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

// The faces come from fixed system paths, so the tests using them depend on these fonts being
// installed there. The order is regular, bold, Devanagari.
QList<QByteArray> systemFonts()
{
    const QString roboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
    const QString noto = QStringLiteral("/usr/share/fonts/truetype/noto/");
    return {test::readFile(roboto + QStringLiteral("Roboto-Regular.ttf")),
        test::readFile(roboto + QStringLiteral("Roboto-Bold.ttf")),
        test::readFile(noto + QStringLiteral("NotoSansDevanagari-Regular.ttf"))};
}

const QByteArray kSquare
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";

// A report of seven tabs; the first holds a value of 40 lines.
PanchangReport sevenTabReport()
{
    PanchangReport report;
    report.title = QStringLiteral("Panchang");
    report.subtitle = QStringLiteral("Wednesday, 5 Mar 2025 · Ujjain\nline two");
    report.credit = QStringLiteral("Created using Kelvora Vantel");
    QStringList lines;
    // Padding to two digits keeps any line from being the start of another: "Line1" would also be
    // found in "Line10", "Line01" is not.
    for (int i = 1; i <= 40; ++i) {
        lines << QStringLiteral("Line%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    for (int t = 0; t < 7; ++t) {
        PanchangReportTab tab {QStringLiteral("TabTitle%1").arg(t), {}, std::nullopt};
        tab.sections.push_back(
            {QString(), {{QStringLiteral("Sunrise"), QStringLiteral("06:40 AM"), QStringLiteral("box")}}});
        // The first tab alone gets the long value. Its icon name "missing" has no entry in the
        // report's icons, so the build also meets a name without an image.
        if (t == 0) {
            tab.sections.push_back({QStringLiteral("Long section"),
                {{QStringLiteral("LongLabel"), lines.join(QLatin1Char('\n')), QStringLiteral("missing")}}});
        }
        report.tabs.push_back(std::move(tab));
    }
    report.icons.insert(QStringLiteral("box"), kSquare);
    return report;
}

// Holds the PDF on disk for as long as the object lives, since the folder goes with it. `dir` must
// stay declared before `path`, because the constructor works out the path from the folder.
struct PdfFile {
    QTemporaryDir dir;
    QString path;

    explicit PdfFile(const QByteArray& bytes)
        : path(dir.filePath(QStringLiteral("panchang.pdf")))
    {
        test::writeFile(path, bytes);
    }
    QString info() const { return test::programOutput(QStringLiteral("pdfinfo"), {path}); }
    int pages() const
    {
        // Takes the text after "Pages:" up to the line's end, so "Pages:  9" followed by more
        // lines gives 9. Output without that label gives 0, which fails the page count checks.
        return info().section(QStringLiteral("Pages:"), 1).trimmed().section(QLatin1Char('\n'), 0, 0).toInt();
    }
    QStringList pageTexts(bool layout = false) const
    {
        QStringList arguments {path, QStringLiteral("-")};
        if (layout) {
            // Options have to come before the file name; the "-" at the end sends the text to
            // standard output.
            arguments.prepend(QStringLiteral("-layout"));
        }
        // pdftotext ends a page with a form feed, so entry p is page p + 1. Empty parts are kept,
        // so a page without text does not shift the ones after it.
        return test::programOutput(QStringLiteral("pdftotext"), arguments).split(QChar(0x0C));
    }
};

TEST(PanchangPdf, LongValuesRunInChunksAndPagesCountOverAllTabs)
{
    PanchangReport report = sevenTabReport();
    report.fonts = systemFonts();
    report.printHeader = QStringLiteral("Print Header");
    report.printFooter = QStringLiteral("Print Footer");
    const PdfFile pdf(buildPanchangPdf(report));
    const int pages = pdf.pages();
    ASSERT_GE(pages, 7);
    const QStringList texts = pdf.pageTexts();
    int tab = -1;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const QString& page = texts.value(p);
        // The total counts the whole report, not the tab. With 12 pages, page 1 must read "1/12"
        // or "1 / 12"; the word boundary stops "11/12" from passing for it.
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(p + 1).arg(pages))))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Print Header")));
        EXPECT_TRUE(page.contains(QStringLiteral("Print Footer")));
        EXPECT_TRUE(page.contains(QStringLiteral("Created using Kelvora Vantel")));
        const QRegularExpressionMatch title = QRegularExpression(QStringLiteral("TabTitle(\\d)")).match(page);
        ASSERT_TRUE(title.hasMatch());
        EXPECT_GE(title.captured(1).toInt(), tab); // the tabs in order, each on pages of its own
        tab = title.captured(1).toInt();
    }
    // Titles run from TabTitle0 to TabTitle6, so the last page must belong to the seventh tab.
    EXPECT_EQ(tab, 6);

    // The 40 lines: rows of 18, 18 and 4 lines, each beginning beside the label again.
    const QString layout = pdf.pageTexts(true).join(QLatin1Char('\n'));
    // The layout mode keeps a row's label and the first line of its value on one text line, so the
    // label can be matched together with what stands beside it.
    EXPECT_EQ(layout.count(QStringLiteral("LongLabel")), 3);
    for (const char* first : {"Line01", "Line19", "Line37"}) {
        EXPECT_TRUE(layout.contains(QRegularExpression(QStringLiteral("LongLabel\\s+") + QLatin1String(first))))
            << first;
    }
    // The pattern covers 02 to 18 and 20 to 36. It leaves out 19, which rightly starts the second
    // row after 18 lines.
    EXPECT_FALSE(layout.contains(QRegularExpression(QStringLiteral("LongLabel\\s+Line(0[2-9]|1[0-8]|2|3[0-6])"))));

    const QString info = pdf.info();
    EXPECT_TRUE(info.contains(QStringLiteral("Panchang"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)")));
    // The XMP metadata is read as well, to show that the subtitle's part after the line break gets
    // there.
    const QString meta = test::programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf.path});
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Kelvora Vantel</rdf:li>"))) << meta.toStdString();
    EXPECT_TRUE(meta.contains(QStringLiteral("line two")));
}

TEST(PanchangPdf, WithoutFontsTheWritersDefaultFace)
{
    // The report's font list stays empty here, yet the text must still be extractable.
    const PdfFile pdf(buildPanchangPdf(sevenTabReport()));
    EXPECT_GE(pdf.pages(), 7);
    EXPECT_TRUE(pdf.pageTexts().join(QString()).contains(QStringLiteral("06:40 AM")));
}

TEST(PanchangPdf, AHindiReportEmbedsTheDevanagariFace)
{
    const test::TextOverride hindi({{QStringLiteral("panchang"), QStringLiteral("पंचांग")},
        {QStringLiteral("sunrise"), QStringLiteral("सूर्योदय")}, {QStringLiteral("vara"), QStringLiteral("वार")}});
    const DailyPanchang day = test::fixtureDay();
    const PanchangView view(day, QStringLiteral("उज्जैन"));
    // The file name stays in Latin letters with an ISO date, although the title and the place are
    // in Hindi.
    EXPECT_EQ(panchangPdfFileName(view), QStringLiteral("Panchang_2025-03-05.pdf"));
    const PdfFile pdf(buildPanchangPdf(withFontsAndIcons(buildPanchangTabs(view), systemFonts(), {})));
    const QString fonts = test::programOutput(QStringLiteral("pdffonts"), {pdf.path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansDevanagari"))) << fonts.toStdString();
}

TEST(PanchangPdfOutput, ThePdfIsMadeOnceForAResultAndItsTexts)
{
    QWidget screen;
    FakePrintingService printing;
    FakeFileChooser chooser; // cancels the save
    PanchangOutputState state;
    state.result = std::make_shared<const DailyPanchang>(test::fixtureDay());
    state.placeTitle = QStringLiteral("Ujjain");
    int builds = 0;
    PanchangOutputServices services;
    services.pdf.printing = &printing;
    services.pdf.chooser = &chooser;
    services.loadFonts = [] { return QList<QByteArray>(); };
    // Counts the call, then hands over to the real builder, so the printed bytes are a true PDF.
    services.build = [&builds](PanchangReport report) {
        ++builds;
        return buildPanchangPdfOnWorker(std::move(report));
    };
    // The settings are shared by the whole process, so the footer is put back after the change
    // below.
    const QString savedFooter = globalSettings().printFooter;

    outputPanchangPdf(&screen, state, QStringLiteral("print"), services);
    ASSERT_EQ(printing.printed.size(), 1) << state.error.toStdString();
    EXPECT_TRUE(printing.printed.front().startsWith("%PDF"));
    outputPanchangPdf(&screen, state, QStringLiteral("pdf"), services);
    // Print and save are different actions but share one PDF: the result object and the texts are
    // unchanged between them.
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests.front().suggestedName, QStringLiteral("Panchang_2025-03-05.pdf"));
    // A cancelled save is no error, and it must release the busy state.
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(state.error.isEmpty());

    // The footer is printed on the pages, so changing it makes the kept PDF out of date.
    globalSettings().printFooter = QStringLiteral("A new footer");
    outputPanchangPdf(&screen, state, QStringLiteral("print"), services);
    globalSettings().printFooter = savedFooter;
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(printing.printed.size(), 2);

    // A new result object is a new PDF, even for the same day.
    state.result = std::make_shared<const DailyPanchang>(test::fixtureDay());
    outputPanchangPdf(&screen, state, QStringLiteral("print"), services);
    EXPECT_EQ(builds, 3);
}

TEST(PanchangPdfOutput, NothingWithoutAResultAndFailuresReadAsTheScreensError)
{
    QWidget screen;
    PanchangOutputState state;
    int builds = 0;
    PanchangOutputServices services;
    services.loadFonts = [] { return QList<QByteArray>(); };
    // The return type must be spelled out: a body that only throws would be deduced as void and
    // would not fit the build function.
    services.build = [&builds](PanchangReport) -> QFuture<QByteArray> {
        ++builds;
        throw StateError(QStringLiteral("layout broke"));
    };
    outputPanchangPdf(&screen, state, QStringLiteral("print"), services);
    state.result = std::make_shared<const DailyPanchang>(test::fixtureDay());
    state.loading = true;
    outputPanchangPdf(&screen, state, QStringLiteral("print"), services);
    // Covers both calls above: one without a result, one with a result that is still loading.
    EXPECT_EQ(builds, 0);

    state.loading = false;
    outputPanchangPdf(&screen, state, QStringLiteral("print"), services);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(state.error, QStringLiteral("Could not make the panchang PDF: layout broke"));
    EXPECT_FALSE(state.busy);
}

// Every icon the tabs and the report name is an asset that draws.
TEST(PanchangIconAssets, EveryNameIsAnSvgThatRenders)
{
    for (const QString& name : panchangIconNames()) {
        SCOPED_TRACE(name.toStdString());
        QFile file(panchangIconPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QSvgRenderer renderer(file.readAll());
        EXPECT_TRUE(renderer.isValid());
        // A file can parse as valid SVG and still have an empty view box, which leaves nothing to
        // scale into.
        EXPECT_FALSE(renderer.viewBoxF().isEmpty());
    }
}

} // namespace
} // namespace kelvora

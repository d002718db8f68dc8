/*
 * Runs whole print jobs over layouts made by the fixture and checks what comes out: PDFs, PNG page
 * images, thrown errors and the contexts page objects are built with. A typical test makes a
 * PrintFixture, passes its source to preparePrintDocument, then asks for a PDF or page image
 * through blocking helpers that turn callbacks into a result and error pair. PDFs are judged from
 * outside by command-line tools, so those must be installed. The painter's image counter shows
 * whether a request was rendered or answered from store.
 */
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "drawing/planet_palette.h"
#include "objects/page_sources.h"
#include "objects/view/object_views.h"
#include "print_fixture.h"
#include "printing/print_document.h"
#include "printing/view/print_page_painter.h"
#include "support/delhi_analysis.h"
#include "support/test_support.h"
#include "support/view/delhi_object_kinds.h"

namespace kelvora {
namespace {

using namespace printtest;

// The file lives in the temporary folder and is gone once `dir` is destroyed, so the caller keeps
// `dir` alive while the returned path is in use.
QString writePdf(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name)
{
    const QString path = dir.filePath(name);
    test::writeFile(path, bytes);
    return path;
}

// The words of `pdftotext -bbox`, page by page: (text, xMin, yMax).
struct Word {
    QString text;
    // Both coordinates are in PDF points from the top left corner of the page, so a larger yMax is
    // lower down.
    double xMin;
    double yMax;
};
// Walks the matches in document order: a page tag opens a new list and each word tag goes into the
// list opened last. A page without words still gets its empty list, so index p is page p + 1.
std::vector<std::vector<Word>> bboxWords(const QString& path)
{
    const QString html
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    std::vector<std::vector<Word>> pages;
    // One pattern finds both tags, which keeps their order. The groups are xMin, yMax and then the
    // text, so the text is group 3 although it comes first in Word. The text is taken as it stands
    // in the markup, with entities left undecoded.
    static const QRegularExpression word(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.emplace_back();
        } else if (!pages.empty()) {
            // A word tag ahead of the first page tag has no list to go to and is dropped.
            pages.back().push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
    }
    return pages;
}

// The layouts have 2 and 3 pages and both are picked by index, so the document has 5 pages
// numbered straight through: page 3 of the bundle is the first page of the second layout.
TEST(PrintDocument, BundleOfTwoLayoutsGivesFiveNumberedA4Pages)
{
    PrintFixture fixture({layoutOf(QStringLiteral("First"), 2), layoutOf(QStringLiteral("Second"), 3)});
    auto document = preparePrintDocument(fixture.source(), std::vector<int> {0, 1}, true);
    ASSERT_EQ(document->pageCount(), 5);
    // Each pair is the layout's index and the page's index within that layout, which starts again
    // at 0 for the second layout.
    const std::vector<PrintDocument::PageRef> order {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(document->pages(), order);

    const auto [pdf, error] = documentPdf(*document);
    ASSERT_TRUE(pdf) << error.toStdString();
    QTemporaryDir dir;
    const QString path = writePdf(dir, *pdf, QStringLiteral("bundle.pdf"));
    const QString info = test::programOutput(QStringLiteral("pdfinfo"), {path});
    // The tool pads the value with a varying number of spaces, and the line feed after the 5 keeps
    // a count such as 50 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +5\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();

    const auto pages = bboxWords(path);
    // Must hold before the loop, which indexes the list by page without a further check.
    ASSERT_EQ(pages.size(), 5u);
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const auto& words = pages[static_cast<std::size_t>(p)];
        // The searchable page text and the number "n / 5" whose box starts 18 pt from the left and
        // ends 8 pt above the bottom.
        const QString name = p < 2 ? QStringLiteral("First") : QStringLiteral("Second");
        // Each page's text reads like "First page 1", so the layout name stands as a word of its
        // own and can be compared whole.
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.text == name; }));
        // The page text holds a digit too: the third page reads "Second page 1" and carries the
        // number 3. The distance from the left edge tells the printed number from a digit in the
        // text.
        const auto number = std::find_if(words.begin(), words.end(),
            [&](const Word& w) { return w.text == QString::number(p + 1) && std::abs(w.xMin - 18) <= 1; });
        ASSERT_NE(number, words.end());
        // 842 pt page height less 8 pt gives 834.
        EXPECT_NEAR(number->yMax, 834, 1);
        EXPECT_TRUE(
            std::any_of(words.begin(), words.end(), [](const Word& w) { return w.text == QLatin1String("5"); }));
    }
}

// Takes the route without layout indexes, with numbering off, and follows the PDF from its
// progress reports to a second request for it.
TEST(PrintDocument, SingleLayoutPrintHasNoNumbersAndReportsProgress)
{
    PrintFixture fixture({layoutOf(QStringLiteral("Only"), 4)});
    auto document = preparePrintDocument(fixture.source(), std::nullopt, false);
    ASSERT_EQ(document->pageCount(), 4);
    std::vector<double> progress;
    const auto [pdf, error] = documentPdf(*document, &progress);
    ASSERT_TRUE(pdf) << error.toStdString();
    // Four pages give five reports, each a fifth further. The comparison is exact, so the values
    // have to come from a division such as 3 / 5.0; adding 0.2 three times gives slightly more
    // than 0.6 and would fail.
    EXPECT_EQ(progress, (std::vector<double> {0.2, 0.4, 0.6, 0.8, 1.0}));
    QTemporaryDir dir;
    // With numbering on, the slash of "1 / 4" would be a word by itself, and the page text has
    // none, so its absence shows that no number was drawn.
    for (const auto& words : bboxWords(writePdf(dir, *pdf, QStringLiteral("single.pdf")))) {
        EXPECT_FALSE(
            std::any_of(words.begin(), words.end(), [](const Word& w) { return w.text == QLatin1String("/"); }));
    }
    // The finished PDF is kept: asking again builds nothing.
    const int rendered = fixture.painter->images;
    EXPECT_EQ(documentPdf(*document).first, pdf);
    EXPECT_EQ(fixture.painter->images, rendered);
}

// Counts renders to see the cache from outside. Pages 0 to 3 cost four renders and leave 1, 2 and
// 3 stored, so page 3 is then free and page 0 costs a fifth.
TEST(PrintDocument, PageImagesAreCachedThreeAtATime)
{
    PrintFixture fixture({layoutOf(QStringLiteral("Four"), 4)});
    auto document = preparePrintDocument(fixture.source(), std::nullopt, false);
    for (int page : {0, 1, 2, 3}) {
        const auto [png, error] = pageImage(*document, page);
        ASSERT_TRUE(png) << error.toStdString();
        if (page == 0) {
            const QImage image = QImage::fromData(*png, "PNG");
            // A4 at 300 dots per inch: 210 mm / 25.4 × 300 is about 2480, and 297 mm gives 3508.
            EXPECT_EQ(image.size(), QSize(2480, 3508));
        }
    }
    EXPECT_EQ(fixture.painter->images, 4);
    EXPECT_TRUE(pageImage(*document, 3).first);
    EXPECT_EQ(fixture.painter->images, 4); // still cached
    EXPECT_TRUE(pageImage(*document, 0).first);
    EXPECT_EQ(fixture.painter->images, 5); // page 0 left the cache when page 3 came
    // Four pages make 3 the last valid index. The error is thrown by the call itself instead of
    // reaching the callback, so the callback can be empty.
    EXPECT_THROW(document->printPageImage(4, [](auto, auto) {}), ArgumentError);
}

// Gives the source a screen page and screen colours, builds one page, and inspects the context its
// text object received: the print's controller, analysis and colours must have replaced the
// screen's, while the planet palette and unrelated theme colours pass through.
TEST(PrintDocument, PagesAreBuiltInPrintModeWithThePrintPalette)
{
    // A kind that keeps what its objects are built with.
    ObjectKindRegistry registry;
    // The design kinds go in first; the text kind registered after them is the one that gets the
    // page's object, as `built` receives its entry.
    registerDesignObjectKinds(registry);
    std::vector<ObjectBuildContext> built;
    registry.registerObjectKind(QStringLiteral("TextWidget"), QStringLiteral("text"),
        [&](const DesignObject&, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
            built.push_back(build);
            // No node is needed, because the test only looks at the context it has just stored.
            return std::nullopt;
        });
    PrintFixture fixture({layoutOf(QStringLiteral("A"), 1)}, &registry);

    // The screen's page: its own controller, the live analysis slot, its theme and palette.
    DesignDocumentController screenController(nullptr, nullptr, [](const QString& key) { return key; });
    auto screen = std::make_shared<PageSources>();
    screen->controller = &screenController;
    // Both slots answer null, unlike the print source, so an object still wired to the screen's
    // slots would fail the comparisons with `analysis` and `record` below.
    screen->analysis = [] { return std::shared_ptr<const ChartAnalysis>(); };
    screen->record = [] { return std::shared_ptr<const ChartRecord>(); };
    screen->palette = std::make_shared<const PlanetPalette>();
    ColorTheme theme;
    // Two of these colours must be replaced by the print palette. The third has no counterpart
    // there and must survive, and the border colour is left out to show that printing adds it.
    theme.colors = {{QStringLiteral("documentObjectTitleBackground"), 0xFF014C81},
        {QStringLiteral("documentObjectForeground"), 0xFFE0E0E0}, {QStringLiteral("weakStrength"), 0xFF123456}};
    screen->theme = std::make_shared<const ColorTheme>(theme);
    PrintSource source = fixture.source();
    source.context.colors = ObjectThemeColors {0xFFE0E0E0, 0xFF202020, 0xFF014C81, 0xFFFFFFFF, 0xFF808080};
    source.context.page = screen;
    const auto analysis = source.analysis;
    const auto record = source.record;

    auto document = preparePrintDocument(source, std::nullopt, false);
    // Objects are built when a page's tree is asked for, and this layout has one page with one
    // object, hence exactly one context.
    document->pageTree(0);
    ASSERT_EQ(built.size(), 1u);
    const ObjectBuildContext& build = built.front();
    const ObjectThemeColors& colors = build.colors;
    // Ties each colour role to its palette slot: background, foreground, title background, title
    // foreground and border are slots 1 to 5.
    EXPECT_EQ((std::array {
                  colors.background, colors.foreground, colors.titleBackground, colors.titleForeground, colors.border}),
        (std::array {kPrintPalette[1], kPrintPalette[2], kPrintPalette[3], kPrintPalette[4], kPrintPalette[5]}));
    // A literal value as well, so that a change of the palette itself is noticed; the line above
    // would follow such a change.
    EXPECT_EQ(colors.titleBackground, 0xFFEEEEEEu);
    ASSERT_TRUE(build.page);
    EXPECT_EQ(build.page->controller, document->printController());
    EXPECT_EQ(build.page->controller->mode(), DesignMode::print);
    EXPECT_EQ(build.page->analysis(), analysis);
    EXPECT_EQ(build.page->record(), record);
    // Compares the pointers: the palette is shared with the screen's page, not copied.
    EXPECT_EQ(build.page->palette, screen->palette);
    ASSERT_TRUE(build.page->theme);
    EXPECT_EQ(build.page->theme->color(QStringLiteral("documentObjectTitleBackground")), kPrintPalette[3]);
    EXPECT_EQ(build.page->theme->color(QStringLiteral("documentObjectForeground")), kPrintPalette[2]);
    EXPECT_EQ(build.page->theme->color(QStringLiteral("documentObjectBorder")), kPrintPalette[5]);
    EXPECT_EQ(build.page->theme->color(QStringLiteral("weakStrength")), 0xFF123456u);
    // The screen's own page is left as it was.
    EXPECT_EQ(screen->controller, &screenController);
    EXPECT_EQ(screen->theme->color(QStringLiteral("documentObjectTitleBackground")), 0xFF014C81u);

    // Without a screen page the objects still get the print's sources.
    built.clear();
    const PrintSource bare = fixture.source();
    auto second = preparePrintDocument(bare, std::nullopt, false);
    second->pageTree(0);
    ASSERT_EQ(built.size(), 1u);
    ASSERT_TRUE(built.front().page);
    EXPECT_EQ(built.front().page->controller, second->printController());
    EXPECT_EQ(built.front().page->analysis(), bare.analysis);
}

// Encodes a small test picture with several band counts and reads it back with Qt's own PNG
// reader, so the encoder is measured against an independent decoder.
TEST(PrintDocument, PagePngDecodesBackToTheSamePixels)
{
    // An odd width pads every scanline, so a row taken at the wrong stride shows; flat areas, a
    // colour that is not grey and noise cover the runs and the literals of the encoder.
    QImage image(37, 29, QImage::Format_RGB888);
    image.fill(Qt::white);
    // A fixed start value gives the same noise on each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (y >= 20) {
                seed = seed * 1664525u + 1013904223u;
                // The shift leaves 24 bits, one byte per colour channel, and the mask makes the
                // pixel opaque.
                image.setPixel(x, y, 0xff000000u | (seed >> 8));
            } else if (x >= 5 && x < 30 && y >= 3) {
                image.setPixel(x, y, qRgb(0x33, 0x66, 0xcc));
            } else if (y < 3) {
                // The factors keep the channels within 0 to 255: x reaches 36, giving 216 and 39,
                // and y reaches 2, giving 160.
                image.setPixel(x, y, qRgb(x * 6, 255 - x * 6, y * 80));
            }
        }
    }
    // Bands put one after the other must form one stream with one checksum, whatever their
    // number (one row each at most); a rendered page comes as 32-bit opaque pixels.
    const QImage rendered = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The 29 rows divide evenly by neither 3 nor 4, so bands of unequal height are covered, and 29
    // bands means one row each. A count of 0 must give a readable picture too.
    const std::pair<const QImage*, int> cases[] = {{&image, 1}, {&image, 3}, {&image, 29}, {&image, 0}, {&rendered, 4}};
    for (const auto& [source, bands] : cases) {
        SCOPED_TRACE(bands);
        const QByteArray png = encodePagePng(*source, bands);
        ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        // The offset follows from the PNG layout: 8 bytes of signature, 4 of chunk length, 4 of
        // chunk type, then 4 each for width and height make 24.
        EXPECT_EQ(png.at(24), 8); // bit depth
        EXPECT_EQ(png.at(25), 2); // colour type: RGB, no alpha
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
        EXPECT_FALSE(decoded.hasAlphaChannel());
        // Image comparison takes the format into account, and the reader may choose a 32-bit one,
        // so the result is brought back to RGB888 first.
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB888), image);
    }
}

// Closes the document from inside the painter, the one moment when the page is still in use. The
// controller must last until the render returns, and the finished image is then withheld in favour
// of the error.
TEST(PrintDocument, ClosingWhileAPageRendersFailsTheRequestAfterTheRender)
{
    PrintFixture fixture({layoutOf(QStringLiteral("One"), 1)});
    auto document = preparePrintDocument(fixture.source(), std::nullopt, false);
    // Starts as false, so the test also fails if the painter's hook never runs.
    bool controllerDuringRender = false;
    fixture.painter->duringImage = [&] {
        document->closePrintDocument();
        controllerDuringRender = document->printController() != nullptr;
    };
    const auto [png, error] = pageImage(*document, 0);
    EXPECT_FALSE(png);
    EXPECT_EQ(error, QStringLiteral("Print preview was closed."));
    EXPECT_TRUE(controllerDuringRender);
    EXPECT_EQ(document->printController(), nullptr);
    // A request made after closing gets the same message through its callback, not an exception.
    EXPECT_EQ(documentPdf(*document).second, QStringLiteral("Print preview was closed."));
}

TEST(PrintDocument, PreparationFailuresAndFonts)
{
    PageLayout empty {newDesignId(), QStringLiteral("Empty"), {}, std::nullopt};
    PageLayout withFonts = layoutOf(QStringLiteral("Fonts"), 1);
    withFonts.pages[0].objects.append(textObject(QStringLiteral("x"), QStringLiteral("No Such Family")));
    // Index 0 is the layout with fonts and index 1 the one without pages; the index lists below
    // rely on this order.
    PrintFixture fixture({withFonts, empty});
    // Three refused choices: nothing picked, a layout without pages, and a valid index beside one
    // out of range. The last shows that one bad index rejects the whole choice instead of being
    // skipped.
    for (const std::optional<std::vector<int>>& indexes :
        {std::optional<std::vector<int>>(std::vector<int> {}), std::optional<std::vector<int>>(std::vector<int> {1}),
            std::optional<std::vector<int>>(std::vector<int> {0, 7})}) {
        try {
            preparePrintDocument(fixture.source(), indexes, true);
            ADD_FAILURE() << "prepared";
        } catch (const StateError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The selected print layouts are unavailable or have no pages."));
        }
    }
    auto closed = fixture.source();
    // A view that has gone stops the preparation even though the layouts are fine.
    closed.viewAlive = [] { return false; };
    EXPECT_THROW(preparePrintDocument(closed, std::nullopt, false), StateError);

    // Forgets whatever the refused attempts asked for, so the list shows this preparation alone.
    fixture.loadedFamilies.clear();
    preparePrintDocument(fixture.source(), std::vector<int> {0}, true);
    // The document family first, then each object's family; the loader maps unknown ones to Roboto.
    EXPECT_EQ(fixture.loadedFamilies, (QStringList {QStringLiteral("Roboto"), QStringLiteral("No Such Family")}));
}

// A layout of one page becomes three, because the chosen range is spread over copies of the page
// at twelve periods each. The second half covers the ways in which the range question can go
// wrong.
TEST(PrintDocument, BhuktiRangeLayoutPrintsTwelvePeriodsAPage)
{
    PrintFixture fixture({layoutOf(QStringLiteral("Bhukti"), 1, QStringLiteral("vimshottariBhukti"))});
    const auto periods = test::delhiAnalysis()->vimshottariPeriods;
    const DasaRange range {defaultRangeDate(periods->mainPeriods(), std::chrono::year_month_day {}), 3};
    auto source = fixture.source();
    std::vector<DasaRangeLevel> asked;
    // Keeps the levels it was asked about and answers at once, in place of a dialog.
    source.askRanges = [&](std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree>) {
        asked = levels;
        return std::optional(std::map<DasaRangeLevel, DasaRange> {{DasaRangeLevel::anthra, range}});
    };
    auto document = preparePrintDocument(source, std::nullopt, false);
    EXPECT_EQ(asked, std::vector<DasaRangeLevel> {DasaRangeLevel::anthra});
    ASSERT_EQ(document->pageCount(), 3);
    const auto selected = selectRangePeriods(periods->mainPeriods(), DasaRangeLevel::anthra, range);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const DasaPrintVariant variant = document->variantOfPage(page);
        EXPECT_EQ(variant.kind, DasaVariantKind::vimshottari);
        EXPECT_EQ(variant.level, 2);
        ASSERT_EQ(variant.periods.size(), 12u);
        // Pages take consecutive runs of the selection: page 0 has entries 0 to 11, page 1 has 12
        // to 23 and page 2 has 24 to 35.
        EXPECT_EQ(variant.periods.front().period, selected[static_cast<std::size_t>(page * 12)].period);
        EXPECT_EQ(variant.periods.back().period, selected[static_cast<std::size_t>(page * 12 + 11)].period);
    }
    EXPECT_TRUE(pageImage(*document, 2).first);

    // No answer at all counts as cancelling, while an answer that lacks the level asked for, as in
    // the next case, is a wrong argument.
    source.askRanges = [](auto, auto) { return std::optional<std::map<DasaRangeLevel, DasaRange>>(); };
    EXPECT_THROW(preparePrintDocument(source, std::nullopt, false), PrintCancelled);
    source.askRanges = [](auto, auto) { return std::optional(std::map<DasaRangeLevel, DasaRange> {}); };
    EXPECT_THROW(preparePrintDocument(source, std::nullopt, false), ArgumentError);
    // The range question still gives the empty answer that led to an ArgumentError just above, so
    // getting a StateError shows that the missing analysis takes precedence.
    source.analysis = nullptr;
    try {
        preparePrintDocument(source, std::nullopt, false);
        ADD_FAILURE() << "prepared";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Vimshottari periods are unavailable."));
    }
}

TEST(DasaVariants, FixedReports)
{
    struct Case {
        const char* report;
        DasaVariantKind kind;
        // Counted from 0 while the report names count from 1: "yoginiDasa3" gives 2, and a name
        // without a digit gives 0.
        int cycle;
        // Stands for `sthira` in the jaimini cases and for `annual` in the others.
        bool flag;
    };
    const Case cases[] = {
        {"annualDasa", DasaVariantKind::annualOrAshtottari, 0, true},
        {"ashtottariDasa", DasaVariantKind::annualOrAshtottari, 0, false},
        {"muddhaDasa", DasaVariantKind::muddha, 0, false},
        {"vimshottariDasa", DasaVariantKind::vimshottari, 0, false},
        {"yoginiDasa3", DasaVariantKind::yogini, 2, false},
        {"jaiminiCharaDasa2", DasaVariantKind::jaimini, 1, false},
        {"jaiminiSthiraDasa", DasaVariantKind::jaimini, 0, true},
        {"natal", DasaVariantKind::none, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const DasaPrintVariant v = dasaVariantOfLayout(PageLayout {{}, {}, {}, QString::fromLatin1(c.report)});
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.cycle, c.cycle);
        EXPECT_EQ(v.kind == DasaVariantKind::jaimini ? v.sthira : v.annual, c.flag);
    }
    // A layout without a fixed report has no variant, just like one whose report is not a dasa.
    EXPECT_EQ(dasaVariantOfLayout(PageLayout {}).kind, DasaVariantKind::none);
    // The level is one finer than the report's name, as with the Bhukti layout that asks for
    // anthra. A report without a range gives no level.
    EXPECT_EQ(rangeLevelOfLayout(PageLayout {{}, {}, {}, QStringLiteral("vimshottariShooksma")}), DasaRangeLevel::pran);
    EXPECT_EQ(rangeLevelOfLayout(PageLayout {{}, {}, {}, QStringLiteral("vimshottariDasa")}), std::nullopt);
}

// Hindi and Tamil beside English and the birth chart: the script faces are embedded, the English
// text is searchable, and the PDF page looks like the page image.
TEST(PrintPdf, IndicTextEmbedsItsFacesAndMatchesThePageImage)
{
    ObjectKindRegistry registry;
    test::registerDelhiObjectKinds(registry);

    PageLayout layout = layoutOf(QStringLiteral("Scripts"), 1);
    // The tops at 300, 500 and 650 keep the added objects clear of the text at 100 and of each
    // other; the text boxes are 80 high.
    layout.pages[0].objects.append(
        textObject(QStringLiteral("जन्म कुंडली और ग्रह"), QStringLiteral("Noto Sans Devanagari"), 300));
    layout.pages[0].objects.append(textObject(QStringLiteral("ஜாதகம் கிரகங்கள்"), QStringLiteral("Noto Sans Tamil"), 500));
    // The rasi chart of the birth-chart page.
    layout.pages[0].objects.append(DesignObject(newDesignId(), QStringLiteral("VedicObjectWidget"), 100, 650, 540, 540,
        0, Json {{"objectType", 27}, {"showTitle", true}, {"borderWidth", 1.0}}));
    PrintFixture fixture({layout}, &registry);
    auto document = preparePrintDocument(fixture.source(), std::nullopt, false);
    const auto [pdf, error] = documentPdf(*document);
    ASSERT_TRUE(pdf) << error.toStdString();
    QTemporaryDir dir;
    const QString path = writePdf(dir, *pdf, QStringLiteral("scripts.pdf"));

    const QString fonts = test::programOutput(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansDevanagari"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansTamil"))) << fonts.toStdString();
    // The whole PDF is smaller than one of its font files, which can only be so if the faces are
    // embedded as subsets.
    EXPECT_LT(
        pdf->size(), QFileInfo(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf")).size());
    const QString text = test::programOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // This text comes from layoutOf, which puts it on the page before the objects appended here.
    EXPECT_TRUE(text.contains(QStringLiteral("Scripts page 1"))) << text.toStdString();

    // Both rasterised at the page image's 2480 × 3508 and scaled down the same way: pdftoppm
    // straight to the small size draws hairlines solid where a smooth scale greys them.
    test::programOutput(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to-x"), QStringLiteral("2480"),
            QStringLiteral("-scale-to-y"), QStringLiteral("3508"), path, dir.filePath(QStringLiteral("raster"))});
    const QImage fullRaster(dir.filePath(QStringLiteral("raster.png")));
    // A tool that failed leaves no file and so a null image, which stops the test here before any
    // pixel is compared.
    ASSERT_EQ(fullRaster.size(), QSize(2480, 3508));
    // An eighth of the full size: 2480 / 8 = 310 and 3508 / 8 = 438.5, cut to 438. Both pictures
    // get the same pixel format first, so they are scaled alike.
    const auto small = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB32)
            .scaled(310, 438, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage raster = small(fullRaster);
    const auto [png, pngError] = pageImage(*document, 0);
    ASSERT_TRUE(png) << pngError.toStdString();
    const QImage image = small(QImage::fromData(*png, "PNG"));
    ASSERT_EQ(raster.size(), QSize(310, 438));
    // To look at the pair: KELVORA_PRINT_PAIR_DIR=/tmp/pair.
    if (const QString keep = qEnvironmentVariable("KELVORA_PRINT_PAIR_DIR"); !keep.isEmpty()) {
        raster.save(keep + QStringLiteral("/pdftoppm.png"));
        image.save(keep + QStringLiteral("/render_to_image.png"));
        QFile::copy(path, keep + QStringLiteral("/page.pdf"));
    }
    int differing = 0;
    for (int y = 0; y < 438; ++y) {
        for (int x = 0; x < 310; ++x) {
            const QRgb a = raster.pixel(x, y);
            const QRgb b = image.pixel(x, y);
            // The distance of two pixels is their largest difference in any one channel, so a pure
            // change of hue counts as much as one of brightness.
            const int d = std::max(
                {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            differing += d > 32 ? 1 : 0;
        }
    }
    // At most one pixel in a hundred may differ by more than 32: 135780 / 100 = 1357. This leaves
    // room for two renderers smoothing edges differently.
    EXPECT_LE(differing, 310 * 438 / 100);
}

} // namespace
} // namespace kelvora
